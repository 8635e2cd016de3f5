// A WordPress export (WXR 1.2) that WordPress's importer takes whole: posts
// with their categories and tags, each picture an attachment item whose URL
// stands byte for byte in the post, the pictures themselves saved below
// webroot/media/ for the backup web server to hand to the importer.
//
// An export larger than the part size goes into numbered parts
// (WxrPartNames.h), each a WXR file the importer takes on its own: the
// author, every term its posts use (a category's parents too), its posts
// whole with their attachment items, in the posts' order. One that fits
// stays one file under the export's own name.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "formats/BackupOutput.h"
#include "formats/OutputSettings.h"
#include "formats/PostLinkTable.h"
#include "formats/RedirectList.h"
#include "platform/FileStream.h"

namespace tavrin {

class TWordPressOutput : public TBackupOutput {
public:
  explicit TWordPressOutput(const TOutputSettings& Settings);
  ~TWordPressOutput() override;

  // A placed post's item takes its running number as its id, and its place is
  // "/?p=<id>", which WordPress answers under any permalink setting; the
  // importer keeps the id where the site has none of that number.
  void PlacePost(std::string_view PostId, int32_t Id, std::string_view Title) override;
  void Begin() override;
  void Category(const TOutputCategory& Category) override;
  void Post(const TOutputPost& Post) override;
  void End() override;
  void Commit() override;
  void Discard() noexcept override;
  const std::string& Path() const override { return backupPath_; }
  bool Rename(const std::string& Path) override;
  int PreviousPostCount() const override;
  int64_t Size() const override { return closedBytes_ + (stream_.IsOpen() ? stream_.Size() : 0); }
  TOutputCheck Check(const std::function<bool()>& Stop) override;
  std::vector<TOutputFile> WrittenFiles() const override;

  // The folder the pictures are committed to, ending with "/".
  const std::string& MediaFolder() const { return mediaFolder_; }

private:
  struct TCategoryTerm {
    std::string Slug;
    int32_t Id = 0;
    std::string Parent;  // the parent category's name; empty for a top one
  };
  struct TTagTerm {
    std::string Name;  // the first name of the slug
    int32_t Id = 0;
  };
  struct TPartFile {
    std::string WorkingPath;
    int64_t Size = 0;
  };

  // The category's nicename; its wp:category (after its parents') goes into
  // Definitions when the part does not define it yet, and Defined takes it.
  // A category is known by its parent and its name: two of one name under two parents stay two.
  const std::string& NeedCategory(const std::string& Name, const std::string& Parent, std::string& Definitions,
                                  std::unordered_set<std::string>& Defined);
  // The tag's slug, the same way.
  std::string NeedTag(const std::string& Name, std::string& Definitions, std::unordered_set<std::string>& Defined);
  void OpenPart();
  void ClosePart(bool Last);
  void Write(std::string&& Text);
  void NameMediaFolder();
  void KeepAttachment(int32_t Parent, int64_t Published, int64_t Offset, std::string_view Url, std::string_view Name,
                      std::string_view Mime);
  // The post's videos into the media folder, each with its poster and
  // captions as attachments named as the post's pictures are and numbered on
  // from them (the last of which was N), and in Content WordPress's own video
  // shortcode for each (WordPressOutputVideos.cpp).
  std::string PlaceVideos(const TOutputPost& Post, int32_t Id, const std::string& Stem, int64_t Published,
                          int64_t Offset, int32_t& N, std::string Content);

  uint8_t siteId_;
  std::string blogId_;
  std::string blogTitle_;
  std::string blogDescription_;
  std::string mediaBase_;  // without a final "/"; empty for the sites' own addresses
  std::string backupPath_;
  bool userPath_;  // named by --output
  std::string webRoot_;
  std::string usualPath_;  // where the export goes without --output
  std::string mediaFolder_;
  std::string mediaName_;  // the blog's folder name below media/
  int64_t partSize_;  // 0: one file
  int32_t partPicturesLimit_;  // 0: any number
  std::string workingPath_;  // where the open part is written until the export is complete
  std::string attachmentsPath_;  // the open part's attachment items, added after its posts
  std::string mediaWorking_;  // the pictures until the file is complete, ending with "/"
  TFileStream stream_;
  TFileStream attachments_;
  int64_t partAttachmentBytes_ = 0;  // what the open part's attachment items will take, at most
  std::string postRecords_;  // the attachments of the post being written
  int64_t postAttachmentBytes_ = 0;
  int32_t partPosts_ = 0;
  int32_t partPictures_ = 0;
  int32_t partLastId_ = 0;  // the open part's attachment ids follow it
  // With the posts placed, every post's id is known: the attachments' follow the last.
  int32_t lastPlacedId_ = 0;
  int32_t lastAttachmentId_ = 0;
  int32_t lastWrittenId_ = 0;
  TPostLinkTable links_;
  TRedirectList redirects_;  // beside the export
  std::vector<TPartFile> closedParts_;
  int64_t closedBytes_ = 0;
  std::vector<TOutputFile> committed_;
  int32_t posts_ = 0;
  int64_t comments_ = 0;  // comment ids so far, unique in the file
  int32_t terms_ = 0;
  std::unordered_map<std::string, TCategoryTerm> categories_;  // by parent, LF and name
  std::unordered_set<std::string> usedCategorySlugs_;
  std::unordered_map<std::string, TTagTerm> tags_;  // by slug
  std::unordered_set<std::string> partCategories_;  // keys the open part defines
  std::unordered_set<std::string> partTags_;        // slugs the open part defines
  std::unordered_set<uint64_t> titleTimes_;  // hash of title and post_date
  std::unordered_set<std::string> pictureStems_;  // one a post that has pictures
};

// An address as the file and the posts write it: every byte an attribute, a
// header or the importer's matching could change is percent-escaped.
std::string PlainUrl(std::string_view Url);

// "<site>_<blog id>.wordpress.xml" (ASCII, support/SafeFileName.h) in the blog folder.
std::string WordPressBackupPath(const TOutputSettings& Settings);
// The blog id as a folder name below media/: ASCII letters, digits, "-" and
// "_" kept, every other byte "_".
std::string MediaFolderName(std::string_view BlogId);

}  // namespace tavrin
