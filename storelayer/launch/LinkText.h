#pragma once

#include <vector>

#include "storelayer/platform/Component.h"
#include "storelayer/platform/NodeRef.h"

namespace store {

// Makes the links of a rich text tappable: a tap on the n-th link of the text runs the n-th
// screen event of onLinkClicked. Main loop thread only.
class LinkText final : public Component {
  public:
    // Takes the rich text of this node when uiText is not set.
    void Create() override;
    void PointerClick(Vec2 screenPosition) override;

    // Set by the screen data. One event per link, by the link's position among the links of
    // the text; an element may be empty.
    RichTextHandle uiText;
    std::vector<ScreenEvent> onLinkClicked;
};

}  // namespace store
