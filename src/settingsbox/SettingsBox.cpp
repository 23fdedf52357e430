#include "SettingsBox.h"

#include "BoxCipher.h"
#include "BoxCodec.h"
#include "BoxError.h"
#include "BoxFile.h"
#include "BoxFrame.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <unistd.h>

namespace vellumo {

namespace {

// Compaction copies frames through buffers of this size, so it never holds the whole file.
constexpr std::size_t CompactionBufferSize = 64000;

std::mutex s_loggerMutex;
BoxLogger s_logger;

void log(BoxLogLevel level, const std::string &message)
{
    std::lock_guard lock(s_loggerMutex);
    if (s_logger)
        s_logger(level, message);
}

// Boxes open in this process, by box file path: opening an open box returns the same handle, and the
// mutex makes a second open of a box wait until the first has finished.
std::mutex s_registryMutex;
std::map<std::string, std::weak_ptr<SettingsBox>> s_registry;

std::string registryKey(const std::string &path)
{
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    return (ec ? std::filesystem::path(path) : absolute).lexically_normal().string();
}

// Integers are stored as binary64; the index keeps them as they will read back after the next open, so a
// value never changes between one run and the next.
void roundIntegers(BoxValue &value)
{
    if (value.is<std::int64_t>() || value.is<std::vector<std::int64_t>>() || value.is<BoxList>() ||
        value.is<BoxMap>() || value.is<BoxDateTime>()) {
        std::size_t pos = 0;
        const std::vector<std::uint8_t> bytes = BoxCodec::encode(value);
        value = BoxCodec::decode(bytes.data(), bytes.size(), pos);
    }
}

[[noreturn]] void closedError()
{
    throw BoxError(BoxError::Kind::Closed, "Box has already been closed.");
}

[[noreturn]] void foreignError()
{
    throw BoxError(BoxError::Kind::Format, "The file is not a settings box for this key.");
}

// Whether a compaction file was written by a box with this key: empty (the crash came right after it was
// created) or starting with an intact frame. Only such a file is ever deleted, replaced or restored; a
// file of that name that somebody else made is left alone.
bool isOwnCompaction(const std::string &path, const BoxCipher *cipher)
{
    int fd = -1;
    try {
        fd = BoxFile::open(path, O_RDONLY);
        const std::uint64_t size = BoxFile::size(fd, path);
        bool ours = size == 0;
        if (!ours) {
            std::uint8_t head[4] = {};
            if (BoxFile::readAt(fd, head, 4, 0, path) == 4) {
                const std::uint32_t length = std::uint32_t(head[0]) | std::uint32_t(head[1]) << 8 |
                                             std::uint32_t(head[2]) << 16 | std::uint32_t(head[3]) << 24;
                if (length >= BoxFrame::MinLength && length <= size) {
                    std::vector<std::uint8_t> frame(length);
                    if (BoxFile::readAt(fd, frame.data(), length, 0, path) == length)
                        ours = BoxFrame::isIntactFrameAt(frame.data(), frame.size(), cipher);
                }
            }
        }
        BoxFile::close(fd);
        return ours;
    } catch (const BoxError &) {
        BoxFile::close(fd);
        return false;
    }
}

struct ParsedFile {
    std::map<BoxKey, BoxValue> values;
    BoxFrame::ParseResult result;
};

} // namespace

BoxPaths BoxPaths::forName(const std::string &directory, const std::string &name)
{
    std::string dir = directory;
    while (dir.size() > 1 && dir.back() == '/')
        dir.pop_back();
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    const std::string stem = dir + "/" + lower;
    const std::string box = stem + "." + BoxExtension;
    return BoxPaths{box, box + "c", stem + ".lock"};
}

BoxPaths BoxPaths::forFile(const std::string &boxFile)
{
    const std::string suffix = std::string(".") + BoxExtension;
    const bool standard = boxFile.size() > suffix.size() &&
                          boxFile.compare(boxFile.size() - suffix.size(), suffix.size(), suffix) == 0;
    const std::string lock =
        standard ? boxFile.substr(0, boxFile.size() - suffix.size()) + ".lock" : boxFile + ".lock";
    return BoxPaths{boxFile, boxFile + "c", lock};
}

BoxPaths BoxPaths::resolved() const
{
    const std::string real = BoxFile::resolve(box);
    if (real == box)
        return *this;
    return forFile(real);
}

void SettingsBox::setLogger(BoxLogger logger)
{
    std::lock_guard lock(s_loggerMutex);
    s_logger = std::move(logger);
}

// Everything an open produces, gathered before the box object exists so that a failed open leaves
// nothing behind but released files.
struct SettingsBox::State {
    BoxPaths paths;
    std::unique_ptr<BoxCipher> cipher;
    int fd = -1;
    int lockFd = -1;
    bool lockOurs = false;
    std::map<BoxKey, Entry> index;
    std::size_t deadFrames = 0;
    std::uint64_t end = 0;
    BoxRecovery recovery;
};

SettingsBox::SettingsBox(State &&state)
    : m_paths(std::move(state.paths))
    , m_cipher(std::move(state.cipher))
    , m_fd(state.fd)
    , m_lockFd(state.lockFd)
    , m_lockOurs(state.lockOurs)
    , m_open(true)
    , m_recovery(std::move(state.recovery))
    , m_index(std::move(state.index))
    , m_deadFrames(state.deadFrames)
    , m_end(state.end)
    , m_syncedEnd(state.end)
{
    m_syncThread = std::thread([this] { syncLoop(); });
}

SettingsBox::~SettingsBox()
{
    try {
        close();
    } catch (...) {
        // A destructor has nobody to report to; close() only fails on a registry it no longer needs.
    }
}

std::shared_ptr<SettingsBox> SettingsBox::open(const std::string &directory, const std::string &name,
                                               std::unique_ptr<BoxCipher> cipher)
{
    return open(BoxPaths::forName(directory, name), std::move(cipher));
}

std::shared_ptr<SettingsBox> SettingsBox::open(const BoxPaths &paths, std::unique_ptr<BoxCipher> cipher)
{
    return open(paths, std::move(cipher), ForeignFile::MoveAside);
}

std::shared_ptr<SettingsBox> SettingsBox::open(const BoxPaths &paths, std::unique_ptr<BoxCipher> cipher,
                                               ForeignFile foreign)
{
    const BoxPaths real = paths.resolved();
    std::lock_guard lock(s_registryMutex);
    const std::string key = registryKey(real.box);
    auto found = s_registry.find(key);
    if (found != s_registry.end()) {
        if (std::shared_ptr<SettingsBox> box = found->second.lock(); box && box->isOpen())
            return box;
    }
    std::shared_ptr<SettingsBox> box = openLocked(real, std::move(cipher), foreign);
    s_registry[key] = box;
    return box;
}

std::shared_ptr<SettingsBox> SettingsBox::openLocked(const BoxPaths &paths, std::unique_ptr<BoxCipher> cipher,
                                                     ForeignFile foreign)
{
    State state;
    state.paths = paths;
    state.cipher = std::move(cipher);
    BoxFile::createDirectories(BoxFile::parentDirectory(paths.box));

    // The lock comes first: the choice of files below deletes or renames a compaction file, which must
    // never happen to a box that another process holds and may be compacting.
    BoxFile::Lock lock = BoxFile::acquireLock(paths.lock);
    state.lockFd = lock.fd;
    state.lockOurs = lock.ours;
    try {
        if (BoxFile::exists(paths.box)) {
            if (BoxFile::exists(paths.compaction) && isOwnCompaction(paths.compaction, state.cipher.get()))
                std::remove(paths.compaction.c_str());
        } else if (BoxFile::exists(paths.compaction) &&
                   isOwnCompaction(paths.compaction, state.cipher.get())) {
            log(BoxLogLevel::Warning, "Restoring compacted file.");
            if (std::rename(paths.compaction.c_str(), paths.box.c_str()) != 0)
                BoxFile::fail("Could not restore", paths.compaction, errno);
        }
        state.fd = BoxFile::open(paths.box, O_RDWR | O_CREAT);
        // Boxes written by older versions were readable by everybody; the box holds the sign-in session.
        BoxFile::restrictToOwner(state.fd, paths.box);

        const std::vector<std::uint8_t> data = BoxFile::readAll(state.fd, paths.box);
        std::string unreadable;
        BoxFrame::ParseResult parsed;
        try {
            parsed = BoxFrame::parse(
                data.data(), data.size(), state.cipher.get(), [&state](BoxFrame::Parsed &&frame) {
                    if (frame.value) {
                        auto [it, inserted] = state.index.try_emplace(std::move(frame.key));
                        if (!inserted)
                            ++state.deadFrames;
                        it->second = Entry{std::move(*frame.value), frame.offset, frame.length};
                    } else if (state.index.erase(frame.key) > 0) {
                        ++state.deadFrames;
                    }
                });
        } catch (const BoxError &e) {
            if (foreign == ForeignFile::Refuse ||
                (e.kind() != BoxError::Kind::Format && e.kind() != BoxError::Kind::Cipher))
                throw;
            unreadable = e.what();
        }
        if (unreadable.empty() && parsed.corrupt && parsed.end == 0 && !data.empty()) {
            if (foreign == ForeignFile::Refuse)
                foreignError();
            unreadable = "The file is not a settings box for this key.";
        }

        if (!unreadable.empty()) {
            // Starting from nothing in place would lose the file for good; moved aside, it can still be
            // read with the right key or by a newer version.
            BoxFile::close(state.fd);
            state.fd = -1;
            state.recovery.kind = BoxRecovery::Kind::MovedAside;
            state.recovery.reason = unreadable;
            state.recovery.savedTo = BoxFile::keepAside(paths.box, "unreadable", true);
            log(BoxLogLevel::Warning,
                "Moved the unreadable box to " + state.recovery.savedTo + ": " + unreadable);
            state.index.clear();
            state.deadFrames = 0;
            state.fd = BoxFile::open(paths.box, O_RDWR | O_CREAT);
            state.end = 0;
        } else {
            state.end = parsed.end;
            if (parsed.corrupt) {
                log(BoxLogLevel::Warning, "Recovering corrupted box.");
                if (BoxFrame::hasIntactFrameFrom(data.data(), data.size(), std::size_t(parsed.end) + 1,
                                                 state.cipher.get())) {
                    // Cutting here drops readable settings too: keep the whole file first.
                    state.recovery.kind = BoxRecovery::Kind::CopiedAndCut;
                    state.recovery.savedTo = BoxFile::keepAside(paths.box, "damaged", false);
                    log(BoxLogLevel::Warning,
                        "Kept a copy of the damaged box at " + state.recovery.savedTo + ".");
                } else {
                    state.recovery.kind = BoxRecovery::Kind::CutTornEnd;
                }
                BoxFile::truncate(state.fd, parsed.end, paths.box);
            }
        }
    } catch (...) {
        BoxFile::close(state.fd);
        BoxFile::releaseLock(lock, paths.lock);
        throw;
    }
    return std::shared_ptr<SettingsBox>(new SettingsBox(std::move(state)));
}

BoxSnapshot SettingsBox::read(const BoxPaths &given, BoxCipher *cipher)
{
    const BoxPaths paths = given.resolved();
    BoxSnapshot snapshot;
    // A shared lock only: a running writer is refused (its last frame may be half written), another
    // reader is not.
    const int lockFd = BoxFile::shareLock(paths.lock);
    int fd = -1;
    try {
        if (BoxFile::exists(paths.box))
            snapshot.file = paths.box;
        else if (BoxFile::exists(paths.compaction) && isOwnCompaction(paths.compaction, cipher))
            snapshot.file = paths.compaction; // what the next open restores
        if (!snapshot.file.empty()) {
            fd = BoxFile::open(snapshot.file, O_RDONLY);
            const std::vector<std::uint8_t> data = BoxFile::readAll(fd, snapshot.file);
            const BoxFrame::ParseResult parsed =
                BoxFrame::parse(data.data(), data.size(), cipher, [&snapshot](BoxFrame::Parsed &&frame) {
                    if (frame.value)
                        snapshot.values.insert_or_assign(std::move(frame.key), std::move(*frame.value));
                    else
                        snapshot.values.erase(frame.key);
                });
            if (parsed.corrupt) {
                if (parsed.end == 0)
                    foreignError();
                snapshot.damagedAt = parsed.end;
            }
        }
    } catch (...) {
        BoxFile::close(fd);
        BoxFile::close(lockFd);
        throw;
    }
    BoxFile::close(fd);
    BoxFile::close(lockFd);
    return snapshot;
}

bool SettingsBox::isOpen() const
{
    std::lock_guard lock(m_mutex);
    return m_open;
}

void SettingsBox::checkOpen() const
{
    if (!m_open)
        closedError();
}

std::optional<BoxValue> SettingsBox::get(const BoxKey &key) const
{
    std::lock_guard lock(m_mutex);
    checkOpen();
    auto it = m_index.find(key);
    if (it == m_index.end())
        return std::nullopt;
    return it->second.value;
}

bool SettingsBox::contains(const BoxKey &key) const
{
    std::lock_guard lock(m_mutex);
    checkOpen();
    return m_index.count(key) > 0;
}

std::vector<BoxKey> SettingsBox::keys() const
{
    std::lock_guard lock(m_mutex);
    checkOpen();
    std::vector<BoxKey> keys;
    keys.reserve(m_index.size());
    for (const auto &[key, entry] : m_index)
        keys.push_back(key);
    return keys;
}

std::size_t SettingsBox::length() const
{
    std::lock_guard lock(m_mutex);
    checkOpen();
    return m_index.size();
}

std::size_t SettingsBox::deadFrames() const
{
    std::lock_guard lock(m_mutex);
    checkOpen();
    return m_deadFrames;
}

std::uint64_t SettingsBox::endOffset() const
{
    std::lock_guard lock(m_mutex);
    checkOpen();
    return m_end;
}

std::uint64_t SettingsBox::syncedEnd() const
{
    std::lock_guard lock(m_mutex);
    checkOpen();
    return m_syncedEnd;
}

void SettingsBox::syncLoop()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_syncWake.wait(lock, [this] { return m_stopSync || m_syncDue; });
        if (m_stopSync)
            return; // close syncs what is left
        m_syncWake.wait_for(lock, SyncDelay, [this] { return m_stopSync; });
        if (m_stopSync)
            return;
        m_syncDue = false;
        const std::uint64_t target = m_end;
        const std::uint64_t generation = m_fileGeneration;
        const int fd = ::fcntl(m_fd, F_DUPFD_CLOEXEC, 0);
        if (fd < 0) {
            log(BoxLogLevel::Error, "Could not sync " + m_paths.box + ": " + std::strerror(errno));
            continue;
        }
        lock.unlock();
        bool synced = true;
        try {
            BoxFile::dataSync(fd, m_paths.box);
        } catch (const BoxError &e) {
            synced = false;
            log(BoxLogLevel::Error, e.what());
        }
        BoxFile::close(fd);
        lock.lock();
        if (synced && generation == m_fileGeneration)
            m_syncedEnd = std::max(m_syncedEnd, std::min(target, m_end));
    }
}

void SettingsBox::put(const BoxKey &key, BoxValue value)
{
    std::vector<Change> changes;
    changes.push_back(Change{key, std::move(value)});
    write(std::move(changes));
}

void SettingsBox::putAll(std::vector<std::pair<BoxKey, BoxValue>> entries)
{
    std::vector<Change> changes;
    changes.reserve(entries.size());
    for (auto &[key, value] : entries)
        changes.push_back(Change{std::move(key), std::move(value)});
    write(std::move(changes));
}

void SettingsBox::remove(const BoxKey &key)
{
    std::vector<Change> changes;
    changes.push_back(Change{key, std::nullopt});
    write(std::move(changes));
}

void SettingsBox::write(std::vector<Change> changes)
{
    std::lock_guard lock(m_mutex);
    checkOpen();
    if (changes.empty())
        return;

    // Serialising first means a value the format cannot hold fails before anything changes.
    m_writeBuffer.clear();
    std::vector<std::uint32_t> lengths;
    lengths.reserve(changes.size());
    for (Change &change : changes) {
        lengths.push_back(BoxFrame::write(change.key, change.value ? &*change.value : nullptr, m_cipher.get(),
                                          m_writeBuffer));
        if (change.value)
            roundIntegers(*change.value);
    }

    struct Undo {
        BoxKey key;
        std::optional<Entry> previous;
    };
    std::vector<Undo> undo;
    undo.reserve(changes.size());
    const std::size_t deadBefore = m_deadFrames;
    for (std::size_t i = 0; i < changes.size(); ++i) {
        Change &change = changes[i];
        auto it = m_index.find(change.key);
        Undo step{change.key, std::nullopt};
        if (it != m_index.end()) {
            step.previous = std::move(it->second);
            ++m_deadFrames;
        }
        if (change.value) {
            // The offset is filled in once the frame is on disk.
            Entry entry{std::move(*change.value), 0, lengths[i]};
            if (it != m_index.end())
                it->second = std::move(entry);
            else
                m_index.emplace(std::move(change.key), std::move(entry));
        } else if (it != m_index.end()) {
            m_index.erase(it);
        }
        undo.push_back(std::move(step));
    }

    try {
        if (m_tailDirty) {
            BoxFile::truncate(m_fd, m_end, m_paths.box);
            m_tailDirty = false;
        }
        BoxFile::writeAt(m_fd, m_writeBuffer.data(), m_writeBuffer.size(), m_end, m_paths.box);
    } catch (...) {
        // Cut off whatever part of the frames reached the file, so no later frame follows a partial one.
        try {
            BoxFile::truncate(m_fd, m_end, m_paths.box);
        } catch (const BoxError &e) {
            m_tailDirty = true;
            log(BoxLogLevel::Error, e.what());
        }
        for (auto step = undo.rbegin(); step != undo.rend(); ++step) {
            if (step->previous)
                m_index.insert_or_assign(std::move(step->key), std::move(*step->previous));
            else
                m_index.erase(step->key);
        }
        m_deadFrames = deadBefore;
        throw;
    }

    std::uint64_t offset = m_end;
    for (std::size_t i = 0; i < changes.size(); ++i) {
        if (changes[i].value) {
            // When a call writes a key twice, the later frame is the one in the index: it is assigned last.
            if (auto it = m_index.find(undo[i].key); it != m_index.end())
                it->second.offset = offset;
        }
        offset += lengths[i];
    }
    m_end = offset;
    m_syncDue = true;
    m_syncWake.notify_one();
    maybeCompact();
}

void SettingsBox::maybeCompact()
{
    const std::size_t live = m_index.size();
    if (m_deadFrames <= 60)
        return;
    if (live > 0 && double(m_deadFrames) / double(live) <= 0.15)
        return;
    try {
        compactLocked();
    } catch (const BoxError &e) {
        // The write itself succeeded; the box stays as it was and the next write tries again.
        log(BoxLogLevel::Error, e.what());
    }
}

void SettingsBox::compact()
{
    std::lock_guard lock(m_mutex);
    checkOpen();
    compactLocked();
}

void SettingsBox::compactLocked()
{
    if (m_deadFrames == 0 || m_compactionBlocked)
        return;

    std::vector<Entry *> live;
    live.reserve(m_index.size());
    for (auto &[key, entry] : m_index)
        live.push_back(&entry);
    std::sort(live.begin(), live.end(), [](const Entry *a, const Entry *b) { return a->offset < b->offset; });

    // A leftover of ours is replaced; a file of that name that somebody else made is never emptied.
    if (BoxFile::exists(m_paths.compaction)) {
        if (!isOwnCompaction(m_paths.compaction, m_cipher.get())) {
            m_compactionBlocked = true;
            throw BoxError(BoxError::Kind::Compaction, "Could not compact box: " + m_paths.compaction +
                                                           " is not a compaction file of it.");
        }
        std::remove(m_paths.compaction.c_str());
    }
    const int out = BoxFile::open(m_paths.compaction, O_RDWR | O_CREAT | O_EXCL);
    std::vector<std::uint64_t> offsets;
    offsets.reserve(live.size());
    std::uint64_t written = 0;
    try {
        std::vector<std::uint8_t> readBuffer(CompactionBufferSize);
        std::uint64_t readStart = 0;
        std::size_t readLength = 0;
        std::vector<std::uint8_t> writeBuffer;
        writeBuffer.reserve(CompactionBufferSize);
        auto flush = [&] {
            BoxFile::writeAt(out, writeBuffer.data(), writeBuffer.size(), written - writeBuffer.size(),
                             m_paths.compaction);
            writeBuffer.clear();
        };

        for (const Entry *entry : live) {
            offsets.push_back(written);
            std::uint64_t from = entry->offset;
            std::size_t left = entry->length;
            while (left > 0) {
                if (from < readStart || from >= readStart + readLength) {
                    readStart = from;
                    readLength =
                        BoxFile::readAt(m_fd, readBuffer.data(), readBuffer.size(), from, m_paths.box);
                    if (readLength == 0)
                        throw BoxError(BoxError::Kind::Compaction, "Could not compact box: Unexpected EOF.");
                }
                const std::size_t available = std::size_t(readStart + readLength - from);
                const std::size_t room = CompactionBufferSize - writeBuffer.size();
                const std::size_t take = std::min({left, available, room});
                const std::uint8_t *src = readBuffer.data() + (from - readStart);
                writeBuffer.insert(writeBuffer.end(), src, src + take);
                written += take;
                from += take;
                left -= take;
                if (writeBuffer.size() == CompactionBufferSize)
                    flush();
            }
        }
        flush();
        // The new box must be complete on disk before it replaces the old one: a crash at any point
        // leaves either the old box (with a leftover compaction file that the next open discards) or
        // the new one.
        BoxFile::sync(out, m_paths.compaction);
        if (std::rename(m_paths.compaction.c_str(), m_paths.box.c_str()) != 0)
            BoxFile::fail("Could not replace", m_paths.box, errno);
    } catch (...) {
        BoxFile::close(out);
        std::remove(m_paths.compaction.c_str());
        throw;
    }

    // The renamed compaction file is the box file now; its descriptor takes over.
    BoxFile::close(m_fd);
    m_fd = out;
    m_end = written;
    m_syncedEnd = written; // synced above, before the rename
    ++m_fileGeneration;
    m_deadFrames = 0;
    m_tailDirty = false;
    for (std::size_t i = 0; i < live.size(); ++i)
        live[i]->offset = offsets[i];

    try {
        BoxFile::syncDirectory(BoxFile::parentDirectory(m_paths.box));
    } catch (const BoxError &e) {
        log(BoxLogLevel::Error, e.what());
    }
}

void SettingsBox::close()
{
    std::thread syncThread;
    {
        std::lock_guard lock(m_mutex);
        if (!m_open)
            return;
        m_open = false;
        m_stopSync = true;
        syncThread = std::move(m_syncThread);
    }
    m_syncWake.notify_all();
    if (syncThread.joinable())
        syncThread.join();
    {
        std::lock_guard lock(m_mutex);
        if (m_syncedEnd != m_end || m_syncDue) {
            try {
                BoxFile::dataSync(m_fd, m_paths.box);
            } catch (const BoxError &e) {
                log(BoxLogLevel::Error, e.what());
            }
        }
        BoxFile::close(m_fd);
        m_fd = -1;
        BoxFile::Lock held{m_lockFd, m_lockOurs};
        BoxFile::releaseLock(held, m_paths.lock);
        m_lockFd = -1;
        m_index.clear();
    }
    std::lock_guard registryLock(s_registryMutex);
    auto it = s_registry.find(registryKey(m_paths.box));
    if (it != s_registry.end()) {
        std::shared_ptr<SettingsBox> current = it->second.lock();
        if (!current || current.get() == this)
            s_registry.erase(it);
    }
}

} // namespace vellumo
