// Why the backup web server could not start, in Korean, with what to do.
#pragma once

#include <exception>
#include <string>
#include <string_view>

namespace tavrin {

// "웹서버를 시작할 수 없습니다 (포트 N): <why>. <Remedy>"; a port in use is
// named as such, other failures keep the system's reason.
std::string ServerStartProblem(int Port, const std::exception& Error, std::string_view Remedy);

}  // namespace tavrin
