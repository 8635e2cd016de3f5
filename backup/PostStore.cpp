#include "backup/PostStore.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "platform/WorkingFile.h"
#include "support/PercentEncode.h"
#include "support/PictureMarker.h"
#include "support/TagList.h"
#include "platform/Utf8Path.h"

namespace tavrin {

namespace {

constexpr std::string_view Magic = "tavrin-store 3\n";  // 1 had no list date text, 2 no picture texts
constexpr std::string_view EntryExtension = ".entry";
constexpr std::string_view WorkingExtension = ".part";
constexpr std::string_view EntryPrefix = "post-";
constexpr std::string_view CommentsPrefix = "comments-";
constexpr std::string_view CommentsMagic = "tavrin-comments 1\n";
// A post holds at most this many comments, and a comment this many replies, in a sound file.
constexpr int64_t MaxStoredComments = int64_t{1} << 24;
// Longer fields than this mean a damaged entry, not a post.
constexpr int64_t MaxFieldBytes = int64_t{1} << 31;

// An entry being read: a length it names is believed only up to what the file still holds.
struct TEntryReader {
  std::ifstream& In;
  int64_t FileSize;
  bool Fits(int64_t Size) { return Size <= FileSize - static_cast<int64_t>(In.tellg()); }
};

// A moment is kept as the Korea day count every entry has held, to the nearest second.
std::string DateText(const TPostTime& Date) {
  char buffer[64];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, KoreaDayCount(Date));
  return ec == std::errc() ? std::string(buffer, end) : std::string();
}

std::string Field(std::string_view Bytes) { return std::to_string(Bytes.size()) + "\n" + std::string(Bytes) + "\n"; }

bool ReadNumber(std::istream& In, int64_t& Value, char End) {
  std::string text;
  // A line cut short by the end of the file is no line.
  if (!std::getline(In, text, End) || In.eof() || text.empty() || text.size() > 20) return false;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), Value);
  return ec == std::errc() && end == text.data() + text.size() && Value >= 0 && Value < MaxFieldBytes;
}

bool ReadField(TEntryReader& Entry, std::string& Value) {
  int64_t size = 0;
  if (!ReadNumber(Entry.In, size, '\n') || !Entry.Fits(size)) return false;
  Value.resize(static_cast<size_t>(size));
  if (!Entry.In.read(Value.data(), size)) return false;
  return Entry.In.get() == '\n';
}

bool ReadDate(TEntryReader& Entry, TPostTime& Value) {
  std::string text;
  if (!ReadField(Entry, text)) return false;
  double days = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), days);
  Value = KoreaDayCountTime(days);
  return ec == std::errc() && end == text.data() + text.size();
}

// The pictures' texts, each a field of its own, as one field.
std::string TextsField(const std::vector<std::string>& Texts) {
  std::string fields;
  for (const auto& text : Texts) fields += Field(text);
  return Field(fields);
}

bool ReadTexts(TEntryReader& Entry, std::vector<std::string>& Texts) {
  std::string fields;
  if (!ReadField(Entry, fields)) return false;
  Texts.clear();
  for (size_t at = 0; at < fields.size();) {
    const size_t end = fields.find('\n', at);
    if (end == std::string::npos) return false;
    size_t size = 0;
    const auto [stop, ec] = std::from_chars(fields.data() + at, fields.data() + end, size);
    if (ec != std::errc() || stop != fields.data() + end || size > fields.size() - end - 1 ||
        fields.size() - end - 1 - size < 1 || fields[end + 1 + size] != '\n')
      return false;
    Texts.push_back(fields.substr(end + 1, size));
    at = end + 2 + size;
  }
  return true;
}

// Entries keep a post's site pictures as earlier versions kept them: each one's
// address between these marks, where the picture stood. Post text holds no
// "[##_" of its own: the sources escape it.
constexpr std::string_view PictureStart = "[##_CC|";
constexpr std::string_view PictureEnd = "|_##]";

std::string StoredContent(const TSourcePost& Post) {
  return ReplacePictureMarkers(Post.Content, [&Post](size_t Index) {
    return Index < Post.PictureUrls.size()
               ? std::string(PictureStart) + Post.PictureUrls[Index] + std::string(PictureEnd)
               : std::string();
  });
}

// Read as the picture step of earlier versions read them: a mark whose address
// is no site picture stays text, and one without an address ends the reading.
void ReadStoredContent(std::string_view Stored, const TSitePictureCheck& IsSitePicture, TSourcePost& Post) {
  Post.Content.clear();
  Post.PictureUrls.clear();
  size_t in = 0;
  for (size_t at = Stored.find(PictureStart); at != std::string_view::npos; at = Stored.find(PictureStart, in)) {
    const size_t urlStart = at + PictureStart.size();
    const size_t end = Stored.find(PictureEnd, urlStart);
    if (end == std::string_view::npos || end == urlStart) break;
    const std::string_view url = Stored.substr(urlStart, end - urlStart);
    if (IsSitePicture && !IsSitePicture(url)) {
      Post.Content.append(Stored, in, urlStart - in);
      in = urlStart;
      continue;
    }
    Post.Content.append(Stored, in, at - in);
    Post.Content += PictureMarker(Post.PictureUrls.size());
    Post.PictureUrls.emplace_back(url);
    in = end + PictureEnd.size();
  }
  Post.Content.append(Stored, in);
}

void AppendComment(const TPostComment& Comment, std::string& Out) {
  Out += Field(Comment.Author) + Field(Comment.AuthorUrl) + Field(std::to_string(Comment.Written.UnixSeconds())) +
         Field(Comment.Content) + Field(std::string(Comment.ByOwner ? "1" : "0") + (Comment.Secret ? "1" : "0"));
}

bool ReadCount(TEntryReader& Entry, int64_t& Value) {
  std::string text;
  if (!ReadField(Entry, text) || text.empty()) return false;
  const bool negative = text == "-1";
  if (negative) return Value = -1, true;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), Value);
  return ec == std::errc() && end == text.data() + text.size() && Value >= 0 && Value <= MaxStoredComments;
}

bool ReadComment(TEntryReader& Entry, TPostComment& Comment) {
  std::string written, flags;
  if (!ReadField(Entry, Comment.Author) || !ReadField(Entry, Comment.AuthorUrl) || !ReadField(Entry, written) ||
      !ReadField(Entry, Comment.Content) || !ReadField(Entry, flags) || flags.size() != 2)
    return false;
  int64_t seconds = 0;
  const auto [end, ec] = std::from_chars(written.data(), written.data() + written.size(), seconds);
  if (ec != std::errc() || end != written.data() + written.size()) return false;
  Comment.Written = KoreaPostTime(seconds);
  Comment.ByOwner = flags[0] == '1';
  Comment.Secret = flags[1] == '1';
  return true;
}

}  // namespace

std::optional<std::string> TStoredPost::Picture(std::string_view Url) const {
  const auto place = pictures_.find(std::string(Url));
  if (place == pictures_.end()) return std::nullopt;
  std::ifstream in(path_, std::ios::binary);
  std::string bytes(static_cast<size_t>(place->second.Size), '\0');
  if (!in.seekg(place->second.Offset) || !in.read(bytes.data(), place->second.Size))
    throw std::runtime_error("저장된 그림을 읽지 못했습니다: " + path_);
  return bytes;
}

TStoreWriter::TStoreWriter(std::string WorkingPath, std::string Path)
    : workingPath_(std::move(WorkingPath)), path_(std::move(Path)) {
  file_.Create(workingPath_);
}

TStoreWriter::~TStoreWriter() {
  if (committed_) return;
  file_.Close();
  std::error_code ec;
  std::filesystem::remove(Utf8Path(workingPath_), ec);
}

void TStoreWriter::AddPicture(std::string_view Url, std::string_view Bytes) {
  file_.Write(std::to_string(Url.size()) + " " + std::to_string(Bytes.size()) + "\n");
  file_.Write(Url);
  file_.Write(Bytes);
  file_.Write("\n");
  ++pictures_;
}

void TStoreWriter::Commit() {
  file_.Write("end " + std::to_string(pictures_) + "\n");
  file_.Close();
  std::filesystem::rename(Utf8Path(workingPath_), Utf8Path(path_));
  committed_ = true;
}

TPostStore::TPostStore(std::string Folder) : folder_(std::move(Folder)) {
  if (folder_.empty() || folder_.back() != '/') folder_ += '/';
  std::filesystem::create_directories(Utf8Path(folder_));
  std::error_code ec;
  // Earlier versions named an entry's working file "post-<id>.part", one for
  // every run; those are all left over. Each run's own go once it has ended.
  for (const auto& item : std::filesystem::directory_iterator(Utf8Path(folder_), ec)) {
    const std::string name = Utf8Text(item.path().filename());
    if (item.path().extension() == WorkingExtension && name.find(std::string(EntryExtension) + ".") == std::string::npos)
      std::filesystem::remove(item.path(), ec);
  }
  RemoveStaleWorkingFilesIn(folder_);
}

namespace {

// The choice an entry was made for. Earlier versions wrote "1" or "0" and kept
// the site's videos as links; a run that takes them as files reads such
// entries no more, since a post of theirs may hold a video.
std::string ChoiceMark(bool WithImages, bool WithVideos) {
  return std::string(WithImages ? "1" : "0") + (WithVideos ? "v" : "");
}

}  // namespace

std::string TPostStore::BlogFolder(const std::string& StoreRoot, std::string_view SiteName, std::string_view BlogId) {
  // The blog id is the user's text: encoded, it can name no other folder.
  return StoreRoot + std::string(SiteName) + "_" + PercentEncode(BlogId, PercentUrlName) + "/";
}

std::string TPostStore::EntryPath(std::string_view PostId) const {
  return folder_ + std::string(EntryPrefix) + PercentEncode(PostId, PercentUrlName) + std::string(EntryExtension);
}

std::optional<TStoredPost> TPostStore::Find(std::string_view PostId, const TPostTime& ListDate, std::string_view ListDateText,
                                            bool WithImages, const TSitePictureCheck& IsSitePicture,
                                            bool WithVideos) const {
  TStoredPost stored;
  stored.path_ = EntryPath(PostId);
  std::ifstream in(stored.path_, std::ios::binary);
  std::error_code sizeError;
  const auto fileSize = std::filesystem::file_size(Utf8Path(stored.path_), sizeError);
  if (!in || sizeError) return std::nullopt;
  TEntryReader entry{in, static_cast<int64_t>(fileSize)};
  std::string magic(Magic.size(), '\0');
  if (!in.read(magic.data(), static_cast<std::streamsize>(magic.size())) || magic != Magic) return std::nullopt;
  std::string id, images, content, tags;
  std::vector<std::string> texts;
  TPostTime listDate;
  TSourcePost& post = stored.Post;
  if (!ReadField(entry, id) || !ReadDate(entry, listDate) || !ReadField(entry, post.ListDate) ||
      !ReadField(entry, images) ||
      !ReadField(entry, post.Title) || !ReadField(entry, post.Category) || !ReadDate(entry, post.PostDate) ||
      !ReadField(entry, content) || !ReadField(entry, tags) || !ReadTexts(entry, texts))
    return std::nullopt;
  const bool sameDate = listDate == ListDate || (!ListDateText.empty() && post.ListDate == ListDateText);
  if (id != PostId || !sameDate || images != ChoiceMark(WithImages, WithVideos)) return std::nullopt;
  post.PostId = id;
  // Without pictures the sources made no marks: all of it is the post's text.
  if (WithImages)
    ReadStoredContent(content, IsSitePicture, post);
  else
    post.Content = std::move(content);
  // A text belongs to its picture; an entry whose marks no longer match its texts keeps none.
  if (texts.size() == post.PictureUrls.size()) post.PictureTexts = std::move(texts);
  // Kept as the sites write them; an entry of an earlier version holds the site's own text.
  post.Tags = SplitJoinedTagList(tags);
  for (int64_t count = 0;; ++count) {
    std::string word;
    if (!std::getline(in, word, ' ') || in.eof()) return std::nullopt;
    if (word == "end") {
      int64_t pictures = 0;
      // Whole only with its end line and nothing after it.
      if (!ReadNumber(in, pictures, '\n') || pictures != count || in.peek() != std::char_traits<char>::eof())
        return std::nullopt;
      return stored;
    }
    int64_t urlSize = 0, size = 0;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), urlSize);
    if (ec != std::errc() || end != word.data() + word.size() || urlSize < 0 || urlSize > MaxFieldBytes ||
        !ReadNumber(in, size, '\n') || !entry.Fits(urlSize + size))
      return std::nullopt;
    std::string url(static_cast<size_t>(urlSize), '\0');
    if (!in.read(url.data(), urlSize)) return std::nullopt;
    const auto offset = static_cast<int64_t>(in.tellg());
    if (!in.seekg(size, std::ios::cur) || in.get() != '\n') return std::nullopt;
    stored.pictures_[url] = {offset, size};
  }
}

std::unique_ptr<TStoreWriter> TPostStore::Begin(const TSourcePost& Post, const TPostTime& ListDate, bool WithImages,
                                                bool WithVideos) const {
  const std::string path = EntryPath(Post.PostId);
  // A working name of this run's own: two runs of one blog (to two outputs) each store whole.
  std::unique_ptr<TStoreWriter> writer(new TStoreWriter(WorkingFileName(path), path));
  writer->file_.Write(std::string(Magic) + Field(Post.PostId) + Field(DateText(ListDate)) + Field(Post.ListDate) +
                      Field(ChoiceMark(WithImages, WithVideos)) + Field(Post.Title) + Field(Post.Category) +
                      Field(DateText(Post.PostDate)) + Field(StoredContent(Post)) + Field(JoinTagList(Post.Tags)) +
                      TextsField(Post.PictureTexts));
  return writer;
}

std::string TPostStore::CommentsPath(std::string_view PostId) const {
  return folder_ + std::string(CommentsPrefix) + PercentEncode(PostId, PercentUrlName) + std::string(EntryExtension);
}

void TPostStore::SaveComments(const TSourcePost& Post) const {
  std::string text = std::string(CommentsMagic) + Field(Post.PostId) + Field(std::to_string(Post.ListCommentCount)) +
                     Field(std::to_string(Post.CommentsLeftOut)) + Field(std::to_string(Post.Comments.size()));
  for (const auto& comment : Post.Comments) {
    AppendComment(comment, text);
    text += Field(std::to_string(comment.Replies.size()));
    for (const auto& reply : comment.Replies) AppendComment(reply, text);
  }
  text += "end\n";
  const std::string path = CommentsPath(Post.PostId);
  const std::string working = path.substr(0, path.size() - EntryExtension.size()) + std::string(WorkingExtension);
  {
    TFileStream file;
    file.Create(working);
    file.Write(text);
    file.Close();
  }
  std::filesystem::rename(Utf8Path(working), Utf8Path(path));
}

std::optional<TStoredComments> TPostStore::FindComments(std::string_view PostId) const {
  const std::string path = CommentsPath(PostId);
  std::ifstream in(Utf8Path(path), std::ios::binary);
  std::error_code sizeError;
  const auto fileSize = std::filesystem::file_size(Utf8Path(path), sizeError);
  if (!in || sizeError) return std::nullopt;
  TEntryReader entry{in, static_cast<int64_t>(fileSize)};
  std::string magic(CommentsMagic.size(), '\0');
  if (!in.read(magic.data(), static_cast<std::streamsize>(magic.size())) || magic != CommentsMagic) return std::nullopt;
  std::string id;
  int64_t listCount = 0, leftOut = 0, count = 0;
  if (!ReadField(entry, id) || id != PostId || !ReadCount(entry, listCount) || !ReadCount(entry, leftOut) ||
      !ReadCount(entry, count) || leftOut < 0 || count < 0)
    return std::nullopt;
  TStoredComments stored;
  stored.ListCount = static_cast<int>(listCount);
  stored.LeftOut = static_cast<int>(leftOut);
  for (int64_t i = 0; i < count; ++i) {
    TPostComment comment;
    int64_t replies = 0;
    if (!ReadComment(entry, comment) || !ReadCount(entry, replies) || replies < 0) return std::nullopt;
    for (int64_t r = 0; r < replies; ++r) {
      TPostComment reply;
      if (!ReadComment(entry, reply)) return std::nullopt;
      comment.Replies.push_back(std::move(reply));
    }
    stored.Comments.push_back(std::move(comment));
  }
  std::string end;
  // Whole only with its end line and nothing after it.
  // An end line cut short by the end of the file is no end line.
  if (!std::getline(in, end) || in.eof() || end != "end" || in.peek() != std::char_traits<char>::eof())
    return std::nullopt;
  return stored;
}

void TPostStore::KeepOnly(const std::unordered_set<std::string>& Listed) const {
  std::unordered_set<std::string> keep;
  for (const auto& id : Listed) {
    keep.insert(Utf8Text(Utf8Path(EntryPath(id)).filename()));
    keep.insert(Utf8Text(Utf8Path(CommentsPath(id)).filename()));
  }
  std::error_code ec;
  for (const auto& item : std::filesystem::directory_iterator(Utf8Path(folder_), ec)) {
    const std::string name = Utf8Text(item.path().filename());
    if ((name.starts_with(EntryPrefix) || name.starts_with(CommentsPrefix)) && name.ends_with(EntryExtension) &&
        !keep.count(name))
      std::filesystem::remove(item.path(), ec);
  }
}

}  // namespace tavrin
