/*
 * Turns a tap on a rich text into the screen event whose index equals that of the link under the
 * tap.
 */
#include "storelayer/launch/LinkText.h"

#include <cstddef>
#include <string>

#include "storelayer/platform/Log.h"

namespace store {

void LinkText::Create() {
    if (uiText.IsSet()) return;
    if (RichText* own = Node().Rich()) uiText = RichTextHandle(Node(), own);
}

void LinkText::PointerClick(Vec2 screenPosition) {
    if (!uiText.IsSet()) {
        LogInfo("No UI Text set");
        return;
    }
    if (ReportIfGone(uiText, "LinkText.uiText")) return;
    const RichText& text = *uiText.Get();
    const int index = text.FindLinkAt(screenPosition);
    if (index < 0) return;
    // Read before the event runs, so the log line does not depend on what the handler does to the
    // text.
    const std::string info = text.LinkText(index);
    // With two events, index 2 only logs the warning.
    if (static_cast<std::size_t>(index) < onLinkClicked.size()) {
        const ScreenEvent& event = onLinkClicked[static_cast<std::size_t>(index)];
        if (event) event();
        LogInfo(info);
    } else {
        LogWarning("No event assigned for link index: " + std::to_string(index));
    }
}

}  // namespace store
