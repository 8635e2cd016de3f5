/*
 * Takes a backup from the user's choices to a running job and then to the closing advice.
 * CompleteJobParameters comes first, since it settles the picture address that StartBackup reports
 * and LinesAfterBackup repeats in the import steps. Front ends differ only in the hooks of
 * TBackupStart, and an unset hook is skipped or replaced by a default.
 */
#include "frontend/StartBackup.h"

#include <utility>

#include "formats/wordpress/WordPressUrl.h"
#include "webserver/MediaUrl.h"

namespace tavrin {

namespace {

void Say(const TBackupStart& Start, TJobLine Line, std::string_view Text) {
  if (Start.Say) Start.Say(Line, Text);
}

}  // namespace

bool CompleteJobParameters(TJobParameters& Parameters, THttpClient& Http, const TUserSettings& Settings,
                           const TBackupStart& Start) {
  // WordPress always adds and skips what it has; a static site has no blog to add to.
  if (Parameters.Format != TBackupFormat::Tattertools) Parameters.AddToTargetBlog = false;
  if (Parameters.Format == TBackupFormat::WordPress && Parameters.MediaUrl.empty()) {
    Parameters.MediaUrl = DefaultMediaUrl(Http, Parameters.ServerPort);
    // Still empty means no outside address was found. With no hook to ask, the start fails with a
    // message; a user who declines gets none, having just answered the question.
    if (Parameters.MediaUrl.empty()) {
      if (!Start.TakeOriginalPictures) {
        Say(Start, TJobLine::Problem, MediaUrlUnknownText);
        return false;
      }
      if (!Start.TakeOriginalPictures()) return false;
      Parameters.MediaUrl = std::string(MediaUrlOriginal);
    }
  }
  // Asked when the run ends, so a change of the user's choice during the run holds for it.
  Parameters.DeleteFileOnCancel = [&Settings] { return Settings.DeleteFileOnCancel.load(); };
  Parameters.ReplaceLargerBackup = Start.ReplaceLargerBackup;
  return true;
}

std::shared_ptr<TBackupJob> StartBackup(TJobParameters Parameters, TJobReceiver* Receiver, const TBackupStart& Start) {
  std::shared_ptr<TBackupJob> job = TBackupJob::Create(std::move(Parameters), Receiver);
  // Holds its own copy of the hook, because Start is only borrowed for this call and the job ends
  // later.
  job->OnTerminate = [ended = Start.Ended](TThread&) {
    if (ended) ended();
  };
  if (Start.Starting) Start.Starting(*job);
  // Read from the job, as the argument was moved from above.
  const TJobParameters& parameters = job->Parameters();
  if (parameters.Format == TBackupFormat::WordPress) {
    if (Start.SayPictureAddress)
      Say(Start, TJobLine::Log,
          "그림 주소: " + (parameters.MediaUrl == MediaUrlOriginal ? "블로그 사이트의 원래 주소" : parameters.MediaUrl + "/media/"));
    for (const auto& warning : MediaUrlWarnings(parameters.MediaUrl)) Say(Start, TJobLine::Problem, "경고: " + warning);
  }
  // Resumed last, so Starting sees an idle job and the address lines precede the job's own.
  job->Resume();
  return job;
}

std::vector<std::string> LinesAfterBackup(const TBackupJob& Job, int ServerPort) {
  if (!Job.BackupWritten() || Job.Parameters().Format != TBackupFormat::WordPress) return {};
  std::vector<std::string> files;
  for (const auto& file : Job.WrittenFiles()) files.push_back(file.Path);
  return WordPressImportSteps(files, Job.Parameters().MediaUrl, ServerPort);
}

}  // namespace tavrin
