#pragma once

namespace store::java::detail {

// What a Java bridge object holds as its native handle: a heap box keeping the native side
// alive. The cleaner deletes it after Java has collected the object.
struct NativeBox {
    virtual ~NativeBox() = default;
};

}  // namespace store::java::detail
