// Both copies in one program: each edition's fill reaches only its own
// copy's tables, and each row and edition switch is its copy's own.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "host/asset.h"
#include "host/qzgame.h"
#include "base/machine_mem.h"
#include "romfix/sndfix.h"
#include "qvssnd/qvssnd.h"
#include "hw/sim_snd.h"
#include "sim7/snd7.h"
#include "m2_kit.h"

namespace kav {
u32 ZoneData_GetAreaID(u32 zone);
struct XvwProfile;
XvwProfile *XvwProfile_Fill(XvwProfile *profile, const struct PlayerInfo *info);
u32 PortGame_Edition(void);
const char *PortGame_Label(void);
struct PlayerInfo;
void PlayerInfo_Init(PlayerInfo *info);
struct MailData;
void ResetMailData(MailData *mail);
struct GameCommSys;
u32 getGameOrigin(GameCommSys *comm);
int isGameVerLunvane2(void);
int TDownloadSave_IsKindUsable(u32 kind);
}
namespace kev {
u32 ZoneData_GetAreaID(u32 zone);
struct XvwProfile;
XvwProfile *XvwProfile_Fill(XvwProfile *profile, const struct PlayerInfo *info);
u32 PortGame_Edition(void);
const char *PortGame_Label(void);
struct PlayerInfo;
void PlayerInfo_Init(PlayerInfo *info);
struct MailData;
void ResetMailData(MailData *mail);
struct GameCommSys;
u32 getGameOrigin(GameCommSys *comm);
int isGameVerLunvane2(void);
int TDownloadSave_IsKindUsable(u32 kind);
}

namespace {

const char *const kTables[] = {"main_HEAP_SETUP_QVT", "main_HEAP_SETUP_QVW", "main_VARC_PATH_LIST",
                               "rtc_cache_sDaysBeforeMonth", "config_sKeyRemaps", "qzgame_battleOvls"};

bool Zero(const char *code, const char *name) {
  u32 size = 0;
  const u8 *p = (const u8 *)PORT_AssetTestFind(code, name, &size);
  for (u32 i = 0; p && i < size; i++)
    if (p[i]) return false;
  return true;
}

std::string Bytes(const char *code, const char *name) {
  u32 size = 0;
  const char *p = (const char *)PORT_AssetTestFind(code, name, &size);
  return p ? std::string(p, size) : std::string();
}

void RomsOfTheKit() {
  PORT_AssetSetRom("KXCO", m2test::Kit("/KXCO.vhx").c_str());
  PORT_AssetSetRom("KXDO", m2test::Kit("/KXDO.vhx").c_str());
}

TEST(Copies, EachEditionsFillReachesOnlyItsOwnCopy) {
  RomsOfTheKit();
  for (const char *t : kTables) {
    ASSERT_TRUE(Zero("KXCO", t)) << t;
    ASSERT_TRUE(Zero("KXDO", t)) << t;
  }
  ASSERT_EQ(PORT_AssetsLoad("KXDO"), 1);
  for (const char *t : kTables) {
    EXPECT_FALSE(Zero("KXDO", t)) << t;
    EXPECT_TRUE(Zero("KXCO", t)) << t;
  }
  std::string kevBefore;
  for (const char *t : kTables) kevBefore += Bytes("KXDO", t);
  ASSERT_EQ(PORT_AssetsLoad("KXCO"), 1);
  std::string kevAfter;
  for (const char *t : kTables) {
    EXPECT_FALSE(Zero("KXCO", t)) << t;
    kevAfter += Bytes("KXDO", t);
  }
  EXPECT_EQ(kevAfter, kevBefore) << "filling KXCO changed kev's tables";
  // The kit gives the editions different overlay ids.
  EXPECT_NE(kav::qzgame.battleOvlLast, kev::qzgame.battleOvlLast);
}

// The sound driver's and the middleware's tables are the SDK's, one set for
// every edition: the fill copies them out of the image's two programs.
TEST(Copies, TheSoundDriversTablesComeFromTheImage) {
  RomsOfTheKit();
  ASSERT_EQ(PORT_AssetsLoad("KXDO"), 1);
  const romfix::SndTables t = romfix::SndSyntheticTables();
  EXPECT_EQ(std::memcmp(SNDi_DecibelSquareTable, t.decibelSquare.data(), sizeof SNDi_DecibelSquareTable), 0);
  EXPECT_EQ(std::memcmp(SNDi_VolumeTable, t.volume.data(), sizeof SNDi_VolumeTable), 0);
  EXPECT_EQ(std::memcmp(SNDi_SinTable, t.sine.data(), sizeof SNDi_SinTable), 0);
  EXPECT_EQ(std::memcmp(SNDi_AttackTable, t.attack.data(), sizeof SNDi_AttackTable), 0);
  EXPECT_EQ(std::memcmp(SNDi_ChannelAllocOrder, t.allocOrder.data(), sizeof SNDi_ChannelAllocOrder), 0);
  EXPECT_EQ(SNDi_RandomSeed, t.randomSeed);
  EXPECT_EQ(std::memcmp(SNDi_DecibelTable, t.decibel.data(), sizeof SNDi_DecibelTable), 0);
  EXPECT_EQ(std::memcmp(SNDi_AdpcmStepTable, t.adpcmStep.data(), sizeof SNDi_AdpcmStepTable), 0);
  EXPECT_EQ(std::memcmp(SNDi_AdpcmIndexTable, t.adpcmIndex.data(), sizeof SNDi_AdpcmIndexTable), 0);
  for (const u8 *p : {(const u8 *)SNDi_DecibelSquareTable, (const u8 *)&SNDi_RandomSeed, (const u8 *)SNDi_DecibelTable,
                      (const u8 *)SNDi_AdpcmStepTable, (const u8 *)SNDi_AdpcmIndexTable})
    EXPECT_TRUE(p >= __qz_machdata_start && p < __qz_machdata_end);
}

// The world services' profile names the edition: 23 in the first copy, 22
// in the second.
TEST(Copies, EachProfileCarriesItsEditionsVersion) {
  alignas(8) u8 info[32] = {}, a[100], b[100];
  kav::XvwProfile_Fill((kav::XvwProfile *)a, (const kav::PlayerInfo *)info);
  kev::XvwProfile_Fill((kev::XvwProfile *)b, (const kev::PlayerInfo *)info);
  EXPECT_EQ(a[0], 23);
  EXPECT_EQ(b[0], 22);
  EXPECT_EQ(std::memcmp(a + 1, b + 1, 99), 0);
}

TEST(Copies, EveryTableLiesInTheDenseMachineData) {
  for (const char *code : {"KXCO", "KXDO"}) {
    for (const char *t : kTables) {
      u32 size = 0;
      u8 *p = (u8 *)PORT_AssetTestFind(code, t, &size);
      ASSERT_NE(p, nullptr) << code << " " << t;
      EXPECT_TRUE(p >= __qz_machdata_start && p + size <= __qz_machdata_end) << code << " " << t;
    }
  }
  u32 a = 0, b = 0;
  EXPECT_NE(PORT_AssetTestFind("KXCO", "main_VARC_PATH_LIST", &a), PORT_AssetTestFind("KXDO", "main_VARC_PATH_LIST", &b));
  EXPECT_EQ(a, 2464u);
  EXPECT_EQ(b, 2464u);
}

TEST(Copies, EachRowCodeEditionAndLabelIsItsOwn) {
  const qzgame *const *built = PORT_BuiltGames();
  EXPECT_EQ(built[2], &kav::qzgame);
  EXPECT_EQ(built[3], &kev::qzgame);
  EXPECT_STREQ(kav::qzgame.code, "KXCO");
  EXPECT_STREQ(kev::qzgame.code, "KXDO");
  EXPECT_NE(kav::qzgame.entry, kev::qzgame.entry);
  EXPECT_NE(kav::qzgame.sndHeap, kev::qzgame.sndHeap);
  EXPECT_EQ(kav::qzgame.sndHeapSize, 1286144u);
  EXPECT_EQ(*kav::qzgame.ovlCount, 344u);
  EXPECT_EQ(kav::qzgame.battleOvl, 167u);
  EXPECT_EQ(kav::qzgame.battleOvlFirst, 148u);
  EXPECT_EQ(kav::qzgame.frameHook, nullptr);
  EXPECT_EQ(kav::PortGame_Edition(), 23u);
  EXPECT_EQ(kev::PortGame_Edition(), 22u);
  EXPECT_STREQ(kav::PortGame_Label(), "KAV");
  EXPECT_STREQ(kev::PortGame_Label(), "KXV");
  // A new trainer record carries its edition's game version (byte 27).
  alignas(4) u8 a[32], b[32];
  kav::PlayerInfo_Init((kav::PlayerInfo *)a);
  kev::PlayerInfo_Init((kev::PlayerInfo *)b);
  EXPECT_EQ(a[27], 23u);
  EXPECT_EQ(b[27], 22u);
  EXPECT_EQ(a[26], 2u);  // the region
  // A new mail carries its writer's game version (byte 6).
  alignas(4) u8 mailA[56], mailB[56];
  kav::ResetMailData((kav::MailData *)mailA);
  kev::ResetMailData((kev::MailData *)mailB);
  EXPECT_EQ(mailA[6], 23u);
  EXPECT_EQ(mailB[6], 22u);
  // A visitor is told this world's edition.
  EXPECT_EQ(kav::getGameOrigin(nullptr), 23u);
  EXPECT_EQ(kev::getGameOrigin(nullptr), 22u);
  // The place-name banner picks its files by this check.
  EXPECT_EQ(kav::isGameVerLunvane2(), 0);
  EXPECT_EQ(kev::isGameVerLunvane2(), 1);
  // A downloaded tournament of one edition's kind only suits that edition.
  for (u32 kind : {0u, 1u, 2u, 3u}) {
    EXPECT_EQ(kav::TDownloadSave_IsKindUsable(kind), kind == 1 || kind == 2) << kind;
    EXPECT_EQ(kev::TDownloadSave_IsKindUsable(kind), kind == 0 || kind == 2) << kind;
  }
  // Lunvane 2 gives zone 157 its own area (with no zone data, every header reads 0).
  EXPECT_EQ(kav::ZoneData_GetAreaID(157), 0u);
  EXPECT_EQ(kev::ZoneData_GetAreaID(157), 250u);
}

} // namespace
