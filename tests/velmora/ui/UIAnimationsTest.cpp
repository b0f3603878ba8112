#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "corvane/sdk/Haptics.h"
#include "corvane/support/FrameworkTest.h"
#include "corvane/ui/IUIElementAnimationsState.h"
#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "velmora/ui/animations/ClickUIButtonAnimation.h"
#include "velmora/ui/animations/UIElementStateAnimations.h"
#include "velmora/ui/animations/UILineVfxAnimations.h"

namespace velmora {
namespace {

class UIAnimationsTest : public corvane::testing::FrameworkTest {
  protected:
    // The scene is loaded before the canvas is made, so the nodes are created with that scene
    // already in place.
    UIAnimationsTest() {
        app->Scenes().SetBuildList({{"Level", nullptr}});
        app->Scenes().LoadSceneImmediate(0);
        canvas = engine::CreateNode("Canvas");
        canvas->AddComponent<engine::Canvas>();
    }
    // Assumes 60 frames per second. Adding 0.5 before the cast rounds to the nearest frame instead
    // of cutting off, so 0.35 s gives 21 frames.
    void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }
    float ScaleOf(const engine::Node& n) const { return n.LocalScale().x; }

    engine::Node* canvas = nullptr;
};

// ---- screen show / hide -------------------------------------------------------------

class ElementTest : public UIAnimationsTest {
  protected:
    ElementTest() {
        element = engine::CreateNode("Play Button", canvas);
        // The scale differs from 1, so a component that grew back to a fixed full size would fail.
        // It is set before the component is added, so it is there whenever the component reads it.
        element->SetLocalScale(glm::vec3(0.8f));  // as designed
        anim = element->AddComponent<UIElementStateAnimations>();
        anim->duration = 0.3f;
        anim->showDelay = 0.2f;
    }
    engine::Node* element = nullptr;
    UIElementStateAnimations* anim = nullptr;
};

// Compares the pointers as interface pointers, because a base class can sit at another address
// than the object that contains it.
TEST_F(ElementTest, IsReachableAsTheScreensInterface) {
    auto found = canvas->GetComponentsInChildren<corvane::IUIElementAnimationsState>(true);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], static_cast<corvane::IUIElementAnimationsState*>(anim));
}

// The second show arrives at 0.35 s: 0.2 s of delay plus half of the 0.3 s growth. If it took the
// scale of that moment as its goal, the element would stay too small for good.
TEST_F(ElementTest, ShowingTwiceGrowsBackToTheDesignedScale) {
    anim->ShowElement();
    EXPECT_FLOAT_EQ(ScaleOf(*element), 0.0f) << "starts hidden";
    Seconds(0.35f);  // delay over, half grown
    const float partway = ScaleOf(*element);
    EXPECT_GT(std::abs(partway - 0.8f), 0.01f) << "caught on its way";
    anim->ShowElement();
    // Longer than delay and growth together (0.2 + 0.3 s), so the element must have come to rest.
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(ScaleOf(*element), 0.8f);
    EXPECT_FLOAT_EQ(anim->InitScale(), 0.8f);

    anim->HideElement();
    Seconds(0.4f);
    EXPECT_FLOAT_EQ(ScaleOf(*element), 0.0f);
    anim->ShowElement();
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(ScaleOf(*element), 0.8f);
}

// The hide comes at 0.1 s, inside the 0.2 s delay. The largest scale over the next 60 frames is
// kept, so a show that still fired and was hidden again would be noticed, not only one that
// stayed.
TEST_F(ElementTest, HidingDuringTheShowDelayCancelsTheShow) {
    anim->ShowElement();
    Seconds(0.1f);
    anim->HideElement();
    float most = 0.0f;
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        most = std::max(most, ScaleOf(*element));
    }
    EXPECT_FLOAT_EQ(most, 0.0f);
}

// ---- button press -------------------------------------------------------------------

class ClickTest : public UIAnimationsTest {
  protected:
    ClickTest() {
        buttonNode = engine::CreateNode("Start Button", canvas);
        button = buttonNode->AddComponent<engine::Button>();
        click = buttonNode->AddComponent<ClickUIButtonAnimation>();
        // The two listeners share the fixture's address, and the numbers 1 and 2 tell their ids
        // apart. The click counter stands for a handler that has nothing to do with the animation.
        button->onClick.Add(engine::ListenerId::Keyed(this, 1), [this] { ++ownClicks; });
        corvane::Haptics::OnHapticPlayed().Add(
            engine::ListenerId::Keyed(this, 2),
            [this](corvane::HapticTypes t) { haptics.push_back(t); });
    }
    // Lowest and highest scale over the next 0.3 s, and where it ends.
    struct Bounce {
        // Low and high start at the resting scale of 1, so a bounce in one direction leaves the
        // other value at exactly 1.
        float low = 1.0f, high = 1.0f, end = 0.0f;
    };
    // 18 frames are 0.3 s. The extremes are taken from a sample after each frame, since the bounce
    // is over again by the end.
    Bounce Watch() {
        Bounce b;
        for (int i = 0; i < 18; ++i) {
            Frames(1);
            b.low = std::min(b.low, ScaleOf(*buttonNode));
            b.high = std::max(b.high, ScaleOf(*buttonNode));
        }
        b.end = ScaleOf(*buttonNode);
        return b;
    }

    engine::Node* buttonNode = nullptr;
    engine::Button* button = nullptr;
    ClickUIButtonAnimation* click = nullptr;
    int ownClicks = 0;
    std::vector<corvane::HapticTypes> haptics;
};

// Direction 1 peaks at 1.1 and direction -1 dips to 0.9, which is 1 plus a tenth of the direction.
// The haptics list is emptied for each case, so each press must give exactly one light tap.
TEST_F(ClickTest, PressBouncesTheWayItsDirectionSaysAndTapsLightly) {
    struct Case {
        int direction;
        float low, high;
    };
    for (const Case c : {Case{1, 1.0f, 1.1f}, Case{-1, 0.9f, 1.0f}}) {
        SCOPED_TRACE(c.direction);
        haptics.clear();
        click->scaleDirection = c.direction;
        button->Click();
        const Bounce b = Watch();
        EXPECT_NEAR(b.low, c.low, 1e-4f);
        EXPECT_NEAR(b.high, c.high, 1e-4f);
        EXPECT_FLOAT_EQ(b.end, 1.0f);
        EXPECT_EQ(haptics, (std::vector<corvane::HapticTypes>{corvane::HapticTypes::LightImpact}));
    }
}

TEST_F(ClickTest, ClickOnceAnimatesOnlyTheFirstPressUntilReEnabled) {
    click->clickOnce = true;
    button->Click();
    Watch();
    button->Click();
    // With no animation running both extremes keep their starting value of 1, which is how the
    // test sees that nothing moved.
    const Bounce second = Watch();
    EXPECT_FLOAT_EQ(second.high, 1.0f);
    EXPECT_FLOAT_EQ(second.low, 1.0f);
    EXPECT_EQ(haptics.size(), 1u);
    EXPECT_EQ(ownClicks, 2) << "the button's own handlers run regardless";

    // Disabling and enabling the component arms it again: the third press both bounces and taps.
    click->SetEnabled(false);
    click->SetEnabled(true);
    button->Click();
    EXPECT_NEAR(Watch().high, 1.1f, 1e-4f);
    EXPECT_EQ(haptics.size(), 2u);
}

// The second press comes 3 frames into the bounce. A bounce that started from the scale of that
// moment, say 1.05, would peak near 1.15 and settle above 1.
TEST_F(ClickTest, APressDuringTheBounceRestartsItFromRest) {
    button->Click();
    Frames(3);
    button->Click();
    const Bounce b = Watch();
    EXPECT_NEAR(b.high, 1.1f, 1e-4f) << "never grows past one bounce";
    EXPECT_FLOAT_EQ(b.end, 1.0f);
}

// ---- light sweep --------------------------------------------------------------------

class SweepTest : public UIAnimationsTest {
  protected:
    SweepTest() {
        engine::Node* panel = engine::CreateNode("Panel", canvas);
        panel->AddComponent<engine::RectTransform>()->Place({0.5f, 0.5f}, {600.0f, 200.0f});
        panel->SetActive(false);
        engine::Node* lineNode = engine::CreateNode("Line", panel);
        line = lineNode->AddComponent<engine::RectTransform>();
        line->Place({0.5f, 0.5f}, {40.0f, 200.0f});
        image = lineNode->AddComponent<engine::Image>();
        image->SetAlpha(0.8f);
        sweep = panel->AddComponent<UILineVfxAnimations>(
            UILineVfxAnimations::Refs{.lineRectTransform = line, .lineImage = image});
        this->panel = panel;
    }
    engine::Node* panel = nullptr;
    engine::RectTransform* line = nullptr;
    engine::Image* image = nullptr;
    UILineVfxAnimations* sweep = nullptr;
};

TEST_F(SweepTest, GlidesAcrossBrighteningThenFadingAndStartsAgain) {
    panel->SetActive(true);
    EXPECT_FLOAT_EQ(sweep->TargetXValue(), 600.0f);
    EXPECT_FLOAT_EQ(line->AnchoredPosition().x, -600.0f);
    EXPECT_FLOAT_EQ(image->Alpha(), 0.0f);
    Seconds(0.45f);  // 30 % of 1.5 s: brightest
    // The tolerance is about one frame's change: 0.8 spread evenly over 27 frames is roughly 0.03.
    EXPECT_NEAR(image->Alpha(), 0.8f, 0.03f);
    const float x = line->AnchoredPosition().x;
    EXPECT_GT(x, -600.0f);
    EXPECT_LT(x, 600.0f);
    Seconds(0.8f);  // 1.25 s: faded out, nearly across
    EXPECT_NEAR(image->Alpha(), 0.0f, 1e-4f);
    EXPECT_GT(line->AnchoredPosition().x, x);
    Seconds(0.35f);  // 1.6 s: the second sweep has begun
    EXPECT_LT(line->AnchoredPosition().x, x);
    EXPECT_GT(image->Alpha(), 0.0f);
    EXPECT_LT(image->Alpha(), 0.8f);
}

// At 0.2 s the image is dimmer than designed. If enabling took that alpha as the goal, each
// interruption would leave the line darker, so the goal must still be 0.8 and be reached.
TEST_F(SweepTest, ReEnabledMidSweepKeepsTheDesignedBrightness) {
    panel->SetActive(true);
    Seconds(0.2f);  // part bright
    panel->SetActive(false);
    panel->SetActive(true);
    EXPECT_FLOAT_EQ(sweep->TargetAlphaValue(), 0.8f);
    Seconds(0.45f);
    EXPECT_NEAR(image->Alpha(), 0.8f, 0.03f);
}

}  // namespace
}  // namespace velmora
