/*
 * Renders the fades through the GL renderer and judges them by the pixels read back. The fixture
 * opens a window, builds a camera and bright panels, then initialises the fade manager, so a dark
 * picture has to come from the fade. The test starts a fade, lets frames pass and calls Draw,
 * which refills the shared pixel buffer. Pixel and CoverAt read that buffer, so they describe the
 * last Draw and not the current frame.
 */
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "corvane/support/FrameworkTest.h"
#include "corvane/systems/fade/FadeGameManager.h"
#include "engine/core/Node.h"
#include "engine/core/Prefabs.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Screenshot.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/GlTestContext.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace corvane {
namespace {

constexpr int kW = 540, kH = 960;

// Draws the fades on a phone-sized window over a bright stand-in for a level screen.
// With VELMORA_FADE_SHOTS=<dir> it also writes what it drew there as PNGs.
class FadeRenderTest : public testing::FrameworkTest {
  protected:
    void SetUp() override {
        std::string reason;
        window = engine::testing::OpenGlOrSkipReason(kW, kH, reason);
        // The skip returns from SetUp with the renderer still null, and the test body does not
        // run. TearDown still does, where resetting an empty pointer has no effect.
        if (!window)
            GTEST_SKIP() << "no GL context: " << reason;
        app->GetSystem<engine::InputSystem>()->SetScreenSize(kW, kH);
        renderer = std::make_unique<engine::GlRenderer>();
        engine::CreateNode("Camera")->AddComponent<engine::Camera>();
        engine::Node* ui = engine::CreateNode("Level UI");
        ui->AddComponent<engine::Canvas>();
        Panel(*ui, {0.5f, 0.5f}, {1080.0f, 1920.0f}, engine::Rgb(0xFFB020));
        Panel(*ui, {0.5f, 0.25f}, {700.0f, 200.0f}, engine::Rgb(0x3FA7F5));
        Panel(*ui, {0.5f, 0.85f}, {900.0f, 160.0f}, engine::Rgb(0xFFFFFF));
        FadeGameManager::Initialize();
    }
    void TearDown() override {
        // The renderer and the app are released while the window is still open, since GL objects
        // need their context to be deleted.
        renderer.reset();
        app.reset();
        window.reset();
        engine::Prefabs::Clear();
    }
    static void Panel(engine::Node& parent, glm::vec2 anchor, glm::vec2 size, engine::Color c) {
        engine::Node* n = parent.CreateChild("Panel");
        n->AddComponent<engine::RectTransform>()->Place(anchor, size);
        n->AddComponent<engine::Image>()->color = c;
    }
    void Draw(const std::string& shot) {
        renderer->RenderFrame(kW, kH);
        int w = 0, h = 0;
        ASSERT_TRUE(renderer->ReadPixels(pixels, w, h));
        if (const char* dir = std::getenv("VELMORA_FADE_SHOTS"))
            engine::WritePng(std::string(dir) + "/" + shot + ".png", pixels, w, h);
    }
    glm::ivec3 Pixel(int x, int y) const {
        // Four bytes a pixel, in rows of kW: point (2, 2) starts at (2 * 540 + 2) * 4 = 4328.
        const std::size_t i = (static_cast<std::size_t>(y) * kW + x) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }
    // The cover colour (deep night blue) at the point.
    bool CoverAt(int x, int y) const {
        const glm::ivec3 p = Pixel(x, y);
        // All three panel colours fail this: the lowest red among them is 0x3F = 63, well over 30.
        return p.r < 30 && p.g < 40 && p.b < 60;
    }

    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::GlRenderer> renderer;
    std::vector<std::uint8_t> pixels;
};

TEST_F(FadeRenderTest, EachTemplateDrawsOverTheLevelAndCoversItWhenDone) {
    for (const char* name : {"AlphaFade", "CircleFade", "DiagonalFade"}) {
        SCOPED_TRACE(name);
        FadeGameManager::StartGameFade(FadeType::FadeIn, name);
        Frames(15);  // a quarter second in
        Draw(std::string(name) + "-in-quarter");
        // With the 15 above that makes 215 frames, over three and a half seconds, by which time
        // the fade must have finished.
        Frames(200);
        ASSERT_TRUE(FadeGameManager::IsCovering());
        Draw(std::string(name) + "-covered");
        // The corners are sampled two pixels in from the edges, because a circle or a diagonal
        // sweep could fill the centre and still leave them open.
        for (auto [x, y] : {std::pair{2, 2},
                            {kW - 3, 2},
                            {kW / 2, kH / 2},
                            {2, kH - 3},
                            {kW - 3, kH - 3},
                            {kW / 4, kH * 3 / 4}})
            EXPECT_TRUE(CoverAt(x, y)) << x << "," << y;
        FadeGameManager::StartGameFade(FadeType::FadeOut, name);
        Frames(20);
        Draw(std::string(name) + "-out-third");
        Frames(200);
        ASSERT_FALSE(FadeGameManager::IsFading());
        Draw(std::string(name) + "-uncovered");
        EXPECT_FALSE(CoverAt(kW / 2, kH / 2));
        EXPECT_FALSE(CoverAt(2, 2));
    }
}

}  // namespace
}  // namespace corvane
