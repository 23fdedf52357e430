/*
 * Makes a requested family drawable by trying what the font database has, then the cache
 * directory, then the font server. request() picks the variant and either loads the cached bytes
 * or calls fetch(), whose reply ends in fetched(). Usable bytes from both sources pass through
 * load(), and a fetch that yields none ends in fail(). m_files keeps one state per file and stops
 * repeated work, while the family sets answer isAvailable() and hasFailed(). load() and fail()
 * also change QFont's substitution table, which holds for the whole application.
 */
#include "FontCatalogue.h"

#include "NetworkAccess.h"
#include "core/DeploymentSettings.h"
#include "core/ServiceRegistry.h"

#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QStandardPaths>

namespace vellumo {

namespace {
// "s/zillaslab/v12/" -> "v12".
QString versionOf(const FontFamily &family)
{
    return family.folder.section(QLatin1Char('/'), 2, 2);
}

// The version is part of the key, so a list that names a newer version misses the old cache file
// and fetches anew. Id "zillaslab" in folder "s/zillaslab/v12/" with variant "400i" gives
// "zillaslab-v12-400i".
QString fileKey(const FontFamily &family, const QString &variant)
{
    return family.id + QLatin1Char('-') + versionOf(family) + QLatin1Char('-') + variant;
}
} // namespace

FontCatalogue::FontCatalogue(const FontFamilyList *list, std::optional<Settings> settings,
                             QNetworkAccessManager *network, QObject *parent)
    : QObject(parent)
    , m_list(list ? list : &FontFamilyList::bundled())
    , m_settings(settings ? *settings : configuredSettings())
    , m_network(network ? network : NetworkAccess::shared())
{
    // Given and configured settings both pass this check. fetch() tests the base for emptiness
    // alone, so an unusable address has to become an empty URL here.
    m_settings.base = usableBase(m_settings.base.toString());
}

FontCatalogue::~FontCatalogue() = default;

FontCatalogue *FontCatalogue::to()
{
    return ServiceRegistry::instance().get<FontCatalogue>();
}

FontCatalogue::Settings FontCatalogue::configuredSettings()
{
    Settings settings;
    settings.base = QUrl(DeploymentSettings::value(QLatin1String(DeploymentSettings::FontsUrl)));
    settings.cacheDirectory = QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation))
                                  .filePath(QStringLiteral("fonts"));
    return settings;
}

QStringList FontCatalogue::bundledFamilies()
{
    return {fallbackFamily(), QStringLiteral("Lato"), QStringLiteral("Raleway")};
}

QUrl FontCatalogue::usableBase(const QString &address)
{
    // The closing slash matters to fetch(): resolving "s/x/v1/a.ttf" against the path "/fonts"
    // would replace "fonts", while "/fonts/" gives "/fonts/s/x/v1/a.ttf".
    QUrl base(address, QUrl::StrictMode);
    if (!base.isValid() ||
        (base.scheme() != QLatin1String("https") && base.scheme() != QLatin1String("http")) ||
        base.host().isEmpty() || !base.userInfo().isEmpty() || base.hasQuery() || base.hasFragment())
        return {};
    // The catalogue's paths are relative to the base's folder.
    if (!base.path().endsWith(QLatin1Char('/')))
        base.setPath(base.path() + QLatin1Char('/'));
    return base;
}

QString FontCatalogue::cacheFile(const FontFamily &family, const QString &variant) const
{
    // The variant must be a key of family.files, since the suffix (ttf or otf) is taken from its
    // file name.
    const QString suffix = family.files.value(variant).section(QLatin1Char('.'), -1);
    return QDir(m_settings.cacheDirectory).filePath(fileKey(family, variant) + QLatin1Char('.') + suffix);
}

bool FontCatalogue::isAvailable(const QString &family) const
{
    // The live database is asked only until request() has seen the family. After that its earlier
    // answer is in m_present, because the database may by then also hold fonts loaded here.
    return m_loadedFamilies.contains(family) || m_present.contains(family) ||
           bundledFamilies().contains(family) ||
           (!m_asked.contains(family) && QFontDatabase::hasFamily(family));
}

void FontCatalogue::request(const QString &name, int weight, bool italic)
{
    const FontFamily *family = m_list->find(name);
    if (!family || bundledFamilies().contains(name))
        return;
    // This snapshot must be taken before the first load. Once the 400 file is loaded the database
    // knows the family, and a later request for 700 would be mistaken for an installed font and
    // never fetched.
    if (!m_asked.contains(name)) {
        m_asked.insert(name);
        // Bundled and installed families are used as they are.
        if (QFontDatabase::hasFamily(name))
            m_present.insert(name);
    }
    if (m_present.contains(name))
        return;
    // Several weights can share one file: with 400 and 700 in the catalogue, requests for 400 and
    // 500 both give "400" and so the same key.
    const QString variant = family->variantFor(weight, italic);
    const QString key = fileKey(*family, variant);
    // Every state ends the request here, Failed included, so a file that could not be had is not
    // tried again during this object's life.
    if (m_files.contains(key))
        return;

    QFile cached(cacheFile(*family, variant));
    if (cached.exists()) {
        // The size is tested before reading, so an oversized file is not pulled into memory.
        if (cached.size() <= MaxFileSize && cached.open(QIODevice::ReadOnly) &&
            load(name, cached.readAll())) {
            m_files.insert(key, FileState::Loaded);
            return;
        }
        // Closed before the removal because Windows does not delete a file that is still open.
        // With the bad file gone, a failed fetch leaves nothing unusable for the next run.
        cached.close();
        m_console.warning(
            QStringLiteral("the cached file of %1 is not a usable font; fetching it again").arg(name));
        QFile::remove(cached.fileName());
    }
    fetch(*family, variant, key);
}

void FontCatalogue::fetch(const FontFamily &family, const QString &variant, const QString &key)
{
    // m_network is a QPointer and turns null if the manager is destroyed, which is handled like a
    // missing address.
    if (m_settings.base.isEmpty() || !m_network) {
        fail(family.name, key, QStringLiteral("no font server is configured"));
        return;
    }
    const QUrl url = m_settings.base.resolved(QUrl(family.folder + family.files.value(variant)));
    // This entry makes request() return early for the same key while the reply is under way.
    m_files.insert(key, FileState::Fetching);
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    request.setTransferTimeout(TransferTimeoutMs);
    QNetworkReply *reply = m_network->get(request);
    // A body over the cap is cut off as soon as it shows.
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64 total) {
        // total is -1 when the length is unknown, so the received bytes are tested as well.
        // abort() ends the reply with an error, which sends fetched() down its failure path.
        if (received > MaxFileSize || total > MaxFileSize)
            reply->abort();
    });
    // The lambda runs after fetch() has returned, so it holds copies of the strings. With this as
    // context, it does not run once the catalogue is destroyed.
    const QString name = family.name;
    const QString file = cacheFile(family, variant);
    connect(reply, &QNetworkReply::finished, this,
            [this, reply, name, key, file] { fetched(reply, name, key, file); });
}

void FontCatalogue::fetched(QNetworkReply *reply, const QString &family, const QString &key,
                            const QString &file)
{
    // Deferred because the reply is still emitting its signal; placed first, it covers every
    // return below.
    reply->deleteLater();
    if (reply->error() != QNetworkReply::NoError) {
        const bool tooLarge = reply->error() == QNetworkReply::OperationCanceledError;
        fail(family, key,
             tooLarge ? QStringLiteral("the file is larger than allowed") : reply->errorString());
        return;
    }
    // Asking for one byte beyond the cap tells a body of exactly MaxFileSize, which passes, from a
    // longer one.
    const QByteArray data = reply->read(MaxFileSize + 1);
    if (data.size() > MaxFileSize) {
        fail(family, key, QStringLiteral("the file is larger than allowed"));
        return;
    }
    // Loading comes before writing, so bytes the font database refuses do not reach the cache.
    if (!load(family, data)) {
        fail(family, key, QStringLiteral("the server's file is not a font"));
        return;
    }
    m_files.insert(key, FileState::Loaded);
    QDir().mkpath(m_settings.cacheDirectory);
    // QSaveFile replaces the target only on commit(), so an interrupted write leaves no half file.
    // A failed write costs a new fetch in a later run; the font stays loaded in this one.
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(data) != data.size() || !out.commit())
        m_console.error(QStringLiteral("cannot keep the font file of %1 in the cache: %2")
                            .arg(family, out.errorString()));
}

bool FontCatalogue::load(const QString &family, const QByteArray &data)
{
    const int id = QFontDatabase::addApplicationFontFromData(data);
    if (id < 0)
        return false;
    const QStringList names = QFontDatabase::applicationFontFamilies(id);
    // A fallback set after an earlier failure goes; a file whose own name differs from the catalogue's
    // (as a weight's file may call itself "<family> Light") is reached under the catalogue's name.
    QFont::removeSubstitutions(family);
    if (!names.contains(family, Qt::CaseInsensitive) && !names.isEmpty())
        QFont::insertSubstitution(family, names.first());
    // Together with the early return in fail(), this keeps a family out of both sets at once. The
    // sets change before the signals, so a slot that calls isAvailable() sees the new answer.
    m_loadedFamilies.insert(family);
    m_failedFamilies.remove(family);
    emit fontLoaded(family);
    bumpRevision();
    return true;
}

void FontCatalogue::fail(const QString &family, const QString &key, const QString &reason)
{
    // Recorded even when the family needs no fallback. If 400 is loaded and 700 fails, 700 is not
    // fetched again and the family keeps its own typeface without a failure signal.
    m_files.insert(key, FileState::Failed);
    if (m_failedFamilies.contains(family) || m_loadedFamilies.contains(family))
        return;
    m_failedFamilies.insert(family);
    QFont::insertSubstitution(family, fallbackFamily());
    m_console.warning(
        QStringLiteral("%1 cannot be had (%2); it is drawn in %3").arg(family, reason, fallbackFamily()));
    emit familyFailed(family);
    bumpRevision();
}

void FontCatalogue::bumpRevision()
{
    ++m_revision;
    emit revisionChanged();
}

} // namespace vellumo
