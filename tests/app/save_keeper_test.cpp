// Keeping the garden's record safe: unreadable records are set aside before anything is written
// over them, daily backups stand in for them, and export and import move the record byte for byte.
#include "app/save_keeper.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "app/save_transfer.h"
#include "game_fixture.h"
#include "host/memory_store.h"

namespace sproutle::app {
namespace {

using testing::GameRig;
using testing::kStartMs;
using testing::noteText;

// Drives SaveKeeper, the game's own start and the export and import functions against in-memory
// stores whose records are written by hand, then reads the stored texts back. A keeper loads
// before it saves: load picks a readable record and logs nothing, and the next save copies a
// rejected text to a key of its own before replacing it. Later tests take the same path through
// the whole game, where autosaves do the writing, and through a temporary file shared by export
// and import.
constexpr double dayMs = 86400000;

// Seed, coins and the fixed kStartMs decide the text, so a test can call this again with the same
// arguments and compare the result with what was stored.
std::string recordText(std::uint32_t seed, double coins) {
  garden::Garden g(seed);
  g.s.coins = coins;
  return saveRecordText(g, kStartMs, "", {});
}

// Matches only at the start of the key and returns the keys in the iteration order of values().
// Tests read the front as the oldest and the back as the newest, which relies on sorted iteration
// and on names whose text order is time order.
std::vector<std::string> keysStarting(host::MemoryStore& store, const std::string& prefix) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : store.values())
    if (key.rfind(prefix, 0) == 0) keys.push_back(key);
  return keys;
}

// Damaged texts as a disk or an editor leaves them: cut short, a stray byte, a NUL, a number out of
// range, a version given as text.
const std::string damagedTexts[] = {
    recordText(1, 50).substr(0, 100),
    R"({"v":1,"garden":{"coins":5,"who":")" + std::string("\xc3\x28") + R"("}})",
    std::string(R"({"v":1,"garden":{"coins":)") + '\0' + "5}}",
    R"({"v":1,"garden":{"coins":1e309}})",
    R"({"v":"1","garden":{"coins":5}})",
};

TEST(SaveKeeper, ARejectedRecordIsSetAsideAndTheNewestReadableBackupLoaded) {
  for (const std::string& damaged : damagedTexts) {
    SCOPED_TRACE(damaged);
    host::MemoryStore store;
    std::ostringstream log;
    store.write(saveKey, damaged);
    store.write(std::string(backupKeyPrefix) + "2026-03-07", recordText(7, 700));
    store.write(std::string(backupKeyPrefix) + "2026-03-08", recordText(8, 800));
    store.write(std::string(backupKeyPrefix) + "2026-03-09", "{\"v\":1");  // damaged too: passed over

    SaveKeeper keeper(store, log);
    const LoadedSave loaded = keeper.load();
    ASSERT_TRUE(loaded.record);
    EXPECT_EQ(loaded.backupDay, "2026-03-08");
    EXPECT_EQ(loaded.record->garden.coins, 800);
    EXPECT_TRUE(log.str().empty()) << "nothing is said until something is written over it";

    // The set-aside shows up with this first save, not with load. Its key ends in the time passed
    // here, 1773133200000, padded to 15 digits so that text order stays time order.
    ASSERT_TRUE(keeper.save(recordText(8, 801), "2026-03-10", kStartMs).ok);
    const auto setAside = keysStarting(store, rejectedKeyPrefix);
    ASSERT_EQ(setAside.size(), 1u);
    EXPECT_EQ(setAside[0], "sproutle.save.v1.rejected.001773133200000") << "named by the time it was set aside";
    EXPECT_EQ(store.values().at(setAside[0]), damaged) << "byte for byte";
    EXPECT_EQ(store.values().at(saveKey), recordText(8, 801));
    const std::string said = log.str();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(log.str().find(setAside[0]), std::string::npos);

    keeper.save(recordText(8, 802), "2026-03-10", kStartMs + 5000);
    EXPECT_EQ(keysStarting(store, rejectedKeyPrefix).size(), 1u) << "set aside once";
  }
}

TEST(SaveKeeper, AFailedSetAsideWritesNothingOverTheRejectedRecord) {
  // A store that takes no new keys, as a full disk would.
  class FullStore : public host::MemoryStore {
   public:
    host::StoreStatus write(const std::string& key, const std::string& value) override {
      // Only new keys fail; overwriting an existing one still works. The copy to a set-aside key
      // is therefore refused while a write to saveKey would succeed, so the record survives only
      // if save stops at the failed copy.
      if (!values().contains(key)) return host::StoreStatus::failure("disk full");
      return MemoryStore::write(key, value);
    }
  } store;
  // The qualified call goes past the override, which would refuse saveKey because it is not stored
  // yet.
  store.MemoryStore::write(saveKey, "{\"v\":1,");
  std::ostringstream log;
  SaveKeeper keeper(store, log);
  EXPECT_FALSE(keeper.load().record);
  EXPECT_FALSE(keeper.save(recordText(1, 30), "2026-03-10", kStartMs).ok);
  EXPECT_EQ(store.values().at(saveKey), "{\"v\":1,");
}

TEST(SaveKeeper, KeepsTheNewestThreeSetAsideAndSevenDaysOfBackups) {
  host::MemoryStore store;
  std::ostringstream log;
  for (int start = 0; start < 5; ++start) {
    store.write(saveKey, "damaged " + std::to_string(start));
    SaveKeeper keeper(store, log);
    keeper.load();
    // The offset gives each start its own millisecond and so its own key name. Of the five texts,
    // damaged 0 and 1 are dropped and 2 to 4 stay.
    keeper.save(recordText(1, 30), "2026-03-10", kStartMs + start);
  }
  const auto setAside = keysStarting(store, rejectedKeyPrefix);
  ASSERT_EQ(setAside.size(), 3u);
  EXPECT_EQ(store.values().at(setAside[0]), "damaged 2");
  EXPECT_EQ(store.values().at(setAside[2]), "damaged 4");

  SaveKeeper keeper(store, log);
  keeper.load();
  // Only the day argument moves, from 2026-03-10 to 2026-03-19; the time stays at kStartMs. Ten
  // days less the three oldest leaves the 13th to the 19th, the last with 30 + 9 = 39 coins.
  for (int day = 0; day < 10; ++day) keeper.save(recordText(1, 30 + day), backupDayOf(kStartMs + day * dayMs), kStartMs);
  const auto backups = keysStarting(store, backupKeyPrefix);
  ASSERT_EQ(backups.size(), 7u);
  EXPECT_EQ(backups.front(), "sproutle.save.v1.backup.2026-03-13");
  EXPECT_EQ(store.values().at(backups.back()), recordText(1, 39)) << "the day's last good record";
}

TEST(SaveKeeper, TheGameLoadsABackupAndSaysSoInTheNote) {
  GameRig rig;
  rig.store.write(saveKey, damagedTexts[1]);
  garden::Garden backup(5);
  backup.s.coins = 4321;
  rig.store.write(std::string(backupKeyPrefix) + "2026-03-09", saveRecordText(backup, kStartMs - 3600000, "", {}));
  GameFlow& flow = rig.start();
  EXPECT_EQ(flow.garden().s.coins, 4321);
  EXPECT_NE(noteText(flow).find("Your last save could not be read, so your garden comes from the backup of 2026-03-09."),
            std::string::npos)
      << noteText(flow);
}

TEST(SaveKeeper, WithNothingReadableANewGardenStartsAndTheRejectedTextStays) {
  GameRig rig;
  rig.store.write(saveKey, damagedTexts[3]);
  GameFlow& flow = rig.start();
  EXPECT_EQ(flow.garden().s.coins, 30) << "a new garden";
  rig.platform->advance(60000);
  EXPECT_NE(rig.store.values().at(saveKey), damagedTexts[3]) << "autosaves went on";
  const auto setAside = keysStarting(rig.store, rejectedKeyPrefix);
  ASSERT_EQ(setAside.size(), 1u);
  EXPECT_EQ(rig.store.values().at(setAside[0]), damagedTexts[3]);
}

class SaveTransfer : public ::testing::Test {
 protected:
  // The process id keeps test processes running side by side off each other's file. Tests within
  // one process share the path, so TearDown clears it between them.
  std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("sproutle-transfer-" + std::to_string(::getpid()) + ".json");
  void TearDown() override { std::filesystem::remove(file); }
  std::string fileText() {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // The temporary stream is destroyed at the end of the statement, which flushes and closes the
  // file before an import reads it. Binary mode keeps the bytes as given.
  void writeFile(const std::string& text) { std::ofstream(file, std::ios::binary) << text; }
  std::ostringstream out, err;
};

TEST_F(SaveTransfer, ExportThenImportIsByteEqual) {
  host::MemoryStore from, to;
  const std::string text = recordText(11, 1234.5);
  from.write(saveKey, text);
  to.write(saveKey, recordText(12, 1));
  ASSERT_EQ(exportSave(from, file.string(), kStartMs, out, err), 0) << err.str();
  EXPECT_EQ(fileText(), text);
  ASSERT_EQ(importSave(to, file.string(), kStartMs, out, err), 0) << err.str();
  EXPECT_EQ(to.values().at(saveKey), text);
}

TEST_F(SaveTransfer, ImportingADamagedFileChangesNothing) {
  host::MemoryStore store;
  store.write(saveKey, recordText(11, 99));
  // The whole store is compared, so a refused import may neither touch the record nor leave a
  // set-aside copy or a backup behind.
  const auto before = store.values();
  for (const std::string& damaged : damagedTexts) {
    writeFile(damaged);
    EXPECT_EQ(importSave(store, file.string(), kStartMs, out, err), 1);
    EXPECT_EQ(store.values(), before);
  }
  EXPECT_EQ(importSave(store, (file.string() + ".missing"), kStartMs, out, err), 1);
  EXPECT_EQ(store.values(), before);
}

TEST_F(SaveTransfer, ImportOverAnUnreadableRecordSetsItAsideAndExportNeedsAGarden) {
  host::MemoryStore store;
  store.write(saveKey, "{\"v\":1,");
  EXPECT_EQ(exportSave(store, file.string(), kStartMs, out, err), 1);
  writeFile(recordText(3, 33));
  ASSERT_EQ(importSave(store, file.string(), kStartMs, out, err), 0);
  EXPECT_EQ(store.values().at(saveKey), recordText(3, 33));
  const auto setAside = keysStarting(store, rejectedKeyPrefix);
  ASSERT_EQ(setAside.size(), 1u);
  EXPECT_EQ(store.values().at(setAside[0]), "{\"v\":1,");
}

}  // namespace
}  // namespace sproutle::app
