// The owner's login for a run: read from the browser's cookies.txt once, kept
// only by the source's client for the run, never put into a line the run
// reports (the file's path is, its cookies never are).
#include <ctime>
#include <memory>

#include "backup/BackupJob.h"
#include "platform/FilePrivacy.h"
#include "platform/RegularFile.h"
#include "platform/http/LoginCookies.h"
#include "support/FormatText.h"
#include "support/NetscapeCookies.h"
#include "support/WipeText.h"

namespace tavrin {

namespace {

// A browser's export of every site's cookies is a few megabytes at most.
constexpr size_t MaxCookiesFileBytes = size_t{32} << 20;

}  // namespace

bool TBackupJob::TakeLogin(TBlogSource& Source) {
  const std::string& path = parameters_.LoginCookiesFile;
  if (path.empty()) return true;
  const TLoginNeeds needs = Source.LoginNeeds();
  if (needs.Names.empty()) {
    Report(TJobLine::Log, "이 사이트는 로그인 쿠키를 쓰지 않습니다: 로그인 쿠키 파일은 읽지 않고 공개된 글만 받습니다.");
    return true;
  }
  const auto fail = [this](std::string_view Text) {
    Report(TJobLine::Problem, Text);
    Report(TJobLine::Problem, "글을 하나도 받지 않고 백업을 멈췄습니다.");
    outcome_ = TJobOutcome::Failed;
    return false;
  };
  TRegularFile file = OpenRegularFile(path);
  if (file.Refusal != TRegularFile::TRefusal::None)
    return fail(FormatText("로그인 쿠키 파일을 읽지 못했습니다: %s", {path}));
  if (const auto shared = OthersMayRead(file.File.get()); !shared)
    Report(TJobLine::Log, FormatText("이 컴퓨터에서는 로그인 쿠키 파일을 누가 읽을 수 있는지 확인하지 않습니다. 쿠키는 비밀번호와 같으니 "
                                     "내 사용자 폴더에만 두고 백업이 끝나면 지우세요: %s",
                                     {path}));
  else if (*shared)
    Report(TJobLine::Problem, FormatText("경고: 로그인 쿠키 파일을 이 컴퓨터의 다른 사용자도 읽을 수 있습니다: %s (쿠키는 비밀번호와 "
                                         "같습니다. 나만 읽도록 권한을 바꾸거나(chmod 600) 백업이 끝나면 지우세요)",
                                         {path}));
  std::string text;
  char buffer[65536];
  size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, file.File.get())) > 0 && text.size() < MaxCookiesFileBytes)
    text.append(buffer, got);
  const bool readWhole = std::ferror(file.File.get()) == 0 && text.size() < MaxCookiesFileBytes;
  std::vector<TBrowserCookie> cookies = ReadNetscapeCookies(text, needs.Names);
  WipeText(text);
  volatile char* scratch = buffer;
  for (size_t i = 0; i < sizeof buffer; ++i) scratch[i] = 0;
  file.File.reset();
  if (!readWhole) return fail(FormatText("로그인 쿠키 파일을 읽지 못했습니다: %s", {path}));
  // A cookie past its expiry is one the browser no longer sends.
  const int64_t now = std::time(nullptr);
  bool expired = false;
  std::erase_if(cookies, [&](TBrowserCookie& Cookie) {
    const bool gone = Cookie.Expiry > 0 && Cookie.Expiry < now;
    expired = expired || gone;
    if (gone) WipeText(Cookie.Value);
    return gone;
  });
  auto login = std::make_shared<TLoginCookies>(std::move(cookies), needs.Domain, needs.Origins);
  std::string missing;
  for (const auto name : needs.Names)
    if (!login->Holds(name)) missing += (missing.empty() ? "" : ", ") + std::string(name);
  if (!missing.empty())
    return fail(FormatText(expired ? "로그인 쿠키 파일의 로그인이 만료되었습니다 (%s): %s. 브라우저에서 네이버에 다시 로그인한 뒤 "
                                     "쿠키 파일을 다시 내보내세요."
                                   : "로그인 쿠키 파일에 네이버 로그인 쿠키(%s)가 없습니다: %s. 네이버에 로그인한 브라우저에서 "
                                     "blog.naver.com의 쿠키를 cookies.txt로 다시 내보내세요.",
                           {missing, path}));
  Source.Http.Login = std::move(login);
  switch (Source.CheckLogin()) {
    case TLoginState::LoggedIn:
      Report(TJobLine::Log, "로그인을 확인했습니다: 블로그 주인의 비공개 글도 받습니다.");
      return true;
    case TLoginState::Expired:
      Source.Http.Login.reset();
      return fail("네이버 로그인이 만료되었습니다: 사이트가 로그인 쿠키에 로그인 페이지로 답했습니다. 브라우저에서 네이버에 다시 "
                  "로그인한 뒤 쿠키 파일을 다시 내보내세요.");
    case TLoginState::Unanswered: break;
  }
  Source.Http.Login.reset();
  return fail("로그인을 확인하지 못했습니다: 사이트가 답하지 않습니다. 잠시 뒤에 다시 하세요.");
}

}  // namespace tavrin
