/*
 * Wraps the POSIX calls behind the box file and its lock file, turning a failed call into a
 * BoxError that carries its errno. Reads and writes take explicit offsets, so no function depends
 * on a descriptor's file position, and the path passed beside a descriptor serves only the error
 * message. Locking is a protocol across three functions: acquireLock opens, locks and then
 * compares the locked file with the path, releaseLock deletes before it closes, and shareLock is
 * the reader's side. Descriptors are plain integers, so whoever receives one must close it.
 */
#include "BoxFile.h"

#include "BoxError.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vellumo::BoxFile {

namespace {

// The process umask can only take bits away from these modes, so a created file never gets more
// than 0600.
constexpr mode_t OwnerOnlyFile = 0600;
constexpr mode_t OwnerOnlyDirectory = 0700;

// What a box writes into a lock file it creates. A file with exactly this content was made by a box, so
// deleting it at release (also when a crashed run left it behind) loses nothing of anybody's.
constexpr char LockMarker[] = "settings box lock\n";
// sizeof counts the terminating NUL, which is not written to the file; the marker is 18 bytes.
constexpr std::size_t LockMarkerSize = sizeof(LockMarker) - 1;

// No system call has failed here, so EINVAL stands in as the error number and the message carries
// no strerror text, unlike that of fail().
[[noreturn]] void failNotRegular(const std::string &path)
{
    throw BoxError(BoxError::Kind::Io, path + " is not a regular file", EINVAL);
}

// Returns -1 with errno untouched instead of throwing, because callers treat EEXIST and ENOENT as
// normal outcomes. The mode matters only when O_CREAT is among the flags.
int rawOpen(const std::string &path, int flags, mode_t mode = OwnerOnlyFile)
{
    int fd;
    do {
        fd = ::open(path.c_str(), flags | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// Asks the descriptor, not the path, so the answer holds for the file actually opened even if the
// name is replaced meanwhile. A failed fstat counts as not regular.
bool isRegular(int fd)
{
    struct stat st {};
    return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
}

bool hasLockMarker(int fd)
{
    // One byte larger than the marker, so that a longer file starting with the same text is told
    // apart: it reads 19 bytes, not 18. A short read or an error (-1) fails the same comparison.
    char content[LockMarkerSize + 1];
    const ssize_t n = ::pread(fd, content, sizeof(content), 0);
    return n == ssize_t(LockMarkerSize) && std::memcmp(content, LockMarker, LockMarkerSize) == 0;
}

// Local time to the second, 15 characters long. Two copies made within one second get the same
// stamp, which keepAside resolves with a number.
std::string timeStamp()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof(text), "%Y%m%d-%H%M%S", &local);
    return text;
}

} // namespace

// Takes the error as a parameter so that a caller can save errno before a close() that might
// overwrite it.
void fail(const std::string &what, const std::string &path, int error)
{
    throw BoxError(BoxError::Kind::Io, what + " " + path + ": " + std::strerror(error), error);
}

// Any failure of stat counts as absent, including a link whose target is missing or a directory
// that may not be searched.
bool exists(const std::string &path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

void createDirectories(const std::string &directory)
{
    // Grows one component at a time: "/a/b" is tried as "/", "/a" and "/a/b", with the root
    // skipped. EEXIST is accepted, so directories already there keep their mode.
    std::filesystem::path done;
    for (const std::filesystem::path &part : std::filesystem::path(directory).lexically_normal()) {
        done /= part;
        if (part.empty() || part == "/")
            continue;
        if (::mkdir(done.c_str(), OwnerOnlyDirectory) != 0 && errno != EEXIST)
            fail("Could not create the directory", done.string(), errno);
    }
    // mkdir also reports EEXIST when a file has that name, so the result is checked to be a
    // directory.
    struct stat st {};
    if (::stat(directory.c_str(), &st) != 0)
        fail("Could not create the directory", directory, errno);
    if (!S_ISDIR(st.st_mode))
        fail("Could not create the directory", directory, ENOTDIR);
}

std::string parentDirectory(const std::string &path)
{
    // A bare file name has an empty parent, which becomes "." so that it can be opened and synced.
    std::string parent = std::filesystem::path(path).parent_path().string();
    return parent.empty() ? std::string(".") : parent;
}

std::string resolve(const std::string &path)
{
    namespace fs = std::filesystem;
    fs::path current = fs::absolute(fs::path(path)).lexically_normal();
    // Follow the final component by hand: canonical() gives up on a link whose target is missing, and the
    // box file is created at the target then, not in place of the link.
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        // A missing path ends the loop as well, which leaves the not yet existing target of a link
        // as the result. The limit of 40 hops ends a cycle of links.
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            break;
        std::error_code ec;
        const fs::path target = fs::read_symlink(current, ec);
        if (ec)
            break;
        // A relative target counts from the link's own directory: "/a/link" pointing to "../b/box"
        // becomes "/b/box".
        current = (target.is_absolute() ? target : current.parent_path() / target).lexically_normal();
    }
    std::error_code ec;
    // Only the directory is canonicalised, as far as it exists, and the file name is put back
    // unchanged. On an error the path reached so far is returned instead.
    const fs::path parent = fs::weakly_canonical(current.parent_path(), ec);
    return ec ? current.string() : (parent / current.filename()).string();
}

int open(const std::string &path, int flags)
{
    // Non-blocking only for the open itself: opening a pipe for reading would otherwise wait for a writer.
    const int fd = rawOpen(path, flags | O_NONBLOCK);
    if (fd < 0)
        fail("Could not open", path, errno);
    if (!isRegular(fd)) {
        ::close(fd);
        failNotRegular(path);
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

void restrictToOwner(int fd, const std::string &path)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        fail("Could not read the mode of", path, errno);
    // A mode of 0644 has 044 in the group and other bits and becomes 0600; a file already at 0600
    // is left without a chmod.
    if ((st.st_mode & 077) != 0 && ::fchmod(fd, st.st_mode & 0700) != 0)
        fail("Could not restrict the mode of", path, errno);
}

// Accepts the -1 that shareLock returns when there is no lock file. Errors of close are not
// reported, so a caller that needs the data on disk must sync first.
void close(int fd)
{
    if (fd >= 0)
        ::close(fd);
}

std::uint64_t size(int fd, const std::string &path)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        fail("Could not read the size of", path, errno);
    return std::uint64_t(st.st_size);
}

std::size_t readAt(int fd, std::uint8_t *data, std::size_t n, std::uint64_t offset, const std::string &path)
{
    std::size_t done = 0;
    // pread may deliver less than asked for, so the loop continues behind what has arrived; only a
    // return of 0 means the end of the file.
    while (done < n) {
        const ssize_t r = ::pread(fd, data + done, n - done, off_t(offset + done));
        if (r < 0) {
            if (errno == EINTR)
                continue;
            fail("Could not read", path, errno);
        }
        if (r == 0)
            break;
        done += std::size_t(r);
    }
    return done;
}

std::vector<std::uint8_t> readAll(int fd, const std::string &path)
{
    const std::uint64_t length = size(fd, path);
    // Refuses a length that could not be held in memory, before the cast to size_t could cut it
    // short on a 32-bit system.
    if (length > std::numeric_limits<std::size_t>::max() / 2)
        fail("Could not read", path, EFBIG);
    std::vector<std::uint8_t> data(static_cast<std::size_t>(length));
    // The file may shrink between the size query and the read; the second resize drops the bytes
    // that never arrived.
    data.resize(readAt(fd, data.data(), data.size(), 0, path));
    return data;
}

// Continues after a short write. When it throws, part of the data may already be in the file, and
// undoing that is up to the caller.
void writeAt(int fd, const std::uint8_t *data, std::size_t n, std::uint64_t offset, const std::string &path)
{
    std::size_t done = 0;
    while (done < n) {
        const ssize_t w = ::pwrite(fd, data + done, n - done, off_t(offset + done));
        if (w < 0) {
            if (errno == EINTR)
                continue;
            fail("Could not write", path, errno);
        }
        done += std::size_t(w);
    }
}

void truncate(int fd, std::uint64_t size, const std::string &path)
{
    int r;
    do {
        r = ::ftruncate(fd, off_t(size));
    } while (r != 0 && errno == EINTR);
    if (r != 0)
        fail("Could not truncate", path, errno);
}

void sync(int fd, const std::string &path)
{
    int r;
    do {
        r = ::fsync(fd);
    } while (r != 0 && errno == EINTR);
    if (r != 0)
        fail("Could not sync", path, errno);
}

void dataSync(int fd, const std::string &path)
{
    int r;
    do {
        r = ::fdatasync(fd);
    } while (r != 0 && errno == EINTR);
    if (r != 0)
        fail("Could not sync", path, errno);
}

void syncDirectory(const std::string &directory)
{
    const int fd = rawOpen(directory, O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        fail("Could not open", directory, errno);
    // The descriptor has no owner object, so it is closed by hand on both the normal and the
    // throwing path.
    try {
        sync(fd, directory);
    } catch (...) {
        ::close(fd);
        throw;
    }
    ::close(fd);
}

Lock acquireLock(const std::string &path)
{
    // A few rounds suffice: each one means another process deleted the lock file in between.
    for (int attempt = 0; attempt < 100; ++attempt) {
        Lock lock;
        // O_EXCL makes creation and discovery distinguishable, which decides `ours`. A symbolic
        // link at this path is never followed: it gives EEXIST here and is then refused by
        // O_NOFOLLOW in the second open.
        lock.fd = rawOpen(path, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW);
        if (lock.fd >= 0) {
            lock.ours = true;
            // Written before the lock is taken: a competing opener only ever reads it at its release.
            writeAt(lock.fd, reinterpret_cast<const std::uint8_t *>(LockMarker), LockMarkerSize, 0, path);
        } else if (errno == EEXIST) {
            // Somebody's file, or a lock file left behind: used as it is, read-only, never emptied.
            lock.fd = rawOpen(path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK);
            // The file vanished between the two opens, so the next round tries to create it again.
            if (lock.fd < 0 && errno == ENOENT)
                continue;
            if (lock.fd < 0)
                fail("Could not open", path, errno);
            if (!isRegular(lock.fd)) {
                ::close(lock.fd);
                failNotRegular(path);
            }
            lock.ours = hasLockMarker(lock.fd);
        } else {
            fail("Could not open", path, errno);
        }
        int r;
        do {
            r = ::flock(lock.fd, LOCK_EX | LOCK_NB);
        } while (r != 0 && errno == EINTR);
        if (r != 0) {
            // Saved because close() may change errno, which decides between Locked and Io below.
            const int error = errno;
            ::close(lock.fd);
            if (error == EWOULDBLOCK)
                throw BoxError(BoxError::Kind::Locked, "Could not lock " + path + ": " + std::strerror(error),
                               error);
            fail("Could not lock", path, error);
        }
        // flock holds the opened file, not its name. If the holder deletes that file after our
        // open, our lock succeeds on a file no longer in the directory, while another process can
        // create and lock a new one; comparing device and inode detects this.
        struct stat locked {};
        struct stat current {};
        if (::fstat(lock.fd, &locked) == 0 && ::lstat(path.c_str(), &current) == 0 &&
            locked.st_dev == current.st_dev && locked.st_ino == current.st_ino)
            return lock;
        // The previous holder deleted the file between our open and our lock: lock the new one.
        ::close(lock.fd);
    }
    throw BoxError(BoxError::Kind::Locked, "Could not lock " + path + ": " + std::strerror(EWOULDBLOCK),
                   EWOULDBLOCK);
}

void releaseLock(Lock &lock, const std::string &path)
{
    if (lock.fd < 0)
        return;
    if (lock.ours)
        ::unlink(path.c_str());
    ::close(lock.fd);
    // Resetting to fd -1 turns a second release into a no-op.
    lock = Lock{};
}

// Several readers can hold the shared lock together, but it conflicts with the exclusive one of
// acquireLock. It lasts until the returned descriptor is closed.
int shareLock(const std::string &path)
{
    const int fd = rawOpen(path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT)
            return -1;
        fail("Could not open", path, errno);
    }
    if (!isRegular(fd)) {
        ::close(fd);
        failNotRegular(path);
    }
    int r;
    do {
        r = ::flock(fd, LOCK_SH | LOCK_NB);
    } while (r != 0 && errno == EINTR);
    if (r != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK)
            throw BoxError(BoxError::Kind::Locked, "Could not lock " + path + ": " + std::strerror(error),
                           error);
        fail("Could not lock", path, error);
    }
    return fd;
}

std::string keepAside(const std::string &path, const std::string &reason, bool move)
{
    const std::string base = path + "." + reason + "-" + timeStamp();
    // Tries the plain name first, then "-2" up to "-999", moving on only when the name is taken.
    for (int n = 1; n < 1000; ++n) {
        const std::string target = n == 1 ? base : base + "-" + std::to_string(n);
        if (move) {
            // link + unlink never replaces an existing file, which rename would.
            if (::link(path.c_str(), target.c_str()) == 0) {
                if (::unlink(path.c_str()) != 0)
                    fail("Could not move aside", path, errno);
                return target;
            }
            if (errno == EEXIST)
                continue;
            // These errors can mean that hard links are unavailable here, so the rename below is
            // tried; others are final.
            if (errno != EPERM && errno != EXDEV && errno != ENOSYS && errno != EOPNOTSUPP)
                fail("Could not move aside", path, errno);
            // A file system without hard links: check, then rename.
            if (exists(target))
                continue;
            if (std::rename(path.c_str(), target.c_str()) != 0)
                fail("Could not move aside", path, errno);
            return target;
        }
        const int out = rawOpen(target, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW);
        if (out < 0) {
            if (errno == EEXIST)
                continue;
            fail("Could not create", target, errno);
        }
        try {
            const int in = open(path, O_RDONLY);
            try {
                // Copies in pieces of 64 KiB, so the memory needed does not grow with the file.
                std::vector<std::uint8_t> buffer(64 * 1024);
                std::uint64_t offset = 0;
                for (;;) {
                    const std::size_t n = readAt(in, buffer.data(), buffer.size(), offset, path);
                    if (n == 0)
                        break;
                    writeAt(out, buffer.data(), n, offset, target);
                    offset += n;
                }
                // The copy is synced before its name is returned, so a caller may go on to change
                // the original.
                sync(out, target);
            } catch (...) {
                ::close(in);
                throw;
            }
            ::close(in);
        } catch (...) {
            ::close(out);
            ::unlink(target.c_str());
            // Reached by a failed open, read, write or sync alike, after the incomplete copy has
            // been deleted.
            throw;
        }
        ::close(out);
        return target;
    }
    fail("Could not keep a copy of", path, EEXIST);
}

} // namespace vellumo::BoxFile
