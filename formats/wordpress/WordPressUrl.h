// What WordPress's attachment downloader takes: the address parts it looks
// at and the reasons it refuses one.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tavrin {

struct THttpUrl {
  bool Ok = false;  // "http://" or "https://", then a host
  std::string Scheme;
  std::string UserInfo;  // before "@", perhaps empty
  std::string Host;      // without brackets for an IPv6 literal
  bool Ipv6Literal = false;
  int Port = 0;          // given or the scheme's own; -1 when the port text is no number
  std::string Path;      // from the first "/", query included
};

THttpUrl ParseHttpUrl(std::string_view Url);

// Why WordPress will refuse to download from Url, in Korean, one line each;
// empty when nothing in the address itself stops it.
std::vector<std::string> AttachmentUrlRefusals(std::string_view Url);

// True when the address's file name ends with a picture type WordPress
// accepts (jpg, jpeg, jpe, png, gif, bmp, webp, ico, tif, tiff, avif, heic).
bool HasAllowedPictureExtension(std::string_view Url);
// The same, or a video or caption type its default list takes (mp4, m4v, vtt).
bool HasAllowedAttachmentExtension(std::string_view Url);

// Why WordPress will refuse the pictures under MediaUrl, one Korean line each;
// nothing for MediaUrlOriginal.
std::vector<std::string> MediaUrlWarnings(std::string_view MediaUrl);

}  // namespace tavrin
