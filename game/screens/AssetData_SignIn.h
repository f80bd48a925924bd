#pragma once
// The daily-task table: for each login day, the tasks shown in the daily tasks panel, with
// their targets and the coins they pay. Loaded by resource path (resources/AssetData_SignIn.json):
//     {"TaskRewardList": [{"Day": 1, "ArawdList": [
//         {"taskType": "Win", "award": "gold", "describe": "30502", "condition": 3, "rewardCount": 200},
//         ...]}, ...]}
// taskType and award are enumerator names (TaskType, RewardType); describe is a text code whose
// {0} the row fills with condition. A bad row refuses the whole file, naming the day and field.
#include <memory>
#include <string>
#include <vector>

#include "game/board/RewardType.h"
#include "game/data/TaskType.h"
#include "platform/core/Json.h"

namespace GameMain::Runtime {

// One task of one day.
struct TaskReward {
    TaskType taskType = TaskType::Login;  // the row that shows it
    RewardType award = RewardType::gold;  // carried; every task pays coins
    std::string describe;                 // text code of the description
    int condition = 1;                    // target count, at least 1
    float rewardCount = 0;                // coins paid on claim
};

// The tasks of one login day (day 1 is the first).
struct AssetData_SignInDay {
    int Day = 1;
    std::vector<TaskReward> ArawdList;
};

struct AssetData_SignIn {
    static constexpr const char* kPath = "AssetData_SignIn";
    std::vector<AssetData_SignInDay> TaskRewardList;

    // Lets templates name the table by resource path (Resources::Load<AssetData_SignIn>). Once
    // is enough; again does no harm.
    static void RegisterLoader();
};

// Throw std::runtime_error naming the day and the field on a value that does not fit.
void from_json(const eng::Json& j, TaskReward& task);
void from_json(const eng::Json& j, AssetData_SignInDay& day);
void from_json(const eng::Json& j, AssetData_SignIn& table);

}  // namespace GameMain::Runtime
