/*
 * Turns finished runs into one ordered JSON document and then into text. DocumentJson calls
 * RunJson for each run; RunJson gathers the summary, invariants, ads, refusals and events and, as
 * its last step, passes the tree through MaskStrings with that run's secrets. JsonText does no
 * masking itself, so a value added after RunJson has returned reaches the text as it is. Keys come
 * out in the order they are assigned, so moving an assignment moves the key.
 */
#include "desktop/sim/JsonReport.h"

#include "desktop/runtime/LogSink.h"

namespace store::desktop::sim {

const char* const kFormat = "store-sim/2";

namespace {

using Json = nlohmann::ordered_json;

// The index is the record's place in the run's list, so seq counts from 0 without gaps and tells
// apart records with the same time.
Json RecordJson(const Record& record, std::size_t index) {
    Json json;
    json["seq"] = index;
    json["t"] = record.millis;
    json["thread"] = record.thread;
    json["kind"] = KindName(record.kind);
    json["text"] = record.text;
    // The four sdk keys exist only for calls and events, and level only for log lines: a consumer
    // has to look at kind first.
    if (record.kind == Record::Kind::Call || record.kind == Record::Kind::Event) {
        json["class"] = record.sdk.className;
        json["target"] = record.sdk.target;
        json["method"] = record.sdk.method;
        json["args"] = record.sdk.args;
    }
    if (record.kind == Record::Kind::Log) json["level"] = LevelName(record.level);
    return json;
}

Json SummaryJson(const Summary& s) {
    Json json;
    // An explicit object makes an empty map come out as {}; a default Json would come out as null.
    Json calls = Json::object();
    for (const auto& [name, count] : s.calls) calls[name] = count;
    json["calls"] = calls;
    json["adsRequested"] = s.adsRequested;
    json["adsShown"] = s.adsShown;
    json["adsFailed"] = s.adsFailed;
    json["adsRefused"] = s.Refused();
    json["throttled"] = s.throttled;
    json["paced"] = s.paced;
    json["rewards"] = s.rewards;
    json["diamonds"] = s.diamonds;
    Json kinds = Json::object();
    for (const auto& [kind, k] : s.kinds) {
        Json byCode = Json::object();
        for (const auto& [code, count] : k.failedByCode) byCode[code] = count;
        // Each inner pair starts with a string, which is what makes the library build an object
        // here and not an array of arrays.
        kinds[kind] = {{"requested", k.requested}, {"paced", k.paced},
                       {"throttled", k.throttled}, {"loaded", k.loaded},
                       {"shown", k.shown},         {"failed", k.failed},
                       {"failedByCode", byCode},   {"closedEarly", k.closedEarly},
                       {"rewards", k.rewards}};
    }
    json["kinds"] = kinds;
    Json screens = Json::object();
    for (const auto& [name, count] : s.screens) screens[name] = count;
    json["screens"] = screens;
    json["logLines"] = s.logLines;
    json["errorLines"] = s.errorLines;
    json["quit"] = s.quit;
    json["virtualMillis"] = s.virtualMillis;
    json["frames"] = s.frames;
    return json;
}

// Keeps a negative time from being read as a moment: -1 becomes null, while 0 stays 0.
Json Millis(std::int64_t millis) {
    return millis < 0 ? Json(nullptr) : Json(millis);
}

}  // namespace

Json RunJson(const RunResult& run) {
    Json json;
    json["scenario"] = run.scenario;
    json["seed"] = run.seed;
    json["ok"] = run.Ok();
    json["summary"] = SummaryJson(run.summary);
    Json invariants = Json::array();
    for (const auto& invariant : run.invariants) {
        Json item;
        item["name"] = invariant.name;
        item["description"] = invariant.description;
        item["held"] = invariant.Held();
        Json violations = Json::array();
        for (const auto& v : invariant.violations)
            violations.push_back({{"t", Millis(v.millis)}, {"detail", v.detail}});
        item["violations"] = violations;
        invariants.push_back(item);
    }
    json["invariants"] = invariants;
    Json ads = Json::array();
    for (const auto& ad : run.summary.ads) {
        ads.push_back({{"kind", ad.kind},
                       {"bridge", ad.bridge},
                       {"requested", ad.requested},
                       {"ready", Millis(ad.ready)},
                       {"shown", Millis(ad.shown)},
                       {"ended", Millis(ad.ended)},
                       {"outcome", ad.outcome},
                       {"clicked", ad.clicked}});
    }
    json["ads"] = ads;
    Json refusals = Json::array();
    for (const auto& r : run.summary.refusals)
        refusals.push_back({{"t", r.millis}, {"why", r.why}, {"text", r.text}});
    json["refusals"] = refusals;
    Json events = Json::array();
    for (std::size_t i = 0; i < run.records.size(); ++i)
        events.push_back(RecordJson(run.records[i], i));
    json["events"] = events;
    json["skippedStatements"] = run.skipped;
    // Has to stay after the last assignment, since it only reaches strings already in the tree.
    MaskStrings(json, run.secrets);
    return json;
}

// Recurses through arrays and objects and edits each string in place through a reference.
// Iterating an object yields its values, so keys are left as they are; numbers, booleans and null
// need no work.
void MaskStrings(Json& json, const std::vector<std::string>& secrets) {
    if (json.is_string()) {
        HideSecrets(json.get_ref<std::string&>(), secrets);
        return;
    }
    if (json.is_structured())
        for (auto& item : json) MaskStrings(item, secrets);
}

std::string JsonText(const Json& json, int indent) {
    return json.dump(indent, ' ', false, Json::error_handler_t::replace);
}

Json DocumentJson(const std::vector<RunResult>& runs) {
    Json json;
    json["format"] = kFormat;
    bool ok = true;
    Json list = Json::array();
    for (const auto& run : runs) {
        // One failed run keeps ok false, yet later runs are still added. With no runs at all, ok
        // is true and the list is [].
        ok = ok && run.Ok();
        list.push_back(RunJson(run));
    }
    json["ok"] = ok;
    json["runs"] = list;
    return json;
}

}  // namespace store::desktop::sim
