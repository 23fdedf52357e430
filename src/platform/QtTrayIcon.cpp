#include "QtTrayIcon.h"

#include <QGuiApplication>
#include <QMenu>
#include <QSystemTrayIcon>

namespace vellumo {

QtTrayIcon::QtTrayIcon(QObject *parent)
    : TrayIcon(parent)
    , m_menu(std::make_unique<QMenu>())
    , m_icon(std::make_unique<QSystemTrayIcon>(QGuiApplication::windowIcon()))
{
    m_icon->setContextMenu(m_menu.get());
    connect(m_icon.get(), &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                // A click or a double click on the icon; the menu opens by itself on its own button.
                if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
                    emit activated();
            });
}

QtTrayIcon::~QtTrayIcon()
{
    // The icon goes before the menu it points at.
    m_icon.reset();
}

bool QtTrayIcon::isAvailable() const
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void QtTrayIcon::setEntries(const QList<Entry> &entries)
{
    m_menu->clear();
    for (const Entry &entry : entries) {
        QAction *action = m_menu->addAction(entry.text);
        connect(action, &QAction::triggered, this, [trigger = entry.trigger] {
            if (trigger)
                trigger();
        });
    }
}

void QtTrayIcon::setToolTip(const QString &text)
{
    m_icon->setToolTip(text);
}

void QtTrayIcon::setVisible(bool visible)
{
    m_icon->setVisible(visible && isAvailable());
}

bool QtTrayIcon::isVisible() const
{
    return m_icon->isVisible();
}

} // namespace vellumo
