// A landscape window around the portrait game: the input system sees only the game's
// screen, a click lands on the game where it is drawn, and a click on a bar touches nothing.
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/app/App.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Window.h"
#include "engine/render/GlTestContext.h"

namespace engine {
namespace {

TEST(WindowLetterbox, ClicksMapToTheGamesScreenAndBarsTakeNone) {
    std::string reason;
    auto window = testing::OpenGlOrSkipReason(400, 300, reason, {540, 960});
    if (!window)
        GTEST_SKIP() << "no window: " << reason;
    if (window->DrawableSize() != glm::ivec2(400, 300))
        GTEST_SKIP() << "the display scales the drawable";
    App app;
    InputSystem& in = *app.GetSystem<InputSystem>();
    window->PumpEvents(in, &app);
    // 300 high: the game is 169 × 300 (168.75 rounded), with bars of 115 and 116.
    EXPECT_EQ(window->GameArea().offset, glm::ivec2(115, 0));
    EXPECT_EQ(window->GameArea().size, glm::ivec2(169, 300));
    EXPECT_EQ(Input::ScreenWidth(), 169);
    EXPECT_EQ(Input::ScreenHeight(), 300);

    const auto click = [&](int x, int y, Uint32 type) {
        SDL_Event e{};
        e.type = type;
        e.button.x = x;
        e.button.y = y;  // window coordinates, y down
        e.button.button = SDL_BUTTON_LEFT;
        e.button.which = 0;
        SDL_PushEvent(&e);
        ASSERT_TRUE(window->PumpEvents(in, &app));
        app.Tick(app.FrameStep());
    };
    click(50, 150, SDL_MOUSEBUTTONDOWN);  // the left bar
    EXPECT_EQ(Input::TouchCount(), 0);
    click(50, 150, SDL_MOUSEBUTTONUP);
    EXPECT_EQ(Input::TouchCount(), 0);

    click(200, 100, SDL_MOUSEBUTTONDOWN);
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(85.0f, 200.0f));
    click(390, 100, SDL_MOUSEBUTTONUP);  // let go over the right bar: at the game's edge
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(169.0f, 200.0f));
}

}  // namespace
}  // namespace engine
