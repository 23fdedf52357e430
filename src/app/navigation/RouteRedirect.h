#pragma once

#include <QString>
#include <QVariant>

namespace vellumo {

// Where a guard sends the user instead of the route that was asked for.
struct RouteRedirect {
    QString route;
    QVariant arguments;
};

} // namespace vellumo
