// The comments of one post as the site's comment service answers them: pages
// of JSON (or JSONP), newest first, replies either nested in their comment or
// flat beside it, deleted, blinded and secret ones marked by flags. What the
// pages bring is gathered and then put in the order it was written, each reply
// under its comment.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "support/PostComment.h"

namespace tavrin {

// What a comment answer is.
enum class TCommentAnswerKind {
  Comments,    // a page of the list (perhaps empty)
  Closed,      // the post takes no comments: there are none to read
  Refused,     // the service refused the request (a code other than 1000)
  Unreadable,  // no answer of the comment service at all
};

// One entry of the list as the service gave it.
struct TNaverComment {
  std::string No;        // up to 18 digits, kept as text
  std::string ParentNo;  // its own number for a comment
  bool Reply = false;
  int ReplyAllCount = 0;  // replies the service counts under it
  bool LeftOut = false;   // deleted, blinded, or secret without its text
  TPostComment Comment;
};

struct TNaverCommentPage {
  TCommentAnswerKind Kind = TCommentAnswerKind::Unreadable;
  std::string Code;     // the service's code ("1000" for a page)
  std::string Message;  // its message, when it gives one
  int Page = 0;
  int TotalPages = 0;
  std::vector<TNaverComment> Entries;  // nested replies follow their comment
};

// Who the blog is: its owner writes under its id, and a commenter's blog lies
// below the same base.
struct TCommentContext {
  std::string BlogId;
  std::string BlogBase;  // "https://blog.naver.com"
};

// Reads one answer: plain JSON, a JSONP call ("/**/NAME({...});") or either
// after a UTF-8 byte order mark.
TNaverCommentPage ReadNaverCommentPage(std::string_view Answer, const TCommentContext& Context);

// The entries of a post's pages, put together.
class TNaverCommentTree {
public:
  void Add(std::vector<TNaverComment> Entries);
  // The comments oldest first, each with its replies oldest first. A reply to a
  // reply stands under the comment that reply answers; a reply whose comment
  // was left out or never came stands as a comment of its own, so no kept text
  // is lost.
  std::vector<TPostComment> Comments() const;
  int LeftOut() const { return leftOut_; }
  // Replies the service counted under comments that came, beyond those that came.
  int MissingReplies() const;

private:
  std::vector<TNaverComment> entries_;
  int leftOut_ = 0;
};

}  // namespace tavrin
