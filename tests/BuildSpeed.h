// How much slower than an optimised build this test build runs, for the few tests that bound a wall time.
#pragma once

#include <chrono>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZELVORIN_TEST_ASAN 1
#endif
#if __has_feature(thread_sanitizer)
#define ZELVORIN_TEST_TSAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define ZELVORIN_TEST_ASAN 1
#endif
#if defined(__SANITIZE_THREAD__)
#define ZELVORIN_TEST_TSAN 1
#endif

// Sanitizers and unoptimised code run several times slower.
#if defined(ZELVORIN_TEST_ASAN) || defined(ZELVORIN_TEST_TSAN) || !defined(NDEBUG)
inline constexpr bool SlowBuild = true;
#else
inline constexpr bool SlowBuild = false;
#endif

// The most a search may take to return once its stop flag is raised, in a test: it takes a few milliseconds
// on an optimised build, and the bound leaves room for a loaded two-core machine and for the slower builds.
// ThreadSanitizer also takes most of a second to free the largest rooms' distance tables (125 MB).
#if defined(ZELVORIN_TEST_TSAN)
inline constexpr std::chrono::milliseconds StopBound{2500};
#else
inline constexpr std::chrono::milliseconds StopBound{SlowBuild ? 500 : 200};
#endif
