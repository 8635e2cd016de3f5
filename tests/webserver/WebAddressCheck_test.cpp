// The web address check against the maker's stand-in: what the service says,
// trimmed, with the port asked for.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/http/HttpClient.h"
#include "tests/helpers/Ports.h"
#include "testsites/EnvironmentVariable.h"
#include "testsites/MakerService.h"
#include "webserver/WebAddressCheck.h"

namespace tavrin {
namespace {

TEST(WebAddressCheck, TheAnswerIsTrimmedAndItsLinesJoinedByCrLf) {
  testsites::MakerService maker;
  maker.SetEnvironment();
  struct Case {
    std::string answer;
    std::string address;
  };
  // Control characters go along with blanks at the ends, as the leading \x01 shows, but \x7f is
  // kept and shields the \x1f before it. Inside the text LF, CR and CRLF each become one CRLF, and
  // blank lines and the indent of a later line stay: "a\n\n b \n" gives "a\r\n\r\n b".
  const Case cases[] = {
      {"1.2.3.4", "1.2.3.4"},
      {"  1.2.3.4 \r\n", "1.2.3.4"},
      {"\r\n\t\x01 http://1.2.3.4:8080/\x1f\x7f\n\n", "http://1.2.3.4:8080/\x1f\x7f"},
      {"first\nsecond\r\nthird\rfourth\n", "first\r\nsecond\r\nthird\r\nfourth"},
      {"a\n\n b \n", "a\r\n\r\n b"},
      {" \r\n\t\n", ""},
      {"", ""},
      {"\xEC\x97\x86\xEC\x9D\x8C", "\xEC\x97\x86\xEC\x9D\x8C"},
  };
  THttpClient http;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    maker.SetCheckIpAnswer(c.answer);
    EXPECT_EQ(CheckWebAddress(http, 8080), c.address);
  }
  // An error page is shown as it comes.
  maker.SetCheckIpStatus(500);
  maker.SetCheckIpAnswer("<b>error</b>\n");
  EXPECT_EQ(CheckWebAddress(http, 8080), "<b>error</b>");
  ::unsetenv("TAVRIN_UPDATE_SERVER_BASE");
}

TEST(WebAddressCheck, TheRequestCarriesThePortAndTheClientsOwnHeaders) {
  testsites::MakerService maker;
  maker.SetEnvironment();
  THttpClient http;
  for (const int port : {8080, 0, 65535}) EXPECT_EQ(CheckWebAddress(http, port), "127.0.0.1");
  const auto entries = maker.Log().Entries();
  // Stops the test on a wrong count, since the lines below index the entries.
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].RequestLine, "GET /update/checkip.php?port=8080 HTTP/1.0");
  EXPECT_EQ(entries[1].Target, "/update/checkip.php?port=0");
  EXPECT_EQ(entries[2].Target, "/update/checkip.php?port=65535");
  EXPECT_EQ(entries[0].HeaderNames(), (std::vector<std::string>{"Host", "User-Agent"}));
  ::unsetenv("TAVRIN_UPDATE_SERVER_BASE");
}

TEST(WebAddressCheck, AServiceThatCannotBeReachedGivesEmptyText) {
  ::setenv("TAVRIN_UPDATE_SERVER_BASE", test::UnreachableBaseUrl().c_str(), 1);
  THttpClient http;
  // A stale body in the client must not come back as the address when the request fails.
  http.Body = "left from before";
  EXPECT_EQ(CheckWebAddress(http, 8080), "");
  ::unsetenv("TAVRIN_UPDATE_SERVER_BASE");
}

TEST(WebAddressCheck, PortTextAndMessage) {
  struct Case {
    const char* text;
    int port;
  };
  // Blanks around the number are accepted, but any other stray character or an overflow gives 0.
  // The sign is read and no port range is applied, so "-1" comes back as -1.
  const Case cases[] = {{"8080", 8080}, {" 80 ", 80}, {"0", 0}, {"", 0},       {"80a", 0},
                        {"abc", 0},     {"1.5", 0},   {"-1", -1}, {"99999999999", 0}};
  for (const auto& c : cases) EXPECT_EQ(PortFromText(c.text), c.port) << c.text;
  EXPECT_EQ(WebAddressMessage("1.2.3.4"),
            "웹주소는 1.2.3.4 입니다.\r\n이 주소가 외부에서 접근이 가능한지는 직접 테스트 해주세요");
  EXPECT_EQ(WebAddressMessage(""), "웹주소는  입니다.\r\n이 주소가 외부에서 접근이 가능한지는 직접 테스트 해주세요");
}

}  // namespace
}  // namespace tavrin
