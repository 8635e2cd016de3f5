// A size in bytes as a person types and reads it: "1.9M", "500K", "2000000",
// with PHP's reading of the letters (K = 1024, M = 1024², G = 1024³), so a
// size given as "2M" is the same as PHP's upload_max_filesize = 2M.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavrin {

// The bytes of Text: digits with an optional fraction, then optionally K, M
// or G (a "B" after it allowed, any case); none for anything else, a
// negative size or one past 2^53.
std::optional<int64_t> ParseByteSize(std::string_view Text);

// "1.9 MB", "500 KB", "900 byte": one decimal, 1024-based, for messages.
std::string FormatByteSize(int64_t Bytes);

}  // namespace tavrin
