/*
 * Fills the daily task panel from a table of days. Init looks up one row per task type under the
 * template's parent and keeps them by type. Each open then picks the table entry for the current
 * login day and passes every reward to the row of its type. The table repeats once its last day is
 * passed.
 */
#include "game/screens/UISign_in.h"

#include <algorithm>

#include <array>
#include <utility>

#include "framework/AudioExtend.h"
#include "framework/UIManager.h"
#include "game/data/QelData.h"
#include "game/road/LevelRoad.h"
#include "game/screens/SignInItem.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace GameMain::Runtime {

HEAP_COMPONENT(UISign_in);

namespace {

// The names must match the children of Tran_SignInInParent. The array's size is kTaskTypeCount, so
// raising that count without adding a row here leaves an entry with a null name.
constexpr std::array<std::pair<const char*, TaskType>, kTaskTypeCount> kRows{{
    {"Login_SignInItem", TaskType::Login},
    {"Win_SignInItem", TaskType::Win},
    {"Adv_SignInItem", TaskType::adv},
    {"Prop_SignInItem", TaskType::prop},
    {"Box_SignInItem", TaskType::box},
}};

}  // namespace

void UISign_in::Reflect(eng::Reflector& r) {
    Qel::UIBase::Reflect(r);
    // The table is named by path in the template, so its loader must exist before any load.
    AssetData_SignIn::RegisterLoader();
    r.Ref("Tran_SignInInParent", &UISign_in::Tran_SignInInParent);
    r.Field("AssetData_SignIn", &UISign_in::AssetData_SignIn);
    r.Ref("Btn_Close", &UISign_in::Btn_Close);
    r.Ref("Text_Title", &UISign_in::Text_Title);
}

void UISign_in::Init() {
    Qel::UIBase::Init();
    LevelRoad::AddGamePauseUI(this);
    eng::Ref<UISign_in> self = ref<UISign_in>();
    Qel::AudioExtend::AddButtonEvent(Btn_Close.Get(), [self] {
        if (UISign_in* panel = self.Get()) panel->OnCloseClick();
    });
    SigninItems.clear();
    eng::Transform* parent = Tran_SignInInParent.Get();
    if (!parent) {
        eng::Log::Error("UISign_in: the template has no Tran_SignInInParent");
        return;
    }
    for (const auto& [name, type] : kRows) {
        eng::Transform* child = parent->Find(name);
        SignInItem* row = child ? child->gameObject()->GetComponent<SignInItem>() : nullptr;
        if (!row) {
            eng::Log::Error(std::string("UISign_in: no SignInItem row named ") + name);
            // A missing row is logged and left out of the map; the other rows still work, and
            // SetSignInValue skips its type.
            continue;
        }
        SigninItems[type] = row;
    }
}

void UISign_in::OnOpen() { SetSignInValue(); }

// Returns null when there is no table, no positive day in it, or no entry for the computed day, as
// in a table with gaps.
const AssetData_SignInDay* UISign_in::GetSignInDay() const {
    if (!AssetData_SignIn.asset) return nullptr;
    const std::vector<AssetData_SignInDay>& days = AssetData_SignIn.asset->TaskRewardList;
    // Past the table's last day it starts over: day 8 of a 7-day table reads day 1's tasks.
    int period = 0;
    for (const AssetData_SignInDay& entry : days) period = std::max(period, entry.Day);
    if (period <= 0) return nullptr;
    // Shifting to a zero-based day before the remainder keeps the result within 1 to period: with
    // 7 days, login day 14 gives 13 % 7 + 1 = 7, not 0. A login day below 1 counts as day 1.
    const int day = (std::max(1, Qel::QelData::CurLoginDay()) - 1) % period + 1;
    for (const AssetData_SignInDay& entry : days)
        if (entry.Day == day) return &entry;
    return nullptr;
}

// Returns false, leaving the rows untouched, when no day is found. Rows get the table's day, not
// the running login day, and a type absent from today's list keeps what its row showed before.
bool UISign_in::SetSignInValue() {
    const AssetData_SignInDay* day = GetSignInDay();
    if (!day) return false;
    for (const TaskReward& reward : day->ArawdList) {
        auto it = SigninItems.find(reward.taskType);
        if (it == SigninItems.end()) continue;
        if (SignInItem* row = it->second.Get()) row->SetValue(reward, day->Day);
    }
    return true;
}

void UISign_in::OnCloseClick() { Qel::UIManager::Instance().CloseCanvas(this); }

}  // namespace GameMain::Runtime
