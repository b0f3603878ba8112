#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "corvane/core/CorvaneCore.h"
#include "engine/app/App.h"

namespace corvane::testing {

// A temporary directory that is removed with the fixture.
class TempDir {
  public:
    TempDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "velmora-test-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& Path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// A fresh app with its own save directory and clean framework state.
class FrameworkTest : public ::testing::Test {
  protected:
    FrameworkTest() { Restart(); }
    ~FrameworkTest() override {
        app.reset();
        CorvaneCore::ResetStaticState();
    }

    // A new app over the same save directory: what a relaunch sees.
    void Restart() {
        app.reset();
        CorvaneCore::ResetStaticState();
        engine::AppConfig config;
        config.saveDir = dir.Path();
        app = std::make_unique<engine::App>(config);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            app->Tick(app->FrameStep());
    }

    TempDir dir;
    std::unique_ptr<engine::App> app;
};

}  // namespace corvane::testing
