// A global operator new that counts the allocations made through it, per thread and for the
// whole process; a program that links this file replaces the standard one.

#include "bench/CountingAllocator.h"

#include <execinfo.h>
#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace {
thread_local std::uint64_t tAllocations = 0;
// Relaxed: a reader wants a count, not an order with the allocations' other effects.
std::atomic<std::uint64_t> gAllocations{0};

std::atomic<bool> gTracing{false};
thread_local bool tInTrace = false;  // backtrace() may allocate on its first call

// One allocation's record: thread name, size, then the frames (none of it allocates).
void Trace(std::size_t size) {
    if (tInTrace) return;
    tInTrace = true;
    char name[32] = "?";
    pthread_getname_np(pthread_self(), name, sizeof name);
    char line[96];
    const int length =
        std::snprintf(line, sizeof line, "== allocation: %zu bytes, thread %s\n", size, name);
    void* frames[40];
    const int depth = backtrace(frames, 40);
    // One record at a time, so that two threads' records do not interleave.
    static std::atomic_flag writing = ATOMIC_FLAG_INIT;
    while (writing.test_and_set(std::memory_order_acquire)) {
    }
    if (length > 0) (void)!write(STDERR_FILENO, line, static_cast<std::size_t>(length));
    backtrace_symbols_fd(frames, depth, STDERR_FILENO);
    writing.clear(std::memory_order_release);
    tInTrace = false;
}

void Count(std::size_t size) {
    ++tAllocations;
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (gTracing.load(std::memory_order_relaxed)) Trace(size);
}

void* Allocate(std::size_t size) {
    Count(size);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void* AllocateAligned(std::size_t size, std::align_val_t align) {
    Count(size);
    const auto alignment = static_cast<std::size_t>(align);
    const std::size_t rounded =
        (std::max<std::size_t>(size, 1) + alignment - 1) / alignment * alignment;
    if (void* p = std::aligned_alloc(alignment, rounded)) return p;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t size, std::align_val_t align) {
    return AllocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return AllocateAligned(size, align);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}

std::uint64_t ThreadAllocations() {
    return tAllocations;
}

std::uint64_t ProcessAllocations() {
    return gAllocations.load(std::memory_order_relaxed);
}

void TraceAllocations(bool on) {
    static const bool wanted = std::getenv("STORE_ALLOC_TRACE") != nullptr;
    if (!wanted) return;
    if (on) (void)!write(STDERR_FILENO, "== window\n", 10);
    gTracing.store(on, std::memory_order_relaxed);
}
