#include "testsites/NaverVideoHost.h"

#include <algorithm>
#include <charconv>

#include "support/AsciiText.h"
#include "testsites/PictureFiles.h"

namespace tavrin::testsites {

namespace {

constexpr std::string_view Ftyp("\0\0\0\x20" "ftypisom\0\0\x02\0isomiso2avc1mp41", 32);

std::string Json(std::string_view Text) {
  std::string out = "\"";
  for (char c : Text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

constexpr auto Answer = TypedAnswer;

HttpResponse NotFound() { return Answer(404, "Not Found", "text/plain", "not found"); }

std::string QueryValue(std::string_view Query, std::string_view Name) {
  while (!Query.empty()) {
    const size_t amp = Query.find('&');
    const std::string_view param = Query.substr(0, amp);
    if (param.starts_with(std::string(Name) + "=")) return std::string(param.substr(Name.size() + 1));
    if (amp == std::string_view::npos) break;
    Query.remove_prefix(amp + 1);
  }
  return {};
}

std::string EncodingId(const NowVideoEncoding& Encoding) {
  return std::to_string(std::min(Encoding.Width, Encoding.Height)) + "P_01";
}

}  // namespace

std::string VideoFileBytes(const NowVideo& Video, size_t Encoding, int64_t From, int64_t Count) {
  std::string bytes;
  bytes.reserve(static_cast<size_t>(Count));
  const auto seed = static_cast<unsigned>(Video.Vid.size() * 7 + Encoding * 31);
  for (int64_t i = From; i < From + Count; ++i)
    bytes += i < static_cast<int64_t>(Ftyp.size()) ? Ftyp[static_cast<size_t>(i)]
                                                   : static_cast<char>((static_cast<unsigned>(i) * 131u + seed + static_cast<unsigned>(i >> 16)) & 0xFF);
  return bytes;
}

NaverVideoHost::NaverVideoHost(std::vector<NowVideo> Videos, std::shared_ptr<RequestLog> Log)
    : videos_(std::move(Videos)), log_(std::move(Log)), server_([this](const HttpRequest& Request) { return Handle(Request); }) {}

NaverVideoHost::~NaverVideoHost() = default;

std::string NaverVideoHost::BaseUrl() const { return server_.BaseUrl(); }
std::string NaverVideoHost::PlayBase() const { return server_.BaseUrl() + "/play"; }

int NaverVideoHost::FileRequests() const {
  const std::lock_guard lock(mutex_);
  return fileRequests_;
}

int NaverVideoHost::RangeRequests() const {
  const std::lock_guard lock(mutex_);
  return rangeRequests_;
}

const NowVideo* NaverVideoHost::Find(std::string_view Vid) const {
  for (const auto& video : videos_)
    if (video.Vid == Vid) return &video;
  return nullptr;
}

std::string NaverVideoHost::FileUrl(const NowVideo& Video, size_t Encoding, int Signature) const {
  return BaseUrl() + "/vod/" + Video.Vid + "/" + std::to_string(Encoding) + ".mp4?_lsu_sa_=6a05b3f" +
         std::to_string(Signature) + "&in_out_flag=1";
}

HttpResponse NaverVideoHost::Handle(const HttpRequest& Request) {
  const uint64_t id = log_ ? log_->Add(HostName, Request) : 0;
  struct Finish {
    RequestLog* Log;
    uint64_t Id;
    ~Finish() {
      if (Log) Log->Finished(Id);
    }
  } finish{log_.get(), id};
  const std::string_view target = Request.Target;
  const size_t queryAt = target.find('?');
  const std::string_view path = target.substr(0, queryAt);
  const std::string_view query = queryAt == std::string_view::npos ? std::string_view() : target.substr(queryAt + 1);
  const auto part = [&](std::string_view Prefix) { return path.starts_with(Prefix) ? path.substr(Prefix.size()) : std::string_view(); };

  if (const std::string_view vid = part("/play/"); !vid.empty()) {
    const NowVideo* video = Find(vid);
    return video ? Play(*video, QueryValue(query, "key")) : NotFound();
  }
  if (const std::string_view rest = part("/vod/"); !rest.empty()) {
    const size_t slash = rest.find('/');
    const NowVideo* video = slash == std::string_view::npos ? nullptr : Find(rest.substr(0, slash));
    size_t encoding = 0;
    const std::string_view number = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), encoding);
    if (!video || ec != std::errc() || std::string_view(end, static_cast<size_t>(number.data() + number.size() - end)) != ".mp4" ||
        encoding >= video->Encodings.size())
      return NotFound();
    return File(Request, *video, encoding, query);
  }
  if (const std::string_view name = part("/phinf/"); !name.empty()) {
    const NowVideo* video = Find(name.substr(0, name.find('.')));
    return video && video->Poster ? Answer(200, "OK", "image/jpeg", MakeJpeg(640, 360)) : NotFound();
  }
  if (const std::string_view name = part("/caption/"); !name.empty()) {
    const NowVideo* video = Find(name.substr(0, name.find('-')));
    if (!video || !video->Captions) return NotFound();
    return Answer(200, "OK", "text/vtt", "WEBVTT\n\n00:00:00.000 --> 00:00:02.000\n" + video->Title + "\n");
  }
  return NotFound();
}

HttpResponse NaverVideoHost::Play(const NowVideo& Video, std::string_view Key) {
  int signature = 0;
  bool deny = Key != Video.Key;
  {
    const std::lock_guard lock(mutex_);
    const int asked = ++playsAsked_[Video.Vid];
    if (Video.ExpiredKeyOnce && asked == 1) deny = true;
    signature = ++signatures_[Video.Vid];
  }
  if (deny)
    return Answer(403, "Forbidden", "application/json;charset=UTF-8",
                  "{\"errorCode\":\"ACCESS_DENIED\",\"message\":\"호출 정보가 잘못되어 재생할 수 없습니다\"}");
  if (Video.Form == NowVideoForm::RegionBlocked)
    return Answer(403, "Forbidden", "application/json;charset=UTF-8",
                  "{\"errorCode\":\"LOCATION_ISSUE\",\"message\":\"해외에서는 재생할 수 없습니다\"}");
  if (Video.Form == NowVideoForm::Dash) {
    std::string mpd = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<MPD xmlns=\"urn:mpeg:dash:schema:mpd:2011\" type=\"static\">"
                      "<Period><AdaptationSet mimeType=\"video/mp4\">";
    for (size_t i = 0; i < Video.Encodings.size(); ++i) {
      const auto& encoding = Video.Encodings[i];
      if (!encoding.Complete) continue;
      mpd += "<Representation id=\"PD_" + EncodingId(encoding) + "\" width=\"" + std::to_string(encoding.Width) +
             "\" height=\"" + std::to_string(encoding.Height) + "\" bandwidth=\"" + std::to_string(encoding.Bitrate * 1000) +
             "\"><BaseURL>" + FileUrl(Video, i, signature) + "</BaseURL></Representation>";
      // The streamed form of the same track, which a file download cannot use.
      mpd += "<Representation id=\"HLS_" + EncodingId(encoding) + "\" width=\"" + std::to_string(encoding.Width) +
             "\" height=\"" + std::to_string(encoding.Height) + "\"><SegmentTemplate media=\"seg-$Number$.m4s\"/></Representation>";
    }
    mpd += "</AdaptationSet></Period></MPD>\n";
    for (size_t at = mpd.find('&'); at != std::string::npos; at = mpd.find('&', at + 5)) mpd.replace(at, 1, "&amp;");
    return Answer(200, "OK", "application/dash+xml", mpd);
  }
  std::string list;
  if (Video.Form != NowVideoForm::StreamsOnly)
    for (size_t i = 0; i < Video.Encodings.size(); ++i) {
      const auto& encoding = Video.Encodings[i];
      if (!list.empty()) list += ",";
      list += "{\"id\":\"" + Video.Vid.substr(0, 8) + std::to_string(i) + "\",\"useP2P\":false,\"duration\":36.2,\"printDuration\":\"00:36\","
              "\"size\":" + std::to_string(encoding.Size) + ",\"type\":\"avc1\",\"isDefault\":" +
              (encoding.IsDefault ? "true" : "false") + ",\"encodingOption\":{\"id\":\"" + EncodingId(encoding) +
              "\",\"name\":\"" + std::to_string(std::min(encoding.Width, encoding.Height)) + "p\",\"profile\":\"BASE\",\"width\":" +
              std::to_string(encoding.Width) + ",\"height\":" + std::to_string(encoding.Height) +
              ",\"isEncodingComplete\":\"" + (encoding.Complete ? "true" : "false") + "\",\"completeProgress\":" +
              (encoding.Complete ? "100" : "40") + "},\"bitrate\":{\"video\":" + std::to_string(encoding.Bitrate * 9 / 10) +
              ",\"audio\":" + std::to_string(encoding.Bitrate - encoding.Bitrate * 9 / 10) + "},\"source\":" +
              Json(FileUrl(Video, i, signature)) + "}";
    }
  std::string answer = "{\"meta\":{\"masterVideoId\":\"" + Video.Vid + "\",\"contentId\":\"V123\",\"subject\":" +
                       Json(Video.Title) + ",\"count\":3,\"cover\":{\"type\":\"defaultImage\",\"source\":" +
                       (Video.Poster ? Json(BaseUrl() + "/phinf/" + Video.Vid + ".jpg") : std::string("\"\"")) +
                       "},\"user\":{\"id\":\"blogger\",\"name\":\"블로거\",\"url\":\"https://blog.naver.com/blogger\"}," +
                       (Video.Form == NowVideoForm::Drm ? "\"provider\":{\"name\":\"drm\"}," : "") +
                       "\"url\":\"https://blog.naver.com/blogger\"},\"videos\":{\"type\":\"avc1\",\"canAutoPlay\":true,\"list\":[" +
                       list + "]},\"streams\":[{\"type\":\"HLS\",\"source\":" + Json(BaseUrl() + "/hls/" + Video.Vid + ".m3u8") +
                       ",\"keys\":[{\"type\":\"param\",\"name\":\"__gda__\",\"value\":\"1700000000_abc\"}]}]";
  if (Video.Captions)
    answer += ",\"captions\":{\"list\":[{\"source\":" + Json(BaseUrl() + "/caption/" + Video.Vid + "-ko.vtt") +
              ",\"label\":\"한국어\",\"locale\":\"ko_KR\",\"language\":\"ko\",\"type\":\"fan\"}]}";
  answer += ",\"expireTime\":1700028800,\"serverTime\":1700000000}";
  return Answer(200, "OK", "application/json;charset=UTF-8", answer);
}

HttpResponse NaverVideoHost::File(const HttpRequest& Request, const NowVideo& Video, size_t Encoding, std::string_view Query) {
  const NowVideoEncoding& encoding = Video.Encodings[Encoding];
  if (!encoding.Complete) return NotFound();
  int current = 0;
  int asked = 0;
  int64_t from = 0;
  for (const auto& [name, value] : Request.Headers)
    if (EqualsNoCase(name, "Range") && value.starts_with("bytes=")) {
      std::from_chars(value.data() + 6, value.data() + value.size(), from);
    }
  {
    const std::lock_guard lock(mutex_);
    current = signatures_[Video.Vid];
    asked = ++filesAsked_[Video.Vid];
    ++(from > 0 ? rangeRequests_ : fileRequests_);
  }
  // The signature is the whole query: one cut short, or an old one, is refused.
  const bool signedNow = QueryValue(Query, "_lsu_sa_") == "6a05b3f" + std::to_string(current) && QueryValue(Query, "in_out_flag") == "1";
  if (!signedNow || (Video.ExpiredSignatureOnce && asked == 1)) return Answer(403, "Forbidden", "text/plain", "expired");
  if (from >= encoding.Size && from > 0) {
    HttpResponse response = Answer(416, "Range Not Satisfiable", "text/plain", "");
    response.Headers.emplace_back("Content-Range", "bytes */" + std::to_string(encoding.Size));
    return response;
  }
  HttpResponse response = Answer(from > 0 ? 206 : 200, from > 0 ? "Partial Content" : "OK", "video/mp4", "");
  response.Headers.emplace_back("Accept-Ranges", "bytes");
  response.Headers.emplace_back("Content-Length", std::to_string(encoding.Size - from));
  if (from > 0)
    response.Headers.emplace_back("Content-Range", "bytes " + std::to_string(from) + "-" + std::to_string(encoding.Size - 1) +
                                                       "/" + std::to_string(encoding.Size));
  const bool cut = Video.CutWholeAnswers && from == 0;
  const int64_t end = cut ? encoding.Size / 2 : encoding.Size;
  auto position = std::make_shared<int64_t>(from);
  const NowVideo* video = &Video;
  response.BodyStream = [video, Encoding, position, end](std::string& Piece) {
    const int64_t count = std::min<int64_t>(end - *position, 256 << 10);
    if (count <= 0) return false;
    Piece = VideoFileBytes(*video, Encoding, *position, count);
    *position += count;
    return *position < end;
  };
  return response;
}

}  // namespace tavrin::testsites
