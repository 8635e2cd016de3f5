/*
 * Reads an exported Hugo or Jekyll folder and reports what a site generator would lose or refuse
 * in it. The layout is settled first, because the name walk and the post list both depend on it.
 * File names are then checked over the whole tree, and after that each post is loaded, its front
 * matter parsed and its slug and local pictures tested. Findings gather in one TMarkdownCheck,
 * which the report function later turns into lines of text. A bad post adds a problem and the run
 * goes on.
 */
#include "formats/markdown/MarkdownCheck.h"

#include <algorithm>
#include <filesystem>
#include <unordered_map>

#include "formats/markdown/MarkdownFrontMatter.h"
#include "formats/markdown/TemplateText.h"
#include "support/AsciiText.h"
#include "support/SafeFileName.h"
#include "platform/FileStream.h"
#include "support/FormatText.h"
#include "support/PercentDecode.h"
#include "support/FormatThousands.h"
#include "platform/Utf8Path.h"

namespace tavrin {

namespace fs = std::filesystem;

namespace {

// The count grows even when the list is full, so the report can tell how many problems were left
// out.
void AddProblem(TMarkdownCheck& Check, std::string Text) {
  ++Check.Problems;
  if (Check.Issues.size() < TMarkdownCheck::MaxListedIssues) Check.Issues.push_back(std::move(Text));
}

// Addresses that name another host or carry their own data have no file in the folder to look for.
bool IsRemote(std::string_view Address) {
  return Address.find("://") != std::string_view::npos || Address.starts_with("//") || Address.starts_with("data:");
}

// Every post file, in name order so the report reads the same each time.
std::vector<fs::path> PostFiles(const fs::path& Folder, bool Jekyll) {
  std::vector<fs::path> files;
  std::error_code ec;
  const fs::path posts = Jekyll ? Folder / "_posts" : Folder / "content" / "posts";
  // The error code forms end the loop instead of throwing, so a folder that can't be opened gives
  // an empty list.
  for (fs::directory_iterator it(posts, ec), end; !ec && it != end; it.increment(ec)) {
    if (Jekyll && it->is_regular_file() && it->path().extension() == ".md") files.push_back(it->path());
    // Added without testing that index.md exists; the load in CheckMarkdownFolder is where a
    // missing one would show.
    if (!Jekyll && it->is_directory()) files.push_back(it->path() / "index.md");
  }
  // Directory order is unspecified. The sort also settles which of two posts with the same slug
  // counts as the first.
  std::sort(files.begin(), files.end());
  return files;
}

// Extensions a generator reads as a page, a template or data: a file beside a
// post with one of them would be published as a page of its own.
bool IsPageExtension(std::string_view Extension) {
  static constexpr std::string_view Pages[] = {".md", ".html", ".htm", ".markdown", ".liquid", ".xml",
                                               ".json", ".yml", ".yaml", ".toml", ".js", ".css"};
  // Extension keeps its dot and may be in any case: ".MD" matches ".md".
  for (const auto page : Pages)
    if (LowerAscii(Extension) == page) return true;
  return false;
}

// Names no system of the users may refuse, and nothing but pictures beside the posts.
void CheckNames(TMarkdownCheck& Check, const fs::path& Root) {
  std::error_code ec;
  const fs::path pictures = Check.Jekyll ? Root / "assets" / "posts" : Root / "content" / "posts";
  for (fs::recursive_directory_iterator it(Root, fs::directory_options::skip_permission_denied, ec), end;
       !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    const std::string relative = fs::relative(it->path(), Root, ec).generic_string();
    if (!IsSafeFileName(name))
      AddProblem(Check, FormatText("%s: Windows 나 다른 시스템이 받지 않는 이름입니다 (예약된 이름, 쓸 수 없는 글자, %d바이트 넘는 길이)",
                                   {relative, static_cast<int>(MaxFileNameBytes)}));
    const bool besidePost = it->path().parent_path().parent_path() == pictures;
    if (besidePost && it->is_regular_file(ec) && name != "index.md" && IsPageExtension(it->path().extension().string()))
      AddProblem(Check, relative + ": 글 옆에 페이지로 읽힐 파일이 있습니다");
  }
}

}  // namespace

// Two passes, so Markdown pictures come before img tags whatever their order in the text. Repeated
// addresses are kept, and each is returned as written, still percent-encoded.
std::vector<std::string> MarkdownPictureAddresses(const std::string& Markdown) {
  std::vector<std::string> addresses;
  for (size_t at = Markdown.find("!["); at != std::string::npos; at = Markdown.find("![", at + 2)) {
    if (at > 0 && Markdown[at - 1] == '\\') continue;
    // Walks the alt text to its closing bracket, stepping over escaped characters. In
    // ![a\]b](p.png) i goes 2, 3, 5, 6, so the bracket at 4 is skipped and the address starts at
    // 8.
    size_t i = at + 2;
    while (i < Markdown.size() && Markdown[i] != ']') i += Markdown[i] == '\\' ? 2u : 1u;
    // A backslash at the very end can carry i past the size, which this bound also covers.
    if (i + 1 >= Markdown.size() || Markdown[i + 1] != '(') continue;
    const size_t end = Markdown.find(')', i + 2);
    // With no closing parenthesis from here on, no later picture can be complete either.
    if (end == std::string::npos) break;
    addresses.push_back(Markdown.substr(i + 2, end - i - 2));
  }
  constexpr std::string_view ImgStart = "<img src=\"";
  for (size_t at = Markdown.find(ImgStart); at != std::string::npos; at = Markdown.find(ImgStart, at + 1)) {
    const size_t start = at + ImgStart.size();
    const size_t end = Markdown.find('"', start);
    if (end == std::string::npos) break;
    addresses.push_back(Markdown.substr(start, end - start));
  }
  return addresses;
}

bool IsMarkdownFolder(const std::string& Path) {
  std::error_code ec;
  return fs::is_directory(Utf8Path(Path) / "content" / "posts", ec) || fs::is_directory(Utf8Path(Path) / "_posts", ec);
}

// Stop may be empty; otherwise it is asked before each post, and a stopped check keeps what it has
// counted so far.
TMarkdownCheck CheckMarkdownFolder(const std::string& Folder, const std::function<bool()>& Stop) {
  TMarkdownCheck check;
  const fs::path root = Utf8Path(Folder);
  std::error_code ec;
  // Hugo wins when both layouts are present. CheckNames and PostFiles read this choice, so it must
  // be set before them.
  check.Jekyll = !fs::is_directory(root / "content" / "posts", ec) && fs::is_directory(root / "_posts", ec);
  check.Opened = IsMarkdownFolder(Folder);
  if (!check.Opened) return check;
  CheckNames(check, root);
  std::unordered_map<std::string, std::string> slugs;  // page address to the post that took it
  for (const fs::path& file : PostFiles(root, check.Jekyll)) {
    if (Stop && Stop()) {
      check.Stopped = true;
      return check;
    }
    // Counted before the load, so posts that can't be read or parsed are in the total too.
    ++check.Posts;
    const std::string name = Utf8Text(fs::relative(file, root, ec));
    std::string text;
    try {
      text = LoadFileBytes(Utf8Text(file));
    } catch (const std::exception&) {
      AddProblem(check, name + ": 글 파일을 읽을 수 없습니다");
      continue;
    }
    TFrontMatter matter;
    size_t body = 0;
    std::string error;
    if (!ReadFrontMatter(text, matter, body, error)) {
      AddProblem(check, name + ": " + error);
      // Without front matter there is no slug or body offset to test, so the rest of the post is
      // skipped.
      continue;
    }
    // A comment with three replies adds four.
    for (const auto& comment : matter.Comments) check.Comments += 1 + static_cast<int64_t>(comment.Replies.size());
    for (const auto& problem : matter.CommentProblems) AddProblem(check, name + ": " + problem);
    if (const std::string bad = YamlForbiddenCharacter(text.substr(0, body)); !bad.empty())
      AddProblem(check, FormatText("%s: 머리말에 YAML 이 받지 않는 글자가 있습니다 (%s)", {name, bad}));
    if (matter.Slug.size() > MaxSlugBytes)
      AddProblem(check, FormatText("%s: 주소(slug)가 %d바이트보다 깁니다", {name, static_cast<int>(MaxSlugBytes)}));
    // Two slugs the generators make one address of are one page.
    const std::string page = SlugOfTitle(matter.Slug).empty() ? matter.Slug : SlugOfTitle(matter.Slug);
    // emplace leaves an existing entry alone, so a third post with the same page address is also
    // reported against the first.
    const auto [taken, fresh] = slugs.emplace(page, name);
    if (!fresh) AddProblem(check, FormatText("%s: 주소(slug) \"%s\" 를 %s 도 씁니다", {name, matter.Slug, taken->second}));
    if (HoldsTemplateText(std::string_view(text).substr(body)))
      AddProblem(check, name + ": 본문에 Liquid 나 Hugo 가 실행할 {{, {% 가 있습니다");
    for (const std::string& address : MarkdownPictureAddresses(text.substr(body))) {
      if (IsRemote(address)) continue;
      ++check.Pictures;
      // Files on disk carry the decoded name: my%20cat.png is looked up as "my cat.png". The
      // leading slash is cut before joining, since joining an absolute path would replace root.
      const std::string path = PercentDecode(address, false);
      // Hugo publishes a bundle's files beside its page; Jekyll the site's own folders.
      const fs::path picture = path.starts_with("/") ? root / Utf8Path(path.substr(1)) : file.parent_path() / Utf8Path(path);
      const bool inside = check.Jekyll ? path.starts_with("/assets/") : !path.starts_with("/") && path.find("..") == std::string::npos;
      if (!inside || !fs::is_regular_file(picture, ec)) AddProblem(check, name + ": 그림이 없습니다: " + address);
    }
  }
  return check;
}

std::vector<std::string> MarkdownCheckReport(const TMarkdownCheck& Check) {
  std::vector<std::string> lines;
  if (!Check.Opened) {
    lines.push_back("검사 결과: Markdown 폴더가 아닙니다 (content/posts 나 _posts 가 없습니다).");
    return lines;
  }
  lines.push_back(FormatText("Markdown 폴더 검사 (%s): 글 %s개, 그림 %s개",
                             {Check.Jekyll ? "Jekyll" : "Hugo", FormatThousands(Check.Posts), FormatThousands(Check.Pictures)}));
  // Joins the summary line rather than adding one, and only when there are comments.
  if (Check.Comments > 0) lines.back() += FormatText(", 댓글 %s개", {FormatThousands(Check.Comments)});
  for (const auto& issue : Check.Issues) lines.push_back("문제: " + issue);
  // With 12 problems and 10 listed, this line says 2 more.
  if (Check.Problems > static_cast<int64_t>(Check.Issues.size()))
    lines.push_back(FormatText("그 밖에 %s건은 적지 않았습니다.",
                               {FormatThousands(Check.Problems - static_cast<int64_t>(Check.Issues.size()))}));
  // Tested before the problem count, because a stopped run with no problems has not seen every
  // post and can't be called complete.
  if (Check.Stopped) {
    lines.push_back("검사를 중지했습니다.");
  } else if (Check.Problems == 0) {
    lines.push_back("검사 결과: 사이트로 모두 만들 수 있습니다.");
  } else {
    lines.push_back(FormatText("검사 결과: 사이트를 만들면 잃는 것이 있습니다. 문제 %s건.", {FormatThousands(Check.Problems)}));
  }
  return lines;
}

}  // namespace tavrin
