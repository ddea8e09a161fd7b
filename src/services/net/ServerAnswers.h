#pragma once
// The cash server's answers, checked before anything acts on them: an answer that is not what
// the protocol says (not JSON, a field missing or of another type) is refused as a whole.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "storage/DBPlayerData.h"

namespace ServerAnswers {

// The login answer: a JSON object with a non-empty text "role_id" and a non-negative integer
// "uid" (the fields the game keeps); the other fields are read as far as they are well typed.
std::optional<DBPlayerData> ParseLogin(std::string_view text);

struct DrawalAnswer {
  int32_t state = 0;  // 0: accepted
  std::optional<std::string> msg;  // for the player; none when the answer has no text "msg"
};
// The payout answer: an object whose "state" is an integer (or the text of one). "msg" is read
// when it is text: an accepted payout counts whatever its message.
std::optional<DrawalAnswer> ParseDrawal(std::string_view text);

}  // namespace ServerAnswers
