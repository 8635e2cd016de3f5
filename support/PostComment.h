// A reader's comment on a post, as every output writes it: who wrote it, when,
// its text, and the replies written under it (one level deep, as the sites and
// the importers know them).
#pragma once

#include <string>
#include <vector>

#include "support/PostTime.h"

namespace tavrin {

struct TPostComment {
  std::string Author;     // the name the page shows
  std::string AuthorUrl;  // the author's own blog or home page (http or https); empty for none
  TPostTime Written;      // to the second
  // The text as a safe HTML fragment (support/CommentText.h): escaped text and
  // <br> for its line breaks, nothing else.
  std::string Content;
  bool ByOwner = false;  // written by the blog's owner
  bool Secret = false;   // a secret comment: only the owner and its writer may see it
  std::vector<TPostComment> Replies = {};  // oldest first; replies carry none of their own
};

}  // namespace tavrin
