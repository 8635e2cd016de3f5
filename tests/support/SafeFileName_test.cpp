// The one rule for names on disk: what Windows refuses is made safe the same
// way on every system, lengths stay within a file name, and the ASCII form
// holds nothing a shell or a URL would need escaped.
#include "support/SafeFileName.h"

#include <gtest/gtest.h>

#include <string>

namespace tavrin {
namespace {

struct NameCase {
  const char* Name;
  bool Reserved;
  bool Safe;
  const char* Made;       // SafeFileName
  const char* MadeAscii;  // AsciiFileName
};

const NameCase NameCases[] = {
    {"naver-now_myblog.xml", false, true, "naver-now_myblog.xml", "naver-now_myblog.xml"},
    {"CON", true, false, "CON_", "CON_"},
    {"con.txt", true, false, "con_.txt", "con_.txt"},
    {"Nul.tar.gz", true, false, "Nul_.tar.gz", "Nul_.tar.gz"},
    {"COM1", true, false, "COM1_", "COM1_"},
    {"lpt9.md", true, false, "lpt9_.md", "lpt9_.md"},
    {"AUX .txt", true, false, "AUX _.txt", "AUX_.txt"},
    {"COM0", false, true, "COM0", "COM0"},
    {"console", false, true, "console", "console"},
    {"LPT10", false, true, "LPT10", "LPT10"},
    {"a<b>c:d\"e/f\\g|h?i*j", false, false, "a_b_c_d_e_f_g_h_i_j", "a_b_c_d_e_f_g_h_i_j"},
    {"줄\n바꿈\x01", false, false, "줄_바꿈_", "_____"},
    {"끝.", false, false, "끝_", "__"},
    {"끝 ", false, false, "끝_", "__"},
    {".", false, false, "_", "_"},
    {"..", false, false, "._", "._"},
    {"", false, false, "_", "_"},
    {"네이버블로그_id", false, true, "네이버블로그_id", "_______id"},
    {"my blog(1)", false, true, "my blog(1)", "my_blog_1_"},
};

TEST(SafeFileName, RefusedNamesAreMadeSafeAlike) {
  for (const auto& c : NameCases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(IsReservedFileName(c.Name), c.Reserved);
    EXPECT_EQ(IsSafeFileName(c.Name), c.Safe);
    EXPECT_EQ(SafeFileName(c.Name), c.Made);
    EXPECT_EQ(AsciiFileName(c.Name), c.MadeAscii);
    EXPECT_TRUE(IsSafeFileName(SafeFileName(c.Name)));
    EXPECT_TRUE(IsSafeFileName(AsciiFileName(c.Name)));
  }
}

TEST(SafeFileName, LongNamesAreCutAtACharacterKeepingTheirExtension) {
  std::string korean;
  for (int i = 0; i < 100; ++i) korean += "가";  // 300 bytes
  EXPECT_FALSE(IsSafeFileName(korean));
  const std::string cut = SafeFileName(korean + ".jpg");
  EXPECT_LE(cut.size(), MaxFileNameBytes);
  EXPECT_TRUE(cut.ends_with("가.jpg")) << cut;
  EXPECT_EQ((cut.size() - 4) % 3, 0u);  // whole letters only
  EXPECT_TRUE(IsSafeFileName(cut));
  EXPECT_EQ(SafeFileName(korean, 10), "가가가");
  // A cut that ends in a blank or a dot is still no name Windows changes.
  EXPECT_EQ(SafeFileName("abc.....................", 5), "abc._");
  EXPECT_EQ(CutUtf8("가나다", 7), "가나");
  EXPECT_EQ(CutUtf8("가나다", 9), "가나다");
  EXPECT_EQ(std::string(255, 'a').size(), SafeFileName(std::string(300, 'a')).size());
}

}  // namespace
}  // namespace tavrin
