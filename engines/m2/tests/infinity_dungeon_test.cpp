// The endless dungeon's record built from the kit's tables: a fixed seed's
// floor worked out from the tables by hand, the fixed first floors, the
// reward, and tables that break the layout's limits.
#include <cstring>
#include <vector>

#include "game_system_fixture.h"
#include "host/asset.h"
#include "math/math_rand.h"

#include "m2/heap.h"
#include "m2/infinity_dungeon.h"

namespace infinity_dungeon_test {

using namespace QZ_NS;

class DungeonRecord : public m2test::GameSystemTest {
 protected:
  void SetUp() override {
    GameSystemTest::SetUp();
    QJL_HeapCreateChild(1, DUNGEON_HEAP, 0x4000);
  }
  InfinityDungeon Make(u32 seed, u32 area, u8 kind = DUNGEON_KIND_MORVANE2, u32 p0 = 2, u32 p1 = 2) {
    InfinityDungeon d{};
    d.kind = kind;
    InfinityDungeon_Seed(&d, seed);
    const u16 before = QJL_HeapGetAllocationCount(DUNGEON_HEAP);
    InfinityDungeon_Generate(&d, area, p0, p1);
    EXPECT_EQ(QJL_HeapGetAllocationCount(DUNGEON_HEAP), before) << "working lists released";
    return d;
  }
  template <typename T>
  T *Table(const char *name) {
    u32 size = 0;
    void *p = PORT_AssetTestFind("KXCO", name, &size);
    EXPECT_NE(p, nullptr) << name;
    return (T *)p;
  }
};

u32 Doors(const InfinityDungeonRoom &r) { return r.doors[0] + r.doors[1] + r.doors[2] + r.doors[3]; }

// The kit's areas are 2 x 3 rooms: the goal can only be room 1, 4 or 5,
// and the floor is the layout generator's first draw over 5 floors.
TEST_F(DungeonRecord, AFixedSeedsFloorFollowsTheTablesByHand) {
  constexpr u32 kSeed = 0x80001234;  // top bit set: sign-extended
  MATH_RandContext32 seeds;
  MATH_InitRand32(&seeds, 0xFFFFFFFF80001234ull);
  const u32 creator = MATH_Rand32(&seeds, 0), layout = MATH_Rand32(&seeds, 0), reward = MATH_Rand32(&seeds, 0);
  InfinityDungeon d = Make(kSeed, 3);
  EXPECT_EQ(d.creatorSeed, creator);
  EXPECT_EQ(d.layoutSeed, layout);
  EXPECT_EQ(d.rewardSeed, reward);
  EXPECT_EQ(d.battleSeeds[0][0], (u16)MATH_Rand32(&seeds, 0));
  MATH_RandContext32 lay;
  MATH_InitRand32(&lay, layout);
  const u32 goalFloor = MATH_Rand32(&lay, 5);
  const u32 candidates[] = {1, 4, 5};
  const u32 goalRoom = candidates[MATH_Rand32(&lay, 3)];
  EXPECT_EQ(InfinityDungeon_GetGoalFloor(&d), goalFloor);
  EXPECT_EQ(InfinityDungeon_GetGoalRoom(&d), goalRoom);
  const InfinityDungeonRoom &goal = d.rooms[goalFloor][goalRoom];
  EXPECT_EQ(goal.kind, DUNGEON_ROOM_GOAL);
  EXPECT_EQ(Doors(goal), 1u);
  EXPECT_EQ(goal.doors[1], 1) << "the goal opens down only";
  EXPECT_EQ(d.rooms[goalFloor][goalRoom + 4].doors[0], 1);
  EXPECT_TRUE(InfinityDungeon_IsBelowGoal(&d, goalFloor, goalRoom + 4));
  for (u32 f = 0; f < DUNGEON_FLOORS; f++) {
    SCOPED_TRACE(f);
    // Every room of the 2 x 3 grid is reached; nothing outside it is.
    u32 typed = 0;
    for (u32 i = 0; i < 16; i++) {
      const InfinityDungeonRoom &r = d.rooms[f][i];
      EXPECT_EQ(r.index, i);
      if (i % 4 >= 2 || i / 4 >= 3) {
        EXPECT_EQ(Doors(r), 0u) << i;
        EXPECT_EQ(r.type, DUNGEON_ROOM_NONE);
        continue;
      }
      EXPECT_GE(Doors(r), 1u) << i;
      if (r.type != DUNGEON_ROOM_NONE) typed++;
    }
    EXPECT_EQ(d.rooms[f][0].kind, DUNGEON_ROOM_START);
    // Types 0, 1, 2 and one empty entry over the 5 ordinary rooms; on the
    // goal floor the room below the goal takes one of 0..2 and the other
    // three rooms the list's first three entries.
    if (f == goalFloor) {
      EXPECT_NE(d.rooms[f][goalRoom + 4].type, DUNGEON_ROOM_NONE);
      EXPECT_TRUE(typed == 3u || typed == 4u) << typed;
    } else {
      EXPECT_EQ(typed, 3u);
    }
    // Shares 4 + 3 + 2 of classes 0, 1, 2; the rest stays none.
    u32 classes[3] = {};
    for (u32 s = 0; s < 32; s++) {
      const u16 id = d.trainerIds[f][s];
      if (s >= 9) {
        EXPECT_EQ(id, 0xFFFF) << s;
        continue;
      }
      if (id >= DUNGEON_SPECIAL_FIRST) continue;
      ASSERT_LT(id, 640u);
      EXPECT_LE(id / 64, 3u);
      EXPECT_GE(id / 64 + 1, 3u) << "the trainer covers area 3";
      classes[id % 3]++;
    }
    EXPECT_LE(classes[0], 4u);
    EXPECT_LE(classes[1], 3u);
    EXPECT_LE(classes[2], 2u);
    EXPECT_EQ(classes[0] + classes[1] + classes[2] + 1, 9u) << "one special per floor";
    EXPECT_LT(d.specialRooms[f], 16u);
  }
  // The target is a person of an ordinary room, never below the goal.
  EXPECT_LT(d.targetFloor, 5u);
  EXPECT_NE(d.rooms[d.targetFloor][d.targetRoom].kind, DUNGEON_ROOM_GOAL);
  EXPECT_EQ(InfinityDungeon_GetSlotRoom(&d, d.targetFloor, d.targetSlot), d.targetRoom);
  for (u32 i = 0; i < DUNGEON_SPECIALS; i++) {
    EXPECT_GE(d.specialTrainerIds[i], 640u);
    EXPECT_LT(d.specialTrainerIds[i], 645u);
    EXPECT_EQ(InfinityDungeon_FindSpecialTrainer(&d, d.specialTrainerIds[i]), i);
  }
  // The reward: 30 percent each of items 1..3, none above 90.
  MATH_RandContext32 rw;
  MATH_InitRand32(&rw, reward);
  const u32 r = MATH_Rand32(&rw, 100) + 1;
  EXPECT_EQ(d.rewardItem, r > 90 ? 0u : (r + 29) / 30);
  EXPECT_EQ(d.rewardRank, 1u);
  // Again the same, byte for byte; the zero-extended seed differs.
  InfinityDungeon again = Make(kSeed, 3);
  EXPECT_EQ(std::memcmp(&d, &again, sizeof d), 0);
  InfinityDungeon other{};
  MATH_RandContext32 zero;
  MATH_InitRand32(&zero, 0x80001234ull);
  InfinityDungeon_Seed(&other, kSeed);
  EXPECT_NE(other.creatorSeed, MATH_Rand32(&zero, 0));
}

// A new player's first area is the kit's fixed floor of the kind's progress.
TEST_F(DungeonRecord, FixedFirstFloorsByProgress) {
  struct Case {
    u32 area, p0, p1;
    u8 kind;
    bool fixed;
    u8 room, slot;
  };
  for (const Case c : {Case{0, 0, 0, 23, true, 2, 0}, Case{1, 1, 0, 23, true, 9, 4}, Case{0, 1, 0, 23, false, 0, 0},
                       Case{3, 0, 1, 22, true, 9, 4}, Case{3, 2, 0, 22, false, 0, 0}}) {
    SCOPED_TRACE(testing::Message() << c.area << " " << c.p0 << " " << c.p1);
    InfinityDungeon d = Make(77, c.area, c.kind, c.p0, c.p1);
    if (!c.fixed) {
      EXPECT_NE(d.trainerIds[0][31], 0u) << "generated floors leave unused slots at none";
      continue;
    }
    EXPECT_EQ(d.rooms[0][2].type, 1u);
    EXPECT_EQ(d.rooms[0][9].type, c.room == 9 ? 2u : 19u);
    EXPECT_EQ(d.rooms[1][0].kind, DUNGEON_ROOM_ORDINARY) << "other floors cleared";
    EXPECT_EQ(d.targetFloor, 0u);
    EXPECT_EQ(d.targetRoom, c.room);
    EXPECT_EQ(d.targetSlot, c.slot);
    EXPECT_EQ(d.trainerIds[0][1], c.kind == 23 ? 640u : 650u);
    EXPECT_EQ(d.trainerIds[0][0], 100u);
    EXPECT_EQ(d.specialRooms[0], 2u) << "slot 1 stands in room 2";
  }
}

// Tables past the limits: the lists stay inside their arrays, a share
// stops with its candidates, no goal candidate puts the goal in room 0.
TEST_F(DungeonRecord, BrokenTablesStayInsideTheRecord) {
  auto *sizes = Table<s32>("infinity_dungeon_rooms_sSizes");
  auto *counts = Table<u8>("infinity_dungeon_rooms_sRoomCountsMorvane2");
  auto *templates = Table<InfinityDungeonTemplate>("infinity_dungeon_rooms_sRoomTemplates");
  auto *shares = Table<u8>("infinity_dungeon_rooms_sTrainerClassSharesMorvane2");
  auto *rewardCounts = Table<u16>("infinity_dungeon_rooms_sRewardCounts");
  ASSERT_TRUE(sizes && counts && templates && shares && rewardCounts);
  std::vector<u8> saved[5] = {{(u8 *)sizes, (u8 *)sizes + 80},
                              {counts, counts + 1000},
                              {(u8 *)templates, (u8 *)templates + sizeof(InfinityDungeonTemplate) * 19},
                              {shares, shares + 300},
                              {(u8 *)rewardCounts, (u8 *)rewardCounts + 20}};
  struct Case {
    const char *what;
    void (*breakIt)(s32 *, u8 *, InfinityDungeonTemplate *, u8 *, u16 *);
  };
  const Case cases[] = {
      {"a one-room floor", [](s32 *s, u8 *, InfinityDungeonTemplate *, u8 *, u16 *) { s[6] = s[7] = 1; }},
      {"a size past the grid", [](s32 *s, u8 *, InfinityDungeonTemplate *, u8 *, u16 *) { s[6] = 9, s[7] = -3; }},
      {"30 rooms of a type", [](s32 *, u8 *c, InfinityDungeonTemplate *, u8 *, u16 *) { c[3 * 100 + 1] = 30; }},
      {"no ordinary type", [](s32 *, u8 *, InfinityDungeonTemplate *t, u8 *, u16 *) {
         for (int i = 0; i < 19; i++) t[i].kind = 2;
       }},
      {"nine people a room", [](s32 *, u8 *, InfinityDungeonTemplate *t, u8 *, u16 *) {
         for (int i = 0; i < 19; i++) t[i].people = 9;
       }},
      {"shares past the trainers", [](s32 *, u8 *, InfinityDungeonTemplate *, u8 *sh, u16 *) {
         for (int i = 0; i < 30; i++) sh[3 * 30 + i] = 250;
       }},
      {"a reward count past its list", [](s32 *, u8 *, InfinityDungeonTemplate *, u8 *, u16 *r) { r[3] = 999; }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    c.breakIt(sizes, counts, templates, shares, rewardCounts);
    for (u32 seed : {1u, 99u, 0xDEADBEEFu}) {
      InfinityDungeon d = Make(seed, 3);
      EXPECT_LT(InfinityDungeon_GetGoalFloor(&d), 5u);
      EXPECT_LT(d.targetFloor, 5u);
      EXPECT_LT(d.targetRoom, 16u);
      EXPECT_LE(InfinityDungeon_CountTrainers(&d), 5u * 16 * 4);
      for (u32 f = 0; f < 5; f++) EXPECT_LE(d.specialRooms[f], 16u);
      if (std::strcmp(c.what, "a one-room floor") == 0) {
        const u32 g = InfinityDungeon_GetGoalFloor(&d);
        EXPECT_EQ(InfinityDungeon_GetGoalRoom(&d), 0u);
        EXPECT_EQ(d.rooms[g][0].kind, DUNGEON_ROOM_GOAL);
      }
    }
    std::memcpy(sizes, saved[0].data(), saved[0].size());
    std::memcpy(counts, saved[1].data(), saved[1].size());
    std::memcpy(templates, saved[2].data(), saved[2].size());
    std::memcpy(shares, saved[3].data(), saved[3].size());
    std::memcpy(rewardCounts, saved[4].data(), saved[4].size());
  }
}

// The walk's 100 steps stop even with rooms left; digging outside the
// directions or the grid does nothing.
TEST_F(DungeonRecord, WalkEdges) {
  InfinityDungeon d{};
  for (u32 i = 0; i < 16; i++) {
    d.rooms[0][i].kind = DUNGEON_ROOM_ORDINARY;
    d.rooms[0][i].index = (u8)i;
  }
  d.rooms[0][0].kind = DUNGEON_ROOM_START;
  InfinityDungeonWalk w{};
  w.top = -1;
  InfinityDungeonWalk_Dig(&d, 0, &w, 0);
  InfinityDungeonWalk_Dig(&d, 0, &w, 3);
  InfinityDungeonWalk_Dig(&d, 0, &w, 7);
  EXPECT_EQ(w.top, -1);
  EXPECT_EQ(Doors(d.rooms[0][0]), 0u);
  u32 list[4], n;
  InfinityDungeonWalk_GetDirections(&d, 0, &w, 4, 4, TRUE, list, &n);
  ASSERT_EQ(n, 2u) << "from the start: right and down, never up";
  EXPECT_EQ(list[0], 2u);
  EXPECT_EQ(list[1], 1u);
  for (int i = 0; i < 150; i++) InfinityDungeonWalk_Dig(&d, 0, &w, i % 2 ? 2 : 3);
  EXPECT_EQ(w.top, (s32)DUNGEON_WALK_STEPS - 1) << "the stack holds 100";
}

}  // namespace infinity_dungeon_test
