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
};

}  // namespace tavrin
