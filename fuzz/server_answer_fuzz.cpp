// Feeds arbitrary bytes to the readers of the cash server's and the consent service's answers.
// They must refuse bad text cleanly, and whatever they accept must hold what the game relies
// on: a login answer carries a non-empty, plain-text role id and a non-negative uid.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/WordText.h"
#include "engine/Log.h"
#include "services/consent/ConsentAnswer.h"
#include "services/net/ServerAnswers.h"
#include "services/net/WebRequest.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    spdlog::set_level(spdlog::level::off);
    return true;
  }();
  (void)quiet;
  const std::string raw(reinterpret_cast<const char*>(data), size);
  // Answers reach the readers as decoded text, as WebRequest hands them on.
  const std::string text = WebRequest::DecodeText(raw);

  if (auto login = ServerAnswers::ParseLogin(text)) {
    if (login->role_id.empty() || login->uid < 0) std::abort();
    // The id is stored and sent back as it came: plain text only, so nothing is altered.
    if (!WordText::ToUtf16(login->role_id)) std::abort();
    for (const unsigned char c : login->role_id) {
      if (c < 0x20 || c == 0x7F) std::abort();
    }
  }
  if (auto drawal = ServerAnswers::ParseDrawal(text)) {
    // The message is passed on as it came: it must be part of the answer's text once unescaped.
    if (drawal->msg && drawal->msg->size() > text.size()) std::abort();
  }
  const bool inArea = ConsentAnswer::IsInArea(text);
  if (inArea && text.find(ConsentAnswer::Key) == std::string::npos) std::abort();
  // The raw bytes, too: the readers must not depend on decoding having happened.
  (void)ServerAnswers::ParseLogin(raw);
  (void)ServerAnswers::ParseDrawal(raw);
  (void)ConsentAnswer::IsInArea(raw);
  return 0;
}
