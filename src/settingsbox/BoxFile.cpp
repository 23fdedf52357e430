#include "BoxFile.h"

#include "BoxError.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <limits>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vellumo::BoxFile {

void fail(const std::string &what, const std::string &path, int error)
{
    throw BoxError(BoxError::Kind::Io, what + " " + path + ": " + std::strerror(error), error);
}

bool exists(const std::string &path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

void createDirectories(const std::string &directory)
{
    std::error_code ec;
    std::filesystem::create_directories(directory, ec);
    if (ec)
        fail("Could not create the directory", directory, ec.value());
}

std::string parentDirectory(const std::string &path)
{
    std::string parent = std::filesystem::path(path).parent_path().string();
    return parent.empty() ? std::string(".") : parent;
}

int open(const std::string &path, int flags)
{
    int fd;
    do {
        fd = ::open(path.c_str(), flags | O_CLOEXEC, 0644);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        fail("Could not open", path, errno);
    return fd;
}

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
    if (length > std::numeric_limits<std::size_t>::max() / 2)
        fail("Could not read", path, EFBIG);
    std::vector<std::uint8_t> data(static_cast<std::size_t>(length));
    data.resize(readAt(fd, data.data(), data.size(), 0, path));
    return data;
}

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

void syncDirectory(const std::string &directory)
{
    const int fd = open(directory, O_RDONLY | O_DIRECTORY);
    try {
        sync(fd, directory);
    } catch (...) {
        ::close(fd);
        throw;
    }
    ::close(fd);
}

int acquireLock(const std::string &path)
{
    // A few rounds suffice: each one means another process deleted the lock file in between.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC);
        int r;
        do {
            r = ::flock(fd, LOCK_EX | LOCK_NB);
        } while (r != 0 && errno == EINTR);
        if (r != 0) {
            const int error = errno;
            ::close(fd);
            if (error == EWOULDBLOCK)
                throw BoxError(BoxError::Kind::Locked, "Could not lock " + path + ": " + std::strerror(error),
                               error);
            fail("Could not lock", path, error);
        }
        struct stat locked {};
        struct stat current {};
        if (::fstat(fd, &locked) == 0 && ::stat(path.c_str(), &current) == 0 &&
            locked.st_dev == current.st_dev && locked.st_ino == current.st_ino)
            return fd;
        // The previous holder deleted the file between our open and our lock: lock the new one.
        ::close(fd);
    }
    throw BoxError(BoxError::Kind::Locked, "Could not lock " + path + ": " + std::strerror(EWOULDBLOCK),
                   EWOULDBLOCK);
}

void releaseLock(int fd, const std::string &path)
{
    if (fd < 0)
        return;
    ::unlink(path.c_str());
    ::close(fd);
}

} // namespace vellumo::BoxFile
