// Reads a WordPress export written in parts (WxrPartNames.h) the way the
// importer will take it, one part after another: each part must come in
// whole on its own (CheckWxrFile), and the set must hold every post once:
// no post or attachment in two parts, no part missing between the first and
// the one marked last, no post number left out. A term that several parts
// define counts once. Memory holds the posts' numbers, the terms and the
// attachment addresses, not the files.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "formats/BackupCheck.h"

namespace tavrin {

// Paths are the parts in import order.
TBackupCheck CheckWxrParts(const std::vector<std::string>& Paths, const std::function<bool()>& Stop = {});

}  // namespace tavrin
