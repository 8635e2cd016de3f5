// The job's output seam: a second output receives exactly what the Tattertools
// file holds, pictures as files, and the job alone decides when an output is
// kept or given up.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <stdexcept>

#include "formats/BackupOutput.h"
#include "backup/BackupJob.h"
#include "platform/FileStream.h"
#include "support/PictureMarker.h"
#include "sites/SiteTable.h"
#include "testsites/NaverSite.h"
#include "testsites/SampleBlog.h"
#include "tests/helpers/ExpectedBackup.h"
#include "tests/helpers/JobRun.h"
#include "tests/helpers/TestHome.h"
#include "tests/helpers/XmlCheck.h"

namespace tavrin {
namespace {

namespace fs = std::filesystem;

// A post as an output saw it, its pictures read while the post was handed over.
struct SeenPost {
  TOutputPost Post;
  std::vector<std::string> PictureBytes;
  std::vector<bool> PictureAtHand;  // its bytes in memory, or its file
};

struct Seen {
  std::vector<std::string> Calls;
  std::vector<TOutputCategory> Categories;
  std::vector<SeenPost> Posts;
};

class RecordingOutput : public TBackupOutput {
public:
  RecordingOutput(Seen& Into, std::string Path) : seen_(Into), path_(std::move(Path)) {}
  void Begin() override { seen_.Calls.push_back("Begin"); }
  void Category(const TOutputCategory& Category) override {
    seen_.Calls.push_back("Category");
    seen_.Categories.push_back(Category);
  }
  void Post(const TOutputPost& Post) override {
    seen_.Calls.push_back("Post");
    if (FailAtPost == static_cast<int>(seen_.Posts.size()) + 1) throw std::runtime_error("디스크가 가득 찼습니다");
    SeenPost seen{Post, {}, {}};
    for (const auto& picture : Post.Pictures) {
      const bool atHand = picture.Path.empty() ? !picture.Bytes.empty() : fs::is_regular_file(picture.Path);
      seen.PictureAtHand.push_back(atHand);
      seen.PictureBytes.push_back(atHand ? PictureBytes(picture) : "");
    }
    size_ += static_cast<int64_t>(Post.Content.size());
    seen_.Posts.push_back(std::move(seen));
  }
  void End() override { seen_.Calls.push_back("End"); }
  void Commit() override { seen_.Calls.push_back("Commit"); }
  void Discard() noexcept override { seen_.Calls.push_back("Discard"); }
  const std::string& Path() const override { return path_; }
  int64_t Size() const override { return size_; }
  TOutputCheck Check(const std::function<bool()>&) override { return {{"검사 결과"}, false, 0}; }

  int FailAtPost = 0;  // 1-based; 0 never

private:
  Seen& seen_;
  std::string path_;
  int64_t size_ = 0;
};

// The file's pictures carry random names: each is replaced by its place in the post.
std::string WithPictureNumbers(std::string Content, const std::vector<std::string>& Names) {
  for (size_t i = 0; i < Names.size(); ++i)
    for (size_t at = Content.find(Names[i]); at != std::string::npos; at = Content.find(Names[i], at))
      Content.replace(at, Names[i].size(), "#" + std::to_string(i));
  return Content;
}

class BackupOutputTest : public ::testing::Test {
protected:
  BackupOutputTest() : site(testsites::MakeSampleBlog(testsites::SampleFlavour::Naver)) { site.SetEnvironment(); }

  TJobParameters Parameters() const {
    TJobParameters parameters;
    parameters.SiteId = SiteNaver;
    parameters.BlogId = site.Blog().BlogId;
    parameters.BlogTitle = "옮긴 블로그";
    return parameters;
  }

  test::JobRun RunRecorded(Seen& Into, int FailAtPost = 0) {
    TJobParameters parameters = Parameters();
    parameters.OutputFactory = [&Into, FailAtPost, this](const TJobParameters&) {
      auto output = std::make_unique<RecordingOutput>(Into, home.Str() + "recorded");
      output->FailAtPost = FailAtPost;
      return output;
    };
    return test::RunJob(std::move(parameters), target);
  }

  test::TestHome home;
  testsites::NaverSite site;
  test::RecordingTarget target;
};

TEST_F(BackupOutputTest, ASecondOutputReceivesWhatTheBackupFileHolds) {
  // The file the job writes by default, read back with a real parser.
  test::RecordingTarget fileLines;
  const test::JobRun written = test::RunJob(Parameters(), fileLines);
  ASSERT_EQ(written.Job->Outcome(), TJobOutcome::CompletedWithLosses);  // the sample's missing picture
  const auto xml = test::ParseXml(LoadFileBytes(written.Job->BackupPath()));
  ASSERT_TRUE(xml.Ok) << xml.Error;

  Seen seen;
  const test::JobRun recorded = RunRecorded(seen);
  EXPECT_EQ(recorded.Job->Outcome(), TJobOutcome::CompletedWithLosses);
  EXPECT_EQ(recorded.Job->BackupPath(), home.Str() + "recorded");
  EXPECT_TRUE(recorded.Job->BackupWritten());

  // Calls in order: one Begin, the categories, the posts, End, Commit.
  std::vector<std::string> calls{"Begin"};
  calls.insert(calls.end(), seen.Categories.size(), "Category");
  calls.insert(calls.end(), seen.Posts.size(), "Post");
  calls.insert(calls.end(), {"End", "Commit"});
  EXPECT_EQ(seen.Calls, calls);

  // The blog's categories stand before the first post, each a name and a priority.
  std::vector<TOutputCategory> categories;
  for (size_t e = 0; e + 2 < xml.Elements.size() && xml.Elements[e].Name != "post"; ++e)
    if (xml.Elements[e].Name == "category")
      categories.push_back({xml.Elements[e + 1].Text, std::stoi(xml.Elements[e + 2].Text)});
  ASSERT_EQ(seen.Categories.size(), 3u);
  ASSERT_EQ(categories.size(), seen.Categories.size());
  for (size_t i = 0; i < seen.Categories.size(); ++i) {
    EXPECT_EQ(seen.Categories[i].Name, categories[i].Name);
    EXPECT_EQ(seen.Categories[i].Priority, categories[i].Priority);
  }

  // Post by post, element by element: the same texts, dates, tags and picture bytes.
  std::vector<const test::XmlElement*> posts;
  for (const auto& element : xml.Elements)
    if (element.Name == "post") posts.push_back(&element);
  ASSERT_EQ(seen.Posts.size(), posts.size());
  ASSERT_EQ(seen.Posts.size(), 11u);  // the sample's twelve less the one without a body
  size_t at = 0;
  int pictures = 0;
  for (size_t p = 0; p < posts.size(); ++p) {
    const SeenPost& got = seen.Posts[p];
    SCOPED_TRACE(got.Post.Title);
    while (&xml.Elements[at] != posts[p]) ++at;
    std::map<std::string, std::vector<std::string>> fields;
    std::vector<std::string> fileNames, fileBytes, fileSizes;
    for (size_t e = at + 1; e < xml.Elements.size() && xml.Elements[e].Name != "post"; ++e) {
      const auto& element = xml.Elements[e];
      if (element.Name == "attachment") fileSizes.push_back(element.Attributes.at(1).second);
      else if (element.Name == "content" && !fileNames.empty() && fileBytes.size() < fileNames.size())
        fileBytes.push_back(test::DecodeBase64(element.Text));
      else if (element.Name == "name") fileNames.push_back(element.Text);
      else fields[element.Name].push_back(element.Text);
    }
    EXPECT_EQ(std::to_string(got.Post.Id), fields["id"].at(0));
    EXPECT_EQ(got.Post.Title, fields["title"].at(0));
    EXPECT_EQ(std::to_string(got.Post.Published.UnixSeconds()), fields["published"].at(0));
    EXPECT_EQ(got.Post.Published.Offset, KoreaOffset);
    EXPECT_EQ(got.Post.Category, fields["category"].at(0));
    EXPECT_EQ(got.Post.Tags, fields["tag"]);
    EXPECT_FALSE(got.Post.PostId.empty());

    std::vector<std::string> seenNames;
    ASSERT_EQ(got.Post.Pictures.size(), fileNames.size());
    for (size_t i = 0; i < got.Post.Pictures.size(); ++i) {
      const TPostPicture& picture = got.Post.Pictures[i];
      seenNames.push_back(picture.FileName);
      EXPECT_TRUE(got.PictureAtHand[i]) << picture.Path;
      EXPECT_EQ(got.PictureBytes[i], fileBytes.at(i));
      EXPECT_EQ(std::to_string(picture.Size), fileSizes.at(i));
      EXPECT_EQ(static_cast<size_t>(picture.Size), got.PictureBytes[i].size());
      EXPECT_EQ(picture.Url.rfind("http://127.0.0.1:", 0), 0u) << picture.Url;
      // Each picture stands in the body as the marker of its place.
      EXPECT_NE(got.Post.Content.find(PictureMarker(i)), std::string::npos);
      ++pictures;
    }
    // The file holds the post as handed, each marker become the attachment marker that names its file.
    std::string handed = got.Post.Content;
    for (size_t i = 0; i < got.Post.Pictures.size(); ++i) {
      const TPostPicture& picture = got.Post.Pictures[i];
      ReplacePictureMarker(handed, i,
                           "[##_1C|" + picture.FileName + "|width=\"" + std::to_string(picture.Width) + "\" height=\"" +
                               std::to_string(picture.Height) + "\"|_##]");
    }
    const auto content = fields["content"];
    ASSERT_FALSE(content.empty());
    EXPECT_EQ(WithPictureNumbers(handed, seenNames), WithPictureNumbers(content.at(0), fileNames));
  }
  EXPECT_EQ(pictures, recorded.Job->PicturesEmbedded());
  EXPECT_GT(pictures, 5);
  // The job takes the pictures' files away once the post is handed over.
  EXPECT_TRUE(fs::is_empty(home.Path() / "temp"));
  // The output's own check is what the job logs after its size line.
  ASSERT_GE(recorded.Logs.size(), 3u);
  EXPECT_EQ(recorded.Logs[recorded.Logs.size() - 2], "검사 결과");
}

TEST_F(BackupOutputTest, AnOutputThatFailsIsDiscardedNeverCommitted) {
  Seen seen;
  const test::JobRun run = RunRecorded(seen, 2);
  EXPECT_EQ(run.Job->Outcome(), TJobOutcome::Failed);
  EXPECT_FALSE(run.Job->BackupWritten());
  ASSERT_GE(seen.Calls.size(), 2u);
  EXPECT_EQ(seen.Calls.back(), "Discard");
  EXPECT_EQ(std::count(seen.Calls.begin(), seen.Calls.end(), "Commit"), 0);
  EXPECT_EQ(run.Problems.back(), "오류로 백업을 중단했습니다: 디스크가 가득 찼습니다");
  EXPECT_TRUE(fs::is_empty(home.Path() / "temp"));
}

}  // namespace
}  // namespace tavrin
