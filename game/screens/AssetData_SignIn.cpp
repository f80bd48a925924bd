/*
 * Reads the daily-task JSON into an AssetData_SignIn table. The registered loader reads and parses
 * the file, then the from_json overloads work downwards from table to day to task. Bad fields are
 * reported by exceptions that pass up through the same chain, gaining the day and list position on
 * the way, until the loader turns them into its error text. A caller therefore gets a complete
 * table or none.
 */
#include "game/screens/AssetData_SignIn.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/core/Resources.h"

namespace GameMain::Runtime {

namespace {

// Compares the name with that of each value from 0 to kTaskTypeCount - 1, so the enumerators must
// stay contiguous from 0. The match is exact, including case.
std::optional<TaskType> ParseTaskType(const std::string& name) {
    for (int i = 0; i < kTaskTypeCount; ++i)
        if (TaskTypeName(static_cast<TaskType>(i)) == name) return static_cast<TaskType>(i);
    return std::nullopt;
}

// The returned reference points into `j`, so it must not outlive it.
const eng::Json& Field(const eng::Json& j, const char* name) {
    auto it = j.find(name);
    if (it == j.end()) throw std::runtime_error(std::string("field \"") + name + "\" is missing");
    return *it;
}

}  // namespace

void from_json(const eng::Json& j, TaskReward& task) {
    const eng::Json& type = Field(j, "taskType");
    // A value that is not text takes the same path as an unknown name, so both end in the message
    // below.
    std::optional<TaskType> parsed = type.is_string() ? ParseTaskType(type.get<std::string>()) : std::nullopt;
    if (!parsed) throw std::runtime_error("field \"taskType\": not a task kind: " + type.dump());
    task.taskType = *parsed;

    // Set before the lookup, so a row without "award" pays gold; a row with an unknown one is
    // still refused.
    task.award = RewardType::gold;
    if (auto award = j.find("award"); award != j.end()) {
        std::optional<RewardType> reward = award->is_string() ? ParseRewardType(award->get<std::string>()) : std::nullopt;
        if (!reward) throw std::runtime_error("field \"award\": not a reward kind: " + award->dump());
        task.award = *reward;
    }
    const eng::Json& describe = Field(j, "describe");
    if (!describe.is_string()) throw std::runtime_error("field \"describe\" must be a text code");
    task.describe = describe.get<std::string>();

    const eng::Json& condition = Field(j, "condition");
    // The order matters: the value is read as an int only once it is known to be whole and to fit.
    // 2.5 fails the first test and 0 the last.
    if (!condition.is_number_integer() || !eng::FitsWhole<int>(condition) || condition.get<int>() < 1)
        throw std::runtime_error("field \"condition\" must be a whole number of at least 1, not " + condition.dump());
    task.condition = condition.get<int>();

    const eng::Json& coins = Field(j, "rewardCount");
    // Unlike the condition, fractions and 0 are accepted here.
    if (!coins.is_number() || coins.get<float>() < 0)
        throw std::runtime_error("field \"rewardCount\" must be a number of coins, not " + coins.dump());
    task.rewardCount = coins.get<float>();
}

void from_json(const eng::Json& j, AssetData_SignInDay& day) {
    const eng::Json& number = Field(j, "Day");
    if (!number.is_number_integer() || !eng::FitsWhole<int>(number))
        throw std::runtime_error("field \"Day\" " + eng::WholeNumberText<int>());
    // Stored before the list is read, because the messages below name the day.
    day.Day = number.get<int>();
    const eng::Json& list = Field(j, "ArawdList");
    if (!list.is_array()) throw std::runtime_error("Day " + std::to_string(day.Day) + ": field \"ArawdList\" must be a list");
    day.ArawdList.clear();
    for (size_t i = 0; i < list.size(); ++i) {
        try {
            day.ArawdList.push_back(list[i].get<TaskReward>());
        } catch (const std::exception& e) {
            // Adds the place to the task's own message, giving for example: Day 2: ArawdList[0]:
            // field "condition" is missing.
            throw std::runtime_error("Day " + std::to_string(day.Day) + ": ArawdList[" + std::to_string(i) + "]: " + e.what());
        }
    }
}

void from_json(const eng::Json& j, AssetData_SignIn& table) {
    const eng::Json& list = Field(j, "TaskRewardList");
    if (!list.is_array()) throw std::runtime_error("field \"TaskRewardList\" must be a list");
    table.TaskRewardList.clear();
    // A day that throws leaves the table half filled; the loader drops that table, so it does not
    // get out.
    for (const eng::Json& day : list) table.TaskRewardList.push_back(day.get<AssetData_SignInDay>());
}

void AssetData_SignIn::RegisterLoader() {
    eng::Resources::RegisterLoader<AssetData_SignIn>(
        {".json"}, [](const std::string& file, std::string& error) -> std::shared_ptr<AssetData_SignIn> {
            std::ifstream in(file);
            if (!in) {
                error = file + ": cannot be read";
                return nullptr;
            }
            std::ostringstream text;
            text << in.rdbuf();
            std::optional<eng::Json> doc = eng::ParseJson(text.str(), file, error);
            if (!doc) return nullptr;
            try {
                // The conversion runs inside the try, so a bad field becomes an error text and a
                // null result instead of an exception leaving the loader.
                return std::make_shared<AssetData_SignIn>(doc->get<AssetData_SignIn>());
            } catch (const std::exception& e) {
                error = file + ": " + e.what();
                return nullptr;
            }
        });
}

}  // namespace GameMain::Runtime
