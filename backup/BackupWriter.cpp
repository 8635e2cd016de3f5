// The backup file's lines: one pass, appended only, each line written whole.
#include <filesystem>

#include "backup/BackupTemplates.h"
#include "backup/Tjobwork.h"
#include "platform/Clock.h"
#include "platform/Endpoints.h"
#include "support/AsciiText.h"
#include "support/DateTime.h"
#include "support/FormatText.h"
#include "support/Ufunction.h"

namespace tavrin {

namespace {

// Characters XML 1.0 forbids; one of them would make the whole backup unreadable.
// In UTF-8 they are the single bytes below 0x20 other than TAB, LF and CR, and
// U+FFFE / U+FFFF (EF BF BE / EF BF BF).
bool IsForbiddenAt(std::string_view Text, size_t i, size_t& Length) {
  const auto byte = static_cast<unsigned char>(Text[i]);
  if (byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r') {
    Length = 1;
    return true;
  }
  if (byte == 0xEF && i + 2 < Text.size() && static_cast<unsigned char>(Text[i + 1]) == 0xBF &&
      (static_cast<unsigned char>(Text[i + 2]) == 0xBE || static_cast<unsigned char>(Text[i + 2]) == 0xBF)) {
    Length = 3;
    return true;
  }
  return false;
}

}  // namespace

void Tjobwork::WriteLine(std::string_view Line) { WriteLine(std::string(Line)); }

// Takes the line over, so a picture's Base64 text is not copied once more.
void Tjobwork::WriteLine(std::string&& Line) {
  size_t out = 0;
  for (size_t i = 0; i < Line.size(); ++i) {
    size_t length = 0;
    if (IsForbiddenAt(Line, i, length)) {
      i += length - 1;
      continue;
    }
    Line[out++] = Line[i];
  }
  Line.resize(out);
  Line += "\r\n";
  BackupStream.Write(Line);
}

void Tjobwork::WritePost(Tarticle& Article, int32_t Id) {
  std::vector<Timgdata> pictures;
  if (!ResolvePictures(Article, pictures)) return;

  if (PostDateFixToday) Article.PostDate = NowDateTime();
  Article.PostDate -= 0.375;  // the site's Korean time to UTC, once per post
  const int64_t stamp = DateTimeToUnix(Article.PostDate);
  // The importer drops a post whose title is empty or blank, without a word.
  const std::string title = TrimBlanks(Article.Title).empty() ? HtmlEscape(UntitledPostTitle) : HtmlEscape(Article.Title);
  std::string line = FormatText(PostTemplate, {title, Id, title, HtmlEscape(Article.Content), stamp, stamp,
                                               stamp, HtmlEscape(Article.Category)});
  if (!Article.Tags.empty()) {
    TagList.clear();
    SplitByChar(Article.Tags, TagList, ',');
    for (const auto& piece : TagList) {
      const std::string tag = TrimText(piece);
      if (!tag.empty()) line += FormatText(BackupTagText, {HtmlEscape(tag)});
    }
  }
  WriteLine(std::move(line));

  for (const auto& picture : pictures) {
    // The label comes from a URL and may hold markup characters.
    const std::string path = tempFolder_ + picture.FileName;
    WriteLine(FormatText(AttachmentTemplate,
                         {picture.Mime, picture.Size, picture.Width, picture.Height, HtmlEscape(picture.FileName),
                          HtmlEscape(picture.Label), DateTimeToUnix(NowDateTime()), FileToBase64(path)}));
    std::error_code ec;
    std::filesystem::remove(path, ec);
    ++picturesEmbedded_;
  }
  WriteLine(PostEndText);
  ++postsWritten_;
}

}  // namespace tavrin
