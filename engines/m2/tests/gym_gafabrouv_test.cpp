// The music gym through the real field: the band's tracks requested from
// the work values at the map load, the models by room, and the master
// volume following the player's cell.
#include "gym_zone_fixture.h"

#include "m2/field_actor.h"
#include "m2/gym_gafabrouv.h"
#include "m2/iss.h"

namespace gym_gafabrouv_test {

using namespace QZ_NS;

enum : u16 { kStopModel1 = 1, kStopModel5 = 2 };

class MusicGym : public m2test::GymZone {
 protected:
  ISSSwitchSys *Switches() { return ISS_GetSwitchSys(GameSystem_GetISS(&sys_)); }
  void MovePlayerTo(Field *field, s32 x, s32 z) {
    FieldActor *a = FieldPlayer_GetActor(Field_GetPlayer(field));
    SetActorGPosX(a, x);
    SetActorGPosZ(a, z);
  }
};

TEST_F(MusicGym, TracksFollowTheWorksAndModelsStandInTheSecondRoomOnly) {
  // The zone change clears the map's works: the zone's scripts set them,
  // and the next map load reads them.
  Field *field = EnterZone(502, 3, 2);
  Wk(0x4001) = 1;
  Wk(0x4002) = 1;
  field = Reload(field);
  GymGafabrouvWork *w = GymGafabrouv_GetWork(field);
  ASSERT_NE(w, nullptr);
  ISSSwitchSys *sys = Switches();
  ASSERT_NE(sys, nullptr);
  // Requests in the order 3, 2, 1, 4; a track plays while its work is 0.
  const struct {
    s32 track;
    u32 on;
  } want[4] = {{3, 0}, {2, 0}, {1, 1}, {4, 1}};
  for (int i = 0; i < 4; i++) {
    EXPECT_EQ(sys->mute[i].enabled, 1);
    EXPECT_EQ(sys->mute[i].switchIndex, want[i].track);
    EXPECT_EQ(sys->mute[i].unmute, (s32)want[i].on) << "track " << want[i].track;
    EXPECT_EQ(sys->mute[i].bgm, (s32)GAFABROUV_BGM);
  }
  EXPECT_EQ(sys->master.enabled, 1);
  EXPECT_EQ(sys->master.frames, (s32)GAFABROUV_FADE_FRAMES);
  EXPECT_EQ(sys->master.bgm, (s32)GAFABROUV_BGM);
  for (u32 m = 0; m < GAFABROUV_MODELS; m++) {
    EXPECT_FALSE(FieldExpObj_IsActorHidden(Set(field), GAFABROUV_SLOT, m));
    EXPECT_FALSE(FieldExpObj_GetAnmInfo(Set(field), GAFABROUV_SLOT, m, 0)->bound) << "work 0x4002 stops the band";
  }
  Leave(field);
  EXPECT_EQ(sys->master.enabled, 0) << "the end drops the pending requests";
  EXPECT_EQ(sys->mute[0].enabled, 0);

  Wk(0x4002) = 0;
  field = EnterZone(455, 3, 2);
  ASSERT_NE(GymGafabrouv_GetWork(field), nullptr);
  for (u32 m = 0; m < GAFABROUV_MODELS; m++) {
    EXPECT_TRUE(FieldExpObj_IsActorHidden(Set(field), GAFABROUV_SLOT, m));
    EXPECT_TRUE(FieldExpObj_GetAnmInfo(Set(field), GAFABROUV_SLOT, m, 0)->bound);
  }
  EXPECT_EQ(sys->master.bgm, (s32)GAFABROUV_BGM);
  EXPECT_GE(Script(kStopModel1), 0);
  EXPECT_FALSE(FieldExpObj_GetAnmInfo(Set(field), GAFABROUV_SLOT, 1, 0)->bound);
  EXPECT_TRUE(FieldExpObj_GetAnmInfo(Set(field), GAFABROUV_SLOT, 0, 0)->bound);
  EXPECT_GE(Script(kStopModel5), 0) << "a model past three does nothing";
}

TEST_F(MusicGym, TheVolumeIndexChangesOnlyWithTheCell) {
  Field *field = EnterZone(455, 1, 2);
  GymGafabrouvWork *w = GymGafabrouv_GetWork(field);
  ASSERT_NE(w, nullptr);
  struct Step {
    s32 x, z;
    u32 index;  // the current index after a frame there
  } steps[] = {{1, 2, 1}, {1, 2, 1}, {2, 2, 2}, {1, 2, 1}, {20, 2, 1}, {1, 30, 1}, {-1, 0, 1}, {0, 17, 0}};
  for (const Step &s : steps) {
    MovePlayerTo(field, s.x, s.z);
    Frames(1);
    EXPECT_EQ(w->volumeIndex, s.index) << "cell (" << s.x << ", " << s.z << ")";
  }
  Leave(field);
  field = EnterZone(502, 1, 1);
  w = GymGafabrouv_GetWork(field);
  ASSERT_NE(w, nullptr);
  // Room 2 goes by z; cell (1, 1) holds 7, no index, and keeps the
  // current one.
  MovePlayerTo(field, 3, 2);
  Frames(1);
  EXPECT_EQ(w->volumeIndex, 2);
  MovePlayerTo(field, 1, 1);
  Frames(1);
  EXPECT_EQ(GymGafabrouv_GetVolumeIndex(field), (u32)GAFABROUV_NO_VOLUME);
  EXPECT_EQ(w->volumeIndex, 2);
  MovePlayerTo(field, 16, 1);
  Frames(1);
  EXPECT_EQ(w->volumeIndex, 1);
}

}  // namespace gym_gafabrouv_test
