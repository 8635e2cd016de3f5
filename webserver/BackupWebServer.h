// The backup web server: serves the files below the document root (the
// program's webroot) on one port of every IPv4 address, until stopped, within
// the connection limits the environment sets (THttpServerLimits).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/RootFolder.h"
#include "platform/http/HttpServerEngine.h"

namespace tavrin {

class TBackupWebServer {
public:
  // The default root is the home's web root.
  TBackupWebServer();
  explicit TBackupWebServer(std::filesystem::path DocumentRoot);
  ~TBackupWebServer() = default;
  TBackupWebServer(const TBackupWebServer&) = delete;
  TBackupWebServer& operator=(const TBackupWebServer&) = delete;

  // Opens the document root and listens on Address and Port (0: a free port).
  // Throws when the port is out of range or cannot be bound; a running server
  // is left as it is. A root that does not exist at start serves nothing.
  void Start(int Port, const std::string& Address = "0.0.0.0");
  // Stops listening at once and waits up to 5 seconds for open answers.
  void Stop();
  bool Active() const { return engine_.Active(); }
  // The port listened on since the last start.
  uint16_t Port() const { return engine_.Port(); }
  const std::filesystem::path& DocumentRoot() const { return root_; }

private:
  std::filesystem::path root_;  // as given
  TRootFolder folder_;          // opened at start; read by the engine's threads
  THttpServerEngine engine_;    // last: stops before the rest goes
};

}  // namespace tavrin
