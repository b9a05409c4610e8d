// A store that can be read but not written opens read-only: the saved values can be read, writes
// fail, and the file is left as it was. Permission bits do not stop root, so when the tests run as
// root the file or folder is also made read-only by a read-only bind mount in a mount namespace of
// the test's own child process.
#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "host/store_sqlite.h"
#include "temp_folder.h"

namespace sproutle::host {
namespace {

std::string contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Makes `path` read-only for root too: a read-only bind mount of it onto itself, seen only by this
// process (it runs in a child of its own).
bool mountReadOnly(const std::string& path) {
  return unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
         mount(path.c_str(), path.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
         mount(nullptr, path.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
}

struct ReadOnlyCase {
  const char* what;
  bool folder;  // the folder at 0555; else the file at 0444
};

class ReadOnlyStore : public ::testing::TestWithParam<ReadOnlyCase> {};

TEST_P(ReadOnlyStore, ReadsTheSaveAndWritesNothing) {
  const ReadOnlyCase& c = GetParam();
  test::TempFolder temp;
  const std::string folder = temp.sub("data");
  const std::string file = folder + "/" + SqliteStore::kFileName;
  {
    SqliteStore store(folder);
    ASSERT_TRUE(store.write("sproutle.save.v1", R"({"v":1,"garden":{"coins":777}})").ok);
  }
  const std::string before = contents(file);
  const std::string locked = c.folder ? folder : file;
  chmod(locked.c_str(), c.folder ? 0555 : 0444);

  // The child answers through its exit status: 0 when everything held.
  EXPECT_EXIT(
      {
        if (geteuid() == 0 && !mountReadOnly(locked)) _exit(10);
        SqliteStore store(folder);
        if (!store.isOpen()) _exit(11);
        if (!store.readOnly() || store.readOnlyReason().empty()) _exit(12);
        const StoreRead read = store.read("sproutle.save.v1");
        if (!read.ok || read.value != R"({"v":1,"garden":{"coins":777}})") _exit(13);
        if (store.write("sproutle.save.v1", "{}").ok) _exit(14);
        const StoreKeys keys = store.keys();
        if (!keys.ok || keys.keys.size() != 1) _exit(15);
        _exit(0);
      },
      ::testing::ExitedWithCode(0), "")
      << c.what;
  chmod(locked.c_str(), c.folder ? 0700 : 0600);
  EXPECT_EQ(contents(file), before);
}

INSTANTIATE_TEST_SUITE_P(Modes, ReadOnlyStore,
                         ::testing::Values(ReadOnlyCase{"file 0444", false}, ReadOnlyCase{"folder 0555", true}));

TEST(WritableStore, IsNotReadOnly) {
  test::TempFolder temp;
  SqliteStore store(temp.sub("data"));
  EXPECT_TRUE(store.isOpen());
  EXPECT_FALSE(store.readOnly());
}

}  // namespace
}  // namespace sproutle::host
