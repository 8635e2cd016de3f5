#include "platform/FilePrivacy.h"

namespace tavrin {

// The file's access list is not read: the note the run gives says so.
std::optional<bool> OthersMayRead(std::FILE*) { return std::nullopt; }

}  // namespace tavrin
