// The window's choice of what a backup becomes, in the order of its list.
#pragma once

#include "backup/JobParameters.h"

namespace tavrin {

struct TFormatChoice {
  const char* Caption;
  TBackupFormat Format;
  TMarkdownFlavour Flavour;
};

inline constexpr TFormatChoice FormatChoices[] = {
    {"태터툴즈 백업파일 (Textcube)", TBackupFormat::Tattertools, TMarkdownFlavour::Hugo},
    {"워드프레스 (WordPress WXR)", TBackupFormat::WordPress, TMarkdownFlavour::Hugo},
    {"Markdown 폴더 (Hugo)", TBackupFormat::Markdown, TMarkdownFlavour::Hugo},
    {"Markdown 폴더 (Jekyll)", TBackupFormat::Markdown, TMarkdownFlavour::Jekyll},
};

}  // namespace tavrin
