// The look a post keeps out of a style attribute, which is hostile input: only
// alignment, colour, highlight and size pass, each in one checked form.
#include "support/KeptStyle.h"

#include <gtest/gtest.h>

#include <string>

namespace tavrin {
namespace {

// Text() writes what was kept in its own order and form, whatever the input's order, blanks or
// letter case. In the first row font-size comes in first and goes out last, and #F00 becomes
// #ff0000 by doubling each digit.
TEST(KeptStyle, OnlyCheckedAlignmentColourHighlightAndSizePass) {
  struct Case {
    const char* Label;
    // Want is the whole output, so a row fails on a property too many as well as on one missing.
    // An empty Want means that nothing was kept.
    std::string Style, Want;
  };
  // The parts of rgb() are decimal even with a leading zero: 031 is 31, hex 1f, where an octal
  // reading would give 25, hex 19.
  const Case cases[] = {
      {"each kept property, in a fixed order", "font-size: 19px; background-color:#FFEF00; color:#F00; text-align: CENTER",
       "text-align:center;color:#ff0000;background-color:#ffef00;font-size:19px"},
      {"rgb() with SmartEditor 3's leading zeros", "color:rgb(031,031,031);", "color:#1f1f1f"},
      {"rgb() with blanks", "background-color: rgb( 79 , 79 , 79 )", "background-color:#4f4f4f"},
      {"a common colour name", "color: Navy", "color:#000080"},
      {"black text and a white highlight are the editors' defaults", "color:#000000;background-color:white", ""},
      {"left is how text runs anyway", "text-align:left", ""},
      {"sizes in pt, em and %", "font-size:10.5pt", "font-size:10.5pt"},
      {"a size in em", "font-size:1.25em", "font-size:1.25em"},
      {"a size in %", "font-size:150%", "font-size:150%"},
      {"an empty value, as the editors write for none", "color: ;background-color:;", ""},
      {"a later value of a property wins", "color:red;color:blue", "color:#0000ff"},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadKeptStyle(c.Style).Text(), c.Want) << c.Label;
}

// A value must match its form to the end or the declaration goes; nothing is repaired. So #ff0000
// passes, but #ff0000 !important gives no colour at all.
TEST(KeptStyle, NothingElseOfAHostileStylePasses) {
  struct Case {
    const char* Label;
    std::string Style, Want;
  };
  // Declarations are judged one by one, split at the semicolon: a dropped margin or padding does
  // not take the colour between them along. The number limits show beside the first test's rows:
  // 19px and 1.25em pass there, 1000px and 0.1em do not here, and 300 is more than an rgb() part
  // can hold.
  const Case cases[] = {
      {"pictures, scripts and placement go", "background:url(javascript:alert(1));behavior:url(x.htc);position:fixed;"
                                             "top:0;width:100%;z-index:9;color:expression(alert(1))", ""},
      {"what follows a declaration is not carried along", "color:#ff0000;}</style><script>x</script>", "color:#ff0000"},
      {"a colour that closes the attribute", "color:#ff0000\" onmouseover=\"x", ""},
      {"a colour with !important", "color:#ff0000 !important", ""},
      {"an rgb() part out of range or missing", "color:rgb(300,0,0);background-color:rgb(1,2)", ""},
      {"rgb() with a trailing part", "color:rgb(1,2,3,4)", ""},
      {"an unknown name", "color:burlywood", ""},
      {"a hex colour of the wrong length or digits", "color:#ff00;background-color:#gg0000", ""},
      {"a size past the sane range", "font-size:1000px", ""},
      {"a size below it", "font-size:0.1em", ""},
      {"a size without a unit", "font-size:12", ""},
      {"a size in an unknown unit", "font-size:12vw", ""},
      {"a size with an expression", "font-size:calc(100px*100)", ""},
      {"an alignment that is no alignment", "text-align:-webkit-center", ""},
      {"a kept property next to dropped ones", "margin:0;color:#00f;padding:9px", "color:#0000ff"},
      {"a declaration without a colon", "color", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadKeptStyle(c.Style).Text(), c.Want) << c.Label;
}

}  // namespace
}  // namespace tavrin
