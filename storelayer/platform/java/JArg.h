#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "storelayer/platform/java/JClassRef.h"
#include "storelayer/platform/java/JObjectRef.h"
#include "storelayer/platform/java/JavaVM.h"

namespace store {

class JInterfaceProxy;
class JRunnable;

// One dynamically typed argument of a Java call. Conversions for Java: int32 -> int,
// bool -> boolean, int64 -> long, float -> float, double -> double, text -> String,
// JObjectRef -> its object (none -> null), JClassRef -> its class object, a proxy -> an object
// implementing its interface, a runnable -> java.lang.Runnable, int32 array -> int[].
//
// An argument made from a handle the caller holds (an lvalue JObjectRef) borrows the handle's
// reference: a braced argument list lives for the call it is written in, and the caller's
// handle at least as long, so the call needs no reference of its own (a new global reference
// and its deletion cost more than the call). Every copy or move of an argument, and every
// assignment to one, owns its reference, so a list kept past the call (a JArgs posted to
// another thread, an argument captured by a lambda) stays valid when the caller's handle is
// gone. An argument made in place from a handle borrows too (a JArg variable, or
// `args.emplace_back(handle)`): keep the handle alive while it is used, or pass a copy.
class JArg {
  public:
    using Value = std::variant<std::int32_t, bool, std::int64_t, float, double, std::string,
                               JObjectRef, JClassRef, std::shared_ptr<JInterfaceProxy>,
                               std::shared_ptr<JRunnable>, std::vector<std::int32_t>>;

    // NOLINTNEXTLINE: arguments read like values at call sites
    JArg(std::int32_t v) : value_(v), word_(WordOf(&jvalue::i, v)) {}
    JArg(bool v)
        : value_(v), word_(WordOf<jboolean>(&jvalue::z, v ? JNI_TRUE : JNI_FALSE)) {}  // NOLINT
    JArg(std::int64_t v) : value_(v), word_(WordOf(&jvalue::j, v)) {}                  // NOLINT
    JArg(float v) : value_(v), word_(WordOf(&jvalue::f, v)) {}                         // NOLINT
    JArg(double v) : value_(v), word_(WordOf(&jvalue::d, v)) {}                        // NOLINT
    JArg(std::string v) : value_(std::move(v)) {}                                      // NOLINT
    // Made in place: no second string to move from and destroy.
    JArg(std::string_view v) : value_(std::in_place_type<std::string>, v) {}           // NOLINT
    JArg(const char* v) : value_(std::in_place_type<std::string>, v) {}                // NOLINT
    JArg(const JObjectRef& v) : value_(std::in_place_type<JObjectRef>) { Borrow(v); }  // NOLINT
    JArg(JObjectRef&& v) : value_(std::move(v)) {}                                     // NOLINT
    JArg(JClassRef v) : value_(std::move(v)) {}                                        // NOLINT
    JArg(std::vector<std::int32_t> v) : value_(std::move(v)) {}                        // NOLINT
    template <class P>
    requires std::is_base_of_v<JInterfaceProxy, P> JArg(std::shared_ptr<P> proxy)  // NOLINT
        : value_(std::shared_ptr<JInterfaceProxy>(std::move(proxy))) {}
    JArg(std::shared_ptr<JRunnable> runnable) : value_(std::move(runnable)) {}  // NOLINT

    JArg(const JArg& other) : value_(other.value_), word_(other.word_) {}
    // Moves do not throw, so that a growing JArgs moves its arguments rather than copying them.
    JArg(JArg&& other) noexcept : value_(Owned(std::move(other))), word_(other.word_) {}
    JArg& operator=(const JArg& other) {
        if (this != &other) {
            Value copy(other.value_);
            Forget();
            value_ = std::move(copy);
            word_ = other.word_;
        }
        return *this;
    }
    JArg& operator=(JArg&& other) noexcept {
        if (this != &other) {
            Value taken(Owned(std::move(other)));
            Forget();
            value_ = std::move(taken);
            word_ = other.word_;
        }
        return *this;
    }
    // Inline and short: a braced list at a call site is destroyed after every call, and its
    // plain values and borrowed references own nothing.
    ~JArg() {
        if (!borrowed_ && value_.index() > kLastPlain) [[unlikely]]
            DestroyOwned();
    }

    const Value& Get() const { return value_; }

    // A primitive argument as JNI passes it, in the jvalue member of its own type (what the
    // word holds for other kinds means nothing). Kept as a whole word, so that a call reads it
    // with one load from the store that made it.
    jvalue PrimitiveWord() const noexcept {
        jvalue out;
        std::memcpy(&out, &word_, sizeof out);
        return out;
    }

    // Whether the argument uses a handle's reference that the caller keeps (see above).
    bool Borrows() const noexcept { return borrowed_; }

  private:
    // Takes the caller's reference and its class record, which the caller's handle keeps once
    // looked up, so that a handle passed again and again is looked up once (a few JNI calls).
    void Borrow(const JObjectRef& object) {
        if (!object) return;
        java::detail::BorrowInto(std::get<JObjectRef>(value_), object);
        borrowed_ = true;
    }
    // Gives a borrowed reference back without deleting it.
    void Forget() noexcept {
        if (borrowed_) {
            java::detail::ForgetBorrowed(*std::get_if<JObjectRef>(&value_));
            borrowed_ = false;
        }
    }
    // What a move of `other` holds: its own reference when `other` borrows one.
    static Value Owned(JArg&& other) noexcept {
        static_assert(std::is_nothrow_move_constructible_v<Value>);
        if (other.borrowed_) {
            return Value(std::in_place_type<JObjectRef>,
                         java::detail::OwnedCopy(*std::get_if<JObjectRef>(&other.value_)));
        }
        return std::move(other.value_);
    }

    // The alternatives up to this index (the primitives) own nothing.
    static constexpr std::size_t kLastPlain = 4;
    static_assert(std::is_same_v<std::variant_alternative_t<kLastPlain, Value>, double>);

    // Out of line, so that the destructor stays small enough to inline at every call site.
    [[gnu::noinline]] void DestroyOwned() noexcept {
        if (auto* text = std::get_if<std::string>(&value_)) {
            std::destroy_at(text);  // the text needs no visit of the variant's alternatives
        } else {
            value_.~Value();
        }
    }

    template <class T>
    static std::uint64_t WordOf(T jvalue::*member, std::type_identity_t<T> v) noexcept {
        jvalue word{};  // all of it zero, then the member set: stored as one word
        word.*member = v;
        std::uint64_t out;
        std::memcpy(&out, &word, sizeof out);
        return out;
    }
    static_assert(sizeof(jvalue) == sizeof(std::uint64_t));

    // In a union, so that the destructor runs the variant's own only when there is something
    // to release (see ~JArg).
    union {
        Value value_;
    };
    std::uint64_t word_ = 0;  // see PrimitiveWord
    bool borrowed_ = false;
};

using JArgs = std::vector<JArg>;

// A read-only view of an argument list, taken from a JArgs or a braced list at the call site.
class JArgView {
  public:
    JArgView() = default;
    JArgView(const JArgs& args) : data_(args.data()), size_(args.size()) {}  // NOLINT
// A braced list lives until the end of the call it is written in, which is as long as a view
// taken at a call site is used.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winit-list-lifetime"
#endif
    JArgView(std::initializer_list<JArg> args)  // NOLINT
        : data_(args.begin()), size_(args.size()) {}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

    const JArg* begin() const {
        return data_;
    }
    const JArg* end() const {
        return data_ + size_;
    }
    std::size_t size() const {
        return size_;
    }
    bool empty() const {
        return size_ == 0;
    }
    const JArg& operator[](std::size_t i) const {
        return data_[i];
    }

  private:
    const JArg* data_ = nullptr;
    std::size_t size_ = 0;
};

}  // namespace store
