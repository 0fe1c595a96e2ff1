// Which sanitizer a test program is built with, as gcc and clang each tell it.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define HARROWMERE_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HARROWMERE_ADDRESS_SANITIZER 1
#endif
#endif

#if defined(__SANITIZE_THREAD__)
#define HARROWMERE_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define HARROWMERE_THREAD_SANITIZER 1
#endif
#endif
