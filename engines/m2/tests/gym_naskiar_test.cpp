// The water gym through the real field: the kit's zone 345 opened by the
// field process, its platforms' layouts and saved places, a ride that
// pushes another platform, the shortcut, and the splashes at the leader.
#include <filesystem>

#include "kit_field_process.h"

#include "m2/field_exp_obj.h"
#include "m2/field_player.h"
#include "m2/fieldmap.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/gimmick_state.h"
#include "m2/gym_naskiar.h"
#include "m2/script_event.h"
#include "m2/services.h"

namespace gym_naskiar_test {

using namespace QZ_NS;

constexpr u32 kZone = 345;
// Counted in calls of Frames(1), each of which is two system updates, so an event gets at most 600
// updates.
constexpr int kEventFrames = 300;

// A cell is 16 units wide and positions carry 12 fraction bits: cell 4 gives 16 * 4 + 8 = 72.0,
// stored as 294912.
FX_fx32 Centre(s32 cell) { return (16 * cell + 8) << 12; }

class NaskiarZone : public m2test::KitFieldProcess {
 protected:
  void SetUp() override {
    KitFieldProcess::SetUp();
    // An archive already present at its relative path is used as it stands; the kit supplies only
    // those that are absent.
    for (const char *a : {"a/1/0/2", "a/3/0/7", "a/0/5/6"})
      if (!std::filesystem::exists(a)) UseKitArchive(a);
  }
  // The zone load and the spawn request have to come before the open event, which builds the field
  // from them. x << 16 is 16 units a cell in fixed point, so the player starts on the same point
  // Centre() gives.
  Field *EnterZone(s32 x, s32 z, u32 zone = kZone) {
    FieldMapControl_LoadZone(&sys_, zone);
    ZoneSpawnInfo request{};
    request.kind = 1;
    request.zone = zone;
    request.direction = 0;
    request.pos = {(x << 16) + (8 << 12), 0, (z << 16) + (8 << 12)};
    FieldMapControl_InitSpawn(&sys_, &request);
    m2test::LoadFieldGlueOverlay();
    EXPECT_LT(Run(EventFieldOpen_Create(&sys_)), 100);
    return GSYS_GetField(&sys_);
  }
  // Opens the field again with no zone load and no new spawn request, so the saved puzzle
  // survives, unlike with EnterZone. Pointers taken from the old field must be fetched again from
  // the returned one.
  Field *Reload(Field *field) {
    Leave(field);
    EXPECT_LT(Run(EventFieldOpen_Create(&sys_)), 100);
    return GSYS_GetField(&sys_);
  }
  void Frames(int n) {
    for (int i = 0; i < 2 * n; i++) GSYS_Update(&sys_);
  }
  // Returns the frames the event took, or -1 if it still runs at the limit, so a lower bound on
  // the result also catches an event that never ends.
  int UntilEventEnds() {
    int i = 0;
    for (; i < kEventFrames && GSYS_CheckNowEvent(&sys_); i++) Frames(1);
    return GSYS_CheckNowEvent(&sys_) ? -1 : i;
  }
  // The platform's centre cell, or (-1, -1).
  std::pair<s32, s32> CellOf(Field *field, u32 p) {
    const VEC_Vec *v = GymNaskiar_GetPlatformPos(Field_GetExpObjSystem(field), p);
    // A remainder means the platform stands between cells, so comparing with a real cell also
    // checks that it rests exactly on a centre.
    if (!v || (v->x - (8 << 12)) % (16 << 12) || (v->z - (8 << 12)) % (16 << 12)) return {-1, -1};
    return {(v->x - (8 << 12)) / (16 << 12), (v->z - (8 << 12)) / (16 << 12)};
  }
  GymNaskiarSave *Save() { return GymNaskiar_GetSave(&sys_); }
  u8 Shortcut() { return GimmickState_GetExtraFlags(GameData_GetGimmickState(GSYS_GetGameData(&sys_)))[0]; }
};

TEST_F(NaskiarZone, AFreshEntryTakesTheFirstLayoutAndARideCellWithoutItsPlatformRidesNothing) {
  Field *field = EnterZone(6, 40);
  GymNaskiarWork *w = GymNaskiar_GetWork(field);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->footing, (u32)NASKIAR_FOOT_FLOOR);
  EXPECT_EQ(CellOf(field, 0), std::make_pair(4, 38));
  EXPECT_EQ(CellOf(field, 2), std::make_pair(20, 38));
  EXPECT_EQ(GymNaskiar_CheckRide(&sys_), nullptr) << "no ride cell here";
  EXPECT_EQ(Save()->saved, 0u);
}

// Ride 0 glides platform 0 up from (4, 38) until platform 1 at (4, 30)
// eight cells on: five cells, then platform 1 is pushed the rest (three).
// The player ends on the ridden platform's centre; the record, the slots
// and the footing are rebuilt, and a map reload keeps them all.
TEST_F(NaskiarZone, ARidePushesThePlatformItMeetsAndAReloadKeepsThePuzzle) {
  Field *field = EnterZone(4, 40);
  ASSERT_NE(GymNaskiar_GetWork(field), nullptr);
  GameEvent *ride = GymNaskiar_CheckRide(&sys_);
  s32 x, y, z;
  FieldPlayer_GetGPos(Field_GetPlayer(field), &x, &y, &z);
  ASSERT_NE(ride, nullptr) << x << "," << z;
  // CheckRide only hands back the event; nothing moves until it is made the current one, hence the
  // null check first.
  GSYS_SetNowEvent(&sys_, ride);
  ASSERT_GE(UntilEventEnds(), 30) << "a jump of 16 frames and a glide of 30";
  EXPECT_EQ(CellOf(field, 0), std::make_pair(4, 33));
  EXPECT_EQ(CellOf(field, 1), std::make_pair(4, 27));
  VEC_Vec p;
  FieldPlayer_GetWPos(Field_GetPlayer(field), &p);
  EXPECT_EQ(p.x, Centre(4));
  EXPECT_EQ(p.z, Centre(33)) << "on the end position, no bob in the last frame";
  EXPECT_EQ(p.y, NASKIAR_FLOAT_Y);
  GymNaskiarWork *w = GymNaskiar_GetWork(field);
  EXPECT_EQ(w->footing, (u32)NASKIAR_FOOT_SLOT0);
  // The slot holds a platform index, so 0 here means platform 0 and not an empty slot.
  EXPECT_EQ(Save()->slot[0], 0);
  EXPECT_EQ(Save()->slot[1], NASKIAR_NONE) << "no platform three cells from the player";
  EXPECT_EQ(Save()->saved, 1u);
  EXPECT_EQ(Save()->z[1], Centre(27));
  EXPECT_EQ(Shortcut(), 0) << "ride 0 is no shortcut";

  field = Reload(field);
  ASSERT_NE(GymNaskiar_GetWork(field), nullptr);
  EXPECT_EQ(CellOf(field, 0), std::make_pair(4, 33));
  EXPECT_EQ(CellOf(field, 1), std::make_pair(4, 27));
  EXPECT_EQ(GymNaskiar_GetWork(field)->footing, (u32)NASKIAR_FOOT_SLOT0) << "standing on platform 0 again";

  Leave(field);
  // The stop in zone 0 makes the next entry a real zone change; closing and reopening the field
  // alone kept the moved platforms above.
  field = EnterZone(4, 4, 0);
  Leave(field);
  field = EnterZone(6, 40);
  EXPECT_EQ(CellOf(field, 0), std::make_pair(4, 38)) << "leaving the zone starts it fresh";
}

TEST_F(NaskiarZone, TheShortcutRideChangesTheLayoutFromTheNextEntryOn) {
  Field *field = EnterZone(20, 40);
  GameEvent *ride = GymNaskiar_CheckRide(&sys_);
  ASSERT_NE(ride, nullptr);
  GSYS_SetNowEvent(&sys_, ride);
  ASSERT_GE(UntilEventEnds(), 30);
  EXPECT_EQ(CellOf(field, 2), std::make_pair(20, 33)) << "five cells, nothing in the way";
  EXPECT_EQ(Shortcut(), 1);
  Leave(field);
  // Entering anew drops the ridden place (20, 33), and the shortcut byte set by the ride then
  // selects where platform 2 starts.
  field = EnterZone(6, 40);
  EXPECT_EQ(CellOf(field, 2), std::make_pair(24, 38)) << "the second layout";
}

// Saved places of exactly (0, 0) or off the gym read as the layout's; a
// slot past the eleven platforms reads empty.
TEST_F(NaskiarZone, SavedPlacesPastTheirRangeReadFresh) {
  Field *field = EnterZone(6, 40);
  ASSERT_NE(field, nullptr);
  // The record is edited while no field is open and then read by a plain reopen; EnterZone would
  // start the puzzle fresh and discard the edits.
  Leave(field);
  GymNaskiarSave *s = Save();
  // Every platform first gets a valid place, so only the three spoiled below should fall back to
  // the layout.
  for (u32 p = 0; p < NASKIAR_PLATFORMS; p++) s->x[p] = Centre(60), s->z[p] = Centre(70);
  s->x[0] = s->z[0] = 0;
  // One bad coordinate rejects the pair: platform 1 keeps a valid z of cell 70, yet is expected at
  // (4, 30), not (4, 70).
  s->x[1] = -Centre(3);
  s->z[2] = Centre(300);
  // A fresh entry leaves this at 0 and a finished ride sets it to 1, so the edited record needs
  // the mark to pass for a played one.
  s->saved = 1;
  s->slot[0] = 40;
  s->slot[1] = 255;
  EXPECT_LT(Run(EventFieldOpen_Create(&sys_)), 100);
  field = GSYS_GetField(&sys_);
  GymNaskiarWork *w = GymNaskiar_GetWork(field);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(CellOf(field, 0), std::make_pair(4, 38));
  EXPECT_EQ(CellOf(field, 1), std::make_pair(4, 30));
  EXPECT_EQ(CellOf(field, 2), std::make_pair(20, 38));
  EXPECT_EQ(CellOf(field, 3), std::make_pair(60, 70)) << "a place on the gym is kept";
  EXPECT_EQ(Save()->slot[0], NASKIAR_NONE);
  // With both slots reading empty no platform area is set up, and the player at (6, 40) stands on
  // the floor.
  EXPECT_EQ(w->areaCount, 0);
  EXPECT_EQ(w->footing, (u32)NASKIAR_FOOT_FLOOR);
}

TEST_F(NaskiarZone, TheLeaderSplashAndWavesShowTheirActorsAndOutsideTheZoneDoNothing) {
  Field *field = EnterZone(6, 40);
  ASSERT_NE(GymNaskiar_GetWork(field), nullptr);
  FieldExpObj *set = Field_GetExpObjSystem(field);
  EXPECT_TRUE(FieldExpObj_IsActorHidden(set, 0, NASKIAR_LEADER_SPLASH));
  // The two zone scripts go one after the other, and the actors are checked only once both have
  // ended.
  EXPECT_LT(Run(EventScriptCall_Create(&sys_, 1, nullptr)), 100);
  EXPECT_LT(Run(EventScriptCall_Create(&sys_, 2, nullptr)), 100);
  EXPECT_FALSE(FieldExpObj_IsActorHidden(set, 0, NASKIAR_LEADER_SPLASH));
  EXPECT_FALSE(FieldExpObj_IsActorHidden(set, 0, NASKIAR_LEADER_WAVES));
  EXPECT_FALSE(FieldExpObjAnm_IsPaused(FieldExpObj_GetAnmInfo(set, 0, NASKIAR_LEADER_WAVES, 2)));
  Leave(field);
  field = EnterZone(4, 4, 0);
  EXPECT_EQ(GymNaskiar_GetWork(field), nullptr);
  // No expectation is attached: the case passes if the call returns although this field has no gym
  // work.
  GymNaskiar_PlayLeaderSplash(field);
  EXPECT_EQ(GymNaskiar_CheckRide(&sys_), nullptr);
}

}  // namespace gym_naskiar_test
