#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "storelayer/platform/Component.h"
#include "storelayer/platform/NodeRef.h"
#include "storelayer/platform/Text.h"
#include "storelayer/platform/UINode.h"
#include "storelayer/platform/UIRect.h"

namespace store::desktop {

// What field readers need from the screen being loaded.
class BindContext {
  public:
    virtual ~BindContext() = default;
    // A node by path ("Canvas/Gate") or by a name unique among the live nodes; throws
    // ScreenDataError when there is none, or when a plain name is not unique.
    virtual UINode& FindNode(const std::string& reference) = 0;
    // A screen event from its data (see ScreenLoader.h); null data makes an empty event.
    virtual ScreenEvent MakeEvent(const nlohmann::json& data) = 0;
};

// Reads one field value from screen data, throwing ScreenDataError on a value of the wrong
// kind. Node references are node names or paths; a part reference names the node carrying it.
void ReadField(const nlohmann::json& value, BindContext& context, bool& out);
void ReadField(const nlohmann::json& value, BindContext& context, std::int32_t& out);
void ReadField(const nlohmann::json& value, BindContext& context, float& out);
void ReadField(const nlohmann::json& value, BindContext& context, std::string& out);
void ReadField(const nlohmann::json& value, BindContext& context, UINode*& out);
void ReadField(const nlohmann::json& value, BindContext& context, UIRect*& out);
void ReadField(const nlohmann::json& value, BindContext& context, TextDisplay*& out);
void ReadField(const nlohmann::json& value, BindContext& context, TextInput*& out);
void ReadField(const nlohmann::json& value, BindContext& context, RichText*& out);
// Handles that read as gone once their node is destroyed (see NodeRef.h); null leaves them
// unset. Prefer these for components that outlive a screen.
void ReadField(const nlohmann::json& value, BindContext& context, NodeHandle& out);
void ReadField(const nlohmann::json& value, BindContext& context, RectHandle& out);
void ReadField(const nlohmann::json& value, BindContext& context, TextHandle& out);
void ReadField(const nlohmann::json& value, BindContext& context, InputHandle& out);
void ReadField(const nlohmann::json& value, BindContext& context, RichTextHandle& out);
void ReadField(const nlohmann::json& value, BindContext& context, ScreenEvent& out);
void ReadField(const nlohmann::json& value, BindContext& context, std::vector<ScreenEvent>& out);

}  // namespace store::desktop
