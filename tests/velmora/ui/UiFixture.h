#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "corvane/systems/pubsub/PubSubManager.h"
#include "engine/app/App.h"
#include "engine/core/Node.h"
#include "engine/core/SceneManager.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"
#include "velmora/managers/GameManagers.h"
#include "velmora/names/UnitsNamesManager.h"
#include "velmora/standings/UIDistanceTraveledController.h"
#include "velmora/standings/UnitTraveledDataController.h"
#include "velmora/support/TestRefs.h"

namespace velmora::test {

// Times of every publication of one payload type, on the app's simulated clock.
template <class T>
class Published {
  public:
    // The listener captures this and is keyed by it. Both lists grow together, so entry i of one
    // belongs to entry i of the other as long as neither is cleared alone.
    explicit Published(engine::App& app) : app_(app) {
        corvane::PubSubManager::RegisterListener<T>(engine::ListenerId::Keyed(this, 1),
                                                    corvane::ParameterizedAction<T>([this](T e) {
                                                        times.push_back(app_.SimulatedSeconds());
                                                        payloads.push_back(e);
                                                    }));
    }
    // Removes the listener under the same key, so no later event calls into a destroyed recorder.
    ~Published() {
        corvane::PubSubManager::UnregisterListener<T>(engine::ListenerId::Keyed(this, 1));
    }
    // A copy would share the lists' contents but not the registration, which is tied to this
    // object's address.
    Published(const Published&) = delete;
    Published& operator=(const Published&) = delete;

    std::size_t Count() const { return times.size(); }
    std::vector<double> times;
    std::vector<T> payloads;

  private:
    engine::App& app_;
};

// A headless app over its own save folder with clean managers, a phone-sized screen, bot
// names, and a canvas to build screens under.
class UiFixture : public ::testing::Test {
  protected:
    UiFixture() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "velmora-ui-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so it needs the writable buffer of a string
        // and not a literal.
        saveDir = mkdtemp(pattern.data());
        GameManagers::ResetStaticState();
        engine::AppConfig config;
        config.saveDir = saveDir;
        app = std::make_unique<engine::App>(config);
        UIDistanceTraveledController::ResetData();
        if (auto* input = engine::InputSystem::Current())
            input->SetScreenSize(540, 960);
        engine::CreateNode("Names")->AddComponent<UnitsNamesManager>();
        canvas = engine::CreateNode("UI");
        canvas->AddComponent<engine::Canvas>();
    }
    ~UiFixture() override {
        // The order matters: the app goes first, while its save folder still exists, then the
        // static state, then the folder.
        app.reset();
        GameManagers::ResetStaticState();
        // With an error code the removal reports a failure there and does not throw out of the
        // destructor.
        std::error_code ec;
        std::filesystem::remove_all(saveDir, ec);
    }

    double Now() const { return app->SimulatedSeconds(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            app->Tick(app->FrameStep());
    }
    // Frames until `seconds` more have passed.
    void Run(double seconds) { RunTo(Now() + seconds); }
    // Stops at the first frame at or after the time, and does nothing for a time already passed.
    // The 1e-6 absorbs rounding in the summed frame steps, which could otherwise cost an extra
    // frame.
    void RunTo(double time) {
        while (Now() < time - 1e-6)
            app->Tick(app->FrameStep());
    }

    // A standings entry at z; the list keeps registration order until it is sorted.
    UnitTraveledDataController* Racer(float z, bool player = false, float points = 0.0f,
                                      int bonus = 0) {
        engine::SceneManager::BuildScope scope(engine::SceneManager::Get());
        engine::Node* n = engine::CreateNode(player ? "Player" : "Bot");
        n->SetPosition(glm::vec3(0.0f, 0.0f, z));
        auto* t = test::AddTraveledData(*n);
        t->isPlayer = player;
        if (points > 0.0f)
            t->PointsCollected(points);
        t->SetBonusType(bonus);
        return t;
    }

    std::filesystem::path saveDir;
    std::unique_ptr<engine::App> app;
    engine::Node* canvas = nullptr;
};

}  // namespace velmora::test
