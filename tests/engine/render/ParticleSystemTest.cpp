/*
 * Steps an App frame by frame and checks how many particles a system holds after known stretches
 * of time. In the fixture tests Make attaches a system to a new node and Frames advances the App
 * that owns the clock, while Play and Stop act at once, without a tick. The last test builds its
 * own App with presentation off, because that choice is made in the config before the App exists.
 */
#include "engine/render/ParticleSystem.h"

#include <gtest/gtest.h>

#include "engine/app/App.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"

namespace engine {
namespace {

class ParticleSystemTest : public ::testing::Test {
  protected:
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            app.Tick(app.FrameStep());
    }
    ParticleSystem* Make(const std::string& name, ParticleSettings s, Node* parent = nullptr) {
        return CreateNode(name, parent)->AddComponent<ParticleSystem>(s);
    }
    App app;
};

TEST_F(ParticleSystemTest, BurstEmitsAtOnceAndParticlesDieAfterTheirLifetime) {
    ParticleSettings s;
    s.burstCount = 25;
    s.startLifetime = {0.5f, 0.5f};
    auto* ps = Make("Burst", s);
    EXPECT_FALSE(ps->IsPlaying());
    ps->Play();
    EXPECT_EQ(ps->Particles().size(), 25u);
    Frames(20);  // 0.33 s
    EXPECT_EQ(ps->Particles().size(), 25u);
    Frames(12);  // 0.53 s
    EXPECT_TRUE(ps->Particles().empty());
    EXPECT_TRUE(ps->IsPlaying());  // the one-second cycle is not over yet
    // That makes 62 frames, about 1.03 s, so the one-second cycle is over too. IsAlive turns false
    // only now that emission has ended and no particle is left.
    Frames(30);
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(ParticleSystemTest, ContinuousEmissionFollowsTheRateUntilStopped) {
    ParticleSettings s;
    s.rateOverTime = 30.0f;
    s.looping = true;
    // Ten seconds outlasts the two seconds simulated, so no particle dies and the count shows
    // emission alone: 30 per second for 60 frames gives 30, give or take one at a frame edge.
    s.startLifetime = {10.0f, 10.0f};
    auto* ps = Make("Smoke", s);
    ps->Play();
    Frames(60);
    EXPECT_NEAR(static_cast<int>(ps->Particles().size()), 30, 1);
    ps->Stop();
    Frames(60);
    EXPECT_NEAR(static_cast<int>(ps->Particles().size()), 30, 1);  // in flight they live on
    // The second argument also removes the particles in flight, with no tick needed.
    ps->Stop(true, true);
    EXPECT_TRUE(ps->Particles().empty());
}

TEST_F(ParticleSystemTest, PlayAndStopReachTheChildren) {
    ParticleSettings s;
    s.burstCount = 5;
    s.looping = true;
    auto* root = Make("Root", s);
    auto* child = Make("Child", s, &root->GetNode());
    auto* grandChild = Make("Grand", s, &child->GetNode());
    root->Play();
    EXPECT_TRUE(child->IsPlaying());
    EXPECT_TRUE(grandChild->IsPlaying());
    EXPECT_EQ(grandChild->Particles().size(), 5u);
    child->Stop();
    EXPECT_TRUE(root->IsPlaying());
    EXPECT_FALSE(grandChild->IsPlaying());
    // Passing false confines the call to this one system. The child was stopped above, so it would
    // be playing again if Play(false) reached it.
    root->Stop(false);
    EXPECT_FALSE(root->IsPlaying());
    root->Play(false);
    EXPECT_FALSE(child->IsPlaying());
}

TEST_F(ParticleSystemTest, EffectsNeverDrawFromTheGameRandomStream) {
    Random::InitState(42);
    const float expected = Random::Value();
    // Seeding again rewinds the stream. Play emits its burst at once, so a draw by the effect
    // would shift the next Value away from the expected one.
    Random::InitState(42);
    ParticleSettings s;
    s.burstCount = 50;
    Make("Confetti", s)->Play();
    EXPECT_EQ(Random::Value(), expected);
}

// Particles are only ever seen: a run that presents nothing makes none, burst or stream.
TEST(ParticleSystemWithoutPresentation, MakesNoParticles) {
    AppConfig config;
    config.presentation = false;
    App app(config);
    app.Scenes().SetBuildList({{"Empty", nullptr}});
    app.Scenes().LoadSceneImmediate(0);
    ParticleSettings s;
    s.burstCount = 10;
    s.rateOverTime = 30.0f;
    s.looping = true;
    auto* ps = CreateNode("Hidden")->AddComponent<ParticleSystem>(s);
    ps->Play();
    for (int i = 0; i < 30; ++i)
        app.Tick(app.FrameStep());
    EXPECT_TRUE(ps->Particles().empty());
}

}  // namespace
}  // namespace engine
