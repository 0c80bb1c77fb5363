/*
 * Keeps one process-wide set of service pointers, which the accessors read afresh on each call.
 * InstallServices has to come first, since an accessor whose pointer is still null throws. The log
 * shorthands go through the same check, so logging can throw too.
 */
#include "storelayer/platform/Services.h"

#include <stdexcept>
#include <string>

namespace store {
namespace {

// No lock guards this, so installing must not overlap with use on another thread.
Services installed;

template <class T>
T& Require(T* service, const char* name) {
    if (service == nullptr)
        throw std::logic_error(std::string("platform service not installed: ") + name);
    return *service;
}

}  // namespace

void InstallServices(const Services& services) {
    // Replaces the whole set: a pointer left null in `services` uninstalls that service.
    installed = services;
}
const Services& InstalledServices() {
    return installed;
}

ILog& Log() {
    return Require(installed.log, "log");
}
IClock& Clock() {
    return Require(installed.clock, "clock");
}
IApplication& Application() {
    return Require(installed.application, "application");
}
IPreferences& Preferences() {
    return Require(installed.preferences, "preferences");
}
IPermissions& Permissions() {
    return Require(installed.permissions, "permissions");
}
IFrameInfo& CurrentFrame() {
    return Require(installed.frame, "frame");
}
MainThreadQueue& MainThread() {
    return Require(installed.mainThread, "main thread queue");
}

void LogInfo(std::string_view line) {
    Log().Write(LogLevel::Info, line);
}
void LogWarning(std::string_view line) {
    Log().Write(LogLevel::Warning, line);
}
void LogError(std::string_view line) {
    Log().Write(LogLevel::Error, line);
}

}  // namespace store
