// What reading a backup file back as its importer will found: counts, the
// issues in file order, and the verdict. The Tattertools and the WordPress
// checks both report this way.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "formats/BackupOutput.h"

namespace tavrin {

struct TBackupCheckIssue {
  bool Warning = false;  // the post comes in, changed; a problem means something is lost
  bool InPost = false;   // PostId and PostTitle name the post
  std::string PostId;
  std::string PostTitle;  // shortened for the report
  std::string Text;
};

struct TBackupCheck {
  bool Opened = false;   // the file could be read
  bool Stopped = false;  // the stop request ended the check early
  int64_t Parts = 0;     // files of one export in parts checked together; 0 for one file
  int64_t Posts = 0;
  int64_t Categories = 0;
  int64_t Tags = 0;
  int64_t Attachments = 0;
  int64_t Comments = 0;  // comments and replies
  int64_t Problems = 0;  // all counted, listed or not
  int64_t Warnings = 0;
  std::vector<TBackupCheckIssue> Issues;  // the first MaxListedIssues, in file order

  static constexpr size_t MaxListedIssues = 200;
  bool ImportsWhole() const { return Opened && !Stopped && Problems == 0; }
};

// The check as an output's verdict: the report's lines and what would be lost.
TOutputCheck OutputCheckOf(const TBackupCheck& Check);

// The check as Korean lines for the user: counts, each issue, the verdict.
std::vector<std::string> BackupCheckReport(const TBackupCheck& Check);

}  // namespace tavrin
