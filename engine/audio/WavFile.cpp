#include "engine/audio/WavFile.h"

#include <array>
#include <cstring>
#include <limits>

#include "engine/core/JsonReader.h"

namespace engine {

namespace {

constexpr std::uint16_t kPcm = 1;
constexpr std::uint16_t kFloat = 3;
constexpr std::uint16_t kExtensible = 0xFFFE;

std::uint32_t U32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t U16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

void Put32(std::ostream& out, std::uint32_t v) {
    const std::array<char, 4> b = {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8 & 0xFF),
                                   static_cast<char>(v >> 16 & 0xFF),
                                   static_cast<char>(v >> 24 & 0xFF)};
    out.write(b.data(), 4);
}
void Put16(std::ostream& out, std::uint16_t v) {
    const std::array<char, 2> b = {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
    out.write(b.data(), 2);
}

}  // namespace

WavData ReadWav(const std::filesystem::path& path) {
    const std::string file = path.string();
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw DataError(file, "", "cannot be opened");
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                           std::istreambuf_iterator<char>());
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        throw DataError(file, "RIFF header", "is not a RIFF/WAVE file");

    std::uint16_t format = 0, channels = 0, bits = 0;
    std::uint32_t rate = 0;
    const unsigned char* data = nullptr;
    std::size_t dataSize = 0;
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const unsigned char* chunk = bytes.data() + at;
        const std::size_t size = U32(chunk + 4);
        const std::size_t body = at + 8;
        const std::size_t available = bytes.size() - body;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16 || size > available)
                throw DataError(file, "fmt chunk", "is shorter than 16 bytes");
            format = U16(chunk + 8);
            channels = U16(chunk + 10);
            rate = U32(chunk + 12);
            bits = U16(chunk + 22);
            if (format == kExtensible && size >= 40)
                format = U16(chunk + 32);  // the sub-format's first two bytes
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            data = chunk + 8;
            // A writer that died before filling in the size leaves it 0 or too big:
            // what is there is read.
            dataSize = (size == 0 || size > available) ? available : size;
            break;
        }
        at = body + size + (size & 1);
    }
    if (format == 0)
        throw DataError(file, "fmt chunk", "is missing");
    if (!data)
        throw DataError(file, "data chunk", "is missing");
    if (channels == 0 || rate == 0 ||
        rate > static_cast<std::uint32_t>(std::numeric_limits<int>::max()))
        throw DataError(file, "fmt chunk", "has no channels or no sample rate");
    if (!((format == kPcm && bits == 16) || (format == kFloat && bits == 32)))
        throw DataError(file, "fmt chunk",
                        "holds format " + std::to_string(format) + " with " + std::to_string(bits) +
                            " bits; only 16-bit PCM and 32-bit float are read");

    WavData wav;
    wav.sampleRate = static_cast<int>(rate);
    const std::size_t frameBytes = static_cast<std::size_t>(channels) * (bits / 8);
    const std::size_t frames = dataSize / frameBytes;
    wav.channels.assign(channels, std::vector<float>(frames));
    for (std::size_t f = 0; f < frames; ++f)
        for (std::size_t c = 0; c < channels; ++c) {
            const unsigned char* p = data + f * frameBytes + c * (bits / 8);
            float v;
            if (format == kFloat) {
                const std::uint32_t u = U32(p);
                std::memcpy(&v, &u, sizeof v);
            } else {
                v = static_cast<float>(static_cast<std::int16_t>(U16(p))) / 32768.0f;
            }
            wav.channels[c][f] = v;
        }
    return wav;
}

WavWriter::~WavWriter() {
    Close();
}

bool WavWriter::Open(const std::filesystem::path& path, int sampleRate, int channels,
                     std::string& error) {
    Close();
    out_.open(path, std::ios::binary | std::ios::trunc);
    if (!out_) {
        error = "cannot write " + path.string();
        return false;
    }
    channels_ = channels;
    frames_ = 0;
    const auto ch = static_cast<std::uint16_t>(channels);
    const auto rate = static_cast<std::uint32_t>(sampleRate);
    out_.write("RIFF", 4);
    Put32(out_, 0);  // filled in by Close
    out_.write("WAVEfmt ", 8);
    Put32(out_, 16);
    Put16(out_, kFloat);
    Put16(out_, ch);
    Put32(out_, rate);
    Put32(out_, rate * ch * 4);
    Put16(out_, static_cast<std::uint16_t>(ch * 4));
    Put16(out_, 32);
    out_.write("data", 4);
    Put32(out_, 0);
    return static_cast<bool>(out_);
}

void WavWriter::Write(const float* interleaved, std::size_t frames) {
    if (!IsOpen() || frames == 0)
        return;
    static_assert(sizeof(float) == 4);
    out_.write(reinterpret_cast<const char*>(interleaved),
               static_cast<std::streamsize>(frames * static_cast<std::size_t>(channels_) * 4));
    frames_ += frames;
}

void WavWriter::Close() {
    if (!IsOpen())
        return;
    const std::uint64_t dataBytes = frames_ * static_cast<std::uint64_t>(channels_) * 4;
    const auto clamp32 = [](std::uint64_t v) {
        return static_cast<std::uint32_t>(std::min<std::uint64_t>(v, 0xFFFFFFFFu));
    };
    out_.seekp(4);
    Put32(out_, clamp32(dataBytes + 36));
    out_.seekp(40);
    Put32(out_, clamp32(dataBytes));
    out_.close();
}

}  // namespace engine
