#include "engine/audio/Loudness.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>

namespace engine {

namespace {

struct Biquad {
    double b0, b1, b2, a1, a2;
    double z1 = 0.0, z2 = 0.0;
    double Step(double x) {
        const double y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};

// The two K-weighting stages, made for any sample rate from their analogue prototypes;
// at 48 kHz they give the coefficients the recommendation lists.
Biquad HighShelf(int rate) {
    const double f0 = 1681.974450955533, gainDb = 3.999843853973347, q = 0.7071752369554196;
    const double k = std::tan(std::numbers::pi * f0 / rate);
    const double vh = std::pow(10.0, gainDb / 20.0);
    const double vb = std::pow(vh, 0.4996667741545416);
    const double a0 = 1.0 + k / q + k * k;
    return {(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
            2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

Biquad HighPass(int rate) {
    const double f0 = 38.13547087602444, q = 0.5003270373238773;
    const double k = std::tan(std::numbers::pi * f0 / rate);
    const double a0 = 1.0 + k / q + k * k;
    return {1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

double LufsOf(double power) {
    return power > 0.0 ? -0.691 + 10.0 * std::log10(power)
                       : -std::numeric_limits<double>::infinity();
}

double Db(double amplitude) {
    return amplitude > 0.0 ? 20.0 * std::log10(amplitude)
                           : -std::numeric_limits<double>::infinity();
}

}  // namespace

double TruePeak(const std::vector<float>& samples) {
    // Four phases of a Hann-windowed sinc, 24 taps each: the in-between values of a
    // signal band-limited to well under half the rate come out within a few hundredths
    // of a dB.
    constexpr int kFactor = 4, kTaps = 24;
    static const auto kernel = [] {
        std::array<std::array<double, kTaps>, kFactor> k{};
        for (int p = 0; p < kFactor; ++p)
            for (int t = 0; t < kTaps; ++t) {
                const double x = (t - kTaps / 2 + 1) - static_cast<double>(p) / kFactor;
                const double sinc =
                    x == 0.0 ? 1.0 : std::sin(std::numbers::pi * x) / (std::numbers::pi * x);
                const double w = 0.5 + 0.5 * std::cos(std::numbers::pi * x / (kTaps / 2));
                k[p][t] = sinc * w;
            }
        return k;
    }();
    double peak = 0.0;
    const auto n = static_cast<std::ptrdiff_t>(samples.size());
    for (std::ptrdiff_t i = 0; i < n; ++i) {
        peak = std::max(peak, static_cast<double>(std::fabs(samples[i])));
        for (int p = 1; p < kFactor; ++p) {
            double v = 0.0;
            for (int t = 0; t < kTaps; ++t) {
                const std::ptrdiff_t j = i + t - kTaps / 2 + 1;
                if (j >= 0 && j < n)
                    v += kernel[p][t] * samples[j];
            }
            peak = std::max(peak, std::fabs(v));
        }
    }
    return peak;
}

LoudnessMeasurement MeasureLoudness(const std::vector<std::vector<float>>& channels,
                                    int sampleRate) {
    LoudnessMeasurement m;
    if (channels.empty() || sampleRate <= 0) {
        m.integratedLufs = m.samplePeakDbfs = m.truePeakDbtp =
            -std::numeric_limits<double>::infinity();
        return m;
    }
    const std::size_t frames = channels[0].size();
    m.seconds = static_cast<double>(frames) / sampleRate;

    // Squared K-weighted samples summed per 100 ms step; a block is four steps.
    const std::size_t step = static_cast<std::size_t>(sampleRate) / 10;
    std::vector<double> stepPower(step ? frames / step : 0, 0.0);
    double samplePeak = 0.0, truePeak = 0.0;
    for (const auto& channel : channels) {
        Biquad shelf = HighShelf(sampleRate), pass = HighPass(sampleRate);
        for (std::size_t i = 0; i < frames; ++i) {
            const double x = i < channel.size() ? channel[i] : 0.0;
            samplePeak = std::max(samplePeak, std::fabs(x));
            const double y = pass.Step(shelf.Step(x));
            if (step && i / step < stepPower.size())
                stepPower[i / step] += y * y;
        }
        truePeak = std::max(truePeak, TruePeak(channel));
    }
    m.samplePeakDbfs = Db(samplePeak);
    m.truePeakDbtp = Db(truePeak);

    std::vector<double> blocks;
    for (std::size_t b = 0; b + 4 <= stepPower.size(); ++b)
        blocks.push_back((stepPower[b] + stepPower[b + 1] + stepPower[b + 2] + stepPower[b + 3]) /
                         static_cast<double>(4 * step));
    const auto gatedMean = [&](double gateLufs) {
        double sum = 0.0;
        std::size_t count = 0;
        for (double p : blocks)
            if (LufsOf(p) > gateLufs) {
                sum += p;
                ++count;
            }
        return count ? sum / static_cast<double>(count) : 0.0;
    };
    const double absolute = gatedMean(-70.0);
    m.integratedLufs =
        absolute > 0.0 ? LufsOf(gatedMean(std::max(-70.0, LufsOf(absolute) - 10.0))) : LufsOf(0.0);
    return m;
}

}  // namespace engine
