/*
 * Keeps a Java object reachable from native code by owning a JNI global reference, next to a
 * record of the object's class that is filled in when first needed. Copying asks for a second
 * global reference, moving hands over the existing one, and Reset gives it back, also for the
 * destructor. BorrowInto lends a reference to another handle without a new one, and that loan must
 * end in ForgetBorrowed. The class record is atomic because const use of one handle may fill it
 * from several threads.
 */
#include "storelayer/platform/java/JObjectRef.h"

#include <string>
#include <utility>

#include "storelayer/platform/java/CallTypes.h"
#include "storelayer/platform/java/ClassRegistry.h"
#include "storelayer/platform/java/FastCall.h"
#include "storelayer/platform/java/JArg.h"
#include "storelayer/platform/java/JavaError.h"
#include "storelayer/platform/java/JavaExceptions.h"
#include "storelayer/platform/java/JavaVM.h"
#include "storelayer/platform/java/JniRuntime.h"
#include "storelayer/platform/java/JniStrings.h"
#include "storelayer/platform/java/LocalRef.h"
#include "storelayer/platform/java/PublicApi.h"

namespace store {

using java::detail::LocalRef;

namespace java::detail {
void NullObject(std::string_view what) {
    throw JavaError("null Java object: cannot use " + std::string(what));
}
}  // namespace java::detail

JObjectRef::JObjectRef(const JObjectRef& other)
    : object_(java::detail::CopyGlobalAs(other.object_)),
      class_(other.class_.load(std::memory_order_acquire)) {}

JObjectRef::JObjectRef(JObjectRef&& other) noexcept
    : object_(std::exchange(other.object_, nullptr)),
      class_(other.class_.exchange(nullptr, std::memory_order_acq_rel)) {}

JObjectRef& JObjectRef::operator=(const JObjectRef& other) {
    if (this != &other) {
        // The new reference is made before the old one is released, so an exception while making
        // it leaves this handle as it was.
        jobject copy = java::detail::CopyGlobalAs(other.object_);
        Reset();
        object_ = copy;
        class_.store(other.class_.load(std::memory_order_acquire), std::memory_order_release);
    }
    return *this;
}

JObjectRef& JObjectRef::operator=(JObjectRef&& other) noexcept {
    if (this != &other) {
        Reset();
        object_ = std::exchange(other.object_, nullptr);
        class_.store(other.class_.exchange(nullptr, std::memory_order_acq_rel),
                     std::memory_order_release);
    }
    return *this;
}

JObjectRef::~JObjectRef() {
    Reset();
}

void JObjectRef::Reset() noexcept {
    java::detail::ReleaseGlobal(std::exchange(object_, nullptr));
    class_.store(nullptr, std::memory_order_release);
}

// Needs a handle that holds an object, since GetObjectClass does not accept null. Threads that
// find no record at the same time may each do the lookup and store their result.
const java::detail::ClassInfo* JObjectRef::LookUpClass(JNIEnv* env) const {
    LocalRef<jclass> cls(env, env->GetObjectClass(object_));
    const java::detail::ClassInfo* info = java::detail::InternClass(env, cls.get());
    class_.store(info, std::memory_order_release);
    return info;
}

namespace java::detail {
// Plain stores: the borrowed handle is the argument's own and no other thread sees it. The
// environment is asked for only when the class is not known yet.
void BorrowInto(JObjectRef& into, const JObjectRef& from) {
    const ClassInfo* info = from.class_.load(std::memory_order_acquire);
    if (info == nullptr) [[unlikely]]
        info = from.LookUpClass(java::Env());
    // A plain overwrite: a reference that `into` already owned would be lost without being
    // released, hence the rule that it comes in empty.
    into.object_ = from.object_;
    into.class_.store(info, std::memory_order_relaxed);
}

JObjectRef OwnedCopy(const JObjectRef& borrowed) noexcept {
    JObjectRef copy;
    if (JNIEnv* env = EnvForRelease()) copy.object_ = NewGlobal(env, borrowed.object_);
    // The class is copied only along with a reference, so a failed copy stays a proper none with
    // no class record.
    if (copy.object_ != nullptr) {
        copy.class_.store(borrowed.class_.load(std::memory_order_acquire),
                          std::memory_order_relaxed);
    }
    return copy;
}

// Has to run before a borrowing handle is destroyed; otherwise its destructor would release the
// reference that the lending handle still owns.
void ForgetBorrowed(JObjectRef& borrowed) noexcept {
    borrowed.object_ = nullptr;
    borrowed.class_.store(nullptr, std::memory_order_relaxed);
}
}  // namespace java::detail

JObjectRef JObjectRef::New(std::string_view className) {
    return New(className, JArgView{});
}

JObjectRef JObjectRef::New(std::string_view className, JArgView args) {
    return JClassRef(className).New(args);
}

JObjectRef JObjectRef::FromLocal(JNIEnv* env, jobject local) {
    JObjectRef ref;
    if (local != nullptr) {
        // The global reference comes first: once the local one is deleted, nothing else here would
        // keep the object from being collected.
        ref.object_ = java::detail::NewGlobal(env, local);
        env->DeleteLocalRef(local);
    }
    return ref;
}

JObjectRef JObjectRef::Share(JNIEnv* env, jobject object) {
    JObjectRef ref;
    ref.object_ = java::detail::NewGlobal(env, object);
    return ref;
}

template <class R>
R JObjectRef::Call(std::string_view method) const {
    return Call<R>(method, JArgView{});
}

// Calls with arguments are made in FastCall.cpp.
#define STORE_INSTANTIATE_CALL(R) template R JObjectRef::Call<R>(std::string_view) const;

// The template body is visible in this file only, so each result type has to be instantiated here
// for other files to link.
STORE_FOR_EACH_RESULT_TYPE(STORE_INSTANTIATE_CALL)
#undef STORE_INSTANTIATE_CALL

std::optional<std::string> JObjectRef::GetTextField(std::string_view field) const {
    if (object_ == nullptr) java::detail::NullObject(field);
    JNIEnv* env = java::Env();
    LocalRef<jclass> cls(env, env->GetObjectClass(object_));
    const std::string name(field);
    // The signature must match the declared type exactly: a field declared as Object is not found,
    // even while it holds a String.
    jfieldID id = env->GetFieldID(cls.get(), name.c_str(), "Ljava/lang/String;");
    if (java::detail::NoSuchField(env)) {
        throw JavaError("no text field " + name + " in " +
                        java::detail::ClassNameOf(env, cls.get()));
    }
    if (java::PublicApiCheck()) {
        java::detail::RequirePublicField(env, java::detail::Cache(), cls.get(), id, false,
                                         java::detail::ClassNameOf(env, cls.get()) + "." + name);
    }
    LocalRef<jstring> text(env, static_cast<jstring>(env->GetObjectField(object_, id)));
    if (!text) return std::nullopt;
    return java::detail::FromJavaString(env, text.get());
}

bool JObjectRef::IsSameObject(const JObjectRef& other) const {
    // Two none handles count as the same, a none and an object do not. Two objects need JNI's
    // answer, because separate global references to one object may differ as pointers.
    if (object_ == nullptr || other.object_ == nullptr) return object_ == other.object_;
    return java::Env()->IsSameObject(object_, other.object_) == JNI_TRUE;
}

std::string JObjectRef::ClassName() const {
    if (object_ == nullptr) java::detail::NullObject("its class");
    JNIEnv* env = java::Env();
    LocalRef<jclass> cls(env, env->GetObjectClass(object_));
    return java::detail::ClassNameOf(env, cls.get());
}

}  // namespace store
