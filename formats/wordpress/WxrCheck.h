// Reads a WordPress export the way WordPress's importer will and says whether
// it comes in whole: it must parse without a DOCTYPE, declare the five
// prefixes with exactly their URIs, define every term a post names, and give
// each attachment an address the importer's downloader takes and finds byte
// for byte in its parent post. Two passes over the file; memory holds one
// post's text and the attachment addresses, not the file.
#pragma once

#include <functional>
#include <string>

#include "formats/BackupCheck.h"

namespace tavrin {

// True when the file starts as an RSS document (a WXR file) rather than a
// Tattertools backup.
bool IsWxrFile(const std::string& Path);

// What a check of one file can tell a check of several (WxrSetCheck.h): each
// item and each term definition of the file as the first pass reads them,
// and each comment.
struct TWxrItemSeen {
  std::string_view Type, PostId, Title, Date, AttachmentUrl;
};
struct TWxrFileWatch {
  std::function<void(const TWxrItemSeen& Item)> Item;
  std::function<void(std::string_view Text)> Comment;
  std::function<void(bool Category, std::string_view Slug)> Term = {};
};

TBackupCheck CheckWxrFile(const std::string& Path, const std::function<bool()>& Stop = {},
                          const TWxrFileWatch& Watch = {});

}  // namespace tavrin
