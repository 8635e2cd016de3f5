// Where the programs live and which servers they talk to. Every value has a
// built-in default and an environment override, so tests and demos can point
// the program at local stand-ins.
#pragma once

#include <string>
#include <vector>

namespace tavrin {

// The home folder (config.ini, temp/, webroot/, markdown/), always ending
// with "/", the same for the window and the command line: TAVRIN_HOME when
// set; else the programs' own folder when it holds a file named
// "tavrin-portable" (a portable copy keeps its data beside itself); else
// on Windows %LOCALAPPDATA%\Tavrin, elsewhere $XDG_DATA_HOME/tavrin, by
// default ~/.local/share/tavrin. On Windows every backslash in it is a "/".
std::string AppPath();

// What AppPath decides from, gathered apart so the rule can be checked alone.
struct TAppPathFacts {
  std::string HomeVariable;   // TAVRIN_HOME, "" when unset
  std::string ProgramFolder;  // ends with "/"
  bool Portable = false;      // ProgramFolder holds PortableMarkName
  std::string XdgDataHome;    // "" when unset
  std::string UserHome;       // $HOME or the password entry's folder
  std::string LocalAppData;   // %LOCALAPPDATA% on Windows, "" elsewhere
};
std::string ChooseAppPath(const TAppPathFacts& Facts);

// The file that makes the programs' folder their home.
constexpr const char* PortableMarkName = "tavrin-portable";

// The running program's file and its folder (ending with "/"); on Windows
// with "/" for every backslash too.
std::string ProgramFile();
std::string ProgramFolder();
std::string NaverBlogBase();                    // TAVRIN_NAVER_BLOG_BASE
std::vector<std::string> NaverImageMasks();     // TAVRIN_NAVER_IMAGE_MASKS, ";" separated
std::string NaverNowBlogBase();                 // TAVRIN_NAVERNOW_BLOG_BASE
std::string NaverNowMobileBase();               // TAVRIN_NAVERNOW_MOBILE_BASE
std::string NaverNowCommentBase();              // TAVRIN_NAVERNOW_COMMENT_BASE: the comment service
std::vector<std::string> NaverNowImageMasks();  // TAVRIN_NAVERNOW_IMAGE_MASKS, ";" separated
// Where a video's play information is asked for, the video's id after a "/":
// TAVRIN_NAVERNOW_VIDEO_PLAY_BASE.
std::string NaverNowVideoPlayBase();
// Where the owner's login cookies go in place of naver.com's HTTPS hosts: the
// stand-ins' origins ("http://127.0.0.1:PORT", ";" separated) in tests;
// empty (the default): naver.com's hosts over HTTPS only.
// TAVRIN_NAVERNOW_LOGIN_ORIGINS.
std::vector<std::string> NaverNowLoginOrigins();
std::string DaumBlogBase();                     // TAVRIN_DAUM_BLOG_BASE
std::vector<std::string> DaumImageMasks();      // built from the Daum base's host part
std::string UpdateServerBase();                 // TAVRIN_UPDATE_SERVER_BASE
// The maker's minisign public key that update files must be signed with
// (TAVRIN_UPDATE_PUBLIC_KEY), as minisign prints it.
std::string UpdatePublicKey();
std::string HomePageUrl();                      // TAVRIN_HOME_PAGE_URL

}  // namespace tavrin
