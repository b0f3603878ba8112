/*
 * Renders the simulated ads in a hidden window and checks them by sampling pixels. Run drives the
 * whole timeline from a frame-end handler that grabs the banner, requests an interstitial and
 * grabs again, leaving the results in the fixture's fields. The test body then reads colours at
 * fixed points of the two pictures. Pictures are held with row 0 at the bottom, so sample points
 * count upwards as canvas positions do.
 */
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "corvane/sdk/MediationSdk.h"
#include "corvane/support/FrameworkTest.h"
#include "corvane/systems/advertising/AdvertisingManager.h"
#include "corvane/systems/save/SaveManager.h"
#include "engine/platform/PlatformError.h"
#include "engine/platform/Screenshot.h"
#include "engine/platform/WindowedRun.h"

namespace corvane {
namespace {

// Real frames through SDL's offscreen driver: first the banner alone, then an
// interstitial over it once its close button is up. In a window the ad does not close
// by itself.
class AdvertisingWindowTest : public ::testing::Test {
  protected:
    // Three bytes per pixel without padding. An empty rgb means that no picture has been taken
    // yet. At does no range check, so the size has to be confirmed before sampling.
    struct Frame {
        std::vector<unsigned char> rgb;
        int width = 0, height = 0;
        // Pixel at x, y from the bottom-left.
        const unsigned char* At(int x, int y) const {
            return &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
        }
    };
    // The screen as RGB rows from the bottom up.
    static Frame Grab() {
        // If the screen cannot be read, the frame comes back with no pixels, and the handler in
        // Run, which tests for that, tries again on the next frame.
        Frame f;
        std::vector<std::uint8_t> rgba;
        if (!engine::ReadScreen(rgba, f.width, f.height))
            return f;
        f.rgb.resize(static_cast<std::size_t>(f.width) * f.height * 3);
        // ReadScreen delivers rows from the top down with four bytes per pixel. Each row is
        // mirrored and alpha is dropped: in a picture 960 high, row 0 here is source row 959.
        for (int y = 0; y < f.height; ++y)
            for (int x = 0; x < f.width; ++x)
                for (int c = 0; c < 3; ++c)
                    f.rgb[(static_cast<std::size_t>(y) * f.width + x) * 3 + c] =
                        rgba[(static_cast<std::size_t>(f.height - 1 - y) * f.width + x) * 4 + c];
        return f;
    }
    // Writes the picture out only if the environment variable names a directory, so ordinary runs
    // leave no files behind.
    static void Keep(const Frame& f, const char* name) {
        const char* dir = std::getenv("VELMORA_KEEP_SHOTS");
        if (!dir)
            return;
        // Filled with 255 up front, so alpha is already opaque and the loop copies just the
        // colours while turning the rows back to top-down.
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(f.width) * f.height * 4, 255);
        for (int y = 0; y < f.height; ++y)
            for (int x = 0; x < f.width; ++x)
                for (int c = 0; c < 3; ++c)
                    rgba[(static_cast<std::size_t>(f.height - 1 - y) * f.width + x) * 4 + c] =
                        f.At(x, y)[c];
        engine::WritePng(std::string(dir) + "/" + name, rgba, f.width, f.height);
    }

    void Run() {
        CorvaneCore::ResetStaticState();
        engine::AppConfig config;
        config.headless = false;
        config.saveDir = dir.Path();
        engine::App app(config);
        app.Scenes().SetBuildList({{"Empty", nullptr}});
        app.Scenes().LoadSceneImmediate(0);
        MediationSimulationSettings simulation;
        // The times fit the handler below: ads are loaded by 0.5 s, the banner is grabbed at 0.9
        // s, the interstitial is requested at 1.0 s, its close button is due at 2.5 s and the
        // second grab follows at 3.0 s.
        simulation.loadTime = 0.5f;
        simulation.fillRate = 1.0f;
        simulation.displayFailureRate = 0.0f;
        simulation.adLength = 6.0f;
        simulation.skipDelay = 1.5f;
        MediationSdk::SetSimulation(simulation);
        AdvertisingSettings settings;
        settings.appId = "window-test-key";
        settings.adLoadDelay = 1.0f;
        settings.adUnitsSettings = {"banner", "interstitial", ""};
        // Without this the run would count as a first launch, and the request at 1.0 s would be
        // refused as too early.
        SaveManager::Save(AdvertisingManager::IsFirstLaunchSaveKey, true);
        AdvertisingManager::InitializeWith(settings);

        // Runs at the end of each frame, when there is a picture to read. Each step has its own
        // guard, so it happens once, on the first frame at or after its time.
        app.frameEnded.Add(engine::ListenerId::Keyed(this, 1), [&] {
            const double t = app.SimulatedSeconds();
            if (bannerOnly.rgb.empty() && t >= 0.9)
                bannerOnly = Grab();
            if (!requested && t >= 1.0) {
                requested = true;
                AdvertisingManager::ShowInterstitial("level_finish", nullptr);
            }
            if (withAd.rgb.empty() && t >= 3.0) {
                // Sampled in the same frame as the picture, so the flag and the pixels describe
                // the same moment.
                closeButtonUp = AdvertisingManager::InterstitialCloseButton() != nullptr;
                withAd = Grab();
            }
        });
        engine::WindowedRunOptions o;
        o.window.hidden = true;
        o.screenshotPath = (dir.Path() / "shot.png").string();
        // Later than the grab at 3.0 s, so both pictures have been taken by then.
        o.screenshotAt = {3.5};
        EXPECT_EQ(engine::RunWindowed(app, o), 0);
        // Read before the reset below clears the manager's state.
        stillShowing = AdvertisingManager::InterstitialShowing();
        CorvaneCore::ResetStaticState();
    }

    testing::TempDir dir;
    Frame bannerOnly, withAd;
    bool requested = false;
    bool closeButtonUp = false;
    bool stillShowing = false;
};

bool Light(const unsigned char* p) {
    return p[0] > 200 && p[1] > 200 && p[2] > 200;
}
bool Dark(const unsigned char* p) {
    return p[0] < 60 && p[1] < 60 && p[2] < 60;
}

TEST_F(AdvertisingWindowTest, BannerAtTheBottomThenTheCardWithItsCloseButtonOverEverything) {
    // The last argument of 0 keeps a driver that is already set in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    try {
        Run();
    } catch (const engine::PlatformError& e) {
        // A machine that cannot open a GL context skips the test instead of failing it.
        GTEST_SKIP() << "no GL here: " << e.what();
    }
    ASSERT_FALSE(bannerOnly.rgb.empty());
    ASSERT_FALSE(withAd.rgb.empty());
    Keep(bannerOnly, "banner.png");
    Keep(withAd, "interstitial.png");
    // The sample points below are pixel positions for a 540 by 960 screen, so another size has to
    // stop the test here.
    const int w = withAd.width, h = withAd.height;
    ASSERT_EQ(w, 540);
    ASSERT_EQ(h, 960);

    // The banner: a light strip 85 px high (170 canvas units) across the bottom.
    const unsigned char* strip = bannerOnly.At(20, 20);
    // y = 120 lies above the 85 px strip. The differences of the three channels are summed, so a
    // background that differs in just one of them still counts.
    const unsigned char* above = bannerOnly.At(20, 120);
    EXPECT_TRUE(Light(strip));
    EXPECT_TRUE(Light(bannerOnly.At(w - 20, 70)));
    EXPECT_GT(std::abs(strip[0] - above[0]) + std::abs(strip[1] - above[1]) +
                  std::abs(strip[2] - above[2]),
              30);

    // The card covers the banner and the game: a dark backdrop, the green advert in the
    // middle, and the white close button in the top-right corner.
    EXPECT_TRUE(closeButtonUp);
    EXPECT_TRUE(stillShowing) << "in a window the player closes the ad";
    // The same point was light in the first picture, so a dark pixel here means that the ad covers
    // the banner.
    EXPECT_TRUE(Dark(withAd.At(20, 20)));
    EXPECT_TRUE(Dark(withAd.At(10, h / 2)));
    // At x = 60, y = 560, left of the middle and a little above it. Green has to lead red by more
    // than 40 and blue by more than 20, which leaves the exact shade open.
    const unsigned char* card = withAd.At(60, h / 2 + 80);
    EXPECT_GT(card[1], card[0] + 40);
    EXPECT_GT(card[1], card[2] + 20);
    // For this size the point is x = 517, y = 912.
    EXPECT_TRUE(Light(withAd.At(w - 48 + 25, h - 48)));  // inside the close button, off the X
}

}  // namespace
}  // namespace corvane
