// The WXR file in one pass: terms as they are first needed, each post whole,
// the attachment items kept aside in a file of their own and added after the
// last post, so memory stays flat whatever the blog's size.
#include "formats/wordpress/WordPressOutput.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>

#include "formats/BackupCheck.h"
#include "formats/OutputFilePath.h"
#include "platform/CountTextInFile.h"
#include "platform/WorkingFile.h"
#include "formats/wordpress/WxrCheck.h"
#include "platform/Endpoints.h"
#include "sites/SiteTable.h"
#include "support/AsciiText.h"
#include "support/EscapeMarkup.h"
#include "support/FormatText.h"
#include "support/PercentEncode.h"
#include "support/PictureMarker.h"
#include "support/PictureType.h"
#include "support/HtmlEscape.h"
#include "support/SplitByChar.h"
#include "formats/wordpress/WordPressText.h"
#include "support/MediaUrlOriginal.h"
#include "support/ReplaceAll.h"
#include "platform/ReplaceFile.h"
#include "platform/Utf8Path.h"

namespace tavrin {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view WxrHeader =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n"
    "<rss version=\"2.0\"\n"
    "\txmlns:excerpt=\"http://wordpress.org/export/1.2/excerpt/\"\n"
    "\txmlns:content=\"http://purl.org/rss/1.0/modules/content/\"\n"
    "\txmlns:wfw=\"http://wellformedweb.org/CommentAPI/\"\n"
    "\txmlns:dc=\"http://purl.org/dc/elements/1.1/\"\n"
    "\txmlns:wp=\"http://wordpress.org/export/1.2/\"\n"
    ">\n<channel>\n";
constexpr std::string_view WxrFooter = "</channel>\n</rss>\n";

// An address written into the file and the posts alike: bytes that an
// attribute, a header or the importer's matching could change are escaped,
// so the attachment URL and the img src stay one and the same text.
std::string PlainUrl(std::string_view Url) {
  std::string out;
  for (const char c : Url) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte >= 0x7F || std::string_view("\"'<>`\\").find(c) != std::string_view::npos) {
      static constexpr char Hex[] = "0123456789ABCDEF";
      out += '%';
      out += Hex[byte >> 4];
      out += Hex[byte & 15];
    } else {
      out += c;
    }
  }
  return out;
}

std::string BlogUrl(uint8_t SiteId, std::string_view BlogId) {
  const TSiteEntry* site = FindSite(SiteId);
  return site != nullptr ? site->BlogBase() + "/" + PercentEncode(BlogId, PercentUrlName) : std::string();
}

std::string Tag(std::string_view Name, std::string_view CData) {
  return "\t<" + std::string(Name) + ">" + CDataText(CData) + "</" + std::string(Name) + ">\n";
}

std::string PlainTag(std::string_view Name, std::string_view Text) {
  return "\t<" + std::string(Name) + ">" + XmlText(Text) + "</" + std::string(Name) + ">\n";
}

// One attachment as kept aside until the posts are written: tab-separated,
// none of its fields holds a tab or a line break.
// A reader's comment as the importer creates it; the importer maps the ids
// within the post, so a reply names its comment by the id written here.
// A secret comment waits for the owner's approval instead of showing to all.
std::string CommentText(const TPostComment& Comment, int64_t Id, int64_t Parent) {
  const int64_t written = Comment.Written.UnixSeconds();
  std::string text = "\t<wp:comment>\n";
  text += "\t" + PlainTag("wp:comment_id", std::to_string(Id));
  text += "\t" + Tag("wp:comment_author", Comment.Author);
  text += "\t" + Tag("wp:comment_author_email", "");
  text += "\t" + PlainTag("wp:comment_author_url", Comment.AuthorUrl);
  text += "\t" + Tag("wp:comment_author_IP", "");
  text += "\t" + Tag("wp:comment_date", WordPressDate(written + Comment.Written.Offset.count()));
  text += "\t" + Tag("wp:comment_date_gmt", WordPressDate(written));
  text += "\t" + Tag("wp:comment_content", Comment.Content);
  text += "\t" + Tag("wp:comment_approved", Comment.Secret ? "0" : "1");
  text += "\t" + Tag("wp:comment_type", "");
  text += "\t" + PlainTag("wp:comment_parent", std::to_string(Parent));
  text += "\t" + PlainTag("wp:comment_user_id", "0");
  return text + "\t</wp:comment>\n";
}

struct TAttachmentRecord {
  int32_t Parent = 0;
  int64_t Published = 0;
  int64_t Offset = 0;  // the post's clock's, in seconds
  std::string Url, Name, Mime;
};

std::string ItemText(int32_t Id, std::string_view Title, std::string_view Link, int64_t Published, int64_t Offset,
                     std::string_view Creator, std::string_view Content, std::string_view PostName,
                     std::string_view Status, int32_t Parent, std::string_view Type) {
  std::string item = "<item>\n";
  item += Tag("title", Title);
  item += PlainTag("link", Link);
  item += PlainTag("pubDate", Rfc2822Date(Published));
  item += Tag("dc:creator", Creator);
  item += "\t<guid isPermaLink=\"false\">" + XmlText(Link) + "</guid>\n";
  item += "\t<description></description>\n";
  item += Tag("content:encoded", Content);
  item += Tag("excerpt:encoded", "");
  item += PlainTag("wp:post_id", std::to_string(Id));
  item += Tag("wp:post_date", WordPressDate(Published + Offset));
  item += Tag("wp:post_date_gmt", WordPressDate(Published));
  item += Tag("wp:comment_status", "open");
  item += Tag("wp:ping_status", "open");
  item += Tag("wp:post_name", PostName);
  item += Tag("wp:status", Status);
  item += PlainTag("wp:post_parent", std::to_string(Parent));
  item += PlainTag("wp:menu_order", "0");
  item += Tag("wp:post_type", Type);
  item += Tag("wp:post_password", "");
  item += PlainTag("wp:is_sticky", "0");
  return item;
}

}  // namespace

std::string WordPressBackupPath(const TOutputSettings& Settings) {
  return OutputFilePath(Settings, ".wordpress.xml");
}

std::string MediaFolderName(std::string_view BlogId) {
  std::string name(BlogId);
  for (auto& c : name)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_')) c = '_';
  return name.empty() ? "_" : name;
}

TWordPressOutput::TWordPressOutput(const TOutputSettings& Settings)
    : siteId_(Settings.SiteId),
      blogId_(Settings.BlogId),
      blogTitle_(Settings.BlogTitle),
      blogDescription_(Settings.BlogDescription),
      backupPath_(WordPressBackupPath(Settings)),
      userPath_(!Settings.OutputPath.empty()),
      webRoot_(Settings.Home.WebRoot()) {
  TOutputSettings usual = Settings;
  usual.OutputPath.clear();
  usualPath_ = WordPressBackupPath(usual);
  NameMediaFolder();
  if (Settings.MediaUrl != MediaUrlOriginal) {
    mediaBase_ = Settings.MediaUrl;
    while (!mediaBase_.empty() && mediaBase_.back() == '/') mediaBase_.pop_back();
  }
}

TWordPressOutput::~TWordPressOutput() { Discard(); }

void TWordPressOutput::Write(std::string&& Text) { stream_.Write(Text); }

void TWordPressOutput::Begin() {
  // A file named by --output may be anybody's; the blog folder's usual names are Tavrin's own.
  if (userPath_) RefuseForeignFile(backupPath_, "xmlns:wp=\"http://wordpress.org/export/");
  RemoveStaleWorkingFiles(backupPath_);
  workingPath_ = WorkingFileName(backupPath_);
  attachmentsPath_ = WorkingFileName(backupPath_);
  const std::string media = mediaFolder_.substr(0, mediaFolder_.size() - 1);
  RemoveStaleWorkingFiles(media);
  mediaWorking_ = WorkingFileName(media) + "/";
  fs::create_directories(Utf8Path(mediaWorking_));
  stream_.Create(workingPath_);
  attachments_.Create(attachmentsPath_);
  const std::string blogUrl = BlogUrl(siteId_, blogId_);
  std::string head(WxrHeader);
  head += PlainTag("title", blogTitle_.empty() ? blogId_ : blogTitle_);
  head += PlainTag("link", blogUrl);
  head += PlainTag("description", blogDescription_);
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  head += PlainTag("pubDate", Rfc2822Date(std::chrono::duration_cast<std::chrono::seconds>(now).count()));
  head += PlainTag("language", "ko-KR");
  head += PlainTag("wp:wxr_version", "1.2");
  head += PlainTag("wp:base_site_url", blogUrl);
  head += PlainTag("wp:base_blog_url", blogUrl);
  head += "\t<wp:author><wp:author_id>1</wp:author_id><wp:author_login>" + CDataText(blogId_) +
          "</wp:author_login><wp:author_email>" + CDataText("") + "</wp:author_email><wp:author_display_name>" +
          CDataText(blogId_) + "</wp:author_display_name><wp:author_first_name>" + CDataText("") +
          "</wp:author_first_name><wp:author_last_name>" + CDataText("") + "</wp:author_last_name></wp:author>\n";
  Write(std::move(head));
}

const std::string& TWordPressOutput::DefineCategory(const std::string& Name, const std::string& Parent) {
  const std::string key = Parent + '\n' + Name;
  if (const auto known = categorySlugs_.find(key); known != categorySlugs_.end()) return known->second;
  const std::string parentSlug = Parent.empty() || Parent == Name ? std::string() : DefineCategory(Parent);
  const int32_t id = ++terms_;
  std::string base = WordPressSlug(Name);
  if (base.empty()) base = "category-" + std::to_string(id);
  // Two names WordPress would give one slug stay two categories.
  std::string slug = base;
  for (int n = 2; !usedCategorySlugs_.insert(slug).second; ++n) slug = base + "-" + std::to_string(n);
  Write("<wp:category><wp:term_id>" + std::to_string(id) + "</wp:term_id><wp:category_nicename>" + CDataText(slug) +
        "</wp:category_nicename><wp:category_parent>" + CDataText(parentSlug) + "</wp:category_parent><wp:cat_name>" +
        CDataText(Name) + "</wp:cat_name></wp:category>\n");
  return categorySlugs_.emplace(key, std::move(slug)).first->second;
}

std::string TWordPressOutput::DefineTag(const std::string& Name) {
  std::string slug = WordPressSlug(Name);
  if (slug.empty()) slug = "tag-" + PercentEncode(Name, PercentEveryByte).substr(0, 180);
  // Names of one slug are one tag to WordPress too.
  if (tagSlugs_.insert(slug).second)
    Write("<wp:tag><wp:term_id>" + std::to_string(++terms_) + "</wp:term_id><wp:tag_slug>" + CDataText(slug) +
          "</wp:tag_slug><wp:tag_name>" + CDataText(Name) + "</wp:tag_name></wp:tag>\n");
  return slug;
}

void TWordPressOutput::Category(const TOutputCategory& Category) { DefineCategory(Category.Name, Category.Parent); }

void TWordPressOutput::Post(const TOutputPost& Post) {
  const int32_t id = ++posts_;
  // The importer takes a blank title for "any post of that moment".
  const std::string title = TrimBlanks(Post.Title).empty() ? std::string(UntitledPostTitle) : Post.Title;
  // A second post of the same title and moment is skipped as already there.
  int64_t published = Post.Published.UnixSeconds();
  const int64_t offset = Post.Published.Offset.count();
  const auto key = [&title](int64_t Time) { return std::hash<std::string>{}(title + '\n' + std::to_string(Time)); };
  while (!titleTimes_.insert(key(published)).second) ++published;

  const std::string category = Post.Category.empty() ? std::string() : DefineCategory(Post.Category, Post.CategoryParent);
  std::vector<std::string> tagSlugs;
  for (const auto& tag : Post.Tags) tagSlugs.push_back(DefineTag(tag));

  const std::string link = PlainUrl(BlogUrl(siteId_, blogId_) + "/" + PercentEncode(Post.PostId, PercentUrlName));
  std::string content = Post.Content;
  int32_t n = 0;
  // Pictures are named by the post's own id, which stays the same in every
  // export; a second post of the same id in this one takes its running number along.
  std::string pictureStem = MediaFolderName(Post.PostId);
  if (!Post.Pictures.empty() && !pictureStems_.insert(pictureStem).second) {
    pictureStem += "-" + std::to_string(id);
    pictureStems_.insert(pictureStem);
  }
  for (size_t index = 0; index < Post.Pictures.size(); ++index) {
    const TPostPicture& picture = Post.Pictures[index];
    const std::string original = PlainUrl(picture.Url);
    const auto type = SniffPictureType(PictureHead(picture, 16));
    std::string url = original;
    if (type) {
      const std::string stem = pictureStem + "-" + std::to_string(++n);
      const std::string name = stem + "." + std::string(type->Extension);
      PlacePicture(picture, mediaWorking_ + name);
      if (!mediaBase_.empty()) url = mediaBase_ + "/media/" + mediaName_ + "/" + name;
      TAttachmentRecord record{id, published, offset, url, stem, std::string(type->Mime)};
      attachments_.Write(std::to_string(record.Parent) + "\t" + std::to_string(record.Published) + "\t" +
                         std::to_string(record.Offset) + "\t" + record.Url + "\t" + record.Name + "\t" + record.Mime +
                         "\n");
    } else if (OnProblem) {
      OnProblem(FormatText("[%s] \"%s\" %s 그림 형식을 알 수 없어 원래 주소에 둡니다.",
                           {Post.Category, Post.Title, picture.Url}));
    }
    std::string img = "<img src=\"" + url + "\"";
    if (!picture.Text.empty()) img += " alt=\"" + EscapeMarkup(picture.Text, MarkupAttribute) + "\"";
    if (picture.Width > 0 && picture.Height > 0)
      img += FormatText(" width=\"%d\" height=\"%d\"", {picture.Width, picture.Height});
    img += ">";
    ReplacePictureMarker(content, index, img);
    // Links to the picture lead to the same copy.
    if (url != original) {
      ReplaceAll(content, picture.Url, url);
      ReplaceAll(content, HtmlEscape(picture.Url), url);
    }
  }

  std::string item =
      ItemText(id, title, link, published, offset, blogId_, content, WordPressSlug(title), "publish", 0, "post");
  if (!Post.Category.empty())
    item += "\t<category domain=\"category\" nicename=\"" + XmlText(category) + "\">" + CDataText(Post.Category) +
            "</category>\n";
  for (size_t i = 0; i < Post.Tags.size(); ++i)
    item += "\t<category domain=\"post_tag\" nicename=\"" + XmlText(tagSlugs[i]) + "\">" + CDataText(Post.Tags[i]) +
            "</category>\n";
  for (const auto& comment : Post.Comments) {
    const int64_t commentId = ++comments_;
    item += CommentText(comment, commentId, 0);
    for (const auto& reply : comment.Replies) item += CommentText(reply, ++comments_, commentId);
  }
  item += "</item>\n";
  Write(std::move(item));
}

void TWordPressOutput::End() {
  attachments_.Close();
  std::ifstream records(attachmentsPath_, std::ios::binary);
  int32_t id = posts_;
  for (std::string line; std::getline(records, line);) {
    std::vector<std::string> fields;
    SplitByChar(line, fields, '\t');
    if (fields.size() != 6) continue;
    const int32_t parent = std::stoi(fields[0]);
    const int64_t published = std::stoll(fields[1]);
    const int64_t offset = std::stoll(fields[2]);
    const std::string& url = fields[3];
    const std::string& name = fields[4];
    std::string item =
        ItemText(++id, name, url, published, offset, blogId_, "", name, "inherit", parent, "attachment");
    item += PlainTag("wp:attachment_url", url);
    item += "</item>\n";
    Write(std::move(item));
  }
  records.close();
  std::error_code ec;
  fs::remove(Utf8Path(attachmentsPath_), ec);
  Write(std::string(WxrFooter));
  stream_.Close();
}

void TWordPressOutput::Commit() {
  // The pictures first: a file that names them is never there before they are.
  fs::create_directories(Utf8Path(mediaFolder_));
  for (const auto& entry : fs::directory_iterator(Utf8Path(mediaWorking_)))
    ReplaceFileByRename(Utf8Text(entry.path()), mediaFolder_ + Utf8Text(entry.path().filename()));
  std::error_code ec;
  fs::remove(Utf8Path(mediaWorking_.substr(0, mediaWorking_.size() - 1)), ec);
  mediaWorking_.clear();
  // The export it replaces may be being served right now.
  ReplaceFileByRename(workingPath_, backupPath_);
  workingPath_.clear();
}

void TWordPressOutput::Discard() noexcept {
  stream_.Close();
  attachments_.Close();
  std::error_code ec;
  if (!attachmentsPath_.empty()) fs::remove(Utf8Path(attachmentsPath_), ec);
  if (!mediaWorking_.empty()) fs::remove_all(Utf8Path(mediaWorking_), ec);
  mediaWorking_.clear();
  // A file given up on is no backup: the one from before stays as it was.
  if (workingPath_.empty()) return;
  fs::remove(Utf8Path(workingPath_), ec);
  workingPath_.clear();
}

bool TWordPressOutput::Rename(const std::string& Path) {
  backupPath_ = Path;
  // Before Begin the pictures follow the export's new name; after, their addresses are written.
  if (workingPath_.empty()) NameMediaFolder();
  return true;
}

// The usual export's pictures are in media/<blog id>/; any other export's in
// a folder of its own, named by its path, so no export overwrites another's.
void TWordPressOutput::NameMediaFolder() {
  mediaName_ = MediaFolderName(blogId_);
  if (backupPath_ != usualPath_) {
    uint32_t hash = 2166136261u;  // FNV-1a: the same name for the same export in every run
    for (const char c : backupPath_) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08x", hash);
    mediaName_ += "-";
    mediaName_ += hex;
  }
  mediaFolder_ = webRoot_ + "/media/" + mediaName_ + "/";
}

// A post's item says its type in one form, which no text inside a CDATA section can take.
int TWordPressOutput::PreviousPostCount() const {
  return CountTextInFile(backupPath_, "\t<wp:post_type><![CDATA[post]]></wp:post_type>\n");
}

TOutputCheck TWordPressOutput::Check(const std::function<bool()>& Stop) {
  return OutputCheckOf(CheckWxrFile(backupPath_, Stop));
}

}  // namespace tavrin
