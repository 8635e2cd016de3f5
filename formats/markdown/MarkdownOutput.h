// A folder of Markdown posts for a static site generator (Hugo or Jekyll), the
// pictures beside them, written under a working name beside its final one in
// the home's markdown folder and given that name only when complete.
#pragma once

#include <set>
#include <string>
#include <string_view>

#include "formats/BackupOutput.h"
#include "formats/OriginalPostUrl.h"
#include "formats/OutputSettings.h"
#include "formats/RedirectList.h"

namespace tavrin {

class TMarkdownOutput : public TBackupOutput {
public:
  explicit TMarkdownOutput(const TOutputSettings& Settings);
  ~TMarkdownOutput() override;

  void Begin() override;
  void Category(const TOutputCategory&) override {}  // categories travel in each post's front matter
  void Post(const TOutputPost& Post) override;
  void End() override;
  void Commit() override;
  void Discard() noexcept override;
  const std::string& Path() const override { return folder_; }
  int64_t Size() const override { return size_; }
  TOutputCheck Check(const std::function<bool()>& Stop) override;
  bool KeepsLostPictures() const override { return true; }
  std::string SummaryText() const override;

  int PostsWritten() const { return posts_; }
  int RawHtml() const { return rawHtml_; }

private:
  void WriteFile(const std::string& Path, std::string_view Bytes);
  std::string UniqueSlug(std::string Slug, std::string_view PostId, int32_t Id);
  // The videos' files into Folder, and Content with each video's element
  // (its files under Address, "" for beside the page) in place of its marker.
  std::string PlaceVideos(const std::vector<TPostVideo>& Videos, const std::string& Folder, const std::string& Address,
                          std::string_view Content);

  TMarkdownFlavour flavour_;
  TSlugRule slugRule_;
  uint8_t siteId_;
  std::string blogId_;
  std::string blogTitle_;
  std::string blogDescription_;
  std::string folder_;
  std::string working_;  // where the folder is written until it is complete
  std::set<std::string> slugs_;
  std::set<std::string> postPaths_;
  int64_t size_ = 0;
  int posts_ = 0;
  int rawHtml_ = 0;
  TRedirectList redirects_;  // in the folder, named when it is complete
};


}  // namespace tavrin
