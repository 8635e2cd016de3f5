// The YAML front matter of a Markdown post, as both generators read it: written
// in one fixed form, and read back in that form by the folder's check.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "support/PostComment.h"
#include "support/PostTime.h"

namespace tavrin {

struct TFrontMatter {
  std::string Title;
  std::string Date;  // "2024-03-02T10:30:00+09:00"
  std::string Slug;
  std::vector<std::string> Categories;
  std::vector<std::string> Tags;
  std::string OriginalUrl;
  bool Jekyll = false;  // adds the layout and turns Liquid off
  // Who may read it on its blog ("public" is not written): a non-public post
  // is a draft, which neither generator publishes ("draft: true" for Hugo,
  // "published: false" for Jekyll, which has no draft key).
  std::string Visibility = "public";
  // The readers' comments under the post: "comments", a list of maps (author,
  // url when there is one, date, content as the safe HTML fragment, owner,
  // replies: a list of the same maps one level deep), which the layouts show.
  std::vector<TPostComment> Comments = {};
  // Read back: what a comment lacks that an importer or a layout needs (its
  // text, its time), one line each.
  std::vector<std::string> CommentProblems = {};
};

// Between "---" lines, ending with a line end.
std::string WriteFrontMatter(const TFrontMatter& Matter);
// Reads front matter as WriteFrontMatter writes it; Body is set to where the
// post's text starts. False, with Error, when it does not parse.
bool ReadFrontMatter(std::string_view Text, TFrontMatter& Matter, size_t& Body, std::string& Error);

// A slug's most bytes: its page's folder name stays well within a file name.
constexpr size_t MaxSlugBytes = 200;

// A YAML double-quoted scalar: '"' and '\' escaped; what YAML forbids in a
// document (control characters, U+0080 to U+009F, U+FFFE, U+FFFF, bytes that
// are no UTF-8) and its line breaks U+2028 and U+2029 dropped, since either
// generator refuses or drops a front matter holding them.
std::string YamlQuoted(std::string_view Text);
// The first character of Text YAML forbids (as YamlQuoted drops), as
// "U+0085"; empty when there is none.
std::string YamlForbiddenCharacter(std::string_view Text);
// A post's address from its title, the same page in Hugo and in Jekyll: ASCII
// letters (lower case, full-width ones too) and digits, "_", Hangul (its
// conjoining letters composed), CJK ideographs and kana stay; blanks and "-"
// become one "-"; symbols, emoji and punctuation go, because Hugo drops them
// and Jekyll makes them "-" (titles apart only by them would share a page).
// At most MaxSlugBytes; empty when nothing is left.
std::string SlugOfTitle(std::string_view Title);
// The moment on the post's own clock with its offset ("+09:00").
std::string PostDateText(const TPostTime& Time);

}  // namespace tavrin
