// CP949 goes through iconv.
#include "platform/CodePage.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>
#include <system_error>

namespace tavrin {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

class Iconv {
public:
  Iconv(const char* To, const char* From) : cd_(::iconv_open(To, From)) {
    if (cd_ == reinterpret_cast<iconv_t>(-1))
      throw std::system_error(errno, std::generic_category(), std::string("iconv_open ") + From);
  }
  ~Iconv() { ::iconv_close(cd_); }
  Iconv(const Iconv&) = delete;
  Iconv& operator=(const Iconv&) = delete;

  // Converts what it can from In into Out, advancing both; returns 0 or errno.
  int Convert(std::string_view& In, char*& Out, size_t& OutLeft) {
    char* in = const_cast<char*>(In.data());  // iconv's interface is not const-correct
    size_t inLeft = In.size();
    const size_t rc = ::iconv(cd_, &in, &inLeft, &Out, &OutLeft);
    const int error = rc == static_cast<size_t>(-1) ? errno : 0;
    In = std::string_view(in, inLeft);
    return error;
  }
  void Reset() { ::iconv(cd_, nullptr, nullptr, nullptr, nullptr); }

private:
  iconv_t cd_;
};

// Characters in CP949 bytes that iconv took in: every byte from 0x81 up leads a pair.
size_t Cp949Characters(std::string_view Bytes) {
  size_t count = 0;
  for (size_t i = 0; i < Bytes.size(); ++count)
    i += static_cast<unsigned char>(Bytes[i]) >= 0x81 ? 2u : 1u;
  return count;
}

size_t Utf8Characters(std::string_view Bytes) {
  size_t count = 0;
  for (const char c : Bytes) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return count;
}

}  // namespace

std::string Cp949ToUtf8(std::string_view Text) {
  Iconv conv("UTF-8", "CP949");
  std::string out;
  // ASCII stays one byte, a double-byte character becomes three.
  out.reserve(Text.size() + Text.size() / 2);
  char buffer[16384];
  while (!Text.empty()) {
    const std::string_view before = Text;
    char* dst = buffer;
    size_t left = sizeof buffer;
    const int error = conv.Convert(Text, dst, left);
    const std::string_view produced(buffer, static_cast<size_t>(dst - buffer));
    out += produced;
    if (error == EILSEQ || error == EINVAL) {
      out += kReplacement;
      // glibc takes in a few pairs it has no character for (A2 E8) before it
      // complains: then the bad pair is already behind us. Otherwise skip only the
      // byte that starts the bad sequence, since what follows may be a character
      // of its own (often plain ASCII).
      const std::string_view consumed = before.substr(0, before.size() - Text.size());
      const bool swallowed = Cp949Characters(consumed) > Utf8Characters(produced);
      if (!swallowed && !Text.empty()) Text.remove_prefix(1);
      conv.Reset();
    } else if (error != 0 && error != E2BIG) {
      throw std::system_error(error, std::generic_category(), "iconv");
    }
  }
  return out;
}

std::string Utf8ToCp949Bytes(std::string_view Text) {
  Iconv conv("CP949", "UTF-8");
  std::string out;
  out.reserve(Text.size());
  char buffer[4096];
  while (!Text.empty()) {
    char* dst = buffer;
    size_t left = sizeof buffer;
    const int error = conv.Convert(Text, dst, left);
    out.append(buffer, static_cast<size_t>(dst - buffer));
    if (error == EILSEQ || error == EINVAL) {
      // Copy the character iconv stopped at as it stands: its whole UTF-8
      // sequence when it is one, else the single byte.
      const std::string valid = MakeValidUtf8(Text.substr(0, std::min<size_t>(Text.size(), 4)));
      const auto lead = static_cast<unsigned char>(Text[0]);
      size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
      if (length > Text.size() || !valid.starts_with(Text.substr(0, length))) length = 1;
      out.append(Text.substr(0, length));
      Text.remove_prefix(length);
      conv.Reset();
    } else if (error != 0 && error != E2BIG) {
      throw std::system_error(error, std::generic_category(), "iconv");
    }
  }
  return out;
}

}  // namespace tavrin
