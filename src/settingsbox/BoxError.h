#pragma once

#include <stdexcept>
#include <string>

namespace vellumo {

// The one exception type of the settings box. The message is the text a user or a log sees; the kind
// lets callers tell a box held by another process from a damaged or foreign file without parsing text.
class BoxError : public std::runtime_error {
public:
    enum class Kind {
        Closed,    // an operation on a box that has been closed
        Locked,    // another process holds the lock file
        Io,        // the operating system refused a file operation
        Cipher,    // a bad key, or decryption that does not yield valid padding
        Format,    // a frame with a valid checksum whose content cannot be read
        Value,     // a value or key that cannot be written
        Compaction // a compaction that could not complete
    };

    BoxError(Kind kind, const std::string &message, int osError = 0)
        : std::runtime_error(message)
        , m_kind(kind)
        , m_osError(osError)
    {
    }

    Kind kind() const { return m_kind; }
    // errno of the failed system call, or 0.
    int osError() const { return m_osError; }

private:
    Kind m_kind;
    int m_osError;
};

} // namespace vellumo
