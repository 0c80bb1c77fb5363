#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "storelayer/platform/java/JObjectRef.h"

namespace store {

// A native action as a java.lang.Runnable. It runs at most once: a second run() from Java does
// nothing. A C++ exception from the action reaches the Java caller of run() as a Java
// exception. Always owned by std::shared_ptr; Java keeps it alive while it holds the runnable.
class JRunnable : public std::enable_shared_from_this<JRunnable> {
  public:
    explicit JRunnable(std::function<void()> action);
    virtual ~JRunnable();
    JRunnable(const JRunnable&) = delete;
    JRunnable& operator=(const JRunnable&) = delete;

    // The same in one allocation, the action stored as it is (no std::function). This is what
    // posting to the UI thread uses: the runnable, its action and what Java's hold needs are
    // one block.
    template <class Action>
    static std::shared_ptr<JRunnable> Make(Action action) {
        return std::make_shared<Holding<Action>>(std::move(action));
    }

    // The java.lang.Runnable, made on first use.
    JObjectRef JavaObject();

    // Runs the action if it has not run yet; what Java's run() calls.
    void RunOnce();

    // Native runnables alive in this process; for leak checks (see LiveCounts.h).
    static std::size_t LiveCount();

  protected:
    JRunnable() noexcept;

  private:
    // Runs the action once and lets go of it; called by RunOnce for its first caller only.
    virtual void RunAndDrop();

    template <class Action>
    class Holding;

    // Java's side: the runnable's Java object and the native box it holds. Kept in place (its
    // layout belongs to the bridge) so that a runnable costs one allocation.
    struct Peer;
    Peer& peer() noexcept;
    static constexpr std::size_t kPeerSize = 24 * sizeof(void*);
    alignas(std::max_align_t) unsigned char peerStorage_[kPeerSize];

    std::function<void()> action_;  // the action of the std::function constructor
};

template <class Action>
class JRunnable::Holding final : public JRunnable {
  public:
    explicit Holding(Action action) : action_(std::move(action)) {}

  private:
    void RunAndDrop() override {
        // The action's captures go with its run, also when it throws. Whoever calls RunOnce
        // holds the runnable meanwhile.
        struct DropAfter {
            std::optional<Action>& action;
            ~DropAfter() { action.reset(); }
        } const dropAfter{action_};
        (*action_)();
    }
    std::optional<Action> action_;
};

}  // namespace store
