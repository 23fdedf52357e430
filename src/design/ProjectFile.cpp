/*
 * Turns a design into one block of bytes and back. Writing collects the named entries first,
 * because their count stands in the header, and then appends each with its length and checksum.
 * Reading goes the other way in two stages: the container is walked and checked to its last byte,
 * and only then are the collected entries interpreted as design, pictures and drawings. The first
 * failed check ends the reading with a reason, so a caller gets a complete project or none. The
 * file functions only add reading and atomic writing around these two conversions.
 */
#include "ProjectFile.h"

#include "DesignFields.h"
#include "Preset.h"
#include "annotations/AnnotationJson.h"
#include "core/LocalFiles.h"

#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtEndian>

#include <zlib.h>

namespace vellumo {

namespace {

const QByteArray signature = QByteArrayLiteral("VELLUMOPROJECT\r\n");
const QString formatName = QStringLiteral("vellumo-project");
constexpr int maxNameLength = 64;

// Of the entry's name and data together, so that a changed name is caught like changed data.
quint32 crcOf(const QByteArray &name, const QByteArray &data)
{
    // This call with a null buffer returns zlib's starting value; each later call continues from
    // the result before it, so the pieces give the same sum as one pass over name and data joined.
    uLong crc = crc32(0L, nullptr, 0);
    crc = crc32(crc, reinterpret_cast<const Bytef *>(name.constData()), uInt(name.size()));
    qsizetype done = 0;
    // zlib takes a 32-bit length; pictures may be larger than one call can take.
    while (done < data.size()) {
        // A piece is at most 1 GiB, which fits zlib's length type: data of 1030 MiB is summed as
        // 1024 MiB and then 6 MiB.
        const uInt chunk = uInt(std::min<qsizetype>(data.size() - done, 1 << 30));
        crc = crc32(crc, reinterpret_cast<const Bytef *>(data.constData() + done), chunk);
        done += chunk;
    }
    return quint32(crc);
}

// The type argument sets the width in the file, so each put must be matched by a Reader::number of
// the same type in the same place.
template <typename T> void put(QByteArray &out, T value)
{
    char buffer[sizeof(T)];
    qToBigEndian(value, buffer);
    out.append(buffer, sizeof(T));
}

bool validName(const QByteArray &name)
{
    // A leading dot is refused as well as "..", though single dots inside are needed for names
    // such as "design.json".
    if (name.isEmpty() || name.size() > maxNameLength || name.contains("..") || name.startsWith('.'))
        return false;
    for (const char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '.' || c == '-' || c == '_';
        if (!ok)
            return false;
    }
    return true;
}

// Reads the fixed-size fields one after another, never past the end.
class Reader {
public:
    // Only a reference is kept, so the bytes must outlive the reader.
    explicit Reader(const QByteArray &bytes)
        : m_bytes(bytes)
    {
    }
    template <typename T> std::optional<T> number()
    {
        // A failed read leaves the position where it was; callers have to stop at an empty result,
        // as a shorter field after it might still fit.
        if (left() < qint64(sizeof(T)))
            return std::nullopt;
        const T v = qFromBigEndian<T>(m_bytes.constData() + m_at);
        m_at += sizeof(T);
        return v;
    }
    std::optional<QByteArray> take(quint64 length)
    {
        // The comparison is made unsigned and before the cast, so a huge length from the file is
        // refused instead of turning into a negative size.
        if (length > quint64(left()))
            return std::nullopt;
        const QByteArray out = m_bytes.mid(m_at, qsizetype(length));
        m_at += qsizetype(length);
        return out;
    }
    qint64 left() const { return m_bytes.size() - m_at; }

private:
    const QByteArray &m_bytes;
    qsizetype m_at = 0;
};

} // namespace

bool Project::looksLikeProject(const QByteArray &head)
{
    // A head shorter than the 16 signature bytes is never a match.
    return head.startsWith(signature);
}

QByteArray Project::toBytes() const
{
    QList<std::pair<QByteArray, QByteArray>> entries;
    const QJsonObject root{{QStringLiteral("format"), formatName},
                           {QStringLiteral("design"), DesignFields::write(design, std::nullopt, false)}};
    entries.append({"design.json", QJsonDocument(root).toJson(QJsonDocument::Indented)});
    // An empty picture gets no entry at all; reading gives empty bytes for a missing one, so both
    // sides agree.
    if (!design.mediaBytes.isEmpty())
        entries.append({"media", design.mediaBytes});
    if (!design.backgroundBytes.isEmpty())
        entries.append({"background", design.backgroundBytes});
    entries.append({"annotations.json", AnnotationJson::write(design.annotations)});

    QByteArray out = signature;
    put<quint32>(out, formatVersion);
    put<quint32>(out, quint32(entries.size()));
    for (const auto &[name, data] : entries) {
        // These fields must keep the order in which fromBytes reads them. For "media" they take 2
        // + 5 + 8 + 4 = 19 bytes before the data.
        put<quint16>(out, quint16(name.size()));
        out.append(name);
        put<quint64>(out, quint64(data.size()));
        put<quint32>(out, crcOf(name, data));
        out.append(data);
    }
    return out;
}

std::optional<Project> Project::fromBytes(const QByteArray &bytes, QString *error)
{
    auto fail = [error](const QString &why) -> std::optional<Project> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    if (!looksLikeProject(bytes))
        return fail(QStringLiteral("not a Vellumo project"));
    if (bytes.size() > maxFileBytes)
        return fail(QStringLiteral("the project is too large"));
    Reader in(bytes);
    // This cannot fail, as the signature has just been compared.
    in.take(quint64(signature.size()));
    const auto version = in.number<quint32>();
    const auto count = in.number<quint32>();
    if (!version || !count || *version == 0)
        return fail(QStringLiteral("the project is damaged (no format version)"));
    // The version is judged before the count and the entries, since a newer format may lay those
    // out differently.
    if (*version > formatVersion)
        return fail(QStringLiteral("the project was written by a newer version of Vellumo (format %1; this "
                                   "version reads format %2)")
                        .arg(*version)
                        .arg(formatVersion));
    if (*count > quint32(maxEntries))
        return fail(QStringLiteral("the project is damaged (%1 entries)").arg(*count));
    QHash<QByteArray, QByteArray> entries;
    for (quint32 i = 0; i < *count; ++i) {
        const auto nameLength = in.number<quint16>();
        const auto name = nameLength ? in.take(*nameLength) : std::nullopt;
        if (!name || !validName(*name))
            return fail(QStringLiteral("the project is damaged (an entry's name)"));
        const auto length = in.number<quint64>();
        const auto crc = in.number<quint32>();
        // Both fields must be there: with 5 bytes left the length fails without moving, yet the
        // checksum could still be read. A length of 0 gives empty data, not a missing result, and
        // passes as an empty entry.
        const auto data = length && crc ? in.take(*length) : std::nullopt;
        if (!data)
            return fail(QStringLiteral("the project is damaged (cut short)"));
        if (crcOf(*name, *data) != *crc)
            return fail(QStringLiteral("the project is damaged (the entry \"%1\" fails its check)")
                            .arg(QString::fromLatin1(*name)));
        // A repeated name is refused because insert would silently replace the earlier data.
        if (entries.contains(*name))
            return fail(QStringLiteral("the project is damaged (two entries \"%1\")")
                            .arg(QString::fromLatin1(*name)));
        entries.insert(*name, *data);
    }
    if (in.left() != 0)
        return fail(QStringLiteral("the project is damaged (bytes after the last entry)"));

    // A missing entry and an empty one look the same here, and both are refused. The size is
    // checked before the parser sees the text.
    const QByteArray json = entries.value("design.json");
    if (json.isEmpty() || json.size() > maxJsonBytes)
        return fail(QStringLiteral("the project is damaged (no design)"));
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError || !doc.isObject() ||
        doc[QStringLiteral("format")].toString() != formatName || !doc[QStringLiteral("design")].isObject())
        return fail(QStringLiteral("the project is damaged (its design)"));
    Project p;
    QString why;
    if (!DesignFields::read(doc[QStringLiteral("design")].toObject(), std::nullopt, &p.design, &why))
        return fail(QStringLiteral("the project is damaged: ") + why);
    if (!validCanvas(p.design.canvasSize))
        return fail(QStringLiteral("the project is damaged (canvas size)"));
    p.design.mediaBytes = entries.value("media");
    p.design.backgroundBytes = entries.value("background");
    // The design's JSON names a media type but does not hold the picture, so the two entries have
    // to be checked against each other.
    if (p.design.mediaType != MediaType::None && p.design.mediaBytes.isEmpty())
        return fail(QStringLiteral("the project is damaged (its image is missing)"));
    // Without this entry the default "[]" is parsed like any other text and stands for no
    // drawings.
    const QByteArray annotations = entries.value("annotations.json", QByteArrayLiteral("[]"));
    if (annotations.size() > maxJsonBytes)
        return fail(QStringLiteral("the project is damaged (its drawings)"));
    std::optional<AnnotationList> drawings = AnnotationJson::read(annotations, &why);
    if (!drawings)
        return fail(QStringLiteral("the project is damaged (its drawings): ") + why);
    p.design.annotations = std::move(*drawings);
    return p;
}

bool Project::write(const QString &path, QString *error) const
{
    return LocalFiles::writeAtomically(path, toBytes(), LocalFiles::Access::Shared, error);
}

std::optional<Project> Project::read(const QString &path, QString *error)
{
    QByteArray bytes;
    // The limit is passed on so that it holds while the file is read; fromBytes checks it again
    // for bytes that come from elsewhere.
    if (!LocalFiles::readRegularFile(path, maxFileBytes, &bytes, error))
        return std::nullopt;
    return fromBytes(bytes, error);
}

} // namespace vellumo
