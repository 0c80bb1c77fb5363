#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace store::desktop {

// One call the simulated store SDK received, or one listener event it delivered.
struct SdkCall {
    std::string className;  // Java class called, or the listener interface told
    std::string target;     // the bridge object ("BannerADShowBridge#1"), "" for static calls
    std::string method;
    std::vector<std::string> args;      // as text: "true", "42", "[1, 2]", "null", "proxy", ...
    std::vector<std::string> argTypes;  // declared Java types: "int", "java.lang.String", ...
    std::string thread;                 // name of the Java thread it ran on
    std::int64_t time = 0;              // simulator virtual time, milliseconds
    // Its stamp in the run's one record order (Java class "com.storelayer.desktop.RecordOrder"):
    // epoch in the high 32 bits, global sequence number in the low 32 bits.
    std::uint64_t order = 0;
};

}  // namespace store::desktop
