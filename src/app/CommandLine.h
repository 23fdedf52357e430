#pragma once

#include <QStringList>

#include <optional>

namespace vellumo {

// The command-line front end: `vellumo` opens the window; `--version`, `--help` and the sub-commands
// answer on the terminal without one.
class CommandLine {
public:
    // Handles the arguments that need no window. Returns the exit code when it handled them, nothing
    // when the window should open.
    static std::optional<int> runWithoutWindow(const QStringList &arguments);

    static QString helpText();
    static QString versionText();
};

} // namespace vellumo
