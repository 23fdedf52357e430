#pragma once

// Vector code compiled for AVX2 function by function ([[gnu::target("avx2")]]) and chosen at run time, so
// that the binary still runs on processors without it. VELLUMO_AVX2_DISPATCH says whether this compiler
// and architecture can build such code at all.
#if defined(__SSE2__) && (defined(__x86_64__) || defined(__i386__)) &&                                       \
    (defined(__GNUC__) || defined(__clang__))
#define VELLUMO_AVX2_DISPATCH 1
#endif

namespace vellumo {

// Whether this processor runs AVX2 code; asked once.
inline bool cpuHasAvx2()
{
#if defined(VELLUMO_AVX2_DISPATCH)
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return has;
#else
    return false;
#endif
}

} // namespace vellumo
