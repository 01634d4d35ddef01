// Engine E's copy beside engine F's: each edition's fill reaches only its own
// copy's tables, every table lies in the machine data, the two editions fill
// the same tables (the last fill's values stand, and a reset keeps them),
// and each row is its own.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "host/asset.h"
#include "host/qzgame.h"
#include "base/machine_mem.h"
#include "testsupport/build_files.h"
#include "testsupport/kit_tests.h"
#include "testsupport/machine_fixture.h"

namespace {

std::string Kit(const char *dir, const char *what, const std::string &path) { return BuildFile(dir, what) + path; }
std::string EKit(const std::string &path) { return Kit(E_KIT, "engine E's kit (e_kit)", path); }

using qztest::KitTableNames;

std::string Bytes(const char *code, const std::vector<std::string> &tables) {
  std::string all;
  for (const std::string &t : tables) {
    u32 size = 0;
    const char *p = (const char *)PORT_AssetTestFind(code, t.c_str(), &size);
    if (p) all.append(p, size);
  }
  return all;
}

const std::vector<std::string> &Ferrion() {
  static const std::vector<std::string> t = KitTableNames(Kit(F_KIT, "engine F's kit (f_kit)", "/KXEE.map"));
  return t;
}
const std::vector<std::string> &Emberoak() {
  static const std::vector<std::string> t = KitTableNames(EKit("/KXFE.map"));
  return t;
}

// The tables the two editions share: every row but the battle overlays,
// which lie in each row.
std::vector<std::string> Shared() {
  std::vector<std::string> s;
  for (const std::string &t : Emberoak())
    if (t != "qzgame_battleOvls") s.push_back(t);
  return s;
}

TEST(Copies, EachFillReachesOnlyItsOwnCopyAndTheEditionsShareTheirTables) {
  PORT_AssetSetRom("KXEE", Kit(F_KIT, "engine F's kit (f_kit)", "/KXEE.vhx").c_str());
  PORT_AssetSetRom("KXFE", EKit("/KXFE.vhx").c_str());
  PORT_AssetSetRom("KXGE", EKit("/KXGE.vhx").c_str());
  const std::string kovBefore = Bytes("KXEE", Ferrion());
  ASSERT_EQ(PORT_AssetsLoad("KXFE"), 1);
  EXPECT_EQ(Bytes("KXEE", Ferrion()), kovBefore) << "filling KXFE changed kov's tables";
  u32 size = 0;
  const u8 *hours = (const u8 *)PORT_AssetTestFind("KXFE", "qjx_rtc_sTimeOfDayByHour", &size);
  ASSERT_EQ(size, 24u);
  EXPECT_EQ(hours[23], 4);  // Emberoak's
  EXPECT_EQ(vaz::qzgame.battleOvl, 100u);
  ASSERT_EQ(PORT_AssetsLoad("KXGE"), 1);
  EXPECT_EQ(Bytes("KXGE", Shared()), Bytes("KXFE", Shared())) << "the editions' shared tables are one";
  EXPECT_EQ(hours[23], 3) << "Frostvane's fill gives the shared table its values";
  EXPECT_EQ(vaz::kyv_qzgame.battleOvl, 105u);
  EXPECT_EQ(vaz::qzgame.battleOvl, 100u) << "Frostvane's fill changed Emberoak's row";
  ASSERT_EQ(PORT_AssetsLoad("KXEE"), 1);
  EXPECT_NE(Bytes("KXEE", Ferrion()), kovBefore);
  EXPECT_EQ(Bytes("KXGE", Shared()), Bytes("KXFE", Shared())) << "filling KXEE changed vaz's tables";
}

// Every row of each map is a registered table, in the dense machine data,
// and both editions register the same shared tables at the same place.
TEST(Copies, EveryTableOfTheMapsIsRegisteredInTheMachineData) {
  for (const char *code : {"KXFE", "KXGE"}) {
    const std::vector<std::string> tables = KitTableNames(EKit(std::string("/") + code + ".map"));
    ASSERT_FALSE(tables.empty()) << code;
    for (const std::string &t : tables) {
      u32 size = 0;
      const u8 *p = (const u8 *)PORT_AssetTestFind(code, t.c_str(), &size);
      ASSERT_NE(p, nullptr) << code << " " << t;
      EXPECT_TRUE(p >= __qz_machdata_start && p + size <= __qz_machdata_end) << t;
      if (t == "qzgame_battleOvls") continue;
      u32 other = 0;
      EXPECT_EQ(PORT_AssetTestFind(code[2] == 'F' ? "KXGE" : "KXFE", t.c_str(), &other), p) << t;
    }
  }
}

TEST(Copies, TheEditionsRowsAreTheirCopysOwn) {
  const qzgame *const *built = PORT_BuiltGames();
  EXPECT_EQ(built[4], &kov::qzgame);
  EXPECT_EQ(built[5], &vaz::qzgame);
  EXPECT_EQ(built[6], &vaz::kyv_qzgame);
  EXPECT_STREQ(vaz::qzgame.code, "KXFE");
  EXPECT_STREQ(vaz::kyv_qzgame.code, "KXGE");
  EXPECT_NE(vaz::qzgame.entry, vaz::kyv_qzgame.entry);
  EXPECT_EQ(vaz::qzgame.frameHook, vaz::kyv_qzgame.frameHook);
  EXPECT_EQ(*vaz::qzgame.ovlCount, 125u);
  EXPECT_NE(vaz::qzgame.ovlRows, kov::qzgame.ovlRows);
}

} // namespace
