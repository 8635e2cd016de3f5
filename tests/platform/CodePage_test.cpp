/*
 * Compares the conversions between CP949 and UTF-8, and the repair of broken UTF-8, with expected
 * bytes. Bad input is treated in two ways: decoding and repair put U+FFFD in its place, while
 * encoding to CP949 passes on unchanged what it cannot convert. CP949 input is written out as
 * bytes or made by a separate encoder, so the tested code does not confirm itself.
 */
#include "platform/CodePage.h"

#include <gtest/gtest.h>

#include <string>

#include "testsites/Cp949Text.h"

namespace tavrin {
namespace {

// U+FFFD, the replacement character, as its three UTF-8 bytes.
const std::string kFFFD = "\xEF\xBF\xBD";

// The other direction, from the stand-ins' own encoder (the system's tables,
// not the reader's), to make CP949 test input.
std::string Utf8ToCp949(const std::string& Text) { return testsites::Utf8ToCp949(Text); }

struct Case {
  const char* name;
  std::string input;
  std::string expected;
};

// A lead byte that forms no pair costs only itself: C7 followed by "A" gives one replacement and
// keeps the "A". A well-formed pair without a character, such as A2 E8, gives one replacement for
// both bytes.
TEST(Cp949ToUtf8, DecodesAndReplacesBadBytes) {
  // Some literals are split after a hex escape, since the escape would otherwise take a following
  // letter such as "A" or "b" as another digit.
  const Case cases[] = {
      {"empty", "", ""},
      {"ascii", "<a href=\"x\">ok</a>\r\n", "<a href=\"x\">ok</a>\r\n"},
      {"hangul", "\xC7\xD1\xB1\xDB", "한글"},
      {"extension of UHC beyond EUC-KR", "\x8C\x63", "똠"},
      {"symbols and hanja", Utf8ToCp949("※漢字"), "※漢字"},
      {"lead byte before ascii", "\xC7" "A", kFFFD + "A"},
      {"bytes that start nothing", "a\x80" "b\xFF" "c", "a" + kFFFD + "b" + kFFFD + "c"},
      {"lead byte at the end", "\xC7\xD1\xB1", "한" + kFFFD},
      // A pair the decoder takes in before it says it has no character for it.
      {"unmapped pair before text", "\xA2\xE8" "AB", kFFFD + "AB"},
      {"unmapped pair at the end", "\xC7\xD1\xA2\xE8", "한" + kFFFD},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Cp949ToUtf8(c.input), c.expected);
  }
}

TEST(Cp949ToUtf8, RoundTripsLongKoreanText) {
  // Long enough to cross the converter's buffer many times, with bad bytes in between.
  std::string utf8, cp949;
  for (int i = 0; i < 5000; ++i) {
    const std::string piece = "블로그 백업 " + std::to_string(i) + " 똠방각하\r\n";
    utf8 += piece;
    cp949 += Utf8ToCp949(piece);
    // True for six pieces (0, 997, 1994, 2991, 3988 and 4985). Each FF stands before the lead byte
    // of the next piece, which must still decode correctly.
    if (i % 997 == 0) {
      utf8 += kFFFD;
      cp949 += '\xFF';
    }
  }
  EXPECT_EQ(Cp949ToUtf8(cp949), utf8);
}

// A cut-off start of a valid character is replaced as a whole: ED 95 before "a" gives one mark.
// Bytes that could not begin any character are replaced singly: 80 may not follow E0, so E0 80 AF
// gives three marks. In the CP949 row, D1 B1 survives because it happens to be a valid two-byte
// character.
TEST(MakeValidUtf8, KeepsWellFormedTextAndReplacesEachBadSequence) {
  const Case cases[] = {
      {"empty", "", ""},
      {"ascii and hangul", "abc 한글 \r\n", "abc 한글 \r\n"},
      {"edges of every length", "\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xED\x9F\xBF\xEE\x80\x80\xF0\x90\x80\x80\xF4\x8F\xBF\xBF",
       "\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xED\x9F\xBF\xEE\x80\x80\xF0\x90\x80\x80\xF4\x8F\xBF\xBF"},
      {"emoji", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
      {"stray continuation", "a\x80" "b", "a" + kFFFD + "b"},
      {"two stray continuations", "\x80\xBF", kFFFD + kFFFD},
      {"cp949 bytes", "\xB0\xA1\xC7\xD1\xB1\xDB", kFFFD + kFFFD + kFFFD + "\xD1\xB1" + kFFFD},
      {"overlong two bytes", "\xC0\xAF\xC1\xBF", kFFFD + kFFFD + kFFFD + kFFFD},
      {"overlong three bytes", "\xE0\x80\xAF", kFFFD + kFFFD + kFFFD},
      {"overlong four bytes", "\xF0\x80\x80\xAF", kFFFD + kFFFD + kFFFD + kFFFD},
      {"surrogate", "\xED\xA0\x80x", kFFFD + kFFFD + kFFFD + "x"},
      {"above U+10FFFF", "\xF4\x90\x80\x80", kFFFD + kFFFD + kFFFD + kFFFD},
      {"lead bytes F5 to FF", "\xF5\xFE\xFF", kFFFD + kFFFD + kFFFD},
      {"truncated three bytes", "\xED\x95" "a", kFFFD + "a"},
      {"truncated four bytes then valid", "\xF0\x9F\x98\xED\x95\x9C", kFFFD + "한"},
      {"truncated at the end", "ok\xEA\xB8", "ok" + kFFFD},
      {"zero byte kept", std::string("a\0b", 3), std::string("a\0b", 3)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(MakeValidUtf8(c.input), c.expected);
  }
}

// The result can mix encodings: an emoji keeps its four UTF-8 bytes and the 가 after it becomes B0
// A1. Stray and cut-off bytes pass through too, without a replacement mark.
TEST(Utf8ToCp949Bytes, EncodesWhatCp949HoldsAndKeepsTheRestAsItWas) {
  const Case cases[] = {
      {"empty", "", ""},
      {"ascii", "/a b?c=1&d=%41", "/a b?c=1&d=%41"},
      {"hangul", "한글", "\xC7\xD1\xB1\xDB"},
      {"extension of UHC beyond EUC-KR", "똠", "\x8C\x63"},
      {"emoji keeps its UTF-8", "a\xF0\x9F\x98\x80가", "a\xF0\x9F\x98\x80\xB0\xA1"},
      {"two unencodable in a row", "\xF0\x9F\x98\x80\xE4\xB8\x82€", "\xF0\x9F\x98\x80\xE4\xB8\x82\xA2\xE6"},
      {"stray byte kept", "a\x80가", "a\x80\xB0\xA1"},
      {"cut off at the end", "가\xEA\xB8", "\xB0\xA1\xEA\xB8"},
      {"long text past one buffer", std::string(3000, 'x') + std::string("한글") + std::string(3000, 'y'),
       std::string(3000, 'x') + "\xC7\xD1\xB1\xDB" + std::string(3000, 'y')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Utf8ToCp949Bytes(c.input), c.expected);
  }
  // Every decodable Hangul syllable goes there and back.
  std::string syllables;
  // Takes every 97th syllable, 116 in all, and builds its UTF-8 by hand; U+AC00 becomes EA B0 80.
  for (char32_t c = 0xAC00; c <= 0xD7A3; c += 97)
    syllables += {static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
                  static_cast<char>(0x80 | (c & 0x3F))};
  EXPECT_EQ(Cp949ToUtf8(Utf8ToCp949Bytes(syllables)), syllables);
}

}  // namespace
}  // namespace tavrin
