// The trial house's examination work and its commands: the work's life, the
// battle mode, the opponents, the point score and its record slot, the
// delivered examination's state and its save, the received numbers.
#include <cstring>
#include <vector>

#include "m2_test.h"
#include "scrcmd_fix.h"
#include "m2/battle_box.h"
#include "m2/field_script.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/quirrow.h"
#include "m2/record.h"
#include "m2/save_control.h"
#include "m2/scrcmd.h"
#include "m2/script_env.h"
#include "m2/script_vm.h"
#include "m2/script_work.h"
#include "m2/services.h"
#include "m2/traded_save.h"
#include "m2/vm.h"
#include "m2/vsk.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace {

// Runs the trial house's script commands against a real work, game data and save block, and checks
// what they leave there. A command writes its results into script variables, which the tests
// preset and read back through Var. Init makes the work that most commands need; the battle mode
// and totals set on it then decide the points, the rank and the save slot. Examinations are built
// in memory, stored in the save's extra block and loaded back into the work's delivery state.
constexpr u16 kVar = 0x8000;
constexpr u16 kVar2 = 0x8001;

// The work hangs on a pointer slot in the game data, so Work reads it afresh and gives null before
// Init and after a delete. TearDown deletes through the same slot, which also covers the test that
// has already deleted its work.
class TrialHouseWork : public m2test::ScriptCommandTest {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    QJL_HeapCreateChild(1, GAMESYS_EVENT_HEAP, GAMESYS_EVENT_HEAP_SIZE);
    QJL_HeapCreateChild(1, QUIRROW_HEAP, 0x8000);
    StartScriptRun();
  }
  void TearDown() override {
    QuirrowWorkDelete(&sys_, GetQuirrowWkPPtr(gd_));
    EndScriptRun();
    M2Test::TearDown();
  }
  u16 &Var(u16 id = kVar) { return *ScriptWork_GetLocalWork(work_, id); }
  QuirrowWk *Work() { return (QuirrowWk *)*GetQuirrowWkPPtr(gd_); }
  QuirrowWk *Init() {
    Run(Scrcmd_Quirrow_QuirrowWorkInit, {});
    return Work();
  }
  u8 *Save() { return (u8 *)QuirrowSave_Get(GameData_GetSaveControl(gd_)); }
  RecordBlock *Records() { return (RecordBlock *)GameData_GetRecords(gd_); }
  // Steps the event without the game's event loop until its callback reports the end, for at most
  // 100 steps, then frees it. The event must not be used afterwards.
  static void Finish(GameEvent *event) {
    for (int i = 0; i < 100; i++)
      if (event->callback(event, &event->seq, event->work)) break;
    GameEvent_Free(event);
  }
  // A delivered examination with a good checksum, stored in extra image 5.
  void Deliver(u16 kind, const char *title) {
    BattleExamination e;
    std::memset(&e, 0, sizeof e);
    for (u32 n = 0; n < EXAMINATION_TRAINERS; n++) e.trainers[n][0] = (u8)(n + 1);
    std::memcpy(e.unread, title, std::strlen(title));
    e.state = EXAMINATION_DELIVERED;
    e.kind = kind;
    // The checksum comes last so that it sees the finished fields. Each trainer's first byte was
    // set to its index plus one, which lets the tests tell by value which trainer was taken.
    e.crc = getCRC16(&e, 1478);
    BattleExamination_Load(gd_, &e, 0);
  }
  void AddMembers(QuirrowWk *w, std::initializer_list<u16> species) {
    for (u16 s : species) {
      PartyVsk *c = VoskParty_NewVsk(s, 50, 1, 0, 0, 0);
      VoskParty_AddVsk(w->team, c);
      QJL_HeapFree(c);
    }
  }
};

TEST_F(TrialHouseWork, TheWorkIsMadeOnceAndFreedWithItsParts) {
  const u32 before = QJL_HeapGetFreeSize(QUIRROW_HEAP);
  QuirrowWk *w = Init();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->heapId, QUIRROW_HEAP);
  EXPECT_EQ(w->memberCount, 3u);
  EXPECT_EQ(w->deliveryState, 0u);
  EXPECT_EQ(Init(), w) << "a second init keeps the work";
  Run(Scrcmd_Quirrow_QuirrowWorkDelete, {});
  EXPECT_EQ(Work(), nullptr);
  EXPECT_EQ(QJL_HeapGetFreeSize(QUIRROW_HEAP), before);
  Run(Scrcmd_Quirrow_QuirrowWorkDelete, {});  // nothing to free
  // Without a work the commands that need one do nothing and read 0.
  Run(Scrcmd_Quirrow_QuirrowPrepareParty, {1});
  // The 77 shows that the command really writes 0 to both variables when there is no work, instead
  // of leaving them alone.
  Var() = Var(kVar2) = 77;
  Run(Scrcmd_Quirrow_QuirrowCalcPointsStars, {kVar, kVar2});
  EXPECT_EQ(Var(), 0);
  EXPECT_EQ(Var(kVar2), 0);
  Var() = 77;
  EXPECT_EQ(Run(Scrcmd_Quirrow_QuirrowSaveData, {1}), SCRCMD_CONTINUE);
}

TEST_F(TrialHouseWork, OnlyModeOneIsADoubleBattleOfFour) {
  QuirrowWk *w = Init();
  const struct {
    u16 mode;
    u32 members, isDouble;
  } cases[] = {{1, 4, 1}, {0, 3, 0}, {2, 3, 0}, {0xFFFF, 3, 0}};
  // Mode 1 runs first, so the later cases also prove that the count falls back from four to three
  // and the double flag is cleared.
  for (const auto &c : cases) {
    Run(Scrcmd_Quirrow_QuirrowPrepareParty, {c.mode});
    EXPECT_EQ(w->memberCount, c.members) << c.mode;
    EXPECT_EQ(w->mode, c.isDouble) << c.mode;
  }
}

TEST_F(TrialHouseWork, ThePointsAreWeighedClampedAndRanked) {
  QuirrowWk *w = Init();
  struct Case {
    std::initializer_list<std::pair<u32, u16>> counters;
    u16 points, rank;
  } cases[] = {
      {{{10, 500}}, 0, 0},
      {{{7, 6}, {10, 500}}, 6000, 6},
      {{{7, 3}, {0, 5}}, 2450, 2},
      {{{7, 1}, {10, 499}}, 999, 0},
      {{{7, 20}}, 9999, 6},
      {{{9, 10}}, 0, 0},
  };
  for (const Case &c : cases) {
    // The totals are cleared for each case, since counters left from the case before would change
    // the points.
    std::memset(w->totals, 0, sizeof w->totals);
    for (const auto &[i, v] : c.counters) w->totals[i] = v;
    Var() = Var(kVar2) = 0xBEEF;
    Run(Scrcmd_Quirrow_QuirrowCalcPointsStars, {kVar, kVar2});
    EXPECT_EQ(Var(), c.rank) << c.points;
    EXPECT_EQ(Var(kVar2), c.points);
  }
  // The best points below the cap and the best rank are kept.
  EXPECT_EQ(RecordGetQuirrowPoints(Records()), 6000u);
  EXPECT_EQ(RecordGetQuirrowRank(Records()), 6u);
}

TEST_F(TrialHouseWork, TheScoreFillsTheFacilitySlotWithTheMembers) {
  QuirrowWk *w = Init();
  Run(Scrcmd_Quirrow_QuirrowGetRecordMask, {kVar});
  EXPECT_EQ(Var(), 0);
  Run(Scrcmd_Quirrow_QuirrowPrepareParty, {1});
  AddMembers(w, {4, 7});
  // Two of counter 7 with counter 10 at 0 give 2 * 1000 - 500 = 1500 points.
  w->totals[7] = 2;
  Run(Scrcmd_Quirrow_QuirrowCalcPointsStars, {kVar, kVar2});
  // A slot is 20 bytes: a valid flag, the double flag, the points low byte first, then four bytes
  // for each member beginning with its species. Member 1 is therefore at 4 + 4 = 8, and byte 20 is
  // the valid flag of the delivered slot.
  const u8 *slot = Save();
  EXPECT_EQ(slot[0], 1);
  EXPECT_EQ(slot[1], 1) << "four members";
  EXPECT_EQ(slot[2] | slot[3] << 8, 1500);
  EXPECT_EQ(slot[4] | slot[5] << 8, 4);
  EXPECT_EQ(slot[8] | slot[9] << 8, 7);
  EXPECT_EQ(slot[12] | slot[13] << 8, 0) << "no third member";
  EXPECT_EQ(slot[20], 0) << "the delivered slot is untouched";
  Run(Scrcmd_Quirrow_QuirrowGetRecordMask, {kVar});
  EXPECT_EQ(Var(), 1);
}

TEST_F(TrialHouseWork, ADeliveredExaminationIsTakenScoredAndMarkedUsed) {
  // The examination is stored before Init, and the type is read without an explicit load of the
  // delivery state. The high bit of the kind makes it a double; the later kind 5, without that
  // bit, reads as a single.
  Deliver(0x8000 | 9, "Exam");
  QuirrowWk *w = Init();
  Run(Scrcmd_Quirrow_QuirrowGetExaminationType, {kVar});
  EXPECT_EQ(Var(), QUIRROW_DELIVERY_DOUBLE);

  // Its trainers are the opponents; a number past its five reads the first.
  Run(Scrcmd_Quirrow_QuirrowSetDownloadMode, {1});
  Run(Scrcmd_Quirrow_QuirrowSetTrainer, {2, kVar});
  EXPECT_EQ(w->trainers[0].id & 0xFF, 3u);
  Run(Scrcmd_Quirrow_QuirrowSetTrainer, {9, kVar});
  EXPECT_EQ(w->trainers[0].id & 0xFF, 1u);

  // Its score goes into the delivered slot with the examination's title.
  Run(Scrcmd_Quirrow_QuirrowCalcPointsStars, {kVar, kVar2});
  Run(Scrcmd_Quirrow_QuirrowGetRecordMask, {kVar});
  // Bit 1 stands for the delivered slot; bit 0 stays clear because no facility score was made in
  // this test.
  EXPECT_EQ(Var(), 2);
  EXPECT_EQ(std::memcmp(Save() + QUIRROW_TITLE_AT, "Exam", 4), 0);

  // Saved as used it stays but no longer counts.
  Finish(Quirrow_CreateSaveTask(&sys_, w, 1));
  Quirrow_LoadDeliveryState(&sys_, w);
  EXPECT_EQ(w->deliveryState, 0u);
  SaveControl *save = GameData_GetSaveControl(gd_);
  ASSERT_EQ(SaveControl_OpenExtraBlock(save, SAVE_EXTRA_EXAMINATION, 0), (u32)SAVE_LOAD_OK);
  const BattleExamination *back = (const BattleExamination *)getAddressOfExtraSaveBlk(save, SAVE_EXTRA_EXAMINATION, 0);
  EXPECT_EQ(back->state, EXAMINATION_USED);
  EXPECT_EQ(back->trainers[1][0], 2);
  // The opened block is an intermediate copy, so back is not valid after this call and is fetched
  // again after the next save.
  freeIntermediateSaveExtraBlksAfterLoad(save, SAVE_EXTRA_EXAMINATION);

  // Saved as not used it is cleared.
  Deliver(5, "Again");
  Quirrow_LoadDeliveryState(&sys_, w);
  EXPECT_EQ(w->deliveryState, QUIRROW_DELIVERY_SINGLE);
  Finish(Quirrow_CreateSaveTask(&sys_, w, 0));
  ASSERT_EQ(SaveControl_OpenExtraBlock(save, SAVE_EXTRA_EXAMINATION, 0), (u32)SAVE_LOAD_OK);
  back = (const BattleExamination *)getAddressOfExtraSaveBlk(save, SAVE_EXTRA_EXAMINATION, 0);
  EXPECT_EQ(back->trainers[1][0], 0);
  EXPECT_EQ(back->kind, 0);
  freeIntermediateSaveExtraBlksAfterLoad(save, SAVE_EXTRA_EXAMINATION);
}

TEST_F(TrialHouseWork, AReceivedExaminationIsStoredOnceByItsNumber) {
  QuirrowWk *w = Init();
  // Fills the work's own examination buffer as a reception would and tries to store it. Flipping
  // the lowest bit of the checksum is enough to make it bad.
  auto Receive = [&](u16 kind, bool good) {
    BattleExamination *e = (BattleExamination *)w->examination;
    std::memset(e, 0, sizeof *e);
    e->state = EXAMINATION_DELIVERED;
    e->kind = kind;
    e->crc = (u16)(getCRC16(e, 1478) ^ (good ? 0 : 1));
    return Quirrow_StoreReceivedExamination(&sys_, w);
  };
  EXPECT_EQ(Receive(0, true), QUIRROW_RECV_STORED);
  // Number 0 is not remembered as received, so it can be stored repeatedly, while number 5 is
  // refused the second time.
  EXPECT_EQ(Receive(0, true), QUIRROW_RECV_STORED) << "number 0 again";
  EXPECT_EQ(Receive(5, true), QUIRROW_RECV_STORED);
  EXPECT_EQ(Receive(5, true), QUIRROW_RECV_AGAIN);
  EXPECT_EQ(Receive(6, false), QUIRROW_RECV_NOTHING) << "a bad check value";
  EXPECT_FALSE(Quirrow_IsDeliveryIdReceived(Save(), 6));
  Quirrow_LoadDeliveryState(&sys_, w);
  EXPECT_EQ(w->deliveryState, QUIRROW_DELIVERY_SINGLE) << "number 5 is stored";
}

TEST_F(TrialHouseWork, FacilityOpponentsAreDrawnFromTheirRankRange) {
  QuirrowWk *w = Init();
  const struct {
    u16 index;
    u32 low, count;
  } cases[] = {{0, 50, 20}, {1, 110, 50}, {2, 160, 20}, {3, 240, 30}, {4, 270, 30}, {5, 50, 20}};
  for (const auto &c : cases)
    for (int i = 0; i < 20; i++) {
      Run(Scrcmd_Quirrow_QuirrowSetTrainer, {c.index, kVar});
      const u32 number = w->trainers[0].id - 1;
      EXPECT_GE(number, c.low) << c.index;
      EXPECT_LT(number, c.low + c.count) << c.index;
    }
}

TEST_F(TrialHouseWork, TheRankRecordKeepsTheHigherValidRank) {
  // After 5 is kept, 3 is lower and 7 and 200 are out of range, so none of them replaces it. The
  // later 6 is still valid and higher.
  for (u16 r : {5, 3, 7, 200}) Run(Scrcmd_Quirrow_QuirrowSetBattleTestRank, {r});
  Run(Scrcmd_Quirrow_QuirrowGetBattleTestRank, {kVar});
  EXPECT_EQ(Var(), 5);
  Run(Scrcmd_Quirrow_QuirrowSetBattleTestRank, {6});
  Run(Scrcmd_Quirrow_QuirrowGetBattleTestRank, {kVar});
  EXPECT_EQ(Var(), 6);
}

TEST_F(TrialHouseWork, ReceivedNumbersAreMarkedOnlyInsideTheirRange) {
  u8 *save = Save();
  EXPECT_FALSE(Quirrow_IsDeliveryIdReceived(save, 5));
  Quirrow_MarkDeliveryIdReceived(save, 5);
  Quirrow_MarkDeliveryIdReceived(save, 127);
  EXPECT_TRUE(Quirrow_IsDeliveryIdReceived(save, 5));
  EXPECT_TRUE(Quirrow_IsDeliveryIdReceived(save, 127));
  EXPECT_FALSE(Quirrow_IsDeliveryIdReceived(save, 4));
  // The received numbers form a bit field of 16 bytes, lowest bit first: 5 is bit 5 of byte 0, or
  // 0x20, and 127 is bit 7 of byte 15, or 0x80.
  EXPECT_EQ(save[QUIRROW_RECEIVED_AT], 0x20);
  EXPECT_EQ(save[QUIRROW_RECEIVED_AT + 15], 0x80);
  const std::vector<u8> before(save, save + QUIRROW_SAVE_SIZE);
  // Number 128 would need a seventeenth byte. It reads as received, and marking it must leave the
  // whole save block as it was.
  EXPECT_TRUE(Quirrow_IsDeliveryIdReceived(save, 128));
  Quirrow_MarkDeliveryIdReceived(save, 128);
  EXPECT_EQ(std::vector<u8>(save, save + QUIRROW_SAVE_SIZE), before);
}

}  // namespace
