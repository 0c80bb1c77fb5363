#pragma once

#include <atomic>
#include <cstddef>

namespace store::java::detail {

// What a Java bridge object holds as its native handle: a box keeping the native side alive.
// The cleaner releases it after Java has collected the object; a box of its own on the heap is
// deleted then, a box kept inside its native object gives back that object's hold.
struct NativeBox {
    NativeBox() noexcept { CountHeld(); }
    virtual ~NativeBox() {
        if (counted_) CountReleased();
    }
    NativeBox(const NativeBox&) = delete;
    NativeBox& operator=(const NativeBox&) = delete;

    // What the cleaner runs once Java has collected the object holding this box.
    virtual void Release() noexcept { delete this; }

    // Java objects whose native side is still held.
    static std::size_t LiveCount() noexcept { return live().load(std::memory_order_relaxed); }

  protected:
    // For a box that counts its holds itself (CountHeld / CountReleased per Java object).
    struct Uncounted {};
    static constexpr Uncounted kUncounted{};
    explicit NativeBox(Uncounted) noexcept : counted_(false) {}

    static void CountHeld() noexcept { live().fetch_add(1, std::memory_order_relaxed); }
    static void CountReleased() noexcept { live().fetch_sub(1, std::memory_order_relaxed); }

  private:
    static std::atomic<std::size_t>& live() noexcept {
        static std::atomic<std::size_t> count{0};
        return count;
    }

    const bool counted_ = true;
};

}  // namespace store::java::detail
