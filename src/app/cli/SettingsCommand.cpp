#include "app/cli/SettingsCommand.h"

#include "core/DeploymentSettings.h"
#include "persistence/Persistence.h"
#include "persistence/SettingValues.h"
#include "persistence/Settings.h"
#include "settingsbox/BoxCipher.h"
#include "settingsbox/BoxError.h"
#include "settingsbox/SettingsBox.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <cstdio>
#include <optional>

namespace vellumo {

namespace {

constexpr int Done = 0;
constexpr int BoxUnusable = 1;
constexpr int Usage = 2;

const char *const Prefix = "vellumo settings: ";

QString usageText()
{
    return QStringLiteral(
        "Usage: vellumo settings list [--file PATH]\n"
        "       vellumo settings get KEY [--reveal] [--file PATH]\n"
        "       vellumo settings set KEY VALUE [--file PATH]\n"
        "\n"
        "Shows or changes the persisted settings of Vellumo. Without --file the settings of\n"
        "this user are used; with --file the settings box at exactly PATH (created by set\n"
        "when missing; list and get never change the file). Booleans are true or false,\n"
        "integers and reals are numbers. The sign-in session and other credentials show as\n"
        "(hidden); get --reveal prints one.\n");
}

const QString Hidden = QStringLiteral("(hidden)");

struct Command {
    QString verb;
    QStringList operands;
    std::optional<QString> file;
    bool reveal = false;
};

std::optional<Command> parse(const QStringList &args, QString &problem)
{
    Command command;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args[i];
        if (arg == QLatin1String("--file")) {
            if (i + 1 >= args.size()) {
                problem = QStringLiteral("--file needs a path");
                return std::nullopt;
            }
            command.file = args[++i];
        } else if (arg.startsWith(QLatin1String("--file="))) {
            command.file = arg.mid(7);
        } else if (arg == QLatin1String("--reveal")) {
            command.reveal = true;
        } else if (command.verb.isEmpty()) {
            command.verb = arg;
        } else {
            command.operands << arg;
        }
    }
    if (command.file && command.file->isEmpty()) {
        problem = QStringLiteral("--file needs a path");
        return std::nullopt;
    }
    static const QHash<QString, qsizetype> operandCounts{
        {QStringLiteral("list"), 0}, {QStringLiteral("get"), 1}, {QStringLiteral("set"), 2}};
    if (!operandCounts.contains(command.verb)) {
        problem = command.verb.isEmpty() ? QStringLiteral("no command given")
                                         : QStringLiteral("unknown command \"%1\"").arg(command.verb);
        return std::nullopt;
    }
    if (command.operands.size() != operandCounts.value(command.verb)) {
        problem = QStringLiteral("wrong number of arguments for \"%1\"").arg(command.verb);
        return std::nullopt;
    }
    if (command.reveal && command.verb != QLatin1String("get")) {
        problem = QStringLiteral("--reveal goes with \"get\"");
        return std::nullopt;
    }
    return command;
}

// The application sets these names before it reads its deployment settings; the command runs before the
// application object exists, so it sets the same ones to find the same deployment.json.
void ensureApplicationNames()
{
    if (QCoreApplication::organizationName().isEmpty())
        QCoreApplication::setOrganizationName(QStringLiteral("Vellumo"));
    if (QCoreApplication::applicationName().isEmpty())
        QCoreApplication::setApplicationName(QStringLiteral("Vellumo"));
}

BoxPaths boxPaths(const Command &command)
{
    if (command.file)
        return BoxPaths::forFile(QFileInfo(*command.file).absoluteFilePath().toStdString());
    // The directory HiveService gives the application.
    return BoxPaths::forName(
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation).toStdString(), "persistence");
}

QString describeSetting(const SettingDefinition &setting, const std::optional<BoxValue> &stored)
{
    if (!stored)
        return SettingValues::describe(*SettingValues::fromVariant(setting.type, setting.defaultValue()));
    return SettingValues::describe(*stored);
}

// A stored credential is shown only on request: a terminal is often shared, recorded or pasted into a
// support request. The default (nothing stored) holds no secret.
QString shownSetting(const SettingDefinition &setting, const std::optional<BoxValue> &stored, bool reveal)
{
    if (setting.secret && stored && !reveal)
        return Hidden;
    return describeSetting(setting, stored);
}

// Keys written by something other than Vellumo: hidden when their name says they hold a credential.
bool looksSecret(const QString &key)
{
    static const char *const words[] = {"session", "token", "key", "secret", "password"};
    for (const char *word : words) {
        if (key.contains(QLatin1String(word), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

QString keyText(const BoxKey &key)
{
    return QString::fromStdString(boxKeyToString(key));
}

std::optional<BoxValue> valueIn(const BoxSnapshot &box, const BoxKey &key)
{
    auto it = box.values.find(key);
    if (it == box.values.end())
        return std::nullopt;
    return it->second;
}

int list(const BoxSnapshot &box, QTextStream &out)
{
    for (const SettingDefinition &setting : Settings::table()) {
        const std::optional<BoxValue> stored = valueIn(box, std::string(setting.key));
        QString line =
            QStringLiteral("%1 = %2").arg(QLatin1String(setting.key), shownSetting(setting, stored, false));
        if (!stored)
            line += QStringLiteral("  (default)");
        else if (!SettingValues::toVariant(setting.type, *stored))
            line +=
                QStringLiteral("  (stored as %1, not %2)")
                    .arg(QLatin1String(BoxValue::typeName(stored->type())), Settings::typeName(setting.type));
        out << line << '\n';
    }
    // Keys that no setting has: written by something else, shown so that support sees the whole box.
    for (const auto &[key, value] : box.values) {
        const auto *text = std::get_if<std::string>(&key);
        if (text && Settings::find(QString::fromStdString(*text)))
            continue;
        out << QStringLiteral("%1 = %2  (not a setting of Vellumo)")
                   .arg(keyText(key), looksSecret(keyText(key)) ? Hidden : SettingValues::describe(value))
            << '\n';
    }
    return Done;
}

} // namespace

int runSettingsCommand(const QStringList &args)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    const int code = runSettingsCommand(args, out, err);
    out.flush();
    err.flush();
    return code;
}

int runSettingsCommand(const QStringList &args, QTextStream &out, QTextStream &err)
{
    if (args.size() == 1 && (args[0] == QLatin1String("--help") || args[0] == QLatin1String("-h"))) {
        out << usageText();
        return Done;
    }
    QString problem;
    const std::optional<Command> command = parse(args, problem);
    if (!command) {
        err << Prefix << problem << '\n' << usageText();
        return Usage;
    }

    // Check what the user typed before the box is touched.
    const SettingDefinition *setting = nullptr;
    std::optional<BoxValue> newValue;
    if (command->verb != QLatin1String("list")) {
        const QString &key = command->operands[0];
        setting = Settings::find(key);
        if (!setting) {
            err << Prefix
                << QStringLiteral("unknown setting \"%1\"; 'vellumo settings list' shows them all").arg(key)
                << '\n';
            return Usage;
        }
        if (command->verb == QLatin1String("set")) {
            newValue = SettingValues::parse(setting->type, command->operands[1]);
            if (!newValue) {
                err << Prefix
                    << QStringLiteral("\"%1\" takes a %2 value, not \"%3\"")
                           .arg(key, Settings::typeName(setting->type), command->operands[1])
                    << '\n';
                return Usage;
            }
            if (!Settings::allows(*setting, command->operands[1])) {
                err << Prefix
                    << QStringLiteral("\"%1\" takes one of %2, not \"%3\"")
                           .arg(key, setting->allowedValues().join(QStringLiteral(", ")),
                                command->operands[1])
                    << '\n';
                return Usage;
            }
        }
    }

    ensureApplicationNames();
    const BoxPaths paths = boxPaths(*command);
    const QString boxFile = QString::fromStdString(paths.box);
    // The box reports a cut-off damaged end; the user should know the file changed.
    SettingsBox::setLogger([&err](BoxLogLevel, const std::string &message) {
        err << Prefix << QString::fromStdString(message) << '\n';
    });
    struct LoggerReset {
        ~LoggerReset() { SettingsBox::setLogger({}); }
    } loggerReset;

    try {
        std::unique_ptr<BoxCipher> cipher = Persistence::cipherFromBase64(
            DeploymentSettings::value(QLatin1String(DeploymentSettings::SettingsBoxKey)));
        if (command->verb != QLatin1String("set")) {
            // Looking must never change what is looked at: nothing is created, cut or moved.
            const BoxSnapshot snapshot = SettingsBox::read(paths, cipher.get());
            if (snapshot.damagedAt) {
                err << Prefix
                    << QStringLiteral("%1 is damaged from byte %2 on; the settings stored after it are not "
                                      "shown and the file was left as it is")
                           .arg(QString::fromStdString(snapshot.file))
                           .arg(*snapshot.damagedAt)
                    << '\n';
            }
            if (command->verb == QLatin1String("list"))
                return list(snapshot, out);
            out << shownSetting(*setting, valueIn(snapshot, std::string(setting->key)), command->reveal)
                << '\n';
            return Done;
        }
        const std::shared_ptr<SettingsBox> box =
            SettingsBox::open(paths, std::move(cipher), SettingsBox::ForeignFile::Refuse);
        box->put(std::string(setting->key), *newValue);
        out << QStringLiteral("%1 = %2").arg(QLatin1String(setting->key),
                                             setting->secret ? Hidden : SettingValues::describe(*newValue))
            << '\n';
        box->close();
        return Done;
    } catch (const BoxError &e) {
        switch (e.kind()) {
        case BoxError::Kind::Locked:
            err << Prefix
                << QStringLiteral(
                       "the settings box %1 is in use by a running Vellumo; close it and try again")
                       .arg(boxFile)
                << '\n';
            break;
        case BoxError::Kind::Format:
        case BoxError::Kind::Cipher:
            err << Prefix
                << QStringLiteral("%1 is not a readable Vellumo settings box: %2")
                       .arg(boxFile, QString::fromStdString(e.what()))
                << '\n';
            break;
        default:
            err << Prefix << QString::fromStdString(e.what()) << '\n';
            break;
        }
    } catch (const std::exception &e) {
        err << Prefix << QString::fromStdString(e.what()) << '\n';
    }
    return BoxUnusable;
}

} // namespace vellumo
