/*
 * Turns the program's arguments into one TCommandLine, and builds the usage text. ParseCommandLine
 * looks at the first argument and hands the rest to the parser of that command; each parser
 * returns either a filled result or, at the first problem, one from Fail that carries only the
 * message. No parser prints or exits, so acting on the result is left to the caller. The site,
 * format and flavour names in the usage and in the error messages come from the same tables that
 * the parser looks names up in, so a new table row shows up in both.
 */
#include "cli/CommandLine.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <iterator>
#include <optional>
#include <vector>

#include "frontend/FormatTable.h"
#include "platform/CodePage.h"
#include "sites/BlogIdInput.h"
#include "sites/SiteTable.h"
#include "support/ByteSize.h"
#include "support/ReplaceAll.h"
#include "webserver/MediaUrl.h"
#include "platform/Utf8Path.h"

namespace tavrin::cli {

namespace {

// {sites}, {formats} and {flavours} stand for the names of the site and format tables.
constexpr std::string_view UsageTemplate =
    "사용법:\n"
    "  tavrin-cli backup --site {sites} --blog ID\n"
    "                    [--title TEXT] [--description TEXT]\n"
    "                    [--category NAME] [--max N] [--no-images] [--no-videos] [--date-today] [--add]\n"
    "                    [--no-check] [--format {formats}] [--media-url URL|original] [--port N]\n"
    "                    [--markdown {flavours}] [--slug title|id] [--output PATH] [--refresh]\n"
    "                    [--parallel N] [--replace] [--wxr-part-size SIZE] [--no-comments]\n"
    "                    [--cookies FILE]\n"
    "  tavrin-cli check FILE|FOLDER\n"
    "  tavrin-cli serve [--port N]\n"
    "  tavrin-cli address [--port N]\n"
    "  tavrin-cli --help\n"
    "  tavrin-cli --version\n"
    "\n"
    "블로그의 글과 그림을 태터툴즈 백업파일 하나로 만듭니다 (webroot/blog/).\n"
    "\n"
    "  --site {sites}\n"
    "                       백업할 블로그 사이트 (naver-now: 지금의 네이버 블로그)\n"
    "  --blog ID            블로그 아이디 (필수입력사항)\n"
    "  --title TEXT         블로그 제목\n"
    "  --description TEXT   블로그 설명\n"
    "  --category NAME      이 카테고리 1개만 백업 (정확한 카테고리 이름)\n"
    "  --max N              최대받을 갯수 (0 이면 끝까지 찾고 백업)\n"
    "  --no-images          첨부이미지는 백업하지 않음\n"
    "  --no-videos          네이버 동영상을 파일로 받지 않고 링크로 둠 (naver-now)\n"
    "  --date-today         모든 글 백업한 오늘 날짜로 셋팅\n"
    "  --add                블로그에 추가 (기존내용 삭제없이 추가); 없으면 덮어 씌움\n"
    "  --no-check           다 만든 백업파일을 검사하지 않음\n"
    "  --format {formats}\n"
    "                       백업 형식: ttxml 태터툴즈 백업파일 (기본), wxr 워드프레스 (WXR),\n"
    "                       markdown 정적 사이트용 Markdown 폴더 (markdown/)\n"
    "  --media-url URL      wxr: 워드프레스가 그림을 받아 갈 주소 (URL/media/...);\n"
    "                       original 이면 블로그 사이트의 원래 그림 주소 (기본: 외부 웹주소:포트)\n"
    "  --port N             wxr: 그림을 보여 줄 웹서버 포트 (기본 8080)\n"
    "  --wxr-part-size SIZE wxr: 파일 하나의 최대 크기 (예: 1.9M, 500K; 기본 1.9M,\n"
    "                       워드프레스의 흔한 업로드 한도 2M 아래). 넘으면 이름.001.wordpress.xml,\n"
    "                       이름.002.wordpress.xml ... 로 나누며 (한 파일에 그림은 250개까지)\n"
    "                       차례대로 가져옵니다. 0 이면 크기와 상관없이 한 파일\n"
    "  --markdown {flavours}\n"
    "                       Markdown 폴더의 구성 (기본 hugo)\n"
    "  --slug title|id      글 주소(slug)를 제목에서 (기본) 또는 글번호로\n"
    "  --output PATH        백업파일을 만들 곳 (파일, 또는 그 안에 만들 폴더);\n"
    "                       없으면 webroot/blog/사이트_아이디.xml\n"
    "  --refresh            저장해 둔 글을 쓰지 않고 처음부터 다시 받기 (naver-now)\n"
    "  --parallel N         한 번에 받는 수 (1 부터 16 까지; 기본 naver-now 4, naver·daum 1)\n"
    "  --replace            이번 백업의 글이 이미 있는 백업파일보다 적어도 그 파일을 바꿈;\n"
    "                       없으면 이미 있는 파일은 그대로 두고 옆에 따로 씀\n"
    "                       (이름.category-카테고리.xml, 이름.partial-날짜-시각.xml)\n"
    "  --no-comments        댓글은 백업하지 않음 (naver-now)\n"
    "  --cookies FILE       네이버에 로그인한 브라우저에서 내보낸 cookies.txt (NID_AUT, NID_SES):\n"
    "                       블로그 주인의 비공개·이웃공개·서로이웃공개 글과 비밀 댓글도 받음 (naver-now).\n"
    "                       쿠키는 비밀번호와 같아 이번 작업 동안 naver.com 에만 보내고 어디에도 쓰지 않음\n"
    "\n"
    "check 는 백업파일을 읽어 블로그로 모두 가져올 수 있는지 검사합니다.\n"
    "Markdown 폴더는 머리말과 그림, 겹치는 주소를 검사합니다.\n"
    "check 의 종료 코드: 0 모두 가져올 수 있음, 1 가져오면 잃는 것이 있음\n"
    "\n"
    "serve 는 webroot 폴더를 이 컴퓨터의 모든 IPv4 주소에서 웹서버로 보여 주고\n"
    "백업파일마다 주소(http://주소:포트/blog/이름)와 크기를 알려 줍니다. Ctrl-C 로 정지합니다.\n"
    "address 는 외부에서 이 컴퓨터에 접근할 웹주소를 확인합니다.\n"
    "  --port N             웹서버 포트 (기본 8080)\n"
    "\n"
    "Ctrl-C (또는 SIGTERM, SIGHUP) 는 작업을 중지합니다 (두 번 누르면 바로 끝냅니다).\n"
    "백업파일은 완성된 뒤에야 이전 백업파일을 바꿉니다. 실패한 작업은 이전 백업파일을 그대로 둡니다.\n"
    "종료 코드: 0 완료, 1 실패, 2 사용법 오류,\n"
    "          3 완료했지만 받지 못한 페이지나 그림, 동영상이 있음, 130 취소\n";

// An option of the backup command. TakesValue decides whether ParseBackup reads a value for it or
// refuses one.
struct TOptionRule {
  std::string_view Name;
  bool TakesValue;
};

// ParseBackup looks a name up here before it acts on it, so an option needs both a row here and a
// branch there. Without the row it is refused as unknown; without the branch it is accepted and
// does nothing.
constexpr TOptionRule BackupOptionRules[] = {
    {"--site", true},       {"--blog", true},      {"--title", true},
    {"--description", true}, {"--category", true}, {"--max", true},
    {"--no-images", false}, {"--no-videos", false}, {"--date-today", false}, {"--add", false},
    {"--no-check", false},  {"--format", true},    {"--media-url", true},
    {"--port", true},       {"--markdown", true},  {"--slug", true},
    {"--output", true},     {"--refresh", false},  {"--parallel", true},
    {"--replace", false},   {"--wxr-part-size", true}, {"--no-comments", false},
    {"--cookies", true},
};

// Each distinct name once, in the table's order.
template <typename TEntry>
std::vector<std::string_view> NamesOf(std::span<const TEntry> Entries, std::string_view TEntry::*Name) {
  // Entries with an empty name are skipped, so a table can leave a column blank where it does not
  // apply. The search through the names found so far is linear, which suits short tables. The
  // result holds views, not copies, so the text behind the entries must outlive it.
  std::vector<std::string_view> names;
  for (const auto& entry : Entries)
    if (!(entry.*Name).empty() && std::find(names.begin(), names.end(), entry.*Name) == names.end())
      names.push_back(entry.*Name);
  return names;
}

// Both format lists read the same table through different columns: rows that share a format name
// but differ in flavour give one entry in FormatNames and one each in FlavourNames.
std::vector<std::string_view> SiteNames() { return NamesOf(Sites(), &TSiteEntry::Name); }
std::vector<std::string_view> FormatNames() { return NamesOf(Formats(), &TFormatEntry::Name); }
std::vector<std::string_view> FlavourNames() { return NamesOf(Formats(), &TFormatEntry::FlavourName); }

// "a|b|c", as the usage writes a choice.
std::string Alternatives(const std::vector<std::string_view>& Names) {
  // The separator is chosen while text still lacks the new name, so an empty text marks the first
  // name and gets no bar in front.
  std::string text;
  for (const auto name : Names) text += (text.empty() ? "" : "|") + std::string(name);
  return text;
}

// "a, b 또는 c", as an error names the choices.
std::string ChoiceList(const std::vector<std::string_view>& Names) {
  std::string text;
  // The first name gets no separator, the last one gets the word for "or" and those between get a
  // comma. With two names the second is already the last, so the result has no comma.
  for (size_t i = 0; i < Names.size(); ++i)
    text += (i == 0 ? "" : i + 1 == Names.size() ? " 또는 " : ", ") + std::string(Names[i]);
  return text;
}

// Matches the whole name only, so a shortened option such as --desc is unknown. The pointer leads
// into the constant table and stays valid; nullptr means no such option.
const TOptionRule* FindOption(std::string_view Name) {
  for (const auto& rule : BackupOptionRules)
    if (rule.Name == Name) return &rule;
  return nullptr;
}

// Reads a whole decimal number from 0 to 2147483647, or nothing. Upper limits below that are for
// the callers to test.
std::optional<int32_t> ParseCount(std::string_view Text) {
  int32_t value = 0;
  const char* end = Text.data() + Text.size();
  // from_chars would accept a leading minus, so the first character must be a digit; this also
  // turns away "-0" and an empty text.
  if (Text.empty() || Text.front() < '0' || Text.front() > '9') return std::nullopt;
  const auto [ptr, ec] = std::from_chars(Text.data(), end, value);
  // A number too large for int32_t sets ec, as 2147483648 does. Text left over after the digits
  // leaves ptr before end, so "12a" is refused and not read as 12.
  if (ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

// Starts from a fresh TCommandLine, so options read before the error do not reach the caller.
TCommandLine Fail(std::string Error) {
  TCommandLine result;
  result.Action = TCliAction::UsageError;
  result.Error = std::move(Error);
  return result;
}

bool IsHelp(std::string_view Arg) { return Arg == "--help" || Arg == "-h"; }

// Works in two steps: the loop reads the options one by one, then the checks below it judge them
// together. Options may therefore come in any order, and a rule that involves two of them belongs
// after the loop. When an option that takes a value is repeated, the last value wins.
TCommandLine ParseBackup(std::span<const std::string_view> Args) {
  TCommandLine result;
  result.Action = TCliAction::Backup;
  auto& options = result.Backup;
  // Nobody is there to ask: a smaller result goes beside the backup unless told to replace it.
  options.KeepLargerBackup = true;
  // Kept as text until the loop ends, because reading the blog id needs the site and --blog may
  // come first. The optional tells an option that was not given from one given with an empty
  // value.
  std::optional<std::string> site;
  std::optional<std::string> blog;
  bool markdownChosen = false;  // --markdown or --slug given
  // Recorded apart from the size, since 0 is a valid choice and the size alone would not show
  // whether the option was given.
  bool partSizeChosen = false;

  for (size_t i = 0; i < Args.size(); ++i) {
    const std::string_view arg = Args[i];
    // Help and version end the parsing at once and drop the options read so far, but an error in
    // an earlier argument is reported first. A --help that stands as the value of another option
    // is not seen here.
    if (IsHelp(arg)) return TCommandLine{TCliAction::ShowHelp, {}, {}};
    if (arg == "--version") return TCommandLine{TCliAction::ShowVersion, {}, {}};
    if (!arg.starts_with("--")) return Fail("알 수 없는 인자: " + MakeValidUtf8(arg));

    // Both "--name value" and "--name=value".
    const auto equals = arg.find('=');
    // Only the first equals sign splits: "--title=a=b" gives the name --title and the value "a=b".
    // Without one, equals is npos and substr returns the whole argument.
    const std::string_view name = arg.substr(0, equals);
    const TOptionRule* rule = FindOption(name);
    if (rule == nullptr) return Fail("알 수 없는 옵션: " + MakeValidUtf8(name));
    std::optional<std::string> value;
    if (equals != std::string_view::npos) {
      if (!rule->TakesValue) return Fail("값을 받지 않는 옵션입니다: " + std::string(name));
      // "--title=" gives a value that is present but empty; the branches that cannot use an empty
      // text refuse it themselves.
      value = MakeValidUtf8(arg.substr(equals + 1));
    } else if (rule->TakesValue) {
      if (i + 1 >= Args.size()) return Fail("옵션에 값이 없습니다: " + std::string(name));
      // The next argument is taken whatever it looks like, so "--title --add" sets the title to
      // "--add". Advancing i keeps the loop from reading it again as an option.
      value = MakeValidUtf8(Args[++i]);
    }

    // The branches that dereference value rely on the table: a rule with TakesValue set has filled
    // it by now. An option marked false there must not read it.
    if (name == "--site") site = *value;
    else if (name == "--blog") blog = *value;
    else if (name == "--title") options.BlogTitle = *value;
    else if (name == "--description") options.BlogDescription = *value;
    else if (name == "--category") options.CategoryFilter = *value;
    else if (name == "--max") {
      const auto count = ParseCount(*value);
      if (!count) return Fail("--max 는 0 이상의 정수여야 합니다: " + *value);
      options.MaxCount = *count;
    }
    else if (name == "--no-images") options.WithImages = false;
    else if (name == "--no-videos") options.WithVideos = false;
    else if (name == "--no-comments") options.WithComments = false;
    else if (name == "--cookies") {
      if (value->empty()) return Fail("--cookies 에 쿠키 파일의 경로가 없습니다");
      std::error_code ec;
      // Resolved against the working directory of this moment, so a later change of directory does
      // not alter which file is meant. If that fails, the path stays as typed.
      const auto absolute = std::filesystem::absolute(Utf8Path(*value), ec);
      options.LoginCookiesFile = ec ? *value : Utf8Text(absolute);
    }
    else if (name == "--date-today") options.PostDateFixToday = true;
    else if (name == "--add") options.AddToTargetBlog = true;
    else if (name == "--no-check") options.CheckBackup = false;
    else if (name == "--format") {
      const TFormatEntry* format = FindFormatByName(*value);
      if (format == nullptr) return Fail("알 수 없는 백업 형식: " + *value + " (" + ChoiceList(FormatNames()) + ")");
      options.Format = format->Format;
    }
    else if (name == "--media-url") {
      // An empty address has to stop here, because the checks after the loop take an empty
      // MediaUrl to mean that the option was not given.
      if (value->empty()) return Fail("--media-url 이 비어 있습니다");
      options.MediaUrl = MediaUrlAsGiven(*value);
    }
    else if (name == "--port") {
      const auto port = ParseCount(*value);
      // Unlike serve and address, backup refuses port 0.
      if (!port || *port < 1 || *port > 65535) return Fail("--port 는 1 부터 65535 까지의 정수여야 합니다: " + *value);
      options.ServerPort = *port;
    } else if (name == "--markdown") {
      const TFormatEntry* flavour = FindFlavourByName(*value);
      if (flavour == nullptr) return Fail("알 수 없는 Markdown 구성: " + *value + " (" + ChoiceList(FlavourNames()) + ")");
      options.Markdown = flavour->Flavour;
      markdownChosen = true;
    } else if (name == "--slug") {
      if (*value != "title" && *value != "id") return Fail("--slug 는 title 또는 id 입니다: " + *value);
      options.Slug = *value == "id" ? TSlugRule::PostId : TSlugRule::Title;
      markdownChosen = true;
    }
    else if (name == "--output") {
      if (value->empty()) return Fail("--output 에 백업파일의 경로가 없습니다");
      std::error_code ec;
      const auto absolute = std::filesystem::absolute(Utf8Path(*value), ec);
      options.OutputPath = ec ? *value : Utf8Text(absolute);
    }
    else if (name == "--wxr-part-size") {
      const auto size = ParseByteSize(*value);
      if (!size) return Fail("--wxr-part-size 는 1.9M, 500K, 2000000 같은 크기이거나 0 이어야 합니다: " + *value);
      options.WxrPartSize = *size;
      partSizeChosen = true;
    }
    else if (name == "--refresh") options.Refresh = true;
    else if (name == "--replace") options.KeepLargerBackup = false;
    else if (name == "--parallel") {
      const auto count = ParseCount(*value);
      if (!count || *count < 1 || *count > 16) return Fail("--parallel 은 1 부터 16 까지의 정수여야 합니다: " + *value);
      options.Parallel = *count;
    }
  }
  // From here on the options are judged together. The format is final only now: "--media-url URL
  // --format wxr" is as good as the reverse order, and the first --format of two does not count.
  const bool wordPress = options.Format == TBackupFormat::WordPress;
  if (wordPress && options.AddToTargetBlog)
    return Fail("--add 는 --format wxr 에 쓸 수 없습니다: 워드프레스는 언제나 글을 더하고 이미 있는 글은 건너뜁니다");
  if (!wordPress && !options.MediaUrl.empty()) return Fail("--media-url 은 --format wxr 에만 씁니다");
  if (!wordPress && partSizeChosen) return Fail("--wxr-part-size 는 --format wxr 에만 씁니다");
  const bool markdown = options.Format == TBackupFormat::Markdown;
  // Either option sets the flag, so --slug alone also demands the Markdown format.
  if (markdownChosen && !markdown) return Fail("--markdown 과 --slug 는 --format markdown 과 함께 씁니다");
  // A static site has no blog to add to.
  if (markdown && options.AddToTargetBlog) return Fail("--add 는 --format markdown 과 함께 쓸 수 없습니다");

  // Comes after the format rules, so a command line with both a format conflict and no site
  // reports the conflict.
  if (!site) return Fail("사이트를 지정해야 합니다: --site " + Alternatives(SiteNames()));
  const TSiteEntry* siteEntry = FindSiteByName(*site);
  if (siteEntry == nullptr) return Fail("알 수 없는 사이트: " + *site + " (" + ChoiceList(SiteNames()) + ")");
  options.SiteId = siteEntry->SiteId;
  if (!blog) return Fail("블로그아이디를 입력해야 합니다: --blog ID");
  // The site decides how the blog text is read, so SiteId must be settled first. A message from
  // the reader goes out as it is; an empty id without one gets its own error below.
  TBlogIdInput input = ReadBlogIdInput(options.SiteId, *blog);
  if (!input.Error.empty()) return Fail(input.Error);
  if (input.BlogId.empty()) return Fail("블로그 아이디가 비어 있습니다: --blog");
  options.BlogId = std::move(input.BlogId);
  return result;
}

TCommandLine ParseCheck(std::span<const std::string_view> Args) {
  TCommandLine result;
  result.Action = TCliAction::Check;
  // A flag and not a test for an empty CheckFile, so that an empty first argument still counts as
  // the one file and a second argument is refused.
  bool named = false;
  for (const std::string_view arg : Args) {
    if (IsHelp(arg)) return TCommandLine{TCliAction::ShowHelp, {}, {}};
    // Only two dashes mark an option here, so "-x" is taken as a file name. A file whose name
    // starts with two dashes can be given as "./--name".
    if (arg.starts_with("--")) return Fail("알 수 없는 옵션: " + MakeValidUtf8(arg));
    if (named) return Fail("검사할 파일은 하나만 지정합니다: " + MakeValidUtf8(arg));
    result.CheckFile = std::string(arg);  // a file name is bytes: taken as given
    named = true;
  }
  // Covers both no argument and an empty one.
  if (!named || result.CheckFile.empty()) return Fail("검사할 백업파일을 지정해야 합니다: tavrin-cli check FILE");
  return result;
}

// serve and address take the port only.
TCommandLine ParsePortCommand(TCliAction Action, std::span<const std::string_view> Args) {
  TCommandLine result;
  result.Action = Action;
  for (size_t i = 0; i < Args.size(); ++i) {
    const std::string_view arg = Args[i];
    if (IsHelp(arg)) return TCommandLine{TCliAction::ShowHelp, {}, {}};
    std::string_view value;
    if (arg.starts_with("--port=")) {
      // 7 is the length of "--port=". With nothing after it the value is empty, which ParseCount
      // refuses below.
      value = arg.substr(7);
    } else if (arg == "--port") {
      if (i + 1 >= Args.size()) return Fail("옵션에 값이 없습니다: --port");
      value = Args[++i];
    } else {
      // The leading dash only chooses between the two messages, unknown option or unknown
      // argument; both are errors.
      return Fail((arg.starts_with("-") ? "알 수 없는 옵션: " : "알 수 없는 인자: ") + MakeValidUtf8(arg));
    }
    const auto port = ParseCount(value);
    // ParseCount has already refused a sign, so only the upper limit is left to test; 0 passes on
    // to the caller. Without --port the result keeps its default port.
    if (!port || *port > 65535) return Fail("--port 는 0 부터 65535 까지의 정수여야 합니다: " + MakeValidUtf8(value));
    result.Port = *port;
  }
  return result;
}

}  // namespace

// Expects the arguments without the program's name, so that the first one is the command. The
// parsers get the rest through subspan, which copies nothing.
TCommandLine ParseCommandLine(std::span<const std::string_view> Args) {
  if (Args.empty()) return Fail("명령이 없습니다. 사용법은 tavrin-cli --help");
  const std::string_view command = Args.front();
  if (IsHelp(command) || command == "help") return TCommandLine{TCliAction::ShowHelp, {}, {}};
  if (command == "--version") return TCommandLine{TCliAction::ShowVersion, {}, {}};
  if (command == "backup") return ParseBackup(Args.subspan(1));
  if (command == "check") return ParseCheck(Args.subspan(1));
  if (command == "serve") return ParsePortCommand(TCliAction::Serve, Args.subspan(1));
  if (command == "address") return ParsePortCommand(TCliAction::Address, Args.subspan(1));
  // Reached only when no command matched. Options of a command must follow it, so "--port 80
  // serve" ends here with --port as unknown.
  if (command.starts_with("-")) return Fail("알 수 없는 옵션: " + MakeValidUtf8(command));
  return Fail("알 수 없는 명령: " + MakeValidUtf8(command));
}

std::string_view UsageText() {
  // Filled in once, on the first call, and kept for the life of the program, which is what lets
  // the function return a view. A new placeholder in the template needs its own ReplaceAll here,
  // or it is printed as it stands.
  static const std::string usage = [] {
    std::string text(UsageTemplate);
    ReplaceAll(text, "{sites}", Alternatives(SiteNames()));
    ReplaceAll(text, "{formats}", Alternatives(FormatNames()));
    ReplaceAll(text, "{flavours}", Alternatives(FlavourNames()));
    return text;
  }();
  return usage;
}

}  // namespace tavrin::cli
