/*
 * Reads a minisign public key once, in the constructor, and then checks packages against it. Key
 * and signature files arrive as base64 of a whole text file whose key and signature lines are
 * base64 again, so decodeBase64 runs on two levels with lines() in between. verify works from the
 * outside in: key usable, signature file well formed, key id equal, package signature, and last
 * the global signature. The first step that fails supplies the answer.
 */
#include "update/minisign.h"

#include <sodium.h>

#include <vector>

namespace sproutle::update {
namespace {

constexpr std::string_view kUntrusted = "untrusted comment: ";
constexpr std::string_view kTrusted = "trusted comment: ";

// Strict base64 (standard alphabet, padded): nothing but the encoding, and all of it.
std::optional<std::vector<std::uint8_t>> decodeBase64(std::string_view text) {
  // Four characters carry three bytes, and the extra 3 leave room for a remainder: 100 characters
  // get 25 * 3 + 3 = 78 bytes.
  std::vector<std::uint8_t> out(text.size() / 4 * 3 + 3);
  size_t length = 0;
  const char* end = nullptr;
  // Given an `end` pointer, sodium stops at the first character outside the alphabet and can still
  // report success. Comparing `end` with the end of the text is what refuses trailing characters,
  // even a newline.
  if (text.empty() || sodium_base642bin(out.data(), out.size(), text.data(), text.size(), nullptr, &length, &end,
                                        sodium_base64_VARIANT_ORIGINAL) != 0 ||
      end != text.data() + text.size())
    return std::nullopt;
  out.resize(length);
  return out;
}

// The views point into `text`, which must outlive them. A final newline adds no empty line
// ("a\nb\n" gives two), but an empty line in between is kept, so positions stay true.
std::vector<std::string_view> lines(std::string_view text) {
  std::vector<std::string_view> out;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    out.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return out;
}

std::string_view asText(const std::vector<std::uint8_t>& bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

struct SignatureFile {
  bool prehashed = false;
  std::array<std::uint8_t, 8> keyId{};
  std::array<std::uint8_t, 64> signature{};
  std::string trustedComment;
  std::array<std::uint8_t, 64> globalSignature{};
};

// Empty answer on success.
std::string readSignatureFile(std::string_view base64, SignatureFile& out) {
  std::optional<std::vector<std::uint8_t>> file = decodeBase64(base64);
  if (!file) return "the signature is not valid base64";
  std::vector<std::string_view> parts = lines(asText(*file));
  // The four lines are the untrusted comment, the signature, the trusted comment and the global
  // signature; further lines are ignored.
  if (parts.size() < 4 || !startsWith(parts[0], kUntrusted) || !startsWith(parts[2], kTrusted))
    return "the signature is not a minisign signature file";
  std::optional<std::vector<std::uint8_t>> line = decodeBase64(parts[1]);
  // 74 bytes: two for the algorithm, eight for the key id and 64 for the signature, copied out
  // below at offsets 2 and 10.
  if (!line || line->size() != 2 + 8 + 64) return "the signature is not a minisign signature";
  std::string_view algorithm = asText(*line).substr(0, 2);
  if (algorithm != "Ed" && algorithm != "ED") return "the signature uses an unknown algorithm";
  out.prehashed = algorithm == "ED";
  std::copy(line->begin() + 2, line->begin() + 10, out.keyId.begin());
  std::copy(line->begin() + 10, line->end(), out.signature.begin());
  // Kept without its prefix, since the global signature covers just the text after it.
  out.trustedComment = std::string(parts[2].substr(kTrusted.size()));
  std::optional<std::vector<std::uint8_t>> global = decodeBase64(parts[3]);
  if (!global || global->size() != 64) return "the signature's global signature is damaged";
  std::copy(global->begin(), global->end(), out.globalSignature.begin());
  return "";
}

}  // namespace

MinisignVerifier::MinisignVerifier(std::string_view publicKeyFile) {
  // sodium_init answers 1 when it was already started, so only a negative value is a failure.
  if (sodium_init() < 0) {
    keyError_ = "the signature library could not start";
    return;
  }
  if (publicKeyFile.empty()) {
    keyError_ = "this build has no update public key";
    return;
  }
  std::optional<std::vector<std::uint8_t>> file = decodeBase64(publicKeyFile);
  std::vector<std::string_view> parts = file ? lines(asText(*file)) : std::vector<std::string_view>{};
  std::optional<std::vector<std::uint8_t>> line;
  if (parts.size() >= 2 && startsWith(parts[0], kUntrusted)) line = decodeBase64(parts[1]);
  // A key line says "Ed" even when its signatures use the hashed "ED" form.
  if (!line || line->size() != 2 + 8 + 32 || asText(*line).substr(0, 2) != "Ed") {
    keyError_ = "the update public key is not a minisign public key";
    return;
  }
  std::copy(line->begin() + 2, line->begin() + 10, keyId_.begin());
  std::copy(line->begin() + 10, line->end(), publicKey_.begin());
}

std::string MinisignVerifier::verify(std::string_view bytes, std::string_view signatureFile) const {
  // Must come first: after a key error, keyId_ and publicKey_ were not filled from a key.
  if (!keyError_.empty()) return keyError_;
  SignatureFile signature;
  if (std::string error = readSignatureFile(signatureFile, signature); !error.empty()) return error;
  if (signature.keyId != keyId_) return "the package was signed with another key";

  const auto* message = reinterpret_cast<const std::uint8_t*>(bytes.data());
  size_t messageSize = bytes.size();
  std::array<std::uint8_t, crypto_generichash_BYTES_MAX> hash{};
  if (signature.prehashed) {
    crypto_generichash(hash.data(), hash.size(), message, messageSize, nullptr, 0);
    message = hash.data();
    messageSize = hash.size();
  }
  if (crypto_sign_verify_detached(signature.signature.data(), message, messageSize, publicKey_.data()) != 0)
    return "the package does not match its signature";

  // The global signature is made over the 64 signature bytes followed by the comment text, so a
  // 20-character comment gives 84 bytes. This ties the comment to this one signature.
  std::vector<std::uint8_t> signedComment(signature.signature.begin(), signature.signature.end());
  signedComment.insert(signedComment.end(), signature.trustedComment.begin(), signature.trustedComment.end());
  if (crypto_sign_verify_detached(signature.globalSignature.data(), signedComment.data(), signedComment.size(),
                                  publicKey_.data()) != 0)
    return "the signature's trusted comment was changed";
  return "";
}

}  // namespace sproutle::update
