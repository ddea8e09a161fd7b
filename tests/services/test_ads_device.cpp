// The device's ids and reachability as the desktop build answers them.
#include <gtest/gtest.h>

#include <regex>

#include "sdk/Device.h"
#include "support/AdsTestFixture.h"

namespace {

class AdsDeviceTest : public AdsTestFixture {
 protected:
  // The base set-up has to run first: the reload then discards the settings it made, and the tests
  // begin without overrides.
  void SetUp() override {
    AdsTestFixture::SetUp();
    engine::Settings::Reload();  // no pinned ids
  }
};

TEST_F(AdsDeviceTest, WithoutSettingsBothIdsAreRandomPerInstallAndKeptInTheDataFolder) {
  const std::string ad = sdk::Device::AdvertisingIdentifier();
  const std::string device = sdk::Device::DeviceUniqueIdentifier();
  // The pattern is a version 4 UUID: the third group starts with 4 and the fourth with 8, 9, a or
  // b.
  EXPECT_TRUE(std::regex_match(ad, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}"))) << ad;
  EXPECT_TRUE(std::regex_match(device, std::regex("[0-9a-f]{16}"))) << device;
  EXPECT_EQ(sdk::Device::AdvertisingIdentifier(), ad);
  EXPECT_EQ(sdk::Device::DeviceUniqueIdentifier(), device);
  EXPECT_TRUE(std::filesystem::exists(engine::Paths::DataDir() / "advertising_id"));

  // Another install (another data folder) gets other ids.
  const auto first = engine::Paths::DataDir();
  // Changing the folder within one process changes both ids, and going back restores the first
  // one, so the ids belong to the folder and not to the running process.
  engine::Paths::SetDataDir(first / "other-install");
  EXPECT_NE(sdk::Device::AdvertisingIdentifier(), ad);
  EXPECT_NE(sdk::Device::DeviceUniqueIdentifier(), device);
  engine::Paths::SetDataDir(first);
  EXPECT_EQ(sdk::Device::AdvertisingIdentifier(), ad);
}

TEST_F(AdsDeviceTest, SettingsPinTheIdsAndAnEmptyAdvertisingIdMeansNone) {
  engine::Settings::Override("advertising_id", "aaaaaaaa-bbbb-4ccc-8ddd-eeeeeeeeeeee");
  engine::Settings::Override("device_id", "feedfacecafebeef");
  EXPECT_EQ(sdk::Device::AdvertisingIdentifier(), "aaaaaaaa-bbbb-4ccc-8ddd-eeeeeeeeeeee");
  EXPECT_EQ(sdk::Device::DeviceUniqueIdentifier(), "feedfacecafebeef");
  engine::Settings::Override("advertising_id", "");
  // An empty setting is an answer in itself; no random id is generated in its place.
  EXPECT_EQ(sdk::Device::AdvertisingIdentifier(), "");
}

TEST_F(AdsDeviceTest, TheAdvertisingIdAnswersOnALaterFrame) {
  engine::Settings::Override("advertising_id", "");
  int answers = 0;
  // The starting values differ from the expected answer, so the checks on id, tracking and error
  // pass only if the callback wrote them.
  std::string id = "unset", error;
  bool tracking = true;
  sdk::Device::RequestAdvertisingIdentifierAsync([&](const std::string& i, bool t, const std::string& e) {
    ++answers;
    id = i;
    tracking = t;
    error = e;
  });
  // The callback must not run inside the request itself, so callers may finish their own set-up
  // before the answer comes.
  EXPECT_EQ(answers, 0);
  Frames(1);
  EXPECT_EQ(answers, 1);
  EXPECT_EQ(id, "");
  EXPECT_FALSE(tracking);
  EXPECT_FALSE(error.empty());
}

TEST_F(AdsDeviceTest, ReachabilityFollowsItsSetting) {
  // Reachable is the default, and the override takes effect on the next call without a restart.
  EXPECT_TRUE(sdk::Device::IsNetworkReachable());
  engine::Settings::Override("network_reachable", false);
  EXPECT_FALSE(sdk::Device::IsNetworkReachable());
}

}  // namespace
