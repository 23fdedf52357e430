/*
 * Turns text arriving on standard input into calls on the media controller. The constructor ties a
 * socket notifier to the input, so reading happens from the event loop; each activation adds bytes
 * to a shared buffer, and every complete line taken from it goes to the command dispatcher. Bytes
 * after the last newline wait there for the next read.
 */
#include "TestControl.h"

#include "FileUtils.h"
#include "MediaController.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <unistd.h>

namespace vellumo {

bool TestControl::enabled()
{
    return qEnvironmentVariable("VELLUMO_TEST_CONTROL") == QLatin1String("1");
}

TestControl::TestControl(MediaController *media, QObject *parent)
    : QObject(parent)
    , m_media(media)
{
    m_notifier = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TestControl::readInput);
    m_console.warning(QStringLiteral("test control is on: reading commands from standard input"));
}

void TestControl::readInput()
{
    char chunk[4096];
    const ssize_t n = ::read(STDIN_FILENO, chunk, sizeof chunk);
    if (n <= 0) {
        // The writer went away: stop watching, or the notifier would fire for ever.
        m_notifier->setEnabled(false);
        return;
    }
    m_buffer.append(chunk, qsizetype(n));
    qsizetype end;
    // One read may hold several commands or part of one: "copy\npas" runs copy and keeps "pas"
    // until "te\n" arrives.
    while ((end = m_buffer.indexOf('\n')) >= 0) {
        const QByteArray line = m_buffer.left(end).trimmed();
        // The line leaves the buffer before it runs, so a nested read during the command cannot
        // run it twice.
        m_buffer.remove(0, end + 1);
        if (!line.isEmpty() && !run(line))
            m_console.error(QStringLiteral("unknown command: ") + QString::fromUtf8(line));
    }
}

bool TestControl::run(const QByteArray &line)
{
    // Only the first space splits, so "decode /tmp/a b.png" gives the path "/tmp/a b.png".
    const qsizetype space = line.indexOf(' ');
    const QByteArray command = space < 0 ? line : line.left(space);
    const QString argument = space < 0 ? QString() : QString::fromUtf8(line.mid(space + 1));
    m_console.info(QStringLiteral("TestControl: ") + QString::fromUtf8(command));
    if (command == "decode") {
        QByteArray bytes;
        QString error;
        if (!FileUtils::readFile(argument, &bytes, &error)) {
            m_console.error(error);
            // True even though reading failed: the result says the command was known, and false
            // would log it as unknown too.
            return true;
        }
        m_media->decodeMedia(bytes, {});
    } else if (command == "copy") {
        m_media->copy();
    } else if (command == "paste") {
        m_media->paste();
    } else if (command == "export") {
        m_media->exportDesign();
    } else if (command == "demo") {
        m_media->importDemo();
    } else if (command == "quit") {
        // Where the test's display takes no keys (a compositor without a seat).
        QCoreApplication::quit();
    } else {
        return false;
    }
    return true;
}

} // namespace vellumo
