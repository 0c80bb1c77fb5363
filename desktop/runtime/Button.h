#pragma once

#include "storelayer/platform/Component.h"

namespace store::desktop {

// The runtime's tappable control: a tap on its node runs the screen event `onClick` (empty:
// nothing). Every runtime knows it as the component type "Button" with the field "onClick":
//
//   {"name": "Allow", "components": [{"type": "Button", "fields": {"onClick":
//       {"node": "Privacy", "component": "UIPrivacy", "call": "OnClickAllow"}}}]}
class Button final : public Component {
  public:
    void PointerClick(Vec2 /*screenPosition*/) override {
        if (onClick) onClick();
    }

    ScreenEvent onClick;
};

}  // namespace store::desktop
