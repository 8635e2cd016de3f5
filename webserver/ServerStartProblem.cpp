/*
 * Words a failed server start for the user, with its own text for two known error codes and
 * Error.what() for the rest.
 */
#include "webserver/ServerStartProblem.h"

#include <cerrno>
#include <system_error>

namespace tavrin {

std::string ServerStartProblem(int Port, const std::exception& Error, std::string_view Remedy) {
  std::string why;
  // The pointer form gives null for other exceptions, such as the out_of_range thrown by
  // TBackupWebServer::Start.
  const auto* system = dynamic_cast<const std::system_error*>(&Error);
  if (system != nullptr && system->code().value() == EADDRINUSE)
    why = "다른 프로그램이 이 포트를 쓰고 있습니다";
  else if (system != nullptr && system->code().value() == EACCES)
    why = "이 포트를 쓸 권한이 없습니다";
  else
    why = Error.what();
  return "웹서버를 시작할 수 없습니다 (포트 " + std::to_string(Port) + "): " + why + ". " + std::string(Remedy);
}

}  // namespace tavrin
