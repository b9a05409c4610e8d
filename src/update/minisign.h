#pragma once
// Checks minisign signatures (Ed25519) of update packages: the legacy form signs the bytes
// themselves ("Ed"), the default form signs their BLAKE2b-512 hash ("ED"). The signature's key id
// must be the public key's, and the global signature over the trusted comment must hold too.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sproutle::update {

class MinisignVerifier {
 public:
  // `publicKeyFile` is the base64 text of the whole two-line public-key file
  // ("untrusted comment: ..." and the key line).
  explicit MinisignVerifier(std::string_view publicKeyFile);

  // Empty when the key was read; otherwise why not (then every check fails with it).
  const std::string& keyError() const { return keyError_; }

  // `signatureFile` is the base64 text of the whole signature file. Empty answer when the
  // signature is valid for `bytes`; otherwise why it is not.
  std::string verify(std::string_view bytes, std::string_view signatureFile) const;

 private:
  std::array<std::uint8_t, 8> keyId_{};
  std::array<std::uint8_t, 32> publicKey_{};
  std::string keyError_;
};

}  // namespace sproutle::update
