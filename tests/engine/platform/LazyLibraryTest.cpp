#include "engine/platform/desktop/LazyLibrary.h"

#include <string>

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(LazyLibraryTest, AMissingLibraryIsToldByNameAndNotTakenForLoaded) {
    LazyLibrary missing("Imaginary", {"libvelmora-imaginary.so.7"});
    EXPECT_FALSE(missing.Loaded());
    std::string error;
    EXPECT_FALSE(missing.Load(error));
    EXPECT_NE(error.find("Imaginary"), std::string::npos) << error;
    EXPECT_NE(error.find("libvelmora-imaginary.so.7"), std::string::npos) << error;
    EXPECT_FALSE(missing.Loaded());
}

TEST(LazyLibraryTest, TheFirstNameThatOpensIsUsedAndItsFunctionsWork) {
    LazyLibrary math("C maths", {"libvelmora-imaginary.so.7", "libm.so.6"});
    std::string error;
    ASSERT_TRUE(math.Load(error)) << error;
    const auto cosine = reinterpret_cast<double (*)(double)>(math.Symbol("cos"));
    EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
}

// A library something else already brought in (the test executables link SDL themselves)
// counts as loaded, so queries about its state reach it instead of answering "nothing".
TEST(LazyLibraryTest, ALibraryAlreadyInTheProcessCountsAsLoaded) {
    LazyLibrary math("C maths", {"libm.so.6"});
    EXPECT_TRUE(math.Loaded());
}

}  // namespace
}  // namespace engine
