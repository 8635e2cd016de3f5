// A read-only std::istream over bytes held elsewhere, without copying them.
#pragma once

#include <istream>
#include <streambuf>
#include <string_view>

namespace tavrin {

// The get area spans all the bytes and underflow is not overridden, so its end is the end of the
// stream. The bytes must outlive the buffer.
class TMemoryStreamBuf : public std::streambuf {
public:
  explicit TMemoryStreamBuf(std::string_view Bytes) {
    char* begin = const_cast<char*>(Bytes.data());  // never written through: get area only
    setg(begin, begin, begin + Bytes.size());
  }

protected:
  // Without this override seekg and tellg would fail. With 10 bytes and the position at 4, cur +3
  // gives 7 and end -2 gives 8; 10 is allowed, while 11 fails and leaves the position alone.
  pos_type seekoff(off_type Offset, std::ios_base::seekdir Dir, std::ios_base::openmode Which) override {
    if (!(Which & std::ios_base::in)) return pos_type(off_type(-1));
    off_type base = 0;
    if (Dir == std::ios_base::cur) base = gptr() - eback();
    else if (Dir == std::ios_base::end) base = egptr() - eback();
    const off_type target = base + Offset;
    if (target < 0 || target > egptr() - eback()) return pos_type(off_type(-1));
    setg(eback(), eback() + target, egptr());
    return pos_type(target);
  }
  pos_type seekpos(pos_type Position, std::ios_base::openmode Which) override {
    return seekoff(off_type(Position), std::ios_base::beg, Which);
  }
};

class TMemoryStream : public std::istream {
public:
  // The base is built before buffer_, so it starts with no buffer; rdbuf then attaches the
  // finished one and clears the error state.
  explicit TMemoryStream(std::string_view Bytes) : std::istream(nullptr), buffer_(Bytes) { rdbuf(&buffer_); }

private:
  TMemoryStreamBuf buffer_;
};

}  // namespace tavrin
