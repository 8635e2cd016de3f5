// redirects.csv beside an output: for each post written, its old address and
// its new path, for a blogger who sets redirects or writes a last post
// "이사했습니다". UTF-8 with a byte order mark (Excel on Windows reads Korean
// then), a header line, CR LF line ends, fields quoted as CSV wants. Written
// under a working name and given its own with the output.
#pragma once

#include <string>
#include <string_view>

#include "platform/FileStream.h"

namespace tavrin {

class TRedirectList {
public:
  TRedirectList() = default;
  ~TRedirectList();
  TRedirectList(const TRedirectList&) = delete;
  TRedirectList& operator=(const TRedirectList&) = delete;

  // Starts the list that Commit will name Path; throws when it cannot be written.
  void Begin(std::string Path);
  void Add(std::string_view OldUrl, std::string_view NewPath);
  void Close();
  // Gives the closed list its name, replacing the one before.
  void Commit();
  void Discard() noexcept;

private:
  std::string path_;
  std::string working_;
  TFileStream stream_;
};

}  // namespace tavrin
