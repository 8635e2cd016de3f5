// The 2008 layouts' sources ask as those sites were asked: HTTP/1.0 with Host,
// the site's cookie once it is set and the User-Agent, nothing more, on every
// page a run's start reads.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "sources/daum2008/Daum2008Source.h"
#include "sources/naver2008/Naver2008Source.h"
#include "tests/helpers/ClientHeaders.h"
#include "tests/helpers/SiteRun.h"
#include "testsites/DaumSite.h"
#include "testsites/NaverSite.h"
#include "testsites/SampleBlog.h"

namespace tavrin {
namespace {

using testsites::DaumSite;
using testsites::NaverSite;
using testsites::SampleFlavour;

struct TRequestsSent {
  std::vector<testsites::RecordedRequest> Entries;
  std::string Host;  // the stand-in's "127.0.0.1:port"
};

// The categories, the first list page and its first post, as a run reads them.
template <class Site, class Source, SampleFlavour Flavour>
TRequestsSent ReadFirstPost() {
  test::SiteRun<Site, Source> run(testsites::MakeSampleBlog(Flavour));
  run.source->ReadCategories();
  EXPECT_TRUE(run.ReadListPage(1));
  if (!run.listed.empty()) {
    EXPECT_FALSE(run.source->ReadPost(run.listed.front()).Content.empty());
  }
  return {run.site.Log().Entries(), test::HostOf(run.site.BaseUrl())};
}

TEST(Sources2008, RequestsAreHttp10WithHostCookieAndAgentOnly) {
  struct Case {
    const char* Label;
    TRequestsSent (*Read)();
    std::string_view SiteHostName;
    std::string_view Cookie;
  };
  const Case cases[] = {
      // The main page, the list page, the post page and its tag listing.
      {"Naver 2008", ReadFirstPost<NaverSite, TNaver2008Source, SampleFlavour::Naver>, NaverSite::SiteHostName,
       NaverSite::SiteCookie},
      // The start page for the key, the main page, the list page and the post page.
      {"Daum 2008", ReadFirstPost<DaumSite, TDaum2008Source, SampleFlavour::Daum>, DaumSite::SiteHostName,
       DaumSite::SiteCookie},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Label);
    const TRequestsSent sent = c.Read();
    ASSERT_EQ(sent.Entries.size(), 4u);
    for (const auto& entry : sent.Entries) EXPECT_EQ(entry.Host, c.SiteHostName) << entry.RequestLine;
    test::ExpectClientHeaders(sent.Entries, c.Cookie, sent.Host);
  }
}

}  // namespace
}  // namespace tavrin
