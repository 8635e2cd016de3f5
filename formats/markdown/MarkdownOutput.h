// A folder of Markdown posts for a static site generator (Hugo or Jekyll), the
// pictures beside them, written under a working name beside its final one and
// moved in only when complete. The folder is the user's as much as Tavrin's: a
// run replaces only the files the last one wrote and nobody changed since
// (OwnedFileList.h), and never removes anything else.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "formats/BackupOutput.h"
#include "formats/OriginalPostUrl.h"
#include "formats/OutputSettings.h"
#include "formats/PostLinkTable.h"
#include "formats/RedirectList.h"
#include "formats/markdown/OwnedFileList.h"

namespace tavrin {

class TMarkdownOutput : public TBackupOutput {
public:
  explicit TMarkdownOutput(const TOutputSettings& Settings);
  ~TMarkdownOutput() override;

  // A post's slug is chosen here, in the order the posts come; its place is
  // "/posts/<slug>/", and a link to it from another post "../<slug>/", which
  // leads there from any post's page whatever the site's base address.
  void PlacePost(std::string_view PostId, int32_t Id, std::string_view Title) override;
  void Begin() override;
  void Category(const TOutputCategory&) override {}  // categories travel in each post's front matter
  void Post(const TOutputPost& Post) override;
  void End() override;
  void Commit() override;
  void Discard() noexcept override;
  const std::string& Path() const override { return folder_; }
  bool Rename(const std::string& Path) override {
    folder_ = Path;
    return true;
  }
  int PreviousPostCount() const override;
  int64_t Size() const override { return size_; }
  TOutputCheck Check(const std::function<bool()>& Stop) override;
  bool KeepsLostPictures() const override { return true; }
  std::string SummaryText() const override;

  int PostsWritten() const { return posts_; }
  int RawHtml() const { return rawHtml_; }

private:
  // Writes Relative below the working folder and lists it as Tavrin's.
  void WriteFile(const std::string& Relative, std::string_view Bytes);
  std::string UniqueSlug(std::string Slug, std::string_view PostId);
  std::string SlugOf(std::string_view Title, std::string_view PostId);
  void Log(std::string_view Text) const;
  // The videos' files into Folder (relative to the working folder), and
  // Content with each video's element (its files under Address, "" for beside
  // the page) in place of its marker.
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
  std::unordered_set<std::string> slugs_;
  std::unordered_map<std::string, int> nextNumber_;  // a taken slug's last number tried
  std::unordered_set<std::string> postPaths_;
  TOwnedFileList written_;  // what this run wrote, relative to the folder
  int64_t size_ = 0;
  int posts_ = 0;
  int rawHtml_ = 0;
  // redirects.csv, written with the folder's other files at its end: a line a post.
  TRedirectList redirects_;
  TPostLinkTable links_;
  std::unordered_map<int32_t, std::string> placedSlugs_;  // by running number, until the post is written
};

// Where the folder goes: OutputPath when it is new or an earlier export
// (it holds the list of Tavrin's files), a folder of the usual name inside
// OutputPath when that is a folder of the user's, else the home's markdown
// folder: "naver-now_myblog-hugo", "naver-now_myblog-jekyll".
std::string MarkdownFolderPath(const TOutputSettings& Settings);


}  // namespace tavrin
