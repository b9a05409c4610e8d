#pragma once
// Fixtures the update tests make for themselves, in the test output folder: minisign keys and
// signatures made with the real minisign tool, a tiny NSIS setup program made with makensis, and
// zip archives with whatever entry names a test needs.
#include <gtest/gtest.h>
#include "test_paths.h"
#include <sodium.h>
#include <zip.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace sproutle::update::testing {

namespace fs = std::filesystem;

// A fresh, empty folder under the test output folder.
inline fs::path freshFolder(const std::string& name) {
  fs::path folder = fs::path(sproutle::test_paths::outDir()) / "update" / name;
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder;
}

inline std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void writeFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string base64(const std::string& bytes) {
  std::string out(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                    sodium_base64_VARIANT_ORIGINAL);
  out.resize(out.size() - 1);  // the terminating zero
  return out;
}

inline std::string unbase64(const std::string& text) {
  std::string out(text.size(), '\0');
  size_t length = 0;
  sodium_base642bin(reinterpret_cast<unsigned char*>(out.data()), out.size(), text.data(), text.size(), nullptr,
                    &length, nullptr, sodium_base64_VARIANT_ORIGINAL);
  out.resize(length);
  return out;
}

inline void runTool(const std::string& command) {
  int status = std::system((command + " >/dev/null 2>&1 </dev/null").c_str());
  ASSERT_EQ(status, 0) << command;
}

// A minisign key pair without a password.
struct MinisignKey {
  fs::path publicFile, secretFile;
  std::string publicKey;  // the base64 text of the whole public-key file, as the updater takes it
};

inline MinisignKey makeMinisignKey(const fs::path& folder, const std::string& name) {
  MinisignKey key{folder / (name + ".pub"), folder / (name + ".key"), ""};
  runTool("minisign -G -W -f -p '" + key.publicFile.string() + "' -s '" + key.secretFile.string() + "'");
  key.publicKey = base64(readFile(key.publicFile));
  return key;
}

// Signs `file` and answers the base64 text of the whole signature file. Legacy signatures sign
// the bytes themselves; the default signs their BLAKE2b-512 hash.
inline std::string signFile(const MinisignKey& key, const fs::path& file, bool legacy,
                            const std::string& trustedComment = "sproutle test package") {
  fs::path signature = file.string() + (legacy ? ".legacy.minisig" : ".minisig");
  runTool(std::string("minisign -S") + (legacy ? " -l" : "") + " -s '" + key.secretFile.string() + "' -m '" +
          file.string() + "' -x '" + signature.string() + "' -t '" + trustedComment + "'");
  return base64(readFile(signature));
}

// A real NSIS setup program that installs nothing.
inline fs::path makeTinySetup(const fs::path& folder, const std::string& name = "sproutle-setup.exe") {
  fs::path script = folder / "tiny.nsi";
  writeFile(script, "Name \"sproutle test\"\nOutFile \"" + (folder / name).string() +
                        "\"\nRequestExecutionLevel user\nSilentInstall silent\nSection\nSectionEnd\n");
  runTool("makensis -V1 '" + script.string() + "'");
  return folder / name;
}

// A zip archive holding the entries as named, byte for byte.
inline std::string makeZip(const fs::path& path, const std::vector<std::pair<std::string, std::string>>& entries) {
  fs::remove(path);
  if (entries.empty()) return std::string("PK\x05\x06", 4) + std::string(18, '\0');  // libzip writes no empty archive
  int error = 0;
  zip_t* archive = zip_open(path.string().c_str(), ZIP_CREATE | ZIP_EXCL, &error);
  EXPECT_NE(archive, nullptr) << "libzip error " << error;
  if (!archive) return "";
  for (const auto& [name, content] : entries) {
    zip_source_t* source = zip_source_buffer(archive, content.data(), content.size(), 0);
    EXPECT_GE(zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_RAW), 0) << name << ": " << zip_strerror(archive);
  }
  EXPECT_EQ(zip_close(archive), 0);
  return readFile(path);
}

}  // namespace sproutle::update::testing
