/*
 * Lets Java call native objects through Java interfaces. JavaObject gives Java an object backed
 * either by a typed table or by a reflective proxy; for the latter, BuildTable matches the
 * interface's methods to the bindings once and keeps the result by jmethodID. Calls on a
 * reflective proxy arrive in InvokeProxyNative, which finds the binding, checks the argument count
 * and runs it; the Proxy...Argument functions then check each argument's kind as it is read. A
 * finished table is not changed again, so calls search it without taking the mutex that guards its
 * making. A call that does not fit ends in a CallMismatch.
 */
#include "storelayer/platform/java/JInterfaceProxy.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cstdint>
#include <iterator>
#include <mutex>
#include <string>
#include <utility>

#include "storelayer/platform/java/JavaError.h"
#include "storelayer/platform/java/JavaExceptions.h"
#include "storelayer/platform/java/JavaPeer.h"
#include "storelayer/platform/java/JavaVM.h"
#include "storelayer/platform/java/JniRuntime.h"
#include "storelayer/platform/java/JniStrings.h"
#include "storelayer/platform/java/LocalRef.h"
#include "storelayer/platform/java/NativeBox.h"
#include "storelayer/platform/java/NativeEntry.h"
#include "storelayer/platform/java/ThreadHandover.h"
#include "storelayer/platform/java/TypedListener.h"

namespace store {

using java::detail::LocalFrame;
using java::detail::LocalRef;
using java::detail::ThrowIfPending;

namespace {

// Parameter kinds as error messages name them: "int, text".
std::string KindsText(const std::vector<JInterfaceProxy::Kind>& kinds) {
    std::string text;
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        text += (i > 0 ? ", " : "");
        text += java::detail::KindName(kinds[i]);
    }
    return text;
}

}  // namespace

// Returns the index of the binding that serves a method with these parameter kinds, or -1. Name
// and parameter count must agree exactly, and among equal candidates the earliest in the list
// wins.
int java::detail::MatchBinding(const std::vector<JInterfaceProxy::Binding>& bindings,
                               std::string_view name,
                               const std::vector<JInterfaceProxy::Kind>& kinds) {
    using Kind = JInterfaceProxy::Kind;
    // The first pass takes exact matches only; the second also lets an Object binding serve a text
    // parameter. With f(Object) at 0 and f(Text) at 1, a method f(String) gets 1 although 0 comes
    // earlier; without the binding at 1, the second pass gives it 0. The reverse does not hold: a
    // Text binding does not serve an Object parameter.
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t b = 0; b < bindings.size(); ++b) {
            const auto& binding = bindings[b];
            if (binding.name != name || binding.parameters.size() != kinds.size()) continue;
            bool fits = true;
            for (std::size_t k = 0; k < kinds.size() && fits; ++k) {
                fits =
                    binding.parameters[k] == kinds[k] ||
                    (pass == 1 && binding.parameters[k] == Kind::Object && kinds[k] == Kind::Text);
            }
            if (fits) return static_cast<int>(b);
        }
    }
    return -1;
}

// Makes a misspelled name or wrong parameter list fail when the table is built, rather than leave
// a callback that is silently not called. It stops at the first unused binding; `used` must be as
// long as `bindings`.
void java::detail::RequireEveryBindingUsed(const std::vector<JInterfaceProxy::Binding>& bindings,
                                           const std::vector<bool>& used,
                                           std::string_view interfaceName) {
    for (std::size_t b = 0; b < bindings.size(); ++b) {
        if (!used[b]) {
            throw JavaError("no method " + bindings[b].name + "(" +
                            KindsText(bindings[b].parameters) + ") in " +
                            std::string(interfaceName));
        }
    }
}

namespace {

std::atomic<std::size_t> liveProxies{0};  // relaxed: read for leak checks only

// Maps the interface's methods, by jmethodID, to the bindings that serve them.
struct DispatchTable {
    jclass iface = nullptr;                                  // global reference
    std::vector<std::pair<jmethodID, std::size_t>> methods;  // sorted by id

    ~DispatchTable() { java::detail::ReleaseGlobal(iface); }

    // A binary search, so `methods` must be sorted with the same std::less, which orders unrelated
    // pointers where a plain < need not. lower_bound gives the first entry not below the key:
    // among ids 10, 20 and 30, the key 25 lands on 30, and the equality test turns that into null.
    // The result points into the table and is good for as long as the table lives.
    const std::size_t* Find(jmethodID id) const {
        auto it = std::lower_bound(
            methods.begin(), methods.end(), id,
            [](const auto& entry, jmethodID key) { return std::less<>{}(entry.first, key); });
        return it != methods.end() && it->first == id ? &it->second : nullptr;
    }
};

// What the handle held by the Java proxy leads back to. It shares ownership of the native object
// and of the table, so both live at least as long as the box.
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
    // Boxed types and arrays count as Object here; String is the one reference type with a kind of
    // its own.
    if (!primitive) {
        kind = name == "java.lang.String" ? Kind::Text : Kind::Object;
        return true;
    }
    // byte, short and char match none of these names and make the function return false, with
    // `kind` left as it was.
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

// Does the reflection once, so that a later call needs a search by id and no comparing of names
// and parameters. Several methods may share one binding: f(String) and f(Object) both map to a
// lone f(Object) binding.
std::shared_ptr<const DispatchTable> BuildTable(
    JNIEnv* env, const std::string& interfaceName,
    const std::vector<JInterfaceProxy::Binding>& bindings) {
    const auto& c = java::detail::Cache();
    auto table = std::make_shared<DispatchTable>();
    // Stored in the table at once, so that its destructor releases the reference if a later step
    // throws.
    table->iface = java::detail::NewGlobalAs(env, java::detail::LoadClass(env, interfaceName));
    std::vector<bool> used(bindings.size(), false);

    LocalFrame frame(env, 4);
    // getMethods also lists what the interface inherits from its superinterfaces, so a binding may
    // name such a method.
    auto methods =
        static_cast<jobjectArray>(env->CallObjectMethod(table->iface, c.classGetMethods));
    ThrowIfPending(env);
    const jsize count = env->GetArrayLength(methods);
    for (jsize m = 0; m < count; ++m) {
        // A fresh frame for each method keeps local references from piling up over a large
        // interface.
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
        // A method with a parameter no binding can take is passed over, not refused; if a binding
        // was meant for it, the check after the loop reports that binding as unused.
        if (!mappable) continue;
        const int chosen = java::detail::MatchBinding(bindings, name, kinds);
        if (chosen < 0) continue;
        used[static_cast<std::size_t>(chosen)] = true;
        // The id is what ties this method to later calls: BindingFor derives it the same way from
        // the Method object Java passes in.
        table->methods.emplace_back(env->FromReflectedMethod(method),
                                    static_cast<std::size_t>(chosen));
    }
    java::detail::RequireEveryBindingUsed(bindings, used, interfaceName);
    // Find's binary search relies on this order, so entries must not be added after it.
    std::sort(table->methods.begin(), table->methods.end(),
              [](const auto& a, const auto& b) { return std::less<>{}(a.first, b.first); });
    return table;
}

}  // namespace

struct JInterfaceProxy::JavaSide {
    std::mutex mutex;  // guards the table
    std::shared_ptr<const DispatchTable> table;
    std::shared_ptr<const java::detail::TypedTable> typedTable;  // guarded by the mutex too
    // Declared last and therefore destroyed first, before the tables its Java object was made
    // with.
    java::detail::JavaPeer peer;
};

JInterfaceProxy::JInterfaceProxy(std::string interfaceName) : ownName_(std::move(interfaceName)) {
    liveProxies.fetch_add(1, std::memory_order_relaxed);
}

// Keeps the addresses of the name and the bindings and copies neither, so the table must outlive
// the proxy.
JInterfaceProxy::JInterfaceProxy(const BindingTable& table)
    : interfaceName_(&table.interfaceName), bindings_(&table.bindings) {
    liveProxies.fetch_add(1, std::memory_order_relaxed);
}

JInterfaceProxy::~JInterfaceProxy() {
    javaSide_.reset();  // its Java peer reference goes first
    liveProxies.fetch_sub(1, std::memory_order_relaxed);
}

std::size_t JInterfaceProxy::LiveCount() {
    return liveProxies.load(std::memory_order_relaxed);
}

// The proxy must already be owned by a shared_ptr, because the boxes made below take
// shared_from_this().
JObjectRef JInterfaceProxy::JavaObject() {
    JNIEnv* env = java::Env();
    const auto& c = java::detail::Cache();
    std::shared_ptr<const DispatchTable> table;
    std::shared_ptr<const java::detail::TypedTable> typed;
    // Made when Java first asks for the object (often on another thread than the one that
    // made the native one), not with every native object.
    std::call_once(javaSideMade_, [this] { javaSide_ = std::make_unique<JavaSide>(); });
    {
        // The lock is held while a table is built, so two threads asking at once do not both build
        // one. The tables are then copied out as shared pointers, and the Java object is made
        // after the lock is released.
        std::lock_guard lock(javaSide_->mutex);
        if (preferTyped_ && !javaSide_->typedTable) {
            // When this yields no table, the reflective one below serves instead, and the next
            // call asks again.
            javaSide_->typedTable = java::detail::TypedTableFor(env, *this);
        }
        typed = javaSide_->typedTable;
        if (!typed && !javaSide_->table) {
            javaSide_->table = BuildTable(env, *interfaceName_, *bindings_);
        }
        table = javaSide_->table;
    }
    if (typed) {
        return javaSide_->peer.Get(
            env, this, [&] { return java::detail::NewTypedBox(shared_from_this(), typed); },
            [&](jlong handle) { return java::detail::NewTypedObject(env, *typed, handle); });
    }
    return javaSide_->peer.Get(
        env, this, [&] { return std::make_unique<ProxyBox>(shared_from_this(), table); },
        [&](jlong handle) {
            return env->CallStaticObjectMethod(c.handlerClass, c.createProxy, table->iface, handle);
        });
}

namespace java::detail {

// Argument kinds as NativeInvocationHandler.invoke reports them, four bits per argument.
enum class JavaArgKind : std::uint8_t { Null, Int, Boolean, Long, Float, Double, String, Other };

// Belongs to one running call: `env` is tied to the calling thread and `args` is that call's local
// reference, so a binding that needs an argument later must read it before it returns.
struct ProxyArguments {
    JNIEnv* env = nullptr;
    jobjectArray args = nullptr;  // the Java arguments, for the reference ones
    jlong kinds = 0;
    std::array<jlong, JInterfaceProxy::kMaxParameters> values{};  // the primitive ones

    JavaArgKind KindAt(std::size_t index) const {
        // The lowest four bits belong to argument 0. With kinds 0x61, index 0 gives 1 (Int) and
        // index 1 gives 6 (String). The unsigned cast makes the shift bring in zeros, and 64 bits
        // have room for indexes 0 to 15.
        return static_cast<JavaArgKind>((static_cast<std::uint64_t>(kinds) >> (4 * index)) & 0xF);
    }
};

namespace {

std::string Signature(const JInterfaceProxy& proxy, const JInterfaceProxy::Binding& binding) {
    return binding.name + "(" + KindsText(binding.parameters) + ") of " + proxy.InterfaceName();
}

// The binding that serves `method`: null for a method of the interface that no binding serves
// (Java answers its default value); a CallMismatch for a method of another type.
const JInterfaceProxy::Binding* BindingFor(JNIEnv* env, const ProxyBox& box, jobject method) {
    if (method == nullptr) throw CallMismatch("no method given");
    // The table is tried first, so a bound method costs no reflective calls here; the rest tells
    // an unbound method from a foreign one.
    const std::size_t* index = box.table->Find(env->FromReflectedMethod(method));
    if (index != nullptr) return &box.proxy->Bindings()[*index];
    const JniCache& c = Cache();
    LocalRef<jclass> declaring(
        env, static_cast<jclass>(env->CallObjectMethod(method, c.memberGetDeclaringClass)));
    ThrowIfPending(env);
    // True when the method is declared by the interface itself or by a type it extends. JNI also
    // counts an interface as assignable to java.lang.Object, so Object's methods end here with
    // null and not with a mismatch.
    if (env->IsAssignableFrom(box.table->iface, declaring.get())) return nullptr;
    LocalRef<jstring> name(env,
                           static_cast<jstring>(env->CallObjectMethod(method, c.methodGetName)));
    ThrowIfPending(env);
    throw CallMismatch(ClassNameOf(env, declaring.get()) + "." + FromJavaString(env, name.get()) +
                       " is not a method of " + box.proxy->InterfaceName());
}

}  // namespace

jobject JNICALL InvokeProxyNative(JNIEnv* jvmEnv, jobject, jlong handle, jobject method,
                                  jobjectArray args, jint count, jlong kinds, jlongArray values) {
    auto* box = BoxOf<ProxyBox>(handle);
    // The work runs inside NativeEntry because much of it can throw, and a C++ exception must not
    // unwind into the JVM's frames.
    return NativeEntry<jobject>(jvmEnv, box, [&](JNIEnv* env) -> jobject {
        TakeOverFrom(box->proxy.get());
        JInterfaceProxy& proxy = *box->proxy;
        const JInterfaceProxy::Binding* binding = BindingFor(env, *box, method);
        if (binding == nullptr) return nullptr;  // not bound: Java answers the default value
        const std::size_t expected = binding->parameters.size();
        // The sign is tested before the cast, which would turn -1 into a huge size. This comes
        // before any argument is read, since `count` sets how many values are copied below and
        // bindings index arguments by position.
        if (count < 0 || static_cast<std::size_t>(count) != expected) {
            throw CallMismatch(Signature(proxy, *binding) + " called with " +
                               std::to_string(count) + " argument" + (count == 1 ? "" : "s") +
                               ", not " + std::to_string(expected));
        }
        ProxyArguments arguments;
        arguments.env = env;
        arguments.args = args;
        arguments.kinds = kinds;
        // With no values array the primitive slots stay zero.
        if (values != nullptr && count > 0) {
            env->GetLongArrayRegion(values, 0, count, arguments.values.data());
            ThrowIfPending(env);
        }
        try {
            binding->invoke(proxy, arguments);
        } catch (const CallMismatch& mismatch) {
            // The inner message knows just the argument's position, so the method is put in front,
            // as in "f(int) of X: argument 0 is null, not an int".
            throw CallMismatch(Signature(proxy, *binding) + ": " + mismatch.what());
        }
        // `invoke` hands back no result here, so a bound call answers null just as an unbound one
        // does.
        return nullptr;
    });
}

namespace {

// Element `index` of the Java arguments, whose count the dispatcher has checked.
LocalRef<jobject> Element(const ProxyArguments& a, std::size_t index) {
    LocalRef<jobject> element(a.env,
                              a.env->GetObjectArrayElement(a.args, static_cast<jsize>(index)));
    // An index beyond the Java array's end leaves an exception pending, which must be dealt with
    // before the next JNI call.
    ThrowIfPending(a.env);
    return element;
}

[[noreturn]] void WrongArgument(const ProxyArguments& a, std::size_t index, const char* kind) {
    // Indexed by JavaArgKind, so the order must follow that enum from Null to String. Boolean is 2
    // and picks the third text. Other, at 7, falls past the end, and the element's actual class is
    // named instead.
    static constexpr const char* kGiven[] = {
        "null",
        "a java.lang.Integer",
        "a java.lang.Boolean",
        "a java.lang.Long",
        "a java.lang.Float",
        "a java.lang.Double",
        "a java.lang.String",
    };
    const auto given = static_cast<std::size_t>(a.KindAt(index));
    std::string text;
    if (given < std::size(kGiven)) {
        text = kGiven[given];
    } else {
        auto element = Element(a, index);
        LocalRef<jclass> cls(a.env, a.env->GetObjectClass(element.get()));
        text = "a " + ClassNameOf(a.env, cls.get());
    }
    throw CallMismatch("argument " + std::to_string(index) + " is " + text + ", not " + kind);
}

// A primitive parameter arrives boxed in exactly its own box class (all of them final), and
// never as null; anything else is a call that does not fit.
jlong Primitive(const ProxyArguments& a, std::size_t index, JavaArgKind kind, const char* name) {
    // There is no widening: an Integer given for a long parameter is refused, although its value
    // would fit.
    if (a.KindAt(index) != kind) WrongArgument(a, index, name);
    return a.values[index];
}

}  // namespace

std::int32_t ProxyIntArgument(const ProxyArguments& a, std::size_t index) {
    return static_cast<std::int32_t>(Primitive(a, index, JavaArgKind::Int, "an int"));
}

bool ProxyBooleanArgument(const ProxyArguments& a, std::size_t index) {
    return Primitive(a, index, JavaArgKind::Boolean, "a boolean") != 0;
}

std::int64_t ProxyLongArgument(const ProxyArguments& a, std::size_t index) {
    return static_cast<std::int64_t>(Primitive(a, index, JavaArgKind::Long, "a long"));
}

float ProxyFloatArgument(const ProxyArguments& a, std::size_t index) {
    // The value holds the float's bits, not its number: 1.0f arrives as 0x3F800000. Narrowing to
    // 32 bits first drops the upper half, so a negative float whose bits were sign-extended still
    // comes out right.
    const auto bits =
        static_cast<std::uint32_t>(Primitive(a, index, JavaArgKind::Float, "a float"));
    return std::bit_cast<float>(bits);
}

double ProxyDoubleArgument(const ProxyArguments& a, std::size_t index) {
    return std::bit_cast<double>(Primitive(a, index, JavaArgKind::Double, "a double"));
}

std::optional<std::string> ProxyTextArgument(const ProxyArguments& a, std::size_t index) {
    const JavaArgKind kind = a.KindAt(index);
    // A Java null becomes nullopt, which a binding can tell apart from an empty string.
    if (kind == JavaArgKind::Null) return std::nullopt;
    if (kind != JavaArgKind::String) WrongArgument(a, index, "a java.lang.String");
    auto element = Element(a, index);
    // Checked again on the element itself: the caller may have changed its array since.
    if (element && !a.env->IsInstanceOf(element.get(), Cache().stringClass)) {
        throw CallMismatch("argument " + std::to_string(index) + " changed while the call ran");
    }
    // The element was a String when the kinds were taken but has been replaced by null since; it
    // is treated as a null argument.
    if (!element) return std::nullopt;
    return FromJavaString(a.env, static_cast<jstring>(element.get()));
}

JObjectRef ProxyObjectArgument(const ProxyArguments& a, std::size_t index) {
    if (a.KindAt(index) == JavaArgKind::Null) return JObjectRef();
    // Takes boxed values and strings too, as MatchBinding may give an Object binding a String
    // parameter. release() ends the LocalRef's ownership, so that its destructor does not delete
    // the reference handed to FromLocal.
    return JObjectRef::FromLocal(a.env, Element(a, index).release());
}

}  // namespace java::detail
}  // namespace store
