#pragma once

#include <QStringList>

#include <optional>

namespace vellumo {

// The command-line front end: `vellumo [--capture MODE] [FILE...]` opens the window (or hands the file
// and the capture to the running one); `--version`, `--help` and the sub-commands answer on the
// terminal without one.
class CommandLine {
public:
    // Handles the arguments that need no window. Returns the exit code when it handled them, nothing
    // when the window should open.
    static std::optional<int> runWithoutWindow(const QStringList &arguments);

    // What is wrong with the arguments of a start of the window (an unknown option or capture mode, a
    // file that cannot be opened), or nothing. Relative paths are taken from workingDirectory.
    static std::optional<QString> windowArgumentProblem(const QStringList &arguments,
                                                        const QString &workingDirectory);

    static QString helpText();
    static QString versionText();
};

} // namespace vellumo
