#pragma once
// What the device tells about itself: its advertising id, its unique id and whether it is online.
// On desktop both ids are random per install (kept in the data folder) unless a setting names
// them; tests and people pin them with "advertising_id" and "device_id".
#include <functional>
#include <string>

namespace sdk::Device {

// The advertising id, or empty when the device gives none (the setting "advertising_id" holding
// "" stands for a device with ad tracking limited).
std::string AdvertisingIdentifier();
// The per-install unique identifier (setting "device_id" when it is a non-empty string).
std::string DeviceUniqueIdentifier();

// Answers on the main thread in a later frame, like the phone's asynchronous query.
using AdvertisingIdCallback =
    std::function<void(const std::string& advertisingId, bool trackingEnabled, const std::string& error)>;
void RequestAdvertisingIdentifierAsync(AdvertisingIdCallback callback);

// Setting "network_reachable" (default true) stands in for the phone's reachability.
bool IsNetworkReachable();

}  // namespace sdk::Device
