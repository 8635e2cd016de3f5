/*
 * Turns the counts and issues of a finished check into Korean report lines, and into the smaller
 * result an output hands back. The second form contains the first, so both always carry the same
 * text.
 */
#include "formats/BackupCheck.h"

#include <algorithm>

#include "support/FormatText.h"
#include "support/FormatThousands.h"

namespace tavrin {

std::vector<std::string> BackupCheckReport(const TBackupCheck& Check) {
  std::vector<std::string> lines;
  std::string counts = FormatText("글 %s개, 분류 %s개, 태그 %s개, 첨부 파일 %s개",
                                        {FormatThousands(Check.Posts), FormatThousands(Check.Categories),
                                         FormatThousands(Check.Tags), FormatThousands(Check.Attachments)});
  if (Check.Comments > 0) counts += FormatText(", 댓글 %s개", {FormatThousands(Check.Comments)});
  // Parts is 0 for a single file, and the file count is then left out of the line.
  lines.push_back(Check.Parts > 0 ? FormatText("백업파일 검사: 파일 %s개, %s", {FormatThousands(Check.Parts), counts})
                                  : "백업파일 검사: " + counts);
  for (const auto& issue : Check.Issues) {
    const char* kind = issue.Warning ? "경고" : "문제";
    if (issue.InPost)
      lines.push_back(FormatText("%s: 글 %s \"%s\": %s", {kind, issue.PostId, issue.PostTitle, issue.Text}));
    else
      lines.push_back(FormatText("%s: %s", {kind, issue.Text}));
  }
  // Problems and Warnings count everything found, while Issues is capped: 230 found with 200
  // listed reports 30 more, and equal numbers add no line.
  const int64_t listed = static_cast<int64_t>(Check.Issues.size());
  if (Check.Problems + Check.Warnings > listed)
    lines.push_back(FormatText("그 밖에 %s건은 적지 않았습니다.", {FormatThousands(Check.Problems + Check.Warnings - listed)}));
  // Stopped is tested first because ImportsWhole is also false for a stopped check, which would
  // otherwise be reported as losing something.
  if (Check.Stopped)
    lines.push_back("검사를 중지했습니다.");
  else if (Check.ImportsWhole())
    lines.push_back(Check.Warnings == 0
                        ? std::string("검사 결과: 모두 가져올 수 있습니다.")
                        : FormatText("검사 결과: 모두 가져올 수 있습니다. 경고 %s건.", {FormatThousands(Check.Warnings)}));
  else
    lines.push_back(FormatText("검사 결과: 가져오면 잃는 것이 있습니다. 문제 %s건, 경고 %s건.",
                               {FormatThousands(Check.Problems), FormatThousands(Check.Warnings)}));
  return lines;
}

// Problems is raised to at least 1 when the file was not opened, so a count of 0 there cannot pass
// for a whole import.
TOutputCheck OutputCheckOf(const TBackupCheck& Check) {
  TOutputCheck result;
  result.Lines = BackupCheckReport(Check);
  result.Stopped = Check.Stopped;
  // A file that cannot be read back loses everything.
  result.Problems = Check.Opened ? Check.Problems : std::max<int64_t>(Check.Problems, 1);
  return result;
}

}  // namespace tavrin
