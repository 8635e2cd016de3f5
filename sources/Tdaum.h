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
};

}  // namespace tavrin
