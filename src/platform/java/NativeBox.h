#pragma once

#include <atomic>
#include <cstddef>

namespace store::java::detail {

// What a Java bridge object holds as its native handle: a heap box keeping the native side
// alive. The cleaner deletes it after Java has collected the object.
struct NativeBox {
    NativeBox() noexcept { live().fetch_add(1, std::memory_order_relaxed); }
    virtual ~NativeBox() { live().fetch_sub(1, std::memory_order_relaxed); }
    NativeBox(const NativeBox&) = delete;
    NativeBox& operator=(const NativeBox&) = delete;

    // Boxes not yet deleted: Java objects whose native side is still held.
    static std::size_t LiveCount() noexcept { return live().load(std::memory_order_relaxed); }

  private:
    static std::atomic<std::size_t>& live() noexcept {
        static std::atomic<std::size_t> count{0};
        return count;
    }
};

}  // namespace store::java::detail
