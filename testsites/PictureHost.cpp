/*
 * Logs each request first, then lets the fault plan step in, and last looks the target up in the
 * store, with a plain 404 page when no picture matches.
 */
#include "testsites/PictureHost.h"

namespace tavrin::testsites {

PictureHost::PictureHost(std::string Name, std::shared_ptr<RequestLog> Log, std::string Cookie, bool Cp949Paths,
                         std::shared_ptr<FaultPlan> Faults)
    : name_(std::move(Name)),
      log_(std::move(Log)),
      faults_(std::move(Faults)),
      cookie_(std::move(Cookie)),
      store_(Cp949Paths),
      server_([this](const HttpRequest& Request) { return Handle(Request); }) {}

HttpResponse PictureHost::Handle(const HttpRequest& Request) {
  log_->Add(name_, Request);
  // A fault's answer goes out as it is, without the Set-Cookie header that store answers and the
  // 404 page get below.
  if (faults_)
    if (auto fault = faults_->Answer(Request)) return *fault;
  auto response = store_.Answer(Request.Target);
  if (!response) {
    response.emplace();
    response->Status = 404;
    response->Reason = "Not Found";
    response->Headers.emplace_back("Content-Type", "text/html");
    response->Body = "<html><body><h1>404 Not Found</h1></body></html>";
  }
  response->Headers.emplace_back("Set-Cookie", cookie_ + "; Path=/; HttpOnly");
  return *response;
}

}  // namespace tavrin::testsites
