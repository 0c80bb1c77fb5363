/*
 * Plays the part of a permission system whose answers are set in advance. A request looks up the
 * script for its permission, or the default, and a granting script puts a grant in a queue ordered
 * by due tick. No timer runs: the queue is worked off against the clock when a permission is
 * queried or requested. The public methods share the state under one mutex, and each request is
 * logged, whether or not it would have shown a dialog.
 */
#include "desktop/runtime/ScriptedPermissions.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "desktop/runtime/VirtualClock.h"

namespace store::desktop {
namespace {

// The match is exact and case-sensitive. A value that is not a string compares unequal to both
// words and so ends in the exception too.
ScriptedPermissions::Answer ReadAnswer(const nlohmann::json& value, const std::string& where) {
    if (value == "grant") return ScriptedPermissions::Answer::Grant;
    if (value == "refuse") return ScriptedPermissions::Answer::Refuse;
    throw std::invalid_argument("permissions: " + where + " must be \"grant\" or \"refuse\", not " +
                                value.dump());
}

// An answer as text, or {"answer": ..., "after": seconds}.
void ReadScript(const nlohmann::json& value, const std::string& where,
                ScriptedPermissions::Answer& answer, double& delaySeconds) {
    // Reset first, so the short text form and an object without "after" both mean no delay.
    delaySeconds = 0;
    if (!value.is_object()) {
        answer = ReadAnswer(value, where);
        return;
    }
    if (!value.contains("answer")) {
        throw std::invalid_argument("permissions: " + where + " has no \"answer\"");
    }
    for (const auto& [key, item] : value.items()) {
        if (key == "answer") {
            answer = ReadAnswer(item, where);
        } else if (key == "after") {
            // Zero is accepted and means at once; a negative delay is rejected, as it would put
            // the grant before the request.
            if (!item.is_number() || item.get<double>() < 0) {
                throw std::invalid_argument("permissions: \"after\" of " + where +
                                            " must be a number of seconds, not " + item.dump());
            }
            delaySeconds = item.get<double>();
        } else {
            throw std::invalid_argument("permissions: unknown key \"" + key + "\" in " + where);
        }
    }
}

}  // namespace

// Moves grants whose time has come into the granted set. The caller must hold the mutex. Entries
// are sorted by due tick, so the loop can stop at the first one still in the future.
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
    ApplyDue();
    std::int64_t now = clock_.UtcNowTicks();
    // Taken after due grants are applied, so a permission whose delay has just run out counts as
    // granted and shows no dialog.
    const bool dialog = granted_.count(permission) == 0;
    requests_.push_back({permission, now, dialog});
    if (!dialog) return;
    auto it = scripts_.find(permission);
    const Scripted& script = it == scripts_.end() ? default_ : it->second;
    // A refusal leaves only the log entry; a grant queued by an earlier request stays in the
    // queue.
    if (script.answer == Answer::Refuse) return;
    // The due tick is fixed now, so changing the script later does not move it. A request at tick
    // 1000 with a delay of 50 ticks is granted from tick 1050 on.
    pendingGrants_.emplace(now + script.delayTicks, permission);
    // With no delay the entry is due at this very tick, so this call grants it before Request
    // returns.
    ApplyDue();
}

void ScriptedPermissions::Grant(const std::string& permission) {
    std::lock_guard lock(mutex_);
    granted_.insert(permission);
}

void ScriptedPermissions::Revoke(const std::string& permission) {
    std::lock_guard lock(mutex_);
    granted_.erase(permission);
    // Queued grants are dropped as well, whether due or not; otherwise one would bring the
    // permission back at the next query.
    for (auto it = pendingGrants_.begin(); it != pendingGrants_.end();) {
        it = it->second == permission ? pendingGrants_.erase(it) : std::next(it);
    }
}

void ScriptedPermissions::Script(const std::string& permission, Answer answer,
                                 double delaySeconds) {
    std::lock_guard lock(mutex_);
    scripts_[permission] = {answer, SecondsToTicks(delaySeconds)};
}

void ScriptedPermissions::ScriptDefault(Answer answer, double delaySeconds) {
    std::lock_guard lock(mutex_);
    default_ = {answer, SecondsToTicks(delaySeconds)};
}

void ScriptedPermissions::Configure(const nlohmann::json& data) {
    if (!data.is_object()) {
        throw std::invalid_argument("permissions: expected an object, not " + data.dump());
    }
    // Read everything first, so that bad data changes nothing.
    std::vector<std::string> granted;
    // Filled without the lock, because nothing shared is touched until parsing has succeeded.
    std::map<std::string, Scripted> scripts;
    // Stays empty when the data has no "default", which leaves the current default in force.
    std::optional<Scripted> fallback;
    for (const auto& [key, value] : data.items()) {
        if (key == "granted") {
            if (!value.is_array()) {
                throw std::invalid_argument("permissions: \"granted\" must be a list of names");
            }
            for (const auto& name : value) {
                if (!name.is_string()) {
                    throw std::invalid_argument("permissions: \"granted\" holds " + name.dump() +
                                                ", not a permission name");
                }
                granted.push_back(name.get<std::string>());
            }
        } else if (key == "answers") {
            if (!value.is_object()) {
                throw std::invalid_argument(
                    "permissions: \"answers\" must map permission names to answers");
            }
            for (const auto& [permission, script] : value.items()) {
                Answer answer = Answer::Refuse;
                double delay = 0;
                ReadScript(script, "the answer for \"" + permission + "\"", answer, delay);
                scripts[permission] = {answer, SecondsToTicks(delay)};
            }
        } else if (key == "default") {
            Answer answer = Answer::Refuse;
            double delay = 0;
            ReadScript(value, "\"default\"", answer, delay);
            fallback = Scripted{answer, SecondsToTicks(delay)};
        } else {
            throw std::invalid_argument("permissions: unknown key \"" + key + "\"");
        }
    }
    std::lock_guard lock(mutex_);
    // The data is merged rather than replacing the state: earlier grants remain, and a script is
    // overwritten only for a permission named in "answers".
    granted_.insert(granted.begin(), granted.end());
    for (auto& [permission, script] : scripts) scripts_[permission] = script;
    if (fallback) default_ = *fallback;
}

// Returns a copy made under the lock, so the caller can go through it while further requests are
// logged.
std::vector<ScriptedPermissions::RequestRecord> ScriptedPermissions::Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

// Names come in request order, and a permission asked for twice appears twice.
std::vector<std::string> ScriptedPermissions::RequestedPermissions() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> names;
    for (const auto& request : requests_) names.push_back(request.permission);
    return names;
}

// Leaves out requests for permissions that were already granted when asked; refused ones are
// included.
std::vector<std::string> ScriptedPermissions::Dialogs() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> names;
    for (const auto& request : requests_)
        if (request.dialog) names.push_back(request.permission);
    return names;
}

}  // namespace store::desktop
