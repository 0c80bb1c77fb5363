#pragma once

#include <cstddef>
#include <functional>
#include <memory>

#include "storelayer/platform/java/JObjectRef.h"

namespace store {

// A native action as a java.lang.Runnable. It runs at most once: a second run() from Java does
// nothing. A C++ exception from the action reaches the Java caller of run() as a Java
// exception. Always owned by std::shared_ptr; Java keeps it alive while it holds the runnable.
class JRunnable : public std::enable_shared_from_this<JRunnable> {
  public:
    explicit JRunnable(std::function<void()> action);
    ~JRunnable();
    JRunnable(const JRunnable&) = delete;
    JRunnable& operator=(const JRunnable&) = delete;

    // The same in one allocation with its state.
    static std::shared_ptr<JRunnable> Make(std::function<void()> action);

    // The java.lang.Runnable, made on first use.
    JObjectRef JavaObject();

    // Runs the action if it has not run yet; what Java's run() calls.
    void RunOnce();

    // Native runnables alive in this process; for leak checks (see LiveCounts.h).
    static std::size_t LiveCount();

  private:
    struct State;
    struct WithState;
    explicit JRunnable(State& state) noexcept;

    std::unique_ptr<State> ownState_;  // none when the state comes with the object
    State* state_;
};

}  // namespace store
