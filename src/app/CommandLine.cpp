/*
 * Answers the arguments that need no window and tells the caller whether to open one. Only the
 * first argument decides: help and version print to stdout, render passes the rest to
 * RenderCommand, and an unknown option is refused on stderr. An empty result means that the window
 * should open.
 */
#include "CommandLine.h"

#include "RenderCommand.h"

#include <QCoreApplication>

#include <cstdio>

namespace vellumo {

namespace {
void print(FILE *stream, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    // The size is taken from the UTF-8 bytes, as a character outside ASCII takes more than one.
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    // Flushed at once so that the text is out even if the process ends right after.
    std::fflush(stream);
}
} // namespace

QString CommandLine::versionText()
{
    return QStringLiteral("Vellumo %1 (build %2)\n")
        .arg(QStringLiteral(VELLUMO_VERSION), QStringLiteral(VELLUMO_BUILD_NUMBER));
}

QString CommandLine::helpText()
{
    return QStringLiteral(
        "Usage: vellumo [options]\n"
        "\n"
        "Vellumo turns a raw screenshot into a presentable picture: capture or import an image, style it\n"
        "on a canvas and export a PNG or copy it to the clipboard.\n"
        "\n"
        "Options:\n"
        "  -h, --help       Show this help and exit.\n"
        "  -v, --version    Show the version and exit.\n"
        "\n"
        "Commands:\n"
        "  render IN... -o OUT    Render screenshots to framed PNG files without a window\n"
        "                         ('vellumo render --help' lists its options).\n"
        "  settings list|get|set  Show or change the persisted settings\n"
        "                         ('vellumo settings --help' shows how).\n");
}

std::optional<int> CommandLine::runWithoutWindow(const QStringList &arguments)
{
    // Drops the program name; an empty list stays empty and leads to the window.
    const QStringList args = arguments.mid(1);
    if (args.isEmpty())
        return std::nullopt;
    const QString first = args.first();
    if (first == QLatin1String("--help") || first == QLatin1String("-h")) {
        print(stdout, helpText());
        return 0;
    }
    if (first == QLatin1String("--version") || first == QLatin1String("-v")) {
        print(stdout, versionText());
        return 0;
    }
    if (first == QLatin1String("render"))
        return RenderCommand::run(args.mid(1));
    // Has to follow the known options, which also start with a dash. Exit code 2 sets a usage
    // error apart from the 0 of help and version.
    if (first.startsWith(QLatin1Char('-'))) {
        print(stderr, QStringLiteral("vellumo: unknown option '%1'\nTry 'vellumo --help'.\n").arg(first));
        return 2;
    }
    // Anything else (a link handed over by the desktop, a file) is for the window.
    return std::nullopt;
}

} // namespace vellumo
