/*
 * Builds a fixed blog in memory as data for the site's request handlers. Each post pairs body
 * markup with its own list of pictures, tied by position: a picture number in the body is an index
 * into that post's list. Posts stand newest first and older ones are appended at the end, because
 * the site lists them in the order they are stored. Add posts before the blog is handed to the
 * site, whose indexes point into it.
 */
#include "testsites/NaverNowSample.h"

#include <string>

#include "testsites/NaverNowMarkup.h"
#include "testsites/PictureFiles.h"
#include "testsites/SampleBlog.h"

namespace tavrin::testsites {

NowBlog MakeNaverNowSampleBlog() {
  namespace m = markup;
  NowBlog blog;
  blog.BlogId = std::string(SampleBlogId);
  blog.Title = "타브린 견본 블로그";
  // Category 3 names 2 as its parent, so the post filed under 3 also appears in the list of
  // category 2.
  blog.Categories = {{1, "일상", 0, false}, {2, "여행", 0, false}, {3, "제주", 2, false}, {4, "", 0, true},
                     {5, "요리", 0, false}};
  // One small JPEG shared by several posts as the reduced copy, which the picture server sends
  // when an address carries a query.
  const std::string blurred = MakeJpeg(80, 60);

  NowPost recent{"223400000006", "오늘 다녀온 바다", 3, "2시간 전", "2시간 전", NowEditor::One, "", {"바다", "제주"}, {}};
  recent.Body = m::OneText({"아침 일찍 <b>협재 해변</b>에 다녀왔습니다.", "", "물빛이 정말 고왔어요."}) +
                m::OneImage(0, "협재 해변") + m::OneImageStrip({1, 2}) + m::OneSticker(3) +
                m::OneQuotation("바다는 언제나 옳다", "여행자");
  // The order must match the body above: entry 0 is the captioned picture, 1 and 2 the strip, 3
  // the sticker. An entry put in between would shift the later numbers.
  recent.Pictures = {{"postfiles", "/MjAyNjEyMjFf/beach.jpg", MakeJpeg(1280, 960, 20000), blurred},
                     {"postfiles", "/MjAyNjEyMjFf/left.png", MakePng(400, 300), blurred},
                     {"postfiles", "/MjAyNjEyMjFf/right.png", MakePng(400, 300), blurred},
                     {"storep-phinf", "/ogq_58c5/original_7.gif", MakeGif(185, 160), MakeGif(50, 50)}};

  NowPost recipe{"223400000005", "김치찌개 끓이는 법", 5, "2025. 11. 2.", "2025. 11. 2. 19:40", NowEditor::One, "",
                 {"요리", "김치찌개"}, {}};
  recipe.Body = m::OneSectionTitle("재료") + m::OneList({"김치 2컵", "돼지고기 200g", "두부 반 모"}) +
                m::OneSectionTitle("순서") + m::OneText({"돼지고기를 먼저 볶고, 김치를 넣어 함께 볶습니다."}) +
                m::OneTable({{"단계", "시간"}, {"볶기", "5분"}, {"끓이기", "15분"}}) +
                m::OneLinkCard("https://recipe.example/kimchi", "김치찌개 더 보기", "집에서 끓이는 김치찌개", 0) +
                m::OneVideo("김치찌개 영상");
  recipe.Pictures = {{"dthumb-phinf", "/thumb/kimchi.jpg", MakeJpeg(500, 300), MakeJpeg(50, 30)}};

  NowPost code{"223400000004", "블로그 백업 스크립트", 1, "2024. 6. 15.", "2024. 6. 15. 22:10", NowEditor::One, "",
               {"코드"}, {}};
  code.Body = m::OneText({"간단한 스크립트입니다."}) +
              m::OneCode("for f in *.xml; do\n  echo \"$f\"\ndone") + m::OneLine() +
              m::OneFile("백업 안내", ".pdf", "https://blogattach.example/guide.pdf") +
              m::OneFormulaOfLines({"|x| \\le 1", "a_{n+1} = a_n * 2"}, 0);
  // The formula's ready picture, on the site's file host.
  code.Pictures = {{"blogfiles", "/MjAyNDA2MTVf/image.png", MakePng(300, 60), ""}};

  NowPost three{"223400000003", "스마트에디터 3으로 쓴 글", 2, "2017. 8. 9.", "2017. 8. 9. 11:00", NowEditor::Three,
                "", {"여행"}, {}};
  three.Body = m::ThreeText({"오래전 <i>여행</i> 기록입니다."}) + m::ThreeImage(0) + m::ThreeQuotation("그때가 좋았지");
  three.Pictures = {{"postfiles", "/20170809_1/old_trip.jpg", MakeJpeg(966, 644), blurred}};

  // Its page shows its body to the owner's login only.
  NowPost hidden{"223400000002", "나만 보는 글", 1, "2015. 3. 1.", "2015. 3. 1. 22:10", NowEditor::One,
                 m::OneText({"나만 보는 일기입니다."}), {}, {}};
  // Visitors get a notice in place of the body; a logged-in request gets the body.
  hidden.Access = NowAccess::Private;

  NowPost two{"223400000001", "처음 쓴 글", 1, "2010. 1. 2.", "2010. 1. 2. 9:05", NowEditor::Two, "", {"인사"}, {}};
  two.Body = "<p>블로그를 <span style=\"font-weight:bold\">시작</span>합니다.</p>\n<p><img src=\"{{0}}?type=w2\"></p>";
  // There is no reduced copy here, so the body's address with its query gets a 404 and the bare
  // address gets the GIF.
  two.Pictures = {{"blogfiles", "/20100102_1/hello.gif", MakeGif(120, 80, false), ""}};

  blog.Posts = {recent, recipe, code, three, hidden, two};
  // The recipe's video: small files, listed as the site lists them (unsorted, 480p the default).
  NowVideo kimchi{"0D1F3A9C5E7B", "V1284ab", "김치찌개 영상",
                  {{854, 480, 900, 36000, true, true}, {1280, 720, 1500, 60000}, {640, 360, 600, 24000},
                   {1920, 1080, 2500, 100000}}};
  blog.Videos = {kimchi};
  return blog;
}

void AddOlderPosts(NowBlog& Blog, int Count) {
  namespace m = markup;
  for (int i = 0; i < Count; ++i) {
    // One a day going back from the last day of 2009, before the oldest sample post.
    const int year = 2009 - i / 336;
    // Every month has 28 days here, so a year takes 336 posts. Post 0 is dated 2009. 12. 28., post
    // 28 is 2009. 11. 28., post 335 is 2009. 1. 1. and post 336 is 2008. 12. 28.
    const std::string date = std::to_string(year) + ". " + std::to_string(12 - i / 28 % 12) + ". " +
                             std::to_string(28 - i % 28) + ".";
    const std::string n = std::to_string(i + 1);
    // Numbers fall as the posts get older: with Count 3 they end in 3, 2, 1. Each call starts from
    // the same base, so call it once per blog, or numbers repeat and a lookup finds the first
    // holder.
    NowPost post{std::to_string(223300000000LL + Count - i), "지난 일기 " + n, 1, date, date + " 21:00", NowEditor::One,
                 m::OneText({"오늘의 일기 " + n + "번째 글입니다.", "", "짧게 적어 둡니다."}), {"일기"}, {}};
    Blog.Posts.push_back(std::move(post));
  }
}

}  // namespace tavrin::testsites
