#include "sdk/Device.h"

#include <filesystem>
#include <fstream>
#include <random>

#include "engine/Log.h"
#include "engine/MainThreadQueue.h"
#include "engine/Paths.h"
#include "engine/Settings.h"

namespace sdk::Device {
namespace {

// Ids come from the system's entropy, not the game's generator: drawing them from the seeded
// generator would shift every later random draw on a first run only.
std::string RandomHex(int digits) {
  static const char* hex = "0123456789abcdef";
  std::random_device device;
  std::uniform_int_distribution<int> nibble(0, 15);
  std::string out;
  for (int i = 0; i < digits; ++i) out.push_back(hex[nibble(device)]);
  return out;
}

std::string NewGuid() {
  std::string h = RandomHex(32);
  h[12] = '4';  // version 4, random
  h[16] = "89ab"[h[16] % 4];
  return h.substr(0, 8) + "-" + h.substr(8, 4) + "-" + h.substr(12, 4) + "-" + h.substr(16, 4) + "-" + h.substr(20);
}

// Reads the id kept in the data folder, making and keeping a new one when there is none.
// An unwritable folder still gives an id for this run.
std::string InstallId(const std::string& fileName, const std::function<std::string()>& make) {
  const std::filesystem::path file = engine::Paths::DataDir() / fileName;
  {
    std::ifstream in(file);
    std::string id;
    if (in && std::getline(in, id) && !id.empty()) return id;
  }
  std::string id = make();
  const std::filesystem::path temp = file.string() + ".tmp";
  {
    std::ofstream out(temp, std::ios::trunc);
    out << id << '\n';
    if (!out) {
      engine::Log::Error("Device cannot keep {} in {}", fileName, file.parent_path().string());
      return id;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, file, ec);
  if (ec) engine::Log::Error("Device cannot keep {}: {}", fileName, ec.message());
  return id;
}

}  // namespace

std::string AdvertisingIdentifier() {
  auto setting = engine::Settings::Get("advertising_id");
  if (setting.is_string()) return setting.get<std::string>();
  return InstallId("advertising_id", NewGuid);
}

std::string DeviceUniqueIdentifier() {
  std::string setting = engine::Settings::GetString("device_id");
  if (!setting.empty()) return setting;
  return InstallId("device_id", [] { return RandomHex(16); });
}

void RequestAdvertisingIdentifierAsync(AdvertisingIdCallback callback) {
  if (!callback) return;
  std::string id = AdvertisingIdentifier();
  engine::MainThreadQueue::Post([callback = std::move(callback), id] {
    const bool tracking = !id.empty();
    callback(id, tracking, tracking ? "" : "advertising id not available");
  });
}

bool IsNetworkReachable() {
  static const std::string kKey = "network_reachable";  // a name too long to be built free each ask
  return engine::Settings::GetBool(kKey, true);
}

}  // namespace sdk::Device
