#pragma once
// The daily tasks panel: one row per task kind with the current login day's progress and a
// claim button. Opened from the level select's task button and, after the prize wheel, by the
// level result when a task is claimable. Pauses a running level while it is open.
#include <map>

#include "framework/UIBase.h"
#include "game/data/TaskType.h"
#include "game/screens/AssetData_SignIn.h"
#include "platform/core/Resources.h"

namespace eng {
class Button;
class Text;
class Transform;
}  // namespace eng

namespace GameMain::Runtime {

class SignInItem;

class UISign_in : public Qel::UIBase {
public:
    static void Reflect(eng::Reflector& r);

    // --- the panel ---
    // Creation: registers as pausing, binds Btn_Close, finds the five rows by name.
    void Init() override;
    // Every open: SetSignInValue.
    void OnOpen() override;
    using Qel::UIBase::OnOpen;

    // --- the rows ---
    // Fills the rows of the current login day's tasks; false (rows untouched) without an entry.
    bool SetSignInValue();
    // The table's entry for QelData::CurLoginDay (the first that matches), counting past the
    // table's last day from its first again; nullptr when the table has no such day.
    const AssetData_SignInDay* GetSignInDay() const;

    void OnCloseClick();

    // --- set in the template ---
    eng::Ref<eng::Transform> Tran_SignInInParent;  // parent of the five rows
    eng::AssetRef<::GameMain::Runtime::AssetData_SignIn> AssetData_SignIn;  // the task table
    eng::Ref<eng::Button> Btn_Close;
    eng::Ref<eng::Text> Text_Title;  // shows its code through the template

    // The rows by kind, found at creation.
    std::map<TaskType, eng::Ref<SignInItem>> SigninItems;
};

}  // namespace GameMain::Runtime
