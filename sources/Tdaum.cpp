// Placeholder until the Daum source lands.
#include "sources/Tdaum.h"

namespace tavrin {

Tdaum::Tdaum() = default;
void Tdaum::LoadCategories() {}
bool Tdaum::LoadArticlePage(int32_t, const TPostFoundEvent&) { return false; }
void Tdaum::LoadArticle(Tarticle&) {}

}  // namespace tavrin
