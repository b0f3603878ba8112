/*
 * Simulates short-lived particles on the CPU. Awake seeds the system's own random stream and
 * reserves memory, and Play restarts the cycle and emits a burst. While frames are presented,
 * Update passes the frame time to Simulate, which moves and expires the living particles before it
 * emits new ones, so a newcomer starts at age 0. Stopping ends emission only, unless a clear is
 * asked for: particles already in the air live out their time.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "engine/app/App.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/render/Registry.h"

namespace engine {

namespace {
// Effects draw from their own stream so that showing them never shifts the game's
// seeded random numbers.
std::uint32_t nextSeed = 0x9E3779B9u;

// Every particle system at or below node, in hierarchy order, without building a list.
template <class F>
void ForEachBelow(const Node& node, bool includeInactive, F&& f) {
    node.Visit(includeInactive, [&](const Node& n) {
        for (std::size_t i = 0; i < n.ComponentCount(); ++i) {
            Component* c = n.ComponentAt(i);
            if (auto* p = dynamic_cast<ParticleSystem*>(c); p && !c->IsDestroying())
                f(*p);
        }
        return true;
    });
}
}  // namespace

std::size_t ParticleSystem::ExpectedPeak() const {
    const ParticleSettings& s = settings;
    const float life = std::max(s.startLifetime.x, s.startLifetime.y);
    // With duration 1, lifetime 2, burst 10 and rate 5, a looping system expects 10 * 3 + 5 * 2 +
    // 1 = 41 particles, a single-shot one 10 * 8 + 11 = 91, both capped by maxParticles. This
    // sizes the reservation only; SpawnOne enforces the cap.
    const float cycle = std::max(s.duration, 1e-3f);
    // Bursts alive at once: one per cycle while looping, and replays while the last burst
    // is still in the air (a pack of racers bouncing on one trampoline, a whole field of
    // them at a race's start).
    const float bursts = s.looping ? std::ceil(life / cycle) + 1.0f : 8.0f;
    const float peak = static_cast<float>(std::max(0, s.burstCount)) * bursts +
                       std::max(0.0f, s.rateOverTime) * life + 1.0f;
    return static_cast<std::size_t>(
        std::clamp(peak, 0.0f, static_cast<float>(std::max(0, s.maxParticles))));
}

void ParticleSystem::Reserve() {
    const std::size_t peak = ExpectedPeak();
    if (particles_.capacity() < peak)
        particles_.reserve(peak);
}

void ParticleSystem::Awake() {
    rng_ = nextSeed;
    nextSeed = nextSeed * 1664525u + 1013904223u;
    // The xorshift in Random01 can never leave 0, so a zero seed would repeat the same value for
    // good.
    if (rng_ == 0)
        rng_ = 1;
    // Room for the particles is made with the scene, not when an effect first plays.
    Reserve();
    if (settings.playOnAwake)
        Play(false);
}

void ParticleSystem::Start() {
    // Settings written after the component woke.
    Reserve();
}

void ParticleSystem::OnEnable() {
    Registry<ParticleSystem>::Add(this);
}
void ParticleSystem::OnDisable() {
    Registry<ParticleSystem>::Remove(this);
}

float ParticleSystem::Random01() {
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // The top 24 bits fit a float exactly, so the result can be 0 but never reaches 1.
    return static_cast<float>(rng_ >> 8) / static_cast<float>(1u << 24);
}

float ParticleSystem::RandomRange(const glm::vec2& r) {
    return r.x + (r.y - r.x) * Random01();
}

void ParticleSystem::Play(bool withChildren) {
    if (withChildren) {
        // The walk already reaches the descendants, so each one plays only itself. Inactive nodes
        // are skipped here, while Stop and Clear include them.
        ForEachBelow(GetNode(), false, [](ParticleSystem& p) { p.Play(false); });
        return;
    }
    playing_ = true;
    // Particles of an earlier play are kept, so quick replays overlap.
    cycleTime_ = 0.0f;
    emitCarry_ = 0.0f;
    Emit(settings.burstCount);
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
    if (withChildren) {
        ForEachBelow(GetNode(), true, [clear](ParticleSystem& p) { p.Stop(false, clear); });
        return;
    }
    playing_ = false;
    if (clear)
        particles_.clear();
}

void ParticleSystem::Clear(bool withChildren) {
    if (withChildren) {
        ForEachBelow(GetNode(), true, [](ParticleSystem& p) { p.particles_.clear(); });
        return;
    }
    particles_.clear();
}

void ParticleSystem::SpawnOne() {
    if (static_cast<int>(particles_.size()) >= settings.maxParticles)
        return;
    const Node& n = GetNode();
    Particle p;
    glm::vec3 dir;
    if (settings.shape == ParticleShape::Cone) {
        // The square root keeps directions from crowding around the axis, the node's local +y:
        // with a cone angle of 30, a draw of 0.25 gives 15 degrees, not 7.5.
        const float angle = glm::radians(settings.coneAngle) * std::sqrt(Random01());
        const float around = Random01() * glm::two_pi<float>();
        const glm::vec3 local(std::sin(angle) * std::cos(around), std::cos(angle),
                              std::sin(angle) * std::sin(around));
        dir = glm::normalize(n.TransformDirection(local));
    } else {
        // An even z with an even angle spreads directions evenly over the sphere; the node's
        // rotation plays no part.
        const float z = Random01() * 2 - 1, a = Random01() * glm::two_pi<float>();
        const float r = std::sqrt(std::max(0.0f, 1 - z * z));
        dir = {r * std::cos(a), z, r * std::sin(a)};
    }
    // Positions are in world space, so a node that moves on leaves its particles behind.
    p.position = n.Position() + dir * settings.shapeRadius * Random01();
    p.velocity = dir * RandomRange(settings.startSpeed);
    // The floor keeps ColorOf and SizeOf from dividing by zero.
    p.lifetime = std::max(RandomRange(settings.startLifetime), 0.01f);
    p.size = RandomRange(settings.startSize);
    particles_.push_back(p);
}

void ParticleSystem::Emit(int count) {
    // Particles are only ever seen: a run that shows nothing makes none.
    if (!App::Presents())
        return;
    for (int i = 0; i < count; ++i)
        SpawnOne();
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0.0f)
        return;
    const glm::vec3 g(0.0f, -9.81f * settings.gravity, 0.0f);
    // Clamped so that strong drag over a long frame stops a particle instead of reversing it.
    const float keep = std::max(0.0f, 1.0f - settings.drag * dt);
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity = (p.velocity + g * dt) * keep;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

    if (!playing_)
        return;
    cycleTime_ += dt;
    // The fraction carries over between frames: rate 10 at dt 0.25 gives 2.5, so 2 are emitted and
    // 0.5 is kept; the next frame reaches 3.
    emitCarry_ += settings.rateOverTime * dt;
    const int n = static_cast<int>(emitCarry_);
    emitCarry_ -= static_cast<float>(n);
    Emit(n);
    if (cycleTime_ >= settings.duration) {
        if (settings.looping) {
            // Keeps the overshoot, so the loop doesn't drift: 2.5 with duration 1 becomes 0.5. A
            // frame spanning several cycles still emits one burst.
            cycleTime_ = std::fmod(cycleTime_, std::max(settings.duration, 1e-3f));
            Emit(settings.burstCount);
        } else {
            playing_ = false;
        }
    }
}

void ParticleSystem::Update() {
    if (!App::Presents())
        return;
    Simulate(Time::DeltaTime());
}

Color ParticleSystem::ColorOf(const Particle& p) const {
    const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    return settings.startColor + (settings.endColor - settings.startColor) * t;
}

float ParticleSystem::SizeOf(const Particle& p) const {
    const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    // Size 0.2 with an end factor of 0.5 is 0.2 * 0.75 = 0.15 at half life.
    return p.size * (1.0f + (settings.endSizeFactor - 1.0f) * t);
}

}  // namespace engine
