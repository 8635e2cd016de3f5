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

// A YAML double-quoted scalar: '"' and '\' escaped, control characters dropped.
std::string YamlQuoted(std::string_view Text);
// A post's address from its title: blanks and "/" become "-", punctuation goes,
// Korean and other letters stay, ASCII letters lower case. Empty when nothing is left.
std::string SlugOfTitle(std::string_view Title);
// The moment on the post's own clock with its offset ("+09:00").
std::string PostDateText(const TPostTime& Time);

}  // namespace tavrin
