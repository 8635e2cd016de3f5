// The WXR check on hand-broken files, one fault each: it must say the file
// would lose something and name the fault; on the file before breaking, it
// must say it imports whole.
#include <gtest/gtest.h>

#include <filesystem>

#include "formats/wordpress/WxrCheck.h"
#include "platform/FileStream.h"
#include "tests/helpers/CliProcess.h"
#include "tests/helpers/TestHome.h"

namespace tavrin {
namespace {

const std::string Good =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n"
    "<rss version=\"2.0\" xmlns:excerpt=\"http://wordpress.org/export/1.2/excerpt/\" "
    "xmlns:content=\"http://purl.org/rss/1.0/modules/content/\" xmlns:wfw=\"http://wellformedweb.org/CommentAPI/\" "
    "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmlns:wp=\"http://wordpress.org/export/1.2/\">\n"
    "<channel>\n<title>blog</title>\n<wp:wxr_version>1.2</wp:wxr_version>\n"
    "<wp:category><wp:term_id>1</wp:term_id><wp:category_nicename><![CDATA[trip]]></wp:category_nicename>"
    "<wp:category_parent><![CDATA[]]></wp:category_parent><wp:cat_name><![CDATA[Trip]]></wp:cat_name></wp:category>\n"
    "<wp:category><wp:term_id>2</wp:term_id><wp:category_nicename><![CDATA[jeju]]></wp:category_nicename>"
    "<wp:category_parent><![CDATA[trip]]></wp:category_parent><wp:cat_name><![CDATA[Jeju]]></wp:cat_name></wp:category>\n"
    "<wp:tag><wp:term_id>3</wp:term_id><wp:tag_slug><![CDATA[sea]]></wp:tag_slug><wp:tag_name><![CDATA[Sea]]></wp:tag_name></wp:tag>\n"
    "<item><title><![CDATA[First post]]></title><content:encoded><![CDATA[<p>a</p><img src=\"http://203.0.113.7:8080/media/b/1-1.jpg\">]]>"
    "</content:encoded><wp:post_id>1</wp:post_id><wp:post_date><![CDATA[2008-03-15 09:00:00]]></wp:post_date>"
    "<wp:post_type><![CDATA[post]]></wp:post_type><wp:post_parent>0</wp:post_parent>"
    "<category domain=\"category\" nicename=\"jeju\"><![CDATA[Jeju]]></category>"
    "<category domain=\"post_tag\" nicename=\"sea\"><![CDATA[Sea]]></category></item>\n"
    "<item><title><![CDATA[Second post]]></title><content:encoded><![CDATA[b]]></content:encoded><wp:post_id>2</wp:post_id>"
    "<wp:post_date><![CDATA[2008-03-15 09:00:01]]></wp:post_date><wp:post_type><![CDATA[post]]></wp:post_type>"
    "<wp:post_parent>0</wp:post_parent></item>\n"
    "<item><title><![CDATA[1-1]]></title><wp:post_id>3</wp:post_id><wp:post_date><![CDATA[2008-03-15 09:00:00]]></wp:post_date>"
    "<wp:post_type><![CDATA[attachment]]></wp:post_type><wp:post_parent>1</wp:post_parent>"
    "<wp:attachment_url>http://203.0.113.7:8080/media/b/1-1.jpg</wp:attachment_url></item>\n"
    "</channel>\n</rss>\n";

// Good with every From replaced by To.
std::string Broken(std::string_view From, std::string_view To) {
  std::string text = Good;
  size_t count = 0;
  for (size_t at = text.find(From); at != std::string::npos; at = text.find(From, at + To.size()), ++count)
    text.replace(at, From.size(), To);
  EXPECT_GT(count, 0u) << From;
  return text;
}

struct Case {
  const char* Fault;
  std::string File;
  const char* Named;  // a text of the report's issue line
};

std::vector<Case> Cases() {
  const std::string url = "http://203.0.113.7:8080/media/b/1-1.jpg";
  return {
      {"CDATA ended by the body", Broken("<p>a</p>", "<p>a]]></p>"), "XML 로 읽을 수 없습니다"},
      {"a control character", Broken("First post", "First\x01post"), "XML 로 읽을 수 없습니다"},
      {"a DOCTYPE", Broken("?>\n<rss", "?>\n<!DOCTYPE rss>\n<rss"), "DOCTYPE"},
      {"another wp URI", Broken("\"http://wordpress.org/export/1.2/\"", "\"http://wordpress.org/export/1.1/\""),
       "xmlns:wp 의 URI"},
      {"no excerpt prefix", Broken(" xmlns:excerpt=\"http://wordpress.org/export/1.2/excerpt/\"", ""),
       "xmlns:excerpt 선언이 없습니다"},
      {"another WXR version", Broken(">1.2</wp:wxr_version>", ">1.0</wp:wxr_version>"), "wp:wxr_version"},
      {"a post term without nicename", Broken(" nicename=\"sea\"", ""), "nicename 이 없습니다"},
      {"a post term nothing defines", Broken("nicename=\"sea\"", "nicename=\"river\""), "정의하는 항목이 없습니다"},
      {"a parent defined after", Broken("[CDATA[trip]]></wp:category_parent>", "[CDATA[ocean]]></wp:category_parent>"),
       "상위 분류"},
      {"a relative attachment URL", Broken(url, "/media/b/1-1.jpg"), "완전한 주소가 아닙니다"},
      {"a port WordPress will not use", Broken(":8080/", ":8081/"), "포트 8081"},
      {"a loopback host", Broken("203.0.113.7", "127.0.0.1"), "루프백"},
      {"a password in the URL", Broken("http://203", "http://me:secret@203"), "비밀번호"},
      {"a type WordPress will not take", Broken("1-1.jpg", "1-1"), "확장자"},
      {"an attachment URL not in its post", Broken("1-1.jpg\">", "1-2.jpg\">"), "글 안에 그대로 없습니다"},
      {"an attachment of no post", Broken("<wp:post_parent>1</wp:post_parent>", "<wp:post_parent>9</wp:post_parent>"),
       "첨부 파일의 글 (9)"},
      {"same title and moment", Broken("Second post]]></title><content:encoded><![CDATA[b]]></content:encoded><wp:post_id>2"
                                       "</wp:post_id><wp:post_date><![CDATA[2008-03-15 09:00:01",
                                       "First post]]></title><content:encoded><![CDATA[b]]></content:encoded><wp:post_id>2"
                                       "</wp:post_id><wp:post_date><![CDATA[2008-03-15 09:00:00"),
       "제목과 시각이 같은"},
      {"one post id twice", Broken("<wp:post_id>2</wp:post_id>", "<wp:post_id>1</wp:post_id>"), "두 번"},
  };
}

TEST(WxrCheck, TheWholeFileImportsWhole) {
  test::TestHome home;
  const std::string path = home.Str() + "good.wordpress.xml";
  SaveBytesToFile(path, Good);
  EXPECT_TRUE(IsWxrFile(path));
  const TBackupCheck check = CheckWxrFile(path);
  EXPECT_TRUE(check.ImportsWhole());
  EXPECT_EQ(check.Posts, 2);
  EXPECT_EQ(check.Attachments, 1);
  EXPECT_EQ(check.Categories, 2);
  EXPECT_EQ(check.Tags, 1);
  EXPECT_TRUE(check.Issues.empty());
}

TEST(WxrCheck, EachHandBrokenFileIsNamedByItsFault) {
  test::TestHome home;
  const std::string path = home.Str() + "broken.wordpress.xml";
  for (const auto& c : Cases()) {
    SCOPED_TRACE(c.Fault);
    SaveBytesToFile(path, c.File);
    const TBackupCheck check = CheckWxrFile(path);
    EXPECT_FALSE(check.ImportsWhole());
    EXPECT_GE(check.Problems, 1);
    bool named = false;
    for (const auto& issue : check.Issues) named = named || issue.Text.find(c.Named) != std::string::npos;
    EXPECT_TRUE(named) << (check.Issues.empty() ? "" : check.Issues.front().Text);
  }
}

TEST(WxrCheck, TheCommandLineTellsAWxrFileByItsContentAndSaysByItsStatus) {
  test::TestHome home;
  struct CliCase {
    std::string File;
    int Status;
    const char* Says;
  };
  const CliCase cases[] = {
      {Good, 0, "검사 결과: 모두 가져올 수 있습니다."},
      {Broken("?>\n<rss", "?>\n<!DOCTYPE rss>\n<rss"), 1, "DOCTYPE"},
      {Broken(":8080/", ":8081/"), 1, "포트 8081"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Says);
    // A name that says nothing of the format: the content does.
    const std::string path = home.Str() + "backup.xml";
    SaveBytesToFile(path, c.File);
    const test::CliResult result = test::CliProcess({"check", path}, {"TAVRIN_HOME=" + home.Str()}).Finish();
    EXPECT_EQ(result.ExitCode, c.Status) << result.Out << result.Err;
    EXPECT_NE(result.Out.find(c.Says), std::string::npos) << result.Out;
    EXPECT_NE(result.Out.find("글 2개"), std::string::npos) << result.Out;
  }
}

TEST(WxrCheck, ATattertoolsBackupIsNoWxrFile) {
  test::TestHome home;
  const std::string path = home.Str() + "t.xml";
  SaveBytesToFile(path, "<?xml version=\"1.0\" encoding=\"utf-8\" ?><blog type=\"tattertools/1.1\"><post><content>"
                        "&lt;rss&gt;</content></post></blog>");
  EXPECT_FALSE(IsWxrFile(path));
}

}  // namespace
}  // namespace tavrin
