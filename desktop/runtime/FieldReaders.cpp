/*
 * Converts JSON values from screen data into typed component fields, with one overload per field
 * kind. Plain values are checked for kind before conversion, node and part references are resolved
 * through the BindContext, and events are built by it. A rejected value throws before the target
 * is assigned, so the field keeps what it had.
 */
#include "desktop/runtime/FieldReaders.h"

#include <limits>

#include "desktop/runtime/ScreenDataError.h"

namespace store::desktop {
namespace {

// The offending JSON is dumped into the message, so text appears quoted: expects a bool, got
// "yes".
[[noreturn]] void WrongKind(const char* expected, const nlohmann::json& value) {
    throw ScreenDataError(std::string("expects ") + expected + ", got " + value.dump());
}

// The getter passed in selects the part, so one template serves rects, texts, inputs and rich
// texts. Null data gives a null pointer, but naming a node that lacks the part is an error.
template <class Part>
Part* ReadPart(const nlohmann::json& value, BindContext& context, const char* what,
               Part* (UINode::*get)()) {
    if (value.is_null()) return nullptr;
    if (!value.is_string()) WrongKind("a node name or path", value);
    UINode& node = context.FindNode(value.get<std::string>());
    Part* part = (node.*get)();
    if (part == nullptr) {
        throw ScreenDataError("node \"" + value.get<std::string>() + "\" carries no " + what);
    }
    return part;
}

template <class Part>
NodeRef<Part> ReadPartHandle(const nlohmann::json& value, BindContext& context, const char* what,
                             Part* (UINode::*get)()) {
    // Null has to leave early, because the string read in the second lookup below would throw the
    // JSON library's own type error on it.
    if (value.is_null()) return {};
    Part* part = ReadPart(value, context, what, get);
    // ReadPart has already proved that the value is a string and the part exists. The node is
    // looked up again because the handle is built from both.
    return NodeRef<Part>(context.FindNode(value.get<std::string>()), part);
}

}  // namespace

void ReadField(const nlohmann::json& value, BindContext&, bool& out) {
    if (!value.is_boolean()) WrongKind("a bool", value);
    out = value.get<bool>();
}

void ReadField(const nlohmann::json& value, BindContext&, std::int32_t& out) {
    // This also turns away 3.0, which the JSON library stores as a floating-point number.
    if (!value.is_number_integer()) WrongKind("an int32", value);
    // Parsed non-negative numbers are stored unsigned and negative ones signed, so each is
    // compared in its own 64-bit type before narrowing. 2147483648 fails here and -2147483649
    // fails in the other branch, while -2147483648 passes.
    if (value.is_number_unsigned()) {
        if (value.get<std::uint64_t>() >
            static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
            WrongKind("an int32", value);
        }
    } else {
        auto wide = value.get<std::int64_t>();
        if (wide < std::numeric_limits<std::int32_t>::min() ||
            wide > std::numeric_limits<std::int32_t>::max()) {
            WrongKind("an int32", value);
        }
    }
    out = value.get<std::int32_t>();
}

void ReadField(const nlohmann::json& value, BindContext&, float& out) {
    // Whole numbers are accepted too, so 2 reads as 2.0.
    if (!value.is_number()) WrongKind("a number", value);
    out = value.get<float>();
}

void ReadField(const nlohmann::json& value, BindContext&, std::string& out) {
    if (!value.is_string()) WrongKind("a string", value);
    out = value.get<std::string>();
}

void ReadField(const nlohmann::json& value, BindContext& context, UINode*& out) {
    if (value.is_null()) {
        out = nullptr;
        return;
    }
    if (!value.is_string()) WrongKind("a node name or path", value);
    out = &context.FindNode(value.get<std::string>());
}

void ReadField(const nlohmann::json& value, BindContext& context, UIRect*& out) {
    out = ReadPart(value, context, "rect", &UINode::Rect);
}

void ReadField(const nlohmann::json& value, BindContext& context, TextDisplay*& out) {
    out = ReadPart(value, context, "text", &UINode::Text);
}

void ReadField(const nlohmann::json& value, BindContext& context, TextInput*& out) {
    out = ReadPart(value, context, "input", &UINode::Input);
}

void ReadField(const nlohmann::json& value, BindContext& context, RichText*& out) {
    out = ReadPart(value, context, "rich text", &UINode::Rich);
}

void ReadField(const nlohmann::json& value, BindContext& context, NodeHandle& out) {
    UINode* node = nullptr;
    // The UINode* overload does the null and string checks; a null result becomes an unset handle.
    ReadField(value, context, node);
    out = node ? NodeHandle(*node) : NodeHandle();
}

void ReadField(const nlohmann::json& value, BindContext& context, RectHandle& out) {
    out = ReadPartHandle(value, context, "rect", &UINode::Rect);
}

void ReadField(const nlohmann::json& value, BindContext& context, TextHandle& out) {
    out = ReadPartHandle(value, context, "text", &UINode::Text);
}

void ReadField(const nlohmann::json& value, BindContext& context, InputHandle& out) {
    out = ReadPartHandle(value, context, "input", &UINode::Input);
}

void ReadField(const nlohmann::json& value, BindContext& context, RichTextHandle& out) {
    out = ReadPartHandle(value, context, "rich text", &UINode::Rich);
}

void ReadField(const nlohmann::json& value, BindContext& context, ScreenEvent& out) {
    // Only the outer shape is checked here; the contents are left to MakeEvent.
    if (!value.is_null() && !value.is_object()) WrongKind("a screen event object or null", value);
    out = context.MakeEvent(value);
}

void ReadField(const nlohmann::json& value, BindContext& context, std::vector<ScreenEvent>& out) {
    // The list itself may not be null, but an element may: [null, {...}] yields two events, the
    // first one empty, so positions are kept.
    if (!value.is_array()) WrongKind("an array of screen events", value);
    std::vector<ScreenEvent> events;
    for (std::size_t i = 0; i < value.size(); ++i) {
        try {
            ScreenEvent event;
            ReadField(value[i], context, event);
            events.push_back(std::move(event));
        } catch (const ScreenDataError& e) {
            // The index counts from zero. Under SetField's prefix the message becomes: field
            // "steps" of Panel element 1: expects a screen event object or null, got 5.
            throw ScreenDataError("element " + std::to_string(i) + ": " + e.what());
        }
    }
    out = std::move(events);
}

}  // namespace store::desktop
