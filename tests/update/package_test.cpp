/*
 * Checks how downloaded bytes become an installer on disk, either from a bare setup program or
 * from a zip that holds exactly one. The name decides the kind: the last part of the URL for a
 * bare file, the entry's name within a zip. Each successful unpacking creates a new folder under
 * the given root, and a failed one must return an error, no path and leave the root empty. A small
 * setup program is built once for the suite, while the root is prepared again for every test.
 */
#include "update/package.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "update_fixtures.h"

namespace sproutle::update {
namespace {

using namespace testing;

class Package : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder = freshFolder("package");
    setup = readFile(makeTinySetup(folder));
  }
  // The checks for an empty root count on nothing being left from an earlier test.
  void SetUp() override { unpackRoot = freshFolder("package-unpacked"); }

  bool unpackRootEmpty() const { return fs::is_empty(unpackRoot); }

  static inline fs::path folder;
  static inline std::string setup;
  fs::path unpackRoot;
};

TEST_F(Package, ABareSetupProgramIsWrittenIntoANewPrivateFolder) {
  ASSERT_EQ(setup.substr(0, 2), "MZ");
  // The query after the "?" must not end up in the file name.
  UnpackedInstaller installer = unpackPackage(setup, "https://e.test/releases/sproutle_0.2.5_x64-setup.exe?t=1",
                                              unpackRoot.string());
  ASSERT_EQ(installer.error, "");
  EXPECT_EQ(installer.kind, InstallerKind::nsis);
  EXPECT_EQ(fs::path(installer.path).filename(), "sproutle_0.2.5_x64-setup.exe");
  EXPECT_EQ(fs::path(installer.path).parent_path(), fs::path(installer.folder));
  EXPECT_EQ(fs::path(installer.folder).parent_path(), unpackRoot);
  EXPECT_EQ(readFile(installer.path), setup);
  struct stat info {};
  ASSERT_EQ(stat(installer.folder.c_str(), &info), 0);
  // Masking with 0777 leaves just the permission bits. 0700 means that only the owner may list,
  // enter or change the folder.
  EXPECT_EQ(info.st_mode & 0777, 0700u);

  // Every package gets a folder of its own.
  UnpackedInstaller again = unpackPackage(setup, "https://e.test/sproutle-setup.exe", unpackRoot.string());
  ASSERT_EQ(again.error, "");
  EXPECT_NE(again.folder, installer.folder);
}

TEST_F(Package, TheSetupProgramInsideAZipIsUnpacked) {
  // The archive mixes an unrelated file, an entry for a directory and the installer inside that
  // directory. Only the installer counts.
  std::string zip = makeZip(folder / "nsis.zip", {{"readme.txt", "hello"},
                                                  {"bin/", ""},
                                                  {"bin/sproutle_0.2.5_x64-setup.exe", setup}});
  UnpackedInstaller installer = unpackPackage(zip, "https://e.test/sproutle.nsis.zip", unpackRoot.string());
  ASSERT_EQ(installer.error, "");
  EXPECT_EQ(installer.kind, InstallerKind::nsis);
  EXPECT_EQ(fs::path(installer.path).filename(), "sproutle_0.2.5_x64-setup.exe");
  // The bin/ part of the entry's name is dropped, and the file lies directly in the new folder.
  EXPECT_EQ(fs::path(installer.path).parent_path(), fs::path(installer.folder));
  EXPECT_EQ(readFile(installer.path), setup);
  // Only the installer comes out.
  EXPECT_EQ(std::distance(fs::directory_iterator(installer.folder), fs::directory_iterator()), 1);
}

TEST_F(Package, AWindowsInstallerPackageIsKnownByItsName) {
  // The extension is recognised in capitals too, and the file keeps its name as written.
  std::string zip = makeZip(folder / "msi.zip", {{"Sproutle 0.2.5.MSI", "msi bytes"}});
  UnpackedInstaller installer = unpackPackage(zip, "https://e.test/sproutle.msi.zip", unpackRoot.string());
  ASSERT_EQ(installer.error, "");
  EXPECT_EQ(installer.kind, InstallerKind::msi);
  EXPECT_EQ(fs::path(installer.path).filename(), "Sproutle 0.2.5.MSI");

  // These bytes have no particular format, so the kind can only have come from the .msi in the
  // URL.
  UnpackedInstaller bare = unpackPackage("msi bytes", "https://e.test/sproutle.msi", unpackRoot.string());
  ASSERT_EQ(bare.error, "");
  EXPECT_EQ(bare.kind, InstallerKind::msi);
}

TEST_F(Package, HostileOrUselessPackagesFailAndLeaveNothingBehind) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> entries;
    const char* reason;
  };
  // Every entry's path is checked, not just the installer's: one bad name spoils an archive that
  // also holds a good setup.exe. In a/../../evil.txt one step down and two up end one level above
  // the folder. Backslashes count as separators and a drive letter as an absolute path. Only the
  // last extension matters, so setup.exe.txt is no installer, and neither is .exe with nothing
  // before the dot.
  for (const Case& c : std::vector<Case>{
           {"climbing path", {{"../sproutle-setup.exe", "MZ"}}, "leaves its folder"},
           {"climbing path inside", {{"a/../../evil.txt", "x"}, {"setup.exe", "MZ"}}, "leaves its folder"},
           {"climbing with backslashes", {{"setup.exe", "MZ"}, {"..\\..\\evil.dll", "x"}}, "leaves its folder"},
           {"absolute path", {{"/tmp/sproutle-setup.exe", "MZ"}}, "leaves its folder"},
           {"drive path", {{"C:\\Windows\\setup.exe", "MZ"}}, "leaves its folder"},
           {"two installers", {{"setup.exe", "MZ"}, {"other/setup.msi", "msi"}}, "more than one installer"},
           {"no installer", {{"readme.txt", "hi"}, {"setup.exe.txt", "MZ"}}, "no installer"},
           {"empty zip", {}, "no installer"},
           {"hidden installer name", {{"dir/.exe", "MZ"}}, "no installer"},
       }) {
    std::string zip = makeZip(folder / "hostile.zip", c.entries);
    UnpackedInstaller installer = unpackPackage(zip, "https://e.test/sproutle.zip", unpackRoot.string());
    EXPECT_EQ(installer.path, "") << c.name;
    EXPECT_NE(installer.error.find(c.reason), std::string::npos) << c.name << " gave: " << installer.error;
    // Checked after each case, so even the folder made for the attempt must be gone again.
    EXPECT_TRUE(unpackRootEmpty()) << c.name;
  }
  // These are the places the climbing names would reach if they were joined to the folder of the
  // zip or to the unpack root.
  EXPECT_FALSE(fs::exists(folder.parent_path() / "sproutle-setup.exe"));
  EXPECT_FALSE(fs::exists(unpackRoot.parent_path() / "evil.txt"));
}

TEST_F(Package, DamagedZipsAndUnnamedPackagesFail) {
  std::string zip = makeZip(folder / "damaged.zip", {{"sproutle-setup.exe", setup}});
  std::string flipped = zip;
  flipped[100] ^= 0x55;  // inside the compressed installer: its checksum no longer matches
  // A zip keeps its directory of entries at the end, so half an archive has lost it and cannot be
  // opened at all.
  std::string truncated = zip.substr(0, zip.size() / 2);
  struct Case {
    const char* name;
    std::string bytes, url, reason;
  };
  // The last three cases are not zips, so the URL has to name an installer. Genuine setup bytes do
  // not help when the last part of the path is "download" or the odd "..exe".
  for (const Case& c : std::vector<Case>{
           {"flipped byte", flipped, "https://e.test/sproutle.zip", "damaged"},
           {"truncated zip", truncated, "https://e.test/sproutle.zip", "not a readable zip archive"},
           {"no installer name", setup, "https://e.test/download?id=7", "neither a zip archive nor an installer"},
           {"a script, not an installer", "#!/bin/sh\n", "https://e.test/install.sh", "neither a zip archive"},
           {"odd name", setup, "https://e.test/..exe", "neither a zip archive"},
       }) {
    UnpackedInstaller installer = unpackPackage(c.bytes, c.url, unpackRoot.string());
    EXPECT_EQ(installer.path, "") << c.name;
    EXPECT_NE(installer.error.find(c.reason), std::string::npos) << c.name << " gave: " << installer.error;
    // The flipped byte shows up only while the entry is being unpacked, so whatever was already
    // written has to be removed too.
    EXPECT_TRUE(unpackRootEmpty()) << c.name;
  }
}

}  // namespace
}  // namespace sproutle::update
