// What both front ends do to go from the user's choices to a running backup
// job and from its end to what is said after: the pictures' address of a
// WordPress export and its warnings, what a stop does with its file, the
// question before a larger backup is replaced, and the import steps. Only
// the questions a window asks are the front end's own (the hooks below).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "backup/BackupJob.h"
#include "backup/JobLine.h"
#include "backup/JobReceiver.h"
#include "backup/UserSettings.h"
#include "platform/http/HttpClient.h"

namespace tavrin {

// Said by both front ends once a job has ended.
inline constexpr std::string_view JobEndedText = "작업이 종료되었습니다.";

// The front end's part in a start, every hook called on the front end's
// thread unless it says otherwise. An unset hook takes the command line's way.
struct TBackupStart {
  // The start's own lines (not the job's): a log line or a problem line.
  std::function<void(TJobLine Line, std::string_view Text)> Say;
  // Asked when the outside address for a WordPress export's pictures cannot
  // be found: true takes the blog sites' own picture addresses. Unset, the
  // start fails and says MediaUrlUnknownText.
  std::function<bool()> TakeOriginalPictures;
  // Says where the pictures will be fetched from before the run (the command line).
  bool SayPictureAddress = false;
  // Asked on the job's thread before a finished run replaces a backup that
  // holds more posts: true replaces. Unset replaces without a word.
  std::function<bool(int PreviousPosts, int NewPosts, const std::string& Path)> ReplaceLargerBackup;
  // Sees the job made and not yet running.
  std::function<void(TBackupJob& Job)> Starting;
  // Runs once the job has ended, through the main thread's dispatcher.
  std::function<void()> Ended;
};

// Fills in what the user's choices leave to the program: no blog to add to
// for a WordPress export or a Markdown folder, the pictures' address of a
// WordPress export (the outside address unless the user named one), what a
// stopped run does with its file (read from Settings when the run ends;
// Settings must outlive the job) and the question before a larger backup is
// replaced. False when the backup cannot start; the reason was said or
// asked. Http makes the web address check.
bool CompleteJobParameters(TJobParameters& Parameters, THttpClient& Http, const TUserSettings& Settings,
                           const TBackupStart& Start);

// Makes the job, lets Start.Starting see it, says the pictures' address and
// its warnings, and runs it; its lines go to Receiver.
std::shared_ptr<TBackupJob> StartBackup(TJobParameters Parameters, TJobReceiver* Receiver, const TBackupStart& Start);

// What is said after an ended job: the import steps of a written WordPress
// export, for the web server on ServerPort; nothing for other runs.
std::vector<std::string> LinesAfterBackup(const TBackupJob& Job, int ServerPort);

}  // namespace tavrin
