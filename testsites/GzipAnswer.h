// Compressed answers as a real site sends them to a client that asks: gzip
// when the request's Accept-Encoding names it, and a gzip bomb (a few
// kilobytes that decode to a great many) for the clients' size bounds.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "testsites/HttpServer.h"

namespace tavrin::testsites {

// Text in gzip form, or in zlib's deflate form when Deflate.
std::string Gzip(std::string_view Text, bool Deflate = false);
// DecodedBytes zero bytes, gzipped: about a thousandth of that on the wire.
std::string GzipBomb(size_t DecodedBytes);
// Whether the request's Accept-Encoding names Coding.
bool AcceptsEncoding(const HttpRequest& Request, std::string_view Coding);
// Gzips the body of a 200 answer (without a stream or raw bytes) when the request asks for it.
HttpResponse GzipIfAsked(const HttpRequest& Request, HttpResponse Response);

}  // namespace tavrin::testsites
