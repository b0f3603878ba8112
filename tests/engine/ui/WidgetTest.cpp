#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTestScene.h"

namespace engine {
namespace {

// A 400 × 200 unit button in the middle of the lower half: on the 540×960 screen it
// covers x 170..370, y 190..290 pixels.
class ButtonTest : public ::testing::Test {
  protected:
    ButtonTest() {
        rect = s.Element("Button", nullptr, {0.5f, 0.25f}, {400, 200});
        rect->GetNode().AddComponent<Image>();
        button = rect->GetNode().AddComponent<Button>();
        button->onClick.Add(ListenerId::Keyed(this, 1), [this] { ++clicks; });
    }
    testing::UiScene s;
    RectTransform* rect;
    Button* button;
    int clicks = 0;
};

TEST_F(ButtonTest, ATapOnTheButtonClicksItOnce) {
    // Three frames reach 0.05 s, where the finger goes down, and ten more run past its lifting.
    // Looking in between separates the pressed state from the click.
    s.In().Script().Tap(0.05, {270, 240});
    s.Frames(3);
    EXPECT_TRUE(button->IsPressed());
    EXPECT_EQ(clicks, 0);  // the click comes when the finger lifts
    s.Frames(10);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->IsPressed());
}

TEST_F(ButtonTest, OnlyAPressAndReleaseBothInsideClick) {
    struct Gesture {
        glm::vec2 down, up;
        int clicks;
    };
    // The button's edges are x 170..370 and y 190..290, so (360, 280) is still inside, (270, 400)
    // is above the top edge and x = 169 misses the left one.
    const std::vector<Gesture> gestures = {
        {{270, 240}, {360, 280}, 1},  // moved but stayed inside
        {{270, 240}, {270, 400}, 0},  // dragged off before lifting
        {{270, 400}, {270, 240}, 0},  // went down elsewhere
        {{169, 240}, {169, 240}, 0},  // one pixel outside
    };
    double t = 0.05;
    for (const Gesture& g : gestures) {
        clicks = 0;
        // The gesture is over at t + 0.1, within the 12 frames (0.2 s) that follow. Adding the
        // same 0.2 to t keeps the script in step with the app's clock: the second gesture runs
        // from 0.25 to 0.35 s.
        s.In().Script().Press(t, g.down).MoveTo(t + 0.05, g.up).Release(t + 0.1);
        s.Frames(12);
        t += 0.2;
        EXPECT_EQ(clicks, g.clicks)
            << "down " << g.down.x << "," << g.down.y << " up " << g.up.x << "," << g.up.y;
    }
}

TEST_F(ButtonTest, HitTestingFollowsCanvasScalingOnOtherScreens) {
    s.In().SetScreenSize(1080, 1920);  // scale 1: the button covers x 340..740, y 380..580
    // Both points lie outside the button's area on the 540×960 screen, so the one click can only
    // come from a rectangle worked out for the new size: 720 is inside the right edge at 740, 760
    // is past it.
    s.In().Script().Tap(0.05, {720, 560}).Tap(0.3, {760, 560});
    s.Frames(30);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, NotInteractableOrInactiveButtonsDoNotClick) {
    button->interactable = false;
    s.In().Script().Tap(0.05, {270, 240});
    s.Frames(10);
    EXPECT_EQ(clicks, 0);
    // Set back before the node is switched off, so that the second half tests inactivity alone.
    button->interactable = true;
    rect->GetNode().SetActive(false);
    s.In().Script().Tap(0.3, {270, 240});
    s.Frames(20);
    EXPECT_EQ(clicks, 0);
    button->GetNode().SetActive(true);
    button->Click();
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, TheTopmostGraphicTakesTheTouch) {
    // A label on the button passes touches to it; an opaque cover blocks them, unless
    // it is fully transparent or not a hit target.
    Node* label = CreateNode("Label", &rect->GetNode());
    label->AddComponent<RectTransform>()->Stretch();
    auto* text = label->AddComponent<Text>("PLAY");
    // Makes the label a hit target itself, so the touch lands on it and has to be handed up to the
    // button on its parent.
    text->raycastTarget = true;
    RectTransform* cover = s.Element("Cover", nullptr, {0.5f, 0.5f}, {1080, 1920});
    auto* coverImage = cover->GetNode().AddComponent<Image>();

    struct Step {
        float coverAlpha;
        bool coverTarget;
        int clicks;
    };
    double t = 0.05;
    // The later steps each change one property of the blocking case: alpha 0 lets the touch
    // through although the image is a target, and a non-target lets it through at full alpha.
    for (const Step& st : {Step{1.0f, true, 0}, Step{0.0f, true, 1}, Step{1.0f, false, 1}}) {
        clicks = 0;
        coverImage->color.a = st.coverAlpha;
        coverImage->raycastTarget = st.coverTarget;
        s.In().Script().Tap(t, {270, 240});
        s.Frames(12);
        t += 0.2;
        EXPECT_EQ(clicks, st.clicks) << "alpha " << st.coverAlpha << " target " << st.coverTarget;
    }
    // The last step left the cover out of hit testing; it must block again for the ray to stop at
    // it.
    coverImage->color.a = 1.0f;
    coverImage->raycastTarget = true;
    EXPECT_EQ(UiSystem::Raycast({270, 240}), coverImage);
    // A canvas with a higher sort order is hit before this one.
    Node* top = CreateNode("Top");
    top->AddComponent<Canvas>()->sortOrder = 5;
    Node* topImage = CreateNode("Top Image", top);
    topImage->AddComponent<RectTransform>()->Stretch();
    auto* ti = topImage->AddComponent<Image>();
    EXPECT_EQ(UiSystem::Raycast({270, 240}), ti);
    // Made later, a lower canvas stays below; an equal one enabled later goes on top.
    const auto canvasWithImage = [](const char* name, int sortOrder) {
        Node* n = CreateNode(name);
        n->AddComponent<Canvas>()->sortOrder = sortOrder;
        Node* image = CreateNode("Image", n);
        image->AddComponent<RectTransform>()->Stretch();
        return image->AddComponent<Image>();
    };
    canvasWithImage("Low", 1);
    EXPECT_EQ(UiSystem::Raycast({270, 240}), ti);
    auto* peer = canvasWithImage("Peer", 5);
    EXPECT_EQ(UiSystem::Raycast({270, 240}), peer);
    // Within a canvas, the graphic drawn last is on top.
    Node* over = CreateNode("Over", topImage);
    over->AddComponent<RectTransform>()->Stretch();
    // Peer would win over anything in Top. With it out of hit testing the ray reaches Top again,
    // where Over, a child of Top Image, is drawn after its parent.
    peer->raycastTarget = false;
    auto* overImage = over->AddComponent<Image>();
    EXPECT_EQ(UiSystem::Raycast({270, 240}), overImage);
}

TEST(SliderTest, ValueClampsMovesTheFillAndFollowsADrag) {
    testing::UiScene s;
    RectTransform* bar = s.Element("Bar", nullptr, {0.5f, 0.5f}, {800, 60});  // x 70..470 px
    bar->GetNode().AddComponent<Image>();
    Node* fillNode = CreateNode("Fill", &bar->GetNode());
    auto* fill = fillNode->AddComponent<RectTransform>();
    fill->SetAnchors({0, 0}, {1, 1});
    // With no size of its own the fill spans just its anchors: at value 2.5 of 10 the right anchor
    // is 0.25, and 0.25 × 800 gives 200 units.
    fill->SetSizeDelta({0, 0});
    auto* slider = bar->GetNode().AddComponent<Slider>();
    slider->fillRect = fill;
    slider->minValue = 0;
    slider->maxValue = 10;
    std::vector<float> seen;
    slider->onValueChanged.Add(ListenerId::Keyed(&seen, 1), [&](float v) { seen.push_back(v); });

    slider->SetValue(2.5f);
    EXPECT_FLOAT_EQ(fill->AnchorMax().x, 0.25f);
    EXPECT_FLOAT_EQ(fill->Size().x, 200.0f);
    slider->SetValue(99.0f);
    EXPECT_FLOAT_EQ(slider->Value(), 10.0f);
    slider->SetValue(10.0f);  // no change, no notice
    // Two entries for three calls: 99 was clamped to 10 before it was reported.
    EXPECT_EQ(seen, (std::vector<float>{2.5f, 10.0f}));

    slider->wholeNumbers = true;
    s.In().Script().Press(0.05, {170, 480}).MoveTo(0.1, {370, 480}).Release(0.15);
    s.Frames(12);
    EXPECT_FLOAT_EQ(slider->Value(), 8.0f);  // 300 of 400 px → 7.5, rounded
    // The drag reports through the same listener as SetValue, with the rounded value and not the
    // raw 7.5.
    EXPECT_EQ(seen.back(), 8.0f);
}

class InputFieldTest : public ::testing::Test {
  protected:
    InputFieldTest() {
        rect = s.Element("Name", nullptr, {0.5f, 0.5f}, {600, 120});  // x 120..420, y 450..510 px
        rect->GetNode().AddComponent<Image>();
        Node* textNode = CreateNode("Text", &rect->GetNode());
        textNode->AddComponent<RectTransform>()->Stretch();
        text = textNode->AddComponent<Text>();
        field = rect->GetNode().AddComponent<InputField>();
        field->textComponent = text;
        field->characterLimit = 8;
        field->onEndEdit.Add(ListenerId::Keyed(this, 1),
                             [this](const std::string& v) { ended.push_back(v); });
        field->onSubmit.Add(ListenerId::Keyed(this, 2),
                            [this](const std::string& v) { submitted.push_back(v); });
    }
    // Declared before the scene: a field still focused when the scene goes ends its edit
    // into these.
    std::vector<std::string> ended, submitted;
    testing::UiScene s;
    RectTransform* rect;
    Text* text;
    InputField* field;
};

TEST_F(InputFieldTest, TypingIsCutAtTheLimitAndEnterSubmits) {
    s.In()
        .Script()
        .Tap(0.05, {270, 480})
        .Type(0.2, "Zoë Racer")
        .KeyPress(0.3, KeyCode::Backspace)
        .KeyPress(0.4, KeyCode::Return);
    s.Frames(15);
    EXPECT_TRUE(field->IsFocused());
    EXPECT_TRUE(s.In().TextInputWanted());
    s.Frames(1);                              // t = 0.27
    EXPECT_EQ(field->GetText(), "Zoë Race");  // 8 code points, not 8 bytes
    EXPECT_EQ(text->text, "Zoë Race|") << "the caret follows the text while focused";
    s.Frames(8);
    EXPECT_EQ(field->GetText(), "Zoë Rac");
    s.Frames(6);
    EXPECT_FALSE(field->IsFocused());
    EXPECT_FALSE(s.In().TextInputWanted());
    EXPECT_EQ(submitted, std::vector<std::string>{"Zoë Rac"});
    EXPECT_EQ(ended, std::vector<std::string>{"Zoë Rac"});
    EXPECT_EQ(text->text, "Zoë Rac") << "no caret once the edit ends";
}

// An empty focused field still shows it takes the keys: the caret blinks, half a second on
// and half off, starting on.
TEST_F(InputFieldTest, TheCaretBlinksWhileFocused) {
    s.In().Script().Tap(0.05, {270, 480});
    s.Frames(6);  // focused at about 0.067 s
    ASSERT_TRUE(field->IsFocused());
    EXPECT_EQ(text->text, "|");
    s.Frames(30);  // about 0.6 s: off
    EXPECT_EQ(text->text, "");
    s.Frames(30);  // about 1.1 s: on again
    EXPECT_EQ(text->text, "|");
    EXPECT_EQ(field->GetText(), "") << "the caret is never part of the text";
}

TEST_F(InputFieldTest, ATouchElsewhereEndsTheEdit) {
    // The field spans y 450..510, so the second tap, at y = 100, lands outside it.
    s.In().Script().Tap(0.05, {270, 480}).Type(0.2, "Kit").Tap(0.3, {270, 100});
    s.Frames(30);
    EXPECT_FALSE(field->IsFocused());
    EXPECT_TRUE(submitted.empty());
    EXPECT_EQ(ended, std::vector<std::string>{"Kit"});
    // Text set from code obeys the character limit too, even with the field out of focus.
    field->SetText("a very long name");
    EXPECT_EQ(field->GetText(), "a very l");
}

}  // namespace
}  // namespace engine
