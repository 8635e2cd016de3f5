// One backup run on a worker thread: reads the blog through its source and
// writes the Tattertools backup file, reporting by the three job messages.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "backup/Timgdata.h"
#include "platform/FileStream.h"
#include "platform/MessageTarget.h"
#include "platform/THTTPSend.h"
#include "platform/TThread.h"
#include "sources/FetchRetry.h"
#include "sources/Tblogbase.h"

namespace tavrin {

// CompletedWithLosses: the file is whole, but some page or picture could not be
// had after its retries. Failed: no file was made (or it was given up), and
// whatever backup was there before is untouched.
enum class TJobOutcome { NotFinished, Completed, CompletedWithLosses, Cancelled, Failed };

using TSourceFactory = std::function<std::unique_ptr<Tblogbase>(uint8_t SiteId)>;

class Tjobwork : public TThread {
public:
  // The job is created suspended; set the parameters, OnTerminate, then Resume().
  static std::shared_ptr<Tjobwork> Create();
  ~Tjobwork() override;

  void PostStatus(std::string_view Text);
  void PostLog(std::string_view Text);
  void PostProblem(std::string_view Text);
  void WriteLine(std::string_view Line);
  void WriteLine(std::string&& Line);
  void WritePost(Tarticle& Article, int32_t Id);

  THTTPSend Http;
  std::vector<std::string> TagList;
  TFileStream BackupStream;
  std::string HeaderTemplate;
  std::string FooterText;
  std::string CategoryTemplate;
  std::string PostTemplate;
  std::string PostEndText;
  std::string AttachmentTemplate;
  TMessageTarget* WindowHandle = nullptr;
  uint8_t SiteId = 0;
  std::string BlogId;
  std::string CategoryFilter;
  bool Migrational = false;
  std::string BlogTitle;
  std::string BlogDescription;
  bool PostDateFixToday = false;
  bool WithImages = true;
  int32_t MaxCount = 0;
  // Read the finished file back as the importer will and log what it finds.
  bool CheckBackup = true;

  // Which source a site id gets; tests put a scripted source here.
  TSourceFactory SourceFactory;
  // Largest page and picture taken, and how pages are asked for again; from
  // the transfer settings unless the owner changes them before Resume.
  int64_t MaxPageBytes;
  int64_t MaxPictureBytes;
  TRetrySettings Retry;

  // What became of the run, readable once Execute has returned.
  TJobOutcome Outcome() const { return outcome_.load(); }
  const std::string& BackupPath() const { return backupPath_; }
  // True once this run's file has taken the backup's name.
  bool BackupWritten() const { return backupWritten_; }
  const std::string& ErrorText() const { return errorText_; }
  int PostsWritten() const { return postsWritten_; }
  int PicturesEmbedded() const { return picturesEmbedded_; }
  int PostsFound() const { return postsFound_; }
  int PostsWithoutContent() const { return postsWithoutContent_; }
  int PagesNotReceived() const { return pagesNotReceived_; }
  int PicturesNotReceived() const { return picturesNotReceived_; }
  // The line that ends every run: what was found, written and lost.
  std::string SummaryText() const;

protected:
  Tjobwork();
  void Execute() override;

private:
  void Run(Tblogbase& Source);
  // Walks the post list; false when the blog could not be read at all.
  bool Discover(Tblogbase& Source);
  void HookSource(Tblogbase& Source);
  void PostMessage(int Message, std::string_view Text);
  void CheckWrittenFile();
  // Resolves the post's image markers; false when cancellation cut it short.
  bool ResolvePictures(Tarticle& Article, std::vector<Timgdata>& Pictures);

  // The source of the running backup: its masks say which markers are its own.
  const Tblogbase* source_ = nullptr;
  std::atomic<TJobOutcome> outcome_{TJobOutcome::NotFinished};
  std::string backupPath_;
  bool backupWritten_ = false;
  std::string workingPath_;  // where the file is written until it is complete
  std::string tempFolder_;   // this run's own picture folder, ending with "/"
  std::string errorText_;
  int postsWritten_ = 0;
  int picturesEmbedded_ = 0;
  int postsFound_ = 0;
  int postsWithoutContent_ = 0;
  int pagesNotReceived_ = 0;
  int picturesNotReceived_ = 0;
};

// Base64 (standard alphabet, padded, no line breaks) of the whole file.
std::string FileToBase64(const std::string& Path);

}  // namespace tavrin
