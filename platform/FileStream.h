// A write-only file that is created (replacing any old one), appended to and
// closed; it counts its own size so progress lines need no file system look-up.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tavrin {

class TFileStream {
public:
  TFileStream() = default;
  ~TFileStream();
  TFileStream(const TFileStream&) = delete;
  TFileStream& operator=(const TFileStream&) = delete;

  // Throws std::runtime_error when the file cannot be created.
  void Create(const std::string& Path);
  // Appends the bytes; throws when they cannot all be written.
  void Write(std::string_view Bytes);
  void Close();
  bool IsOpen() const { return fd_ >= 0; }
  int64_t Size() const { return size_; }

private:
  int fd_ = -1;
  int64_t size_ = 0;
  std::string path_;
};

// Writes the bytes to a new file at Path, replacing any old one; throws on failure.
void SaveBytesToFile(const std::string& Path, std::string_view Bytes);
// Reads a whole file; throws on failure.
std::string LoadFileBytes(const std::string& Path);

}  // namespace tavrin
