#include "platform/FirewallNote.h"

namespace tavrin {

std::string_view FirewallNote() { return {}; }

}  // namespace tavrin
