// Readies the program's folder the way the window does at start.
#pragma once

namespace tavrin::cli {

// Empties AppPath()/temp and creates AppPath()/webroot/blog; failures are left
// for the job to report when it cannot write its file.
void PrepareHomeFolder();

}  // namespace tavrin::cli
