/*
 * Turns one answer of the comment service into a page of entries, and the entries of several pages
 * into an ordered tree of comments. ReadNaverCommentPage takes the JSON out of its call, judges
 * the kind of answer and has ReadEntry turn each list item and its nested replies into flat
 * entries. TNaverCommentTree gathers them through Add; Comments then links replies to comments by
 * number and sorts both by time, while MissingReplies compares the service's reply counts with
 * what came. Left-out entries travel along without their text, because replies may still name them
 * as parents.
 */
#include "sources/navernow/NaverComments.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <optional>
#include <unordered_map>

#include "platform/CodePage.h"
#include "support/AsciiText.h"
#include "support/CommentText.h"
#include "support/EscapeMarkup.h"
#include "support/PercentEncode.h"
#include "support/TolerantJson.h"

namespace tavrin {

namespace {

// The JSON inside a JSONP call: between the first "(" and the last ")".
std::string_view JsonOfAnswer(std::string_view Answer) {
  // The mark goes first: in front of "{" it would keep the test below from seeing plain JSON.
  if (Answer.starts_with("\xEF\xBB\xBF")) Answer.remove_prefix(3);
  Answer = TrimBlanks(Answer);
  // Plain JSON returns before any bracket is looked for, since a comment's text may hold "(" and
  // ")" of its own.
  if (Answer.starts_with("{")) return Answer;
  const size_t open = Answer.find('(');
  const size_t close = Answer.rfind(')');
  if (open == std::string_view::npos || close == std::string_view::npos || close < open) return {};
  return Answer.substr(open + 1, close - open - 1);
}

// from_chars has to use up the whole span, so "5:" in a two-character field fails; Value may
// already hold 5 by then.
bool ReadDigits(std::string_view Text, size_t At, size_t Count, int& Value) {
  if (At + Count > Text.size()) return false;
  const auto [end, ec] = std::from_chars(Text.data() + At, Text.data() + At + Count, Value);
  return ec == std::errc() && end == Text.data() + At + Count;
}

// "2026-05-17T02:55:02+0900", "…+09:00" or "…Z".
std::optional<TPostTime> ReadCommentTime(std::string_view Text) {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  // The length test stands first because the fixed positions after it are read without a check of
  // their own.
  if (Text.size() < 19 || Text[4] != '-' || Text[7] != '-' || (Text[10] != 'T' && Text[10] != ' ') || Text[13] != ':' ||
      Text[16] != ':' || !ReadDigits(Text, 0, 4, year) || !ReadDigits(Text, 5, 2, month) ||
      !ReadDigits(Text, 8, 2, day) || !ReadDigits(Text, 11, 2, hour) || !ReadDigits(Text, 14, 2, minute) ||
      !ReadDigits(Text, 17, 2, second))
    return std::nullopt;
  std::string_view zone = Text.substr(19);
  if (zone.starts_with(".")) {  // fractions of a second
    const size_t end = zone.find_first_not_of("0123456789", 1);
    zone = end == std::string_view::npos ? std::string_view() : zone.substr(end);
  }
  int offsetMinutes = 0;
  if (zone.empty() || zone == "Z") {
    offsetMinutes = zone.empty() ? 9 * 60 : 0;  // the site's own clock is Korea time
  } else {
    int zoneHours = 0, zoneMinutes = 0;
    // "+09:00" has its minutes at position 4, "+0900" at position 3; other lengths are refused.
    const bool colon = zone.size() == 6 && zone[3] == ':';
    if ((zone[0] != '+' && zone[0] != '-') || (zone.size() != 5 && !colon) || !ReadDigits(zone, 1, 2, zoneHours) ||
        !ReadDigits(zone, colon ? 4 : 3, 2, zoneMinutes))
      return std::nullopt;
    offsetMinutes = (zoneHours * 60 + zoneMinutes) * (zone[0] == '-' ? -1 : 1);
  }
  const std::chrono::year_month_day date{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                                         std::chrono::day(static_cast<unsigned>(day))};
  // date.ok() refuses a day such as 30 February. Second 60, a leap second, passes and runs into
  // the next minute.
  if (!date.ok() || hour > 23 || minute > 59 || second > 60) return std::nullopt;
  const auto local = std::chrono::sys_days(date).time_since_epoch() + std::chrono::hours(hour) +
                     std::chrono::minutes(minute) + std::chrono::seconds(second);
  // The offset is taken off to reach UTC: 02:55:02 on 17 May at +0900 is 540 minutes earlier,
  // 17:55:02 on 16 May.
  return KoreaPostTime(std::chrono::duration_cast<std::chrono::seconds>(local).count() - int64_t{offsetMinutes} * 60);
}

bool IsWebAddress(std::string_view Url) {
  return (StartsWithNoCase(Url, "https://") || StartsWithNoCase(Url, "http://")) &&
         Url.find_first_of(" \t\r\n\"'<>\\") == std::string_view::npos;
}

// The pictures of a picture or sticker comment, kept at their address.
void AppendPictures(const TJsonValue& Item, std::string& Content) {
  std::vector<std::string> urls;
  for (const TJsonValue& picture : Item["imageList"].Items)
    for (std::string_view field : {"imagePath", "thumbnailPath", "url"})
      if (const std::string url = picture[field].AsText(); IsWebAddress(url)) {
        urls.push_back(url);
        // The first usable field wins, so a picture is not added again as its own thumbnail.
        break;
      }
  // The plain path list is a fallback, read when imageList gave no usable address.
  if (urls.empty())
    for (const TJsonValue& path : Item["imagePathList"].Items)
      if (const std::string url = path.AsText(); IsWebAddress(url)) urls.push_back(url);
  for (std::string_view field : {"stickerUrl", "sticker"})
    if (const std::string url = Item[field].AsText(); IsWebAddress(url)) urls.push_back(url);
  for (const auto& url : urls) {
    if (!Content.empty()) Content += "<br>";
    Content += "<img src=\"" + EscapeMarkup(url, MarkupAttribute) + "\" alt=\"\">";
  }
}

// Appends the entry first and its nested replies after it. A call with Reply set does not read
// replyList, so the recursion ends one level down.
void ReadEntry(const TJsonValue& Item, bool Reply, const TCommentContext& Context, std::vector<TNaverComment>& Entries) {
  TNaverComment entry;
  entry.No = Item["commentNo"].AsText();
  entry.ParentNo = Item["parentCommentNo"].AsText();
  // A comment counts as its own parent; a differing parent number is then enough to tell a reply
  // that stands flat in the list.
  if (entry.ParentNo.empty()) entry.ParentNo = entry.No;
  const std::string level = Item["replyLevel"].AsText();
  entry.Reply = Reply || level == "2" || entry.ParentNo != entry.No;
  // A missing or non-numeric count leaves ReplyAllCount at 0.
  std::from_chars(Item["replyAllCount"].TextView().data(),
                  Item["replyAllCount"].TextView().data() + Item["replyAllCount"].TextView().size(), entry.ReplyAllCount);
  TPostComment& comment = entry.Comment;
  comment.Author = TrimText(MakeValidUtf8(Item["userName"].AsText()));
  if (comment.Author.empty()) comment.Author = TrimText(MakeValidUtf8(Item["maskedUserName"].AsText()));
  const std::string profile = Item["profileUserId"].AsText();
  const std::string homepage = Item["userHomepageUrl"].AsText();
  if (IsWebAddress(homepage))
    comment.AuthorUrl = MakeValidUtf8(homepage);
  else if (!profile.empty())
    comment.AuthorUrl = Context.BlogBase + "/" + PercentEncode(profile, PercentUrlName);
  comment.ByOwner = Item["manager"].IsTrue() || (!profile.empty() && profile == Context.BlogId);
  comment.Secret = Item["secret"].IsTrue();
  comment.Content = SafeCommentHtml(MakeValidUtf8(Item["contents"].AsText()));
  // Pictures are added after the text went through SafeCommentHtml, so their tags do not pass it.
  // They also count as content when a secret comment is judged below.
  AppendPictures(Item, comment.Content);
  std::optional<TPostTime> written = ReadCommentTime(Item["regTime"].AsText());
  if (!written) written = ReadCommentTime(Item["regTimeGmt"].AsText());
  if (written) comment.Written = *written;
  // A secret comment reaches a reader without the owner's login as a flag without its text.
  entry.LeftOut = Item["deleted"].IsTrue() || Item["blind"].IsTrue() || Item["hiddenByCleanbot"].IsTrue() ||
                  (comment.Secret && comment.Content.empty()) || entry.No.empty();
  // comment refers into entry, so this drops author, address and time as well; the numbers and the
  // Reply flag stay for linking.
  if (entry.LeftOut) comment = {};
  else if (!written) comment.Written = {};
  Entries.push_back(std::move(entry));
  if (!Reply)
    for (const TJsonValue& reply : Item["replyList"].Items) ReadEntry(reply, true, Context, Entries);
}

// Numbers of up to 18 digits, compared as numbers without a conversion.
bool NumberBefore(std::string_view A, std::string_view B) {
  // The shorter number is the smaller one: "99" comes before "100", which plain text order would
  // turn round. This holds for numbers without leading zeros.
  return A.size() != B.size() ? A.size() < B.size() : A < B;
}

// The number breaks ties between equal times, so the order does not hang on how the hash map
// happened to hand the entries out.
bool WrittenBefore(const TNaverComment* A, const TNaverComment* B) {
  if (A->Comment.Written != B->Comment.Written) return A->Comment.Written.Utc < B->Comment.Written.Utc;
  return NumberBefore(A->No, B->No);
}

}  // namespace

// The page starts as Unreadable, and each early return before Kind is set leaves it so.
// JudgeAnswer calls this with an empty context just to learn the kind; ReadComments calls it again
// for the entries.
TNaverCommentPage ReadNaverCommentPage(std::string_view Answer, const TCommentContext& Context) {
  TNaverCommentPage page;
  const auto answer = ReadTolerantJson(JsonOfAnswer(Answer));
  if (!answer || answer->Kind != TJsonValue::TKind::Object || !answer->Has("success")) return page;
  page.Code = (*answer)["code"].AsText();
  page.Message = MakeValidUtf8((*answer)["message"].AsText());
  if (!(*answer)["success"].IsTrue() || page.Code != "1000") {
    page.Kind = page.Message.find("댓글을 허용하지 않는") != std::string::npos ? TCommentAnswerKind::Closed
                                                                                : TCommentAnswerKind::Refused;
    return page;
  }
  const TJsonValue result = (*answer)["result"];
  const TJsonValue list = result["commentList"];
  // A null list is an empty page; a list of another kind means the answer is not understood.
  if (list.Kind != TJsonValue::TKind::Array && !list.IsNull()) return page;
  page.Kind = TCommentAnswerKind::Comments;
  const TJsonValue model = result["pageModel"];
  // Both numbers stay 0 when the model lacks them. ReadComments then skips its page check for Page
  // 0 and stops after this page for TotalPages 0.
  std::from_chars(model["page"].TextView().data(), model["page"].TextView().data() + model["page"].TextView().size(),
                  page.Page);
  std::from_chars(model["totalPages"].TextView().data(),
                  model["totalPages"].TextView().data() + model["totalPages"].TextView().size(), page.TotalPages);
  for (const TJsonValue& item : list.Items) ReadEntry(item, false, Context, page.Entries);
  return page;
}

void TNaverCommentTree::Add(std::vector<TNaverComment> Entries) {
  for (auto& entry : Entries) {
    if (entry.LeftOut) {
      ++leftOut_;
      // Kept without text: its replies still find where they belong.
      entry.Comment = {};
    }
    entries_.push_back(std::move(entry));
  }
}

std::vector<TPostComment> TNaverCommentTree::Comments() const {
  // One entry per number: a page that repeats one (the list moved while it was read) adds nothing.
  std::unordered_map<std::string_view, const TNaverComment*> byNo;
  // emplace keeps the first entry of a number. Keys and pointers lead into entries_, which must
  // not change while they are in use.
  for (const auto& entry : entries_) byNo.emplace(entry.No, &entry);
  // The comment a reply stands under: its parent, or the parent's own comment for a reply to a reply.
  const auto topOf = [&byNo](const TNaverComment& Entry) -> const TNaverComment* {
    const TNaverComment* at = &Entry;
    // Reply 3 to reply 2 to comment 1 climbs 3, 2, 1 in two steps. The limit ends a ring of
    // replies naming each other, and a reply naming itself is caught below; both give nullptr.
    for (int step = 0; step < 4 && at->Reply; ++step) {
      const auto parent = byNo.find(at->ParentNo);
      if (parent == byNo.end() || parent->second == at) return nullptr;
      at = parent->second;
    }
    return at->Reply ? nullptr : at;
  };
  std::vector<const TNaverComment*> tops;
  std::unordered_map<const TNaverComment*, std::vector<const TNaverComment*>> repliesOf;
  for (const auto& [no, entry] : byNo) {
    // Left-out entries are skipped here but stay in byNo, so topOf can still climb through them.
    if (entry->LeftOut) continue;
    const TNaverComment* top = entry->Reply ? topOf(*entry) : entry;
    if (top == entry || top == nullptr || top->LeftOut)
      tops.push_back(entry);
    else
      repliesOf[top].push_back(entry);
  }
  // The map has no order of its own, so the sort alone decides the sequence.
  std::sort(tops.begin(), tops.end(), WrittenBefore);
  std::vector<TPostComment> comments;
  comments.reserve(tops.size());
  for (const TNaverComment* top : tops) {
    // A copy, as the tree keeps its entries and can be asked again.
    TPostComment comment = top->Comment;
    if (auto replies = repliesOf.find(top); replies != repliesOf.end()) {
      std::sort(replies->second.begin(), replies->second.end(), WrittenBefore);
      for (const TNaverComment* reply : replies->second) comment.Replies.push_back(reply->Comment);
    }
    comments.push_back(std::move(comment));
  }
  return comments;
}

// Counts replies by the parent they name, left-out ones included, because those did come.
int TNaverCommentTree::MissingReplies() const {
  std::unordered_map<std::string_view, int> came;
  for (const auto& entry : entries_)
    if (entry.Reply) ++came[entry.ParentNo];
  int missing = 0;
  std::unordered_map<std::string_view, bool> counted;
  for (const auto& entry : entries_) {
    // A comment repeated on another page is weighed once, by its first entry.
    if (entry.Reply || !counted.emplace(entry.No, true).second) continue;
    const int got = came.count(entry.No) ? came[entry.No] : 0;
    // With 12 counted and 10 come, 2 are missing. A surplus under one comment is held at 0 so that
    // it cannot hide a gap under another.
    missing += std::max(0, entry.ReplyAllCount - got);
  }
  return missing;
}

}  // namespace tavrin
