// The hot loops of the slope and shading passes are also built for processors with wider
// vectors on 64-bit Linux, and the wider build is chosen when the library is loaded. The
// values are the same: each operation is IEEE arithmetic on the same operands, nothing is
// contracted (no FMA is enabled), and only the number of cells per instruction changes.
// The 32-bit DLL keeps its one SSE2 build, and so do builds with clang, whose multiversioned
// member functions do not link the same way.
#pragma once

#if defined(__GNUC__) && !defined(__clang__) && defined(__linux__) && defined(__x86_64__)
#define ZORADID_WIDE_VECTORS __attribute__((target_clones("avx2", "default")))
#else
#define ZORADID_WIDE_VECTORS
#endif
