#pragma once

#include <string>

namespace store::desktop {

// The calling thread's name as the system knows it (at most 15 characters on Linux).
std::string CurrentThreadName();
// Names the calling thread; longer names are cut to what the system keeps.
void NameCurrentThread(const std::string& name);

}  // namespace store::desktop
