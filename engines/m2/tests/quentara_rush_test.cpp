// The city crowd through the real field: the zone's script starts the
// crowd's process, the lanes fill and spawn, passers-by step aside for the
// actor on their line and keep their side, balloons close for an event;
// an unlisted zone and a zero interval from the ROM.
#include <string>

#include "gym_zone_fixture.h"

#include "m2/field_actor.h"
#include "m2/quentara_rush.h"

namespace quentara_rush_test {

using namespace QZ_NS;

enum : u32 { kCrowd = 603, kFull = 562, kUnlisted = 563 };

class Crowd : public m2test::GymZone {
 protected:
  void SetUp() override {
    GymZone::SetUp();
    if (!std::filesystem::exists("a/1/8/3")) UseKitArchive("a/1/8/3");
  }
  QuentaraRushWork *Start(u32 zone) {
    field_ = EnterZone(zone);
    EXPECT_GE(Script(1), 0);
    return (QuentaraRushWork *)Field_GetQuentaraRush(field_);
  }
  static u32 Active(const QuentaraRushWork *w) {
    u32 n = 0;
    for (const QuentaraPasserby &p : w->passersby) n += p.active;
    return n;
  }
  static u32 Balloons(const QuentaraRushWork *w) {
    u32 n = 0;
    for (const QuentaraRushBalloon &b : w->balloons.slots) n += b.active;
    return n;
  }
  Field *field_ = nullptr;
};

TEST_F(Crowd, TheLanesStartPopulatedAndEveryPasserbyKeepsToItsBand) {
  QuentaraRushWork *w = Start(kCrowd);
  ASSERT_NE(w, nullptr);
  // Each lane: 12 (or 10) steps × 6 / 30 = 2, entered 0 and 5 cells in;
  // a step walked moves the cell on by the one it takes from the steps
  // left, a side step neither.
  EXPECT_EQ(Active(w), 4u);
  for (u32 k = 0; k < 4; k++) {
    const QuentaraPasserby &p = w->passersby[k];
    ASSERT_TRUE(p.active && p.actor);
    EXPECT_EQ(GetActorUID(p.actor), 48 + k);
    EXPECT_FALSE(IsActorHidden(p.actor));
    if (k < 2) EXPECT_EQ(GetGPosZ(p.actor) + p.stepsLeft, 12) << k;
    else EXPECT_EQ(GetGPosX(p.actor) + p.stepsLeft, 10) << k;
  }
  EXPECT_EQ(w->passersby[1].stepsLeft, 7) << "it stepped aside at once";
  EXPECT_GE(w->passersby[3].stepsLeft, 4);
  // The walker one cell above actor 0 (on tile (6, 6)) steps aside, and
  // keeps that side for every later step.
  u32 spawned = 0, seenSide = 0;
  for (int f = 0; f < 240; f++) {
    Frames(1);
    for (const QuentaraPasserby &p : w->passersby) {
      if (!p.active) continue;
      const s32 x = GetGPosX(p.actor), z = GetGPosZ(p.actor);
      if (p.lane == &w->config.lanes[0]) {
        EXPECT_TRUE(x == 5 || x == 6 || x == 7) << "column " << x;
        if (p.sideStepping) seenSide |= 1u << p.sideDirection;
      } else {
        EXPECT_TRUE(z >= 9 && z <= 12) << "row " << z;
      }
    }
    spawned = std::max(spawned, Active(w));
  }
  EXPECT_NE(seenSide, 0u) << "someone stepped aside";
  EXPECT_TRUE(seenSide == 1u << 2 || seenSide == 1u << 3 || seenSide == (1u << 2 | 1u << 3));
  EXPECT_GE(spawned, 4u);
  EXPECT_LE(spawned, 32u);
}

TEST_F(Crowd, ABalloonOpensBetweenEventsAndEveryOneClosesWhenAnEventStarts) {
  QuentaraRushWork *w = Start(kCrowd);
  ASSERT_NE(w, nullptr);
  u32 open = 0;
  for (int f = 0; f < 120 && !open; f++) {
    Frames(1);
    open = Balloons(w);
  }
  ASSERT_GT(open, 0u);
  GSYS_SetNowEvent(&sys_, EventScriptCall_Create(&sys_, 2, nullptr));
  Frames(1);
  EXPECT_EQ(Balloons(w), 0u);
  for (int f = 0; f < 30 && GSYS_CheckNowEvent(&sys_); f++) {
    Frames(1);
    EXPECT_EQ(Balloons(w), 0u);
  }
}

TEST_F(Crowd, ATalkerStopsBeforeThePlayerAndStaysOneThroughAnEventOthersWalkOn) {
  // The player stands on lane 1's row 10, three cells in.
  field_ = EnterZone(kCrowd, 3, 10);
  ASSERT_GE(Script(1), 0);
  auto *w = (QuentaraRushWork *)Field_GetQuentaraRush(field_);
  ASSERT_NE(w, nullptr);
  const QuentaraPasserby *waiting = nullptr;
  bool walkedOn = false;  // a talker that had to step aside walks on for good
  for (int f = 0; f < 1500 && !waiting; f++) {
    Frames(1);
    for (const QuentaraPasserby &p : w->passersby) {
      if (!p.active) continue;
      if (p.kind == PASSERBY_TALKER && FldAct_GetSCRID(p.actor) == p.talkScript) waiting = &p;
      if (p.kind == PASSERBY_WALKER && p.sideStepping && CheckActorFlag(p.actor, FLDACT_NO_COLLISION) &&
          p.lane == &w->config.lanes[0] && FldAct_GetSCRID(p.actor) == QUENTARA_RUSH_WALK_SCRIPT)
        walkedOn = true;
    }
  }
  ASSERT_NE(waiting, nullptr) << "no talker reached the player";
  EXPECT_EQ(GetGPosX(waiting->actor), 2);
  EXPECT_EQ(GetGPosZ(waiting->actor), 10);
  EXPECT_TRUE(walkedOn);
  const u16 left = waiting->stepsLeft;
  Frames(20);
  EXPECT_EQ(waiting->stepsLeft, left) << "it stands still";
  EXPECT_EQ(GetGPosX(waiting->actor), 2);
  // An event: the one being talked to stays a talker, the others walk.
  GSYS_SetNowEvent(&sys_, EventScriptCall_Create(&sys_, 2, nullptr));
  Frames(1);
  EXPECT_EQ(waiting->kind, PASSERBY_TALKER);
  for (const QuentaraPasserby &p : w->passersby) {
    if (p.active && &p != waiting) {
      EXPECT_EQ(p.kind, PASSERBY_WALKER);
    }
  }
}

TEST_F(Crowd, AZeroIntervalFromTheRomFillsThePoolAndWaitsAtItsEnd) {
  QuentaraRushWork *w = Start(kFull);
  ASSERT_NE(w, nullptr);
  // 40 × 6 / 0 reads 240 passers-by: the fill stops at the pool's end.
  EXPECT_EQ(Active(w), 32u);
  EXPECT_EQ(w->balloons.interval, 16) << "a remainder of 0, plus 16";
  for (int f = 0; f < 60; f++) {
    Frames(1);
    ASSERT_LE(Active(w), 32u);
  }
}

TEST_F(Crowd, AZoneOutsideTheCrowdsListStartsNoCrowdWithOneLine) {
  Field *field = EnterZone(kUnlisted);
  testing::internal::CaptureStderr();
  EXPECT_GE(Script(1), 0);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(Field_GetQuentaraRush(field), nullptr);
  const std::string line = "zone 563 is not in the crowd's zone list";
  ASSERT_NE(err.find(line), std::string::npos) << err;
  EXPECT_EQ(err.find(line, err.find(line) + 1), std::string::npos) << "one line";
  Frames(10);
}

}  // namespace quentara_rush_test
