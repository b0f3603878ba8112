#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/render/Color.h"
#include "engine/render/Registry.h"
#include "engine/render/Texture.h"

namespace engine {

enum class ParticleShape {
    Sphere,  // out in every direction from a ball of shapeRadius
    Cone,    // around the node's +y within coneAngle degrees
};

struct ParticleSettings {
    float duration = 1.0f;  // one emission cycle, seconds
    bool looping = false;
    bool playOnAwake = false;
    int burstCount = 0;                   // particles at the start of each cycle
    float rateOverTime = 0.0f;            // particles per second while emitting
    glm::vec2 startLifetime{0.6f, 1.0f};  // random between x and y
    glm::vec2 startSpeed{2.0f, 4.0f};
    glm::vec2 startSize{0.15f, 0.3f};
    float endSizeFactor = 0.2f;  // size at the end of life, as a share of the start
    Color startColor{1.0f};
    Color endColor{1.0f, 1.0f, 1.0f, 0.0f};
    float gravity = 1.0f;  // multiple of 9.81 m/s² downwards
    float drag = 0.5f;     // share of speed lost per second
    ParticleShape shape = ParticleShape::Sphere;
    float shapeRadius = 0.1f;
    float coneAngle = 30.0f;
    int maxParticles = 400;
    bool additive = false;
    std::shared_ptr<Texture> texture;  // none: a soft dot
};

// CPU particles simulated in world space on game time.
class ParticleSystem : public Component {
  public:
    struct Particle {
        glm::vec3 position{0.0f};
        glm::vec3 velocity{0.0f};
        float age = 0.0f;
        float lifetime = 1.0f;
        float size = 0.2f;
    };

    ParticleSystem() = default;
    // Given its settings, it makes room for its particles at once, even on a node that
    // wakes only mid-race.
    explicit ParticleSystem(ParticleSettings s) : settings(std::move(s)) { Reserve(); }

    ParticleSettings settings;

    // Starts a new cycle (and, with children, every particle system below this node).
    void Play(bool withChildren = true);
    // Ends emission; particles in flight live out their lifetime unless cleared.
    void Stop(bool withChildren = true, bool clear = false);
    void Clear(bool withChildren = true);
    void Emit(int count);
    bool IsPlaying() const { return playing_; }
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    const std::vector<Particle>& Particles() const { return particles_; }

    // Colour and size of a particle at its age (for drawing).
    Color ColorOf(const Particle& p) const;
    float SizeOf(const Particle& p) const;

    // One simulation step; Update calls it with the frame's game time.
    void Simulate(float dt);

    // The most particles its settings keep alive at once (capped by maxParticles); room
    // for them is made when the component wakes and starts.
    std::size_t ExpectedPeak() const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    Registry<ParticleSystem>::Room registryRoom_;
    float RandomRange(const glm::vec2& range);
    float Random01();
    void SpawnOne();
    void Reserve();

    std::vector<Particle> particles_;
    bool playing_ = false;
    float cycleTime_ = 0.0f;
    float emitCarry_ = 0.0f;
    std::uint32_t rng_ = 0;
};

}  // namespace engine
