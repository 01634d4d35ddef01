// The musical show's program: kind points with their bonus, the computer
// performers drawn by the player's points, every performer's points from
// the props worn, performers put on stage, and the stage process's sample
// show.
#include <algorithm>
#include <set>
#include <vector>

#include "m2_test.h"
#include "m2/main.h"
#include "m2/musical_program.h"
#include "m2/ovl.h"
#include "m2/proc.h"
#include "m2/random.h"

using namespace QZ_NS;
using m2test::M2Test;

// Its own scope: the cases of a test program compile in batches.
namespace musical_program_test {
namespace {

// SetUp creates this heap under heap 1, and the allocation count read from it shows what a free
// gives back.
constexpr HeapID kHeap = 3;

// The cases write raw bytes into header_ through Npc and Needs, then create a program that reads
// them through data_. Those bytes have to be in place before the create call, because the points
// and the drawn performers are settled there.
class MusicalProgramTest : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    Heaps();
    QJL_HeapCreateChild(1, kHeap, 0x8000);
    QJL_OvlManagerInit(0, 20, 4, 4);
    initTableArea(kHeap);  // the generator's state
    // A fixed seed makes the bonus split and the performer draws repeat from run to run.
    QJL_RandomUpdateMT(7);
    // Twelve bytes of general data, then six performer entries of 44 bytes, 276 in all. data_
    // keeps a bare pointer into this vector, so a case may change bytes in place but must not
    // resize it.
    header_.assign(12 + 6 * 44, 0);
    data_.definition = header_.data();
    data_.definitionSize = (u32)header_.size();
    // The kit's prop table: prop n of kind n % 4 up to 11, none past it.
    BuildVarcPathTable();
    QJL_ArcSysInit(sVarcPaths, ARC_COUNT);
    UseKitArchive("a/0/4/4");
  }
  // A performer entry of the header.
  u8 *Npc(u32 e) { return &header_[12 + e * 44]; }
  // Each value goes little-endian into bytes 8 and 9 of its entry, so 300 is stored as 0x2C, 0x01.
  // The buffer has room for six values at most.
  void Needs(std::initializer_list<u16> points) {
    u32 e = 0;
    for (u16 p : points) {
      Npc(e)[8] = (u8)p;
      Npc(e)[9] = (u8)(p >> 8);
      e++;
    }
  }
  std::vector<u8> header_;
  MusicalProgramData data_{};
};

// The four kinds start at 10, 20, 30 and 40, which is 100 together. A budget of 17 pays for three
// steps of five and its last 2 are lost, giving 115; a budget of 4 pays for none.
TEST_F(MusicalProgramTest, TheBonusBudgetAddsStepsOfFivePoints) {
  struct {
    u8 budget;
    u32 added;
  } const budgets[] = {{4, 0}, {5, 5}, {15, 15}, {17, 15}, {100, 100}};
  for (auto b : budgets) {
    for (u32 k = 0; k < 4; k++) header_[1 + k] = (u8)(10 * (k + 1));
    header_[5] = b.budget;
    MusicalProgram *p = MusicalProgram_Create(kHeap, &data_, 0);
    u32 sum = 0;
    for (u32 k = 0; k < 4; k++) {
      EXPECT_GE(MusicalProgram_GetKindPoints(p, k), 10 * (k + 1));
      // Which kind receives a step is left open; a whole number of steps per kind and the right
      // sum are enough.
      EXPECT_EQ((MusicalProgram_GetKindPoints(p, k) - 10 * (k + 1)) % 5, 0u);
      sum += MusicalProgram_GetKindPoints(p, k);
    }
    EXPECT_EQ(sum, 100 + b.added) << "budget " << (int)b.budget;
    MusicalProgram_Free(p);
  }
}

// An entry may be drawn when its need is not above the player's total, so 300 at exactly 300 is in
// the pool. When fewer than three entries qualify, the first three serve instead: at 99 only entry
// 0 qualifies, and the pool is still 0, 1 and 2.
TEST_F(MusicalProgramTest, PerformersAreDrawnFromThoseThePlayersPointsAllow) {
  struct {
    std::vector<u16> needs;
    u32 total;
    std::set<u8> pool;
  } const cases[] = {
      {{5, 5, 5, 5, 5, 5}, 0, {0, 1, 2}},
      {{0, 100, 0, 0, 100, 0}, 50, {0, 2, 3, 5}},
      {{0, 100, 100, 100, 100, 100}, 99, {0, 1, 2}},
      {{0, 0, 0, 0, 0, 300}, 300, {0, 1, 2, 3, 4, 5}},
  };
  for (const auto &c : cases) {
    Needs({c.needs[0], c.needs[1], c.needs[2], c.needs[3], c.needs[4], c.needs[5]});
    // Each creation draws afresh, so repeating it tries several draws against the same pool.
    for (int round = 0; round < 8; round++) {
      MusicalProgram *p = MusicalProgram_Create(kHeap, &data_, c.total);
      // A set drops duplicates, so a size of three means three different entries.
      std::set<u8> chosen(p->npcs, p->npcs + 3);
      EXPECT_EQ(chosen.size(), 3u);
      for (u8 n : chosen) EXPECT_TRUE(c.pool.count(n)) << "entry " << (int)n << " at total " << c.total;
      EXPECT_EQ(MusicalProgram_PackNpcs(p) >> 24, 0u);
      MusicalProgram_Free(p);
    }
  }
}

TEST_F(MusicalProgramTest, TheTopKindPackingAndHeaderReads) {
  header_[0] = 3;
  header_[6] = 7;
  MusicalProgram *p = MusicalProgram_Create(kHeap, &data_, 0);
  MusicalProgram_UnpackPoints(p, 0x051E1E0A);  // 10, 30, 30, 5
  EXPECT_EQ(MusicalProgram_GetTopKind(p), 1u) << "the lower of two equal kinds";
  EXPECT_EQ(MusicalProgram_PackPoints(p), 0x051E1E0Au);
  MusicalProgram_UnpackPoints(p, 0);
  EXPECT_EQ(MusicalProgram_GetTopKind(p), 0u);
  // The lowest byte belongs to performer 0, so the three become entries 3, 4 and 5. The top byte
  // is dropped, which is why 0xFF does not come back when packing.
  MusicalProgram_UnpackNpcs(p, 0xFF050403);
  EXPECT_EQ(MusicalProgram_PackNpcs(p), 0x050403u);
  // Performer 2 is now entry 5, so its class and name message are read from bytes 2 and 3 there.
  Npc(5)[2] = 44;
  Npc(5)[3] = 12;
  EXPECT_EQ(MusicalProgram_GetNpcTrainerClass(p, 2), 44);
  EXPECT_EQ(MusicalProgram_GetNpcNameMsg(p, 2), 12);
  MusicalProgram_UnpackNpcs(p, 0x090909);  // a damaged entry reads entry 0
  EXPECT_EQ(MusicalProgram_GetNpcTrainerClass(p, 0), Npc(0)[2]);
  EXPECT_EQ(MusicalProgram_GetBaseProgramId(p), 3);
  EXPECT_EQ(MusicalProgram_GetPropList(p), 7);
  MusicalProgram_Free(p);
}

TEST_F(MusicalProgramTest, PointsShareEachKindAmongItsWearers) {
  MusicalProgram *p = MusicalProgram_Create(kHeap, &data_, 0);
  MusicalProgram_UnpackPoints(p, 0x09071E14);  // 20, 30, 7, 9
  MusicalStageParam *stage = MusicalStageParam_Create(kHeap, nullptr);
  for (u32 pos = 0; pos < 3; pos++) MusicalStageParam_CreateNpcVosk(stage, pos, 1, 0, 0, 0, kHeap);
  const u16 props[3][3] = {{0, 4, 1}, {8, 5, 9}, {45, 46, 255}};
  for (u32 pos = 0; pos < 3; pos++)
    for (u32 s = 0; s < 3; s++) MusicalStageParam_SetEquip(stage, pos, s, props[pos][s], 0, (u8)s);
  // Kind 0 is worn as props 0, 4 and 8, and 20 / 3 gives 6 a prop; kind 1 is worn as 1, 5 and 9,
  // and 30 / 3 gives 10. Performer 0 then has 2 * 6 + 10 = 22 and performer 1 has 6 + 2 * 10 = 26.
  MusicalProgram_CalcPoints(kHeap, p, stage);
  // Kinds 0 and 1 are worn three times each; 2 and 3 by nobody keep their points.
  const u8 units[4] = {6, 10, 7, 9};
  for (u32 k = 0; k < 4; k++) EXPECT_EQ(MusicalProgram_GetPropPoints(p, k), units[k]);
  EXPECT_EQ(stage->performers[0]->kindPoints[0], 12);
  EXPECT_EQ(stage->performers[0]->kindPoints[1], 10);
  EXPECT_EQ(stage->performers[0]->totalPoints, 22);
  EXPECT_EQ(stage->performers[1]->totalPoints, 26);
  EXPECT_EQ(stage->performers[2]->totalPoints, 0) << "props of no kind";
  MusicalStageParam_Free(stage);
  MusicalProgram_Free(p);
}

TEST_F(MusicalProgramTest, AComputerPerformerWearsItsEntrysProps) {
  u8 *e = Npc(4);
  // Bytes 0 and 1 are the species, 0x01F4 = 500. Bytes 2 to 5 read as one little-endian word give
  // the personality 0x02110907, and byte 5 is also the sex. Bytes 6 and 7 are the item timing.
  const u8 entry[12] = {0xF4, 0x01, 7, 9, 0x11, 2, 0x34, 0x12};
  std::copy(entry, entry + 12, e);
  // Eight prop places of four bytes fill the entry up to 44. The value 510 marks a place as empty,
  // and so does the 511 put in place 2 below.
  for (u32 i = 0; i < 8; i++) {
    e[12 + 4 * i] = 510 & 0xFF;
    e[13 + 4 * i] = 510 >> 8;
  }
  const u8 worn[2][3] = {{0, 20, 3}, {3, 5, 8}};  // place, prop, slot
  for (auto w : worn) {
    e[12 + 4 * w[0]] = w[1];
    e[13 + 4 * w[0]] = 0;
    e[14 + 4 * w[0]] = w[2];
  }
  e[12 + 4 * 2] = 511 & 0xFF;
  e[13 + 4 * 2] = 511 >> 8;
  MusicalProgram *p = MusicalProgram_Create(kHeap, &data_, 0);
  MusicalProgram_UnpackNpcs(p, 0x000004);
  MusicalStageParam *stage = MusicalStageParam_Create(kHeap, nullptr);
  MusicalVoskParam player{};
  MusicalStageParam_SetPlayerVosk(stage, 0, &player);
  MusicalProgram_PutNpcOnStage(p, stage, 2, 0, kHeap);
  MusicalVoskParam *v = stage->performers[2];
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->kind, MUSICAL_VOSK_NPC);
  EXPECT_EQ(v->species, 500);
  EXPECT_EQ(v->sex, 2);
  EXPECT_EQ(v->form, 0);
  EXPECT_EQ(v->personality, 0x02110907u);
  EXPECT_EQ(v->itemTiming, 0x1234);
  for (u32 s = 0; s < MUSICAL_EQUIPS; s++) {
    const u16 prop = s == 3 ? 20 : s == 8 ? 5 : (u16)MUSICAL_NO_PROP;
    EXPECT_EQ(v->equips[s].prop, prop) << "slot " << s;
  }
  // The order is the prop's place in the entry, 3, and not its rank among the two props worn.
  EXPECT_EQ(v->equips[8].order, 3);
  EXPECT_EQ(player.kind, MUSICAL_VOSK_PLAYER);
  // The player's record lives on the stack and is only lent to the stage, so freeing the stage
  // must give back exactly two blocks.
  const u16 before = QJL_HeapGetAllocationCount(kHeap);
  MusicalStageParam_Free(stage);  // frees the computer performer and the param only
  EXPECT_EQ(QJL_HeapGetAllocationCount(kHeap), before - 2);
  MusicalProgram_Free(p);
}

// The dressing process runs its screen to its end in the screen's cases.

}  // namespace
}  // namespace musical_program_test
