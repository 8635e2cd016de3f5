#include "platform/FirewallNote.h"

namespace tavrin {

std::string_view FirewallNote() {
  return "\r\nWindows 방화벽 창이 뜨면 '액세스 허용'을 누르세요. 그래야 블로그가 백업파일을 가져갈 수 있습니다.";
}

}  // namespace tavrin
