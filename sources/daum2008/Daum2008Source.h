// The Daum blog in its 2008 layout, served in UTF-8 (made valid, never taken
// through CP949). The start page ("/" and the blog id) gives the site's own key
// of the blog, and every later request carries that key, not the id: the main
// page (blogMain.do) for the category menu up to its footer, comments left
// out; the numbered list pages (blogMain.ajax, or ArticleCateList.ajax for one
// category) for post numbers, titles and dates; each post page (BlogView.do)
// for its category, its body between the textarea marks and its tags from the
// keywords meta. A list entry without a date ends the page. The menu's link
// text carries a post count ("일상 (5)") that is no part of the name the post
// pages give: the name is read without it, and so is the filter.
#pragma once

#include <string>
#include <string_view>

#include "sources/BlogSource.h"

namespace tavrin {

// The category's name from its menu link: with a trailing post count (a blank,
// then a number in round brackets, at the end of the text), the text without
// markup and without the count; without one, the link text as it stands.
std::string DaumCategoryName(std::string_view LinkText);

class TDaum2008Source : public TBlogSource {
public:
  TDaum2008Source();
  std::vector<TSourcePost> ReadListPage(int32_t PageNo) override;
  TSourcePost ReadPost(TSourcePost Listed) override;

  std::string DaumBlogKey;

protected:
  std::vector<TSourceCategory> ReadCategoryList() override;

private:
  // FetchPage of the site's base + Path, made valid UTF-8.
  std::string FetchSitePage(std::string_view Path);
  // "?blogid=" and DaumBlogKey, which every request after the start page
  // starts its query with; the blog id itself goes only into the start page's
  // path. Both go in unescaped, as the site took them.
  std::string BlogKeyQuery() const;
};

}  // namespace tavrin
