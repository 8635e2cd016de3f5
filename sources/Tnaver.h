#pragma once

#include "sources/Tblogbase.h"

namespace tavrin {

class Tnaver : public Tblogbase {
public:
  Tnaver();
  void LoadCategories() override;
  bool LoadArticlePage(int32_t PageNo, const TPostFoundEvent& OnPostFound) override;
  void LoadArticle(Tarticle& Article) override;
  // The site wrote its links in CP949: non-ASCII characters go out
  // percent-encoded as their CP949 bytes (one CP949 lacks as its UTF-8 bytes).
  std::string RequestUrl(std::string_view Url) const override;

private:
  // FetchPage of the site's base + Path, decoded from CP949.
  std::string FetchSitePage(std::string_view Path);
  // "?blogId=" and the blog id, which every page request starts its query
  // with: the id as typed, unescaped as the site took it; RequestUrl escapes
  // its non-ASCII characters with the rest of the address.
  std::string BlogIdQuery() const;
};

}  // namespace tavrin
