// The steps said after a WordPress export: one file or its parts in order,
// and the WP-CLI commands whose file names no shell can take for more.
#include <gtest/gtest.h>

#include "support/MediaUrlOriginal.h"
#include "webserver/MediaUrl.h"

namespace tavrin {
namespace {

TEST(WordPressImportSteps, NameEachPartInOrderWithACommandThatTakesItsNameAsOneWord) {
  const std::vector<std::string> parts{"/h/webroot/blog/a.001.wordpress.xml", "/h/webroot/blog/a.002.wordpress.xml"};
  const auto steps = WordPressImportSteps(parts, "http://203.0.113.9:8080", 8080);
  const std::vector<std::string> want{
      "워드프레스로 옮기기:",
      "1. 웹서버를 시작하세요 (웹서버시작, 또는 tavrin-cli serve --port 8080). 워드프레스가 그림을 받아 갈 주소: "
      "http://203.0.113.9:8080/media/",
      "2. 워드프레스 관리자 화면의 도구 → 가져오기 → WordPress 에서 이 2개 파일을 차례대로 하나씩 올리고 가져오세요 (하나가 "
      "끝난 뒤 다음 파일):",
      "   /h/webroot/blog/a.001.wordpress.xml",
      "   /h/webroot/blog/a.002.wordpress.xml",
      "3. \"Download and import file attachments\" (첨부 파일 다운로드 및 가져오기) 를 체크하고 실행하세요.",
      "4. 워드프레스 서버에서 명령을 쓸 수 있으면 (WP-CLI), 파일을 서버로 복사한 뒤 그 폴더에서 차례대로 실행해도 됩니다:",
      "   wp import 'a.001.wordpress.xml' --authors=create",
      "   wp import 'a.002.wordpress.xml' --authors=create",
  };
  EXPECT_EQ(steps, want);
  // A name chosen with --output: quoted whole, and never read as an option.
  const auto odd = WordPressImportSteps({"/x/-it's $(x).xml"}, MediaUrlOriginal, 8080);
  EXPECT_EQ(odd.back(), "   wp import './-it'\\''s $(x).xml' --authors=create");
  EXPECT_EQ(odd[2], "2. 워드프레스 관리자 화면의 도구 → 가져오기 → WordPress 에서 이 파일을 올리세요: /x/-it's $(x).xml");
}

}  // namespace
}  // namespace tavrin
