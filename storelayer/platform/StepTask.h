#pragma once

#include <coroutine>
#include <exception>
#include <utility>

namespace store {

// Awaited inside a StepTask: the frame loop resumes the task once this many seconds of frame
// time have passed (0 resumes it on the next frame).
struct Pause {
    double seconds = 0;
};

// A stepwise task of a component, written as a coroutine that co_awaits Pause. The frame loop
// resumes it; it never blocks the frame. Move-only; destroying it drops the coroutine.
class StepTask {
  public:
    struct promise_type {
        double pause = 0;
        std::exception_ptr error;

        StepTask get_return_object() {
            return StepTask(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
        std::suspend_always await_transform(Pause p) {
            pause = p.seconds;
            return {};
        }
    };

    StepTask() = default;
    StepTask(StepTask&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    StepTask& operator=(StepTask&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    StepTask(const StepTask&) = delete;
    StepTask& operator=(const StepTask&) = delete;
    ~StepTask() { Reset(); }

    bool Valid() const { return static_cast<bool>(handle_); }
    bool Done() const { return !handle_ || handle_.done(); }

    // Runs the task up to its next pause or its end. An exception thrown by the task body
    // reaches the caller of the Resume that ran it; the task is then done.
    void Resume() {
        if (Done()) return;
        handle_.resume();
        if (handle_.done() && handle_.promise().error) {
            std::rethrow_exception(std::exchange(handle_.promise().error, nullptr));
        }
    }

    // The pause the task is waiting on, in seconds; meaningful while it is not done.
    double PauseSeconds() const { return handle_ ? handle_.promise().pause : 0; }

  private:
    explicit StepTask(std::coroutine_handle<promise_type> handle) : handle_(handle) {}
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }

    std::coroutine_handle<promise_type> handle_;
};

}  // namespace store
