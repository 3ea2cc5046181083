// How much slower than an optimised build this test build runs, for the few tests that bound a wall time.
#pragma once

#include <chrono>

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define ZELVORIN_TEST_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ZELVORIN_TEST_SANITIZED 1
#endif

// Sanitizers and unoptimised code run several times slower.
#if defined(ZELVORIN_TEST_SANITIZED) || !defined(NDEBUG)
inline constexpr bool SlowBuild = true;
#else
inline constexpr bool SlowBuild = false;
#endif

// The most a search may take to return once its stop flag is raised, in a test: it takes a few milliseconds,
// and the bound leaves room for a loaded two-core machine and for the slower builds.
inline constexpr std::chrono::milliseconds StopBound{SlowBuild ? 500 : 200};
