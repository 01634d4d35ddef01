// The roller-coaster gym on the continued field (a game saved in it): the
// cars restart where the saved words left them, stop 90 frames at their
// stations, take the player along the ride curve and let him off at the
// next station; a car 1 or 2 first plays its introduction; switches change
// a car's path at once or when it next starts it. The switch and
// introduction commands have no script machine here: the case calls them.
#include <algorithm>
#include <vector>

#include "m1_field_run.h"
#include "m1_saved_game.h"
#include "m1_test.h"
#include "m1/field_actor.h"
#include "m1/field_exp_obj.h"
#include "m1/field_gimmick.h"
#include "m1/field_player.h"
#include "m1/fieldmap.h"
#include "m1/game_data.h"
#include "m1/game_system.h"
#include "m1/gimmick_roller_coaster.h"
#include "m1/hall_of_fame.h"
#include "m1/key.h"
#include "m1kit.h"

using namespace QZ_NS;

namespace m1_print_stream_test {
extern std::vector<u32> g_sounds;
}  // namespace m1_print_stream_test

namespace m1_roller_coaster_test {

constexpr FX_fx32 kFrame = 4096, kTile = 0x10000;

struct Seen {
  VEC_Vec pos;
  bool hidden, event;
  u8 ridePath, heldCar, spot[COASTER_CARS], path[COASTER_CARS], pending[COASTER_CARS];
  s32 riding, frame[COASTER_CARS];
};

class CoasterRun : public m1test::FieldRunTest {
 protected:
  // Saved in the gym on spot `spot` facing up, car c at frame frames[c] of
  // its path by switch sw[c].
  static std::vector<romfix::Bytes> Saved(u32 spot, std::vector<s32> frames, std::vector<u8> sw = {0, 0, 0, 0}) {
    std::vector<romfix::Bytes> save = SavedGameAt(m1kit::kKitCoasterSpotX + spot, m1kit::kKitCoasterSpotZ, 0, {});
    m1test::SavePut32(save[48], 0, COASTER_GIMMICK);
    for (u32 c = 0; c < COASTER_CARS; c++) {
      m1test::SavePut32(save[48], 4 + 4 * c, (u32)(frames[c] * kFrame));
      save[48][20 + c] = sw[c];
    }
    return save;
  }
  static Seen Look(Field *field) {
    Seen s{};
    FieldPlayer_GetWPos(Field_GetPlayer(field), &s.pos);
    s.hidden = IsActorHidden(FieldPlayer_GetActor(Field_GetPlayer(field)));
    s.event = GSYS_GetNowEvent(PortTest_EntryGameSystem) != nullptr;
    if (const RollerCoasterWork *w = RollerCoaster_GetWork(field)) {
      s.ridePath = w->ridePath, s.heldCar = w->heldCar, s.riding = w->riding;
      for (u32 c = 0; c < COASTER_CARS; c++) s.spot[c] = w->spot[c], s.path[c] = w->path[c], s.pending[c] = w->switchPending[c];
    }
    if (const RollerCoasterSave *r = RollerCoaster_GetSave(field))
      for (u32 c = 0; c < COASTER_CARS; c++) s.frame[c] = r->frame[c];
    return s;
  }
  static std::vector<Seen> Run(const std::vector<romfix::Bytes> &save, int frames, const std::function<u32(const std::vector<Seen> &)> &keys) {
    std::vector<Seen> seen;
    m1_print_stream_test::g_sounds.clear();
    RunMainFrames(
        save, [](Field *) { m1_print_stream_test::g_sounds.clear(); }, nullptr,
        [&](Field *field, int) { seen.push_back(Look(field)); }, frames, [&](int) { return keys(seen); });
    return seen;
  }
  // Runs the event a script command would, to its end.
  static void RunEvent(GameEvent *event) {
    GSYS *gsys = PortTest_EntryGameSystem;
    ASSERT_NE(event, nullptr);
    GSYS_SetNowEvent(gsys, event);
    for (int tick = 0; tick < 400 && GSYS_GetNowEvent(gsys); tick++) {
      PressKeys(0);
      QJLAppMainLoopPass();
    }
  }
  static void Frames(int n) {
    for (int i = 0; i < n; i++) {
      PressKeys(0);
      QJLAppMainLoopPass();
    }
  }
  static Field *TheField() { return (Field *)GSYS_GetField(PortTest_EntryGameSystem); }
  static bool Played(u32 se) {
    const std::vector<u32> &s = m1_print_stream_test::g_sounds;
    return std::find(s.begin(), s.end(), se) != s.end();
  }
};

// The cars start at their saved frames on their saved paths, the switch
// objects show the saved states; a saved switch state of 7 reads 0; the
// words follow the cars.
TEST_F(CoasterRun, TheCarsComeBackWhereTheWordsLeftThem) {
  ASSERT_TRUE(ContinueIntoTheField(
      [](GSYS *gsys) {
        Field *field = (Field *)GSYS_GetField(gsys);
        EXPECT_TRUE(m1test::OverlayLoaded((s32)m1kit::KitGimmickOverlay(COASTER_GIMMICK)));
        const RollerCoasterWork *w = RollerCoaster_GetWork(field);
        ASSERT_NE(w, nullptr);
        const u8 paths[4] = {0, 2, 5, 6};
        for (u32 c = 0; c < COASTER_CARS; c++) EXPECT_EQ(w->path[c], paths[c]) << "car " << c;
        FieldExpObj *scene = Field_GetExpObjSystem(field);
        EXPECT_TRUE(FieldExpObj_GetAnmInfo(scene, 0, 2, 6)->bound) << "car 2 runs its second path";
        EXPECT_FALSE(FieldExpObj_GetAnmInfo(scene, 0, 2, 5)->bound);
        EXPECT_GE(FieldExpObj_GetAnmFrame(scene, 0, 2, 6), 20 * kFrame);
        EXPECT_TRUE(FieldExpObj_GetAnmInfo(scene, 0, 4 + 2, 1)->bound) << "its switches show state 1";
        EXPECT_TRUE(FieldExpObj_GetAnmInfo(scene, 0, 8 + 2, 1)->bound);
        EXPECT_EQ(w->ridePath, COASTER_NONE);
        EXPECT_EQ(w->heldCar, COASTER_NONE);
        const RollerCoasterSave *s = RollerCoaster_GetSave(field);
        EXPECT_EQ(s->sw[3], 0) << "a saved state past 1";
        EXPECT_LT(s->frame[3], 15 * kFrame) << "starts its path again";
        Frames(3);
        EXPECT_GE(s->frame[2], 22 * kFrame) << "the words follow the car";
      },
      0, nullptr, Saved(0, {12, 14, 20, 35}, {0, 0, 1, 7})));
}

// Car 0 stands at each station it reaches for 90 frames, at the station's
// frame and spot, and goes on; nobody rides.
TEST_F(CoasterRun, AStationHoldsItsCarNinetyFrames) {
  const std::vector<Seen> seen = Run(Saved(4, {35, 0, 0, 0}), 300, [](const std::vector<Seen> &) { return 0u; });
  // The first arrival seen, and the frames until the car leaves.
  size_t arrival = 1;
  while (arrival < seen.size() && !(seen[arrival - 1].spot[0] == COASTER_NONE && seen[arrival].spot[0] != COASTER_NONE))
    arrival++;
  ASSERT_LT(arrival, seen.size()) << "an arrival";
  const u8 spot = seen[arrival].spot[0];
  const FX_fx32 frame = seen[arrival].frame[0];
  EXPECT_TRUE(spot == 0 ? frame == 10 * kFrame : spot == 1 && frame == 30 * kFrame) << (int)spot << " " << frame;
  size_t left = arrival;
  while (left < seen.size() && seen[left].spot[0] == spot) {
    EXPECT_EQ(seen[left].frame[0], frame);
    left++;
  }
  ASSERT_LT(left, seen.size()) << "it went on";
  EXPECT_EQ(left - arrival, (size_t)COASTER_STATION_WAIT);
  EXPECT_GT(seen[left + 1].frame[0], frame);
}

// Up at spot 0 while car 0 stands there: the boarding plays, the player
// rides unseen along the curve of path 0 (its x the curve's, its z the
// car's), Down held at the next station (spot 1) gets him off in front of
// it; the car and the ride are let go.
TEST_F(CoasterRun, BoardingRidesToTheNextStationWhereDownGetsOff) {
  bool boarded = false;
  const std::vector<Seen> seen = Run(Saved(0, {35, 0, 0, 0}), 300, [&](const std::vector<Seen> &s) -> u32 {
    boarded = boarded || (!s.empty() && s.back().ridePath != COASTER_NONE);
    if (!boarded) return KEY_UP;
    return !s.empty() && s.back().riding ? (u32)KEY_DOWN : 0u;
  });
  ASSERT_FALSE(seen.empty());
  EXPECT_TRUE(Played(1671));
  EXPECT_TRUE(Played(COASTER_SE_RIDE));
  const auto ride = std::find_if(seen.begin(), seen.end(), [](const Seen &s) { return s.riding; });
  ASSERT_NE(ride, seen.end()) << "the ride began";
  EXPECT_EQ(ride->ridePath, 0);
  bool followed = false;
  for (auto it = ride; it != seen.end() && it->riding && it->heldCar == COASTER_NONE; ++it) {
    EXPECT_TRUE(it->hidden);
    EXPECT_EQ(it->pos.z, (FX_fx32)(m1kit::kKitCoasterSpotZ << 16)) << "path 0's curve keeps z 0";
    followed |= it->pos.x > (FX_fx32)(m1kit::kKitCoasterSpotX << 16) + 20 * kFrame;
  }
  EXPECT_TRUE(followed) << "carried east along the curve";
  const Seen &end = seen.back();
  EXPECT_FALSE(end.event);
  EXPECT_FALSE(end.hidden);
  EXPECT_EQ(end.riding, 0);
  EXPECT_EQ(end.ridePath, COASTER_NONE);
  EXPECT_EQ(end.heldCar, COASTER_NONE);
  EXPECT_EQ(end.pos.x, (FX_fx32)((m1kit::kKitCoasterSpotX + 1) * kTile + kTile / 2));
  EXPECT_EQ(end.pos.z, (FX_fx32)(m1kit::kKitCoasterSpotZ * kTile - 0x18000));
  EXPECT_EQ(RollerCoaster_GetWork(TheField())->curve, nullptr);
}

// Car 1's first boarding plays the introduction instead: the player stays
// out, and the car, left held, halts at its next station for good. Only
// cars 1 and 2 have a mark.
TEST_F(CoasterRun, CarOneFirstPlaysItsIntroduction) {
  const std::vector<Seen> seen = Run(Saved(2, {0, 35, 0, 0}), 240, [](const std::vector<Seen> &s) -> u32 {
    return s.empty() || (s.back().heldCar == COASTER_NONE && s.back().ridePath == COASTER_NONE) ? (u32)KEY_UP : 0u;
  });
  ASSERT_FALSE(seen.empty());
  EXPECT_TRUE(std::none_of(seen.begin(), seen.end(), [](const Seen &s) { return s.riding != 0 || s.hidden; }));
  const Seen &end = seen.back();
  EXPECT_FALSE(end.event);
  EXPECT_EQ(end.ridePath, COASTER_NONE);
  EXPECT_EQ(end.heldCar, 1) << "the introduction leaves its car held";
  EXPECT_EQ(end.spot[1], 3) << "so it halts at its next station";
  const long halted = std::count_if(seen.begin(), seen.end(), [](const Seen &s) { return s.spot[1] == 3; });
  EXPECT_GT(halted, (long)COASTER_STATION_WAIT);
  EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [](const Seen &s) { return s.event && s.ridePath == 2; }));
  RollerCoasterSave *save = RollerCoaster_GetSave(TheField());
  RollerCoaster_SetCarIntroSeen(PortTest_EntryGameSystem, 3);
  RollerCoaster_SetCarIntroSeen(PortTest_EntryGameSystem, 0);
  EXPECT_EQ(save->introSeen[0], 0);
  EXPECT_EQ(save->introSeen[1], 0);
  RollerCoaster_SetCarIntroSeen(PortTest_EntryGameSystem, 1);
  EXPECT_EQ(save->introSeen[0], 1);
}

// A switch flipped while car 0 stands at frame 10 (up to its switch frame
// 15) takes it to path 1 at once; flipped while car 1 stands at frame 30
// it waits for frame 0 of the path; flipped twice there it changes
// nothing. A car past 3 has no switch.
TEST_F(CoasterRun, SwitchesChangeThePathAtOnceOrWhenTheCarStartsItAgain) {
  const struct {
    u32 car, flips;
    s32 saved;
    u8 stopSpot, pathAfter;
    bool waits;
  } cases[] = {{0, 1, 35, 0, 1, false}, {1, 1, 12, 3, 3, true}, {2, 2, 12, 5, 4, false}};
  for (const auto &c : cases) {
    std::vector<s32> frames = {0, 0, 0, 0};
    frames[c.car] = c.saved;
    ASSERT_TRUE(ContinueIntoTheField(
        [&](GSYS *gsys) {
          RollerCoasterWork *w = RollerCoaster_GetWork(TheField());
          RollerCoasterSave *s = RollerCoaster_GetSave(TheField());
          EXPECT_EQ(RollerCoaster_CreateSwitchEvent(gsys, 4), nullptr);
          // From its arrival, the car stands there longer than the flips take.
          u8 was = w->spot[c.car];
          for (int i = 0; i < 300 && !(was == COASTER_NONE && w->spot[c.car] == c.stopSpot); i++) {
            was = w->spot[c.car];
            Frames(1);
          }
          ASSERT_EQ(w->spot[c.car], c.stopSpot) << "car " << c.car << " arrived at its station";
          for (u32 f = 0; f < c.flips; f++) RunEvent(RollerCoaster_CreateSwitchEvent(gsys, (u16)c.car));
          EXPECT_TRUE(Played(1673));
          EXPECT_EQ(s->sw[c.car], c.flips % 2) << c.car;
          EXPECT_EQ(w->switchPending[c.car], c.waits ? 1 : 0) << c.car;
          EXPECT_EQ(w->path[c.car], c.waits ? 2 * c.car : c.pathAfter) << c.car;
          if (!c.waits) return;
          for (int i = 0; i < 200 && w->switchPending[c.car]; i++) Frames(1);
          EXPECT_EQ(w->path[c.car], c.pathAfter) << "taken when the car started its path again";
          EXPECT_LT(s->frame[c.car], 3 * kFrame);
        },
        0, nullptr, Saved(4, frames)));
    RestoreMachine();
  }
}

// The tracks' values: every frame, every second frame (means of the
// halves between, the tail past the last sampled frame) and every fourth
// frame (quarters), of 32 or 16 bits; a joint without translation leaves
// the position.
TEST_F(CoasterRun, TheJointTracksAreSampledByTheirThinning) {
  const u32 words[] = {0, 0, 0, 0, 0, 0, 100, 200, 300, 401, 1000, 2000};
  const struct {
    u32 info;
    s32 frame, want;
  } cases[] = {
      {0, 1, 200},                               // every frame
      {(1u << 30) | (4u << 16), 2, 200},         // every second, even
      {(1u << 30) | (4u << 16), 3, 250},         // odd: the mean
      {(1u << 30) | (2u << 16), 5, 300},         // past the last: data[e / 2 + 1]
      {(1u << 31) | (8u << 16), 4, 200},         // every fourth
      {(1u << 31) | (8u << 16), 5, (3 * 200 + 300) >> 2},
      {(1u << 31) | (8u << 16), 6, 250},
      {(1u << 31) | (8u << 16), 7, (200 + 3 * 300) >> 2},
      {(1u << 31) | (4u << 16), 6, 401},         // past the last: data[e / 4 + i % 4]
  };
  for (const auto &c : cases)
    EXPECT_EQ(RollerCoaster_GetTransData(words, c.info, 24, c.frame * kFrame), c.want) << std::hex << c.info << " " << c.frame;
  const u16 halves[] = {10, 30, 7};
  EXPECT_EQ(RollerCoaster_GetTransData(halves, (1u << 29) | (1u << 30) | (4u << 16), 0, 1 * kFrame), 20);
  // Joint 0 at word 10's offset: flags 2, no translation.
  u32 joint[8] = {};
  ((u16 *)joint)[10] = 24;
  joint[6] = 2;
  VEC_Vec v = {1, 2, 3};
  RollerCoaster_GetJointTrans(joint, 0, 0, &v);
  EXPECT_EQ(v.x, 1);
  EXPECT_EQ(v.z, 3);
  EXPECT_TRUE(RollerCoaster_IsTunnelPath(2) && RollerCoaster_IsTunnelPath(5));
  EXPECT_FALSE(RollerCoaster_IsTunnelPath(1) || RollerCoaster_IsTunnelPath(6));
}

}  // namespace m1_roller_coaster_test
