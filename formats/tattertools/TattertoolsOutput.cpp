// The backup file's lines: one pass, appended only, each line written whole.
#include "formats/tattertools/TattertoolsOutput.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "formats/tattertools/FileToBase64.h"
#include "formats/tattertools/TattertoolsCheck.h"
#include "formats/OutputFilePath.h"
#include "formats/tattertools/TattertoolsTemplates.h"
#include "platform/CountTextInFile.h"
#include "platform/WorkingFile.h"
#include "platform/Clock.h"
#include "platform/Endpoints.h"
#include "sites/SiteTable.h"
#include "support/AsciiText.h"
#include "support/CommentText.h"
#include "support/DateTime.h"
#include "support/FormatText.h"
#include "support/XmlForbidden.h"
#include "support/HtmlEscape.h"
#include "support/PictureMarker.h"
#include "platform/ReplaceFile.h"
#include "platform/Utf8Path.h"

namespace tavrin {

TTattertoolsOutput::TTattertoolsOutput(const TOutputSettings& Settings)
    : addToTargetBlog_(Settings.AddToTargetBlog),
      blogTitle_(Settings.BlogTitle),
      blogDescription_(Settings.BlogDescription),
      backupPath_(OutputFilePath(Settings, ".xml", TBackupNameForm::Tattertools)),
      userPath_(!Settings.OutputPath.empty()) {}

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

void TTattertoolsOutput::Category(const TOutputCategory& Category) {
  WriteLine(FormatText(BackupCategoryText, {HtmlEscape(Category.Name), Category.Priority}));
}

void TTattertoolsOutput::Post(const TOutputPost& Post) {
  // The importer drops a post whose title is empty or blank, without a word.
  const std::string title = TrimBlanks(Post.Title).empty() ? HtmlEscape(UntitledPostTitle) : HtmlEscape(Post.Title);
  const int64_t stamp = Post.Published.UnixSeconds();
  // The importer finds each picture by the attachment marker that names its file.
  std::string content = Post.Content;
  for (size_t i = 0; i < Post.Pictures.size(); ++i) {
    const TPostPicture& picture = Post.Pictures[i];
    ReplacePictureMarker(content, i, FormatText(AttachmentMarkerText, {picture.FileName, picture.Width, picture.Height}));
  }
  std::string line = FormatText(BackupPostText, {title, Post.Id, title, HtmlEscape(content), stamp, stamp, stamp,
                                                 HtmlEscape(Post.Category)});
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
}

void TTattertoolsOutput::End() {
  WriteLine(BackupFooterText);
  backupStream_.Close();
}

void TTattertoolsOutput::Commit() {
  // The backup it replaces may be being served right now.
  ReplaceFileByRename(workingPath_, backupPath_);
  workingPath_.clear();
}

void TTattertoolsOutput::Discard() noexcept {
  backupStream_.Close();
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
