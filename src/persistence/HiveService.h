#pragma once

#include <QString>

namespace vellumo {

// Fixes the directory of the settings box before Persistence opens it: the user's documents directory as
// the platform reports it, with no sub-directory. Also routes the box's own log lines to a console.
class HiveService {
public:
    // Takes the documents directory and logs "init" on the console "HiveService".
    static void init();
    // The same with another directory (tests, the command line's --file).
    static void init(const QString &directory);

    static bool isInitialised();
    static QString directory();

    // Forgets the directory (tests).
    static void reset();
};

} // namespace vellumo
