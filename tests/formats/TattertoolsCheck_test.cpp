// The check of a backup file: files the job wrote, and small broken ones made by hand.
#include "formats/tattertools/TattertoolsCheck.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>

#include "backup/JobLine.h"
#include "backup/UserSettings.h"
#include "backup/BackupJob.h"
#include "platform/FileStream.h"
#include "sites/SiteTable.h"
#include "testsites/NaverSite.h"
#include "testsites/SampleBlog.h"
#include "tests/helpers/JobRun.h"
#include "tests/helpers/RecordingTarget.h"
#include "tests/helpers/TestHome.h"

namespace tavrin {
namespace {

// A small backup as the job writes it; the parts a case breaks are parameters.
struct HandMade {
  std::string Title = "첫 글";
  // Has to be a name from the category list, which Text() fixes at "일기", or empty for a post
  // without a category.
  std::string Category = "일기";
  // Already escaped, because Text() puts it between the tags unchanged. Its marker names
  // abcdefghij.png, so it and AttachmentName have to change together unless a case wants a marker
  // without a match.
  std::string Content = "&lt;p&gt;[##_1C|abcdefghij.png|width=&quot;2&quot; height=&quot;2&quot;|_##]&lt;/p&gt;";
  std::string AttachmentName = "abcdefghij.png";
  std::string Label = "photo.png";
  // The decoded length of Base64, held as text so that a case can give a sign, a blank or more
  // digits than a number can hold.
  std::string Size = "5";
  std::string Base64 = "aGVsbG8=";  // "hello"
  std::string Type = "tattertools/1.1";
  std::string Encoding = "utf-8";

  std::string Text() const {
    return "<?xml version=\"1.0\" encoding=\"" + Encoding + "\" ?><blog type=\"" + Type +
           "\" migrational=\"False\"><setting><name></name><title>블로그</title></setting>\r\n"
           "<category><name>일기</name><priority>1</priority></category>\r\n"
           "<post slogan=\"x\" format=\"1.1\" ><id>7</id><title>" + Title + "</title><content>" + Content +
           "</content><category>" + Category + "</category><tag>a</tag><tag>b</tag>\r\n"
           "<attachment mime=\"image/png\" size=\"" + Size + "\" width=\"2\" height=\"2\"><name>" + AttachmentName +
           "</name><label>" + Label + "</label><enclosure>0</enclosure><attached>1</attached><downloads>0</downloads>"
           "<content>" + Base64 + "</content></attachment>\r\n</post>\r\n</blog>\r\n";
  }
};

// One string lets a case search the whole report at once, and lets a failed expectation print it.
std::string Joined(const std::vector<std::string>& Lines) {
  std::string text;
  for (const auto& line : Lines) text += line + "\n";
  return text;
}

// In the cases below, Whole is false exactly where Problems is above zero; a warning alone, as for
// the label that gets cut, leaves it true.
struct BrokenCase {
  const char* Name;
  std::string File;
  bool Whole;
  int Problems;
  int Warnings;
  std::string Told;  // a line the report must hold
};

TEST(BackupCheck, HandMadeFilesGiveTheRightProblem) {
  test::TestHome home;
  // Each call changes a fresh HandMade, so no case inherits another's damage. The parameter is
  // auto because each lambda passed in has a type of its own.
  const auto with = [](auto Change) {
    HandMade file;
    Change(file);
    return file.Text();
  };
  const std::string good = HandMade().Text();
  // How a report line names the default post. Cases that change the title spell out their own
  // opening, such as the long title: "가", a blank for the line break and 58 of the 100 x's make 60
  // characters before the "…".
  const std::string post = "글 7 \"첫 글\": ";
  // Some counts follow from how the parts depend on each other. The Korean attachment name gives
  // two problems, a forbidden name and a body marker that no longer matches, while the "[" case
  // replaces the body too and gives one. "aGVsbA==" decodes to "hell", 4 bytes against a size of
  // 5. Labels are measured in characters: 56 x's, four Hangul and ".png" make exactly 64 although
  // they take 72 bytes in UTF-8, while 60 x's, five Hangul and ".png" make 69.
  const BrokenCase cases[] = {
      {"as written", good, true, 0, 0, "검사 결과: 모두 가져올 수 있습니다."},
      {"cut short", good.substr(0, good.size() / 2), false, 1, 0, "파일이 중간에 끊겼습니다("},
      {"cut before the footer", good.substr(0, good.find("</blog>")), false, 1, 0, "파일이 중간에 끊겼습니다("},
      {"empty file", "", false, 1, 0, "파일이 중간에 끊겼습니다("},
      {"missing attachment", with([](HandMade& f) { f.AttachmentName = "otherother.png"; }), false, 1, 0,
       "문제: " + post + "본문의 첨부 표시 \"abcdefghij.png\"에 맞는 첨부 파일이 이 글에 없습니다."},
      {"Base64 one byte short", with([](HandMade& f) { f.Base64 = "aGVsbA=="; }), false, 1, 0,
       "문제: " + post + "첨부 파일 \"abcdefghij.png\"의 내용이 4 바이트로, 크기 5 바이트와 다릅니다."},
      {"Base64 broken", with([](HandMade& f) { f.Base64 = "aGV*bG8="; }), false, 1, 0,
       "문제: " + post + "첨부 파일 \"abcdefghij.png\"의 Base64 내용이 올바르지 않습니다."},
      {"Base64 cut inside a group", with([](HandMade& f) { f.Base64 = "aGVsbG8"; }), false, 1, 0,
       "Base64 내용이 올바르지 않습니다."},
      {"size missing", with([](HandMade& f) { f.Size = ""; }), false, 1, 0, "올바른 크기(size)가 없습니다."},
      // The importer reads plain decimal digits only.
      {"size with a sign", with([](HandMade& f) { f.Size = "+5"; }), false, 1, 0, "올바른 크기(size)가 없습니다."},
      {"size after a blank", with([](HandMade& f) { f.Size = " 5"; }), false, 1, 0, "올바른 크기(size)가 없습니다."},
      {"size before a blank", with([](HandMade& f) { f.Size = "5 "; }), false, 1, 0, "올바른 크기(size)가 없습니다."},
      {"size past any number", with([](HandMade& f) { f.Size = "99999999999999999999999"; }), false, 1, 0,
       "올바른 크기(size)가 없습니다."},
      {"size with leading zeros", with([](HandMade& f) { f.Size = "0005"; }), true, 0, 0,
       "검사 결과: 모두 가져올 수 있습니다."},
      {"empty title", with([](HandMade& f) { f.Title = ""; }), false, 1, 0,
       "문제: 글 7 \"\": 제목이 비어 있어 가져올 때 글이 빠집니다."},
      {"blank title", with([](HandMade& f) { f.Title = " \t&#10; "; }), false, 1, 0, "문제: 글 7 \"    \": 제목이 비어 있어"},
      {"long title with a line break is shown short on one line",
       with([](HandMade& f) { f.Title = "가&#10;" + std::string(100, 'x'); f.Category = "?"; }), false, 1, 0,
       "문제: 글 7 \"가 " + std::string(58, 'x') + "…\": 분류 \"?\""},
      {"raw < in a title", with([](HandMade& f) { f.Title = "a < b"; }), false, 1, 0,
       "문제: 글 7 \"a \": XML 형식이 올바르지 않습니다(3번째 줄"},
      {"attachment name with [", with([](HandMade& f) { f.AttachmentName = f.Content = "x[1].png"; }), false, 1, 0,
       "문제: " + post + "첨부 파일 이름 \"x[1].png\"에 영문자, 숫자, \"_\", \".\" 밖의 글자가 있어 가져올 때 빠집니다."},
      {"attachment name in Korean", with([](HandMade& f) { f.AttachmentName = "사진.png"; }), false, 2, 0,
       "첨부 파일 이름 \"사진.png\""},
      {"label over 64 characters", with([](HandMade& f) { f.Label = std::string(60, 'x') + "가나다라마.png"; }), true,
       0, 1, "경고: " + post + "첨부 파일 \"abcdefghij.png\"의 이름표가 64자를 넘어 잘립니다"},
      {"label of 64 characters", with([](HandMade& f) { f.Label = std::string(56, 'x') + "가나다라.png"; }), true, 0,
       0, "검사 결과: 모두 가져올 수 있습니다."},
      {"category not listed", with([](HandMade& f) { f.Category = "여행"; }), false, 1, 0,
       "문제: " + post + "분류 \"여행\"가 분류 목록에 없어 분류 없이 들어갑니다."},
      {"no category", with([](HandMade& f) { f.Category = ""; }), true, 0, 0, "모두 가져올 수 있습니다."},
      {"other format", with([](HandMade& f) { f.Type = "textcube/1.0"; }), false, 1, 0,
       "문제: blog 요소의 형식(type)이 tattertools/1.1이 아닙니다: \"textcube/1.0\""},
      {"other encoding", with([](HandMade& f) { f.Encoding = "euc-kr"; }), false, 1, 0,
       "문제: 파일의 인코딩이 UTF-8이 아니라 euc-kr입니다."},
      {"two-picture marker with one missing",
       with([](HandMade& f) { f.Content = "[##_2C|abcdefghij.png|w|zzzzzzzzzz.png|w|_##]"; }), false, 1, 0,
       "첨부 표시 \"zzzzzzzzzz.png\"에 맞는"},
      {"marker with entity-split name", with([](HandMade& f) { f.Content = "[##_1L|abcdefghij&#46;png|w|_##]"; }), true,
       0, 0, "모두 가져올 수 있습니다."},
      {"site marker left in the text is no attachment marker",
       with([](HandMade& f) { f.Content += "[##_CC|http://x/a.jpg|_##]"; }), true, 0, 0, "모두 가져올 수 있습니다."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string path = home.Str() + "case.xml";
    SaveBytesToFile(path, c.File);
    const TBackupCheck check = CheckTattertoolsFile(path);
    const std::string report = Joined(BackupCheckReport(check));
    EXPECT_EQ(check.ImportsWhole(), c.Whole) << report;
    EXPECT_EQ(check.Problems, c.Problems) << report;
    EXPECT_EQ(check.Warnings, c.Warnings) << report;
    // Told may be just part of a line, so a case need not repeat wording or positions it does not
    // test.
    EXPECT_NE(report.find(c.Told), std::string::npos) << report;
  }
}

TEST(BackupCheck, CountsAndAFileThatCannotBeRead) {
  test::TestHome home;
  HandMade file;
  SaveBytesToFile(home.Str() + "good.xml", file.Text());
  const TBackupCheck check = CheckTattertoolsFile(home.Str() + "good.xml");
  // Compares the complete report: a file without problems gives only the counts and the verdict.
  // The one category is the entry in the list; the post's own category element adds none.
  EXPECT_EQ(BackupCheckReport(check),
            (std::vector<std::string>{"백업파일 검사: 글 1개, 분류 1개, 태그 2개, 첨부 파일 1개",
                                      "검사 결과: 모두 가져올 수 있습니다."}));

  const TBackupCheck missing = CheckTattertoolsFile(home.Str() + "none.xml");
  EXPECT_FALSE(missing.Opened);
  EXPECT_FALSE(missing.ImportsWhole());
  const auto lines = BackupCheckReport(missing);
  // Stops here on any other length, since the lines below index into the report.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1], "문제: 파일을 열 수 없습니다: 파일이 없습니다");
  EXPECT_EQ(lines[2], "검사 결과: 가져오면 잃는 것이 있습니다. 문제 1건, 경고 0건.");

  const TBackupCheck folder = CheckTattertoolsFile(home.Str());
  EXPECT_FALSE(folder.ImportsWhole());
  EXPECT_EQ(BackupCheckReport(folder)[1], "문제: 파일을 읽을 수 없습니다: 폴더입니다");

#ifndef _WIN32
  // A named pipe nobody writes to: refused at once, never waited on (Windows
  // has no named pipes among its files).
  const std::string pipe = home.Str() + "pipe.xml";
  // Without the pipe the check would meet a missing file and give a different message, so the test
  // cannot go on.
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  // Opening a pipe for reading normally blocks until a writer comes, so a check that simply opened
  // it would hang the test instead of failing it.
  const TBackupCheck fifo = CheckTattertoolsFile(pipe);
  EXPECT_FALSE(fifo.ImportsWhole());
  EXPECT_EQ(BackupCheckReport(fifo)[1], "문제: 보통 파일이 아니어서 검사하지 않았습니다.");
#endif
}

TEST(BackupCheck, AMarkerAndBase64AcrossReadBoundariesAreReadWhole) {
  test::TestHome home;
  // Put the marker's name and the Base64 text across the 1 MiB reads.
  for (const size_t shift : {0u, 3u, 9u, 17u}) {
    SCOPED_TRACE(shift);
    HandMade file;
    // The text before the body, whose length is the body's offset in the file. Size and Base64
    // come after the body, so changing them below does not move it.
    const std::string head = HandMade{}.Text().substr(0, HandMade{}.Text().find("&lt;p&gt;"));
    // Pads so that the original body starts shift bytes before the 1 MiB mark. With 3 the mark
    // falls inside "&lt;", with 9 just before the marker's "[", and with 17 after the first letter
    // of the attachment name, since "&lt;p&gt;" takes 9 bytes and "[##_1C|" 7.
    file.Content = std::string((1u << 20) - head.size() - shift, 'x') + file.Content;
    // 1572865 bytes, one more than a multiple of three, so the Base64 ends in a padded group. Its
    // 2097156 characters are over 2 MiB and must cross a read boundary. Their start moves with
    // shift too, so the boundary meets the groups of four at different places.
    std::string bytes(3 * (1u << 19) + 1, '\x5A');
    file.Size = std::to_string(bytes.size());
    std::string base64;
    static constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (size_t i = 0; i + 3 <= bytes.size(); i += 3) {
      // All bytes are equal, so each group of three encodes alike: 0x5A5A5A splits into 22, 37, 41
      // and 26, which is "Wlpa".
      const uint32_t v = (0x5Au << 16) | (0x5Au << 8) | 0x5Au;
      for (int k = 3; k >= 0; --k) base64 += Alphabet[(v >> (6 * k)) & 63];
    }
    base64 += "Wg==";  // the last byte
    file.Base64 = base64;
    SaveBytesToFile(home.Str() + "big.xml", file.Text());
    const TBackupCheck check = CheckTattertoolsFile(home.Str() + "big.xml");
    EXPECT_TRUE(check.ImportsWhole()) << Joined(BackupCheckReport(check));
  }
}

TEST(BackupCheck, ManyProblemsAreCountedButOnlyTheFirstListed) {
  test::TestHome home;
  // Built by hand because HandMade holds a single post. Each post here has an empty title and
  // nothing else to complain about, so 500 posts give 500 problems.
  std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\" ?><blog type=\"tattertools/1.1\">\r\n";
  for (int i = 0; i < 500; ++i) text += "<post><id>" + std::to_string(i) + "</id><title></title></post>\r\n";
  text += "</blog>\r\n";
  SaveBytesToFile(home.Str() + "many.xml", text);
  const TBackupCheck check = CheckTattertoolsFile(home.Str() + "many.xml");
  EXPECT_EQ(check.Posts, 500);
  EXPECT_EQ(check.Problems, 500);
  EXPECT_EQ(check.Issues.size(), TBackupCheck::MaxListedIssues);
  const auto lines = BackupCheckReport(check);
  // The line before the verdict tells how many were left out: 500 found less 300 unlisted means
  // 200 listed.
  EXPECT_EQ(lines[lines.size() - 2], "그 밖에 300건은 적지 않았습니다.");
}

TEST(BackupCheck, AStopRequestEndsTheCheck) {
  test::TestHome home;
  SaveBytesToFile(home.Str() + "good.xml", HandMade().Text());
  // The callback asks to stop from its first call. Even this good file must then not count as
  // importing whole, because a check that was cut off has not shown it.
  const TBackupCheck check = CheckTattertoolsFile(home.Str() + "good.xml", [] { return true; });
  EXPECT_TRUE(check.Stopped);
  EXPECT_FALSE(check.ImportsWhole());
  EXPECT_EQ(BackupCheckReport(check).back(), "검사를 중지했습니다.");
}

// The job checks what it has just written and logs the report.
TEST(BackupCheck, TheJobChecksTheFileItWroteAndLogsTheResult) {
  test::TestHome home;
  testsites::NaverSite site(testsites::MakeSampleBlog(testsites::SampleFlavour::Naver));
  site.SetEnvironment();
  for (const bool wanted : {true, false}) {
    SCOPED_TRACE(wanted);
    // A new target for each run keeps the first run's report out of the second run's logs.
    test::RecordingTarget target;
    TJobParameters parameters;
    parameters.SiteId = SiteNaver;
    parameters.BlogId = site.Blog().BlogId;
    parameters.CheckBackup = wanted;
    const auto job = test::RunJob(std::move(parameters), target).Job;
    // The sample holds a picture that is never there.
    ASSERT_EQ(job->Outcome(), TJobOutcome::CompletedWithLosses);
    const auto logs = target.Texts(TJobLine::Log);
    // With no logs at all, the loop for the unwanted check would pass without having looked at
    // anything.
    ASSERT_FALSE(logs.empty());
    if (!wanted) {
      // The announcement and the report's opening line both contain this word, so its absence
      // shows that neither was logged.
      for (const auto& line : logs) EXPECT_EQ(line.find("검사"), std::string::npos) << line;
      continue;
    }
    // The report follows the size line, and the file the sample makes imports whole.
    const TBackupCheck check = CheckTattertoolsFile(job->BackupPath());
    EXPECT_TRUE(check.ImportsWhole()) << Joined(BackupCheckReport(check));
    EXPECT_EQ(check.Posts, job->PostsWritten());
    EXPECT_EQ(check.Attachments, job->PicturesEmbedded());
    const auto report = BackupCheckReport(check);
    // Looks for the report as one unbroken run of log lines, so lines missing, reordered or mixed
    // with others fail.
    const auto at = std::search(logs.begin(), logs.end(), report.begin(), report.end());
    ASSERT_NE(at, logs.end()) << Joined(logs);
    // Two lines must come before the report, or at[-1] and at[-2] would read ahead of the first
    // log line.
    ASSERT_GE(at - logs.begin(), 2);
    EXPECT_EQ(at[-1], "백업파일을 검사합니다.");
    EXPECT_TRUE(at[-2].ends_with(" byte")) << at[-2];  // right after the file's size
  }
}

}  // namespace
}  // namespace tavrin
