/*
 * Tests public key parsing and file verification for Minisign signatures, first with signatures
 * that UpdateSigner makes in the process, then with the installed minisign command. A test writes
 * bytes to a file in its own home, gets a signature text for them, and hands key, path and text to
 * the verifier. Since the verifier reads the file from the disk, a test that changes it writes the
 * original content back before a check that depends on it. The peer fixture adds a key pair made
 * by minisign and runs the exchange in both directions.
 */
#include "platform/Minisign.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/Endpoints.h"
#include "platform/Utf8Path.h"
#include "testsites/EnvironmentVariable.h"
#include "testsites/UpdateSigner.h"
#include "tests/helpers/TestHome.h"

namespace tavrin {
namespace {

using testsites::UpdateSigner;

void WriteFile(const std::filesystem::path& Path, std::string_view Bytes) {
  // Binary mode keeps the "\r\n" in the test content as it is on every system. The stream closes
  // on return, so the bytes are on the disk before a verifier or minisign opens the file.
  std::ofstream out(Path, std::ios::binary | std::ios::trunc);
  out.write(Bytes.data(), static_cast<std::streamsize>(Bytes.size()));
}

std::string ReadFile(const std::filesystem::path& Path) {
  std::ifstream in(Path, std::ios::binary);
  // A file that can't be opened gives an empty string, not an exception.
  return {std::istreambuf_iterator<char>(in), {}};
}

TMinisignKey KeyOf(const UpdateSigner& Signer) {
  const auto key = ParseMinisignPublicKey(Signer.PublicKeyText());
  // ASSERT_TRUE can't be used in a function that returns a value, so a bad key throws, which fails
  // the calling test.
  if (!key) throw std::runtime_error("the signer's key does not parse");
  return *key;
}

class MinisignTest : public ::testing::Test {
protected:
  // Must stay declared before file_, whose initializer calls home_.Path().
  test::TestHome home_;
  std::filesystem::path file_ = home_.Path() / "tavrin";
  // The explicit length keeps the bytes after the embedded NUL: 1 + 15 + 4 written bytes, plus the
  // literal's own terminator, make 21. The literal is split after \x7f because the E would
  // otherwise be read as a further hex digit.
  std::string content_ = std::string("\x7f" "ELF new program\0\r\n\xff", 21);
};

TEST_F(MinisignTest, BothKindsOfSignatureOfTheKeyAreAccepted) {
  const UpdateSigner signer;
  WriteFile(file_, content_);
  for (const bool prehashed : {true, false}) {
    const auto check = VerifyMinisignFile(KeyOf(signer), Utf8Text(file_), signer.Sign(content_, "file:tavrin 1.0.6", prehashed));
    EXPECT_TRUE(check.Valid) << prehashed << " " << check.Reason;
    EXPECT_EQ(check.TrustedComment, "file:tavrin 1.0.6");
  }
  // An empty file can be signed too.
  WriteFile(file_, "");
  EXPECT_TRUE(VerifyMinisignFile(KeyOf(signer), Utf8Text(file_), signer.Sign("")).Valid);
}

TEST_F(MinisignTest, ChangedFilesSignaturesAndOtherKeysAreRejected) {
  const UpdateSigner signer, stranger;
  WriteFile(file_, content_);
  const std::string good = signer.Sign(content_, "file:tavrin");

  // One byte of the file changed.
  std::string tampered = content_;
  // Index 5 is the 'n' of "new"; flipping its lowest bit gives 'o', so the length stays the same.
  tampered[5] ^= 1;
  WriteFile(file_, tampered);
  EXPECT_FALSE(VerifyMinisignFile(KeyOf(signer), Utf8Text(file_), good).Valid);
  WriteFile(file_, content_ + "x");
  EXPECT_FALSE(VerifyMinisignFile(KeyOf(signer), Utf8Text(file_), good).Valid);
  // With the right content back, the rejections below come from the key or the comment, not from
  // the file.
  WriteFile(file_, content_);

  // Signed by another key.
  const auto other = VerifyMinisignFile(KeyOf(signer), Utf8Text(file_), stranger.Sign(content_));
  EXPECT_FALSE(other.Valid);
  EXPECT_FALSE(other.Reason.empty());

  // Another key that claims our key id: the signature itself fails.
  TMinisignKey forged = KeyOf(stranger);
  // With equal ids a comparison of key ids can't reject the pair, so only the signature arithmetic
  // can.
  forged.KeyId = KeyOf(signer).KeyId;
  EXPECT_FALSE(VerifyMinisignFile(forged, Utf8Text(file_), good).Valid);

  // The trusted comment changed after signing.
  std::string comment = good;
  // Both texts are 11 characters long, so only one letter differs and the layout of the signature
  // text is kept.
  comment.replace(comment.find("file:tavrin"), 11, "file:tavrim");
  EXPECT_FALSE(VerifyMinisignFile(KeyOf(signer), Utf8Text(file_), comment).Valid);

  // A file that is not there.
  EXPECT_FALSE(VerifyMinisignFile(KeyOf(signer), (home_.Path() / "missing").string(), good).Valid);
}

TEST_F(MinisignTest, MalformedSignatureTextsAreRejected) {
  const UpdateSigner signer;
  WriteFile(file_, content_);
  const std::string good = signer.Sign(content_);
  // Shows that the unedited text passes, so a rejection below is due to the edit.
  ASSERT_TRUE(VerifyMinisignFile(KeyOf(signer), Utf8Text(file_), good).Valid);
  std::string wrongKind = good;
  // Index of the first character of the second line, the Base64 signature; the edits below count
  // from here.
  const size_t block = good.find('\n') + 1;
  wrongKind[block + 1] = 'A';  // "EA" for "ED": still Base64 of the right length
  const struct {
    const char* Name;
    std::string Text;
  } cases[] = {
      {"empty", ""},
      {"two lines only", good.substr(0, good.find('\n', block) + 1)},
      {"no trusted comment prefix", [&] {
         std::string t = good;
         t.replace(t.find("trusted comment: "), 17, "comment: ");
         return t;
       }()},
      {"no untrusted comment prefix", good.substr(good.find(':'))},
      {"signature line cut short", [&] {
         std::string t = good;
         // Removes one whole group of four characters, so the rest is still well-formed Base64 but
         // decodes to three bytes fewer.
         t.erase(block + 4, 4);
         return t;
       }()},
      {"signature line not base64", [&] {
         std::string t = good;
         t[block + 3] = '*';
         return t;
       }()},
      {"unknown algorithm", wrongKind},
  };
  for (const auto& c : cases) EXPECT_FALSE(VerifyMinisignFile(KeyOf(signer), Utf8Text(file_), c.Text).Valid) << c.Name;
  // CR LF line ends are read like LF.
  std::string crlf;
  for (char c : good) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  EXPECT_TRUE(VerifyMinisignFile(KeyOf(signer), Utf8Text(file_), crlf).Valid);
}

TEST(MinisignKey, PublicKeyForms) {
  const UpdateSigner signer;
  const std::string line = signer.PublicKeyText();
  const struct {
    std::string Text;
    bool Valid;
  } cases[] = {
      {line, true},
      {"untrusted comment: minisign public key 0011\n" + line + "\n", true},
      {"untrusted comment: minisign public key 0011\r\n" + line + "\r\n", true},
      {"  " + line + " ", true},
      {"", false},
      {line.substr(0, line.size() - 4), false},
      {"RQ" + line.substr(2), false},  // not an Ed25519 key
      {line + "\n" + line, false},      // two keys
      {"untrusted comment: nothing else\n", false},
  };
  // Cutting four characters off the key leaves valid Base64 that is three bytes short, and the
  // "RQ" start alters the algorithm bytes while the length stays right.
  for (const auto& c : cases) EXPECT_EQ(ParseMinisignPublicKey(c.Text).has_value(), c.Valid) << c.Text;
  EXPECT_EQ(ParseMinisignPublicKey(line)->PublicKey, ParseMinisignPublicKey(cases[1].Text)->PublicKey);
}

// The variable is read at the call, so setting it takes effect at once. It belongs to the whole
// process and is therefore removed again at the end.
TEST(MinisignKey, TheMakersKeyIsASettingWithABuiltInDefault) {
  ::unsetenv("TAVRIN_UPDATE_PUBLIC_KEY");
  EXPECT_TRUE(ParseMinisignPublicKey(UpdatePublicKey()).has_value());
  const UpdateSigner signer;
  ::setenv("TAVRIN_UPDATE_PUBLIC_KEY", signer.PublicKeyText().c_str(), 1);
  EXPECT_EQ(UpdatePublicKey(), signer.PublicKeyText());
  ::unsetenv("TAVRIN_UPDATE_PUBLIC_KEY");
}

// Debian's minisign program is the reference: what it signs we accept, what we
// sign it accepts.
class MinisignPeerTest : public MinisignTest {
protected:
  void SetUp() override {
    // The setup script installs it; without it this check is missing, not passed.
    ASSERT_EQ(std::system("minisign -v >/dev/null 2>&1"), 0) << "minisign is not installed";
    // -W makes a key without a password; otherwise minisign would stop and ask for one. A failed
    // assertion here also keeps the test body from running.
    ASSERT_EQ(Run("minisign -G -W -f -p " + Q(pub_) + " -s " + Q(sec_) + " >/dev/null"), 0);
    WriteFile(file_, content_);
  }
  // Quotes a path for the shell; the path itself must not contain a single quote.
  static std::string Q(const std::filesystem::path& Path) { return "'" + Path.string() + "'"; }
  static int Run(const std::string& Command) { return std::system(Command.c_str()); }

  std::filesystem::path pub_ = home_.Path() / "maker.pub", sec_ = home_.Path() / "maker.key";
};

TEST_F(MinisignPeerTest, FilesSignedByMinisignAreAcceptedWithItsKey) {
  const auto key = ParseMinisignPublicKey(ReadFile(pub_));
  ASSERT_TRUE(key);
  // -l asks for the older signature over the file itself instead of over its hash, so both kinds
  // are covered.
  for (const char* kind : {"", " -l"}) {
    const auto signature = home_.Path() / "tavrin.minisig";
    ASSERT_EQ(Run("minisign -S" + std::string(kind) + " -s " + Q(sec_) + " -m " + Q(file_) + " -x " + Q(signature) +
                  " -t '타브린 1.0.6\tfile' >/dev/null"),
              0);
    const auto check = VerifyMinisignFile(*key, Utf8Text(file_), ReadFile(signature));
    EXPECT_TRUE(check.Valid) << kind << " " << check.Reason;
    EXPECT_EQ(check.TrustedComment, "타브린 1.0.6\tfile");

    std::string tampered = content_;
    tampered.back() ^= 0x40;
    WriteFile(file_, tampered);
    EXPECT_FALSE(VerifyMinisignFile(*key, Utf8Text(file_), ReadFile(signature)).Valid) << kind;
    // The next round signs whatever is on the disk, as does the command after the loop.
    WriteFile(file_, content_);
  }
  // The same file and signature against another key.
  const UpdateSigner stranger;
  // Without -x minisign writes the signature next to the file, under its name plus ".minisig".
  ASSERT_EQ(Run("minisign -S -s " + Q(sec_) + " -m " + Q(file_) + " >/dev/null"), 0);
  EXPECT_FALSE(VerifyMinisignFile(KeyOf(stranger), Utf8Text(file_), ReadFile(file_.string() + ".minisig")).Valid);
}

TEST_F(MinisignPeerTest, MinisignAcceptsTheStandInMakersSignatures) {
  const UpdateSigner signer;
  for (const bool prehashed : {true, false}) {
    // minisign -V looks for the signature under this name by default; SetUp has already written
    // the signed content to file_.
    WriteFile(file_.string() + ".minisig", signer.Sign(content_, "file:tavrin", prehashed));
    EXPECT_EQ(Run("minisign -V -q -P " + signer.PublicKeyText() + " -m " + Q(file_)), 0) << prehashed;
  }
}

}  // namespace
}  // namespace tavrin
