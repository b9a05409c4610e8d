/*
 * Checks how a player key is made, kept, shown and read back, along with the device id and the
 * flag that turns the key on. Random bytes become a stored tk_ key, the stored key becomes a
 * grouped TAV- form, and typed text comes back to the stored form. Where a store is used it is a
 * fresh in-memory one, so the writes inside a test decide what the next call finds.
 */
#include "services/player_key.h"

#include <gtest/gtest.h>

#include "host/memory_store.h"

namespace sproutle::services {
namespace {

// Bytes 0, 1, 2, ... each plus 32 times its index, so only the value modulo 32 picks the letter.
RandomBytes countingBytes() {
  return [](std::uint8_t* out, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) out[i] = static_cast<std::uint8_t>(i + 32 * (i % 8));
  };
}

TEST(PlayerKey, MadeFromTwentyBytesModuloThirtyTwo) {
  std::vector<std::uint8_t> bytes;
  // From i = 3 the sum passes 255 and the cast wraps, 263 becoming 7, which leaves the remainder
  // alone because 256 is a multiple of 32. For i = 1 the byte is 237, remainder 13, the letter d.
  for (int i = 0; i < 20; ++i) bytes.push_back(static_cast<std::uint8_t>(i * 13 + 224));
  // (i * 13 + 224) % 32 = (i * 13) % 32
  EXPECT_EQ(playerKeyFromBytes(bytes), "tk_0dt7m1ev8n2fw9p3gxaq");
}

TEST(PlayerKey, MadeAndStoredOnceWhenMissingOrMalformed) {
  host::MemoryStore store;
  EXPECT_EQ(playerKey(store, countingBytes()), "tk_0123456789abcdefghjk");
  EXPECT_EQ(store.values().at(kPlayerKeyStoreKey), "tk_0123456789abcdefghjk");

  const std::string issued = "tp_abcdefghijklmnopqrstuvwx";
  store.write(kPlayerKeyStoreKey, issued);
  EXPECT_EQ(playerKey(store, countingBytes()), issued);

  // In turn: 21 characters, a letter outside the made alphabet, capitals, an issued key one
  // character short, and nothing. Each is replaced by a newly made key.
  for (const char* bad : {"tk_0123456789abcdefghjkm", "tk_0123456789abcdefghji", "TK_0123456789ABCDEFGHJK",
                          "tp_abcdefghijklmnopqrstuvw", ""}) {
    store.write(kPlayerKeyStoreKey, bad);
    EXPECT_EQ(playerKey(store, countingBytes()), "tk_0123456789abcdefghjk") << bad;
  }
}

// The result is empty rather than a key that was never stored, so a caller can tell the failure
// from a usable key.
TEST(PlayerKey, EmptyWhenTheStoreFails) {
  host::MemoryStore store;
  store.setFailing(true);
  EXPECT_EQ(playerKey(store, countingBytes()), "");
  EXPECT_EQ(deviceId(store, countingBytes()), "");
  EXPECT_FALSE(isKeyActive(store));
}

TEST(DeviceId, TwelveLettersAndDigitsKeptOtherwiseMade) {
  host::MemoryStore store;
  EXPECT_EQ(deviceId(store, countingBytes()), "0123456789ab");
  store.write(kDeviceStoreKey, "zzzzuuuu0000");
  EXPECT_EQ(deviceId(store, countingBytes()), "zzzzuuuu0000");
  store.write(kDeviceStoreKey, "zzzzuuuu000");
  EXPECT_EQ(deviceId(store, countingBytes()), "0123456789ab");
}

TEST(KeyActiveFlag, OnOnlyWithOne) {
  host::MemoryStore store;
  EXPECT_FALSE(isKeyActive(store));
  store.write(kKeyOnStoreKey, "true");
  EXPECT_FALSE(isKeyActive(store));
  EXPECT_TRUE(turnKeyActiveOn(store).ok);
  EXPECT_TRUE(isKeyActive(store));
}

// Both kinds show four groups, 20 characters as 4 * 5 and 24 as 4 * 6, so the group size still
// tells them apart once the stored prefix is gone.
TEST(KeyDisplayForm, GroupsOfFiveForMadeKeysAndSixForIssuedOnes) {
  EXPECT_EQ(keyDisplayForm("tk_0123456789abcdefghjk"), "TAV-01234-56789-ABCDE-FGHJK");
  EXPECT_EQ(keyDisplayForm("tp_abcdefghijklmnopqrstuvwx"), "TAV-ABCDEF-GHIJKL-MNOPQR-STUVWX");
  EXPECT_EQ(keyDisplayForm(""), "TAV-");
}

// Once separators, capitals and look-alike letters are evened out, the length picks the prefix: 20
// characters give tk_, 24 give tp_. A leading TAV is dropped only when it is not part of the key:
// tav56789abcdefghjk01 already has 20 characters, while TAV-TAV56-789AB-CDEFG-HJK01 has 23 and
// loses its first three.
TEST(TypedKey, NormalisedToTheStoredForm) {
  const std::string made = "tk_0123456789abcdefghjk";
  const struct {
    const char* typed;
    std::optional<std::string> key;
  } cases[] = {
      {"TAV-01234-56789-ABCDE-FGHJK", made},
      {"  tav 01234 56789 abcde fghjk ", made},
      {"Tav_01234.56789-AbCdE fGhJk", made},
      {"0123456789abcdefghjk", made},
      {"O1234-56789-ABCDE-FGHJK", made},              // O reads as 0
      {"TAV-0I234-56789-ABCDE-FGHJK", made},  // I reads as 1
      {"0L234-56789-abcde-fghjk", made},
      {"tav-01234-56789-abcde-fghjk-", made},
      {"TAV-01234-56789-ABCDE-FGHJU", "tk_0123456789abcdefghjv"},  // U reads as V
      {"TAV-01234-56789-ABCDE-FGHJKM", std::nullopt},               // 21 characters
      {"TAV-ABCDEF-GHJKMN-PQRSTV-WXYZ01", "tp_abcdefghjkmnpqrstvwxyz01"},
      {"abcdef ghjkmn pqrstv wxyz01", "tp_abcdefghjkmnpqrstvwxyz01"},
      {"TAV-ABCDEF-GHJKMN-PQRSTV-WXYZ0!", std::nullopt},
      {"", std::nullopt},
      {"TAV-", std::nullopt},
      // A bare key whose own characters begin with "tav".
      {"tav56789abcdefghjk01", "tk_tav56789abcdefghjk01"},
      {"TAV-TAV56-789AB-CDEFG-HJK01", "tk_tav56789abcdefghjk01"},
      // Unicode white space counts as white space wherever it stands.
      {"TAV\u00a001234\u00a056789\u00a0ABCDE\u00a0FGHJK", made},     // no-break space
      {"01234\u200956789\u2009abcde\u2009fghjk", made},             // thin space
      {"\u3000TAV\u300001234\u300056789-ABCDE-FGHJK\u3000", made},  // ideographic space, also before "TAV"
      {"TAV-01234-56789\u2028ABCDE-FGHJK", made},                    // line separator
      {"\u202fTAV-01234-56789-ABCDE-FGHJK", made},                   // narrow no-break space
      {"TAV-01234-56789-ABCDE-FGHJ\u00e9", std::nullopt},            // a letter that is no space
  };
  for (const auto& c : cases) EXPECT_EQ(normaliseTypedKey(c.typed), c.key) << c.typed;
}

// Adopting sets both the stored key and the active flag, so playerKey() finds a well-formed key
// and makes none.
TEST(TypedKey, JoinedKeyBecomesThisDevicesActiveKey) {
  host::MemoryStore store;
  adoptJoinedKey(store, "tp_abcdefghjkmnpqrstvwxyz01");
  EXPECT_TRUE(isKeyActive(store));
  EXPECT_EQ(playerKey(store, countingBytes()), "tp_abcdefghjkmnpqrstvwxyz01");
}

}  // namespace
}  // namespace sproutle::services
