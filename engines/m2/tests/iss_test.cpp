// The interactive sound system over the kit's archives: the part chosen for
// the music that plays, and each part's track volumes, pans, pitch and
// tempo as the sound layer receives them.
#include <cstring>
#include <vector>

#include "m2_test.h"
#include "qvssnd/qvssnd.h"
#include "romfix/romfix.h"
#include "m2/game_data.h"
#include "m2/iss.h"
#include "m2/game_system.h"
#include "m2/warp_sequence.h"
#include "m2/save_control.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace {

// What the parts asked of the sound layer, in order.
struct SndCall {
  char kind;  // 'v' volume, 'p' params, 'h' pitch
  u32 mask;
  s32 a, b, c;
};
std::vector<SndCall> gCalls;
s32 gPlaying = -1;  // the music the tests say plays; -1 asks the sound layer

}  // namespace

extern "C" {
u16 __real__ZN3kav15QJL_SndBGMGetIDEv(void);
void __real__ZN3kav19QJL_SndBGMSetVolumeEti(u16, s32);
void __real__ZN3kav19QJL_SndBGMSetParamsEtiii(u16, s32, s32, s32);
void __real_QVS_SndPlayerSetTrackPitch(QVS_SndHandle *, u32, int);

u16 __wrap__ZN3kav15QJL_SndBGMGetIDEv(void) {
  return gPlaying >= 0 ? (u16)gPlaying : __real__ZN3kav15QJL_SndBGMGetIDEv();
}
void __wrap__ZN3kav19QJL_SndBGMSetVolumeEti(u16 mask, s32 volume) {
  gCalls.push_back({'v', mask, volume, 0, 0});
  __real__ZN3kav19QJL_SndBGMSetVolumeEti(mask, volume);
}
void __wrap__ZN3kav19QJL_SndBGMSetParamsEtiii(u16 mask, s32 tempo, s32 pitch, s32 pan) {
  gCalls.push_back({'p', mask, tempo, pitch, pan});
  __real__ZN3kav19QJL_SndBGMSetParamsEtiii(mask, tempo, pitch, pan);
}
void __wrap_QVS_SndPlayerSetTrackPitch(QVS_SndHandle *h, u32 mask, int pitch) {
  gCalls.push_back({'h', mask, pitch, 0, 0});
  __real_QVS_SndPlayerSetTrackPitch(h, mask, pitch);
}
}

namespace {

constexpr HeapID kHeap = 0;

// The volumes set on exactly `mask`, in order.
std::vector<s32> VolumesOf(u32 mask) {
  std::vector<s32> v;
  for (const SndCall &c : gCalls)
    if (c.kind == 'v' && c.mask == mask) v.push_back(c.a);
  return v;
}

VEC_Vec World(s32 x, s32 y, s32 z) { return {x * 4096, y * 4096, z * 4096}; }

class IssTest : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    for (u32 arc : {ARC_ISS_BGM_INFO, ARC_ISS_CITY, ARC_ISS_ZONE, ARC_ISS_DUNGEON, ARC_ISS_SWITCH, ARC_ISS_3D})
      UseKitArchive(VARC_PATH_LIST[arc]);
    gCalls.clear();
    gPlaying = 0;
    std::memset(&player_, 0, sizeof player_);
  }
  void TearDown() override {
    if (data_) {
      GameData_Free(data_);
      SaveControl_Free();
    }
    gPlaying = -1;
    M2Test::TearDown();
  }
  GameData *Data() {
    if (!data_) {
      mainBackupSystemInit(0, nullptr, nullptr);
      SaveControl_Create(0);
      data_ = GameData_Create(kHeap);
    }
    return data_;
  }
  // An archive of the test's own in place of the kit's.
  static void Replace(ARCID arc, const std::vector<romfix::Bytes> &members) {
    ASSERT_TRUE(romfix::WriteFile(VARC_PATH_LIST[arc], romfix::Varc(members)));
  }
  PlayerState player_;
  GameData *data_ = nullptr;
};

// ---------------------------------------------------------------- the system

TEST_F(IssTest, BgmInfoGivesTheFirstListedPartAndZeroForUnlistedMusic) {
  BGMInfo *info = GameData_GetBGMInfo(Data());
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->count, 8);
  EXPECT_EQ(BGMInfo_GetISSSubsystem(info, 1001), 2);
  EXPECT_EQ(BGMInfo_GetISSSubsystem(info, 1006), 8);
  EXPECT_EQ(BGMInfo_GetISSSubsystem(info, 1008), 0);  // not listed
  EXPECT_EQ(BGMInfo_GetISSSubsystem(info, 0), 0);
}

TEST_F(IssTest, BgmInfoReadsOnlyTheEntriesItsMemberHolds) {
  // Count 5, but one whole entry and a part of a second.
  Replace(ARC_ISS_BGM_INFO, {{5, 0xE9, 0x03, 2, 0xEA, 0x03}});
  BGMInfo *info = BGMInfo_Create(kHeap);
  EXPECT_EQ(info->count, 1);
  EXPECT_EQ(BGMInfo_GetISSSubsystem(info, 1001), 2);
  EXPECT_EQ(BGMInfo_GetISSSubsystem(info, 1002), 0);
  BGMInfo_Free(info);
  Replace(ARC_ISS_BGM_INFO, {{}});
  info = BGMInfo_Create(kHeap);
  EXPECT_EQ(info->count, 0);
  BGMInfo_Free(info);
}

TEST_F(IssTest, TheMusicChoosesOnePartAndTheSamePartKeepsItsState) {
  ISS *iss = ISS_Create(Data(), kHeap);
  gPlaying = 1001;  // road
  ISS_Update(iss);
  EXPECT_TRUE(iss->road->enabled);
  GameData_GetPlayerState(Data())->pos = World(5, 0, 0);  // walking
  ISS_Update(iss);
  ISS_Update(iss);
  EXPECT_EQ(iss->road->volume, 8);
  gPlaying = 1009;  // road again: its enable is skipped, the volume stays
  ISS_Update(iss);
  EXPECT_TRUE(iss->road->enabled);
  EXPECT_EQ(iss->road->volume, 8);
  gPlaying = 1002;  // city
  ISS_Update(iss);
  EXPECT_FALSE(iss->road->enabled);
  EXPECT_TRUE(iss->city->enabled);
  gPlaying = 1004;  // dungeon
  ISS_Update(iss);
  EXPECT_FALSE(iss->city->enabled);
  EXPECT_TRUE(ISSDungeonSys_IsEnabled(ISS_GetDungeonSys(iss)));
  gPlaying = 1008;  // part 0: everything off, nothing on
  ISS_Update(iss);
  EXPECT_FALSE(iss->road->enabled || iss->city->enabled || iss->dungeon->enabled || iss->zone->enabled ||
               iss->sw->enabled || iss->sound3d->enabled);
  ISS_Free(iss);
}

TEST_F(IssTest, RoadCityAnd3DMoveOnlyOnEveryOtherFrame) {
  ISS *iss = ISS_Create(Data(), kHeap);
  gPlaying = 1001;
  ISS_Update(iss);  // frame 0: enabled (volume 0 committed), then a step
  PlayerState *p = GameData_GetPlayerState(Data());
  gCalls.clear();
  for (s32 f = 1; f <= 8; f++) {
    p->pos = World(f, 0, 0);
    ISS_Update(iss);
  }
  // Frames 2, 4, 6 and 8 step the road; 1, 3, 5 and 7 leave it.
  EXPECT_EQ(VolumesOf(ISS_EXTRA_TRACKS), (std::vector<s32>{8, 16, 24, 32}));
  ISS_Free(iss);
}

TEST_F(IssTest, AZoneChangeReachesTheParts) {
  ISS *iss = ISS_Create(Data(), kHeap);
  ISS3DSoundSys_EnableUnit(ISS_Get3DSoundSys(iss), 3, 100 << 12, 90);
  ISS_ChangeZone(iss, 30);
  EXPECT_EQ(iss->dungeon->requestedZone, 30);
  EXPECT_FALSE(ISS3DSoundSys_IsUnitEnabled(iss->sound3d, 3));
  ISS_Free(iss);
}

TEST_F(IssTest, TheDungeonMusicCarriesOverAWarpOnlyBetweenItsOwnZonesWhileItRuns) {
  GameSystem sys{};
  sys.iss = ISS_Create(Data(), kHeap);
  WarpSequenceParam seq{};
  seq.system = &sys;
  seq.srcZone = 30;
  seq.dest.zone = 31;
  EXPECT_FALSE(EventWarpSequenceOut_CheckISSPersist(&seq));
  ISSDungeonSys_Enable(ISS_GetDungeonSys(sys.iss));
  EXPECT_TRUE(EventWarpSequenceOut_CheckISSPersist(&seq));
  seq.dest.zone = 32;
  EXPECT_FALSE(EventWarpSequenceOut_CheckISSPersist(&seq));
  ISS_Free(sys.iss);
}

// ---------------------------------------------------------------- switch sets

class IssSwitchTest : public IssTest {
 protected:
  void SetUp() override {
    IssTest::SetUp();
    sys_ = ISSSwitchSys_Create(kHeap);
    gPlaying = 1005;  // set 0: fade 10, zones 40 and 41
    ISSSwitchSys_Enable(sys_);
    gCalls.clear();
  }
  void TearDown() override {
    ISSSwitchSys_Free(sys_);
    IssTest::TearDown();
  }
  ISSSwitchSys *sys_ = nullptr;
};

TEST_F(IssSwitchTest, SetsComeFromTheArchiveAndEnableResetsTheSet) {
  ASSERT_EQ(sys_->setCount, 2);
  ASSERT_EQ(sys_->current, sys_->sets[0]);
  EXPECT_EQ(sys_->sets[0]->switches[3]->trackMask, 1 << 3);
  EXPECT_EQ(sys_->sets[0]->switches[3]->fadeFrames, 10);
  EXPECT_EQ(sys_->sets[0]->zoneCount, 2);
  EXPECT_TRUE(ISSSwitchSys_IsSwitchOn(sys_, 0));  // switch 0 on, 1-8 off
  EXPECT_FALSE(ISSSwitchSys_IsSwitchOn(sys_, 1));
  EXPECT_FALSE(ISSSwitchSys_IsSwitchOn(sys_, 9));  // past the nine
}

TEST_F(IssSwitchTest, AFadeInRisesOverTheSetsLengthAndAZeroLengthIsOnAtOnce) {
  ISSSwitchSys_ReqSwitchFadeIn(sys_, 1);
  for (int i = 0; i < 10; i++) ISSSwitchSys_Update(sys_);
  EXPECT_EQ(VolumesOf(1 << 1), (std::vector<s32>{12, 25, 38, 50, 63, 76, 88, 101, 114, 127}));
  EXPECT_EQ(sys_->current->switches[1]->state, ISS_SWITCH_ON);

  ISSSwitchSys_Disable(sys_);
  gPlaying = 1007;  // set 1: fade length 0
  ISSSwitchSys_Enable(sys_);
  ISSSwitchSys_ReqSwitchFadeIn(sys_, 2);
  ISSSwitchSet_ApplyVolume(sys_->current);  // before the update: not yet sounding
  ISSSwitchSys_Update(sys_);
  EXPECT_EQ(sys_->current->switches[2]->state, ISS_SWITCH_ON);
  EXPECT_EQ(VolumesOf(1 << 2).back(), 127);
}

TEST_F(IssSwitchTest, MuteRequestsWaitForTheirMusicAndAFifthIsDropped) {
  for (s32 i = 1; i <= 5; i++) ISSSwitch_ReqSwitchMuteStateChange(sys_, i, TRUE, 1006);
  EXPECT_EQ(sys_->mute[3].switchIndex, 4);
  ISSSwitchSys_Update(sys_);  // 1005 plays: they wait
  EXPECT_FALSE(ISSSwitchSys_IsSwitchOn(sys_, 1));
  gPlaying = 1006;
  ISSSwitchSys_Update(sys_);
  for (u32 i = 1; i <= 4; i++) EXPECT_TRUE(ISSSwitchSys_IsSwitchOn(sys_, i)) << i;
  EXPECT_FALSE(ISSSwitchSys_IsSwitchOn(sys_, 5));
  for (const ISSSwitchMuteRequest &r : sys_->mute) EXPECT_FALSE(r.enabled);
}

TEST_F(IssSwitchTest, TheMasterFadesOnItsRequestedMusicInIntegerSteps) {
  ISSSwitchSys_ReqMasterVolumeChange(sys_, 0, 10, 1005);
  ISSSwitchSys_ReqMasterVolumeChange(sys_, 50, 3, 1005);  // the request is taken: dropped
  for (int i = 0; i < 11; i++) ISSSwitchSys_Update(sys_);
  EXPECT_EQ(VolumesOf(1 << 0), (std::vector<s32>{115, 102, 89, 77, 64, 51, 39, 26, 13, 0, 0}));
  EXPECT_EQ(sys_->current->masterState, ISS_MASTER_NONE);
  ISSSwitchSet_SetMasterVolumeFade(sys_->current, 90, 0);  // no frames: at once
  EXPECT_EQ(sys_->current->masterVolume, 90);
}

TEST_F(IssSwitchTest, ReEnablingForTheSameMusicKeepsSwitchesAndLeavingTheZonesResets) {
  ISSSwitchSys_ReqSwitchFadeIn(sys_, 4);
  ISSSwitchSys_Update(sys_);
  ISSSwitchSys_ChangeZone(sys_, 41);  // listed: nothing changes
  ISSSwitchSys_Disable(sys_);
  ISSSwitchSys_Enable(sys_);
  EXPECT_TRUE(ISSSwitchSys_IsSwitchOn(sys_, 4));
  ISSSwitchSys_ChangeZone(sys_, 77);
  EXPECT_FALSE(sys_->enabled);
  EXPECT_FALSE(ISSSwitchSys_IsSwitchOn(sys_, 4));
  EXPECT_TRUE(ISSSwitchSys_IsSwitchOn(sys_, 0));
}

TEST_F(IssSwitchTest, AMemberListingTooManyZonesKeepsTheFirstNine) {
  romfix::Bytes many(ISS_SET_ZONES_AT, 0), shortMember(10, 0);
  many[0] = 0xEB, many[1] = 0x03;  // music 1003
  many[24] = 12;
  for (u8 z = 0; z < 12; z++) many.insert(many.end(), {(u8)(50 + z), 0});
  Replace(ARC_ISS_SWITCH, {many, shortMember});
  ISSSwitchSys *sys = ISSSwitchSys_Create(kHeap);
  ASSERT_EQ(sys->setCount, 2);
  EXPECT_EQ(sys->sets[0]->zoneCount, 9);
  EXPECT_TRUE(ISSSwitchSet_CheckHasZone(sys->sets[0], 58));
  EXPECT_FALSE(ISSSwitchSet_CheckHasZone(sys->sets[0], 59));
  EXPECT_EQ(sys->sets[1]->zoneCount, 0);  // too short: an empty set
  EXPECT_EQ(ISSSwitchSet_GetBGMId(sys->sets[1]), 0u);
  ISSSwitchSys_Free(sys);
}

// ---------------------------------------------------------------- city

TEST_F(IssTest, CityEmitterVolumeFollowsTheKeysOnEachAxis) {
  ISSCitySys *sys = ISSCitySys_Create(&player_, kHeap);
  ASSERT_EQ(sys->unitCount, 2);
  const ISSCityUnit *unit = sys->units[0];
  // Keys at 640, 512, 384, 256, 128 and 32 world units with volumes 0, 20,
  // 50, 80, 110 and 127.
  const struct {
    s32 x, y, z, volume;
  } cases[] = {
      {0, 0, 0, 0},       // below every key on all axes: volume[0]
      {32, 32, 32, 127},  // at the nearest key
      {80, 32, 32, 119},  // between 32 and 128: 127 - 17 * 48 / 96
      {-80, 32, -32, 119},
      {600, 32, 32, 7},   // between 512 and 640
      {1000, 32, 32, 0},  // beyond the farthest
  };
  for (const auto &c : cases) {
    VEC_Vec p = World(c.x, c.y, c.z);
    EXPECT_EQ(ISSCityUnit_CalcEmitterVolume(unit, &p), c.volume) << c.x << " " << c.y << " " << c.z;
  }
  VEC_Vec p = World(100 * 16 + 32, 32, 32);  // the second unit's origin is 100 x 16 further
  EXPECT_EQ(ISSCityUnit_CalcEmitterVolume(sys->units[1], &p), 127);
  ISSCitySys_Free(sys);
}

TEST_F(IssTest, EnteringACityRaisesTheMasterByTwoAStep) {
  ISSCitySys *sys = ISSCitySys_Create(&player_, kHeap);
  player_.zoneId = 12;  // no unit
  player_.pos = World(32, 32, 32);
  ISSCitySys_Enable(sys);
  EXPECT_EQ(sys->state, ISS_CITY_EMITTER_ONLY);
  EXPECT_EQ(VolumesOf(ISS_EXTRA_TRACKS), (std::vector<s32>{0}));
  ISSCitySys_ChangeZone(sys, 10);
  EXPECT_EQ(sys->state, ISS_CITY_MASTER_UP);
  gCalls.clear();
  for (int i = 0; i < 64; i++) ISSCitySys_Update(sys);
  std::vector<s32> v = VolumesOf(ISS_EXTRA_TRACKS);
  ASSERT_EQ(v.size(), 64u);
  EXPECT_EQ(v[0], 2);  // emitter 127 x master 2 / 127
  EXPECT_EQ(v[62], 126);
  EXPECT_EQ(v[63], 127);
  EXPECT_EQ(sys->state, ISS_CITY_EMITTER_ONLY);
  gCalls.clear();
  ISSCitySys_Update(sys);  // nothing changed: nothing committed
  EXPECT_TRUE(gCalls.empty());
  player_.pos = World(80, 32, 32);
  ISSCitySys_Update(sys);
  EXPECT_EQ(VolumesOf(ISS_EXTRA_TRACKS), (std::vector<s32>{119}));
  // Out of the city: the master falls.
  ISSCitySys_ChangeZone(sys, 12);
  ISSCitySys_Update(sys);
  EXPECT_EQ(sys->masterVolume, 125);
  EXPECT_EQ(sys->state, ISS_CITY_MASTER_DOWN);
  ISSCitySys_Free(sys);
}

TEST_F(IssTest, MovingBetweenTwoCitiesDisablesTheCityPart) {
  ISSCitySys *sys = ISSCitySys_Create(&player_, kHeap);
  player_.zoneId = 10;
  ISSCitySys_Enable(sys);
  EXPECT_EQ(sys->state, ISS_CITY_MASTER_UP);
  ISSCitySys_ChangeZone(sys, 11);
  EXPECT_FALSE(sys->enabled);
  gCalls.clear();
  ISSCitySys_Update(sys);
  EXPECT_TRUE(gCalls.empty());
  ISSCitySys_Free(sys);
}

TEST_F(IssTest, ShortCityMembersAreLeftOut) {
  romfix::Bytes unit(ISS_CITY_UNIT_BYTES, 0);
  unit[0] = 44;
  Replace(ARC_ISS_CITY, {romfix::Bytes(39, 0), unit});
  ISSCitySys *sys = ISSCitySys_Create(&player_, kHeap);
  ASSERT_EQ(sys->unitCount, 1);
  EXPECT_EQ(ISSCityUnit_GetZoneID(sys->units[0]), 44);
  ISSCitySys_Free(sys);
}

// ---------------------------------------------------------------- road, dungeon, zone

TEST_F(IssTest, RoadSwellsWhileWalkingAndFadesEightAStepWhenStopped) {
  ISSRoadSys *sys = ISSRoadSys_Create(&player_, kHeap);
  ISSRoadSys_Update(sys);  // disabled: nothing
  EXPECT_TRUE(gCalls.empty());
  ISSRoadSys_Enable(sys);
  for (s32 i = 1; i <= 17; i++) {
    player_.pos = World(i, 0, 0);
    ISSRoadSys_Update(sys);
  }
  std::vector<s32> up = VolumesOf(ISS_EXTRA_TRACKS);
  ASSERT_EQ(up.size(), 17u);  // the enable's 0, then 16 steps; the 17th finds 127
  EXPECT_EQ(up[1], 8);
  EXPECT_EQ(up.back(), 127);
  gCalls.clear();
  for (int i = 0; i < 17; i++) ISSRoadSys_Update(sys);
  std::vector<s32> down = VolumesOf(ISS_EXTRA_TRACKS);
  ASSERT_EQ(down.size(), 16u);
  EXPECT_EQ(down[0], 119);
  EXPECT_EQ(down[14], 7);
  EXPECT_EQ(down[15], 0);
  ISSRoadSys_Free(sys);
}

TEST_F(IssTest, DungeonSetsTheSeasonsTempoAndPitchOnlyForListedZones) {
  GameData_SetSeason(Data(), 2);
  ISSDungeonSys *sys = ISSDungeonSys_Create(Data(), &player_, kHeap);
  EXPECT_TRUE(ISSDungeonSys_IsZoneRegist(sys, 31));
  EXPECT_FALSE(ISSDungeonSys_IsZoneRegist(sys, 32));
  ISSDungeonSys_ReqChangeZone(sys, 30);
  ISSDungeonSys_Update(sys);  // disabled: the request only waits
  EXPECT_TRUE(gCalls.empty());
  ISSDungeonSys_Enable(sys);
  ISSDungeonSys_Update(sys);
  ASSERT_EQ(gCalls.size(), 2u);
  EXPECT_EQ(gCalls[0].kind, 'p');
  EXPECT_EQ(gCalls[0].mask, 0xFFFFu);
  EXPECT_EQ(gCalls[0].a, 272);  // tempo of season 2
  EXPECT_EQ(gCalls[0].b, -1);   // pitch unchanged
  EXPECT_EQ(gCalls[0].c, 0);
  EXPECT_EQ(gCalls[1].kind, 'h');
  EXPECT_EQ(gCalls[1].mask, 0xFCFFu);
  EXPECT_EQ(gCalls[1].a, -64);
  gCalls.clear();
  ISSDungeonSys_ReqChangeZone(sys, 32);  // no entry: the music is left
  ISSDungeonSys_Update(sys);
  ISSDungeonSys_ReqChangeZone(sys, 32);
  ISSDungeonSys_Update(sys);
  // A season past the entry's four leaves the music too.
  GameData_SetSeason(Data(), 4);
  ISSDungeonSys_ReqChangeZone(sys, 31);
  ISSDungeonSys_Update(sys);
  EXPECT_TRUE(gCalls.empty());
  ISSDungeonSys_Free(sys);
}

TEST_F(IssTest, ZonesCrossFadeTheirTrackSets) {
  ISSZoneSys *sys = ISSZoneSys_Create(kHeap);
  ASSERT_EQ(sys->count, 3);
  ISSZoneSys_Enable(sys, 99);  // not listed: stays off
  EXPECT_FALSE(sys->enabled);
  ISSZoneSys_Enable(sys, 20);
  ISSZoneSys_Update(sys);  // the zone's tracks at once
  EXPECT_EQ(VolumesOf(0x00FF), (std::vector<s32>{127}));
  EXPECT_EQ(VolumesOf(0xFF00), (std::vector<s32>{0}));
  gCalls.clear();
  ISSZoneSys_ChangeZone(sys, 21);  // on 0x0F0F off 0xF0F0, 4 frames
  for (int i = 0; i < 5; i++) ISSZoneSys_Update(sys);
  EXPECT_EQ(VolumesOf(0xFF00 & 0x0F0F), (std::vector<s32>{31, 63, 95, 127}));
  EXPECT_EQ(VolumesOf(0x00FF & 0xF0F0), (std::vector<s32>{95, 63, 31, 0}));
  gCalls.clear();
  ISSZoneSys_ChangeZone(sys, 20);
  ISSZoneSys_ChangeZone(sys, 22);  // the same tracks as zone 20: nothing fades
  for (int i = 0; i < 8; i++) ISSZoneSys_Update(sys);
  EXPECT_TRUE(gCalls.empty());
  ISSZoneSys_Free(sys);
}

// ---------------------------------------------------------------- 3D

class Iss3DTest : public IssTest {
 protected:
  void SetUp() override {
    IssTest::SetUp();
    sys_ = ISS3DSoundSys_Create(kHeap);
    const VEC_Vec eye = World(0, 0, 0), target = World(0, 0, -10);
    ISS3DSoundSys_SetListener(sys_, &eye, &target);
    gPlaying = 1003;
    ISS3DSoundSys_Enable(sys_);
  }
  void TearDown() override {
    ISS3DSoundSys_Free(sys_);
    IssTest::TearDown();
  }
  void Place(u32 unit, VEC_Vec pos, s32 range, s32 maxVolume) {
    ISS3DSoundSys_EnableUnit(sys_, unit, range << 12, maxVolume);
    ISS3DSoundSys_SetUnitLocation(sys_, unit, &pos);
  }
  ISS3DSoundSys *sys_ = nullptr;
};

TEST_F(Iss3DTest, EnableSilencesTheMusicsConfiguredTracks) {
  EXPECT_EQ(sys_->configInUse, 0);
  EXPECT_EQ(VolumesOf(0x00F0), (std::vector<s32>{0}));
}

TEST_F(Iss3DTest, VolumeFallsWithDistanceAndMovesSixteenAStep) {
  Place(0, World(0, 0, 0), 100, 127);     // at the listener: its maximum
  Place(1, World(0, 0, -100), 100, 127);  // at its range: 0
  Place(2, World(0, 0, -50), 100, 100);   // half way
  for (int i = 0; i < 9; i++) ISS3DSoundSys_Update(sys_);
  EXPECT_EQ(VolumesOf(1 << 0), (std::vector<s32>{16, 32, 48, 64, 80, 96, 112, 127, 127}));
  EXPECT_EQ(VolumesOf(1 << 1).back(), 0);
  EXPECT_EQ(sys_->appliedVolume[2], 50);
}

TEST_F(Iss3DTest, PanFollowsTheSideOfTheLineOfSight) {
  const struct {
    VEC_Vec pos;
    s32 pan;
  } cases[] = {
      {World(10, 0, 0), 127},     // to the right
      {World(-10, 0, 0), -128},   // to the left
      {World(0, 5, -10), 0},      // ahead, above: height doesn't pan
      {World(10, 0, -10), 90},    // ahead to the right
  };
  u32 unit = 0;
  for (const auto &c : cases) Place(unit++, c.pos, 1000, 127);
  for (int i = 0; i < 8; i++) ISS3DSoundSys_Update(sys_);
  for (u32 i = 0; i < unit; i++) EXPECT_NEAR(sys_->appliedPan[i], cases[i].pan, 1) << i;
  // The swing from right to left takes 8 steps of 32.
  ISS3DSoundSys_ChangeZone(sys_, 0);
  Place(0, World(10, 0, 0), 1000, 127);
  for (int i = 0; i < 8; i++) ISS3DSoundSys_Update(sys_);
  VEC_Vec left = World(-10, 0, 0);
  ISS3DSoundSys_SetUnitLocation(sys_, 0, &left);
  gCalls.clear();
  for (int i = 0; i < 8; i++) ISS3DSoundSys_Update(sys_);
  std::vector<s32> pans;
  for (const SndCall &c : gCalls)
    if (c.kind == 'p') {
      EXPECT_EQ(c.a, 256);
      EXPECT_EQ(c.b, 0);
      pans.push_back(c.c);
    }
  EXPECT_EQ(pans, (std::vector<s32>{95, 63, 31, -1, -33, -65, -97, -128}));
}

TEST_F(Iss3DTest, MasterTargetCapsAndStepsByFour) {
  ISS3DSoundSys_ReqChangeMasterVolume(sys_, 200);
  EXPECT_EQ(sys_->masterTarget, 127);
  ISS3DSoundSys_ReqChangeMasterVolume(sys_, 0);
  Place(0, World(0, 0, 0), 100, 127);
  for (int i = 0; i < 8; i++) ISS3DSoundSys_Update(sys_);  // unit at 127
  int steps = 8;
  while (sys_->masterVolume != 0 && steps < 100) {
    ISS3DSoundSys_Update(sys_);
    steps++;
  }
  EXPECT_EQ(steps, 32);
  EXPECT_EQ(VolumesOf(1 << 0).back(), 0);
}

TEST_F(Iss3DTest, AZoneChangeResetsUnitsWithoutSilencingThem) {
  Place(5, World(0, 0, 0), 100, 127);
  ISS3DSoundSys_Update(sys_);
  gCalls.clear();
  ISS3DSoundSys_ChangeZone(sys_, 9);
  ISS3DSoundSys_Update(sys_);
  EXPECT_TRUE(gCalls.empty());
  EXPECT_FALSE(ISS3DSoundSys_IsUnitEnabled(sys_, 5));
  EXPECT_EQ(sys_->appliedVolume[5], 0);
  EXPECT_EQ(sys_->units[5].trackMask, 1 << 5);
  EXPECT_FALSE(ISS3DSoundSys_IsUnitEnabled(sys_, 16));  // past the sixteen
}

}  // namespace
