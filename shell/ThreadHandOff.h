// Tells ThreadSanitizer about work handed to Qt's threads and results handed back: Qt's own locks are
// invisible to it, so without these calls every hand-over would look like a race. Nothing in other builds.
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
// On the handing thread, after its last write of what it hands over.
inline void HandOver(void* key) { __tsan_release(key); }
// On the receiving thread, before its first read of it.
inline void TakeOver(void* key) { __tsan_acquire(key); }
#else
inline void HandOver(void*) {}
inline void TakeOver(void*) {}
#endif
