#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/Permissions.h"

namespace store::desktop {

// Android runtime permissions with a scripted player: each permission's dialog is answered
// with grant or refuse, optionally some virtual seconds after the request. A permission
// without a script is refused. Every Request is recorded.
class ScriptedPermissions final : public IPermissions {
  public:
    enum class Answer { Grant, Refuse };
    struct RequestRecord {
        std::string permission;
        std::int64_t ticks = 0;  // clock time of the request
    };

    explicit ScriptedPermissions(const IClock& clock) : clock_(clock) {}

    bool IsGranted(const std::string& permission) const override;
    void Request(const std::string& permission) override;

    void Grant(const std::string& permission);
    void Revoke(const std::string& permission);
    // How the dialog for `permission` is answered, `delaySeconds` of clock time after it opens.
    void Script(const std::string& permission, Answer answer, double delaySeconds = 0);

    std::vector<RequestRecord> Requests() const;
    std::vector<std::string> RequestedPermissions() const;

  private:
    struct Scripted {
        Answer answer = Answer::Refuse;
        std::int64_t delayTicks = 0;
    };
    void ApplyDue() const;

    const IClock& clock_;
    mutable std::mutex mutex_;
    mutable std::set<std::string> granted_;
    // Answers given to open dialogs that take effect at their clock time.
    mutable std::multimap<std::int64_t, std::string> pendingGrants_;
    std::map<std::string, Scripted> scripts_;
    std::vector<RequestRecord> requests_;
};

}  // namespace store::desktop
