// The store of fetched posts on its own: entries come back as written, and an
// entry that is not whole, not for this list date or not for this choice of
// pictures is never taken.
#include "backup/PostStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/FileStream.h"
#include "platform/WorkingFile.h"
#include "support/PictureMarker.h"
#include "tests/helpers/TestHome.h"

namespace tavrin {
namespace {

namespace fs = std::filesystem;

TSourcePost Post(std::string Id) {
  TSourcePost post;
  post.PostId = std::move(Id);
  post.Title = "제목\n둘째 줄 7\n";
  post.Category = "여행";
  post.PostDate = KoreaDayCountTime(45123.517361111109);
  post.Content = "<p>본문</p>" + PictureMarker(0) + "\n\n12\n";
  post.PictureUrls = {"http://127.0.0.1:1/postfiles/a.jpg"};
  post.Tags = {"제주", "바다"};
  return post;
}

// Bytes that hold what the format itself writes: line ends, digits, "end".
const std::string PictureA = std::string("\x89PNG\r\n\x1a\n", 8) + "end 3\n" + std::string(3, '\0') + "\n";
const std::string PictureB = "GIF89a";

class PostStoreTest : public ::testing::Test {
protected:
  std::string Folder() const { return home.Str() + "store/site_blog/"; }
  void Write(const TSourcePost& Post, double ListDate, bool WithImages = true) {
    const TPostStore store(Folder());
    auto writer = store.Begin(Post, KoreaDayCountTime(ListDate), WithImages);
    writer->AddPicture("http://127.0.0.1:1/postfiles/a.jpg", PictureA);
    writer->AddPicture("http://127.0.0.1:1/postfiles/b.gif", PictureB);
    writer->Commit();
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& item : fs::directory_iterator(Folder())) names.push_back(item.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  test::TestHome home;
};

TEST_F(PostStoreTest, AnEntryComesBackAsWritten) {
  const TSourcePost post = Post("223300000001");
  Write(post, 45123.0);
  const TPostStore store(Folder());
  const auto found = store.Find("223300000001", KoreaDayCountTime(45123.0), true);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->Post.PostId, post.PostId);
  EXPECT_EQ(found->Post.Title, post.Title);
  EXPECT_EQ(found->Post.Category, post.Category);
  EXPECT_EQ(found->Post.PostDate, post.PostDate);  // exactly, not to some digits
  EXPECT_EQ(found->Post.Content, post.Content);
  EXPECT_EQ(found->Post.PictureUrls, post.PictureUrls);
  EXPECT_EQ(found->Post.Tags, post.Tags);
  EXPECT_TRUE(found->Post.PictureTexts.empty());
  EXPECT_EQ(found->Picture("http://127.0.0.1:1/postfiles/a.jpg"), PictureA);
  EXPECT_EQ(found->Picture("http://127.0.0.1:1/postfiles/b.gif"), PictureB);
  EXPECT_FALSE(found->Picture("http://127.0.0.1:1/postfiles/c.gif"));
  EXPECT_EQ(Names(), (std::vector<std::string>{"post-223300000001.entry"}));
}

TEST_F(PostStoreTest, OnlyAnEntryForThePostItsListDateAndItsPicturesIsTaken) {
  Write(Post("1"), 45123.0, true);
  const TPostStore store(Folder());
  struct Case {
    const char* Label;
    const char* Id;
    double ListDate;
    bool WithImages;
    bool Found;
  } const cases[] = {
      {"the same", "1", 45123.0, true, true},
      {"another date in the list", "1", 45123.0 + 1.0 / 86400, true, false},
      {"a run without pictures", "1", 45123.0, false, false},
      {"another post", "2", 45123.0, true, false},
  };
  for (const auto& c : cases) EXPECT_EQ(store.Find(c.Id, KoreaDayCountTime(c.ListDate), c.WithImages).has_value(), c.Found) << c.Label;
}

// Entries keep the form users have on disk: each site picture's address in a
// mark where it stood. A post is written in it and read back from it, from
// an entry of an earlier version too, with its markers and its picture list.
TEST_F(PostStoreTest, PicturesAreKeptAsAddressesWhereTheyStoodAndReadBackAsTheirList) {
  const std::string a = "http://127.0.0.1:1/postfiles/a.jpg";
  const std::string b = "http://127.0.0.1:1/postfiles/b.gif";
  const std::string other = "http://192.0.2.1/x.jpg";
  const auto isSitePicture = [](std::string_view Url) { return Url.starts_with("http://127.0.0.1:1/"); };
  const auto mark = [](const std::string& Url) { return "[##_CC|" + Url + "|_##]"; };
  const auto field = [](const std::string& Text) { return std::to_string(Text.size()) + "\n" + Text + "\n"; };
  const auto entry = [&](const std::string& Content, bool WithImages) {
    return "tavrin-store 3\n" + field("1") + field("45123") + field("2023. 7. 16.") + field(WithImages ? "1" : "0") +
           field("제목") + field("여행") + field("45123.5") + field(Content) + field("제주,바다") + field("") + "end 0\n";
  };
  struct Case {
    const char* Label;
    std::string Stored;
    bool WithImages;
    std::string Content;
    std::vector<std::string> PictureUrls;
    bool WrittenSo;  // a post of this shape is written as Stored
  } const cases[] = {
      {"two pictures", "<p>" + mark(a) + "본문" + mark(b) + "</p>", true,
       "<p>" + PictureMarker(0) + "본문" + PictureMarker(1) + "</p>", {a, b}, true},
      {"the same one twice", mark(a) + mark(a), true, PictureMarker(0) + PictureMarker(1), {a, a}, true},
      {"no pictures", "<p>본문</p>", true, "<p>본문</p>", {}, true},
      {"an address of no site picture stays text", mark(other) + mark(a), true, mark(other) + PictureMarker(0), {a},
       false},
      {"a mark without an address ends the reading", mark(a) + mark("") + mark(b), true,
       PictureMarker(0) + mark("") + mark(b), {a}, false},
      {"an entry without pictures is all text", mark(a), false, mark(a), {}, false},
  };
  const std::string path = Folder() + "post-1.entry";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Label);
    fs::create_directories(Folder());
    SaveBytesToFile(path, entry(c.Stored, c.WithImages));
    const auto found = TPostStore(Folder()).Find("1", KoreaDayCountTime(45123.0), "", c.WithImages, isSitePicture);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->Post.Content, c.Content);
    EXPECT_EQ(found->Post.PictureUrls, c.PictureUrls);
    EXPECT_EQ(found->Post.Title, "제목");
    EXPECT_EQ(found->Post.PostDate, KoreaDayCountTime(45123.5));
    if (!c.WrittenSo) continue;
    const TPostStore store(Folder());
    auto writer = store.Begin(found->Post, KoreaDayCountTime(45123.0), c.WithImages);
    writer->Commit();
    EXPECT_EQ(LoadFileBytes(path), entry(c.Stored, c.WithImages));
  }
}

// A relative date is counted from each run's start: the same text in the list
// is the same date, though it reads as another moment; another text is not.
TEST_F(PostStoreTest, AnEntryIsTakenForTheSameListDateTextThoughItReadsAsAnotherMoment) {
  const double threeHoursAgo = 45123.5 - 3.0 / 24;
  const struct Stored {
    const char* Id;
    const char* Text;
    double Date;
  } stored[] = {{"1", "3시간 전", threeHoursAgo}, {"2", "2023. 7. 16.", 45123.0}, {"3", "", 45123.0}};
  for (const auto& s : stored) {
    TSourcePost post = Post(s.Id);
    post.ListDate = s.Text;
    Write(post, s.Date);
  }
  const TPostStore store(Folder());
  struct Case {
    const char* Label;
    const char* Id;
    const char* Text;
    double Date;
    bool Found;
  } const cases[] = {
      {"the same relative text, a day later", "1", "3시간 전", threeHoursAgo + 1, true},
      {"the same relative text and moment", "1", "3시간 전", threeHoursAgo, true},
      {"another relative text", "1", "5시간 전", threeHoursAgo + 1 - 2.0 / 24, false},
      {"an absolute date in its place", "1", "2023. 7. 16.", 45123.0, false},
      {"a relative text in place of the date", "2", "3시간 전", threeHoursAgo, false},
      {"the same absolute date", "2", "2023. 7. 16.", 45123.0, true},
      {"the same date written otherwise", "2", "2023.7.16.", 45123.0, true},
      {"another absolute date", "2", "2023. 7. 17.", 45124.0, false},
      {"no text then, one now", "3", "2023. 7. 16.", 45124.0, false},
      {"no text now matches no empty text", "3", "", 45124.0, false},
      {"no text, the same date", "3", "", 45123.0, true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(store.Find(c.Id, KoreaDayCountTime(c.Date), c.Text, true).has_value(), c.Found) << c.Label;
  // What the list wrote comes back with the entry.
  EXPECT_EQ(store.Find("1", KoreaDayCountTime(threeHoursAgo), "3시간 전", true)->Post.ListDate, "3시간 전");
}

// Whatever a crash or a full disk leaves of an entry, no cut of it is taken.
TEST_F(PostStoreTest, NoCutOfAnEntryIsTaken) {
  Write(Post("1"), 45123.0);
  const std::string path = Folder() + "post-1.entry";
  const std::string whole = LoadFileBytes(path);
  for (size_t size = 0; size < whole.size(); ++size) {
    SaveBytesToFile(path, whole.substr(0, size));
    EXPECT_FALSE(TPostStore(Folder()).Find("1", KoreaDayCountTime(45123.0), true)) << "cut at " << size;
  }
  SaveBytesToFile(path, whole + "x");
  EXPECT_FALSE(TPostStore(Folder()).Find("1", KoreaDayCountTime(45123.0), true)) << "one byte more";
  SaveBytesToFile(path, whole);
  EXPECT_TRUE(TPostStore(Folder()).Find("1", KoreaDayCountTime(45123.0), true));
}

// Entries written before tags travelled as a list hold the site's own tag
// text; it is read as the sites' text is.
TEST_F(PostStoreTest, TheTagTextOfAnEarlierEntryIsReadAsItsList) {
  Write(Post("1"), 45123.0);
  const std::string path = Folder() + "post-1.entry";
  const std::string whole = LoadFileBytes(path);
  const auto field = [](const std::string& Text) { return std::to_string(Text.size()) + "\n" + Text + "\n"; };
  const std::string written = field("제주,바다");
  const size_t at = whole.find(written);
  ASSERT_NE(at, std::string::npos);
  std::string earlier = whole;
  earlier.replace(at, written.size(), field(" 제주, ,바다 ,,"));
  SaveBytesToFile(path, earlier);
  const auto found = TPostStore(Folder()).Find("1", KoreaDayCountTime(45123.0), true);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->Post.Tags, (std::vector<std::string>{"제주", "바다"}));
  EXPECT_EQ(found->Post.Content, Post("1").Content);
}

// A formula's LaTeX stays with its picture, whatever its characters.
TEST_F(PostStoreTest, PicturesKeepTheirTexts) {
  TSourcePost post = Post("7");
  post.Content += PictureMarker(1) + PictureMarker(2);
  post.PictureUrls = {"http://127.0.0.1:1/postfiles/a.jpg", "http://127.0.0.1:1/postfiles/b.gif",
                      "http://127.0.0.1:1/postfiles/c.png"};
  post.PictureTexts = {"|x| \\le 1\n2", "", "a_##]\"b"};
  Write(post, 45123.0);
  const auto found = TPostStore(Folder()).Find("7", KoreaDayCountTime(45123.0), true);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->Post.PictureUrls, post.PictureUrls);
  EXPECT_EQ(found->Post.PictureTexts, post.PictureTexts);
}

// Lengths are the file's own word: one past its end is a damaged entry, not a reason to allocate.
TEST_F(PostStoreTest, DamagedEntriesAreNotTaken) {
  Write(Post("1"), 45123.0);
  const std::string path = Folder() + "post-1.entry";
  const std::string whole = LoadFileBytes(path);
  const std::string magic = "tavrin-store 3\n";
  struct Case {
    const char* Label;
    std::string Bytes;
  } const cases[] = {
      {"a length past the end", magic + "1999999999\n1\n"},
      {"a length that is no number", magic + "1x\n1\n"},
      {"the format before, without the list's date text", "tavrin-store 1\n" + whole.substr(magic.size())},
      {"the format before, without the pictures' texts", "tavrin-store 2\n" + whole.substr(magic.size())},
      {"a later format", "tavrin-store 4\n" + whole.substr(magic.size())},
      {"a picture past the end", whole.substr(0, whole.rfind("end ")) + "5 1999999999\nhttp:x\nend 3\n"},
  };
  for (const auto& c : cases) {
    SaveBytesToFile(path, c.Bytes);
    EXPECT_FALSE(TPostStore(Folder()).Find("1", KoreaDayCountTime(45123.0), true)) << c.Label;
  }
}

TEST_F(PostStoreTest, AnEntryNotCommittedLeavesNothingAndTheOldOneStands) {
  Write(Post("1"), 45123.0);
  {
    const TPostStore store(Folder());
    TSourcePost changed = Post("1");
    changed.Content = "새 본문";
    auto writer = store.Begin(changed, KoreaDayCountTime(45124.0), true);
    writer->AddPicture("http://127.0.0.1:1/postfiles/a.jpg", PictureA);
    const auto names = Names();
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0], "post-1.entry");
    EXPECT_TRUE(names[1].starts_with("post-1.entry.") && IsWorkingFileName(names[1])) << names[1];
  }
  EXPECT_EQ(Names(), (std::vector<std::string>{"post-1.entry"}));
  const auto found = TPostStore(Folder()).Find("1", KoreaDayCountTime(45123.0), true);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->Post.Content, Post("1").Content);
}

TEST_F(PostStoreTest, WorkingFilesOfAKilledRunGoWhenTheStoreIsOpened) {
  Write(Post("1"), 45123.0);
  // An earlier version's, and one of a run that has ended (no pid is that large).
  SaveBytesToFile(Folder() + "post-2.part", "tavrin-store 1\n");
  SaveBytesToFile(Folder() + "post-3.entry.4194303-1.part", "tavrin-store 2\n");
  const TPostStore store(Folder());
  EXPECT_EQ(Names(), (std::vector<std::string>{"post-1.entry"}));
}

// Two runs of one blog at once (to two outputs): opening the store for the
// second leaves the first's entry under way alone, and both entries come whole.
TEST_F(PostStoreTest, TwoRunsAtOnceEachStoreTheirEntries) {
  const TPostStore first(Folder());
  auto writing = first.Begin(Post("1"), KoreaDayCountTime(45123.0), true);
  writing->AddPicture("http://127.0.0.1:1/postfiles/a.jpg", PictureA);
  const TPostStore second(Folder());
  auto alsoWriting = second.Begin(Post("1"), KoreaDayCountTime(45123.0), true);
  alsoWriting->AddPicture("http://127.0.0.1:1/postfiles/a.jpg", PictureA);
  EXPECT_NO_THROW(writing->Commit());
  EXPECT_NO_THROW(alsoWriting->Commit());
  const auto found = second.Find("1", KoreaDayCountTime(45123.0), true);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->Picture("http://127.0.0.1:1/postfiles/a.jpg"), PictureA);
  EXPECT_EQ(Names(), (std::vector<std::string>{"post-1.entry"}));
}

TEST_F(PostStoreTest, KeepOnlyRemovesTheEntriesOfPostsNoLongerListed) {
  for (const char* id : {"1", "2", "3"}) Write(Post(id), 45123.0);
  SaveBytesToFile(Folder() + "notes.txt", "not ours");
  TPostStore(Folder()).KeepOnly({"1", "3", "4"});
  EXPECT_EQ(Names(), (std::vector<std::string>{"notes.txt", "post-1.entry", "post-3.entry"}));
}

TEST(PostStoreFolder, TheBlogIdCanNameNoOtherFolder) {
  struct Case {
    const char* BlogId;
    const char* Folder;
  } const cases[] = {
      {"now_blog", "root/site_now_blog/"},
      {"../../etc", "root/site_..%2F..%2Fetc/"},
      {"a/b", "root/site_a%2Fb/"},
      {"한글", "root/site_%ED%95%9C%EA%B8%80/"},
  };
  for (const auto& c : cases) EXPECT_EQ(TPostStore::BlogFolder("root/", "site", c.BlogId), c.Folder) << c.BlogId;
}

}  // namespace
}  // namespace tavrin

namespace tavrin {
namespace {

// A post's comments come back as kept, apart from its entry, and a file cut
// short, for another post or of a damaged count is never taken.
TEST(PostStoreComments, KeptWholeAndTakenOnlyWhole) {
  test::TestHome home;
  const TPostStore store(home.Str() + "store/site_blog/");
  TSourcePost post;
  post.PostId = "223";
  post.ListCommentCount = 4;
  post.CommentsLeftOut = 1;
  TPostComment first{"첫 손님", "https://blog.example/a", KoreaPostTime(1614801967), "안녕<br>하세요\n12\nend",
                     false, false, {}};
  first.Replies = {{"주인장", "", KoreaPostTime(1614805567), "답글", true, true, {}}};
  post.Comments = {first, {"둘째", "", KoreaPostTime(1614900000), "", false, false, {}}};
  store.SaveComments(post);
  const auto kept = store.FindComments("223");
  ASSERT_TRUE(kept.has_value());
  EXPECT_EQ(kept->ListCount, 4);
  EXPECT_EQ(kept->LeftOut, 1);
  ASSERT_EQ(kept->Comments.size(), 2u);
  EXPECT_EQ(kept->Comments[0].Content, first.Content);
  EXPECT_EQ(kept->Comments[0].Written, first.Written);
  EXPECT_EQ(kept->Comments[0].AuthorUrl, first.AuthorUrl);
  ASSERT_EQ(kept->Comments[0].Replies.size(), 1u);
  EXPECT_TRUE(kept->Comments[0].Replies[0].ByOwner);
  EXPECT_TRUE(kept->Comments[0].Replies[0].Secret);
  EXPECT_TRUE(kept->Comments[1].Replies.empty());
  EXPECT_FALSE(store.FindComments("224").has_value());

  const std::string path = home.Str() + "store/site_blog/comments-223.entry";
  const std::string whole = LoadFileBytes(path);
  for (const size_t cut : {whole.size() - 1, whole.size() - 4, whole.size() / 2, size_t{10}}) {
    SaveBytesToFile(path, whole.substr(0, cut));
    EXPECT_FALSE(store.FindComments("223").has_value()) << cut;
  }
  std::string damaged = whole;
  damaged.replace(damaged.find("\n2\n"), 3, "\n9\n");  // more comments than the file holds
  SaveBytesToFile(path, damaged);
  EXPECT_FALSE(store.FindComments("223").has_value());
  // The entries of posts no longer listed go with their comments.
  SaveBytesToFile(path, whole);
  store.KeepOnly({});
  EXPECT_FALSE(fs::exists(path));
}

}  // namespace
}  // namespace tavrin
