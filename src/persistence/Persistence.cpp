/*
 * Connects the typed settings to the settings box. Reads and writes, whether from MutableValue or
 * through get() and set() by key, end in storedSetting() and storeSetting(), which deal with an
 * absent or closed box. open() installs a box, turns what recovery reported into a notice, signals
 * the change and then stores a first language if there is none. The notice waits until onReady()
 * shows it.
 */
#include "Persistence.h"

#include "HiveService.h"
#include "core/DeploymentSettings.h"
#include "core/NotificationsManager.h"
#include "core/ServiceRegistry.h"
#include "core/Translations.h"
#include "settingsbox/BoxCipher.h"
#include "settingsbox/BoxError.h"

#include <stdexcept>

namespace vellumo {

namespace detail {

// An empty result covers three cases alike: no box, a box that throws BoxError, and a key without
// a value. Callers answer each of them with the default of the setting.
std::optional<BoxValue> storedSetting(const Persistence &owner, const SettingDefinition &setting)
{
    if (!owner.m_box)
        return std::nullopt;
    try {
        return owner.m_box->get(std::string(setting.key));
    } catch (const BoxError &) {
        // A closed box reads as empty: every setting has its default.
        return std::nullopt;
    }
}

void storeSetting(Persistence &owner, const SettingDefinition &setting, BoxValue value)
{
    // Checked before put(), so a write to a closed box is dropped without an error line or a
    // signal.
    if (!owner.m_box || !owner.m_box->isOpen())
        return;
    try {
        owner.m_box->put(std::string(setting.key), std::move(value));
    } catch (const BoxError &e) {
        // The box undid the change, so nothing changed for the listeners either.
        owner.m_console.error(QStringLiteral("could not store \"%1\": %2")
                                  .arg(QLatin1String(setting.key), QString::fromStdString(e.what())));
        return;
    }
    // Emitted after put() has succeeded, so a listener that reads the setting at once gets the new
    // value. There is no comparison with the old value, so storing an equal one signals too.
    emit owner.changed();
}

void reportMistypedSetting(const Persistence &owner, const SettingDefinition &setting, const BoxValue &value)
{
    owner.m_console.error(QStringLiteral("the stored value of \"%1\" is a %2, not a %3; reading the default")
                              .arg(QLatin1String(setting.key),
                                   QLatin1String(BoxValue::typeName(value.type())),
                                   Settings::typeName(setting.type)));
}

} // namespace detail

Persistence::Persistence(QObject *parent)
    : QObject(parent)
{
}

Persistence::~Persistence() = default;

Persistence *Persistence::to()
{
    return ServiceRegistry::instance().get<Persistence>();
}

// A 32-byte key takes 44 characters in base64: 30 bytes give 40, and the last two give four more
// including one padding sign. Decoding stops at the first invalid character instead of skipping
// it, so a mistyped key throws here and doesn't become a different key.
std::unique_ptr<BoxCipher> Persistence::cipherFromBase64(const QString &text)
{
    const QByteArray::FromBase64Result decoded =
        QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (text.size() != 44 || !decoded)
        throw std::runtime_error("The settings box key is not base64 text of 44 characters.");
    // Refers to bytes owned by decoded, which therefore has to outlive the construction of the
    // cipher.
    const QByteArray &key = *decoded;
    return std::make_unique<BoxCipher>(reinterpret_cast<const std::uint8_t *>(key.constData()),
                                       std::size_t(key.size()));
}

void Persistence::open()
{
    if (!HiveService::isInitialised())
        throw std::logic_error("HiveService.init has to run before Persistence.open");
    // The cipher is made before the box is opened, so a malformed key throws before the file is
    // touched and while m_box still holds its earlier value.
    std::unique_ptr<BoxCipher> cipher =
        cipherFromBase64(DeploymentSettings::value(QLatin1String(DeploymentSettings::SettingsBoxKey)));
    open(SettingsBox::open(HiveService::directory().toStdString(), "persistence", std::move(cipher)));
}

// Replaces the current box; a null pointer leaves Persistence without one, and settings then read
// as defaults. The notice of the previous box is cleared first, so it can't be shown for the new
// one.
void Persistence::open(std::shared_ptr<SettingsBox> box, const QLocale &device)
{
    m_box = std::move(box);
    m_recoveryNotice.clear();
    if (m_box) {
        const BoxRecovery &recovery = m_box->recovery();
        const QString savedTo = QString::fromStdString(recovery.savedTo);
        switch (recovery.kind) {
        case BoxRecovery::Kind::CopiedAndCut:
            m_console.warning(QStringLiteral("the settings box was damaged; settings stored after the damage "
                                             "were reset, and a copy of the file was kept at ") +
                              savedTo);
            m_recoveryNotice =
                QStringLiteral("Part of your settings file was damaged, so some settings are back "
                               "to their defaults. A copy of the damaged file was kept at %1.")
                    .arg(savedTo);
            break;
        case BoxRecovery::Kind::MovedAside:
            m_console.warning(
                QStringLiteral("the settings box could not be read (%1); it was moved to %2 and "
                               "the settings start from their defaults")
                    .arg(QString::fromStdString(recovery.reason), savedTo));
            m_recoveryNotice =
                QStringLiteral("Your settings file could not be read, so Vellumo starts with its "
                               "default settings. The old file was moved to %1.")
                    .arg(savedTo);
            break;
        // Neither of these two kinds produces a notice or a log line here.
        case BoxRecovery::Kind::None:
        case BoxRecovery::Kind::CutTornEnd:
            break;
        }
    }
    // Sent even for a null box, because the values that listeners read may have changed with it.
    // initLocale() can send a second signal when it stores the language.
    emit changed();
    initLocale(device);
}

void Persistence::onReady()
{
    if (m_recoveryNotice.isEmpty() || m_recoveryNoticeShown)
        return;
    // This flag is not cleared by open(), so one Persistence shows at most one recovery notice,
    // even if onReady() runs again.
    m_recoveryNoticeShown = true;
    NotificationsManager::notify(m_recoveryNotice, QStringLiteral("Settings"));
}

bool Persistence::isOpen() const
{
    return m_box && m_box->isOpen();
}

void Persistence::initLocale(const QLocale &device)
{
    if (!isOpen())
        return;
    // QLocale already maps retired language codes to their current ones ("iw" is "he").
    QString code = QLocale::languageToCode(device.language());
    // A device language without a translation falls back to English, so the stored code is one the
    // application offers or "en".
    if (!Translations::codes().contains(code))
        code = QStringLiteral("en");
    // Asks the box for the key because val() would return the default for a missing one and hide
    // the difference. A language that is already stored is left alone, so a change of the device
    // language has no effect on it.
    if (!m_box->contains(m_localeCode.key().toStdString()))
        m_localeCode.setVal(code);
}

// An unknown key gives an invalid QVariant. For a known key the result is the stored value, or the
// default when nothing is stored or the stored type doesn't fit; the latter is also logged.
QVariant Persistence::get(const QString &key) const
{
    const SettingDefinition *setting = Settings::find(key);
    if (!setting)
        return {};
    if (const std::optional<BoxValue> stored = detail::storedSetting(*this, *setting)) {
        if (std::optional<QVariant> value = SettingValues::toVariant(setting->type, *stored))
            return *value;
        detail::reportMistypedSetting(*this, *setting, *stored);
    }
    return setting->defaultValue();
}

// False means an unknown key or a value that doesn't convert to the type of the setting. True
// means that both were accepted; storeSetting() returns no result, so a write dropped by a closed
// box is not reported here.
bool Persistence::set(const QString &key, const QVariant &value)
{
    const SettingDefinition *setting = Settings::find(key);
    if (!setting) {
        m_console.error(QStringLiteral("no setting \"%1\"").arg(key));
        return false;
    }
    std::optional<BoxValue> boxValue = SettingValues::fromVariant(setting->type, value);
    if (!boxValue) {
        m_console.error(
            QStringLiteral("\"%1\" takes a %2 value").arg(key, Settings::typeName(setting->type)));
        return false;
    }
    detail::storeSetting(*this, *setting, std::move(*boxValue));
    return true;
}

} // namespace vellumo
