// A WordPress export (WXR 1.2) that WordPress's importer takes whole: posts
// with their categories and tags, each picture an attachment item whose URL
// stands byte for byte in the post, the pictures themselves saved below
// webroot/media/ for the backup web server to hand to the importer.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "formats/BackupOutput.h"
#include "formats/OutputSettings.h"
#include "platform/FileStream.h"

namespace tavrin {

class TWordPressOutput : public TBackupOutput {
public:
  explicit TWordPressOutput(const TOutputSettings& Settings);
  ~TWordPressOutput() override;

  void Begin() override;
  void Category(const TOutputCategory& Category) override;
  void Post(const TOutputPost& Post) override;
  void End() override;
  void Commit() override;
  void Discard() noexcept override;
  const std::string& Path() const override { return backupPath_; }
  bool Rename(const std::string& Path) override;
  int PreviousPostCount() const override;
  int64_t Size() const override { return stream_.Size(); }
  TOutputCheck Check(const std::function<bool()>& Stop) override;

  // The folder the pictures are committed to, ending with "/".
  const std::string& MediaFolder() const { return mediaFolder_; }

private:
  // The category's nicename, its wp:category written the first time.
  // A category under Parent (a top one when empty) has the parent defined before it.
  const std::string& DefineCategory(const std::string& Name, const std::string& Parent = {});
  // The tag's slug, its wp:tag written the first time.
  std::string DefineTag(const std::string& Name);
  void Write(std::string&& Text);
  void NameMediaFolder();

  uint8_t siteId_;
  std::string blogId_;
  std::string blogTitle_;
  std::string blogDescription_;
  std::string mediaBase_;  // without a final "/"; empty for the sites' own addresses
  std::string backupPath_;
  bool userPath_;  // named by --output
  std::string webRoot_;
  std::string usualPath_;  // where the export goes without --output
  std::string mediaFolder_;
  std::string mediaName_;  // the blog's folder name below media/
  std::string workingPath_;  // where the file is written until it is complete
  std::string attachmentsPath_;  // the attachment items, added after the posts
  std::string mediaWorking_;  // the pictures until the file is complete, ending with "/"
  TFileStream stream_;
  TFileStream attachments_;
  int32_t posts_ = 0;
  int64_t comments_ = 0;  // comment ids so far, unique in the file
  int32_t terms_ = 0;
  std::unordered_map<std::string, std::string> categorySlugs_;  // parent, LF and name to nicename
  std::unordered_set<std::string> usedCategorySlugs_;
  std::unordered_set<std::string> tagSlugs_;
  std::unordered_set<uint64_t> titleTimes_;  // hash of title and post_date
  std::unordered_set<std::string> pictureStems_;  // one a post that has pictures
};

// "<site>_<blog id>.wordpress.xml" (ASCII, support/SafeFileName.h) in the blog folder.
std::string WordPressBackupPath(const TOutputSettings& Settings);
// The blog id as a folder name below media/: ASCII letters, digits, "-" and
// "_" kept, every other byte "_".
std::string MediaFolderName(std::string_view BlogId);

}  // namespace tavrin
