#include "support/TextCut.h"

// Cutting page text between marks, and removing or replacing marked blocks.
// The rewriting helpers search a lower-cased copy made once, so each runs in
// one pass over the text instead of searching again from its start.
#include "support/AsciiText.h"

#include <algorithm>

namespace tavrin {

namespace {

constexpr auto npos = std::string_view::npos;


// Position of Mark in Text at or after From; an empty mark is never found.
size_t FindMark(std::string_view Text, std::string_view Mark, size_t From) {
  if (Mark.empty() || From > Text.size()) return npos;
  return Text.find(Mark, From);
}

// As FindMark in a lower-cased copy of Text, without making the copy, so a mark
// near the start of a long page costs only the bytes up to it.
size_t FindMarkNoCase(std::string_view Text, std::string_view Mark, size_t From) {
  if (Mark.empty() || From > Text.size() || Mark.size() > Text.size() - From) return npos;
  const size_t last = Text.size() - Mark.size();
  for (size_t at = From; at <= last; ++at) {
    if (LowerByte(Text[at]) != Mark[0]) continue;
    size_t i = 1;
    while (i < Mark.size() && LowerByte(Text[at + i]) == Mark[i]) ++i;
    if (i == Mark.size()) return at;
  }
  return npos;
}

template <typename Finder>
std::string Between(std::string_view Text, std::string_view StartMark, std::string_view EndMark, Finder Find) {
  const size_t start = Find(Text, StartMark, 0);
  if (start == npos) return {};
  const size_t rest = start + StartMark.size();
  const size_t end = Find(Text, EndMark, rest);
  if (end == npos) return {};
  return std::string(Text.substr(rest, end - rest));
}

}  // namespace

std::string GetBetween(std::string_view Text, std::string_view StartMark, std::string_view EndMark) {
  return Between(Text, StartMark, EndMark, FindMark);
}

std::string GetBetweenNoCase(std::string_view Text, std::string_view StartMark, std::string_view EndMark) {
  return Between(Text, StartMark, EndMark, FindMarkNoCase);
}

std::string GetSection(std::string_view Text, std::string_view StartMark, std::string_view EndMark) {
  return GetBetween(Text, StartMark, EndMark);
}

void RemoveBlocks(std::string& Text, std::string_view StartMark, std::string_view EndMark) {
  if (StartMark.empty()) return;
  const std::string lower = LowerAscii(Text);
  const std::string_view low(lower);
  size_t start = low.find(StartMark);
  if (start == npos) return;

  // The kept text grows in Kept and never holds a whole start mark; the unread rest
  // is always a tail of the original text. After a block goes, a new start mark can
  // only begin in the last few kept bytes, so only those are looked at again.
  const size_t markSize = StartMark.size();
  std::string kept;
  kept.reserve(Text.size());
  size_t in = 0;
  bool endMissing = EndMark.empty();  // once no end mark follows, none follows later either
  while (true) {
    size_t markEnd = npos;
    // A start mark across the seam: its first Joined bytes are the last kept ones.
    const size_t maxJoined = std::min(markSize - 1, kept.size());
    for (size_t joined = maxJoined; joined > 0; --joined) {
      const size_t fromRest = markSize - joined;
      if (fromRest > low.size() - in) continue;
      bool same = true;
      for (size_t i = 0; i < joined && same; ++i)
        same = LowerByte(kept[kept.size() - joined + i]) == StartMark[i];
      if (same && low.compare(in, fromRest, StartMark.substr(joined)) == 0) {
        kept.resize(kept.size() - joined);
        markEnd = in + fromRest;
        break;
      }
    }
    if (markEnd == npos) {
      // The start mark found earlier stays the first one unless it has been passed over.
      if (start != npos && start < in) start = low.find(StartMark, in);
      if (start == npos) break;
      kept.append(Text, in, start - in);
      markEnd = start + markSize;
    }
    in = markEnd;
    if (!endMissing) {
      const size_t end = low.find(EndMark, markEnd);
      if (end == npos)
        endMissing = true;
      else
        in = end + EndMark.size();
    }
  }
  kept.append(Text, in);
  Text = std::move(kept);
}

void ReplaceBlocks(std::string& Text, std::string_view StartMark, std::string_view EndMark,
                   std::string_view Replacement) {
  if (StartMark.empty()) return;
  const std::string lower = LowerAscii(Text);
  const std::string_view low(lower);
  size_t start = low.find(StartMark);
  if (start == npos) return;

  std::string result;
  result.reserve(Text.size());
  size_t in = 0;
  bool endMissing = EndMark.empty();  // once no end mark follows, none follows later either
  while (start != npos) {
    result.append(Text, in, start - in);
    result += Replacement;
    in = start + StartMark.size();
    if (!endMissing) {
      const size_t end = low.find(EndMark, in);
      if (end == npos)
        endMissing = true;
      else
        in = end + EndMark.size();
    }
    // Only the old text after the block is searched, never the replacement.
    start = low.find(StartMark, in);
  }
  result.append(Text, in);
  Text = std::move(result);
}

}  // namespace tavrin
