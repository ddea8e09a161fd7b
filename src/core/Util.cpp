/*
 * Computes day differences, MD5 digests and short number texts. Md5Of runs the whole OpenSSL
 * sequence and takes its input from a callback, so text, byte vectors and files share one path and
 * differ only in how they feed it. Hex then turns all or part of the digest into text.
 */
#include "core/Util.h"

#include <openssl/err.h>
#include <openssl/evp.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "engine/Settings.h"

namespace {

using Digest = std::array<unsigned char, 16>;

std::string OpenSslReason() {
  // ERR_get_error removes the oldest entry from the thread's error queue; zero means the queue was
  // empty, so a general text stands in.
  unsigned long code = ERR_get_error();
  if (code == 0) return "digest failed";
  char buf[256];
  ERR_error_string_n(code, buf, sizeof buf);
  return buf;
}

// Feeds chunks produced by `feed` into an MD5; throws std::runtime_error with OpenSSL's reason.
template <typename Feed>
Digest Md5Of(Feed feed) {
  // The smart pointer frees the context on every way out, also when `feed` throws halfway through
  // a file.
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
  if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_md5(), nullptr) != 1) throw std::runtime_error(OpenSslReason());
  feed([&](const void* data, size_t size) {
    if (EVP_DigestUpdate(ctx.get(), data, size) != 1) throw std::runtime_error(OpenSslReason());
  });
  Digest digest{};
  unsigned int length = 0;
  if (EVP_DigestFinal_ex(ctx.get(), digest.data(), &length) != 1 || length != digest.size())
    throw std::runtime_error(OpenSslReason());
  return digest;
}

Digest Md5OfBytes(const void* data, size_t size) {
  return Md5Of([&](auto update) { update(data, size); });
}

std::string Hex(const unsigned char* bytes, size_t count, bool upper) {
  const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
  std::string out;
  out.reserve(count * 2);
  for (size_t i = 0; i < count; ++i) {
    out += digits[bytes[i] >> 4];
    out += digits[bytes[i] & 0x0F];
  }
  return out;
}

}  // namespace

int Util::GetDifferenceDay(const DateTime& d1, const DateTime& d2) {
  // 36 hours give 1 and minus 36 hours give -1.
  return static_cast<int>((d1 - d2).TotalDays());
}

int Util::GetDifferenceDay(const std::string& dateString) {
  auto parsed = DateTime::Parse(dateString);
  if (!parsed) throw std::invalid_argument("dateString");
  // Both sides lose their time of day first, so yesterday 23:59 seen from today 00:01 counts as 1
  // and not 0.
  return GetDifferenceDay(DateTime::UtcNow().Date(), parsed->Date());
}

bool Util::NetAvailable() { return engine::Settings::GetBool("network_reachable", true); }

std::string Util::md5(const std::string& source) {
  Digest d = Md5OfBytes(source.data(), source.size());
  return Hex(d.data(), d.size(), false);
}

std::string Util::md5file(const std::string& file) {
  try {
    std::error_code ec;
    // On some platforms a directory opens like a file and fails only when read, so it is turned
    // away here with a clear reason.
    if (std::filesystem::is_directory(file, ec)) throw std::runtime_error(std::strerror(EISDIR));
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error(std::strerror(errno));
    Digest d = Md5Of([&](auto update) {
      std::array<char, 64 * 1024> buffer;
      while (in) {
        in.read(buffer.data(), buffer.size());
        // The last read is usually short and sets the fail bit, yet its bytes still count: 150000
        // bytes arrive as 65536, 65536 and 18928.
        if (in.gcount() > 0) update(buffer.data(), static_cast<size_t>(in.gcount()));
      }
      // End of file also sets the fail bit, so only the bad bit tells a real read error.
      if (in.bad()) throw std::runtime_error("read error");
    });
    return Hex(d.data(), d.size(), false);
  } catch (const std::exception& e) {
    throw std::runtime_error(std::string("md5file() fail, error:") + e.what() + file);
  }
}

std::string Util::md5byte(const std::vector<uint8_t>& bytedata) {
  try {
    Digest d = Md5OfBytes(bytedata.data(), bytedata.size());
    return Hex(d.data(), d.size(), false);
  } catch (const std::exception& e) {
    throw std::runtime_error(std::string("GetMD5Hash() fail,error:") + e.what());
  }
}

std::string Util::Get16Md5Str(const std::string& ConvertString) {
  Digest d = Md5OfBytes(ConvertString.data(), ConvertString.size());
  return Hex(d.data() + 4, 8, true);
}

std::string Util::GetNumKMStr(int Num) {
  // Negative numbers also leave here, unshortened: -5000 stays "-5000".
  if (Num < 1000) return std::to_string(Num);
  const bool millions = Num >= 1'000'000;
  // Tenths of the unit, truncated.
  const int tenths = Num / (millions ? 100'000 : 100);
  std::string text = std::to_string(tenths / 10);
  if (tenths % 10 != 0) text += "." + std::to_string(tenths % 10);
  return text + (millions ? "m" : "k");
}
