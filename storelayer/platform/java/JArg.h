#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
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
class JArg {
  public:
    using Value = std::variant<std::int32_t, bool, std::int64_t, float, double, std::string,
                               JObjectRef, JClassRef, std::shared_ptr<JInterfaceProxy>,
                               std::shared_ptr<JRunnable>, std::vector<std::int32_t>>;

    JArg(std::int32_t v) : value_(v) {}  // NOLINT: arguments read like values at call sites
    JArg(bool v) : value_(v) {}          // NOLINT
    JArg(std::int64_t v) : value_(v) {}  // NOLINT
    JArg(float v) : value_(v) {}         // NOLINT
    JArg(double v) : value_(v) {}        // NOLINT
    JArg(std::string v) : value_(std::move(v)) {}                // NOLINT
    JArg(std::string_view v) : value_(std::string(v)) {}         // NOLINT
    JArg(const char* v) : value_(std::string(v)) {}              // NOLINT
    JArg(const JObjectRef& v) : value_(WithClass(v)) {}          // NOLINT
    JArg(JObjectRef&& v) : value_(std::move(v)) {}               // NOLINT
    JArg(JClassRef v) : value_(std::move(v)) {}                  // NOLINT
    JArg(std::vector<std::int32_t> v) : value_(std::move(v)) {}  // NOLINT
    template <class P>
    requires std::is_base_of_v<JInterfaceProxy, P> JArg(std::shared_ptr<P> proxy)  // NOLINT
        : value_(std::shared_ptr<JInterfaceProxy>(std::move(proxy))) {}
    JArg(std::shared_ptr<JRunnable> runnable) : value_(std::move(runnable)) {}  // NOLINT

    const Value& Get() const { return value_; }

  private:
    // The handle with its class looked up, so that the copy an argument holds takes the class
    // along: a handle passed again and again is looked up once (a lookup is a few JNI calls).
    static const JObjectRef& WithClass(const JObjectRef& object) {
        if (object) java::detail::ClassInfoOf(java::Env(), object);
        return object;
    }

    Value value_;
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
