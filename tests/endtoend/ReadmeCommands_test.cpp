// Every command the README shows, run exactly as written.
//
// The commands are the lines of the README's code blocks as GitHub renders
// them (indented, or fenced without a language or as sh, bash, shell or
// console: a fence naming another language, such as toml or yaml, holds a
// file's text; a line starting with blanks continues the line before it, as
// a long synopsis is written). Each must stand in the table
// below by its exact text: Run (run here, with what it must make), NotRun
// (cannot run in a test: the reason, and what can be checked of it cheaply)
// or NotACommand (text in a code block that is no command: file names,
// settings, a map). A command added or changed is unknown to the table and
// fails the test with what to do.
//
// How a Run command runs: with bash, from a scratch folder standing for the
// source folder (its `build` is the build under test), HOME a scratch folder
// (so the home folder is the README's default, ~/.local/share/tavrin), PATH
// with the build's programs first, and the stand-ins of testsites/ on
// loopback reached through the documented TAVRIN_ settings. The stand-ins
// serve the sample blog of today's Naver under the id the README writes,
// `myblog`; the placeholder `ID` stands for that id. The maker's stand-in
// reports 203.0.113.7 as this computer's outside address, as the real service
// reports a public one. The site builds, which the README runs "from the
// home folder", run there. A synopsis (a command with options in brackets)
// runs without its bracketed options and with each variant its entry names,
// every option of a variant one of its brackets; each bracket must stand in
// the program's own usage text as written. The commands run in the README's
// order, so a command finds what those before it made.
#include <cmark-gfm.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "platform/FileStream.h"
#include "platform/HtmlDocument.h"
#include "testsites/MakerService.h"
#include "testsites/NaverNowSample.h"
#include "testsites/NaverNowSite.h"
#include "tests/helpers/ChildProcess.h"
#include "tests/helpers/LoopbackEndpoints.h"
#include "tests/helpers/RawHttp.h"
#include "tests/helpers/SiteGenerator.h"
#include "tests/helpers/TestHome.h"
#include "tests/helpers/XmlCheck.h"

namespace tavrin {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// One command of the README: its text (continuation lines joined with a
// blank) and the line it starts on.
struct TReadmeCommand {
  std::string Text;
  int Line = 0;
};

std::string CollapseBlanks(std::string_view Text) {
  std::string out;
  for (const char c : Text) {
    if (c == ' ' || c == '\t') {
      if (!out.empty() && out.back() != ' ') out += ' ';
    } else {
      out += c;
    }
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

std::vector<TReadmeCommand> ReadmeCommands(std::string_view Readme) {
  std::unique_ptr<cmark_node, void (*)(cmark_node*)> document(cmark_parse_document(Readme.data(), Readme.size(), 0),
                                                              cmark_node_free);
  std::vector<TReadmeCommand> commands;
  std::unique_ptr<cmark_iter, void (*)(cmark_iter*)> iter(cmark_iter_new(document.get()), cmark_iter_free);
  for (cmark_event_type event; (event = cmark_iter_next(iter.get())) != CMARK_EVENT_DONE;) {
    cmark_node* node = cmark_iter_get_node(iter.get());
    if (event != CMARK_EVENT_ENTER || cmark_node_get_type(node) != CMARK_NODE_CODE_BLOCK) continue;
    // A fence that names another language than the shell's holds a file's text, no command.
    const std::string_view info = cmark_node_get_fence_info(node);
    const std::string_view language = info.substr(0, info.find_first_of(" \t"));
    if (!language.empty() && language != "sh" && language != "bash" && language != "shell" && language != "console")
      continue;
    const std::string_view code = cmark_node_get_literal(node);
    // An indented block's text starts on its own line, a fenced one's after the fence.
    int length = 0, offset = 0;
    char fence = 0;
    int line = cmark_node_get_start_line(node) + (cmark_node_get_fenced(node, &length, &offset, &fence) ? 1 : 0);
    const size_t first = commands.size();
    for (size_t at = 0; at < code.size(); ++line) {
      const size_t end = std::min(code.find('\n', at), code.size());
      const std::string_view text = code.substr(at, end - at);
      at = end + 1;
      if (CollapseBlanks(text).empty()) continue;
      if ((text.front() == ' ' || text.front() == '\t') && commands.size() > first)
        commands.back().Text += " " + CollapseBlanks(text);
      else
        commands.push_back({CollapseBlanks(text), line});
    }
  }
  return commands;
}

struct TCommandRun {
  int ExitCode = -1;
  std::string Output;  // stdout and stderr together
};

// The scratch machine the commands run on.
class TReadmeMachine {
public:
  TReadmeMachine() : site_(SampleUnderReadmeId()) {
    fs::create_directories(SourceFolder());
    fs::create_directories(HomeDir());
    fs::create_directory_symlink(BuildFolder(), SourceFolder() / "build");
    maker_.SetCheckIpAnswer("203.0.113.7\r\n");
  }

  static fs::path BuildFolder() { return fs::path(TAVRIN_CLI_PATH).parent_path().parent_path(); }
  fs::path SourceFolder() const { return scratch_.Path() / "tavrin"; }
  fs::path HomeDir() const { return scratch_.Path() / "user"; }
  // The home folder's default under that HOME.
  fs::path TavrinHome() const { return HomeDir() / ".local" / "share" / "tavrin"; }

  std::vector<std::string> Environment() const {
    std::vector<std::string> settings{
        "TAVRIN_NAVERNOW_BLOG_BASE=" + site_.BaseUrl(),    "TAVRIN_NAVERNOW_MOBILE_BASE=" + site_.MobileBaseUrl(),
        "TAVRIN_NAVERNOW_COMMENT_BASE=" + site_.CommentBaseUrl(), "TAVRIN_NAVERNOW_IMAGE_MASKS=" + site_.ImageMasks(),
        "TAVRIN_NAVERNOW_VIDEO_PLAY_BASE=" + site_.VideoPlayBase(), "TAVRIN_UPDATE_SERVER_BASE=" + maker_.BaseUrl(),
        "TAVRIN_NAVERNOW_LOGIN_ORIGINS=" + site_.LoginOrigins()};
    for (auto& entry : test::LoopbackEndpointsMissingFrom(settings)) settings.push_back(std::move(entry));
    const char* path = std::getenv("PATH");
    const std::string build = BuildFolder().string();
    settings.push_back("HOME=" + HomeDir().string());
    settings.push_back("PATH=" + build + "/cli:" + build + "/app:" + build + "/installer:" + (path ? path : "/usr/bin:/bin"));
    // No TAVRIN_HOME (the scratch folder's own among them) or XDG_DATA_HOME: the home is the README's default.
    return test::ChildEnvironment({"TAVRIN_", "HOME=", "PATH=", "XDG_"}, settings);
  }

  // Starts Command with bash in Folder, in a process group of its own (as a
  // terminal's job is), its output in a file.
  pid_t Start(const std::string& Command, const fs::path& Folder, const fs::path& Log) const {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, Log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    std::vector<std::string> argv{"/bin/bash", "-c", "cd -- \"$1\" || exit 99\n" + Command, "bash", Folder.string()};
    auto args = test::SpawnArgs(argv);
    std::vector<std::string> env = Environment();
    auto envp = test::SpawnArgs(env);
    pid_t pid = -1;
    if (posix_spawn(&pid, args[0], &actions, &attributes, args.data(), envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    return pid;
  }

  static int Wait(pid_t Pid, std::chrono::seconds Limit) {
    const auto deadline = std::chrono::steady_clock::now() + Limit;
    int status = 0;
    for (;;) {
      const pid_t done = ::waitpid(Pid, &status, WNOHANG);
      if (done == Pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      if (done < 0 && errno != EINTR) return -1;
      if (std::chrono::steady_clock::now() > deadline) {
        ::kill(-Pid, SIGKILL);
        ::waitpid(Pid, &status, 0);
        return -2;
      }
      std::this_thread::sleep_for(20ms);
    }
  }

  TCommandRun Run(const std::string& Command, const fs::path& Folder) const {
    const fs::path log = scratch_.Path() / "command.log";
    TCommandRun run;
    const pid_t pid = Start(Command, Folder, log);
    if (pid < 0) return run;
    run.ExitCode = Wait(pid, 280s);
    run.Output = LoadFileBytes(log.string());
    return run;
  }

  const testsites::NowBlog& Blog() const { return site_.Blog(); }

private:
  static testsites::NowBlog SampleUnderReadmeId() {
    testsites::NowBlog blog = testsites::MakeNaverNowSampleBlog();
    blog.BlogId = "myblog";
    return blog;
  }

  test::TestHome scratch_;
  testsites::NaverNowSite site_;
  testsites::MakerService maker_;
};

enum class TKind { Run, NotRun, NotACommand };

// What a Run command must do, or what is checked cheaply of a NotRun one.
using TCheck = std::function<void(const TReadmeMachine&, const std::string& Command)>;

struct TKnownCommand {
  std::string Text;
  TKind Kind;
  std::string Why;  // NotRun, NotACommand: the reason
  TCheck Check;     // may be empty for NotRun and NotACommand
};

// The placeholders of the README's commands and what they stand for here.
std::string WithSampleValues(std::string Command) {
  return std::regex_replace(Command, std::regex("\\bID\\b"), "myblog");
}

// A synopsis (options in brackets) runs with the bracketed options left out,
// and with each of Variants added (every option of a variant must be one of
// its brackets); every bracketed option must be spelt as the program's own
// usage text spells it.
std::string WithoutBrackets(const std::string& Command) {
  return CollapseBlanks(std::regex_replace(Command, std::regex("\\[[^\\]]*\\]"), ""));
}

std::string SourceOf(const fs::path& File) { return LoadFileBytes(File.string()); }

fs::path SourceRoot() { return fs::path(TAVRIN_README_PATH).parent_path(); }

void ExpectParses(const TReadmeMachine& Machine, const fs::path& Script) {
  ASSERT_TRUE(fs::is_regular_file(Script)) << Script;
  const TCommandRun run = Machine.Run("bash -n -- '" + Script.string() + "'", Script.parent_path());
  EXPECT_EQ(run.ExitCode, 0) << Script << "\n" << run.Output;
}

// run.sh's case for Word runs Expected.
void ExpectRunShCase(const TReadmeMachine& Machine, const std::string& Word, const std::string& Expected) {
  ExpectParses(Machine, SourceRoot() / "run.sh");
  const std::string script = SourceOf(SourceRoot() / "run.sh");
  const size_t at = script.find("\n  " + Word + ")\n");
  ASSERT_NE(at, std::string::npos) << "run.sh has no case " << Word;
  const size_t end = script.find(";;", at);
  EXPECT_NE(script.substr(at, end - at).find(Expected), std::string::npos) << script.substr(at, end - at);
}

void ExpectBackupFile(const TReadmeMachine& Machine, const std::string& Name, size_t Posts) {
  const fs::path file = Machine.TavrinHome() / "webroot" / "blog" / Name;
  ASSERT_TRUE(fs::is_regular_file(file)) << file;
  const test::XmlResult xml = test::ParseXml(LoadFileBytes(file.string()));
  ASSERT_TRUE(xml.Ok) << xml.Error;
  size_t found = 0;
  for (const auto& element : xml.Elements) found += element.Name == (Name.ends_with(".wordpress.xml") ? "wp:post_id" : "post");
  EXPECT_GE(found, Posts) << file;
}

bool IsPublic(const testsites::NowPost& Post) { return Post.Access != testsites::NowAccess::Private; }

size_t PublicPosts(const TReadmeMachine& Machine) {
  return static_cast<size_t>(std::count_if(Machine.Blog().Posts.begin(), Machine.Blog().Posts.end(), IsPublic));
}

void RunsAndSucceeds(const TReadmeMachine& Machine, const std::string& Command, const fs::path& Folder) {
  const TCommandRun run = Machine.Run(WithSampleValues(Command), Folder);
  ASSERT_EQ(run.ExitCode, 0) << run.Output;
}

TCheck Synopsis(std::vector<std::string> Variants, std::function<void(const TReadmeMachine&)> After) {
  return [Variants, After](const TReadmeMachine& Machine, const std::string& Command) {
    const TCommandRun usage = Machine.Run("build/cli/tavrin-cli --help", Machine.SourceFolder());
    ASSERT_EQ(usage.ExitCode, 0) << usage.Output;
    const std::string shown = CollapseBlanks(std::regex_replace(usage.Output, std::regex("\n"), " "));
    const std::regex bracket("\\[[^\\]]*\\]");
    std::string brackets;
    for (std::sregex_iterator it(Command.begin(), Command.end(), bracket), end; it != end; ++it) {
      EXPECT_NE(shown.find(it->str()), std::string::npos) << it->str() << " is not in the program's usage:\n" << usage.Output;
      brackets += it->str();
    }
    const std::string base = WithoutBrackets(Command);
    RunsAndSucceeds(Machine, base, Machine.SourceFolder());
    if (After) After(Machine);
    for (const std::string& variant : Variants) {
      SCOPED_TRACE(variant);
      for (size_t at = 0; (at = variant.find("--", at)) != std::string::npos; ++at) {
        const std::string option = variant.substr(at, variant.find(' ', at) - at);
        const bool bracketed = brackets.find("[" + option + " ") != std::string::npos ||
                               brackets.find("[" + option + "]") != std::string::npos;
        EXPECT_TRUE(bracketed) << option << " is none of the synopsis' options";
      }
      RunsAndSucceeds(Machine, base + " " + variant, Machine.SourceFolder());
    }
  };
}

// A site built by a README command from the home folder: its home page lists the sample's posts.
TCheck SiteBuild(const char* Generator, const char* Folder, const char* Built) {
  return [=](const TReadmeMachine& Machine, const std::string& Command) {
    if (test::FindOnPath(Generator).empty()) {
      ADD_FAILURE() << Generator << " is not installed (setup.sh installs it): the README's command cannot run";
      return;
    }
    RunsAndSucceeds(Machine, Command, Machine.TavrinHome());
    const fs::path page = Machine.TavrinHome() / "markdown" / Folder / Built / "index.html";
    ASSERT_TRUE(fs::is_regular_file(page)) << page;
    const std::string shown = THtmlDocument(LoadFileBytes(page.string())).Root().AllText();
    // Without --title the site is named by the blog's id.
    EXPECT_NE(shown.find("myblog"), std::string::npos) << shown;
    for (const auto& post : Machine.Blog().Posts) {
      if (!IsPublic(post)) continue;
      EXPECT_NE(shown.find(post.Title), std::string::npos) << post.Title << "\n" << shown;
    }
  };
}

// A file locked for the scope's length, held by no other process meanwhile.
class TLockFile {
public:
  explicit TLockFile(const fs::path& File) : fd_(::open(File.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666)) {
    held_ = fd_ >= 0 && ::flock(fd_, LOCK_EX) == 0;
  }
  ~TLockFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  TLockFile(const TLockFile&) = delete;
  TLockFile& operator=(const TLockFile&) = delete;
  bool Held() const { return held_; }

private:
  int fd_;
  bool held_ = false;
};

// A started command's process group, killed at the scope's end unless it ended:
// a failed check leaves no server behind.
class TStartedJob {
public:
  explicit TStartedJob(pid_t Pid) : pid_(Pid) {}
  ~TStartedJob() {
    if (pid_ > 0 && ::waitpid(pid_, nullptr, WNOHANG) == 0) {
      ::kill(-pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  TStartedJob(const TStartedJob&) = delete;
  TStartedJob& operator=(const TStartedJob&) = delete;
  pid_t Pid() const { return pid_; }

private:
  pid_t pid_;
};

// `serve` runs until Ctrl-C: it names the backups' URLs, serves them, and stops at SIGINT.
void ServesUntilInterrupted(const TReadmeMachine& Machine, const std::string& Command) {
  // The README's port is one port for the whole machine: test runs of other
  // build folders wait for each other here.
  const fs::path lockFile = fs::temp_directory_path() / "tavrin-readme-port-8080.lock";
  const TLockFile lock(lockFile);
  ASSERT_TRUE(lock.Held()) << lockFile;
  const fs::path log = Machine.SourceFolder().parent_path() / "serve.log";
  const TStartedJob job(Machine.Start(Command, Machine.SourceFolder(), log));
  const pid_t pid = job.Pid();
  ASSERT_GT(pid, 0);
  const std::string url = "http://203.0.113.7:8080/blog/naver-now_myblog.xml";
  std::string output;
  for (int i = 0; i < 1500 && output.find(url) == std::string::npos; ++i) {
    std::this_thread::sleep_for(20ms);
    output = LoadFileBytes(log.string());
    if (::kill(pid, 0) != 0) break;
  }
  EXPECT_NE(output.find(url), std::string::npos) << output;
  const test::RawResponse answer = test::RawRequest(8080, "GET", "/blog/naver-now_myblog.xml");
  EXPECT_EQ(answer.Status, 200);
  EXPECT_EQ(answer.Body, LoadFileBytes((Machine.TavrinHome() / "webroot/blog/naver-now_myblog.xml").string()));
  ::kill(-pid, SIGINT);
  EXPECT_EQ(TReadmeMachine::Wait(pid, 60s), 0) << LoadFileBytes(log.string());
}

const std::vector<TKnownCommand>& KnownCommands() {
  static const std::vector<TKnownCommand> known = {
      {"./run.sh demo # installs what is missing, builds, backs up the bundled sample blog", TKind::NotRun,
       "builds the source folder's own build/ (a second build beside the one under test) and installs packages; "
       "what it runs after the build is scripts/demo.sh",
       [](const TReadmeMachine& Machine, const std::string&) {
         ExpectRunShCase(Machine, "demo", "scripts/demo.sh");
         ExpectParses(Machine, SourceRoot() / "scripts/demo.sh");
       }},
      {"./run.sh test # installs what is missing, builds, runs every test", TKind::NotRun,
       "runs this whole suite again, this test among it",
       [](const TReadmeMachine& Machine, const std::string&) { ExpectRunShCase(Machine, "test", "ctest"); }},
      {"./run.sh window # installs what is missing, builds, opens the desktop program on the sample blog", TKind::NotRun,
       "opens the window and waits for its user (tests/gui drive the window itself)",
       [](const TReadmeMachine& Machine, const std::string&) {
         ExpectRunShCase(Machine, "window", "scripts/window.sh");
         ExpectParses(Machine, SourceRoot() / "scripts/window.sh");
       }},
      {"build/cli/tavrin-cli backup --site naver-now --blog myblog [--title TEXT] [--description TEXT] [--category NAME] "
       "[--max N] [--no-images] [--no-videos] [--date-today] [--add] [--no-check] [--format ttxml|wxr|markdown] "
       "[--media-url URL|original] [--port N] [--markdown hugo|jekyll] [--slug title|id] [--output PATH] [--refresh] "
       "[--parallel N] [--replace] [--wxr-part-size SIZE] [--no-comments] [--cookies FILE]",
       TKind::Run, "",
       Synopsis({"--format wxr --wxr-part-size 10K", "--format markdown --markdown jekyll --slug id",
                 "--no-images --no-videos --no-comments --refresh --parallel 1", "--format ttxml --max 2 --replace"},
                [](const TReadmeMachine& Machine) {
                  ExpectBackupFile(Machine, "naver-now_myblog.xml", PublicPosts(Machine));
                })},
      {"build/cli/tavrin-cli backup --site naver-now --blog myblog --cookies ~/Downloads/cookies.txt", TKind::Run, "",
       [](const TReadmeMachine& Machine, const std::string& Command) {
         // The browser's export, in the user's downloads: with the owner's login every post comes, the non-public one too.
         const fs::path cookies = Machine.HomeDir() / "Downloads" / "cookies.txt";
         fs::create_directories(cookies.parent_path());
         SaveBytesToFile(cookies.string(), "# Netscape HTTP Cookie File\n#HttpOnly_.naver.com\tTRUE\t/\tTRUE\t0\tNID_AUT\t" +
                                               Machine.Blog().LoginAut + "\n#HttpOnly_.naver.com\tTRUE\t/\tTRUE\t0\tNID_SES\t" +
                                               Machine.Blog().LoginSes + "\n");
         fs::permissions(cookies, fs::perms::owner_read | fs::perms::owner_write);
         RunsAndSucceeds(Machine, Command, Machine.SourceFolder());
         ExpectBackupFile(Machine, "naver-now_myblog.xml", Machine.Blog().Posts.size());
         EXPECT_NE(LoadFileBytes((Machine.TavrinHome() / "webroot/blog/naver-now_myblog.xml").string()).find("나만 보는 일기입니다."),
                   std::string::npos);
       }},
      {"build/cli/tavrin-cli check ~/.local/share/tavrin/webroot/blog/naver-now_myblog.xml", TKind::Run, "",
       [](const TReadmeMachine& Machine, const std::string& Command) {
         const TCommandRun run = Machine.Run(Command, Machine.SourceFolder());
         ASSERT_EQ(run.ExitCode, 0) << run.Output;
       }},
      {"build/cli/tavrin-cli serve --port 8080", TKind::Run, "", ServesUntilInterrupted},
      {"build/cli/tavrin-cli address --port 8080", TKind::Run, "",
       [](const TReadmeMachine& Machine, const std::string& Command) {
         const TCommandRun run = Machine.Run(Command, Machine.SourceFolder());
         ASSERT_EQ(run.ExitCode, 0) << run.Output;
         EXPECT_NE(run.Output.find("http://203.0.113.7:8080/blog/"), std::string::npos) << run.Output;
       }},
      {"build/cli/tavrin-cli backup --site naver-now --blog ID --format wxr", TKind::Run, "",
       [](const TReadmeMachine& Machine, const std::string& Command) {
         RunsAndSucceeds(Machine, Command, Machine.SourceFolder());
         ExpectBackupFile(Machine, "naver-now_myblog.wordpress.xml", PublicPosts(Machine));
         EXPECT_NE(LoadFileBytes((Machine.TavrinHome() / "webroot/blog/naver-now_myblog.wordpress.xml").string())
                       .find("http://203.0.113.7:8080/media/myblog/"),
                   std::string::npos);
       }},
      {"webroot/blog/<site>_<blog id>.001.wordpress.xml", TKind::NotACommand, "the names of an export's parts", {}},
      {"webroot/blog/<site>_<blog id>.002.wordpress.xml ...", TKind::NotACommand, "the names of an export's parts", {}},
      {"wp plugin install wordpress-importer --activate", TKind::NotRun, "WP-CLI, on the WordPress host", {}},
      {"wp import '<site>_<blog id>.001.wordpress.xml' --authors=create", TKind::NotRun, "WP-CLI, on the WordPress host",
       {}},
      {"wp import '<site>_<blog id>.002.wordpress.xml' --authors=create", TKind::NotRun, "WP-CLI, on the WordPress host",
       {}},
      {"upload_max_filesize = 64M", TKind::NotACommand, "a PHP setting", {}},
      {"post_max_size = 64M", TKind::NotACommand, "a PHP setting", {}},
      {"max_execution_time = 0", TKind::NotACommand, "a PHP setting", {}},
      {"build/cli/tavrin-cli backup --site naver-now --blog ID --format wxr --media-url https://your.host", TKind::Run, "",
       [](const TReadmeMachine& Machine, const std::string& Command) {
         RunsAndSucceeds(Machine, Command, Machine.SourceFolder());
         EXPECT_NE(LoadFileBytes((Machine.TavrinHome() / "webroot/blog/naver-now_myblog.wordpress.xml").string())
                       .find("https://your.host/media/myblog/"),
                   std::string::npos);
       }},
      {"scp -r ~/.local/share/tavrin/webroot/media user@your.host:/var/www/html/", TKind::NotRun,
       "copies to the user's own web host", [](const TReadmeMachine& Machine, const std::string&) {
         // What it would copy is there.
         EXPECT_TRUE(fs::is_directory(Machine.TavrinHome() / "webroot/media/myblog"));
       }},
      {"build/cli/tavrin-cli backup --site naver-now --blog myblog --format markdown [--markdown hugo|jekyll] [--slug title|id]",
       TKind::Run, "", Synopsis({"--markdown jekyll", "--markdown hugo --slug id", "--slug title"}, {})},
      {"cd markdown/naver-now_myblog-hugo && hugo # the site in public/", TKind::Run, "",
       SiteBuild("hugo", "naver-now_myblog-hugo", "public")},
      {"cd markdown/naver-now_myblog-jekyll && jekyll build # the site in _site/", TKind::Run, "",
       SiteBuild("jekyll", "naver-now_myblog-jekyll", "_site")},
      {"build/cli/tavrin-cli backup --site naver-now --blog https://blog.naver.com/myblog", TKind::Run, "",
       [](const TReadmeMachine& Machine, const std::string& Command) {
         RunsAndSucceeds(Machine, Command, Machine.SourceFolder());
         ExpectBackupFile(Machine, "naver-now_myblog.xml", PublicPosts(Machine));
       }},
      {"build/cli/tavrin-cli serve --port 8080 # prints each backup's URL, readable name beside it", TKind::Run, "",
       ServesUntilInterrupted},
      {"cmake --install build --prefix ~/.local # or: sudo cmake --install build (into /usr/local)", TKind::Run, "",
       [](const TReadmeMachine& Machine, const std::string& Command) {
         RunsAndSucceeds(Machine, Command, Machine.SourceFolder());
         const fs::path installed = Machine.HomeDir() / ".local";
         std::vector<std::string> files{"bin/tavrin-cli", "bin/update"};
         // A build without the desktop program (the thread sanitizer's) installs no menu entry.
         if (!std::string_view(TAVRIN_APP_PATH).empty())
           files.insert(files.end(), {"bin/tavrin", "share/applications/tavrin.desktop",
                                      "share/icons/hicolor/scalable/apps/tavrin.svg"});
         for (const std::string& file : files) EXPECT_TRUE(fs::is_regular_file(installed / file)) << file;
         const TCommandRun version = Machine.Run("~/.local/bin/tavrin-cli --version", Machine.SourceFolder());
         EXPECT_EQ(version.ExitCode, 0) << version.Output;
         EXPECT_NE(version.Output.find(TAVRIN_VERSION), std::string::npos) << version.Output;
       }},
      {"./run.sh windows # scripts/windows.sh build-windows", TKind::NotRun,
       "the Windows cross-build: its libraries take hours the first time",
       [](const TReadmeMachine& Machine, const std::string&) {
         ExpectRunShCase(Machine, "windows", "scripts/windows.sh build-windows");
         ExpectParses(Machine, SourceRoot() / "scripts/windows.sh");
       }},
      {"cd build && cpack -G DEB # tavrin_<version>_amd64.deb", TKind::NotRun,
       "makes the package inside the build folder under test; CI's scripts/deb-check.sh makes and checks it",
       [](const TReadmeMachine& Machine, const std::string&) {
         ExpectParses(Machine, SourceRoot() / "scripts/deb-check.sh");
       }},
      {"sudo apt install ./tavrin_<version>_amd64.deb", TKind::NotRun, "installs into the system",
       [](const TReadmeMachine&, const std::string&) {
         // The package the line installs is the one cpack names so.
         const std::string config = LoadFileBytes((TReadmeMachine::BuildFolder() / "CPackConfig.cmake").string());
         EXPECT_NE(config.find("set(CPACK_DEBIAN_FILE_NAME \"DEB-DEFAULT\")"), std::string::npos);
         EXPECT_NE(config.find("set(CPACK_PACKAGE_NAME \"tavrin\")"), std::string::npos);
         EXPECT_NE(config.find("set(CPACK_PACKAGE_VERSION \"" TAVRIN_VERSION "\")"), std::string::npos);
         // A release number would stand between the version and the architecture.
         EXPECT_EQ(config.find("CPACK_DEBIAN_PACKAGE_RELEASE"), std::string::npos);
       }},
      {"support ← platform ← platform/http ← sources ← sources/{naver2008, daum2008, navernow} ← sites", TKind::NotACommand,
       "the map of the layers", {}},
      {"sites ← formats ← formats/{tattertools, wordpress, markdown} ← backup", TKind::NotACommand, "the map of the layers",
       {}},
      {"platform/http ← {webserver, update}", TKind::NotACommand, "the map of the layers", {}},
      {"{backup, webserver, update} ← frontend ← {app, cli} platform/http ← installer", TKind::NotACommand,
       "the map of the layers", {}},
  };
  return known;
}

// Each command of the README with its entry; a failure for every command
// the table does not know, every entry the README no longer shows, and every
// entry without what its kind needs.
std::vector<std::pair<TReadmeCommand, const TKnownCommand*>> ClassifiedReadmeCommands() {
  const std::vector<TReadmeCommand> commands = ReadmeCommands(LoadFileBytes(TAVRIN_README_PATH));
  std::map<std::string, const TKnownCommand*> byText;
  for (const auto& known : KnownCommands()) {
    EXPECT_TRUE(byText.emplace(known.Text, &known).second) << "named twice: " << known.Text;
    if (known.Kind == TKind::Run)
      EXPECT_TRUE(known.Check) << "a Run command needs the check of what it must make: " << known.Text;
    else
      EXPECT_FALSE(known.Why.empty()) << "a command left out needs its reason: " << known.Text;
  }
  std::vector<std::pair<TReadmeCommand, const TKnownCommand*>> classified;
  std::map<std::string, int> seen;
  for (const auto& command : commands) {
    ++seen[command.Text];
    const auto found = byText.find(command.Text);
    if (found != byText.end()) {
      classified.emplace_back(command, found->second);
      continue;
    }
    ADD_FAILURE() << "README.md line " << command.Line << " has a command this test does not know:\n    " << command.Text
                  << "\nClassify it in KnownCommands() of tests/endtoend/ReadmeCommands_test.cpp, by exactly this text "
                     "(blanks collapsed; a line starting with blanks joins the line before): TKind::Run with a check of "
                     "what it must make (it runs as written, from the source folder, against the stand-ins; placeholders "
                     "by WithSampleValues), TKind::NotRun with the reason it cannot run in a test and a cheap check where "
                     "one exists, or TKind::NotACommand for text that is no command (file names, settings). A changed "
                     "command is a new one: change its entry's text.";
  }
  for (const auto& known : KnownCommands())
    if (!seen.contains(known.Text))
      ADD_FAILURE() << "KnownCommands() names a command README.md no longer shows:\n    " << known.Text
                    << "\nChange the entry to the README's new text, or remove it with the command.";
  return classified;
}

// Quick, so that a command added without its entry shows in every test run.
TEST(ReadmeCommands, EveryCommandIsClassified) {
  const auto classified = ClassifiedReadmeCommands();
  EXPECT_TRUE(std::any_of(classified.begin(), classified.end(),
                          [](const auto& Entry) { return Entry.second->Kind == TKind::Run; }));
}

TEST(ReadmeCommands, EveryCommandRunsAsWritten) {
  const auto classified = ClassifiedReadmeCommands();
  if (::testing::Test::HasFailure()) return;
  const TReadmeMachine machine;
  for (const auto& [command, known] : classified) {
    SCOPED_TRACE("README.md line " + std::to_string(command.Line) + ": " + command.Text);
    if (known->Check) known->Check(machine, command.Text);
    if (::testing::Test::HasFatalFailure()) return;
  }
}

}  // namespace
}  // namespace tavrin
