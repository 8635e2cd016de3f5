// The Naver blog in its 2008 layout, served in CP949 and decoded to UTF-8 as it
// is read: the blog's main page (NBlogMain) for the category links, the
// numbered list pages (PostListTop) for post numbers, titles and dates, each
// post page (PostView) for its category and body, and the tag listing
// (BlogTagListInfo) for the first tag. The blog id and post number go into the
// addresses as typed; Korean letters in an address go out as CP949 bytes. A
// category's number is read after the blog id in its link, in the id's own
// letter case; a list entry without a date cell ends the page.
#pragma once

#include "sources/BlogSource.h"

namespace tavrin {

class TNaver2008Source : public TBlogSource {
public:
  TNaver2008Source();
  std::vector<TSourcePost> ReadListPage(int32_t PageNo) override;
  TSourcePost ReadPost(TSourcePost Listed) override;
  // The site wrote its links in CP949: non-ASCII characters go out
  // percent-encoded as their CP949 bytes (one CP949 lacks as its UTF-8 bytes).
  std::string RequestUrl(std::string_view Url) const override;

protected:
  std::vector<TSourceCategory> ReadCategoryList() override;

private:
  // FetchPage of the site's base + Path, decoded from CP949.
  std::string FetchSitePage(std::string_view Path);
  // "?blogId=" and the blog id, which every page request starts its query
  // with: the id as typed, unescaped as the site took it; RequestUrl escapes
  // its non-ASCII characters with the rest of the address.
  std::string BlogIdQuery() const;
};

}  // namespace tavrin
