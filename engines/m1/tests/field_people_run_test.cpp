// Zone A's people in the running game: a continued save holding the kit's
// wanderer, pacer and watcher opens the field, and each moves by its code
// over the main frames while the player dashes east toward the watcher.
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>

#include "m1_field_run.h"
#include "m1_saved_game.h"
#include "m1_test.h"
#include "m1/field_acmd.h"
#include "m1/field_actor.h"
#include "m1/field_player.h"
#include "m1/fieldmap.h"
#include "m1/game_system.h"

using namespace QZ_NS;

namespace m1_field_people_run_test {

// One person or the player as a main frame left him.
struct Seen {
  s32 gx = -1, gz = -1, face = -1, acmd = -1;
};
struct MainFrame {
  Seen player, wanderer, pacer, watcher;
};

Seen Look(FldActor *a) { return a ? Seen{GetGPosX(a), GetGPosZ(a), GetActorFaceDir(a), FldAct_GetAcmd(a)} : Seen{}; }

class PeopleRun : public m1test::FieldRunTest {
 protected:
  // The saved game with the people behind the saved person, the running
  // shoes on; keys(n) held on main frame n.
  static std::vector<MainFrame> Run(const std::function<u32(int)> &keys, int frames,
                                    const std::vector<romfix::Bytes> &people = {
                                        m1kit::KitSavedPerson(m1kit::kZoneAWanderer),
                                        m1kit::KitSavedPerson(m1kit::kZoneAPacer),
                                        m1kit::KitSavedPerson(m1kit::kZoneAWatcher)}) {
    std::vector<romfix::Bytes> save = m1test::SavedGame();
    m1test::SavedGameSetFlag(save, PLAYER_RUNNING_SHOES_FLAG);
    u32 at = ACTOR_SAVE_RECORD_SIZE;
    for (const romfix::Bytes &record : people) {
      std::copy(record.begin(), record.end(), save[41].begin() + at);
      at += ACTOR_SAVE_RECORD_SIZE;
    }
    std::vector<MainFrame> seen;
    RunMainFrames(save, keys, [&](Field *field) {
      MainFrame f;
      f.player = Look(FieldPlayer_GetActor(Field_GetPlayer(field)));
      FldActor *a = nullptr;
      u32 i = 0;
      while (NextActor(Field_GetActorSystem(field), &a, &i)) {
        const u16 uid = GetActorUID(a);
        if (uid == m1kit::kZoneAWanderer.uniqueId) f.wanderer = Look(a);
        if (uid == m1kit::kZoneAPacer.uniqueId) f.pacer = Look(a);
        if (uid == m1kit::kZoneAWatcher.uniqueId) f.watcher = Look(a);
      }
      seen.push_back(f);
      return (int)seen.size() < frames;
    });
    return seen;
  }
};

// The pacer walks east to the edge of its walk area and back to its default
// tile, over and over; the wanderer steps a tile at a time and never leaves
// its area; the watcher faces the player as long as he runs up and down
// X 8 to 10, 3 to 5 tiles west of him, though he would look around at random.
TEST_F(PeopleRun, TheWandererPacerAndWatcherMoveByTheirCodes) {
  const auto keys = [](int n) { return n < 160 ? (u32)((n / 8) % 2 ? PAD_KEY_LEFT : PAD_KEY_RIGHT) | PAD_KEY_B : 0u; };
  const std::vector<MainFrame> seen = Run(keys, 400);
  ASSERT_EQ(seen.size(), 400u) << "the field ran";

  std::vector<s32> paced;
  for (const MainFrame &f : seen) {
    ASSERT_EQ(f.pacer.gz, m1kit::kZoneAPacer.gz);
    if (paced.empty() ? f.pacer.gx != m1kit::kZoneAPacer.gx : f.pacer.gx != paced.back()) paced.push_back(f.pacer.gx);
  }
  paced.resize(std::min<size_t>(paced.size(), 6));
  EXPECT_EQ(paced, (std::vector<s32>{11, 12, 11, 10, 11, 12}));

  int steps = 0;
  Seen last = seen.front().wanderer;
  for (const MainFrame &f : seen) {
    const Seen &w = f.wanderer;
    ASSERT_LE(std::abs(w.gx - m1kit::kZoneAWanderer.gx), 1) << "inside its walk area";
    ASSERT_LE(std::abs(w.gz - m1kit::kZoneAWanderer.gz), 1);
    const s32 moved = std::abs(w.gx - last.gx) + std::abs(w.gz - last.gz);
    ASSERT_LE(moved, 1) << "one tile at a time";
    steps += moved;
    last = w;
  }
  EXPECT_GT(steps, 0) << "the wanderer walked";

  // A frame's turn may come before the player's step starts: the frames
  // after a running one are the ones that count.
  int inSight = 0;
  bool wasRunning = false;
  for (size_t n = 0; n < seen.size(); n++) {
    const Seen &p = seen[n].player;
    const bool running = p.acmd >= 88 && p.acmd <= 91;
    if (running && wasRunning) {
      inSight++;
      ASSERT_GE(m1kit::kZoneAWatcher.gx - p.gx, 3);
      EXPECT_EQ(seen[n].watcher.face, 2) << "facing west toward the running player, main frame " << n;
    }
    wasRunning = running;
  }
  EXPECT_GT(inSight, 100) << "the player ran within sight";
}

// The pacer's walks by its event type: 13 dashes while the player holds B
// nearby and walks once he lets go; 12 stands until B is pressed nearby,
// then walks user parameter 1 steps for the press.
TEST_F(PeopleRun, ThePacersEventTypeTiesItsStepsToTheBButton) {
  struct Case {
    const char *what;
    u16 type;
    std::function<u32(int)> keys;
    std::vector<s32> xs;  // the tiles walked to (all of them but for 13's)
    bool dashes, walks;
  } cases[] = {
      {"13, B held for 40 main frames", 13, [](int n) { return n < 40 ? (u32)PAD_KEY_B : 0u; }, {11, 12, 11, 10, 11, 12},
       true, true},
      {"12, B pressed once", 12, [](int n) { return n == 10 ? (u32)PAD_KEY_B : 0u; }, {11, 12}, false, true},
      {"12, no B", 12, [](int) { return 0u; }, {}, false, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    m1kit::KitPerson pacer = m1kit::kZoneAPacer;
    pacer.eventType = c.type;
    romfix::Bytes record = m1kit::KitSavedPerson(pacer);
    record[28] = 2;  // user parameter 1: steps a press buys
    const std::vector<MainFrame> seen = Run(c.keys, 200, {record});
    ASSERT_EQ(seen.size(), 200u);
    std::vector<s32> xs;
    bool dashed = false, walked = false, dashedLate = false;
    for (size_t n = 0; n < seen.size(); n++) {
      const Seen &p = seen[n].pacer;
      if (p.gx != (xs.empty() ? m1kit::kZoneAPacer.gx : xs.back())) xs.push_back(p.gx);
      const bool dash = p.acmd >= 16 && p.acmd <= 19, walk = p.acmd >= 12 && p.acmd <= 15;
      dashed |= dash;
      walked |= walk;
      dashedLate |= dash && n >= 60;
    }
    if (c.type == 13) xs.resize(std::min(xs.size(), c.xs.size()));
    EXPECT_EQ(xs, c.xs);
    EXPECT_EQ(dashed, c.dashes);
    EXPECT_EQ(walked, c.walks);
    EXPECT_FALSE(dashedLate) << "no dash once B is let go";
    PortTest_EntryGameSystem = nullptr;
    RestoreMachine();
  }
}

}  // namespace m1_field_people_run_test
