// What a stand-in of today's Naver blog holds: categories (with sub-categories
// and divider rows), posts written with one of the three editor generations,
// and their pictures on the site's picture hosts.
#pragma once

#include <chrono>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace tavrin::testsites {

enum class NowEditor { One, Three, Two };

enum class NowAccess {
  Public,
  Private,         // the post page shows the private notice and a login link
  PrivateToLogin,  // the post page sends the reader to the login host
  Missing,         // the post page answers 404
};

struct NowPicture {
  // Which picture host: "postfiles", "blogfiles", "mblogthumb-phinf",
  // "storep-phinf", "dthumb-phinf", or "foreign" (none of the site's).
  std::string Host = "postfiles";
  std::string Path;      // below the host, e.g. "/MjAyMzA1MDFf/IMG_1.png"
  std::string Original;  // the bytes at the address without a size parameter
  // The bytes for any "?type=..." address (a resized or blurred copy); empty:
  // only the original address answers, every sized one gets 404.
  std::string Resized;
};

// A reader's comment as the comment service keeps it.
struct NowComment {
  std::string No;  // up to 18 digits
  std::string ParentNo = {};  // empty: a comment; else the comment (or reply) it answers
  std::string UserName = "방문자";
  std::string RegTime = "2026-05-17T02:55:02+0900";  // the service's form, no colon in the offset
  std::string Contents = {};  // the service's HTML fragment
  std::string ProfileUserId = {};
  std::string Homepage = {};
  bool Deleted = false;
  bool Blind = false;
  bool Secret = false;  // its text only with the owner's login
  bool Manager = false;  // the blog's owner wrote it
  std::vector<std::string> ImagePaths = {};  // a picture comment's pictures
};

struct NowCategory {
  int No = 0;
  std::string Name;
  int Parent = 0;  // 0: a top-level category
  bool Divider = false;
};

struct NowPost {
  std::string LogNo;
  std::string Title;  // plain text; the list sends it entity-escaped, then URL-encoded
  int CategoryNo = 0;
  std::string AddDate;   // as the list shows it: "2023. 5. 1." or "3시간 전"
  std::string PageDate;  // as the post page shows it: "2023. 5. 1. 14:30"
  NowEditor Editor = NowEditor::One;
  // The editor's markup of the body (see NaverNowMarkup.h); "{{N}}" stands for
  // the address of picture N without a size parameter.
  std::string Body;
  std::vector<std::string> Tags;
  std::vector<NowPicture> Pictures;
  NowAccess Access = NowAccess::Public;
  // The body on the mobile view when it differs (the old editor's lazy pictures); empty: Body.
  std::string MobileBody = {};
  // The title's cover picture (SmartEditor 3 and ONE); -1: none.
  int Cover = -1;
  // The desktop view answers a page without the post's body (a frame shell); the mobile view has it.
  bool DesktopWithoutBody = false;
  // Its readers' comments and replies, in the order they were written; the service answers newest first.
  std::vector<NowComment> Comments = {};
  bool CommentsClosed = false;  // the post takes no comments
  // The list's openType when it is not what Access gives ("2" public, "0" 비공개, "1" 이웃공개).
  std::string OpenType = {};
  // The moment in the mobile view's hidden property block (addDate, Unix milliseconds); 0: none.
  int64_t AddedMillis = 0;
};

// One file of a video as the play information lists it; its bytes are made
// as they are sent (NaverVideoHost.h), never held.
struct NowVideoEncoding {
  int Width = 0;
  int Height = 0;
  int64_t Bitrate = 0;  // kbps, video and sound
  int64_t Size = 0;     // bytes
  bool Complete = true;  // false: still encoding, its address answers 404
  bool IsDefault = false;
};

// How the play information answers for a video.
enum class NowVideoForm {
  Json,          // the usual answer, the list unsorted
  StreamsOnly,   // only HLS streams, no progressive file
  Dash,          // a DASH MPD (XML) with progressive "PD_" tracks
  Drm,           // meta.provider.name "drm": a preview only
  RegionBlocked  // errorCode LOCATION_ISSUE
};

// A video uploaded to the site itself: its id, the key the post's page gives
// for it, and what its play information answers.
struct NowVideo {
  std::string Vid;
  std::string Key;
  std::string Title;
  std::vector<NowVideoEncoding> Encodings;
  NowVideoForm Form = NowVideoForm::Json;
  bool Poster = true;
  bool Captions = true;
  bool ExpiredKeyOnce = false;        // the first play request answers ACCESS_DENIED
  bool ExpiredSignatureOnce = false;  // the first file request answers 403
  bool CutWholeAnswers = false;       // every whole-file answer breaks off half way: only a range request brings the rest
};

// How the category list answers: flat rows naming their parent, the same
// without isSuccess, or sub-categories nested in their parent's row.
enum class NowCategoryForm { Flat, WithoutSuccessFlag, NestedChildren, NestedSub };

struct NowBlog {
  std::string BlogId;
  std::string Title = "오늘의 블로그";
  std::string Nick = "블로거";
  std::vector<NowCategory> Categories;
  std::vector<NowPost> Posts;  // newest first
  // List pages (numbered from 1) whose first request answers 429 with Retry-After,
  // and those whose first request answers resultCode "E".
  std::set<int> BusyListPages;
  std::set<int> FailingListPages;
  NowCategoryForm CategoryForm = NowCategoryForm::Flat;
  // The list's name for a post's number (a site change may rename it), and how
  // many posts its totalCount names beyond those it lists.
  std::string ListNumberField = "logNo";
  int UnlistedPosts = 0;
  // Every answer of every host waits this long first, as a distant site would.
  std::chrono::milliseconds AnswerDelay{0};
  // Posts (by number) whose first desktop page request answers 429 with Retry-After.
  std::set<std::string> BusyPosts;
  // Pictures come a few bytes at a time and never end, until the client goes.
  bool TricklePictures = false;
  // The loopback address the picture hosts listen on: another one than the
  // pages' (127.0.0.2) is another host to the client, as on the real site.
  std::string PictureAddress = "127.0.0.1";
  // The site's own videos the posts' pages name (by Vid).
  std::vector<NowVideo> Videos = {};
  // The number the comment service knows the blog by, whether the post view
  // names it (else only the mobile API does), and whether replies come nested
  // in their comment's replyList or flat beside it.
  std::string BlogNo = "48172395";
  bool BlogNoInPage = true;
  bool FlatReplies = false;
  // The owner's login (NID_AUT and NID_SES values): with it secret comments show their text.
  std::string LoginAut = "tavrin-aut-7fd03c9e21";
  std::string LoginSes = "tavrin-ses-AA01b7e6f4";
  // A session that has run out is sent to the login host (a redirect) in place of being shown the login page.
  bool ExpiredLoginRedirects = false;
};

}  // namespace tavrin::testsites
