// The hot loops of the slope and shading passes are also built for processors with AVX2, and
// that build is chosen when the library is loaded, in the 64-bit Linux library and in the
// 32-bit DLL alike. The values are the same: each operation is IEEE arithmetic on the same
// operands, nothing is contracted (no FMA is enabled), and only the number of cells per
// instruction changes. Builds with clang keep the one baseline build.
//
// A loop is a ZORADID_VECTOR_LOOP function, run through vectorised(), which inlines it into a
// function of each build:
//
//     ZORADID_VECTOR_LOOP void add_row(...) { for (...) ... }
//     vectorised([&]() ZORADID_INLINE_LAMBDA { add_row(...); });
#pragma once

#if defined(__GNUC__) && !defined(__clang__) && (defined(__x86_64__) || defined(__i386__))
#define ZORADID_AVX2_AT_LOAD 1
#define ZORADID_VECTOR_LOOP __attribute__((always_inline)) inline
#define ZORADID_INLINE_LAMBDA __attribute__((always_inline))
#else
#define ZORADID_VECTOR_LOOP inline
#define ZORADID_INLINE_LAMBDA
#endif

namespace zoradid::imaging {

#ifdef ZORADID_AVX2_AT_LOAD
namespace avx2_build {

// Whether this processor takes the AVX2 build: asked once, when the library is loaded.
inline const bool chosen = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
}();

template <class Loop>
__attribute__((target("avx2"))) auto run(const Loop& loop) {
    return loop();
}

}  // namespace avx2_build
#endif

// Runs `loop` in the build this processor takes.
template <class Loop>
auto vectorised(const Loop& loop) {
#ifdef ZORADID_AVX2_AT_LOAD
    if (avx2_build::chosen) return avx2_build::run(loop);
#endif
    return loop();
}

}  // namespace zoradid::imaging
