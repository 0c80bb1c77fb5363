/*
 * Turns screen JSON into a staged screen of nodes and attached components, in two passes. The
 * first pass walks the node data depth first, validates it, and queues each component together
 * with a pointer to its field data. The second pass sets the queued fields once the whole tree
 * exists, so a field or screen event may refer to a node listed later in the data. Lookups cover
 * the nodes kept from earlier screens as well as the new ones. A malformed value raises
 * ScreenDataError with the place prefixed to the message, and the half-built tree goes away with
 * the builder that owns it.
 */
#include "desktop/runtime/ScreenLoader.h"

#include <set>

#include "desktop/runtime/ScreenDataError.h"

namespace store::desktop {
namespace {

using nlohmann::json;

// Throws on the first key outside the allowed set, but says nothing about missing keys or about
// the kind of a value; those checks stay with the caller.
void CheckKeys(const json& object, const std::set<std::string>& allowed, const std::string& what) {
    for (const auto& [key, value] : object.items()) {
        if (allowed.count(key) == 0) {
            throw ScreenDataError(what + ": unknown key \"" + key + "\"");
        }
    }
}

// Integers pass as well as fractions, and the result is narrowed to float, so a large integer may
// lose its last digits.
float Number(const json& value, const std::string& what) {
    if (!value.is_number()) throw ScreenDataError(what + " expects a number, got " + value.dump());
    return value.get<float>();
}

// The length must be exactly two; an error in one element is reported under the same label as the
// pair.
Vec2 ReadVec2(const json& value, const std::string& what) {
    if (!value.is_array() || value.size() != 2) {
        throw ScreenDataError(what + " expects [x, y], got " + value.dump());
    }
    return {Number(value[0], what), Number(value[1], what)};
}

ScreenRect ReadRect(const json& value, const std::string& what) {
    if (!value.is_array() || value.size() != 4) {
        throw ScreenDataError(what + " expects [x, y, width, height], got " + value.dump());
    }
    return {Number(value[0], what), Number(value[1], what), Number(value[2], what),
            Number(value[3], what)};
}

std::string Text(const json& value, const std::string& what) {
    if (!value.is_string()) throw ScreenDataError(what + " expects a string, got " + value.dump());
    return value.get<std::string>();
}

// Gathers matches from the whole subtree, the starting node included, instead of stopping at the
// first, because FindNodeIn has to tell a unique name from an ambiguous one.
void Collect(Node& node, const std::string& name, std::vector<Node*>& found) {
    if (node.Name() == name) found.push_back(&node);
    for (const auto& child : node.Children()) Collect(*child, name, found);
}

struct PendingFields {
    Node* node;
    std::shared_ptr<Component> component;
    std::string type;
    // Points into the caller's JSON rather than copying it, so that data must stay alive and
    // unchanged until Build returns. Null means the component listed no fields.
    const json* fields;
};

// Holds the state of one build and also serves as the bind context handed to the registry, whose
// field setters can resolve nodes and events through it. Build moves the staged screen out at the
// end, so an instance is good for a single call.
class Builder final : public BindContext {
  public:
    Builder(ScreenBuildContext& context, std::string screenName)
        : context_(context), screen_(std::move(screenName)) {}

    StagedScreen Build(const json& data) {
        if (!data.is_object()) throw ScreenDataError(Where() + "screen data is not an object");
        CheckKeys(data, {"screen", "nodes"}, Where() + "screen");
        if (!data.contains("nodes") || !data["nodes"].is_array()) {
            throw ScreenDataError(Where() + "screen needs a \"nodes\" array");
        }
        staged_.name = screen_;
        for (const auto& node : data["nodes"]) {
            staged_.roots.push_back(BuildNode(node, nullptr));
        }
        // Lookups work only from here on, since FindNode searches this list. Kept nodes come
        // before the new roots, so a path that exists in both resolves to the kept node, while a
        // plain name found in both is ambiguous and throws.
        tops_ = context_.survivors;
        for (const auto& root : staged_.roots) tops_.push_back(root.get());
        // Fields are set in load order, and each setter sees the complete tree but may meet
        // components whose own fields are still unset.
        for (const auto& pending : pending_) {
            if (pending.fields == nullptr) continue;
            if (!pending.fields->is_object()) {
                throw ScreenDataError(Where(pending.node) + "component " + pending.type +
                                      ": \"fields\" is not an object");
            }
            for (const auto& [field, value] : pending.fields->items()) {
                try {
                    context_.registry.SetField(pending.type, *pending.component, field, value,
                                               *this);
                } catch (const ScreenDataError& e) {
                    // The inner message knows the field or reference but not the component's
                    // owner, so the screen and node path are put in front. Other exception types
                    // pass through unchanged.
                    throw ScreenDataError(Where(pending.node) + e.what());
                }
            }
        }
        return std::move(staged_);
    }

    // Unlike FindNodeIn, a missing node is an error here, so a field cannot silently end up bound
    // to nothing.
    UINode& FindNode(const std::string& reference) override {
        Node* node = FindNodeIn(tops_, reference);
        if (node == nullptr) throw ScreenDataError("no node \"" + reference + "\"");
        return *node;
    }

    ScreenEvent MakeEvent(const json& data) override {
        // Null and {} both mean "no event" and give an empty one; an object with at least one key
        // must pass the checks below.
        if (data.is_null() || (data.is_object() && data.empty())) return {};
        CheckKeys(data, {"node", "component", "call", "arg"}, "screen event");
        for (const char* key : {"node", "component", "call"}) {
            if (!data.contains(key) || !data[key].is_string()) {
                throw ScreenDataError(std::string("screen event needs a text \"") + key + "\"");
            }
        }
        std::optional<std::string> argument;
        if (data.contains("arg")) argument = Text(data["arg"], "screen event \"arg\"");
        std::string reference = data["node"].get<std::string>();
        std::string type = data["component"].get<std::string>();
        // FindNode is declared to return the UINode base, but this class's override always hands
        // out a Node, which makes the downcast valid.
        auto& node = static_cast<Node&>(FindNode(reference));
        std::shared_ptr<Component> target;
        // The type name must match exactly the one the component was attached under. With two
        // components of the same type on a node, the first attached receives the event.
        for (const auto& attached : node.Components()) {
            if (attached.type == type) {
                target = attached.component;
                break;
            }
        }
        if (!target) {
            throw ScreenDataError("screen event: node \"" + reference + "\" has no component " +
                                  type);
        }
        // The maker takes a weak pointer, so passing the target does not make the event a co-owner
        // of the component.
        return context_.makeEvent(target, type, data["call"].get<std::string>(),
                                  std::move(argument));
    }

  private:
    std::string Where() const { return "screen \"" + screen_ + "\": "; }
    // Relies on Path(), so the node must already be linked to its parent for the message to show
    // the full path.
    std::string Where(const Node* node) const {
        return Where() + "node \"" + node->Path() + "\": ";
    }

    // Builds one node and, recursively, its children. A root is returned to the caller, who owns
    // it; a child is handed to its parent and the return value is null, which is why the recursive
    // call ignores it.
    std::unique_ptr<Node> BuildNode(const json& data, Node* parent) {
        std::string at = parent ? Where(parent) : Where();
        if (!data.is_object()) throw ScreenDataError(at + "a node is not an object");
        if (!data.contains("name") || !data["name"].is_string()) {
            throw ScreenDataError(at + "a node needs a text \"name\"");
        }
        auto node = std::make_unique<Node>(context_.nextNodeId(), data["name"].get<std::string>());
        // Stays usable after the owning pointer is moved into the parent below.
        Node* raw = node.get();
        // Put together by hand because the node is not linked yet and its own Path() could not
        // include the parent. A node "Main" under "Canvas/Gate" is reported as "Canvas/Gate/Main".
        std::string here = (parent ? parent->Path() + "/" : std::string()) + node->Name();
        std::string what = Where() + "node \"" + here + "\"";
        CheckKeys(data,
                  {"name", "shown", "keep", "uiRoot", "rect", "text", "input", "rich", "components",
                   "children"},
                  what);
        if (data.contains("shown")) {
            if (!data["shown"].is_boolean())
                throw ScreenDataError(what + ": \"shown\" is not a bool");
            if (!data["shown"].get<bool>()) node->Hide();
        }
        if (data.contains("keep")) {
            if (!data["keep"].is_boolean())
                throw ScreenDataError(what + ": \"keep\" is not a bool");
            if (data["keep"].get<bool>()) node->KeepAcrossScreens();
        }
        if (data.contains("uiRoot")) {
            const json& root = data["uiRoot"];
            if (!root.is_object()) throw ScreenDataError(what + ": \"uiRoot\" is not an object");
            CheckKeys(root, {"scale"}, what + " uiRoot");
            // An empty "uiRoot" object still makes the node a UI root, with scale 1.
            node->SetUIRoot(root.contains("scale") ? Number(root["scale"], what + " uiRoot scale")
                                                   : 1.0f);
        }
        if (data.contains("rect")) {
            const json& rect = data["rect"];
            if (!rect.is_object()) throw ScreenDataError(what + ": \"rect\" is not an object");
            CheckKeys(rect, {"size", "pivot"}, what + " rect");
            RectPart& part = node->AddRect();
            if (rect.contains("size")) part.SetSize(ReadVec2(rect["size"], what + " rect size"));
            if (rect.contains("pivot")) {
                part.SetPivotScreenPosition(ReadVec2(rect["pivot"], what + " rect pivot"));
            }
        }
        if (data.contains("text")) node->AddText().SetText(Text(data["text"], what + " text"));
        if (data.contains("input")) node->AddInput().SetText(Text(data["input"], what + " input"));
        if (data.contains("rich")) ReadRich(data["rich"], *node, what + " rich");
        // Linking happens before the components and children are handled, so paths built from here
        // down are complete.
        if (parent != nullptr) parent->AddChild(std::move(node));

        if (data.contains("components")) {
            const json& components = data["components"];
            if (!components.is_array()) {
                throw ScreenDataError(what + ": \"components\" is not an array");
            }
            for (const auto& entry : components) {
                if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
                    throw ScreenDataError(what + ": a component needs a text \"type\"");
                }
                CheckKeys(entry, {"type", "fields"}, what + " component");
                std::string type = entry["type"].get<std::string>();
                std::shared_ptr<Component> component;
                try {
                    component = context_.registry.Create(type);
                } catch (const ScreenDataError& e) {
                    throw ScreenDataError(what + ": " + e.what());
                }
                component->Attach(*raw, context_.runtime);
                raw->AddComponent(component, type);
                // Recorded before the children are visited, so a parent's components precede those
                // below it: Canvas with A and B and a child holding C gives A, B, C.
                staged_.components.push_back({raw, component, type});
                pending_.push_back(
                    {raw, component, type, entry.contains("fields") ? &entry["fields"] : nullptr});
            }
        }
        if (data.contains("children")) {
            if (!data["children"].is_array()) {
                throw ScreenDataError(what + ": \"children\" is not an array");
            }
            for (const auto& child : data["children"]) BuildNode(child, raw);
        }
        return parent == nullptr ? std::move(node) : nullptr;
    }

    void ReadRich(const json& rich, Node& node, const std::string& what) {
        if (!rich.is_object()) throw ScreenDataError(what + " is not an object");
        CheckKeys(rich, {"text", "links"}, what);
        RichTextBox& box = node.AddRich();
        if (rich.contains("text")) box.SetText(Text(rich["text"], what + " text"));
        // Without "links" the box keeps whatever links it starts with; an empty array sets an
        // empty list.
        if (!rich.contains("links")) return;
        if (!rich["links"].is_array()) throw ScreenDataError(what + " links is not an array");
        std::vector<TextLink> links;
        for (const auto& link : rich["links"]) {
            if (!link.is_object()) throw ScreenDataError(what + " link is not an object");
            CheckKeys(link, {"text", "rect"}, what + " link");
            // A link that leaves out "text" or "rect" keeps that member's default value.
            TextLink read;
            if (link.contains("text")) read.text = Text(link["text"], what + " link text");
            if (link.contains("rect")) read.area = ReadRect(link["rect"], what + " link rect");
            links.push_back(std::move(read));
        }
        box.SetLinks(std::move(links));
    }

    ScreenBuildContext& context_;
    std::string screen_;
    StagedScreen staged_;
    std::vector<PendingFields> pending_;
    std::vector<Node*> tops_;
};

}  // namespace

// A reference containing a slash is walked as a path, and the first match in the order of the tops
// wins without a check for duplicates. A plain name is searched at every depth and must be unique.
// The tops must not be null.
Node* FindNodeIn(const std::vector<Node*>& tops, const std::string& reference) {
    if (reference.find('/') != std::string::npos) {
        std::size_t start = 0;
        std::size_t slash = reference.find('/');
        std::string first = reference.substr(0, slash);
        for (Node* top : tops) {
            if (top->Name() != first) continue;
            Node* node = top;
            start = slash + 1;
            // For "Canvas/Gate/Main" the first part selects the top, then start is 7 and yields
            // "Gate", then 12 and yields "Main", where no further slash ends the loop. A missing
            // child makes node null, and the next top of the same name is tried.
            while (node != nullptr && start <= reference.size()) {
                std::size_t next = reference.find('/', start);
                std::string part = reference.substr(
                    start, next == std::string::npos ? std::string::npos : next - start);
                node = node->Child(part);
                if (next == std::string::npos) break;
                start = next + 1;
            }
            if (node != nullptr) return node;
        }
        return nullptr;
    }
    std::vector<Node*> found;
    for (Node* top : tops) Collect(*top, reference, found);
    if (found.size() > 1) {
        throw ScreenDataError("node name \"" + reference + "\" is not unique; use its path");
    }
    return found.empty() ? nullptr : found.front();
}

StagedScreen BuildScreen(const nlohmann::json& data, ScreenBuildContext& context) {
    // The name is read ahead of validation so that errors can already mention the screen. Data
    // without a text "screen" goes by "?", both in messages and as the staged name.
    std::string name = "?";
    if (data.is_object() && data.contains("screen") && data["screen"].is_string()) {
        name = data["screen"].get<std::string>();
    }
    return Builder(context, name).Build(data);
}

}  // namespace store::desktop
