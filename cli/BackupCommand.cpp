#include "cli/BackupCommand.h"

#include <chrono>
#include <filesystem>
#include <memory>

#include "backup/UserSettings.h"
#include "backup/BackupJob.h"
#include "cli/InterruptSignal.h"
#include "platform/Endpoints.h"
#include "platform/MainThreadQueue.h"
#include "platform/Thread.h"
#include "sources/SiteList.h"
#include "support/FormatText.h"
#include "support/FormatThousands.h"
#include "webserver/MediaUrl.h"
#include "formats/wordpress/WordPressUrl.h"

namespace tavrin::cli {

namespace {

int ExitStatusOf(TJobOutcome Outcome) {
  switch (Outcome) {
    case TJobOutcome::Completed: return ExitCompleted;
    case TJobOutcome::CompletedWithLosses: return ExitWithLosses;
    case TJobOutcome::Cancelled: return ExitCancelled;
    default: return ExitFailed;
  }
}

void PrintResult(const TBackupJob& Job, TConsolePrinter& Printer) {
  // A run that failed, or a cancellation that deleted its file, leaves at
  // most a backup from before, which is not this run's result.
  if (!Job.BackupWritten()) return;
  const std::string& path = Job.BackupPath();
  std::error_code ec;
  Printer.Log("백업파일: " + path);
  // A Markdown backup is a folder: its size is that of the files in it.
  uintmax_t size = 0;
  if (std::filesystem::is_directory(path, ec)) {
    for (std::filesystem::recursive_directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec))
      if (it->is_regular_file(ec)) size += it->file_size(ec);
  } else {
    size = std::filesystem::file_size(path, ec);
  }
  Printer.Log(FormatText("글 %d개, 그림 %d개, 파일 크기 %s byte",
                         {Job.PostsWritten(), Job.PicturesEmbedded(), FormatThousands(static_cast<int64_t>(size))}));
}

}  // namespace

int RunBackupCommand(TJobParameters Parameters, TConsolePrinter& Printer) {
  const THomeFolder& home = Parameters.Home;
  if (Parameters.Format == TBackupFormat::WordPress) {
    if (Parameters.MediaUrl.empty()) {
      THttpClient http;
      Parameters.MediaUrl = DefaultMediaUrl(http, Parameters.ServerPort);
      if (Parameters.MediaUrl.empty()) {
        Printer.Problem(std::string(MediaUrlUnknownText));
        return ExitUsage;
      }
    }
    Printer.Log("그림 주소: " + (Parameters.MediaUrl == MediaUrlOriginal ? "블로그 사이트의 원래 주소" : Parameters.MediaUrl + "/media/"));
    for (const auto& warning : MediaUrlWarnings(Parameters.MediaUrl)) Printer.Problem("경고: " + warning);
  }
  // Only the choice of what a stop does with its file is the command line's to take from the settings.
  auto config = std::make_shared<TUserSettings>();
  config->LoadFromFile(home.ConfigFile());
  Parameters.DeleteFileOnCancel = [config] { return config->DeleteFileOnCancel.load(); };
  // Nobody is there to answer: the run goes on, and says what it replaces.
  Parameters.ReplaceLargerBackup = [&Printer](int Previous, int Now, const std::string& Path) {
    Printer.Problem(FormatText("이미 있던 백업파일(글 %d개)을 글 %d개인 이번 백업으로 바꿉니다: %s "
                               "(따로 두려면 --output 으로 다른 파일을 고르세요)",
                               {Previous, Now, Path}));
    return true;
  };
  BuildSiteList();
  home.Prepare();

  // Shared with the dispatcher so that a job thread still inside Post() never
  // sees the queue go away when the main thread is already done.
  auto queue = std::make_shared<TMainThreadQueue>();
  SetMainThreadDispatcher([queue](std::function<void()> Task) { queue->Post(std::move(Task)); });

  TInterruptSignal interrupt;
  std::shared_ptr<TBackupJob> job = TBackupJob::Create(std::move(Parameters), &Printer);

  bool done = false;
  job->OnTerminate = [&done, &Printer](TThread&) {
    done = true;
    Printer.EndStatus();
    Printer.Log("작업이 종료되었습니다.");
  };
  {
    TBlockInterruptForNewThreads block;
    job->Resume();
  }

  // Deliveries print straight from the job's thread; only the end handler
  // comes through the queue, so this loop never holds the job up.
  while (!done) {
    queue->RunPending(std::chrono::milliseconds(50));
    if (interrupt.TakeRequest()) {
      job->Terminate();
      Printer.Problem("백업을 중지하는 중입니다... (한 번 더 누르면 바로 끝냅니다)");
    }
  }
  job->OnTerminate = nullptr;
  SetMainThreadDispatcher(nullptr);

  PrintResult(*job, Printer);
  if (job->BackupWritten() && job->Parameters().Format == TBackupFormat::WordPress)
    for (const auto& line : WordPressImportSteps(job->BackupPath(), job->Parameters().MediaUrl, job->Parameters().ServerPort))
      Printer.Log(line);
  return ExitStatusOf(job->Outcome());
}

}  // namespace tavrin::cli
