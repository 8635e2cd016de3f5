/*
 * Ties an HTTP engine to a folder: requests are answered from folder_, which Start opens before it
 * starts the engine, so the engine's threads find it ready.
 */
#include "webserver/BackupWebServer.h"

#include <stdexcept>

#include "platform/HomeFolder.h"
#include "webserver/FileRequestAnswer.h"
#include "platform/Utf8Path.h"

namespace tavrin {

TBackupWebServer::TBackupWebServer() : TBackupWebServer(Utf8Path(THomeFolder::Current().WebRoot())) {}

TBackupWebServer::TBackupWebServer(std::filesystem::path DocumentRoot)
    : root_(std::move(DocumentRoot)),
      engine_([this](const THttpServerRequest& Request) { return AnswerFileRequest(folder_, Request); },
              THttpServerLimits::FromEnvironment()) {}

void TBackupWebServer::Start(int Port, const std::string& Address) {
  // Returning here also keeps folder_ from being replaced while the engine's threads read it.
  if (engine_.Active()) return;
  // Checked before the cast, which would turn 65536 into 0, a free port.
  if (Port < 0 || Port > 65535) throw std::out_of_range("port out of range: " + std::to_string(Port));
  folder_ = TRootFolder(root_);
  engine_.Start(Address, static_cast<uint16_t>(Port));
}

void TBackupWebServer::Stop() { engine_.Stop(std::chrono::seconds(5)); }

}  // namespace tavrin
