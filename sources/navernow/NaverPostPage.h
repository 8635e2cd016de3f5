// What a today's-Naver post page (PostView) holds: which editor wrote it, its
// header (title, category, date) and its body as clean HTML; or that the page
// is a private post's notice or no post at all.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "sources/navernow/EditorContext.h"

namespace tavrin {

enum class TPostPageKind { Post, Private, NoPost };
enum class TEditorKind { None, SmartEditor2, SmartEditor3, SmartEditorOne };

struct TNaverPostPage {
  TPostPageKind Kind = TPostPageKind::NoPost;
  TEditorKind Editor = TEditorKind::None;
  std::string Title;         // plain text
  std::string CategoryName;  // plain text, empty when the page shows none
  std::string CategoryNo;    // from the category link, empty when none
  std::string DateText;      // as the page shows it
  // The moment the post's property block names (its addDate, in milliseconds),
  // to the second; 0 when the page holds none.
  int64_t AddedUnixSeconds = 0;
  std::string Html;          // the clean body
};

TNaverPostPage ReadNaverPostPage(std::string_view Page, const TEditorContext& Context);

// What a PostView answer is, by the editor's body element itself or the
// private notice's visible text: every page's scripts name the editors'
// classes, so no text of the page proves a post is there.
TPostPageKind NaverPostPageKind(std::string_view Page);

}  // namespace tavrin
