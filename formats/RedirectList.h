// redirects.csv: each written post's old address and its path on the new
// site, for setting redirects or a last post "이사했습니다". UTF-8 with a byte
// order mark (Excel then shows the Korean), "old_url,new_path", CR LF.
#pragma once

#include <string>
#include <string_view>

namespace tavrin {

class TRedirectList {
public:
  TRedirectList() = default;
  TRedirectList(const TRedirectList&) = delete;
  TRedirectList& operator=(const TRedirectList&) = delete;
  ~TRedirectList();

  void Add(std::string_view OldUrl, std::string_view NewPath);
  // The whole file's bytes.
  std::string Text() const;

  // Beside a backup file: written under a working name, given its own name
  // when the backup takes its name, removed when it is given up.
  void WriteBeside(const std::string& BackupPath);
  void CommitBeside(const std::string& BackupPath);
  void Discard() noexcept;

private:
  std::string lines_;
  std::string workingPath_;
};

// The list beside a backup file: "naver-now_myblog.redirects.csv" beside
// "naver-now_myblog.xml", "naver-now_myblog.wordpress.redirects.csv" beside
// "naver-now_myblog.wordpress.xml".
std::string RedirectListPath(std::string_view BackupPath);

}  // namespace tavrin
