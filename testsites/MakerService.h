// Stand-in of the maker's service on 127.0.0.1: the service the program asks
// for its external address and for updates.
//
// Answers come from a small route table: each route is a path (exact, or a
// prefix when it ends in "*") and a handler. Check-ip, the update list and the
// update files with their signatures are built in; further routes are added
// with AddRoute. The route added last is tried first, so a test's route
// overrides a built-in one; a request no route takes gets 404. Every request
// is recorded in Log() under HostName.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "testsites/HttpServer.h"
#include "testsites/RequestLog.h"
#include "testsites/RequestTarget.h"
#include "testsites/UpdateSigner.h"

namespace tavrin::testsites {

class MakerService {
public:
  static constexpr std::string_view HostName = "maker";
  static constexpr std::string_view CheckIpPath = "/update/checkip.php";
  static constexpr std::string_view UpdateListPath = "/update/update.php";
  static constexpr std::string_view FilesPath = "/update/files/";

  using RouteHandler = std::function<HttpResponse(const HttpRequest&, const RequestTarget&)>;

  MakerService();
  ~MakerService();
  MakerService(const MakerService&) = delete;
  MakerService& operator=(const MakerService&) = delete;

  std::string BaseUrl() const;  // value for TAVRIN_UPDATE_SERVER_BASE
  // Sets TAVRIN_UPDATE_SERVER_BASE and TAVRIN_UPDATE_PUBLIC_KEY for this process.
  void SetEnvironment() const;
  RequestLog& Log() const { return *log_; }

  // The check-ip answer's body, sent exactly as given (line breaks, blanks and
  // control characters included). Until set, the service answers
  // "127.0.0.1" and CR LF: the address a client on this machine has.
  void SetCheckIpAnswer(std::string Body);
  // The check-ip answer's status (200 until set).
  void SetCheckIpStatus(int Status);

  // --- updates ---
  // The update list's body, sent exactly as given (empty until set).
  void SetUpdateList(std::string Body);
  void SetUpdateListStatus(int Status);
  // Offers Content at FilesPath + Name, with a signature by Signer() at the same
  // URL + ".minisig" whose trusted comment names the file and Version (and
  // "downgrade" when the maker means it to replace a newer one, as minisign's
  // -t would write it); gives the file's URL.
  std::string AddUpdateFile(const std::string& Name, const std::string& Version, std::string Content,
                            bool Downgrade = false);
  // The list line the maker writes for a file offered under Name: its name,
  // Version, URL and size ("size=N"), then "downgrade" when asked; CR LF ends it.
  std::string ListLine(const std::string& Name, const std::string& Version, bool Downgrade = false) const;
  // The trusted comment the maker signs a file with.
  static std::string SignedComment(const std::string& Name, const std::string& Version, bool Downgrade = false);
  // Replaces the signature served for Name; nullopt answers 404 for it.
  void SetSignature(const std::string& Name, std::optional<std::string> Text);
  // The status the file is answered with (200 until set).
  void SetFileStatus(const std::string& Name, int Status);
  // The file's answer waits this long before anything is sent.
  void SetFileDelay(const std::string& Name, int Milliseconds);
  const UpdateSigner& Signer() const { return signer_; }

  // Path is matched against the request's path without the query; a trailing
  // "*" makes it a prefix. May be called while the service runs.
  void AddRoute(std::string Path, RouteHandler Handler);

private:
  struct Route {
    std::string Path;
    bool Prefix = false;
    RouteHandler Handler;
  };

  HttpResponse Handle(const HttpRequest& Request);
  HttpResponse CheckIp();
  HttpResponse UpdateList();
  HttpResponse UpdateFile(const RequestTarget& Target);

  struct OfferedFile {
    std::string Content;
    std::optional<std::string> Signature;
    int Status = 200;
    int DelayMs = 0;
  };

  std::shared_ptr<RequestLog> log_;
  mutable std::mutex mutex_;
  std::vector<Route> routes_;
  std::optional<std::string> checkIpBody_;
  int checkIpStatus_ = 200;
  std::string updateList_;
  int updateListStatus_ = 200;
  std::vector<std::pair<std::string, OfferedFile>> files_;
  UpdateSigner signer_;
  HttpServer server_;  // last: stops before the rest goes
};

}  // namespace tavrin::testsites
