/*
 * Reads a video's play information and chooses the one file to download. The first character after
 * any blanks sends the answer to the JSON or the DASH reader; each gathers candidate files that
 * have a web address and hands them to WithBestOf, which picks one through BestVideoFile. An
 * answer that cannot be played comes back as a result carrying the reason in Problem, not as an
 * exception thrown here. No request is made and no state outlives a call.
 */
#include "sources/navernow/NaverVideoPlay.h"

#include <algorithm>
#include <charconv>
#include <tuple>

#include "platform/CodePage.h"
#include "platform/XmlReader.h"
#include "support/AsciiText.h"
#include "support/TolerantJson.h"

namespace tavrin {

namespace {

// Unreadable, negative and overflowing numbers all become 0, which ranks lowest. Reading stops at
// the first character that is no digit, so "1500.7" gives 1500.
int64_t ToNumber(std::string_view Text) {
  Text = TrimBlanks(Text);
  int64_t value = 0;
  const auto [end, ec] = std::from_chars(Text.data(), Text.data() + Text.size(), value);
  (void)end;
  return ec == std::errc() && value > 0 ? value : 0;
}

bool IsWebAddress(std::string_view Url) { return StartsWithNoCase(Url, "https://") || StartsWithNoCase(Url, "http://"); }

// The byte order mark and blanks must go first, since the format is told by the very first
// character.
std::string_view WithoutLeadingBlanks(std::string_view Text) {
  if (Text.starts_with("\xEF\xBB\xBF")) Text.remove_prefix(3);
  while (!Text.empty() && (Text.front() == ' ' || Text.front() == '\t' || Text.front() == '\r' || Text.front() == '\n'))
    Text.remove_prefix(1);
  return Text;
}

// Starts from a fresh result, so a title, cover or captions read before the failure are not passed
// on.
TVideoPlay NotPlayable(std::string Problem, bool Expired = false) {
  TVideoPlay play;
  play.Problem = std::move(Problem);
  play.Expired = Expired;
  return play;
}

// The check for an empty list also keeps BestVideoFile's precondition.
TVideoPlay WithBestOf(TVideoPlay Play, const std::vector<TVideoFile>& Files, std::string_view NoneReason) {
  if (Files.empty()) return NotPlayable(std::string(NoneReason));
  Play.File = BestVideoFile(Files);
  Play.Playable = true;
  return Play;
}

TVideoPlay ReadJsonPlay(std::string_view Answer) {
  const auto answer = ReadTolerantJson(Answer);
  if (!answer) return NotPlayable("알아볼 수 없는 재생 정보");
  // An error code ends the reading before any file is looked at. The reason joins code and
  // message, as in "ACCESS_DENIED: expired", or is the code alone when both message fields are
  // empty.
  if (const std::string code = (*answer)["errorCode"].AsText(); !code.empty()) {
    std::string message = MakeValidUtf8(TrimText((*answer)["message"].AsText()));
    if (message.empty()) message = MakeValidUtf8(TrimText((*answer)["errorMessage"].AsText()));
    const std::string reason = MakeValidUtf8(code) + (message.empty() ? std::string() : ": " + message);
    if (code == "LOCATION_ISSUE") return NotPlayable("이 지역에서는 볼 수 없는 동영상 (" + reason + ")");
    // Only ACCESS_DENIED sets Expired, which lets the caller tell a key that ran out from other
    // refusals.
    return NotPlayable("재생 정보를 받지 못했습니다 (" + reason + ")", code == "ACCESS_DENIED");
  }
  const TJsonValue& meta = (*answer)["meta"];
  // Tested before the file list, so a DRM video is refused even if the list names files.
  if (LowerAscii(meta["provider"]["name"].AsText()) == "drm") return NotPlayable("DRM 으로 보호된 동영상 (미리보기만 됩니다)");
  TVideoPlay play;
  play.Title = MakeValidUtf8(TrimText(meta["subject"].AsText()));
  if (const std::string cover = meta["cover"]["source"].AsText(); IsWebAddress(cover)) play.PosterUrl = cover;
  for (const TJsonValue& caption : (*answer)["captions"]["list"].Items) {
    const std::string source = caption["source"].AsText();
    if (!IsWebAddress(source)) continue;
    play.Captions.push_back({source, MakeValidUtf8(TrimText(caption["label"].AsText())),
                             MakeValidUtf8(TrimText(caption["locale"].AsText()))});
  }
  std::vector<TVideoFile> files;
  for (const TJsonValue& video : (*answer)["videos"]["list"].Items) {
    const TJsonValue& option = video["encodingOption"];
    // An encoding still in the making has no whole file yet.
    if (option.Has("isEncodingComplete") && !option["isEncodingComplete"].IsTrue()) continue;
    const std::string source = video["source"].AsText();
    if (!IsWebAddress(source)) continue;
    TVideoFile file;
    file.Url = source;
    // The cap is applied while the value is still 64 bits wide, so a huge number cannot wrap when
    // narrowed.
    file.Width = static_cast<int32_t>(std::min<int64_t>(ToNumber(option["width"].AsText()), 100000));
    file.Height = static_cast<int32_t>(std::min<int64_t>(ToNumber(option["height"].AsText()), 100000));
    // A missing part counts as 0: video 2000 and audio 128 make 2128, video alone 2000.
    file.Bitrate = ToNumber(video["bitrate"]["video"].AsText()) + ToNumber(video["bitrate"]["audio"].AsText());
    file.Size = ToNumber(video["size"].AsText());
    files.push_back(std::move(file));
  }
  // Changes only the wording of the reason; streams are never offered as a file.
  const bool streamsOnly = files.empty() && !(*answer)["streams"].Items.empty();
  return WithBestOf(std::move(play), files,
                    streamsOnly ? "내려받을 수 있는 mp4 파일이 없는 동영상 (스트림만 있음)" : "내려받을 수 있는 mp4 파일이 없는 동영상");
}

// The MPD's progressive tracks: a Representation "PD_..." and the BaseURL inside it.
TVideoPlay ReadDashPlay(std::string_view Answer) {
  // The callbacks share these locals: a Representation's start sets its measures in current, its
  // BaseURL adds the address, and the end of the BaseURL stores the file.
  std::vector<TVideoFile> files;
  bool inProgressive = false;
  bool inBaseUrl = false;
  TVideoFile current;
  std::string root;
  TXmlCallbacks callbacks;
  callbacks.StartElement = [&](std::string_view Name, const TXmlAttributes& Attributes) {
    // Drops a namespace prefix, so "mpd:BaseURL" and "BaseURL" are treated alike.
    const std::string_view local = Name.substr(Name.find(':') == std::string_view::npos ? 0 : Name.find(':') + 1);
    if (root.empty()) root = local;
    if (local == "Representation") {
      inProgressive = Attributes.Find("id").value_or("").starts_with("PD_");
      // Reset for each Representation, so that one without a width does not inherit the last
      // one's.
      current = {};
      current.Width = static_cast<int32_t>(std::min<int64_t>(ToNumber(Attributes.Find("width").value_or("")), 100000));
      current.Height = static_cast<int32_t>(std::min<int64_t>(ToNumber(Attributes.Find("height").value_or("")), 100000));
      // An MPD gives bandwidth in bits per second; 2128000 becomes 2128.
      current.Bitrate = ToNumber(Attributes.Find("bandwidth").value_or("")) / 1000;
    } else if (local == "BaseURL" && inProgressive) {
      inBaseUrl = true;
      current.Url.clear();
    }
  };
  callbacks.Text = [&](std::string_view Text) {
    // The text of one element may arrive in several pieces, hence the appending. Once 8192 bytes
    // are held, further pieces are ignored.
    if (inBaseUrl && current.Url.size() < 8192) current.Url += Text;
  };
  callbacks.EndElement = [&](std::string_view Name) {
    const std::string_view local = Name.substr(Name.find(':') == std::string_view::npos ? 0 : Name.find(':') + 1);
    if (local == "BaseURL" && inBaseUrl) {
      inBaseUrl = false;
      current.Url = std::string(TrimBlanks(current.Url));
      // Stores a copy, so a second BaseURL in the same Representation becomes another candidate
      // with the same measures.
      if (IsWebAddress(current.Url)) files.push_back(current);
    } else if (local == "Representation") {
      inProgressive = false;
    }
  };
  TXmlReader reader(std::move(callbacks));
  // An error page is markup too, but no MPD.
  if (!reader.Parse(Answer, true) || root != "MPD") return NotPlayable("알아볼 수 없는 재생 정보");
  return WithBestOf({}, files, "내려받을 수 있는 mp4 파일이 없는 동영상 (스트림만 있음)");
}

}  // namespace

const TVideoFile& BestVideoFile(const std::vector<TVideoFile>& Files) {
  // Compared in this order: 1920x1080 and 1080x1920 both rank as 1080 and the bitrate decides,
  // while 1280x720 loses to either at any bitrate.
  const auto rank = [](const TVideoFile& File) {
    return std::make_tuple(std::min(File.Width, File.Height), File.Bitrate, File.Size);
  };
  // Among equals the first in the list wins. The reference points into Files and is valid only
  // while that vector lives unchanged.
  return *std::max_element(Files.begin(), Files.end(),
                           [&](const TVideoFile& A, const TVideoFile& B) { return rank(A) < rank(B); });
}

TVideoPlay ReadNaverVideoPlay(std::string_view Answer) {
  const std::string_view text = WithoutLeadingBlanks(Answer);
  if (text.starts_with("<")) return ReadDashPlay(text);
  return ReadJsonPlay(text);
}

}  // namespace tavrin
