// Rail people on zone R's running field: a turner faces only the ways of
// its list and never leaves its place; a walker steps at random but stays
// inside its walk area on its own line; a pacer walks out along its default
// direction to the area's edge and back, again and again.
#include <algorithm>
#include <cstring>
#include <set>
#include <vector>

#include "m1_field_run.h"
#include "m1_saved_game.h"
#include "m1_test.h"
#include "m1/field_actor.h"
#include "m1/field_rail.h"
#include "m1/field_rail_actor.h"
#include "m1/fieldmap.h"
#include "m1/game_data.h"
#include "m1/game_system.h"
#include "m1kit.h"

using namespace QZ_NS;

namespace m1_field_rail_people_run_test {

class RailPeopleRun : public m1test::FieldRunTest {};

enum : u16 { CODE_TURN_UP_DOWN = 79, CODE_WALK = 81, CODE_PACE = 84, LOOKS = 11 };

struct Person {
  u16 id, code, dir, width, height, progress;
  s16 side;
};

// Line 0 of zone R, clear of the player on its centre.
constexpr Person kTurner{50, CODE_TURN_UP_DOWN, 1, 0, 0, 7, -2};
constexpr Person kWalker{51, CODE_WALK, 1, 0, 1, 3, 2};
constexpr Person kPacer{52, CODE_PACE, 3, 0, 2, 2, -1};

ZoneNPC RailRecord(const Person &p) {
  ZoneNPC r{};
  r.uniqueId = p.id, r.objCode = LOOKS, r.moveCode = p.code, r.dir = p.dir, r.scriptId = 0xFFFF;
  r.walkWidth = p.width, r.walkHeight = p.height;
  r.posKind = ZONE_NPC_RAIL;
  u8 *raw = (u8 *)&r;
  const u16 line = 0;
  std::memcpy(raw + 28, &line, 2);
  std::memcpy(raw + 30, &p.progress, 2);
  std::memcpy(raw + 32, &p.side, 2);
  return r;
}

struct Seen {
  RailLocation at;
  s32 face;
};

TEST_F(RailPeopleRun, TurnersWalkersAndPacersKeepToTheirListsAndAreas) {
  std::vector<romfix::Bytes> save = m1test::SavedGame();
  romfix::Bytes &player = save[28];
  m1test::SavePut16(player, m1test::kSavedPlayerMirror, (u16)m1kit::kZoneR);
  const RailLocation start = {0, RAIL_AT_LINE, (u8)RDIR_RIGHT, 0, 1};
  std::memcpy(&player[m1test::kSavedPlayerMirror + 16], &start, sizeof start);
  player[m1test::kSavedPlayerMirror + 26] = 1;

  const Person people[3] = {kTurner, kWalker, kPacer};
  FldActor *actors[3] = {};
  std::vector<Seen> seen[3];
  const int frames = RunMainFrames(
      save,
      [&](Field *field) {
        FldActSys *sys = Field_GetActorSystem(field);
        EventWork *work = GameData_GetEventWork(GSYS_GetGameData(Field_GetGameSystem(field)));
        for (int i = 0; i < 3; i++) {
          const ZoneNPC r = RailRecord(people[i]);
          actors[i] = CreateNewActorByEntity(sys, &r, (u16)m1kit::kZoneR, work);
          ASSERT_NE(actors[i], nullptr);
        }
      },
      nullptr,
      [&](Field *, int) {
        for (int i = 0; i < 3; i++) {
          if (!actors[i]) return;
          Seen s;
          RailActor_GetNowLocation(actors[i], &s.at);
          s.face = GetActorFaceDir(actors[i]);
          seen[i].push_back(s);
        }
      },
      400);
  ASSERT_EQ(frames, 400);

  // The turner: up and down only, and turning; never a step.
  std::set<s32> faces;
  for (const Seen &s : seen[0]) {
    faces.insert(s.face);
    EXPECT_EQ(s.at.progress, kTurner.progress);
    EXPECT_EQ(s.at.side, kTurner.side);
  }
  EXPECT_EQ(faces, (std::set<s32>{0, 1}));

  // The walker: its side kept (width 0), progress within one of its start,
  // on line 0, and it did walk.
  std::set<u16> places;
  for (const Seen &s : seen[1]) {
    EXPECT_EQ(s.at.index, 0);
    EXPECT_EQ(s.at.side, kWalker.side);
    EXPECT_GE(s.at.progress, kWalker.progress - kWalker.height);
    EXPECT_LE(s.at.progress, kWalker.progress + kWalker.height);
    places.insert(s.at.progress);
  }
  EXPECT_GE(places.size(), 2u) << "it stepped";

  // The pacer: out right to the area's edge and back to its start, more
  // than once.
  int turns = 0;
  u16 lo = 0xFFFF, hi = 0;
  for (size_t n = 0; n < seen[2].size(); n++) {
    const Seen &s = seen[2][n];
    EXPECT_EQ(s.at.side, kPacer.side);
    lo = std::min(lo, s.at.progress), hi = std::max(hi, s.at.progress);
    if (n && s.face != seen[2][n - 1].face) turns++;
  }
  EXPECT_EQ(lo, kPacer.progress);
  EXPECT_EQ(hi, kPacer.progress + kPacer.height);
  EXPECT_GE(turns, 3) << "back and forth";
}

}  // namespace m1_field_rail_people_run_test
