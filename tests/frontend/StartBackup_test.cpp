/*
 * Exercises the path a front end takes to a backup: the job's parameters are completed first, then
 * the job is started and its lines and callbacks come back. The first tests call the completing
 * step alone, with a substitute answer for the web address check. The later ones run whole backups
 * of a sample blog, with a queue standing in for the main thread, and compare what the start says,
 * what the job's target receives and which lines follow the backup.
 */
#include "frontend/StartBackup.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/MainThreadQueue.h"
#include "platform/Thread.h"
#include "sites/SiteTable.h"
#include "tests/helpers/RecordingTarget.h"
#include "tests/helpers/TestHome.h"
#include "testsites/EnvironmentVariable.h"
#include "testsites/MakerService.h"
#include "testsites/NaverSite.h"
#include "testsites/SampleBlog.h"
#include "webserver/MediaUrl.h"

namespace tavrin {
namespace {

using test::JobLine;

// The start's own lines, as a front end shows them.
TBackupStart Recording(std::vector<JobLine>& Said) {
  // The callback keeps a reference to Said, so the vector must outlive the start and everything
  // that copies its Say.
  TBackupStart start;
  start.Say = [&Said](TJobLine Line, std::string_view Text) { Said.push_back({Line, std::string(Text)}); };
  return start;
}

TEST(CompleteJobParameters, FillsWhatTheChoicesLeaveOrSaysWhyTheBackupCannotStart) {
  // Unset means that no question callback is installed at all, which differs from a user who
  // answers No.
  enum class Answer { Unset, Yes, No };
  struct Case {
    const char* Name;
    TBackupFormat Format;
    std::string MediaUrl;  // as the user gave it
    bool AddressKnown;     // the web address check names this computer
    Answer TakeOriginal;
    bool Ready;
    std::string WantMediaUrl;
    bool WantAdd;
    std::vector<JobLine> WantSaid;
  };
  // An address the user gave wins, then the one the check finds with port 8080 added, then the
  // sites' own if the user accepts it. With nobody to ask, the refusal comes with a Problem line;
  // after a No it is silent, since the user already knows why.
  const Case cases[] = {
      {"Tattertools keeps adding", TBackupFormat::Tattertools, "", false, Answer::Unset, true, "", true, {}},
      {"Markdown has no blog to add to", TBackupFormat::Markdown, "", false, Answer::Unset, true, "", false, {}},
      {"WordPress with an address given", TBackupFormat::WordPress, "http://192.0.2.1:8080", false, Answer::Unset, true,
       "http://192.0.2.1:8080", false, {}},
      {"WordPress on the outside address", TBackupFormat::WordPress, "", true, Answer::Unset, true,
       "http://203.0.113.9:8080", false, {}},
      {"WordPress, address unknown, nobody to ask", TBackupFormat::WordPress, "", false, Answer::Unset, false, "", false,
       {{TJobLine::Problem, std::string(MediaUrlUnknownText)}}},
      {"WordPress, address unknown, the sites' own taken", TBackupFormat::WordPress, "", false, Answer::Yes, true,
       std::string(MediaUrlOriginal), false, {}},
      {"WordPress, address unknown, declined", TBackupFormat::WordPress, "", false, Answer::No, false, "", false, {}},
  };
  testsites::MakerService maker;
  maker.SetEnvironment();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // An answer that is no host gives no address.
    maker.SetCheckIpAnswer(c.AddressKnown ? "203.0.113.9\r\n" : "<html>오류</html>");
    std::vector<JobLine> said;
    TBackupStart start = Recording(said);
    int asked = 0;
    // Left empty for Unset, so that the code under test has to notice the missing callback and not
    // call it.
    if (c.TakeOriginal != Answer::Unset)
      start.TakeOriginalPictures = [&asked, &c] {
        ++asked;
        return c.TakeOriginal == Answer::Yes;
      };
    TJobParameters parameters;
    parameters.Format = c.Format;
    parameters.MediaUrl = c.MediaUrl;
    // Each case starts from true, so a false afterwards proves that the completing step cleared
    // it: Tattertools keeps it, Markdown and WordPress lose it.
    parameters.AddToTargetBlog = true;
    THttpClient http;
    TUserSettings settings;
    EXPECT_EQ(CompleteJobParameters(parameters, http, settings, start), c.Ready);
    EXPECT_EQ(said, c.WantSaid);
    // Both cases with an answer also have an unknown address, so the question must come exactly
    // once in them.
    EXPECT_EQ(asked, c.TakeOriginal != Answer::Unset ? 1 : 0);
    // After a refusal no backup starts, so what the parameters hold then is not checked.
    if (!c.Ready) continue;
    EXPECT_EQ(parameters.MediaUrl, c.WantMediaUrl);
    EXPECT_EQ(parameters.AddToTargetBlog, c.WantAdd);
  }
  ::unsetenv("TAVRIN_UPDATE_SERVER_BASE");
}

TEST(CompleteJobParameters, AStopAsksTheSettingsWhenItComesAndTheLargerBackupTheFrontEnd) {
  TUserSettings settings;
  std::vector<JobLine> said;
  TBackupStart start = Recording(said);
  // Stays empty until the callback runs, which tells a question never asked from one asked with
  // other values.
  std::optional<std::tuple<int, int, std::string>> question;
  start.ReplaceLargerBackup = [&question](int Previous, int Now, const std::string& Path) {
    question.emplace(Previous, Now, Path);
    return false;
  };
  TJobParameters parameters;
  THttpClient http;
  ASSERT_TRUE(CompleteJobParameters(parameters, http, settings, start));
  // Completing installs this function, and it reads the settings object each time it is called.
  // The settings must therefore outlive the parameters: the same function gives false now and true
  // once the field below is changed.
  ASSERT_TRUE(parameters.DeleteFileOnCancel);
  EXPECT_FALSE(parameters.DeleteFileOnCancel());
  // Changed during the run, the choice holds for it.
  settings.DeleteFileOnCancel = true;
  EXPECT_TRUE(parameters.DeleteFileOnCancel());
  ASSERT_TRUE(parameters.ReplaceLargerBackup);
  // The front end's false has to come back unchanged, and both counts and the path must reach it
  // in this order.
  EXPECT_FALSE(parameters.ReplaceLargerBackup(7, 3, "blog.xml"));
  EXPECT_EQ(question, std::make_tuple(7, 3, std::string("blog.xml")));
  EXPECT_TRUE(said.empty());
}

// Gives each test its own home folder, sample site and recording target. The job gets a plain
// pointer to the target, so the fixture has to outlive the job.
class StartBackupTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Tasks meant for the main thread land in the queue and run only while Run drains it on the
    // test's own thread.
    SetMainThreadDispatcher([this](std::function<void()> Task) { queue_->Post(std::move(Task)); });
    site_.SetEnvironment();
  }
  // The dispatcher captures this fixture, so it must be gone before the fixture is destroyed.
  void TearDown() override { SetMainThreadDispatcher(nullptr); }

  // Starts the backup as a front end does and runs the main thread until its end.
  std::shared_ptr<TBackupJob> Run(TBackupFormat Format, std::vector<JobLine>& Said) {
    TBackupStart start = Recording(Said);
    start.SayPictureAddress = true;
    // Replaces the callback from Recording with one that also checks the order: no line may have
    // reached the target while the start is still speaking.
    start.Say = [&Said, this](TJobLine Line, std::string_view Text) {
      // The start speaks before the job does.
      EXPECT_TRUE(target_.Lines().empty()) << Text;
      Said.push_back({Line, std::string(Text)});
    };
    bool sawItWaiting = false;
    // Starting must get the job before it has done anything: its outcome is still open and the
    // target has no lines. The result is kept in a flag and checked at the end, so a callback that
    // never came fails too.
    start.Starting = [&sawItWaiting, this](TBackupJob& Job) {
      sawItWaiting = Job.Outcome() == TJobOutcome::NotFinished && target_.Lines().empty();
    };
    bool ended = false;
    start.Ended = [&ended] { ended = true; };
    TJobParameters parameters;
    parameters.SiteId = SiteNaver;
    parameters.BlogId = site_.Blog().BlogId;
    parameters.Format = Format;
    parameters.MediaUrl = Format == TBackupFormat::WordPress ? "http://203.0.113.9:8081" : "";
    parameters.ServerPort = 8081;
    auto job = StartBackup(std::move(parameters), &target_, start);
    // Ended sets a local flag by reference, so Run may not return before it has fired. Without
    // draining the queue here, the tasks posted to the main thread would never run.
    queue_->RunUntil([&ended] { return ended; });
    job->WaitFor();
    EXPECT_TRUE(sawItWaiting);
    EXPECT_FALSE(target_.Lines().empty());
    return job;
  }

  test::TestHome home_;
  testsites::NaverSite site_{testsites::MakeSampleBlog(testsites::SampleFlavour::Naver)};
  test::RecordingTarget target_;
  std::shared_ptr<TMainThreadQueue> queue_ = std::make_shared<TMainThreadQueue>();
};

TEST_F(StartBackupTest, AWordPressExportSaysItsPictureAddressAndWarningsFirstAndItsImportStepsAfter) {
  std::vector<JobLine> said;
  const auto job = Run(TBackupFormat::WordPress, said);
  ASSERT_TRUE(job->BackupWritten());
  // Two lines exactly: the picture address, which is the media address with "/media/" added, and
  // then a warning that names port 8081.
  ASSERT_EQ(said.size(), 2u);
  EXPECT_EQ(said[0], (JobLine{TJobLine::Log, "그림 주소: http://203.0.113.9:8081/media/"}));
  EXPECT_EQ(said[1].Line, TJobLine::Problem);
  EXPECT_TRUE(said[1].Text.starts_with("경고: ") && said[1].Text.find("포트 8081") != std::string::npos) << said[1].Text;
  const auto steps = LinesAfterBackup(*job, 8081);
  EXPECT_EQ(steps, WordPressImportSteps({job->BackupPath()}, "http://203.0.113.9:8081", 8081));
  ASSERT_FALSE(steps.empty());
  EXPECT_NE(steps[1].find("--port 8081"), std::string::npos) << steps[1];
}

TEST_F(StartBackupTest, ATattertoolsBackupSaysNothingBeforeOrAfter) {
  std::vector<JobLine> said;
  const auto job = Run(TBackupFormat::Tattertools, said);
  ASSERT_TRUE(job->BackupWritten());
  // Run asks for the picture address here too, yet nothing may be said, because a Tattertools job
  // is given no media address.
  EXPECT_TRUE(said.empty());
  EXPECT_TRUE(LinesAfterBackup(*job, 8081).empty());
}

}  // namespace
}  // namespace tavrin
