/*
 * Turns downloaded package bytes into one installer file in a fresh folder. unpackPackage makes
 * the folder, then looks at the first bytes to choose between unpackZip and writeBareInstaller;
 * both check the file name and write through writeNewFile. Errors travel up as text, with empty
 * meaning success. Cleaning up is left to unpackPackage, which removes the whole folder on
 * failure, so the functions below it may leave a partial file behind.
 */
#include "update/package.h"

#include <zip.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#ifdef _WIN32
#include <random>
#else
#include <cstdlib>
#endif

namespace sproutle::update {
namespace fs = std::filesystem;
namespace {

bool endsWithNoCase(std::string_view text, std::string_view suffix) {
  if (text.size() < suffix.size()) return false;
  // The casts matter: std::tolower is undefined for negative values, which a plain char may hold.
  return std::equal(suffix.begin(), suffix.end(), text.end() - suffix.size(), [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
  });
}

bool isZip(std::string_view bytes) {
  // The second mark is how an archive without entries begins, so such a file is treated as a zip
  // too.
  return bytes.substr(0, 4) == std::string_view("PK\x03\x04", 4) || bytes.substr(0, 4) == std::string_view("PK\x05\x06", 4);
}

// The last path segment of a URL, without query or fragment.
std::string_view urlFileName(std::string_view url) {
  // The query is cut first, because a '/' inside it would be taken for the last one:
  // "a/setup.exe?from=x/y" gives "setup.exe". Without any '/', npos + 1 wraps to 0 and the whole
  // text is the name.
  url = url.substr(0, url.find_first_of("?#"));
  return url.substr(url.find_last_of('/') + 1);
}

// A plain file name that is safe to create: no folders, no hidden or odd names.
bool isPlainFileName(std::string_view name) {
  if (name.empty() || name.front() == '.' || name.size() > 200) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_' || c == ' ' || c == '+';
  });
}

// A zip entry name that would land outside the folder it is unpacked into: absolute ("/x",
// "\\x", "C:x") or climbing ("..").
bool climbsOut(std::string_view name) {
  // Refusing the empty name here is also what lets unpackZip call name.back(). Both slashes count
  // as separators on every system.
  if (name.empty() || name.front() == '/' || name.front() == '\\') return true;
  if (name.find(':') != std::string_view::npos) return true;
  size_t start = 0;
  // Compares whole segments, so "a/../b" is refused while "a..b/c" passes. `<=` allows for the
  // empty segment after a trailing separator.
  while (start <= name.size()) {
    size_t end = name.find_first_of("/\\", start);
    if (name.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start) == "..") return true;
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return false;
}

std::string_view baseName(std::string_view name) { return name.substr(name.find_last_of("/\\") + 1); }

// A new folder only this user can enter; empty on failure.
std::string makePrivateFolder(const std::string& tempRoot, std::string& error) {
  std::error_code code;
  fs::path root = tempRoot.empty() ? fs::temp_directory_path(code) : fs::path(tempRoot);
  if (code) {
    error = "no temporary folder: " + code.message();
    return "";
  }
#ifdef _WIN32
  std::random_device random;
  for (int attempt = 0; attempt < 16; ++attempt) {
    fs::path folder = root / ("sproutle-update-" + std::to_string(random()));
    // create_directory answers false when the folder already exists, so a taken name leads to
    // another random number and is not shared.
    if (fs::create_directory(folder, code)) return folder.string();
  }
  error = "could not make a temporary folder: " + code.message();
  return "";
#else
  std::string pattern = (root / "sproutle-update-XXXXXX").string();
  // mkdtemp replaces the six X's in place, so `pattern` then holds the real folder name that is
  // returned.
  if (!mkdtemp(pattern.data())) {  // mkdtemp makes the folder with mode 0700
    error = "could not make a temporary folder in " + root.string() + ": " + std::strerror(errno);
    return "";
  }
  return pattern;
#endif
}

// Creates `path` (which must not exist yet) and fills it by calling `next` until it answers 0
// bytes; a negative answer is a read failure. Empty answer on success.
template <typename Next>
std::string writeNewFile(const fs::path& path, Next next) {
  std::FILE* file = std::fopen(path.string().c_str(), "wbx");  // "x": never an existing file or link
  if (!file) return "could not write " + path.string() + ": " + std::strerror(errno);
  std::vector<char> buffer(1 << 16);
  std::string error;
  while (true) {
    long long count = next(buffer.data(), buffer.size());
    if (count < 0) {
      error = "the package is damaged";
      break;
    }
    if (count == 0) break;
    if (std::fwrite(buffer.data(), 1, static_cast<size_t>(count), file) != static_cast<size_t>(count)) {
      error = "could not write " + path.string();
      break;
    }
  }
  // fclose writes out what is still buffered, so a full disk may show up only here. An earlier
  // error is kept, as it is nearer the cause.
  if (std::fclose(file) != 0 && error.empty()) error = "could not write " + path.string();
  return error;
}

struct ZipCloser {
  // Discard and not close: the archive is only read, so there are no changes to write back.
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct ZipFileCloser {
  void operator()(zip_file_t* file) const { zip_fclose(file); }
};

// Finds the single installer of a zip and writes it into `folder`. Empty answer on success.
std::string unpackZip(std::string_view bytes, const fs::path& folder, UnpackedInstaller& out) {
  zip_error_t zipError;
  zip_error_init(&zipError);
  // The 0 means libzip does not take over the buffer; `bytes` must stay alive as long as the
  // archive.
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &zipError);
  std::unique_ptr<zip_t, ZipCloser> archive(source ? zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &zipError)
                                                   : nullptr);
  if (!archive) {
    // The archive owns the source only once opening has succeeded; after a failure it must be
    // freed here. The reason is copied into a string before zip_error_fini releases its text.
    if (source) zip_source_free(source);
    std::string why = zip_error_strerror(&zipError);
    zip_error_fini(&zipError);
    return "the package is not a readable zip archive (" + why + ")";
  }
  zip_error_fini(&zipError);

  zip_int64_t count = zip_get_num_entries(archive.get(), 0);
  std::optional<zip_uint64_t> installer;
  std::string installerName;
  for (zip_int64_t index = 0; index < count; ++index) {
    const char* raw = zip_get_name(archive.get(), static_cast<zip_uint64_t>(index), ZIP_FL_ENC_RAW);
    std::string_view name = raw ? raw : "";
    // Tested for each entry the loop reaches, though just one is ever written, so a bad path
    // elsewhere in the archive still refuses the package.
    if (climbsOut(name)) return "the package holds a path that leaves its folder: \"" + std::string(name) + "\"";
    InstallerKind kind;
    if (name.back() == '/' || !installerKindOf(baseName(name), kind)) continue;
    // Folders make no difference to the count: "setup.exe" and "docs/tool.msi" are two installers.
    if (installer) return "the package holds more than one installer";
    installer = static_cast<zip_uint64_t>(index);
    installerName = std::string(baseName(name));
    out.kind = kind;
  }
  if (!installer) return "the package holds no installer";
  if (!isPlainFileName(installerName)) return "the package's installer has an unusable name: \"" + installerName + "\"";

  // Declared after `archive` and so closed before the archive is discarded.
  std::unique_ptr<zip_file_t, ZipFileCloser> entry(zip_fopen_index(archive.get(), *installer, 0));
  if (!entry) return std::string("could not open the package's installer: ") + zip_strerror(archive.get());
  // Only the base name is used: "win/x64/setup.exe" is written straight into `folder` as
  // "setup.exe".
  fs::path path = folder / installerName;
  std::string error = writeNewFile(path, [&](char* buffer, size_t size) -> long long {
    return zip_fread(entry.get(), buffer, size);
  });
  if (!error.empty()) return error;
  out.path = path.string();
  return "";
}

std::string writeBareInstaller(std::string_view bytes, std::string_view url, const fs::path& folder,
                               UnpackedInstaller& out) {
  std::string_view name = urlFileName(url);
  if (!installerKindOf(name, out.kind) || !isPlainFileName(name))
    return "the package is neither a zip archive nor an installer (.exe or .msi): \"" + std::string(name) + "\"";
  fs::path path = folder / std::string(name);
  size_t written = 0;
  std::string error = writeNewFile(path, [&](char* buffer, size_t size) -> long long {
    // Hands out the bytes piece by piece: 150000 bytes go as 65536, 65536 and 18928, and the next
    // call gives 0, which ends writeNewFile.
    size_t count = std::min(size, bytes.size() - written);
    std::copy_n(bytes.data() + written, count, buffer);
    written += count;
    return static_cast<long long>(count);
  });
  if (!error.empty()) return error;
  out.path = path.string();
  return "";
}

}  // namespace

bool installerKindOf(std::string_view fileName, InstallerKind& kind) {
  if (endsWithNoCase(fileName, ".exe")) kind = InstallerKind::nsis;
  else if (endsWithNoCase(fileName, ".msi")) kind = InstallerKind::msi;
  else return false;
  // A bare ".exe" has no name before the suffix and is refused. `kind` has been set by then, so
  // callers must go by the answer.
  return fileName.size() > 4;
}

UnpackedInstaller unpackPackage(std::string_view bytes, std::string_view url, const std::string& tempRoot) {
  UnpackedInstaller out;
  out.folder = makePrivateFolder(tempRoot, out.error);
  if (out.folder.empty()) return out;
  // The content decides, not the address: a zip served under a name ending in ".exe" is still
  // unpacked.
  out.error = isZip(bytes) ? unpackZip(bytes, out.folder, out) : writeBareInstaller(bytes, url, out.folder, out);
  if (!out.error.empty()) {
    std::error_code ignored;
    // A failed removal is ignored so that `error` keeps the reason the unpacking failed.
    fs::remove_all(out.folder, ignored);
    out.folder.clear();
    out.path.clear();
  }
  return out;
}

}  // namespace sproutle::update
