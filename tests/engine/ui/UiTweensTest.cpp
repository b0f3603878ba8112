#include "engine/ui/UiTweens.h"

#include <gtest/gtest.h>

#include "engine/app/App.h"
#include "engine/core/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

class UiTweensTest : public ::testing::Test {
  protected:
    void Run(float seconds) {
        for (float t = 0.0f; t < seconds; t += 1.0f / 60.0f)
            app.Tick(1.0f / 60.0f);
    }
    App app;
};

TEST_F(UiTweensTest, ImagesAndTextsFadeToTheirTarget) {
    Node* node = CreateNode("Element");
    auto* image = node->AddComponent<Image>();
    auto* text = node->AddComponent<Text>("hi");
    image->SetAlpha(1.0f);
    text->SetAlpha(0.0f);
    TweenHandle a = FadeTo(image, 0.25f, 0.5f);
    TweenHandle b = FadeTo(text, 1.0f, 0.5f);
    Run(0.25f);
    EXPECT_GT(image->Alpha(), 0.25f);
    EXPECT_LT(image->Alpha(), 1.0f);
    Run(0.5f);
    EXPECT_FLOAT_EQ(image->Alpha(), 0.25f);
    EXPECT_FLOAT_EQ(text->Alpha(), 1.0f);
    EXPECT_FALSE(a.IsActive());
    EXPECT_FALSE(b.IsActive());
}

TEST_F(UiTweensTest, ARectGrowsToItsSizeAndItsTweenGoesWithIt) {
    Node* node = CreateNode("Panel");
    auto* rect = node->AddComponent<RectTransform>();
    rect->SetSizeDelta({10.0f, 10.0f});
    SizeTo(rect, {100.0f, 40.0f}, 0.5f);
    Run(0.6f);
    EXPECT_EQ(rect->SizeDelta(), glm::vec2(100.0f, 40.0f));

    TweenHandle shrinking = SizeTo(rect, {0.0f, 0.0f}, 1.0f);
    Run(0.1f);
    Destroy(node);  // freed at the frame's end: the tween must not touch it afterwards
    Run(0.5f);
    EXPECT_FALSE(shrinking.IsActive());
}

}  // namespace
}  // namespace engine
