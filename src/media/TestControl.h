#pragma once

#include "core/Console.h"

#include <QByteArray>
#include <QObject>

class QSocketNotifier;

namespace vellumo {

class MediaController;

// A hook for end-to-end tests, present only when the environment has VELLUMO_TEST_CONTROL=1: commands
// read line by line from standard input drive the media operations of the running application without
// hotkeys or pointer events. Commands: "decode PATH" (import a file), "copy", "paste", "export",
// "demo", "quit" (ends the application, for displays that take no keys). Each answers on the log
// ("TestControl: <command>"); results show in the operations' own log lines ("copied: ...",
// "decode error: ...").
class TestControl : public QObject {
    Q_OBJECT

public:
    static bool enabled();

    TestControl(MediaController *media, QObject *parent = nullptr);

    // Runs one command line; false for an unknown command.
    bool run(const QByteArray &line);

private:
    void readInput();

    MediaController *m_media;
    QSocketNotifier *m_notifier = nullptr;
    QByteArray m_buffer;
    Console m_console{QStringLiteral("TestControl")};
};

} // namespace vellumo
