// The charged stones through the real field: the kit's zone 532 entered by
// a map change, the player walking into its stones, the push and bump
// events run by the field, and the stones kept over a rebuild but not over
// a new entry.
#include <algorithm>
#include <vector>

#include "gym_zone_fixture.h"
#include "m2_test.h"

#include "m2/field_acmd.h"
#include "m2/field_actor.h"
#include "m2/field_effects.h"
#include "m2/fldeff_electric.h"
#include "m2/gimmick_d06.h"
#include "m2/event_mapchange.h"
#include "m2/key.h"

namespace m2test {
extern bool gQuietRing;
}  // namespace m2test

namespace gimmick_d06_test {

using namespace QZ_NS;

constexpr u32 kZone = 532, kRow0Zone = 534;
constexpr int kPushFrames = 60, kEventFrames = 600;
enum : u32 { UP = 0, DOWN = 1, LEFT = 2, RIGHT = 3 };

class ChargedStones : public m2test::GymZone {
 protected:
  void SetUp() override {
    GymZone::SetUp();
    m2test::gQuietRing = true;
  }
  void TearDown() override {
    m2test::HoldKeys(0);
    m2test::gQuietRing = false;
    GymZone::TearDown();
  }
  // A map change into the zone: the actors go first, as a warp's do.
  Field *Enter(u32 zone, s32 x, s32 z, u32 dir) {
    FieldMapControl_DeleteAllActors(&sys_);
    FieldMapControl_LoadZone(&sys_, zone);
    ZoneSpawnInfo request{};
    request.kind = 1;
    request.zone = zone;
    request.direction = dir;
    request.pos = {(x << 16) + (8 << 12), 0, (z << 16) + (8 << 12)};
    FieldMapControl_InitSpawn(&sys_, &request);
    m2test::LoadFieldGlueOverlay();
    EXPECT_LT(Run(EventFieldOpen_Create(&sys_)), 100);
    return GSYS_GetField(&sys_);
  }
  void Update() {
    GCTX_HIDUpdate();
    GSYS_Update(&sys_);
  }
  GimmickD06Work *Work() { return ((D06UserArea *)UserWords(D06_GIMMICK))->work; }
  FieldActor *Stone(u32 i) { return Work()->stones[i].actor; }
  StoneWork *Follow(u32 i) { return (StoneWork *)FieldEffects_GetObjectWork(Work()->stones[i].follow); }
  MarkWork *Mark(u32 i) { return (MarkWork *)FieldEffects_GetObjectWork(Work()->marks[i]); }
  // Holds the key until an event starts; whether one did.
  bool Push(u32 key) {
    m2test::HoldKeys(key);
    for (int i = 0; i < kPushFrames && !GSYS_CheckNowEvent(&sys_); i++) Update();
    m2test::HoldKeys(0);
    return GSYS_CheckNowEvent(&sys_);
  }
  // Runs the event out, keeping each new command the stone is given.
  std::vector<u16> RunOut(FieldActor *stone) {
    std::vector<u16> commands;
    bool set = false;
    for (int i = 0; i < kEventFrames && GSYS_CheckNowEvent(&sys_); i++) {
      Update();
      const bool now = FldAct_CheckAcmdSet(stone) && !FldAct_CheckAcmdEnd(stone);
      if (now && !set) commands.push_back(FldAct_GetAcmd(stone));
      set = now;
    }
    EXPECT_FALSE(GSYS_CheckNowEvent(&sys_)) << "the event ends";
    return commands;
  }
  bool Played(u16 se) { return std::find(m2test::gSounds.begin(), m2test::gSounds.end(), se) != m2test::gSounds.end(); }
  static bool At(FieldActor *a, s32 x, s32 z) { return GetGPosX(a) == x && GetGPosZ(a) == z; }
};

// Three free tiles before the rock: the stone moves at rows 12, 16, 16,
// sounds its arrival and rests against the rock, its loop frozen; it stays
// there over a rebuild and returns to its start on a new entry.
TEST_F(ChargedStones, AStonePushedTowardARockGlidesUpToItAndStaysThere) {
  Field *field = Enter(kZone, 21, 26, RIGHT);
  ASSERT_NE(Work(), nullptr);
  FieldActor *stone = Stone(0);
  ASSERT_NE(stone, nullptr);
  ASSERT_TRUE(At(stone, 22, 26));
  EXPECT_FALSE(Follow(0)->freeze);
  m2test::gSounds.clear();
  ASSERT_TRUE(Push(KEY_RIGHT));
  const std::vector<u16> commands = RunOut(stone);
  EXPECT_EQ(commands, (std::vector<u16>{(u16)GetAcmdForDir(RIGHT, 12), (u16)GetAcmdForDir(RIGHT, 16),
                                        (u16)GetAcmdForDir(RIGHT, 16)}));
  const auto push = std::find(m2test::gSounds.begin(), m2test::gSounds.end(), D06_SE_PUSH);
  const auto arrive = std::find(m2test::gSounds.begin(), m2test::gSounds.end(), D06_SE_ARRIVE);
  EXPECT_TRUE(push != m2test::gSounds.end() && arrive != m2test::gSounds.end() && push < arrive);
  EXPECT_FALSE(Played(D06_SE_BUMP));
  EXPECT_TRUE(At(stone, 25, 26));
  EXPECT_TRUE(Follow(0)->freeze);

  field = Reload(field);
  ASSERT_NE(Work(), nullptr);
  EXPECT_TRUE(At(Stone(0), 25, 26) || At(Stone(1), 25, 26) || At(Stone(2), 25, 26) || At(Stone(3), 25, 26) ||
              At(Stone(4), 25, 26))
      << "a rebuilt field adopts the pushed stone";
  Leave(field);
  Enter(kZone, 21, 26, RIGHT);
  EXPECT_TRUE(At(Stone(0), 22, 26)) << "a new entry puts the stones back";
}

// A wall, another stone or 32 tiles of open floor: the blocked reaction
// runs, the stone's effect plays its ending and the stone stays put.
TEST_F(ChargedStones, AStoneThatWouldMeetAnythingButARockStaysAndThePlayerBumps) {
  struct Case {
    const char *what;
    s32 x, z;
    u32 dir, key, stone;
    s32 sx, sz;
  };
  for (const Case c : {Case{"a wall", 21, 28, RIGHT, KEY_RIGHT, 1, 22, 28},
                       Case{"another stone", 21, 30, RIGHT, KEY_RIGHT, 2, 22, 30},
                       Case{"open floor", 24, 29, DOWN, KEY_DOWN, 3, 24, 30}}) {
    SCOPED_TRACE(c.what);
    Field *field = Enter(kZone, c.x, c.z, c.dir);
    m2test::gSounds.clear();
    ASSERT_TRUE(Push(c.key));
    RunOut(Stone(c.stone));
    EXPECT_FALSE(Played(D06_SE_PUSH) || Played(D06_SE_ARRIVE));
    EXPECT_TRUE(At(Stone(c.stone), c.sx, c.sz));
    EXPECT_TRUE(Follow(c.stone)->ending && Follow(c.stone)->ended);
    Leave(field);
  }
}

// A stone resting against a rock on any side starts nothing; a mark ahead
// pulses without an event.
TEST_F(ChargedStones, ARestingStoneStartsNothingAndAMarkAheadPulses) {
  Field *field = Enter(kZone, 27, 24, RIGHT);
  m2test::gSounds.clear();
  EXPECT_FALSE(Push(KEY_RIGHT));
  EXPECT_EQ(GimmickD06_CheckPush(field, RIGHT), nullptr);
  EXPECT_FALSE(Played(D06_SE_PUSH) || Played(D06_SE_ARRIVE));
  EXPECT_TRUE(At(Stone(4), 28, 24));
  Leave(field);

  field = Enter(kZone, 21, 26, LEFT);
  EXPECT_FALSE(Mark(0)->pulsing);
  EXPECT_EQ(GimmickD06_CheckPush(field, LEFT), nullptr);
  EXPECT_TRUE(Mark(0)->pulsing);
  EXPECT_FALSE(Mark(1)->pulsing);
}

// A zone in no row is served by row 0, whose lists fill the work exactly.
TEST_F(ChargedStones, The12StonesAnd14MarksOfRow0FillTheWork) {
  Enter(kRow0Zone, 4, 24, UP);
  ASSERT_NE(Work(), nullptr);
  for (u32 i = 0; i < D06_STONES; i++) {
    ASSERT_NE(Stone(i), nullptr);
    EXPECT_TRUE(At(Stone(i), (s32)i, 20));
    EXPECT_EQ(GetActorUID(Stone(i)), D06_STONE_ID);
  }
  for (u32 i = 0; i < D06_MARKS; i++) EXPECT_NE(Work()->marks[i], nullptr);
}

}  // namespace gimmick_d06_test
