/*
 * Exercises a key-value store kept in an SQLite file against real folders on disk. The tests share
 * no state: each builds its own TempFolder first and the store after it, so the store is destroyed
 * before the folder is deleted. Some tests prepare the folder beforehand with loose permissions, a
 * link or a damaged file, then open the store and look at both its answers and what is left on
 * disk. Failures are expected as values with ok false and an error text, not as exceptions.
 */
#include "host/store_sqlite.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "host/temp_folder.h"

namespace sproutle::host {
namespace {

using test::TempFolder;

// Masks the file type out of st_mode and keeps the nine permission bits. stat follows symbolic
// links, so the answer is about the target. If stat fails, the test is marked failed and the
// zeroed struct gives 0.
mode_t permissionsOf(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
  return info.st_mode & 0777;
}

TEST(SqliteStore, ManyKeysRoundTripAndAreListedInOrder) {
  TempFolder temp;
  SqliteStore store(temp.sub("data"));
  ASSERT_TRUE(store.isOpen()) << store.openError();

  std::map<std::string, std::string> expected;
  for (int i = 0; i < 200; ++i) {
    std::string key = "k." + std::to_string(i);
    std::string value = R"({"n":)" + std::to_string(i * 7) + R"(,"s":"caf\u00e9 ✿"})";
    expected[key] = value;
    ASSERT_TRUE(store.write(key, value).ok);
  }
  expected["empty"] = "";
  // The explicit lengths matter: built from the bare literals, the strings would stop at the NUL
  // and become "nul" and "a".
  expected[std::string("nul\0key", 7)] = std::string("a\0b", 3);
  // Writes the 200 earlier keys a second time with equal values, so the listing below also shows
  // that rewriting adds no duplicates.
  for (const auto& [key, value] : expected) ASSERT_TRUE(store.write(key, value).ok);

  for (const auto& [key, value] : expected) {
    StoreRead read = store.read(key);
    ASSERT_TRUE(read.ok);
    ASSERT_TRUE(read.value.has_value()) << key;
    EXPECT_EQ(*read.value, value);
  }
  StoreKeys listed = store.keys();
  ASSERT_TRUE(listed.ok);
  // std::map iterates in byte order, so keys() must too: "k.10" comes before "k.2", and "empty"
  // before both.
  std::vector<std::string> expectedKeys;
  for (const auto& [key, value] : expected) expectedKeys.push_back(key);
  EXPECT_EQ(listed.keys, expectedKeys);
}

TEST(SqliteStore, OverwriteRemoveAndMissingKey) {
  TempFolder temp;
  SqliteStore store(temp.sub("data"));
  ASSERT_TRUE(store.write("sproutle.save.v1", "old").ok);
  ASSERT_TRUE(store.write("sproutle.save.v1", "new").ok);
  EXPECT_EQ(store.read("sproutle.save.v1").value, "new");
  EXPECT_EQ(store.keys().keys.size(), 1u);

  ASSERT_TRUE(store.remove("sproutle.save.v1").ok);
  StoreRead gone = store.read("sproutle.save.v1");
  // A missing key is a successful read without a value; ok is false only when the store itself
  // fails.
  EXPECT_TRUE(gone.ok);
  EXPECT_FALSE(gone.value.has_value());
  EXPECT_TRUE(store.remove("never.there").ok);
}

// The inner scope destroys the first store before the second opens the same folder, so the values
// must come from disk, and the removal must have lasted as well.
TEST(SqliteStore, ValuesSurviveReopen) {
  TempFolder temp;
  {
    SqliteStore store(temp.sub("data"));
    ASSERT_TRUE(store.write("tavimo.player", "SPRT-1234").ok);
    ASSERT_TRUE(store.write("gone", "x").ok);
    ASSERT_TRUE(store.remove("gone").ok);
  }
  SqliteStore reopened(temp.sub("data"));
  EXPECT_EQ(reopened.read("tavimo.player").value, "SPRT-1234");
  EXPECT_FALSE(reopened.read("gone").value.has_value());
}

TEST(SqliteStore, FolderAndFileAreOwnerOnly) {
  TempFolder temp;
  std::string folder = temp.sub("nested/data");
  SqliteStore store(folder);
  ASSERT_TRUE(store.isOpen()) << store.openError();
  // The write comes before the checks so that there is a write-ahead log to look at, and the store
  // stays open because SQLite normally deletes that log when the last connection closes.
  ASSERT_TRUE(store.write("k", "v").ok);
  EXPECT_EQ(permissionsOf(folder), 0700u);
  EXPECT_EQ(permissionsOf(folder + "/store.sqlite3"), 0600u);
  EXPECT_EQ(permissionsOf(folder + "/store.sqlite3-wal"), 0600u);
}

TEST(SqliteStore, AnOpenFolderOfTheUsersIsTightened) {
  TempFolder temp;
  const std::string folder = temp.sub("data");
  std::filesystem::create_directory(folder);
  ASSERT_EQ(chmod(folder.c_str(), 0777), 0);
  // chmod sets the parent's mode exactly, whatever the umask, so the 0755 expected below holds on
  // any machine.
  ASSERT_EQ(chmod(temp.path().c_str(), 0755), 0);
  SqliteStore store(folder);
  ASSERT_TRUE(store.isOpen()) << store.openError();
  EXPECT_EQ(permissionsOf(folder), 0700u);
  EXPECT_EQ(permissionsOf(temp.path().string()), 0755u) << "only the data folder itself is changed";
}

// Runs once for the database name and once for its log, each in a fresh folder. Following the link
// would show in the target as a mode other than 0644 or as changed text.
TEST(SqliteStore, ASymbolicLinkAtTheStoresNameIsRefusedAndItsTargetUntouched) {
  for (const char* linked : {"store.sqlite3", "store.sqlite3-wal"}) {
    SCOPED_TRACE(linked);
    TempFolder temp;
    const std::string folder = temp.sub("data");
    std::filesystem::create_directory(folder);
    const std::string target = temp.sub("elsewhere.txt");
    std::ofstream(target) << "not yours";
    ASSERT_EQ(chmod(target.c_str(), 0644), 0);
    std::filesystem::create_symlink(target, folder + "/" + linked);

    SqliteStore store(folder);
    EXPECT_FALSE(store.isOpen());
    EXPECT_TRUE(store.refused());
    EXPECT_NE(store.openError().find("symbolic link"), std::string::npos) << store.openError();
    EXPECT_FALSE(store.write("k", "v").ok);
    EXPECT_EQ(permissionsOf(target), 0644u);
    std::ifstream in(target);
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(content, "not yours");
  }
}

TEST(SqliteStore, FolderThatCannotBeCreatedGivesErrorValues) {
  TempFolder temp;
  std::ofstream(temp.sub("a-file")) << "not a folder";
  // Under a regular file mkdir fails even for root, who ignores permissions.
  SqliteStore store(temp.sub("a-file/data"));
  EXPECT_FALSE(store.isOpen());
  EXPECT_FALSE(store.openError().empty());

  StoreStatus written = store.write("k", "v");
  EXPECT_FALSE(written.ok);
  EXPECT_FALSE(written.error.empty());
  StoreRead read = store.read("k");
  EXPECT_FALSE(read.ok);
  // Neither here nor for a missing key is there a value, so callers must look at ok to tell the
  // two apart.
  EXPECT_FALSE(read.value.has_value());
  EXPECT_FALSE(store.remove("k").ok);
  EXPECT_FALSE(store.keys().ok);
}

TEST(SqliteStore, DamagedFileGivesErrorValuesAndIsLeftAlone) {
  TempFolder temp;
  std::string folder = temp.sub("data");
  std::filesystem::create_directories(folder);
  // 4096 equal bytes cannot begin with the header SQLite requires, so the file is not accepted as
  // a database.
  std::string garbage(4096, '\x5a');
  std::ofstream(folder + "/store.sqlite3", std::ios::binary) << garbage;

  SqliteStore store(folder);
  EXPECT_FALSE(store.isOpen());
  EXPECT_FALSE(store.read("sproutle.save.v1").ok);
  EXPECT_FALSE(store.write("sproutle.save.v1", "{}").ok);
  // An unchanged size shows that the file was not emptied or replaced by a new database.
  EXPECT_EQ(std::filesystem::file_size(folder + "/store.sqlite3"), garbage.size());
}

}  // namespace
}  // namespace sproutle::host
