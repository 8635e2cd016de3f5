// CP949 through the system's code page 949, read once into tables: a page is
// decoded by looking up pairs, not by a system call per character.
#include "platform/CodePage.h"

#include <windows.h>

#include <array>
#include <unordered_map>

#include "support/AppendUtf8.h"

namespace tavrin {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
constexpr unsigned FirstLead = 0x81, LastLead = 0xFE, FirstTrail = 0x41, LastTrail = 0xFE;
constexpr size_t TrailCount = LastTrail - FirstTrail + 1;

struct TCp949Tables {
  // The character of each pair, 0 where the code page has none.
  std::array<char16_t, (LastLead - FirstLead + 1) * TrailCount> Pairs{};
  std::unordered_map<char16_t, uint16_t> Codes;

  TCp949Tables() {
    for (unsigned lead = FirstLead; lead <= LastLead; ++lead)
      for (unsigned trail = FirstTrail; trail <= LastTrail; ++trail) {
        const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
        wchar_t character = 0;
        if (::MultiByteToWideChar(949, MB_ERR_INVALID_CHARS, pair, 2, &character, 1) != 1) continue;
        Pairs[(lead - FirstLead) * TrailCount + (trail - FirstTrail)] = static_cast<char16_t>(character);
        Codes.emplace(static_cast<char16_t>(character), static_cast<uint16_t>(lead << 8 | trail));
      }
  }

  char16_t Pair(unsigned Lead, unsigned Trail) const {
    if (Lead < FirstLead || Lead > LastLead || Trail < FirstTrail || Trail > LastTrail) return 0;
    return Pairs[(Lead - FirstLead) * TrailCount + (Trail - FirstTrail)];
  }
};

const TCp949Tables& Tables() {
  static const TCp949Tables tables;
  return tables;
}

// The length of the well-formed UTF-8 sequence at the start of Text, 0 when there is none.
size_t Utf8SequenceLength(std::string_view Text) {
  const std::string valid = MakeValidUtf8(Text.substr(0, std::min<size_t>(Text.size(), 4)));
  const auto lead = static_cast<unsigned char>(Text[0]);
  const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  return length <= Text.size() && valid.starts_with(Text.substr(0, length)) ? length : 0;
}

char32_t DecodeUtf8(std::string_view Sequence) {
  const auto byte = [&](size_t At) { return static_cast<char32_t>(static_cast<unsigned char>(Sequence[At])); };
  switch (Sequence.size()) {
    case 1: return byte(0);
    case 2: return (byte(0) & 0x1F) << 6 | (byte(1) & 0x3F);
    case 3: return (byte(0) & 0x0F) << 12 | (byte(1) & 0x3F) << 6 | (byte(2) & 0x3F);
    default: return (byte(0) & 0x07) << 18 | (byte(1) & 0x3F) << 12 | (byte(2) & 0x3F) << 6 | (byte(3) & 0x3F);
  }
}

}  // namespace

std::string Cp949ToUtf8(std::string_view Text) {
  const TCp949Tables& tables = Tables();
  std::string out;
  out.reserve(Text.size() + Text.size() / 2);
  size_t at = 0;
  while (at < Text.size()) {
    const auto lead = static_cast<unsigned char>(Text[at]);
    if (lead < 0x80) {
      out += static_cast<char>(lead);
      ++at;
      continue;
    }
    const char16_t character =
        at + 1 < Text.size() ? tables.Pair(lead, static_cast<unsigned char>(Text[at + 1])) : char16_t{0};
    if (character == 0) {
      // Only the byte that starts the bad sequence goes: what follows may be
      // a character of its own (often plain ASCII).
      out += kReplacement;
      ++at;
      continue;
    }
    AppendUtf8(out, character);
    at += 2;
  }
  return out;
}

std::string Utf8ToCp949Bytes(std::string_view Text) {
  const TCp949Tables& tables = Tables();
  std::string out;
  out.reserve(Text.size());
  while (!Text.empty()) {
    const size_t length = Utf8SequenceLength(Text);
    if (length == 0) {
      out += Text[0];  // not UTF-8: kept as it was
      Text.remove_prefix(1);
      continue;
    }
    const std::string_view sequence = Text.substr(0, length);
    const char32_t character = DecodeUtf8(sequence);
    if (character < 0x80) {
      out += static_cast<char>(character);
    } else if (const auto code = character <= 0xFFFF ? tables.Codes.find(static_cast<char16_t>(character))
                                                      : tables.Codes.end();
               code != tables.Codes.end()) {
      out += static_cast<char>(code->second >> 8);
      out += static_cast<char>(code->second & 0xFF);
    } else {
      out += sequence;  // no CP949 code: kept as it was
    }
    Text.remove_prefix(length);
  }
  return out;
}

}  // namespace tavrin
