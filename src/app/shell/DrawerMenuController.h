#pragma once

#include "core/Console.h"
#include "core/Service.h"

#include <QObject>

namespace vellumo {

// The side menu's controller. It holds no values; the settings screen tells it to update after a theme
// change, and the menu then builds its content anew. Reached from QML as `DrawerMenuController`.
class DrawerMenuController : public QObject, public Service {
    Q_OBJECT

public:
    explicit DrawerMenuController(QObject *parent = nullptr);

    static DrawerMenuController *to();

    Q_INVOKABLE void update();

signals:
    void updateRequested();

private:
    Console m_console{QStringLiteral("DrawerMenuController")};
};

} // namespace vellumo
