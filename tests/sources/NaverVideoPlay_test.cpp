// What the site's play information answers turn into: the file chosen, or why
// the video cannot be had; and how each editor's video reaches its marker.
#include "sources/navernow/NaverVideoPlay.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/HtmlDocument.h"
#include "sources/navernow/PlainEditor.h"
#include "sources/navernow/SmartEditorOne.h"
#include "support/VideoMarker.h"

namespace tavrin {
namespace {

// Makes one file entry as the play information gives it. Completeness is the text "true" or
// "false" while isDefault is a real JSON boolean, so the reader meets both forms. The audio rate
// is fixed at 128.
std::string Encoding(int Width, int Height, int Video, int64_t Size, const char* Complete, const std::string& Url,
                     bool Default = false) {
  return "{\"size\":" + std::to_string(Size) + ",\"isDefault\":" + (Default ? "true" : "false") +
         ",\"encodingOption\":{\"id\":\"X\",\"width\":" + std::to_string(Width) + ",\"height\":" + std::to_string(Height) +
         ",\"isEncodingComplete\":\"" + Complete + "\"},\"bitrate\":{\"video\":" + std::to_string(Video) +
         ",\"audio\":128},\"source\":\"" + Url + "\"}";
}

// Wraps the entries in a whole answer. Meta lands inside the "meta" object after other members, so
// it must begin with a comma. Each answer also has an HLS stream, which makes Answer({}) a video
// with streams only, and two captions, one of them without a web address.
std::string Answer(const std::vector<std::string>& Encodings, const std::string& Meta = "") {
  std::string list;
  for (const auto& e : Encodings) list += (list.empty() ? "" : ",") + e;
  return "{\"meta\":{\"subject\":\"제목\",\"cover\":{\"source\":\"https://phinf.pstatic.net/c.jpg\"}" + Meta +
         "},\"videos\":{\"list\":[" + list + "]},\"streams\":[{\"type\":\"HLS\",\"source\":\"https://h/x.m3u8\"}],"
         "\"captions\":{\"list\":[{\"source\":\"https://c/ko.vtt\",\"label\":\"한국어\",\"locale\":\"ko_KR\"},"
         "{\"source\":\"javascript:x\",\"label\":\"x\"}]}}";
}

TEST(NaverVideoPlay, TheBestCompleteFileIsChosen) {
  // The shorter side decides first: 1080x1920 has 1080 and beats 1280x720, even though the latter
  // has the higher bitrate. Equal sides go by bitrate, then by size, so 2500 with 5500 bytes wins
  // over 2500 with 5000. An unfinished file is passed over however large it is, and being the
  // default gives no advantage.
  const struct {
    const char* Label;
    std::string Answer;
    std::string Url;  // of the file chosen
  } cases[] = {
      {"unsorted, the default 480p is not the best, 1080p still encoding",
       Answer({Encoding(640, 360, 600, 3000, "true", "https://v/360.mp4"), Encoding(854, 480, 900, 4000, "true", "https://v/480.mp4", true),
               Encoding(1280, 720, 1500, 6000, "true", "https://v/720.mp4?_lsu_sa_=a&in_out_flag=1"),
               Encoding(1920, 1080, 4000, 9000, "false", "https://v/1080.mp4")}),
       "https://v/720.mp4?_lsu_sa_=a&in_out_flag=1"},
      {"portrait: the shorter side ranks, not the area",
       Answer({Encoding(1080, 1920, 3000, 9000, "true", "https://v/p1080.mp4"), Encoding(1280, 720, 5000, 9900, "true", "https://v/l720.mp4")}),
       "https://v/p1080.mp4"},
      {"the same side: the higher bitrate, then the larger size",
       Answer({Encoding(1280, 720, 1500, 6000, "true", "https://v/a.mp4"), Encoding(1280, 720, 2500, 5000, "true", "https://v/b.mp4"),
               Encoding(1280, 720, 2500, 5500, "true", "https://v/c.mp4")}),
       "https://v/c.mp4"},
      {"a DASH answer: progressive tracks only",
       "\xEF\xBB\xBF\n<?xml version=\"1.0\"?><MPD xmlns=\"urn:mpeg:dash:schema:mpd:2011\"><Period><AdaptationSet>"
       "<Representation id=\"HLS_1080P\" width=\"1920\" height=\"1080\" bandwidth=\"9000000\"><BaseURL>https://v/seg</BaseURL></Representation>"
       "<Representation id=\"PD_720P_01\" width=\"1280\" height=\"720\" bandwidth=\"1500000\"><BaseURL> https://v/pd720.mp4?__gda__=1_ab&amp;in_out_flag=1 </BaseURL></Representation>"
       "<Representation id=\"PD_480P_01\" width=\"854\" height=\"480\" bandwidth=\"900000\"><BaseURL>https://v/pd480.mp4</BaseURL></Representation>"
       "</AdaptationSet></Period></MPD>",
       "https://v/pd720.mp4?__gda__=1_ab&in_out_flag=1"},
  };
  // The DASH case also begins with a byte order mark and a line break, and its address has spaces
  // around it and an "&amp;" inside; the Url must come out trimmed and decoded.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Label);
    const TVideoPlay play = ReadNaverVideoPlay(c.Answer);
    ASSERT_TRUE(play.Playable) << play.Problem;
    EXPECT_EQ(play.File.Url, c.Url);
  }
  // The first answer is read again for the fields beside the file, which are the same in each JSON
  // case.
  const TVideoPlay play = ReadNaverVideoPlay(cases[0].Answer);
  EXPECT_EQ(play.Title, "제목");
  EXPECT_EQ(play.PosterUrl, "https://phinf.pstatic.net/c.jpg");
  ASSERT_EQ(play.Captions.size(), 1u);  // only web addresses
  EXPECT_EQ(play.Captions[0].Locale, "ko_KR");
  // The bitrate is video and audio together: 1500 + 128 = 1628.
  EXPECT_EQ(play.File.Bitrate, 1628);
  EXPECT_EQ(play.File.Width, 1280);
}

// An answer that offers no file has to say why, and the reasons are kept apart: an error named by
// the site, protection, no finished file, or text that is no play information at all.
TEST(NaverVideoPlay, WhatCannotBePlayedSaysWhy) {
  // Expired is true only for ACCESS_DENIED, which tells a stale key from a lasting refusal such as
  // a region block. The protected video is refused even though it lists a complete file.
  const struct {
    const char* Label;
    std::string Answer;
    std::string Problem;
    bool Expired;
  } cases[] = {
      {"an expired key", "{\"errorCode\":\"ACCESS_DENIED\",\"message\":\"호출 정보가 잘못되어 재생할 수 없습니다\"}",
       "재생 정보를 받지 못했습니다 (ACCESS_DENIED: 호출 정보가 잘못되어 재생할 수 없습니다)", true},
      {"a region block", "{\"errorCode\":\"LOCATION_ISSUE\"}", "이 지역에서는 볼 수 없는 동영상 (LOCATION_ISSUE)", false},
      {"DRM", Answer({Encoding(854, 480, 900, 4000, "true", "https://v/480.mp4")}, ",\"provider\":{\"name\":\"drm\"}"),
       "DRM 으로 보호된 동영상 (미리보기만 됩니다)", false},
      {"streams only", Answer({}), "내려받을 수 있는 mp4 파일이 없는 동영상 (스트림만 있음)", false},
      {"every file still encoding", Answer({Encoding(854, 480, 900, 4000, "false", "https://v/480.mp4")}),
       "내려받을 수 있는 mp4 파일이 없는 동영상 (스트림만 있음)", false},
      {"no file address a client may fetch", Answer({Encoding(854, 480, 900, 4000, "true", "file:///etc/passwd")}),
       "내려받을 수 있는 mp4 파일이 없는 동영상 (스트림만 있음)", false},
      {"an error page", "<html>점검 중</html>", "알아볼 수 없는 재생 정보", false},
      {"a cut-off MPD", "<MPD><Period>", "알아볼 수 없는 재생 정보", false},
      {"nothing", "", "알아볼 수 없는 재생 정보", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Label);
    const TVideoPlay play = ReadNaverVideoPlay(c.Answer);
    EXPECT_FALSE(play.Playable);
    // A file that is still encoding and one whose address is not a web address give the same text
    // as an empty list, since neither leaves anything to download.
    EXPECT_EQ(play.Problem, c.Problem);
    EXPECT_EQ(play.Expired, c.Expired);
  }
}

// Each editor's video goes to the context as its id and key, and its marker
// stands where it played; an id or key that could change the request it goes
// into is no video: its link stays as without videos.
TEST(NaverVideoPlay, EditorsHandTheirVideosToTheContext) {
  // Runs one editor over a body and returns its Html, while the videos it hands over gather in
  // Videos. One chooses between SmartEditorOne and the plain editor.
  const auto read = [](const std::string& Body, bool One, std::vector<TSourceVideo>& Videos) {
    TEditorContext context;
    context.PostUrl = "https://blog.naver.com/me/100";
    context.SiteBase = "https://blog.naver.com";
    context.OnSiteVideo = [&Videos](TSourceVideo Video) {
      Videos.push_back(std::move(Video));
      // The marker carries the index of the video just stored, so the first one gets 0; that is
      // why the list is cleared between the readings below.
      return VideoMarker(Videos.size() - 1);
    };
    const THtmlDocument document("<div id=\"body\">" + Body + "</div>");
    // The editors take a node and not text, so the body is wrapped in a div with an id and found
    // again by it.
    const THtmlNode body = document.Root().Find([](const THtmlNode& N) { return N.Attr("id") == "body"; });
    return One ? SmartEditorOneHtml(body, context) : PlainEditorHtml(body, context);
  };
  // The module data comes twice, with different keys: V12old in data-module and V12new in
  // data-module-v2. The title stands only in the older one, so both have to be read.
  const std::string one =
      R"(<div class="se-component se-video"><div class="se-module se-module-video"></div><script class="__se_module_data" data-module='{"type":"v2_video","data":{"videoType":"player","vid":"AB12","inkey":"V12old","mediaMeta":{"title":"바다"}}}' data-module-v2='{"type":"v2_video","data":{"videoType":"player","vid":"AB12","inkey":"V12new"}}'></script></div>)";
  std::vector<TSourceVideo> videos;
  EXPECT_EQ(read(one, true, videos), VideoMarker(0));
  ASSERT_EQ(videos.size(), 1u);
  EXPECT_EQ(videos[0].VideoId, "AB12");
  // The newer module data wins where both have a key.
  EXPECT_EQ(videos[0].Key, "V12new");
  // The link kept for the case that the video cannot be had leads to the post, and takes its text
  // from the title.
  EXPECT_EQ(videos[0].LinkHtml, "<p><a href=\"https://blog.naver.com/me/100\">[동영상] 바다</a></p>");

  videos.clear();
  // Here id and key are parameters of the player's address, which has to be freed of its "&amp;"
  // before it can be taken apart; the extra x=1 must not end up in the key.
  const std::string two =
      R"(<span class="_naverVideo"><iframe title="옛" src="https://serviceapi.rmcnmv.naver.com/flash/outKeyPlayer.nhn?vid=CD34&amp;outKey=V12out&amp;x=1"></iframe></span>)";
  EXPECT_EQ(read(two, false, videos), VideoMarker(0));
  ASSERT_EQ(videos.size(), 1u);
  EXPECT_EQ(videos[0].Key, "V12out");

  videos.clear();
  // The id decodes to "../../admin", which would change the path of a request it was put into. The
  // key is a good one, so the id alone has to be enough for the refusal.
  const std::string hostile =
      R"(<span class="_naverVideo"><iframe title="옛" src="https://serviceapi.rmcnmv.naver.com/flash/outKeyPlayer.nhn?vid=..%2F..%2Fadmin&amp;outKey=V12out"></iframe></span>)";
  const std::string html = read(hostile, false, videos);
  EXPECT_TRUE(videos.empty());
  // The byte FF cannot occur in UTF-8 text, so it serves here as the sign of a marker; a marker
  // without a stored video behind it would point at nothing.
  EXPECT_EQ(html.find('\xFF'), std::string::npos);
  EXPECT_NE(html.find("[동영상] 옛</a>"), std::string::npos) << html;
}

}  // namespace
}  // namespace tavrin
