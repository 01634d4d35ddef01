// The field effects' registration: each effect id becomes a field factor of
// its own handler list at priority 3, depending on the position byte given;
// an id no entry holds adds nothing. Through real turns, the room and sport
// moves register their effect's factor, trick room's handler reverses the
// ordering speed while it is in force, and its end removes the factor.
#include "m2/btl_field_effect_event.h"

#include <algorithm>

#include "host/asset.h"

#include "m2/btl_event.h"
#include "m2/btl_field.h"
#include "m2/btl_svflow.h"

#include "flow_rig.h"
#include "move_effect_rig.h"

namespace btl_field_effect_event_test {

using namespace moveeffect;

// The live field factors of one owner byte, by sub id.
std::vector<u32> FieldFactors(u8 owner) {
  std::vector<u32> ids;
  for (BattleEventItem *i = BattleEvent_SeekItem(EVENT_FACTOR_FIELD, owner); i; i = BattleEvent_GetNextItem(i))
    ids.push_back(BattleEventItem_GetSubID(i));
  return ids;
}

class FieldEffectRegistration : public flowrig::FlowRig {
 protected:
  void SetUp() override {
    FlowRig::SetUp();
    Start({{1, 40}}, {{3, 40}});
  }
};

TEST_F(FieldEffectRegistration, EachIdGetsItsListAtPriorityThreeUnderTheOwnerGiven) {
  struct Case {
    u32 effect;
    u8 owner;
    u32 rows;  // 0: no entry holds the id
  } cases[] = {
      {FIELD_TRICK_ROOM, 0, 1},  {FIELD_GRAVITY, 5, 2},           {FIELD_MAGIC_ROOM, 255, 1}, {0, 3, 1},
      {BTL_FIELD_EFFECTS, 0, 0}, {0x10000 | FIELD_GRAVITY, 7, 0}, {0xFFFFFFFFu, 9, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(::testing::Message() << "effect " << c.effect << " owner " << (u32)c.owner);
    BattleEventItem *item = FieldEffectEventAdd(c.effect, c.owner);
    if (!c.rows) {
      EXPECT_EQ(item, nullptr);
      EXPECT_TRUE(FieldFactors(c.owner).empty()) << "nothing added";
      continue;
    }
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(FieldFactors(c.owner), std::vector<u32>{c.effect});
    EXPECT_EQ(item->flags >> EVITEM_COUNT_SHIFT & 0xFF, c.rows);
    EXPECT_EQ((u32)item->orderKey >> 24, 7u - 3u) << "priority 3";
    FieldEffectEventRemove(item);
    EXPECT_TRUE(FieldFactors(c.owner).empty());
  }
  FieldEffectEventRemove(nullptr);  // ignored
}

// The ids are the ROM's: an entry is found by the id it holds, the first of
// two holding it wins, and an entry whose id changed is no longer found.
TEST_F(FieldEffectRegistration, AnIdFindsTheFirstEntryHoldingItWhateverItsRow) {
  struct Row {
    u32 effect;
    void *list;
  };
  u32 size = 0;
  Row *table = (Row *)PORT_AssetTestFind("KXCO", "btl_field_effect_event_sFieldEffectEventAddTable", &size);
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(size, BTL_FIELD_EFFECTS * sizeof(Row));
  for (u32 i = 0; i < BTL_FIELD_EFFECTS; i++) {
    EXPECT_EQ(table[i].effect, i) << "the kit's id of entry " << i;
    EXPECT_NE(table[i].list, nullptr) << "the program's function of entry " << i;
  }
  // The table is put back however the case ends.
  struct Restore {
    Row *table;
    Row saved[BTL_FIELD_EFFECTS];
    ~Restore() { std::copy(saved, saved + BTL_FIELD_EFFECTS, table); }
  } restore{table, {}};
  std::copy(table, table + BTL_FIELD_EFFECTS, restore.saved);
  table[FIELD_GRAVITY].effect = 40;     // gravity's list (two handlers) now under id 40
  table[FIELD_MUD_SPORT].effect = 40;   // a later entry with the same id is never reached
  table[FIELD_TRICK_ROOM].effect = 41;  // nothing holds id 1 any more
  BattleEventItem *item = FieldEffectEventAdd(40, 0);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(BattleEventItem_GetSubID(item), 40u);
  EXPECT_EQ(item->flags >> EVITEM_COUNT_SHIFT & 0xFF, 2u) << "gravity's list";
  FieldEffectEventRemove(item);
  EXPECT_EQ(FieldEffectEventAdd(FIELD_TRICK_ROOM, 0), nullptr);
  EXPECT_TRUE(FieldFactors(0).empty());
}

class FieldEffectTurns : public EffectBattle {
 protected:
  enum : u32 {
    ROW_TRICK_ROOM = 140,
    ROW_WATER_SPORT = 141,
    ROW_MUD_SPORT = 142,
    ROW_WONDER_ROOM = 221,
    ROW_MAGIC_ROOM = 222
  };
};

// A move's effect registers its factor on the field (position byte 0); a
// second use of a room ends it and takes the factor away.
TEST_F(FieldEffectTurns, AMovesEffectIsAFieldFactorWhileItIsInForce) {
  struct Case {
    u32 row, effect;
    bool room;
  } cases[] = {
      {ROW_TRICK_ROOM, FIELD_TRICK_ROOM, true}, {ROW_WONDER_ROOM, FIELD_WONDER_ROOM, true},
      {ROW_MAGIC_ROOM, FIELD_MAGIC_ROOM, true}, {ROW_WATER_SPORT, FIELD_WATER_SPORT, false},
      {ROW_MUD_SPORT, FIELD_MUD_SPORT, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(::testing::Message() << "row " << c.row);
    const u32 move = RowMove(c.row);
    Begin({{{move, STATUS}, 64, 30}}, {{{STATUS}}});
    ASSERT_TRUE(FieldFactors(0).empty());
    Moves(move, STATUS);
    ASSERT_TRUE(IsFieldEffectActive(c.effect));
    EXPECT_EQ(FieldFactors(0), std::vector<u32>{c.effect});
    if (!c.room) continue;
    Moves(move, STATUS);
    EXPECT_FALSE(IsFieldEffectActive(c.effect));
    EXPECT_TRUE(FieldFactors(0).empty());
  }
}

// While trick room is in force the ordering speed is 10000 less the speed,
// so the slower creature moves first; it is back once the room ends.
TEST_F(FieldEffectTurns, TrickRoomsHandlerReversesTheOrderingSpeedUntilItEnds) {
  const u32 room = RowMove(ROW_TRICK_ROOM);
  Begin({{{room, STATUS}, 64, 10}}, {{{STATUS}, 64, 30}});
  auto speeds = [&](u32 id) {
    return std::pair{ServerEvent_CalculateSpeed(flow_, V(id), TRUE), ServerEvent_CalculateSpeed(flow_, V(id), FALSE)};
  };
  const auto [leadBefore, leadStat] = speeds(LEAD);
  const auto [foeBefore, foeStat] = speeds(FOE);
  ASSERT_EQ(leadBefore, leadStat);
  ASSERT_LT(leadBefore, foeBefore);
  Moves(room, STATUS);
  ASSERT_TRUE(IsFieldEffectActive(FIELD_TRICK_ROOM));
  EXPECT_EQ(speeds(LEAD).first, 10000 - leadStat);
  EXPECT_EQ(speeds(FOE).first, 10000 - foeStat);
  EXPECT_GT(speeds(LEAD).first, speeds(FOE).first) << "the slower one acts first";
  EXPECT_EQ(speeds(LEAD).second, leadStat) << "a speed read for its own sake";
  Moves(room, STATUS);
  ASSERT_FALSE(IsFieldEffectActive(FIELD_TRICK_ROOM));
  EXPECT_EQ(speeds(LEAD).first, leadStat);
  EXPECT_EQ(speeds(FOE).first, foeStat);
}

}  // namespace btl_field_effect_event_test
