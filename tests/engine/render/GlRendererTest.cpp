#include "engine/render/GlRenderer.h"

#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include "engine/app/App.h"
#include "engine/core/Node.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/DisplaySettings.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/GlTestContext.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/TextLabel.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CircleSoftMask.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

constexpr int kW = 180, kH = 320;

class GlRendererTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string reason;
        window = testing::OpenGlOrSkipReason(kW, kH, reason);
        if (!window)
            GTEST_SKIP() << "no GL context: " << reason;
        app = std::make_unique<App>();
        app->GetSystem<InputSystem>()->SetScreenSize(kW, kH);
        renderer = std::make_unique<GlRenderer>();
        Node* cam = CreateNode("Camera");
        cam->SetLocalPosition({0, 0, -10});
        cam->AddComponent<Camera>();
        Node* sun = CreateNode("Sun");
        sun->SetLocalEulerAngles({30, 0, 0});
        sun->AddComponent<DirectionalLight>();
    }
    void TearDown() override {
        renderer.reset();
        app.reset();
        window.reset();
    }
    Node* Box(glm::vec3 pos, Color c, glm::vec3 size = glm::vec3(2.0f)) {
        Node* n = CreateNode("Box");
        n->SetLocalPosition(pos);
        auto* r = n->AddComponent<MeshRenderer>(Mesh::Box(size), Material::Colored(c));
        r->GetMaterial().lit = false;
        r->GetMaterial().fog = false;
        return n;
    }
    // RGBA at (x, y) with y measured from the top, as in the picture.
    glm::ivec4 Pixel(int x, int y) {
        const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
    }
    void Draw() {
        app->Tick(app->FrameStep());
        renderer->RenderFrame(kW, kH);
        ASSERT_TRUE(renderer->ReadPixels(pixels, width, height));
        ASSERT_EQ(width, kW);
        ASSERT_EQ(height, kH);
    }

    std::unique_ptr<Window> window;
    std::unique_ptr<App> app;
    std::unique_ptr<GlRenderer> renderer;
    std::vector<std::uint8_t> pixels;
    int width = 0, height = 0;
};

TEST_F(GlRendererTest, PlusXIsDrawnOnTheRightOfThePicture) {
    Box({2.5f, 0, 0}, Color(1, 0, 0, 1));
    Box({-2.5f, 0, 0}, Color(0, 0, 1, 1));
    Draw();
    const glm::ivec4 right = Pixel(kW * 3 / 4, kH / 2), left = Pixel(kW / 4, kH / 2);
    EXPECT_GT(right.r, 200);
    EXPECT_LT(right.b, 50);
    EXPECT_GT(left.b, 200);
    EXPECT_LT(left.r, 50);
}

// Meshes wholly outside the view are not sent; one whose middle is outside but whose side
// reaches in still is, and shows.
TEST_F(GlRendererTest, MeshesOutsideTheViewAreNotSentAndOnesReachingIntoItAre) {
    Draw();
    const int empty = renderer->DrawCalls();
    Box({0, 0, -20}, Color(1, 0, 0, 1));                     // behind the camera
    Box({100, 0, 0}, Color(1, 0, 0, 1));                     // far off to the side
    Box({0, 0, 5000}, Color(1, 0, 0, 1));                    // past the far plane
    Box({9, 0, 0}, Color(0, 1, 0, 1), glm::vec3(12, 2, 2));  // from x = 3, just inside
    Draw();
    EXPECT_EQ(renderer->DrawCalls(), empty + 1);
    const glm::ivec4 edge = Pixel(kW - 2, kH / 2);
    EXPECT_GT(edge.g, 200);
    EXPECT_LT(edge.r, 50);
}

TEST_F(GlRendererTest, OnlyFacesTurnedTowardsTheCameraAreDrawn) {
    // A quad faces -z, towards this camera; turned half round it shows its back and is culled.
    Node* q = CreateNode("Quad");
    auto* r = q->AddComponent<MeshRenderer>(Mesh::Quad(6, 6), Material::Colored(Color(0, 1, 0, 1)));
    r->GetMaterial().fog = false;
    Draw();
    EXPECT_GT(Pixel(kW / 2, kH / 2).g, 100);
    EXPECT_LT(Pixel(kW / 2, kH / 2).r, 40);
    q->SetLocalEulerAngles({0, 180, 0});
    Draw();
    EXPECT_LT(Pixel(kW / 2, kH / 2).g - Pixel(kW / 2, kH / 2).r, 60);  // sky, not green
    r->GetMaterial().doubleSided = true;
    Draw();
    EXPECT_GT(Pixel(kW / 2, kH / 2).g, 100);
}

// Each of a material's features (texture, light, fog, light on both sides) shows exactly
// where it is on: the shader a material is drawn with must follow all of them.
TEST_F(GlRendererTest, EachMaterialFeatureShowsWhereItIsOn) {
    RenderSettings::Get().fogColor = Color(1, 0, 1, 1);
    RenderSettings::Get().fogStart = 0.0f;
    RenderSettings::Get().fogEnd = 5.0f;  // the quad, 10 away, is wholly in the fog
    Node* q = CreateNode("Quad");
    auto* r = q->AddComponent<MeshRenderer>(Mesh::Quad(6, 6), Material::Colored(Color(0, 1, 0, 1)));
    Material& m = r->GetMaterial();
    m.doubleSided = true;
    auto centre = [&](bool textured, bool lit, bool fog, bool turned) {
        m.mainTexture = textured ? Texture::Solid(Color(1, 1, 0, 1)) : nullptr;
        // × yellow: red. Lit, a darker green: the sun lifts it well clear of the shade.
        m.color = textured ? Color(1, 0, 1, 1) : lit ? Color(0, 0.25f, 0, 1) : Color(0, 1, 0, 1);
        m.lit = lit;
        m.fog = fog;
        q->SetLocalEulerAngles({0, turned ? 180.0f : 0.0f, 0});
        Draw();
        return Pixel(kW / 2, kH / 2);
    };
    const glm::ivec4 plain = centre(false, false, false, false);
    EXPECT_GT(plain.g, 250);
    EXPECT_LT(plain.r + plain.b, 10);
    const glm::ivec4 textured = centre(true, false, false, false);
    EXPECT_GT(textured.r, 250);
    EXPECT_LT(textured.g + textured.b, 10);
    const glm::ivec4 fogged = centre(false, false, true, false);
    EXPECT_GT(fogged.r, 250);
    EXPECT_GT(fogged.b, 250);
    EXPECT_LT(fogged.g, 5);
    // Lit, the side the camera sees faces the sun whichever way the quad is turned: in the
    // shade alone (the ambient light) it would be about 23.
    const glm::ivec4 front = centre(false, true, false, false);
    const glm::ivec4 back = centre(false, true, false, true);
    EXPECT_GT(front.g, 50);
    EXPECT_LT(front.g, 120);
    EXPECT_NEAR(back.g, front.g, 2);
    // A one-sided quad is lit by its own face only.
    m.doubleSided = false;
    q->SetLocalEulerAngles({0, 0, 0});
    const glm::ivec4 oneSided = centre(false, true, false, false);
    EXPECT_NEAR(oneSided.g, front.g, 2);
}

// An emission taken from the texture shines where the texture is bright and not where it is
// dark; a plain emission shines the same over both.
TEST_F(GlRendererTest, EmissionFromTheTextureShinesOnlyWhereTheTextureIsBright) {
    Node* q = CreateNode("Quad");
    auto* r = q->AddComponent<MeshRenderer>(Mesh::Quad(6, 6), Material::Colored(Color(1)));
    Material& m = r->GetMaterial();
    m.fog = false;
    m.lit = false;
    m.color = Color(0, 0, 0, 1);  // no colour of its own: only the emission shows
    m.emission = Color(0, 0.8f, 0, 1);
    auto centre = [&](const Color& texel, bool fromTexture) {
        m.mainTexture = Texture::Solid(texel);
        m.emissionFromTexture = fromTexture;
        Draw();
        return Pixel(kW / 2, kH / 2);
    };
    EXPECT_NEAR(centre(Color(1, 1, 1, 1), true).g, 204, 3);
    EXPECT_NEAR(centre(Color(0.5f, 0.5f, 0.5f, 1), true).g, 102, 3);
    EXPECT_LT(centre(Color(0, 0, 0, 1), true).g, 3);
    EXPECT_NEAR(centre(Color(0, 0, 0, 1), false).g, 204, 3);
}

TEST_F(GlRendererTest, TransparentObjectsBlendOverOpaqueOnesAndUiDrawsOnTop) {
    Box({0, 0, 5}, Color(1, 0, 0, 1), {8, 8, 1});
    Box({0, 0, 0}, Color(0, 0, 1, 0.5f), {8, 8, 1});
    Node* canvas = CreateNode("Canvas");
    canvas->AddComponent<Canvas>();
    Node* img = CreateNode("Image", canvas);
    img->AddComponent<RectTransform>()->Place({0.5f, 1.0f}, {400, 200}, {0, -100});  // top middle
    img->AddComponent<Image>()->color = Color(1, 1, 0, 1);
    Draw();
    const glm::ivec4 mid = Pixel(kW / 2, kH / 2);
    EXPECT_NEAR(mid.r, 128, 20);  // half blue over red
    EXPECT_NEAR(mid.b, 128, 20);
    const glm::ivec4 top = Pixel(kW / 2, 10);
    EXPECT_GT(top.r, 240);
    EXPECT_GT(top.g, 240);
    EXPECT_LT(top.b, 20);
}

TEST_F(GlRendererTest, TransparentObjectsAreSortedBackToFrontWhateverTheirOrder) {
    // Half-red far, half-green near, over white: near over far gives more green than red.
    Box({0, 0, 8}, Color(1, 1, 1, 1), {20, 20, 1});
    for (bool nearFirst : {false, true}) {
        Node* a = Box({0, 0, nearFirst ? 0.0f : 3.0f},
                      nearFirst ? Color(0, 1, 0, 0.5f) : Color(1, 0, 0, 0.5f), {6, 6, 0.2f});
        Node* b = Box({0, 0, nearFirst ? 3.0f : 0.0f},
                      nearFirst ? Color(1, 0, 0, 0.5f) : Color(0, 1, 0, 0.5f), {6, 6, 0.2f});
        Draw();
        const glm::ivec4 c = Pixel(kW / 2, kH / 2);
        EXPECT_GT(c.g, c.r + 40) << "near first " << nearFirst;
        app->Scenes().DestroyImmediate(a);
        app->Scenes().DestroyImmediate(b);
    }
}

TEST_F(GlRendererTest, FadingAnOpaqueMaterialBlendsItAndZeroAlphaHidesIt) {
    Box({0, 0, 5}, Color(1, 0, 0, 1), {8, 8, 1});
    Node* front = Box({0, 0, 0}, Color(0, 0, 1, 1), {8, 8, 1});
    auto* r = front->GetComponent<MeshRenderer>();
    ASSERT_EQ(r->GetMaterial().renderMode, RenderMode::Opaque);
    r->SetAlpha(0.5f);
    Draw();
    EXPECT_NEAR(Pixel(kW / 2, kH / 2).r, 128, 20);
    r->SetAlpha(0.0f);
    Draw();
    EXPECT_GT(Pixel(kW / 2, kH / 2).r, 240);
}

TEST_F(GlRendererTest, CircleSoftMaskCutsAHoleThatScalesWithItsCircle) {
    Box({0, 0, 2}, Color(1, 0, 0, 1), {20, 20, 1});
    Node* canvas = CreateNode("Canvas");
    canvas->AddComponent<Canvas>();
    Node* cover = CreateNode("Cover", canvas);
    cover->AddComponent<RectTransform>()->Stretch();
    cover->AddComponent<Image>()->color = Color(0, 0, 0, 1);
    Node* circle = CreateNode("Circle", cover);
    auto* circleRt = circle->AddComponent<RectTransform>();
    circleRt->Place({0.5f, 0.5f}, {600, 600});
    auto* mask = cover->AddComponent<CircleSoftMask>();
    mask->circle = circleRt;
    mask->softness = 10;
    Draw();
    EXPECT_GT(Pixel(kW / 2, kH / 2).r, 200);  // the scene shows through the hole
    EXPECT_LT(Pixel(5, 5).r, 20);             // the corners stay covered
    circle->SetLocalScale({0.1f, 0.1f, 1});   // nearly closed
    Draw();
    EXPECT_LT(Pixel(kW / 2 + 30, kH / 2).r, 20);
    mask->SetEnabled(false);
    Draw();
    EXPECT_LT(Pixel(kW / 2, kH / 2).r, 20);
}

TEST_F(GlRendererTest, WorldLabelsDrawTheirTextWhereTheirNodeIs) {
    Node* label = CreateNode("Label");
    label->SetLocalPosition({2, 0, 0});
    auto* t = label->AddComponent<TextLabel>();
    t->text = "MMMM";
    t->fontSize = 1.5f;
    t->color = Color(1, 1, 0, 1);
    t->outlineWidth = 0;
    auto yellow = [&](bool rightHalf) {
        int n = 0;
        for (int y = kH / 2 - 20; y < kH / 2 + 20; ++y)
            for (int x = rightHalf ? kW / 2 : 0; x < (rightHalf ? kW : kW / 2); ++x) {
                const glm::ivec4 p = Pixel(x, y);
                n += (p.r > 200 && p.g > 200 && p.b < 80) ? 1 : 0;
            }
        return n;
    };
    Draw();
    EXPECT_GT(yellow(true), 200);
    EXPECT_LT(yellow(false), yellow(true) / 4);
    label->SetLocalScale(glm::vec3(0.0f));  // hidden, as the hoop labels start
    Draw();
    EXPECT_EQ(yellow(true), 0);
}

// Multisampling follows the quality level and stays off where a sample costs CPU time.
TEST(GlRendererSamples, FollowTheQualityLevelAndAreOffOnSoftwareRenderers) {
    struct Case {
        int quality;
        const char* renderer;
        int samples;
    };
    const Case cases[] = {
        {0, "AMD Radeon RX 6600 (radeonsi)", 0},
        {1, "AMD Radeon RX 6600 (radeonsi)", 2},
        {2, "NVIDIA GeForce GTX 1060/PCIe/SSE2", 4},
        {7, "Mesa Intel(R) UHD Graphics 620", 4},
        {2, "llvmpipe (LLVM 15.0.6, 256 bits)", 0},
        {2, "softpipe", 0},
        {2, "Google SwiftShader", 0},
        {2, "Software Rasterizer", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GlRenderer::SamplesFor(c.quality, c.renderer), c.samples)
            << c.quality << " " << c.renderer;
}

// The frame is drawn at the samples the current quality level asks for, and a change of
// level takes effect on the next frame.
// Whether the frame goes straight into the window or through a target of its own (the
// game narrower than the window, bars beside it), the picture read back is the frame, and
// the window shows it at its place.
TEST_F(GlRendererTest, TheFrameIsReadBackAndShownWhereverTheGameSitsInTheWindow) {
    struct Case {
        int frameW, x, windowW;  // 0: no window size given
    };
    Box({0, 0, 0}, Color(1, 0, 0, 1), {20, 20, 1});
    for (const Case c : {Case{kW, 0, 0}, Case{kW, 0, kW}, Case{120, 30, kW}}) {
        SCOPED_TRACE(c.x);
        renderer->SetPresentArea(c.x, 0, c.windowW, kH);
        app->Tick(app->FrameStep());
        renderer->RenderFrame(c.frameW, kH);
        ASSERT_TRUE(renderer->ReadPixels(pixels, width, height));
        EXPECT_EQ(width, c.frameW);
        EXPECT_GT(Pixel(c.frameW / 2, kH / 2).r, 200);
        std::uint8_t shown[4] = {};
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glReadBuffer(GL_BACK);
        glReadPixels(c.x + c.frameW / 2, kH / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, shown);
        EXPECT_GT(shown[0], 200);
        if (c.x > 0) {
            glReadPixels(c.x / 2, kH / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, shown);
            EXPECT_LT(shown[0] + shown[1] + shown[2], 10);  // a bar
        }
    }
}

TEST_F(GlRendererTest, TheSceneTargetFollowsAQualityChange) {
    const std::string name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    DisplaySettings::Get().qualityLevel = 0;
    Draw();
    EXPECT_EQ(renderer->Samples(), 0);
    DisplaySettings::Get().qualityLevel = 2;
    Draw();
    EXPECT_EQ(renderer->Samples(), GlRenderer::SamplesFor(2, name));
    DisplaySettings::Reset();
}

}  // namespace
}  // namespace engine
