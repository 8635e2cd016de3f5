/*
 * Builds one fixed blog in two flavours that share post texts, tags and picture bytes but differ
 * in ids, date format and picture paths. Posts and pictures stand in two parallel tables, which
 * the last loop joins row by row. Picture paths depend on a running number, so the order of the
 * picture table matters as well.
 */
#include "testsites/SampleBlog.h"

#include <string>

#include "testsites/PictureFiles.h"

namespace tavrin::testsites {

namespace {

// One row of the post table. The year is not kept here, because the date text below always uses
// 2008.
struct SamplePost {
  const char* Title;
  const char* CategoryId;
  int Month, Day;
  const char* Body;
  std::vector<std::string> Tags;
};

}  // namespace

BlogDescription MakeSampleBlog(SampleFlavour Flavour) {
  const bool naver = Flavour == SampleFlavour::Naver;
  BlogDescription blog;
  blog.BlogId = std::string(SampleBlogId);
  blog.DaumKey = "0TaVr";
  blog.Title = "타브린 예제 블로그";
  blog.PostsPerPage = 10;
  blog.Categories = {
      {"1", "일상", naver ? "일상<span class=\"new\">N</span>" : "일상 <span class=\"cnt\">(5)</span>"},
      {"2", "여행", ""},
      {"3", "요리 레시피", ""},
  };

  // Newest first. Row n takes row n of the pictures table below, and the number in "{{picture N}}"
  // counts from 0 within that row. A new post therefore needs its own pictures row at the same
  // place, empty if it has none.
  const SamplePost posts[] = {
      {"봄맞이 대청소", "1", 4, 2, "<p>창문을 모두 열고 대청소를 했습니다.</p>\n<p>{{picture 0}}</p>", {"청소", "봄"}},
      {"제주도 여행 (3일차) - 우도", "2", 3, 30, "<p>우도 땅콩 아이스크림!</p>\n{{picture 0}}\n{{picture 1}}", {"제주", "우도", "여행"}},
      {"제주도 여행 (2일차) - 성산", "2", 3, 29, "<p>성산 일출봉에 올랐습니다.</p>\n{{picture 0}}", {"제주", "일출"}},
      {"제주도 여행 (1일차)", "2", 3, 28, "<p>비행기에서 본 구름.</p>\n{{picture 0}}<p>사진 한 장은 서버가 잠시 바빴습니다.</p>", {"제주"}},
      {"김치찌개 끓이는 법 100% 성공", "3", 3, 25,
       "<p>재료: 김치 1/4포기, 돼지고기 200g, 두부 반 모</p>\n<ol>\n<li>고기를 볶는다</li>\n<li>김치를 넣는다</li>\n</ol>\n{{picture 0}}",
       {"요리", "김치찌개"}},
      {"\"맛있는\" 계란말이 & 간단 반찬", "3", 3, 20, "<p>계란 3개, 소금 약간.</p>\n{{picture 0}}{{picture 1}}", {"요리", "반찬"}},
      {"읽은 책 정리", "1", 3, 15, "<p>이번 달에 읽은 책 세 권.</p>\n<p>사진은 다른 사이트에 있습니다: {{picture 0}}</p>", {"책"}},
      {"비공개로 돌린 글", "1", 3, 12, "", {}},
      {"새 카메라", "1", 3, 10, "<p>드디어 새 카메라를 샀습니다.</p>\n{{picture 0}}\n{{picture 1}}\n{{picture 2}}", {"카메라", "사진"}},
      {"부산 당일치기", "2", 3, 5, "<p>KTX 타고 부산.</p>\n{{picture 0}}", {"부산", "여행"}},
      {"떡볶이 (매운맛 +1)", "3", 3, 2, "<p>고추장 2큰술, 설탕 1큰술.</p>", {"요리"}},
      {"블로그를 시작합니다", "1", 3, 1, "<p>안녕하세요. 첫 글입니다.</p>\n<p>앞으로 잘 부탁드립니다.</p>", {"인사"}},
  };

  // Braced lists are evaluated from left to right, so window.jpg gets number 1 and busan.jpg 12. A
  // picture inserted between them shifts the numbers, and so the paths, of those after it.
  int pictureNo = 0;
  auto site = [&](std::string Name, std::string Data, PictureAnswer Answer = PictureAnswer::Always200,
                  std::string Attributes = "width=\"500\"") {
    ++pictureNo;
    BlogPicture picture{PicturePlace::Site, "", std::move(Data), Answer, std::move(Attributes)};
    // The number spreads pictures over the path forms. For Naver, 1 gives
    // "/blogfiles2/20080315_1/..." and 4 gives "/blogimgs/sample/..."; for Daum, even numbers go
    // below /image and odd ones through download.blog.
    if (naver)
      picture.Path = pictureNo % 4 == 0 ? "/blogimgs/sample/" + Name
                                        : "/blogfiles" + std::to_string(pictureNo % 3 + 1) + "/20080315_" +
                                              std::to_string(pictureNo) + "/tavrin_sample/" + Name;
    else
      picture.Path = pictureNo % 2 == 0 ? "/image/2008/03/" + std::to_string(pictureNo) + "/" + Name
                                        : "/upload_control/download.blog?fhandle=MEk4NkBmczE" +
                                              std::to_string(pictureNo) + "&filename=" + Name;
    return picture;
  };
  // The cover picture is built without site(), so it takes no number and keeps the same path in
  // both flavours.
  const std::vector<std::vector<BlogPicture>> pictures = {
      {site("window.jpg", MakeJpeg(640, 480, 24000))},
      {site("udo_icecream.JPG", MakeJpeg(480, 640, 30000)), site("udo_map.png", MakePng(200, 150))},
      {site("sunrise.gif", MakeGif(320, 240, true, 12000))},
      {site("cloud.png", MakePng(300, 200), PictureAnswer::Once500Then200)},
      {site("kimchi.jpg", MakeJpeg(800, 600, 40000), PictureAnswer::Always200, "width=\"500\" onclick=\"popview(this)\"")},
      {site("egg.gif", MakeGif(100, 80, false)), site("side.bmp", MakeBmp(40, 30))},
      {BlogPicture{PicturePlace::Foreign, "/books/cover.jpg", MakeJpeg(120, 160), PictureAnswer::Always200,
                   "alt=\"책 표지\""}},
      {},
      {site("camera.jpg", MakeJpeg(1024, 768, 60000)), site("lost.jpg", MakeJpeg(10, 10), PictureAnswer::Always404),
       site("lens.png", MakePng(64, 64))},
      {site("busan.jpg", MakeJpeg(640, 360, 20000))},
      {},
      {},
  };

  int id = 0;
  for (const auto& sample : posts) {
    BlogPost post;
    // Ids rise down the table, so the newest post has the lowest: 120050613001 or 1001. The Naver
    // base does not fit in 32 bits, so the sum is made in a wider type.
    post.Id = naver ? std::to_string(120050613000 + ++id) : std::to_string(1000 + ++id);
    post.Title = sample.Title;
    post.CategoryId = sample.CategoryId;
    const std::string month = (sample.Month < 10 ? "0" : "") + std::to_string(sample.Month);
    const std::string day = (sample.Day < 10 ? "0" : "") + std::to_string(sample.Day);
    // The first row gives "2008/04/02" or "2008.04.02 10:20".
    post.DateText = naver ? "2008/" + month + "/" + day : "2008." + month + "." + day + " 10:20";
    post.Body = sample.Body;
    post.Tags = sample.Tags;
    // id was already raised for this post, so its row is id - 1.
    post.Pictures = pictures[static_cast<size_t>(id - 1)];
    // Only the eighth post has an empty body and so counts as having none.
    post.HasBody = *sample.Body != '\0';
    // This picks the fifth and tenth posts, in the Naver flavour only.
    if (naver && id % 5 == 0) post.NaverPostViewDiv = true;
    blog.Posts.push_back(std::move(post));
  }
  return blog;
}

}  // namespace tavrin::testsites
