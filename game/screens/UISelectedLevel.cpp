/*
 * Shows the levels as a carousel of three cards, where Items[0], [1] and [2] sit on the left,
 * middle and right carriers. The selected level lives in ValueData; the arrow handlers change it,
 * shift the cards by one slot and create the card that comes into view. Init must run before
 * OnOpen, since it loads the card template and makes the cameras. Model sets are handed out by
 * GetModel2D and come back through Recycle, so they can be used again. The panel also owns two
 * cameras that copy the UI camera each frame.
 */
#include "game/screens/UISelectedLevel.h"

#include "framework/AudioExtend.h"
#include "framework/LanguageManager.h"
#include "framework/UIManager.h"
#include "game/data/ValueData.h"
#include "game/road/LevelRoad.h"
#include "game/screens/UISelected_LevelItem.h"
#include "hub/EventManager.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"

namespace GameMain::Runtime {

HEAP_COMPONENT(UISelectedLevel);

void UISelectedLevel::Reflect(eng::Reflector& r) {
    Qel::UIBase::Reflect(r);
    r.Ref("Btn_PlayNew", &UISelectedLevel::Btn_PlayNew);
    r.Ref("Btn_Task", &UISelectedLevel::Btn_Task);
    r.Ref("Btn_Rank", &UISelectedLevel::Btn_Rank);
    r.Ref("Btn_Menu", &UISelectedLevel::Btn_Menu);
    r.Ref("Btn_LeftLevel", &UISelectedLevel::Btn_LeftLevel);
    r.Ref("Btn_RightLevel", &UISelectedLevel::Btn_RightLevel);
    r.Ref("Text_Rank", &UISelectedLevel::Text_Rank);
    r.Ref("Text_Task", &UISelectedLevel::Text_Task);
    r.Ref("Txt_PlayNew", &UISelectedLevel::Txt_PlayNew);
    r.Ref("PointList", &UISelectedLevel::PointList);
    r.Ref("LevelCarryItem", &UISelectedLevel::LevelCarryItem);
    r.Field("TemplateModel2D", &UISelectedLevel::TemplateModel2D);
}

// --- the panel ------------------------------------------------------------------------------

void UISelectedLevel::Init() {
    Qel::UIBase::Init();
    Template_Item = eng::Resources::Load<eng::SceneObject>(kItemPath);
    if (!Template_Item) eng::Log::Error("UISelectedLevel: no level card template at " + std::string(kItemPath));

    eng::Ref<UISelectedLevel> self = ref<UISelectedLevel>();
    // Each handler is called through a Ref that is checked at the click, so a click after the
    // panel is gone does nothing.
    auto bind = [&self](const eng::Ref<eng::Button>& button, void (UISelectedLevel::*handler)()) {
        Qel::AudioExtend::AddButtonEvent(button.Get(), [self, handler] {
            if (UISelectedLevel* panel = self.Get()) (panel->*handler)();
        });
    };
    bind(Btn_PlayNew, &UISelectedLevel::OnPlayerNewClick);
    bind(Btn_Task, &UISelectedLevel::OnTaskClick);
    bind(Btn_Rank, &UISelectedLevel::OnRankClick);
    bind(Btn_Menu, &UISelectedLevel::OnMenuClick);
    bind(Btn_LeftLevel, &UISelectedLevel::OnLeftLevelClick);
    bind(Btn_RightLevel, &UISelectedLevel::OnRightLevelClick);

    if (EventManager* hub = EventManager::Instance()) {
        hub->ChangeCurLanguage.Add(this, &UISelectedLevel::SetLangue);
        // Kept so that OnDestroy removes the subscription from the same hub it was added to; the
        // hub would otherwise still hold a callback to a destroyed panel.
        hub_ = hub;
    }
    SetLangue();
    MakeCameras();
}

void UISelectedLevel::SetLangue() {
    Qel::LanguageManager* language = Qel::LanguageManager::Instance();
    if (!language) return;
    if (eng::Text* text = Txt_PlayNew.Get()) text->text = language->GetText(kPlayCode);
    if (eng::Text* text = Text_Task.Get()) text->text = language->GetText(kTaskCode);
    if (eng::Text* text = Text_Rank.Get()) text->text = language->GetText(kRankCode);
    for (eng::Ref<UISelected_LevelItem>& card : Items)
        if (UISelected_LevelItem* live = card.Get()) live->ShowLevel();
}

void UISelectedLevel::OnOpen() {
    if (ValueData::CurrentSelectedLevel() <= 0) ValueData::SetCurrentSelectedLevel(1);
    for (eng::Ref<UISelected_LevelItem>& slot : Items) {
        // The models on a card go with it; only sets already pooled survive.
        if (UISelected_LevelItem* card = slot.Get()) eng::SceneObject::Destroy(card->gameObject());
        slot.Reset();
    }
    const int selected = ValueData::CurrentSelectedLevel();
    const int maxLevel = ValueData::CurrentMaxLevel();
    // The carousel opens no further than the last level reached. With a maximum of 7, a stored
    // selection of 8 (the locked card) opens at 7, and a selection of 3 opens at 3.
    InitLevelItem(selected < maxLevel ? selected : maxLevel);
}

void UISelectedLevel::OnEnable() { ShowCameras(true); }

void UISelectedLevel::OnDisable() { ShowCameras(false); }

void UISelectedLevel::LateUpdate() { FollowUICamera(); }

void UISelectedLevel::OnDestroy() {
    if (EventManager* hub = hub_.Get()) hub->ChangeCurLanguage.Remove(this, &UISelectedLevel::SetLangue);
    // The cameras are separate objects that outlive scene loads, so they do not go with the panel
    // and have to be destroyed here.
    if (eng::Camera* camera = cardCamera_.Get()) eng::SceneObject::Destroy(camera->gameObject());
    if (eng::Camera* camera = modelCamera_.Get()) eng::SceneObject::Destroy(camera->gameObject());
    Qel::UIBase::OnDestroy();
}

// --- the carousel ---------------------------------------------------------------------------

void UISelectedLevel::InitLevelItem(int level) {
    if (LevelCarryItem.size() < 3 || !LevelCarryItem[0] || !LevelCarryItem[1] || !LevelCarryItem[2]) {
        eng::Log::Error("UISelectedLevel: the template needs three carriers in LevelCarryItem");
        return;
    }
    // Level 1 has no left neighbour, so Items[0] stays empty as OnOpen left it.
    if (level > 1) Items[0] = CreateItem(level - 1, *LevelCarryItem[0].Get(), false);
    Items[1] = CreateItem(level, *LevelCarryItem[1].Get(), false);
    if (UISelected_LevelItem* middle = Items[1].Get()) middle->CreateModel2D();
    ValueData::SetCurrentSelectedLevel(level);
    // The last argument is true when the card's level lies beyond the maximum. At maximum 5,
    // opening at 5 passes true for card 6, while opening at 3 passes false for card 4.
    Items[2] = CreateItem(level + 1, *LevelCarryItem[2].Get(), ValueData::CurrentMaxLevel() < level + 1);
    UpdatePoints(1);
    UpdateArrows();
}

// Returns null when the template did not load or has no card component. In the second case the
// copy is destroyed, so that no unusable object stays on the carrier. Callers store the result as
// it is and test it before use.
UISelected_LevelItem* UISelectedLevel::CreateItem(int _level, eng::Transform& tran, bool unlock) {
    if (!Template_Item) return nullptr;
    eng::SceneObject* copy = eng::Instantiate(*Template_Item, &tran);
    auto* card = copy->GetComponent<UISelected_LevelItem>();
    if (!card) {
        eng::Log::Error(std::string(kItemPath) + ": the card template has no UISelected_LevelItem on its root");
        eng::SceneObject::Destroy(copy);
        return nullptr;
    }
    card->OnInit(_level, unlock, this);
    return card;
}

void UISelectedLevel::UpdateArrows() {
    // Level 1 has nothing to its left; the locked level after the last reached, nothing to its right.
    const int selected = ValueData::CurrentSelectedLevel();
    // With a maximum of 5 the selection runs from 1 to 6: the left arrow is hidden at 1 and the
    // right arrow at 6.
    if (eng::Button* left = Btn_LeftLevel.Get()) left->gameObject()->SetActive(selected > 1);
    if (eng::Button* right = Btn_RightLevel.Get())
        right->gameObject()->SetActive(selected < ValueData::CurrentMaxLevel() + 1);
}

void UISelectedLevel::UpdatePoints(int num) {
    for (size_t i = 0; i < PointList.size(); ++i)
        if (eng::Transform* point = PointList[i].Get()) point->gameObject()->SetActive(static_cast<int>(i) == num);
}

// Sends the card in slot `from` to the carrier of slot `to` without touching Items; the caller
// shifts the slots afterwards. The callback lights the middle point again once MovePos reports
// back. If the card or the carrier is missing, nothing moves and this callback is not registered.
void UISelectedLevel::Move(int from, int to, bool bo) {
    UISelected_LevelItem* card = Items[from].Get();
    eng::Transform* carrier = LevelCarryItem.size() > static_cast<size_t>(to) ? LevelCarryItem[to].Get() : nullptr;
    if (!card || !carrier) return;
    eng::Ref<UISelectedLevel> self = ref<UISelectedLevel>();
    card->MovePos(*carrier, bo, [self] {
        if (UISelectedLevel* panel = self.Get()) panel->UpdatePoints(1);
    });
}

// Steps one level up. From level 3 with cards 2, 3 and 4, card 2 is dismissed, card 3 goes left,
// card 4 goes to the middle and a new card 5 is made on the right. The selection is stored before
// the new card and the arrows are worked out, because both read it back.
void UISelectedLevel::OnRightLevelClick() {
    if (ValueData::CurrentSelectedLevel() >= ValueData::CurrentMaxLevel() + 1) return;
    UpdatePoints(2);
    ValueData::SetCurrentSelectedLevel(ValueData::CurrentSelectedLevel() + 1);
    if (UISelected_LevelItem* left = Items[0].Get()) left->DestortGo();
    Items[0].Reset();
    // Both moves look their card up by its old slot, so they must run before Items is shifted.
    Move(1, 0, false);
    Move(2, 1, true);
    Items[0] = Items[1];
    Items[1] = Items[2];
    Items[2].Reset();
    const int selected = ValueData::CurrentSelectedLevel();
    if (LevelCarryItem.size() > 2 && LevelCarryItem[2])
        Items[2] = CreateItem(selected + 1, *LevelCarryItem[2].Get(), ValueData::CurrentMaxLevel() < selected + 1);
    UpdateArrows();
}

// The mirror of OnRightLevelClick: from level 3 with cards 2, 3 and 4, card 4 is dismissed, 3 goes
// right, 2 goes to the middle and a new card 1 appears on the left. Arriving at level 1 leaves the
// left slot empty.
void UISelectedLevel::OnLeftLevelClick() {
    if (ValueData::CurrentSelectedLevel() < 2) return;
    UpdatePoints(0);
    ValueData::SetCurrentSelectedLevel(ValueData::CurrentSelectedLevel() - 1);
    if (UISelected_LevelItem* right = Items[2].Get()) right->DestortGo();
    Items[2].Reset();
    Move(1, 2, false);
    Move(0, 1, true);
    Items[2] = Items[1];
    // The slots are copied from right to left, so each card is read before its slot is
    // overwritten.
    Items[1] = Items[0];
    Items[0].Reset();
    const int selected = ValueData::CurrentSelectedLevel();
    if (selected > 1 && !LevelCarryItem.empty() && LevelCarryItem[0])
        Items[0] = CreateItem(selected - 1, *LevelCarryItem[0].Get(), false);
    UpdateArrows();
}

// --- the model pool -------------------------------------------------------------------------

UISelectedLevel::ModelSet UISelectedLevel::GetModel2D(eng::Transform& tran_Dropdown) {
    // Takes the set that has waited longest in the pool, or makes a new one under tran_Dropdown
    // when the pool is empty. Either way the models arrive inactive, and the caller has to switch
    // on what it shows.
    ModelSet set;
    if (Model2DGoPool.empty()) {
        for (const eng::AssetRef<eng::SceneObject>& model : TemplateModel2D) {
            // Empty template entries are skipped, so a set can hold fewer models than
            // TemplateModel2D has entries.
            if (!model.asset) continue;
            eng::SceneObject* copy = eng::Instantiate(*model.asset, &tran_Dropdown);
            copy->SetActive(false);
            set.push_back(copy->ref());
        }
        return set;
    }
    // The set is moved out first, because pop_front destroys the front element.
    set = std::move(Model2DGoPool.front());
    Model2DGoPool.pop_front();
    for (const eng::Ref<eng::SceneObject>& model : set)
        if (eng::SceneObject* object = model.Get()) object->transform().SetParent(&tran_Dropdown, true);
    return set;
}

// Hangs the models under the panel itself, so that they survive when the card they were on is
// destroyed. Models that are already gone stay in the set as dead references, which GetModel2D
// passes over when it sets the parent.
void UISelectedLevel::Recycle(const ModelSet& games) {
    for (const eng::Ref<eng::SceneObject>& model : games) {
        if (eng::SceneObject* object = model.Get()) {
            object->transform().SetParent(&transform(), true);
            object->SetActive(false);
        }
    }
    Model2DGoPool.push_back(games);
}

// --- buttons --------------------------------------------------------------------------------

void UISelectedLevel::OnPlayerNewClick() {
    // The locked card can be selected but not played: with a maximum of 5, pressing play at level
    // 6 does nothing and the panel stays open.
    if (ValueData::CurrentMaxLevel() < ValueData::CurrentSelectedLevel()) return;
    Qel::UIManager::Instance().CloseCanvas(this);
    StartLevel();
}

void UISelectedLevel::StartLevel() {
    if (LevelRoad* road = LevelRoad::Instance()) road->StarGame();
}

void UISelectedLevel::OnTaskClick() { Qel::UIManager::Instance().OpenCanvas("UISign_in", {}); }
void UISelectedLevel::OnRankClick() { Qel::UIManager::Instance().OpenCanvas("RankPanel", {}); }
void UISelectedLevel::OnMenuClick() { Qel::UIManager::Instance().OpenCanvas("UISetting", {}); }

// --- cameras --------------------------------------------------------------------------------

eng::Camera* UISelectedLevel::CardCamera() const { return cardCamera_.Get(); }
eng::Camera* UISelectedLevel::ModelCamera() const { return modelCamera_.Get(); }

void UISelectedLevel::MakeCameras() {
    auto make = [](const char* name, float depth, uint32_t mask) {
        eng::SceneObject* object = eng::SceneObject::Create(name);
        object->SetDontDestroyOnLoad();
        auto* camera = object->AddComponent<eng::Camera>();
        // Clearing only depth keeps the picture that cameras of lower depth have already drawn.
        camera->SetClearFlags(eng::CameraClearFlags::Depth);
        camera->SetOrthographic(true);
        camera->SetDepth(depth);
        camera->SetCullingMask(mask);
        return camera;
    };
    // The canvas camera draws no meshes; the model camera only the models.
    cardCamera_ = make("UISelectedLevel_CardCamera", kCardCameraDepth, 0u);
    // The mask has a single bit set, the one for kModel2DLayer, so models must be on that layer to
    // be drawn here.
    modelCamera_ = make("UISelectedLevel_ModelCamera", kModelCameraDepth, 1u << kModel2DLayer);
    FollowUICamera();
    if (const eng::Camera* main = eng::Camera::main(); main && main->depth() >= kCardCameraDepth)
        eng::Log::Warning("UISelectedLevel: the main camera draws over the level select; give it a depth below " +
                          std::to_string(kCardCameraDepth) + " (is " + std::to_string(main->depth()) + ")");
    if (auto* canvas = GetComponent<eng::Canvas>()) {
        canvas->worldCamera = cardCamera_.Get();
        canvas->UpdatePlacement();
    }
    // OnEnable may have run before the cameras existed, when ShowCameras had nothing to switch, so
    // their state is matched to the panel's here.
    ShowCameras(gameObject()->activeInHierarchy());
}

// Copying position, rotation, size and clip planes keeps cards and models lined up with the rest
// of the UI. LateUpdate repeats it so that changes to the UI camera carry over. Without a UI
// camera both keep their last values.
void UISelectedLevel::FollowUICamera() {
    eng::Camera* ui = Qel::UIManager::Instance().UICamera();
    if (!ui) return;
    for (eng::Camera* camera : {cardCamera_.Get(), modelCamera_.Get()}) {
        if (!camera) continue;
        camera->transform().SetPosition(ui->transform().position());
        camera->transform().SetRotation(ui->transform().rotation());
        camera->SetOrthographicSize(ui->orthographicSize());
        camera->SetClipPlanes(ui->nearClipPlane(), ui->farClipPlane());
    }
}

void UISelectedLevel::ShowCameras(bool on) {
    for (eng::Camera* camera : {cardCamera_.Get(), modelCamera_.Get()})
        if (camera) camera->gameObject()->SetActive(on);
}

}  // namespace GameMain::Runtime
