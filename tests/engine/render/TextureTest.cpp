#include "engine/render/Texture.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

namespace engine {
namespace {

const std::filesystem::path kPng = std::filesystem::path(VELMORA_DEFAULT_ASSETS_DIR) / "Resources" /
                                   "SkinsData" / "Rookie Tee.png";

class TextureFileTest : public ::testing::Test {
  protected:
    // The process id in the name keeps test processes running side by side from deleting each
    // other's files.
    TextureFileTest()
        : dir(std::filesystem::temp_directory_path() /
              ("velmora_texture_test_" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(dir);
    }
    ~TextureFileTest() override { std::filesystem::remove_all(dir); }

    std::filesystem::path Write(const std::string& name, const std::vector<char>& bytes) {
        const auto file = dir / name;
        // The stream is a temporary, so it is flushed and closed at the end of this statement. The
        // file is therefore complete before the caller opens it.
        std::ofstream(file, std::ios::binary)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return file;
    }
    static std::vector<char> Bytes(const std::filesystem::path& file) {
        // Stream buffer iterators keep whitespace bytes, which formatted reading would drop. A
        // file that can't be opened gives an empty vector.
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    std::filesystem::path dir;
};

TEST_F(TextureFileTest, AnOpenedImageDecodesOnFirstReadToWhatLoadReads) {
    const auto loaded = Texture::Load(kPng.string());
    const auto opened = Texture::Open(kPng.string());
    ASSERT_TRUE(loaded && opened);
    EXPECT_FALSE(opened->Realized());
    EXPECT_EQ(opened->Width(), loaded->Width());
    EXPECT_EQ(opened->Height(), loaded->Height());
    EXPECT_FALSE(opened->Realized()) << "asking the size decoded it";
    EXPECT_EQ(opened->Pixels(), loaded->Pixels());
    EXPECT_TRUE(opened->Realized());
    // Decoding on first read does not count as a change to the texture.
    EXPECT_EQ(opened->Revision(), loaded->Revision());
}

TEST_F(TextureFileTest, AFileThatIsNoImageIsRefusedWhenOpened) {
    EXPECT_EQ(
        Texture::Open(Write("text.png", {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'}).string()),
        nullptr);
    EXPECT_EQ(Texture::Open((dir / "missing.png").string()), nullptr);
}

TEST_F(TextureFileTest, ADamagedBodyReadsAsMagentaAtItsHeadersSize) {
    std::vector<char> png = Bytes(kPng);
    // Makes sure the resize below cuts the file; on a shorter one it would pad with zeros.
    ASSERT_GT(png.size(), 200u);
    png.resize(100);  // the header survives, the pixel data does not
    const auto t = Texture::Open(Write("cut.png", png).string());
    ASSERT_NE(t, nullptr);
    const auto full = Texture::Open(kPng.string());
    EXPECT_EQ(t->Width(), full->Width());
    EXPECT_EQ(t->Height(), full->Height());
    // The first and last pixels stand for the whole image, so a partly filled buffer would show.
    for (const auto& [x, y] : {std::pair{0, 0}, {t->Width() - 1, t->Height() - 1}}) {
        const Color c = t->GetPixel(x, y);
        EXPECT_FLOAT_EQ(c.r, 1.0f);
        EXPECT_FLOAT_EQ(c.g, 0.0f);
        EXPECT_FLOAT_EQ(c.b, 1.0f);
        EXPECT_FLOAT_EQ(c.a, 1.0f);
    }
}

TEST(TextureGeneratorTest, PixelsAreMadeOnFirstReadAndMatchTheGenerator) {
    const auto t = Texture::Stripes(8, 2, Color(1, 0, 0, 1), Color(0, 0, 1, 1));
    EXPECT_FALSE(t->Realized());
    EXPECT_EQ(t->Width(), 8);
    // Eight by eight pixels with four bytes per pixel is 256 bytes.
    ASSERT_EQ(t->Pixels().size(), 8u * 8u * 4u);
    EXPECT_TRUE(t->Realized());
    EXPECT_FLOAT_EQ(t->GetPixel(0, 0).r, 1.0f);
    EXPECT_FLOAT_EQ(t->GetPixel(2, 0).b, 1.0f);
}

TEST(TextureGeneratorTest, RingIsOpaqueOnItsBandAndClearInsideAndOutside) {
    const auto t = Texture::Ring(64, 0.25f);  // band 8 px wide along the edge
    struct Probe {
        int x, y;
        float alpha;
    };
    for (const Probe p :
         {Probe{32, 32, 0.0f}, Probe{32, 16, 0.0f}, Probe{32, 60, 1.0f}, Probe{3, 32, 1.0f},
          Probe{60, 32, 1.0f}, Probe{1, 1, 0.0f}, Probe{62, 62, 0.0f}})
        EXPECT_NEAR(t->GetPixel(p.x, p.y).a, p.alpha, 0.01f) << p.x << "," << p.y;
    EXPECT_EQ(t->wrap, TextureWrap::Clamp);
}

TEST(TextureGeneratorTest, ChevronsPointUpTheTextureOnAClearGround) {
    const int size = 128;
    const auto t = Texture::Chevrons(size, 4, Color(1, 1, 0, 1), Color(0, 0, 0, 1));
    // The highest painted row near the bottom of a column: off the centre the arms trail
    // back (lower v), so the tip leads.
    auto leadingRow = [&](int x) {
        int top = -1;
        for (int y = 0; y < size / 8; ++y)
            if (t->GetPixel(x, y).a > 0.5f)
                top = y;
        return top;
    };
    const int centre = leadingRow(size / 2);
    ASSERT_GE(centre, 0);
    EXPECT_GT(centre, leadingRow(size / 2 + 10));
    EXPECT_EQ(leadingRow(size / 2 + 10), leadingRow(size / 2 - 11));  // symmetric arms
    // The sides stay clear, and the band has its border colour at its edge.
    for (int y = 0; y < size; ++y)
        EXPECT_LT(t->GetPixel(1, y).a, 0.5f) << y;
    EXPECT_FLOAT_EQ(t->GetPixel(size / 2, centre).r, 0.0f);
    EXPECT_FLOAT_EQ(t->GetPixel(size / 2, centre - 4).r, 1.0f);
}

}  // namespace
}  // namespace engine
