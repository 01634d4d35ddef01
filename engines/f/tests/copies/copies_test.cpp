// Engine F's copy beside engine M2's first: each edition's fill reaches only
// its own copy's tables, every table lies in the machine data, and each row
// is its own.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "host/asset.h"
#include "host/qzgame.h"
#include "base/machine_mem.h"
#include "testsupport/build_files.h"
#include "testsupport/kit_tests.h"

namespace kov {
u32 PortGame_Edition(void);
const char *PortGame_Label(void);
}

namespace {

// The two parts are joined with nothing between them, so each path passed in begins with its own
// slash.
std::string Kit(const char *dir, const char *what, const std::string &path) { return BuildFile(dir, what) + path; }

using qztest::KitTableNames;

// Joins the tables' current bytes in list order, so two snapshots of one list can be compared as
// plain strings. A name that isn't found adds nothing and raises no failure here; the registration
// test below catches that for Ferrion's list.
std::string Bytes(const char *code, const std::vector<std::string> &tables) {
  std::string all;
  for (const std::string &t : tables) {
    u32 size = 0;
    const char *p = (const char *)PORT_AssetTestFind(code, t.c_str(), &size);
    if (p) all.append(p, size);
  }
  return all;
}

// The map is read on the first call only; later calls return the same list, so every snapshot
// covers the same tables in the same order.
const std::vector<std::string> &Ferrion() {
  static const std::vector<std::string> t = KitTableNames(Kit(F_KIT, "engine F's kit (f_kit)", "/KXEE.map"));
  return t;
}
const std::vector<std::string> &Morvane2() {
  static const std::vector<std::string> t = KitTableNames(Kit(M2_KIT, "engine M2's kit (m2_kit)", "/KXCO.map"));
  return t;
}

TEST(Copies, EachEditionsFillReachesOnlyItsOwnCopy) {
  PORT_AssetSetRom("KXCO", Kit(M2_KIT, "engine M2's kit (m2_kit)", "/KXCO.vhx").c_str());
  PORT_AssetSetRom("KXEE", Kit(F_KIT, "engine F's kit (f_kit)", "/KXEE.vhx").c_str());
  // Both snapshots must come before the first load: the checks for a change need tables that don't
  // yet hold their filled bytes.
  const std::string kavBefore = Bytes("KXCO", Morvane2()), kovBefore = Bytes("KXEE", Ferrion());
  ASSERT_EQ(PORT_AssetsLoad("KXEE"), 1);
  const std::string kovFilled = Bytes("KXEE", Ferrion());
  EXPECT_NE(kovFilled, kovBefore);
  EXPECT_EQ(Bytes("KXCO", Morvane2()), kavBefore) << "filling KXEE changed kav's tables";
  ASSERT_EQ(PORT_AssetsLoad("KXCO"), 1);
  EXPECT_NE(Bytes("KXCO", Morvane2()), kavBefore);
  // Compared with the filled bytes, not kovBefore, since KXEE's own load has already changed these
  // tables.
  EXPECT_EQ(Bytes("KXEE", Ferrion()), kovFilled) << "filling KXCO changed kov's tables";
  EXPECT_EQ(kov::qzgame.battleOvl, 200u);
  EXPECT_EQ(kov::qzgame.nonBattleOvl2, 204u);
}

// Every row of the map is a registered table, in the dense machine data.
TEST(Copies, EveryTableOfTheMapIsRegisteredInTheMachineData) {
  // With an empty list the loop would pass without checking a table.
  ASSERT_FALSE(Ferrion().empty());
  for (const std::string &t : Ferrion()) {
    u32 size = 0;
    const u8 *p = (const u8 *)PORT_AssetTestFind("KXEE", t.c_str(), &size);
    ASSERT_NE(p, nullptr) << t;
    // The end is exclusive, so a table whose last byte is just before it still passes.
    EXPECT_TRUE(p >= __qz_machdata_start && p + size <= __qz_machdata_end) << t;
  }
}

TEST(Copies, TheFerrionRowIsItsCopysOwn) {
  const qzgame *const *built = PORT_BuiltGames();
  // The rows are compared by address, so an equal copy elsewhere would fail.
  EXPECT_EQ(built[4], &kov::qzgame);
  EXPECT_EQ(built[2], &kav::qzgame);
  EXPECT_STREQ(kov::qzgame.code, "KXEE");
  EXPECT_NE(kov::qzgame.entry, kav::qzgame.entry);
  EXPECT_EQ(*kov::qzgame.ovlCount, 225u);
  EXPECT_NE(kov::qzgame.ovlRows, kav::qzgame.ovlRows);
  EXPECT_EQ(kov::PortGame_Edition(), 12u);
  EXPECT_STREQ(kov::PortGame_Label(), "KOV");
}

} // namespace
