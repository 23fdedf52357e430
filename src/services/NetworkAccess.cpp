/*
 * Hands out one lazily made manager, held through a QPointer that turns null when the application
 * object deletes it.
 */
#include "NetworkAccess.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QPointer>

namespace vellumo {

QNetworkAccessManager *NetworkAccess::shared()
{
    static QPointer<QNetworkAccessManager> manager;
    if (!manager)
        manager = new QNetworkAccessManager(QCoreApplication::instance());
    return manager;
}

} // namespace vellumo
