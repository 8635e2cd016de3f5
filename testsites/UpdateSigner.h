// The maker's signing side, for the stand-in service: a fresh Ed25519 key pair
// and detached signatures in minisign's format (both its pre-hashed kind, which
// minisign writes today, and the older kind over the whole file).
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace tavrin::testsites {

class UpdateSigner {
public:
  UpdateSigner();  // a new key pair with a random key id

  // As minisign prints a public key: Base64 of "Ed", the key id and the key.
  std::string PublicKeyText() const;
  // The text of a ".minisig" file for Content.
  std::string Sign(std::string_view Content, std::string_view TrustedComment = "timestamp:0\tfile:update",
                   bool Prehashed = true) const;

private:
  std::array<unsigned char, 8> keyId_{};
  std::array<unsigned char, 32> publicKey_{};
  std::array<unsigned char, 64> secretKey_{};
};

}  // namespace tavrin::testsites
