#pragma once

#include "sources/Tblogbase.h"

namespace tavrin {

class Tnaver : public Tblogbase {
public:
  Tnaver();
  void LoadCategories() override;
  bool LoadArticlePage(int32_t PageNo, const TPostFoundEvent& OnPostFound) override;
  void LoadArticle(Tarticle& Article) override;

private:
  // FetchPage of the site's base + Path, decoded from CP949.
  std::string FetchSitePage(std::string_view Path);
};

}  // namespace tavrin
