// libFuzzer entry: any text given to the cash-ladder reader either is refused or gives a ladder
// whose keys ascend and whose amounts are not negative.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "storage/CashLadder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (std::string_view ladder : SplitCashLadders(text)) {
    std::string why;
    const auto parsed = ParseCashLadder(ladder, &why);
    if (!parsed) {
      if (why.empty()) __builtin_trap();
      continue;
    }
    if (parsed->empty()) __builtin_trap();
    for (size_t i = 0; i < parsed->size(); ++i) {
      const CashStep& step = (*parsed)[i];
      if (step.Key < 0 || step.Amount.IsNegative()) __builtin_trap();
      if (i > 0 && step.Key <= (*parsed)[i - 1].Key) __builtin_trap();
      // Every key is found again by the lookup; a level past the last gives the end step.
      if (!(NextCashStep(*parsed, step.Key) == step)) __builtin_trap();
    }
    if (parsed->back().Key < INT32_MAX && NextCashStep(*parsed, parsed->back().Key + 1).Key != kCashLadderEndKey)
      __builtin_trap();
  }
  return 0;
}
