#pragma once

#include <jni.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "storelayer/platform/java/JObjectRef.h"
#include "storelayer/platform/java/Kinds.h"

namespace store {

namespace java::detail {
struct ProxyArguments;  // the arguments of one Java call on a proxy
}

// Base of native objects that implement a Java interface named at run time. A subclass binds
// its methods by Java name in its constructor; each Java call on the interface object runs the
// bound method of that name and parameter kinds synchronously on the calling Java thread.
// Parameter kinds: std::int32_t, bool, std::int64_t, float, double, std::optional<std::string>
// (none for null) and JObjectRef (none for null). equals, hashCode and toString are answered
// by the bridge; methods not bound answer 0, false or null. A C++ exception thrown by a bound
// method is rethrown to the Java caller as com.storelayer.bridge.NativeException. A call that
// does not fit its method (reaching the invocation handler directly with too few or too many
// arguments, a box of another class, a non-String for text, a method of another interface)
// is thrown back as java.lang.IllegalArgumentException; the bound method does not run.
//
// Always owned by std::shared_ptr. Once passed to Java, the Java object keeps the native one
// alive until the Java side has collected it.
class JInterfaceProxy : public std::enable_shared_from_this<JInterfaceProxy> {
  public:
    explicit JInterfaceProxy(std::string interfaceName);
    virtual ~JInterfaceProxy();
    JInterfaceProxy(const JInterfaceProxy&) = delete;
    JInterfaceProxy& operator=(const JInterfaceProxy&) = delete;

    const std::string& InterfaceName() const noexcept { return *interfaceName_; }

    // The Java object implementing the interface, made on first use and the same afterwards
    // while Java holds it.
    JObjectRef JavaObject();

    // Native proxies alive in this process; for leak checks.
    static std::size_t LiveCount();

    // Bridge internals: one bound method, type-erased, and the most parameters one may have.
    using Kind = java::detail::Kind;  // Int to Object
    struct Binding {
        std::string name;
        std::vector<Kind> parameters;
        std::function<void(JInterfaceProxy&, const java::detail::ProxyArguments&)> invoke;
        std::function<void(JInterfaceProxy&, JNIEnv*, const jvalue*)> typed;  // see TypedListener.h
    };
    static constexpr std::size_t kMaxParameters = 16;
    const std::vector<Binding>& Bindings() const noexcept { return *bindings_; }
    // Whether the bindings are a shared table's (kept for the process), not the object's own.
    bool SharesBindings() const noexcept { return bindings_ != &ownBindings_; }

    // The interface and methods of a class whose objects all bind alike, made once and shared
    // by them, so that making one of its objects does no binding work.
    struct BindingTable {
        std::string interfaceName;
        std::vector<Binding> bindings;

        template <class Self, class... P>
        void Bind(std::string name, void (Self::*method)(P...));
    };

  protected:
    // An object served by `table`, which must outlive it (a table kept for the process);
    // such an object binds nothing of its own.
    explicit JInterfaceProxy(const BindingTable& table);

    // Asks for the interface to be implemented by its generated class of typed native methods
    // (java/gen) where the app has one: much faster events, the same lifetime and exception
    // rules. Call it in the constructor; without such a class the usual proxy serves.
    void PreferTypedClass() noexcept { preferTyped_ = true; }

    template <class Self, class... P>
    void Bind(std::string name, void (Self::*method)(P...));
    template <class Self, class... P>
    void Bind(std::string name, void (Self::*method)(P...) const);

  private:
    template <class Self, class... P>
    static Binding MakeBinding(std::string name, void (Self::*method)(P...));
    template <class Self, class... P>
    static Binding MakeBinding(std::string name, void (Self::*method)(P...) const);
    template <class Self, class... P, class Method>
    static Binding BindingOf(std::string name, Method method);
    template <class T>
    static T ArgumentAt(const java::detail::ProxyArguments& args, std::size_t index);

    std::string ownName_;
    std::vector<Binding> ownBindings_;
    const std::string* interfaceName_ = &ownName_;          // ownName_ or a shared table's
    const std::vector<Binding>* bindings_ = &ownBindings_;  // ownBindings_ or a shared table's
    bool preferTyped_ = false;
    struct JavaSide;
    std::once_flag javaSideMade_;
    std::unique_ptr<JavaSide> javaSide_;  // made on the first JavaObject()
};

namespace java::detail {
// The binding that serves a Java method of this name and parameter kinds: one with exactly
// these kinds first, else one whose object parameters take the method's strings; -1 for none.
// Proxies and typed listener classes match alike.
int MatchBinding(const std::vector<JInterfaceProxy::Binding>& bindings, std::string_view name,
                 const std::vector<JInterfaceProxy::Kind>& kinds);
// Throws JavaError naming the first binding not `used` by any method of the interface.
void RequireEveryBindingUsed(const std::vector<JInterfaceProxy::Binding>& bindings,
                             const std::vector<bool>& used, std::string_view interfaceName);
}  // namespace java::detail

}  // namespace store

#include "storelayer/platform/java/JInterfaceProxyBind.inl"
