// Whether AddressSanitizer is built in (under clang or gcc), and the calls of its runtime the
// fuzz programs use, declared here since gcc ships no header for the allocator's.
#pragma once

#include <cstddef>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZORADID_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define ZORADID_ASAN 1
#endif

#if defined(ZORADID_ASAN)
extern "C" {
std::size_t __sanitizer_get_allocated_size(const volatile void* p);
int __sanitizer_install_malloc_and_free_hooks(void (*on_malloc)(const volatile void*, std::size_t),
                                              void (*on_free)(const volatile void*));
void __sanitizer_set_death_callback(void (*callback)());
}
#endif
