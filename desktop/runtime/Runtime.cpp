/*
 * Runs a tree of nodes and components frame by frame on a virtual clock. Step advances the clock,
 * then runs hooks, queued work, delayed calls, tasks, component steps and taps, and destroys
 * marked nodes last; screen changes asked for during the frame follow once it is over. Nodes own
 * their components, while components_ maps each live component's address to its state and serves
 * as the test for being alive. DestroyNode removes a subtree from these records together, and
 * exceptions from component callbacks are logged so that the frame goes on.
 */
#include "desktop/runtime/Runtime.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "desktop/runtime/Button.h"
#include "desktop/runtime/ScreenDataError.h"
#include "desktop/runtime/ScreenLoader.h"

namespace store::desktop {
namespace {

// Rethrowing is the way to reach the text behind an exception_ptr. Something thrown that is not a
// std::exception has no text to read and gets a fixed one.
std::string Message(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}

// The top-most kept nodes: each survives a screen change with everything under it.
void CollectSurvivors(Node& node, std::vector<Node*>& out) {
    if (node.Kept()) {
        out.push_back(&node);
        return;
    }
    for (const auto& child : node.Children()) CollectSurvivors(*child, out);
}

void CollectTree(Node& node, std::vector<Node*>& out) {
    out.push_back(&node);
    for (const auto& child : node.Children()) CollectTree(*child, out);
}

}  // namespace

Runtime::Runtime(VirtualClock& clock, FrameInfo& frame, MainThreadQueue& queue,
                 DesktopApplication& application, ILog& log)
    : clock_(clock),
      frame_(frame),
      queue_(queue),
      application_(application),
      log_(log),
      life_(std::make_shared<Life>(Life{this})) {
    registry_.Register<Button>("Button").Field("onClick", &Button::onClick);
}

Runtime::~Runtime() {
    // Screen events hold life_ weakly, so from here on they throw instead of reaching a runtime
    // that is being torn down.
    life_.reset();
    // Coroutine frames and pending calls refer to components: drop them first.
    stepOrder_.clear();
    tasks_.clear();
    invokes_.clear();
    // The keys are raw component addresses, so they go before the nodes that own the components.
    components_.clear();
    nodes_.clear();
    roots_.clear();
    buried_.clear();
}

// ---------------------------------------------------------------- screens

void Runtime::ChangeScreen(const nlohmann::json& screen) {
    // Inside a frame the screen is only copied to a queue, because components, tasks or hooks of
    // the old screen may still be running. Errors in its content are then logged by
    // ApplyScreenChanges instead of being thrown to this caller.
    if (inFrame_) {
        pendingScreens_.push_back(screen);
        return;
    }
    ChangeScreenNow(screen);
}

void Runtime::ChangeScreenText(std::string_view json) {
    nlohmann::json parsed;
    try {
        parsed = nlohmann::json::parse(json);
    } catch (const nlohmann::json::exception& e) {
        throw ScreenDataError(std::string("screen data is not valid JSON: ") + e.what());
    }
    ChangeScreen(parsed);
}

void Runtime::ChangeScreenFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // The file is opened, read and parsed during the call even inside a frame, so a missing file
    // is still reported to the caller; only the resulting change may wait.
    if (!in) throw ScreenDataError("cannot open screen file " + file.string());
    std::stringstream text;
    text << in.rdbuf();
    try {
        ChangeScreen(nlohmann::json::parse(text.str()));
    } catch (const nlohmann::json::exception& e) {
        throw ScreenDataError("screen file " + file.string() + " is not valid JSON: " + e.what());
    }
}

void Runtime::MapScreen(int id, std::filesystem::path file) {
    screenFiles_[id] = std::move(file);
}

// False means only that the id has no file. A mapped file that cannot be opened throws
// ScreenDataError.
bool Runtime::OpenMappedScreen(int id) {
    auto it = screenFiles_.find(id);
    if (it == screenFiles_.end()) return false;
    ChangeScreenFile(it->second);
    return true;
}

// Replaces the tree in stages: build the new screen aside, rescue kept nodes, destroy the rest,
// then register the new nodes and create their components. Must run outside the component loop,
// since it destroys nodes at once.
void Runtime::ChangeScreenNow(const nlohmann::json& screen) {
    InvalidateOrder();
    std::vector<Node*> survivors;
    for (const auto& root : roots_) CollectSurvivors(*root, survivors);

    ScreenBuildContext context{
        registry_,
        *this,
        [this] { return nextNodeId_++; },
        survivors,
        [this](std::weak_ptr<Component> target, std::string type, std::string call,
               std::optional<std::string> argument) {
            return MakeEvent(std::move(target), std::move(type), std::move(call),
                             std::move(argument));
        },
    };
    // Built before the roots are touched: if this throws, the current nodes and components stay in
    // place.
    StagedScreen staged = BuildScreen(screen, context);

    // Kept nodes below a dropped parent move up to the top level, then the rest goes.
    for (Node* survivor : survivors) {
        // Example: root A is not kept, its child B is, and B has a child C. B becomes a root with
        // C still below it, and A is then destroyed without them.
        if (Node* parent = survivor->Parent()) roots_.push_back(parent->RemoveChild(*survivor));
    }
    // The doomed roots are listed first because DestroyNode erases from roots_, which would upset
    // a loop over it.
    std::vector<Node*> dropped;
    for (const auto& root : roots_) {
        if (!root->Kept()) dropped.push_back(root.get());
    }
    for (Node* node : dropped) DestroyNode(*node);

    screenName_ = staged.name;
    for (auto& root : staged.roots) {
        Register(*root);
        roots_.push_back(std::move(root));
    }
    // States for the whole screen exist before the first Create runs, so a Create can already
    // start tasks or delayed calls on a component further down the list.
    for (const auto& entry : staged.components) {
        components_[entry.component.get()] = {entry.node, entry.type, false, false};
    }
    for (const auto& entry : staged.components) {
        // inFrame_ is false here, so a Create that calls ChangeScreen gets a nested change at
        // once, which can destroy components later in this list. Those are skipped.
        if (IsLive(*entry.component)) RunCreate(*entry.component);
    }
}

// Wraps an operation named in screen data as a callable. It holds the runtime and the component
// weakly, so an event kept by someone else does not prolong their lives and throws once either is
// gone.
ScreenEvent Runtime::MakeEvent(std::weak_ptr<Component> target, std::string type, std::string call,
                               std::optional<std::string> argument) {
    std::weak_ptr<Life> life = life_;
    return [life, target, type, call, argument] {
        auto alive = life.lock();
        auto component = target.lock();
        // The lock alone is not enough: a destroyed component can still have other owners, and
        // only IsLive tells that the runtime has let it go.
        if (!alive || !component || !alive->runtime->IsLive(*component)) {
            throw std::runtime_error("screen event " + type + "." + call +
                                     ": the component is destroyed");
        }
        const std::string* arg = argument ? &*argument : nullptr;
        if (!alive->runtime->registry_.Call(type, *component, call, arg)) {
            throw std::runtime_error("screen event: " + type + " has no operation " + call +
                                     (arg ? " taking a text" : ""));
        }
    };
}

// ---------------------------------------------------------------- nodes and components

std::vector<Node*> Runtime::Tops() const {
    std::vector<Node*> tops;
    for (const auto& root : roots_) tops.push_back(root.get());
    return tops;
}

Node* Runtime::FindNode(std::string_view reference) const {
    return FindNodeIn(Tops(), std::string(reference));
}

Node& Runtime::GetNode(std::string_view reference) const {
    Node* node = FindNode(reference);
    if (node == nullptr) throw std::out_of_range("no node \"" + std::string(reference) + "\"");
    return *node;
}

std::vector<Node*> Runtime::Roots() const {
    return Tops();
}

Node& Runtime::CreateNode(std::string name, Node* parent) {
    auto node = std::make_unique<Node>(nextNodeId_++, std::move(name));
    Node& added =
        parent ? parent->AddChild(std::move(node)) : *roots_.emplace_back(std::move(node));
    // The id index lets a queued tap find its node later, or notice that it is gone.
    nodes_[added.Id()] = &added;
    InvalidateOrder();
    return added;
}

void Runtime::Register(Node& node) {
    nodes_[node.Id()] = &node;
    for (const auto& child : node.Children()) Register(*child);
}

void Runtime::AddComponent(Node& node, std::shared_ptr<Component> component, std::string type) {
    // Attach comes first because AddAttached runs Create right away, and Create may use the node
    // and the runtime.
    component->Attach(node, *this);
    AddAttached(node, std::move(component), std::move(type));
}

void Runtime::AddAttached(Node& node, std::shared_ptr<Component> component, std::string type) {
    node.AddComponent(component, type);
    components_[component.get()] = {&node, std::move(type), false, false};
    InvalidateOrder();
    RunCreate(*component);
}

// The component must already be in components_, or at() throws. The flag is set before the call,
// so a Create that throws is logged and not tried again.
void Runtime::RunCreate(Component& component) {
    auto& state = components_.at(&component);
    if (state.created) return;
    state.created = true;
    try {
        component.Create();
    } catch (...) {
        Report(Describe(component) + ": Create", std::current_exception());
    }
}

// Looks up the address without reading the component itself.
bool Runtime::IsLive(const Component& component) const {
    return components_.count(&component) != 0;
}

// Gives, for example, Button on node "Menu/Buy". A component that is no longer registered has no
// known node or type and is just called "component".
std::string Runtime::Describe(const Component& component) const {
    auto it = components_.find(&component);
    if (it == components_.end()) return "component";
    return it->second.type + " on node \"" + it->second.node->Path() + "\"";
}

void Runtime::Report(const std::string& what, std::exception_ptr error) {
    log_.Write(LogLevel::Error, what + " failed: " + Message(error));
}

void Runtime::InvalidateOrder() {
    orderStale_ = true;
    // Outside the steps the components are let go at once, so that a destroyed node's are not
    // kept alive by the order until the next frame.
    if (!stepping_) stepOrder_.clear();
}

// Takes a whole subtree out of the runtime. Delayed calls, tasks, states and ids go first, while
// the nodes still list their components; MarkDestroyed then empties those lists. The detached
// subtree moves to buried_ and stays in memory until its last component is gone, so a component
// with another owner can still use its node pointer.
void Runtime::DestroyNode(Node& node) {
    InvalidateOrder();
    std::vector<Node*> tree;
    CollectTree(node, tree);
    Buried buried;
    for (Node* member : tree) {
        for (const auto& attached : member->Components()) {
            const Component* component = attached.component.get();
            // Pending calls and tasks hold raw component pointers, so none may remain once the
            // component can be freed.
            std::erase_if(invokes_,
                          [&](const auto& entry) { return entry.second.component == component; });
            std::erase_if(tasks_,
                          [&](const auto& entry) { return entry.second.component == component; });
            components_.erase(component);
        }
        nodes_.erase(member->Id());
    }
    for (Node* member : tree) {
        for (auto& attached : member->MarkDestroyed()) {
            // Only weak references are kept, so burying a node does not itself keep its components
            // alive.
            buried.components.push_back(attached.component);
        }
    }
    if (Node* parent = node.Parent()) {
        buried.node = parent->RemoveChild(node);
    } else {
        auto it =
            std::find_if(roots_.begin(), roots_.end(),
                         [&](const std::unique_ptr<Node>& root) { return root.get() == &node; });
        if (it != roots_.end()) {
            buried.node = std::move(*it);
            roots_.erase(it);
        }
    }
    // The components' last owners here were the node's list; a node nobody reaches goes now.
    buried_.push_back(std::move(buried));
    FreeBuried();
}

void Runtime::FreeBuried() {
    // An entry without components counts as expired and is freed at once. Otherwise one component
    // still owned elsewhere keeps the entire subtree.
    std::erase_if(buried_, [](const Buried& entry) {
        return std::all_of(entry.components.begin(), entry.components.end(),
                           [](const std::weak_ptr<Component>& c) { return c.expired(); });
    });
}

// A visit that returns false skips that node's children. Pushing in reverse makes the first child
// pop first: with roots A and B, and A having children C and D, the visits go A, C, D, B. The
// visit must not change the tree or start another walk, since walk_ holds raw pointers and is
// shared.
template <class Visit>
void Runtime::WalkTree(Visit visit) {
    // Depth first, parents before children, children in order: the order a recursive walk has,
    // on a stack kept from frame to frame.
    walk_.clear();
    for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) walk_.push_back(it->get());
    while (!walk_.empty()) {
        Node* node = walk_.back();
        walk_.pop_back();
        if (!visit(*node)) continue;
        const auto& children = node->Children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) walk_.push_back(it->get());
    }
}

void Runtime::DestroyMarked() {
    if (Node::DestroyRequests() == destroyRequestsSeen_) return;
    // Recorded before anything is destroyed, so a request made while nodes are being freed raises
    // the count again and is found next frame. The count covers the whole process, so a walk may
    // also find nothing to do.
    destroyRequestsSeen_ = Node::DestroyRequests();
    marked_.clear();
    WalkTree([&](Node& node) {
        if (!node.DestroyPending()) return true;
        marked_.push_back(&node);
        // Nodes below a marked one go with it. Listing them too would leave pointers to nodes that
        // the first DestroyNode already took away.
        return false;
    });
    if (marked_.empty()) return;
    const std::vector<Node*> marked = std::move(marked_);
    marked_.clear();
    for (Node* node : marked) DestroyNode(*node);
}

// ---------------------------------------------------------------- delayed calls and tasks

void Runtime::Invoke(Component& component, std::string_view operation, double seconds) {
    if (!IsLive(component)) return;
    std::int64_t due = clock_.UtcNowTicks() + SecondsToTicks(seconds);
    // The key sorts by due time, then by sequence number, so calls due at the same tick run in the
    // order they were asked for.
    invokes_.emplace(std::make_pair(due, nextInvokeSeq_++),
                     PendingInvoke{&component, std::string(operation)});
}

void Runtime::CancelInvoke(Component& component, std::string_view operation) {
    // Removes each pending call with this name on this component, not just the earliest; with none
    // pending nothing happens.
    std::erase_if(invokes_, [&](const auto& entry) {
        return entry.second.component == &component && entry.second.operation == operation;
    });
}

// The first part of the task runs inside this call, up to its first pause. ResumeDueTasks takes
// over from there.
void Runtime::StartTask(Component& component, StepTask task) {
    if (!IsLive(component) || !task.Valid()) return;
    std::uint64_t id = nextTaskId_++;
    tasks_.emplace(id, RunningTask{&component, std::move(task), 0});
    ResumeTask(id);
}

void Runtime::ResumeTask(std::uint64_t id) {
    auto it = tasks_.find(id);
    if (it == tasks_.end()) return;
    Component* component = it->second.component;
    try {
        it->second.task.Resume();
    } catch (...) {
        Report(Describe(*component) + ": stepwise task", std::current_exception());
    }
    it = tasks_.find(id);  // the task may have started others
    if (it == tasks_.end()) return;
    if (it->second.task.Done()) {
        tasks_.erase(it);
        return;
    }
    // The pause counts from the time of this resume, not from the earlier due time: a task due at
    // 1.00 s but resumed at 1.01 s with a pause of 0.5 s is next due at 1.51 s.
    it->second.dueTicks = clock_.UtcNowTicks() + SecondsToTicks(it->second.task.PauseSeconds());
}

void Runtime::RunDueInvokes(std::int64_t now) {
    // Calls added while this loop runs get a number at or above the limit and wait for the next
    // frame. Without it, an operation that schedules itself again with no delay would keep the
    // loop going for ever.
    const std::uint64_t limit = nextInvokeSeq_;
    while (!invokes_.empty()) {
        auto it = invokes_.begin();
        if (it->first.first > now || it->first.second >= limit) break;
        PendingInvoke call = std::move(it->second);
        // Removed before it runs, so the operation can schedule or cancel calls without touching
        // the entry being handled.
        invokes_.erase(it);
        if (!IsLive(*call.component)) continue;
        auto& state = components_.at(call.component);
        try {
            // An unknown operation is only found out here, when the call falls due, and is logged
            // rather than thrown.
            if (!registry_.Call(state.type, *call.component, call.operation, nullptr)) {
                log_.Write(LogLevel::Error, "Delayed call: " + Describe(*call.component) +
                                                " has no operation " + call.operation);
            }
        } catch (...) {
            Report(Describe(*call.component) + ": delayed call " + call.operation,
                   std::current_exception());
        }
    }
}

void Runtime::ResumeDueTasks(std::int64_t now) {
    dueTasks_.clear();
    // Ids are collected first because resuming a task adds to and erases from tasks_. Each listed
    // task resumes once per frame, even if its new pause is zero.
    for (const auto& [id, task] : tasks_) {
        if (task.dueTicks <= now) dueTasks_.push_back(id);
    }
    if (dueTasks_.empty()) return;
    // A task resumed here may start others, which resume on their own; this list is ours.
    const std::vector<std::uint64_t> due = std::move(dueTasks_);
    dueTasks_.clear();
    for (std::uint64_t id : due) ResumeTask(id);
}

// ---------------------------------------------------------------- frames

void Runtime::RunHooks(std::int64_t now) {
    // Hooks added meanwhile wait for the next frame. One removed meanwhile (itself included) is
    // skipped and erased after the loop, so that a running hook is never destroyed under it.
    const int limit = nextHookId_;
    runningHooks_ = true;
    // Ids rise with each added hook, so the loop can end at the first new one: with a limit of 4,
    // hooks 1 to 3 run and a hook 4 added by one of them waits.
    for (auto it = hooks_.begin(); it != hooks_.end() && it->first < limit; ++it) {
        if (std::find(removedHooks_.begin(), removedHooks_.end(), it->first) != removedHooks_.end())
            continue;
        try {
            it->second(now);
        } catch (...) {
            Report("Frame hook", std::current_exception());
        }
    }
    runningHooks_ = false;
    for (int id : removedHooks_) hooks_.erase(id);
    removedHooks_.clear();
}

void Runtime::DrainQueue() {
    try {
        // An exception that leaves Drain ends only this phase; the rest of the frame still runs.
        queue_.Drain();
    } catch (...) {
        Report("Main-thread work", std::current_exception());
    }
}

void Runtime::StepComponents() {
    // The order of the tree's components, taken again only after the tree changed. It holds
    // the components, so that one destroyed by an earlier step stays valid until its turn,
    // which is then skipped; a component added during the loop waits for the next frame.
    if (orderStale_) {
        stepOrder_.clear();
        WalkTree([&](Node& node) {
            for (const auto& attached : node.Components())
                stepOrder_.push_back(
                    {attached.component, &node, &components_.at(attached.component.get())});
            // Hidden nodes are included and tested at their turn, so Show and Hide need no new
            // order.
            return true;
        });
        orderStale_ = false;
    }
    // While this is set, InvalidateOrder only marks the order stale. Clearing it would destroy the
    // entry the loop is using.
    stepping_ = true;
    for (std::size_t i = 0, count = stepOrder_.size(); i < count; ++i) {
        const StepEntry& entry = stepOrder_[i];
        Component* component = entry.component.get();
        Node* node = entry.node;
        // The state found when the order was taken holds until the tree changes (states are
        // nodes of their map, which do not move); after a change, it is looked up again.
        ComponentState* state = entry.state;
        if (orderStale_) {
            // The order still owns the component, so its address cannot have been reused by a
            // newer one.
            auto it = components_.find(component);
            state = it == components_.end() ? nullptr : &it->second;
        }
        if (state == nullptr || !node->IsActive()) continue;
        if (!state->started) {
            // Set before the call, so a Start that throws is not repeated; Tick still follows in
            // the same frame. A component on a hidden node gets its Start in the first step that
            // finds the node active.
            state->started = true;
            try {
                component->Start();
            } catch (...) {
                Report(Describe(*component) + ": Start", std::current_exception());
            }
            // Start itself may have hidden the node, in which case Tick waits for a later frame.
            if (!IsLive(*component) || !node->IsActive()) continue;
        }
        try {
            component->Tick();
        } catch (...) {
            Report(Describe(*component) + ": Frame", std::current_exception());
        }
    }
    stepping_ = false;
}

void Runtime::DeliverTaps() {
    std::vector<QueuedTap> taps;
    // Taps queued by a click handler land in the emptied list and are delivered next frame.
    taps.swap(taps_);
    for (const auto& tap : taps) {
        auto found = nodes_.find(tap.nodeId);
        if (found == nodes_.end() || !found->second->IsActive()) continue;
        // The components are copied because a handler may add one to this node, which could move
        // the list during the loop.
        std::vector<std::shared_ptr<Component>> targets;
        for (const auto& attached : found->second->Components()) {
            targets.push_back(attached.component);
        }
        for (auto& component : targets) {
            if (!IsLive(*component)) continue;
            try {
                component->PointerClick(tap.position);
            } catch (...) {
                Report(Describe(*component) + ": PointerClick", std::current_exception());
            }
        }
    }
}

void Runtime::ApplyScreenChanges() {
    std::vector<nlohmann::json> screens;
    screens.swap(pendingScreens_);
    // Queued screens are applied one after the other, not just the last, so two requests in a
    // frame build both. One that fails is logged and the next is still tried.
    for (const auto& screen : screens) {
        try {
            ChangeScreenNow(screen);
        } catch (...) {
            Report("Screen change", std::current_exception());
        }
    }
}

// Returns false once the application has quit. A request seen at the top runs no frame; one made
// during the frame lets it finish, screen changes included, and then returns false.
bool Runtime::Step(double deltaSeconds) {
    if (inFrame_) throw std::logic_error("Runtime::Step called from inside a frame");
    if (hasQuit_) return false;
    if (application_.QuitRequested()) {
        hasQuit_ = true;
        return false;
    }
    loopThread_ = std::this_thread::get_id();
    ++frameCount_;
    inFrame_ = true;

    clock_.AdvanceSeconds(deltaSeconds);
    frame_.BeginFrame(static_cast<float>(deltaSeconds));
    // Hooks, delayed calls and tasks are all given this one time for the frame.
    std::int64_t now = clock_.UtcNowTicks();

    RunHooks(now);
    DrainQueue();
    // Comes after hooks and queued work, so a zero-delay call made there still runs in this frame,
    // while one made by a component's Tick waits for the next.
    RunDueInvokes(now);
    ResumeDueTasks(now);
    StepComponents();
    DeliverTaps();
    // Runs after the steps and taps, so a node marked earlier in the frame still receives both
    // before it goes.
    DestroyMarked();
    FreeBuried();
    // Cleared before the screen changes, so that a ChangeScreen made from a Create takes effect at
    // once rather than joining a queue already emptied for this frame.
    inFrame_ = false;
    ApplyScreenChanges();

    if (application_.QuitRequested()) hasQuit_ = true;
    return !hasQuit_;
}

int Runtime::RunFor(double seconds, double deltaSeconds) {
    int frames = 0;
    // A zero step would not advance the clock and the loop below would not end. Written this way,
    // the test rejects NaN as well.
    if (!(deltaSeconds > 0)) return 0;
    // The last frame may overshoot: 1 second in steps of 0.3 takes 4 frames and ends at 1.2. A
    // frame that ends in a quit is not counted.
    std::int64_t end = clock_.UtcNowTicks() + SecondsToTicks(seconds);
    while (clock_.UtcNowTicks() < end && Step(deltaSeconds)) ++frames;
    return frames;
}

int Runtime::RunRealTime(double maxSeconds, double frameSeconds) {
    using Steady = std::chrono::steady_clock;
    auto frame = std::chrono::duration_cast<Steady::duration>(
        std::chrono::duration<double>(frameSeconds > 0 ? frameSeconds : 1.0 / 60.0));
    auto start = Steady::now();
    auto last = start;
    auto next = start;
    int frames = 0;
    while (true) {
        // Deadlines advance by a fixed amount from the start, so late wake-ups do not add up.
        // After a long frame, sleep_until returns at once until the schedule is caught up.
        next += frame;
        std::this_thread::sleep_until(next);
        auto now = Steady::now();
        // The virtual clock moves by the real time that passed, not by the nominal frame length.
        double delta = std::chrono::duration<double>(now - last).count();
        last = now;
        if (!Step(delta)) break;
        ++frames;
        // A limit of zero or less means running until the application quits.
        if (maxSeconds > 0 && std::chrono::duration<double>(now - start).count() >= maxSeconds) {
            break;
        }
    }
    return frames;
}

int Runtime::AddFrameHook(FrameHook hook) {
    int id = nextHookId_++;
    hooks_.emplace(id, std::move(hook));
    return id;
}

void Runtime::RemoveFrameHook(int id) {
    // While hooks run, the id is only noted and RunHooks erases it afterwards. An unknown id is
    // ignored in both cases.
    if (runningHooks_) {
        if (hooks_.count(id) != 0) removedHooks_.push_back(id);
        return;
    }
    hooks_.erase(id);
}

void Runtime::Tap(UINode& node, Vec2 screenPosition) {
    auto* ours = dynamic_cast<Node*>(&node);
    // Refuses other UINode types, and nodes already destroyed, whose ids DestroyNode has erased.
    if (ours == nullptr || nodes_.count(ours->Id()) == 0) {
        throw std::invalid_argument("Tap: node \"" + node.Name() + "\" is not in this runtime");
    }
    // Stores the id instead of a pointer, since the node may be destroyed before the tap is
    // delivered.
    taps_.push_back({ours->Id(), screenPosition});
}

void Runtime::Tap(std::string_view nodeReference, Vec2 screenPosition) {
    Tap(GetNode(nodeReference), screenPosition);
}

void Runtime::Tap(std::string_view nodeReference) {
    Node& node = GetNode(nodeReference);
    // Without a position the tap lands on the node's pivot, or on a default Vec2 when it has no
    // rectangle.
    Vec2 at = node.Rect() ? node.Rect()->PivotScreenPosition() : Vec2{};
    Tap(node, at);
}

}  // namespace store::desktop
