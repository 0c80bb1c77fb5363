/*
 * Finds which laid-out link covers a screen position and gives its text back by index; an index
 * out of range, such as -1, gives an empty text.
 */
#include "desktop/runtime/TextParts.h"

namespace store::desktop {

int RichTextBox::FindLinkAt(Vec2 screenPosition) const {
    for (std::size_t i = 0; i < links_.size(); ++i) {
        if (links_[i].area.Contains(screenPosition)) return static_cast<int>(i);
    }
    return -1;
}

std::string RichTextBox::LinkText(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= links_.size()) return {};
    return links_[static_cast<std::size_t>(index)].text;
}

}  // namespace store::desktop
