#include "cli/BackupCommand.h"

#include <chrono>
#include <filesystem>
#include <memory>

#include "backup/UserSettings.h"
#include "backup/BackupJob.h"
#include "frontend/StartBackup.h"
#include "platform/InterruptSignal.h"
#include "platform/Endpoints.h"
#include "platform/MainThreadQueue.h"
#include "platform/Thread.h"
#include "support/FormatText.h"
#include "support/FormatThousands.h"
#include "platform/Utf8Path.h"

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
  if (std::filesystem::is_directory(Utf8Path(path), ec)) {
    for (std::filesystem::recursive_directory_iterator it(Utf8Path(path), ec), end; !ec && it != end; it.increment(ec))
      if (it->is_regular_file(ec)) size += it->file_size(ec);
  } else {
    size = std::filesystem::file_size(Utf8Path(path), ec);
  }
  Printer.Log(FormatText("글 %d개, 그림 %d개, 파일 크기 %s byte",
                         {Job.PostsWritten(), Job.PicturesEmbedded(), FormatThousands(static_cast<int64_t>(size))}));
  if (!Job.KeptBackupPath().empty())
    Printer.Log(FormatText("이미 있던 백업파일(글 %d개)은 그대로 두었습니다: %s (바꾸려면 --replace)",
                           {Job.KeptBackupPosts(), Job.KeptBackupPath()}));
}

}  // namespace

int RunBackupCommand(TJobParameters Parameters, TConsolePrinter& Printer) {
  const THomeFolder home = Parameters.Home;
  TBackupStart start;
  start.Say = [&Printer](TJobLine Line, std::string_view Text) { Printer.Receive(Line, Text); };
  start.SayPictureAddress = true;
  // Nobody is there to answer: the run goes on, and says what it replaces.
  start.ReplaceLargerBackup = [&Printer](int Previous, int Now, const std::string& Path) {
    Printer.Problem(FormatText("이미 있던 백업파일(글 %d개)을 글 %d개인 이번 백업으로 바꿉니다: %s (--replace)",
                               {Previous, Now, Path}));
    return true;
  };
  bool done = false;
  start.Ended = [&done, &Printer] {
    done = true;
    Printer.EndStatus();
    Printer.Log(JobEndedText);
  };
  start.Starting = [&Printer](TBackupJob& Job) { Printer.Follow(&Job); };

  // Only the choice of what a stop does with its file is the command line's to take from the settings.
  TUserSettings config;
  config.LoadFromFile(home.ConfigFile());
  {
    THttpClient http;
    if (!CompleteJobParameters(Parameters, http, config, start)) return ExitUsage;
  }
  home.Prepare();

  // Shared with the dispatcher so that a job thread still inside Post() never
  // sees the queue go away when the main thread is already done.
  auto queue = std::make_shared<TMainThreadQueue>();
  SetMainThreadDispatcher([queue](std::function<void()> Task) { queue->Post(std::move(Task)); });

  TInterruptSignal interrupt;
  std::shared_ptr<TBackupJob> job;
  {
    TBlockInterruptForNewThreads block;
    job = StartBackup(std::move(Parameters), &Printer, start);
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
  for (const auto& line : LinesAfterBackup(*job, job->Parameters().ServerPort)) Printer.Log(line);
  return ExitStatusOf(job->Outcome());
}

}  // namespace tavrin::cli
