/*
 * Builds the base address for a backup's pictures and the Korean instructions for importing an
 * export into WordPress. The base comes from the web address check or from the user's text;
 * WordPressImportSteps shows it in the first step, unless it equals MediaUrlOriginal, when a note
 * takes its place.
 */
#include "webserver/MediaUrl.h"

#include <algorithm>
#include <filesystem>

#include "support/MediaUrlOriginal.h"
#include "support/ShellQuote.h"
#include "webserver/WebAddressCheck.h"

namespace tavrin {

std::string DefaultMediaUrl(THttpClient& Http, int Port) {
  // all_of below holds for an empty text, hence the separate test for one; an IPv6 address fails
  // on its colons.
  const std::string address = CheckWebAddress(Http, Port);
  // The service's answer goes into every attachment URL: only a host may.
  const bool host = !address.empty() && std::all_of(address.begin(), address.end(), [](char C) {
    return (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z') || (C >= '0' && C <= '9') || C == '.' || C == '-';
  });
  return host ? "http://" + address + ":" + std::to_string(Port) : std::string();
}

std::string MediaUrlAsGiven(std::string_view Text) {
  std::string url(Text);
  while (url.ends_with("//")) url.pop_back();
  if (url.ends_with('/') && !url.ends_with("://")) url.pop_back();
  return url;
}

std::vector<std::string> WordPressImportSteps(const std::vector<std::string>& Files, std::string_view MediaUrl, int Port) {
  std::vector<std::string> steps{"워드프레스로 옮기기:"};
  if (MediaUrl == MediaUrlOriginal)
    steps.push_back("1. " + std::string(MediaUrlOriginalNote));
  else
    steps.push_back("1. 웹서버를 시작하세요 (웹서버시작, 또는 tavrin-cli serve --port " + std::to_string(Port) +
                    "). 워드프레스가 그림을 받아 갈 주소: " + std::string(MediaUrl) + "/media/");
  if (Files.size() == 1) {
    steps.push_back("2. 워드프레스 관리자 화면의 도구 → 가져오기 → WordPress 에서 이 파일을 올리세요: " + Files.front());
  } else {
    steps.push_back("2. 워드프레스 관리자 화면의 도구 → 가져오기 → WordPress 에서 이 " + std::to_string(Files.size()) +
                    "개 파일을 차례대로 하나씩 올리고 가져오세요 (하나가 끝난 뒤 다음 파일):");
    for (const auto& file : Files) steps.push_back("   " + file);
  }
  steps.emplace_back("3. \"Download and import file attachments\" (첨부 파일 다운로드 및 가져오기) 를 체크하고 실행하세요.");
  // WP-CLI runs outside a web request: no upload limit, no request time limit.
  steps.push_back(std::string("4. 워드프레스 서버에서 명령을 쓸 수 있으면 (WP-CLI), 파일을 서버로 복사한 뒤 그 폴더에서 ") +
                  (Files.size() > 1 ? "차례대로 " : "") + "실행해도 됩니다:");
  for (const auto& file : Files) {
    // Only the file name is kept, because the command is run in the folder the file was copied to.
    std::string name = std::filesystem::path(file).filename().string();
    // A leading "-" would be read as an option; "./" prevents that and names the same file.
    if (name.starts_with("-")) name = "./" + name;
    steps.push_back("   wp import " + ShellQuote(name) + " --authors=create");
  }
  return steps;
}

}  // namespace tavrin
