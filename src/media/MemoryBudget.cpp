#include "MemoryBudget.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QSemaphore>
#include <QThreadPool>

#include <algorithm>
#include <limits>
#include <memory>
#include <vector>

#ifdef __linux__
#include <malloc.h>
#include <pthread.h>
#include <semaphore.h>
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace vellumo {

namespace {

constexpr qint64 unlimited = std::numeric_limits<qint64>::max() / 4;

// A small file of /proc or /sys, read whole (their size reads as 0, so QFile::readAll is used).
QByteArray readSmall(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.read(64 * 1024);
}

// "Name:   1234 kB" in /proc/meminfo or /proc/self/status, in bytes; -1 when missing.
qint64 kibField(const QByteArray &text, const QByteArray &name)
{
    const QByteArray prefix = name + ':';
    for (const QByteArray &line : text.split('\n')) {
        if (!line.startsWith(prefix))
            continue;
        bool ok = false;
        const qint64 kib = line.mid(prefix.size()).trimmed().split(' ').value(0).toLongLong(&ok);
        return ok ? kib * 1024 : -1;
    }
    return -1;
}

qint64 cgroupLeft()
{
    // cgroup v2: "0::/path" in /proc/self/cgroup.
    const QByteArray groups = readSmall(QStringLiteral("/proc/self/cgroup"));
    for (const QByteArray &line : groups.split('\n')) {
        if (!line.startsWith("0::"))
            continue;
        const QString dir = QStringLiteral("/sys/fs/cgroup") + QString::fromLocal8Bit(line.mid(3).trimmed());
        bool ok = false;
        const qint64 max = readSmall(dir + QStringLiteral("/memory.max")).trimmed().toLongLong(&ok);
        if (!ok)
            return unlimited; // "max", or no controller
        const qint64 current = readSmall(dir + QStringLiteral("/memory.current")).trimmed().toLongLong(&ok);
        return ok ? std::max<qint64>(0, max - current) : unlimited;
    }
    return unlimited;
}

} // namespace

qint64 MemoryBudget::available()
{
#ifdef __linux__
    qint64 left = unlimited;
    const qint64 system = kibField(readSmall(QStringLiteral("/proc/meminfo")), "MemAvailable");
    if (system >= 0)
        left = std::min(left, system);
    const QByteArray status = readSmall(QStringLiteral("/proc/self/status"));
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
        const qint64 used = kibField(status, "VmSize");
        left = std::min(left, std::max<qint64>(0, qint64(limit.rlim_cur) - std::max<qint64>(0, used)));
    }
    if (getrlimit(RLIMIT_DATA, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
        const qint64 used = kibField(status, "VmData");
        left = std::min(left, std::max<qint64>(0, qint64(limit.rlim_cur) - std::max<qint64>(0, used)));
    }
    return std::min(left, cgroupLeft());
#else
    return unlimited;
#endif
}

void MemoryBudget::releaseFreed()
{
#if defined(__linux__) && defined(__GLIBC__)
    malloc_trim(0);
#endif
}

namespace {

constexpr size_t poolStackBytes = size_t(2) << 20;

// How many threads with the pool's stack size can exist at once right now, up to `wanted`: each waits
// until all are made, then all end.
int threadsPossible(int wanted)
{
#ifdef __linux__
    sem_t gate;
    if (sem_init(&gate, 0, 0) != 0)
        return wanted;
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, poolStackBytes);
    std::vector<pthread_t> threads;
    threads.reserve(size_t(wanted));
    for (int i = 0; i < wanted; ++i) {
        pthread_t thread;
        const auto wait = [](void *arg) -> void * {
            sem_wait(static_cast<sem_t *>(arg));
            return nullptr;
        };
        if (pthread_create(&thread, &attributes, wait, &gate) != 0)
            break;
        threads.push_back(thread);
    }
    pthread_attr_destroy(&attributes);
    for (size_t i = 0; i < threads.size(); ++i)
        sem_post(&gate);
    for (pthread_t thread : threads)
        pthread_join(thread, nullptr);
    sem_destroy(&gate);
    return int(threads.size());
#else
    return wanted;
#endif
}

} // namespace

MemoryBudget::Threads MemoryBudget::startThreadPool()
{
    Threads result;
    QThreadPool *pool = QThreadPool::globalInstance();
    if (!pool)
        return result;
    // Its tasks are loops over rows; a small stack leaves more of a limited address space to pictures.
    pool->setStackSize(uint(poolStackBytes));
    pool->setExpiryTimeout(-1);
    const int wanted = threadsPossible(std::max(1, pool->maxThreadCount()));
    if (wanted == 0)
        return result;
    pool->setMaxThreadCount(wanted);
    // Each task holds its thread until all have started, so that every one needs a thread of its own; a
    // task whose thread could not be made never runs (and its thread counts as busy for ever).
    struct Gate {
        QSemaphore started, release;
    };
    const auto gate = std::make_shared<Gate>();
    for (int i = 0; i < wanted; ++i)
        pool->start([gate] {
            gate->started.release();
            gate->release.acquire();
        });
    while (result.started < wanted && gate->started.tryAcquire(1, 2000))
        ++result.started;
    gate->release.release(wanted);
    result.refused = result.started < wanted;
    if (result.refused)
        pool->setMaxThreadCount(std::max(1, result.started));
    return result;
}

void MemoryBudget::keepFreedForReuse()
{
#if defined(__linux__) && defined(__GLIBC__)
    // 32 MiB is the largest threshold glibc accepts; the heap's top is never given back meanwhile.
    mallopt(M_MMAP_THRESHOLD, int(32 * mebibyte));
    mallopt(M_TRIM_THRESHOLD, std::numeric_limits<int>::max());
#endif
}

void MemoryBudget::fitArenasToLimits()
{
#if defined(__linux__) && defined(__GLIBC__)
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        mallopt(M_ARENA_MAX, 1);
#endif
}

} // namespace vellumo
