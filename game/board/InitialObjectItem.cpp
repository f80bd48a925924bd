#include "game/board/InitialObjectItem.h"

#include <algorithm>
#include <cmath>

#include "framework/MonoExtension.h"
#include "game/board/InitialObjectManager.h"
#include "game/data/ValueData.h"
#include "game/road/LevelRoad.h"
#include "hub/ComponentHelp.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/mesh/Mesh.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Highlighter.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/Tween.h"

namespace GameMain::Runtime {

HEAP_COMPONENT_NAMED(InitialObjectItem, "InitialObjectItem");

namespace {

constexpr float kMass = 0.2f;
constexpr float kDrag = 8.0f;
constexpr float kGatherImpulse = 0.5f;
// Items measuring more than this in some direction get the fixed large-item scales.
constexpr float kLargeExtent = 0.9f;
constexpr float kLargeInitScale = 1.2f;
constexpr float kLargeMinScale = 0.6f;

// Critically damped smoothing towards `target` (the spring the lifted item rides on): never
// overshoots; `velocity` carries over between frames.
eng::Vec3 SmoothDamp(eng::Vec3 current, eng::Vec3 target, eng::Vec3& velocity, float smoothTime, float dt) {
    if (dt <= 0.0f) return current;
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    // A polynomial approximation of exp(-x), close for small x: 0.2 gives 1 / 1.2211 = 0.819.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const eng::Vec3 change = current - target;
    const eng::Vec3 temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    eng::Vec3 output = target + (change + temp) * decay;
    // A positive product means the step went past the target: from 0 towards 1, an output of 1.1
    // gives 1 · 0.1 > 0. The velocity is cleared too, or the next frame would carry it on.
    if (glm::dot(target - current, output - target) > 0.0f) {
        output = target;
        velocity = eng::Vec3(0.0f);
    }
    return output;
}

}  // namespace

void InitialObjectItem::Reflect(eng::Reflector& r) {
    r.Field("ModelName", &InitialObjectItem::mModelName);
    r.Field("InitScale", &InitialObjectItem::InitScale);
    r.Field("minScale", &InitialObjectItem::minScale);
    r.Field("minVolume", &InitialObjectItem::minVolume);
    r.Field("ModelSize", &InitialObjectItem::ModelSize);
    r.Field("ExitBubble", &InitialObjectItem::ExitBubble);
}

InitialObjectManager* InitialObjectItem::InitManager() const {
    LevelRoad* road = LevelRoad::Instance();
    return road ? road->GenerateObject.Get() : nullptr;
}

void InitialObjectItem::Awake() {
    InitRotate = transform().localEulerAngles();
    // Without a mesh filter the item gets no body and no collider, so the other methods test both
    // references before use.
    if (auto* filter = GetComponent<eng::MeshFilter>()) {
        // The body is set up before its collider joins it: every later change to a body that
        // already collides makes the physics world take it out and put it back, which costs
        // time in proportion to the pairs around it (a fresh level spawns densely).
        auto* body = ComponentHelp::AddOrAddComponent<eng::Rigidbody>(gameObject());
        body->SetCollisionDetectionMode(eng::CollisionDetectionMode::Continuous);
        body->SetMass(kMass);
        body->SetDrag(kDrag);
        mRigidbody = body;
        auto* collider = ComponentHelp::AddOrAddComponent<eng::MeshCollider>(gameObject());
        if (!collider->sharedMesh()) collider->SetSharedMesh(filter->sharedMesh());
        collider->SetConvex(true);
        mesc = collider;
    }
    Highlightable = ComponentHelp::AddOrAddComponent<eng::Highlighter>(gameObject());
}

// Each call measures anew and starts from the scales the previous call left, so for small items
// the number of calls matters. Sizes that fit neither branch keep their scales.
void InitialObjectItem::OnInit(const std::string& _name, eng::Vec3) {
    ExitBubble = false;
    mModelName = _name;
    const auto* renderer = GetComponent<eng::MeshRenderer>();
    const eng::Vec3 size = renderer ? renderer->bounds().size() : eng::Vec3(0.0f);
    ModelSize = size;
    const float volume = size.x * size.y * size.z;
    if (volume <= minVolume) {
        // Small items grow by 10 % to 50 % per call; an empty mesh takes the full 50 %.
        const float ratio = volume > 0.0f ? minVolume / volume : 5.0f;
        // With minVolume 0.18, a volume of 0.09 gives ratio 2 and k = 0.2: InitScale goes from 0.8
        // to 0.96 and minScale from 0.7 to 0.84. A volume of exactly 0.18 gives the smallest k,
        // 0.1.
        const float k = std::min(ratio, 5.0f) / 10.0f;
        InitScale *= 1.0f + k;
        minScale *= 1.0f + k;
    } else if (size.x > kLargeExtent || size.y > kLargeExtent || size.z > kLargeExtent) {
        InitScale = kLargeInitScale;
        minScale = kLargeMinScale;
    }
    transform().SetLocalScale(eng::Vec3(InitScale));
}

void InitialObjectItem::Update() {
    if (!mSelected) return;
    eng::Transform& t = transform();
    const eng::Vec3 position = t.position();
    const eng::Vec3 offset = position - TragetVect;
    // A squared distance of 0.05 is about 0.22, so a lift of 0.1 (0.01 squared) snaps on the next
    // Update and the smoothing acts only on items farther away. While held, the item is put back
    // on its target each frame, whatever pushes it.
    if (glm::dot(offset, offset) <= kSnapDistanceSquared) {
        t.SetPosition(TragetVect);
        return;
    }
    const float dt = eng::Time::deltaTime();
    // Ten frames of smoothing time make x = 2 / 10 = 0.2 in SmoothDamp at ordinary frame rates;
    // from rest, the first step closes about 1.7 % of the gap.
    t.SetPosition(SmoothDamp(position, TragetVect, RefVect, 10.0f * dt, dt));
}

void InitialObjectItem::PointDown(float selctedPos) {
    if (eng::Rigidbody* body = mRigidbody.Get()) {
        body->SetFreezeRotation(true);
        body->SetVelocity(eng::Vec3(0.0f));
        body->SetUseGravity(false);
    }
    const eng::Vec3 p = transform().position();
    TragetVect = {p.x, selctedPos, p.z};
    mSelected = true;
    if (eng::Highlighter* h = Highlightable.Get()) h->On(OutlineColor());
}

void InitialObjectItem::ShiftOut() {
    if (eng::Highlighter* h = Highlightable.Get()) h->Off();
    if (eng::Rigidbody* body = mRigidbody.Get()) {
        body->SetFreezeRotation(false);
        body->SetUseGravity(true);
    }
    mSelected = false;
}

void InitialObjectItem::GatherTogether(eng::Vec3 position) {
    const eng::Vec3 p = transform().position();
    eng::Vec3 d{position.x - p.x, 0.0f, position.z - p.z};
    // Right at the gather point there is no direction to normalise; a zero push avoids dividing by
    // zero.
    d = glm::length(d) > 0.00001f ? glm::normalize(d) : eng::Vec3(0.0f);
    if (ValueData::CurrentSelectedLevel() != 0) {
        if (eng::Rigidbody* body = mRigidbody.Get()) body->AddForce(d * kGatherImpulse, eng::ForceMode::Impulse);
    }
}

void InitialObjectItem::PointUp(eng::Vec3 target, Action act) {
    // An item picked again after an undo keeps the mark it took the first time, and takes none anew.
    if (InitialObjectManager* board = InitManager(); board && !ExitBubble) ExitBubble = board->JuageIsReawrdObject(mModelName);
    // A marked item carries its bubble from the pick until it merges or explodes.
    if (ExitBubble && !mBubble)
        if (LevelRoad* road = LevelRoad::Instance()) mBubble = road->CreateBubbleReward(this);
    if (eng::Highlighter* h = Highlightable.Get()) h->FadeOut();
    if (eng::MeshCollider* collider = mesc.Get()) collider->SetEnabled(false);
    if (eng::Rigidbody* body = mRigidbody.Get()) {
        body->SetVelocity(eng::Vec3(0.0f));
        body->SetFreezeRotation(true);
        body->SetUseGravity(false);
    }
    mSelected = false;
    DOScale(eng::Vec3(minScale), 0.5f, eng::Ease::Linear, nullptr);
    DOMovePos(target, 0.3f, nullptr);
    DORotate(InitRotate, 0.5f, eng::RotateMode::FastBeyond360, true, std::move(act));
}

// The earlier move is killed first, so that two tweens do not pull at the same position; scale and
// turn run on in their own sequences. act is appended last and so runs on arrival.
void InitialObjectItem::DOMovePos(eng::Vec3 v, float time, Action act) {
    SeqMove.Kill();
    SeqMove = eng::Tween::Sequence().Append(eng::Tween::Move(transform(), v, time).SetEase(eng::Ease::Linear));
    if (act) SeqMove.AppendCallback(std::move(act));
    SeqMove.SetLink(*this);
}

void InitialObjectItem::DOScale(eng::Vec3 v, float time, eng::Ease ease, Action act) {
    SeqScale.Kill();
    SeqScale = eng::Tween::Sequence().Append(eng::Tween::Scale(transform(), v, time).SetEase(ease));
    if (act) SeqScale.AppendCallback(std::move(act));
    SeqScale.SetLink(*this);
}

void InitialObjectItem::DORotate(eng::Vec3 v, float time, eng::RotateMode mode, bool local, Action act) {
    SeqRotate.Kill();
    eng::TweenHandle turn = local ? eng::Tween::LocalRotate(transform(), v, time, mode)
                                  : eng::Tween::Rotate(transform(), v, time, mode);
    SeqRotate = eng::Tween::Sequence().Append(turn);
    if (act) SeqRotate.AppendCallback(std::move(act));
    SeqRotate.SetLink(*this);
}

// act runs last, when the item has left the manager's list and its reward is counted. If the item
// is gone before the flight ends, the callback does nothing and act is not called.
void InitialObjectItem::MergoModel(eng::Vec3 v, Action act) {
    eng::Ref<InitialObjectItem> self = this;
    DOMovePos(v, 0.3f, [self, act = std::move(act)] {
        InitialObjectItem* item = self.Get();
        if (!item) return;
        if (InitialObjectManager* board = item->InitManager()) board->RemoveModelItem(item->gameObject());
        item->GetBubbleReward();
        eng::SceneObject::Destroy(item->gameObject());
        if (act) act();
    });
}

// Works in two stages: at 0.2 s the item leaves the manager's list, at 0.3 s its reward is counted
// and it is destroyed. The delay belongs to MonoExtension and not to the item, so the Ref is
// checked a second time.
void InitialObjectItem::Mgnify() {
    eng::Ref<InitialObjectItem> self = this;
    DOScale(eng::Vec3(1.3f), 0.2f, eng::Ease::InQuad, [self] {
        InitialObjectItem* item = self.Get();
        if (!item) return;
        if (InitialObjectManager* board = item->InitManager()) board->RemoveModelItem(item->gameObject());
        Qel::MonoExtension::Instance()->Delay(0.1f, [self] {
            // A level reset in between has already destroyed it.
            if (InitialObjectItem* later = self.Get()) {
                later->GetBubbleReward();
                later->Clear();
            }
        });
    });
}

void InitialObjectItem::ExplodeModel() {
    if (InitialObjectManager* board = InitManager()) board->RemoveModelItem(gameObject());
    GetBubbleReward();
    eng::SceneObject::Destroy(gameObject());
}

void InitialObjectItem::OnRepealClick() {
    // An undo may come while the pick is still flying in: its move, shrink and turn stop here,
    // and with the turn its merge check.
    SeqMove.Kill();
    SeqScale.Kill();
    SeqRotate.Kill();
    SeqPointUp.Kill();
    eng::Transform& t = transform();
    const float y0 = t.position().y;
    eng::Vec3 gather = t.position();
    if (InitialObjectManager* board = InitManager()) gather = board->GatherPoint();
    eng::Ref<InitialObjectItem> self = this;
    // Back at its size on the board, as the items it lands on.
    SeqPointUp = eng::Tween::Sequence()
                     .Append(eng::Tween::Scale(t, eng::Vec3(InitScale), 0.2f))
                     .Append(eng::Tween::MoveY(t, y0 + 2.0f, 0.2f))
                     .Append(eng::Tween::Move(t, {gather.x, y0 + 2.0f, gather.z}, 0.2f))
                     .AppendCallback([self] {
                         InitialObjectItem* item = self.Get();
                         if (!item) return;
                         if (eng::MeshCollider* collider = item->mesc.Get()) collider->SetEnabled(true);
                         if (eng::Rigidbody* body = item->mRigidbody.Get()) {
                             body->SetVelocity(eng::Vec3(0.0f));
                             body->SetFreezeRotation(false);
                             body->SetUseGravity(true);
                         }
                     });
    SeqPointUp.SetLink(*this);
}

eng::Color InitialObjectItem::KindColor() const {
    const auto* filter = GetComponent<eng::MeshFilter>();
    const std::shared_ptr<eng::Mesh>& mesh = filter ? filter->sharedMesh() : nullptr;
    if (!mesh || mesh->indices.size() < 3) return eng::Color::White();
    // Each part has one colour; the one with the most surface wins (small parts such as eyes
    // are finely tessellated, so counting vertices would pick them).
    std::vector<std::pair<eng::Vec4, float>> areas;
    const auto& v = mesh->vertices;
    for (size_t i = 0; i + 2 < mesh->indices.size(); i += 3) {
        const eng::Vertex& a = v[mesh->indices[i]];
        const float area = glm::length(glm::cross(v[mesh->indices[i + 1]].position - a.position,
                                                  v[mesh->indices[i + 2]].position - a.position));
        auto it = std::find_if(areas.begin(), areas.end(), [&](const auto& c) { return c.first == a.color; });
        if (it == areas.end()) areas.push_back({a.color, area});
        else it->second += area;
    }
    const auto most = std::max_element(areas.begin(), areas.end(),
                                       [](const auto& a, const auto& b) { return a.second < b.second; });
    return {most->first.r, most->first.g, most->first.b, 1.0f};
}

void InitialObjectItem::Clear() { eng::SceneObject::Destroy(gameObject()); }

void InitialObjectItem::GetBubbleReward() {
    if (!ExitBubble) return;
    ++InitialObjectManager::GetReward;
    ExitBubble = false;
    if (BubbleItem* bubble = mBubble.Get())
        if (LevelRoad* road = LevelRoad::Instance()) road->RecycleBubble(bubble);
    mBubble = {};
}

void InitialObjectItem::OnBecameInvisible() {
    eng::Camera* camera = eng::Camera::main();
    if (!camera) return;
    // Only a loose item on the heap re-enters; one flying into or sitting in the tray has no
    // collider and is the tray's to place.
    eng::MeshCollider* collider = mesc.Get();
    if (mSelected || !collider || !collider->enabled()) return;
    // The camera stands in front of the box, not above it, so the point under it would drop
    // the item outside the box: it comes back over the gather point above the box's middle
    // (above the heap when the heap is taller).
    InitialObjectManager* board = InitManager();
    const eng::Vec3 drop = board ? board->ReentryPoint(*this) : camera->transform().position() - eng::Vec3(0.0f, 5.0f, 0.0f);
    transform().SetPosition(drop);
    if (eng::Rigidbody* body = mRigidbody.Get()) body->SetVelocity(eng::Vec3(0.0f));
}

}  // namespace GameMain::Runtime
