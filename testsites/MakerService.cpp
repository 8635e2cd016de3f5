/*
 * Plays an update server for a client: it answers an address check, an update list and file
 * downloads with their signatures. Connection threads enter through one handler that logs the
 * request, picks a route and runs it, while the owner changes the answers from its own thread; a
 * mutex guards the data both sides touch. A file has to be added before its list line is asked
 * for, since the line takes its size from the stored content, and the caller then puts the line
 * into the list.
 */
#include "testsites/MakerService.h"
#include "testsites/EnvironmentVariable.h"

#include <chrono>
#include <cstdlib>
#include <thread>

namespace tavrin::testsites {

namespace {

HttpResponse TextAnswer(int Status, std::string Reason, std::string Body) {
  HttpResponse response;
  response.Status = Status;
  response.Reason = std::move(Reason);
  response.Headers.emplace_back("Content-Type", "text/plain");
  response.Body = std::move(Body);
  return response;
}

}  // namespace

MakerService::MakerService()
    : log_(std::make_shared<RequestLog>()),
      server_([this](const HttpRequest& Request) { return Handle(Request); }) {
  AddRoute(std::string(CheckIpPath),
           [this](const HttpRequest&, const RequestTarget&) { return CheckIp(); });
  AddRoute(std::string(UpdateListPath), [this](const HttpRequest&, const RequestTarget&) { return UpdateList(); });
  AddRoute(std::string(FilesPath) + "*",
           [this](const HttpRequest&, const RequestTarget& Target) { return UpdateFile(Target); });
}

MakerService::~MakerService() = default;

std::string MakerService::BaseUrl() const { return server_.BaseUrl(); }

// Overwrites earlier values, so the service that calls this last is the one that getenv and child
// processes started afterwards see.
void MakerService::SetEnvironment() const {
  setenv("TAVRIN_UPDATE_SERVER_BASE", BaseUrl().c_str(), 1);
  setenv("TAVRIN_UPDATE_PUBLIC_KEY", signer_.PublicKeyText().c_str(), 1);
}

void MakerService::SetUpdateList(std::string Body) {
  std::lock_guard lock(mutex_);
  updateList_ = std::move(Body);
}

void MakerService::SetUpdateListStatus(int Status) {
  std::lock_guard lock(mutex_);
  updateListStatus_ = Status;
}

// The timestamp is fixed at 0, so the text depends on the arguments alone: "a.zip", "1.2" and true
// give "timestamp:0 file:a.zip version:1.2 downgrade".
std::string MakerService::SignedComment(const std::string& Name, const std::string& Version, bool Downgrade) {
  return "timestamp:0 file:" + Name + " version:" + Version + (Downgrade ? " downgrade" : "");
}

std::string MakerService::AddUpdateFile(const std::string& Name, const std::string& Version, std::string Content,
                                        bool Downgrade) {
  OfferedFile file;
  // Signed before the move below, which leaves Content unspecified.
  file.Signature = signer_.Sign(Content, SignedComment(Name, Version, Downgrade));
  file.Content = std::move(Content);
  std::lock_guard lock(mutex_);
  // Keeps one entry per name. Adding a name again also drops the status, delay and signature that
  // were set for the older entry.
  std::erase_if(files_, [&](const auto& Each) { return Each.first == Name; });
  files_.emplace_back(Name, std::move(file));
  return BaseUrl() + std::string(FilesPath) + Name;
}

// An unknown name gives size=0. The line ends in CRLF, so several can be joined into one list.
std::string MakerService::ListLine(const std::string& Name, const std::string& Version, bool Downgrade) const {
  size_t size = 0;
  {
    std::lock_guard lock(mutex_);
    for (const auto& [name, file] : files_)
      if (name == Name) size = file.Content.size();
  }
  return Name + "," + Version + "," + BaseUrl() + std::string(FilesPath) + Name + ",size=" + std::to_string(size) +
         (Downgrade ? ",downgrade" : "") + "\r\n";
}

// Without a Text the file's ".minisig" answers 404. A name that was not added is ignored, here and
// in the two setters below.
void MakerService::SetSignature(const std::string& Name, std::optional<std::string> Text) {
  std::lock_guard lock(mutex_);
  for (auto& [name, file] : files_)
    if (name == Name) file.Signature = std::move(Text);
}

void MakerService::SetFileStatus(const std::string& Name, int Status) {
  std::lock_guard lock(mutex_);
  for (auto& [name, file] : files_)
    if (name == Name) file.Status = Status;
}

void MakerService::SetFileDelay(const std::string& Name, int Milliseconds) {
  std::lock_guard lock(mutex_);
  for (auto& [name, file] : files_)
    if (name == Name) file.DelayMs = Milliseconds;
}

HttpResponse MakerService::UpdateList() {
  std::lock_guard lock(mutex_);
  return TextAnswer(updateListStatus_, updateListStatus_ == 200 ? "OK" : "Error", updateList_);
}

// Reached through the prefix route, so the path is at least as long as FilesPath and substr cannot
// throw.
HttpResponse MakerService::UpdateFile(const RequestTarget& Target) {
  std::string name = Target.Path.substr(FilesPath.size());
  const bool signature = name.ends_with(".minisig");
  // ".minisig" has 8 characters: "a.zip.minisig" is cut from 13 to 5, leaving "a.zip".
  if (signature) name.resize(name.size() - 8);
  std::optional<OfferedFile> found;
  {
    std::lock_guard lock(mutex_);
    // Copied out, so that the delay below runs without the lock and other requests and setters go
    // on meanwhile.
    for (const auto& [each, file] : files_)
      if (each == name) found = file;
  }
  if (!found) return TextAnswer(404, "Not Found", "not found\r\n");
  // The signature skips the file's status and delay, so a failing or slow download can still have
  // a prompt signature.
  if (signature) {
    if (!found->Signature) return TextAnswer(404, "Not Found", "not found\r\n");
    return TextAnswer(200, "OK", *found->Signature);
  }
  if (found->DelayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(found->DelayMs));
  HttpResponse response = TextAnswer(found->Status, found->Status == 200 ? "OK" : "Error", found->Content);
  // Content-Type is the one header TextAnswer sets, so front() is that header.
  response.Headers.front().second = "application/octet-stream";
  return response;
}

void MakerService::SetCheckIpAnswer(std::string Body) {
  std::lock_guard lock(mutex_);
  checkIpBody_ = std::move(Body);
}

void MakerService::SetCheckIpStatus(int Status) {
  std::lock_guard lock(mutex_);
  checkIpStatus_ = Status;
}

void MakerService::AddRoute(std::string Path, RouteHandler Handler) {
  Route route;
  route.Prefix = !Path.empty() && Path.back() == '*';
  if (route.Prefix) Path.pop_back();
  route.Path = std::move(Path);
  route.Handler = std::move(Handler);
  std::lock_guard lock(mutex_);
  routes_.push_back(std::move(route));
}

HttpResponse MakerService::Handle(const HttpRequest& Request) {
  log_->Add(HostName, Request);
  const RequestTarget target = RequestTarget::Parse(Request.Target);
  RouteHandler handler;
  {
    std::lock_guard lock(mutex_);
    // Searched from the newest route back, so a route added later takes precedence over a built-in
    // one for the same path.
    for (auto it = routes_.rbegin(); it != routes_.rend(); ++it) {
      const auto& route = *it;
      const bool match = route.Prefix ? target.Path.starts_with(route.Path) : target.Path == route.Path;
      if (match) {
        // A copy, because adding a route may move the vector's elements once the lock is released.
        handler = route.Handler;
        break;
      }
    }
  }
  // Called outside the lock: a handler may take a while or add routes.
  if (!handler) return TextAnswer(404, "Not Found", "not found\r\n");
  return handler(Request, target);
}

HttpResponse MakerService::CheckIp() {
  std::lock_guard lock(mutex_);
  // An answer set to an empty text is still sent as empty; the default applies only while none was
  // set.
  const std::string body = checkIpBody_ ? *checkIpBody_ : "127.0.0.1\r\n";
  return TextAnswer(checkIpStatus_, checkIpStatus_ == 200 ? "OK" : "Error", body);
}

}  // namespace tavrin::testsites
