#pragma once

#include <jni.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "storelayer/platform/java/JavaForward.h"

namespace store {

// An owned handle to a Java class, opened by fully qualified dotted name through the
// application class loader. Passed as an argument it reaches Java as the class object.
class JClassRef {
  public:
    JClassRef() noexcept = default;
    // Throws JavaError / JavaException when the class cannot be found.
    explicit JClassRef(std::string_view dottedName);
    // The class a java.lang.Class object names, whatever loader defined it (a class that a
    // Java call returned). Throws JavaError for none or an object of another class.
    static JClassRef FromClassObject(const JObjectRef& classObject);
    JClassRef(const JClassRef& other);
    JClassRef(JClassRef&& other) noexcept;
    JClassRef& operator=(const JClassRef& other);
    JClassRef& operator=(JClassRef&& other) noexcept;
    ~JClassRef();

    bool IsNone() const noexcept { return class_ == nullptr; }
    explicit operator bool() const noexcept { return class_ != nullptr; }
    const std::string& Name() const noexcept { return name_; }

    // Result kinds as for JObjectRef::Call.
    template <class R = void>
    R CallStatic(std::string_view method) const;
    template <class R = void>
    R CallStatic(std::string_view method, JArgView args) const;

    std::int32_t GetStaticInt(std::string_view field) const;
    JObjectRef GetStaticObject(std::string_view field) const;

    JObjectRef New() const;
    JObjectRef New(JArgView args) const;

    jclass Get() const noexcept { return class_; }

    void Reset() noexcept;

  private:
    jclass class_ = nullptr;
    std::string name_;
    const java::detail::ClassInfo* info_ = nullptr;  // the bridge's record of the class
};

}  // namespace store
