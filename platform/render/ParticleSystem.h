#pragma once
// Particle bursts: Play() emits a burst of small shapes from the object's position that fly out,
// fall under gravity, shrink and fade over their lifetime. Presets give the two the game uses:
// the merge puff (small stars in one colour) and the win confetti. Simulated in game time in the
// component's Update; drawn as camera-facing shapes after the camera's canvases.
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Json.h"
#include "platform/core/Math.h"
#include "platform/core/Reflect.h"

namespace eng {

enum class ParticleShape { Circle = 0, Star = 1, Square = 2 };

struct ParticleSettings {
    int burstCount = 12;
    float lifetime = 0.6f;      // seconds
    float speed = 2.5f;         // world units per second at emission (varied by +-35 %)
    float gravity = 0.0f;       // world units per second squared, downwards
    float size = 0.12f;         // world units across at birth
    float endSize = 0.0f;       // fraction of `size` at the end of life
    Color startColor = Color::White();
    Color endColor{1, 1, 1, 0};  // colour over life runs from start to end
    ParticleShape shape = ParticleShape::Star;
    // Confetti draws each particle in one of these (when not empty) instead of startColor.
    std::vector<Color> palette;
    float spin = 0.0f;          // radians per second, random sign
    float upward = 0.0f;        // extra upward speed at emission
    bool playOnEnable = false;

    static ParticleSettings MergePuff(Color color);
    static ParticleSettings Confetti();
};

// JSON: every field by name, each optional; {"preset": "MergePuff" | "Confetti"} starts from a preset.
void to_json(Json& j, const ParticleSettings& s);
void from_json(const Json& j, ParticleSettings& s);

struct Particle {
    Vec3 position{0.0f};
    Vec3 velocity{0.0f};
    float age = 0.0f, lifetime = 1.0f;
    float rotation = 0.0f, spin = 0.0f;
    Color color;
};

class ParticleSystem : public Component {
public:
    ParticleSystem();
    ~ParticleSystem() override;
    static void Reflect(Reflector& r);

    // --- settings ---
    ParticleSettings& settings() { return settings_; }
    const ParticleSettings& settings() const { return settings_; }
    void SetSettings(ParticleSettings s) { settings_ = std::move(s); }

    // --- playing ---
    // Emits one burst (added to any still flying).
    void Play();
    // Removes every particle.
    void Stop();
    void Clear() { Stop(); }
    bool isPlaying() const { return !particles_.empty(); }
    size_t particleCount() const { return particles_.size(); }

    // --- drawing ---
    const std::vector<Particle>& particles() const { return particles_; }
    // Size and colour of a particle now.
    float SizeOf(const Particle& p) const;
    Color ColorOf(const Particle& p) const;
    uint64_t id() const { return id_; }

    void OnEnable() override;
    void Update() override;

private:
    ParticleSettings settings_;
    std::vector<Particle> particles_;
    uint32_t seed_;
    uint64_t id_;
    float NextRandom();  // 0..1, own sequence so bursts do not shift the game's random numbers
};

}  // namespace eng
