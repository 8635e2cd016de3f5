// URL encoding: every byte a set does not keep becomes "%XX" (capital hex
// digits). One routine serves each place that writes an address or a form
// value; the sets differ only in what they leave as it is.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace tavrin {

// Which bytes stay as they are; every other byte is escaped.
struct TPercentSet {
  bool LettersAndDigits = true;  // ASCII letters and digits
  std::string_view Marks;        // and these ASCII marks
  bool BlankAsPlus = false;      // a blank becomes "+", as in a form value

  constexpr bool Keeps(unsigned char C) const {
    if (LettersAndDigits && ((C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z') || (C >= '0' && C <= '9'))) return true;
    return Marks.find(static_cast<char>(C)) != std::string_view::npos;
  }
};

// A URL's unreserved characters: letters, digits, "-", ".", "_", "~" (a file name in a path).
inline constexpr TPercentSet PercentUnreserved{true, "-._~", false};
// A name in today's Naver addresses (blog id, post number): "~" is escaped too,
// so a blog id can change neither the URL nor a header.
inline constexpr TPercentSet PercentUrlName{true, "-_.", false};
// A form value as Naver's server writes it: ".", "-", "*", "_" kept, blanks as "+".
inline constexpr TPercentSet PercentFormValue{true, ".-*_", true};
// Nothing kept: every byte escaped.
inline constexpr TPercentSet PercentEveryByte{false, "", false};

void AppendPercentEncoded(std::string& Out, std::string_view Bytes, const TPercentSet& Kept);
std::string PercentEncode(std::string_view Bytes, const TPercentSet& Kept);

// For an address written in a multi-byte code page: ASCII bytes stay as they
// are ("%" and reserved marks too), each run of non-ASCII bytes is handed to
// Convert as a whole and every byte Convert gives is escaped, since a trail
// byte of the code page may be an ASCII letter.
std::string PercentEncodeNonAscii(std::string_view Text,
                                  const std::function<std::string(std::string_view)>& Convert);

}  // namespace tavrin
