#include "engine/audio/MixRecorder.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <cmath>
#include <vector>

#include "engine/audio/OpenAlAudioBackend.h"
#include "engine/audio/WavFile.h"
#include "engine/platform/Platform.h"

namespace engine {

namespace {

constexpr int kRate = 48000;
constexpr int kChannels = 2;

class OpenAlMixRecorder : public OpenAlAudioBackend {
  public:
    ~OpenAlMixRecorder() override { wav_.Close(); }

    bool Open(const std::filesystem::path& path, std::string& error) {
        if (!platform::LoadSoundLibrary(error))
            return false;
        if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
            error = "this OpenAL has no loopback device to record the mix with";
            return false;
        }
        auto openLoopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
            alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        render_ = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(
            alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
        ALCdevice* device = openLoopback ? openLoopback(nullptr) : nullptr;
        if (!device || !render_) {
            error = "OpenAL's loopback device could not be opened";
            return false;
        }
        const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                     ALC_STEREO_SOFT,
                                     ALC_FORMAT_TYPE_SOFT,
                                     ALC_FLOAT_SOFT,
                                     ALC_FREQUENCY,
                                     kRate,
                                     0};
        if (!Start(device, attributes, error))
            return false;
        if (!wav_.Open(path, kRate, kChannels, error)) {
            Close();
            return false;
        }
        path_ = path.string();
        return true;
    }

    std::string Name() const override { return "mix recorder into " + path_; }

    void Advanced(float seconds) override {
        if (!IsOpen() || seconds <= 0.0f)
            return;
        // Whole frames only; the fraction carries over, so the file keeps the clock's pace.
        pending_ += static_cast<double>(seconds) * kRate;
        const auto frames = static_cast<std::size_t>(std::floor(pending_));
        pending_ -= static_cast<double>(frames);
        if (frames == 0)
            return;
        buffer_.resize(frames * kChannels);
        render_(static_cast<ALCdevice*>(DeviceHandle()), buffer_.data(),
                static_cast<ALCsizei>(frames));
        wav_.Write(buffer_.data(), frames);
    }

  private:
    LPALCRENDERSAMPLESSOFT render_ = nullptr;
    WavWriter wav_;
    std::string path_;
    double pending_ = 0.0;
    std::vector<float> buffer_;
};

}  // namespace

std::unique_ptr<AudioBackend> OpenMixRecorder(const std::filesystem::path& wavPath,
                                              std::string& error) {
    auto recorder = std::make_unique<OpenAlMixRecorder>();
    if (!recorder->Open(wavPath, error))
        return nullptr;
    return recorder;
}

}  // namespace engine
