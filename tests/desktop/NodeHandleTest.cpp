/*
 * Follows handles that a long-lived component keeps to nodes and their parts. Screen data binds
 * the handles by node name, and the tests then replace the screen or destroy a node and ask each
 * handle what it still refers to. A handle can be unset, live or gone, and the cases keep these
 * three states apart.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "desktop/runtime/DesktopHost.h"
#include "desktop/runtime/ScreenDataError.h"
#include "storelayer/platform/NodeRef.h"

namespace store::desktop {
namespace {

// A component that outlives the screens it refers into.
class Holder : public Component {
  public:
    NodeHandle node;
    RectHandle rect;
    TextHandle text;
    InputHandle input;
    RichTextHandle rich;
};

// Keeper is marked to survive a screen change and Panel is not, so loading another screen
// separates the holder from its targets. Keeper's fields name Panel before it appears in the list,
// so binding cannot depend on node order. Panel carries every part the five handles ask for.
constexpr const char* kScreen = R"({"screen": "One", "nodes": [
  {"name": "Keeper", "keep": true, "components": [{"type": "Holder", "fields": {
      "node": "Panel", "rect": "Panel", "text": "Panel", "input": "Panel", "rich": "Panel"}}],
   "children": [{"name": "Own", "text": "kept"}]},
  {"name": "Panel", "rect": {"size": [10, 20]}, "text": "hello", "input": "typed",
   "rich": {"text": "<link>a</link>"}}]})";

class NodeHandles : public ::testing::Test {
  protected:
    // The type and its fields must be registered before a screen that names them is loaded, since
    // unknown names are refused.
    NodeHandles() {
        host.Components()
            .Register<Holder>("Holder")
            .Field("node", &Holder::node)
            .Field("rect", &Holder::rect)
            .Field("text", &Holder::text)
            .Field("input", &Holder::input)
            .Field("rich", &Holder::rich);
    }
    // Dereferences the lookup without a check, so a screen with a Keeper node that carries a
    // Holder must be loaded first.
    Holder& Kept() { return *host.Runtime().FindComponent<Holder>("Keeper", "Holder"); }

    DesktopHost host;
};

TEST_F(NodeHandles, ScreenDataBindsEveryKindToTheNodeAndItsParts) {
    host.Runtime().ChangeScreenText(kScreen);
    Node& panel = host.Runtime().GetNode("Panel");
    Holder& holder = Kept();
    EXPECT_EQ(holder.node.Get(), &panel);
    EXPECT_EQ(holder.rect.Get(), panel.Rect());
    EXPECT_EQ(holder.text.Get()->Text(), "hello");
    EXPECT_EQ(holder.input.Get()->Text(), "typed");
    EXPECT_EQ(holder.rich.Get(), panel.Rich());
    EXPECT_EQ(holder.rect.NodeName(), "Panel");
    EXPECT_FALSE(holder.node.IsGone());
}

// Every handle into the replaced screen reads as gone and hands out nothing, while the
// component that holds them lives on.
TEST_F(NodeHandles, AScreenChangeLeavesThemGone) {
    host.Runtime().ChangeScreenText(kScreen);
    // The new screen also has a Panel, so a handle that looked its target up again by name would
    // wrongly find one.
    host.Runtime().ChangeScreenText(R"({"screen": "Two", "nodes": [{"name": "Panel"}]})");
    Holder& holder = Kept();
    EXPECT_TRUE(holder.node.IsGone());
    EXPECT_TRUE(holder.rect.IsGone());
    EXPECT_TRUE(holder.text.IsGone());
    EXPECT_TRUE(holder.input.IsGone());
    EXPECT_TRUE(holder.rich.IsGone());
    EXPECT_EQ(holder.node.Get(), nullptr);
    EXPECT_EQ(holder.rich.Get(), nullptr);
    // A new node of the same name is another node.
    EXPECT_NE(host.Runtime().FindNode("Panel"), nullptr);
    // Gone is not the same as unset: the handle still knows it was bound and can name its former
    // target, which is useful in messages.
    EXPECT_TRUE(holder.node.IsSet());
    EXPECT_EQ(holder.node.NodeName(), "Panel");
}

TEST_F(NodeHandles, ANodeDestroyedAtTheEndOfAFrameIsGoneAfterIt) {
    host.Runtime().ChangeScreenText(kScreen);
    Holder& holder = Kept();
    // A handle can also be made straight from a node, here a child reached by its path.
    NodeHandle own(host.Runtime().GetNode("Keeper/Own"));
    host.Runtime().GetNode("Keeper/Own").DestroyAtEndOfFrame();
    EXPECT_FALSE(own.IsGone());  // until the frame ends
    host.Step(0.1);
    EXPECT_TRUE(own.IsGone());
    // Destroying Keeper's child leaves a handle to another node untouched.
    EXPECT_FALSE(holder.node.IsGone());
}

TEST_F(NodeHandles, NullLeavesThemUnsetAndAMissingPartIsRefused) {
    host.Runtime().ChangeScreenText(R"({"screen": "Null", "nodes": [
      {"name": "Keeper", "components": [{"type": "Holder", "fields": {"node": null,
                                                                      "rect": null}}]}]})");
    Holder& holder = Kept();
    EXPECT_FALSE(holder.node.IsSet());
    // An unset handle does not count as gone, because it never had a target to lose.
    EXPECT_FALSE(holder.node.IsGone());
    EXPECT_FALSE(holder.rect.IsSet());
    EXPECT_EQ(holder.rect.Get(), nullptr);

    // Caught by hand so that the message can be examined; it has to name the field, the node and
    // the absent part.
    try {
        host.Runtime().ChangeScreenText(R"({"screen": "Bad", "nodes": [{"name": "Bare"},
          {"name": "Keeper2", "components": [{"type": "Holder", "fields": {"rect": "Bare"}}]}]})");
        FAIL() << "a node without a rect was accepted for a rect field";
    } catch (const ScreenDataError& e) {
        EXPECT_NE(std::string(e.what()).find("field \"rect\" of Holder node \"Bare\" carries no "
                                             "rect"),
                  std::string::npos)
            << e.what();
    }
}

}  // namespace
}  // namespace store::desktop
