#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vellumo {

// The POSIX file operations of the box, each failing with BoxError (Io, or Locked for a held lock) that
// names the file and the operating system's reason. File descriptors are opened close-on-exec so that a
// started program never inherits the box or its lock. The box holds the sign-in session, so every file
// is created readable by its owner only (0600) and every directory created here 0700.
namespace BoxFile {

[[noreturn]] void fail(const std::string &what, const std::string &path, int error);

// Whether the path names anything (following links).
bool exists(const std::string &path);
// Creates the directory and its missing parents, each 0700.
void createDirectories(const std::string &directory);
std::string parentDirectory(const std::string &path);
// The path with every symbolic link resolved (also a link whose target does not exist yet), so that
// the files derived from it lie beside the real file and a rename replaces the real file, not the link.
// The final component need not exist; its directory is resolved as far as it exists.
std::string resolve(const std::string &path);

// Opens with mode 0600 for a created file. The file must be a regular file: a device, a pipe or a
// directory fails with "is not a regular file" (and never blocks the opener).
int open(const std::string &path, int flags);
// Takes group and other permissions away from a file that has them (a box written by an older version).
void restrictToOwner(int fd, const std::string &path);
void close(int fd);
std::uint64_t size(int fd, const std::string &path);
std::vector<std::uint8_t> readAll(int fd, const std::string &path);
// Reads up to n bytes at offset; fewer only at the end of the file.
std::size_t readAt(int fd, std::uint8_t *data, std::size_t n, std::uint64_t offset, const std::string &path);
void writeAt(int fd, const std::uint8_t *data, std::size_t n, std::uint64_t offset, const std::string &path);
void truncate(int fd, std::uint64_t size, const std::string &path);
void sync(int fd, const std::string &path);
// fdatasync: the appended bytes and the size, not the time stamps.
void dataSync(int fd, const std::string &path);
// Makes a rename or creation in the directory durable.
void syncDirectory(const std::string &directory);

// A held lock file. `ours` says whether the file is one a box made (created by this open, or left by an
// earlier box that ended without closing): only such a file is deleted at release. A file of that name
// that somebody else made is locked as it is, never emptied and never deleted.
struct Lock {
    int fd = -1;
    bool ours = false;
};

// Creates the lock file (or opens the existing one, unchanged) and takes an exclusive, non-blocking lock
// on it. The descriptor is re-checked against the path after locking, so a lock file that its previous
// holder deleted meanwhile is never mistaken for the current one.
Lock acquireLock(const std::string &path);
// Deletes the lock file while still holding the lock when it is ours, then releases it: nobody can lock
// the old file after it is gone from the directory.
void releaseLock(Lock &lock, const std::string &path);
// For readers that change nothing: a shared lock on the existing lock file (none is created). Throws
// Locked when a writer holds it; returns -1 when there is no lock file to share.
int shareLock(const std::string &path);

// Saves a time-stamped copy of the file beside it ("<path>.<reason>-YYYYMMDD-HHMMSS", with "-2", "-3"
// on a clash), 0600, and returns its path. With move the file itself is renamed there instead.
std::string keepAside(const std::string &path, const std::string &reason, bool move);

} // namespace BoxFile

} // namespace vellumo
