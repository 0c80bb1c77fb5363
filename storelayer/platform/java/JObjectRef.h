#pragma once

#include <jni.h>

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "storelayer/platform/java/JavaForward.h"

namespace store {

namespace java::detail {
// The bridge's record of the object's class, kept in the handle after the first lookup.
inline const ClassInfo* ClassInfoOf(JNIEnv* env, const JObjectRef& object);
// Throws the error of a call on a handle holding no object.
[[noreturn]] void NullObject(std::string_view what);
// For an argument that uses a handle's reference without owning it (JArg.h): `into`, empty,
// takes `from`'s reference and class record (looked up for `from` first if it has none);
// ForgetBorrowed empties it again without deleting the reference.
void BorrowInto(JObjectRef& into, const JObjectRef& from);
void ForgetBorrowed(JObjectRef& borrowed) noexcept;
// A handle of its own to what `borrowed` refers to, for moving a borrowing argument; none when
// no reference can be made (no JVM bound, or the JVM out of memory).
JObjectRef OwnedCopy(const JObjectRef& borrowed) noexcept;
}  // namespace java::detail

// An owned handle to a Java object (a global reference), or none. Copying makes a new,
// independent handle to the same object; releasing works from any thread.
//
// Result kinds R of Call: void, std::int32_t, bool, std::int64_t, float, double,
// std::optional<std::string> (none for a Java null) and JObjectRef (none for a Java null).
// A method declared to return an object yields the primitive kinds by unboxing.
//
// Methods and constructors are chosen by name and argument kinds as Java would choose among
// overloads (see OverloadResolver.h), once per (class, name, kinds, result kind); the choice
// is cached. A null argument and the run-time classes of object and proxy arguments are part
// of the kinds, so each distinct combination is chosen once.
class JObjectRef {
  public:
    JObjectRef() noexcept = default;
    JObjectRef(const JObjectRef& other);
    JObjectRef(JObjectRef&& other) noexcept;
    JObjectRef& operator=(const JObjectRef& other);
    JObjectRef& operator=(JObjectRef&& other) noexcept;
    ~JObjectRef();

    // A new Java object of the class (dotted name), by the constructor that fits `args`.
    static JObjectRef New(std::string_view className);
    static JObjectRef New(std::string_view className, JArgView args);

    // Takes a local reference: makes the owned global one and deletes the local one. A null
    // local gives none.
    static JObjectRef FromLocal(JNIEnv* env, jobject local);
    // A new owned handle to an object the caller keeps its own reference to.
    static JObjectRef Share(JNIEnv* env, jobject object);

    bool IsNone() const noexcept { return object_ == nullptr; }
    explicit operator bool() const noexcept { return object_ != nullptr; }

    template <class R = void>
    R Call(std::string_view method) const;
    template <class R = void>
    R Call(std::string_view method, JArgView args) const;

    // An instance field of type String; none for a Java null.
    std::optional<std::string> GetTextField(std::string_view field) const;

    bool IsSameObject(const JObjectRef& other) const;
    // Fully qualified (dotted) name of the object's class.
    std::string ClassName() const;

    // The global reference; still owned by this handle.
    jobject Get() const noexcept { return object_; }

    void Reset() noexcept;

  private:
    friend const java::detail::ClassInfo* java::detail::ClassInfoOf(JNIEnv*, const JObjectRef&);
    friend void java::detail::BorrowInto(JObjectRef&, const JObjectRef&);
    friend void java::detail::ForgetBorrowed(JObjectRef&) noexcept;
    friend JObjectRef java::detail::OwnedCopy(const JObjectRef&) noexcept;
    [[gnu::noinline]] const java::detail::ClassInfo* LookUpClass(JNIEnv* env) const;

    jobject object_ = nullptr;
    // The object's class as the bridge records it, found on the first call and kept so that
    // repeated calls need no class lookup.
    mutable std::atomic<const java::detail::ClassInfo*> class_{nullptr};
};

namespace java::detail {
inline const ClassInfo* ClassInfoOf(JNIEnv* env, const JObjectRef& object) {
    const ClassInfo* info = object.class_.load(std::memory_order_acquire);
    if (info == nullptr) [[unlikely]]
        info = object.LookUpClass(env);
    return info;
}
}  // namespace java::detail

}  // namespace store
