#include "platform/ProgramFiles.h"

namespace tavrin {

std::string ExecutableName(std::string_view Name) { return std::string(Name) + ".exe"; }

}  // namespace tavrin
