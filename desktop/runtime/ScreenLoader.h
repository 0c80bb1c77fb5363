#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "desktop/runtime/ComponentRegistry.h"
#include "desktop/runtime/Node.h"

namespace store::desktop {

// Screen data is a JSON object:
//
//   {"screen": "Launch",
//    "nodes": [
//      {"name": "Canvas",                      required; the other keys are optional
//       "shown": true,                         default true
//       "keep": false,                         KeepAcrossScreens
//       "uiRoot": {"scale": 2.0},              a UI root, UI units to pixels
//       "rect": {"size": [w, h], "pivot": [x, y]},      pivot in screen pixels
//       "text": "shown text", "input": "typed text",
//       "rich": {"text": "...", "links": [{"text": "link", "rect": [x, y, w, h]}]},
//       "components": [{"type": "UIPrivacy", "fields": {"UI_MainPanel": "Canvas/Main"}}],
//       "children": [ ...nodes... ]}]}
//
// Screen positions are pixels with the origin at the bottom-left; a link rect gives its
// bottom-left corner, then width and height.
// A node reference is a path from a root ("Canvas/Gate/Main") or a name that is unique among
// the nodes of the new screen and the nodes kept from earlier screens. A screen event is null
// (empty) or {"node": ref, "component": type, "call": operation, "arg": "optional text"}.
// Unknown keys are errors, so that a misspelt key does not go unnoticed.

// Makes the event that calls `call` (with `argument` when given) on a component.
using EventMaker =
    std::function<ScreenEvent(std::weak_ptr<Component> target, std::string type, std::string call,
                              std::optional<std::string> argument)>;

struct StagedComponent {
    Node* node = nullptr;
    std::shared_ptr<Component> component;
    std::string type;
};

struct StagedScreen {
    std::string name;
    std::vector<std::unique_ptr<Node>> roots;
    // Every component of the screen in load order (depth first, then as listed).
    std::vector<StagedComponent> components;
};

struct ScreenBuildContext {
    const ComponentRegistry& registry;
    ComponentRuntime& runtime;
    std::function<std::uint64_t()> nextNodeId;
    // The nodes that will live on beside the new screen, each the top of a kept subtree.
    std::vector<Node*> survivors;
    EventMaker makeEvent;
};

// Builds the nodes and components of a screen and sets their fields, without running any
// component step. Throws ScreenDataError naming the screen, node, component and field at
// fault; nothing built survives a failure.
StagedScreen BuildScreen(const nlohmann::json& data, ScreenBuildContext& context);

// Finds a node among trees by path or unique name; null when there is none. Throws
// ScreenDataError when a plain name matches several nodes.
Node* FindNodeIn(const std::vector<Node*>& tops, const std::string& reference);

}  // namespace store::desktop
