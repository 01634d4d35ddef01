// The scripts' small events on the continued field: the healing machine's
// and the hall-of-fame machine's balls, frames and animations, the PC's
// sounds and the hub's shutdown on the lower screen. Each event is started
// as its script command will start it.
#include <algorithm>
#include <functional>
#include <vector>

#include "m1_field_run.h"
#include "m1_saved_game.h"
#include "m1kit.h"
#include "m1/field_g3d_mapper.h"
#include "m1/field_player.h"
#include "m1/field_prop.h"
#include "m1/field_subscreen.h"
#include "m1/fieldmap.h"
#include "m1/game_data.h"
#include "m1/game_system.h"
#include "m1/voskcen_heal.h"
#include "m1/vsk.h"

using namespace QZ_NS;

namespace m1_print_stream_test {
extern std::vector<u32> g_sounds;  // every sound effect played
}  // namespace m1_print_stream_test

namespace m1_voskcen_heal_test {

// What an event did, pass by pass from its first.
struct Seen {
  std::vector<int> ballAt;           // the pass each ball appeared on
  std::vector<VEC_Vec> ballPos;      // where
  int animAt = -1;                   // the first ball's first animation command
  int childAt = -1;                  // a child event ran in its place
  int endAt = -1;                    // no event left
  u32 ballsLeft = 0;                 // handles still in the prop system at the end
};

class VoskCenEvents : public m1test::FieldRunTest {
 protected:
  static FieldPropSystem *Props(Field *field) { return FieldG3DMapper_GetBMSystem(Field_GetG3DMapper(field)); }
  static std::vector<FieldPropHandle *> Handles(Field *field) {
    std::vector<FieldPropHandle *> h;
    for (FieldPropHandle *p : Props(field)->handles)
      if (p) h.push_back(p);
    return h;
  }
  // Continues `save`, starts the event `make` gives and follows it for at
  // most `passes` passes, `each` called after every pass.
  Seen Follow(const std::function<GameEvent *(GSYS *, Field *)> &make,
                     const std::vector<romfix::Bytes> &save = m1test::SavedGame(), int passes = 400,
                     const std::function<void(Field *, int)> &each = nullptr) {
    Seen s;
    GSYS *system = nullptr;
    GameEvent *event = nullptr;
    std::vector<FieldPropHandle *> before, known;
    int pass = 0;
    EXPECT_TRUE(ContinueIntoTheField(
        [&](GSYS *gsys) {
          system = gsys;
          Field *field = (Field *)GSYS_GetField(gsys);
          before = Handles(field);
          event = make(gsys, field);
          GSYS_SetNowEvent(gsys, event);
        },
        0,
        [&] {
          if (!system) return false;
          Field *field = (Field *)GSYS_GetField(system);
          for (FieldPropHandle *h : Handles(field)) {
            if (std::count(before.begin(), before.end(), h) || std::count(known.begin(), known.end(), h)) continue;
            known.push_back(h);
            s.ballAt.push_back(pass);
            s.ballPos.push_back(h->status.trans);
          }
          if (s.animAt < 0 && !known.empty() && known[0]->currentSet != 0xFFFF) s.animAt = pass;
          GameEvent *now = GSYS_GetNowEvent(system);
          if (s.childAt < 0 && now && now != event) s.childAt = pass;
          if (each) each(field, pass);
          if (!now) {
            s.endAt = pass;
            s.ballsLeft = (u32)Handles(field).size() - (u32)before.size();
            return true;
          }
          return ++pass > passes;
        },
        save));
    RestoreMachine();
    return s;
  }
  static void ExpectOffsets(const Seen &s, bool fame, const VEC_Vec &machine = {0, 0, 0}) {
    for (size_t i = 0; i < s.ballPos.size(); i++) {
      EXPECT_EQ(s.ballPos[i].x, machine.x + m1kit::KitMachineBallOffset(fame, (u32)i, 0)) << i;
      EXPECT_EQ(s.ballPos[i].y, machine.y + m1kit::KitMachineBallOffset(fame, (u32)i, 1)) << i;
      EXPECT_EQ(s.ballPos[i].z, machine.z + m1kit::KitMachineBallOffset(fame, (u32)i, 2)) << i;
    }
  }
  // The saved game with the player on tile (x, z).
  static std::vector<romfix::Bytes> SavedOn(u32 x, u32 z) {
    std::vector<romfix::Bytes> save = m1test::SavedGame();
    m1test::SavePut32(save[28], m1test::kSavedPlayerMirror + 4, (x << 16) + 0x8000);
    m1test::SavePut32(save[28], m1test::kSavedPlayerMirror + 12, (z << 16) + 0x8000);
    return save;
  }
  // The field runs its events on every second pass, from the first.
  static int Pass(int frame) { return 1 + 2 * frame; }
};

// Zone A's only prop of the healing machine's kind (the building's door,
// four and a half tiles north of the saved tile), wherever the player is.
VEC_Vec DoorOf(Field *field) {
  FieldPropSearchArea all{-0x4000000, 0x4000000, -0x4000000, 0x4000000};
  VEC_Vec at{0, 0, 0};
  if (FieldChunkPropHolder *door = FieldPropSystem_FindProp(FieldG3DMapper_GetBMSystem(Field_GetG3DMapper(field)), 3, &all))
    FieldChunkPropHolder_GetPosAbs(door, &at);
  return at;
}

// The balls lie on the machine within five tiles of the player (else
// around the zero position), one every 15 frames and six at most; 11
// frames after the last they play and the jingle runs as a child; at the
// end the balls go.
TEST_F(VoskCenEvents, TheHealingMachinePlacesItsBallsThenTheJingle) {
  struct Case {
    u32 count, balls;
    bool machine;  // the saved tile, near the door; else (22, 24)
  } cases[] = {{4, 4, true}, {9, 6, false}, {0, 0, true}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.count);
    m1_print_stream_test::g_sounds.clear();
    VEC_Vec door{};
    const Seen s = Follow(
        [&](GSYS *gsys, Field *field) {
          door = DoorOf(field);
          return EventVoskCenHeal_Create(gsys, nullptr, c.count);
        },
        c.machine ? m1test::SavedGame() : SavedOn(22, 24));
    ASSERT_EQ(s.ballAt.size(), c.balls);
    for (u32 i = 0; i < c.balls; i++) EXPECT_EQ(s.ballAt[i], Pass(15 * (int)i)) << i;
    ExpectOffsets(s, false, c.machine ? door : VEC_Vec{0, 0, 0});
    EXPECT_EQ((u32)std::count(m1_print_stream_test::g_sounds.begin(), m1_print_stream_test::g_sounds.end(),
                              (u32)MACHINE_BALL_SE),
              c.balls);
    const int last = c.balls ? 15 * ((int)c.balls - 1) : 0;
    if (c.balls) {
      EXPECT_EQ(s.animAt, Pass(last + 11));
    }
    EXPECT_EQ(s.childAt, Pass(last + 11)) << "the jingle with the animations";
    EXPECT_GT(s.endAt, s.childAt);
    EXPECT_EQ(s.ballsLeft, 0u);
  }
}

// A party of four and an egg places four balls 20 frames apart; they play
// 11 frames after the last, and without a machine the event ends at once,
// leaving the balls.
TEST_F(VoskCenEvents, TheHallOfFameMachinePlacesABallForEachCreatureNotAnEgg) {
  std::vector<romfix::Bytes> save = m1test::SavedGame();
  romfix::Bytes &party = save[26];
  m1test::SavePut32(party, 4, 5);
  for (u32 i = 0; i < 5; i++) {
    romfix::Bytes r = m1kit::KitPartyVsk(1, 5, 7, 0x100 + i, 1, 0);
    std::copy(r.begin(), r.end(), party.begin() + 8 + PARTYVSK_SIZE * i);
    party[8 + PARTYVSK_SIZE * PARTY_SLOTS] |= (u8)(1u << i);
  }
  u32 eggs = 0;
  const Seen s = Follow(
      [&](GSYS *gsys, Field *field) {
        VoskParty *p = (VoskParty *)GameData_GetParty(field->gameData);
        VoskParty_SetParam(VoskParty_GetVsk(p, 4), 76, 1);
        eggs = (u32)countAllEggsInParty(p);
        return EventDizuveMachine_Create(gsys, nullptr);
      },
      save);
  ASSERT_EQ(eggs, 1u);
  ASSERT_EQ(s.ballAt, (std::vector<int>{Pass(0), Pass(20), Pass(40), Pass(60)}));
  ExpectOffsets(s, true);
  EXPECT_EQ(s.animAt, Pass(71));
  EXPECT_EQ(s.endAt, Pass(73)) << "no machine to wait for";
  EXPECT_EQ(s.ballsLeft, 4u);
}

// Switching on plays both sounds, staying on none; logging off plays its
// sound unless silent, and silently ends on the third frame.
TEST_F(VoskCenEvents, ThePCsEventsPlayTheirSounds) {
  struct Case {
    const char *what;
    std::function<GameEvent *(GSYS *, Field *)> make;
    std::vector<u32> sounds;
    int endAt;  // -1: not checked
  } cases[] = {
      {"on", [](GSYS *g, Field *f) { return CreatePCSoundCallEvent(nullptr, g, f); }, {PC_SE_OPEN, PC_SE_IDLE}, -1},
      {"idle", [](GSYS *g, Field *f) { return CreatePCIdleCallEvent(nullptr, g, f); }, {}, Pass(1)},
      {"off", [](GSYS *g, Field *f) { return CreatePCLogOffCallEvent(nullptr, g, f, 0); }, {PC_SE_CLOSE}, -1},
      {"off silently", [](GSYS *g, Field *f) { return CreatePCLogOffCallEvent(nullptr, g, f, 1); }, {}, Pass(2)},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    m1_print_stream_test::g_sounds.clear();
    const Seen s = Follow(c.make);
    std::vector<u32> played;
    for (u32 id : m1_print_stream_test::g_sounds)
      if (id >= PC_SE_OPEN && id <= PC_SE_CLOSE) played.push_back(id);
    EXPECT_EQ(played, c.sounds);
    EXPECT_GE(s.endAt, 0);
    if (c.endAt >= 0) {
      EXPECT_EQ(s.endAt, c.endAt);
    }
  }
}

// The shutdown asks for its screen and waits until that screen reports
// done, then clears the report and asks for the normal screen.
TEST_F(VoskCenEvents, TheHubShutdownWaitsForItsScreen) {
  std::vector<u32> screens;
  u32 returned = 99;
  const Seen s = Follow([](GSYS *gsys, Field *) { return EventHaloxShutdown_Create(gsys); }, m1test::SavedGame(), 400,
                        [&](Field *field, int pass) {
                          FieldSubscreen *sub = Field_GetSubscreen(field);
                          const u32 id = FieldSubscreen_GetScreenID(sub);
                          if (screens.empty() || screens.back() != id) screens.push_back(id);
                          // What the shutdown screen leaves when it is done.
                          if (pass == 40) FieldSubscreen_SaveReturnSubscreen(sub, SUBSCREEN_RETURN_SHUTDOWN_DONE);
                          returned = FieldSubscreen_GetReturnSubscreen(sub);
                        });
  EXPECT_EQ(s.endAt, 43) << "two frames after the screen reports done, not before";
  EXPECT_EQ(returned, 0u);
  EXPECT_NE(std::find(screens.begin(), screens.end(), (u32)SUBSCREEN_HALOX_SHUTDOWN), screens.end());
}

}  // namespace m1_voskcen_heal_test
