#pragma once

#include "storelayer/platform/Application.h"
#include "storelayer/platform/Clock.h"
#include "storelayer/platform/FrameInfo.h"
#include "storelayer/platform/Log.h"
#include "storelayer/platform/MainThreadQueue.h"
#include "storelayer/platform/Permissions.h"
#include "storelayer/platform/Preferences.h"

namespace store {

// The host services the layer runs on. The host installs them once at start-up, before any
// component runs or any other thread reaches the layer; a test host installs its own set per
// test. The host owns the objects and keeps them alive while installed.
struct Services {
    ILog* log = nullptr;
    IClock* clock = nullptr;
    IApplication* application = nullptr;
    IPreferences* preferences = nullptr;
    IPermissions* permissions = nullptr;
    IFrameInfo* frame = nullptr;
    MainThreadQueue* mainThread = nullptr;
};

void InstallServices(const Services& services);
const Services& InstalledServices();

// Each throws std::logic_error naming the service when the host has not installed it.
ILog& Log();
IClock& Clock();
IApplication& Application();
IPreferences& Preferences();
IPermissions& Permissions();
IFrameInfo& CurrentFrame();
MainThreadQueue& MainThread();

}  // namespace store
