/*
 * Binds named commands to the running session and answers each with a JSON object. The handlers
 * turn command fields into calls on the session, its store and its ad service, and a wrong field
 * leaves as a DriveError, which becomes the error answer. The tick handler moves the game on,
 * always by whole frames of the fixed length. The registered lambdas hold the session by
 * reference, so it must outlive their last call.
 */
#include "app/DriveCommands.h"

#include "app/BoardDriveCommands.h"

#include "platform/ads_sdk/AdsSdk.h"
#include "platform/app/AppServices.h"
#include "platform/core/Time.h"
#include "platform/prefs/WriteFaults.h"

#include <cmath>

namespace app {
using nlohmann::json;

namespace {

// A long tick answers after this many frames at most, so a typo cannot hang a test for hours.
constexpr int64_t kMaxTickFrames = 60 * 60 * 30;

json Tick(Session& session, const json& command) {
    int64_t frames = 0;
    // "frames" wins when both fields are given; "seconds" is then not even checked.
    if (command.contains("frames")) {
        frames = DriveProtocol::IntField(command, "frames");
    } else if (command.contains("seconds")) {
        const double seconds = DriveProtocol::NumberField(command, "seconds");
        if (!std::isfinite(seconds) || seconds < 0) throw DriveError("\"seconds\" must be a number >= 0");
        // Rounds up to whole frames: 0.02 s is about 1.2 frames and runs 2. The 1e-6 keeps a
        // quotient that lands a hair above a whole number from costing an extra frame, and 0 s
        // still gives 0 frames.
        frames = static_cast<int64_t>(std::ceil(seconds / Session::kFixedFrame - 1e-6));
    } else {
        throw DriveError("tick needs \"frames\" or \"seconds\"");
    }
    // The limit is 108000 frames, 30 minutes of game time. Zero passes and runs nothing.
    if (frames < 0 || frames > kMaxTickFrames)
        throw DriveError("\"frames\" must be between 0 and " + std::to_string(kMaxTickFrames));
    // Step stops early once a quit is requested, so the answer gives the clock actually reached,
    // not the count asked for.
    session.Step(frames, Session::kFixedFrame);
    return {{"frame", eng::Time::frameCount()}, {"time", eng::Time::timeAsDouble()}};
}

json SetPref(Session& session, const json& command) {
    const std::string key = DriveProtocol::StringField(command, "key");
    bool written = false;
    // The first field present decides the stored type, in the order int, float, string; the others
    // are ignored.
    if (command.contains("int")) {
        written = session.store().SetInt(key, DriveProtocol::IntField(command, "int"));
    } else if (command.contains("float")) {
        written = session.store().SetFloat(key, static_cast<float>(DriveProtocol::NumberField(command, "float")));
    } else if (command.contains("string")) {
        written = session.store().SetString(key, DriveProtocol::StringField(command, "string"));
    } else {
        throw DriveError("set_pref needs one of \"int\", \"float\", \"string\"");
    }
    // A write the disk refused is kept in memory and read back from there: not an error.
    return {{"key", key}, {"saved", written}};
}

json GetPref(Session& session, const json& command) {
    const std::string key = DriveProtocol::StringField(command, "key");
    eng::PrefStore& store = session.store();
    // The key is read through all three getters because the command does not name a type; "has"
    // tells whether the key exists at all.
    return {{"key", key},
            {"has", store.HasKey(key)},
            {"int", store.GetInt(key)},
            {"float", store.GetFloat(key)},
            {"string", store.GetString(key)}};
}

// {"cmd":"ads", "fillRate":0, ...}: ad behaviour changes, all applied or none.
json Ads(Session& session, const json& command) {
    json changes = command;
    // The command's own name is not an ad setting, so it is taken out of the copy before the rest
    // goes to Configure.
    changes.erase("cmd");
    std::string error;
    if (!session.ads().Configure(changes, error)) throw DriveError("ads: " + error);
    return json::object();
}

// {"cmd":"disk", "full":true}: the store's files refuse every write as a full disk does, until
// {"full":false}. Answers whether writes wait in memory.
json Disk(Session& session, const json& command) {
    // Without "full" the command changes nothing and only reports.
    if (command.contains("full")) {
        if (!command["full"].is_boolean()) throw DriveError("\"full\" must be true or false");
        eng::WriteFaults::SetDiskFull(command["full"].get<bool>());
    }
    return {{"full", eng::WriteFaults::DiskFull()}, {"pending", session.store().WritesPending()}};
}

}  // namespace

json DescribeState(Session& session) {
    json state{{"frame", eng::Time::frameCount()},
               {"time", eng::Time::timeAsDouble()},
               {"timeScale", eng::Time::timeScale()}};
    state["board"] = DescribeBoard(session);
    // The game's fields are merged at the top level, so one named like a field set above would
    // replace it.
    state.update(DescribeGame(session));
    return state;
}

void RegisterCoreCommands(DriveProtocol& drive, Session& session) {
    drive.Register("tick", [&session](const json& c) { return Tick(session, c); });
    drive.Register("state", [&session](const json&) { return DescribeState(session); });
    drive.Register("set_pref", [&session](const json& c) { return SetPref(session, c); });
    drive.Register("get_pref", [&session](const json& c) { return GetPref(session, c); });
    drive.Register("ads", [&session](const json& c) { return Ads(session, c); });
    drive.Register("disk", [&session](const json& c) { return Disk(session, c); });
    drive.Register("quit", [](const json&) {
        // This only raises the quit request: the handler still returns its answer, and the frame
        // loop in Session::Step ends when it sees the request.
        eng::AppServices::Quit();
        return json::object();
    });
}

}  // namespace app
