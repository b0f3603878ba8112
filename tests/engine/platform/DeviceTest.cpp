/*
 * Checks which addresses Device hands to its URL opener and what it reports about the machine.
 * Device is static, so the fixture resets it around each test and installs an opener that records
 * addresses in place of launching them.
 */
#include "engine/platform/Device.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/app/App.h"

namespace engine {
namespace {

class DeviceTest : public ::testing::Test {
  protected:
    DeviceTest() {
        Device::Reset();
        Device::SetUrlOpener([this](const std::string& u) { opened.push_back(u); });
    }
    // The opener holds this fixture's pointer; resetting here drops it while the recorded list
    // still exists.
    ~DeviceTest() override { Device::Reset(); }
    std::vector<std::string> opened;
};

TEST_F(DeviceTest, OpensOnlyWebAndStoreAddressesAndPassesThemUnchanged) {
    struct Case {
        std::string url;
        bool accepted;
    };
    const std::vector<Case> cases = {
        {"https://play.example.com/store/apps/details?id=com.velmora.game", true},
        {"market://details?id=com.velmora.game", true},
        {"http://example.com/a%20b", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://example.com/$(rm -rf ~)", false},  // spaces never reach a launcher
        {"-https://example.com", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Device::OpenUrl(c.url), c.accepted) << c.url;
    EXPECT_EQ(opened, (std::vector<std::string>{cases[0].url, cases[1].url, cases[2].url}));
    // Five refused addresses follow the third one, and none of them replaces the last opened
    // address.
    EXPECT_EQ(Device::LastOpenedUrl(), cases[2].url);
}

TEST_F(DeviceTest, HeadlessRunsRecordButOpenNothing) {
    // With no opener set, the address is still accepted and remembered.
    Device::SetUrlOpener(nullptr);
    App app;  // headless by default
    EXPECT_TRUE(Device::OpenUrl("https://example.com/review"));
    EXPECT_EQ(Device::LastOpenedUrl(), "https://example.com/review");
}

TEST_F(DeviceTest, MemoryAndReachabilityAreReported) {
    EXPECT_GT(Device::SystemMemorySize(), 64);
    EXPECT_EQ(Device::Platform(), RuntimePlatform::LinuxPlayer);
    Device::OverrideInternetReachability(NetworkReachability::NotReachable);
    EXPECT_EQ(Device::InternetReachability(), NetworkReachability::NotReachable);
    // An empty value lifts the override. The real answer depends on the machine's network, so
    // either state passes.
    Device::OverrideInternetReachability(std::nullopt);
    const NetworkReachability r = Device::InternetReachability();
    EXPECT_TRUE(r == NetworkReachability::NotReachable ||
                r == NetworkReachability::ReachableViaLocalAreaNetwork);
}

}  // namespace
}  // namespace engine
