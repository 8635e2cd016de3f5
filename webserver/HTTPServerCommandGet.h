// The backup web server's answer to one request: a file below the document
// root, or 404, 500 or 501 with a short HTML page.
#pragma once

#include <filesystem>

#include "platform/THttpServerEngine.h"

namespace tavrin {

// DocumentRoot must be absolute and free of symbolic links (canonical), so a
// link below it that leads elsewhere is told apart. Runs on the engine's
// threads; only reads the file system.
THttpServerResponse HTTPServerCommandGet(const std::filesystem::path& DocumentRoot, const THttpServerRequest& Request);

}  // namespace tavrin
