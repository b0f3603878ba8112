#pragma once

#include <vector>

namespace engine {

// Programme loudness of a recording, measured as broadcast meters do (ITU-R BS.1770-4):
// K-weighted power in 400 ms blocks overlapping by 75 %, gated at -70 LUFS and then at
// 10 LU under the mean of the blocks that passed. Channels are left and right (or one):
// each has weight 1.
struct LoudnessMeasurement {
    double integratedLufs = 0.0;  // -infinity when no block passes the gates
    double samplePeakDbfs = 0.0;  // -infinity for pure silence
    double truePeakDbtp = 0.0;    // peak of the signal 4x oversampled (between the samples)
    double seconds = 0.0;
};

LoudnessMeasurement MeasureLoudness(const std::vector<std::vector<float>>& channels,
                                    int sampleRate);

// The peak of one channel 4x oversampled through a windowed-sinc interpolator.
double TruePeak(const std::vector<float>& samples);

}  // namespace engine
