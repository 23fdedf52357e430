/*
 * Keeps the directory of the settings box and a flag that says whether it was chosen.
 * Persistence::open() checks the flag and then reads the directory, so init() has to run before
 * it.
 */
#include "HiveService.h"

#include "core/Console.h"
#include "settingsbox/SettingsBox.h"

#include <QStandardPaths>

namespace vellumo {

namespace {
QString s_directory;
// Kept apart from the directory, so that being initialised doesn't depend on what the path
// contains.
bool s_initialised = false;
} // namespace

void HiveService::init()
{
    init(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
}

void HiveService::init(const QString &directory)
{
    s_directory = directory;
    s_initialised = true;
    SettingsBox::setLogger([](BoxLogLevel level, const std::string &message) {
        // Static, so the console is created at the first message and reused for later ones.
        static const Console console(QStringLiteral("SettingsBox"));
        const QString text = QString::fromStdString(message);
        switch (level) {
        case BoxLogLevel::Info:
            console.info(text);
            break;
        case BoxLogLevel::Warning:
            console.warning(text);
            break;
        case BoxLogLevel::Error:
            console.error(text);
            break;
        }
    });
    Console(QStringLiteral("HiveService")).info(QStringLiteral("init"));
}

bool HiveService::isInitialised()
{
    return s_initialised;
}

QString HiveService::directory()
{
    return s_directory;
}

// Clears the directory and the flag only; the logger set by init() stays installed.
void HiveService::reset()
{
    s_directory.clear();
    s_initialised = false;
}

} // namespace vellumo
