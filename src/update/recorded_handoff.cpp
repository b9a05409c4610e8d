/*
 * Hashes the installer, builds the command that would run it and saves both as JSON; no process is
 * started here. The hash comes first, so an unreadable installer leaves an earlier record
 * untouched. The record goes to a partial file that is then renamed over the real one.
 */
#include <sodium.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <vector>

#include "update/installer_command.h"
#include "update/installer_handoff.h"

namespace sproutle::update {
namespace {

// Lower-case hex sha256 of a file's content; empty when it cannot be read.
std::string fileSha256(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in || sodium_init() < 0) return "";
  crypto_hash_sha256_state state;
  crypto_hash_sha256_init(&state);
  std::vector<char> buffer(1 << 16);
  // The last block is usually short, which makes read() fail although bytes arrived; gcount()
  // catches it. A 100000-byte file gives 65536, then 34464, then 0.
  while (in.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) || in.gcount() > 0) {
    crypto_hash_sha256_update(&state, reinterpret_cast<const unsigned char*>(buffer.data()),
                              static_cast<unsigned long long>(in.gcount()));
  }
  if (in.bad()) return "";
  std::array<unsigned char, crypto_hash_sha256_BYTES> digest{};
  crypto_hash_sha256_final(&state, digest.data());
  // Two digits for each of the 32 bytes, plus the terminating zero that sodium writes.
  std::array<char, crypto_hash_sha256_BYTES * 2 + 1> hex{};
  sodium_bin2hex(hex.data(), hex.size(), digest.data(), digest.size());
  return hex.data();
}

}  // namespace

std::string RecordedInstallerHandoff::start(const UnpackedInstaller& installer,
                                            const std::vector<std::string>& programArguments) {
  std::string sha256 = fileSha256(installer.path);
  if (sha256.empty()) return "the installer " + installer.path + " cannot be read";
  InstallerCommand command = installerCommand(installer.path, installer.kind, programArguments, "msiexec.exe");
  // The ordered form keeps the keys in the order written here.
  nlohmann::ordered_json record = {
      {"installer", installer.path},
      {"kind", installer.kind == InstallerKind::msi ? "msi" : "nsis"},
      {"sha256", sha256},
      {"program", command.program},
      {"arguments", command.arguments},
      {"commandLine", windowsCommandLine(command)},
  };

  namespace fs = std::filesystem;
  fs::path target = fs::path(dataDir_) / "handoff.json";
  // In the same folder as the target, so the rename stays within one file system and a reader does
  // not meet a half-written record.
  fs::path partial = fs::path(dataDir_) / "handoff.json.partial";
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out << record.dump(2) << '\n';
    // Flushing here brings out write errors that the stream's destructor would swallow. The block
    // then closes the file before it is renamed.
    if (!out.flush()) return "could not write " + partial.string();
  }
  std::error_code error;
  fs::rename(partial, target, error);
  if (error) return "could not write " + target.string() + ": " + error.message();
  return "";
}

}  // namespace sproutle::update
