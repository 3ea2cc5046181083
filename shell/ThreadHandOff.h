// Tells ThreadSanitizer about work handed to Qt's thread pool: the pool's own locks are invisible to it, so
// without these calls every hand-over would look like a race. Nothing in other builds.
#pragma once

#if defined(__SANITIZE_THREAD__)
#define ZELVORIN_TSAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define ZELVORIN_TSAN 1
#endif
#endif

#ifdef ZELVORIN_TSAN
extern "C" void __tsan_acquire(void* addr);
extern "C" void __tsan_release(void* addr);
// Before the work is queued, on the queuing thread.
inline void HandOver(void* key) { __tsan_release(key); }
// First thing the work does, on the pool's thread.
inline void TakeOver(void* key) { __tsan_acquire(key); }
#else
inline void HandOver(void*) {}
inline void TakeOver(void*) {}
#endif
