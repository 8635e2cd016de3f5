// The Naver blog as it is today, in UTF-8 (made valid), asked for with a
// browser's User-Agent and the Referer of the site's own pages: categories from
// the mobile site's category list (JSON, 403 without its Referer; divider rows
// skipped), posts from the list answers (PostTitleListAsync: JSON with an
// invalid \' escape, URL-encoded titles, relative dates, 30 a page until the
// total it names, resultCode "E" for "try later" inside a 200 answer), each
// post page (PostView) of any of the three SmartEditor generations, and its
// tags (BlogTagListInfo). Pictures are taken at their original address. An
// answer that is not what its request expects counts as a page not had; a
// private (notice or login) or missing (404) post has no content.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "sources/navernow/EditorContext.h"
#include "sources/BlogSource.h"
#include "support/TolerantJson.h"

namespace tavrin {

class TNaverNowSource : public TBlogSource {
public:
  TNaverNowSource();
  std::vector<TSourcePost> ReadListPage(int32_t PageNo) override;
  TSourcePost ReadPost(TSourcePost Listed) override;
  // The play information's answer, its file chosen; a temporary failure is asked again as pages are.
  TVideoPlay ReadVideoPlay(const TSourceVideo& Video) override;
  bool HostsVideos() const override { return true; }
  bool Resumable() const override { return true; }
  // The desktop post view and the tag answer, the latter only after a page.
  std::vector<TAheadRequest> RequestsAhead(const TSourcePost& Post) override;
  std::vector<std::string> PictureUrlsAhead(const TSourcePost& Post, std::string_view FirstAnswer) override;
  int DefaultParallel() const override { return 4; }
  // NID_AUT and NID_SES of naver.com.
  TLoginNeeds LoginNeeds() const override;
  // The site's own "my blog" address: a live session is sent on to a blog, an expired one to the login page.
  TLoginState CheckLogin() override;
  bool ReadsComments() const override { return true; }
  // The comment service's pages of the post, until its last.
  void ReadComments(TSourcePost& Post) override;

  // Unix time that relative dates ("3시간 전") count back from: the run's start.
  int64_t RunStart = 0;

  static constexpr int CountPerPage = 30;
  static constexpr int64_t MaxListBytes = int64_t{2} << 20;  // the largest list answer read
  static constexpr int CommentsPerPage = 100;
  // Past this many pages (a million comments) a service is taken to repeat itself.
  static constexpr int MaxCommentPages = 10000;

protected:
  std::vector<TSourceCategory> ReadCategoryList() override;

private:
  // What a request should bring, so that an answer the site has changed is
  // reported as a page not had instead of passing as an empty one.
  // DesktopPost: any answer the HTTP rule takes; the reader looks for the body itself.
  enum class TExpected { Categories, List, Post, DesktopPost, Tags, Comments, CommentsInfo };
  // FetchPage's judge for a request that expects Expected. The list answers a
  // temporary failure inside a 200 answer: resultCode "E".
  static TFetchVerdict JudgeAnswer(TExpected Expected, const THttpClient& Answer, std::string& Reason);
  // How the post's page is read: its address, the site, which pictures are the site's.
  TEditorContext PostContext(const std::string& LogNo);
  std::string FetchDesktop(const std::string& PathAndQuery, TExpected Expected);
  std::string FetchMobile(const std::string& PathAndQuery, TExpected Expected);
  std::vector<std::string> DesktopHeaders();
  std::string PostViewPath(const std::string& LogNo);
  std::string TagPath(const std::string& LogNo);
  std::string CategoryName(const std::string& CategoryNo) const;
  // The list's categories, and those nested in them under Parent.
  void AddCategories(const TJsonValue& List, const std::string& Parent, int Depth,
                     std::vector<TSourceCategory>& Categories);
  // The blog id as it goes into every path, query and Referer: encoded on first
  // use, so that it can change neither the URL nor a header.
  const std::string& BlogIdInUrl();
  // A list page that came but did not give all it holds counts as a page not had.
  void ReportListLoss(std::string_view Url, std::string_view Reason);
  // The blog's number the comment service names it by: from a post page read
  // before, else asked of the mobile API once; empty when it cannot be had.
  const std::string& BlogNumber(const std::string& LogNo);
  std::string CommentPagePath(const std::string& LogNo, int PageNo);

  std::string blogBase_;
  std::string mobileBase_;
  std::string videoPlayBase_;
  std::string commentBase_;
  std::string blogNo_;
  bool blogNoAsked_ = false;  // the mobile API was asked once; its answer is not asked for again
  std::string blogIdInUrl_;
  std::unordered_map<std::string, std::string> parentOf_;      // category number -> its parent's
  std::unordered_map<std::string, std::string> postCategory_;  // post number -> category number
  std::unordered_set<std::string> seenPosts_;
  int lastPage_ = 0;  // known once the first page has told the total; 0 until then
  int listLosses_ = 0;  // list pages that came with posts unreadable or missing
  bool shortfallReported_ = false;
};

}  // namespace tavrin
