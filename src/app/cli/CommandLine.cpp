/*
 * Sorts a start of the program into two outcomes: a job finished on the terminal, or a window to
 * open. runWithoutWindow looks at the first argument for help, version and render, and passes
 * everything else to windowArgumentProblem, which checks the options before the values and the
 * file last. An exit code means the process is done; an empty optional means the arguments passed
 * and the window should open.
 */
#include "app/cli/CommandLine.h"

#include "app/cli/RenderCommand.h"
#include "app/startup/LaunchRequests.h"
#include "core/LocalFiles.h"
#include "platform/IncomingLinks.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace vellumo {

namespace {
void print(FILE *stream, const QString &text)
{
    // The named array keeps the bytes alive for the write, and the explicit length means a '%' in
    // the text is never read as a format.
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    // Flushed at once, so that text sent to stdout and stderr appears in the order of the calls.
    std::fflush(stream);
}
} // namespace

QString CommandLine::versionText()
{
    // Both values go into one arg() call, which replaces the markers in a single pass: a '%'
    // sequence inside the version cannot be filled by the build number.
    return QStringLiteral("Vellumo %1 (build %2)\n")
        .arg(QStringLiteral(VELLUMO_VERSION), QStringLiteral(VELLUMO_BUILD_NUMBER));
}

QString CommandLine::helpText()
{
    // The modes and the 0 to 60 range are spelled out again in the messages of
    // windowArgumentProblem; change them together.
    return QStringLiteral(
        "Usage: vellumo [--capture MODE [--delay SECONDS]] [FILE...]\n"
        "       vellumo render IN... -o OUT [options]\n"
        "       vellumo settings list|get|set ...\n"
        "\n"
        "Vellumo turns a raw screenshot into a presentable picture: capture or import an image, style it\n"
        "on a canvas and export a PNG or copy it to the clipboard. While Vellumo runs, starting it again\n"
        "hands FILE and --capture to the running window and brings it forward.\n"
        "\n"
        "Options:\n"
        "  -h, --help        Show this help and exit.\n"
        "  -v, --version     Show the version and exit.\n"
        "  --capture MODE    Take a capture in the running Vellumo (started when none runs) and open it:\n"
        "                    region (drag a rectangle), screen, or window (click one).\n"
        "  --delay SECONDS   With --capture: count down this many seconds (0 to 60) first.\n"
        "  FILE              An image (path or file:// address) to open in the editor; only the first\n"
        "                    one is opened.\n"
        "\n"
        "Commands:\n"
        "  render IN... -o OUT    Render screenshots to framed PNG files without a window\n"
        "                         ('vellumo render --help' lists its options).\n"
        "  settings list|get|set  Show or change the persisted settings\n"
        "                         ('vellumo settings --help' shows how).\n"
        "\n"
        "Exit status: 0 the window closed or the running Vellumo took the request; 1 no display or the\n"
        "start failed; 2 bad usage (unknown option or capture mode, FILE missing or unreadable).\n");
}

std::optional<int> CommandLine::runWithoutWindow(const QStringList &arguments)
{
    // Drops the program name; mid(1) of an empty list is empty too, so the next test covers both
    // cases.
    const QStringList args = arguments.mid(1);
    if (args.isEmpty())
        return std::nullopt;
    // Only the first argument selects these answers: in `vellumo a.png --help` the option reaches
    // the check below and is refused as unknown, with exit code 2.
    const QString first = args.first();
    if (first == QLatin1String("--help") || first == QLatin1String("-h")) {
        print(stdout, helpText());
        return 0;
    }
    if (first == QLatin1String("--version") || first == QLatin1String("-v")) {
        print(stdout, versionText());
        return 0;
    }
    // Must come before the window check, which would refuse render's own options such as -o. A
    // file called render can still be opened as ./render.
    if (first == QLatin1String("render"))
        return RenderCommand::run(args.mid(1));
    if (const std::optional<QString> problem = windowArgumentProblem(arguments, QDir::currentPath())) {
        print(stderr, QStringLiteral("vellumo: %1\nTry 'vellumo --help'.\n").arg(*problem));
        return 2;
    }
    // Anything else (a link handed over by the desktop, a file, a capture) is for the window.
    return std::nullopt;
}

std::optional<QString> CommandLine::windowArgumentProblem(const QStringList &arguments,
                                                          const QString &workingDirectory)
{
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        // Skipping the value keeps one that starts with a dash, as in `--delay -5`, from being
        // reported as an unknown option. When the option comes last, the index passes the end and
        // the loop stops.
        if (argument == QLatin1String("--capture") || argument == QLatin1String("--delay"))
            ++i; // its value is checked below
        else if (argument.startsWith(QLatin1Char('-')) && !argument.startsWith(QLatin1String("--capture=")) &&
                 !argument.startsWith(QLatin1String("--delay=")))
            return QStringLiteral("unknown option '%1'").arg(argument);
    }
    const IncomingLinks::StartRequests requests = IncomingLinks::startRequests(arguments, workingDirectory);
    // Tested before the pairing with --capture, so a malformed delay is reported first when both
    // are wrong.
    if (requests.delay && !LaunchRequests::delaySeconds(*requests.delay))
        return QStringLiteral("--delay needs a whole number of seconds from 0 to 60, not '%1'")
            .arg(*requests.delay);
    if (requests.delay && !requests.capture)
        return QStringLiteral("--delay goes with --capture");
    if (requests.capture && !LaunchRequests::captureRequest(*requests.capture)) {
        // Only the part before the first colon is named: 'foo:5' is reported as 'foo', while ':5'
        // leaves an empty mode and gets the "needs a mode" message.
        const QString mode = requests.capture->section(QLatin1Char(':'), 0, 0);
        return mode.isEmpty()
                   ? QStringLiteral("--capture needs a mode: region, screen or window")
                   : QStringLiteral("unknown capture mode '%1' (region, screen or window)").arg(mode);
    }
    if (requests.file) {
        // The name's own bytes, as the running instance will read them; only a regular file is a picture
        // (a device or a pipe would never end).
        const QByteArray native = LocalFiles::toNative(*requests.file);
        struct stat st {};
        // stat follows symbolic links, so a link to a picture passes and a dangling one ends here.
        if (::stat(native.constData(), &st) != 0)
            return QStringLiteral("cannot open '%1': no such file").arg(*requests.file);
        // Comes before the regular-file test, which would also refuse a folder but with a vaguer
        // message.
        if (S_ISDIR(st.st_mode))
            return QStringLiteral("cannot open '%1': it is a folder").arg(*requests.file);
        if (!S_ISREG(st.st_mode))
            return QStringLiteral("cannot open '%1': not a regular file").arg(*requests.file);
        if (::access(native.constData(), R_OK) != 0)
            return QStringLiteral("cannot open '%1': not readable").arg(*requests.file);
    }
    return std::nullopt;
}

} // namespace vellumo
