// Every form a backup can take, in the window's order: what the command line
// calls it (--format, and --markdown for a Markdown folder's layout) and what
// the window's "백업 형식" choice shows. The output itself comes from
// CreateBackupOutput by the format value.
#pragma once

#include <span>
#include <string_view>

#include "backup/JobParameters.h"

namespace tavrin {

struct TFormatEntry {
  std::string_view Name;         // --format
  std::string_view FlavourName;  // --markdown; empty for a format laid out one way only
  std::string_view Caption;      // the window's choice
  TBackupFormat Format;
  TMarkdownFlavour Flavour;
};

inline constexpr TFormatEntry FormatTable[] = {
    {"ttxml", "", "태터툴즈 백업파일 (Textcube)", TBackupFormat::Tattertools, TMarkdownFlavour::Hugo},
    {"wxr", "", "워드프레스 (WordPress WXR)", TBackupFormat::WordPress, TMarkdownFlavour::Hugo},
    {"markdown", "hugo", "Markdown 폴더 (Hugo)", TBackupFormat::Markdown, TMarkdownFlavour::Hugo},
    {"markdown", "jekyll", "Markdown 폴더 (Jekyll)", TBackupFormat::Markdown, TMarkdownFlavour::Jekyll},
};

constexpr std::span<const TFormatEntry> Formats() { return FormatTable; }

// The first entry of the --format name (the default layout); null for none.
constexpr const TFormatEntry* FindFormatByName(std::string_view Name) {
  for (const auto& entry : FormatTable)
    if (entry.Name == Name) return &entry;
  return nullptr;
}

// The Markdown layout of the --markdown name; null for none.
constexpr const TFormatEntry* FindFlavourByName(std::string_view Name) {
  for (const auto& entry : FormatTable)
    if (!entry.FlavourName.empty() && entry.FlavourName == Name) return &entry;
  return nullptr;
}

}  // namespace tavrin
