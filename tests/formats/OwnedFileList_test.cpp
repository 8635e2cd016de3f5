// The user's files are the user's: an export into a folder Tavrin did not make
// goes into a new folder inside it, a re-run replaces only Tavrin's own files
// as it left them, and nothing else is ever removed, in any format.
#include "formats/markdown/OwnedFileList.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "formats/OutputFilePath.h"
#include "formats/tattertools/TattertoolsOutput.h"
#include "formats/wordpress/WordPressOutput.h"
#include "platform/FileStream.h"
#include "platform/Utf8Path.h"
#include "support/ContentHash.h"
#include "tests/helpers/MarkdownExport.h"
#include "tests/helpers/TestHome.h"

namespace tavrin {
namespace {

namespace fs = std::filesystem;
using test::MakePost;

// Every regular file below Folder with its bytes.
std::map<std::string, std::string> FilesBelow(const fs::path& Folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(Folder))
    if (entry.is_regular_file()) files[fs::relative(entry.path(), Folder).generic_string()] = LoadFileBytes(entry.path().string());
  return files;
}

bool Logged(const std::vector<std::string>& Logs, std::string_view Part) {
  for (const auto& line : Logs)
    if (line.find(Part) != std::string::npos) return true;
  return false;
}

// Under Windows a narrow path is read in the system's code page, not UTF-8: a
// picture in a Korean home had no fingerprint there, so it was no longer Tavrin's.
TEST(OwnedFileList, AFileIsFingerprintedByItsUtf8NameAndAFolderIsNoFile) {
  test::TestHome home;
  const std::string folder = home.Str() + "사진 폴더";
  fs::create_directories(Utf8Path(folder));
  const std::string bytes("\xFF\xD8 그림\x1A\r\n\0끝", 16);
  SaveBytesToFile(folder + "/1.jpg", bytes);
  EXPECT_EQ(TOwnedFileList::FileHash(folder + "/1.jpg"), ContentHashText(bytes));
  EXPECT_EQ(TOwnedFileList::FileHash(folder), "");
  EXPECT_EQ(TOwnedFileList::FileHash(folder + "/없는.jpg"), "");
}

class OwnedFilesTest : public ::testing::TestWithParam<TMarkdownFlavour> {
protected:
  test::TestHome home;
};

TEST_P(OwnedFilesTest, AForeignOutputFolderKeepsEveryFile) {
  // The folder a user might name: the home itself, with its settings, store and web root.
  const fs::path foreign = home.Path();
  SaveBytesToFile((foreign / "config.ini").string(), "[Config]\n");
  SaveBytesToFile((foreign / "webroot/blog/naver-now_myblog.xml").string(), "<?xml?>백업");
  fs::create_directories(foreign / "store/s");
  SaveBytesToFile((foreign / "store/s/1.txt").string(), "저장");
  SaveBytesToFile((foreign / "index.md").string(), "내 첫 페이지");
  const auto before = FilesBelow(foreign);

  const auto settings = test::MarkdownSettings(home.Str(), GetParam(), foreign.string());
  const test::MarkdownExport first = test::WriteMarkdownExport(settings, {MakePost(1, "첫 글"), MakePost(2, "둘째 글")});
  const bool hugo = GetParam() == TMarkdownFlavour::Hugo;
  EXPECT_EQ(fs::path(first.Folder), foreign / (hugo ? "naver-now_myblog-hugo" : "naver-now_myblog-jekyll"));
  // A second run into the same foreign folder finds its own export inside.
  test::WriteMarkdownExport(settings, {MakePost(1, "첫 글")});
  const auto after = FilesBelow(foreign);
  for (const auto& [path, bytes] : before) {
    SCOPED_TRACE(path);
    ASSERT_TRUE(after.contains(path));
    EXPECT_EQ(after.at(path), bytes);
  }
  for (const auto& [path, bytes] : after)
    EXPECT_TRUE(before.contains(path) || path.starts_with(fs::path(first.Folder).filename().string() + "/")) << path;
}

TEST_P(OwnedFilesTest, ARerunReplacesOnlyTavrinsUntouchedFiles) {
  const bool hugo = GetParam() == TMarkdownFlavour::Hugo;
  const auto settings = test::MarkdownSettings(home.Str(), GetParam());
  const test::MarkdownExport first =
      test::WriteMarkdownExport(settings, {MakePost(1, "첫 글"), MakePost(2, "고칠 글"), MakePost(3, "지운 글")});
  const fs::path folder = first.Folder;
  const auto written = FilesBelow(folder);
  ASSERT_TRUE(written.contains(std::string(TOwnedFileList::ListName)));

  const std::string config = hugo ? "hugo.toml" : "_config.yml";
  SaveBytesToFile((folder / config).string(), "# 내가 고친 설정\n");
  SaveBytesToFile((folder / "index.md").string(), "---\ntitle: 내 홈\n---\n");
  fs::create_directories(folder / "layouts");
  SaveBytesToFile((folder / "layouts/mine.html").string(), "<p>내 틀</p>");
  std::string edited;
  for (const auto& [path, bytes] : written)
    if (bytes.find("title: \"고칠 글\"") != std::string::npos) edited = path;
  ASSERT_FALSE(edited.empty());
  SaveBytesToFile((folder / edited).string(), written.at(edited) + "\n손으로 덧붙인 줄\n");
  const std::string layout = hugo ? "layouts/_default/single.html" : "_layouts/post.html";
  ASSERT_TRUE(written.contains(layout));
  fs::remove(folder / layout);
  std::string dropped;
  for (const auto& [path, bytes] : written)
    if (bytes.find("title: \"지운 글\"") != std::string::npos) dropped = path;
  ASSERT_FALSE(dropped.empty());

  // The blog has lost its third post and changed its first.
  std::vector<TOutputPost> posts = {MakePost(1, "첫 글", "<p>새 본문</p>"), MakePost(2, "고칠 글", "<p>새 본문</p>")};
  const test::MarkdownExport second = test::WriteMarkdownExport(settings, posts);
  const auto now = FilesBelow(folder);
  EXPECT_EQ(now.at(config), "# 내가 고친 설정\n");
  EXPECT_EQ(now.at("index.md"), "---\ntitle: 내 홈\n---\n");
  // Jekyll's home page of Tavrin's gives way to the user's, which would share its address.
  if (!hugo) {
    EXPECT_TRUE(written.contains("index.html"));
    EXPECT_FALSE(now.contains("index.html"));
  }
  EXPECT_EQ(now.at("layouts/mine.html"), "<p>내 틀</p>");
  EXPECT_TRUE(now.at(edited).ends_with("손으로 덧붙인 줄\n"));
  EXPECT_TRUE(Logged(second.Logs, edited)) << "the log names the changed file it kept";
  EXPECT_TRUE(Logged(second.Logs, config));
  EXPECT_FALSE(now.contains(dropped)) << "Tavrin's own file of a post no longer there goes";
  EXPECT_FALSE(now.contains(layout)) << "a layout the user deleted for a theme stays deleted";
  EXPECT_TRUE(Logged(second.Logs, layout));
  EXPECT_FALSE(fs::exists((folder / dropped).parent_path()) && hugo) << "and its emptied bundle";
  int fresh = 0;
  for (const auto& [path, bytes] : now) fresh += bytes.find("새 본문") != std::string::npos ? 1 : 0;
  EXPECT_EQ(fresh, 1) << "the untouched post is replaced, the changed one is not";

  // What the user changed is no longer listed as Tavrin's, so it stays next time too.
  const TOwnedFileList list = TOwnedFileList::Read(folder.string());
  EXPECT_FALSE(list.Files().contains(edited));
  EXPECT_FALSE(list.Files().contains("index.md"));
  test::WriteMarkdownExport(settings, posts);
  EXPECT_TRUE(LoadFileBytes((folder / edited).string()).ends_with("손으로 덧붙인 줄\n"));
  EXPECT_FALSE(fs::exists(folder / layout));
}

INSTANTIATE_TEST_SUITE_P(Generators, OwnedFilesTest, ::testing::Values(TMarkdownFlavour::Hugo, TMarkdownFlavour::Jekyll),
                         [](const auto& Info) { return std::string(Info.param == TMarkdownFlavour::Hugo ? "Hugo" : "Jekyll"); });

TEST(OwnedFileList, AnEditedListCannotReachOutsideTheFolder) {
  test::TestHome home;
  SaveBytesToFile((home.Path() / "victim.txt").string(), "남의 파일");
  fs::create_directories(home.Path() / "export");
  const std::string hash = TOwnedFileList::FileHash((home.Path() / "victim.txt").string());
  ASSERT_EQ(hash.size(), 16u);
  SaveBytesToFile((home.Path() / "export" / TOwnedFileList::ListName).string(),
                  hash + " ../victim.txt\n" + hash + " " + (home.Path() / "victim.txt").string() + "\n" + hash +
                      " a//b\n" + hash + " a\\..\\..\\victim.txt\nnot a line\n");
  const TOwnedFileList list = TOwnedFileList::Read((home.Path() / "export").string());
  EXPECT_TRUE(list.Found());
  EXPECT_TRUE(list.Files().empty());
  test::WriteMarkdownExport(test::MarkdownSettings(home.Str(), TMarkdownFlavour::Hugo, (home.Path() / "export").string()),
                            {MakePost(1, "글")});
  EXPECT_EQ(LoadFileBytes((home.Path() / "victim.txt").string()), "남의 파일");
  for (const char* plain : {"a.md", "content/posts/2024-03-02-1/index.md"}) EXPECT_TRUE(TOwnedFileList::IsPlainRelativePath(plain));
  for (const char* bad : {"", "/a", "a/", "a/../b", "./a", "a\\b", "c:a", "a/./b"})
    EXPECT_FALSE(TOwnedFileList::IsPlainRelativePath(bad)) << bad;
}

// The single-file formats: an --output file that is not a backup of the format stays untouched.
TEST(OwnedFileList, AFileTavrinDidNotMakeIsNeverReplaced) {
  test::TestHome home;
  const std::string mine = (home.Path() / "notes.txt").string();
  SaveBytesToFile(mine, "중요한 메모");
  TOutputSettings settings;
  settings.SiteId = SiteNaverNow;
  settings.BlogId = "myblog";
  settings.OutputPath = mine;
  settings.Home = THomeFolder(home.Str());
  {
    TTattertoolsOutput output(settings);
    EXPECT_THROW(output.Begin(), std::runtime_error);
  }
  {
    TWordPressOutput output(settings);
    EXPECT_THROW(output.Begin(), std::runtime_error);
  }
  {
    TMarkdownOutput output(settings);
    EXPECT_THROW(output.Begin(), std::runtime_error);
  }
  EXPECT_EQ(LoadFileBytes(mine), "중요한 메모");
  size_t entries = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(home.Path())) ++entries;
  EXPECT_EQ(entries, 2u);  // webroot and the note: no working file left either

  // A backup of the format is replaced, as it always was.
  settings.OutputPath = (home.Path() / "blog.xml").string();
  for (int run = 0; run < 2; ++run) {
    TTattertoolsOutput output(settings);
    output.Begin();
    output.End();
    output.Commit();
  }
  EXPECT_NE(LoadFileBytes(settings.OutputPath).find("tattertools/1.1"), std::string::npos);
}

}  // namespace
}  // namespace tavrin
