// The backup file's lines: one pass, appended only, each line written whole.
#include "formats/tattertools/TattertoolsOutput.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <unordered_map>
#include <unordered_set>

#include "formats/tattertools/FileToBase64.h"
#include "formats/tattertools/TattertoolsCheck.h"
#include "formats/OutputFilePath.h"
#include "formats/OriginalPostUrl.h"
#include "formats/tattertools/TattertoolsTemplates.h"
#include "formats/PostVisibilityText.h"
#include "platform/RandomPassword.h"
#include "platform/CountTextInFile.h"
#include "platform/WorkingFile.h"
#include "platform/Clock.h"
#include "platform/Endpoints.h"
#include "sites/SiteTable.h"
#include "support/AsciiText.h"
#include "support/CommentText.h"
#include "support/DateTime.h"
#include "support/FormatText.h"
#include "support/FormatThousands.h"
#include "support/XmlForbidden.h"
#include "support/HtmlEscape.h"
#include "support/PictureMarker.h"
#include "platform/ReplaceFile.h"
#include "platform/Utf8Path.h"
#include "support/EscapeMarkup.h"
#include "support/ReplaceAll.h"
#include "support/VideoMarker.h"

namespace tavrin {

namespace {

constexpr std::string_view CategoryEnd = "</category>";

// A picture's text as the marker's caption: HTML, and without a "|" (the importer
// splits the marker there) or the marker's own end.
std::string MarkerCaption(std::string_view Text) {
  std::string caption = EscapeMarkup(Text, MarkupText);
  ReplaceAll(caption, "|", "&#124;");
  ReplaceAll(caption, "_##]", "&#95;##]");
  return caption;
}

}  // namespace

TTattertoolsOutput::TTattertoolsOutput(const TOutputSettings& Settings)
    : addToTargetBlog_(Settings.AddToTargetBlog),
      blogTitle_(Settings.BlogTitle),
      blogDescription_(Settings.BlogDescription),
      backupPath_(OutputFilePath(Settings, ".xml", TBackupNameForm::Tattertools)),
      userPath_(!Settings.OutputPath.empty()),
      maxEmbeddedVideo_(Settings.MaxEmbeddedVideoBytes),
      siteId_(Settings.SiteId),
      blogId_(Settings.BlogId),
      links_(Settings.SiteId, Settings.BlogId) {}

namespace {
std::string TextcubePostPath(int32_t Id) { return "/" + std::to_string(Id); }
}  // namespace

void TTattertoolsOutput::PlacePost(std::string_view PostId, int32_t Id, std::string_view) {
  // Added to a blog that has posts, the file's ids are not the ones the posts get.
  if (addToTargetBlog_) return;
  links_.Add(PostId, {TextcubePostPath(Id), TextcubePostPath(Id)});
}

TTattertoolsOutput::~TTattertoolsOutput() { Discard(); }

void TTattertoolsOutput::Begin() {
  // A killed run of any blog leaves its working file; none of them is a backup.
  RemoveStaleWorkingFilesIn(Utf8Text(Utf8Path(backupPath_).parent_path()));
  // A file named by --output may be anybody's; the blog folder's usual names are Tavrin's own.
  if (userPath_) RefuseForeignFile(backupPath_, "<blog type=\"tattertools/1.1\"");
  workingPath_ = WorkingFileName(backupPath_);
  backupStream_.Create(workingPath_);
  WriteLine(FormatText(BackupHeaderText,
                       {addToTargetBlog_ ? "True" : "False", HtmlEscape(blogTitle_), HtmlEscape(blogDescription_)}));
}

void TTattertoolsOutput::Category(const TOutputCategory& Category) { categories_.push_back(Category); }

// Textcube reads a child category inside its parent's element and knows it as
// "PARENT/CHILD"; the site's categories are two levels deep.
void TTattertoolsOutput::WriteCategories() {
  if (categoriesWritten_) return;
  categoriesWritten_ = true;
  std::unordered_map<std::string, std::vector<size_t>> children;
  std::unordered_set<std::string> names;
  for (const auto& category : categories_) names.insert(category.Name);
  for (size_t i = 0; i < categories_.size(); ++i)
    if (!categories_[i].Parent.empty() && categories_[i].Parent != categories_[i].Name && names.contains(categories_[i].Parent))
      children[categories_[i].Parent].push_back(i);
  const auto element = [](const TOutputCategory& Category) {
    std::string text = FormatText(BackupCategoryText, {HtmlEscape(Category.Name), Category.Priority});
    return text.substr(0, text.size() - CategoryEnd.size());
  };
  for (const auto& category : categories_) {
    if (!category.Parent.empty() && category.Parent != category.Name && names.contains(category.Parent)) continue;
    std::string line = element(category);
    if (const auto under = children.find(category.Name); under != children.end()) {
      for (const size_t child : under->second) line += element(categories_[child]) + std::string(CategoryEnd);
      children.erase(under);  // a second top category of the same name has no children of its own
    }
    WriteLine(line + std::string(CategoryEnd));
  }
  categories_.clear();
}

void TTattertoolsOutput::Post(const TOutputPost& Post) {
  WriteCategories();
  // The importer drops a post whose title is empty or blank, without a word.
  const std::string title = TrimBlanks(Post.Title).empty() ? HtmlEscape(UntitledPostTitle) : HtmlEscape(Post.Title);
  const int64_t stamp = Post.Published.UnixSeconds();
  // The importer finds each picture by the attachment marker that names its file.
  std::string content = Post.Content;
  for (size_t i = 0; i < Post.Pictures.size(); ++i) {
    const TPostPicture& picture = Post.Pictures[i];
    ReplacePictureMarker(content, i, FormatText(AttachmentMarkerText, {picture.FileName, picture.Width, picture.Height,
                                                                       MarkerCaption(picture.Text)}));
  }
  content = links_.RewriteLinks(content, TBodySyntax::Html, Post.PostId);
  const std::string category = Post.CategoryParent.empty() ? Post.Category : Post.CategoryParent + "/" + Post.Category;
  std::vector<const TPostVideo*> videos;
  if (!Post.Videos.empty()) content = PlaceVideos(Post, std::move(content), videos);
  // A protected post is read with its password: one no reader can guess, which the owner finds in the post's editor.
  const std::string_view visibility = TattertoolsVisibility(Post.Visibility);
  const std::string password = visibility == "protected" ? RandomPassword() : std::string();
  std::string line = FormatText(BackupPostText, {title, Post.Id, visibility, title, HtmlEscape(content), password, stamp,
                                                 stamp, stamp, HtmlEscape(category)});
  for (const auto& tag : Post.Tags) line += FormatText(BackupTagText, {HtmlEscape(tag)});
  WriteLine(std::move(line));

  for (const auto& picture : Post.Pictures) {
    // The label comes from a URL and may hold markup characters.
    WriteLine(FormatText(BackupAttachmentText,
                         {picture.Mime, picture.Size, picture.Width, picture.Height, HtmlEscape(picture.FileName),
                          HtmlEscape(picture.Label), DateTimeToUnix(NowDateTime()), PictureToBase64(picture)}));
    std::error_code ec;
    if (!picture.Path.empty()) std::filesystem::remove(Utf8Path(picture.Path), ec);
  }
  for (const TPostVideo* video : videos) WriteVideoAttachment(*video);
  // The importer shows a comment's text as plain text, its line breaks kept.
  const auto commentText = [](const TPostComment& Comment) {
    return FormatText(BackupCommentText, {HtmlEscape(Comment.Author), HtmlEscape(Comment.AuthorUrl),
                                          HtmlEscape(CommentPlainText(Comment.Content)), Comment.Secret ? 1 : 0,
                                          Comment.Written.UnixSeconds()});
  };
  for (const auto& comment : Post.Comments) {
    std::string commentLine = commentText(comment);
    for (const auto& reply : comment.Replies) commentLine += commentText(reply) + std::string(BackupCommentEndText);
    WriteLine(commentLine + std::string(BackupCommentEndText));
  }
  WriteLine(BackupPostEndText);
  const TPostPlace* place = links_.Find(Post.PostId);
  if (!addToTargetBlog_) redirects_.Add(OriginalPostUrl(siteId_, blogId_, Post.PostId), place != nullptr ? place->Path : TextcubePostPath(Post.Id));
}

std::string TTattertoolsOutput::PlaceVideos(const TOutputPost& Post, std::string Content,
                                            std::vector<const TPostVideo*>& Embedded) {
  std::vector<std::string> forms;
  for (const TPostVideo& video : Post.Videos) {
    if (video.File.Size > maxEmbeddedVideo_) {
      if (OnProblem)
        OnProblem(FormatText("[%s] \"%s\" 동영상 %s: %s byte 로 백업파일에 넣는 크기(%s byte)를 넘어 링크로 둡니다.",
                             {Post.Category, Post.Title, video.Title, FormatThousands(video.File.Size),
                              FormatThousands(maxEmbeddedVideo_)}));
      forms.push_back(video.LinkHtml);
      continue;
    }
    Embedded.push_back(&video);
    forms.push_back(FormatText(AttachmentMarkerText, {video.File.FileName, video.File.Width, video.File.Height, ""}));
  }
  return ReplaceVideoMarkers(Content, [&forms](size_t Index) { return Index < forms.size() ? forms[Index] : std::string(); });
}

void TTattertoolsOutput::WriteVideoAttachment(const TPostVideo& Video) {
  const TPostPicture& file = Video.File;
  std::string head = FormatText(BackupAttachmentText, {file.Mime, file.Size, file.Width, file.Height, HtmlEscape(file.FileName),
                                                       HtmlEscape(Video.Title.empty() ? file.FileName : Video.Title + ".mp4"),
                                                       DateTimeToUnix(NowDateTime()), "\x01"});
  // The element around its content, which goes in pieces: a video is never
  // read whole. The content is the last field: no text of the site's stands after it.
  const size_t content = head.rfind('\x01');
  std::string tail = head.substr(content + 1) + "\r\n";
  head.resize(content);
  DropXmlForbidden(head);
  backupStream_.Write(head);
  WriteFileAsBase64(file.Path, backupStream_);
  backupStream_.Write(tail);
}

void TTattertoolsOutput::End() {
  WriteCategories();
  WriteLine(BackupFooterText);
  backupStream_.Close();
  if (!addToTargetBlog_) redirects_.WriteBeside(backupPath_);
}

void TTattertoolsOutput::Commit() {
  // The backup it replaces may be being served right now.
  ReplaceFileByRename(workingPath_, backupPath_);
  workingPath_.clear();
  redirects_.CommitBeside(backupPath_);
}

void TTattertoolsOutput::Discard() noexcept {
  backupStream_.Close();
  redirects_.Discard();
  // A file given up on is no backup: the one from before stays as it was.
  if (workingPath_.empty()) return;
  std::error_code ec;
  std::filesystem::remove(Utf8Path(workingPath_), ec);
  workingPath_.clear();
}

// Every post starts a line, and its markup cannot stand escaped inside a text.
int TTattertoolsOutput::PreviousPostCount() const { return CountTextInFile(backupPath_, "\n<post "); }

TOutputCheck TTattertoolsOutput::Check(const std::function<bool()>& Stop) {
  return OutputCheckOf(CheckTattertoolsFile(backupPath_, Stop));
}

void TTattertoolsOutput::WriteLine(std::string_view Line) { WriteLine(std::string(Line)); }

// Takes the line over, so a picture's Base64 text is not copied once more.
void TTattertoolsOutput::WriteLine(std::string&& Line) {
  DropXmlForbidden(Line);
  Line += "\r\n";
  backupStream_.Write(Line);
}

}  // namespace tavrin
