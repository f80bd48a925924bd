// The small configuration assets, each through its own Load by resource path; the first input
// byte picks the asset, the rest is its file. An accepted record keeps the promises its header
// makes (amounts 0 or more, a draw lands on a row or on the all-zero fallback, targets at least 1).
#include "tests/fuzz/FuzzSupport.h"

#include "game/rewards/AssetDataDailConfig.h"
#include "game/rewards/AssetsCloseAnAccount.h"
#include "game/rewards/BalloonPanelConfig.h"
#include "game/screens/AssetData_SignIn.h"
#include "platform/core/Resources.h"
#include "services/AdvAndDotScriptable.h"

#include <cmath>

namespace {

using namespace GameMain::Runtime;

// Infinity would pass the comparison alone, so finiteness is tested too; zero is a valid amount.
bool IsAmount(float f) { return std::isfinite(f) && f >= 0.0f; }

void CloseAnAccount() {
    auto asset = AssetsCloseAnAccount::Load();
    // A null result means the file was refused, which is a valid outcome with nothing left to
    // check.
    if (!asset) return;
    FUZZ_CHECK(IsAmount(asset->HaploidReward), "HaploidReward " + std::to_string(asset->HaploidReward));
}

template <class Row>
void CheckRows(const std::vector<Row>& rows) {
    for (const Row& row : rows) {
        FUZZ_CHECK(IsAmount(row.value) && IsAmount(row.weight), "a row with a negative or endless amount");
        FUZZ_CHECK(!RewardTypeName(row.rewardType).empty(), "a reward kind out of range");
    }
}

void DailConfig() {
    auto asset = AssetDataDailConfig::Load();
    if (!asset) return;
    CheckRows(asset->list);
    CheckRows(asset->gemList);
    const int index = AssetDataDailConfig::GetRewardIndex(asset->GetList());
    // With three rows, -1 to 2 pass, -1 being a draw that hits no row. The cast keeps the
    // comparison signed; against an unsigned size, -1 would turn into a huge number and fail.
    FUZZ_CHECK(index >= -1 && index < static_cast<int>(asset->list.size()), "the draw is off the list");
}

void Balloon() {
    auto asset = BalloonPanelConfig::Load();
    if (!asset) return;
    CheckRows(asset->list);
    const BalloonPanelData drawn = asset->GetReward();
    FUZZ_CHECK(IsAmount(drawn.value) && std::isfinite(asset->totalWeight), "the draw pays a bad amount");
}

void SignIn() {
    auto table = eng::Resources::Load<AssetData_SignIn>(AssetData_SignIn::kPath);
    if (!table) return;
    for (const AssetData_SignInDay& day : table->TaskRewardList)
        for (const TaskReward& task : day.ArawdList) {
            FUZZ_CHECK(task.condition >= 1, "a task whose target is below 1");
            FUZZ_CHECK(IsAmount(task.rewardCount), "a task paying a bad amount");
            FUZZ_CHECK(!TaskTypeName(task.taskType).empty(), "a task kind out of range");
        }
}

// The result is dropped, so only a crash, an uncaught exception or a sanitizer report during
// loading counts here.
void AdvAndDot() { eng::Resources::LoadConfig<AdvAndDotScriptable>(AdvAndDotScriptable::kResourcePath); }

// The path must be the one the load function reads, since the input is written there before the
// call.
struct Asset {
    const char* path;
    void (*load)();
};
// The order decides which asset a first byte picks: with five entries, 7 gives 7 % 5 = 2, the
// balloon panel. Inserting or moving an entry changes what saved inputs test.
const Asset kAssets[] = {
    {AssetsCloseAnAccount::kResourcePath.data(), CloseAnAccount},
    {AssetDataDailConfig::kResourcePath.data(), DailConfig},
    {BalloonPanelConfig::kResourcePath.data(), Balloon},
    {AssetData_SignIn::kPath, SignIn},
    {AdvAndDotScriptable::kResourcePath, AdvAndDot},
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Init();
    AssetData_SignIn::RegisterLoader();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const Asset& asset = kAssets[data[0] % std::size(kAssets)];
    fuzz::WriteResource(asset.path, fuzz::Text(data + 1, size - 1));
    // Drops what earlier inputs loaded; otherwise the load could be served from that instead of
    // the file just written.
    eng::Resources::UnloadAll();
    asset.load();
    fuzz::RemoveResource(asset.path);
    return 0;
}
