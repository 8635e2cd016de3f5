// A whole update: an installed folder with an old program, the maker's
// stand-in offering a signed newer one, the check, the installer it starts,
// and the new program started again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/ProgramFiles.h"
#include "testsites/MakerService.h"
#include "tests/helpers/InstallerRun.h"
#include "tests/helpers/RecordedStart.h"
#include "tests/helpers/TestHome.h"
#include "tests/helpers/VersionedFile.h"
#include "update/UpdateProcedure.h"

namespace tavrin {
namespace {

namespace fs = std::filesystem;

TEST(UpdateEndToEnd, TheNewProgramIsInPlaceAndStartedAfterTheUpdate) {
  // A quote in the folder's name must not make the installer start another program, or none.
  for (const char* name : {"Tavrin 1.0", "Tavrin \"1.0\" x"}) {
    SCOPED_TRACE(name);
    test::TestHome home;
    const fs::path folder = home.Path() / name;
    fs::create_directories(folder);
    test::PlaceInstaller(folder);
    test::WriteVersionedFile((folder / "tavrin").string(), {1, 0, 5, 0}, "the old program");
    fs::permissions(folder / "tavrin", fs::perms::owner_all);

    std::ifstream in(TAVRIN_ARGS_RECORDER_PATH, std::ios::binary);
    std::string newProgram{std::istreambuf_iterator<char>(in), {}};
    ASSERT_EQ(GetFileVersionText(TAVRIN_ARGS_RECORDER_PATH), "1.0.6.0");

    testsites::MakerService maker;
    maker.SetUpdateList("# Tavrin\r\ntavrin,1.0.6.0," + maker.AddUpdateFile("tavrin", "1.0.6.0", newProgram) + "\r\n" +
                        "update,," + maker.AddUpdateFile("update", "", "never asked for") + "\r\n");
    TUpdateSettings settings;
    settings.Folder = folder.string() + "/";
    settings.ServerBase = maker.BaseUrl();
    settings.PublicKey = maker.Signer().PublicKeyText();
    const auto outcome = RunUpdateProcedure(settings);
    ASSERT_EQ(outcome.Result, TUpdateResult::Downloaded) << outcome.Message;
    EXPECT_EQ(GetFileVersionText((folder / "tavrin").string()), "1.0.5.0");

    StartInstaller(settings.Folder);
    const auto start = test::WaitForStart(folder / "tavrin");
    ASSERT_TRUE(start) << "the new program was not started";
    EXPECT_EQ(start->Arguments, std::vector<std::string>{"updatecomplete"});
    EXPECT_EQ(GetFileVersionText((folder / "tavrin").string()), "1.0.6.0");
    EXPECT_FALSE(fs::exists(folder / "tavrin.update"));
    EXPECT_FALSE(fs::exists(folder / "update.update"));
  }
}

}  // namespace
}  // namespace tavrin
