// The WordPress writer on hand-made posts: every pitfall of the importer as a
// table, each file read back with expat.
#include <gtest/gtest.h>

#include <algorithm>

#include <unistd.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <set>

#include "formats/wordpress/WordPressOutput.h"
#include "formats/wordpress/WxrCheck.h"
#include "platform/FileStream.h"
#include "sites/SiteTable.h"
#include "support/FormatText.h"
#include "support/HtmlEscape.h"
#include "support/PictureMarker.h"
#include "formats/wordpress/WordPressText.h"
#include "testsites/PictureFiles.h"
#include "tests/helpers/TestHome.h"
#include "tests/helpers/WxrRead.h"

namespace tavrin {
namespace {

namespace fs = std::filesystem;

constexpr const char* Media = "http://203.0.113.7:8080";

struct PictureIn {
  std::string Url;
  std::string Bytes;
};

struct PostIn {
  PostIn(std::string TitleText, std::string CategoryName, std::string ContentText, int32_t PublishedAt = 1205539200,
         std::vector<std::string> TagNames = {}, std::vector<PictureIn> PostPictures = {})
      : Title(std::move(TitleText)), Category(std::move(CategoryName)), Content(std::move(ContentText)),
        Published(PublishedAt), Tags(std::move(TagNames)), Pictures(std::move(PostPictures)) {}
  std::string Title, Category, Content;
  int32_t Published;  // 1205539200: 2008-03-15 00:00 UTC
  std::vector<std::string> Tags;
  std::vector<PictureIn> Pictures;  // "{N}" in Content stands for picture N's marker
};

class WordPressOutputTest : public ::testing::Test {
protected:
  TOutputSettings Settings(std::string MediaUrl = Media) const {
    TOutputSettings settings;
    settings.SiteId = SiteNaverNow;
    settings.BlogId = "my blog";
    settings.BlogTitle = "블로그";
    settings.MediaUrl = std::move(MediaUrl);
    settings.Home = THomeFolder(home.Str());
    return settings;
  }

  // Writes the posts through the output and reads the committed file back.
  test::Wxr Write(const std::vector<std::string>& Categories, const std::vector<PostIn>& Posts,
                  std::string MediaUrl = Media) {
    TWordPressOutput output(Settings(std::move(MediaUrl)));
    output.OnProblem = [this](std::string_view Text) { problems.emplace_back(Text); };
    fs::create_directories(home.Path() / "temp");
    output.Begin();
    int priority = 0;
    for (const auto& name : Categories) output.Category({name, ++priority});
    int id = 0;
    int file = 0;
    for (const auto& in : Posts) {
      TOutputPost post;
      post.Id = ++id;
      post.PostId = std::to_string(100 + id);
      post.Title = in.Title;
      post.Category = in.Category;
      post.Published = KoreaPostTime(in.Published);
      post.Tags = in.Tags;
      post.Content = in.Content;
      for (size_t i = 0; i < in.Pictures.size(); ++i) {
        TPostPicture picture;
        picture.Url = in.Pictures[i].Url;
        picture.FileName = "pic" + std::to_string(++file);
        picture.Path = (home.Path() / "temp" / picture.FileName).string();
        picture.Width = 10;
        picture.Height = 20;
        SaveBytesToFile(picture.Path, in.Pictures[i].Bytes);
        const std::string mark = "{" + std::to_string(i) + "}";
        if (const size_t at = post.Content.find(mark); at != std::string::npos)
          post.Content.replace(at, mark.size(), PictureMarker(i));
        post.Pictures.push_back(std::move(picture));
      }
      output.Post(post);
    }
    output.End();
    output.Commit();
    path = output.Path();
    mediaFolder = output.MediaFolder();
    const test::Wxr wxr = test::ReadWxr(LoadFileBytes(path));
    EXPECT_TRUE(wxr.Ok) << wxr.Error;
    return wxr;
  }

  test::TestHome home;
  std::vector<std::string> problems;
  std::string path, mediaFolder;
};

TEST_F(WordPressOutputTest, FileTakesItsNameAndItsPicturesTheirFolderOnlyWhenCommitted) {
  TWordPressOutput output(Settings());
  EXPECT_EQ(output.Path(), home.Str() + "webroot/blog/naver-now_my_blog.wordpress.xml");
  EXPECT_EQ(output.MediaFolder(), home.Str() + "webroot/media/my_blog/");
  fs::create_directories(home.Path() / "temp");
  const std::string picture = (home.Path() / "temp" / "a").string();
  SaveBytesToFile(picture, testsites::MakePng(3, 3));
  // The writer's clock, not time(): glibc's time() reads a coarse clock that can lag a second behind.
  const auto nowSeconds = [] {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  };
  const int64_t before = nowSeconds();
  output.Begin();
  const int64_t after = nowSeconds();
  TOutputPost post;
  post.Id = 1;
  post.PostId = "223300000001";
  post.Title = "글";
  post.Content = PictureMarker(0);
  post.Pictures.push_back({"", "a", "image/png", 0, 3, 3, "http://pictures.example/a.png", picture});
  output.Post(post);
  output.End();
  EXPECT_FALSE(fs::exists(output.Path()));
  EXPECT_FALSE(fs::exists(output.MediaFolder() + "223300000001-1.png"));
  output.Commit();
  EXPECT_TRUE(fs::exists(output.Path()));
  // The channel's date is the moment of writing, in GMT.
  const test::Wxr wxr = test::ReadWxr(LoadFileBytes(output.Path()));
  ASSERT_TRUE(wxr.Ok) << wxr.Error;
  const std::string channelDate = test::ElementTexts(wxr.Xml, "pubDate").at(0);
  EXPECT_TRUE(channelDate == Rfc2822Date(before) || channelDate == Rfc2822Date(after)) << channelDate;
  EXPECT_EQ(LoadFileBytes(output.MediaFolder() + "223300000001-1.png"), testsites::MakePng(3, 3));
  // Nothing of the run's working names is left beside them.
  for (const auto& folder : {home.Path() / "webroot" / "blog", home.Path() / "webroot" / "media"})
    for (const auto& entry : fs::directory_iterator(folder))
      EXPECT_FALSE(entry.path().string().ends_with(".part")) << entry.path();
}

TEST_F(WordPressOutputTest, DiscardLeavesTheBackupFromBeforeAndItsPicturesAlone) {
  Write({}, {{"글", "", "{0}", 1205539200, {}, {{"http://p.example/x.gif", testsites::MakeGif(2, 2)}}}});
  const std::string before = LoadFileBytes(path);
  {
    TWordPressOutput output(Settings());
    output.Begin();
    TOutputPost post;
    post.Id = 1;
    post.Title = "다른 글";
    output.Post(post);
    output.Discard();
  }
  EXPECT_EQ(LoadFileBytes(path), before);
  EXPECT_EQ(LoadFileBytes(mediaFolder + "101-1.gif"), testsites::MakeGif(2, 2));
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(home.Path() / "webroot" / "media")) left.push_back(entry.path().filename().string());
  for (const auto& entry : fs::directory_iterator(home.Path() / "webroot" / "blog")) left.push_back(entry.path().filename().string());
  // The export from before, its redirect list and its pictures' folder: nothing of the run given up.
  std::sort(left.begin(), left.end());
  const std::string name = fs::path(path).filename().string();
  std::vector<std::string> kept{"my_blog", name.substr(0, name.size() - 4) + ".redirects.csv", name};
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(left, kept);
}

TEST_F(WordPressOutputTest, WorkingFilesOfEndedRunsGoThoseOfLivingRunsStay) {
  // 4194303 is past any pid the system hands out: that run has ended.
  const fs::path media = home.Path() / "webroot" / "media";
  const fs::path ended = media / "my_blog.4194303-1.part";
  const fs::path living = media / ("my_blog." + std::to_string(::getpid()) + "-999.part");
  for (const auto& folder : {ended, living}) {
    fs::create_directories(folder);
    SaveBytesToFile((folder / "1-1.jpg").string(), "half");
  }
  const std::string endedFile = home.Str() + "webroot/blog/naver-now_my_blog.wordpress.xml.4194303-2.part";
  SaveBytesToFile(endedFile, "half");
  Write({}, {PostIn("글", "", "본문")});
  EXPECT_FALSE(fs::exists(ended));
  EXPECT_FALSE(fs::exists(endedFile));
  EXPECT_TRUE(fs::exists(living / "1-1.jpg"));
}

TEST_F(WordPressOutputTest, TextsThatBreakTheImportersParsersComeThroughWhole) {
  struct Case {
    const char* What;
    std::string Title, Content;
    std::string WantTitle, WantContent;
  };
  const Case cases[] = {
      {"]]> in the body", "제목", "a]]>b]]>]]>c", "제목", "a]]>b]]>]]>c"},
      {"]]> in the title", "x]]>y", "본문", "x]]>y", "본문"},
      {"CDATA start in the body", "t", "<![CDATA[ 안 ]]>", "t", "<![CDATA[ 안 ]]>"},
      {"control characters", "a\x01\x08" "b\x0B\x0C", "c\x1F\x7F\td\r\ne\xEF\xBF\xBE" "f", "ab", "c\x7F\td\ne" "f"},
      {"markup in the title", "<b>굵게</b> & \"따옴표\"", "<p>p</p>", "<b>굵게</b> & \"따옴표\"", "<p>p</p>"},
      {"a blank title", "   ", "본문", std::string(UntitledPostTitle), "본문"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    const test::Wxr wxr = Write({}, {{c.Title, "", c.Content}});
    ASSERT_EQ(wxr.OfType("post").size(), 1u);
    const test::WxrItem& item = *wxr.OfType("post")[0];
    EXPECT_EQ(item.Field("title"), c.WantTitle);
    // expat gives CR LF as LF, as the importer's parser does.
    EXPECT_EQ(item.Field("content:encoded"), c.WantContent);
    EXPECT_TRUE(CheckWxrFile(path).ImportsWhole());
  }
}

TEST_F(WordPressOutputTest, PostsOfOneTitleAndMomentAreMadeASecondApart) {
  const int32_t t = 1205539200;
  const test::Wxr wxr = Write({}, {{"같은 제목", "", "1", t}, {"같은 제목", "", "2", t}, {"다른 제목", "", "3", t},
                                   {"같은 제목", "", "4", t}, {"같은 제목", "", "5", t + 1}, {"", "", "6", t}, {" ", "", "7", t}});
  std::vector<std::string> dates, gmt, ids, pub;
  for (const auto* item : wxr.OfType("post")) {
    dates.push_back(item->Field("wp:post_date"));
    gmt.push_back(item->Field("wp:post_date_gmt"));
    ids.push_back(item->Field("wp:post_id"));
    pub.push_back(item->Field("pubDate"));
  }
  EXPECT_EQ(dates, (std::vector<std::string>{"2008-03-15 09:00:00", "2008-03-15 09:00:01", "2008-03-15 09:00:00",
                                             "2008-03-15 09:00:02", "2008-03-15 09:00:03", "2008-03-15 09:00:00",
                                             "2008-03-15 09:00:01"}));
  EXPECT_EQ(gmt.front(), "2008-03-15 00:00:00");
  EXPECT_EQ(pub.front(), "Sat, 15 Mar 2008 00:00:00 +0000");
  EXPECT_EQ(pub[1], "Sat, 15 Mar 2008 00:00:01 +0000");
  EXPECT_EQ(ids, (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7"}));
  EXPECT_TRUE(CheckWxrFile(path).ImportsWhole());
}

TEST_F(WordPressOutputTest, PostNamesAreWordPressSlugsCutAtAWholeCharacter) {
  const std::string longKorean = [] {
    std::string text;
    for (int i = 0; i < 30; ++i) text += "가나 ";
    return text;
  }();
  struct Case {
    std::string Title, Want;
  };
  const Case cases[] = {
      {"Hello World", "hello-world"},
      {"A/B.C  d--e", "a-b-c-d-e"},
      {"100% 성공!", "100-%ec%84%b1%ea%b3%b5"},
      {"  (괄호) & 'ㅋ'  ", "%ea%b4%84%ed%98%b8-%e3%85%8b"},
      {"under_score", "under_score"},
      // Ten words of two characters and the first character of the eleventh fill 199 bytes.
      {longKorean, [] {
         std::string want;
         for (int i = 0; i < 10; ++i) want += "%ea%b0%80%eb%82%98-";
         return want + "%ea%b0%80";
       }()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Title);
    const test::Wxr wxr = Write({}, {{c.Title, "", "본문"}});
    const std::string name = wxr.OfType("post").at(0)->Field("wp:post_name");
    EXPECT_EQ(name, c.Want);
    EXPECT_LE(name.size(), 200u);
    EXPECT_FALSE(name.ends_with("-"));
  }
}

TEST_F(WordPressOutputTest, CategoriesAndTagsAreDefinedOnceEachWithAUniqueNicename) {
  const test::Wxr wxr = Write({"여행", "A B", "a-b", "여행", "!!!"},
                              {{"하나", "여행", "1", 1205539200, {"제주", "Jeju", "제주"}},
                               {"둘", "a-b", "2", 1205539200, {"jeju"}},
                               {"셋", "목록에 없는 분류", "3", 1205539200, {}},
                               {"넷", "", "4", 1205539200, {}}});
  std::vector<std::pair<std::string, std::string>> categories, tags;
  for (const auto& c : wxr.Categories) categories.emplace_back(c.Nicename, c.Name);
  for (const auto& t : wxr.Tags) tags.emplace_back(t.Nicename, t.Name);
  EXPECT_EQ(categories, (std::vector<std::pair<std::string, std::string>>{
                            {"%ec%97%ac%ed%96%89", "여행"},
                            {"a-b", "A B"},
                            {"a-b-2", "a-b"},
                            {"category-4", "!!!"},
                            {"%eb%aa%a9%eb%a1%9d%ec%97%90-%ec%97%86%eb%8a%94-%eb%b6%84%eb%a5%98", "목록에 없는 분류"}}));
  EXPECT_EQ(tags, (std::vector<std::pair<std::string, std::string>>{{"%ec%a0%9c%ec%a3%bc", "제주"}, {"jeju", "Jeju"}}));
  const auto posts = wxr.OfType("post");
  ASSERT_EQ(posts.size(), 4u);
  auto terms = [](const test::WxrItem* Item) {
    std::vector<std::string> texts;
    for (const auto& t : Item->Terms) texts.push_back(t.Domain + ":" + t.Nicename + ":" + t.Name);
    return texts;
  };
  EXPECT_EQ(terms(posts[0]), (std::vector<std::string>{"category:%ec%97%ac%ed%96%89:여행", "post_tag:%ec%a0%9c%ec%a3%bc:제주",
                                                       "post_tag:jeju:Jeju", "post_tag:%ec%a0%9c%ec%a3%bc:제주"}));
  EXPECT_EQ(terms(posts[1]), (std::vector<std::string>{"category:a-b-2:a-b", "post_tag:jeju:jeju"}));
  EXPECT_EQ(terms(posts[3]), std::vector<std::string>{});
  EXPECT_TRUE(CheckWxrFile(path).ImportsWhole());
}

TEST_F(WordPressOutputTest, PicturesBecomeAttachmentsNamedByTheirSniffedType) {
  struct Case {
    const char* What;
    std::string Url, Bytes;
    std::string WantFile;  // empty: no attachment, the picture stays at its address
  };
  const Case cases[] = {
      {"jpeg", "http://p.example/a/IMG_1.JPG", testsites::MakeJpeg(4, 4), "101-1.jpg"},
      {"extensionless gif", "http://p.example/view?type=w2", testsites::MakeGif(4, 4), "101-1.gif"},
      {"png named jpg", "http://p.example/b.jpg", testsites::MakePng(4, 4), "101-1.png"},
      {"bmp", "http://p.example/raw.bin", testsites::MakeBmp(4, 4), "101-1.bmp"},
      {"webp", "http://p.example/w", std::string("RIFF\x10\0\0\0WEBPVP8 ", 16) + std::string(8, '\0'), "101-1.webp"},
      {"unknown", "http://p.example/what?a=1&b=2", "not a picture at all", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    problems.clear();
    const test::Wxr wxr = Write({}, {{"그림", "", "<p>{0}</p><a href=\"" + HtmlEscape(c.Url) + "\">원본</a>", 1205539200, {},
                                      {{c.Url, c.Bytes}}}});
    const auto posts = wxr.OfType("post");
    const auto attachments = wxr.OfType("attachment");
    ASSERT_EQ(posts.size(), 1u);
    const std::string content = posts[0]->Field("content:encoded");
    if (c.WantFile.empty()) {
      EXPECT_TRUE(attachments.empty());
      EXPECT_EQ(test::ImgSources(content), std::vector<std::string>{c.Url});
      ASSERT_EQ(problems.size(), 1u);
      EXPECT_NE(problems[0].find(c.Url), std::string::npos);
      continue;
    }
    EXPECT_TRUE(problems.empty());
    ASSERT_EQ(attachments.size(), 1u);
    const std::string url = std::string(Media) + "/media/my_blog/" + c.WantFile;
    EXPECT_EQ(attachments[0]->Field("wp:attachment_url"), url);
    EXPECT_EQ(attachments[0]->Field("guid"), url);
    EXPECT_EQ(attachments[0]->Field("wp:post_parent"), "1");
    EXPECT_EQ(attachments[0]->Field("wp:post_id"), "2");
    EXPECT_EQ(attachments[0]->Field("wp:status"), "inherit");
    EXPECT_EQ(attachments[0]->Field("wp:post_date"), posts[0]->Field("wp:post_date"));
    EXPECT_EQ(test::ImgSources(content), std::vector<std::string>{url});
    // The link to the picture leads to the same copy.
    EXPECT_NE(content.find("<a href=\"" + url + "\">"), std::string::npos) << content;
    EXPECT_EQ(LoadFileBytes(mediaFolder + c.WantFile), c.Bytes);
    EXPECT_TRUE(CheckWxrFile(path).ImportsWhole());
  }
}

TEST_F(WordPressOutputTest, OriginalKeepsTheSitesAddressesAndStillSavesTheCopies) {
  const std::string url = "http://p.example/a/b.png?type=w1&x=\"1\"";
  const test::Wxr wxr = Write({}, {{"그림", "", "{0}", 1205539200, {}, {{url, testsites::MakePng(2, 2)}}}}, "original");
  const auto attachments = wxr.OfType("attachment");
  ASSERT_EQ(attachments.size(), 1u);
  const std::string plain = "http://p.example/a/b.png?type=w1&x=%221%22";
  EXPECT_EQ(attachments[0]->Field("wp:attachment_url"), plain);
  EXPECT_EQ(test::ImgSources(wxr.OfType("post")[0]->Field("content:encoded")), std::vector<std::string>{plain});
  EXPECT_EQ(LoadFileBytes(mediaFolder + "101-1.png"), testsites::MakePng(2, 2));
}

}  // namespace
}  // namespace tavrin
