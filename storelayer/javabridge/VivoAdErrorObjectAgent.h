#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "storelayer/javabridge/StoreBridge.h"
#include "storelayer/platform/java/JObjectRef.h"

namespace store {

// Wraps a Java ad error (storebridge::kAdError) and reads it through
// Java calls. Copies share nothing but the Java object: each holds its own handle.
class VivoAdErrorObjectAgent {
  public:
    // Takes ownership of the handle; none is allowed and reads as code 0, no message.
    explicit VivoAdErrorObjectAgent(JObjectRef object);

    // 0 without a Java object; otherwise the Java "getCode", failures reaching the caller.
    std::int32_t getCode() const;
    // None without a Java object or for a null message; otherwise the Java "getMsg".
    std::optional<std::string> getMsg() const;
    // "VivoAdError{code=<code>, msg='<msg>'}", an absent message written as nothing.
    std::string toString() const;

    // A new Java ad error object, owned by the caller.
    static JObjectRef Builder(std::int32_t code, const std::string& msg);

    JObjectRef javaObject;

  private:
    static constexpr std::string_view classpath = storebridge::kAdError;
};

}  // namespace store
