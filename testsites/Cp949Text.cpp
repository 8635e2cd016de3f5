/*
 * Converts UTF-8 to CP949 with a single iconv call. Each conversion opens a converter of its own,
 * and the guard class closes it even when the conversion throws.
 */
#include "testsites/Cp949Text.h"

#include <iconv.h>

#include <stdexcept>

namespace tavrin::testsites {

namespace {

class Utf8ToCp949Converter {
public:
  Utf8ToCp949Converter() : cd_(iconv_open("CP949", "UTF-8")) {
    // iconv_open reports failure as -1, not null. Throwing here means the destructor does not run
    // on the invalid handle.
    if (cd_ == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv: no CP949 converter");
  }
  ~Utf8ToCp949Converter() { iconv_close(cd_); }
  Utf8ToCp949Converter(const Utf8ToCp949Converter&) = delete;
  Utf8ToCp949Converter& operator=(const Utf8ToCp949Converter&) = delete;
  iconv_t Get() const { return cd_; }

private:
  iconv_t cd_;
};

}  // namespace

std::string Utf8ToCp949(std::string_view Text) {
  Utf8ToCp949Converter converter;
  std::string out(Text.size() + 16, '\0');  // CP949 never needs more bytes than UTF-8
  char* in = const_cast<char*>(Text.data());
  size_t inLeft = Text.size();
  char* to = out.data();
  size_t outLeft = out.size();
  // iconv counts inLeft down as it reads, so on failure the difference is the offset where it
  // stopped.
  if (iconv(converter.Get(), &in, &inLeft, &to, &outLeft) == static_cast<size_t>(-1))
    throw std::runtime_error("text not encodable in CP949 at byte " +
                             std::to_string(Text.size() - inLeft));
  out.resize(out.size() - outLeft);
  return out;
}

}  // namespace tavrin::testsites
