#include "desktop/runtime/ScriptedPermissions.h"

#include "desktop/runtime/VirtualClock.h"

namespace store::desktop {

void ScriptedPermissions::ApplyDue() const {
    std::int64_t now = clock_.UtcNowTicks();
    while (!pendingGrants_.empty() && pendingGrants_.begin()->first <= now) {
        granted_.insert(pendingGrants_.begin()->second);
        pendingGrants_.erase(pendingGrants_.begin());
    }
}

bool ScriptedPermissions::IsGranted(const std::string& permission) const {
    std::lock_guard lock(mutex_);
    ApplyDue();
    return granted_.count(permission) != 0;
}

void ScriptedPermissions::Request(const std::string& permission) {
    std::lock_guard lock(mutex_);
    std::int64_t now = clock_.UtcNowTicks();
    requests_.push_back({permission, now});
    auto it = scripts_.find(permission);
    if (it == scripts_.end() || it->second.answer == Answer::Refuse) return;
    pendingGrants_.emplace(now + it->second.delayTicks, permission);
    ApplyDue();
}

void ScriptedPermissions::Grant(const std::string& permission) {
    std::lock_guard lock(mutex_);
    granted_.insert(permission);
}

void ScriptedPermissions::Revoke(const std::string& permission) {
    std::lock_guard lock(mutex_);
    granted_.erase(permission);
    for (auto it = pendingGrants_.begin(); it != pendingGrants_.end();) {
        it = it->second == permission ? pendingGrants_.erase(it) : std::next(it);
    }
}

void ScriptedPermissions::Script(const std::string& permission, Answer answer,
                                 double delaySeconds) {
    std::lock_guard lock(mutex_);
    scripts_[permission] = {answer, SecondsToTicks(delaySeconds)};
}

std::vector<ScriptedPermissions::RequestRecord> ScriptedPermissions::Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

std::vector<std::string> ScriptedPermissions::RequestedPermissions() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> names;
    for (const auto& request : requests_) names.push_back(request.permission);
    return names;
}

}  // namespace store::desktop
