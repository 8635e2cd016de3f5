// Reads a Markdown folder the way its generator will and says whether it
// builds whole: every post's front matter parses, every picture a post names
// is there to be published, and no two posts claim one page.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tavrin {

struct TMarkdownCheck {
  bool Opened = false;   // a Hugo or Jekyll folder of posts was found
  bool Stopped = false;  // the stop request ended the check early
  bool Jekyll = false;
  int64_t Posts = 0;
  int64_t Pictures = 0;  // local pictures the posts name, found or not
  int64_t Comments = 0;  // comments and replies in the posts' front matter
  int64_t Problems = 0;  // all counted, listed or not
  std::vector<std::string> Issues;  // the first MaxListedIssues

  static constexpr size_t MaxListedIssues = 200;
  bool BuildsWhole() const { return Opened && !Stopped && Problems == 0; }
};

// True when Path is a folder holding content/posts (Hugo) or _posts (Jekyll).
bool IsMarkdownFolder(const std::string& Path);
TMarkdownCheck CheckMarkdownFolder(const std::string& Folder, const std::function<bool()>& Stop = {});
// The check as Korean lines for the user: counts, each issue, the verdict.
std::vector<std::string> MarkdownCheckReport(const TMarkdownCheck& Check);

// The picture addresses a post's Markdown names, as "![..](address)" and as <img src="address">.
std::vector<std::string> MarkdownPictureAddresses(const std::string& Markdown);

}  // namespace tavrin
