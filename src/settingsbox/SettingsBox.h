#pragma once

#include "BoxKey.h"
#include "BoxValue.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vellumo {

class BoxCipher;

// The fixed extension of box files; the compaction file adds "c".
inline constexpr const char *BoxExtension = "vbox";

// The three files of one box: the box file, the compaction file beside it and the lock file.
struct BoxPaths {
    std::string box;
    std::string compaction;
    std::string lock;

    // D/N.vbox, D/N.vboxc, D/N.lock with N lower-cased and a trailing separator of D removed.
    static BoxPaths forName(const std::string &directory, const std::string &name);
    // The box at exactly this path; the compaction file is the path with "c" appended, the lock file
    // the path with ".lock" in place of ".vbox" (or appended, for a file with another extension).
    static BoxPaths forFile(const std::string &boxFile);
};

enum class BoxLogLevel { Info, Warning, Error };
using BoxLogger = std::function<void(BoxLogLevel level, const std::string &message)>;

// An append-only log of frames with an in-memory index of the latest value of every key. A write appends
// one frame; reads are served from the index. Compaction rewrites the file with only the live frames once
// enough frames are dead. An exclusive lock file keeps a second process out while the box is open.
//
// Every operation takes the box's mutex, so writes and compactions run strictly one after another in
// call order. Writes are performed in the calling thread: appending one small frame is cheaper than
// handing it to another thread, and the caller learns at once whether it reached the file.
class SettingsBox {
public:
    // Opens (or returns the already open) box D/N.vbox. Takes ownership of the cipher (nullptr: a box
    // without encryption). Throws BoxError: Locked with the operating system's locking error while
    // another process holds the box, Io when a file cannot be used, Format or Cipher for a frame with a
    // valid checksum that cannot be read. Torn or damaged frames at the end are cut off
    // ("Recovering corrupted box.").
    static std::shared_ptr<SettingsBox> open(const std::string &directory, const std::string &name,
                                             std::unique_ptr<BoxCipher> cipher);
    static std::shared_ptr<SettingsBox> open(const BoxPaths &paths, std::unique_ptr<BoxCipher> cipher);

    // What an open does with a non-empty file whose very first frame is damaged: a box written with
    // another key, or a file that is no box at all. The application's own box is recovered (cut to 0
    // bytes, every setting at its default); a tool pointed at a file of the user's choice must refuse it
    // instead, with BoxError (Format) "The file is not a settings box for this key.", leaving it as it is.
    enum class ForeignFile { Truncate, Refuse };
    static std::shared_ptr<SettingsBox> open(const BoxPaths &paths, std::unique_ptr<BoxCipher> cipher,
                                             ForeignFile foreign);

    // Receives the box's log lines ("Recovering corrupted box.", "Restoring compacted file.", failed
    // compactions). Without a logger the box logs nothing.
    static void setLogger(BoxLogger logger);

    ~SettingsBox();
    SettingsBox(const SettingsBox &) = delete;
    SettingsBox &operator=(const SettingsBox &) = delete;

    const BoxPaths &paths() const { return m_paths; }
    bool isOpen() const;
    bool isEncrypted() const { return m_cipher != nullptr; }

    // Reads; each throws BoxError "Box has already been closed." on a closed box.
    std::optional<BoxValue> get(const BoxKey &key) const;
    bool contains(const BoxKey &key) const;
    std::vector<BoxKey> keys() const; // in index order
    std::size_t length() const;       // live keys
    std::size_t deadFrames() const;
    std::uint64_t endOffset() const; // where the next frame goes

    // Appends one frame per entry with a single write. The index changes first; when the file write
    // fails the file is cut back to its previous end, the index change is undone and BoxError reaches
    // the caller. A compaction may follow when enough frames are dead.
    void put(const BoxKey &key, BoxValue value);
    void putAll(std::vector<std::pair<BoxKey, BoxValue>> entries);
    // Appends a deletion frame.
    void remove(const BoxKey &key);

    // Rewrites the box file with only the live frames, in file order. Does nothing when no frame is dead.
    void compact();

    // Closes the file, releases and deletes the lock file. Later operations fail; closing again does
    // nothing.
    void close();

private:
    struct Entry {
        BoxValue value;
        std::uint64_t offset = 0;
        std::uint32_t length = 0;
    };
    struct Change {
        BoxKey key;
        std::optional<BoxValue> value; // empty: deletion
    };
    struct State;

    explicit SettingsBox(State &&state);
    static std::shared_ptr<SettingsBox> openLocked(const BoxPaths &paths, std::unique_ptr<BoxCipher> cipher,
                                                   ForeignFile foreign);

    void checkOpen() const;
    void write(std::vector<Change> changes);
    void maybeCompact();
    void compactLocked();
    void closeLocked();

    BoxPaths m_paths;
    std::unique_ptr<BoxCipher> m_cipher;
    int m_fd = -1;
    int m_lockFd = -1;
    bool m_open = false;
    // A failed append whose partial bytes could not be cut off yet; retried before the next append.
    bool m_tailDirty = false;
    std::map<BoxKey, Entry> m_index;
    std::size_t m_deadFrames = 0;
    std::uint64_t m_end = 0;
    std::vector<std::uint8_t> m_writeBuffer;
    mutable std::mutex m_mutex;
};

} // namespace vellumo
