// Stand-in of the site's video hosts on 127.0.0.1, with the quirks public
// tools report: the play information (an unsorted list, isDefault on 480p, an
// encoding not complete, signed file addresses, an expired key answering
// ACCESS_DENIED, an answer with streams only, a DASH MPD, DRM, a region
// block), mp4 files made byte by byte as they are sent (range requests
// answered, a signature refused once, whole answers cut off), posters and
// WebVTT captions. As on the picture port, the path stands in for the host:
// /play/VID for the play information, /vod/, /phinf/ and /caption/.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "testsites/HttpServer.h"
#include "testsites/NaverNowBlog.h"
#include "testsites/RequestLog.h"

namespace tavrin::testsites {

// Count bytes of the file of Encoding from From on: an mp4 "ftyp" box, then bytes of its own pattern.
std::string VideoFileBytes(const NowVideo& Video, size_t Encoding, int64_t From, int64_t Count);

class NaverVideoHost {
public:
  static constexpr std::string_view HostName = "naver-now-videos";

  NaverVideoHost(std::vector<NowVideo> Videos, std::shared_ptr<RequestLog> Log);
  ~NaverVideoHost();
  NaverVideoHost(const NaverVideoHost&) = delete;
  NaverVideoHost& operator=(const NaverVideoHost&) = delete;

  std::string PlayBase() const;  // value for TAVRIN_NAVERNOW_VIDEO_PLAY_BASE
  std::string BaseUrl() const;
  // Whole-file and range requests for video files so far.
  int FileRequests() const;
  int RangeRequests() const;

private:
  HttpResponse Handle(const HttpRequest& Request);
  HttpResponse Play(const NowVideo& Video, std::string_view Key);
  HttpResponse File(const HttpRequest& Request, const NowVideo& Video, size_t Encoding, std::string_view Query);
  std::string FileUrl(const NowVideo& Video, size_t Encoding, int Signature) const;
  const NowVideo* Find(std::string_view Vid) const;

  const std::vector<NowVideo> videos_;
  std::shared_ptr<RequestLog> log_;
  mutable std::mutex mutex_;
  std::map<std::string, int> playsAsked_;   // by vid
  std::map<std::string, int> signatures_;   // the signature last handed out, by vid
  std::map<std::string, int> filesAsked_;   // by vid
  int fileRequests_ = 0;
  int rangeRequests_ = 0;
  HttpServer server_;  // last: it stops before the rest goes
};

}  // namespace tavrin::testsites
