/*
 * Checks that a package is accepted only with a signature made by the configured key over exactly
 * those bytes. Two key pairs and three signatures are made once for the suite, and each test then
 * works on altered copies. Helpers decode a signature file, read or swap one of its lines and
 * encode it again, so a case can damage a single part and leave the rest intact. The verifier
 * answers with an empty string for success and a reason otherwise, and the tests compare those
 * reasons.
 */
#include "update/minisign.h"

#include <gtest/gtest.h>

#include "update_fixtures.h"

namespace sproutle::update {
namespace {

using namespace testing;

// Keys and signatures made once with the real minisign tool.
class Minisign : public ::testing::Test {
 protected:
  // Runs once before the first test, because making keys and signing call for an outside tool. The
  // tests share the results and must treat them as read-only.
  static void SetUpTestSuite() {
    folder = freshFolder("minisign");
    key = makeMinisignKey(folder, "trusted");
    otherKey = makeMinisignKey(folder, "other");
    package = "MZ pretend installer \x01\x02\x03 with some bytes";
    writeFile(folder / "package.exe", package);
    // The last argument picks the form: false signs a hash of the package, true signs its bytes
    // directly.
    prehashed = signFile(key, folder / "package.exe", false);
    legacy = signFile(key, folder / "package.exe", true);
    // The same bytes are signed again, so the key is the only thing that differs in this
    // signature.
    writeFile(folder / "other.exe", package);
    byOtherKey = signFile(otherKey, folder / "other.exe", false);
  }

  // The signature file with one line replaced.
  static std::string withLine(const std::string& signature, size_t index, const std::string& line) {
    std::string file = unbase64(signature);
    size_t start = 0;
    // Lines count from zero, and each round steps just past the next line break. The index must
    // exist: find gives npos when no break is left, and adding 1 wraps that to 0, the start of the
    // file.
    for (size_t i = 0; i < index; ++i) start = file.find('\n', start) + 1;
    size_t end = file.find('\n', start);
    // The line break itself is kept, and the new line may be longer or shorter than the old one.
    return base64(file.replace(start, end - start, line));
  }
  static std::string lineOf(const std::string& signature, size_t index) {
    std::string file = unbase64(signature);
    size_t start = 0;
    for (size_t i = 0; i < index; ++i) start = file.find('\n', start) + 1;
    return file.substr(start, file.find('\n', start) - start);
  }

  static inline fs::path folder;
  static inline MinisignKey key, otherKey;
  static inline std::string package, prehashed, legacy, byOtherKey;
};

TEST_F(Minisign, KeySettingIsTheWholePublicKeyFileInBase64) {
  // Base64 uses four characters for three bytes, so 152 characters hold 112 to 114 bytes: the
  // comment line and the key line together.
  EXPECT_EQ(key.publicKey.size(), 152u);
  EXPECT_EQ(MinisignVerifier(key.publicKey).keyError(), "");
}

TEST_F(Minisign, GoodSignaturesPassInBothForms) {
  MinisignVerifier verifier(key.publicKey);
  EXPECT_EQ(verifier.verify(package, prehashed), "");
  EXPECT_EQ(verifier.verify(package, legacy), "");
  EXPECT_EQ(unbase64(lineOf(prehashed, 1)).substr(0, 2), "ED");  // the BLAKE2b-512 hash is signed
  EXPECT_EQ(unbase64(lineOf(legacy, 1)).substr(0, 2), "Ed");     // the bytes themselves
}

TEST_F(Minisign, TamperedPackagesAndSignaturesFail) {
  MinisignVerifier verifier(key.publicKey);
  std::string flippedPackage = package;
  // One bit changes and the length stays the same, so only the cryptographic check can notice.
  flippedPackage[7] ^= 0x01;

  // A flipped bit inside the signature bytes, the key id left alone.
  auto flipSignatureByte = [](const std::string& signature) {
    std::string line = unbase64(lineOf(signature, 1));
    // The decoded line holds two bytes of algorithm, eight of key id and then 64 of signature.
    // Byte 30 lies in the signature, so the key still matches and the check gets as far as the
    // signature itself.
    line[30] ^= 0x01;
    return withLine(signature, 1, base64(line));
  };
  std::string truncatedFile = unbase64(prehashed);
  truncatedFile.resize(truncatedFile.size() / 2);

  struct Case {
    const char* name;
    std::string bytes, signature, reason;
  };
  // Each case spoils one thing and names the reason it must give, which also shows that the checks
  // are told apart. The stray line break matters because lenient base64 decoders skip white space.
  // Changing the trusted comment leaves the package's own signature valid, so only the global
  // signature, which covers that comment, reveals it.
  for (const Case& c : std::vector<Case>{
           {"another key", package, byOtherKey, "signed with another key"},
           {"flipped byte in the package (prehashed)", flippedPackage, prehashed, "does not match its signature"},
           {"flipped byte in the package (legacy)", flippedPackage, legacy, "does not match its signature"},
           {"truncated package", package.substr(0, package.size() - 1), prehashed, "does not match its signature"},
           {"empty package", "", legacy, "does not match its signature"},
           {"flipped byte in the signature (prehashed)", package, flipSignatureByte(prehashed),
            "does not match its signature"},
           {"flipped byte in the signature (legacy)", package, flipSignatureByte(legacy), "does not match its signature"},
           {"bad base64", package, prehashed.substr(0, 40) + "*" + prehashed.substr(41), "not valid base64"},
           {"base64 with a stray line break", package, prehashed.substr(0, 40) + "\n" + prehashed.substr(40),
            "not valid base64"},
           {"empty signature", package, "", "not valid base64"},
           {"truncated signature file", package, base64(truncatedFile), "not a minisign signature"},
           {"not a signature file", package, base64("hello\nworld\n"), "not a minisign signature"},
           {"changed trusted comment", package, withLine(prehashed, 2, "trusted comment: sproutle 9.9.9"),
            "trusted comment was changed"},
           {"damaged global signature", package, withLine(prehashed, 3, "AAAA"), "global signature is damaged"},
           {"unknown algorithm", package, withLine(prehashed, 1, base64("Xx" + unbase64(lineOf(prehashed, 1)).substr(2))),
            "unknown algorithm"},
       }) {
    std::string error = verifier.verify(c.bytes, c.signature);
    EXPECT_NE(error, "") << c.name;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << " gave: " << error;
  }
}

TEST_F(Minisign, TheLegacyAndPrehashedFormsCannotStandInForEachOther) {
  MinisignVerifier verifier(key.publicKey);
  // The same signature bytes under the other algorithm name: the global signature still holds,
  // but the message signed is a different one.
  std::string line = unbase64(lineOf(prehashed, 1));
  // This turns "ED" into "Ed", so the signature made over the hash is now checked against the
  // package's bytes.
  line[1] = 'd';
  EXPECT_NE(verifier.verify(package, withLine(prehashed, 1, base64(line))), "");
}

TEST_F(Minisign, AnUnusableKeyFailsEveryCheck) {
  // In turn: empty, not base64, a key file whose key line is too short, and a real key file cut
  // off. The cut at 100 characters is still whole base64, as 100 divides by 4, so the fault shows
  // only in the 75 decoded bytes.
  for (const std::string& badKey : {std::string(""), std::string("not base64!"), base64("untrusted comment: x\nAAAA\n"),
                                    key.publicKey.substr(0, 100)}) {
    MinisignVerifier verifier(badKey);
    EXPECT_NE(verifier.keyError(), "") << badKey;
    // The package and signature are good ones, yet the answer is the key's own error.
    EXPECT_EQ(verifier.verify(package, prehashed), verifier.keyError());
  }
}

}  // namespace
}  // namespace sproutle::update
