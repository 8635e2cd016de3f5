// The update check against the maker's stand-in over HTTP, in a folder of
// program files of known versions.
#include "update/UpdateProcedure.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <thread>

#include "platform/ProgramFiles.h"
#include "platform/RunProgram.h"
#include "platform/Utf8Path.h"
#include "testsites/MakerService.h"
#include "testsites/UpdateSigner.h"
#include "tests/helpers/FileBytes.h"
#include "tests/helpers/FolderPermissions.h"
#include "tests/helpers/TestHome.h"
#include "tests/helpers/VersionedFile.h"

namespace tavrin {
namespace {

namespace fs = std::filesystem;
using testsites::MakerService;

using test::ReadFile;
using test::WriteFile;

// A test puts files in the folder and a list on the maker, runs the check and then compares three
// traces: the outcome, the files left in the folder and the requests in the maker's log.
// GoogleTest builds a new fixture for each test, but a test that loops over cases keeps one folder
// and one maker throughout and has to clear them itself.
class UpdateProcedureTest : public ::testing::Test {
protected:
  // Settings under which a check against this test's maker succeeds, so a test changes just the
  // field it is about.
  TUpdateSettings Settings() const {
    TUpdateSettings settings;
    settings.Folder = home_.Str();
    settings.ServerBase = maker_.BaseUrl();
    settings.PublicKey = maker_.Signer().PublicKeyText();
    settings.ReadTimeoutMs = 1000;
    return settings;
  }
  TUpdateOutcome Run() { return RunUpdateProcedure(Settings()); }

  // Names of the files in the folder, sorted.
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    // Does not go into subfolders, so what a test keeps in "lib" or "keys" stays out of the
    // comparison.
    for (const auto& entry : fs::directory_iterator(home_.Path()))
      if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
    // directory_iterator gives no fixed order, and the tests compare whole vectors.
    std::sort(names.begin(), names.end());
    return names;
  }
  // Shows that a file was not even asked for, which the outcome and the folder cannot tell.
  std::vector<std::string> Requests() const { return maker_.Log().Targets(MakerService::HostName); }
  fs::path In(const std::string& Name) const { return home_.Path() / Name; }
  // The outcome lists update files with their folder in front, so expected values are built the
  // same way.
  std::string InText(const std::string& Name) const { return Utf8Text(In(Name)); }

  test::TestHome home_;
  MakerService maker_;
};

TEST_F(UpdateProcedureTest, NothingToDoWhenTheListHoldsNoEntry) {
  test::WriteVersionedFile(In("tavrin").string(), {1, 0, 5, 0});
  // Were the # line taken as an entry, its version and address would start a download, and the
  // result would no longer be NothingToUpdate.
  maker_.SetUpdateList("# Tavrin\r\n\r\n#tavrin,1.0.6.0,http://127.0.0.1:1/x\n\r\n");
  const auto outcome = Run();
  EXPECT_EQ(outcome.Result, TUpdateResult::NothingToUpdate);
  EXPECT_TRUE(outcome.UpdateFiles.empty());
  EXPECT_EQ(Requests(), std::vector<std::string>{"/update/update.php"});
  EXPECT_EQ(Files(), std::vector<std::string>{"tavrin"});
}

TEST_F(UpdateProcedureTest, OnlyFilesWhoseVersionDiffersAreDownloaded) {
  test::WriteVersionedFile(In("tavrin").string(), {1, 0, 5, 0}, "old");
  test::WriteVersionedFile(In("helper").string(), {2, 0, 0, 0}, "old");
  WriteFile(In("readme.txt"), "no version record");
  WriteFile(In("notes.txt"), "no version record");
  const std::string newer = "newer tavrin";
  const std::string same = maker_.AddUpdateFile("helper", "2.0.0.0", "same helper");
  const std::string tavrin = maker_.AddUpdateFile("tavrin", "1.0.6.0", newer);
  const std::string plugin = maker_.AddUpdateFile("plugin.so", "1.0.0.0", "a file not installed yet");
  const std::string readme = maker_.AddUpdateFile("readme.txt", "", "readme");
  const std::string notes = maker_.AddUpdateFile("notes.txt", "1.0.0.0", "notes");
  maker_.SetUpdateList("helper,2.0.0.0," + same + "\r\n" +       // equal: kept
                       "tavrin,1.0.6.0," + tavrin + "\r\n" +      // differs
                       "plugin.so,1.0.0.0," + plugin + "\n" +     // not installed
                       "readme.txt,," + readme + "\r" +           // no record, empty version: kept
                       "notes.txt,1.0.0.0," + notes + "\r\n");    // no record, a version: downloaded
  const auto outcome = Run();
  ASSERT_EQ(outcome.Result, TUpdateResult::Downloaded) << outcome.Message;
  // Update files are reported in the order of the list, not sorted as Files() is.
  EXPECT_EQ(outcome.UpdateFiles,
            (std::vector<std::string>{InText("tavrin.update"), InText("plugin.so.update"), InText("notes.txt.update")}));
  EXPECT_EQ(ReadFile(In("tavrin.update")), newer);
  EXPECT_EQ(ReadFile(In("plugin.so.update")), "a file not installed yet");
  EXPECT_EQ(Files(), (std::vector<std::string>{"helper", "notes.txt", "notes.txt.update", "plugin.so.update",
                                               "readme.txt", "tavrin", "tavrin.update"}));
  // The installed files themselves are the installer's business.
  EXPECT_EQ(GetFileVersionText(In("tavrin").string()), "1.0.5.0");
  // No request for the files that were kept.
  for (const auto& target : Requests()) EXPECT_TRUE(target.find("helper") == std::string::npos && target.find("readme") == std::string::npos) << target;
}

// Nine lines that must each drop out before a download: two with the wrong fields, four with a
// name that may not be installed, three with a version that is not four plain numbers. Since no
// entry is left, the check ends as NothingToUpdate and not as Failed.
TEST_F(UpdateProcedureTest, EntriesAreTakenAsWrittenAndNamesStayInTheFolder) {
  test::WriteVersionedFile(In("tavrin").string(), {1, 0, 5, 0});
  const std::string url = maker_.AddUpdateFile("tavrin", "1.0.6.0", "new");
  const std::string outside = maker_.AddUpdateFile("evil", "1.0.0.0", "outside");
  const std::string inLib = maker_.AddUpdateFile("lib/tavrin", "1.0.6.0", "in a subfolder");
  // Carries the test folder's own name, so a file found there cannot stem from a test in another
  // folder.
  const auto outsideFolder = home_.Path().parent_path() / ("evil-" + home_.Path().filename().string());
  maker_.SetUpdateList("tavrin,1.0.6.0," + url + ",extra\r\n" +  // four fields
                       "tavrin,1.0.6.0,\r\n" +                    // a trailing comma after two
                       "../" + outsideFolder.filename().string() + ",1.0.0.0," + outside + "\r\n" +
                       "/tmp/evil,1.0.0.0," + outside + "\r\n" +
                       "C:evil,1.0.0.0," + outside + "\r\n" +
                       // The installer looks in the folder only: a subfolder's file would never go in.
                       "lib/tavrin,1.0.6.0," + inLib + "\r\n" +
                       // No signature can name a version "1.0.6.0 " or "v1.0.6.0".
                       "tavrin,1.0.6.0 ," + url + "\r\n" +
                       "tavrin,v1.0.6.0," + url + "\r\n" +
                       "tavrin,1.0.6," + url + "\r\n");
  // The subfolder exists, so its absence cannot be the reason that nothing was written into it.
  fs::create_directories(home_.Path() / "lib");
  const auto outcome = Run();
  EXPECT_EQ(outcome.Result, TUpdateResult::NothingToUpdate) << outcome.Message;
  EXPECT_TRUE(outcome.UpdateFiles.empty());
  EXPECT_EQ(Requests(), std::vector<std::string>{"/update/update.php"});
  EXPECT_FALSE(fs::exists(outsideFolder.string() + ".update"));
  EXPECT_TRUE(fs::is_empty(home_.Path() / "lib"));
}

TEST_F(UpdateProcedureTest, AFailedListRequestDownloadsNothing) {
  maker_.AddUpdateFile("tavrin", "1.0.6.0", "new");
  // Read as a list, this would offer a file to download; the status 500 set next has to keep it
  // from being used.
  maker_.SetUpdateList("tavrin,1.0.6.0," + maker_.BaseUrl() + "/update/files/tavrin\r\n");
  maker_.SetUpdateListStatus(500);
  const auto outcome = Run();
  EXPECT_EQ(outcome.Result, TUpdateResult::Failed);
  // The message names the update list, which tells a failure at this step from one at a file.
  EXPECT_NE(outcome.Message.find("업데이트 목록"), std::string::npos) << outcome.Message;
  EXPECT_TRUE(Files().empty());
  EXPECT_EQ(Requests(), std::vector<std::string>{"/update/update.php"});

  // Nobody answering at all.
  TUpdateSettings settings = Settings();
  settings.ServerBase = "http://127.0.0.1:1";
  EXPECT_EQ(RunUpdateProcedure(settings).Result, TUpdateResult::Failed);
}

// File c fails in a different way each time, with two finished downloads before it and an untried
// one after it. This shows both what a failure keeps and where the run stops.
TEST_F(UpdateProcedureTest, TheThirdOfThreeDownloadsFailing) {
  // In the tampered case the key is right but the signature covers "third, as signed" while
  // "third" is sent. In the last three cases key and bytes both fit and just the signed comment
  // names something else, so a check of the signature alone would let them through.
  const struct {
    const char* Name;
    // Changes the maker's answer for c. The delay of 2500 ms outlasts the read timeout of 1000 ms
    // from Settings().
    std::function<void(MakerService&)> Break;
    const char* Says;
  } cases[] = {
      {"answer 404", [](MakerService& Maker) { Maker.SetFileStatus("c", 404); }, "HTTP 404"},
      {"no signature", [](MakerService& Maker) { Maker.SetSignature("c", std::nullopt); }, "서명을 받을 수 없어"},
      {"signed by another key",
       [](MakerService& Maker) { Maker.SetSignature("c", testsites::UpdateSigner().Sign("third")); },
       "제작자의 키로 서명된 파일이 아닙니다"},
      {"tampered file",
       [](MakerService& Maker) { Maker.SetSignature("c", Maker.Signer().Sign("third, as signed")); },
       "서명이 파일과 맞지 않습니다"},
      {"a server that stops sending", [](MakerService& Maker) { Maker.SetFileDelay("c", 2500); }, "보내지 않았습니다"},
      // Good signatures of the maker, for something else than the entry.
      {"signed for another file",
       [](MakerService& Maker) { Maker.SetSignature("c", Maker.Signer().Sign("third", MakerService::SignedComment("update", "1.0.0.0"))); },
       "목록의 파일 이름과 버전에 맞지 않아"},
      {"signed for another version",
       [](MakerService& Maker) { Maker.SetSignature("c", Maker.Signer().Sign("third", MakerService::SignedComment("c", "1.0.0.1"))); },
       "목록의 파일 이름과 버전에 맞지 않아"},
      {"minisign's own comment, naming no version",
       [](MakerService& Maker) { Maker.SetSignature("c", Maker.Signer().Sign("third", "timestamp:0\tfile:c\thashed")); },
       "목록의 파일 이름과 버전에 맞지 않아"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // Update files of the case before would hide a download that did not happen.
    for (const auto& name : Files()) fs::remove(In(name));
    std::string list;
    for (const char* name : {"a", "b", "c"})
      list += std::string(name) + ",1.0.0.0," +
              maker_.AddUpdateFile(name, "1.0.0.0", std::string(name) == "c" ? "third" : name) + "\r\n";
    maker_.SetUpdateList(list + "d,1.0.0.0," + maker_.AddUpdateFile("d", "1.0.0.0", "fourth") + "\r\n");
    // An update file left from an earlier check goes too: it is emptied when its download starts;
    // so does the half download of a check that was cut off.
    WriteFile(In("c.update"), "left from before");
    // Together with the file above, this shows that the cleaning up covers an earlier run's
    // leftovers and not just the files of this run.
    WriteFile(In("c.update.999999999-1.part"), "cut off");
    // Has to come after AddUpdateFile. The cases share one maker, and registering c anew is what
    // undoes the break of the case before.
    c.Break(maker_);
    const auto outcome = Run();
    EXPECT_EQ(outcome.Result, TUpdateResult::Failed);
    EXPECT_NE(outcome.Message.find(": c"), std::string::npos) << outcome.Message;
    EXPECT_NE(outcome.Message.find(c.Says), std::string::npos) << outcome.Message;
    // A failed outcome still lists the files that were finished before the failure.
    EXPECT_EQ(outcome.UpdateFiles, (std::vector<std::string>{InText("a.update"), InText("b.update")}));
    // The first two stay, the third leaves nothing, the fourth is never asked for.
    EXPECT_EQ(Files(), (std::vector<std::string>{"a.update", "b.update"}));
    const auto requests = Requests();
    EXPECT_TRUE(std::find(requests.begin(), requests.end(), "/update/files/d") == requests.end());
  }
}

TEST_F(UpdateProcedureTest, FilesSignedWithMinisignAreKept) {
  ASSERT_EQ(std::system("minisign -v >/dev/null 2>&1"), 0) << "minisign is not installed";
  // The signed copy lies in a subfolder, so the program folder itself holds no tavrin and the
  // listed one counts as not installed.
  const fs::path keys = home_.Path() / "keys";
  fs::create_directories(keys);
  const std::string pub = (keys / "m.pub").string(), sec = (keys / "m.key").string();
  // -W makes a key without a password; a prompt for one would stop the test.
  ASSERT_EQ(std::system(("minisign -G -W -f -p '" + pub + "' -s '" + sec + "' >/dev/null").c_str()), 0);
  WriteFile(keys / "tavrin", "signed by minisign");
  // -t sets the comment that the signature covers too. The check compares the file name and
  // version in it with the list's entry, and a comment in minisign's own form is refused, as the
  // test above shows.
  ASSERT_EQ(std::system(("minisign -S -s '" + sec + "' -t 'file:tavrin version:1.0.6.0' -m '" +
                         (keys / "tavrin").string() + "' >/dev/null")
                            .c_str()),
            0);
  const std::string url = maker_.AddUpdateFile("tavrin", "1.0.6.0", "signed by minisign");
  maker_.SetSignature("tavrin", ReadFile(keys / "tavrin.minisig"));
  maker_.SetUpdateList("tavrin,1.0.6.0," + url + "\r\n");

  TUpdateSettings settings = Settings();
  // The setting gets the whole .pub file, its comment line and line end included.
  settings.PublicKey = ReadFile(pub);
  const auto outcome = RunUpdateProcedure(settings);
  ASSERT_EQ(outcome.Result, TUpdateResult::Downloaded) << outcome.Message;
  EXPECT_EQ(ReadFile(In("tavrin.update")), "signed by minisign");

  // The same file against the stand-in maker's key: refused.
  fs::remove(In("tavrin.update"));
  EXPECT_EQ(Run().Result, TUpdateResult::Failed);
  EXPECT_FALSE(fs::exists(In("tavrin.update")));
}

TEST_F(UpdateProcedureTest, AFileSignedForAnotherNameIsRefusedAndDeleted) {
  // The installer, listed under the main program's name: installed, it would
  // restart itself for ever.
  test::WriteVersionedFile(In("tavrin").string(), {1, 0, 5, 0}, "the program");
  // Signed by the maker as "update", so key and bytes are in order and just the signed name
  // disagrees with the list.
  const std::string installer = maker_.AddUpdateFile("update", "1.0.6.0", "the installer");
  maker_.SetUpdateList("tavrin,1.0.6.0," + installer + "\r\n");
  const auto outcome = Run();
  EXPECT_EQ(outcome.Result, TUpdateResult::Failed);
  // The message has to give both sides, the entry in the list and, checked next, the name in the
  // signature.
  EXPECT_NE(outcome.Message.find("맞지 않아 받은 파일을 지웠습니다: tavrin 1.0.6.0"), std::string::npos)
      << outcome.Message;
  EXPECT_NE(outcome.Message.find("file:update"), std::string::npos) << outcome.Message;
  EXPECT_EQ(Files(), std::vector<std::string>{"tavrin"});
}

TEST_F(UpdateProcedureTest, AnOlderVersionComesBackOnlyAsASignedDowngrade) {
  const struct {
    const char* Name;
    std::array<uint16_t, 4> Installed;
    std::string Listed;
    // On a newer version the mark changes nothing: the last case is downloaded although its
    // signature is not one for a downgrade.
    bool ListSaysDowngrade;
    bool SignedAsDowngrade;
    TUpdateResult Expected;
    bool Asked;  // whether the file was requested at all
  } cases[] = {
      {"older, not marked", {1, 0, 5, 0}, "1.0.4.0", false, false, TUpdateResult::NothingToUpdate, false},
      {"older, not marked, signed as one", {1, 0, 5, 0}, "1.0.4.0", false, true, TUpdateResult::NothingToUpdate, false},
      {"older, marked and signed", {1, 0, 5, 0}, "1.0.4.0", true, true, TUpdateResult::Downloaded, true},
      {"older, marked, not signed as one", {1, 0, 5, 0}, "1.0.4.0", true, false, TUpdateResult::Failed, true},
      {"numbers, not text: 10 after 9", {1, 0, 9, 0}, "1.0.10.0", false, false, TUpdateResult::Downloaded, true},
      {"older by its first number", {2, 0, 0, 0}, "1.9.9.9", false, false, TUpdateResult::NothingToUpdate, false},
      {"newer, marked anyway", {1, 0, 5, 0}, "1.0.6.0", true, false, TUpdateResult::Downloaded, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    for (const auto& name : Files()) fs::remove(In(name));
    // A request logged by an earlier case would otherwise count as Asked in this one.
    maker_.Log().Clear();
    test::WriteVersionedFile(In("tavrin").string(), c.Installed, "installed");
    const std::string url = maker_.AddUpdateFile("tavrin", c.Listed, "listed", c.SignedAsDowngrade);
    maker_.SetUpdateList("tavrin," + c.Listed + "," + url + (c.ListSaysDowngrade ? ",downgrade" : "") + "\r\n");
    const auto outcome = Run();
    EXPECT_EQ(outcome.Result, c.Expected) << outcome.Message;
    const auto requests = Requests();
    EXPECT_EQ(std::find(requests.begin(), requests.end(), "/update/files/tavrin") != requests.end(), c.Asked);
    EXPECT_EQ(fs::exists(In("tavrin.update")), c.Expected == TUpdateResult::Downloaded);
    if (c.Expected == TUpdateResult::Downloaded) {
      EXPECT_EQ(ReadFile(In("tavrin.update")), "listed");
    }
  }
}

// Four ways to end a download that has no end of its own: the size limit with and without an
// announced length, the deadline for the whole transfer, and the caller's stop.
TEST_F(UpdateProcedureTest, ADownloadIsBoundInSizeAndTime) {
  // Answers that never end: 64 KB pieces at once, or two bytes every 100 ms.
  const auto endless = [](int PauseMs, size_t Piece, std::optional<std::string> Length) {
    return [=](const testsites::HttpRequest&, const testsites::RequestTarget&) {
      testsites::HttpResponse response;
      if (Length) response.Headers.emplace_back("Content-Length", *Length);
      response.BodyStream = [=](std::string& Out) {
        if (PauseMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(PauseMs));
        Out.assign(Piece, 'x');
        // Does not return false at some point, so the body goes on until the other side gives up.
        return true;
      };
      return response;
    };
  };
  maker_.AddRoute("/update/files/endless", endless(0, 64 << 10, std::nullopt));
  maker_.AddRoute("/update/files/announced", endless(0, 64 << 10, "2000000000"));
  // Two bytes every 100 ms keep well within the read timeout of 1000 ms and make about 40 bytes in
  // the two seconds allowed. Neither that timeout nor the size limit can end this one, which
  // leaves the deadline and the stop.
  maker_.AddRoute("/update/files/trickle", endless(100, 2, std::nullopt));
  const struct {
    const char* Name;
    const char* Path;
    bool StopMidway;
    const char* Says;
  } cases[] = {
      {"longer than the limit", "endless", false, "너무 깁니다"},
      {"announced longer than the limit", "announced", false, "너무 깁니다"},
      {"past the transfer's deadline", "trickle", false, "2초 안에 다 받지 못했습니다"},
      {"stopped", "trickle", true, "중지했습니다"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    for (const auto& name : Files()) fs::remove(In(name));
    // Matters most for the last case: the one before it asked for the same path, and that old
    // request would make stop true at once, before the list is had.
    maker_.Log().Clear();
    maker_.SetUpdateList("tavrin,1.0.6.0," + maker_.BaseUrl() + "/update/files/" + c.Path + "\r\n");
    TUpdateSettings settings = Settings();
    // Sixteen pieces of 64 KB reach this limit exactly and the seventeenth passes it, so the
    // endless answers are over quickly.
    settings.MaxFileBytes = 1 << 20;
    settings.TransferTimeoutMs = 2000;
    // Stays empty in the other cases, so RunUpdateProcedure has to accept an empty function as
    // well.
    std::function<bool()> stop;
    // Once the file's request has come: the list is had, the download under way.
    if (c.StopMidway)
      stop = [this] {
        const auto asked = Requests();
        return std::find(asked.begin(), asked.end(), "/update/files/trickle") != asked.end();
      };
    const auto outcome = RunUpdateProcedure(settings, nullptr, stop);
    EXPECT_EQ(outcome.Result, TUpdateResult::Failed);
    EXPECT_NE(outcome.Message.find(c.Says), std::string::npos) << outcome.Message;
    EXPECT_TRUE(Files().empty());  // neither the update file nor its working file
    // A message about the list would mean that the check ended one step too early, without trying
    // the download.
    EXPECT_EQ(outcome.Message.find("업데이트 목록"), std::string::npos) << outcome.Message;
  }
}

// The listed size bounds the download of its own entry, below the limit for files in general. The
// program is signed properly, so in the two cases listed too short the size is the one thing
// wrong.
TEST_F(UpdateProcedureTest, ADownloadLongerThanItsListedSizeStopsAndIsDeleted) {
  const std::string program = "new program of forty bytes, signed whole";
  maker_.AddRoute("/update/files/endless", [](const testsites::HttpRequest&, const testsites::RequestTarget&) {
    testsites::HttpResponse response;
    response.BodyStream = [](std::string& Out) {
      Out.assign(64 << 10, 'x');
      return true;
    };
    return response;
  });
  const struct {
    const char* Name;
    // Called when the case runs. The table is built before AddUpdateFile, when the maker has no
    // tavrin to list yet.
    std::function<std::string()> List;
    const char* Says;  // nullptr: the file is had
  } cases[] = {
      {"as the maker lists it", [&] { return maker_.ListLine("tavrin", "1.0.6.0"); }, nullptr},
      {"listed shorter than the answer",
       [&] { return "tavrin,1.0.6.0," + maker_.BaseUrl() + "/update/files/tavrin,size=10\r\n"; },
       "(10바이트 넘음)"},
      {"listed shorter by one byte",
       [&] {
         // The program has 40 bytes, so 39 are listed: a single byte too many must be enough.
         return "tavrin,1.0.6.0," + maker_.BaseUrl() + "/update/files/tavrin,size=" + std::to_string(program.size() - 1) +
                "\r\n";
       },
       "너무 깁니다"},
      // Far below the limit for any file: the listed size stops it.
      {"an endless answer",
       [&] { return "tavrin,1.0.6.0," + maker_.BaseUrl() + "/update/files/endless,size=100000\r\n"; },
       "(100,000바이트 넘음)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    for (const auto& name : Files()) fs::remove(In(name));
    test::WriteVersionedFile(In("tavrin").string(), {1, 0, 5, 0});
    maker_.AddUpdateFile("tavrin", "1.0.6.0", program);
    maker_.SetUpdateList(c.List());
    // Runs with Settings() as it stands, without a size limit of the test's own. The messages
    // therefore have to quote the listed size, with a comma between thousands.
    const auto outcome = Run();
    if (c.Says == nullptr) {
      EXPECT_EQ(outcome.Result, TUpdateResult::Downloaded) << outcome.Message;
      EXPECT_EQ(ReadFile(In("tavrin.update").string()), program);
      continue;
    }
    EXPECT_EQ(outcome.Result, TUpdateResult::Failed);
    EXPECT_NE(outcome.Message.find(c.Says), std::string::npos) << outcome.Message;
    EXPECT_EQ(Files(), std::vector<std::string>{"tavrin"});  // neither the update file nor its working file
  }
}

// A missing folder gives the same result as one without write permission. The request log stays
// empty, so the folder is tried before the list is asked for and nothing is fetched that could not
// be stored.
TEST_F(UpdateProcedureTest, AFolderThatCannotBeWrittenIsLeftAlone) {
  maker_.SetUpdateList("tavrin,1.0.6.0," + maker_.AddUpdateFile("tavrin", "1.0.6.0", "new") + "\r\n");
  TUpdateSettings settings = Settings();
  settings.Folder = home_.Str() + "not-there/";
  auto outcome = RunUpdateProcedure(settings);
  EXPECT_EQ(outcome.Result, TUpdateResult::FolderNotWritable);
  EXPECT_EQ(outcome.Message, FolderNotWritableText);
  EXPECT_TRUE(Requests().empty());

  // Root may write anywhere, so the permission itself can only be tried as a user.
  if (test::FolderPermissionsHold()) {
    fs::permissions(home_.Path(), fs::perms::owner_write, fs::perm_options::remove);
    outcome = Run();
    // Put back at once, before the checks: without this permission the files in the folder could
    // not be removed at the end.
    fs::permissions(home_.Path(), fs::perms::owner_write, fs::perm_options::add);
    EXPECT_EQ(outcome.Result, TUpdateResult::FolderNotWritable);
    EXPECT_TRUE(Requests().empty());
  }
}

TEST_F(UpdateProcedureTest, UpdateFilesOfProgramsCanBeRun) {
  test::WriteVersionedFile(In("tavrin").string(), {1, 0, 5, 0});
  // This is mode 0750, unlike what a new file usually gets, so finding it on the update file shows
  // that it was taken from the installed one.
  fs::permissions(In("tavrin"), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
  WriteFile(In("data.txt"), "old");
  fs::permissions(In("data.txt"), fs::perms::owner_read | fs::perms::owner_write);
  // The helper's bytes begin with the ELF magic number, as a Linux program's do. Its literal is
  // split after \x7f because the E that follows is a hex digit and would be read as part of the
  // escape.
  maker_.SetUpdateList("tavrin,1.0.6.0," + maker_.AddUpdateFile("tavrin", "1.0.6.0", "new program") + "\r\n" +
                       "data.txt,1.0.0.0," + maker_.AddUpdateFile("data.txt", "1.0.0.0", "new data") + "\r\n" +
                       "helper,1.0.0.0," + maker_.AddUpdateFile("helper", "1.0.0.0", "\x7f" "ELF a new program") +
                       "\r\n" + "new.txt,1.0.0.0," + maker_.AddUpdateFile("new.txt", "1.0.0.0", "new text") + "\r\n");
  ASSERT_EQ(Run().Result, TUpdateResult::Downloaded);
  const auto perms = [&](const char* Name) { return fs::status(In(Name)).permissions(); };
  // As the file it replaces.
  EXPECT_EQ(perms("tavrin.update"), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
  EXPECT_EQ(perms("data.txt.update"), fs::perms::owner_read | fs::perms::owner_write);
  // A program not installed yet can run; other new files cannot.
  EXPECT_NE(perms("helper.update") & fs::perms::owner_exec, fs::perms::none);
  // Looks at the owner's execute bit alone, since the other bits of a new file can depend on the
  // umask.
  EXPECT_EQ(perms("new.txt.update") & fs::perms::owner_exec, fs::perms::none);
}

// The rest of the settings is good, so the empty log shows that the key is read before the list is
// requested.
TEST_F(UpdateProcedureTest, AKeySettingThatIsNoKeyFailsBeforeAnyRequest) {
  TUpdateSettings settings = Settings();
  settings.PublicKey = "not a key";
  const auto outcome = RunUpdateProcedure(settings);
  EXPECT_EQ(outcome.Result, TUpdateResult::Failed);
  EXPECT_TRUE(Requests().empty());
}

// The path is one element of an argument vector, so blanks and quotes in it stay as they are, with
// no quoting added. Both folders end in a slash, and the installer's name follows it directly.
TEST(UpdateInstaller, TheFolderIsOneArgumentWhateverItHolds) {
  EXPECT_EQ(InstallerArguments("/opt/my tavrin/"), std::vector<std::string>{"/opt/my tavrin/update"});
  EXPECT_EQ(InstallerArguments("/opt/my \"tavrin\" 2/"), std::vector<std::string>{"/opt/my \"tavrin\" 2/update"});
}

}  // namespace
}  // namespace tavrin
