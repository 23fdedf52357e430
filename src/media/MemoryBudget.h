#pragma once

#include <QtGlobal>

namespace vellumo {

// How much more memory this process may take, and giving freed memory back to the system. A render
// checks its need against it before it starts, so that running out ends in a message, and sizes the
// number of bands it keeps in flight by it.
class MemoryBudget {
public:
    // Bytes this process may still allocate: the least of the memory the system has available
    // (MemAvailable), what the process's limits leave (RLIMIT_AS against its address space,
    // RLIMIT_DATA) and what its control group leaves (memory.max against memory.current). A very large
    // number when nothing can be read.
    static qint64 available();

    // Returns freed memory of every allocator arena to the system (glibc's malloc_trim). The process
    // calls it after an export or a batch of renders: pictures of tens of megabytes are freed in arenas
    // of worker threads, which otherwise keep the pages.
    static void releaseFreed();

    // Starts the threads of Qt's global thread pool now, as many as the system lets run at once, and
    // keeps them: Qt converts and scales large pictures on that pool and waits for its tasks, and a
    // thread the system refused later (out of memory, or of threads) would leave such a wait, and the
    // pool's own end, hanging for ever. The pool then holds only threads that exist. Returns their number
    // (0: none could be started); `refused` tells whether the pool itself failed to start one, which
    // leaves it unable to finish (the process then ends without waiting for it).
    struct Threads {
        int started = 0;
        bool refused = false;
    };
    static Threads startThreadPool();

    // Under an address-space limit (RLIMIT_AS), one allocator arena for every thread: each thread
    // otherwise gets an arena that reserves 64 MiB of address space, which leaves no room for the
    // pictures. Without such a limit the arenas stay as they are: threads that render at once would wait
    // for each other's allocations in a single one.
    static void fitArenasToLimits();

    // Freed pictures of up to 32 MiB stay in the allocator's heap for the next ones instead of going back
    // to the system: a batch of renders then touches fresh pages only for its first picture (the page
    // faults of a picture cost about as much as painting it). For the command line, which ends when the
    // batch does.
    static void keepFreedForReuse();

    static constexpr qint64 mebibyte = qint64(1) << 20;
};

} // namespace vellumo
