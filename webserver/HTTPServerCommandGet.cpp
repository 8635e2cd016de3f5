/*
 * Answers a request with an open regular file from the document root or with a small HTML status
 * page. The request path yields candidate names, tried in order: one that does not resolve passes
 * to the next, while one that resolves to something not served ends the search with 404. The open
 * descriptor moves into the response.
 */
#include "webserver/HTTPServerCommandGet.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <string>
#include <system_error>

#include "backup/WorkingFile.h"
#include "support/Ufunction.h"
#include "webserver/MimeTypes.h"
#include "webserver/RequestPath.h"

namespace tavrin {

namespace {

THttpServerResponse StatusPage(int Status, std::string_view Title, std::string_view Detail = {}) {
  THttpServerResponse response;
  response.Status = Status;
  response.ContentType = "text/html";
  response.Body = "<html><body><b>" + std::to_string(Status) + " " + std::string(Title) + "</b>";
  if (!Detail.empty()) response.Body += "<br>" + HtmlEscape(Detail);
  response.Body += "</body></html>";
  return response;
}

THttpServerResponse NotFound() { return StatusPage(404, "Not Found"); }

bool IsBelow(const std::filesystem::path& Path, const std::filesystem::path& Root) {
  const std::string& path = Path.native();
  const std::string& root = Root.native();
  // The slash test keeps a sibling out: for root "/srv/web", "/srv/web2/a" starts with the same
  // text but has "2" at index 8.
  return path.size() > root.size() + 1 && path.starts_with(root) && path[root.size()] == '/';
}

bool IsServedMethod(std::string_view Method) { return Method == "GET" || Method == "HEAD" || Method == "POST"; }

}  // namespace

THttpServerResponse HTTPServerCommandGet(const std::filesystem::path& DocumentRoot, const THttpServerRequest& Request) {
  if (!IsServedMethod(Request.Method)) return StatusPage(501, "Not Implemented");

  for (const auto& name : RequestPathCandidates(Request.RawPath)) {
    std::error_code error;
    // canonical resolves symbolic links, so the comparison below sees where the file really lies.
    const std::filesystem::path real = std::filesystem::canonical(DocumentRoot / name, error);
    if (error) continue;  // no such file in this reading of the name
    if (!IsBelow(real, DocumentRoot)) return NotFound();
    // A backup still being written is no backup yet.
    if (IsWorkingFileName(name) || IsWorkingFileName(real.filename().native())) return NotFound();

    // Non-blocking, so a named pipe cannot hold the connection's thread.
    TFileDescriptor file(::open(real.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (!file.IsOpen()) {
      // The file can vanish between canonical and open; that counts as not found, not as a server
      // error.
      if (errno == ENOENT || errno == ENOTDIR) continue;
      return StatusPage(500, "Internal Server Error", std::generic_category().message(errno));
    }
    struct stat info {};
    // Asked of the descriptor, not the path, so type and size belong to the very file being sent.
    if (::fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode)) return NotFound();

    THttpServerResponse response;
    response.ContentType = std::string(MimeTypeForFile(name));
    response.File = std::move(file);
    response.FileSize = static_cast<uint64_t>(info.st_size);
    return response;
  }
  return NotFound();
}

}  // namespace tavrin
