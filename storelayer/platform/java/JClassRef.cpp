/*
 * Implements an owned handle to a Java class as three fields that are filled and cleared together:
 * a global reference, the name used in error texts, and a pointer to the bridge's record of the
 * class. A copy makes a global reference of its own but shares the record, which is not freed
 * here. Static calls and construction go through the record, while static field reads go to JNI
 * with the global reference. These operations first test that reference, so an empty or reset
 * handle ends in a JavaError instead of a JNI call on a null class.
 */
#include "storelayer/platform/java/JClassRef.h"

#include <string>
#include <utility>

#include "storelayer/platform/java/CallTypes.h"
#include "storelayer/platform/java/ClassRegistry.h"
#include "storelayer/platform/java/FastCall.h"
#include "storelayer/platform/java/JArg.h"
#include "storelayer/platform/java/JObjectRef.h"
#include "storelayer/platform/java/JavaError.h"
#include "storelayer/platform/java/JavaExceptions.h"
#include "storelayer/platform/java/JavaVM.h"
#include "storelayer/platform/java/JniRuntime.h"
#include "storelayer/platform/java/JniStrings.h"
#include "storelayer/platform/java/LocalRef.h"
#include "storelayer/platform/java/PublicApi.h"

namespace store {

using java::detail::LocalRef;

namespace {

constexpr jint kStaticModifier = 0x0008;

[[noreturn]] void NoClass(std::string_view what) {
    throw JavaError("no Java class: cannot use " + std::string(what));
}

}  // namespace

JClassRef::JClassRef(std::string_view dottedName) : name_(dottedName) {
    JNIEnv* env = java::Env();
    // The record comes first because the handle's own global reference is made from the class it
    // holds.
    info_ = java::detail::LoadClassInfo(env, dottedName);
    class_ = java::detail::NewGlobalAs(env, info_->cls);
}

JClassRef JClassRef::FromClassObject(const JObjectRef& classObject) {
    if (classObject.IsNone()) throw JavaError("null Java object: not a class");
    JNIEnv* env = java::Env();
    const auto& c = java::detail::Cache();
    if (!env->IsInstanceOf(classObject.Get(), c.classClass)) {
        throw JavaError("a " + classObject.ClassName() + " is not a java.lang.Class");
    }
    // A java.lang.Class object is itself what JNI calls a jclass, so once the instance test has
    // passed the cast is enough and nothing is loaded by name.
    const auto cls = static_cast<jclass>(classObject.Get());
    JClassRef ref;
    ref.info_ = java::detail::InternClass(env, cls);
    ref.name_ = java::detail::ClassNameOf(env, cls);
    ref.class_ = java::detail::NewGlobalAs(env, cls);
    return ref;
}

JClassRef::JClassRef(const JClassRef& other)
    : class_(java::detail::CopyGlobalAs(other.class_)), name_(other.name_), info_(other.info_) {}

JClassRef::JClassRef(JClassRef&& other) noexcept
    : class_(std::exchange(other.class_, nullptr)),
      name_(std::move(other.name_)),
      info_(std::exchange(other.info_, nullptr)) {}

JClassRef& JClassRef::operator=(const JClassRef& other) {
    if (this != &other) {
        // Copied before Reset, so that a copy that throws leaves this handle as it was.
        jclass copy = java::detail::CopyGlobalAs(other.class_);
        Reset();
        class_ = copy;
        name_ = other.name_;
        info_ = other.info_;
    }
    return *this;
}

JClassRef& JClassRef::operator=(JClassRef&& other) noexcept {
    // Without this test a self-move would release the reference it is about to take over.
    if (this != &other) {
        Reset();
        class_ = std::exchange(other.class_, nullptr);
        name_ = std::move(other.name_);
        info_ = std::exchange(other.info_, nullptr);
    }
    return *this;
}

JClassRef::~JClassRef() {
    Reset();
}

void JClassRef::Reset() noexcept {
    java::detail::ReleaseGlobal(std::exchange(class_, nullptr));
    name_.clear();
    info_ = nullptr;
}

template <class R>
R JClassRef::CallStatic(std::string_view method) const {
    return CallStatic<R>(method, JArgView{});
}

template <class R>
R JClassRef::CallStatic(std::string_view method, JArgView args) const {
    // This test covers info_ too, which is dereferenced below: the two are set and cleared
    // together.
    if (class_ == nullptr) NoClass(method);
    JNIEnv* env = java::Env();
    return java::detail::CallStaticByName<R>(env, *info_, method, args);
}

// The template bodies are in this source file, so a result type has to be instantiated here; one
// left out of the list would compile at the call site and then fail to link.
#define STORE_INSTANTIATE_CALL(R)                                \
    template R JClassRef::CallStatic<R>(std::string_view) const; \
    template R JClassRef::CallStatic<R>(std::string_view, JArgView) const;

STORE_FOR_EACH_RESULT_TYPE(STORE_INSTANTIATE_CALL)
#undef STORE_INSTANTIATE_CALL

std::int32_t JClassRef::GetStaticInt(std::string_view field) const {
    if (class_ == nullptr) NoClass(field);
    JNIEnv* env = java::Env();
    const std::string name(field);
    // The signature "I" makes the type part of the lookup: a static long of the same name is not
    // found and is reported as a missing int field.
    jfieldID id = env->GetStaticFieldID(class_, name.c_str(), "I");
    if (java::detail::NoSuchField(env)) {
        throw JavaError("no static int field " + name + " in " + name_);
    }
    // JNI ignores Java access rules and finds private fields as well, so being public needs a test
    // of its own.
    if (java::PublicApiCheck()) {
        java::detail::RequirePublicField(env, java::detail::Cache(), class_, id, true,
                                         name_ + "." + name);
    }
    return env->GetStaticIntField(class_, id);
}

JObjectRef JClassRef::GetStaticObject(std::string_view field) const {
    if (class_ == nullptr) NoClass(field);
    JNIEnv* env = java::Env();
    const auto& c = java::detail::Cache();
    const std::string name(field);
    // The field's type is not known here: find it through reflection.
    LocalRef<jstring> jname(env, java::detail::ToJavaString(env, name));
    LocalRef<jobject> reflected(env, env->CallObjectMethod(class_, c.classGetField, jname.get()));
    if (java::detail::NoSuchField(env)) {
        throw JavaError("no public field " + name + " in " + name_);
    }
    java::detail::RequirePublicMember(env, c, reflected.get(), name_ + "." + name);
    const jint modifiers = env->CallIntMethod(reflected.get(), c.fieldGetModifiers);
    java::detail::ThrowIfPending(env);
    LocalRef<jclass> type(
        env, static_cast<jclass>(env->CallObjectMethod(reflected.get(), c.fieldGetType)));
    java::detail::ThrowIfPending(env);
    const bool primitive = env->CallBooleanMethod(type.get(), c.classIsPrimitive) == JNI_TRUE;
    java::detail::ThrowIfPending(env);
    // A field declared public static final int has modifiers 0x0019; the static bit is set, but
    // its primitive type still refuses it, because GetStaticObjectField may read reference fields
    // only.
    if ((modifiers & kStaticModifier) == 0 || primitive) {
        throw JavaError("no static object field " + name + " in " + name_);
    }
    jfieldID id = env->FromReflectedField(reflected.get());
    java::detail::ThrowIfPending(env);  // the class initializer runs here and may fail
    return JObjectRef::FromLocal(env, env->GetStaticObjectField(class_, id));
}

JObjectRef JClassRef::New() const {
    return New(JArgView{});
}

JObjectRef JClassRef::New(JArgView args) const {
    // "<init>" is the JVM's name for a constructor and stands in the error text for a method name.
    if (class_ == nullptr) NoClass("<init>");
    JNIEnv* env = java::Env();
    return java::detail::NewByName(env, *info_, args);
}

}  // namespace store
