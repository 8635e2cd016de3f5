// A Markdown backup of one of the sample blogs over real HTTP, keeping each
// post's HTML as the job handed it over, to compare with what was written.
#pragma once

#include <functional>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "formats/markdown/MarkdownOutput.h"
#include "backup/BackupJob.h"
#include "sites/SiteTable.h"
#include "support/PictureMarker.h"
#include "support/VideoMarker.h"
#include "testsites/DaumSite.h"
#include "testsites/NaverNowSample.h"
#include "testsites/NaverNowSite.h"
#include "testsites/NaverSite.h"
#include "testsites/SampleBlog.h"
#include "tests/helpers/JobRun.h"
#include "tests/helpers/RecordingTarget.h"

namespace tavrin::test {

enum class SampleSource { Naver, Daum, NaverNow };

struct HandedPost {
  std::string PostId;
  std::string Html;  // pictures as <img src="N.ext">, as the output names them
};

// Forwards everything to the real output and notes each post's HTML.
class NotingOutput : public TBackupOutput {
public:
  NotingOutput(std::unique_ptr<TBackupOutput> Inner, std::vector<HandedPost>& Into)
      : inner_(std::move(Inner)), into_(Into) {}
  void Begin() override { inner_->Begin(); }
  void Category(const TOutputCategory& Category) override { inner_->Category(Category); }
  void Post(const TOutputPost& Post) override {
    // The markers are replaced in a copy, so the inner output still receives the post untouched.
    // Indexes count from 0 and names from 1: picture 0 becomes src "1" and video 0 becomes
    // video-1.mp4.
    std::string html = Post.Content;
    for (size_t i = 0; i < Post.Pictures.size(); ++i)
      ReplacePictureMarker(html, i, "<img src=\"" + std::to_string(i + 1) + "\">");
    html = ReplaceVideoMarkers(html, [](size_t Index) { return "<video src=\"video-" + std::to_string(Index + 1) + ".mp4\"></video>"; });
    // Noted before it is forwarded, so a post is on record even when the inner output throws on
    // it.
    into_.push_back({Post.PostId, std::move(html)});
    inner_->Post(Post);
  }
  void End() override { inner_->End(); }
  void Commit() override { inner_->Commit(); }
  void Discard() noexcept override { inner_->Discard(); }
  const std::string& Path() const override { return inner_->Path(); }
  int64_t Size() const override { return inner_->Size(); }
  TOutputCheck Check(const std::function<bool()>& Stop) override { return inner_->Check(Stop); }
  bool KeepsLostPictures() const override { return inner_->KeepsLostPictures(); }
  int64_t VideoDiskBytes(int64_t Size) const override { return inner_->VideoDiskBytes(Size); }
  std::string SummaryText() const override { return inner_->SummaryText(); }

private:
  std::unique_ptr<TBackupOutput> inner_;
  // Belongs to the caller and must outlive this object.
  std::vector<HandedPost>& into_;
};

// The stand-in of one source with the sample blog, its environment set.
class SampleSite {
public:
  // Fills only the optional that matches Source; the other two stay empty, so the accessors below
  // choose by source_ before they touch one.
  explicit SampleSite(SampleSource Source) : source_(Source) {
    switch (Source) {
      case SampleSource::Naver:
        naver_.emplace(testsites::MakeSampleBlog(testsites::SampleFlavour::Naver));
        naver_->SetEnvironment();
        break;
      case SampleSource::Daum:
        daum_.emplace(testsites::MakeSampleBlog(testsites::SampleFlavour::Daum));
        daum_->SetEnvironment();
        break;
      case SampleSource::NaverNow: {
        auto blog = testsites::MakeNaverNowSampleBlog();
        // Copied out before the blog is moved into the site on the next line; BlogId() answers
        // from this copy.
        nowBlogId_ = blog.BlogId;
        now_.emplace(std::move(blog));
        now_->SetEnvironment();
        break;
      }
    }
  }
  uint8_t SiteId() const {
    return source_ == SampleSource::Naver ? SiteNaver : source_ == SampleSource::Daum ? SiteDaum : SiteNaverNow;
  }
  std::string BlogId() const {
    return source_ == SampleSource::Naver ? naver_->Blog().BlogId
           : source_ == SampleSource::Daum ? daum_->Blog().BlogId
                                           : nowBlogId_;
  }

private:
  SampleSource source_;
  std::optional<testsites::NaverSite> naver_;
  std::optional<testsites::DaumSite> daum_;
  std::optional<testsites::NaverNowSite> now_;
  std::string nowBlogId_;
};

struct MarkdownRun {
  JobRun Run;
  std::vector<HandedPost> Posts;
};

inline MarkdownRun RunMarkdownBackup(const SampleSite& Site, TMarkdownFlavour Flavour, RecordingTarget& Target,
                                     TSlugRule Slug = TSlugRule::Title,
                                     const std::function<void(TJobParameters&)>& Prepare = {}) {
  MarkdownRun result;
  TJobParameters parameters;
  parameters.SiteId = Site.SiteId();
  parameters.BlogId = Site.BlogId();
  parameters.BlogTitle = "옮긴 블로그";
  parameters.Format = TBackupFormat::Markdown;
  parameters.Markdown = Flavour;
  parameters.Slug = Slug;
  parameters.OutputFactory = [&result](const TJobParameters& Parameters) -> std::unique_ptr<TBackupOutput> {
    // The job sees one output, while the one CreateBackupOutput makes for the same parameters does
    // the writing behind it. The posts land in the local result, which is filled while RunJob
    // waits for the job.
    return std::make_unique<NotingOutput>(CreateBackupOutput(Parameters), result.Posts);
  };
  // Runs after all the defaults are set, so it can override any of them; replacing OutputFactory
  // as well would leave Posts empty.
  if (Prepare) Prepare(parameters);
  result.Run = RunJob(std::move(parameters), Target);
  return result;
}

// The Markdown file the output wrote for a post, found by the post id that ends its name.
inline std::filesystem::path PostFileOf(const std::filesystem::path& Folder, TMarkdownFlavour Flavour,
                                        const std::string& PostId) {
  namespace fs = std::filesystem;
  const bool hugo = Flavour == TMarkdownFlavour::Hugo;
  const fs::path posts = hugo ? Folder / "content" / "posts" : Folder / "_posts";
  std::error_code ec;
  // A folder that cannot be opened sets ec instead of throwing, so the loop is skipped and the
  // caller gets the empty path, the same as for a post that was not found.
  for (fs::directory_iterator it(posts, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // With Hugo the entry is a folder whose whole name counts, and the text is its index.md;
    // otherwise the entry is the file itself and its extension is cut off first.
    const std::string stem = hugo ? name : it->path().stem().string();
    // Exactly eleven characters may stand before the id, the last of them the hyphen: for id
    // 220000000002 the name has to be 23 characters long, and one with more text in front is
    // passed over.
    if (stem.size() == 11 + PostId.size() && stem.ends_with("-" + PostId)) return hugo ? it->path() / "index.md" : it->path();
  }
  return {};
}

}  // namespace tavrin::test
