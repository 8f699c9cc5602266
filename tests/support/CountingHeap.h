// Counts the heap a stretch of a program holds: include this header in exactly one source of a
// program (it replaces the global operator new and delete). While counting is on, every block is
// counted by its usable size, so the peak above what was held when counting began can be read
// off; with it off the counting costs nothing but a flag.
#pragma once

#include <malloc.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace gf::heap {

inline std::atomic<bool> counting{false};
inline std::atomic<int64_t> held{0};
inline std::atomic<int64_t> peak{0};

inline void* Counted(void* p) {
    if (!p) throw std::bad_alloc();
    if (!counting.load(std::memory_order_relaxed)) return p;
    const auto size = static_cast<int64_t>(malloc_usable_size(p));
    const int64_t now = held.fetch_add(size) + size;
    int64_t top = peak.load();
    while (now > top && !peak.compare_exchange_weak(top, now)) {
    }
    return p;
}
inline void Uncount(void* p) {
    if (!p) return;
    if (counting.load(std::memory_order_relaxed))
        held.fetch_sub(static_cast<int64_t>(malloc_usable_size(p)));
    std::free(p);
}

// Starts counting from nothing held.
inline void Start() {
    held.store(0);
    peak.store(0);
    counting.store(true);
}
// Stops counting; the peak of what was held above the start.
inline int64_t Stop() {
    counting.store(false);
    return peak.load();
}

}  // namespace gf::heap

void* operator new(std::size_t n) {
    return gf::heap::Counted(std::malloc(n ? n : 1));
}
void* operator new[](std::size_t n) {
    return gf::heap::Counted(std::malloc(n ? n : 1));
}
void* operator new(std::size_t n, std::align_val_t a) {
    return gf::heap::Counted(std::aligned_alloc(
        static_cast<std::size_t>(a),
        (n + static_cast<std::size_t>(a) - 1) & ~(static_cast<std::size_t>(a) - 1)));
}
void operator delete(void* p) noexcept {
    gf::heap::Uncount(p);
}
void operator delete[](void* p) noexcept {
    gf::heap::Uncount(p);
}
void operator delete(void* p, std::size_t) noexcept {
    gf::heap::Uncount(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    gf::heap::Uncount(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    gf::heap::Uncount(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    gf::heap::Uncount(p);
}
