#pragma once
// The level select, the home screen between levels: a carousel of three level cards
// (previous, selected, next) moved by two arrows, a play button, and buttons to the daily
// tasks, the leaderboard and the settings. The selected card shows small models dropping in.
// Levels up to ValueData::CurrentMaxLevel can be played; the carousel reaches one further, which
// shows its lock cover and cannot be played. ValueData::CurrentSelectedLevel is the middle card,
// stored on every open and move.
//
// The cards' models are meshes: they are drawn by a camera of their own on kModel2DLayer, between
// this panel's canvas and the panels above it, so the panel's canvas has its own camera too
// (both follow the UI camera's pose and size, and only draw while the panel is active).
#include <array>
#include <deque>
#include <vector>

#include "framework/UIBase.h"
#include "platform/core/Ref.h"
#include "platform/core/Resources.h"

namespace eng {
class Button;
class Camera;
class SceneObject;
class Text;
class Transform;
}  // namespace eng

namespace GameMain::Runtime {

class EventManager;
class UISelected_LevelItem;

class UISelectedLevel : public Qel::UIBase {
public:
    using ModelSet = std::vector<eng::Ref<eng::SceneObject>>;

    static void Reflect(eng::Reflector& r);
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void OnDestroy() override;

    // --- the panel ---
    // First open: loads the card template, binds the six buttons, follows language changes.
    void Init() override;
    // Every open: rebuilds the carousel from the stored levels (a stored level of 0 or less
    // reads as 1; one beyond CurrentMaxLevel is brought back to it).
    void OnOpen() override;
    using Qel::UIBase::OnOpen;
    // The three labels from their text codes.
    void SetLangue();

    // --- the carousel ---
    // Cards for level - 1 (when above 1), level (with models) and level + 1; stores `level`.
    void InitLevelItem(int level);
    // A card for `_level` on carrier `tran`, in the template's local placement.
    UISelected_LevelItem* CreateItem(int _level, eng::Transform& tran, bool unlock);
    // Lights the position marker `num` and no other.
    void UpdatePoints(int num);
    // The left arrow shows only where a level lies to the left.
    void UpdateArrows();

    // --- the model pool ---
    // The oldest pooled set, moved under `tran_Dropdown`; a new set (one inactive copy of each
    // TemplateModel2D) when the pool is empty.
    ModelSet GetModel2D(eng::Transform& tran_Dropdown);
    // Back under this panel, inactive, at the end of the pool.
    void Recycle(const ModelSet& games);

    // --- buttons ---
    void OnPlayerNewClick();   // closes this panel and starts the selected level, unless it is locked
    void OnTaskClick();        // "UISign_in"
    void OnRankClick();        // "RankPanel"
    void OnMenuClick();        // "UISetting"
    void OnLeftLevelClick();
    void OnRightLevelClick();

    // --- set in the template ---
    eng::Ref<eng::Button> Btn_PlayNew, Btn_Task, Btn_Rank, Btn_Menu, Btn_LeftLevel, Btn_RightLevel;
    eng::Ref<eng::Text> Text_Rank, Text_Task, Txt_PlayNew;
    std::vector<eng::Ref<eng::Transform>> PointList;       // position markers 0 left, 1 middle, 2 right
    std::vector<eng::Ref<eng::Transform>> LevelCarryItem;  // carriers 0 left, 1 middle, 2 right
    std::vector<eng::AssetRef<eng::SceneObject>> TemplateModel2D;  // one of each per model set

    // --- state ---
    eng::SceneObject* Template_Item = nullptr;  // the card template, loaded by Init (cache-owned)
    std::array<eng::Ref<UISelected_LevelItem>, 3> Items;  // cards shown: 0 left, 1 middle, 2 right
    std::deque<ModelSet> Model2DGoPool;                    // sets no card is using, oldest first

    static constexpr const char* kItemPath = "UISelected_LevelItem";
    static constexpr const char* kPlayCode = "10094";
    static constexpr const char* kTaskCode = "100113";
    static constexpr const char* kRankCode = "10006";
    static constexpr int kModel2DLayer = 8;
    // Between the main camera (drawn first) and the UI camera at depth 0.
    static constexpr float kCardCameraDepth = -0.5f;
    static constexpr float kModelCameraDepth = -0.4f;

    // The two cameras (null before Init).
    eng::Camera* CardCamera() const;
    eng::Camera* ModelCamera() const;

protected:
    // The hand-over: LevelRoad::StarGame. Tests stand in for the game flow here.
    virtual void StartLevel();

private:
    void MakeCameras();
    void FollowUICamera();
    void ShowCameras(bool on);
    // Moves a card from slot `from` to carrier `to`; `bo` as in MovePos.
    void Move(int from, int to, bool bo);

    eng::Ref<eng::Camera> cardCamera_;
    eng::Ref<eng::Camera> modelCamera_;
    eng::Ref<EventManager> hub_;  // the hub SetLangue listens to
};

}  // namespace GameMain::Runtime
