// What a stand-in blog holds: categories, posts and their pictures. The stand-in
// sites render it as the real sites laid their pages out.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tavrin::testsites {

enum class PicturePlace {
  Site,     // the blog site's own picture host: matched by the site's masks
  Foreign,  // somewhere else: never matched, never downloaded
};

enum class PictureAnswer {
  Always200,
  Always404,
  Once500Then200,  // the first request gets 500, every later one the picture
};

struct BlogPicture {
  PicturePlace Place = PicturePlace::Site;
  // Request target on its host, query included. On the Naver picture host the
  // site's pictures live below "/blogfiles<N>/" and "/blogimgs/"; on Daum below
  // "/image" and "/upload_control/download.blog" of the blog host itself.
  std::string Path;
  std::string Data;  // the bytes answered with 200
  PictureAnswer Answer = PictureAnswer::Always200;
  std::string Attributes;  // more attributes of the img tag, e.g. `width="500"`
};

struct BlogCategory {
  std::string Id;
  std::string Name;      // as post pages show it
  std::string LinkHtml;  // inner HTML of the menu link; empty: Name
};

struct BlogPost {
  std::string Id;
  std::string Title;       // HTML text of the list link
  std::string CategoryId;  // empty or unknown: the post page shows no category link
  std::string DateText;    // as the list shows it: "2008/03/15" on Naver, "2008.03.15" on Daum
  std::string Body;        // HTML; "{{picture N}}" stands for the img tag of Pictures[N]
  std::vector<std::string> Tags;
  std::vector<BlogPicture> Pictures;
  bool HasBody = true;          // false: the post page lacks the body marks
  bool ListDate = true;         // false: the list entry has no date (last entry of a page only)
  bool NaverPostViewDiv = false;  // Naver: body in the post-view div instead of the posting comments
};

struct BlogDescription {
  std::string BlogId;
  std::string DaumKey = "0Tk3v";  // Daum's own key of the blog
  std::string Title = "테스트 블로그";
  std::vector<BlogCategory> Categories;
  std::vector<BlogPost> Posts;  // in list order, newest first
  int PostsPerPage = 10;
};

// Posts of one category (all when CategoryId is empty), in list order.
std::vector<const BlogPost*> PostsInCategory(const BlogDescription& Blog, std::string_view CategoryId);
// Page PageNo (counted from 1) of that list; empty past the last page.
std::vector<const BlogPost*> ListPage(const BlogDescription& Blog, std::string_view CategoryId, int PageNo);
const BlogPost* FindPost(const BlogDescription& Blog, std::string_view Id);
const BlogCategory* FindCategory(const BlogDescription& Blog, std::string_view Id);

}  // namespace tavrin::testsites
