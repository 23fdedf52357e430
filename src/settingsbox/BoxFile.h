#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vellumo {

// The POSIX file operations of the box, each failing with BoxError (Io, or Locked for a held lock) that
// names the file and the operating system's reason. File descriptors are opened close-on-exec so that a
// started program never inherits the box or its lock.
namespace BoxFile {

[[noreturn]] void fail(const std::string &what, const std::string &path, int error);

bool exists(const std::string &path);
void createDirectories(const std::string &directory);
std::string parentDirectory(const std::string &path);

int open(const std::string &path, int flags);
void close(int fd);
std::uint64_t size(int fd, const std::string &path);
std::vector<std::uint8_t> readAll(int fd, const std::string &path);
// Reads up to n bytes at offset; fewer only at the end of the file.
std::size_t readAt(int fd, std::uint8_t *data, std::size_t n, std::uint64_t offset, const std::string &path);
void writeAt(int fd, const std::uint8_t *data, std::size_t n, std::uint64_t offset, const std::string &path);
void truncate(int fd, std::uint64_t size, const std::string &path);
void sync(int fd, const std::string &path);
// Makes a rename or creation in the directory durable.
void syncDirectory(const std::string &directory);

// Creates or empties the lock file and takes an exclusive, non-blocking lock on it. The descriptor is
// re-checked against the path after locking, so a lock file that its previous holder deleted meanwhile
// is never mistaken for the current one.
int acquireLock(const std::string &path);
// Deletes the lock file while still holding the lock, then releases it: nobody can lock the old file
// after it is gone from the directory.
void releaseLock(int fd, const std::string &path);

} // namespace BoxFile

} // namespace vellumo
