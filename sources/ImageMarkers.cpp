// Placeholder until the image markers land.
#include "sources/Tblogbase.h"

namespace tavrin {

bool Tblogbase::IsImageUrl(std::string_view) const { return false; }
void Tblogbase::ConvertImages(Tarticle&) const {}

}  // namespace tavrin
