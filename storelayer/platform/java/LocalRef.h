#pragma once

#include <jni.h>

#include <utility>

namespace store::java::detail {

// A local reference deleted when the scope ends, so that loops on native threads never fill
// the local reference table.
template <class T = jobject>
class LocalRef {
  public:
    LocalRef(JNIEnv* env, T ref) noexcept : env_(env), ref_(ref) {}
    LocalRef(const LocalRef&) = delete;
    LocalRef& operator=(const LocalRef&) = delete;
    LocalRef(LocalRef&& other) noexcept
        : env_(other.env_), ref_(std::exchange(other.ref_, nullptr)) {}
    ~LocalRef() {
        if (ref_ != nullptr) env_->DeleteLocalRef(ref_);
    }

    T get() const noexcept { return ref_; }
    T release() noexcept { return std::exchange(ref_, nullptr); }
    explicit operator bool() const noexcept { return ref_ != nullptr; }

  private:
    JNIEnv* env_;
    T ref_;
};

// A local frame popped when the scope ends: every local made inside it is freed.
class LocalFrame {
  public:
    LocalFrame(JNIEnv* env, jint capacity);
    LocalFrame(const LocalFrame&) = delete;
    LocalFrame& operator=(const LocalFrame&) = delete;
    ~LocalFrame() {
        if (!popped_) env_->PopLocalFrame(nullptr);
    }

    // Pops the frame early, keeping `result` as a local of the outer frame.
    jobject PopKeeping(jobject result) noexcept;

  private:
    JNIEnv* env_;
    bool popped_ = false;
};

}  // namespace store::java::detail
