#include "formats/markdown/MarkdownOutput.h"

#include <algorithm>
#include <filesystem>

#include "formats/markdown/HtmlToMarkdown.h"
#include "formats/markdown/MarkdownCheck.h"
#include "formats/markdown/MarkdownFrontMatter.h"
#include "formats/markdown/MarkdownSiteFiles.h"
#include "formats/OutputFilePath.h"
#include "platform/WorkingFile.h"
#include "platform/Endpoints.h"
#include "platform/FileStream.h"
#include "sites/SiteTable.h"
#include "support/AsciiText.h"
#include "support/FormatText.h"
#include "support/PercentEncode.h"
#include "support/PictureMarker.h"

namespace tavrin {

namespace fs = std::filesystem;

namespace {

// A post id in a file name: the sites' ids are digits, anything else is made safe.
std::string SafeId(std::string_view PostId) {
  std::string id;
  for (const char c : PostId) id += (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '_' ? c : '_';
  return id.empty() ? "post" : id;
}

// The picture's extension, from its saved name or else from its URL's file name.
std::string PictureExtension(const TPostPicture& Picture) {
  for (const std::string* name : {&Picture.FileName, &Picture.Label}) {
    const size_t dot = name->rfind('.');
    if (dot == std::string::npos || dot + 1 == name->size() || name->size() - dot > 6) continue;
    std::string ext = LowerAscii(std::string_view(*name).substr(dot + 1));
    if (SafeId(ext) == ext) return ext;
  }
  return "bin";
}

std::string WithoutTrailingSlash(std::string Base) {
  while (!Base.empty() && Base.back() == '/') Base.pop_back();
  return Base;
}

}  // namespace

std::string OriginalPostUrl(uint8_t SiteId, std::string_view BlogId, std::string_view PostId) {
  const TSiteEntry* site = FindSite(SiteId);
  const std::string base = WithoutTrailingSlash(site != nullptr ? site->BlogBase() : NaverBlogBase());
  return base + "/" + PercentEncode(BlogId, PercentUrlName) + "/" + PercentEncode(PostId, PercentUrlName);
}

TMarkdownOutput::TMarkdownOutput(const TOutputSettings& Settings)
    : flavour_(Settings.Markdown),
      slugRule_(Settings.Slug),
      siteId_(Settings.SiteId),
      blogId_(Settings.BlogId),
      blogTitle_(Settings.BlogTitle),
      blogDescription_(Settings.BlogDescription),
      folder_(Settings.OutputPath.empty()
                  ? Settings.Home.MarkdownFolder() + BackupBaseName(Settings.SiteId, Settings.BlogId)
                  : Settings.OutputPath) {
  // The folder the Markdown folder goes in, as the blog folder is for files; a
  // failure shows when the folder itself cannot be made.
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(folder_).parent_path(), ec);
}

TMarkdownOutput::~TMarkdownOutput() { Discard(); }

void TMarkdownOutput::WriteFile(const std::string& Path, std::string_view Bytes) {
  SaveBytesToFile(Path, Bytes);
  size_ += static_cast<int64_t>(Bytes.size());
}

void TMarkdownOutput::Begin() {
  fs::create_directories(fs::path(folder_).parent_path());
  RemoveStaleWorkingFiles(folder_);
  working_ = WorkingFileName(folder_);
  const bool hugo = flavour_ == TMarkdownFlavour::Hugo;
  fs::create_directories(working_ + (hugo ? "/content/posts" : "/_posts"));
  if (!hugo) fs::create_directories(working_ + "/assets/posts");
  WriteFile(working_ + "/" + std::string(SiteConfigFileName(flavour_)),
            SiteConfigExample(flavour_, blogTitle_, blogDescription_));
  WriteFile(working_ + "/README.txt", MarkdownReadme(flavour_));
}

std::string TMarkdownOutput::UniqueSlug(std::string Slug, std::string_view PostId, int32_t Id) {
  if (Slug.empty()) Slug = SafeId(PostId);
  // Two posts of one title would be one page: the later one takes its id along.
  if (slugs_.contains(Slug)) Slug += "-" + SafeId(PostId);
  if (slugs_.contains(Slug)) Slug += "-" + std::to_string(Id);
  slugs_.insert(Slug);
  return Slug;
}

void TMarkdownOutput::Post(const TOutputPost& Post) {
  const bool hugo = flavour_ == TMarkdownFlavour::Hugo;
  const std::string id = SafeId(Post.PostId);
  TFrontMatter matter;
  matter.Title = TrimBlanks(Post.Title).empty() ? std::string(UntitledPostTitle) : Post.Title;
  matter.Date = PostDateText(Post.Published);
  matter.Slug = UniqueSlug(slugRule_ == TSlugRule::Title ? SlugOfTitle(matter.Title) : id, Post.PostId, Post.Id);
  if (!Post.Category.empty()) matter.Categories.push_back(Post.Category);
  matter.Tags = Post.Tags;
  matter.OriginalUrl = OriginalPostUrl(siteId_, blogId_, Post.PostId);
  matter.Jekyll = !hugo;
  // A static site is public: a secret comment, meant for the owner alone, stays out of it.
  for (const auto& comment : Post.Comments) {
    if (comment.Secret) continue;
    TPostComment shown = comment;
    std::erase_if(shown.Replies, [](const TPostComment& Reply) { return Reply.Secret; });
    matter.Comments.push_back(std::move(shown));
  }

  std::string name = matter.Date.substr(0, 10) + "-" + id;
  if (postPaths_.contains(name)) name += "-" + std::to_string(Post.Id);
  postPaths_.insert(name);
  const std::string postFolder = hugo ? working_ + "/content/posts/" + name : working_ + "/assets/posts/" + id;
  const std::string pictureAddress = hugo ? std::string() : "/assets/posts/" + id + "/";
  if (hugo || !Post.Pictures.empty()) fs::create_directories(postFolder);

  // Each picture's marker becomes a picture of its own number beside the post.
  std::string content = Post.Content;
  for (size_t i = 0; i < Post.Pictures.size(); ++i) {
    const TPostPicture& picture = Post.Pictures[i];
    const std::string file = std::to_string(i + 1) + "." + PictureExtension(picture);
    const std::string target = postFolder + "/" + file;
    PlacePicture(picture, target);
    size_ += picture.Size;
    ReplacePictureMarker(content, i, "<img src=\"" + pictureAddress + file + "\">");
  }
  const TMarkdownText markdown = HtmlToMarkdown(content);
  rawHtml_ += markdown.RawHtml;
  const std::string text = WriteFrontMatter(matter) + "\n" + markdown.Markdown + (markdown.Markdown.empty() ? "" : "\n");
  WriteFile(hugo ? postFolder + "/index.md" : working_ + "/_posts/" + name + ".md", text);
  ++posts_;
}

void TMarkdownOutput::Commit() {
  // A folder cannot be renamed over another: the old one steps aside first and
  // comes back if the new one cannot take its place. Its name is no working
  // name, so a run cut off just here leaves it for the user, not for clean-up.
  std::string aside;
  std::error_code ec;
  if (fs::exists(folder_)) {
    aside = folder_ + ".previous";
    fs::remove_all(aside, ec);
    fs::rename(folder_, aside);
  }
  fs::rename(working_, folder_, ec);
  if (ec) {
    if (!aside.empty()) fs::rename(aside, folder_);
    throw fs::filesystem_error("백업 폴더의 이름을 바꿀 수 없습니다", working_, folder_, ec);
  }
  working_.clear();
  if (!aside.empty()) fs::remove_all(aside, ec);
}

void TMarkdownOutput::Discard() noexcept {
  if (working_.empty()) return;
  std::error_code ec;
  fs::remove_all(working_, ec);
  working_.clear();
}

TOutputCheck TMarkdownOutput::Check(const std::function<bool()>& Stop) {
  const TMarkdownCheck check = CheckMarkdownFolder(folder_, Stop);
  TOutputCheck result;
  result.Lines = MarkdownCheckReport(check);
  result.Stopped = check.Stopped;
  // A folder that cannot be read back loses everything.
  result.Problems = check.Opened ? check.Problems : std::max<int64_t>(check.Problems, 1);
  return result;
}

std::string TMarkdownOutput::SummaryText() const {
  return FormatText(", Markdown 으로 쓴 글 %d개, HTML 로 남긴 부분 %d개", {posts_, rawHtml_});
}

}  // namespace tavrin
