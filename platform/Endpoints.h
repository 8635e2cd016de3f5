// Where the programs live and which servers they talk to. Every value has a
// built-in default and an environment override, so tests and demos can point
// the program at local stand-ins.
#pragma once

#include <string>
#include <vector>

namespace tavrin {

// The program's folder, or TAVRIN_HOME when set; always ends with "/".
std::string AppPath();
std::string NaverBlogBase();                    // TAVRIN_NAVER_BLOG_BASE
std::vector<std::string> NaverImageMasks();     // TAVRIN_NAVER_IMAGE_MASKS, ";" separated
std::string NaverNowBlogBase();                 // TAVRIN_NAVERNOW_BLOG_BASE
std::string NaverNowMobileBase();               // TAVRIN_NAVERNOW_MOBILE_BASE
std::vector<std::string> NaverNowImageMasks();  // TAVRIN_NAVERNOW_IMAGE_MASKS, ";" separated
std::string DaumBlogBase();                     // TAVRIN_DAUM_BLOG_BASE
std::vector<std::string> DaumImageMasks();      // built from the Daum base's host part
std::string UpdateServerBase();                 // TAVRIN_UPDATE_SERVER_BASE
std::string HomePageUrl();                      // TAVRIN_HOME_PAGE_URL

}  // namespace tavrin
