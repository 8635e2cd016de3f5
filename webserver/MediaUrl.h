// Where WordPress's importer fetches a WXR backup's pictures from: this
// computer's outside address on the backup web server's port, unless the user
// names another.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/http/HttpClient.h"

namespace tavrin {

// "http://<address>:<port>" with the address the web address check reports;
// empty when the check gives no host name or IPv4 address.
std::string DefaultMediaUrl(THttpClient& Http, int Port);

// A base the user gave (--media-url, the window's typed address) as the
// attachment URLs start with: without the trailing slashes that would double
// before "/media/".
std::string MediaUrlAsGiven(std::string_view Text);

// Said of an export whose pictures stay at the blog site's own addresses.
inline constexpr std::string_view MediaUrlOriginalNote =
    "그림은 블로그 사이트의 원래 주소에서 받아 갑니다: 블로그가 열려 있는 동안 가져오세요.";

// Printed when DefaultMediaUrl gives nothing.
inline constexpr std::string_view MediaUrlUnknownText =
    "워드프레스가 그림을 받아 갈 이 컴퓨터의 외부 주소를 알 수 없습니다. "
    "--media-url http://주소:8080 으로 지정하거나, 블로그가 아직 열려 있으면 --media-url original 을 쓰세요.";

// Asked by the window when DefaultMediaUrl gives nothing.
inline constexpr std::string_view MediaUrlOriginalQuestion =
    "워드프레스가 그림을 받아 갈 이 컴퓨터의 외부 주소를 알 수 없습니다. "
    "블로그 사이트의 원래 그림 주소를 쓸까요? (블로그가 열려 있는 동안만 가져올 수 있습니다)";

// What the user does next with a finished WordPress export written as Files
// (one, or its parts in import order): the pictures' address, the upload in
// the browser, and the WP-CLI commands for a host with a shell.
std::vector<std::string> WordPressImportSteps(const std::vector<std::string>& Files, std::string_view MediaUrl, int Port);

}  // namespace tavrin
