// A WordPress export in parts: the parts' names, the writer splitting at the
// post with everything that is the post's own, and the check of a set. Every
// part is read back with expat and with the importer's own rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include "formats/wordpress/WordPressOutput.h"
#include "formats/wordpress/WxrCheck.h"
#include "formats/wordpress/WxrPartNames.h"
#include "formats/wordpress/WxrSetCheck.h"
#include "platform/FileStream.h"
#include "sites/SiteTable.h"
#include "support/PictureMarker.h"
#include "support/VideoMarker.h"
#include "testsites/PictureFiles.h"
#include "tests/helpers/TestHome.h"
#include "tests/helpers/WxrRead.h"

namespace tavrin {
namespace {

namespace fs = std::filesystem;

TEST(WxrPartNames, NumberGoesBeforeTheExportsOwnEndingAndReadsBack) {
  struct Case {
    const char* Whole;
    int Number;
    const char* Part;
  };
  const Case cases[] = {
      {"/h/webroot/blog/네이버블로그(현재)_a.wordpress.xml", 1, "/h/webroot/blog/네이버블로그(현재)_a.001.wordpress.xml"},
      {"blog.wordpress.xml", 12, "blog.012.wordpress.xml"},
      {"out/my.xml", 3, "out/my.003.xml"},
      {"out/export", 2, "out/export.002"},
      {"o.d/export", 2, "o.d/export.002"},
      {"a.2024.xml", 1, "a.2024.001.xml"},
      {"x.wordpress.xml", 1000, "x.1000.wordpress.xml"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WxrPartPath(c.Whole, c.Number), c.Part);
    const auto parsed = ParseWxrPartPath(c.Part);
    ASSERT_TRUE(parsed) << c.Part;
    EXPECT_EQ(parsed->WholePath, c.Whole);
    EXPECT_EQ(parsed->Number, c.Number);
  }
  for (const char* notAPart : {"blog.wordpress.xml", "blog.01.wordpress.xml", "a.xml", "a.000.xml", "a.12x.xml", "dir.001/x"})
    EXPECT_FALSE(ParseWxrPartPath(notAPart)) << notAPart;
  EXPECT_EQ(ReadWxrLastPartMark(WxrLastPartMark(7).substr(4, WxrLastPartMark(7).size() - 8)), 7);
  EXPECT_FALSE(ReadWxrLastPartMark(" a comment "));
}

TEST(WxrPartNames, FindsTheExportsPartsByNumberAndNothingElse) {
  test::TestHome home;
  const std::string whole = home.Str() + "b.wordpress.xml";
  for (const int n : {3, 1, 10, 2}) SaveBytesToFile(WxrPartPath(whole, n), "x");
  for (const char* other : {"b.wordpress.xml", "c.001.wordpress.xml", "b.01.wordpress.xml", "b.001.wordpress.xml.1-1.part"})
    SaveBytesToFile(home.Str() + other, "x");
  EXPECT_EQ(FindWxrParts(whole), (std::vector<std::string>{WxrPartPath(whole, 1), WxrPartPath(whole, 2),
                                                          WxrPartPath(whole, 3), WxrPartPath(whole, 10)}));
  EXPECT_TRUE(FindWxrParts(home.Str() + "none.wordpress.xml").empty());
}

struct PostIn {
  std::string Title, Category;
  std::vector<std::string> Tags;
  int Pictures = 0;
  size_t BodyBytes = 200;
  bool Video = false;  // one video with captions, after the pictures
};

class WxrPartsTest : public ::testing::Test {
protected:
  TOutputSettings Settings(int64_t PartSize) const {
    TOutputSettings settings;
    settings.SiteId = SiteNaverNow;
    settings.BlogId = "parts";
    settings.MediaUrl = "http://203.0.113.7:8080";
    settings.WxrPartSize = PartSize;
    settings.WxrPartPictures = partPictures;
    settings.Home = THomeFolder(home.Str());
    return settings;
  }

  // Writes the posts in parts of PartSize and commits them.
  std::vector<TOutputFile> Write(const std::vector<PostIn>& Posts, int64_t PartSize,
                                 const std::vector<std::string>& Categories = {}) {
    TWordPressOutput output(Settings(PartSize));
    output.OnProblem = [this](std::string_view Text) { problems.emplace_back(Text); };
    fs::create_directories(home.Path() / "temp");
    output.Begin();
    int priority = 0;
    for (const auto& name : Categories) output.Category({name, ++priority});
    int id = 0;
    for (const auto& in : Posts) {
      TOutputPost post;
      post.Id = ++id;
      post.PostId = std::to_string(1000 + id);
      post.Title = in.Title;
      post.Category = in.Category;
      post.Tags = in.Tags;
      post.Published = KoreaPostTime(1205539200 + 86400 * id);
      post.Content = "<p>" + std::string(in.BodyBytes, 'x') + "</p>";
      for (int i = 0; i < in.Pictures; ++i) {
        TPostPicture picture;
        picture.Url = "http://postfiles.example/" + std::to_string(id) + "/" + std::to_string(i) + ".png";
        picture.Bytes = testsites::MakePng(4, 4);
        picture.Width = picture.Height = 4;
        post.Content += PictureMarker(static_cast<size_t>(i));
        post.Pictures.push_back(std::move(picture));
      }
      if (in.Video) {
        TPostVideo video;
        video.File.Bytes = std::string(3000, 'v');
        video.File.Mime = "video/mp4";
        video.Captions.push_back({"한국어", "ko_KR", "WEBVTT\n\n00:00.000 --> 00:01.000\n안녕\n"});
        video.Title = "영상 " + std::to_string(id);
        post.Content += VideoMarker(0);
        post.Videos.push_back(std::move(video));
      }
      output.Post(post);
    }
    output.End();
    output.Commit();
    whole = output.Path();
    check = output.Check({});
    return output.WrittenFiles();
  }

  // A blog whose posts share categories and tags unevenly, some with pictures.
  static std::vector<PostIn> Blog(int Count) {
    std::vector<PostIn> posts;
    for (int i = 1; i <= Count; ++i) {
      PostIn post{"글 " + std::to_string(i), i % 4 == 0 ? "" : "분류 " + std::to_string(i % 3), {}, i % 3, 300};
      if (i % 2 == 0) post.Tags.push_back("짝수");
      post.Tags.push_back("태그 " + std::to_string(i % 5));
      posts.push_back(std::move(post));
    }
    return posts;
  }

  test::TestHome home;
  int32_t partPictures = DefaultWxrPartPictures;
  std::vector<std::string> problems;
  std::string whole;
  TOutputCheck check;
};

TEST_F(WxrPartsTest, EachPartIsAWholeExportAndTheSetHoldsEveryPostOnceInOrder) {
  constexpr int64_t PartSize = 9000;
  const std::vector<PostIn> posts = Blog(40);
  const auto files = Write(posts, PartSize, {"분류 0", "분류 1", "분류 2", "빈 분류"});
  ASSERT_GT(files.size(), 3u);
  EXPECT_FALSE(fs::exists(whole));
  EXPECT_EQ(check.Problems, 0) << ::testing::PrintToString(check.Lines);
  std::vector<int> postNumbers;
  std::set<std::string> attachmentUrls;
  std::set<std::string> categoriesSeen;
  for (size_t part = 0; part < files.size(); ++part) {
    SCOPED_TRACE(files[part].Path);
    EXPECT_EQ(files[part].Path, WxrPartPath(whole, static_cast<int>(part) + 1));
    const std::string bytes = LoadFileBytes(files[part].Path);
    EXPECT_EQ(static_cast<int64_t>(bytes.size()), files[part].Size);
    const test::Wxr wxr = test::ReadWxr(bytes);
    ASSERT_TRUE(wxr.Ok) << wxr.Error;
    EXPECT_TRUE(CheckWxrFile(files[part].Path).ImportsWhole());
    const auto postItems = wxr.OfType("post");
    ASSERT_FALSE(postItems.empty());
    // Under the size, unless one post alone is over it.
    if (postItems.size() > 1) {
      EXPECT_LE(files[part].Size, PartSize);
    }
    EXPECT_EQ(bytes.find("wp:author_login><![CDATA[parts]]>") != std::string::npos, true);
    std::set<std::string> categories, tags, partPosts;
    for (const auto& term : wxr.Categories) categories.insert(term.Nicename);
    for (const auto& term : wxr.Tags) tags.insert(term.Nicename);
    for (const auto& term : wxr.Categories) categoriesSeen.insert(term.Name);
    std::map<std::string, std::string> contentOf;
    for (const auto* item : postItems) {
      const int number = std::stoi(item->Field("title").substr(item->Field("title").find(' ') + 1));
      postNumbers.push_back(number);
      partPosts.insert(item->Field("wp:post_id"));
      contentOf[item->Field("wp:post_id")] = item->Field("content:encoded");
      // Every term the post names is defined in its own part.
      for (const auto& term : item->Terms)
        EXPECT_TRUE((term.Domain == "category" ? categories : tags).contains(term.Nicename)) << term.Nicename;
    }
    // Attachments beside their post, their address in its text for the importer to replace.
    for (const auto* attachment : wxr.OfType("attachment")) {
      const std::string parent = attachment->Field("wp:post_parent");
      ASSERT_TRUE(partPosts.contains(parent)) << attachment->Field("wp:attachment_url");
      EXPECT_NE(contentOf[parent].find(attachment->Field("wp:attachment_url")), std::string::npos);
      EXPECT_TRUE(attachmentUrls.insert(attachment->Field("wp:attachment_url")).second);
    }
    // Only the last part says it is the last.
    EXPECT_EQ(bytes.find("tavrin-wxr-parts: " + std::to_string(files.size())) != std::string::npos,
              part + 1 == files.size());
  }
  std::vector<int> want(posts.size());
  for (size_t i = 0; i < want.size(); ++i) want[i] = static_cast<int>(i) + 1;
  EXPECT_EQ(postNumbers, want);  // each once, in the order written: the posts' dates
  size_t pictures = 0;
  for (const auto& post : posts) pictures += static_cast<size_t>(post.Pictures);
  EXPECT_EQ(attachmentUrls.size(), pictures);
  EXPECT_TRUE(categoriesSeen.contains("빈 분류"));  // a category no post uses still comes in
  // The check of the set counts everything once.
  const TBackupCheck set = CheckWxrParts(FindWxrParts(whole));
  EXPECT_TRUE(set.ImportsWhole());
  EXPECT_EQ(set.Posts, static_cast<int64_t>(posts.size()));
  EXPECT_EQ(set.Attachments, static_cast<int64_t>(pictures));
  EXPECT_EQ(set.Parts, static_cast<int64_t>(files.size()));
  // Each category and tag once, however many parts define it again.
  EXPECT_EQ(set.Categories, 4);
  EXPECT_EQ(set.Tags, 6);
}

TEST_F(WxrPartsTest, AVideosFilesGoIntoThePartOfItsPost) {
  std::vector<PostIn> posts = Blog(16);
  size_t videos = 0;
  for (size_t i = 0; i < posts.size(); i += 3, ++videos) posts[i].Video = true;
  const auto files = Write(posts, 7000);
  ASSERT_GT(files.size(), 2u);
  EXPECT_EQ(check.Problems, 0) << ::testing::PrintToString(check.Lines);
  size_t mp4 = 0, vtt = 0;
  for (const auto& file : files) {
    SCOPED_TRACE(file.Path);
    const test::Wxr wxr = test::ReadWxr(LoadFileBytes(file.Path));
    ASSERT_TRUE(wxr.Ok) << wxr.Error;
    std::map<std::string, std::string> contentOf;
    for (const auto* item : wxr.OfType("post")) contentOf[item->Field("wp:post_id")] = item->Field("content:encoded");
    for (const auto* attachment : wxr.OfType("attachment")) {
      const std::string url = attachment->Field("wp:attachment_url");
      const auto post = contentOf.find(attachment->Field("wp:post_parent"));
      ASSERT_NE(post, contentOf.end()) << url;
      EXPECT_NE(post->second.find(url), std::string::npos) << url;
      mp4 += url.ends_with(".mp4");
      vtt += url.ends_with(".vtt");
    }
  }
  EXPECT_EQ(mp4, videos);
  EXPECT_EQ(vtt, videos);
}

TEST_F(WxrPartsTest, AnExportThatFitsIsTheOneFileItAlwaysWas) {
  const auto normalized = [](std::string Bytes) {
    // The channel's date is the moment of writing.
    const size_t at = Bytes.find("<pubDate>");
    return Bytes.erase(at, Bytes.find("</pubDate>", at) - at);
  };
  const std::vector<PostIn> posts = Blog(12);
  const auto whole0 = Write(posts, 0, {"분류 1"});
  ASSERT_EQ(whole0.size(), 1u);
  EXPECT_EQ(whole0[0].Path, whole);
  const std::string single = normalized(LoadFileBytes(whole));
  for (const int64_t size : {DefaultWxrPartSize, static_cast<int64_t>(single.size()) + 200}) {
    const auto files = Write(posts, size, {"분류 1"});
    ASSERT_EQ(files.size(), 1u) << size;
    EXPECT_EQ(files[0].Path, whole);
    EXPECT_EQ(normalized(LoadFileBytes(whole)), single);
    EXPECT_TRUE(FindWxrParts(whole).empty());
  }
}

TEST_F(WxrPartsTest, ThePostThatDoesNotFitStartsTheNextPartAndAPostOverTheSizeStandsAlone) {
  std::vector<PostIn> posts{{"글 1", "가", {"t"}, 1, 100}, {"글 2", "가", {"t"}, 0, 12000}, {"글 3", "가", {"t"}, 2, 100}};
  const auto files = Write(posts, 6000);
  ASSERT_EQ(files.size(), 3u);
  EXPECT_GT(files[1].Size, 6000);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("2 번째 부분"), std::string::npos) << problems[0];
  EXPECT_EQ(check.Problems, 0);
  // Each part defines the category and the tag again.
  for (const auto& file : files) {
    const test::Wxr wxr = test::ReadWxr(LoadFileBytes(file.Path));
    ASSERT_EQ(wxr.Categories.size(), 1u);
    EXPECT_EQ(wxr.Categories[0].Name, "가");
    ASSERT_EQ(wxr.Tags.size(), 1u);
    // Attachment ids follow their part's posts and meet none of them.
    std::set<std::string> ids;
    for (const auto& item : wxr.Items) EXPECT_TRUE(ids.insert(item.Field("wp:post_id")).second);
  }
}

TEST_F(WxrPartsTest, APartHoldsNoMorePicturesThanOneImportShouldFetch) {
  // Small posts with many pictures: the bytes would allow one part, the pictures do not.
  partPictures = 7;
  std::vector<PostIn> posts;
  for (int i = 1; i <= 12; ++i) posts.push_back({"글 " + std::to_string(i), "", {}, i == 6 ? 9 : 3, 50});
  const auto files = Write(posts, DefaultWxrPartSize);
  ASSERT_GT(files.size(), 1u);
  EXPECT_EQ(check.Problems, 0) << ::testing::PrintToString(check.Lines);
  size_t pictures = 0;
  for (const auto& file : files) {
    const test::Wxr wxr = test::ReadWxr(LoadFileBytes(file.Path));
    const size_t here = wxr.OfType("attachment").size();
    pictures += here;
    // Over the bound only as the one post of its part.
    if (here > 7) {
      EXPECT_EQ(wxr.OfType("post").size(), 1u);
    }
  }
  EXPECT_EQ(pictures, 11u * 3 + 9);
  // One file stays one file, whatever its pictures.
  EXPECT_EQ(Write(posts, 0).size(), 1u);
}

TEST_F(WxrPartsTest, AFinishedRunReplacesTheExportFromBeforeInWhicheverFormItHad) {
  Write(Blog(30), 8000);
  const size_t manyParts = FindWxrParts(whole).size();
  ASSERT_GT(manyParts, 3u);
  // The export it would replace holds the posts of all its parts.
  EXPECT_EQ(TWordPressOutput(Settings(8000)).PreviousPostCount(), 30);
  // Fewer parts: the old ones past the new count go, or they would be imported as this run's.
  const auto fewer = Write(Blog(10), 8000);
  EXPECT_GT(fewer.size(), 1u);
  EXPECT_LT(fewer.size(), manyParts);
  EXPECT_EQ(FindWxrParts(whole).size(), fewer.size());
  EXPECT_TRUE(CheckWxrParts(FindWxrParts(whole)).ImportsWhole());
  // One file: no part stays beside it.
  Write(Blog(10), 0);
  EXPECT_TRUE(fs::exists(whole));
  EXPECT_TRUE(FindWxrParts(whole).empty());
  // Parts again: the one file goes.
  Write(Blog(10), 8000);
  EXPECT_FALSE(fs::exists(whole));
  EXPECT_EQ(FindWxrParts(whole).size(), fewer.size());
  // A file of the parts' name that is no WordPress export is not the run's to remove.
  const std::string stranger = WxrPartPath(whole, 50);
  SaveBytesToFile(stranger, "not an export");
  Write(Blog(10), 0);
  EXPECT_TRUE(fs::exists(stranger));
}

TEST_F(WxrPartsTest, DiscardLeavesNoPartOfTheRunBehind) {
  {
    TWordPressOutput output(Settings(3000));
    output.Begin();
    for (int i = 1; i <= 20; ++i) {
      TOutputPost post;
      post.Id = i;
      post.Title = "글 " + std::to_string(i);
      post.Content = std::string(500, 'y');
      output.Post(post);
    }
    output.End();
    output.Discard();
  }
  for (const auto& entry : fs::directory_iterator(home.Path() / "webroot" / "blog")) ADD_FAILURE() << entry.path();
}

TEST_F(WxrPartsTest, TheSetCheckFindsWhatTheImportWouldMissOrTakeTwice) {
  const auto files = Write(Blog(40), 9000);
  ASSERT_GE(files.size(), 4u);
  std::vector<std::string> paths;
  for (const auto& file : files) paths.push_back(file.Path);
  struct Case {
    const char* What;
    std::vector<std::string> Paths;
    std::string Said;
  };
  std::vector<std::string> noSecond = paths;
  noSecond.erase(noSecond.begin() + 1);
  std::vector<std::string> noLast(paths.begin(), paths.end() - 1);
  std::vector<std::string> twice = paths;
  twice.insert(twice.begin() + 1, paths[0]);
  const Case cases[] = {
      {"a part left out between", noSecond, "부분 파일이 빠졌습니다: 2 번째"},
      {"the last part left out", noLast, "마지막 부분이 없습니다"},
      {"a part imported twice", twice, "같은 번호의 글이"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    const TBackupCheck set = CheckWxrParts(c.Paths);
    EXPECT_FALSE(set.ImportsWhole());
    std::string said;
    for (const auto& line : BackupCheckReport(set)) said += line + "\n";
    EXPECT_NE(said.find(c.Said), std::string::npos) << said;
  }
  // A post missing from within a part shows as a number left out.
  const std::string second = LoadFileBytes(paths[1]);
  const size_t item = second.find("<item>");
  const size_t end = second.find("</item>\n", item) + 8;
  SaveBytesToFile(paths[1], second.substr(0, item) + second.substr(end));
  std::string said;
  for (const auto& line : BackupCheckReport(CheckWxrParts(paths))) said += line + "\n";
  EXPECT_NE(said.find("어느 부분에도 없는 글이 있습니다"), std::string::npos) << said;
}

}  // namespace
}  // namespace tavrin

namespace tavrin {
namespace {

// Placed posts the run could not write (a page that never came) leave their
// numbers out: the parts say so, and the set still checks whole; the ids of
// posts and attachments never meet, so a link "/?p=<id>" leads to one post.
TEST_F(WxrPartsTest, PostsPlacedButNotWrittenLeaveNumbersTheSetCheckKnows) {
  std::vector<TOutputFile> files;
  {
    TWordPressOutput output(Settings(3000));
    for (int i = 1; i <= 20; ++i) output.PlacePost("2233" + std::to_string(i), i, "글 " + std::to_string(i));
    output.Begin();
    for (int i = 1; i <= 20; ++i) {
      if (i == 7 || i == 8 || i == 20) continue;
      TOutputPost post;
      post.Id = i;
      post.PostId = "2233" + std::to_string(i);
      post.Title = "글 " + std::to_string(i);
      post.Content = std::string(500, 'y');
      TPostPicture picture;
      picture.Url = "http://p.example/" + std::to_string(i) + ".png";
      picture.Bytes = testsites::MakePng(2, 2);
      post.Content += PictureMarker(0);
      post.Pictures.push_back(std::move(picture));
      output.Post(post);
    }
    output.End();
    output.Commit();
    files = output.WrittenFiles();
  }
  ASSERT_GE(files.size(), 3u);
  std::vector<std::string> paths;
  std::vector<std::string> ids;
  for (const auto& file : files) {
    paths.push_back(file.Path);
    const test::Wxr wxr = test::ReadWxr(LoadFileBytes(file.Path));
    ASSERT_TRUE(wxr.Ok) << wxr.Error;
    for (const auto& item : wxr.Items) {
      ids.push_back(item.Field("wp:post_id"));
      // Attachments are numbered after every placed post.
      if (item.Field("wp:post_type") == "attachment") {
        EXPECT_GT(std::stoi(item.Field("wp:post_id")), 20);
      }
    }
  }
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
  EXPECT_TRUE(CheckWxrParts(paths).ImportsWhole());
  // Without the mark the gap is a post left out.
  for (const auto& path : paths) {
    std::string text = LoadFileBytes(path);
    const size_t mark = text.find("<!-- tavrin-wxr-left-out: 7-8 -->\n");
    if (mark == std::string::npos) continue;
    text.erase(mark, std::string_view("<!-- tavrin-wxr-left-out: 7-8 -->\n").size());
    SaveBytesToFile(path, text);
  }
  std::string said;
  for (const auto& line : BackupCheckReport(CheckWxrParts(paths))) said += line + "\n";
  EXPECT_NE(said.find("어느 부분에도 없는 글이 있습니다 (wp:post_id 7, 8)"), std::string::npos) << said;
}

}  // namespace
}  // namespace tavrin
