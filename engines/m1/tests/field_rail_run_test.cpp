// Zone R in the running game: a save continued on its rails opens the
// field with the rail-only controller; held keys walk the player along the
// rail (B dashes), the blocked tile stops him with a bump, the rail camera
// follows him, and the spin tiles past the junction turn him as he slides.
#include <algorithm>
#include <functional>
#include <set>
#include <vector>

#include "m1_field_run.h"
#include "m1_saved_game.h"
#include "m1_test.h"
#include "m1/field_acmd.h"
#include "m1/field_camera.h"
#include "m1/field_player.h"
#include "m1/field_player_rail.h"
#include "m1/field_rail.h"
#include "m1/field_rail_actor.h"
#include "m1/fieldmap.h"
#include "m1/game_system.h"

using namespace QZ_NS;

namespace m1_field_rail_run_test {

// The player as a main frame left him.
struct Seen {
  RailLocation at{};
  VEC_Vec pos{}, target{};
  s32 face = -1, acmd = -1;
  u16 pitch = 0;
  FX_fx32 zoom = 0;
  u32 ctrl = 0;
};

class RailRun : public m1test::FieldRunTest {
 protected:
  // The kit's save moved onto zone R's line 0 at `progress`, facing right;
  // keys(n) held on main frame n.
  static std::vector<Seen> Run(const std::function<u32(int)> &keys, int frames, u16 line = 0, u16 progress = 1,
                               u32 zone = m1kit::kZoneR) {
    std::vector<romfix::Bytes> save = m1test::SavedGame();
    romfix::Bytes &player = save[28];
    const u32 mirror = m1test::kSavedPlayerMirror;
    m1test::SavePut16(player, mirror, (u16)zone);
    const RailLocation start = {line, RAIL_AT_LINE, (u8)RDIR_RIGHT, 0, progress};
    std::memcpy(&player[mirror + 16], &start, sizeof start);
    player[mirror + 26] = 1;  // on a rail
    return RunSave(save, keys, frames);
  }
  // The kit's save moved onto zone H's grid, on its switch tile.
  static std::vector<Seen> RunOnHybridGrid(const std::function<u32(int)> &keys, int frames) {
    std::vector<romfix::Bytes> save = m1test::SavedGame();
    romfix::Bytes &player = save[28];
    const u32 mirror = m1test::kSavedPlayerMirror;
    m1test::SavePut16(player, mirror, (u16)m1kit::kZoneH);
    m1test::SavePut32(player, mirror + 4, (m1kit::kHybridSwitch[0] << 16) + 0x8000);
    m1test::SavePut32(player, mirror + 12, (m1kit::kHybridSwitch[1] << 16) + 0x8000);
    return RunSave(save, keys, frames);
  }
  static std::vector<Seen> RunSave(const std::vector<romfix::Bytes> &save, const std::function<u32(int)> &keys,
                                   int frames) {
    std::vector<Seen> seen;
    RunMainFrames(save, keys, [&](Field *field) {
      FldActor *a = FieldPlayer_GetActor(Field_GetPlayer(field));
      Seen s;
      RailActor_GetNowLocation(a, &s.at);
      CopyActorWPos(a, &s.pos);
      s.face = GetActorFaceDir(a);
      s.acmd = FldAct_GetAcmd(a);
      s.ctrl = Field_GetResolvedControllerTypeID(field);
      if (field->camera) {
        FieldCamera_GetTarget(field->camera, &s.target);
        s.pitch = FieldCamera_CoordsGetPitch(field->camera);
        s.zoom = FieldCamera_CoordsGetZoom(field->camera);
      }
      seen.push_back(s);
      return (int)seen.size() < frames;
    });
    return seen;
  }
  // The first main frame on which the player stands on line 0 at `progress`.
  static int FirstAt(const std::vector<Seen> &seen, u16 progress) {
    for (size_t i = 0; i < seen.size(); i++)
      if (seen[i].at.index == 0 && seen[i].at.progress == progress) return (int)i;
    return -1;
  }
};

TEST_F(RailRun, ThePlayerWalksAlongTheRailUpToTheBlockedTileAndTheCameraFollows) {
  const std::vector<Seen> seen = Run([](int) { return (u32)PAD_KEY_RIGHT; }, 90);
  ASSERT_GE(seen.size(), 90u) << "the field ran";
  EXPECT_EQ(seen.front().ctrl, 1u) << "zone R runs the rail-only controller";
  EXPECT_EQ(seen.front().at.progress, 1) << "the save's rail place";
  u16 last = 0;
  for (const Seen &s : seen) {
    EXPECT_GE(s.at.progress, last) << "never back";
    last = s.at.progress;
    EXPECT_EQ(s.pos.z, m1kit::kRailP0[2]) << "on line 0's centre";
    const FX_fx32 resting = m1kit::kRailP0[0] + s.at.progress * m1kit::kRailStep;
    EXPECT_GE(s.pos.x, resting) << "between his place and the next";
    EXPECT_LT(s.pos.x, resting + m1kit::kRailStep);
  }
  const Seen &end = seen.back();
  EXPECT_EQ(end.at.progress, m1kit::kRailBlockedStep - 1) << "the blocked tile stops him";
  EXPECT_EQ(end.pos.x, m1kit::kRailP0[0] + end.at.progress * m1kit::kRailStep);
  EXPECT_EQ(end.acmd, (s32)GetAcmdForDir(3, 28)) << "bumping on the spot";
  EXPECT_EQ(end.pitch, m1kit::kRailPitch) << "line 0's camera record";
  EXPECT_EQ(end.zoom, m1kit::kRailDistance);
  EXPECT_EQ(end.target.x, end.pos.x) << "the camera looks at him";
  EXPECT_EQ(end.target.z, end.pos.z);
}

TEST_F(RailRun, BDashesOnTheRailWithoutTheRunningShoes) {
  struct Case {
    const char *what;
    u32 keys;
    u32 base;
  };
  const Case cases[] = {{"walking", PAD_KEY_RIGHT, 12}, {"B held", PAD_KEY_RIGHT | PAD_KEY_B, 88}};
  int framesTo4[2] = {};
  for (int c = 0; c < 2; c++) {
    if (c) RestoreMachine();
    const std::vector<Seen> seen = Run([&](int) { return cases[c].keys; }, 60);
    std::set<s32> acmds;
    for (const Seen &s : seen) acmds.insert(s.acmd);
    EXPECT_TRUE(acmds.count((s32)GetAcmdForDir(3, cases[c].base))) << cases[c].what;
    framesTo4[c] = FirstAt(seen, 4);
    EXPECT_GT(framesTo4[c], 0) << cases[c].what;
  }
  EXPECT_LT(framesTo4[1], framesTo4[0]) << "the dash covers the three steps sooner";
}

TEST_F(RailRun, SpinTilesTurnThePlayerAQuarterAFrameAndTheSlideEndsFacingBack) {
  // At the junction, the start of line 2: a step up is a step onto line 1,
  // whose first three steps are spin tiles.
  const std::vector<Seen> seen = Run([](int n) { return n < 8 ? (u32)PAD_KEY_UP : 0u; }, 120, 2, 0);
  ASSERT_GE(seen.size(), 120u);
  std::vector<s32> faces;
  size_t onSpin = 0;
  for (size_t i = 0; i < seen.size(); i++)
    if (seen[i].at.index == 1 && seen[i].at.progress >= m1kit::kRailSpinFirst &&
        seen[i].at.progress <= m1kit::kRailSpinLast) {
      if (!onSpin) onSpin = i;
      faces.push_back(seen[i].face);
    }
  ASSERT_GT(onSpin, 0u) << "he reached the spin tiles";
  std::set<s32> turned(faces.begin(), faces.end());
  EXPECT_EQ(turned.size(), 4u) << "every facing while sliding";
  // Class 165 turns left, down, right, up: a quarter each frame.
  const s32 next[4] = {2, 3, 1, 0};
  u32 quarterTurns = 0;
  for (size_t i = 1; i < faces.size(); i++)
    if (faces[i] != faces[i - 1]) {
      EXPECT_EQ(faces[i], next[faces[i - 1]]) << "frame " << i;
      quarterTurns++;
    }
  EXPECT_GE(quarterTurns, 4u);
  const Seen &end = seen.back();
  EXPECT_EQ(end.at.index, 1);
  EXPECT_EQ(end.at.progress, m1kit::kRailSpinLast + 1) << "the slide runs over the spin tiles to the first plain one";
  EXPECT_EQ(end.face, 1) << "facing against his slide up";
}

// A step onto the ice slides the player on to the blocking tile; there he
// stays, pushing, and does not slide again until he has made a real step.
TEST_F(RailRun, IceSlidesThePlayerToTheObstacleAndNotAgainUntilARealStep) {
  const std::vector<Seen> seen =
      Run([](int n) { return n < 40 ? (u32)PAD_KEY_RIGHT : n < 44 ? (u32)PAD_KEY_LEFT : 0u; }, 90, 2, 0);
  ASSERT_GE(seen.size(), 90u);
  std::set<s32> acmds;
  int stopped = -1;
  for (int i = 0; i < 40; i++) {
    acmds.insert(seen[i].acmd);
    if (stopped < 0 && seen[i].at.progress == m1kit::kRailIceWall - 1) stopped = i;
  }
  EXPECT_TRUE(acmds.count((s32)GetAcmdForDir(3, 16))) << "the slide's step";
  ASSERT_GE(stopped, 0) << "he reached the last ice tile";
  for (int i = stopped; i < 40; i++) EXPECT_EQ(seen[i].at.progress, m1kit::kRailIceWall - 1) << "main frame " << i;
  EXPECT_EQ(seen[39].acmd, (s32)GetAcmdForDir(3, 28)) << "pushing against the obstacle";
  // Back west: a real step onto the first ice tile, and the ice takes him on.
  EXPECT_EQ(seen.back().at.progress, 0) << "slid back to the line's start";
}

// Standing on the walk-on tiles without a key for 30 frames, the player is
// walked down a tile at a time while he stays on them.
TEST_F(RailRun, AnIdlePlayerOnWalkOnTilesIsWalkedDownAfterThirtyFrames) {
  const std::vector<Seen> seen = Run([](int) { return 0u; }, 160, 1, 7);
  ASSERT_GE(seen.size(), 160u);
  int firstMove = -1;
  for (int i = 0; i < (int)seen.size() && firstMove < 0; i++)
    if (seen[i].at.progress != 7 || seen[i].acmd == (s32)GetAcmdForDir(1, 8)) firstMove = i;
  ASSERT_GE(firstMove, 0) << "he was walked on";
  EXPECT_GE(firstMove, 30) << "only after the idle count ran out";
  EXPECT_LE(firstMove, 32) << "and at once then";
  EXPECT_EQ(seen[firstMove].acmd, (s32)GetAcmdForDir(1, 8)) << "a slow walk, down";
  EXPECT_EQ(seen.back().at.progress, m1kit::kRailWalkOnFirst - 1) << "off the walk-on tiles he stops";
}

// Zone H: pushing east from the switch tile into the wall takes the player
// onto the rail over it; at the rail's far switch tile, with nothing beyond
// on the rail, the same push puts him back on the grid, where he walks on.
TEST_F(RailRun, OnAHybridMapTheSwitchTilesTakeThePlayerOntoTheRailAndBack) {
  const std::vector<Seen> seen = RunOnHybridGrid([](int) { return (u32)PAD_KEY_RIGHT; }, 150);
  ASSERT_GE(seen.size(), 150u);
  EXPECT_EQ(seen.front().ctrl, 0u) << "he starts on the grid";
  std::vector<u32> modes;
  for (const Seen &s : seen)
    if (modes.empty() || modes.back() != s.ctrl) modes.push_back(s.ctrl);
  EXPECT_EQ(modes, (std::vector<u32>{0, 1, 0})) << "grid, rail, grid";
  const FX_fx32 wall = (FX_fx32)((m1kit::kHybridSwitch[0] + 1) << 16), railEnd = m1kit::kHybridRailA[0] + 8 * m1kit::kRailStep;
  bool overTheWall = false;
  for (const Seen &s : seen) {
    if (s.pos.x >= wall && s.pos.x < wall + 0x10000) overTheWall = overTheWall || s.ctrl == 1;
    if (s.ctrl == 1) {
      EXPECT_EQ(s.pos.z, m1kit::kHybridRailA[2]) << "on the rail";
    }
  }
  EXPECT_TRUE(overTheWall) << "the rail carries him over the wall";
  EXPECT_GT(seen.back().pos.x, railEnd) << "and on the grid past the rail's end";
}

TEST_F(RailRun, AHybridMapContinuedOnItsRailStartsAtTheSavedRailPlace) {
  const std::vector<Seen> seen = Run([](int) { return 0u; }, 5, 0, 3, m1kit::kZoneH);
  ASSERT_GE(seen.size(), 5u);
  EXPECT_EQ(seen.front().ctrl, 1u) << "on the rail";
  EXPECT_EQ(seen.front().at.progress, 3);
  EXPECT_EQ(seen.front().pos.x, m1kit::kHybridRailA[0] + 3 * m1kit::kRailStep) << "not at the saved grid place";
}

}  // namespace m1_field_rail_run_test
