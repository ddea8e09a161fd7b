#pragma once
// Payload of "UI_EVENT_COIN_ANIMATION": how every coin reward is paid and shown.
#include "engine/Math.h"

struct AddCoinInfo {
  engine::Vector3 vector3;  // world position the flying coins start from
  int coin = 0;
  bool addCoin = false;  // whether the counter credits `coin` itself

  AddCoinInfo() = default;
  AddCoinInfo(engine::Vector3 position, int coins) : vector3(position), coin(coins), addCoin(true) {}
  AddCoinInfo(engine::Vector3 position, int coins, bool credit) : vector3(position), coin(coins), addCoin(credit) {}
};
