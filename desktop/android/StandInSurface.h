#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "desktop/android/AndroidApiList.h"

namespace store::desktop {

// What the Android stand-ins let an app reach, as com.storelayer.desktop.StandInSurface
// describes it (one line per class, constructor, method and field). Needs a bound bridge.
std::string DescribeStandIns();

// Every line of such a description that Android's list refuses, as the refusal: a class or
// member Android lacks, another shape (superclass, abstract, interface, static, final, type), or
// an overload Android has beside a declared one of the same arity that the stand-in lacks.
// Throws std::runtime_error for a line it cannot read.
std::vector<std::string> CheckStandIns(const AndroidApiList& android, std::string_view surface);

}  // namespace store::desktop
