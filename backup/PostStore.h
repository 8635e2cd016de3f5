// What earlier runs fetched of one blog, kept so that a later run asks the
// site only for what it lacks: per post its reading (title, category, date,
// body with its picture markers, tags) and the bytes of its pictures, keyed by
// the post's id and good while the post list gives the post the same date, or
// the same date text: "3시간 전" is counted from each run's start, so its date
// moves from run to run while the post stays as it was.
// Each entry is written whole under a working name and then renamed, and is
// read back only when it is complete, so a run killed midway leaves nothing a
// later run would trust.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "platform/FileStream.h"
#include "sources/BlogSource.h"

namespace tavrin {

// One entry as found: the post's reading and where its pictures' bytes lie.
class TStoredPost {
public:
  TSourcePost Post;
  // The picture's bytes, if the entry holds them; throws when the file cannot be read.
  std::optional<std::string> Picture(std::string_view Url) const;

private:
  friend class TPostStore;
  struct TPlace {
    int64_t Offset = 0;
    int64_t Size = 0;
  };
  std::string path_;
  std::unordered_map<std::string, TPlace> pictures_;
};

// An entry being written; it takes its name only on Commit.
class TStoreWriter {
public:
  ~TStoreWriter();
  TStoreWriter(const TStoreWriter&) = delete;
  TStoreWriter& operator=(const TStoreWriter&) = delete;

  void AddPicture(std::string_view Url, std::string_view Bytes);
  // Finishes the entry and gives it its name, replacing an older entry of the post.
  void Commit();

private:
  friend class TPostStore;
  TStoreWriter(std::string WorkingPath, std::string Path);
  std::string workingPath_;
  std::string path_;
  TFileStream file_;
  int pictures_ = 0;
  bool committed_ = false;
};

// The comments a run read of one post, and the comment count the list gave then.
struct TStoredComments {
  std::vector<TPostComment> Comments;
  int LeftOut = 0;
  int ListCount = -1;
};

// Whether an address is one of the site's pictures.
using TSitePictureCheck = std::function<bool(std::string_view Url)>;

// Entries keep a post's content in the form earlier versions wrote, with each
// site picture's address where it stood; a post is read back with its
// picture markers and PictureUrls, as a source gives it.
class TPostStore {
public:
  // Folder: the blog's own store folder, created when missing; working files
  // an interrupted run left behind are removed.
  explicit TPostStore(std::string Folder);

  // The store folder of a blog below the home's store folder.
  static std::string BlogFolder(const std::string& StoreRoot, std::string_view SiteName, std::string_view BlogId);

  // The post's entry, when it is whole, was made for the same choice of
  // pictures and for the list date ListDate or, when ListDateText is not
  // empty, for a list that wrote the date as ListDateText. Only addresses
  // IsSitePicture takes (all, when it is empty) are read as pictures.
  // WithVideos: made by a run that takes the site's videos as files, whose
  // entries hold only posts without such videos.
  std::optional<TStoredPost> Find(std::string_view PostId, const TPostTime& ListDate, std::string_view ListDateText,
                                  bool WithImages, const TSitePictureCheck& IsSitePicture = {},
                                  bool WithVideos = false) const;
  std::optional<TStoredPost> Find(std::string_view PostId, const TPostTime& ListDate, bool WithImages) const {
    return Find(PostId, ListDate, {}, WithImages);
  }
  // Starts the entry of a post just read from the site; the list wrote its
  // date as Post.ListDate, which is read as ListDate.
  std::unique_ptr<TStoreWriter> Begin(const TSourcePost& Post, const TPostTime& ListDate, bool WithImages,
                                      bool WithVideos = false) const;
  // The post's comments as a run read them, kept apart from its entry (they
  // change while the post stays): a later run may ask for them alone again.
  // Written whole under a working name, then renamed; throws when it cannot.
  void SaveComments(const TSourcePost& Post) const;
  std::optional<TStoredComments> FindComments(std::string_view PostId) const;
  // Removes the entries (and comments) of posts not in Listed.
  void KeepOnly(const std::unordered_set<std::string>& Listed) const;

  const std::string& Folder() const { return folder_; }

private:
  std::string EntryPath(std::string_view PostId) const;
  std::string CommentsPath(std::string_view PostId) const;
  std::string folder_;  // ends with "/"
};

}  // namespace tavrin
