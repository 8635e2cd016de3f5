// The backup web server's answer to one request: a file below the document
// root, or 404, 500 or 501 with a short HTML page.
#pragma once

#include "platform/RootFolder.h"
#include "platform/http/HttpServerEngine.h"

namespace tavrin {

// Runs on the engine's threads; only reads the file system.
THttpServerResponse AnswerFileRequest(const TRootFolder& DocumentRoot, const THttpServerRequest& Request);

}  // namespace tavrin
