#include <cstdlib>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // Tests never open a sound device or a window unless they ask for one.
    setenv("ALSOFT_DRIVERS", "null", 0);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
