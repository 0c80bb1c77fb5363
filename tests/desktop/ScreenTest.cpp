/*
 * Loads screens from JSON text and checks what the runtime builds from them. Component types are
 * registered with named fields and operations; a screen then creates nodes, binds fields and wires
 * events by those names. Changing the screen replaces its nodes except those marked to be kept,
 * and frames drive the start, tick and tap callbacks of active components. Further tests cover
 * refused data, rect geometry, link hit testing, screens opened through the host game and objects
 * that outlive their screen.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "desktop/runtime/DesktopHost.h"
#include "desktop/runtime/ScreenDataError.h"
#include "storelayer/hostgame/HostGame.h"

namespace store::desktop {
namespace {

// A component with a field of every kind screen data can set.
class Everything : public Component {
  public:
    bool flag = false;
    std::int32_t count = 7;
    float ratio = 0.5f;
    std::string label = "default";
    UINode* target = nullptr;
    UIRect* area = nullptr;
    TextDisplay* caption = nullptr;
    TextInput* entry = nullptr;
    RichText* rich = nullptr;
    std::vector<ScreenEvent> events;

    // Copies the count to show when fields are set: the screen's value if they came first, the
    // default 7 if Create ran too early, and -1 if it never ran.
    void Create() override { countAtCreate = count; }
    std::int32_t countAtCreate = -1;
};

// Counts its steps and answers screen events.
class Probe : public Component {
  public:
    Probe() {
        // Poke is defined by the instance itself, whereas Open and Close are registered with the
        // type. Screen events have to reach both kinds.
        DefineOperation("Poke", [this] { calls.push_back("Poke"); });
    }
    void Create() override { ++creates; }
    // Stores the number of ticks seen so far, so 0 means that Start came before the first tick and
    // -1 that it has not run.
    void Start() override { startFrame = frames; }
    void Tick() override { ++frames; }
    void PointerClick(Vec2 at) override { taps.push_back(at); }
    // The one operation here that takes an argument, which an event supplies through its "arg"
    // value.
    void Open(const std::string& address) { calls.push_back("Open " + address); }
    void Close() { calls.push_back("Close"); }

    int value = 0;
    int creates = 0;
    int frames = 0;
    int startFrame = -1;
    std::vector<Vec2> taps;
    std::vector<std::string> calls;
};

class Screens : public ::testing::Test {
  protected:
    // Runs before each test body, so both types are known when a screen is loaded. The strings are
    // the names used in the JSON; a name missing here makes the load fail.
    Screens() {
        host.Components()
            .Register<Everything>("Everything")
            .Field("flag", &Everything::flag)
            .Field("count", &Everything::count)
            .Field("ratio", &Everything::ratio)
            .Field("label", &Everything::label)
            .Field("target", &Everything::target)
            .Field("area", &Everything::area)
            .Field("caption", &Everything::caption)
            .Field("entry", &Everything::entry)
            .Field("rich", &Everything::rich)
            .Field("events", &Everything::events);
        host.Components()
            .Register<Probe>("Probe")
            .Field("value", &Probe::value)
            .Operation("Open", &Probe::Open)
            .Operation("Close", &Probe::Close);
    }
    Runtime& runtime() { return host.Runtime(); }

    DesktopHost host;
};

// Places a kept node at the top, with an unmarked child, and another deep inside a branch that is
// not kept. Hidden starts out not shown. Panel's pivot of (540, 1170) is also the position
// expected from a tap without coordinates.
constexpr const char* kFirst = R"({
  "screen": "First",
  "nodes": [
    {"name": "Manager", "keep": true,
     "components": [{"type": "Probe", "fields": {"value": 41}}],
     "children": [{"name": "Badge", "text": "kept child"}]},
    {"name": "Canvas", "uiRoot": {"scale": 2.5},
     "children": [
       {"name": "Panel", "rect": {"size": [400, 100], "pivot": [540, 1170]},
        "components": [{"type": "Probe"}],
        "children": [{"name": "Sticky", "keep": true, "components": [{"type": "Probe"}]}]},
       {"name": "Hidden", "shown": false, "components": [{"type": "Probe"}]}]}
  ]})";

// Shares no node name with the first screen, so a lookup by name tells which of the two is loaded.
constexpr const char* kSecond = R"({
  "screen": "Second",
  "nodes": [{"name": "Menu", "components": [{"type": "Probe"}]}]})";

TEST_F(Screens, ChangeKeepsMarkedNodesWithTheirChildrenComponentsAndFields) {
    runtime().ChangeScreenText(kFirst);
    auto* manager = runtime().FindComponent<Probe>("Manager", "Probe");
    auto* sticky = runtime().FindComponent<Probe>("Sticky", "Probe");
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(sticky, nullptr);
    host.RunFor(0.3, 0.1);
    // Differs from the 41 in the screen data, so a component rebuilt from that data would be
    // noticed.
    manager->value = 42;

    runtime().ChangeScreenText(kSecond);
    EXPECT_EQ(runtime().ScreenName(), "Second");
    EXPECT_EQ(runtime().FindNode("Canvas"), nullptr);
    EXPECT_EQ(runtime().FindNode("Panel"), nullptr);
    EXPECT_EQ(runtime().FindNode("Hidden"), nullptr);
    EXPECT_EQ(runtime().FindComponent<Probe>("Manager", "Probe"), manager);
    EXPECT_EQ(runtime().FindComponent<Probe>("Sticky", "Probe"), sticky);  // moved to the top
    // Badge carries no mark of its own and survives because its parent does.
    ASSERT_NE(runtime().FindNode("Manager/Badge"), nullptr);
    EXPECT_EQ(runtime().FindNode("Manager/Badge")->Text()->Text(), "kept child");
    EXPECT_NE(runtime().FindNode("Menu"), nullptr);

    host.RunFor(0.2, 0.1);
    EXPECT_EQ(manager->value, 42);
    EXPECT_EQ(manager->creates, 1);  // kept components are not created again
    EXPECT_EQ(manager->startFrame, 0);
    // Three frames before the change and two after it; the tick count carries on across screens.
    EXPECT_EQ(manager->frames, 5);
}

TEST_F(Screens, AScreenAskedForDuringAFrameLoadsAtItsEndAndKeepsRunning) {
    runtime().ChangeScreenText(kSecond);
    // Takes shared ownership, because the probe is read after its screen has been replaced and a
    // plain pointer would dangle by then.
    auto menu = std::static_pointer_cast<Probe>(
        runtime().FindComponent<Probe>("Menu", "Probe")->shared_from_this());
    // Posted work runs inside the frame, so this asks for a new screen while the old one is still
    // being stepped.
    host.MainThread().Post([&] { runtime().ChangeScreenText(kFirst); });
    host.Step(0.1);
    EXPECT_EQ(runtime().ScreenName(), "First");
    EXPECT_EQ(menu->frames, 1);  // the old screen finished its frame
    EXPECT_EQ(runtime().FindNode("Menu"), nullptr);
    // The new screen is loaded after the ticks of this frame, so its components have seen none
    // yet.
    EXPECT_EQ(runtime().FindComponent<Probe>("Panel", "Probe")->frames, 0);
}

TEST_F(Screens, StartRunsOnceWhenFirstActiveAndFrameOnlyWhileActive) {
    runtime().ChangeScreenText(kFirst);
    auto* hidden = runtime().FindComponent<Probe>("Hidden", "Probe");
    EXPECT_EQ(hidden->creates, 1);  // created at load, shown or not
    host.RunFor(0.3, 0.1);
    EXPECT_EQ(hidden->startFrame, -1);
    EXPECT_EQ(hidden->frames, 0);
    // Showing the node makes it active for the first time. Start then runs ahead of the first
    // tick, and two frames give two ticks.
    runtime().GetNode("Hidden").Show();
    host.RunFor(0.2, 0.1);
    EXPECT_EQ(hidden->startFrame, 0);
    EXPECT_EQ(hidden->frames, 2);
    // Hidden itself remains shown here; activity depends on the ancestors as well, so its count
    // stays at 2.
    runtime().GetNode("Canvas").Hide();  // an ancestor hidden makes it inactive
    EXPECT_FALSE(runtime().GetNode("Hidden").IsActive());
    host.RunFor(0.2, 0.1);
    EXPECT_EQ(hidden->frames, 2);
}

TEST_F(Screens, FieldsOfEveryKindAreSetBeforeCreate) {
    // Target carries each kind of part, so a single name can fill five fields, each taking the
    // node or the part that matches its type. The event list mixes plain calls, one with an
    // argument and a null entry.
    runtime().ChangeScreenText(R"({"screen": "Fields", "nodes": [
      {"name": "Target", "rect": {"size": [10, 20]}, "text": "hello", "input": "typed",
       "rich": {"text": "see <link>terms</link>"},
       "components": [{"type": "Probe"}]},
      {"name": "Holder", "components": [{"type": "Everything", "fields": {
        "flag": true, "count": -12, "ratio": 1.25, "label": "标签",
        "target": "Target", "area": "Target", "caption": "Target", "entry": "Target",
        "rich": "Target",
        "events": [{"node": "Target", "component": "Probe", "call": "Poke"},
                   null,
                   {"node": "Target", "component": "Probe", "call": "Open", "arg": "https://a.b/c"},
                   {"node": "Target", "component": "Probe", "call": "Close"}]}}]}]})");
    auto* everything = runtime().FindComponent<Everything>("Holder", "Everything");
    auto* probe = runtime().FindComponent<Probe>("Target", "Probe");
    Node& target = runtime().GetNode("Target");
    EXPECT_TRUE(everything->flag);
    EXPECT_EQ(everything->countAtCreate, -12);
    EXPECT_FLOAT_EQ(everything->ratio, 1.25f);
    EXPECT_EQ(everything->label, "标签");
    EXPECT_EQ(everything->target, &target);
    EXPECT_EQ(everything->area, target.Rect());
    EXPECT_EQ(everything->caption->Text(), "hello");
    EXPECT_EQ(everything->entry->Text(), "typed");
    EXPECT_EQ(everything->rich, target.Rich());
    ASSERT_EQ(everything->events.size(), 4u);
    // The null entry becomes an empty event and keeps its place, so the indexes used below match
    // the positions in the data. Calling an empty event is not attempted.
    EXPECT_FALSE(everything->events[1]);
    everything->events[0]();
    everything->events[2]();
    everything->events[3]();
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"Poke", "Open https://a.b/c", "Close"}));
}

// One refused screen. The nodes text goes inside the brackets of a JSON array, so it may hold
// several nodes separated by commas. The message is compared whole, and the name becomes the
// test's suffix, for which GoogleTest accepts letters, digits and underscores.
struct BadScreen {
    const char* name;
    const char* nodes;
    const char* message;
};

// Adds a test parameter to the screen fixture, so each case starts with a fresh host and the same
// registered types.
class BadScreens : public Screens, public ::testing::WithParamInterface<BadScreen> {};

TEST_P(BadScreens, AreRefusedWithAnErrorNamingTheCulpritAndLeaveTheScreen) {
    // Gives the failed load something to leave in place; the checks after the catch confirm that
    // this screen is still there.
    runtime().ChangeScreenText(kSecond);
    std::string data = std::string(R"({"screen": "Bad", "nodes": [)") + GetParam().nodes + "]}";
    try {
        runtime().ChangeScreenText(data);
        FAIL() << "accepted";
    } catch (const ScreenDataError& e) {
        EXPECT_EQ(std::string(e.what()), GetParam().message);
    }
    EXPECT_EQ(runtime().ScreenName(), "Second");
    EXPECT_NE(runtime().FindNode("Menu"), nullptr);
}

// Each case has one mistake. IntTooBig is one above the int32 maximum of 2147483647.
// NodeOfTheOldScreen names Menu, which exists in the loaded screen, to show that references
// resolve within the new data. AmbiguousName has two nodes called X under different parents, so
// the bare name cannot choose between them.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadScreens,
    ::testing::Values(
        BadScreen{"UnknownType", R"({"name": "A", "components": [{"type": "Nope"}]})",
                  "screen \"Bad\": node \"A\": unknown component type \"Nope\""},
        BadScreen{"UnknownField",
                  R"({"name": "A", "components": [{"type": "Probe", "fields": {"valeu": 1}}]})",
                  "screen \"Bad\": node \"A\": component type \"Probe\" has no field \"valeu\""},
        BadScreen{
            "IntFromText",
            R"({"name": "A", "components": [{"type": "Probe", "fields": {"value": "1"}}]})",
            "screen \"Bad\": node \"A\": field \"value\" of Probe expects an int32, got \"1\""},
        BadScreen{
            "IntTooBig",
            R"({"name": "A", "components": [{"type": "Probe", "fields": {"value": 2147483648}}]})",
            "screen \"Bad\": node \"A\": field \"value\" of Probe expects an int32, got "
            "2147483648"},
        BadScreen{
            "MissingNode",
            R"({"name": "A", "components": [{"type": "Everything", "fields": {"target": "Nowhere"}}]})",
            "screen \"Bad\": node \"A\": field \"target\" of Everything no node \"Nowhere\""},
        BadScreen{
            "NodeOfTheOldScreen",
            R"({"name": "A", "components": [{"type": "Everything", "fields": {"target": "Menu"}}]})",
            "screen \"Bad\": node \"A\": field \"target\" of Everything no node \"Menu\""},
        BadScreen{
            "PartNotCarried",
            R"({"name": "A", "components": [{"type": "Everything", "fields": {"caption": "A"}}]})",
            "screen \"Bad\": node \"A\": field \"caption\" of Everything node \"A\" carries no "
            "text"},
        BadScreen{
            "AmbiguousName",
            R"({"name": "A", "children": [{"name": "X"}]}, {"name": "B", "children": [{"name": "X"}]},
                     {"name": "C", "components": [{"type": "Everything", "fields": {"target": "X"}}]})",
            "screen \"Bad\": node \"C\": field \"target\" of Everything node name \"X\" is not "
            "unique; use its path"},
        BadScreen{
            "EventWithoutComponent",
            R"({"name": "A", "components": [{"type": "Everything", "fields": {"events": [{"node": "A", "component": "Probe", "call": "Poke"}]}}]})",
            "screen \"Bad\": node \"A\": field \"events\" of Everything element 0: screen event: "
            "node \"A\" has no component Probe"},
        BadScreen{"MisspeltNodeKey", R"({"name": "A", "chilren": []})",
                  "screen \"Bad\": node \"A\": unknown key \"chilren\""}),
    [](const ::testing::TestParamInfo<BadScreen>& p) { return std::string(p.param.name); });

TEST_F(Screens, RectReportsSizePivotAndTheNearestRootScale) {
    // Inner is a root nested within Outer, and Mid has neither a rect nor a root, so the search
    // for a scale has to pass through it and stop at the first root it meets.
    runtime().ChangeScreenText(R"({"screen": "Geometry", "nodes": [
      {"name": "Free", "rect": {"size": [5, 6], "pivot": [1, 2]}},
      {"name": "Outer", "uiRoot": {"scale": 3.0}, "rect": {"size": [360, 780], "pivot": [540, 1170]},
       "children": [{"name": "Mid", "children": [
         {"name": "Leaf", "rect": {"size": [100, 40], "pivot": [540, 200]}},
         {"name": "Inner", "uiRoot": {"scale": 1.5}, "children": [
           {"name": "Deep", "rect": {"size": [8, 9], "pivot": [10, 20]}}]}]}]}]})");
    struct Case {
        const char* node;
        Vec2 size;
        Vec2 pivot;
        std::optional<float> scale;
    };
    // Free has no root above it and so no scale. Outer counts as its own root, and Leaf climbs
    // past Mid to reach 3.0. Deep gets 1.5 from Inner; nested scales are not multiplied, which
    // would give 4.5.
    for (const Case& c :
         {Case{"Free", {5, 6}, {1, 2}, std::nullopt}, Case{"Outer", {360, 780}, {540, 1170}, 3.0f},
          Case{"Leaf", {100, 40}, {540, 200}, 3.0f}, Case{"Deep", {8, 9}, {10, 20}, 1.5f}}) {
        SCOPED_TRACE(c.node);
        UIRect* rect = runtime().GetNode(c.node).Rect();
        // Fatal on purpose, since the lines below dereference the pointer.
        ASSERT_NE(rect, nullptr);
        EXPECT_EQ(rect->Size(), c.size);
        EXPECT_EQ(rect->PivotScreenPosition(), c.pivot);
        EXPECT_EQ(rect->EnclosingRootScale(), c.scale);
    }
    EXPECT_EQ(runtime().GetNode("Mid").Rect(), nullptr);
}

TEST_F(Screens, RichTextHitTestFindsTheLinkUnderAPosition) {
    runtime().ChangeScreenText(R"({"screen": "Links", "nodes": [
      {"name": "Terms", "rich": {"text": "read <a>用户协议</a> and <a>隐私政策</a>", "links": [
        {"text": "用户协议", "rect": [100, 500, 200, 40]},
        {"text": "隐私政策", "rect": [320, 500, 200, 40]}]}}]})");
    RichText* rich = runtime().GetNode("Terms").Rich();
    ASSERT_NE(rich, nullptr);
    struct Case {
        Vec2 at;
        int link;
    };
    // A link's rect is x, y, width and height, with the near edges included and the far ones
    // excluded. The first spans 100 to 300 across and 500 to 540 down, so (100, 500) hits it,
    // (299.9, 539.9) still does and (300, 520) falls in the gap before the second link at 320. A
    // miss gives -1.
    for (const Case& c :
         {Case{{100, 500}, 0}, Case{{299.9f, 539.9f}, 0}, Case{{300, 520}, -1}, Case{{320, 520}, 1},
          Case{{519, 501}, 1}, Case{{400, 540}, -1}, Case{{400, 499}, -1}, Case{{0, 0}, -1}}) {
        EXPECT_EQ(rich->FindLinkAt(c.at), c.link) << c.at.x << "," << c.at.y;
    }
    EXPECT_EQ(rich->LinkText(1), "隐私政策");
    // Indexes outside the list give an empty text, so the -1 of a missed hit test can be passed
    // straight in.
    EXPECT_EQ(rich->LinkText(2), "");
    EXPECT_EQ(rich->LinkText(-1), "");
}

TEST_F(Screens, TapsReachTheActiveNodesComponentsInTheNextFrame) {
    runtime().ChangeScreenText(kFirst);
    auto* panel = runtime().FindComponent<Probe>("Panel", "Probe");
    auto* hidden = runtime().FindComponent<Probe>("Hidden", "Probe");
    // Taps are queued in call order and delivered by the next step, so nothing has arrived before
    // it.
    host.Tap("Panel", {12, 34});
    runtime().Tap("Canvas/Panel");  // at the rect's pivot
    // A tap on a node that is not shown is accepted but reaches no component, unlike an unknown
    // node name, which throws at once.
    host.Tap("Hidden", {1, 1});
    EXPECT_TRUE(panel->taps.empty());
    host.Step(0.1);
    EXPECT_EQ(panel->taps, (std::vector<Vec2>{{12, 34}, {540, 1170}}));
    EXPECT_TRUE(hidden->taps.empty());
    EXPECT_THROW(host.Tap("Nowhere", {0, 0}), std::out_of_range);
}

TEST_F(Screens, MappedHostGameScreensOpenThroughTheGame) {
    auto file = std::filesystem::path(::testing::TempDir()) / "screen_second.json";
    { std::ofstream(file) << kSecond; }
    // The file was closed at the end of its own block above, so its text is complete before the
    // game reads it.
    host.MapScreen(9, file);
    runtime().ChangeScreenText(kFirst);
    // Called on the test's own thread and outside a frame, so the new screen is in place when the
    // call returns.
    store::HostGame().OpenScreen(9, std::nullopt, false);
    EXPECT_EQ(runtime().ScreenName(), "Second");
    EXPECT_EQ(host.Game().Calls(), (std::vector<OpenScreenCall>{{9, std::nullopt, false}}));
    std::filesystem::remove(file);
}

TEST_F(Screens, HostGameCallsFromOtherThreadsChangeTheScreenOnTheLoop) {
    auto file = std::filesystem::path(::testing::TempDir()) / "screen_second_async.json";
    { std::ofstream(file) << kSecond; }
    host.MapScreen(9, file);
    // Mapping does not open the file, so a bad path shows up when the screen is asked for.
    host.MapScreen(4, "no/such/screen.json");
    runtime().ChangeScreenText(kFirst);
    std::thread([] {
        // From another thread the change is queued, which is why First is still loaded after the
        // join and Second appears after one step.
        store::HostGame().OpenScreen(9, std::string("data"), true);
        store::HostGame().OpenScreen(4, std::nullopt, false);
    }).join();
    EXPECT_EQ(runtime().ScreenName(), "First");
    host.Step(0.1);
    EXPECT_EQ(runtime().ScreenName(), "Second");
    // The second request fails after the first has succeeded. The error is logged and the screen
    // loaded just before it stays.
    EXPECT_EQ(host.Log().Texts(LogLevel::Error),
              std::vector<std::string>{
                  "Screen change failed: cannot open screen file no/such/screen.json"});
    std::filesystem::remove(file);
}

TEST_F(Screens, AComponentHeldElsewhereKeepsItsDestroyedNodeReadable) {
    runtime().ChangeScreenText(kSecond);
    // Holding the component also keeps its node readable after the screen is gone, though the
    // runtime no longer counts the component as live.
    std::shared_ptr<Component> held =
        runtime().FindComponent<Probe>("Menu", "Probe")->shared_from_this();
    // Observes the component without owning it, to show later that nothing else still holds on to
    // it.
    std::weak_ptr<Component> watch = held;
    runtime().ChangeScreenText(kFirst);
    EXPECT_FALSE(runtime().IsLive(*held));
    EXPECT_EQ(held->Node().Name(), "Menu");
    EXPECT_FALSE(held->Node().IsActive());
    held.reset();
    // A frame is run after the last outside owner lets go, and by its end the object must have
    // been released.
    host.Step(0.1);
    EXPECT_TRUE(watch.expired());
}

TEST_F(Screens, AScreenEventOfADestroyedComponentFailsLoudly) {
    // H is kept and T is not, so the next screen change leaves H with events that point at a
    // destroyed component. The unknown operation Nope does not stop the load.
    runtime().ChangeScreenText(R"({"screen": "S", "nodes": [
      {"name": "T", "components": [{"type": "Probe"}]},
      {"name": "H", "keep": true, "components": [{"type": "Everything", "fields": {
        "events": [{"node": "T", "component": "Probe", "call": "Poke"},
                   {"node": "T", "component": "Probe", "call": "Nope"}]}}]}]})");
    auto* holder = runtime().FindComponent<Everything>("H", "Everything");
    // Called while T is still alive, so the exception comes from the missing operation and not
    // from destruction.
    EXPECT_THROW(holder->events[1](), std::runtime_error);
    runtime().ChangeScreenText(kSecond);
    try {
        // The holder pointer remains valid because its node is kept. The event notices that its
        // target is gone and throws, naming the component type and operation.
        holder->events[0]();
        FAIL() << "ran";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "screen event Probe.Poke: the component is destroyed");
    }
}

}  // namespace
}  // namespace store::desktop
