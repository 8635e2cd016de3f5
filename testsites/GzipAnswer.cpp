/*
 * Compresses answer bodies in memory with zlib and decides whether a request wants that. The plain
 * and the bomb builder both hand a piece-giving callback to one deflate loop, which returns the
 * whole compressed text. The last step swaps a plain 200 body for its gzip form when the request's
 * headers allow it.
 */
#include "testsites/GzipAnswer.h"

#include <zlib.h>

#include <stdexcept>
#include <vector>

#include "support/AsciiText.h"

namespace tavrin::testsites {

namespace {

// Feeds Next's pieces through one deflate stream; gzip wrapping (16 + 15) or zlib's (15).
template <typename TNext>
std::string Deflate(bool Zlib, TNext Next) {
  z_stream stream{};
  if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, Zlib ? 15 : 16 + 15, 9, Z_DEFAULT_STRATEGY) != Z_OK)
    throw std::runtime_error("deflateInit2 failed");
  std::string out;
  std::vector<unsigned char> buffer(1 << 16);
  std::string_view piece;
  bool last = false;
  do {
    // Next returns whether more follows, so the final piece arrives together with false and goes
    // in under Z_FINISH, which also writes the trailer.
    last = !Next(piece);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(piece.data()));
    stream.avail_in = static_cast<uInt>(piece.size());
    // A full buffer may mean that output is still waiting, so deflate runs again until it leaves
    // room.
    do {
      stream.next_out = buffer.data();
      stream.avail_out = static_cast<uInt>(buffer.size());
      deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
      out.append(reinterpret_cast<const char*>(buffer.data()), buffer.size() - stream.avail_out);
    } while (stream.avail_out == 0);
  } while (!last);
  deflateEnd(&stream);
  return out;
}

}  // namespace

std::string Gzip(std::string_view Text, bool DeflateForm) {
  bool given = false;
  return Deflate(DeflateForm, [&](std::string_view& Piece) {
    Piece = given ? std::string_view() : Text;
    given = true;
    return false;
  });
}

std::string GzipBomb(size_t DecodedBytes) {
  const std::string zeros(1 << 20, '\0');
  size_t left = DecodedBytes;
  return Deflate(false, [&](std::string_view& Piece) {
    // 2.5 MiB gives views of 1, 1 and 0.5 MiB on the same zeros, so the decoded size is never held
    // in memory.
    Piece = std::string_view(zeros).substr(0, std::min(left, zeros.size()));
    left -= Piece.size();
    return left > 0;
  });
}

bool AcceptsEncoding(const HttpRequest& Request, std::string_view Coding) {
  for (const auto& [name, value] : Request.Headers) {
    if (!EqualsNoCase(name, "Accept-Encoding")) continue;
    std::string_view rest = value;
    while (!rest.empty()) {
      const size_t comma = rest.find(',');
      std::string_view item = TrimBlanks(rest.substr(0, comma));
      // "gzip;q=0.5" is compared as "gzip".
      item = TrimBlanks(item.substr(0, item.find(';')));
      if (EqualsNoCase(item, Coding)) return true;
      rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    }
  }
  return false;
}

HttpResponse GzipIfAsked(const HttpRequest& Request, HttpResponse Response) {
  if (Response.Status != 200 || Response.Raw || Response.BodyStream || Response.Reset ||
      !AcceptsEncoding(Request, "gzip"))
    return Response;
  // SendResponse counts Content-Length from Body, so it announces the compressed size.
  Response.Body = Gzip(Response.Body);
  Response.Headers.emplace_back("Content-Encoding", "gzip");
  return Response;
}

}  // namespace tavrin::testsites
