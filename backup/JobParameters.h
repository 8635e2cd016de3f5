// Everything one backup run needs, filled by a front end and handed to the job
// whole: the job reads no global settings.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "formats/BackupOutput.h"
#include "formats/OutputSettings.h"
#include "support/MediaUrlOriginal.h"
#include "platform/HomeFolder.h"
#include "platform/http/TransferSettings.h"
#include "sites/SiteTable.h"
#include "platform/http/FetchRetry.h"

namespace tavrin {

enum class TBackupFormat { Tattertools, WordPress, Markdown };

struct TJobParameters;
using TSourceFactory = std::function<std::unique_ptr<TBlogSource>(uint8_t SiteId)>;
using TOutputFactory = std::function<std::unique_ptr<TBackupOutput>(const TJobParameters& Parameters)>;

// The output of the parameters' format.
std::unique_ptr<TBackupOutput> CreateBackupOutput(const TJobParameters& Parameters);

struct TJobParameters {
  uint8_t SiteId = 0;
  std::string BlogId;           // as the user typed it
  std::string BlogTitle;
  std::string BlogDescription;
  std::string CategoryFilter;   // the one category to back up, as typed; empty = all
  int32_t MaxCount = 0;         // the most posts to write; 0 = no limit
  bool WithImages = true;
  // The site's own videos as files (with their posters and captions); off: as links, as before.
  bool WithVideos = true;
  bool WithComments = true;     // the readers' comments come along where the site gives them
  // A browser's cookies.txt holding the owner's login, for the owner's
  // non-public posts; empty: public posts only. The path alone: the cookies
  // are read by the run and live as long as it does.
  std::string LoginCookiesFile;
  bool PostDateFixToday = false;
  bool AddToTargetBlog = false;     // added to the target blog rather than replacing it
  bool CheckBackup = true;      // read the finished output back as its importer will
  bool Refresh = false;         // fetch every post afresh, not from the store (which is refilled)
  int Parallel = 0;             // transfers at once while reading posts; 0 = the source's own default
  TBackupFormat Format = TBackupFormat::Tattertools;
  // WordPress: the base of the attachment URLs ("http://host:port", the
  // pictures then under /media/), or MediaUrlOriginal for the sites' own.
  std::string MediaUrl;
  int ServerPort = 8080;  // the backup web server's port the media URL is made for
  // WordPress: the most bytes of one export file; 0 writes one file whatever its size.
  int64_t WxrPartSize = DefaultWxrPartSize;
  TMarkdownFlavour Markdown = TMarkdownFlavour::Hugo;
  TSlugRule Slug = TSlugRule::Title;
  // Where the output goes: a file (or an existing folder to hold it under its
  // usual name); empty = the usual place in the home's blog folder.
  std::string OutputPath;
  THomeFolder Home = THomeFolder::Current();
  // Asked when a cancelled run has finished its file: true deletes it. Asked
  // then, not at the start, so a change of the user's choice during the run
  // holds for it. Unset keeps the file.
  std::function<bool()> DeleteFileOnCancel;
  // Asked before a finished run replaces a backup that holds more posts than
  // it: true replaces it, false keeps it and drops this run's. Unset replaces.
  std::function<bool(int PreviousPosts, int NewPosts, const std::string& Path)> ReplaceLargerBackup;
  // Set (the command line, unless told to replace): a run that holds fewer
  // posts than the backup it would replace leaves that backup as it is and
  // takes a name beside it that says what it is ("<name>.category-<NAME>.xml",
  // "<name>.partial-<date>.xml"); ReplaceLargerBackup is not asked.
  bool KeepLargerBackup = false;

  // Largest page and picture taken, and how pages are asked for again.
  int64_t MaxPageBytes = tavrin::MaxPageBytes();
  int64_t MaxPictureBytes = tavrin::MaxPictureBytes();
  // How much of one post's pictures waits in memory until the post is
  // written; the rest, and any picture over 8 MB, waits in the run's temp folder.
  int64_t MaxPostPicturesInMemory = int64_t{32} << 20;
  TRetrySettings Retry = {RetryPauses()};
  // Largest video file taken; a larger one stays a link and is a loss.
  int64_t MaxVideoBytes = int64_t{16} << 30;
  // Tattertools: the largest video embedded in the file (see TOutputSettings).
  int64_t MaxEmbeddedVideoBytes = TOutputSettings{}.MaxEmbeddedVideoBytes;

  // Which source a site id gets and which output the format; tests put their own here.
  TSourceFactory SourceFactory = CreateBlogSource;
  TOutputFactory OutputFactory = CreateBackupOutput;
};

// What the run's output is told of it.
inline TOutputSettings OutputSettingsOf(const TJobParameters& Parameters) {
  return {.SiteId = Parameters.SiteId,
          .BlogId = Parameters.BlogId,
          .BlogTitle = Parameters.BlogTitle,
          .BlogDescription = Parameters.BlogDescription,
          .AddToTargetBlog = Parameters.AddToTargetBlog,
          .MediaUrl = Parameters.MediaUrl,
          .WxrPartSize = Parameters.WxrPartSize,
          .Markdown = Parameters.Markdown,
          .Slug = Parameters.Slug,
          .OutputPath = Parameters.OutputPath,
          .Home = Parameters.Home,
          .MaxEmbeddedVideoBytes = Parameters.MaxEmbeddedVideoBytes};
}

}  // namespace tavrin
