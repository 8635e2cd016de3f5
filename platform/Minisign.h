// Detached minisign signatures over libsodium: Ed25519 over the file (or over
// its BLAKE2b-512 hash, the format's pre-hashed kind), and the global signature
// that binds the trusted comment to the file's signature.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace tavrin {

struct TMinisignKey {
  std::array<unsigned char, 8> KeyId{};
  std::array<unsigned char, 32> PublicKey{};
};

// A public key as minisign prints it (the Base64 line "RW..."), or the text of
// a public key file (its comment line, then that line). nullopt when malformed.
std::optional<TMinisignKey> ParseMinisignPublicKey(std::string_view Text);

struct TSignatureCheck {
  bool Valid = false;
  std::string Reason;  // for the user, in Korean, when not valid
  std::string TrustedComment;
};

// Checks the file at FilePath against the text of its ".minisig" file.
TSignatureCheck VerifyMinisignFile(const TMinisignKey& Key, const std::string& FilePath,
                                   std::string_view SignatureText);

}  // namespace tavrin
