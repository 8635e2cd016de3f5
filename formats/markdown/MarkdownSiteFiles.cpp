/*
 * Builds in memory the texts that stand beside the posts and hands them back as path and text
 * pairs; nothing is written to disk here. SiteFiles picks one generator's compiled-in files, moves
 * their paths below the export folder and fills in the settings file's placeholders.
 * JekyllHomePages works out the list pages from the number of posts alone. The functions share no
 * changing state, so they can be called in any order.
 */
#include "formats/markdown/MarkdownSiteFiles.h"

#include "formats/markdown/MarkdownFrontMatter.h"
#include "support/ReplaceAll.h"

namespace tavrin {

namespace {

constexpr std::string_view HugoReadmeText = R"(이 폴더는 블로그를 옮긴 Hugo 사이트입니다. Tavrin 의 레이아웃이 들어 있어 테마 없이 만들어집니다.

  content/posts/날짜-글번호/index.md   글 하나 (페이지 번들), 그림은 같은 폴더에 1.jpg, 2.png ...
  hugo.toml                          설정 (사이트 제목, 주소)
  layouts/, static/style.css         Tavrin 의 레이아웃과 모양

만들기:   이 폴더에서  hugo          사이트가 public/ 에 생깁니다.
미리보기: 이 폴더에서  hugo server   http://localhost:1313/ 을 엽니다.
올리기:   public/ 을 GitHub Pages, Netlify 나 아무 웹서버에 올립니다 (hugo.toml 의 baseURL 을 그 주소로).

테마를 쓰려면 themes/ 에 넣고 hugo.toml 에 theme = "이름" 을 적은 뒤 layouts/ 를 지웁니다.
고치거나 더한 파일은 다음 백업이 지우거나 덮어쓰지 않습니다 (Tavrin 이 쓴 파일의 목록: .tavrin-files).
받지 못한 그림은 원래 주소를 그대로 가리킵니다.
)";

constexpr std::string_view JekyllReadmeText = R"(이 폴더는 블로그를 옮긴 Jekyll 사이트입니다. Tavrin 의 레이아웃이 들어 있어 테마 없이 만들어집니다.

  _posts/날짜-글번호.md               글 하나
  assets/posts/글번호/1.jpg ...       글의 그림 (Jekyll 은 _posts 안의 파일을 내보내지 않습니다)
  _config.yml                        설정 (사이트 제목, 주소)
  _layouts/, _includes/, style.css   Tavrin 의 레이아웃과 모양

만들기:   이 폴더에서  jekyll build   사이트가 _site/ 에 생깁니다 (Debian: jekyll, ruby-jekyll-commonmark).
미리보기: 이 폴더에서  jekyll serve   http://localhost:4000/ 을 엽니다.
올리기:   _site/ 를 Netlify 나 아무 웹서버에 올립니다. GitHub Pages 는 Jekyll 3 으로 만들므로
          _site/ 를 올리거나, _config.yml 의 markdown 을 GFM 으로 바꾸고 plugins 의
          jekyll-commonmark 줄을 지웁니다.

테마를 쓰려면 _config.yml 에 theme 을 적고 _layouts/ 를 지웁니다 (테마에 post 레이아웃이 있어야 합니다).
글 속의 {{ 와 {% 는 문자 참조(&#123;)로 적어 두어 Jekyll 3 에서도 그대로 보입니다.
고치거나 더한 파일은 다음 백업이 지우거나 덮어쓰지 않습니다 (Tavrin 이 쓴 파일의 목록: .tavrin-files).
받지 못한 그림은 원래 주소를 그대로 가리킵니다.
)";

// Page 1 is the site's root, matching the "index.html" that JekyllHomePages writes for it; page 3
// is "/page/3/", which serves "page/3/index.html".
std::string HomePageAddress(int Number) { return Number == 1 ? "/" : "/page/" + std::to_string(Number) + "/"; }

}  // namespace

std::string_view SiteConfigFileName(TMarkdownFlavour Flavour) {
  return Flavour == TMarkdownFlavour::Hugo ? "hugo.toml" : "_config.yml";
}

std::vector<TSiteFileText> SiteFiles(TMarkdownFlavour Flavour, std::string_view SiteTitle, std::string_view SiteDescription) {
  const bool hugo = Flavour == TMarkdownFlavour::Hugo;
  const std::string_view prefix = hugo ? "hugo/" : "jekyll/";
  std::vector<TSiteFileText> files;
  for (const TSiteFile& file : EmbeddedSiteFiles()) {
    std::string path;
    // One style sheet serves both generators. Hugo copies what is in static/ to the site's root,
    // so it ends up at "/style.css" either way.
    if (file.Path == "style.css")
      path = hugo ? "static/style.css" : "style.css";
    else if (file.Path.starts_with(prefix))
      path = file.Path.substr(prefix.size());
    else
      continue;
    // A copy, because the compiled-in text is only viewed and the placeholders are replaced in
    // place.
    std::string text(file.Text);
    // TOML's basic strings take YAML's double-quoted form as we write it.
    if (path == SiteConfigFileName(Flavour)) {
      ReplaceAll(text, "@BLOG_TITLE@", YamlQuoted(SiteTitle));
      ReplaceAll(text, "@BLOG_DESCRIPTION@", YamlQuoted(SiteDescription));
    }
    files.push_back({std::move(path), std::move(text)});
  }
  return files;
}

std::vector<TSiteFileText> JekyllHomePages(int Posts) {
  // Rounded up: 41 posts give (41 + 19) / 20 = 3 pages, 40 give 2. With no posts there is still
  // one page, so the site has its "index.html".
  const int pages = Posts <= 0 ? 1 : (Posts + PostsPerPage - 1) / PostsPerPage;
  std::vector<TSiteFileText> files;
  for (int number = 1; number <= pages; ++number) {
    // The offset is the number of posts on the pages before this one: page 3 starts at 40.
    std::string text = "---\nlayout: home\nper_page: " + std::to_string(PostsPerPage) +
                       "\noffset: " + std::to_string((number - 1) * PostsPerPage) + "\nnumber: " + std::to_string(number) +
                       "\npages: " + std::to_string(pages) + "\n";
    // The first page gets no "previous" key and the last no "next"; a single page gets neither.
    if (number > 1) text += "previous: \"" + HomePageAddress(number - 1) + "\"\n";
    if (number < pages) text += "next: \"" + HomePageAddress(number + 1) + "\"\n";
    // The closing "---" is added last, after the optional keys. The page has no body of its own:
    // what it shows comes from the "home" layout.
    files.push_back({number == 1 ? "index.html" : "page/" + std::to_string(number) + "/index.html", text + "---\n"});
  }
  return files;
}

std::string MarkdownReadme(TMarkdownFlavour Flavour) {
  return std::string(Flavour == TMarkdownFlavour::Hugo ? HugoReadmeText : JekyllReadmeText);
}

}  // namespace tavrin
