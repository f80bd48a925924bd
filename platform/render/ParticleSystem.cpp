/*
 * Simulates bursts of particles on the CPU and works out the size and colour each one is drawn
 * with. Play adds a burst at the object's position, Update moves and ages the particles and drops
 * those past their lifetime, and SizeOf and ColorOf derive the look from age alone. Positions are
 * in world space, so a burst stays behind when its object moves. Settings come from code, a preset
 * or JSON, and randomness from a seed kept per system.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/render/RenderRegistry_internal.h"

namespace eng {

HEAP_COMPONENT(ParticleSystem);

namespace {
uint64_t gNextSystemId = 1;
}

ParticleSettings ParticleSettings::MergePuff(Color color) {
    ParticleSettings s;
    s.burstCount = 14;
    s.lifetime = 0.55f;
    s.speed = 2.2f;
    s.gravity = 0.0f;
    s.size = 0.16f;
    s.endSize = 0.2f;
    s.startColor = color;
    // The same colour at alpha 0, so a puff fades out without changing hue.
    s.endColor = {color.r, color.g, color.b, 0.0f};
    s.shape = ParticleShape::Star;
    s.spin = 4.0f;
    return s;
}

ParticleSettings ParticleSettings::Confetti() {
    ParticleSettings s;
    s.burstCount = 90;
    s.lifetime = 2.4f;
    s.speed = 5.0f;
    s.gravity = 6.0f;
    s.upward = 4.0f;
    s.size = 0.18f;
    s.endSize = 0.8f;
    s.startColor = Color::White();
    s.endColor = {1, 1, 1, 0};
    s.shape = ParticleShape::Square;
    s.palette = {Color::FromHex("#3CC45A"), Color::FromHex("#FFC83D"), Color::FromHex("#F05A4F"),
                 Color::FromHex("#3DA5F5"), Color::FromHex("#FF7AC8"), Color::FromHex("#FF8A3D")};
    s.spin = 9.0f;
    return s;
}

ParticleSystem::ParticleSystem() : seed_(0x9E3779B9u), id_(gNextSystemId++) {
    // Mixing in the id gives systems different sequences, and the same ones on each run as long as
    // they are created in the same order.
    seed_ ^= uint32_t(id_ * 2654435761u);
    RenderRegistry::particleSystems().push_back(this);
}

ParticleSystem::~ParticleSystem() { RenderRegistry::Remove(RenderRegistry::particleSystems(), this); }

// Writes the values themselves and no preset name, so settings that began as a preset are saved in
// full.
void to_json(Json& j, const ParticleSettings& s) {
    j = Json{{"burstCount", s.burstCount}, {"lifetime", s.lifetime}, {"speed", s.speed},   {"gravity", s.gravity},
             {"size", s.size},             {"endSize", s.endSize},   {"startColor", s.startColor},
             {"endColor", s.endColor},     {"shape", int(s.shape)},  {"palette", s.palette},
             {"spin", s.spin},             {"upward", s.upward},     {"playOnEnable", s.playOnEnable}};
}

// Keys that are absent leave their field as it was, which allows partial settings. The preset must
// be applied before the single keys, or it would overwrite them.
void from_json(const Json& j, ParticleSettings& s) {
    // A preset name fills everything; the keys beside it override.
    if (j.contains("preset")) {
        const std::string preset = j.at("preset").get<std::string>();
        // MergePuff takes startColor here because its end colour is derived from it; overriding
        // startColor alone afterwards would leave the fade heading for white.
        if (preset == "Confetti") s = ParticleSettings::Confetti();
        else if (preset == "MergePuff") s = ParticleSettings::MergePuff(j.value("startColor", Color::White()));
        else throw std::runtime_error("unknown particle preset \"" + preset + "\" (MergePuff, Confetti)");
    }
    auto read = [&](const char* key, auto& field) {
        if (j.contains(key)) j.at(key).get_to(field);
    };
    read("burstCount", s.burstCount);
    read("lifetime", s.lifetime);
    read("speed", s.speed);
    read("gravity", s.gravity);
    read("size", s.size);
    read("endSize", s.endSize);
    read("startColor", s.startColor);
    read("endColor", s.endColor);
    // Numbers out of range are pulled to the nearest shape, so 7 becomes 2 and -1 becomes 0.
    if (j.contains("shape")) s.shape = ParticleShape(std::clamp(j.at("shape").get<int>(), 0, 2));
    read("palette", s.palette);
    read("spin", s.spin);
    read("upward", s.upward);
    read("playOnEnable", s.playOnEnable);
}

void ParticleSystem::Reflect(Reflector& r) { r.Field("settings", &ParticleSystem::settings_); }

float ParticleSystem::NextRandom() {
    // xorshift32: cheap, and independent of eng::Random.
    seed_ ^= seed_ << 13;
    seed_ ^= seed_ >> 17;
    seed_ ^= seed_ << 5;
    // The low 24 bits fit a float exactly. The result runs from 0 to 1 with both ends included, so
    // code that turns it into an index must handle 1.
    return float(seed_ & 0xFFFFFF) / float(0xFFFFFF);
}

void ParticleSystem::Play() {
    const Vec3 origin = transform().position();
    // Particles still alive from an earlier burst are kept. The max matters because a negative
    // count cast to size_t would ask for an enormous reservation; the loop then simply doesn't
    // run.
    particles_.reserve(particles_.size() + size_t(std::max(settings_.burstCount, 0)));
    for (int i = 0; i < settings_.burstCount; ++i) {
        // A direction on the unit sphere.
        const float z = NextRandom() * 2.0f - 1.0f;
        const float a = NextRandom() * 2.0f * Mathf::kPi;
        // An even z with an even angle spreads directions evenly over the sphere, where two even
        // angles would crowd the poles.
        const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
        const Vec3 dir{r * std::cos(a), r * std::sin(a), z};
        Particle p;
        p.position = origin;
        // Speed varies from 0.65 to 1.35 times the setting, so Confetti's 5 becomes 3.25 to 6.75.
        // The upward push is added after that, the same for each particle.
        p.velocity = dir * settings_.speed * (0.65f + 0.7f * NextRandom()) + Vec3(0, settings_.upward, 0);
        // Varies by a quarter either way, 1.8 to 3 seconds for Confetti. The floor of 0.01 keeps
        // SizeOf and ColorOf from dividing by zero.
        p.lifetime = std::max(0.01f, settings_.lifetime * (0.75f + 0.5f * NextRandom()));
        p.rotation = NextRandom() * 2.0f * Mathf::kPi;
        p.spin = settings_.spin * (NextRandom() < 0.5f ? -1.0f : 1.0f) * (0.5f + NextRandom());
        // The modulo wraps the index when NextRandom returns exactly 1, which would otherwise read
        // one past the end of the palette.
        p.color = settings_.palette.empty()
                      ? settings_.startColor
                      : settings_.palette[size_t(NextRandom() * float(settings_.palette.size())) % settings_.palette.size()];
        particles_.push_back(p);
    }
}

void ParticleSystem::Stop() { particles_.clear(); }

void ParticleSystem::OnEnable() {
    if (settings_.playOnEnable) Play();
}

void ParticleSystem::Update() {
    const float dt = Time::deltaTime();
    if (particles_.empty() || dt <= 0.0f) return;
    // Drag keeps bursts compact: they puff out and settle instead of flying off.
    const float drag = std::exp(-2.5f * dt);
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity.y -= settings_.gravity * dt;
        // The exponential makes drag nearly independent of frame rate: about 8 percent of the
        // speed is left after one second, whatever the frame length. With gravity 6 the fall
        // levels off near 6 / 2.5 = 2.4 units a second.
        p.velocity *= drag;
        p.position += p.velocity * dt;
        p.rotation += p.spin * dt;
    }
    // Runs after ageing, so particles that reached their lifetime in this step are gone before
    // they can be drawn.
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.age >= p.lifetime; }),
                     particles_.end());
}

float ParticleSystem::SizeOf(const Particle& p) const {
    const float t = Mathf::Clamp01(p.age / p.lifetime);
    // Pops in over the first tenth, then shrinks towards endSize.
    const float grow = Mathf::Clamp01(t * 10.0f);
    // endSize is a factor on size, not a size. For Confetti, 0.18 is down to about 0.171 at half
    // life and 0.144 at the end, as t * t holds most of the shrinking back until late.
    return settings_.size * grow * Mathf::LerpUnclamped(1.0f, settings_.endSize, t * t);
}

Color ParticleSystem::ColorOf(const Particle& p) const {
    const float t = Mathf::Clamp01(p.age / p.lifetime);
    Color end = settings_.endColor;
    // With a palette each particle keeps its own colour and takes just the alpha of endColor;
    // otherwise Confetti's pieces would all bleach to its white end colour.
    if (!settings_.palette.empty()) end = {p.color.r, p.color.g, p.color.b, settings_.endColor.a};
    // Squaring t delays the fade: at half life a quarter of it is done, so alpha going from 1 to 0
    // still stands at 0.75.
    Color c = Color::Lerp(p.color, end, t * t);
    return c;
}

}  // namespace eng
