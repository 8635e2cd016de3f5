/*
 * Reads a backup file piece by piece through an XML reader, counting what it holds and noting what
 * an import would drop or refuse. CheckTattertoolsFile opens the file and drives the loop; the
 * reader's callbacks go to Checker, whose stack of element kinds decides what each text belongs
 * to. Texts arrive cut at arbitrary places, so Base64Counter and MarkerScanner carry their state
 * from one piece to the next. A post's issues wait until the post ends and then join the result,
 * whose counts go on past the limit of listed issues.
 */
#include "formats/tattertools/TattertoolsCheck.h"

#include "platform/RegularFile.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <memory>
#include <set>
#include <string_view>
#include <unordered_set>

#include "platform/RegularFile.h"
#include "platform/XmlReader.h"
#include "support/AsciiText.h"
#include "support/FormatText.h"
#include "support/FormatThousands.h"

namespace tavrin {

namespace {

constexpr size_t ReadSize = 1 << 20;
// Texts kept only to name things in the report, or to compare with a list, are
// cut here; a longer one is still judged on what it holds.
constexpr size_t KeptTextLimit = 4096;
constexpr size_t ShownCharacters = 60;
constexpr size_t LabelLimit = 64;  // characters the importer keeps of a label

// What an element is by its place, not by its name alone: "name" is a CategoryName in a category
// and an AttachmentName in an attachment.
enum class Kind : uint8_t {
  Other, Blog, Category, CategoryName, Post, PostId, PostTitle, PostContent, PostCategory, Tag,
  Attachment, AttachmentName, AttachmentLabel, AttachmentContent,
  Comment, CommentContent, CommentWritten,
};

// Under Other, and under kinds that hold only text, every child is Other, so a "post" inside an
// unknown element is neither counted nor judged.
Kind ChildKind(Kind Parent, std::string_view Name) {
  switch (Parent) {
    case Kind::Blog:
      if (Name == "category") return Kind::Category;
      if (Name == "post") return Kind::Post;
      return Kind::Other;
    case Kind::Category:
      if (Name == "name") return Kind::CategoryName;
      if (Name == "category") return Kind::Category;  // a child category
      return Kind::Other;
    case Kind::Post:
      if (Name == "id") return Kind::PostId;
      if (Name == "title") return Kind::PostTitle;
      if (Name == "content") return Kind::PostContent;
      if (Name == "category") return Kind::PostCategory;
      if (Name == "tag") return Kind::Tag;
      if (Name == "attachment") return Kind::Attachment;
      if (Name == "comment") return Kind::Comment;
      return Kind::Other;
    case Kind::Comment:
      if (Name == "content") return Kind::CommentContent;
      if (Name == "written") return Kind::CommentWritten;
      if (Name == "comment") return Kind::Comment;  // a reply
      return Kind::Other;
    case Kind::Attachment:
      if (Name == "name") return Kind::AttachmentName;
      if (Name == "label") return Kind::AttachmentLabel;
      if (Name == "content") return Kind::AttachmentContent;
      return Kind::Other;
    default:
      return Kind::Other;
  }
}

// The limit holds for the whole text, not for one piece: with 4090 bytes kept, a piece of 10 adds
// only 6.
void AppendKept(std::string& Text, const char* Data, size_t Length) {
  if (Text.size() < KeptTextLimit) Text.append(Data, std::min(Length, KeptTextLimit - Text.size()));
}

// In UTF-8 each character has exactly one byte that is not of the form 10xxxxxx, so counting those
// bytes counts characters.
bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// At most ShownCharacters characters of Text, never cutting one in two, on one
// line: a report line must not break where a title holds a line break.
std::string Shown(std::string_view Text) {
  std::string shown;
  size_t characters = 0;
  for (const char c : Text) {
    // The count moves only at a character's first byte, and the cut comes when the 61st character
    // begins; a text of exactly 60 is shown whole, without the ellipsis.
    if (!IsContinuation(c) && characters++ == ShownCharacters) return shown + "…";
    shown += static_cast<unsigned char>(c) < 0x20 ? ' ' : c;
  }
  return shown;
}

// Counts what a Base64 text decodes to, as it streams past.
class Base64Counter {
public:
  void Reset() { *this = Base64Counter(); }
  void Feed(const char* Data, size_t Length) {
    size_t i = 0;
    // Once a "=" has been seen, in this piece or an earlier one, letters are an error, so the
    // quick pass is only for texts still without padding.
    if (padding_ == 0) {
      // Up to the first "=" a text of letters only is the common case: one pass
      // that only asks whether anything else is there.
      const void* pad = std::memchr(Data, '=', Length);
      const size_t plain = pad == nullptr ? Length : static_cast<size_t>(static_cast<const char*>(pad) - Data);
      uint8_t others = 0;
      // Equal values give 0, so others stays 0 only when every byte before the "=" is a letter of
      // the alphabet.
      for (size_t k = 0; k < plain; ++k) others |= static_cast<uint8_t>(Table[static_cast<unsigned char>(Data[k])] ^ Letter);
      if (others == 0) {
        letters_ += static_cast<int64_t>(plain);
        // The loop below then starts at the first "=" or has nothing left to do. When a blank or a
        // bad byte was found, i stays 0 and the whole piece is sorted byte by byte.
        i = plain;
      }
    }
    for (; i < Length; ++i) {
      const auto c = static_cast<unsigned char>(Data[i]);
      switch (Table[c]) {
        case Letter:
          if (padding_ > 0) valid_ = false;  // data after "="
          ++letters_;
          break;
        case Pad: ++padding_; break;
        case Blank: break;
        default: valid_ = false;
      }
    }
  }
  // Letters and padding must fill groups of four, with at most two "=". Six letters and "==" pass;
  // five letters and "=" do not. An empty text is valid and decodes to 0 bytes.
  bool Valid() const { return valid_ && padding_ <= 2 && (letters_ + padding_) % 4 == 0 && letters_ % 4 != 1; }
  // Four characters carry three bytes and each "=" takes one away: 6 letters and 2 "=" give 8 / 4
  // * 3 - 2 = 4. The number means something only when Valid() holds.
  int64_t Bytes() const { return (letters_ + padding_) / 4 * 3 - padding_; }

private:
  enum : uint8_t { Bad, Letter, Pad, Blank };
  // Bytes not set below keep 0, which is Bad; Bad must therefore stay the first enumerator.
  static constexpr std::array<uint8_t, 256> Table = [] {
    std::array<uint8_t, 256> table{};
    for (int c = 'A'; c <= 'Z'; ++c) table[static_cast<size_t>(c)] = Letter;
    for (int c = 'a'; c <= 'z'; ++c) table[static_cast<size_t>(c)] = Letter;
    for (int c = '0'; c <= '9'; ++c) table[static_cast<size_t>(c)] = Letter;
    table['+'] = table['/'] = Letter;
    table['='] = Pad;
    table[' '] = table['\t'] = table['\r'] = table['\n'] = Blank;
    return table;
  }();
  int64_t letters_ = 0;
  int64_t padding_ = 0;
  bool valid_ = true;
};

// Finds the file names of attachment markers ("[##_1C|name|...", also 1L, 1R, 2C
// and 3C, which name two or three files) in a post's text as it streams past.
class MarkerScanner {
public:
  // Also drops a half-read marker, so that one cannot begin in one post and end in the next.
  void Reset() { *this = MarkerScanner(); }
  void Feed(const char* Data, size_t Length, std::set<std::string>& Names) {
    for (size_t i = 0; i < Length; ++i) Step(Data[i], Names);
  }

private:
  static constexpr std::string_view Start = "[##_";
  // Takes one byte. A case that accepts it returns; one that breaks out of the switch gives up the
  // marker, or has finished it, and starts the search anew.
  void Step(char c, std::set<std::string>& Names) {
    switch (state_) {
      case State::Start:
        if (c == Start[matched_]) {
          if (++matched_ == Start.size()) state_ = State::Count;
        } else {
          // The byte that breaks the match may itself be a "[": in "[[##_" the second one starts
          // the match that succeeds.
          matched_ = c == '[' ? 1 : 0;
        }
        return;
      case State::Count:
        if (c >= '1' && c <= '3') {
          files_ = c - '0';
          state_ = State::Align;
          return;
        }
        break;
      case State::Align:
        // L and R go with one file only; markers for two or three files take just C.
        if (c == 'C' || (files_ == 1 && (c == 'L' || c == 'R'))) {
          state_ = State::Bar;
          return;
        }
        break;
      case State::Bar:
        if (c == '|') {
          state_ = State::Field;
          field_.clear();
          fieldNo_ = 0;
          return;
        }
        break;
      case State::Field:
        if (c == '|') {
          // Fields alternate: file name, its attributes, the next file name, ...
          if (fieldNo_ % 2 == 0) Names.insert(field_);
          field_.clear();
          // The names and the attributes between them make 2 * files_ - 1 fields: one field for a
          // single file, five for three files, with names at 0, 2 and 4. What follows the last
          // name is not read as part of the marker.
          if (++fieldNo_ == 2 * files_ - 1) break;
          return;
        }
        if (field_.size() < KeptTextLimit) {
          field_ += c;
          return;
        }
        break;  // no marker holds a field this long
    }
    state_ = State::Start;
    // As in the Start state, the byte that ended the marker can open the next one. Setting
    // matched_ here also keeps the index into Start in range.
    matched_ = c == '[' ? 1 : 0;
  }

  enum class State : uint8_t { Start, Count, Align, Bar, Field };
  State state_ = State::Start;
  size_t matched_ = 0;
  int files_ = 0;
  int fieldNo_ = 0;
  std::string field_;
};

// Follows the document's elements and judges each as it ends, when all its text has been seen.
// There is one Post and one Attachment at a time, as ChildKind lets neither stand within its own
// kind; categories and comments do nest and have stacks.
class Checker {
public:
  // Keeps a reference: the result must outlive the checker, and its counts are current after every
  // call.
  explicit Checker(TBackupCheck& Result) : result_(Result) {}

  void StartElement(std::string_view Name, const TXmlAttributes& Attributes) {
    const std::string_view name = Name;
    Kind kind = Kind::Other;
    if (stack_.empty()) {
      if (name != "blog") {
        FileProblem(FormatText("맨 바깥 요소가 blog가 아니라 %s입니다.", {Shown(name)}));
      } else {
        const auto type = Attributes.Find("type");
        if (!type || *type != "tattertools/1.1")
          FileProblem(FormatText("blog 요소의 형식(type)이 tattertools/1.1이 아닙니다: \"%s\"",
                                 {Shown(type.value_or(""))}));
      }
      // A root of another name is still treated as a blog, so the posts inside are checked and
      // counted as well as the wrong root being told.
      kind = Kind::Blog;
    } else {
      kind = ChildKind(stack_.back(), name);
    }
    // Every element is pushed, Other included, because EndElement pops one for each end.
    stack_.push_back(kind);
    switch (kind) {
      case Kind::Category:
        ++result_.Categories;
        // Opens an empty name for this level, which the category's "name" element fills in later.
        categoryPath_.emplace_back();
        break;
      // A second "name" in the same category starts afresh instead of being joined to the first.
      case Kind::CategoryName: categoryPath_.back().clear(); break;
      case Kind::Post: StartPost(); break;
      case Kind::Tag: ++result_.Tags; break;
      case Kind::Attachment: StartAttachment(Attributes); break;
      case Kind::Comment:
        ++result_.Comments;
        // The importer takes a comment and the replies inside it, no deeper.
        if (comments_.size() >= 2) PostIssue(false, "답글 안의 답글은 가져올 때 빠집니다.");
        // Added after the depth test above, so two entries there are a comment and its reply, and
        // this one would be a third level.
        comments_.emplace_back();
        break;
      default: break;
    }
  }

  void EndElement() {
    // Needs an earlier StartElement that has not ended yet; the stack must not be empty here.
    const Kind kind = stack_.back();
    stack_.pop_back();
    switch (kind) {
      case Kind::Category: categoryPath_.pop_back(); break;
      case Kind::CategoryName: {
        // A child category is known by its parent's name, "/", its own.
        std::string full;
        // With "Travel" open and "Japan" inside it, the name kept is "Travel/Japan", the form a
        // post's category is compared with in EndPost.
        for (const auto& part : categoryPath_) {
          if (!full.empty()) full += '/';
          full += part;
        }
        categoryNames_.insert(std::move(full));
        break;
      }
      case Kind::Post: EndPost(); break;
      case Kind::Attachment: EndAttachment(); break;
      case Kind::Comment: {
        const CommentSeen& comment = comments_.back();
        if (!comment.HasText) PostIssue(false, "내용이 없는 댓글이 있습니다.");
        if (!comment.Written) PostIssue(false, "시각(written)이 없거나 틀린 댓글이 있습니다.");
        comments_.pop_back();
        break;
      }
      default: break;
    }
  }

  void Text(const char* Data, int Length) {
    // Text outside the root element belongs to nothing and is passed over.
    if (stack_.empty()) return;
    const auto length = static_cast<size_t>(Length);
    switch (stack_.back()) {
      case Kind::CategoryName: AppendKept(categoryPath_.back(), Data, length); break;
      case Kind::PostId: AppendKept(post_.Id, Data, length); break;
      case Kind::PostTitle:
        AppendKept(post_.Title, Data, length);
        // The flag carries over between pieces, and the search ends at the first byte that is not
        // blank. The whole title counts here, not only the part kept.
        for (size_t i = 0; i < length && !post_.TitleHasText; ++i) post_.TitleHasText = !IsBlankByte(Data[i]);
        break;
      // The body itself is not kept, only the names its markers hold, so a long post costs little
      // memory.
      case Kind::PostContent: markers_.Feed(Data, length, post_.MarkerNames); break;
      case Kind::PostCategory: AppendKept(post_.Category, Data, length); break;
      case Kind::AttachmentName:
        AppendKept(attachment_.Name, Data, length);
        for (size_t i = 0; i < length; ++i) {
          const char c = Data[i];
          const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                               c == '_' || c == '.';
          // Judged byte by byte, so every byte of a Korean name fails, and so do a blank, "-" and
          // "/".
          if (!allowed) attachment_.NameAllowed = false;
        }
        break;
      case Kind::AttachmentLabel:
        AppendKept(attachment_.Label, Data, length);
        // Adds 1 for each character's first byte, over the whole label even where the kept text
        // was cut.
        for (size_t i = 0; i < length; ++i) attachment_.LabelCharacters += !IsContinuation(Data[i]);
        break;
      case Kind::AttachmentContent: base64_.Feed(Data, length); break;
      case Kind::CommentContent:
        for (size_t i = 0; i < length && !comments_.back().HasText; ++i) comments_.back().HasText = !IsBlankByte(Data[i]);
        break;
      case Kind::CommentWritten: {
        // Unix seconds: digits only, and not the epoch itself.
        CommentSeen& comment = comments_.back();
        for (size_t i = 0; i < length; ++i) {
          const char c = Data[i];
          // "0" leaves Written false, and a blank or a sign counts as bad.
          if (c < '0' || c > '9') comment.WrittenBad = true;
          else if (c != '0') comment.Written = true;
        }
        // WrittenBad stays set, so digits in a later piece cannot make the time good again: "17a"
        // followed by "5" is still refused.
        if (comment.WrittenBad) comment.Written = false;
        break;
      }
      default: break;
    }
  }

  void Declaration(std::optional<std::string_view> Encoding) {
    // A declaration that names no encoding raises no problem, and the case of the letters does not
    // matter.
    if (Encoding && !EqualsNoCase(*Encoding, "utf-8"))
      FileProblem(FormatText("파일의 인코딩이 UTF-8이 아니라 %s입니다.", {Shown(*Encoding)}));
  }

  // A reading or XML error: nothing of the file comes in.
  void FileProblem(std::string Text) {
    TBackupCheckIssue issue;
    issue.Text = std::move(Text);
    // Inside a post the issue names it with the id and title read so far, which may be empty when
    // the fault comes before them.
    if (!stack_.empty() && inPost_) {
      issue.InPost = true;
      issue.PostId = Shown(post_.Id);
      issue.PostTitle = Shown(post_.Title);
    }
    Add(std::move(issue));
  }

private:
  struct Post {
    std::string Id, Title, Category;
    bool TitleHasText = false;
    // A set, so a name that many markers use is told once.
    std::set<std::string> MarkerNames;
    std::set<std::string> AttachmentNames;
    std::vector<TBackupCheckIssue> Issues;  // told when the post ends and its id and title are known
  };
  struct Attachment {
    std::string Name, Label;
    bool NameAllowed = true;
    bool SizeGiven = false;
    int64_t Size = 0;
    int64_t LabelCharacters = 0;
  };

  // The count goes up even when the list is full, so the totals stay right while the list stays
  // short.
  void Add(TBackupCheckIssue Issue) {
    (Issue.Warning ? result_.Warnings : result_.Problems) += 1;
    if (result_.Issues.size() < TBackupCheck::MaxListedIssues) result_.Issues.push_back(std::move(Issue));
  }

  // Holds the issue back for EndPost, which passes it to Add and so counts it. One past the limit
  // is counted here at once and not held, so no issue is counted twice.
  void PostIssue(bool Warning, std::string Text) {
    TBackupCheckIssue issue;
    issue.Warning = Warning;
    issue.Text = std::move(Text);
    // A post with thousands of faults is told by its first ones; the rest are counted.
    if (post_.Issues.size() < TBackupCheck::MaxListedIssues)
      post_.Issues.push_back(std::move(issue));
    else
      (Warning ? result_.Warnings : result_.Problems) += 1;
  }

  void StartPost() {
    ++result_.Posts;
    // Starts from an empty post, so that no name or issue of the one before can leak into it.
    post_ = Post();
    markers_.Reset();
    inPost_ = true;
  }

  void EndPost() {
    inPost_ = false;
    if (!post_.TitleHasText) PostIssue(false, "제목이 비어 있어 가져올 때 글이 빠집니다.");
    // An empty category is no fault. Any other must be among the full names gathered so far, a
    // child's as "parent/child".
    if (!post_.Category.empty() && !categoryNames_.contains(post_.Category))
      PostIssue(false, FormatText("분류 \"%s\"가 분류 목록에 없어 분류 없이 들어갑니다.", {Shown(post_.Category)}));
    // Compared only now, since a marker in the body can come before the attachment it names.
    for (const auto& name : post_.MarkerNames)
      if (!post_.AttachmentNames.contains(name))
        PostIssue(false, FormatText("본문의 첨부 표시 \"%s\"에 맞는 첨부 파일이 이 글에 없습니다.", {Shown(name)}));
    for (auto& issue : post_.Issues) {
      issue.InPost = true;
      issue.PostId = Shown(post_.Id);
      issue.PostTitle = Shown(post_.Title);
      Add(std::move(issue));
    }
    // Frees the names and issues at once instead of holding them until the next post starts.
    post_ = Post();
  }

  void StartAttachment(const TXmlAttributes& Attributes) {
    ++result_.Attachments;
    attachment_ = Attachment();
    base64_.Reset();
    // Only plain decimal digits within range: the importer reads no sign, blank or overflow.
    if (const auto size = Attributes.Find("size"); size && !size->empty()) {
      const std::string_view text = *size;
      int64_t value = 0;
      const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
      // All three tests are needed: from_chars would take "-5", stops quietly at the blank in "12
      // ", and reports a number too large for 64 bits through ec.
      if (text.find_first_not_of("0123456789") == std::string_view::npos && ec == std::errc() &&
          end == text.data() + text.size()) {
        // A flag of its own, because 0 is a proper size and cannot stand for a missing one.
        attachment_.SizeGiven = true;
        attachment_.Size = value;
      }
    }
  }

  void EndAttachment() {
    const std::string name = Shown(attachment_.Name);
    // Entered whatever else is wrong with the attachment, so a marker naming it is not also told
    // as having no file.
    if (inPost_) post_.AttachmentNames.insert(attachment_.Name);
    if (attachment_.Name.empty())
      PostIssue(false, "첨부 파일의 이름이 비어 있어 가져올 때 빠집니다.");
    else if (!attachment_.NameAllowed)
      PostIssue(false, FormatText("첨부 파일 이름 \"%s\"에 영문자, 숫자, \"_\", \".\" 밖의 글자가 있어 가져올 때 빠집니다.",
                                  {name}));
    if (!attachment_.SizeGiven)
      PostIssue(false, FormatText("첨부 파일 \"%s\"에 올바른 크기(size)가 없습니다.", {name}));
    // Sizes are compared only for valid content, as Bytes() means nothing for a broken text.
    if (!base64_.Valid())
      PostIssue(false, FormatText("첨부 파일 \"%s\"의 Base64 내용이 올바르지 않습니다.", {name}));
    else if (attachment_.SizeGiven && base64_.Bytes() != attachment_.Size)
      PostIssue(false, FormatText("첨부 파일 \"%s\"의 내용이 %s 바이트로, 크기 %s 바이트와 다릅니다.",
                                  {name, FormatThousands(base64_.Bytes()), FormatThousands(attachment_.Size)}));
    // A warning and not a problem, since the attachment still comes in and only its label is cut.
    // 64 characters pass, 65 do not.
    if (attachment_.LabelCharacters > static_cast<int64_t>(LabelLimit))
      PostIssue(true, FormatText("첨부 파일 \"%s\"의 이름표가 %d자를 넘어 잘립니다: \"%s\"",
                                 {name, static_cast<int>(LabelLimit), Shown(attachment_.Label)}));
  }

  TBackupCheck& result_;
  std::vector<Kind> stack_;
  // One name for each open category, the outermost first.
  std::vector<std::string> categoryPath_;
  std::unordered_set<std::string> categoryNames_;
  bool inPost_ = false;
  Post post_;
  struct CommentSeen {
    bool HasText = false;
    bool Written = false;
    bool WrittenBad = false;
  };
  std::vector<CommentSeen> comments_;  // the comment being read and those it stands in
  Attachment attachment_;
  Base64Counter base64_;
  MarkerScanner markers_;
};

// The usual causes are told in Korean; any other comes in the system's own words.
std::string ErrorText(int Error) {
  switch (Error) {
    case ENOENT: return "파일이 없습니다";
    case EACCES: return "읽을 권한이 없습니다";
    case EISDIR: return "폴더입니다";
    default: return std::strerror(Error);
  }
}

}  // namespace

// Returns what was found up to the point where the check ended, be it the end of the file, a stop,
// a read error or the first XML error. An empty Stop means the check cannot be interrupted.
TBackupCheck CheckTattertoolsFile(const std::string& Path, const std::function<bool()>& Stop) {
  TBackupCheck result;
  Checker checker(result);
  // Opened without waiting, so that a named pipe or a device cannot hold the check.
  const TRegularFile opened = OpenRegularFile(Path);
  switch (opened.Refusal) {
    case TRegularFile::TRefusal::None:
      break;
    case TRegularFile::TRefusal::CannotOpen:
      checker.FileProblem(FormatText("파일을 열 수 없습니다: %s", {ErrorText(opened.Error)}));
      return result;
    case TRegularFile::TRefusal::Folder:
      checker.FileProblem(FormatText("파일을 읽을 수 없습니다: %s", {ErrorText(EISDIR)}));
      return result;
    case TRegularFile::TRefusal::NotRegular:
      checker.FileProblem("보통 파일이 아니어서 검사하지 않았습니다.");
      return result;
  }
  // Only borrowed: opened owns the file and must live as long as the loop reads from it.
  std::FILE* const file = opened.File.get();
  // Set only past every refusal, so the result tells a file that could not be opened from one with
  // faults inside.
  result.Opened = true;
  // The callbacks hold checker by reference and run within Parse, so each piece's findings are in
  // result when Parse returns.
  TXmlReader reader({.StartElement = [&checker](std::string_view Name,
                                               const TXmlAttributes& Attributes) { checker.StartElement(Name, Attributes); },
                      .EndElement = [&checker](std::string_view) { checker.EndElement(); },
                      .Text = [&checker](std::string_view Text) { checker.Text(Text.data(), static_cast<int>(Text.size())); },
                      .Declaration = [&checker](std::optional<std::string_view> Encoding) { checker.Declaration(Encoding); },
                      .Doctype = {}});
  std::vector<char> buffer(ReadSize);
  for (;;) {
    // Asked before each piece, so a stop takes effect after at most one more read of 1 MiB.
    if (Stop && Stop()) {
      result.Stopped = true;
      return result;
    }
    const size_t got = std::fread(buffer.data(), 1, ReadSize, file);
    if (std::ferror(file)) {
      checker.FileProblem(FormatText("파일을 읽을 수 없습니다: %s", {ErrorText(errno)}));
      return result;
    }
    // A file of exactly 2 MiB fills two reads without reaching this; a third read of 0 bytes does,
    // and Parse then gets an empty last piece.
    const bool last = got < ReadSize && std::feof(file);
    // Knowing which piece is the last lets the reader tell a file cut short from one with a fault
    // in its middle; the message below differs for the two.
    if (!reader.Parse(std::string_view(buffer.data(), got), last)) {
      const TXmlError error = reader.Error();
      checker.FileProblem(FormatText(
          "%s(%d번째 줄 %d번째 칸: %s). 이런 파일은 통째로 가져오지 못합니다.",
          {last && error.EndsEarly ? "파일이 중간에 끊겼습니다" : "XML 형식이 올바르지 않습니다", error.Line,
           error.Column, error.Text}));
      return result;
    }
    if (last) return result;
  }
}

}  // namespace tavrin
