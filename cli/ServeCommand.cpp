#include "cli/ServeCommand.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <exception>
#include <filesystem>
#include <thread>
#include <vector>

#include "platform/WorkingFile.h"
#include "cli/BackupCommand.h"
#include "platform/InterruptSignal.h"
#include "platform/Endpoints.h"
#include "platform/HomeFolder.h"
#include "platform/http/HttpClient.h"
#include "support/PercentEncode.h"
#include "support/FormatThousands.h"
#include "platform/RootFolder.h"
#include "webserver/FileRequestAnswer.h"
#include "webserver/ImportUrl.h"
#include "webserver/ServerStartProblem.h"
#include "webserver/BackupWebServer.h"
#include "webserver/WebAddressCheck.h"
#include "platform/Utf8Path.h"

namespace tavrin::cli {

namespace {

// How long the address service may take: the server runs meanwhile.
constexpr int AddressLookupMs = 10000;

// The service's answer is shown as it comes, but only a host name or an IPv4
// address can go into a URL.
bool IsHostText(std::string_view Text) {
  return !Text.empty() && std::all_of(Text.begin(), Text.end(), [](char C) {
    return (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z') || (C >= '0' && C <= '9') || C == '.' || C == '-';
  });
}

struct TServedFile {
  std::string Name;
  uintmax_t Size = 0;
};

// The finished backups below webroot/blog, by name: exactly those the server
// answers for, asked of its own rule, so that no listed address answers 404
// (a link that leads out of the web root, or to a working file).
std::vector<TServedFile> BackupFiles(const std::filesystem::path& WebRoot) {
  std::vector<TServedFile> files;
  const TRootFolder root(WebRoot);
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(WebRoot / "blog", ec)) {
    const std::string name = Utf8Text(entry.path().filename());
    if (name.starts_with(".") || IsWorkingFileName(name)) continue;
    const std::string path = "/blog/" + PercentEncode(name, PercentUnreserved);
    const THttpServerResponse answer = AnswerFileRequest(root, THttpServerRequest{"HEAD", path});
    if (answer.Status == 200) files.push_back({name, answer.FileSize});
  }
  std::sort(files.begin(), files.end(), [](const auto& A, const auto& B) { return A.Name < B.Name; });
  return files;
}

std::vector<std::string> CrLfLines(std::string_view Text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = Text.find("\r\n", start)) != std::string_view::npos; start = end + 2)
    lines.emplace_back(Text.substr(start, end - start));
  lines.emplace_back(Text.substr(start));
  return lines;
}

// A WXR file is uploaded in the browser; only its pictures are fetched from here.
void PrintWordPressHints(const std::filesystem::path& File, const std::string& Address, int Port,
                         TConsolePrinter& Printer) {
  Printer.Log("워드프레스: 도구 → 가져오기 → WordPress 에서 올릴 파일: " + Utf8Text(File));
  Printer.Log("워드프레스가 그림을 받아 갈 주소: http://" + Address + ":" + std::to_string(Port) + "/media/" +
              " (\"Download and import file attachments\" 를 체크하세요)");
}

}  // namespace

std::string BackupFileUrl(std::string_view Address, int Port, std::string_view FileName) {
  return ImportUrl(Address, Port, FileName);
}

int RunServeCommand(int Port, TConsolePrinter& Printer) {
  const std::filesystem::path webroot = Utf8Path(THomeFolder::Current().WebRoot());
  std::error_code ec;
  std::filesystem::create_directories(webroot / "blog", ec);

  TInterruptSignal interrupt;
  TBackupWebServer server(webroot);
  try {
    // The server's threads must leave Ctrl-C to the main thread.
    TBlockInterruptForNewThreads block;
    server.Start(Port);
  } catch (const std::exception& error) {
    Printer.Problem(ServerStartProblem(Port, error, "--port 로 다른 포트를 고르세요."));
    return ExitFailed;
  }
  const int port = server.Port();
  Printer.Log("웹서버가 시작되었습니다: 포트 " + std::to_string(port) + ", 폴더 " + Utf8Text(webroot));

  // The server answers already; the address is asked for beside it, briefly,
  // and Ctrl-C ends the wait at once.
  std::atomic<bool> stop{false};
  std::atomic<bool> found{false};
  std::string address;
  std::thread lookup;
  {
    TBlockInterruptForNewThreads block;
    lookup = std::thread([&] {
      THttpClient http;
      http.Timeout = AddressLookupMs;
      http.AbortCheck = [&] { return stop.load(); };
      address = CheckWebAddress(http, port);
      found = true;
    });
  }
  bool interrupted = false;
  while (!found) {
    if (interrupt.TakeRequest()) {
      interrupted = true;
      stop = true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  lookup.join();
  if (interrupted) {
    server.Stop();
    Printer.Log("웹서버가 정지되었습니다.");
    return ExitCompleted;
  }
  if (!IsHostText(address)) {
    Printer.Problem("외부에서 접근할 웹주소를 알 수 없어 이 컴퓨터 안의 주소로 보여 줍니다 (tavrin-cli address 로 확인하세요)");
    address = "127.0.0.1";
  }
  const auto files = BackupFiles(webroot);
  if (files.empty()) Printer.Log("아직 백업파일이 없습니다 (" + Utf8Text(webroot / "blog") + ")");
  for (const auto& file : files)
    Printer.Log(BackupFileUrl(address, port, file.Name) + "  " + FormatThousands(static_cast<int64_t>(file.Size)) +
                " byte" + (PercentEncode(file.Name, PercentUnreserved) == file.Name ? "" : "  (" + file.Name + ")"));
  for (const auto& file : files)
    if (file.Name.ends_with(".wordpress.xml")) PrintWordPressHints(webroot / "blog" / file.Name, address, port, Printer);
  Printer.Log("Ctrl-C 를 누르면 웹서버를 정지합니다.");

  while (!interrupt.TakeRequest()) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  server.Stop();
  Printer.Log("웹서버가 정지되었습니다.");
  return ExitCompleted;
}

int RunAddressCommand(int Port, TConsolePrinter& Printer) {
  THttpClient http;
  const std::string address = CheckWebAddress(http, Port);
  if (address.empty()) {
    Printer.Problem("웹주소를 받지 못했습니다: " + UpdateServerBase());
    return ExitFailed;
  }
  const auto lines = CrLfLines(address);
  for (const auto& line : lines) Printer.Log(line);
  if (lines.size() == 1 && IsUrlHost(lines.front()))
    Printer.Log("가져올 블로그에 줄 주소: http://" + lines.front() + ":" + std::to_string(Port) + "/blog/백업파일이름");
  return ExitCompleted;
}

}  // namespace tavrin::cli
