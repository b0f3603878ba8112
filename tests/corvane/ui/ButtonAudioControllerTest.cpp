/*
 * Checks that a button with the audio controller plays a sound when clicked, that its clip can be
 * replaced, and that muting or destroying the controller stops it. The fixture listens to the
 * audio system's soundStarted event and notes clip name and gain side by side, so the tests judge
 * which sounds were started.
 */
#include <gtest/gtest.h>

#include "corvane/support/FrameworkTest.h"
#include "corvane/support/TestClips.h"
#include "corvane/systems/audio/AudioManager.h"
#include "corvane/systems/audio/CorvaneAudioClips.h"
#include "corvane/ui/ButtonAudioController.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Node.h"
#include "engine/ui/Button.h"

namespace corvane {
namespace {

class ButtonAudioControllerTest : public testing::FrameworkTest {
  protected:
    void SetUp() override {
        AudioManager::Initialize();
        app->Scenes().SetBuildList({{"Empty", nullptr}});
        app->Scenes().LoadSceneImmediate(0);
        engine::AudioSystem::Current()->soundStarted.Add(
            engine::ListenerId::Keyed(this, 1),
            [this](const engine::AudioClip& c, float gain, float) {
                heard.push_back(c.Name());
                gains.push_back(gain);
            });
    }
    std::vector<std::string> heard;
    std::vector<float> gains;
};

TEST_F(ButtonAudioControllerTest, EveryPressPlaysItsSoundAtFullVolume) {
    engine::Node* node = engine::CreateNode("Start Button");
    auto* button = node->AddComponent<engine::Button>();
    auto* sound = node->AddComponent<ButtonAudioController>();
    // No clip has been set yet, so the default kClick plays; after SetAudioClip the same button
    // plays Pop.
    button->Click();
    sound->SetAudioClip(testing::Tone("Pop", 0.12f));
    button->Click();
    EXPECT_EQ(heard, (std::vector<std::string>{CorvaneAudioClips::kClick, "Pop"}));
    EXPECT_EQ(gains, (std::vector<float>{1.0f, 1.0f}));
    AudioManager::Mute();
    button->Click();
    // Still two: a muted click starts no sound at all, where one played at zero gain would have
    // added an entry.
    EXPECT_EQ(heard.size(), 2u);
}

TEST_F(ButtonAudioControllerTest, WithoutAButtonItStaysQuietAndDestroyedItLetsGo) {
    engine::Node* bare = engine::CreateNode("Label");
    EXPECT_NO_THROW(bare->AddComponent<ButtonAudioController>());

    engine::Node* node = engine::CreateNode("Shop Button");
    auto* button = node->AddComponent<engine::Button>();
    auto* sound = node->AddComponent<ButtonAudioController>();
    // The component goes but its button stays, so the zero count below shows that the controller's
    // listener was removed with it.
    app->Scenes().DestroyImmediate(sound);
    button->Click();
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(button->onClick.Count(), 0u);
}

}  // namespace
}  // namespace corvane
