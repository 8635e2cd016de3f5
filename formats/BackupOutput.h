// Where a run's posts go. The job gathers the blog (categories, posts, their
// pictures) and hands each finished piece to an output, which alone knows the
// format it writes, the names of its files and how its importer reads them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/PostPicture.h"
#include "formats/PostVideo.h"
#include "support/PostComment.h"
#include "support/PostTime.h"
#include "support/PostVisibility.h"

namespace tavrin {

struct TOutputCategory {
  std::string Name;  // markup stripped
  int32_t Priority = 0;  // 1-based place in the blog's whole category list
  // The name of the category it stands under; empty at the top. Its parent is
  // handed to the output before it.
  std::string Parent = {};
};

// Written for a post whose title is empty or only blanks.
constexpr std::string_view UntitledPostTitle = "(제목 없음)";

struct TOutputPost {
  int32_t Id = 0;       // running number; a post without content leaves a gap
  std::string PostId;   // the site's own
  std::string Title;    // as the site gives it, perhaps blank
  // The post's HTML. Each embedded picture stands in it as the PictureMarker
  // (support/PictureMarker.h) of its index in Pictures.
  std::string Content;
  TPostTime Published;  // the run's moment with PostDateFixToday
  std::string Category;
  std::vector<std::string> Tags;  // trimmed, none empty
  std::vector<TPostPicture> Pictures;
  std::vector<TPostComment> Comments = {};  // oldest first, replies under their comment
  std::string CategoryParent = {};  // the Parent of the post's category; empty at the top
  // The site's own videos had as files; VideoMarker(i) stands in Content for Videos[i].
  std::vector<TPostVideo> Videos = {};
  // Who may read it on its blog: a non-public post stays non-public where it goes.
  TPostVisibility Visibility = TPostVisibility::Public;
};

// What reading an output back found: lines for the log, and whether it comes in whole.
struct TOutputCheck {
  std::vector<std::string> Lines;
  bool Stopped = false;   // the stop request cut it short: no verdict
  int64_t Problems = 0;   // things the importer would lose
};

// One file of a committed output and its size.
struct TOutputFile {
  std::string Path;
  int64_t Size = 0;
};

class TBackupOutput {
public:
  virtual ~TBackupOutput() = default;

  // Before Begin, each post the run means to write, in the order it writes
  // them (Id its running number, Title as listed): the output gives it its
  // place, so that links to it from any post of the run lead there. A post
  // placed but then not written keeps its place unused.
  virtual void PlacePost(std::string_view PostId, int32_t Id, std::string_view Title) {
    (void)PostId;
    (void)Id;
    (void)Title;
  }
  // Opens the output under a working name; throws when it cannot.
  virtual void Begin() = 0;
  virtual void Category(const TOutputCategory& Category) = 0;
  // The pictures' files may be read, copied or moved; the job removes what is left.
  virtual void Post(const TOutputPost& Post) = 0;
  // Finishes writing, still under the working name.
  virtual void End() = 0;
  // Gives the finished output its own name, replacing the one before.
  virtual void Commit() = 0;
  // Removes what this run wrote, at any point before Commit; the output from
  // before stays as it was.
  virtual void Discard() noexcept = 0;

  // The output's own path (file or folder), known from construction.
  virtual const std::string& Path() const = 0;
  // Gives the output another path of the same kind (file or folder), before
  // Begin or after End; Commit and Check then take it. False where the
  // format cannot (nothing changed). What its path names after End stays as
  // the output wrote it: a WordPress export's pictures keep their folder.
  virtual bool Rename(const std::string& Path) {
    (void)Path;
    return false;
  }
  // Posts in the backup this output would replace; -1 when there is none or
  // the format cannot tell.
  virtual int PreviousPostCount() const { return -1; }
  // Bytes written so far.
  virtual int64_t Size() const = 0;
  // The files the commit gave their names, in the order they are imported:
  // the output's own path alone, unless it was written in parts.
  virtual std::vector<TOutputFile> WrittenFiles() const { return {{Path(), Size()}}; }
  // Reads the committed output back as its importer will.
  virtual TOutputCheck Check(const std::function<bool()>& Stop) = 0;

  // Where an output says what it could not take (a picture of a type it
  // cannot name); set by the job, may be unset.
  std::function<void(std::string_view Text)> OnProblem;
  // Where an output says what it did beyond writing (a file of the user's it
  // left alone); set by the job, may be unset.
  std::function<void(std::string_view Text)> OnLog;
  // True when a picture that could not be had keeps its address in the post
  // instead of leaving it.
  virtual bool KeepsLostPictures() const { return false; }
  // Bytes of disk a video of Size takes in this output beyond its file in the
  // run's temp folder, which the output moves into place.
  virtual int64_t VideoDiskBytes(int64_t Size) const {
    (void)Size;
    return 0;
  }
  // What the output adds to the run's summary line; empty for nothing.
  virtual std::string SummaryText() const { return {}; }
};

}  // namespace tavrin
