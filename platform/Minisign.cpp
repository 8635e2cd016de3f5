/*
 * Parses minisign public keys and checks a file against a detached signature with libsodium.
 * VerifyMinisignFile splits the signature text into lines, decodes its two Base64 blocks, compares
 * the key id, then verifies first the file and then the trusted comment, stopping at the first
 * failure with a reason for the user. Both public functions call SodiumOnce before any other
 * libsodium call. Malformed input and unreadable files come back as results; the exception thrown
 * here is for a libsodium that cannot start.
 */
#include "platform/Minisign.h"

#include <sodium.h>

#include <cstring>
#include <fstream>
#include <stdexcept>
#include <vector>

#include "support/AsciiText.h"

namespace tavrin {

namespace {

constexpr std::string_view kUntrustedPrefix = "untrusted comment: ";
constexpr std::string_view kTrustedPrefix = "trusted comment: ";
// Two bytes of algorithm, eight of key id, then the 64-byte signature: 74 in all. A key block has
// the same head and a 32-byte key, 42 in all.
constexpr size_t kSignatureBlock = 2 + 8 + crypto_sign_BYTES;
constexpr size_t kKeyBlock = 2 + 8 + crypto_sign_PUBLICKEYBYTES;

void SodiumOnce() {
  // The static makes the call run once, even with several threads arriving together. sodium_init
  // returns 1 when the library was already started, so only a negative value is a failure.
  static const int rc = sodium_init();
  if (rc < 0) throw std::runtime_error("libsodium cannot start");
}

// Base64 of exactly Size bytes, nothing more.
std::optional<std::vector<unsigned char>> DecodeBlock(std::string_view Text, size_t Size) {
  std::vector<unsigned char> bytes(Size + 1);
  size_t length = 0;
  const char* end = nullptr;
  if (sodium_base642bin(bytes.data(), bytes.size(), Text.data(), Text.size(), nullptr, &length, &end,
                        sodium_base64_VARIANT_ORIGINAL) != 0)
    return std::nullopt;
  // Given an end pointer, libsodium reports success even if it stopped before the end of the text,
  // so leftover characters have to be caught here. Empty text decodes to length 0 and fails the
  // size test.
  if (end != Text.data() + Text.size() || length != Size) return std::nullopt;
  bytes.resize(Size);
  return bytes;
}

// The text's lines, each without its CR LF or LF.
std::vector<std::string_view> Lines(std::string_view Text) {
  // A final line break adds no empty line: "a\nb\n" gives two lines, while "a\n\nb" gives three.
  std::vector<std::string_view> lines;
  while (!Text.empty()) {
    const size_t cut = Text.find('\n');
    std::string_view line = Text.substr(0, cut);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (cut == std::string_view::npos) break;
    Text.remove_prefix(cut + 1);
  }
  return lines;
}

TSignatureCheck Invalid(std::string Reason) {
  TSignatureCheck check;
  check.Reason = std::move(Reason);
  return check;
}

bool HashFile(const std::string& FilePath, unsigned char (&Hash)[crypto_generichash_BYTES_MAX]) {
  std::ifstream in(FilePath, std::ios::binary);
  if (!in) return false;
  crypto_generichash_state state;
  crypto_generichash_init(&state, nullptr, 0, sizeof Hash);
  std::vector<char> buffer(1 << 16);
  // The last read usually comes up short and fails, yet its bytes still count: gcount keeps the
  // loop going for that piece.
  while (in.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) || in.gcount() > 0) {
    crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(buffer.data()),
                              static_cast<unsigned long long>(in.gcount()));
    if (in.eof()) break;
  }
  // After a read error the hash would cover only part of the file.
  if (in.bad()) return false;
  crypto_generichash_final(&state, Hash, sizeof Hash);
  return true;
}

std::optional<std::string> ReadWholeFile(const std::string& FilePath) {
  std::ifstream in(FilePath, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes{std::istreambuf_iterator<char>(in), {}};
  if (in.bad()) return std::nullopt;
  return bytes;
}

}  // namespace

std::optional<TMinisignKey> ParseMinisignPublicKey(std::string_view Text) {
  SodiumOnce();
  std::string_view line;
  for (std::string_view each : Lines(Text)) {
    each = TrimBlanks(each);
    if (!each.empty() && !each.starts_with(kUntrustedPrefix)) {
      // A second candidate line makes the text ambiguous, so it is refused. With no candidate at
      // all, line stays empty and DecodeBlock turns it down.
      if (!line.empty()) return std::nullopt;
      line = each;
    }
  }
  const auto bytes = DecodeBlock(line, kKeyBlock);
  if (!bytes || (*bytes)[0] != 'E' || (*bytes)[1] != 'd') return std::nullopt;
  TMinisignKey key;
  // The key id fills bytes 2 to 9 and the key starts at byte 10, after the two algorithm letters.
  std::memcpy(key.KeyId.data(), bytes->data() + 2, key.KeyId.size());
  std::memcpy(key.PublicKey.data(), bytes->data() + 10, key.PublicKey.size());
  return key;
}

TSignatureCheck VerifyMinisignFile(const TMinisignKey& Key, const std::string& FilePath,
                                   std::string_view SignatureText) {
  SodiumOnce();
  const auto lines = Lines(SignatureText);
  if (lines.size() < 4 || !lines[0].starts_with(kUntrustedPrefix) || !lines[2].starts_with(kTrustedPrefix))
    return Invalid("서명 파일의 형식이 올바르지 않습니다.");
  const auto block = DecodeBlock(lines[1], kSignatureBlock);
  const auto global = DecodeBlock(lines[3], crypto_sign_BYTES);
  if (!block || !global) return Invalid("서명 파일의 형식이 올바르지 않습니다.");
  const bool prehashed = (*block)[0] == 'E' && (*block)[1] == 'D';
  const bool legacy = (*block)[0] == 'E' && (*block)[1] == 'd';
  if (!prehashed && !legacy) return Invalid("알 수 없는 서명 방식입니다.");
  // Compared first so that a file signed with another key gets its own message; the id proves
  // nothing, the checks below do.
  if (std::memcmp(block->data() + 2, Key.KeyId.data(), Key.KeyId.size()) != 0)
    return Invalid("제작자의 키로 서명된 파일이 아닙니다.");
  // Points into block, which has to stay alive until the last use below.
  const unsigned char* signature = block->data() + 10;

  bool fileValid = false;
  if (prehashed) {
    unsigned char hash[crypto_generichash_BYTES_MAX];
    if (!HashFile(FilePath, hash)) return Invalid("받은 파일을 읽을 수 없습니다.");
    fileValid = crypto_sign_verify_detached(signature, hash, sizeof hash, Key.PublicKey.data()) == 0;
  } else {
    // This kind signs the file's bytes themselves rather than a hash, so the whole file has to be
    // in memory for the one call.
    const auto bytes = ReadWholeFile(FilePath);
    if (!bytes) return Invalid("받은 파일을 읽을 수 없습니다.");
    fileValid = crypto_sign_verify_detached(signature, reinterpret_cast<const unsigned char*>(bytes->data()),
                                            bytes->size(), Key.PublicKey.data()) == 0;
  }
  if (!fileValid) return Invalid("서명이 파일과 맞지 않습니다. 파일이 바뀌었을 수 있습니다.");

  const std::string_view trusted = lines[2].substr(kTrustedPrefix.size());
  // The global signature covers the 64 signature bytes followed by the comment without its prefix,
  // so a 20-character comment makes a message of 84 bytes.
  std::vector<unsigned char> message(signature, signature + crypto_sign_BYTES);
  message.insert(message.end(), trusted.begin(), trusted.end());
  if (crypto_sign_verify_detached(global->data(), message.data(), message.size(), Key.PublicKey.data()) != 0)
    return Invalid("서명의 설명 부분이 맞지 않습니다. 서명이 바뀌었을 수 있습니다.");

  TSignatureCheck check;
  // Set only here, after both signatures matched; the results from Invalid keep the default false.
  check.Valid = true;
  check.TrustedComment = std::string(trusted);
  return check;
}

}  // namespace tavrin
