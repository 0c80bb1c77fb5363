#pragma once

#include "desktop/runtime/ComponentRegistry.h"

namespace store::desktop {

// Makes the layer's screen components known to screen data, with their public fields.
void RegisterLayerComponents(ComponentRegistry& registry);

}  // namespace store::desktop
