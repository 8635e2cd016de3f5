// The maker's stand-in: the check-ip answer as told, byte for byte, and routes
// added beside it.
#include <gtest/gtest.h>

#include "platform/http/HttpClient.h"
#include "testsites/MakerService.h"
#include "update/UpdateList.h"

namespace tavrin {
namespace {

using testsites::MakerService;

// Each call uses a fresh client, so nothing carries over between requests. Send must succeed even
// for answers such as 404 or 503; the status is reported separately through the optional pointer.
std::string Fetch(const std::string& Url, int* Status = nullptr) {
  THttpClient http;
  EXPECT_TRUE(http.Send("GET", Url));
  if (Status != nullptr) *Status = http.Status;
  return http.Body;
}

TEST(MakerService, CheckIpAnswersLoopbackUntilAnAnswerIsSet) {
  MakerService maker;
  EXPECT_EQ(Fetch(maker.BaseUrl() + "/update/checkip.php?port=8080"), "127.0.0.1\r\n");

  // The answers must come back without trimming or changed line ends. The length 5 keeps the NUL
  // byte and what follows it, and the last entry shows that an answer set to "" is not the same as
  // none set, which would give the loopback address.
  const std::string answers[] = {"1.2.3.4", " \t1.2.3.4\r\n\r\n", "a\r\nb\nc", std::string("\x01x\x00y\x7f", 5), ""};
  for (const auto& answer : answers) {
    maker.SetCheckIpAnswer(answer);
    int status = 0;
    EXPECT_EQ(Fetch(maker.BaseUrl() + "/update/checkip.php?port=1", &status), answer);
    EXPECT_EQ(status, 200);
  }
  maker.SetCheckIpStatus(503);
  int status = 0;
  Fetch(maker.BaseUrl() + "/update/checkip.php?port=1", &status);
  EXPECT_EQ(status, 503);

  // The log keeps requests in order of arrival, so the first target is the one fetched before an
  // answer was set, with its query intact.
  const auto targets = maker.Log().Targets(MakerService::HostName);
  ASSERT_FALSE(targets.empty());
  EXPECT_EQ(targets.front(), "/update/checkip.php?port=8080");
}

TEST(MakerService, RoutesMatchExactlyOrByPrefixAndTheRestIs404) {
  MakerService maker;
  maker.AddRoute("/update/update.php", [](const testsites::HttpRequest&, const testsites::RequestTarget&) {
    testsites::HttpResponse response;
    response.Body = "list";
    return response;
  });
  maker.AddRoute("/files/*", [](const testsites::HttpRequest&, const testsites::RequestTarget& Target) {
    testsites::HttpResponse response;
    response.Body = "file " + Target.Path;
    return response;
  });
  struct Case {
    const char* target;
    int status;
    // Null where the body of the answer is not checked.
    const char* body;
  };
  const Case cases[] = {
      {"/update/update.php", 200, "list"},
      {"/update/update.php?x=1", 200, "list"},
      {"/update/update.phpx", 404, nullptr},
      {"/files/a/b.exe", 200, "file /files/a/b.exe"},
      {"/files", 404, nullptr},
      {"/", 404, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    int status = 0;
    const std::string body = Fetch(maker.BaseUrl() + c.target, &status);
    EXPECT_EQ(status, c.status);
    if (c.body != nullptr) {
      EXPECT_EQ(body, c.body);
    }
  }
}

}  // namespace
}  // namespace tavrin

namespace tavrin {
namespace {

// The steps build on one another: the file added here is the one whose list line, signature and
// status are examined and changed further down.
TEST(MakerService, OffersTheUpdateListAndSignedFiles) {
  MakerService maker;
  int status = 0;
  // Before a list is set the answer is an empty body with status 200, not an error.
  EXPECT_EQ(Fetch(maker.BaseUrl() + "/update/update.php", &status), "");
  EXPECT_EQ(status, 200);
  maker.SetUpdateList("tavrin,1.0.6.0,x\r\n");
  EXPECT_EQ(Fetch(maker.BaseUrl() + "/update/update.php"), "tavrin,1.0.6.0,x\r\n");
  maker.SetUpdateListStatus(500);
  Fetch(maker.BaseUrl() + "/update/update.php", &status);
  EXPECT_EQ(status, 500);

  const std::string url = maker.AddUpdateFile("tavrin", "1.0.6.0", "new program");
  EXPECT_EQ(url, maker.BaseUrl() + "/update/files/tavrin");
  EXPECT_EQ(Fetch(url, &status), "new program");
  EXPECT_EQ(status, 200);
  // The signature is served beside the file under the added suffix. Comparing it with a second
  // signing works only because signing the same content and comment again gives the same text.
  EXPECT_EQ(Fetch(url + ".minisig"), maker.Signer().Sign("new program", "timestamp:0 file:tavrin version:1.0.6.0"));
  // The maker's list line names the file's size; the program reads it back.
  EXPECT_EQ(maker.ListLine("tavrin", "1.0.6.0"), "tavrin,1.0.6.0," + url + ",size=11\r\n");
  EXPECT_EQ(maker.ListLine("tavrin", "1.0.4.0", true), "tavrin,1.0.4.0," + url + ",size=11,downgrade\r\n");
  // Passing the line through the program's own parser checks that both sides agree on the format.
  const auto listed = ParseUpdateList(maker.ListLine("tavrin", "1.0.6.0"));
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0].Url, url);
  EXPECT_EQ(listed[0].Size, 11);

  // No value takes the signature away, so its address gives 404, while a string replaces the
  // computed one. The file itself is still served until its status is changed.
  maker.SetSignature("tavrin", std::nullopt);
  Fetch(url + ".minisig", &status);
  EXPECT_EQ(status, 404);
  maker.SetSignature("tavrin", "made up");
  EXPECT_EQ(Fetch(url + ".minisig"), "made up");
  maker.SetFileStatus("tavrin", 403);
  Fetch(url, &status);
  EXPECT_EQ(status, 403);
  Fetch(maker.BaseUrl() + "/update/files/other", &status);
  EXPECT_EQ(status, 404);
}

}  // namespace
}  // namespace tavrin
