// Reads a backup file the way the importer will and says whether it comes in
// whole: the XML must parse, every attachment marker must find its attachment,
// every attachment's Base64 must give its size, and the importer's own limits
// (titles, attachment names) must be kept. Streams: memory stays bounded
// whatever the file's size.
#pragma once

#include <functional>
#include <string>

#include "formats/BackupCheck.h"

namespace tavrin {

// Stop is asked between reads; when it says true the check ends, Stopped set.
TBackupCheck CheckTattertoolsFile(const std::string& Path, const std::function<bool()>& Stop = {});

}  // namespace tavrin
