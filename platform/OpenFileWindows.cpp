#include "platform/OpenFile.h"

#include "platform/WideText.h"

namespace tavrin {

TOwnedFile OpenFile(const std::string& Path, const char* Mode) {
  return TOwnedFile(::_wfopen(WideFromUtf8(Path).c_str(), WideFromUtf8(Mode).c_str()));
}

}  // namespace tavrin
