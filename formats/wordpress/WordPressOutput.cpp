// The WXR file in one pass: terms as they are first needed, each post whole,
// the attachment items kept aside in a file of their own and added after the
// last post, so memory stays flat whatever the blog's size. In parts, each
// part is such a file of its own; a post that would take its part past the
// size starts the next one, where every term it needs is defined again.
#include "formats/PostVisibilityText.h"
#include "formats/wordpress/WordPressOutput.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>

#include "formats/BackupCheck.h"
#include "formats/OutputFilePath.h"
#include "formats/OriginalPostUrl.h"
#include "platform/CountTextInFile.h"
#include "platform/WorkingFile.h"
#include "formats/wordpress/WxrCheck.h"
#include "formats/wordpress/WxrPartNames.h"
#include "formats/wordpress/WxrSetCheck.h"
#include "support/ByteSize.h"
#include "platform/Endpoints.h"
#include "sites/SiteTable.h"
#include "support/AsciiText.h"
#include "support/ContentHash.h"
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

}  // namespace

// Written into the file and the posts alike, so the attachment URL and the
// img src stay one and the same text.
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

namespace {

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

std::string AttachmentItemText(int32_t Id, const TAttachmentRecord& Record, std::string_view Creator) {
  std::string item = ItemText(Id, Record.Name, Record.Url, Record.Published, Record.Offset, Creator, "", Record.Name,
                              "inherit", Record.Parent, "attachment");
  item += PlainTag("wp:attachment_url", Record.Url);
  item += "</item>\n";
  return item;
}

// The most an attachment's id can add to its item over an id of one digit.
constexpr int64_t IdDigitsReserve = 9;
// What a part ends with at most: the last part's mark and the footer.
const int64_t PartTailReserve = static_cast<int64_t>(WxrLastPartMark(1'000'000).size() + WxrFooter.size());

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
      webRoot_(Settings.Home.WebRoot()),
      partSize_(std::max<int64_t>(Settings.WxrPartSize, 0)),
      partPicturesLimit_(std::max<int32_t>(Settings.WxrPartPictures, 0)),
      links_(Settings.SiteId, Settings.BlogId) {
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
  const std::string media = mediaFolder_.substr(0, mediaFolder_.size() - 1);
  RemoveStaleWorkingFiles(media);
  mediaWorking_ = WorkingFileName(media) + "/";
  fs::create_directories(Utf8Path(mediaWorking_));
  OpenPart();
}

void TWordPressOutput::OpenPart() {
  workingPath_ = WorkingFileName(backupPath_);
  attachmentsPath_ = WorkingFileName(backupPath_);
  stream_.Create(workingPath_);
  attachments_.Create(attachmentsPath_);
  partAttachmentBytes_ = 0;
  partPosts_ = 0;
  partPictures_ = 0;
  partCategories_.clear();
  partTags_.clear();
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

void TWordPressOutput::ClosePart(bool Last) {
  attachments_.Close();
  std::ifstream records(Utf8Path(attachmentsPath_), std::ios::binary);
  int32_t id = std::max({partLastId_, lastAttachmentId_, lastPlacedId_});
  for (std::string line; std::getline(records, line);) {
    std::vector<std::string> fields;
    SplitByChar(line, fields, '\t');
    if (fields.size() != 6) continue;
    const TAttachmentRecord record{std::stoi(fields[0]), std::stoll(fields[1]), std::stoll(fields[2]),
                                   fields[3], fields[4], fields[5]};
    Write(AttachmentItemText(++id, record, blogId_));
  }
  records.close();
  lastAttachmentId_ = id;
  std::error_code ec;
  fs::remove(Utf8Path(attachmentsPath_), ec);
  attachmentsPath_.clear();
  const int number = static_cast<int>(closedParts_.size()) + 1;
  // Only a set of parts says where it ends: one file stays as it always was.
  if (Last && number > 1) Write(WxrLastPartMark(number));
  Write(std::string(WxrFooter));
  stream_.Close();
  if (partSize_ > 0 && stream_.Size() > partSize_ && OnProblem)
    OnProblem(FormatText("경고: 워드프레스 파일의 %d 번째 부분이 한 글만으로 %s 를 넘습니다 (%s): 올릴 수 있는 크기를 넘으면 "
                         "wp import 명령으로 가져오세요.",
                         {number, FormatByteSize(partSize_), FormatByteSize(stream_.Size())}));
  closedBytes_ += stream_.Size();
  closedParts_.push_back({std::move(workingPath_), stream_.Size()});
  workingPath_.clear();
}

const std::string& TWordPressOutput::NeedCategory(const std::string& Name, const std::string& Parent,
                                                  std::string& Definitions, std::unordered_set<std::string>& Defined) {
  const std::string parentName = Parent == Name ? std::string() : Parent;
  const std::string key = parentName + '\n' + Name;
  auto known = categories_.find(key);
  if (known == categories_.end()) {
    // The parent first: it is the older term, as in one file.
    if (!parentName.empty()) NeedCategory(parentName, {}, Definitions, Defined);
    TCategoryTerm term;
    term.Id = ++terms_;
    std::string base = WordPressSlug(Name);
    if (base.empty()) base = "category-" + std::to_string(term.Id);
    // Two names WordPress would give one slug stay two categories.
    term.Slug = base;
    for (int n = 2; !usedCategorySlugs_.insert(term.Slug).second; ++n) term.Slug = base + "-" + std::to_string(n);
    term.Parent = parentName;
    known = categories_.emplace(key, std::move(term)).first;
  }
  const TCategoryTerm& term = known->second;
  if (partCategories_.contains(key) || !Defined.insert(key).second) return term.Slug;
  // A part defines a category's parents before it: the importer finds a
  // parent among the terms it has already made.
  const std::string parent =
      term.Parent.empty() ? std::string() : NeedCategory(term.Parent, {}, Definitions, Defined);
  Definitions += "<wp:category><wp:term_id>" + std::to_string(term.Id) + "</wp:term_id><wp:category_nicename>" +
                 CDataText(term.Slug) + "</wp:category_nicename><wp:category_parent>" + CDataText(parent) +
                 "</wp:category_parent><wp:cat_name>" + CDataText(Name) + "</wp:cat_name></wp:category>\n";
  return term.Slug;
}

std::string TWordPressOutput::NeedTag(const std::string& Name, std::string& Definitions,
                                      std::unordered_set<std::string>& Defined) {
  std::string slug = WordPressSlug(Name);
  if (slug.empty()) slug = "tag-" + PercentEncode(Name, PercentEveryByte).substr(0, 180);
  // Names of one slug are one tag to WordPress too.
  auto known = tags_.find(slug);
  if (known == tags_.end()) known = tags_.emplace(slug, TTagTerm{Name, ++terms_}).first;
  if (!partTags_.contains(slug) && Defined.insert(slug).second)
    Definitions += "<wp:tag><wp:term_id>" + std::to_string(known->second.Id) + "</wp:term_id><wp:tag_slug>" +
                   CDataText(slug) + "</wp:tag_slug><wp:tag_name>" + CDataText(known->second.Name) +
                   "</wp:tag_name></wp:tag>\n";
  return slug;
}

void TWordPressOutput::Category(const TOutputCategory& Category) {
  std::string definitions;
  std::unordered_set<std::string> defined;
  NeedCategory(Category.Name, Category.Parent, definitions, defined);
  partCategories_.merge(defined);
  Write(std::move(definitions));
}

// One attachment kept aside with its post, to go into the part the post goes
// into (the URL is plain, the name ours).
void TWordPressOutput::KeepAttachment(int32_t Parent, int64_t Published, int64_t Offset, std::string_view Url,
                                      std::string_view Name, std::string_view Mime) {
  const TAttachmentRecord record{Parent, Published, Offset, std::string(Url), std::string(Name), std::string(Mime)};
  postRecords_ += std::to_string(record.Parent) + "\t" + std::to_string(record.Published) + "\t" +
                  std::to_string(record.Offset) + "\t" + record.Url + "\t" + record.Name + "\t" + record.Mime + "\n";
  if (partSize_ > 0)
    postAttachmentBytes_ += static_cast<int64_t>(AttachmentItemText(0, record, blogId_).size()) + IdDigitsReserve;
}

namespace {
std::string WordPressPostPath(int32_t Id) { return "/?p=" + std::to_string(Id); }
}  // namespace

void TWordPressOutput::PlacePost(std::string_view PostId, int32_t Id, std::string_view) {
  lastPlacedId_ = std::max(lastPlacedId_, Id);
  links_.Add(PostId, {WordPressPostPath(Id), WordPressPostPath(Id)});
}

void TWordPressOutput::Post(const TOutputPost& Post) {
  ++posts_;
  const int32_t id = lastPlacedId_ > 0 ? Post.Id : posts_;
  // The importer takes a blank title for "any post of that moment".
  const std::string title = TrimBlanks(Post.Title).empty() ? std::string(UntitledPostTitle) : Post.Title;
  // A second post of the same title and moment is skipped as already there.
  int64_t published = Post.Published.UnixSeconds();
  const int64_t offset = Post.Published.Offset.count();
  const auto key = [&title](int64_t Time) { return std::hash<std::string>{}(title + '\n' + std::to_string(Time)); };
  while (!titleTimes_.insert(key(published)).second) ++published;

  // The terms the post needs that its part does not define yet.
  std::string definitions;
  std::unordered_set<std::string> newCategories, newTags;
  std::string category;
  std::vector<std::string> tagSlugs;
  const auto needTerms = [&] {
    definitions.clear();
    newCategories.clear();
    newTags.clear();
    tagSlugs.clear();
    category = Post.Category.empty() ? std::string()
                                     : NeedCategory(Post.Category, Post.CategoryParent, definitions, newCategories);
    for (const auto& tag : Post.Tags) tagSlugs.push_back(NeedTag(tag, definitions, newTags));
  };
  needTerms();

  const std::string link = PlainUrl(BlogUrl(siteId_, blogId_) + "/" + PercentEncode(Post.PostId, PercentUrlName));
  std::string content = Post.Content;
  postRecords_.clear();
  postAttachmentBytes_ = 0;
  int32_t n = 0;
  // Pictures are named by the post's own id, which stays the same in every
  // export; a second post of the same id in this one takes its running number along.
  std::string pictureStem = MediaFolderName(Post.PostId);
  if ((!Post.Pictures.empty() || !Post.Videos.empty()) && !pictureStems_.insert(pictureStem).second) {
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
      KeepAttachment(id, published, offset, url, stem, type->Mime);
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
  if (!Post.Videos.empty()) content = PlaceVideos(Post, id, pictureStem, published, offset, n, std::move(content));
  content = links_.RewriteLinks(content, TBodySyntax::Html, Post.PostId);
  // Placed posts the run did not write leave their numbers unused: the parts' check is told.
  const std::string leftOut =
      id > lastWrittenId_ + 1 && lastPlacedId_ > 0 ? WxrLeftOutMark(lastWrittenId_ + 1, id - 1) : std::string();
  lastWrittenId_ = std::max(lastWrittenId_, id);

  std::string item =
      ItemText(id, title, link, published, offset, blogId_, content, WordPressSlug(title), WordPressStatus(Post.Visibility), 0,
               "post");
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

  // A post goes whole into the part it fits, with everything that is its
  // own; the first post of a part goes in whatever its size and pictures.
  const auto bytes = [&] {
    return stream_.Size() + partAttachmentBytes_ +
           static_cast<int64_t>(leftOut.size() + definitions.size() + item.size()) + postAttachmentBytes_ + PartTailReserve;
  };
  const bool tooManyPictures = partPicturesLimit_ > 0 && partPictures_ + n > partPicturesLimit_;
  if (partSize_ > 0 && partPosts_ > 0 && (bytes() > partSize_ || tooManyPictures)) {
    ClosePart(false);
    OpenPart();
    needTerms();
  }
  partCategories_.merge(newCategories);
  partTags_.merge(newTags);
  Write(std::move(definitions));
  if (!leftOut.empty()) Write(std::string(leftOut));
  Write(std::move(item));
  attachments_.Write(postRecords_);
  partAttachmentBytes_ += postAttachmentBytes_;
  partPictures_ += n;
  ++partPosts_;
  partLastId_ = std::max(partLastId_, id);
  const TPostPlace* place = links_.Find(Post.PostId);
  redirects_.Add(OriginalPostUrl(siteId_, blogId_, Post.PostId), place != nullptr ? place->Path : WordPressPostPath(id));
}

void TWordPressOutput::End() {
  ClosePart(true);
  redirects_.WriteBeside(backupPath_);
}

void TWordPressOutput::Commit() {
  // The pictures first: a file that names them is never there before they are.
  fs::create_directories(Utf8Path(mediaFolder_));
  for (const auto& entry : fs::directory_iterator(Utf8Path(mediaWorking_)))
    ReplaceFileByRename(Utf8Text(entry.path()), mediaFolder_ + Utf8Text(entry.path().filename()));
  std::error_code ec;
  fs::remove(Utf8Path(mediaWorking_.substr(0, mediaWorking_.size() - 1)), ec);
  mediaWorking_.clear();
  // The export from before goes whole, in whichever form it had: parts
  // beyond the new count would be imported as if they were this run's.
  const std::vector<std::string> before = FindWxrParts(backupPath_);
  const bool whole = closedParts_.size() == 1;
  committed_.clear();
  for (size_t i = 0; i < closedParts_.size(); ++i) {
    std::string target = whole ? backupPath_ : WxrPartPath(backupPath_, static_cast<int>(i) + 1);
    ReplaceFileByRename(closedParts_[i].WorkingPath, target);
    committed_.push_back({std::move(target), closedParts_[i].Size});
  }
  closedParts_.clear();
  for (const auto& old : before) {
    const auto name = ParseWxrPartPath(old);
    if ((whole || (name && name->Number > static_cast<int>(committed_.size()))) && IsWxrFile(old)) fs::remove(Utf8Path(old), ec);
  }
  if (!whole && IsWxrFile(backupPath_)) fs::remove(Utf8Path(backupPath_), ec);
  redirects_.CommitBeside(backupPath_);
}

void TWordPressOutput::Discard() noexcept {
  stream_.Close();
  redirects_.Discard();
  attachments_.Close();
  std::error_code ec;
  if (!attachmentsPath_.empty()) fs::remove(Utf8Path(attachmentsPath_), ec);
  attachmentsPath_.clear();
  if (!mediaWorking_.empty()) fs::remove_all(Utf8Path(mediaWorking_), ec);
  mediaWorking_.clear();
  // A file given up on is no backup: the one from before stays as it was.
  for (const auto& part : closedParts_) fs::remove(Utf8Path(part.WorkingPath), ec);
  closedParts_.clear();
  if (workingPath_.empty()) return;
  fs::remove(Utf8Path(workingPath_), ec);
  workingPath_.clear();
}

std::vector<TOutputFile> TWordPressOutput::WrittenFiles() const {
  return committed_.empty() ? TBackupOutput::WrittenFiles() : committed_;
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
    // The same name for the same export in every run.
    mediaName_ += "-" + ContentHashText(backupPath_).substr(0, 8);
  }
  mediaFolder_ = webRoot_ + "/media/" + mediaName_ + "/";
}

// A post's item says its type in one form, which no text inside a CDATA section can take.
// An export in parts holds the posts of all its parts.
int TWordPressOutput::PreviousPostCount() const {
  constexpr std::string_view PostType = "\t<wp:post_type><![CDATA[post]]></wp:post_type>\n";
  std::error_code ec;
  if (fs::exists(Utf8Path(backupPath_), ec)) return CountTextInFile(backupPath_, PostType);
  const std::vector<std::string> parts = FindWxrParts(backupPath_);
  if (parts.empty()) return -1;
  int count = 0;
  for (const auto& part : parts) count += std::max(CountTextInFile(part, PostType), 0);
  return count;
}

TOutputCheck TWordPressOutput::Check(const std::function<bool()>& Stop) {
  if (committed_.size() > 1) {
    std::vector<std::string> paths;
    for (const auto& file : committed_) paths.push_back(file.Path);
    return OutputCheckOf(CheckWxrParts(paths, Stop));
  }
  return OutputCheckOf(CheckWxrFile(backupPath_, Stop));
}

}  // namespace tavrin
