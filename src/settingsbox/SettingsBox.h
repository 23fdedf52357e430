#pragma once

#include "BoxKey.h"
#include "BoxValue.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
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
    // The same box with symbolic links resolved: a box reached through a link is the real file, and its
    // compaction and lock files lie beside the real file (named by forFile's rule).
    BoxPaths resolved() const;
};

// What an open did to a file it could not take as it was. The application tells the user once when a
// copy was kept.
struct BoxRecovery {
    enum class Kind {
        None,
        CutTornEnd,   // an incomplete last frame was cut off; nothing readable was lost
        CopiedAndCut, // a damaged frame with readable frames behind it: the file was copied, then cut
        MovedAside,   // written with another key, or a frame that cannot be read: the box starts empty
    };
    Kind kind = Kind::None;
    std::string savedTo; // the copy or the moved file, for CopiedAndCut and MovedAside
    std::string reason;  // why the file was moved aside
};

// The values of a box file as read without changing anything (see SettingsBox::read).
struct BoxSnapshot {
    std::map<BoxKey, BoxValue> values;
    std::string file;                       // the file that was read
    std::optional<std::uint64_t> damagedAt; // where a torn or damaged frame starts; nothing after it is read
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

    // What an open does with a file it cannot read: a non-empty file whose very first frame is damaged
    // (a box written with another key, or no box at all), or a frame whose checksum holds but whose
    // content cannot be read. The application's own box is moved aside (time-stamped, beside it; see
    // recovery()) and the box starts empty; a tool pointed at a file of the user's choice refuses it
    // instead, with BoxError (Format) "The file is not a settings box for this key." or the frame's
    // error, leaving it as it is.
    //
    // Either way a damaged frame with readable frames behind it is cut off only after a copy of the whole
    // file was kept beside it; a torn last frame is simply cut off.
    enum class ForeignFile { MoveAside, Refuse };
    static std::shared_ptr<SettingsBox> open(const BoxPaths &paths, std::unique_ptr<BoxCipher> cipher,
                                             ForeignFile foreign);

    // Reads the values of the box at paths without changing any file: nothing is created, cut, moved or
    // locked exclusively (a missing box reads empty, a lone compaction file is read in its place, a
    // damaged frame ends the reading and is reported in damagedAt). Throws BoxError: Locked while a
    // process has the box open, Format for a foreign file or a frame that cannot be read, Io.
    static BoxSnapshot read(const BoxPaths &paths, BoxCipher *cipher);

    // Receives the box's log lines ("Recovering corrupted box.", "Restoring compacted file.", failed
    // compactions). Without a logger the box logs nothing.
    static void setLogger(BoxLogger logger);

    ~SettingsBox();
    SettingsBox(const SettingsBox &) = delete;
    SettingsBox &operator=(const SettingsBox &) = delete;

    // The files in use, links resolved.
    const BoxPaths &paths() const { return m_paths; }
    bool isOpen() const;
    bool isEncrypted() const { return m_cipher != nullptr; }
    // What the open did to a file it could not take as it was.
    const BoxRecovery &recovery() const { return m_recovery; }

    // Reads; each throws BoxError "Box has already been closed." on a closed box.
    std::optional<BoxValue> get(const BoxKey &key) const;
    bool contains(const BoxKey &key) const;
    std::vector<BoxKey> keys() const; // in index order
    std::size_t length() const;       // live keys
    std::size_t deadFrames() const;
    std::uint64_t endOffset() const; // where the next frame goes
    // How much of the file is known to be on the disk. A background thread syncs the file shortly after
    // each write (SyncDelay), so the caller never waits for the disk; close syncs what is left.
    std::uint64_t syncedEnd() const;
    static constexpr std::chrono::milliseconds SyncDelay{500};

    // Appends one frame per entry with a single write. The index changes first; when the file write
    // fails the file is cut back to its previous end, the index change is undone and BoxError reaches
    // the caller. A compaction may follow when enough frames are dead.
    void put(const BoxKey &key, BoxValue value);
    void putAll(std::vector<std::pair<BoxKey, BoxValue>> entries);
    // Appends a deletion frame.
    void remove(const BoxKey &key);

    // Rewrites the box file with only the live frames, in file order. Does nothing when no frame is dead.
    void compact();

    // Syncs the file, closes it, releases the lock and deletes the lock file (when the box made it).
    // Later operations fail; closing again does nothing.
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
    void syncLoop();

    BoxPaths m_paths;
    std::unique_ptr<BoxCipher> m_cipher;
    int m_fd = -1;
    int m_lockFd = -1;
    bool m_lockOurs = false;
    bool m_open = false;
    BoxRecovery m_recovery;
    // The compaction file name is taken by a file that is not ours: compaction is off until reopened.
    bool m_compactionBlocked = false;
    // A failed append whose partial bytes could not be cut off yet; retried before the next append.
    bool m_tailDirty = false;
    std::map<BoxKey, Entry> m_index;
    std::size_t m_deadFrames = 0;
    std::uint64_t m_end = 0;
    std::vector<std::uint8_t> m_writeBuffer;
    mutable std::mutex m_mutex;

    // The background sync: woken by a write, it waits SyncDelay (so a burst of writes costs one sync),
    // then fdatasyncs a duplicate of the descriptor without holding the mutex.
    std::thread m_syncThread;
    std::condition_variable m_syncWake;
    bool m_syncDue = false;
    bool m_stopSync = false;
    std::uint64_t m_syncedEnd = 0;
    // Changes when compaction replaces the file, so a sync of the old file is not counted for the new.
    std::uint64_t m_fileGeneration = 0;
};

} // namespace vellumo
