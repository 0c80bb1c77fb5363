/*
 * Reads the code and message from a Java error object on demand, caching neither, with fixed
 * answers when the handle is empty.
 */
#include "storelayer/javabridge/VivoAdErrorObjectAgent.h"

#include <utility>

#include "storelayer/platform/java/JArg.h"

namespace store {

VivoAdErrorObjectAgent::VivoAdErrorObjectAgent(JObjectRef object) : javaObject(std::move(object)) {}

std::int32_t VivoAdErrorObjectAgent::getCode() const {
    if (javaObject.IsNone()) return 0;
    return javaObject.Call<std::int32_t>("getCode");
}

std::optional<std::string> VivoAdErrorObjectAgent::getMsg() const {
    if (javaObject.IsNone()) return std::nullopt;
    return javaObject.Call<std::optional<std::string>>("getMsg");
}

std::string VivoAdErrorObjectAgent::toString() const {
    // Code 3 without a message gives "VivoAdError{code=3, msg=''}". Code and message come from
    // separate Java calls, and a failure in either reaches the caller.
    std::string text = "VivoAdError{code=";
    text += std::to_string(getCode());
    text += ", msg='";
    text += getMsg().value_or("");
    text += "'}";
    return text;
}

JObjectRef VivoAdErrorObjectAgent::Builder(std::int32_t code, const std::string& msg) {
    return JObjectRef::New(classpath, {code, msg});
}

}  // namespace store
