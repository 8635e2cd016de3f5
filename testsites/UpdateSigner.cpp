/*
 * Creates a key pair per object and signs with it, so PublicKeyText matches only signatures made
 * by the same object. Keys and signatures are packed alike: two letters, the key id, then the raw
 * bytes, all in Base64.
 */
#include "testsites/UpdateSigner.h"

#include <sodium.h>

#include <stdexcept>
#include <vector>

namespace tavrin::testsites {

namespace {

std::string Base64(const std::vector<unsigned char>& Bytes) {
  std::string text(sodium_base64_ENCODED_LEN(Bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(text.data(), text.size(), Bytes.data(), Bytes.size(), sodium_base64_VARIANT_ORIGINAL);
  // The encoded length counts the closing NUL, which is cut off here: a public key block of 2 + 8
  // + 32 = 42 bytes needs 57 characters and keeps 56.
  text.resize(text.find('\0'));
  return text;
}

}  // namespace

UpdateSigner::UpdateSigner() {
  // Must run before keys are made. It returns 1 when already started, so only a negative result is
  // a failure.
  if (sodium_init() < 0) throw std::runtime_error("libsodium cannot start");
  crypto_sign_keypair(publicKey_.data(), secretKey_.data());
  randombytes_buf(keyId_.data(), keyId_.size());
}

std::string UpdateSigner::PublicKeyText() const {
  std::vector<unsigned char> block{'E', 'd'};
  block.insert(block.end(), keyId_.begin(), keyId_.end());
  block.insert(block.end(), publicKey_.begin(), publicKey_.end());
  return Base64(block);
}

std::string UpdateSigner::Sign(std::string_view Content, std::string_view TrustedComment, bool Prehashed) const {
  std::vector<unsigned char> message;
  if (Prehashed) {
    message.resize(crypto_generichash_BYTES_MAX);
    crypto_generichash(message.data(), message.size(), reinterpret_cast<const unsigned char*>(Content.data()),
                       Content.size(), nullptr, 0);
  } else {
    message.assign(Content.begin(), Content.end());
  }
  std::vector<unsigned char> signature(crypto_sign_BYTES);
  crypto_sign_detached(signature.data(), nullptr, message.data(), message.size(), secretKey_.data());

  // The second letter tells a verifier whether to hash the content first: "ED" for the hash, "Ed"
  // for the content itself.
  std::vector<unsigned char> block{'E', static_cast<unsigned char>(Prehashed ? 'D' : 'd')};
  block.insert(block.end(), keyId_.begin(), keyId_.end());
  block.insert(block.end(), signature.begin(), signature.end());

  // The second signature covers the raw first signature followed by the comment text, without its
  // "trusted comment: " label, so neither can be swapped alone.
  std::vector<unsigned char> bound(signature);
  bound.insert(bound.end(), TrustedComment.begin(), TrustedComment.end());
  std::vector<unsigned char> global(crypto_sign_BYTES);
  crypto_sign_detached(global.data(), nullptr, bound.data(), bound.size(), secretKey_.data());

  return "untrusted comment: signature from the stand-in maker\n" + Base64(block) + "\ntrusted comment: " +
         std::string(TrustedComment) + "\n" + Base64(global) + "\n";
}

}  // namespace tavrin::testsites
