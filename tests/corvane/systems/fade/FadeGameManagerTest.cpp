#include "corvane/systems/fade/FadeGameManager.h"

#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "corvane/sdk/MediationSdk.h"

#include "corvane/core/CorvaneCore.h"
#include "corvane/support/FrameworkTest.h"
#include "corvane/systems/fade/AlphaFade.h"
#include "corvane/systems/fade/CircleFade.h"
#include "corvane/systems/fade/DiagonalFade.h"
#include "corvane/systems/fade/FadeGameManagerBehaviour.h"
#include "corvane/systems/fade/FadeTestSupport.h"
#include "engine/core/Log.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"

namespace corvane {
namespace {

using testing::MeasureCoverage;

// A fade's end as the fixture heard it, with the simulated time at which it came.
struct Notice {
    FadeType type;
    double time;
};

class FadeTest : public testing::FrameworkTest {
  protected:
    // Key 1 of this owner is taken here; tests that add listeners of their own use other numbers.
    FadeTest() {
        FadeGameManager::Initialize();
        FadeGameManager::OnFadeComplete().Add(
            engine::ListenerId::Keyed(this, 1), [this](FadeType t) {
                notices.push_back({t, engine::Time::TimeSinceStart()});
            });
    }
    // Prefab registrations are static, so a template added by one test would still be there in the
    // next.
    ~FadeTest() override { engine::Prefabs::Clear(); }

    // Frames until the running fade has ended (or the limit).
    int RunFade(int limit = 600) {
        int n = 0;
        // With no fade running this returns 0 at once. The limit of 600 frames, ten seconds, keeps
        // a fade that never ends from hanging the test.
        while (FadeGameManager::IsFading() && n < limit) {
            Frames(1);
            ++n;
        }
        return n;
    }
    // Frames until n notices have come in (or the limit).
    void RunUntilNotices(std::size_t n, int limit = 600) {
        // Needed where a listener starts the next fade from inside the notice: IsFading then stays
        // true, and RunFade would run on through that second fade.
        for (int i = 0; i < limit && notices.size() < n; ++i)
            Frames(1);
    }
    // Dereferences the behaviour directly, so it may be used only while the manager is launched.
    FadeGameManagerBehaviour& Overlay() { return *FadeGameManager::Behaviour(); }

    std::vector<Notice> notices;
};

TEST_F(FadeTest, LaunchLeavesAHiddenOverlayAboveTheGamesCanvasesAndAcceptsFades) {
    ASSERT_NE(FadeGameManager::Behaviour(), nullptr);
    engine::Node& overlay = Overlay().GetNode();
    EXPECT_EQ(overlay.Parent(), CorvaneCore::BehavioursHolder());
    EXPECT_EQ(overlay.Name(), "Fade Game Manager Behaviour");
    EXPECT_FALSE(overlay.ActiveSelf());
    EXPECT_TRUE(FadeGameManager::CanStartFade());
    EXPECT_FALSE(FadeGameManager::IsFading());

    // Above the game's screens; the ads service draws above it.
    engine::Node* hud = engine::CreateNode("Hud");
    hud->AddComponent<engine::Canvas>()->sortOrder = 100;
    FadeGameManager::StartGameFade(FadeType::FadeIn, AlphaFade::kTemplateName);
    const auto canvases = engine::UiSystem::SortedCanvases();
    ASSERT_FALSE(canvases.empty());
    // The canvases come sorted with the topmost last, so the overlay must have ended up above the
    // Hud canvas at 100.
    EXPECT_EQ(canvases.back(), overlay.GetComponent<engine::Canvas>());
    EXPECT_LT(overlay.GetComponent<engine::Canvas>()->sortOrder, MediationSdk::BannerSortOrder);
}

TEST_F(FadeTest, BeforeLaunchEveryRequestIsDropped) {
    // The fixture's constructor has already launched the manager, so this takes it back to its
    // state before launch.
    FadeGameManager::Reset();
    int heard = 0;
    FadeGameManager::OnFadeComplete().Add(engine::ListenerId::Keyed(this, 5),
                                          [&](FadeType) { ++heard; });
    FadeGameManager::StartGameFade(FadeType::FadeIn, AlphaFade::kTemplateName);
    // A full second, enough for a short fade to have ended and sent its notice if the request had
    // been accepted.
    Frames(60);
    EXPECT_EQ(heard, 0);
    EXPECT_FALSE(FadeGameManager::CanStartFade());
    EXPECT_FALSE(FadeGameManager::IsFading());
}

struct TemplateCase {
    const char* name;
    float inSeconds;   // from the request to the FadeIn notice
    float outSeconds;  // from the request to the FadeOut notice
    // The circle's uncovering opens from a dot (screen pixels around the centre).
    float outStartDotRadius;
};

void PrintTo(const TemplateCase& c, std::ostream* os) {
    *os << c.name;
}

// Covered everywhere but inside a dot at the centre.
bool CoveredAround(float dotRadius) {
    const glm::vec2 centre(engine::Input::ScreenWidth() * 0.5f,
                           engine::Input::ScreenHeight() * 0.5f);
    // Samples inside the dot are skipped. With a radius of 0 that leaves out at most a sample
    // lying exactly on the centre, so practically the whole screen has to be opaque.
    for (glm::vec2 p : testing::ScreenSamples())
        if (glm::length(p - centre) > dotRadius && testing::OverlayOpacity(p) < 0.99f)
            return false;
    return true;
}

// Joins the fade fixture with a parameter, so each TEST_P below runs once for every template.
class FadeTemplateTest : public FadeTest, public ::testing::WithParamInterface<TemplateCase> {};

// The shipped timings (assets/Resources/Game Fade System/Settings.json).
INSTANTIATE_TEST_SUITE_P(Templates, FadeTemplateTest,
                         ::testing::Values(TemplateCase{"AlphaFade", 0.45f, 0.45f, 0.0f},
                                           TemplateCase{"CircleFade", 1.3f, 1.3f, 40.0f},
                                           TemplateCase{"DiagonalFade", 0.5f, 0.75f, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(FadeTemplateTest, CoversThenUncoversWithOneNoticeEach) {
    const TemplateCase c = GetParam();
    const double start = engine::Time::TimeSinceStart();
    FadeGameManager::StartGameFade(FadeType::FadeIn, c.name);
    ASSERT_NE(Overlay().FadeObject(), nullptr);
    EXPECT_EQ(Overlay().FadeObject()->Parent(), &Overlay().GetNode());
    EXPECT_TRUE(FadeGameManager::IsFading());
    EXPECT_FALSE(FadeGameManager::CanStartFade());
    Frames(1);
    EXPECT_FALSE(MeasureCoverage().Covered()) << "a covering fade must not pop in at once";

    RunFade();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].type, FadeType::FadeIn);
    // Allows two frames either way, since a notice can only come on a frame boundary.
    EXPECT_NEAR(notices[0].time - start, c.inSeconds, 2.0 / 60.0);
    EXPECT_TRUE(FadeGameManager::CanStartFade());
    EXPECT_TRUE(FadeGameManager::IsCovering());
    // The end of a covering fade must not hide the canvas, or the game would show through before
    // the uncovering starts.
    EXPECT_TRUE(Overlay().IsCanvasShown());
    EXPECT_TRUE(MeasureCoverage().Covered()) << MeasureCoverage().least;
    Frames(90);  // a covered screen stays covered, whatever the template still moves
    EXPECT_TRUE(MeasureCoverage().Covered()) << MeasureCoverage().least;
    EXPECT_EQ(notices.size(), 1u);

    const double outStart = engine::Time::TimeSinceStart();
    FadeGameManager::StartGameFade(FadeType::FadeOut, c.name);
    EXPECT_FALSE(FadeGameManager::IsCovering());
    // No frame has run since the request, so the new template has to stand in its covered position
    // from the start. Only the circle may already show its 40 pixel dot.
    EXPECT_TRUE(CoveredAround(c.outStartDotRadius)) << "uncovering starts from covered";
    RunFade();
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[1].type, FadeType::FadeOut);
    EXPECT_NEAR(notices[1].time - outStart, c.outSeconds, 2.0 / 60.0);
    EXPECT_TRUE(FadeGameManager::CanStartFade());
    EXPECT_FALSE(Overlay().IsCanvasShown());
    // After uncovering, the template is gone as well as the canvas hidden.
    EXPECT_EQ(Overlay().FadeObject(), nullptr);
    EXPECT_TRUE(MeasureCoverage().Clear());
}

TEST_P(FadeTemplateTest, ScreenStaysCoveredThroughASceneLoadAndUncoversOnTheNewScene) {
    const TemplateCase c = GetParam();
    const std::string name = c.name;
    app->Scenes().SetBuildList({{"A", [](engine::Scene& s) { s.CreateNode("In A"); }},
                                {"B", [](engine::Scene& s) { s.CreateNode("In B"); }}});
    app->Scenes().LoadSceneImmediate(0);
    // The level controller's part: load on the covering notice, uncover once loaded.
    FadeGameManager::OnFadeComplete().Add(engine::ListenerId::Keyed(this, 2), [](FadeType t) {
        if (t == FadeType::FadeIn)
            engine::SceneManager::Get().LoadScene(1);
    });
    // Added only after scene A has loaded; otherwise that load would already start an uncovering
    // fade. It starts the fade while B is loading in, so B first appears behind a covering
    // overlay.
    app->Scenes().sceneLoaded.Add(engine::ListenerId::Keyed(this, 3), [&name](engine::Scene&) {
        FadeGameManager::StartGameFade(FadeType::FadeOut, name);
    });

    FadeGameManager::StartGameFade(FadeType::FadeIn, name);
    RunUntilNotices(1);
    ASSERT_EQ(notices.size(), 1u);
    int coveredFrames = 0;
    // The load asked for in the notice may take some frames to happen. Every frame until B is
    // active must be covered, and ten frames is the limit.
    while (app->Scenes().ActiveScene().Name() != "B" && coveredFrames < 10) {
        EXPECT_TRUE(MeasureCoverage().Covered()) << "frame " << coveredFrames;
        Frames(1);
        ++coveredFrames;
    }
    ASSERT_EQ(app->Scenes().ActiveScene().Name(), "B");
    EXPECT_TRUE(FadeGameManager::IsFading()) << "the new scene's uncovering runs";
    EXPECT_TRUE(CoveredAround(c.outStartDotRadius)) << "the new scene appears covered";
    RunFade();
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[1].type, FadeType::FadeOut);
    EXPECT_TRUE(MeasureCoverage().Clear());
    EXPECT_TRUE(FadeGameManager::CanStartFade());
    // The listener holds a reference to the local name, while the scene manager outlives this test
    // body, so it has to be removed before name goes away.
    app->Scenes().sceneLoaded.RemoveOwner(this);
}

// A load that stops every tween (a restart during a fade) catches either direction midway.
// The caught fade ends without a notice, nothing asked for before the old scene is gone
// gets in, and the new scene's uncovering runs in full from covered.
TEST_P(FadeTemplateTest, AFadeCaughtByATweenStoppingSceneLoadGivesWayToTheNewScenesFade) {
    const TemplateCase c = GetParam();
    const std::string name = c.name;
    app->Scenes().SetBuildList({{"A", [](engine::Scene& s) { s.CreateNode("In A"); }},
                                {"B", [](engine::Scene& s) { s.CreateNode("In B"); }}});
    double outStart = 0.0;
    app->Scenes().sceneLoaded.Add(engine::ListenerId::Keyed(this, 3),
                                  [&name, &outStart](engine::Scene&) {
                                      outStart = engine::Time::TimeSinceStart();
                                      FadeGameManager::StartGameFade(FadeType::FadeOut, name);
                                  });
    for (const FadeType caught : {FadeType::FadeIn, FadeType::FadeOut}) {
        SCOPED_TRACE(caught == FadeType::FadeIn ? "covering fade caught"
                                                : "uncovering fade caught");
        app->Scenes().LoadSceneImmediate(0);
        RunFade();
        notices.clear();
        if (caught == FadeType::FadeOut) {
            FadeGameManager::StartGameFade(FadeType::FadeIn, name);
            RunFade();
        }
        FadeGameManager::StartGameFade(caught, name);
        const float seconds = caught == FadeType::FadeIn ? c.inSeconds : c.outSeconds;
        Frames(static_cast<int>(seconds * 0.5f * 60.0f));
        ASSERT_TRUE(FadeGameManager::IsFading());
        const std::size_t before = notices.size();

        FadeGameManager::CutShortForSceneLoad();
        engine::Tween::KillAll(false);
        app->Scenes().LoadScene(1);
        EXPECT_TRUE(FadeGameManager::IsFading()) << "held until the old scene is gone";
        FadeGameManager::StartGameFade(FadeType::FadeIn, name);  // the old scene on its way out
        Frames(1);
        ASSERT_EQ(app->Scenes().ActiveScene().Name(), "B");
        EXPECT_TRUE(CoveredAround(c.outStartDotRadius)) << "the new scene appears covered";
        RunFade();
        ASSERT_EQ(notices.size(), before + 1) << "one notice: the new scene's uncovering";
        EXPECT_EQ(notices.back().type, FadeType::FadeOut);
        EXPECT_NEAR(notices.back().time - outStart, c.outSeconds, 2.0 / 60.0) << "ran in full";
        EXPECT_TRUE(MeasureCoverage().Clear());
        EXPECT_FALSE(FadeGameManager::IsCovering());
        EXPECT_FALSE(Overlay().IsCanvasShown());
    }
    app->Scenes().sceneLoaded.RemoveOwner(this);
}

TEST_F(FadeTest, SecondRequestInTheSameFrameIsDroppedWithoutNotice) {
    FadeGameManager::StartGameFade(FadeType::FadeIn, AlphaFade::kTemplateName);
    FadeGameManager::StartGameFade(FadeType::FadeOut, CircleFade::kTemplateName);
    FadeGameManager::StartGameFade(FadeType::FadeIn, DiagonalFade::kTemplateName);
    ASSERT_NE(Overlay().CurrentFade(), nullptr);
    // The first request wins: the running fade is still the alpha one, not the circle or the
    // diagonal asked for later.
    EXPECT_NE(dynamic_cast<AlphaFade*>(Overlay().CurrentFade()), nullptr);
    RunFade();
    // Two more seconds, longer than either dropped fade would take, to show that they were not
    // queued for later.
    Frames(120);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].type, FadeType::FadeIn);
    EXPECT_TRUE(FadeGameManager::CanStartFade());
}

TEST_F(FadeTest, DiagonalCoveringFadeReportsHalfADurationBeforeItsSquaresStop) {
    const float d = FadeGameManager::Settings().diagonalFade.fadeDurationAnim;
    FadeGameManager::StartGameFade(FadeType::FadeIn, DiagonalFade::kTemplateName);
    auto* fade = dynamic_cast<DiagonalFade*>(Overlay().CurrentFade());
    ASSERT_NE(fade, nullptr);
    // The squares travel to opposite points, -t and +t, where t is half a square's width on both
    // axes.
    const glm::vec2 t = fade->TargetFadeSquare();
    EXPECT_FLOAT_EQ(t.x, fade->fadeSquare1->Size().x * 0.5f);
    EXPECT_FLOAT_EQ(t.x, t.y);
    double stopped = -1.0;
    for (int i = 0; i < 180 && stopped < 0.0; ++i) {
        Frames(1);
        // Compares exactly, so the squares must land on the target itself and not merely close to
        // it.
        if (fade->fadeSquare1->AnchoredPosition() == -t &&
            fade->fadeSquare2->AnchoredPosition() == t)
            stopped = engine::Time::TimeSinceStart();
    }
    ASSERT_EQ(notices.size(), 1u);
    ASSERT_GT(stopped, 0.0);
    // The notice comes first and the squares go on moving for half of d. With d at 0.5, that would
    // be 0.25 s or 15 frames.
    EXPECT_NEAR(stopped - notices[0].time, 0.5 * d, 1.5 / 60.0);
}

TEST_F(FadeTest, ARunEndingMidFadeTakesItsOverlayWithoutAWarning) {
    // A run stopped by its time limit (no quit asked for) still tells the world it ends.
    engine::LogCapture log;
    FadeGameManager::StartGameFade(FadeType::FadeOut, AlphaFade::kTemplateName);
    Frames(3);
    // This is the one step that keeps the warning away: the same destruction without a quit notice
    // is logged in the next test.
    app->NotifyQuit();
    engine::Destroy(Overlay().FadeObject());
    // Gives the destruction a frame to take effect before the manager's state is read.
    Frames(1);
    EXPECT_TRUE(FadeGameManager::CanStartFade());
    EXPECT_EQ(log.CountContaining("destroyed before its fade ended"), 0u);
}

TEST_F(FadeTest, TemplateDestroyedMidFadeFreesTheManagerWithoutANotice) {
    engine::LogCapture log;
    FadeGameManager::StartGameFade(FadeType::FadeIn, AlphaFade::kTemplateName);
    Frames(3);
    engine::Destroy(Overlay().FadeObject());
    Frames(1);
    EXPECT_TRUE(FadeGameManager::CanStartFade());
    // An aborted FadeIn does not count as covering, and no notice is sent, so a listener waiting
    // for one hears nothing.
    EXPECT_FALSE(FadeGameManager::IsCovering());
    EXPECT_TRUE(notices.empty());
    EXPECT_EQ(log.CountContaining("destroyed before its fade ended"), 1u);

    FadeGameManager::StartGameFade(FadeType::FadeIn, AlphaFade::kTemplateName);
    RunFade();
    // The single notice belongs to this second fade, which shows that the manager recovered and
    // that the lost one was not reported late.
    ASSERT_EQ(notices.size(), 1u);
}

TEST_F(FadeTest, FadesKeepComingBackAfterEachOther) {
    const char* names[] = {AlphaFade::kTemplateName, CircleFade::kTemplateName,
                           DiagonalFade::kTemplateName};
    for (int round = 0; round < 6; ++round) {
        // The type changes every round and the template repeats every third, so six rounds run
        // each template in both directions: alpha in rounds 0 and 3, circle in 1 and 4, diagonal
        // in 2 and 5.
        const FadeType type = round % 2 == 0 ? FadeType::FadeIn : FadeType::FadeOut;
        FadeGameManager::StartGameFade(type, names[round % 3]);
        EXPECT_FALSE(FadeGameManager::CanStartFade()) << round;
        RunFade();
        EXPECT_TRUE(FadeGameManager::CanStartFade()) << round;
    }
    EXPECT_EQ(notices.size(), 6u);
}

TEST_F(FadeTest, UnknownTemplateIsReportedAndTheFadeEndsAtOnce) {
    engine::LogCapture log;
    FadeGameManager::StartGameFade(FadeType::FadeIn, "NoSuchFade");
    EXPECT_EQ(log.CountContaining("\"NoSuchFade\""), 1u);
    // The notice comes during the call itself, with no frame run, so game code that waits for it
    // before loading a level is not left hanging.
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].type, FadeType::FadeIn);
    EXPECT_TRUE(FadeGameManager::CanStartFade());
    EXPECT_FALSE(FadeGameManager::IsCovering());

    // This template exists but carries no fade component, the other way a request can fail. It too
    // ends at once with a notice.
    engine::Prefabs::Register("Plain Image", [](engine::Node& root) {
        root.AddComponent<engine::RectTransform>()->Stretch();
    });
    FadeGameManager::StartGameFade(FadeType::FadeOut, "Plain Image");
    EXPECT_EQ(log.CountContaining("has no fade component"), 1u);
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_FALSE(Overlay().IsCanvasShown());
}

TEST_F(FadeTest, AFadeStartedFromTheUncoveringNoticeKeepsItsOverlay) {
    FadeGameManager::StartGameFade(FadeType::FadeIn, AlphaFade::kTemplateName);
    RunFade();
    bool chained = false;
    FadeGameManager::OnFadeComplete().Add(engine::ListenerId::Keyed(this, 4), [&](FadeType t) {
        if (t == FadeType::FadeOut && !chained) {
            chained = true;
            // This request is made while the manager is still finishing the uncovering fade.
            // Hiding the canvas and removing the old template must not hit the new one.
            FadeGameManager::StartGameFade(FadeType::FadeIn, CircleFade::kTemplateName);
        }
    });
    FadeGameManager::StartGameFade(FadeType::FadeOut, AlphaFade::kTemplateName);
    // Stops at the uncovering notice, the second after the FadeIn above, while the chained fade is
    // still running.
    RunUntilNotices(2);
    ASSERT_TRUE(chained);
    EXPECT_TRUE(FadeGameManager::IsFading());
    EXPECT_TRUE(Overlay().IsCanvasShown());
    ASSERT_NE(Overlay().CurrentFade(), nullptr);
    RunFade();
    EXPECT_EQ(notices.back().type, FadeType::FadeIn);
    // The chained circle fade ran to its end on an overlay that stayed visible, so the screen is
    // covered again.
    EXPECT_TRUE(MeasureCoverage().Covered());
}

}  // namespace
}  // namespace corvane
