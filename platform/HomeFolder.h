// The parts of the programs' home folder, named in one place: the window, the
// command line, the job and the web server all find their files through it.
#pragma once

#include <string>

namespace tavrin {

class THomeFolder {
public:
  // Root is the home itself; a missing final "/" is added.
  explicit THomeFolder(std::string Root);
  // The home the running program uses (AppPath).
  static THomeFolder Current();

  // Each folder ends with "/" but the web server's document root.
  const std::string& Root() const { return root_; }
  std::string ConfigFile() const { return root_ + "config.ini"; }
  std::string TempFolder() const { return root_ + "temp/"; }
  std::string WebRoot() const { return root_ + "webroot"; }
  // Where backup files are written and served from.
  std::string BlogFolder() const { return root_ + "webroot/blog/"; }
  std::string MarkdownFolder() const { return root_ + "markdown/"; }
  // What earlier runs fetched, one folder per site and blog; outside the web root.
  std::string StoreFolder() const { return root_ + "store/"; }

  // As the programs do at start: empties the temp folder and makes the blog
  // folder. Failures are left for whoever then cannot write there to report.
  void Prepare() const;

private:
  std::string root_;
};

}  // namespace tavrin
