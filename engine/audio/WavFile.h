#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace engine {

// Samples of a wave file, one vector per channel, as floats (full scale = 1).
struct WavData {
    int sampleRate = 0;
    std::vector<std::vector<float>> channels;
    std::size_t Frames() const { return channels.empty() ? 0 : channels[0].size(); }
};

// Reads 16-bit PCM and 32-bit float wave files. A file that is not one throws
// engine::DataError naming the file and the part that is wrong.
WavData ReadWav(const std::filesystem::path& path);

// Writes interleaved 32-bit float frames to a wave file as they come; the header's sizes
// are filled in by Close (or the destructor). Float keeps what goes over full scale, so a
// measurement sees the real peaks.
class WavWriter {
  public:
    WavWriter() = default;
    ~WavWriter();
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    // False (with the reason in error) when the file cannot be made.
    bool Open(const std::filesystem::path& path, int sampleRate, int channels, std::string& error);
    bool IsOpen() const { return out_.is_open(); }
    void Write(const float* interleaved, std::size_t frames);
    void Close();
    std::uint64_t FramesWritten() const { return frames_; }

  private:
    std::ofstream out_;
    int channels_ = 0;
    std::uint64_t frames_ = 0;
};

}  // namespace engine
