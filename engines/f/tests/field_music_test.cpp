// The field's music: the map's day or night piece and what replaces it
// (story flags, the cycling road stretch, the save's override, surfing, a
// radar chain), the fades by kind and by cycling, the map's music played
// in the field scene, and the trainers' eyes-meet music.
#include "f/field_music.h"

#include "qvssnd/qvssnd_testing.h"

#include "f/map_header.h"
#include "f/overworld_state.h"
#include "f/rtc.h"
#include "f/save_data.h"
#include "f/sound_bgm.h"
#include "f/sound_system.h"
#include "f/vars_flags.h"

#include "avatar_fixture.h"
#include "field_fixture.h"
#include "fkit.h"

using namespace QZ_NS;

namespace ftest {
AvatarSeen gAvatar;
}  // namespace ftest
namespace f_field_music_test {
BOOL gChain;
u32 gTimeOfDay;
bool gTimeSet;
}  // namespace f_field_music_test

using ftest::gAvatar;
extern "C" s32 __real__ZN3kov27PlayerAvatar_GetPlayerStateEPKNS_12PlayerAvatarE(const PlayerAvatar *);
extern "C" s32 __wrap__ZN3kov27PlayerAvatar_GetPlayerStateEPKNS_12PlayerAvatarE(const PlayerAvatar *a) {
  return gAvatar.set ? gAvatar.state : __real__ZN3kov27PlayerAvatar_GetPlayerStateEPKNS_12PlayerAvatarE(a);
}
extern "C" int __real__ZN3kov20PlayerAvatar_GetXPosEPKNS_12PlayerAvatarE(const PlayerAvatar *);
extern "C" int __wrap__ZN3kov20PlayerAvatar_GetXPosEPKNS_12PlayerAvatarE(const PlayerAvatar *a) {
  return gAvatar.set ? gAvatar.x : __real__ZN3kov20PlayerAvatar_GetXPosEPKNS_12PlayerAvatarE(a);
}
extern "C" int __real__ZN3kov20PlayerAvatar_GetZPosEPKNS_12PlayerAvatarE(const PlayerAvatar *);
extern "C" int __wrap__ZN3kov20PlayerAvatar_GetZPosEPKNS_12PlayerAvatarE(const PlayerAvatar *a) {
  return gAvatar.set ? gAvatar.z : __real__ZN3kov20PlayerAvatar_GetZPosEPKNS_12PlayerAvatarE(a);
}
extern "C" int __real__ZN3kov25PlayerAvatar_GetFacingDirEPKNS_12PlayerAvatarE(const PlayerAvatar *);
extern "C" int __wrap__ZN3kov25PlayerAvatar_GetFacingDirEPKNS_12PlayerAvatarE(const PlayerAvatar *a) {
  return gAvatar.set ? gAvatar.dir : __real__ZN3kov25PlayerAvatar_GetFacingDirEPKNS_12PlayerAvatarE(a);
}
extern "C" u32 __real__ZN3kov12GetTimeOfDayEv(void);
extern "C" u32 __wrap__ZN3kov12GetTimeOfDayEv(void) {
  return f_field_music_test::gTimeSet ? f_field_music_test::gTimeOfDay : __real__ZN3kov12GetTimeOfDayEv();
}
extern "C" BOOL __real__ZN3kov19GetRadarChainActiveEPNS_10RadarChainE(RadarChain *);
extern "C" BOOL __wrap__ZN3kov19GetRadarChainActiveEPNS_10RadarChainE(RadarChain *c) {
  return gAvatar.set ? f_field_music_test::gChain : __real__ZN3kov19GetRadarChainActiveEPNS_10RadarChainE(c);
}

namespace f_field_music_test {

constexpr u16 kFieldMusic = fkit::kMapADayMusic, kOtherFieldMusic = fkit::kMapANightMusic, kMusic = 3;

class FieldMusic : public ftest::FieldSoundTest {
 protected:
  void SetUp() override {
    FieldSoundTest::SetUp();
    gAvatar = {true, 0, 0, 0, 0}, gChain = FALSE;
    Hour(12);
  }
  void TearDown() override {
    gTimeSet = false;
    gAvatar = {};
    FieldSoundTest::TearDown();
  }
  static void Hour(u32 hour) {
    gTimeOfDay = TimeOfDayForHour(hour);
    gTimeSet = true;
  }
  template <typename T>
  static T Param(u32 id) {
    return *(T *)SoundSystem_GetParam(id);
  }
};

// Night is times of day 3 and 4; the evening still plays the day's piece;
// a story flag's piece replaces both; the cycling road stretch wins over all
// only when entered from map 80 or 351 on its x and z.
TEST_F(FieldMusic, TheMapsPieceByTimeFlagsAndTheCyclingRoad) {
  const u32 a = fkit::kMapA;
  struct HourCase {
    u32 hour;
    u16 music;
  } const hours[] = {{12, kFieldMusic}, {18, kFieldMusic}, {22, kOtherFieldMusic}, {3, kOtherFieldMusic}, {5, kFieldMusic}};
  for (const HourCase &c : hours) {
    Hour(c.hour);
    EXPECT_EQ(FieldBGM_GetForMapHeader(fieldSystem_, a), c.music) << c.hour;
  }
  Hour(12);
  EXPECT_EQ(FieldBGM_GetForMapHeader(fieldSystem_, 185), MapHeader_GetDayMusicID(185));
  VarsFlags_SetFlag(SaveData_GetVarsFlags(save_), 2443);
  EXPECT_EQ(FieldBGM_GetForMapHeader(fieldSystem_, 185), 1001);

  struct RoadCase {
    s32 prev;
    int x, z;
    u16 music;
  } const road[] = {{80, 300, 576, 1189}, {351, 306, 681, 1189}, {80, 299, 681, 1189}, {80, 298, 576, 0},
                    {80, 307, 576, 0},    {80, 300, 577, 0},     {81, 300, 576, 0}};
  for (const RoadCase &c : road) {
    FieldOverworldState_GetPrevLocation(State())->mapId = c.prev;
    gAvatar.x = c.x, gAvatar.z = c.z;
    const u16 want = c.music ? c.music : MapHeader_GetDayMusicID(350);
    EXPECT_EQ(FieldBGM_GetForMapHeader(fieldSystem_, 350), want) << c.prev << " " << c.x << "," << c.z;
  }
  gAvatar.x = 300, gAvatar.z = 576;
  FieldOverworldState_GetPrevLocation(State())->mapId = 80;
  EXPECT_EQ(FieldBGM_GetForMapHeader(fieldSystem_, a), kFieldMusic) << "only on map 350";
}

// Surfing's music except on the maps that keep their own, then a radar
// chain's, then a non-zero override, then the map's.
TEST_F(FieldMusic, SurfingAndARadarChainWinOverTheOverride) {
  for (u32 map : {573u, 575u, 577u, 579u, 583u}) {
    gAvatar.state = 2;
    EXPECT_EQ(FieldBGM_GetEffective(fieldSystem_, map), MapHeader_GetDayMusicID(map)) << map;
  }
  for (u32 map : {572u, 578u, 584u, (u32)fkit::kMapA}) EXPECT_EQ(FieldBGM_GetEffective(fieldSystem_, map), 1151) << map;
  gAvatar.state = 1;
  EXPECT_EQ(FieldBGM_GetEffective(fieldSystem_, fkit::kMapA), kFieldMusic);
  FieldBGM_SetOverride(fieldSystem_, 0);
  EXPECT_EQ(FieldBGM_GetEffective(fieldSystem_, fkit::kMapA), kFieldMusic) << "an override of 0 is none";
  FieldBGM_SetOverride(fieldSystem_, 1234);
  EXPECT_EQ(*FieldOverworldState_GetSpecialBGM(State()), 1234) << "kept in the save";
  EXPECT_EQ(FieldBGM_GetOverride(fieldSystem_), 1234);
  EXPECT_EQ(FieldBGM_GetEffective(fieldSystem_, fkit::kMapA), 1234);
  gChain = TRUE;
  EXPECT_EQ(FieldBGM_GetEffective(fieldSystem_, fkit::kMapA), 1150);
  gAvatar.state = 2;
  EXPECT_EQ(FieldBGM_GetEffective(fieldSystem_, fkit::kMapA), 1151);
  gAvatar.state = 0, gChain = FALSE;
  FieldBGM_ClearOverride(fieldSystem_);
  EXPECT_EQ(FieldBGM_GetOverride(fieldSystem_), 0);
  EXPECT_EQ(FieldBGM_GetEffective(fieldSystem_, fkit::kMapA), kFieldMusic);
}

// Playing the map's piece: it becomes the field music and plays in the
// field scene; the effective piece plays when the field map starts; fixed
// music changes nothing.
TEST_F(FieldMusic, TheMapsPiecePlaysInTheFieldScene) {
  FieldBGM_PlayForMapHeader(fieldSystem_, fkit::kMapA);
  EXPECT_EQ(Sound_Impl_GetCurrentBGM(), kFieldMusic);
  EXPECT_EQ(Param<u16>(SOUND_SYSTEM_PARAM_FIELD_BGM), kFieldMusic);
  EXPECT_EQ(QVS_SndPlayerGetSeqNo(SoundSystem_GetSoundHandle(0)), kFieldMusic);

  FieldBGM_Stop();
  EXPECT_EQ(QVS_SndPlayerGetSeqNo(SoundSystem_GetSoundHandle(0)), -1);
  FieldBGM_SetOverride(fieldSystem_, kOtherFieldMusic);
  FieldBGM_PlayEffectiveForMapHeader(fieldSystem_, fkit::kMapA);
  EXPECT_EQ(Param<u16>(SOUND_SYSTEM_PARAM_FIELD_BGM), kFieldMusic) << "the map's, not the override";
  EXPECT_EQ(Sound_Impl_GetCurrentBGM(), kOtherFieldMusic);

  FieldBGM_Stop();
  Sound_SetCurrentBGM(0);
  Sound_SetFieldBGM(0);
  Sound_SetBGMFixed(1);
  FieldBGM_PlayForMapHeader(fieldSystem_, fkit::kMapA);
  EXPECT_EQ(Sound_Impl_GetCurrentBGM(), 0);
  EXPECT_EQ(Param<u16>(SOUND_SYSTEM_PARAM_FIELD_BGM), 0);
  EXPECT_EQ(QVS_SndPlayerGetSeqNo(SoundSystem_GetSoundHandle(0)), -1);
  Sound_SetBGMFixed(0);
}

// A fade to a new piece by kind: its fade-out and wait frames, the fade-in
// of 30 frames while cycling; nothing for fixed music or the piece already
// playing. The fade before a map change starts only when the destination's
// piece differs.
TEST_F(FieldMusic, FadesByKindAndBeforeAMapChange) {
  struct FadeCase {
    u32 kind;
    s32 avatarState;
    u32 fadeOut, wait;
  } const fades[] = {{0, 0, 30, 0}, {1, 0, 60, 0}, {2, 0, 60, 15}, {3, 0, 60, 0}, {4, 0, 0, 0}, {2, 1, 60, 15}};
  for (const FadeCase &c : fades) {
    FieldBGM_PlayForMapHeader(fieldSystem_, fkit::kMapA);
    Sound_SetFadeCounter(0);
    gAvatar.state = c.avatarState;
    EXPECT_TRUE(FieldBGM_TryFadeOut(fieldSystem_, kMusic, c.kind)) << c.kind;
    EXPECT_EQ(Sound_GetNextBGM(), kMusic);
    EXPECT_EQ(Param<u32>(SOUND_SYSTEM_PARAM_FADE_COUNTER), c.fadeOut) << c.kind;
    EXPECT_EQ(Param<u32>(SOUND_SYSTEM_PARAM_FOLLOW_UP_WAIT), c.wait) << c.kind;
    if (c.avatarState == 1) {
      EXPECT_EQ(Param<u32>(SOUND_SYSTEM_PARAM_NEXT_FADE_IN), 30u);
    }
    FieldBGM_Stop();
  }
  gAvatar.state = 0;
  FieldBGM_PlayForMapHeader(fieldSystem_, fkit::kMapA);
  Sound_SetFadeCounter(0);
  Sound_SetNextBGM(0);
  EXPECT_FALSE(FieldBGM_TryFadeOut(fieldSystem_, kFieldMusic, 0)) << "already playing";
  Sound_SetBGMFixed(1);
  EXPECT_FALSE(FieldBGM_TryFadeOut(fieldSystem_, kMusic, 0)) << "fixed";
  FieldBGM_TryFadeIn(fieldSystem_, fkit::kMapB);
  EXPECT_FALSE(Sound_IsFadeActive()) << "fixed";
  Sound_SetBGMFixed(0);
  EXPECT_EQ(Sound_GetNextBGM(), 0);

  FieldBGM_TryFadeIn(fieldSystem_, fkit::kMapA);
  EXPECT_FALSE(Sound_IsFadeActive()) << "the same piece";
  FieldBGM_TryFadeIn(fieldSystem_, fkit::kMapB);
  EXPECT_EQ(Param<u32>(SOUND_SYSTEM_PARAM_FADE_COUNTER), 40u);
}

// The first pair of the trainer's class, else 1101.
TEST_F(FieldMusic, ATrainersClassChoosesTheEyesMeetMusic) {
  UseKitFile(PathOf(57).c_str());
  EXPECT_EQ(FieldBGM_GetEyesMeetForTrainer(fkit::kKitRivalTrainer), 3000 + 63 - 10);
  EXPECT_EQ(FieldBGM_GetEyesMeetForTrainer(fkit::kKitTrainer), 1101) << "class 5 is not in the table";
  EXPECT_EQ(FieldBGM_GetEyesMeetForTrainer(fkit::kKitPlainTrainer), 1101) << "class 0 is not in the table";
}

}  // namespace f_field_music_test
