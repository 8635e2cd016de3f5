// The Tattertools 1.1 backup file: one line per element, pictures embedded as
// Base64, written under a working name beside its final one in the blog folder.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "formats/BackupOutput.h"
#include "formats/OutputSettings.h"
#include "formats/PostLinkTable.h"
#include "formats/RedirectList.h"
#include "platform/FileStream.h"

namespace tavrin {

class TTattertoolsOutput : public TBackupOutput {
public:
  explicit TTattertoolsOutput(const TOutputSettings& Settings);
  ~TTattertoolsOutput() override;

  // A post's place is "/<id>", the address Textcube gives the post of that
  // id, which its restore keeps.
  void PlacePost(std::string_view PostId, int32_t Id, std::string_view Title) override;
  void Begin() override;
  void Category(const TOutputCategory& Category) override;
  void Post(const TOutputPost& Post) override;
  void End() override;
  void Commit() override;
  void Discard() noexcept override;
  bool Rename(const std::string& Path) override {
    backupPath_ = Path;
    return true;
  }
  const std::string& Path() const override { return backupPath_; }
  int64_t Size() const override { return backupStream_.Size(); }
  int PreviousPostCount() const override;
  TOutputCheck Check(const std::function<bool()>& Stop) override;
  int64_t VideoDiskBytes(int64_t Size) const override { return Size <= maxEmbeddedVideo_ ? Size / 3 * 4 + 4 : 0; }

  // Writes one line, dropping the characters XML forbids, and ends it with CR LF.
  void WriteLine(std::string_view Line);
  void WriteLine(std::string&& Line);

private:
  // The categories, each child inside its parent's element, once all are known.
  void WriteCategories();
  // Each video up to the settings' MaxEmbeddedVideoBytes as an attachment where its marker
  // stands, a larger one as its link; the attachments go to Embedded.
  std::string PlaceVideos(const TOutputPost& Post, std::string Content, std::vector<const TPostVideo*>& Embedded);
  // The video's attachment element, its Base64 streamed from its file.
  void WriteVideoAttachment(const TPostVideo& Video);

  TFileStream backupStream_;
  std::vector<TOutputCategory> categories_;  // until the first post
  bool categoriesWritten_ = false;
  bool addToTargetBlog_;  // the file's "migrational" flag
  std::string blogTitle_;
  std::string blogDescription_;
  std::string backupPath_;
  bool userPath_;  // named by --output
  std::string workingPath_;  // where the file is written until it is complete
  int64_t maxEmbeddedVideo_;
  uint8_t siteId_;
  std::string blogId_;
  TPostLinkTable links_;
  TRedirectList redirects_;  // beside the file
};

}  // namespace tavrin
