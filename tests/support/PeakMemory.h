#pragma once

#include <QtGlobal>

#include <sys/resource.h>

namespace testsupport {

// The most memory this process has held at once so far (its peak resident size): what a test of a
// bound on memory compares with the bound, whatever the work did in between.
inline qint64 peakResidentBytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return qint64(usage.ru_maxrss) * 1024;
}

// The same for the children waited for so far (the largest of them), for work done by a program the
// test started.
inline qint64 peakResidentBytesOfChildren()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return qint64(usage.ru_maxrss) * 1024;
}

// A memory bound as the test states it, with room for what the sanitizers add (shadow memory and the
// quarantine of freed blocks).
inline qint64 memoryBound(qint64 bytes)
{
#if defined(__SANITIZE_ADDRESS__)
    return bytes * 2 + (512LL << 20);
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return bytes * 2 + (512LL << 20);
#else
    return bytes;
#endif
#else
    return bytes;
#endif
}

} // namespace testsupport
