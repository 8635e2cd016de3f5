// A post page read whole: which editor wrote it, its header, its body; or
// that it is no post.
#include "sources/navernow/NaverPostPage.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/helpers/EditorMarkup.h"

namespace tavrin {
namespace {

using namespace test;

// Guards against a reader that goes one call deeper for each element, which would run out of stack
// on such a page.
TEST(NaverPostPage, APageNestedBeyondReasonKeepsItsTextAndPictures) {
  std::string page = "<html><body><div class=\"se-main-container\">";
  // Opens 200,000 elements and closes none of them, so the reader also has to cope with a missing
  // end for each.
  for (int i = 0; i < 100000; ++i) page += "<span><font>";
  page += "첫 줄<br>둘째 <b>줄</b><img src=\"https://postfiles.pstatic.net/d.png?type=w80_blur\" class=\"x\"></div>";
  const TNaverPostPage post = ReadNaverPostPage(page, EditorContext());
  EXPECT_EQ(post.Kind, TPostPageKind::Post);
  // At this depth the content is kept in a simpler form: text, line breaks and the picture stay,
  // the bold markup goes. The picture's address loses its "?type=w80_blur", which asks for a small
  // blurred version.
  EXPECT_EQ(post.Html, "첫 줄<br>둘째 줄<img src=\"https://postfiles.pstatic.net/d.png\"><br>");
}

// Kind and what follows it are the expected results. Date is the text as the page shows it, since
// the page reader does not turn it into a time, and the strings are empty where the page has
// nothing to give.
struct PageCase {
  const char* Label;
  std::string Page;
  TPostPageKind Kind;
  TEditorKind Editor;
  std::string Title, Category, CategoryNo, Date, Html;
};

// The title is looked for in the editor's own header first; without one it comes from og:title or
// the window title. The category number is the link's categoryNo and not its parentCategoryNo, so
// the first case gives 12 and not 3.
TEST(NaverPostPage, RecognisesEachEditorAndWhatIsNoPost) {
  // Most cases share this window title. Its " : 네이버 블로그" ending must be cut off, which leaves "창
  // 제목" where the page has no title of its own. A page that is private or no post must give no
  // title although this one is there.
  const std::string head = "<html><head><title>창 제목 : 네이버 블로그</title></head><body>";
  // The mobile view keeps its date outside the editor's markup, and for editor 2 wraps the body in
  // one styled div that must not reach the Html. The cases with scripts show that class names and
  // the private notice count only as real elements and visible text.
  const PageCase cases[] = {
      {"editor one",
       head + R"~(<div class="se-component se-documentTitle"><div class="blog2_series"><a href="/PostList.naver?blogId=me&amp;categoryNo=12&amp;parentCategoryNo=3">여행</a></div><div class="se-title-text"><span>제목&amp;</span></div><span class="se_publishDate">2022. 7. 18. 2:32</span></div><div class="se-main-container"><div class="se-component se-text"><p>a</p></div></div>)~",
       TPostPageKind::Post, TEditorKind::SmartEditorOne, "제목&", "여행", "12", "2022. 7. 18. 2:32", "<p>a</p>"},
      {"editor 3, title from the page's og:title",
       R"~(<html><head><meta property="og:title" content=" 세 번째 "></head><body><div class="se_doc_viewer"><div class="se_component_wrap sect_dsc"><div class="se_component se_paragraph"><p class="se_textarea">b</p></div></div></div>)~",
       TPostPageKind::Post, TEditorKind::SmartEditor3, "세 번째", "", "", "", "<p>b</p>"},
      {"editor 2 by its post-view",
       head + R"~(<div class="htitle"><span class="itemSubjectBoldfont">옛 제목</span></div><p class="_postAddDate">2012. 3. 15. 10:20</p><div class="post-view">c</div>)~",
       TPostPageKind::Post, TEditorKind::SmartEditor2, "옛 제목", "", "", "2012. 3. 15. 10:20", "c"},
      {"editor 2 by its area, title from the window title",
       head + R"~(<div id="postViewArea"><p>d</p></div>)~", TPostPageKind::Post, TEditorKind::SmartEditor2, "창 제목", "",
       "", "", "<p>d</p>"},
      {"a private post", head + "<div class=\"error_content\"><p>비공개 글 입니다.</p><a href=\"#\">로그인</a></div>",
       TPostPageKind::Private, TEditorKind::None, "", "", "", "", ""},
      {"a page of no known editor", head + "<div id=\"content\">글이 없습니다</div>", TPostPageKind::NoPost,
       TEditorKind::None, "", "", "", "", ""},
      {"an empty answer", "", TPostPageKind::NoPost, TEditorKind::None, "", "", "", "", ""},
      {"the mobile view of editor one: date and category of its own header",
       head + R"~(<p class="blog_date"> 2024. 6. 9. 14:05 </p><div class="post_ct" id="viewTypeSelector"><div class="se-viewer"><div class="se-component se-documentTitle"><div class="blog_category"><a href="/PostList.naver?blogId=me&categoryNo=41&logCode=0#postlist_block">- 연습</a></div><div class="se-title-text"><span>모바일 제목</span></div></div><div class="se-main-container"><div class="se-component se-text"><p>e</p></div></div></div></div>)~",
       TPostPageKind::Post, TEditorKind::SmartEditorOne, "모바일 제목", "- 연습", "41", "2024. 6. 9. 14:05", "<p>e</p>"},
      {"the mobile view of editor 2: its body in one wrapper, its date line of its own",
       head + R"~(<p class="se_date">2019. 2. 3. 8:41<span class="txt"></span></p><div class="post_ct  " id="viewTypeSelector"> <div style="font-size:12pt;"><p>f <span class="_img _inl fx" thumburl="https://mblogthumb-phinf.pstatic.net/a/b.png?type="></span></p></div> </div>)~",
       TPostPageKind::Post, TEditorKind::SmartEditor2, "창 제목", "", "", "2019. 2. 3. 8:41",
       R"~(<p>f <img src="https://mblogthumb-phinf.pstatic.net/a/b.png"></p>)~"},
      {"the editors' classes named only by a script prove nothing",
       head + R"~(<script>watchPictures(".se-main-container, .__se_component_area"); var kinds = "se_doc_viewer post-view postViewArea post_ct";</script><div class="se_doc_viewer_x">g</div>)~",
       TPostPageKind::NoPost, TEditorKind::None, "", "", "", "", ""},
      {"nor does a script's private notice", head + "<script>var notice = '비공개 글입니다';</script><p>h</p>",
       TPostPageKind::NoPost, TEditorKind::None, "", "", "", "", ""},
      {"the mobile view's private notice", head + "<div class=\"error_content\"><p>비공개 글입니다.</p></div>",
       TPostPageKind::Private, TEditorKind::None, "", "", "", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Label);
    // The context supplies what the editors need beyond the page itself; a fresh one for each case
    // keeps one page's reading from touching the next.
    const TNaverPostPage page = ReadNaverPostPage(c.Page, EditorContext());
    EXPECT_EQ(page.Kind, c.Kind);
    // The fetch's judge and the reader recognise a post page by the same rule.
    EXPECT_EQ(NaverPostPageKind(c.Page), c.Kind);
    // The editor is checked apart from Kind, because a post read by the wrong editor's rules could
    // still come out as a post.
    EXPECT_EQ(page.Editor, c.Editor);
    EXPECT_EQ(page.Title, c.Title);
    EXPECT_EQ(page.CategoryName, c.Category);
    EXPECT_EQ(page.CategoryNo, c.CategoryNo);
    EXPECT_EQ(page.DateText, c.Date);
    EXPECT_EQ(page.Html, c.Html);
  }
}

}  // namespace
}  // namespace tavrin
