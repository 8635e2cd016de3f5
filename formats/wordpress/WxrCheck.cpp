/*
 * Streams a WXR file through an XML reader twice and gathers what would go wrong on import into
 * one TBackupCheck. TWxrReader turns start, text and end events into the fields of the current
 * item, comment or term and judges each when its element closes. The first pass checks all of
 * these and collects attachment addresses by parent id; the second only looks for those addresses
 * in their parents' content, since a parent may stand after its attachment. Both passes write to
 * the same check, so only the first counts posts, terms, comments and attachments and calls the
 * watch.
 */
#include "formats/wordpress/WxrCheck.h"

#include <array>
#include <fstream>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/XmlReader.h"
#include "support/AsciiText.h"
#include "support/FormatText.h"
#include "formats/wordpress/WordPressUrl.h"

namespace tavrin {

namespace {

// Bytes per read; a read that comes back shorter is taken as the end of the file.
constexpr size_t ReadSize = 1 << 20;
constexpr size_t ShownCharacters = 60;

struct TNamespace {
  std::string_view Attribute, Uri;
};

// Compared byte for byte, so a URI with another scheme or without its final slash is a problem.
constexpr TNamespace WxrNamespaces[] = {
    {"xmlns:excerpt", "http://wordpress.org/export/1.2/excerpt/"},
    {"xmlns:content", "http://purl.org/rss/1.0/modules/content/"},
    {"xmlns:wfw", "http://wellformedweb.org/CommentAPI/"},
    {"xmlns:dc", "http://purl.org/dc/elements/1.1/"},
    {"xmlns:wp", "http://wordpress.org/export/1.2/"},
};

// Cuts a title for the report. Bytes of the form 10xxxxxx continue a UTF-8 character and are not
// counted, so the cut never splits one; a text of exactly 60 characters comes out whole, as the
// return waits for the start of the 61st. Control characters become blanks to keep the title on
// one line.
std::string Shown(std::string_view Text) {
  std::string shown;
  size_t characters = 0;
  for (const char c : Text) {
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80 && characters++ == ShownCharacters) return shown + "…";
    shown += static_cast<unsigned char>(c) < 0x20 ? ' ' : c;
  }
  return shown;
}

struct TTerm {
  std::string Domain, Nicename;
  bool HasNicename = false;
};

// The item being read: its own fields and terms, nothing of the items before.
struct TItem {
  std::string Title, PostId, Date, Type, Parent, AttachmentUrl, Content;
  std::vector<TTerm> Terms;
  std::unordered_set<std::string> CommentIds;  // of the comments read so far
};

// The comment being read inside an item.
struct TComment {
  std::string Id, Parent, Date, Content;
};

// An attachment waiting for its parent: pass one stores the address, pass two fills in the rest.
struct TAttachmentUse {
  std::string Url;
  std::string Title;  // the parent's, once the second pass has seen it
  bool Found = false;
};

// One object serves one pass over one file: Read does not reset the depth, the sets or the parse
// result. It keeps references to the check and the watch, so both must outlive it.
class TWxrReader {
public:
  TWxrReader(TBackupCheck& Check, int Pass, const TWxrFileWatch& Watch) : check_(Check), pass_(Pass), watch_(Watch) {}

  // False only when the file cannot be opened. A stop or a parse error returns true with Parsed()
  // false, so the caller has to ask that as well.
  bool Read(const std::string& Path, const std::function<bool()>& Stop) {
    std::ifstream file(Path, std::ios::binary);
    if (!file) return false;
    TXmlReader reader({.StartElement = [this](std::string_view Name,
                                              const TXmlAttributes& Attributes) { Start(Name, Attributes); },
                       .EndElement = [this](std::string_view Name) { End(Name); },
                       .Text = [this](std::string_view Text) {
                         // Appended, not assigned, so text that arrives in several pieces still
                         // makes one value.
                         if (collecting_) text_.append(Text);
                       },
                       .Declaration = {},
                       .Doctype = [this] {
                         // The second pass meets the same DOCTYPE again; without the test for pass
                         // one it would be reported twice.
                         if (pass_ == 1) Problem("DOCTYPE 가 있으면 워드프레스가 파일을 읽지 않습니다");
                       },
                       .Comment = [this](std::string_view Text) {
                         if (pass_ == 1 && watch_.Comment) watch_.Comment(Text);
                       }});
    std::vector<char> buffer(ReadSize);
    for (;;) {
      if (Stop && Stop()) {
        check_.Stopped = true;
        return true;
      }
      file.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
      const auto got = static_cast<size_t>(file.gcount());
      // A file whose size is an exact multiple of the buffer takes one more, empty read, and that
      // one gives the parser its final call.
      const bool last = got < buffer.size();
      if (!reader.Parse(std::string_view(buffer.data(), got), last)) {
        if (pass_ == 1) {
          const TXmlError error = reader.Error();
          Problem(FormatText("XML 로 읽을 수 없습니다 (%s 줄): %s", {error.Line, error.Text}));
        }
        parsed_ = false;
        return true;
      }
      if (last) break;
    }
    parsed_ = true;
    return true;
  }

  bool Parsed() const { return parsed_; }

  // Every problem is counted but only the first MaxListedIssues are listed, so a badly broken file
  // cannot swell the report. Id and title are those read so far; they can still be empty when a
  // comment stands before them in its item.
  void Problem(std::string Text, const TItem* Item = nullptr) {
    ++check_.Problems;
    if (check_.Issues.size() >= TBackupCheck::MaxListedIssues) return;
    TBackupCheckIssue issue;
    issue.Text = std::move(Text);
    if (Item != nullptr) {
      issue.InPost = true;
      issue.PostId = Item->PostId;
      issue.PostTitle = Shown(Item->Title);
    }
    check_.Issues.push_back(std::move(issue));
  }

  // Pass one: what the whole file must hold, and the attachments to look for.
  void FinishFirstPass() {
    // After a stop or a parse error the rest of the file is unknown, so what seems absent may only
    // be unread.
    if (!parsed_) return;
    if (!sawRss_) Problem("rss 요소가 없습니다: 워드프레스 내보내기 파일이 아닙니다");
    if (wxrVersion_ != "1.2") Problem("wp:wxr_version 이 1.2 가 아닙니다 (" + wxrVersion_ + ")");
    // Matched after the whole file is read, so a term may be defined after the post that uses it.
    for (const auto& [key, use] : termUses_)
      if (!definedTerms_.contains(key))
        Problem("글이 쓰는 " + use.Label + " 를 정의하는 항목이 없습니다 (그 분류나 태그는 빠집니다)", &use.Post);
    // The iterator moves on in just one of two ways, by ++ or by what erase returns. Attachments
    // without a parent are reported here and dropped, or pass two would report them again as not
    // found in the post.
    for (auto at = attachments_.begin(); at != attachments_.end();) {
      if (postIds_.contains(at->first)) {
        ++at;
        continue;
      }
      for (const auto& use : at->second) Problem("첨부 파일의 글 (" + at->first + ") 이 없습니다: " + use.Url);
      at = attachments_.erase(at);
    }
  }

  // Pass two: every attachment's URL in its parent's content.
  void FinishSecondPass() {
    for (const auto& [parent, uses] : attachments_)
      for (const auto& use : uses)
        if (!use.Found) {
          // The post has been overwritten by later items, so a bare item carries its id and title
          // to Problem.
          TItem item;
          item.PostId = parent;
          item.Title = use.Title;
          Problem("첨부 파일 주소가 글 안에 그대로 없습니다 (글 속 그림은 옮겨지지 않습니다): " + use.Url, &item);
        }
  }

  // Filled by the first pass and moved by CheckWxrFile into the reader of the second.
  std::unordered_map<std::string, std::vector<TAttachmentUse>> attachments_;  // by parent id

private:
  // Found tells an absent attribute from one that is present but empty; both return an empty view.
  static std::string_view Attribute(const TXmlAttributes& Attributes, std::string_view Name, bool& Found) {
    const auto value = Attributes.Find(Name);
    Found = value.has_value();
    return value.value_or(std::string_view());
  }

  // depth_ counts the open elements: rss is 1, an item or term definition 3, their fields 4, a
  // comment's fields 5. Testing it with the name keeps a comment's or term's fields from being
  // taken for the item's.
  void Start(std::string_view Name, const TXmlAttributes& Attributes) {
    ++depth_;
    text_.clear();
    collecting_ = false;
    if (depth_ == 1) {
      if (Name != "rss") return;
      sawRss_ = true;
      if (pass_ != 1) return;
      bool found = false;
      if (Attribute(Attributes, "version", found) != "2.0") Problem("rss 의 version 이 2.0 이 아닙니다");
      for (const auto& space : WxrNamespaces) {
        const std::string_view uri = Attribute(Attributes, space.Attribute, found);
        if (!found)
          Problem(std::string(space.Attribute) + " 선언이 없습니다");
        else if (uri != space.Uri)
          Problem(std::string(space.Attribute) + " 의 URI 가 " + std::string(space.Uri) + " 가 아닙니다: " +
                  std::string(uri));
      }
      return;
    }
    if (depth_ == 3 && (Name == "wp:category" || Name == "wp:tag")) termKind_ = Name == "wp:tag" ? 't' : 'c';
    if (Name == "item" && depth_ == 3) {
      inItem_ = true;
      // Replacing the whole item lets go of the last post's content and its comment ids, which is
      // why a reply can only find its parent within the same item.
      item_ = TItem{};
      return;
    }
    // Starts empty, so a field this comment lacks is not inherited from the one before.
    if (inItem_ && depth_ == 4 && Name == "wp:comment") comment_ = TComment{};
    if (inItem_ && depth_ == 4 && Name == "category") {
      TTerm term;
      bool found = false;
      term.Domain = std::string(Attribute(Attributes, "domain", found));
      term.Nicename = std::string(Attribute(Attributes, "nicename", term.HasNicename));
      item_.Terms.push_back(std::move(term));
    }
    collecting_ = true;  // a leaf's text; a parent's is cleared by its first child
  }

  void End(std::string_view Name) {
    const int depth = depth_--;
    // The text is taken and collecting switched off before anything is judged, so neither a
    // child's text nor the blanks after it reach the parent. The clear() is needed because a
    // moved-from string has no specified content.
    std::string text = std::move(text_);
    text_.clear();
    collecting_ = false;
    if (depth == 3 && Name == "wp:wxr_version") wxrVersion_ = text;
    if (depth == 4 && (termKind_ == 'c' || termKind_ == 't')) {
      if (Name == "wp:category_nicename" || Name == "wp:tag_slug") termSlug_ = text;
      if (Name == "wp:category_parent") termParent_ = text;
    }
    if (depth == 3 && (Name == "wp:category" || Name == "wp:tag")) {
      EndTerm(Name == "wp:category");
      return;
    }
    // Other elements at this depth, such as a post's meta keys and values, match none of the names
    // and are dropped.
    if (inItem_ && depth == 5) {
      if (Name == "wp:comment_id") comment_.Id = std::move(text);
      else if (Name == "wp:comment_parent") comment_.Parent = std::move(text);
      else if (Name == "wp:comment_date") comment_.Date = std::move(text);
      else if (Name == "wp:comment_content") comment_.Content = std::move(text);
      return;
    }
    if (inItem_ && depth == 4 && Name == "wp:comment") {
      if (pass_ == 1) EndComment();
      return;
    }
    if (inItem_ && depth == 4) {
      if (Name == "title") item_.Title = std::move(text);
      else if (Name == "wp:post_id") item_.PostId = std::move(text);
      else if (Name == "wp:post_date") item_.Date = std::move(text);
      else if (Name == "wp:post_type") item_.Type = std::move(text);
      else if (Name == "wp:post_parent") item_.Parent = std::move(text);
      else if (Name == "wp:attachment_url") item_.AttachmentUrl = std::move(text);
      else if (Name == "content:encoded") item_.Content = std::move(text);
      return;
    }
    if (inItem_ && depth == 3 && Name == "item") {
      inItem_ = false;
      // Judged at the closing tag, so the order of the fields within the item does not matter.
      pass_ == 1 ? FirstPassItem() : SecondPassItem();
    }
  }

  // As the importer takes a comment: it belongs to the item around it, names
  // its parent by an id read before it in the same item (0 for none), and
  // carries a date and a text.
  void EndComment() {
    ++check_.Comments;
    const std::string shown = comment_.Id.empty() ? std::string("(id 없음)") : comment_.Id;
    // insert both tests and records the id. It is recorded even if a later check fails, so replies
    // to a faulty comment are not reported as well.
    if (comment_.Id.empty() || !item_.CommentIds.insert(comment_.Id).second)
      Problem("댓글 " + shown + ": wp:comment_id 가 없거나 두 번 있습니다", &item_);
    if (!comment_.Parent.empty() && comment_.Parent != "0" && !item_.CommentIds.contains(comment_.Parent))
      Problem("댓글 " + shown + ": 부모 댓글 " + comment_.Parent + " 이 이 글에서 앞에 없습니다", &item_);
    // 19 is the length of "2008-03-15 00:00:00"; only the length is tested, not the digits.
    if (comment_.Date.size() != 19) Problem("댓글 " + shown + ": 날짜(wp:comment_date)가 없습니다", &item_);
    if (TrimBlanks(comment_.Content).empty()) Problem("댓글 " + shown + ": 내용이 없습니다", &item_);
  }

  void EndTerm(bool IsCategory) {
    termKind_ = 0;
    if (pass_ != 1) return;
    if (termSlug_.empty()) {
      Problem(std::string(IsCategory ? "분류" : "태그") + " 정의에 nicename 이 없습니다");
      return;
    }
    if (IsCategory) {
      ++check_.Categories;
      // Only terms closed so far are in the set, so a parent category defined further down counts
      // as missing. Order matters here, unlike for the terms that posts use.
      if (!termParent_.empty() && !definedTerms_.contains("category\n" + termParent_))
        Problem("분류 " + termSlug_ + " 의 상위 분류 " + termParent_ + " 가 앞에 정의되어 있지 않습니다");
    } else {
      ++check_.Tags;
    }
    // Must be the key FirstPassItem builds from a post's domain and nicename: a tag "news" is
    // "post_tag\nnews" in both places.
    definedTerms_.insert((IsCategory ? "category\n" : "post_tag\n") + termSlug_);
    if (watch_.Term) watch_.Term(IsCategory, termSlug_);
    // Cleared so that a top category without wp:category_parent does not take over this one's
    // parent.
    termSlug_.clear();
    termParent_.clear();
  }

  void FirstPassItem() {
    // The watch gets views into item_, good only during the call; whoever wants to keep them must
    // copy. It sees attachments as well as posts.
    if (watch_.Item) watch_.Item({item_.Type, item_.PostId, item_.Title, item_.Date, item_.AttachmentUrl});
    if (!item_.PostId.empty() && !postIds_.insert(item_.PostId).second)
      Problem("wp:post_id 가 두 번 있습니다: " + item_.PostId, &item_);
    if (item_.Type == "attachment") {
      ++check_.Attachments;
      const std::string& url = item_.AttachmentUrl;
      for (const auto& reason : AttachmentUrlRefusals(url)) Problem("첨부 파일 " + url + ": " + reason, &item_);
      if (!HasAllowedAttachmentExtension(url))
        Problem("첨부 파일 " + url + ": 워드프레스가 받는 그림 확장자가 아닙니다", &item_);
      // An attachment without wp:post_parent lands under an empty key. postIds_ never holds one,
      // so FinishFirstPass reports it as having no post.
      attachments_[item_.Parent].push_back({url, {}, false});
      return;
    }
    ++check_.Posts;
    // Attachments have returned by now, so only posts, pages and other types are compared by title
    // and date.
    if (!titleDates_.insert(item_.Title + '\n' + item_.Date).second)
      Problem("제목과 시각이 같은 글이 앞에 있습니다: 워드프레스는 이 글을 이미 있는 글로 보고 건너뜁니다", &item_);
    for (const auto& term : item_.Terms) {
      if (!term.HasNicename || term.Nicename.empty()) {
        Problem("글의 " + term.Domain + " 에 nicename 이 없습니다 (워드프레스는 그 분류를 버립니다)", &item_);
        continue;
      }
      const std::string key = term.Domain + "\n" + term.Nicename;
      // Only the first post to use a term is kept, so an undefined term gives one problem instead
      // of one for each post.
      if (!termUses_.contains(key)) {
        TItem post;  // only what names the post: the report needs no content
        post.PostId = item_.PostId;
        post.Title = item_.Title;
        termUses_.emplace(key, TTermUse{term.Domain + " " + term.Nicename, std::move(post)});
      }
    }
  }

  void SecondPassItem() {
    const auto uses = attachments_.find(item_.PostId);
    if (item_.Type == "attachment" || uses == attachments_.end()) return;
    for (auto& use : uses->second) {
      use.Title = item_.Title;
      // A plain search for the exact bytes: an address written with "&amp;" in the content does
      // not match one with "&". An earlier hit is kept if two items share an id.
      use.Found = use.Found || item_.Content.find(use.Url) != std::string::npos;
    }
  }

  struct TTermUse {
    std::string Label;  // the term as shown
    TItem Post;
  };

  TBackupCheck& check_;
  const int pass_;
  const TWxrFileWatch& watch_;
  bool parsed_ = false;
  bool sawRss_ = false;
  int depth_ = 0;
  bool collecting_ = false;
  bool inItem_ = false;
  TComment comment_;
  // 'c' or 't' while a category or tag definition is open, 0 otherwise.
  char termKind_ = 0;
  std::string text_;
  std::string wxrVersion_;
  std::string termSlug_, termParent_;
  TItem item_;
  std::unordered_set<std::string> definedTerms_;
  std::unordered_map<std::string, TTermUse> termUses_;
  // Holds attachment ids too, so a post and an attachment with the same number count as a
  // duplicate.
  std::unordered_set<std::string> postIds_;
  std::unordered_set<std::string> titleDates_;

};

}  // namespace

// Looks at the first 4096 bytes only. With no "<blog" there, find gives npos, which is greater
// than any position, so only a "<blog" ahead of "<rss" rules the file out. A file that cannot be
// opened leaves the head empty and gives false.
bool IsWxrFile(const std::string& Path) {
  std::ifstream file(Path, std::ios::binary);
  std::string head(4096, '\0');
  file.read(head.data(), static_cast<std::streamsize>(head.size()));
  head.resize(static_cast<size_t>(file.gcount()));
  const size_t rss = head.find("<rss");
  return rss != std::string::npos && head.find("<blog") > rss;
}

TBackupCheck CheckWxrFile(const std::string& Path, const std::function<bool()>& Stop, const TWxrFileWatch& Watch) {
  TBackupCheck check;
  TWxrReader first(check, 1, Watch);
  if (!first.Read(Path, Stop)) return check;
  check.Opened = true;
  first.FinishFirstPass();
  // Without a full first pass the attachment list may be incomplete, so the second pass is not
  // started.
  if (check.Stopped || !first.Parsed()) return check;
  TWxrReader second(check, 2, Watch);
  second.attachments_ = std::move(first.attachments_);
  second.Read(Path, Stop);
  second.FinishSecondPass();
  return check;
}

}  // namespace tavrin
