// velmora-loudness FILE.wav [--json]: integrated loudness (LUFS), sample and true peak.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/audio/Loudness.h"
#include "engine/audio/WavFile.h"
#include "engine/core/JsonReader.h"

namespace {

std::string Number(double v) {
    if (std::isinf(v))
        return v < 0 ? "-inf" : "inf";
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", v);
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    const bool json = argc == 3 && std::strcmp(argv[2], "--json") == 0;
    if (argc < 2 || (argc == 3 && !json) || argc > 3 || std::strcmp(argv[1], "--help") == 0) {
        std::fprintf(stderr, "usage: velmora-loudness FILE.wav [--json]\n");
        return 2;
    }
    try {
        const engine::WavData wav = engine::ReadWav(argv[1]);
        const engine::LoudnessMeasurement m = engine::MeasureLoudness(wav.channels, wav.sampleRate);
        // JSON has no infinity: silence gives null.
        const auto value = [json](double v) {
            return json && std::isinf(v) ? std::string("null") : Number(v);
        };
        if (json)
            std::printf(
                "{\"integrated_lufs\": %s, \"true_peak_dbtp\": %s, \"sample_peak_dbfs\": %s, "
                "\"seconds\": %s}\n",
                value(m.integratedLufs).c_str(), value(m.truePeakDbtp).c_str(),
                value(m.samplePeakDbfs).c_str(), Number(m.seconds).c_str());
        else
            std::printf("%s LUFS integrated, true peak %s dBTP, sample peak %s dBFS, %s s\n",
                        Number(m.integratedLufs).c_str(), Number(m.truePeakDbtp).c_str(),
                        Number(m.samplePeakDbfs).c_str(), Number(m.seconds).c_str());
    } catch (const engine::DataError& e) {
        std::fprintf(stderr, "velmora-loudness: %s\n", e.what());
        return 1;
    }
    return 0;
}
