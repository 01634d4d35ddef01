// The wind tunnel, insect and stage gyms through the real field: the
// kit's gym zones opened by the field process and driven frame by frame.
#include <algorithm>
#include <filesystem>
#include <vector>

#include "hid_frames.h"
#include "kit_field_process.h"

#include "m2/field_actor.h"
#include "m2/field_player.h"
#include "m2/fieldmap.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/gimmick_state.h"
#include "m2/gym_druzhuthou.h"
#include "m2/key.h"

namespace m2test {
extern bool gQuietRing;  // the ringtone stop a new event makes waits for no sound driver
}  // namespace m2test

namespace gym_a2_test {

using namespace QZ_NS;

constexpr FX_fx32 ONE = 1 << 12;
constexpr FX_fx32 CELL = 16 << 12;
// The kit's gym zones.
constexpr u32 kWindZone = 350;
// Field frames a gust's ride is allowed before a case gives up.
constexpr int kRideFrames = 300;

class GymZone : public m2test::KitFieldProcess {
 protected:
  void SetUp() override {
    KitFieldProcess::SetUp();
    for (const char *a : {"a/1/0/2", "a/2/9/2", "a/0/5/6"})
      if (!std::filesystem::exists(a)) UseKitArchive(a);
    m2test::gQuietRing = true;
  }
  void TearDown() override {
    m2test::gQuietRing = false;
    KitFieldProcess::TearDown();
  }
  // The zone entered as a map change does, the player on a cell facing
  // `dir`; then the field open event.
  Field *EnterZone(u32 zone, s32 x, s32 z, u32 dir = 1) {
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
  Field *Reload(Field *field) {
    Leave(field);
    EXPECT_LT(Run(EventFieldOpen_Create(&sys_)), 100);
    return GSYS_GetField(&sys_);
  }
  // Field frames: the field runs in every second game frame.
  void Frames(int n) {
    for (int i = 0; i < 2 * n; i++) {
      GCTX_HIDUpdate();
      GSYS_Update(&sys_);
    }
  }
  void Cell(Field *field, s32 *x, s32 *z) {
    s32 y;
    FieldPlayer_GetGPos(Field_GetPlayer(field), x, &y, z);
  }
  bool Played(u16 se) { return std::find(m2test::gSounds.begin(), m2test::gSounds.end(), se) != m2test::gSounds.end(); }
};

// ---------------------------------------------------------------- the wind tunnel

class WindTunnel : public GymZone {
 protected:
  // In at the start line (12, 2), one step down into the open column.
  Field *StartedInTheOpen() {
    Field *field = EnterZone(kWindZone, 12, 2);
    DruzhuthouWork *w = GymDruzhuthou_GetWork(field);
    EXPECT_NE(w, nullptr);
    if (!w) return field;
    Frames(1);
    EXPECT_EQ(w->started, 1) << "the start line starts the wind";
    m2test::HoldKeys(KEY_DOWN);
    s32 x = 0, z = 0;
    for (int i = 0; i < 30 && z != 3; i++) {
      Frames(1);
      Cell(field, &x, &z);
    }
    m2test::HoldKeys(0);
    Frames(8);
    Cell(field, &x, &z);
    EXPECT_EQ(z, 3);
    return field;
  }
};

// The gust comes after 120 counted frames in the open, resets the counter
// and blows the player down column 12 to the cell before the wall at row
// 10, where he stops with sound 2079.
TEST_F(WindTunnel, TheGustAfter120FramesBlowsThePlayerToTheCellBeforeAWall) {
  Field *field = StartedInTheOpen();
  DruzhuthouWork *w = GymDruzhuthou_GetWork(field);
  ASSERT_NE(w, nullptr);
  ASSERT_FALSE(GSYS_CheckNowEvent(&sys_));
  // Count from a calm start: the walk already counted a few frames.
  const u16 start = w->windFrames;
  ASSERT_LT(start, 60);
  int counted = start;
  bool breeze = false;
  while (!GSYS_CheckNowEvent(&sys_) && counted < 200) {
    Frames(1);
    counted++;
    breeze |= w->stage == 1;
  }
  ASSERT_TRUE(GSYS_CheckNowEvent(&sys_));
  EXPECT_EQ(counted, (int)DRUZHUTHOU_GUST_FRAMES);
  EXPECT_TRUE(breeze) << "60 frames of breeze before the gust";
  EXPECT_EQ(w->stage, 2);
  EXPECT_EQ(w->windFrames, 0) << "the gust restarts the counter";
  m2test::gSounds.clear();
  for (int i = 0; i < kRideFrames && GSYS_CheckNowEvent(&sys_); i++) Frames(1);
  ASSERT_FALSE(GSYS_CheckNowEvent(&sys_));
  EXPECT_TRUE(Played(2072)) << "the flight";
  EXPECT_TRUE(Played(2079)) << "stopped by a cell";
  EXPECT_FALSE(Played(2074));
  VEC_Vec pos;
  FieldPlayer_GetWPos(Field_GetPlayer(field), &pos);
  EXPECT_EQ(pos.z, 9 * CELL + 8 * ONE) << "the cell before the wall";
  EXPECT_EQ(pos.x, 12 * CELL + 8 * ONE);
  // After the gust the wind is calm again.
  Frames(1);
  EXPECT_EQ(w->stage, 0);
}

// Sheltered, the counter holds; re-entering the map brings the saved
// counter's stage back with the fans already at its speed; a counter past
// a gust reads as a fresh calm.
TEST_F(WindTunnel, ShelterHoldsTheCounterAndAReloadRestoresTheStage) {
  Field *field = EnterZone(kWindZone, 14, 3);
  DruzhuthouWork *w = GymDruzhuthou_GetWork(field);
  ASSERT_NE(w, nullptr);
  Frames(10);
  EXPECT_EQ(w->started, 0) << "nothing happens before the start line";
  EXPECT_EQ(w->windFrames, 0);
  w->started = 1;  // as if crossed before
  s32 x, z;
  Cell(field, &x, &z);
  ASSERT_EQ(x, 14);
  ASSERT_EQ(z, 3);
  ASSERT_EQ(Druzhuthou_GetCell(14, 3), (s32)DRUZHUTHOU_CELL_SHELTER);
  Frames(10);
  EXPECT_EQ(w->windFrames, 0) << "the sheltered cell keeps the counter";
  Leave(field);
  auto *save = (DruzhuthouSave *)GimmickState_GetUserData(GameData_GetGimmickState(GSYS_GetGameData(&sys_)),
                                                         DRUZHUTHOU_GIMMICK);
  EXPECT_EQ(save->started, 1);
  struct Case {
    u16 saved;
    u8 stage;
    FX_fx32 fanStep;
    s32 pitch;
  };
  for (const Case c : {Case{70, 1, 0x2800, 128}, Case{0, 0, 0x1000, 0}, Case{500, 0, 0x1000, 0}}) {
    SCOPED_TRACE(c.saved);
    save->frames = c.saved;
    EXPECT_LT(Run(EventFieldOpen_Create(&sys_)), 100);
    field = GSYS_GetField(&sys_);
    w = GymDruzhuthou_GetWork(field);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->stage, c.stage);
    EXPECT_EQ(w->fanStep, c.fanStep);
    EXPECT_EQ(w->fanTarget, c.fanStep);
    EXPECT_EQ(w->pitch, c.pitch);
    EXPECT_EQ(w->started, 1);
    Leave(field);
  }
}

// A player outside the tunnel's grid reads walls, never past the table: the
// counter runs and the gust gives the bump in place.
TEST_F(WindTunnel, APlayerOutsideTheGridReadsWalls) {
  EXPECT_EQ(Druzhuthou_GetCell(30, 60), (s32)DRUZHUTHOU_CELL_WALL);
  EXPECT_EQ(Druzhuthou_GetCell(-1, 3), (s32)DRUZHUTHOU_CELL_WALL);
  EXPECT_EQ(Druzhuthou_GetCell(4, 51), (s32)DRUZHUTHOU_CELL_WALL);
  EXPECT_EQ(Druzhuthou_GetCell(4, 50), (s32)DRUZHUTHOU_CELL_OPEN);
  Field *field = EnterZone(kWindZone, 30, 60);
  DruzhuthouWork *w = GymDruzhuthou_GetWork(field);
  ASSERT_NE(w, nullptr);
  w->started = 1;
  int guard = 0;
  while (!GSYS_CheckNowEvent(&sys_) && guard++ < 200) Frames(1);
  ASSERT_TRUE(GSYS_CheckNowEvent(&sys_));
  for (int i = 0; i < kRideFrames && GSYS_CheckNowEvent(&sys_); i++) Frames(1);
  EXPECT_FALSE(GSYS_CheckNowEvent(&sys_));
  s32 x, z;
  Cell(field, &x, &z);
  EXPECT_EQ(x, 30);
  EXPECT_EQ(z, 60) << "bumped in place";
}

// The wind tunnel's entries do nothing in another gimmick's zone.
TEST_F(WindTunnel, ItsEntriesDoNothingElsewhere) {
  Field *field = EnterZone(300, 4, 2);
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(GymDruzhuthou_GetWork(field), nullptr);
  EXPECT_EQ(GymDruzhuthou_CheckStep(&sys_), nullptr);
  EXPECT_EQ(GymDruzhuthou_StartCannon(&sys_, 0), nullptr);
}

}  // namespace gym_a2_test
