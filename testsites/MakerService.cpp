#include "testsites/MakerService.h"

#include <cstdlib>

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
}

MakerService::~MakerService() = default;

std::string MakerService::BaseUrl() const { return server_.BaseUrl(); }

void MakerService::SetEnvironment() const { setenv("TAVRIN_UPDATE_SERVER_BASE", BaseUrl().c_str(), 1); }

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
    for (const auto& route : routes_) {
      const bool match = route.Prefix ? target.Path.starts_with(route.Path) : target.Path == route.Path;
      if (match) {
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
  const std::string body = checkIpBody_ ? *checkIpBody_ : "127.0.0.1\r\n";
  return TextAnswer(checkIpStatus_, checkIpStatus_ == 200 ? "OK" : "Error", body);
}

}  // namespace tavrin::testsites
