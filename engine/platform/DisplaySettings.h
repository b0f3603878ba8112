#pragma once

namespace engine {

// Device display settings the graphics manager sets and the window loop honours.
class DisplaySettings {
  public:
    struct Values {
        int targetFrameRate = 60;  // frames per second; -1: as fast as possible
        int vSyncCount = 1;        // 0: off, 1: wait for every vertical blank
        float resolutionScale = 1.0f;
        int qualityLevel = 2;
        bool screenSleep = false;  // false: keep the screen awake
    };
    static Values& Get() { return values_; }
    static void Reset() { values_ = Values{}; }

  private:
    static Values values_;
};

}  // namespace engine
