#pragma once

// Bridge internals: the Java object of a native object that Java calls back (a proxy, a
// runnable). One Java object at a time: made on first use, shared while Java holds it, made
// again after Java has collected it. The Java object holds a NativeBox that keeps the native
// object alive; the cleaner releases the box after Java has collected the object.

#include <jni.h>

#include <memory>
#include <mutex>

#include "storelayer/platform/java/GlobalRefs.h"
#include "storelayer/platform/java/JObjectRef.h"
#include "storelayer/platform/java/JavaExceptions.h"
#include "storelayer/platform/java/NativeBox.h"
#include "storelayer/platform/java/NativeEntry.h"
#include "storelayer/platform/java/ThreadHandover.h"

namespace store::java::detail {

class JavaPeer {
  public:
    JavaPeer() = default;
    JavaPeer(const JavaPeer&) = delete;
    JavaPeer& operator=(const JavaPeer&) = delete;
    ~JavaPeer() { ReleaseWeak(weak_); }

    // The live Java object of `owner`, or a new one: `makeBox()` gives the box (a
    // std::unique_ptr to a NativeBox, whose deleter undoes it) and `create(handle)` makes the
    // Java object holding it,
    // returning a local reference (a Java exception pending on failure).
    template <class MakeBox, class Create>
    JObjectRef Get(JNIEnv* env, const void* owner, MakeBox&& makeBox, Create&& create) {
        std::lock_guard lock(mutex_);
        // Whatever Java runs for the owner gets it from Java, after this thread handed it over.
        HandOverFrom(owner);
        if (jobject alive = LocalFromWeak(env, weak_)) return JObjectRef::FromLocal(env, alive);
        auto box = makeBox();
        HandOverFrom(box.get());
        jobject object = create(HandleOf(box.get()));
        ThrowIfPending(env);
        if (object == nullptr) throw JavaError("the bridge could not make a Java object");
        box.release();  // held by the Java object now; its cleaner releases it
        weak_ = NewWeak(env, object);
        return JObjectRef::FromLocal(env, object);
    }

  private:
    std::mutex mutex_;
    jweak weak_ = nullptr;
};

}  // namespace store::java::detail
