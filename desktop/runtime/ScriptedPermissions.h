#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "storelayer/platform/Clock.h"
#include "storelayer/platform/Permissions.h"

namespace store::desktop {

// Android runtime permissions with a scripted player. Each permission's dialog is answered
// with grant or refuse, optionally some clock seconds after it opens; a permission without a
// script gets the default answer (refuse unless set otherwise). As on Android, asking for a
// permission that is already granted opens no dialog. Every request is recorded. Safe from
// any thread.
class ScriptedPermissions final : public IPermissions {
  public:
    enum class Answer { Grant, Refuse };
    struct RequestRecord {
        std::string permission;
        std::int64_t ticks = 0;  // clock time of the request
        bool dialog = false;     // a dialog opened (the permission was not granted yet)
    };

    explicit ScriptedPermissions(const IClock& clock) : clock_(clock) {}

    bool IsGranted(const std::string& permission) const override;
    void Request(const std::string& permission) override;

    void Grant(const std::string& permission);
    // Takes a grant back, and any answer still to come for it.
    void Revoke(const std::string& permission);
    // How the dialog for `permission` is answered, `delaySeconds` of clock time after it opens.
    void Script(const std::string& permission, Answer answer, double delaySeconds = 0);
    // How dialogs of permissions without a script of their own are answered.
    void ScriptDefault(Answer answer, double delaySeconds = 0);

    // The same from data, as a scenario gives it:
    //   {"granted": ["android.permission.GET_TASKS"],
    //    "answers": {"android.permission.READ_PHONE_STATE": "grant",
    //                "android.permission.ACCESS_FINE_LOCATION": {"answer": "refuse"},
    //                "android.permission.WRITE_EXTERNAL_STORAGE": {"answer": "grant",
    //                                                              "after": 0.3}},
    //    "default": "refuse"}
    // Every key is optional; an unknown key or value throws std::invalid_argument naming it,
    // and then nothing of the data is applied.
    void Configure(const nlohmann::json& data);

    std::vector<RequestRecord> Requests() const;
    std::vector<std::string> RequestedPermissions() const;
    // The permissions whose dialog opened, in order.
    std::vector<std::string> Dialogs() const;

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
    Scripted default_;
    std::vector<RequestRecord> requests_;
};

}  // namespace store::desktop
