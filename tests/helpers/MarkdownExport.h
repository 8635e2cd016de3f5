// A Markdown export written straight through TMarkdownOutput from posts made
// in the test, for the cases no sample blog holds: hostile titles, bodies and
// pictures, folders of the user's.
#pragma once

#include <string>
#include <vector>

#include "formats/markdown/MarkdownOutput.h"
#include "sites/SiteTable.h"

namespace tavrin::test {

// Drives the output directly, with no job or site around it: settings and posts built here go
// through Begin, one Post per entry in order, End and Commit, and the log and problem lines are
// gathered beside the folder path. The id shapes a post: id 2 gives post id 220000000002 and a
// time 120 seconds after the base, so different ids differ in both.
inline TOutputPost MakePost(int32_t Id, std::string Title, std::string Content = "<p>본문</p>") {
  TOutputPost post;
  post.Id = Id;
  post.PostId = std::to_string(220000000000 + Id);
  post.Title = std::move(Title);
  post.Content = std::move(Content);
  post.Published = KoreaPostTime(1709343000 + Id * 60);
  post.Category = "일상";
  return post;
}

struct MarkdownExport {
  std::string Folder;
  std::vector<std::string> Logs;
  std::vector<std::string> Problems;
};

inline TOutputSettings MarkdownSettings(const std::string& Home, TMarkdownFlavour Flavour, std::string OutputPath = {}) {
  TOutputSettings settings;
  settings.SiteId = SiteNaverNow;
  settings.BlogId = "myblog";
  settings.BlogTitle = "나의 블로그";
  settings.BlogDescription = "옮겨 온 글";
  settings.Markdown = Flavour;
  settings.OutputPath = std::move(OutputPath);
  settings.Home = THomeFolder(Home);
  return settings;
}

inline MarkdownExport WriteMarkdownExport(const TOutputSettings& Settings, const std::vector<TOutputPost>& Posts) {
  MarkdownExport result;
  TMarkdownOutput output(Settings);
  output.OnLog = [&result](std::string_view Text) { result.Logs.emplace_back(Text); };
  output.OnProblem = [&result](std::string_view Text) { result.Problems.emplace_back(Text); };
  output.Begin();
  for (const auto& post : Posts) output.Post(post);
  output.End();
  output.Commit();
  // OutputPath may have been left empty, so the folder is asked of the output instead of being
  // taken from Settings.
  result.Folder = output.Path();
  return result;
}

}  // namespace tavrin::test
