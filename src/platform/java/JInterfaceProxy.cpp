/*
 * Lets a C++ object stand behind a Java interface. JavaObject returns the object's Java
 * counterpart, making one when none is alive: a typed object if preferred and available, otherwise
 * a reflective proxy whose handle points to a ProxyBox. A call on the reflective proxy enters
 * InvokeProxyNative, which finds the binding in the DispatchTable and invokes it, while the
 * Proxy...Argument functions unpack boxed arguments. The box holds the native object strongly and
 * the native object holds its Java side weakly, so the two form no cycle. Bindings must be
 * complete before the first JavaObject call, because the table stores their indices.
 */
#include "platform/java/JInterfaceProxy.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <utility>

#include "platform/java/JavaError.h"
#include "platform/java/JavaExceptions.h"
#include "platform/java/JavaVM.h"
#include "platform/java/JniRuntime.h"
#include "platform/java/JniStrings.h"
#include "platform/java/LocalRef.h"
#include "platform/java/NativeBox.h"
#include "platform/java/ThreadHandover.h"

namespace store {

using java::detail::LocalFrame;
using java::detail::LocalRef;
using java::detail::ThrowIfPending;

namespace {

// Atomic because proxies may be created and destroyed on different threads.
std::atomic<std::size_t> liveProxies{0};

// Maps the interface's methods, by jmethodID, to the bindings that serve them.
struct DispatchTable {
    jclass iface = nullptr;                                  // global reference
    std::vector<std::pair<jmethodID, std::size_t>> methods;  // sorted by id

    ~DispatchTable() { java::detail::ReleaseGlobal(iface); }

    // Binary search over the sorted ids. Returns the index into the bindings, or null for a method
    // nobody bound; the pointer is valid as long as the table.
    const std::size_t* Find(jmethodID id) const {
        auto it = std::lower_bound(
            methods.begin(), methods.end(), id,
            [](const auto& entry, jmethodID key) { return std::less<>{}(entry.first, key); });
        return it != methods.end() && it->first == id ? &it->second : nullptr;
    }
};

// What the handle in a reflective Java proxy points to. Its shared pointers keep the native object
// and the table alive while Java can still call, even after native code has dropped its own
// references.
struct ProxyBox : java::detail::NativeBox {
    ProxyBox(std::shared_ptr<JInterfaceProxy> p, std::shared_ptr<const DispatchTable> t)
        : proxy(std::move(p)), table(std::move(t)) {}
    std::shared_ptr<JInterfaceProxy> proxy;
    std::shared_ptr<const DispatchTable> table;
};

using Kind = JInterfaceProxy::Kind;

// The kind a Java parameter type arrives as; false for types no binding can take.
bool JavaKind(JNIEnv* env, jclass type, Kind& kind) {
    const auto& c = java::detail::Cache();
    const std::string name = java::detail::ClassNameOf(env, type);
    const bool primitive = env->CallBooleanMethod(type, c.classIsPrimitive) == JNI_TRUE;
    ThrowIfPending(env);
    // Every reference type but String counts as Object, boxed types such as Integer included. Of
    // the primitives, byte, char and short have no kind and end in false.
    if (!primitive) {
        kind = name == "java.lang.String" ? Kind::Text : Kind::Object;
        return true;
    }
    if (name == "int")
        kind = Kind::Int;
    else if (name == "boolean")
        kind = Kind::Boolean;
    else if (name == "long")
        kind = Kind::Long;
    else if (name == "float")
        kind = Kind::Float;
    else if (name == "double")
        kind = Kind::Double;
    else
        return false;
    return true;
}

std::string KindsText(const std::vector<Kind>& kinds) {
    // Indexed by the enumerator's value, so the order has to follow Kind. Int and Text give "int,
    // text".
    static constexpr const char* kNames[] = {"int",    "boolean", "long",  "float",
                                             "double", "text",    "object"};
    std::string text;
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        text += (i > 0 ? ", " : "");
        text += kNames[static_cast<int>(kinds[i])];
    }
    return text;
}

std::shared_ptr<const DispatchTable> BuildTable(
    JNIEnv* env, const std::string& interfaceName,
    const std::vector<JInterfaceProxy::Binding>& bindings) {
    const auto& c = java::detail::Cache();
    auto table = std::make_shared<DispatchTable>();
    table->iface =
        static_cast<jclass>(env->NewGlobalRef(java::detail::LoadClass(env, interfaceName)));
    // Marks the bindings that matched some interface method, for the check at the end.
    std::vector<bool> used(bindings.size(), false);

    LocalFrame frame(env, 4);
    auto methods =
        static_cast<jobjectArray>(env->CallObjectMethod(table->iface, c.classGetMethods));
    ThrowIfPending(env);
    const jsize count = env->GetArrayLength(methods);
    for (jsize m = 0; m < count; ++m) {
        // One frame per method, so local references do not pile up over a large interface.
        LocalFrame inner(env, 16);
        jobject method = env->GetObjectArrayElement(methods, m);
        auto jname = static_cast<jstring>(env->CallObjectMethod(method, c.methodGetName));
        ThrowIfPending(env);
        const std::string name = java::detail::FromJavaString(env, jname);
        auto params =
            static_cast<jobjectArray>(env->CallObjectMethod(method, c.methodGetParameterTypes));
        ThrowIfPending(env);
        const jsize arity = env->GetArrayLength(params);
        std::vector<Kind> kinds;
        bool mappable = true;
        for (jsize p = 0; p < arity && mappable; ++p) {
            LocalRef<jclass> type(env, static_cast<jclass>(env->GetObjectArrayElement(params, p)));
            Kind kind{};
            mappable = JavaKind(env, type.get(), kind);
            kinds.push_back(kind);
        }
        // The method stays out of the table, so a Java call to it is treated as unbound.
        if (!mappable) continue;
        // An exact match first; a JObjectRef parameter also takes a String.
        std::size_t chosen = bindings.size();
        // Two passes keep the exact match ahead of the looser one whatever the binding order. For
        // foo(String), pass 0 takes a text binding of foo if there is one; only otherwise does
        // pass 1 accept foo(JObjectRef). One binding can serve several overloads, as foo(String)
        // and foo(Object) may both end at the same index.
        for (int pass = 0; pass < 2 && chosen == bindings.size(); ++pass) {
            for (std::size_t b = 0; b < bindings.size(); ++b) {
                const auto& binding = bindings[b];
                if (binding.name != name || binding.parameters.size() != kinds.size()) continue;
                bool fits = true;
                for (std::size_t k = 0; k < kinds.size() && fits; ++k) {
                    fits = binding.parameters[k] == kinds[k] ||
                           (pass == 1 && binding.parameters[k] == Kind::Object &&
                            kinds[k] == Kind::Text);
                }
                if (fits) {
                    chosen = b;
                    break;
                }
            }
        }
        if (chosen == bindings.size()) continue;
        used[chosen] = true;
        table->methods.emplace_back(env->FromReflectedMethod(method), chosen);
    }
    for (std::size_t b = 0; b < bindings.size(); ++b) {
        // An interface method may go unbound, but a binding without a method is an error: it would
        // never be called, so a misspelled name or wrong parameter type fails here instead of
        // staying silent.
        if (!used[b]) {
            throw JavaError("no method " + bindings[b].name + "(" +
                            KindsText(bindings[b].parameters) + ") in " + interfaceName);
        }
    }
    // Find needs this order and the same comparison. std::less orders unrelated pointers
    // consistently, which a plain < does not promise.
    std::sort(table->methods.begin(), table->methods.end(),
              [](const auto& a, const auto& b) { return std::less<>{}(a.first, b.first); });
    return table;
}

}  // namespace

// The Java-facing state of one proxy. JavaObject reads and fills it under the mutex.
struct JInterfaceProxy::JavaSide {
    std::mutex mutex;
    jweak weak = nullptr;
    std::shared_ptr<const DispatchTable> table;
    std::shared_ptr<const java::detail::TypedTable> typedTable;
};

// Touches no Java class; a wrong interface name shows only when JavaObject needs the class.
JInterfaceProxy::JInterfaceProxy(std::string interfaceName)
    : interfaceName_(std::move(interfaceName)), javaSide_(std::make_unique<JavaSide>()) {
    ++liveProxies;
}

// Runs on whichever thread drops the last reference, which can be the one deleting a ProxyBox for
// Java.
JInterfaceProxy::~JInterfaceProxy() {
    java::detail::ReleaseWeak(javaSide_->weak);
    --liveProxies;
}

std::size_t JInterfaceProxy::LiveCount() {
    return liveProxies.load();
}

JObjectRef JInterfaceProxy::JavaObject() {
    JNIEnv* env = java::Env();
    const auto& c = java::detail::Cache();
    // Held through the whole creation, so two threads asking at once get the same Java object
    // rather than one each.
    std::lock_guard lock(javaSide_->mutex);
    // Java threads calling the proxy get it from Java, after this thread handed it over.
    java::detail::HandOverFrom(this);
    if (jobject alive = java::detail::LocalFromWeak(env, javaSide_->weak))
        return JObjectRef::FromLocal(env, alive);
    if (preferTyped_) {
        // Needs the proxy to be owned by a shared_ptr, as shared_from_this throws bad_weak_ptr
        // otherwise. A null result falls through to the reflective proxy.
        if (jobject typed =
                java::detail::NewTypedObject(env, shared_from_this(), javaSide_->typedTable)) {
            javaSide_->weak = env->NewWeakGlobalRef(typed);
            return JObjectRef::FromLocal(env, typed);
        }
    }
    // Built once and kept, so a new Java object made after the old one was collected reuses it. If
    // building throws, the field stays null and the next call tries again.
    if (!javaSide_->table) javaSide_->table = BuildTable(env, interfaceName_, bindings_);
    auto box = std::make_unique<ProxyBox>(shared_from_this(), javaSide_->table);
    java::detail::HandOverFrom(box.get());
    jobject object = env->CallStaticObjectMethod(
        c.handlerClass, c.createProxy, javaSide_->table->iface, reinterpret_cast<jlong>(box.get()));
    // Until this check passes the unique_ptr still owns the box, so a failed creation frees it.
    ThrowIfPending(env);
    box.release();  // owned by the Java object now; its cleaner deletes it
    javaSide_->weak = env->NewWeakGlobalRef(object);
    return JObjectRef::FromLocal(env, object);
}

namespace java::detail {

// Entry point for calls on a reflective proxy. `handle` is the ProxyBox address given to
// createProxy, and the reflected method is turned back into the jmethodID the table is keyed by.
jobject JNICALL InvokeProxyNative(JNIEnv* env, jobject, jlong handle, jobject method,
                                  jobjectArray args) {
    auto* box = reinterpret_cast<ProxyBox*>(handle);
    TakeOverFrom(box);
    TakeOverFrom(box->proxy.get());
    EnterFromJava();
    const ReturnToJava leave(box);
    const std::size_t* binding = box->table->Find(env->FromReflectedMethod(method));
    if (binding == nullptr) return nullptr;  // not bound: Java answers the default value
    // A C++ exception must not unwind through the JVM's frames, so it is raised as a Java
    // exception for the caller instead.
    try {
        JInterfaceProxy& proxy = *box->proxy;
        proxy.Bindings()[*binding].invoke(proxy, env, args);
    } catch (const std::exception& error) {
        ThrowToJava(env, error);
    } catch (...) {
        ThrowToJava(env, "unknown C++ exception");
    }
    return nullptr;
}

namespace {

// Element `index` as a local reference; a missing array or element is null.
LocalRef<jobject> Element(JNIEnv* env, jobjectArray args, jsize index) {
    // Java's reflective proxies pass a null array for a method without parameters, and
    // GetObjectArrayElement must not be given one.
    return LocalRef<jobject>(env,
                             args == nullptr ? nullptr : env->GetObjectArrayElement(args, index));
}

// A boxed argument's value; the box's class is exact, since bindings match the interface's
// parameter types exactly (an int parameter always arrives as an Integer).
template <class T, class Read>
T Unboxed(JNIEnv* env, jobjectArray args, jsize index, Read read) {
    auto element = Element(env, args, index);
    // A null box yields zero or false instead of reading a field of a null object.
    if (!element) return T{};
    return read(element.get(), Cache());
}

}  // namespace

std::int32_t ProxyIntArgument(JNIEnv* env, jobjectArray args, jsize index) {
    return Unboxed<std::int32_t>(env, args, index, [&](jobject o, const JniCache& c) {
        // Reads the value field directly, so no Java method runs that could throw: an Integer of 7
        // gives 7.
        return env->GetIntField(o, c.integerValue);
    });
}

bool ProxyBooleanArgument(JNIEnv* env, jobjectArray args, jsize index) {
    return Unboxed<bool>(env, args, index, [&](jobject o, const JniCache& c) {
        return env->GetBooleanField(o, c.booleanValue) == JNI_TRUE;
    });
}

std::int64_t ProxyLongArgument(JNIEnv* env, jobjectArray args, jsize index) {
    return Unboxed<std::int64_t>(env, args, index, [&](jobject o, const JniCache& c) {
        return static_cast<std::int64_t>(env->GetLongField(o, c.longValue));
    });
}

float ProxyFloatArgument(JNIEnv* env, jobjectArray args, jsize index) {
    return Unboxed<float>(env, args, index, [&](jobject o, const JniCache& c) {
        return env->GetFloatField(o, c.floatValue);
    });
}

double ProxyDoubleArgument(JNIEnv* env, jobjectArray args, jsize index) {
    return Unboxed<double>(env, args, index, [&](jobject o, const JniCache& c) {
        return env->GetDoubleField(o, c.doubleValue);
    });
}

std::optional<std::string> ProxyTextArgument(JNIEnv* env, jobjectArray args, jsize index) {
    auto element = Element(env, args, index);
    // Keeps null apart from an empty string, leaving the choice to the bound method.
    if (!element) return std::nullopt;
    // The cast holds because a text binding is matched only to a parameter declared as String.
    return FromJavaString(env, static_cast<jstring>(element.get()));
}

JObjectRef ProxyObjectArgument(JNIEnv* env, jobjectArray args, jsize index) {
    // release() passes the local reference on to the JObjectRef, so it is not also freed by the
    // temporary.
    return JObjectRef::FromLocal(env, Element(env, args, index).release());
}

}  // namespace java::detail
}  // namespace store
