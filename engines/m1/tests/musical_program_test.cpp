// The musical show's programme: kind points with their bonus, the computer
// performers drawn by the player's stored points, every performer's points
// from the props worn, performers put on stage, and the dressing-room and
// stage processes run through the process manager.
#include <set>

#include "creature_test.h"
#include "m1/musical_program.h"
#include "m1/musical_save.h"
#include "m1/ovl.h"
#include "m1/proc.h"
#include "m1/std.h"

using namespace QZ_NS;

namespace m1_musical_program_test {
namespace {

// Builds a show's program from the kit's bytes and checks the numbers derived from them. The
// program reads its system data through a pointer, so tests shape a case by changing bytes_ or
// system_. Performers are put on a MusicalStageParam, given props and scored by
// MusicalProgram_CalcPoints, which spreads the kind points over the props on stage. The last tests
// hand the dressing room and the stage to a process manager and compare heap counts before and
// after to find anything left behind.
constexpr HeapID kHeap = 0;

class MusicalProgramTest : public m1test::GameDataTest {
 protected:
  void SetUp() override {
    GameDataTest::SetUp();
    bytes_ = m1kit::KitMusicalProgram();
    system_.data = bytes_.data();
    system_.dataSize = (u32)bytes_.size();
    QJL_RandomUpdateMT(7);
  }
  u8 *Entry(u32 e) { return &bytes_[12 + e * 44]; }
  std::vector<u8> bytes_;
  MusicalProgramData system_{};
};

TEST_F(MusicalProgramTest, TheBonusPoolAddsUnitsOfFivePointsThatWrapAtAByte) {
  // Only whole units of five are given out: a pool of 7 yields one unit and drops 2, a pool of 4
  // yields none. The test leaves open which kind gets a unit, checking just the sum and that each
  // kind is 10 plus a multiple of five.
  struct {
    u8 pool;
    u32 added;
  } const pools[] = {{0, 0}, {4, 0}, {5, 5}, {7, 5}, {15, 15}, {100, 100}};
  for (auto c : pools) {
    // Bytes 1 to 4 are the points of kinds 0 to 3, and byte 5 is the bonus pool.
    bytes_[1] = bytes_[2] = bytes_[3] = bytes_[4] = 10;
    bytes_[5] = c.pool;
    MusicalProgram *p = MusicalProgram_Create(kHeap, &system_, 0);
    u32 sum = 0;
    for (u32 k = 0; k < 4; k++) {
      EXPECT_EQ((MusicalProgram_GetKindPoints(p, k) - 10) % 5, 0u);
      EXPECT_EQ(MusicalProgram_GetPropPoints(p, k), 0u);
      sum += MusicalProgram_GetKindPoints(p, k);
    }
    EXPECT_EQ(sum, 40 + c.added) << "pool " << (int)c.pool;
    MusicalProgram_Free(p);
  }
  // The single unit lands on one kind, where 252 + 5 = 257 wraps to 1, so the sum is 757 and not
  // 1013.
  bytes_[1] = bytes_[2] = bytes_[3] = bytes_[4] = 252;
  bytes_[5] = 5;
  MusicalProgram *p = MusicalProgram_Create(kHeap, &system_, 0);
  u32 sum = 0;
  for (u32 k = 0; k < 4; k++) sum += MusicalProgram_GetKindPoints(p, k);
  EXPECT_EQ(sum, 3u * 252 + 1) << "252 + 5 kept to a byte";
  MusicalProgram_Free(p);
}

TEST_F(MusicalProgramTest, PerformersAreDrawnFromTheEntriesTheStoredPointsAllow) {
  // Stored points open the entries from the start of the table: 199 allows 0 to 3 and 1000 allows
  // 0 to 5. Three different performers are needed, so a smaller allowance is raised to three.
  struct {
    u32 total;
    std::set<u8> pool;
  } const cases[] = {
      {0, {0, 1, 2}},  // only two entries allowed: the first three
      {49, {0, 1, 2}},
      {50, {0, 1, 2}},
      {199, {0, 1, 2, 3}},
      {1000, {0, 1, 2, 3, 4, 5}},
  };
  for (const auto &c : cases) {
    std::set<u8> seen;
    for (int round = 0; round < 12; round++) {
      MusicalProgram *p = MusicalProgram_Create(kHeap, &system_, c.total);
      std::set<u8> chosen(p->npcs, p->npcs + 3);
      EXPECT_EQ(chosen.size(), 3u);
      for (u8 n : chosen) EXPECT_TRUE(c.pool.count(n)) << "entry " << (int)n << " at " << c.total;
      seen.insert(chosen.begin(), chosen.end());
      // Choice 0 is the lowest byte: choices 4, 0, 2 pack to 0x020004.
      EXPECT_EQ(MusicalProgram_PackNpcs(p), (u32)p->npcs[0] | p->npcs[1] << 8 | p->npcs[2] << 16);
      MusicalProgram_Free(p);
    }
    EXPECT_EQ(seen, c.pool) << "every allowed entry is drawn at " << c.total;
  }
}

TEST_F(MusicalProgramTest, TopKindPackingAndTheEntriesBytes) {
  MusicalProgram *p = MusicalProgram_Create(kHeap, &system_, 0);
  EXPECT_EQ(MusicalProgram_GetBaseProgramId(p), m1kit::kKitMusicalBaseId);
  EXPECT_EQ(MusicalProgram_GetPropList(p), 3u);
  MusicalProgram_UnpackPoints(p, 0x051E1E0A);  // 10, 30, 30, 5
  EXPECT_EQ(MusicalProgram_GetTopKind(p), 1u) << "the first of two equal kinds";
  EXPECT_EQ(MusicalProgram_PackPoints(p), 0x051E1E0Au);
  MusicalProgram_UnpackPoints(p, 0);
  EXPECT_EQ(MusicalProgram_GetTopKind(p), 0u);
  MusicalProgram_UnpackNpcs(p, 0x00050403);
  EXPECT_EQ(MusicalProgram_PackNpcs(p), 0x050403u);
  EXPECT_EQ(MusicalProgram_GetNpcTrainerClass(p, 2), 15u);
  EXPECT_EQ(MusicalProgram_GetNpcNameMsg(p, 0), 23u);
  MusicalProgram_UnpackNpcs(p, 0x090909);  // a peer's damaged choice reads entry 0
  EXPECT_EQ(MusicalProgram_GetNpcTrainerClass(p, 1), 10u);
  // The size is looked at when an entry is read, so shrinking it after creation takes effect; 12
  // bytes end just before entry 0.
  system_.dataSize = 12;  // entries cut off: they read 0
  EXPECT_EQ(MusicalProgram_GetNpcNameMsg(p, 1), 0u);
  MusicalProgram_Free(p);
}

TEST_F(MusicalProgramTest, AKindsPointsAreSharedAmongItsWearersOnStage) {
  MusicalProgram *p = MusicalProgram_Create(kHeap, &system_, 0);
  MusicalStageParam *stage = MusicalStageParam_Create(kHeap, nullptr);
  for (u32 pos = 0; pos < 4; pos++) MusicalStageParam_CreateNpcVosk(stage, pos, 1, 0, 0, 0, kHeap);
  // Every prop is of kind 0 until the prop table is read: 3 props on stage.
  MusicalStageParam_SetEquip(stage, 0, 0, 4, 0, 0);
  MusicalStageParam_SetEquip(stage, 0, 8, 9, 0, 1);
  MusicalStageParam_SetEquip(stage, 2, 3, 1, 0, 0);
  MusicalStageParam_SetEquip(stage, 3, 9, 1, 0, 0);  // past the nine entries: dropped
  // Three props share 31 points, which gives 10 each and loses the remainder. Performer 0 wears
  // two and gets 20, performer 2 wears one and gets 10. Were the dropped prop counted, each would
  // be worth 31 / 4 = 7.
  MusicalProgram_UnpackPoints(p, 0x0000001F);           // kind 0: 31
  MusicalProgram_CalcPoints(kHeap, p, stage);
  EXPECT_EQ(MusicalProgram_GetPropPoints(p, 0), 10u);
  for (u32 k = 1; k < 4; k++) EXPECT_EQ(MusicalProgram_GetPropPoints(p, k), 0u) << "no prop of kind " << k;
  EXPECT_EQ(stage->performers[0]->kindPoints[0], 20u);
  EXPECT_EQ(stage->performers[0]->totalPoints, 20u);
  EXPECT_EQ(stage->performers[2]->totalPoints, 10u);
  EXPECT_EQ(stage->performers[1]->totalPoints, 0u) << "no props";
  EXPECT_EQ(stage->performers[3]->totalPoints, 0u);
  MusicalStageParam_Free(stage);

  // One wearer takes the kind's points whole; 9 props at 255 / 1 keep to a byte.
  stage = MusicalStageParam_Create(kHeap, nullptr);
  // Only position 1 is filled, so the points are also worked out over a stage with empty
  // positions.
  MusicalStageParam_CreateNpcVosk(stage, 1, 1, 0, 0, 0, kHeap);
  MusicalStageParam_SetEquip(stage, 1, 5, 7, 0, 0);
  MusicalProgram_UnpackPoints(p, 0xFF);
  MusicalProgram_CalcPoints(kHeap, p, stage);
  EXPECT_EQ(stage->performers[1]->totalPoints, 255u);
  MusicalStageParam_Free(stage);
  MusicalProgram_Free(p);
}

TEST_F(MusicalProgramTest, AComputerPerformerWearsItsEntrysPropsAndIsFreedWithTheStage) {
  MusicalProgram *p = MusicalProgram_Create(kHeap, &system_, 1000);
  MusicalProgram_UnpackNpcs(p, 0x000004);
  const u16 before = QJL_HeapGetAllocationCount(kHeap);
  MusicalStageParam *stage = MusicalStageParam_Create(kHeap, nullptr);
  // This performer lives on the test's stack; the stage only borrows it, so freeing the stage must
  // leave it alone.
  MusicalPerformer player{};
  MusicalStageParam_SetPlayerVosk(stage, 0, &player);
  MusicalProgram_PutNpcOnStage(p, stage, 2, 0, kHeap);
  MusicalPerformer *v = stage->performers[2];
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->owner, (u32)MUSICAL_OWNER_NPC);
  EXPECT_EQ(v->species, 504u);
  EXPECT_EQ(v->sex, 0u);
  EXPECT_EQ(v->personality, 0x0004180Eu) << "bytes +2..+5 of the entry";
  EXPECT_EQ(v->value, 104u);
  for (u32 s = 0; s < MUSICAL_PERFORMER_EQUIPS; s++) {
    const u16 prop = s == 1 ? 38 : s == 2 ? 39 : (u16)MUSICAL_NO_PROP;
    EXPECT_EQ(v->equips[s].prop, prop) << "entry " << s;
  }
  EXPECT_EQ(v->equips[2].position, 1u);
  EXPECT_EQ(player.owner, (u32)MUSICAL_OWNER_PLAYER);
  MusicalStageParam_Free(stage);  // the computer performer and the parameter only
  EXPECT_EQ(QJL_HeapGetAllocationCount(kHeap), before);
  MusicalProgram_Free(p);
}

// Frames of the process manager until the queued process ends.
int RunProc(const PROC_FUNCTIONS *funcs, void *param) {
  // Returns the number of updates that still had work. The limit of 100 stops the loop for a
  // process that never ends, so callers expect a result below it.
  QJL_ProcMgr *mgr = QJL_ProcMgrCreate(kHeap);
  QJL_ProcMgrQueueProc(mgr, -1, funcs, param);
  int frames = 0;
  while (QJL_ProcMgrUpdateCore(mgr) && frames < 100) frames++;
  QJL_ProcMgrFree(mgr);
  return frames;
}

TEST_F(MusicalProgramTest, TheDressingRoomRunsAsAProcessOnItsOwnHeap) {
  MusicalPerformer player{};
  MusicalDressUpParam *dress = MusicalDressUpParam_Create(kHeap, &player, save_);
  EXPECT_EQ(dress->save, getAddressOfMusicalDataInfo(save_));
  EXPECT_EQ(dress->performer, &player);
  EXPECT_EQ(dress->comm, nullptr);
  // Taken after the parameter is made, which lies on kHeap; heap 1 must be back at this count once
  // the process has ended.
  const u16 before = QJL_HeapGetAllocationCount(1);
  EXPECT_LT(RunProc(&MUSICAL_DRESSUP_PROC_FUNCTIONS, dress), 100);
  EXPECT_EQ(QJL_HeapGetSize(45), 0u) << "the dressing room's heap is gone";
  EXPECT_EQ(QJL_HeapGetAllocationCount(1), before);
  MusicalDressUpParam_Free(dress);
}

// The stage started without a parameter, on the boot's heaps alone.
class MusicalStageAlone : public m1test::M1Test {
 protected:
  // Sets up just the heaps, the table area and the overlay manager, with no game data or save
  // behind them.
  void SetUp() override {
    M1Test::SetUp();
    Heaps();
    initTableArea(0);
    QJL_OvlManagerInit(0, 16, 4, 4);
  }
};

TEST_F(MusicalStageAlone, SeatsItsSampleLineUpAndFreesItAll) {
  const u16 before = QJL_HeapGetAllocationCount(1);
  // With a null parameter the stage has to provide its performers itself and also free them, which
  // the count on heap 1 and the two heaps below confirm.
  EXPECT_LT(RunProc(&MUSICAL_STAGE_PROC_FUNCTIONS, nullptr), 100);
  EXPECT_EQ(QJL_HeapGetAllocationCount(1), before);
  EXPECT_EQ(QJL_HeapGetSize(46), 0u);
  EXPECT_EQ(QJL_HeapGetSize(44), 0u);
}

} // namespace
} // namespace m1_musical_program_test
