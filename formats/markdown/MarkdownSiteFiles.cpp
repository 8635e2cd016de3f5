#include "formats/markdown/MarkdownSiteFiles.h"

#include "formats/markdown/MarkdownFrontMatter.h"
#include "support/FormatText.h"

namespace tavrin {

namespace {

// TOML's basic strings escape as YAML's double-quoted ones for what we write.
constexpr std::string_view HugoConfigText = R"(# Hugo 설정의 예입니다. hugo.toml 로 이름을 바꾸고 baseURL 과 테마를 정하세요.
baseURL = "https://example.org/"
languageCode = "ko-kr"
title = %s
# 한글 글의 요약과 글자 수를 단어가 아닌 글자로 셉니다.
hasCJKLanguage = true

[taxonomies]
  category = "categories"
  tag = "tags"

[permalinks]
  posts = "/posts/:slug/"

[markup.goldmark.renderer]
  # Markdown 으로 옮기지 못한 부분(칸을 합친 표, 한글 앞뒤의 굵은 글씨 등)은
  # HTML 로 남아 있습니다. Hugo 는 기본으로 글 속의 HTML 을 보여 주지 않고
  # "raw HTML omitted" 로 바꾸므로, 그 부분까지 보이려면 true 로 둡니다.
  # 글은 모두 블로그의 것이고 스크립트는 백업할 때 지웠습니다.
  unsafe = true
)";

constexpr std::string_view JekyllConfigText = R"(# Jekyll 설정의 예입니다. _config.yml 로 이름을 바꾸고 url 과 테마를 정하세요.
title: %s
description: %s
lang: ko-KR
timezone: Asia/Seoul
url: "https://example.org"
permalink: /posts/:title/
# 글은 CommonMark 로 썼습니다 (Debian: ruby-jekyll-commonmark).
markdown: CommonMark
plugins:
  - jekyll-commonmark
commonmark:
  # Markdown 으로 옮기지 못한 부분(칸을 합친 표 등)은 HTML 로 남아 있어,
  # 그것까지 보이려면 UNSAFE 가 필요합니다.
  options: ["UNSAFE"]
  extensions: ["strikethrough", "table"]
exclude:
  - README.txt
  - _config.yml.example
)";

constexpr std::string_view HugoReadmeText = R"(이 폴더는 블로그를 Hugo 사이트로 옮기기 위한 Markdown 백업입니다.

  content/posts/날짜-글번호/index.md   글 하나 (페이지 번들), 그림은 같은 폴더에 1.jpg, 2.png ...
                                     네이버 동영상은 video-1.mp4 (표지 video-1.jpg, 자막 video-1-1.vtt)
  hugo.toml.example                  설정의 예
  redirects.csv                      글마다 원래 주소와 새 주소 (주소 옮기기나 "이사했습니다" 글에)

쓰는 법:
  1. hugo new site 내사이트  로 사이트를 만들고 테마를 고릅니다.
  2. 이 폴더의 content/posts 를 사이트의 content/posts 로 복사합니다.
  3. hugo.toml.example 을 참고해 hugo.toml 을 고칩니다.
  4. hugo server  로 확인하고  hugo  로 public/ 에 사이트를 만듭니다.

글마다 머리말에 제목, 날짜(한국 시간), 주소(slug), 카테고리, 태그, 원래 주소(original_url)가 있습니다.
받지 못한 그림은 원래 주소를 그대로 가리킵니다.
)";

constexpr std::string_view JekyllReadmeText = R"(이 폴더는 블로그를 Jekyll 사이트로 옮기기 위한 Markdown 백업입니다.

  _posts/날짜-글번호.md               글 하나
  assets/posts/글번호/1.jpg ...       글의 그림 (Jekyll 은 _posts 안의 파일을 내보내지 않습니다)
                                     네이버 동영상은 video-1.mp4 (표지 video-1.jpg, 자막 video-1-1.vtt)
  _config.yml.example                설정의 예
  redirects.csv                      글마다 원래 주소와 새 주소 (주소 옮기기나 "이사했습니다" 글에)

쓰는 법:
  1. jekyll new 내사이트  로 사이트를 만들거나 있는 사이트를 씁니다.
  2. 이 폴더의 _posts 와 assets 를 사이트에 복사합니다.
  3. _config.yml.example 을 참고해 _config.yml 을 고칩니다 (layout: post 를 쓰는 테마가 필요합니다).
  4. jekyll serve  로 확인하고  jekyll build  로 _site/ 에 사이트를 만듭니다.

글마다 머리말에 제목, 날짜(한국 시간), 주소(slug), 카테고리, 태그, 원래 주소(original_url)가 있고,
render_with_liquid: false 로 글 속의 {% ... %} 가 그대로 보입니다.
받지 못한 그림은 원래 주소를 그대로 가리킵니다.
)";

}  // namespace

std::string_view SiteConfigFileName(TMarkdownFlavour Flavour) {
  return Flavour == TMarkdownFlavour::Hugo ? "hugo.toml.example" : "_config.yml.example";
}

std::string SiteConfigExample(TMarkdownFlavour Flavour, std::string_view BlogTitle, std::string_view BlogDescription) {
  if (Flavour == TMarkdownFlavour::Hugo) return FormatText(HugoConfigText, {YamlQuoted(BlogTitle)});
  return FormatText(JekyllConfigText, {YamlQuoted(BlogTitle), YamlQuoted(BlogDescription)});
}

std::string MarkdownReadme(TMarkdownFlavour Flavour) {
  return std::string(Flavour == TMarkdownFlavour::Hugo ? HugoReadmeText : JekyllReadmeText);
}

}  // namespace tavrin
