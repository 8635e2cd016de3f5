// Runs one backup job to its end and keeps what a test looks at afterwards.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "backup/BackupJob.h"
#include "backup/JobLine.h"
#include "platform/Clock.h"
#include "sites/SiteTable.h"
#include "support/DateTime.h"
#include "tests/helpers/RecordingTarget.h"

namespace tavrin::test {

struct JobRun {
  std::shared_ptr<TBackupJob> Job;
  int64_t Started = 0;  // Unix seconds just before and just after the run
  int64_t Ended = 0;
  std::vector<std::string> Problems;
  std::vector<std::string> Logs;
};

// One blog of today's Naver, one transfer at a time and retries that hardly
// wait: the requests come in a fixed order and a fault costs no time.
inline TJobParameters NaverNowTestJob(std::string BlogId) {
  TJobParameters parameters;
  parameters.SiteId = SiteNaverNow;
  parameters.BlogId = std::move(BlogId);
  parameters.Parallel = 1;
  parameters.Retry.Pauses = {std::chrono::milliseconds(10)};
  return parameters;
}

// The job's lines go to Target. Ready sees the job before it starts, for a test
// that stops it from inside a stand-in's answer.
inline JobRun RunJob(TJobParameters Parameters, RecordingTarget& Target,
                     const std::function<void(TBackupJob&)>& Ready = {}) {
  JobRun run;
  run.Job = TBackupJob::Create(std::move(Parameters), &Target);
  if (Ready) Ready(*run.Job);
  run.Started = DateTimeToUnix(NowDateTime());
  run.Job->Resume();
  run.Job->WaitFor();
  run.Ended = DateTimeToUnix(NowDateTime());
  run.Problems = Target.Texts(TJobLine::Problem);
  run.Logs = Target.Texts(TJobLine::Log);
  return run;
}

}  // namespace tavrin::test
