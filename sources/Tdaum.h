#pragma once

#include "sources/Tblogbase.h"

namespace tavrin {

class Tdaum : public Tblogbase {
public:
  Tdaum();
  void LoadCategories() override;
  bool LoadArticlePage(int32_t PageNo, const TPostFoundEvent& OnPostFound) override;
  void LoadArticle(Tarticle& Article) override;

  std::string DaumBlogKey;

private:
  // FetchPage of the site's base + Path, made valid UTF-8.
  std::string FetchSitePage(std::string_view Path);
  // "?blogid=" and DaumBlogKey, which every request after the start page
  // starts its query with; the blog id itself goes only into the start page's
  // path. Both go in unescaped, as the site took them.
  std::string BlogKeyQuery() const;
};

}  // namespace tavrin
