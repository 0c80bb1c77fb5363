#include "storelayer/platform/java/TypedListener.h"

#include <mutex>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "storelayer/platform/java/ClassRegistry.h"
#include "storelayer/platform/java/JInterfaceProxy.h"
#include "storelayer/platform/java/JavaError.h"
#include "storelayer/platform/java/JavaExceptions.h"
#include "storelayer/platform/java/JniRuntime.h"
#include "storelayer/platform/java/JniStrings.h"
#include "storelayer/platform/java/LocalRef.h"
#include "storelayer/platform/java/NativeBox.h"
#include "storelayer/platform/java/NativeEntry.h"
#include "storelayer/platform/java/ThreadHandover.h"
#include "storelayer/platform/java/TypedArguments.h"

namespace store::java::detail {

using Kind = JInterfaceProxy::Kind;

namespace {

// What the generated class of an interface offers: its methods in slot order.
struct TypedClass {
    struct Slot {
        std::string name;
        std::vector<Kind> kinds;
    };
    const ClassInfo* cls = nullptr;
    jmethodID create = nullptr;
    std::vector<Slot> slots;
};

}  // namespace

struct TypedTable {
    const TypedClass* typed = nullptr;
    // The bound method of each slot (empty: the proxy binds none), a copy of its binding's:
    // an event reaches it from the box in three loads, not through the proxy's bindings.
    std::vector<TypedInvoke> callOfSlot;
};

namespace {

struct TypedBox : NativeBox {
    TypedBox(std::shared_ptr<JInterfaceProxy> p, std::shared_ptr<const TypedTable> t)
        : proxy(std::move(p)), table(std::move(t)) {}
    std::shared_ptr<JInterfaceProxy> proxy;
    std::shared_ptr<const TypedTable> table;
};

// The work of every typed native: find the bound method of the slot and run it; a C++
// exception becomes a Java exception for the caller. Unbound slots do nothing, as the proxy
// answers void methods it does not bind.
void RunTyped(JNIEnv* jvmEnv, jlong handle, jint slot, const jvalue* values) {
    auto* box = BoxOf<TypedBox>(handle);
    NativeEntry<void>(jvmEnv, box, [&](JNIEnv* env) {
        TakeOverFrom(box->proxy.get());
        const std::vector<TypedInvoke>& calls = box->table->callOfSlot;
        if (slot < 0 || static_cast<std::size_t>(slot) >= calls.size()) return;
        const TypedInvoke& call = calls[static_cast<std::size_t>(slot)];
        if (call) call(*box->proxy, env, values);
    });
}

// The natives of the generated classes, one per shape of widened arguments: J for long,
// D for double, L for an object.
template <char Code>
struct ShapeArgument;
// Each shape letter stands for one member of jvalue.
template <class T, T jvalue::*Member>
struct JvalueMember {
    using Type = T;
    static jvalue Value(T v) {
        jvalue out{};
        out.*Member = v;
        return out;
    }
};
template <>
struct ShapeArgument<'J'> : JvalueMember<jlong, &jvalue::j> {};
template <>
struct ShapeArgument<'D'> : JvalueMember<jdouble, &jvalue::d> {};
template <>
struct ShapeArgument<'L'> : JvalueMember<jobject, &jvalue::l> {};

template <char... Codes>
void JNICALL Dispatch(JNIEnv* env, jobject, jlong handle, jint slot,
                      typename ShapeArgument<Codes>::Type... args) {
    const jvalue values[sizeof...(Codes) + 1] = {ShapeArgument<Codes>::Value(args)..., jvalue{}};
    RunTyped(env, handle, slot, values);
}

// As many arguments as the generator serves.
constexpr std::size_t kMaxShape = 4;

template <char... Codes>
void* DispatchFor(std::string_view rest) {
    if (rest.empty()) return reinterpret_cast<void*>(&Dispatch<Codes...>);
    if constexpr (sizeof...(Codes) < kMaxShape) {
        switch (rest.front()) {
            case 'J':
                return DispatchFor<Codes..., 'J'>(rest.substr(1));
            case 'D':
                return DispatchFor<Codes..., 'D'>(rest.substr(1));
            case 'L':
                return DispatchFor<Codes..., 'L'>(rest.substr(1));
            default:
                break;
        }
    }
    return nullptr;
}

bool KindOfLetter(char letter, Kind& kind) {
    static constexpr std::pair<char, Kind> kLetters[] = {
        {'I', Kind::Int},    {'Z', Kind::Boolean}, {'J', Kind::Long},  {'F', Kind::Float},
        {'D', Kind::Double}, {'T', Kind::Text},    {'O', Kind::Object}};
    for (const auto& [known, itsKind] : kLetters) {
        if (known == letter) {
            kind = itsKind;
            return true;
        }
    }
    return false;
}

char ShapeCode(Kind kind) {
    switch (kind) {
        case Kind::Int:
        case Kind::Boolean:
        case Kind::Long:
            return 'J';
        case Kind::Float:
        case Kind::Double:
            return 'D';
        default:
            return 'L';
    }
}

std::string Descriptor(std::string_view shape) {
    std::string descriptor = "(JI";
    for (char code : shape) descriptor += code == 'L' ? "Ljava/lang/Object;" : std::string(1, code);
    return descriptor + ")V";
}

// The generated class's name for an interface: its simple name after "Typed", '$' as '_'.
std::string TypedClassName(std::string_view interfaceName) {
    const std::size_t dot = interfaceName.rfind('.');
    std::string simple(dot == std::string_view::npos ? interfaceName
                                                     : interfaceName.substr(dot + 1));
    for (char& c : simple) {
        if (c == '$') c = '_';
    }
    return "com.storelayer.bridge.Typed" + simple;
}

std::unique_ptr<TypedClass> LoadTyped(JNIEnv* env, const std::string& interfaceName) {
    const ClassInfo* cls = nullptr;
    try {
        cls = LoadClassInfo(env, TypedClassName(interfaceName));
    } catch (const JavaException& error) {
        if (error.JavaClass() == "java.lang.ClassNotFoundException") return nullptr;
        throw;
    }
    // Another interface of the same simple name: not ours to serve.
    const ClassInfo* iface = LoadClassInfo(env, interfaceName);
    if (!env->IsAssignableFrom(cls->cls, iface->cls)) return nullptr;

    auto typed = std::make_unique<TypedClass>();
    typed->cls = cls;
    typed->create = env->GetStaticMethodID(cls->cls, "create", "(J)Ljava/lang/Object;");
    ThrowIfPending(env);
    const jfieldID slotsField = env->GetStaticFieldID(cls->cls, "SLOTS", "[Ljava/lang/String;");
    ThrowIfPending(env);
    LocalRef<jobjectArray> slots(
        env, static_cast<jobjectArray>(env->GetStaticObjectField(cls->cls, slotsField)));
    ThrowIfPending(env);
    const jsize count = slots ? env->GetArrayLength(slots.get()) : 0;
    std::vector<std::string> shapes;
    for (jsize i = 0; i < count; ++i) {
        LocalRef<jstring> text(env,
                               static_cast<jstring>(env->GetObjectArrayElement(slots.get(), i)));
        ThrowIfPending(env);
        const std::string entry = text ? FromJavaString(env, text.get()) : std::string();
        const std::size_t colon = entry.find(':');
        if (colon == std::string::npos) {
            throw JavaError("malformed slot '" + entry + "' in " + TypedClassName(interfaceName));
        }
        TypedClass::Slot slot;
        slot.name = entry.substr(0, colon);
        std::string shape;
        for (char letter : std::string_view(entry).substr(colon + 1)) {
            Kind kind{};
            if (!KindOfLetter(letter, kind)) {
                throw JavaError("malformed slot '" + entry + "' in " +
                                TypedClassName(interfaceName));
            }
            slot.kinds.push_back(kind);
            shape += ShapeCode(kind);
        }
        if (shape.size() > kMaxShape) {
            throw JavaError("slot '" + entry + "' of " + TypedClassName(interfaceName) +
                            " has more arguments than the bridge serves");
        }
        typed->slots.push_back(std::move(slot));
        bool seen = false;
        for (const std::string& s : shapes) seen = seen || s == shape;
        if (!seen) shapes.push_back(shape);
    }

    std::vector<std::string> descriptors;
    descriptors.reserve(shapes.size());
    std::vector<JNINativeMethod> natives;
    for (const std::string& shape : shapes) descriptors.push_back(Descriptor(shape));
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        natives.push_back({const_cast<char*>("dispatch"), const_cast<char*>(descriptors[i].c_str()),
                           DispatchFor<>(shapes[i])});
    }
    if (env->RegisterNatives(cls->cls, natives.data(), static_cast<jint>(natives.size())) !=
        JNI_OK) {
        ThrowIfPending(env);
        throw JavaError("cannot register the natives of " + TypedClassName(interfaceName));
    }
    return typed;
}

// Generated classes by interface name, loaded and registered once; null for interfaces that
// have none. Records live as long as the process.
const TypedClass* FindTyped(JNIEnv* env, const std::string& interfaceName) {
    static std::mutex mutex;
    static auto* classes = new std::unordered_map<std::string, const TypedClass*>();
    std::lock_guard lock(mutex);
    auto it = classes->find(interfaceName);
    if (it != classes->end()) return it->second;
    const TypedClass* typed = LoadTyped(env, interfaceName).release();
    classes->emplace(interfaceName, typed);
    return typed;
}

// Each slot served by the binding of its name and kinds, as the proxy matches methods. Every
// binding must serve a slot.
std::shared_ptr<const TypedTable> MatchSlots(const TypedClass& typed,
                                             const JInterfaceProxy& proxy) {
    const auto& bindings = proxy.Bindings();
    auto table = std::make_shared<TypedTable>();
    table->typed = &typed;
    std::vector<bool> used(bindings.size(), false);
    for (const TypedClass::Slot& slot : typed.slots) {
        const int chosen = MatchBinding(bindings, slot.name, slot.kinds);
        if (chosen >= 0) used[static_cast<std::size_t>(chosen)] = true;
        table->callOfSlot.push_back(chosen < 0 ? TypedInvoke()
                                               : bindings[static_cast<std::size_t>(chosen)].typed);
    }
    RequireEveryBindingUsed(bindings, used, proxy.InterfaceName());
    return table;
}

}  // namespace

std::optional<std::string> TypedText(JNIEnv* env, jobject text) {
    if (text == nullptr) return std::nullopt;
    return FromJavaString(env, static_cast<jstring>(text));
}

std::shared_ptr<const TypedTable> TypedTableFor(JNIEnv* env, const JInterfaceProxy& proxy) {
    const TypedClass* typed = FindTyped(env, proxy.InterfaceName());
    if (typed == nullptr) return nullptr;
    if (!proxy.SharesBindings()) return MatchSlots(*typed, proxy);
    // The objects of one shared binding table match alike: their slots are matched once, so
    // that making the Java object of each (a listener per ad load) allocates no table.
    static std::mutex mutex;
    static auto* tables = new std::unordered_map<const void*, std::shared_ptr<const TypedTable>>();
    const std::lock_guard lock(mutex);
    auto& table = (*tables)[&proxy.Bindings()];
    if (!table) table = MatchSlots(*typed, proxy);
    return table;
}

std::unique_ptr<NativeBox> NewTypedBox(std::shared_ptr<JInterfaceProxy> proxy,
                                       std::shared_ptr<const TypedTable> table) {
    return std::make_unique<TypedBox>(std::move(proxy), std::move(table));
}

jobject NewTypedObject(JNIEnv* env, const TypedTable& table, jlong handle) {
    return env->CallStaticObjectMethod(table.typed->cls->cls, table.typed->create, handle);
}

}  // namespace store::java::detail
