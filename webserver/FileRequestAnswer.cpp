#include "webserver/FileRequestAnswer.h"

#include <cerrno>
#include <optional>
#include <string>
#include <system_error>

#include "platform/RegularFile.h"
#include "platform/WorkingFile.h"
#include "support/HtmlEscape.h"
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

bool IsServedMethod(std::string_view Method) { return Method == "GET" || Method == "HEAD" || Method == "POST"; }

}  // namespace

THttpServerResponse AnswerFileRequest(const TRootFolder& DocumentRoot, const THttpServerRequest& Request) {
  if (!IsServedMethod(Request.Method)) return StatusPage(501, "Not Implemented");

  for (const auto& name : RequestPathCandidates(Request.RawPath)) {
    // A backup still being written is no backup yet, nor a file in a folder still being written.
    if (HasWorkingNamePart(name)) return NotFound();
    TRootFolder::TOpened opened = DocumentRoot.OpenForReading(name);
    if (!opened.File.IsOpen()) {
      // Not in this reading of the name; a name longer than any file's cannot be one either.
      if (opened.Error == ENOENT || opened.Error == ENOTDIR || opened.Error == ENAMETOOLONG) continue;
      if (opened.Error == EXDEV || opened.Error == ELOOP) return NotFound();  // leads out of the root
      return StatusPage(500, "Internal Server Error", std::generic_category().message(opened.Error));
    }
    if (IsWorkingFileName(opened.RealName)) return NotFound();
    const std::optional<uint64_t> size = RegularFileSize(opened.File);
    if (!size) return NotFound();

    THttpServerResponse response;
    response.ContentType = std::string(MimeTypeForFile(name));
    response.File = std::move(opened.File);
    response.FileSize = *size;
    return response;
  }
  return NotFound();
}

}  // namespace tavrin
