#include "engine/platform/Window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/app/App.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/render/GlTestContext.h"

namespace engine {
namespace {

constexpr int kW = 200, kH = 300;

class WindowEventsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string reason;
        window = testing::OpenGlOrSkipReason(kW, kH, reason);
        if (!window)
            GTEST_SKIP() << "no window: " << reason;
        app = std::make_unique<App>();
        window->PumpEvents(In(), app.get());  // drain the window's own start-up events
    }
    // The app goes before the window, the reverse of the order in which SetUp made them.
    void TearDown() override {
        app.reset();
        window.reset();
    }
    InputSystem& In() { return *app->GetSystem<InputSystem>(); }
    // Motion and button events keep their coordinates in different members of the SDL_Event union,
    // so the type decides which one is filled. Coordinates are in window units with y pointing
    // down.
    void Mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.which = 0;
        } else {
            e.button.x = x;
            e.button.y = y;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.which = 0;
        }
        SDL_PushEvent(&e);
    }
    // SDL gives finger positions as fractions of the window from 0 to 1, with y down, unlike the
    // mouse's window units.
    void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        SDL_PushEvent(&e);
    }
    void Frame() {
        // Pumping has to come before the tick, or the events pushed by the test would not be seen
        // in this frame. A failed assertion here leaves Frame alone, not the test that called it.
        ASSERT_TRUE(window->PumpEvents(In(), app.get()));
        app->Tick(app->FrameStep());
    }
    std::unique_ptr<Window> window;
    std::unique_ptr<App> app;
};

TEST_F(WindowEventsTest, LeftMouseIsFingerZeroWithTheOriginAtTheBottomLeft) {
    const glm::ivec2 px = window->DrawableSize();
    // The drawable can have more pixels than the window has units, so mouse positions are scaled
    // by this ratio before they are compared.
    const float sx = static_cast<float>(px.x) / kW, sy = static_cast<float>(px.y) / kH;
    Mouse(SDL_MOUSEBUTTONDOWN, 20, 30);
    Frame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_NEAR(Input::GetTouch(0).position.x, 20 * sx, 1e-3f);
    EXPECT_NEAR(Input::GetTouch(0).position.y, px.y - 30 * sy, 1e-3f);
    EXPECT_EQ(Input::ScreenWidth(), px.x);
    Mouse(SDL_MOUSEMOTION, 60, 30);
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    Mouse(SDL_MOUSEBUTTONUP, 60, 30);
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Mouse(SDL_MOUSEMOTION, 90, 30);  // no button: no touch
    Frame();
    EXPECT_EQ(Input::TouchCount(), 0);
}

// The game is played with one finger: a second one put down while the first is held
// touches nothing, even after the first lifts, and the next new finger plays again.
TEST_F(WindowEventsTest, TheFirstFingerIsTheOnlyOneUntilItLifts) {
    Finger(SDL_FINGERDOWN, 987654321, 0.25f, 0.25f);
    Finger(SDL_FINGERDOWN, 123456789, 0.75f, 0.5f);
    Frame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    const glm::ivec2 px = window->DrawableSize();
    EXPECT_NEAR(Input::GetTouch(0).position.y, px.y * 0.75f, 1e-3f);
    Finger(SDL_FINGERMOTION, 123456789, 0.9f, 0.9f);
    Frame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_NEAR(Input::GetTouch(0).position.x, px.x * 0.25f, 1e-3f) << "the second moved nothing";
    Finger(SDL_FINGERUP, 987654321, 0.25f, 0.25f);
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Finger(SDL_FINGERMOTION, 123456789, 0.8f, 0.8f);
    Finger(SDL_FINGERUP, 123456789, 0.8f, 0.8f);
    Frame();
    EXPECT_EQ(Input::TouchCount(), 0) << "the ignored finger stays ignored";
    Finger(SDL_FINGERDOWN, 555, 0.5f, 0.5f);
    Frame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    // The mouse button is a finger too: pressed while a finger is held, it is ignored.
    Mouse(SDL_MOUSEBUTTONDOWN, 20, 30);
    Frame();
    EXPECT_EQ(Input::TouchCount(), 1);
}

TEST_F(WindowEventsTest, KeysArriveOncePerPressAndFocusLossLiftsEverything) {
    SDL_Event down{};
    down.type = SDL_KEYDOWN;
    down.key.keysym.sym = SDLK_SPACE;
    SDL_PushEvent(&down);
    // A held key makes SDL send further key-down events marked as repeats, and this one arrives in
    // the same frame as the real press.
    SDL_Event repeat = down;
    repeat.key.repeat = 1;
    SDL_PushEvent(&repeat);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    Frame();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    bool focus = true;
    app->applicationFocus.Add(ListenerId::Keyed(this, 1), [&](bool f) { focus = f; });
    SDL_Event lost{};
    lost.type = SDL_WINDOWEVENT;
    lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&lost);
    Frame();
    EXPECT_FALSE(focus);
    // No key-up event was pushed, so the release can come from nothing but the loss of focus.
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
}

}  // namespace
}  // namespace engine
