#include "sites/BlogIdInput.h"

#include <gtest/gtest.h>

#include "sites/SiteTable.h"

namespace tavrin {
namespace {

struct IdCase {
  uint8_t SiteId;
  const char* Typed;
  const char* BlogId;  // empty: refused
};

TEST(BlogIdInput, TakesTheIdOutOfAPastedAddressOfTheChosenSite) {
  const IdCase cases[] = {
      {SiteNaverNow, "myblog", "myblog"},
      {SiteNaverNow, "  my_blog-2 \t", "my_blog-2"},
      {SiteNaverNow, "https://blog.naver.com/myblog", "myblog"},
      {SiteNaverNow, "https://blog.naver.com/myblog/", "myblog"},
      {SiteNaverNow, "https://m.blog.naver.com/myblog", "myblog"},
      {SiteNaverNow, "blog.naver.com/myblog/223456789012", "myblog"},
      {SiteNaverNow, "HTTP://Blog.Naver.com/myblog?tab=1#top", "myblog"},
      {SiteNaverNow, "https://blog.naver.com/PostView.naver?blogId=myblog&logNo=223456789012", "myblog"},
      {SiteNaverNow, "https://m.blog.naver.com/PostView.naver?isHttpsRedirect=true&blogid=myblog", "myblog"},
      {SiteNaverNow, "https://www.blog.naver.com/myblog", "myblog"},
      {SiteNaverNow, " https://blog.naver.com/myblog ", "myblog"},
      {SiteNaver, "http://blog.naver.com/oldblog", "oldblog"},
      {SiteDaum, "https://blog.daum.net/daumblog", "daumblog"},
      {SiteDaum, "blog.daum.net/daumblog/123", "daumblog"},
      {SiteDaum, "https://m.blog.daum.net/daumblog", "daumblog"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Typed);
    const TBlogIdInput input = ReadBlogIdInput(c.SiteId, c.Typed);
    EXPECT_EQ(input.BlogId, c.BlogId);
    EXPECT_EQ(input.Error, "");
  }
}

struct RefusedCase {
  uint8_t SiteId;
  std::string Typed;
  std::string Error;
};

TEST(BlogIdInput, RefusesWhatNoBlogIdHoldsAndSaysWhatToType) {
  const std::string naverForm = " (블로그 주소 https://blog.naver.com/아이디 의 아이디 부분이나 주소 전체를 입력하세요.)";
  const RefusedCase cases[] = {
      {SiteNaverNow, "my blog", "블로그 아이디에는 영문자, 숫자, -, _ 만 쓸 수 있습니다: my blog" + naverForm},
      {SiteNaverNow, "../x", "블로그 아이디에는 영문자, 숫자, -, _ 만 쓸 수 있습니다: ../x" + naverForm},
      {SiteNaverNow, "블로그", "블로그 아이디에는 영문자, 숫자, -, _ 만 쓸 수 있습니다: 블로그" + naverForm},
      {SiteNaverNow, "a/b", "블로그 아이디에는 영문자, 숫자, -, _ 만 쓸 수 있습니다: a/b" + naverForm},
      {SiteNaverNow, std::string(51, 'a'),
       "블로그 아이디에는 영문자, 숫자, -, _ 만 쓸 수 있습니다: " + std::string(51, 'a') + naverForm},
      {SiteNaverNow, "https://blog.naver.com/",
       "주소에 블로그 아이디가 없습니다: https://blog.naver.com/ (https://blog.naver.com/아이디 꼴의 주소나 아이디를 입력하세요.)"},
      {SiteNaverNow, "https://blog.daum.net/daumblog",
       "고른 사이트의 블로그 주소가 아닙니다: https://blog.daum.net/daumblog (https://blog.naver.com/아이디 꼴의 주소나 아이디를 입력하세요.)"},
      {SiteDaum, "https://blog.naver.com/myblog",
       "고른 사이트의 블로그 주소가 아닙니다: https://blog.naver.com/myblog (https://blog.daum.net/아이디 꼴의 주소나 아이디를 입력하세요.)"},
      {SiteNaverNow, "https://example.com/myblog",
       "고른 사이트의 블로그 주소가 아닙니다: https://example.com/myblog (https://blog.naver.com/아이디 꼴의 주소나 아이디를 입력하세요.)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Typed);
    const TBlogIdInput input = ReadBlogIdInput(c.SiteId, c.Typed);
    EXPECT_EQ(input.BlogId, "");
    EXPECT_EQ(input.Error, c.Error);
  }
}

TEST(BlogIdInput, BlankTextGivesNeitherIdNorError) {
  for (const char* typed : {"", "   ", "\t\r\n"}) {
    const TBlogIdInput input = ReadBlogIdInput(SiteNaverNow, typed);
    EXPECT_EQ(input.BlogId, "");
    EXPECT_EQ(input.Error, "");
  }
}

}  // namespace
}  // namespace tavrin
