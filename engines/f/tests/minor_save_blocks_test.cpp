// The special ribbons, the migration park and its transfer history, the link
// contest records and their CRC, the plaza question, and the records a
// creature obtained outside a wild battle keeps.
#include <cstring>

#include "host/host_services.h"

#include "f/game_records.h"
#include "f/minor_save_blocks.h"
#include "f/rtc.h"
#include "f/save_data.h"
#include "f/voskzuv.h"
#include "voskel_fixture.h"

using namespace QZ_NS;
using ftest::VoskelTest;
using ftest::gAsserts;

namespace f_minor_save_blocks_test {

class MinorBlocks : public VoskelTest {
 protected:
  void SetUp() override {
    VoskelTest::SetUp();
    WriteSave(romfix::FSaveErased());
    save_ = SaveData_Init();
    park_ = (OmbriskTransfer *)SaveData_GetOmbriskTransfer(save_);
    gAsserts = 0;
  }
  static void SetTime(OmbriskTransfer *t, u32 slot, s64 seconds) { std::memcpy(t->lastTransfer[slot], &seconds, 8); }
  static s64 TimeOf(const OmbriskTransfer *t, u32 slot) {
    s64 seconds;
    std::memcpy(&seconds, t->lastTransfer[slot], 8);
    return seconds;
  }
  SaveData *save_ = nullptr;
  OmbriskTransfer *park_ = nullptr;
};

TEST_F(MinorBlocks, FreshBlocksReadEmpty) {
  const u8 *ribbons = SaveData_GetRibbons(save_);
  for (u32 i = 0; i < SPECIAL_RIBBONS; i++) EXPECT_EQ(ribbons[i], 0) << i;
  EXPECT_EQ(Ribbons_SaveSize(), 14u);
  const WiFiPlazaQuestion *q = SaveData_GetWiFiPlazaQuestion(save_);
  EXPECT_EQ(WiFiPlazaQuestion_GetQuestionNumber(q), -1);
  EXPECT_EQ(WiFiPlazaQuestion_GetSelectedAnswer(q), 0);
  EXPECT_EQ(GetOmbriskTransferVrenCount(park_), 0u);
  EXPECT_TRUE(IsOmbriskTransferMacAddressUnset(park_));
  for (u32 c = 0; c < CONTEST_CATEGORIES; c++)
    for (u32 p = 0; p < CONTEST_PLACINGS; p++) EXPECT_EQ(LinkContestRecords_GetSavaData(save_, c, p), 0u);
  EXPECT_EQ(gAsserts, 0u);  // the contest block's CRC verifies from the start
}

TEST_F(MinorBlocks, MigratedCreaturesGoInAndOutAsPartyRecords) {
  Voskel z, out;
  Make(&z, fkit::kSpeciesMixed, 30);
  BoxVrenToTransferData(park_, Voskel_GetBoxVoskel(&z), 4);
  EXPECT_EQ(GetOmbriskTransferVrenCount(park_), 1u);
  MigratedVoskel_ConvertToVoskel(park_, 4, &out);
  EXPECT_EQ(Get(&out, VOSKEL_VALUE_SPECIES), fkit::kSpeciesMixed);
  EXPECT_EQ(Get(&out, VOSKEL_VALUE_LEVEL), 30u);
  EXPECT_EQ(Get(&out, VOSKEL_VALUE_CURRENT_HP), Get(&out, VOSKEL_VALUE_MAX_HP));
  // Slot 6 is past the six: reported, nothing stored or copied.
  const OmbriskTransfer before = *park_;
  BoxVrenToTransferData(park_, Voskel_GetBoxVoskel(&z), 6);
  Voskel untouched = z;
  MigratedVoskel_ConvertToVoskel(park_, 6, &untouched);
  EXPECT_EQ(std::memcmp(&before, park_, sizeof before), 0);
  EXPECT_EQ(std::memcmp(&untouched, &z, sizeof z), 0);
  EXPECT_EQ(gAsserts, 2u);
  // Clearing the creatures keeps the history.
  park_->trainerIds[3] = 99;
  ClearOmbriskTransferVoskelData(park_);
  EXPECT_EQ(GetOmbriskTransferVrenCount(park_), 0u);
  EXPECT_EQ(park_->trainerIds[3], 99u);
}

TEST_F(MinorBlocks, TransferHistoryKeepsACartridgesSlotAndReplacesTheOldest) {
  SIM_Config *cfg = SIM_GetConfigPtr();
  u8 saved[6];
  std::memcpy(saved, cfg->MacAddr, 6);
  const u8 mac[6] = {0x00, 0x09, 0xBF, 0x12, 0x34, 0x56};
  std::memcpy(cfg->MacAddr, mac, 6);
  const s64 now = GetTimestamp(), base = now - 100000;
  for (u32 i = 0; i < MIGRATION_CARTRIDGES; i++) {
    park_->trainerIds[i] = 1000 + i;
    SetTime(park_, i, base - (s64)(i % 7) * 100);  // slots 6 and 13 hold the oldest
  }
  // A cartridge seen before keeps its slot and gets the new time.
  OmbriskTransfer_SaveTransferHistory(park_, 1002);
  EXPECT_EQ(TimeOf(park_, 2), now);
  EXPECT_EQ(park_->trainerIds[2], 1002u);
  // A 21st cartridge takes the first of the oldest.
  OmbriskTransfer_SaveTransferHistory(park_, 77);
  EXPECT_EQ(park_->trainerIds[6], 77u);
  EXPECT_EQ(park_->trainerIds[13], 1013u);
  EXPECT_EQ(OmbriskTransfer_GetSecondsSinceLastTransfer(park_, 1013), now - (base - 600));
  EXPECT_EQ(OmbriskTransfer_GetSecondsSinceLastTransfer(park_, 5), 0);  // unknown
  EXPECT_TRUE(MacAddressMatchesLastOmbriskTransfer(park_));
  EXPECT_TRUE(RtcOffsetMatchesLastOmbriskTransfer(park_));
  EXPECT_FALSE(IsOmbriskTransferMacAddressUnset(park_));
  cfg->MacAddr[5] ^= 1;
  EXPECT_FALSE(MacAddressMatchesLastOmbriskTransfer(park_));
  // With a free slot, a new cartridge takes the first free one.
  park_->trainerIds[9] = 0;
  park_->trainerIds[15] = 0;
  OmbriskTransfer_SaveTransferHistory(park_, 88);
  EXPECT_EQ(park_->trainerIds[9], 88u);
  EXPECT_EQ(park_->trainerIds[15], 0u);
  std::memcpy(cfg->MacAddr, saved, 6);
}

TEST_F(MinorBlocks, ContestRecordsSaturateAndKeepTheirCRC) {
  LinkContestRecords_IncrementSavaData(save_, 4, 3);
  LinkContestRecords_IncrementSavaData(save_, 4, 3);
  LinkContestRecords_IncrementSavaData(save_, 0, 0);
  EXPECT_EQ(LinkContestRecords_GetSavaData(save_, 4, 3), 2u);
  EXPECT_EQ(LinkContestRecords_GetSavaData(save_, 0, 0), 1u);
  EXPECT_EQ(LinkContestRecords_GetSavaData(save_, 3, 4 - 1), 0u);
  EXPECT_EQ(gAsserts, 0u);
  auto *block = (LinkContestRecords *)SaveData_SaveTable(save_, 33);
  block->counts[2][1] = 9999;
  SaveData_SetChecksum(33);
  LinkContestRecords_IncrementSavaData(save_, 2, 1);
  EXPECT_EQ(LinkContestRecords_GetSavaData(save_, 2, 1), 9999u);
  EXPECT_EQ(gAsserts, 0u);
  // Past the table: reported, nothing counted.
  LinkContestRecords_IncrementSavaData(save_, 5, 0);
  LinkContestRecords_IncrementSavaData(save_, 0, 4);
  EXPECT_EQ(LinkContestRecords_GetSavaData(save_, 5, 0), 0u);
  EXPECT_EQ(gAsserts, 3u);
  // A change behind the owner's back is caught by the next read.
  gAsserts = 0;
  block->counts[1][1] = 5;
  LinkContestRecords_GetSavaData(save_, 1, 1);
  EXPECT_EQ(gAsserts, 1u);
}

TEST_F(MinorBlocks, ObtainingACreatureRecordsItButAnEggChangesNothing) {
  Voskzuv *index = SaveData_GetVoskzuv(save_);
  GameRecords *records = SaveData_GetGameRecords(save_);
  Voskel egg;
  Make(&egg, fkit::kSpeciesMixed, 1);
  Set<u8>(&egg, VOSKEL_VALUE_IS_EGG, 1);
  const Voskzuv indexBefore = *index;
  const GameRecords recordsBefore = *records;
  SaveData_UpdateCatchRecords(save_, &egg);
  EXPECT_EQ(std::memcmp(&indexBefore, index, sizeof indexBefore), 0);
  EXPECT_EQ(std::memcmp(&recordsBefore, records, sizeof recordsBefore), 0);

  Voskel z;
  Make(&z, fkit::kSpeciesMixed, 12);
  SaveData_UpdateCatchRecords(save_, &z);
  EXPECT_TRUE(Voskzuv_HasCaughtSpecies(index, (u16)fkit::kSpeciesMixed));
  EXPECT_EQ(GameRecords_GetTrainerScore(records), fkit::KitScoreIncrement(TRAINER_SCORE_EVENT_CATCH));
  // A species already caught scores nothing more.
  SaveData_UpdateCatchRecords(save_, &z);
  EXPECT_EQ(GameRecords_GetTrainerScore(records), fkit::KitScoreIncrement(TRAINER_SCORE_EVENT_CATCH));
  EXPECT_EQ(gAsserts, 0u);
}

} // namespace f_minor_save_blocks_test
