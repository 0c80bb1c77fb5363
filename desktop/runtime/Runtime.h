#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "desktop/runtime/ComponentRegistry.h"
#include "desktop/runtime/DesktopApplication.h"
#include "desktop/runtime/FrameInfo.h"
#include "desktop/runtime/Node.h"
#include "desktop/runtime/VirtualClock.h"
#include "storelayer/platform/Component.h"
#include "storelayer/platform/Log.h"
#include "storelayer/platform/MainThreadQueue.h"

namespace store::desktop {

// The headless game runtime: the node tree of the current screen (plus the nodes kept from
// earlier screens), the components on it, and the frame loop.
//
// One frame, Step(dt), in this order:
//   1. the clock advances by dt (virtual mode) and the frame info takes dt and the back key;
//   2. frame hooks run, in the order they were added, with the new clock time;
//   3. the main-thread queue is drained (work posted during the drain waits a frame);
//   4. delayed calls that are due run, earliest first (those scheduled now wait a frame);
//   5. stepwise tasks that are due resume (a task started now waits for its pause);
//   6. every component of an active node, in tree order: Start the first time, then Tick;
//   7. taps queued since the previous frame reach the components of their (active) node;
//   8. nodes marked DestroyAtEndOfFrame are removed with everything under them;
//   9. screen changes asked for during the frame take place.
// A throwing step, call, task, hook or tap is logged as an error line and the frame goes on.
// A quit requested through the application stops the loop: a Step that finds it requested
// runs no frame, and a frame during which it is requested is the last.
//
// Delayed calls and tasks belong to their component and run whether or not its node is
// active; destroying the component drops them. StartTask runs the task at once up to its
// first pause. A destroyed node is never active again and stays in memory while any of its
// components is still held elsewhere, so a late Node() call is safe; the runtime itself must
// outlive every component. Main loop thread only, except where a member says otherwise.
class Runtime final : public ComponentRuntime {
  public:
    using FrameHook = std::function<void(std::int64_t nowTicks)>;

    Runtime(VirtualClock& clock, FrameInfo& frame, MainThreadQueue& queue,
            DesktopApplication& application, ILog& log);
    ~Runtime() override;
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    ComponentRegistry& Registry() { return registry_; }

    // --- screens ---
    // Destroys every node not kept across screens and loads the new screen. A kept node under
    // a node that goes moves to the top level. Outside a frame
    // it happens at once and bad data throws ScreenDataError (the old screen then stays);
    // during a frame it happens at the frame's end and a failure is logged.
    void ChangeScreen(const nlohmann::json& screen);
    void ChangeScreenText(std::string_view json);
    void ChangeScreenFile(const std::filesystem::path& file);
    // The screen file the host game's screen `id` opens.
    void MapScreen(int id, std::filesystem::path file);
    // Changes to the mapped screen; false when `id` has no file.
    bool OpenMappedScreen(int id);
    const std::string& ScreenName() const { return screenName_; }

    // --- nodes and components ---
    // A node by path or unique name; null when there is none (throws when a name is ambiguous).
    Node* FindNode(std::string_view reference) const;
    // As FindNode, but throws std::out_of_range naming the reference when there is none.
    Node& GetNode(std::string_view reference) const;
    std::vector<Node*> Roots() const;
    Node& CreateNode(std::string name, Node* parent = nullptr);
    // Attaches a component made by code; `setup` sets fields before Create runs.
    void AddComponent(Node& node, std::shared_ptr<Component> component, std::string type);
    template <class T>
    std::shared_ptr<T> AddComponent(Node& node, std::string type,
                                    const std::function<void(T&)>& setup = {}) {
        auto component = std::make_shared<T>();
        component->Attach(node, *this);
        if (setup) setup(*component);
        AddAttached(node, component, std::move(type));
        return component;
    }
    // The first component of `type` on the node, cast to T; null when there is none.
    template <class T>
    T* FindComponent(std::string_view nodeReference, const std::string& type) const {
        Node* node = FindNode(nodeReference);
        return node ? dynamic_cast<T*>(node->FindComponent(type)) : nullptr;
    }
    // Destroyed components are not live; their calls and tasks are gone.
    bool IsLive(const Component& component) const;

    // --- frames ---
    // Runs one frame of `deltaSeconds`; false once the loop has stopped on a quit.
    bool Step(double deltaSeconds);
    // Steps frames of `deltaSeconds` until `seconds` have passed or the loop stops; returns
    // the number of frames run.
    int RunFor(double seconds, double deltaSeconds);
    // Real-time loop: frames every `frameSeconds` of wall time, each stepping by the time
    // measured since the previous one, until a quit or `maxSeconds` (0: no limit).
    int RunRealTime(double maxSeconds, double frameSeconds = 1.0 / 60.0);
    bool InFrame() const { return inFrame_; }

    int AddFrameHook(FrameHook hook);
    void RemoveFrameHook(int id);

    // Queues a tap for the next frame, at a screen position or at the node's rect pivot.
    void Tap(UINode& node, Vec2 screenPosition);
    void Tap(std::string_view nodeReference, Vec2 screenPosition);
    void Tap(std::string_view nodeReference);

    bool HasQuit() const { return hasQuit_; }
    std::uint64_t FrameCount() const { return frameCount_; }
    // The thread that runs the frames: the constructing one until a frame has run.
    std::thread::id LoopThread() const { return loopThread_; }

    std::size_t PendingInvokes() const { return invokes_.size(); }
    std::size_t RunningTasks() const { return tasks_.size(); }

    // --- ComponentRuntime ---
    void Invoke(Component& component, std::string_view operation, double seconds) override;
    void CancelInvoke(Component& component, std::string_view operation) override;
    void StartTask(Component& component, StepTask task) override;

  private:
    struct ComponentState {
        Node* node = nullptr;
        std::string type;
        bool created = false;
        bool started = false;
    };
    struct PendingInvoke {
        Component* component = nullptr;
        std::string operation;
    };
    struct RunningTask {
        Component* component = nullptr;
        StepTask task;
        std::int64_t dueTicks = 0;
    };
    // A destroyed subtree, kept in memory while a component of it is still held elsewhere
    // (components are shared-owned and may reach their node later).
    struct Buried {
        std::unique_ptr<Node> node;
        std::vector<std::weak_ptr<Component>> components;
    };
    struct QueuedTap {
        std::uint64_t nodeId = 0;
        Vec2 position;
    };
    // Lets screen events outlive the runtime safely.
    struct Life {
        Runtime* runtime;
    };

    void ChangeScreenNow(const nlohmann::json& screen);
    void AddAttached(Node& node, std::shared_ptr<Component> component, std::string type);
    void RunCreate(Component& component);
    ScreenEvent MakeEvent(std::weak_ptr<Component> target, std::string type, std::string call,
                          std::optional<std::string> argument);
    std::vector<Node*> Tops() const;
    void Register(Node& node);
    // Removes a node and its subtree: their calls and tasks first, then the components.
    void DestroyNode(Node& node);
    void DestroyMarked();
    void FreeBuried();
    void ResumeTask(std::uint64_t id);
    std::string Describe(const Component& component) const;
    void Report(const std::string& what, std::exception_ptr error);

    // Every node, depth first in tree order; `visit` returns whether to go below the node.
    template <class Visit>
    void WalkTree(Visit visit);
    // The tree changed: the step order is taken again.
    void InvalidateOrder();
    void RunHooks(std::int64_t now);
    void DrainQueue();
    void RunDueInvokes(std::int64_t now);
    void ResumeDueTasks(std::int64_t now);
    void StepComponents();
    void DeliverTaps();
    void ApplyScreenChanges();

    VirtualClock& clock_;
    FrameInfo& frame_;
    MainThreadQueue& queue_;
    DesktopApplication& application_;
    ILog& log_;
    ComponentRegistry registry_;
    std::shared_ptr<Life> life_;

    std::vector<std::unique_ptr<Node>> roots_;
    std::unordered_map<std::uint64_t, Node*> nodes_;
    std::vector<Buried> buried_;
    std::unordered_map<const Component*, ComponentState> components_;
    std::uint64_t nextNodeId_ = 1;
    std::string screenName_;
    std::map<int, std::filesystem::path> screenFiles_;
    std::vector<nlohmann::json> pendingScreens_;

    std::map<std::pair<std::int64_t, std::uint64_t>, PendingInvoke> invokes_;
    std::uint64_t nextInvokeSeq_ = 0;
    std::map<std::uint64_t, RunningTask> tasks_;
    std::uint64_t nextTaskId_ = 0;
    std::vector<QueuedTap> taps_;

    std::map<int, FrameHook> hooks_;
    int nextHookId_ = 1;
    bool runningHooks_ = false;
    std::vector<int> removedHooks_;  // removed while the hooks run
    // Lists every frame fills and empties again, kept so that a quiet frame allocates nothing.
    std::vector<Node*> walk_;
    std::vector<Node*> marked_;
    std::uint64_t destroyRequestsSeen_ = 0;
    // The components in tree order, kept until the tree changes (see StepComponents).
    struct StepEntry {
        std::shared_ptr<Component> component;
        Node* node = nullptr;
        ComponentState* state = nullptr;
    };
    std::vector<StepEntry> stepOrder_;
    bool orderStale_ = true;
    bool stepping_ = false;
    std::vector<std::uint64_t> dueTasks_;
    bool inFrame_ = false;
    bool hasQuit_ = false;
    std::uint64_t frameCount_ = 0;
    std::thread::id loopThread_ = std::this_thread::get_id();
};

}  // namespace store::desktop
