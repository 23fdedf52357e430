#pragma once

// Stand-ins for the platform side of capture and hotkeys, recording what the application asked of them
// into one shared list of events, so the order of window and capture steps can be checked.

#include "platform/CaptureFacility.h"
#include "platform/GlobalHotkeys.h"
#include "platform/WindowControl.h"

#include <QFile>
#include <QImage>
#include <QStringList>
#include <QTimer>
#include <QUuid>

#include <memory>
#include <stdexcept>

namespace fakes {

using vellumo::CaptureResult;
using vellumo::ScreenshotMode;

struct Events {
    QStringList list;
};

class WindowControl : public vellumo::WindowControl {
public:
    explicit WindowControl(std::shared_ptr<Events> events)
        : m_events(std::move(events))
    {
    }
    void minimize() override { m_events->list << "minimize"; }
    void restore() override { m_events->list << "restore"; }
    void show() override { m_events->list << "show"; }
    void focus() override { m_events->list << "focus"; }
    bool isMinimized() const override { return false; }

private:
    std::shared_ptr<Events> m_events;
};

// Answers every capture later on the event loop, as the real tools do: writes `picture` at the path, or
// cancels, fails, writes bytes that are no image, or throws.
class CaptureFacility : public vellumo::CaptureFacility {
public:
    enum class Outcome { Picture, Cancel, Fail, Garbage, Throw };

    explicit CaptureFacility(std::shared_ptr<Events> events)
        : m_events(std::move(events))
    {
    }

    Outcome outcome = Outcome::Picture;
    // What a Fail outcome tells the user.
    CaptureResult::Problem problem = CaptureResult::Problem::None;
    QImage picture;
    bool allowed = true;
    bool grantOnRequest = false;
    QStringList paths;

    bool isAccessAllowed() const override { return allowed; }
    void requestAccess(std::function<void()> done) override
    {
        m_events->list << "requestAccess";
        if (grantOnRequest)
            allowed = true;
        QTimer::singleShot(0, [done = std::move(done)] { done(); });
    }

    void capture(ScreenshotMode mode, const QString &path, Done done) override
    {
        m_events->list << "capture:" + vellumo::capture::screenshotModeName(mode);
        paths << path;
        if (outcome == Outcome::Throw)
            throw std::runtime_error("the capture tool crashed");
        QTimer::singleShot(0, [this, path, done = std::move(done)] {
            switch (outcome) {
            case Outcome::Picture:
                makeFolderFor(path);
                picture.save(path, "PNG");
                done(CaptureResult::captured(path, picture.width(), picture.height()));
                break;
            case Outcome::Garbage: {
                makeFolderFor(path);
                QFile file(path);
                file.open(QIODevice::WriteOnly);
                file.write("this is not a picture");
                file.close();
                done(CaptureResult::captured(path, 10, 10));
                break;
            }
            case Outcome::Cancel:
                done(CaptureResult::cancelled());
                break;
            case Outcome::Fail:
            case Outcome::Throw:
                done(CaptureResult::failed("no screen", problem));
                break;
            }
        });
    }

private:
    std::shared_ptr<Events> m_events;
};

// Keeps registrations the way a real service does: unregisterAll drops them all.
class GlobalHotkeys : public vellumo::GlobalHotkeys {
public:
    struct Registration {
        QString id;
        vellumo::Hotkey hotkey;
        Handler handler;
    };
    QList<Registration> registrations;
    int unregisterCalls = 0;
    int everRegistered = 0;

    void unregisterAll() override
    {
        ++unregisterCalls;
        registrations.clear();
    }
    QString registerHotkey(const vellumo::Hotkey &hotkey, Handler handler) override
    {
        ++everRegistered;
        const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        registrations.append({id, hotkey, std::move(handler)});
        return id;
    }
    QStringList registeredIds() const override
    {
        QStringList ids;
        for (const Registration &r : registrations)
            ids << r.id;
        return ids;
    }
    // Presses the registered combination for `key`, as the platform would.
    bool press(Qt::Key key)
    {
        for (const Registration &r : registrations) {
            if (r.hotkey.key == key) {
                r.handler();
                return true;
            }
        }
        return false;
    }
};

} // namespace fakes
