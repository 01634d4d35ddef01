// The battle box, the battle examination in extra image 5 and the match
// record block, over the real save control and game data.
#include <cstring>

#include "m2_test.h"
#include "os/os_system.h"
#include "m2/battle_box.h"
#include "m2/game_data.h"
#include "m2/ovl.h"
#include "m2/random.h"
#include "m2/rtc_cache.h"
#include "m2/save_control.h"
#include "m2/vsk.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace {

// Each test gets its own save control. box_ points into the save's block 49, so it is good only
// until SaveControl_Free.
class BattleBox : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    QJL_OvlManagerInit(0, 20, 4, 4);
    mainBackupSystemInit(0, nullptr, nullptr);
    save_ = SaveControl_Create(0);
    box_ = getBattleBox(save_);
    BattleBoxSave_Init(box_);
  }
  void TearDown() override {
    SaveControl_Free();
    M2Test::TearDown();
  }
  // Makes a level 10 creature and puts its boxed form into a slot of box 0, the box the tests
  // fill.
  void Store(u32 slot, u16 species) {
    PartyVsk c;
    VoskParty_CreateVsk(&c, species, 10, 1, 0, 0x200 + slot);
    copyVskIntoBattleBox(box_, 0, slot, VoskParty_ToBoxVsk(&c));
  }
  static u32 Species(BoxVsk *c) { return QVL_VskGetParam(c, 5, nullptr); }
  // A delivered examination with a good checksum.
  static BattleExamination Exam(u16 kind) {
    BattleExamination e;
    std::memset(&e, 0, sizeof e);
    for (u32 n = 0; n < EXAMINATION_TRAINERS; n++) e.trainers[n][0] = (u8)(n + 1);
    e.state = EXAMINATION_DELIVERED;
    e.kind = kind;
    // The checksum covers the leading 1478 bytes, so it is taken after the trainers, state and
    // kind are filled in; the memset gives the untouched bytes a fixed value.
    e.crc = getCRC16(&e, 1478);
    return e;
  }
  SaveControl *save_;
  BattleBoxSave *box_;
};

TEST_F(BattleBox, TheLineUpIsTheLeadingRunOfCreatures) {
  EXPECT_EQ(BattleBoxSave_GetSize(), 860u);
  EXPECT_EQ((u8 *)box_, (u8 *)SaveControl_GetBlockPtr(save_, 49));
  EXPECT_FALSE(BattleBoxSave_HasVsk(box_));
  const u16 name[] = {'B', 'a', 't', 't', 'l', 'e', ' ', 'B', 'o', 'x', 0xFFFF};
  EXPECT_EQ(std::memcmp(box_->name, name, sizeof name), 0);
  // The caller owns the party and frees it, even when it is empty.
  VoskParty *party = convertBoxedVoskSetToParty(box_, 0);
  EXPECT_EQ(VoskParty_GetVskCount(party), 0u);
  QJL_HeapFree(party);

  Store(0, 1);
  Store(1, 2);
  Store(3, 3);
  EXPECT_TRUE(BattleBoxSave_HasVsk(box_));
  // Slots 0, 1 and 3 are filled. The line-up ends at the empty slot 2, so the party gets two
  // creatures and the one in slot 3 stays behind.
  party = convertBoxedVoskSetToParty(box_, 0);
  ASSERT_EQ(VoskParty_GetVskCount(party), 2u);
  EXPECT_EQ(VoskParty_GetParam(VoskParty_GetVsk(party, 1), 5, nullptr), 2u);
  EXPECT_EQ(VoskParty_GetParam(VoskParty_GetVsk(party, 1), 158, nullptr), 10u);

  // Four back into the box: slots 4 and 5 empty, slot 3's creature gone.
  VoskParty_AddVsk(party, VoskParty_GetVsk(party, 0));
  // The party is now species 1, 2, 1, 2. Copying it back overwrites species 3 in slot 3 and must
  // clear the 29 stored in slot 4.
  VoskParty_AddVsk(party, VoskParty_GetVsk(party, 1));
  Store(4, 29);
  copySelectedVskToBattleBlk(box_, party);
  EXPECT_EQ(Species(getBoxSlotAddress(box_, 0, 3)), 2u);
  EXPECT_EQ(Species(getBoxSlotAddress(box_, 0, 4)), 0u);
  EXPECT_EQ(Species(getBoxSlotAddress(box_, 0, 5)), 0u);
  EXPECT_EQ(getBoxSlotAddress(box_, 1, 0), nullptr);
  EXPECT_EQ(getBoxSlotAddress(box_, 0, 6), nullptr);
  QJL_HeapFree(party);

  BattleBoxSave_SetFlags(box_, BATTLE_BOX_LIVE_LOCK);
  // The check is true when any flag of the mask is set, not only when all are.
  EXPECT_TRUE(BattleBoxSave_CheckFlags(box_, BATTLE_BOX_LIVE_LOCK | BATTLE_BOX_ONLINE_LOCK));
  EXPECT_FALSE(BattleBoxSave_CheckFlags(box_, BATTLE_BOX_ONLINE_LOCK));
  BattleBoxSave_ClearFlags(box_, BATTLE_BOX_LIVE_LOCK);
  EXPECT_EQ(box_->lock, 0);
}

TEST_F(BattleBox, AnExaminationIsValidOnlyWithItsChecksumAndMark) {
  // The top bit of the kind marks an examination that is not single; the rest is its number, here
  // 77.
  BattleExamination e = Exam(0x8000 | 77);
  EXPECT_TRUE(BattleExamination_IsValid(&e));
  EXPECT_FALSE(BattleExamination_IsSingle(&e));
  EXPECT_EQ(BattleExamination_GetNumber(&e), 77u);
  EXPECT_EQ(((u8 *)BattleExamination_GetTrainer(&e, 4))[0], 5);
  // An index past the last trainer gives the examination's own start, not null.
  EXPECT_EQ(BattleExamination_GetTrainer(&e, 5), (void *)&e);
  BattleExamination_SetUsed(&e);
  EXPECT_EQ(e.state, EXAMINATION_USED);
  // The checksum is taken again along with the new state, so it is the state that makes the
  // examination invalid from here on.
  EXPECT_EQ(e.crc, getCRC16(&e, 1478));
  EXPECT_FALSE(BattleExamination_IsValid(&e));

  BattleExamination bad = Exam(3);
  EXPECT_TRUE(BattleExamination_IsSingle(&bad));
  bad.trainers[2][100] ^= 1;
  EXPECT_FALSE(BattleExamination_IsValid(&bad));
  BattleExamination_SetUsed(&bad);
  EXPECT_EQ(bad.state, EXAMINATION_DELIVERED);
}

TEST_F(BattleBox, ADeliveredExaminationIsSavedIntoItsExtraImage) {
  GameData *gd = GameData_Create(0);
  const BattleExamination e = Exam(12);
  BattleExamination_Load(gd, &e, 0);
  GameData_Free(gd);
  // The control is built anew so that the examination has to come back from the save. box_ is
  // stale from here on, and TearDown frees the new control.
  SaveControl_Free();
  save_ = SaveControl_Create(0);
  ASSERT_EQ(SaveControl_OpenExtraBlock(save_, SAVE_EXTRA_EXAMINATION, 0), (u32)SAVE_LOAD_OK);
  const BattleExamination *back = (const BattleExamination *)getAddressOfExtraSaveBlk(save_, SAVE_EXTRA_EXAMINATION, 0);
  EXPECT_TRUE(BattleExamination_IsValid(back));
  EXPECT_EQ(BattleExamination_GetNumber(back), 12u);
  freeIntermediateSaveExtraBlksAfterLoad(save_, SAVE_EXTRA_EXAMINATION);
}

TEST_F(BattleBox, AMatchTimesOutAfterAnHour) {
  RecordSave *r = SaveControl_GetRecordSave(save_);
  EXPECT_EQ((void *)r, SaveControl_GetBlockPtr(save_, 59));
  EXPECT_EQ(getRecordBlkAddress(save_), r);
  // A filler other than 0 shows that RecordSave_Init itself sets the fields checked below.
  std::memset(r, 0xEE, sizeof *r);
  RecordSave_Init(r);
  EXPECT_TRUE(RecordSave_IsMacAddressSame(r));
  EXPECT_FALSE(RecordSave_IsMatchInProgress(r));
  EXPECT_EQ(((u8 *)RecordSave_GetRndMatchData(r))[65], 0);
  EXPECT_EQ(RecordSave_GetRndMatch(r), RecordSave_GetRndMatchData(r));
  EXPECT_EQ((u8 *)RecordSave_GetLiveMatch(r), (u8 *)r);
  RecordSave_SetMatchInProgress(r);
  EXPECT_TRUE(RecordSave_IsMatchInProgress(r));
  const s64 now = RTC_ConvertSecondsCached() - OS_GetOwnerRtcOffset();
  EXPECT_EQ(s64{r->seconds}, now);  // a copy: the field is packed
  // Exactly 3600 seconds is still in time; the match times out at 3601.
  r->seconds = now - 3600;
  EXPECT_FALSE(RecordSave_IsMatchTimedOut(r));
  r->seconds = now - 3601;
  EXPECT_TRUE(RecordSave_IsMatchTimedOut(r));
  // A timeout needs a match in progress: with the mark cleared, the same old start time no longer
  // counts.
  RecordSave_ClearMatchInProgress(r);
  EXPECT_FALSE(RecordSave_IsMatchTimedOut(r));
  r->macAddress[5] ^= 1;
  EXPECT_FALSE(RecordSave_IsMacAddressSame(r));
  RecordSave_SetMatchResultPending(r, 1);
  EXPECT_TRUE(RecordSave_IsMatchResultPending(r));
}

} // namespace
