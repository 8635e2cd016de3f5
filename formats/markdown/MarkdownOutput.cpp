#include "formats/markdown/MarkdownOutput.h"

#include <algorithm>
#include <filesystem>

#include "formats/markdown/HtmlToMarkdown.h"
#include "formats/markdown/MarkdownCheck.h"
#include "formats/markdown/MarkdownFrontMatter.h"
#include "formats/PostVisibilityText.h"
#include "formats/markdown/MarkdownSiteFiles.h"
#include "formats/OutputFilePath.h"
#include "platform/WorkingFile.h"
#include "platform/Endpoints.h"
#include "platform/FileStream.h"
#include "sites/SiteTable.h"
#include "support/AsciiText.h"
#include "support/EscapeMarkup.h"
#include "support/FormatText.h"
#include "support/PercentEncode.h"
#include "support/ContentHash.h"
#include "support/HtmlEscape.h"
#include "support/PictureMarker.h"
#include "support/VideoMarker.h"
#include "support/PictureType.h"
#include "support/SafeFileName.h"
#include "formats/markdown/TemplateText.h"
#include "platform/Utf8Path.h"

namespace tavrin {

namespace fs = std::filesystem;

namespace {

// A post id in a file name: the sites' ids are digits, anything else is made safe.
std::string SafeId(std::string_view PostId) {
  std::string id;
  for (const char c : PostId.substr(0, 100))
    id += (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '_' ? c : '_';
  return id.empty() ? "post" : id;
}

// Removes the folders above Path that are left empty, up to Root.
void RemoveEmptyParents(const fs::path& Path, const fs::path& Root) {
  std::error_code ec;
  for (fs::path folder = Path.parent_path(); folder != Root && folder.string().size() > Root.string().size();
       folder = folder.parent_path())
    if (!fs::is_empty(folder, ec) || ec || !fs::remove(folder, ec)) break;
}

std::string PostPath(std::string_view Slug) { return "/posts/" + std::string(Slug) + "/"; }

}  // namespace

std::string MarkdownFolderPath(const TOutputSettings& Settings) {
  const std::string name =
      BackupBaseName(Settings.SiteId, Settings.BlogId) + (Settings.Markdown == TMarkdownFlavour::Hugo ? "-hugo" : "-jekyll");
  if (Settings.OutputPath.empty()) return Settings.Home.MarkdownFolder() + name;
  std::error_code ec;
  if (fs::is_directory(Utf8Path(Settings.OutputPath), ec) && !TOwnedFileList::Read(Settings.OutputPath).Found())
    return Utf8Text(Utf8Path(Settings.OutputPath) / Utf8Path(name));
  return Settings.OutputPath;
}

TMarkdownOutput::TMarkdownOutput(const TOutputSettings& Settings)
    : flavour_(Settings.Markdown),
      slugRule_(Settings.Slug),
      siteId_(Settings.SiteId),
      blogId_(Settings.BlogId),
      blogTitle_(Settings.BlogTitle),
      blogDescription_(Settings.BlogDescription),
      folder_(MarkdownFolderPath(Settings)),
      links_(Settings.SiteId, Settings.BlogId) {
  // The folder the Markdown folder goes in, as the blog folder is for files; a
  // failure shows when the folder itself cannot be made.
  std::error_code ec;
  std::filesystem::create_directories(Utf8Path(folder_).parent_path(), ec);
}

TMarkdownOutput::~TMarkdownOutput() { Discard(); }

void TMarkdownOutput::WriteFile(const std::string& Relative, std::string_view Bytes) {
  fs::create_directories(Utf8Path(working_ + "/" + Relative).parent_path());
  SaveBytesToFile(working_ + "/" + Relative, Bytes);
  written_.Add(Relative, ContentHashText(Bytes));
  size_ += static_cast<int64_t>(Bytes.size());
}

void TMarkdownOutput::Log(std::string_view Text) const {
  if (OnLog) OnLog(Text);
}

void TMarkdownOutput::Begin() {
  std::error_code ec;
  if (fs::exists(Utf8Path(folder_), ec) && !fs::is_directory(Utf8Path(folder_), ec))
    throw std::runtime_error("Markdown 폴더를 쓸 곳에 파일이 있습니다: " + folder_ + " (다른 저장 위치를 고르세요)");
  fs::create_directories(Utf8Path(folder_).parent_path());
  RemoveStaleWorkingFiles(folder_);
  working_ = WorkingFileName(folder_);
  const bool hugo = flavour_ == TMarkdownFlavour::Hugo;
  fs::create_directories(Utf8Path(working_ + (hugo ? "/content/posts" : "/_posts")));
  if (!hugo) fs::create_directories(Utf8Path(working_ + "/assets/posts"));
  for (const auto& file : SiteFiles(flavour_, blogTitle_.empty() ? blogId_ : blogTitle_, blogDescription_))
    WriteFile(file.Path, file.Text);
  WriteFile("README.txt", MarkdownReadme(flavour_));
}

std::string TMarkdownOutput::UniqueSlug(std::string Slug, std::string_view PostId) {
  if (Slug.empty()) Slug = SafeId(PostId);
  // Two posts the generators would give one address: the later one is numbered.
  if (slugs_.insert(Slug).second) return Slug;
  // Counting on from the base's last number keeps many posts of one title linear.
  int& last = nextNumber_[Slug];
  for (;;) {
    last = std::max(last + 1, 2);
    const std::string suffix = "-" + std::to_string(last);
    std::string numbered = std::string(CutUtf8(Slug, MaxSlugBytes - suffix.size())) + suffix;
    if (slugs_.insert(numbered).second) return numbered;
  }
}

std::string TMarkdownOutput::SlugOf(std::string_view Title, std::string_view PostId) {
  const std::string title = TrimBlanks(Title).empty() ? std::string(UntitledPostTitle) : std::string(Title);
  return UniqueSlug(slugRule_ == TSlugRule::Title ? SlugOfTitle(title) : SafeId(PostId), PostId);
}

void TMarkdownOutput::PlacePost(std::string_view PostId, int32_t Id, std::string_view Title) {
  std::string slug = SlugOf(Title, PostId);
  links_.Add(PostId, {PostPath(slug), "../" + slug + "/"});
  placedSlugs_.insert_or_assign(Id, std::move(slug));
}

void TMarkdownOutput::Post(const TOutputPost& Post) {
  const bool hugo = flavour_ == TMarkdownFlavour::Hugo;
  // The id names the post's file and its pictures' folder: two posts never share one.
  std::string id = SafeId(Post.PostId);
  if (!postPaths_.insert(id).second) {
    id += "-" + std::to_string(Post.Id);
    postPaths_.insert(id);
  }
  TFrontMatter matter;
  matter.Title = TrimBlanks(Post.Title).empty() ? std::string(UntitledPostTitle) : Post.Title;
  matter.Date = PostDateText(Post.Published);
  if (const auto placed = placedSlugs_.find(Post.Id); placed != placedSlugs_.end()) {
    matter.Slug = std::move(placed->second);
    placedSlugs_.erase(placed);
  } else {
    matter.Slug = SlugOf(matter.Title, Post.PostId);
  }
  // A sub-category comes after the category it stands under.
  if (!Post.Category.empty() && !Post.CategoryParent.empty()) matter.Categories.push_back(Post.CategoryParent);
  if (!Post.Category.empty()) matter.Categories.push_back(Post.Category);
  matter.Tags = Post.Tags;
  matter.OriginalUrl = OriginalPostUrl(siteId_, blogId_, Post.PostId);
  matter.Jekyll = !hugo;
  matter.Visibility = std::string(VisibilityName(Post.Visibility));
  // A static site is public: a secret comment, meant for the owner alone, stays out of it.
  for (const auto& comment : Post.Comments) {
    if (comment.Secret) continue;
    TPostComment shown = comment;
    std::erase_if(shown.Replies, [](const TPostComment& Reply) { return Reply.Secret; });
    matter.Comments.push_back(std::move(shown));
  }

  const std::string name = matter.Date.substr(0, 10) + "-" + id;
  const std::string postFolder = hugo ? "content/posts/" + name : "assets/posts/" + id;
  const std::string pictureAddress = hugo ? std::string() : "/assets/posts/" + id + "/";
  if (hugo || !Post.Pictures.empty() || !Post.Videos.empty()) fs::create_directories(Utf8Path(working_ + "/" + postFolder));

  // Each picture's marker becomes a picture of its own number beside the post,
  // named by its bytes: a file that is no picture never lands beside a post,
  // where a generator could take it for a page or a template.
  std::string content = Post.Content;
  int number = 0;
  for (size_t i = 0; i < Post.Pictures.size(); ++i) {
    const TPostPicture& picture = Post.Pictures[i];
    // What the picture stands for (a formula's LaTeX) is its alt text.
    const std::string alt = picture.Text.empty() ? std::string() : " alt=\"" + EscapeMarkup(picture.Text, MarkupAttribute) + "\"";
    const auto type = SniffPictureType(PictureHead(picture, 16));
    if (!type) {
      if (OnProblem)
        OnProblem(FormatText("[%s] \"%s\" %s 그림 형식을 알 수 없어 원래 주소에 둡니다.", {Post.Category, Post.Title, picture.Url}));
      ReplacePictureMarker(content, i, "<img src=\"" + HtmlEscape(picture.Url) + "\"" + alt + ">");
      continue;
    }
    const std::string file = std::to_string(++number) + "." + std::string(type->Extension);
    const std::string relative = postFolder + "/" + file;
    PlacePicture(picture, working_ + "/" + relative);
    written_.Add(relative, TOwnedFileList::FileHash(working_ + "/" + relative));
    size_ += picture.Size;
    ReplacePictureMarker(content, i, "<img src=\"" + pictureAddress + file + "\"" + alt + ">");
  }
  if (!Post.Videos.empty()) content = PlaceVideos(Post.Videos, postFolder, pictureAddress, content);
  TMarkdownText markdown = HtmlToMarkdown(content);
  markdown.Markdown = links_.RewriteLinks(markdown.Markdown, TBodySyntax::Markdown, Post.PostId);
  rawHtml_ += markdown.RawHtml;
  KeepTemplateTextLiteral(markdown.Markdown);
  const std::string text = WriteFrontMatter(matter) + "\n" + markdown.Markdown + (markdown.Markdown.empty() ? "" : "\n");
  WriteFile(hugo ? postFolder + "/index.md" : "_posts/" + name + ".md", text);
  // Where the site's settings publish the page.
  const TPostPlace* place = links_.Find(Post.PostId);
  redirects_.Add(matter.OriginalUrl, place != nullptr ? place->Path : PostPath(matter.Slug));
  ++posts_;
}

// Each video beside the post as video-N.mp4, its poster video-N.<type> and its
// captions video-N-M.vtt, shown by an HTML video element the generators pass through.
std::string TMarkdownOutput::PlaceVideos(const std::vector<TPostVideo>& Videos, const std::string& Folder,
                                         const std::string& Address, std::string_view Content) {
  std::vector<std::string> forms;
  for (size_t i = 0; i < Videos.size(); ++i) {
    const TPostVideo& video = Videos[i];
    const std::string base = "video-" + std::to_string(i + 1);
    const auto place = [&](const TPostPicture& File, const std::string& Name) {
      const std::string relative = Folder + "/" + Name;
      PlacePicture(File, working_ + "/" + relative);
      written_.Add(relative, TOwnedFileList::FileHash(working_ + "/" + relative));
      size_ += File.Path.empty() ? static_cast<int64_t>(File.Bytes.size()) : File.Size;
    };
    place(video.File, base + ".mp4");
    std::string element = "<video controls preload=\"metadata\" src=\"" + Address + base + ".mp4\"";
    if (video.Poster)
      if (const auto type = SniffPictureType(PictureHead(*video.Poster, 16))) {
        const std::string poster = base + "." + std::string(type->Extension);
        place(*video.Poster, poster);
        element += " poster=\"" + Address + poster + "\"";
      }
    if (video.File.Width > 0 && video.File.Height > 0)
      element += FormatText(" width=\"%d\" height=\"%d\"", {video.File.Width, video.File.Height});
    element += ">";
    for (size_t k = 0; k < video.Captions.size(); ++k) {
      const TPostVideoCaption& caption = video.Captions[k];
      const std::string file = base + "-" + std::to_string(k + 1) + ".vtt";
      TPostPicture text;
      text.Bytes = caption.Text;
      place(text, file);
      element += "<track kind=\"subtitles\" src=\"" + Address + file + "\"";
      if (const std::string language = CaptionLanguage(caption); !language.empty()) element += " srclang=\"" + language + "\"";
      if (!caption.Label.empty()) element += " label=\"" + HtmlEscape(caption.Label) + "\"";
      element += ">";
    }
    element += "</video>";
    forms.push_back(element);
  }
  return ReplaceVideoMarkers(Content, [&forms](size_t Index) { return Index < forms.size() ? forms[Index] : std::string(); });
}

void TMarkdownOutput::End() {
  // UTF-8 with a byte order mark: Excel on Windows shows the Korean then.
  WriteFile("redirects.csv", redirects_.Text());
  if (flavour_ == TMarkdownFlavour::Jekyll)
    for (const auto& page : JekyllHomePages(posts_)) WriteFile(page.Path, page.Text);
}

void TMarkdownOutput::Commit() {
  std::error_code ec;
  if (!fs::exists(Utf8Path(folder_), ec)) {
    SaveBytesToFile(working_ + "/" + std::string(TOwnedFileList::ListName), written_.Text());
    fs::rename(Utf8Path(working_), Utf8Path(folder_));
    working_.clear();
    return;
  }
  // Into a folder that is there: the last run's files that nobody changed go
  // (they are replaced or no longer part of the blog), everything else stays,
  // and a file of this run whose place is taken is not written.
  const fs::path root = Utf8Path(folder_);
  const TOwnedFileList before = TOwnedFileList::Read(folder_);
  std::unordered_set<std::string> kept;
  std::unordered_set<std::string> deleted;  // by the user: a theme may stand in for a layout
  for (const auto& [path, hash] : before.Files()) {
    const fs::path target = root / Utf8Path(path);
    const std::string now = TOwnedFileList::FileHash(Utf8Text(target));
    if (now.empty()) {
      if (fs::symlink_status(target, ec).type() == fs::file_type::not_found) deleted.insert(path);
      continue;
    }
    if (now != hash) {
      kept.insert(path);
      Log("고친 파일이라 그대로 두었습니다: " + Utf8Text(root / Utf8Path(path)));
      continue;
    }
    fs::remove(target, ec);
    RemoveEmptyParents(target, root);
  }
  TOwnedFileList after;
  for (const auto& [path, hash] : written_.Files()) {
    const fs::path target = root / Utf8Path(path);
    if (deleted.contains(path)) {
      // Listed still, so the next run knows it was deleted too.
      after.Add(path, hash);
      Log("지운 파일이라 다시 쓰지 않았습니다: " + Utf8Text(target));
      continue;
    }
    // A home page of the user's own takes the place of Tavrin's.
    const bool ownHome = path == "index.html" && (fs::exists(root / "index.md", ec) || fs::exists(root / "index.markdown", ec));
    if (ownHome || fs::symlink_status(target, ec).type() != fs::file_type::not_found) {
      if (!kept.contains(path)) Log("Tavrin 이 쓴 파일이 아니라 그대로 두었습니다: " + Utf8Text(target));
      continue;
    }
    fs::create_directories(target.parent_path());
    fs::rename(Utf8Path(working_) / Utf8Path(path), target);
    after.Add(path, hash);
  }
  SaveBytesToFile(Utf8Text(root / TOwnedFileList::ListName), after.Text());
  fs::remove_all(Utf8Path(working_), ec);
  working_.clear();
}

void TMarkdownOutput::Discard() noexcept {
  if (working_.empty()) return;
  std::error_code ec;
  fs::remove_all(Utf8Path(working_), ec);
  working_.clear();
}

// A Hugo post is a folder of its own below content/posts, a Jekyll post a file in _posts.
int TMarkdownOutput::PreviousPostCount() const {
  std::error_code ec;
  if (!fs::is_directory(Utf8Path(folder_), ec)) return -1;
  int count = 0;
  for (const char* posts : {"/content/posts", "/_posts"})
    for (fs::directory_iterator it(Utf8Path(folder_ + posts), ec), end; !ec && it != end; it.increment(ec))
      if (it->path().filename().string().front() != '.') ++count;
  return count;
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
