#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

namespace velmora {

// Every frame's step, stored as runs of equal steps: a headless run's steps are all the
// same, so a session of any length keeps one entry instead of one float per frame.
class StepLog {
  public:
    void Add(float step) {
        if (!runs_.empty() && SameBits(runs_.back().step, step))
            ++runs_.back().count;
        else
            runs_.push_back({step, 1});
        ++frames_;
    }
    std::int64_t Frames() const { return frames_; }
    std::size_t Runs() const { return runs_.size(); }
    std::vector<float> Expand() const {
        std::vector<float> out;
        out.reserve(static_cast<std::size_t>(frames_));
        for (const Run& r : runs_)
            out.insert(out.end(), static_cast<std::size_t>(r.count), r.step);
        return out;
    }

  private:
    struct Run {
        float step;
        std::int64_t count;
    };
    // Bit for bit, so a replay gets back exactly the steps the run took.
    static bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }
    std::vector<Run> runs_;
    std::int64_t frames_ = 0;
};

}  // namespace velmora
