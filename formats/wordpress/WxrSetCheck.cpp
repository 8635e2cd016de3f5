/*
 * Checks the parts of one split export as a set: each part goes through CheckWxrFile, its counts
 * and issues are added to one result, and then comes what only shows across parts. Callbacks
 * passed to each run note post numbers, titles with dates, attachment addresses, terms and marks
 * in containers that live for the whole call. After the loop these reveal missing parts and gaps
 * in the post numbers. Paths must be in part order, as FindWxrParts returns them, because the
 * search for missing parts and the test of the last mark go by their position.
 */
#include "formats/wordpress/WxrSetCheck.h"


#include <algorithm>
#include <charconv>
#include <filesystem>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "formats/wordpress/WxrCheck.h"
#include "formats/wordpress/WxrPartNames.h"
#include "support/FormatText.h"
#include "platform/Utf8Path.h"

namespace tavrin {

namespace {

constexpr size_t ListedMissing = 10;

std::string FileName(const std::string& Path) { return Utf8Text(Utf8Path(Path).filename()); }

// None unless the whole text is a number; a post with such an id takes no part in the duplicate
// and gap checks by number.
std::optional<int64_t> Number(std::string_view Text) {
  int64_t number = 0;
  const auto [end, ec] = std::from_chars(Text.data(), Text.data() + Text.size(), number);
  return ec == std::errc() && end == Text.data() + Text.size() ? std::optional<int64_t>(number) : std::nullopt;
}

// The counters take every issue, the list only the first MaxListedIssues, as in a single file's
// check.
void AddIssue(TBackupCheck& Check, TBackupCheckIssue Issue) {
  (Issue.Warning ? Check.Warnings : Check.Problems) += 1;
  if (Check.Issues.size() < TBackupCheck::MaxListedIssues) Check.Issues.push_back(std::move(Issue));
}

void AddProblem(TBackupCheck& Check, std::string Text) {
  TBackupCheckIssue issue;
  issue.Text = std::move(Text);
  AddIssue(Check, std::move(issue));
}

// The numbers as "3, 4, 7, …", the first ListedMissing of them.
std::string Listed(const std::vector<int64_t>& Numbers) {
  std::string text;
  for (size_t i = 0; i < Numbers.size() && i < ListedMissing; ++i) text += (i == 0 ? "" : ", ") + std::to_string(Numbers[i]);
  return Numbers.size() > ListedMissing ? text + ", …" : text;
}

}  // namespace

TBackupCheck CheckWxrParts(const std::vector<std::string>& Paths, const std::function<bool()>& Stop) {
  TBackupCheck set;
  set.Opened = true;
  set.Parts = static_cast<int64_t>(Paths.size());
  std::unordered_map<int64_t, size_t> postParts;  // post number to the part that holds it
  std::unordered_map<std::string, size_t> titleDates;
  std::unordered_set<std::string> attachmentUrls;
  // A term each part defines for its own posts is one term of the set.
  std::unordered_set<std::string> categories, tags;
  std::optional<int> markedCount;
  // Numbers of posts the run could not write, as the parts say.
  std::vector<std::pair<int, int>> leftOut;
  size_t markedPart = 0;
  for (size_t part = 0; part < Paths.size(); ++part) {
    const std::string name = FileName(Paths[part]);
    // Made anew for each part: the callbacks hold name and part by reference and are called only
    // while CheckWxrFile runs in this turn.
    TWxrFileWatch watch;
    watch.Item = [&](const TWxrItemSeen& Item) {
      if (Item.Type == "attachment") {
        if (!attachmentUrls.emplace(Item.AttachmentUrl).second)
          AddProblem(set, name + ": 같은 첨부 파일이 앞 부분에도 있습니다: " + std::string(Item.AttachmentUrl));
        return;
      }
      TBackupCheckIssue inPost;
      inPost.InPost = true;
      inPost.PostId = std::string(Item.PostId);
      inPost.PostTitle = std::string(Item.Title);
      if (const auto id = Number(Item.PostId)) {
        // emplace leaves an existing entry alone, so at->second stays the part that had the number
        // first, and a third copy is reported against that one too.
        const auto [at, fresh] = postParts.emplace(*id, part);
        if (!fresh && at->second != part) {
          TBackupCheckIssue issue = inPost;
          issue.Text = name + ": 같은 번호의 글이 " + FileName(Paths[at->second]) + " 에도 있습니다: 두 번 가져옵니다";
          AddIssue(set, std::move(issue));
        }
      }
      // Within one part the part's own check says it.
      const auto [at, fresh] = titleDates.emplace(std::string(Item.Title) + '\n' + std::string(Item.Date), part);
      if (!fresh && at->second != part) {
        TBackupCheckIssue issue = inPost;
        issue.Text = name + ": 제목과 시각이 같은 글이 " + FileName(Paths[at->second]) +
                     " 에 있습니다: 워드프레스는 이 글을 이미 있는 글로 보고 건너뜁니다";
        AddIssue(set, std::move(issue));
      }
    };
    watch.Term = [&](bool Category, std::string_view Slug) { (Category ? categories : tags).emplace(Slug); };
    watch.Comment = [&](std::string_view Text) {
      // If several parts carry the mark, the last one read counts.
      if (const auto count = ReadWxrLastPartMark(Text)) {
        markedCount = count;
        markedPart = part;
      }
      if (const auto range = ReadWxrLeftOutMark(Text)) leftOut.push_back(*range);
    };
    const TBackupCheck check = CheckWxrFile(Paths[part], Stop, watch);
    // The remaining parts are still checked. This part's posts never reach postParts, so their
    // numbers can also show up as a gap below.
    if (!check.Opened) {
      set.Opened = false;
      AddProblem(set, "파일을 읽을 수 없습니다: " + Paths[part]);
      continue;
    }
    set.Posts += check.Posts;
    set.Attachments += check.Attachments;
    int64_t listedProblems = 0;
    for (auto issue : check.Issues) {
      listedProblems += issue.Warning ? 0 : 1;
      issue.Text = name + ": " + issue.Text;
      AddIssue(set, std::move(issue));
    }
    // The part's issues left unlisted still count.
    const int64_t listedWarnings = static_cast<int64_t>(check.Issues.size()) - listedProblems;
    // AddIssue has already counted the listed ones. If a part lists 50 of its 80 problems, this
    // adds the other 30.
    set.Problems += std::max<int64_t>(check.Problems - listedProblems, 0);
    set.Warnings += std::max<int64_t>(check.Warnings - listedWarnings, 0);
    // Returns before the checks of the whole set, which would take the parts not yet read for
    // missing ones.
    if (check.Stopped) {
      set.Stopped = true;
      return set;
    }
  }

  set.Categories = static_cast<int64_t>(categories.size());
  set.Tags = static_cast<int64_t>(tags.size());

  // The parts by their numbers: none left out before the one marked last.
  std::vector<int64_t> missingParts;
  int expected = 1;
  std::string whole;
  for (const auto& path : Paths) {
    const auto part = ParseWxrPartPath(path);
    if (!part) continue;
    whole = part->WholePath;
    // For parts 1, 2 and 5 expected stands at 3 when 5 comes, so 3 and 4 are noted and it moves on
    // to 6.
    for (; expected < part->Number; ++expected) missingParts.push_back(expected);
    expected = part->Number + 1;
  }
  if (!markedCount)
    AddProblem(set, "마지막 부분이 없습니다: 뒤쪽 부분 파일이 빠졌습니다 (" + std::to_string(Paths.size()) + "개까지 있습니다)");
  else if (markedPart + 1 != Paths.size())
    AddProblem(set, FileName(Paths[markedPart]) + " 가 마지막 부분인데 그 뒤에 부분 파일이 더 있습니다");
  // Covers the end of the set: with 6 expected and a mark of 7, parts 6 and 7 are missing. Without
  // a mark the count is unknown and nothing is added.
  for (int number = expected; markedCount && number <= *markedCount; ++number) missingParts.push_back(number);
  if (!missingParts.empty())
    AddProblem(set, FormatText("부분 파일이 빠졌습니다: %s 번째 (%s 부터 차례로 모두 있어야 합니다)",
                               {Listed(missingParts), whole.empty() ? std::string() : FileName(WxrPartPath(whole, 1))}));

  // The posts are numbered from 1 in the order written: a number left out is
  // a post left out, unless a part says the run could not write it.
  std::vector<std::pair<int64_t, int64_t>> ranges;
  ranges.reserve(postParts.size() + leftOut.size());
  for (const auto& [id, part] : postParts) ranges.emplace_back(id, id);
  for (const auto& [first, last] : leftOut) ranges.emplace_back(first, last);
  // postParts has no order of its own, and the walk below needs the ranges by their first number.
  std::sort(ranges.begin(), ranges.end());
  std::vector<int64_t> missingPosts;
  int64_t next = 1;
  // With posts 1, 2 and 6 and a left-out range 4 to 5, next reaches 3, notes it as missing, passes
  // over 4 and 5 and ends at 7. Posts missing after the highest known number leave no gap and are
  // not seen here.
  for (const auto& [first, last] : ranges) {
    // Stops at one more than ListedMissing, enough for Listed to add its "…", so a huge jump in
    // the numbers does not fill memory.
    for (; next < first && missingPosts.size() <= ListedMissing; ++next) missingPosts.push_back(next);
    // max keeps next from going back when a range lies inside one already passed.
    next = std::max(next, last + 1);
  }
  if (!missingPosts.empty())
    AddProblem(set, "어느 부분에도 없는 글이 있습니다 (wp:post_id " + Listed(missingPosts) + ")");
  return set;
}

}  // namespace tavrin
