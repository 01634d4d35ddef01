// The battle records: a creature set's removal moving every column, its
// iteration and limits, the speed sort's tosses; the move record's ring and
// searches; the faint record's turns; the position map's set-up, placing,
// swapping and rotating.
#include <set>
#include <vector>

#include "m2_test.h"
#include "btl_turn_fixture.h"
#include "m2/btl_calc.h"
#include "m2/btl_records.h"
#include "m2/btl_svflow.h"
#include "m2/btl_vren.h"

namespace btl_records_test {

using namespace QZ_NS;

class BattleRecords : public turnfix::FlowTest {
 protected:
  BattleVren *V(u32 client, u32 slot) { return Vren(client, slot); }
};

// Removing an entry moves every column after it: the creature behind it
// keeps its own damage and kind, and nobody inherits the removed one's.
TEST_F(BattleRecords, RemovingACreatureMovesItsDamageWithEveryLaterEntry) {
  Make(BTL_KIND_TRAINER, BTL_STYLE_SINGLE, {{{}, {}, {}}, {{}}});
  BattleVren *a = V(0, 0), *b = V(0, 1), *c = V(0, 2);
  BtlVrenSet set;
  BtlVrenSet_Clear(&set);
  BtlVrenSet_AddDamage(&set, a, 10, FALSE);
  BtlVrenSet_AddDamage(&set, b, 20, TRUE);
  BtlVrenSet_AddDamage(&set, c, 30, FALSE);
  BtlVrenSet_AddDamage(&set, c, 5, FALSE);
  BtlVrenSet_Remove(&set, a);
  u32 out = 0;
  ASSERT_EQ(BtlVrenSet_GetCount(&set), 2u);
  EXPECT_EQ(BtlVrenSet_Get(&set, 0), b);
  EXPECT_TRUE(BtlVrenSet_GetTotalDamage(&set, b, &out));
  EXPECT_EQ(out, 20u);
  EXPECT_FALSE(BtlVrenSet_GetHpDamage(&set, b, &out)) << "b's damage was to its substitute";
  EXPECT_TRUE(BtlVrenSet_GetHpDamage(&set, c, &out));
  EXPECT_EQ(out, 35u);
  EXPECT_FALSE(BtlVrenSet_GetTotalDamage(&set, a, &out));
  BtlVrenSet_Add(&set, a);
  EXPECT_FALSE(BtlVrenSet_GetTotalDamage(&set, a, &out)) << "added again, it starts with no damage";
  EXPECT_EQ(BtlVrenSet_GetCountMax(&set), 3u);
}

// Six at most, none twice; removing the creature just returned goes on with
// the next; removing before the first GetNext ends the walk until a reset.
TEST_F(BattleRecords, ASetHoldsSixAndItsWalkSurvivesRemovals) {
  Make(BTL_KIND_TRAINER, BTL_STYLE_SINGLE, {{{}, {}, {}, {}, {}, {}}, {{}}});
  BtlVrenSet set;
  BtlVrenSet_Clear(&set);
  for (u32 i = 0; i < 6; i++) BtlVrenSet_Add(&set, V(0, i));
  BtlVrenSet_Add(&set, V(0, 0));
  BtlVrenSet_Add(&set, V(1, 0));
  EXPECT_EQ(BtlVrenSet_GetCount(&set), 6u) << "a seventh creature and a repeat are ignored";
  EXPECT_EQ(BtlVrenSet_Get(&set, 6), nullptr);

  std::vector<BattleVren *> walked;
  BtlVrenSet_ResetIndex(&set);
  while (BattleVren *v = BtlVrenSet_GetNext(&set)) {
    walked.push_back(v);
    if (v == V(0, 1) || v == V(0, 2)) BtlVrenSet_Remove(&set, v);
  }
  EXPECT_EQ(walked, (std::vector<BattleVren *>{V(0, 0), V(0, 1), V(0, 2), V(0, 3), V(0, 4), V(0, 5)}));
  EXPECT_EQ(BtlVrenSet_GetCount(&set), 4u);

  BtlVrenSet_ResetIndex(&set);
  BtlVrenSet_Remove(&set, V(0, 5));
  EXPECT_EQ(BtlVrenSet_GetNext(&set), nullptr) << "removed at position 0, the walk is over";
  BtlVrenSet_ResetIndex(&set);
  EXPECT_EQ(BtlVrenSet_GetNext(&set), V(0, 0));

  BtlVrenSet_SetNumTargets(&set);
  for (u32 i = 0; i < 4; i++) BtlVrenSet_Remove(&set, BtlVrenSet_Get(&set, 0));
  EXPECT_TRUE(BtlVrenSet_IsEmptyAfterTargeting(&set));
  BtlVrenSet_Clear(&set);
  EXPECT_FALSE(BtlVrenSet_IsEmptyAfterTargeting(&set)) << "never held anything";
}

// Faster first; equal speeds fall either way by the battle's generator, and
// each creature's damage goes with it.
TEST_F(BattleRecords, TheSpeedSortTossesForEqualSpeeds) {
  std::set<bool> orders;
  for (u64 seed = 1; seed <= 24; seed++) {
    Make(BTL_KIND_TRAINER, BTL_STYLE_DOUBLE, {{{20, 50}, {20, 80}}, {{20, 50}, {20, 10}}}, seed);
    BattleVren *slow = V(0, 0), *fast = V(0, 1), *same = V(1, 0), *slowest = V(1, 1);
    BtlVrenSet set;
    BtlVrenSet_Clear(&set);
    BtlVrenSet_AddDamage(&set, slowest, 4, FALSE);
    BtlVrenSet_AddDamage(&set, slow, 1, FALSE);
    BtlVrenSet_AddDamage(&set, same, 3, TRUE);
    BtlVrenSet_AddDamage(&set, fast, 2, FALSE);
    SortBySpeed(&set, flow_.get());
    ASSERT_EQ(BtlVrenSet_Get(&set, 0), fast) << seed;
    ASSERT_EQ(BtlVrenSet_Get(&set, 3), slowest) << seed;
    orders.insert(BtlVrenSet_Get(&set, 1) == slow);
    u32 d = 0;
    ASSERT_TRUE(BtlVrenSet_GetHpDamage(&set, slow, &d));
    EXPECT_EQ(d, 1u);
    ASSERT_TRUE(BtlVrenSet_GetTotalDamage(&set, same, &d));
    EXPECT_EQ(d, 3u);
    EXPECT_FALSE(BtlVrenSet_GetHpDamage(&set, same, &d));
    Clear();
  }
  EXPECT_EQ(orders.size(), 2u) << "both orders of the equal pair occur";
}

// A ring of 120: the 121st use writes over the first; searches walk back
// from the newest and stop at an empty entry.
TEST_F(BattleRecords, TheMoveRecordKeepsTheLast120Uses) {
  BtlMoveRec rec;
  BtlMoveRec_Init(&rec);
  EXPECT_FALSE(BtlMoveRec_IsUsed(&rec, 0, 0)) << "an empty record finds nothing, not its empty entries";
  BtlMoveRec_MarkLastSucceeded(&rec);
  EXPECT_EQ(BtlMoveRec_GetSucceededMove(&rec, 0), 0);
  BtlMoveRec_Add(&rec, 7, 1, 0);
  BtlMoveRec_Add(&rec, 8, 1, 12);
  BtlMoveRec_MarkLastSucceeded(&rec);
  BtlMoveRec_Add(&rec, 7, 1, 13);
  EXPECT_EQ(GetUsedMoveCount(&rec, 7, 1), 2u);
  EXPECT_EQ(BtlMoveRec_GetSucceededMove(&rec, 1), 8) << "the newest succeeded entry of the turn";
  EXPECT_FALSE(BtlMoveRec_IsUsed(&rec, 8, 2));

  BtlMoveRec_Init(&rec);
  for (u32 turn = 1; turn <= 121; turn++) BtlMoveRec_Add(&rec, (u16)(100 + turn), turn, 0);
  EXPECT_EQ(rec.writeIndex, 1u);
  EXPECT_FALSE(BtlMoveRec_IsUsed(&rec, 101, 1)) << "the first use is gone";
  EXPECT_TRUE(BtlMoveRec_IsUsed(&rec, 102, 2));
  EXPECT_TRUE(BtlMoveRec_IsUsed(&rec, 221, 121));
  EXPECT_EQ(GetUsedMoveCount(&rec, 150, 50), 1u) << "a full ring is walked once";
}

// Turn 0 is this one; each new turn moves the others back one, the fourth
// falling off.
TEST_F(BattleRecords, TheFaintRecordKeepsFourTurns) {
  BtlFaintRec rec;
  BtlFaintRec_Init(&rec);
  EXPECT_EQ(BtlFaintRec_GetLastFainted(&rec), BTL_VREN_NONE);
  BtlFaintRec_Add(&rec, 3);
  BtlFaintRec_Add(&rec, 14);
  BtlFaintRec_SetHandled(&rec, 0, 1);
  BtlFaintRec_NextTurn(&rec);
  EXPECT_EQ(BtlFaintRec_GetCount(&rec, 0), 0u);
  EXPECT_EQ(BtlFaintRec_GetVrenId(&rec, 1, 1), 14);
  EXPECT_TRUE(BtlFaintRec_IsHandled(&rec, 1, 1));
  EXPECT_FALSE(BtlFaintRec_IsHandled(&rec, 0, 1));
  EXPECT_EQ(BtlFaintRec_GetLastFainted(&rec), 14) << "the most recent turn with a faint";
  BtlFaintRec_Add(&rec, 5);
  EXPECT_EQ(BtlFaintRec_GetLastFainted(&rec), 5);
  for (u32 t = 0; t < 3; t++) BtlFaintRec_NextTurn(&rec);
  EXPECT_EQ(BtlFaintRec_GetCount(&rec, 3), 1u);
  EXPECT_EQ(BtlFaintRec_GetCount(&rec, 4), 0u);
  EXPECT_EQ(BtlFaintRec_GetVrenId(&rec, 4, 0), BTL_VREN_NONE);
  EXPECT_EQ(BtlFaintRec_GetVrenId(&rec, 3, 1), BTL_VREN_NONE);
  for (u32 i = 0; i < 25; i++) BtlFaintRec_Add(&rec, (u8)i);
  EXPECT_EQ(BtlFaintRec_GetCount(&rec, 0), 24u) << "a 25th entry is ignored";
}

// The set-up places each living front creature; placing one makes it and
// every foe in front face each other; a swap and a rotation keep every
// creature's recorded position true.
TEST_F(BattleRecords, ThePositionMapPlacesSwapsAndRotates) {
  Make(BTL_KIND_TRAINER, BTL_STYLE_TRIPLE, {{{}, {}, {}, {}}, {{}, {}, {20, 50, 0}}});
  BtlPosTable *map = &flow_->posTable;
  BtlPosVosk_Init(map, &w_, &w_.serverCon);
  const u8 a = Id(0, 0), b = Id(0, 1), c = Id(0, 2), d = Id(0, 3);
  EXPECT_EQ(GetExistVoskID(map, 5), BTL_VREN_NONE) << "the fainted foe stands nowhere";
  EXPECT_EQ(GetBattlePos(map, b), 2u);
  EXPECT_EQ(BtlPosVosk_GetPosOfVren(map, Id(1, 1)), 3u);
  u8 empty[6];
  ASSERT_EQ(BtlPosVosk_GetEmptyPositions(map, &w_, 1, empty), 1u);
  EXPECT_EQ(empty[0], 5);
  EXPECT_EQ(BtlPosVosk_GetEmptyPositions(map, &w_, 0, empty), 0u);

  BattleVren_ClearConfrontedVrens(V(0, 0));
  BattleVren_ClearConfrontedVrens(V(1, 0));
  BtlPosVosk_SetVren(map, 0, a, &w_.serverCon);
  EXPECT_EQ(BattleVren_GetConfrontedVrenCount(V(0, 0)), 2u) << "the two living foes";
  ASSERT_EQ(BattleVren_GetConfrontedVrenCount(V(1, 0)), 1u);
  EXPECT_EQ(BattleVren_GetConfrontedVrenID(V(1, 0), 0), a);

  BtlPosVosk_Swap(map, 0, 4);
  EXPECT_EQ(GetExistVoskID(map, 0), c);
  EXPECT_EQ(BtlPosVosk_GetPosOfVren(map, a), 4u);
  EXPECT_EQ(BtlPosVosk_GetPosOfVren(map, c), 0u);

  // Direction 2: the second slot takes the third's, the third the front's,
  // the front the incoming creature.
  BtlPosVosk_Rotate(map, 1, 0, V(0, 3), &w_.serverCon);
  EXPECT_EQ(GetExistVoskID(map, 0), c) << "directions below 2 do nothing";
  BtlPosVosk_Rotate(map, 2, 0, V(0, 3), &w_.serverCon);
  EXPECT_EQ((std::vector<u8>{GetExistVoskID(map, 0), GetExistVoskID(map, 2), GetExistVoskID(map, 4)}),
            (std::vector<u8>{d, a, c}));
  for (u8 id : {d, a, c}) EXPECT_EQ(BtlPosVosk_GetPosOfVren(map, id), GetBattlePos(map, id));
  SetHP(V(0, 1), 0);
  ASSERT_TRUE(IsFainted(V(0, 1)));
  BtlPosVosk_Rotate(map, 3, 0, V(0, 1), &w_.serverCon);
  EXPECT_EQ(GetExistVoskID(map, 0), BTL_VREN_NONE) << "a fainted incoming creature leaves the front empty";
  EXPECT_EQ(GetExistVoskID(map, 4), a);
  EXPECT_EQ(GetExistVoskID(map, 2), d);

  BtlPosVosk_RemoveVren(map, d);
  EXPECT_FALSE(DoesBattleVrenExist(map, d));
  EXPECT_TRUE(BtlPosVosk_IsVrenAtActivePos(map, &w_, a));
  EXPECT_EQ(BtlPosVosk_GetPosOfVren(map, 30), (u32)BTL_POS_NONE);
}

} // namespace btl_records_test
