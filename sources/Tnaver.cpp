// Placeholder until the Naver source lands.
#include "sources/Tnaver.h"

namespace tavrin {

Tnaver::Tnaver() = default;
void Tnaver::LoadCategories() {}
bool Tnaver::LoadArticlePage(int32_t, const TPostFoundEvent&) { return false; }
void Tnaver::LoadArticle(Tarticle&) {}

}  // namespace tavrin
