#include "platform/http/LoginCookies.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "platform/http/HttpClient.h"
#include "testsites/HttpServer.h"

namespace tavrin {
namespace {

using testsites::HttpRequest;
using testsites::HttpResponse;
using testsites::HttpServer;

std::vector<TBrowserCookie> NaverLogin() {
  return {{.Domain = ".naver.com", .IncludeSubdomains = true, .Path = "/", .Name = "NID_AUT", .Value = "aut1"},
          {.Domain = ".naver.com", .IncludeSubdomains = true, .Path = "/", .Name = "NID_SES", .Value = "ses1"},
          {.Domain = ".example.com", .IncludeSubdomains = true, .Path = "/", .Name = "NID_SES", .Value = "elsewhere"}};
}

TEST(LoginCookies, GoOnlyToTheSitesOwnHostsOverHttps) {
  const TLoginCookies login(NaverLogin(), "naver.com");
  const struct {
    std::string_view Url;
    std::string_view Sent;
  } cases[] = {
      {"https://blog.naver.com/PostView.naver?blogId=a", "NID_AUT=aut1; NID_SES=ses1"},
      {"https://m.blog.naver.com/api/blogs/a", "NID_AUT=aut1; NID_SES=ses1"},
      {"https://apis.naver.com/commentBox/cbox/web_naver_list_jsonp.json", "NID_AUT=aut1; NID_SES=ses1"},
      {"https://BLOG.Naver.com:443/", "NID_AUT=aut1; NID_SES=ses1"},
      // Never in the clear, never to the picture or video hosts, never to a look-alike.
      {"http://blog.naver.com/", ""},
      {"https://postfiles.pstatic.net/MjAy/a.jpg", ""},
      {"https://a01-g-naver-vod.pstatic.net/blog/a.mp4", ""},
      {"https://evilnaver.com/", ""},
      {"https://blog.naver.com.evil.org/", ""},
      {"https://blog.naver.com@evil.org/", ""},
      {"https://evil.org/?to=https://blog.naver.com/", ""},
      // A cookie of another site in the file goes nowhere, not even to its own site.
      {"https://www.example.com/", ""},
      {"not a url", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(login.CookiesFor(c.Url), c.Sent) << c.Url;
    EXPECT_EQ(login.SendsTo(c.Url), !c.Sent.empty()) << c.Url;
  }
}

TEST(LoginCookies, NamedOriginsTakeThePlaceOfTheSitesHosts) {
  const TLoginCookies login(NaverLogin(), "naver.com", {"http://127.0.0.1:4100", "http://127.0.0.1:4102"});
  EXPECT_EQ(login.CookiesFor("http://127.0.0.1:4100/PostView.naver"), "NID_AUT=aut1; NID_SES=ses1");
  EXPECT_EQ(login.CookiesFor("http://127.0.0.1:4102/commentBox"), "NID_AUT=aut1; NID_SES=ses1");
  EXPECT_EQ(login.CookiesFor("http://127.0.0.1:4101/postfiles/a.jpg"), "");
  EXPECT_EQ(login.CookiesFor("http://127.0.0.2:4100/"), "");
  EXPECT_EQ(login.CookiesFor("https://127.0.0.1:4100/"), "");
  EXPECT_EQ(login.CookiesFor("https://blog.naver.com/"), "");
}

// A host that records the Cookie line of every request and sets the cookies it is told to.
class CookieHost {
public:
  explicit CookieHost(std::vector<std::string> SetCookies)
      : setCookies_(std::move(SetCookies)), server_([this](const HttpRequest& Request) {
          std::string cookie;
          for (const auto& [name, value] : Request.Headers)
            if (name == "Cookie") cookie = value;
          {
            const std::lock_guard lock(mutex_);
            seen_.push_back(cookie);
          }
          HttpResponse response;
          for (const auto& line : setCookies_) response.Headers.emplace_back("Set-Cookie", line);
          response.Body = "ok";
          return response;
        }) {}
  std::string Url() const { return server_.BaseUrl() + "/page"; }
  std::string Origin() const { return server_.BaseUrl(); }
  std::vector<std::string> Seen() const {
    const std::lock_guard lock(mutex_);
    return seen_;
  }

private:
  std::vector<std::string> setCookies_;
  mutable std::mutex mutex_;
  std::vector<std::string> seen_;
  HttpServer server_;
};

TEST(LoginCookies, TheClientSendsTheLoginToItsHostsAloneAndKeepsItApartFromSiteCookies) {
  CookieHost blog({"NID_SES=renewed; Path=/; HttpOnly", "NNB=site1; Path=/"});
  // Another host tries to plant a session of its own, and to have it sent on.
  CookieHost pictures({"NID_SES=planted; Path=/", "NID_AUT=planted; Path=/"});
  THttpClient client;
  client.Login = std::make_shared<TLoginCookies>(NaverLogin(), "naver.com", std::vector<std::string>{blog.Origin()});
  for (int round = 0; round < 2; ++round) {
    for (const std::string& url : {blog.Url(), pictures.Url()}) {
      client.Clear();
      ASSERT_TRUE(client.Send("GET", url));
      ASSERT_EQ(client.Status, 200);
    }
  }
  EXPECT_EQ(blog.Seen(), (std::vector<std::string>{"NID_AUT=aut1; NID_SES=ses1", "NNB=site1; NID_AUT=aut1; NID_SES=renewed"}));
  // The site's own cookie goes everywhere, as it always has; the login never.
  EXPECT_EQ(pictures.Seen(), (std::vector<std::string>{"NNB=site1", "NNB=site1"}));
  for (const auto& [name, value] : client.Cookies) EXPECT_NE(name.rfind("NID_", 0), 0u) << name << "=" << value;
  // What the other host planted was not taken for the login either.
  EXPECT_EQ(client.Login->CookiesFor(blog.Url()), "NID_AUT=aut1; NID_SES=renewed");
}

}  // namespace
}  // namespace tavrin
