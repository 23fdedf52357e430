#include "LocalFiles.h"

#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <cstdio>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vellumo {

namespace {

// Bytes 0x80 to 0xFF map to U+DC80 to U+DCFF. Valid UTF-8 never decodes to a surrogate, so an
// escaped byte cannot be confused with real text.
constexpr char16_t EscapeBase = 0xDC00;

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// The length of the valid UTF-8 sequence at data[i], or 0 when it is not one (overlong forms, surrogates
// and code points above U+10FFFF included).
int utf8SequenceAt(const unsigned char *data, qsizetype size, qsizetype i, char32_t *codePoint)
{
    // The high bits of the lead byte give the length and its low bits the top of the value.
    // minimum is the smallest code point that needs that length.
    const unsigned char lead = data[i];
    int length;
    char32_t value;
    char32_t minimum;
    if (lead < 0x80) {
        *codePoint = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, value = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, value = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, value = lead & 0x07, minimum = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut short by the end of the name is refused before the loop could read past the
    // data.
    if (size - i < length)
        return 0;
    for (int k = 1; k < length; ++k) {
        const unsigned char c = data[i + k];
        if ((c & 0xC0) != 0x80)
            return 0;
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        value = (value << 6) | (c & 0x3F);
    }
    // C0 AF would give 0x2F, below the minimum of 0x80. Accepting it would make toNative write the
    // single byte 2F, which is a different name.
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    *codePoint = value;
    return length;
}

// The temporary name writeAtomically() gives: target + ".part-" + PID + "-" + attempt.
constexpr char partMarker[] = ".part-";

// The process id in a temporary's name after the target's name, or 0 when the rest is not "PID-N".
pid_t partOwner(const char *rest)
{
    char *end = nullptr;
    errno = 0;
    const long pid = std::strtol(rest, &end, 10);
    if (errno != 0 || end == rest || *end != '-' || pid <= 0)
        return 0;
    const char *attempt = end + 1;
    if (*attempt == '\0')
        return 0;
    for (const char *c = attempt; *c; ++c) {
        if (*c < '0' || *c > '9')
            return 0;
    }
    return pid_t(pid);
}

// When the process with this id started, in seconds since the epoch; 0 when it cannot be told.
double processStart(pid_t pid)
{
    FILE *stat =
        std::fopen(QByteArray("/proc/" + QByteArray::number(qint64(pid)) + "/stat").constData(), "r");
    if (!stat)
        return 0;
    char line[1024];
    const size_t n = std::fread(line, 1, sizeof line - 1, stat);
    std::fclose(stat);
    line[n] = '\0';
    // The command name in brackets may hold spaces; the fields count from after its closing bracket.
    const char *field = std::strrchr(line, ')');
    if (!field)
        return 0;
    unsigned long long ticks = 0;
    int index = 2;
    for (const char *c = field + 1; *c && index < 22; ++c) {
        if (*c == ' ' && ++index == 22)
            ticks = std::strtoull(c + 1, nullptr, 10);
    }
    FILE *proc = std::fopen("/proc/stat", "r");
    if (!proc || ticks == 0) {
        if (proc)
            std::fclose(proc);
        return 0;
    }
    long long boot = 0;
    char key[64];
    while (std::fscanf(proc, "%63s", key) == 1) {
        if (std::strcmp(key, "btime") == 0) {
            if (std::fscanf(proc, "%lld", &boot) != 1)
                boot = 0;
            break;
        }
    }
    std::fclose(proc);
    const long hz = ::sysconf(_SC_CLK_TCK);
    return boot > 0 && hz > 0 ? double(boot) + double(ticks) / double(hz) : 0;
}

// A temporary is stale when its writer cannot still be writing it: the process is gone, or the id now
// names a younger process. This process's own temporaries are never stale (another thread may be
// writing one).
bool isStale(pid_t owner, const struct stat &st)
{
    if (owner == ::getpid())
        return false;
    if (::kill(owner, 0) != 0 && errno == ESRCH)
        return true;
    const double started = processStart(owner);
    // Whole seconds: a file written in the second its process started is not taken for stale.
    return started > 0 && double(st.st_mtime) + 1 < started;
}

// Removes the stale temporaries in `folder` (native) for the target named `name`, or for every
// target when `name` is empty.
int removeStale(const QByteArray &folder, const QByteArray &name)
{
    DIR *dir = ::opendir(folder.isEmpty() ? "." : folder.constData());
    if (!dir)
        return 0;
    int removed = 0;
    const QByteArray prefix = name + partMarker;
    while (const dirent *entry = ::readdir(dir)) {
        const char *file = entry->d_name;
        const char *rest = nullptr;
        if (!name.isEmpty()) {
            if (std::strncmp(file, prefix.constData(), size_t(prefix.size())) != 0)
                continue;
            rest = file + prefix.size();
        } else {
            // The last marker: a target's own name may hold ".part-".
            const char *marker = nullptr;
            for (const char *m = std::strstr(file, partMarker); m; m = std::strstr(m + 1, partMarker))
                marker = m;
            if (!marker || marker == file)
                continue;
            rest = marker + sizeof(partMarker) - 1;
        }
        const pid_t owner = partOwner(rest);
        if (owner == 0)
            continue;
        const QByteArray path = (folder.isEmpty() ? QByteArray() : folder + '/') + file;
        struct stat st {};
        if (::lstat(path.constData(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::getuid())
            continue;
        if (isStale(owner, st) && ::unlink(path.constData()) == 0)
            ++removed;
    }
    ::closedir(dir);
    return removed;
}

// The file a path names, through a link (native); the path itself when it names nothing yet.
QByteArray resolvedTarget(const QString &path)
{
    QByteArray target = LocalFiles::toNative(path);
    if (char *real = ::realpath(target.constData(), nullptr)) {
        target = QByteArray(real);
        std::free(real);
    }
    return target;
}

// Removes the stale temporaries of one target (native).
int removeStaleBeside(const QByteArray &target)
{
    const qsizetype slash = target.lastIndexOf('/');
    return removeStale(slash < 0 ? QByteArray() : target.left(std::max<qsizetype>(slash, 1)),
                       target.mid(slash + 1));
}

} // namespace

QString LocalFiles::fromNative(const QByteArray &name)
{
    QString text;
    text.reserve(name.size());
    const auto *data = reinterpret_cast<const unsigned char *>(name.constData());
    for (qsizetype i = 0; i < name.size();) {
        char32_t codePoint = 0;
        const int length = utf8SequenceAt(data, name.size(), i, &codePoint);
        if (length == 0) {
            // Only this byte is escaped and decoding resumes at the next one, so FF becomes U+DCFF
            // and valid text after it still decodes. Bytes below 0x80 never get here, being valid
            // on their own.
            text.append(QChar(char16_t(EscapeBase + data[i])));
            ++i;
            continue;
        }
        text.append(QString::fromUcs4(&codePoint, 1));
        i += length;
    }
    return text;
}

QByteArray LocalFiles::toNative(const QString &name)
{
    QByteArray bytes;
    bytes.reserve(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        // Pairs are tested before escapes because the low half of a real character can lie in the
        // escape range: U+1F480 is D83D DC80, and its second unit alone would be written as the
        // byte 80.
        if (c.isHighSurrogate() && i + 1 < name.size() && name.at(i + 1).isLowSurrogate()) {
            bytes += QStringView(name).mid(i, 2).toUtf8();
            ++i;
        } else if (c.unicode() >= EscapeBase + 0x80 && c.unicode() <= EscapeBase + 0xFF) {
            bytes += char(c.unicode() - EscapeBase);
        } else {
            bytes += QStringView(&c, 1).toUtf8();
        }
    }
    return bytes;
}

bool LocalFiles::readRegularFile(const QString &path, qint64 maxBytes, QByteArray *bytes, QString *error)
{
    const QByteArray native = toNative(path);
    // Non-blocking for the open only: a pipe would otherwise wait here for a writer.
    int fd;
    do {
        // O_NOCTTY keeps a terminal device from becoming the process's controlling terminal before
        // its type is checked below.
        fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        setError(error, path + QStringLiteral(": ") + systemError(errno));
        return false;
    }
    struct stat st {};
    // The check is made on the open descriptor, not the path, so it describes the very file that
    // is read even if the name is replaced meanwhile.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const bool directory = S_ISDIR(st.st_mode);
        ::close(fd);
        setError(error, path + (directory ? QStringLiteral(": is a folder, not a file")
                                          : QStringLiteral(": not a regular file")));
        return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (qint64(st.st_size) > maxBytes) {
        ::close(fd);
        setError(error, path + QStringLiteral(": the file is too large (%1 bytes)").arg(qint64(st.st_size)));
        return false;
    }
    // The size is only a hint (the file may grow while it is read): the limit holds for what is read.
    QByteArray data;
    // The spare byte lets a file that has not grown finish without enlarging the buffer: for 10
    // bytes the buffer is 11, and the read after the tenth byte returns 0.
    data.resize(qsizetype(st.st_size) + 1);
    qint64 total = 0;
    for (;;) {
        if (total == data.size()) {
            if (total > maxBytes)
                break;
            // The buffer doubles, to at least 64 KiB, but never exceeds maxBytes + 1; that one
            // extra byte is what proves a file too large. With a reported size of 0 and maxBytes
            // 100000 it goes 1, 65536, 100001.
            data.resize(qsizetype(std::min<qint64>(std::max<qint64>(total * 2, 64 * 1024), maxBytes + 1)));
        }
        const ssize_t n = ::read(fd, data.data() + total, size_t(data.size() - total));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            // Saved first, since close may overwrite errno.
            const int reason = errno;
            ::close(fd);
            setError(error, path + QStringLiteral(": ") + systemError(reason));
            return false;
        }
        if (n == 0)
            break;
        total += n;
    }
    ::close(fd);
    if (total > maxBytes) {
        setError(error, path + QStringLiteral(": the file is too large (more than %1 bytes)").arg(maxBytes));
        return false;
    }
    data.resize(qsizetype(total));
    *bytes = std::move(data);
    return true;
}

bool LocalFiles::writeAtomically(const QString &path, const QByteArray &bytes, Access access, QString *error)
{
    // Through a link to the file it names, so that the link stays a link.
    const QByteArray target = resolvedTarget(path);
    struct stat st {};
    if (::stat(target.constData(), &st) == 0 && !S_ISREG(st.st_mode)) {
        setError(error, path + (S_ISDIR(st.st_mode) ? QStringLiteral(": is a folder")
                                                    : QStringLiteral(": not a regular file; not replaced")));
        return false;
    }
    const mode_t mode = access == Access::Private ? 0600 : 0666;
    // What a killed earlier write of this file left beside it goes first.
    removeStaleBeside(target);
    QByteArray temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary =
            target + partMarker + QByteArray::number(qint64(::getpid())) + "-" + QByteArray::number(attempt);
        fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        setError(error, path + QStringLiteral(": ") + systemError(errno));
        return false;
    }
    auto fail = [&](int reason) {
        ::close(fd);
        ::unlink(temporary.constData());
        setError(error, path + QStringLiteral(": ") + systemError(reason));
        return false;
    };
    // An existing file keeps who may read it; a private one is never widened.
    if (::stat(target.constData(), &st) == 0 && access == Access::Shared)
        ::fchmod(fd, st.st_mode & 07777);
    qint64 done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return fail(errno);
        }
        done += n;
    }
    if (::fsync(fd) != 0)
        return fail(errno);
    if (::close(fd) != 0) {
        const int reason = errno;
        ::unlink(temporary.constData());
        setError(error, path + QStringLiteral(": ") + systemError(reason));
        return false;
    }
    if (::rename(temporary.constData(), target.constData()) != 0) {
        const int reason = errno;
        ::unlink(temporary.constData());
        setError(error, path + QStringLiteral(": ") + systemError(reason));
        return false;
    }
    return true;
}

unsigned LocalFiles::sharedFileMode()
{
    // Read rather than set and restored: umask() changes it for every thread of the process.
    unsigned mask = 022;
    if (FILE *status = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, status)) {
            if (std::strncmp(line, "Umask:", 6) == 0) {
                mask = unsigned(std::strtoul(line + 6, nullptr, 8));
                break;
            }
        }
        std::fclose(status);
    }
    return 0666u & ~mask;
}

int LocalFiles::removeStaleTemporaries(const QString &target)
{
    return removeStaleBeside(resolvedTarget(target));
}

int LocalFiles::removeStaleTemporariesIn(const QString &folder)
{
    return removeStale(toNative(folder), QByteArray());
}

bool LocalFiles::restrictFolder(const QString &path)
{
    const QByteArray native = toNative(path);
    struct stat st {};
    if (::lstat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
        return false;
    return (st.st_mode & 0077) == 0 || ::chmod(native.constData(), 0700) == 0;
}

bool LocalFiles::makeFolder(const QString &path, Access access, QString *error)
{
    // An absolute path starts with "/", so starting at length 1 never passes an empty name to
    // mkdir. For "/a/b" the loop makes "/a" at i = 2 and "/a/b" at i = 4.
    const QByteArray native = toNative(QFileInfo(path).absoluteFilePath());
    const mode_t mode = access == Access::Private ? 0700 : 0777;
    // Each missing component from the top, so that every folder made here gets the mode.
    for (qsizetype i = 1; i <= native.size(); ++i) {
        if (i < native.size() && native[i] != '/')
            continue;
        const QByteArray part = native.left(i);
        if (::mkdir(part.constData(), mode) != 0 && errno != EEXIST) {
            setError(error, path + QStringLiteral(": ") + systemError(errno));
            return false;
        }
    }
    struct stat st {};
    // mkdir also reports EEXIST when the name belongs to a file, so the result is checked here.
    // stat follows links, so a link to a folder is accepted.
    if (::stat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        setError(error, path + QStringLiteral(": not a folder"));
        return false;
    }
    return true;
}

} // namespace vellumo
