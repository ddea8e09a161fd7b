#pragma once
// How a payout is paid and kept; sent to the cash server by name and by number.
#include <string>

enum class PayType { PayPal = 0, Amazon = 1 };
enum class RedeemType { Permanent = 0 };

inline std::string PayTypeName(PayType type) { return type == PayType::Amazon ? "Amazon" : "PayPal"; }

