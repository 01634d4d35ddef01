// The checks of a completed step on the kit's continued game: the sound
// plates (the later of two overlapping entries, local tiles, one start per
// kind, the volumes, the stop when left, a kind past the tables, the link),
// a coordinate event by its variable, poison every fourth step, friendship
// every 128th, forced movement skipping them, the phone trigger once, and
// the wild step count held at its top.
#include <algorithm>
#include <string>
#include <vector>

#include "continued_field.h"
#include "host/asset.h"
#include "e/field_step_checks.h"
#include "e/script.h"
#include "e/field_system.h"
#include "e/game_stats.h"
#include "e/map_events.h"
#include "e/math_util.h"
#include "e/party.h"
#include "e/party_util.h"
#include "e/player_avatar.h"
#include "e/phone_call.h"
#include "e/system.h"
#include "e/services.h"
#include "e/vars_flags.h"
#include "e/voskel.h"
#include "e/voskgear_save.h"
#include "ekit.h"
#include "scene_scripts_seen.h"

using namespace QZ_NS;

namespace e_field_step_checks_test {

// The draw that matters comes on the second step of the friendship walk. A change in the random
// draws made before it may need another seed here.
constexpr u32 kFriendshipSeed = 1;

std::vector<std::string> sSeen;
// Plate data to serve in place of the map's own, or null for the map's. It borrows a test's local
// vector, so TearDown nulls it before the base class touches the game again.
const void *sPlates;
}

std::vector<std::pair<u16, MapObject *>> &etest::SceneScriptsStarted() {
  static std::vector<std::pair<u16, MapObject *>> started;
  return started;
}

extern "C" {
using namespace e_field_step_checks_test;
// Through the linker's wrap option, calls to the mangled name land in __wrap_, and __real_ reaches
// the game's function. The names spell out the mangled signature, so a changed parameter type has
// to be changed in both.
TaskManager *__real__ZN3vaz19StartMapSceneScriptEPNS_11FieldSystemEtPNS_9MapObjectE(FieldSystem *, u16, MapObject *);
TaskManager *__wrap__ZN3vaz19StartMapSceneScriptEPNS_11FieldSystemEtPNS_9MapObjectE(FieldSystem *fs, u16 script,
                                                                                    MapObject *object) {
  e_field_step_checks_test::sSeen.push_back("script " + std::to_string(script));
  etest::SceneScriptsStarted().push_back({script, object});
  return __real__ZN3vaz19StartMapSceneScriptEPNS_11FieldSystemEtPNS_9MapObjectE(fs, script, object);
}
void __real__ZN3vaz12sub_02092E14EPNS_20GearPhoneRingManagerEji(GearPhoneRingManager *, u32, BOOL);
void __wrap__ZN3vaz12sub_02092E14EPNS_20GearPhoneRingManagerEji(GearPhoneRingManager *manager, u32 trigger, BOOL soon) {
  e_field_step_checks_test::sSeen.push_back("phone " + std::to_string(trigger) + " " + std::to_string(soon));
  __real__ZN3vaz12sub_02092E14EPNS_20GearPhoneRingManagerEji(manager, trigger, soon);
}
const void *__real__ZN3vaz12sub_02054874EPNS_11FieldSystemEii(FieldSystem *, s32, s32);
const void *__wrap__ZN3vaz12sub_02054874EPNS_11FieldSystemEii(FieldSystem *fs, s32 x, s32 z) {
  // The map's lookup runs even when its answer is replaced, so whatever else it does still
  // happens.
  const void *real = __real__ZN3vaz12sub_02054874EPNS_11FieldSystemEii(fs, x, z);
  return sPlates ? sPlates : real;
}
BOOL __real__ZN3vaz12sub_02006088Et(u16);
BOOL __wrap__ZN3vaz12sub_02006088Et(u16 seq) {
  e_field_step_checks_test::sSeen.push_back("sequence " + std::to_string(seq));
  return __real__ZN3vaz12sub_02006088Et(seq);
}
void __real__ZN3vaz6StopSEEti(u16, int);
void __wrap__ZN3vaz6StopSEEti(u16 seq, int frames) {
  e_field_step_checks_test::sSeen.push_back("stop " + std::to_string(seq) + " " + std::to_string(frames));
  __real__ZN3vaz6StopSEEti(seq, frames);
}
void __real__ZN3vaz23QJX_SndHandleMoveVolumeEjii(u32, int, int);
void __wrap__ZN3vaz23QJX_SndHandleMoveVolumeEjii(u32 handle, int volume, int frames) {
  e_field_step_checks_test::sSeen.push_back("volume " + std::to_string(handle) + " " + std::to_string(volume) + " " + std::to_string(frames));
  __real__ZN3vaz23QJX_SndHandleMoveVolumeEjii(handle, volume, frames);
}
}

namespace e_field_step_checks_test {

using Seen = std::vector<std::string>;

// A block's sound plates: kind 0 at level 0 over local (0, 0)-(5, 5), kind
// 1 at level 1 over (3, 3)-(4, 4), a kind past the tables at (10, 10), kind
// 2 at level 3 (volumes left alone) at (12, 12).
std::vector<u8> Plates() {
  // Each entry is kind, level, two zero bytes, then the first and last corner of its rectangle,
  // both included. The first two overlap so that the tests can tell which one wins.
  const u8 entries[][8] = {
      {0, 0, 0, 0, 0, 0, 5, 5}, {1, 1, 0, 0, 3, 3, 4, 4}, {20, 0, 0, 0, 10, 10, 10, 10}, {2, 3, 0, 0, 12, 12, 12, 12}};
  // The third header byte is the entries' size in bytes, 4 * 8 = 32. As one byte it has room for
  // 31 entries at most; 32 would make 256 and wrap to 0, which reads as no plates.
  std::vector<u8> data = {0, 0, (u8)sizeof entries, 0};
  for (const auto &e : entries) data.insert(data.end(), e, e + 8);
  return data;
}

class StepChecks : public etest::ContinuedOnMapA {
 protected:
  void SetUp() override {
    ContinuedOnMapA::SetUp();
    sSeen.clear();
    sPlates = nullptr;
    e_field_system_test::sSoundsHeard.clear();
  }
  void TearDown() override {
    sPlates = nullptr;
    ContinuedOnMapA::TearDown();
  }
  Vren *First() { return Party_GetVrenByIndex(SaveArray_Party_Get(fs_->saveData), 0); }
};

TEST(SoundplateEntries, TheLastHoldingTheLocalTileWins) {
  const std::vector<u8> data = Plates();
  // The answer is the entry's index, not its kind: (10, 10) gives 2 for kind 20. Coordinates are
  // first reduced to the 32-tile block, so (35, 36) reads as (3, 4) and (42, 74) as (10, 10). At
  // (4, 5) only the first rectangle still holds the tile.
  const struct {
    s32 x, z, entry;
  } cases[] = {{1, 1, 0}, {3, 4, 1}, {35, 36, 1}, {4, 5, 0}, {6, 6, -1}, {10, 10, 2}, {42, 74, 2}, {5, 0, 0}};
  for (const auto &c : cases) EXPECT_EQ(GetLocalSoundplateID(data.data(), c.x, c.z), c.entry) << c.x << "," << c.z;
  const std::vector<u8> none = {0, 0, 0, 0};
  EXPECT_EQ(GetLocalSoundplateID(none.data(), 0, 0), -1);
}

TEST_F(StepChecks, SoundPlatesStartOncePerKindDuckTheMusicAndStopWhenLeft) {
  const std::vector<u8> data = Plates();
  sPlates = data.data();
  const u16 s0 = ekit::kSoundplateSoundBase, s1 = ekit::kSoundplateSoundBase + 1;
  // The rows run in order on one field, each from the state the last one left. Kind 0 starts s0
  // once; (2, 2) only sets the volumes again. Kind 1 starts as a sequence, with no stop for s0.
  // The unknown kind at (10, 10) leaves s1 as it is. Leaving at (6, 6) stops s1 and brings the
  // music from 64 back to 128; the second visit finds nothing to stop. Level 3 starts its sound
  // with no volume change.
  const struct {
    s32 x, z;
    Seen seen;
    std::vector<u16> effects;
    s32 state;
  } steps[] = {
      {1, 1, {"volume 0 96 15", "volume 5 100 5"}, {s0}, s0},
      {2, 2, {"volume 0 96 15", "volume 5 100 5"}, {}, s0},
      {3, 4, {"sequence " + std::to_string(s1), "volume 0 64 15", "volume 5 111 5"}, {}, s1},
      {10, 10, {}, {}, s1},
      {6, 6, {"stop " + std::to_string(s1) + " 10", "volume 0 128 15"}, {}, SOUNDPLATE_NONE},
      {6, 6, {}, {}, SOUNDPLATE_NONE},
      {12, 12, {}, {(u16)(s0 + 2)}, s0 + 2},
  };
  for (const auto &s : steps) {
    SCOPED_TRACE(std::to_string(s.x) + "," + std::to_string(s.z));
    sSeen.clear();
    e_field_system_test::sSoundsHeard.clear();
    FieldSystem_ProcessSoundplateAtCoords(fs_, s.x, s.z);
    EXPECT_EQ(sSeen, s.seen);
    EXPECT_EQ(e_field_system_test::sSoundsHeard, s.effects);
    EXPECT_EQ(fs_->environmentSoundState, s.state);
  }
}

// A plate whose sound a story flag silences (2149 under flag 249, 2141
// under 202, 2143 under 2433 on map 139 only) changes nothing.
TEST_F(StepChecks, PlatesTheStorySilencesChangeNothing) {
  u32 size = 0;
  auto *sounds = static_cast<SoundplateSound *>(PORT_AssetTestFind("KXFE", "field_step_checks_sSoundplateSounds", &size));
  // The case writes into the game's own table through this pointer, so the size is checked before
  // it is indexed as SoundplateSound rows.
  ASSERT_EQ(size, sizeof(SoundplateSound) * SOUNDPLATE_KINDS);
  const std::vector<u8> data = Plates();
  sPlates = data.data();
  // Silence needs the right sound, flag and map together. Flag 2433 silences 2143 on map 139 but
  // not on map A, and 2149 ignores flag 202, which belongs to 2141. The row for 2150 is a further
  // silenced plate, on map 365.
  const struct {
    u16 sound, flag;
    s32 map;
    bool silent;
  } cases[] = {{2149, 249, ekit::kMapA, true}, {2141, 202, ekit::kMapA, true}, {2143, 2433, ekit::kMapA, false},
               {2143, 2433, 139, true}, {2150, 2470, 365, true}, {2149, 202, ekit::kMapA, false}};
  const s32 map = fs_->location->mapId;
  for (const auto &c : cases) {
    SCOPED_TRACE(c.sound);
    sounds[0].sound = c.sound;
    FieldSystem_FlagSet(fs_, c.flag);
    fs_->location->mapId = c.map;
    // Otherwise the last case's sound would still be in the state where a silent plate is expected
    // to leave none.
    fs_->environmentSoundState = SOUNDPLATE_NONE;
    EXPECT_EQ(FieldSystem_SoundplateIsActive(fs_, data.data(), 0), !c.silent);
    FieldSystem_ProcessSoundplateAtCoords(fs_, 1, 1);
    EXPECT_EQ(fs_->environmentSoundState, c.silent ? SOUNDPLATE_NONE : (s32)c.sound);
    // Flags must not reach the next case: with 249 still set, the last row's 2149 would be silent
    // where it should be heard.
    Save_VarsFlags_ClearFlagInArray(Save_VarsFlags_Get(fs_->saveData), c.flag);
  }
  fs_->location->mapId = map;
}

// A reset forgets the plate without stopping it; a link field leaves the
// plates alone when set-up or a script asks.
TEST_F(StepChecks, AResetForgetsThePlateAndALinkFieldIsSilent) {
  const std::vector<u8> none = {0, 0, 0, 0};
  sPlates = none.data();
  fs_->environmentSoundState = ekit::kSoundplateSoundBase;
  FieldSystem_ProcessSoundplate(fs_, TRUE);
  EXPECT_EQ(fs_->environmentSoundState, SOUNDPLATE_NONE);
  EXPECT_EQ(sSeen, Seen{}) << "nothing stopped";
  fs_->environmentSoundState = SOUNDPLATE_MUSIC_RESTARTED;
  FieldSystem_ProcessSoundplate(fs_, FALSE);
  EXPECT_EQ(fs_->environmentSoundState, SOUNDPLATE_NONE) << "the music's restart reads as none";
  EXPECT_EQ(sSeen, Seen{});
  // The same call as the first one above, but on a link field it leaves the state untouched.
  fs_->linkMode = 1;
  fs_->environmentSoundState = ekit::kSoundplateSoundBase;
  FieldSystem_ProcessSoundplate(fs_, TRUE);
  EXPECT_EQ(fs_->environmentSoundState, (s32)ekit::kSoundplateSoundBase);
  fs_->linkMode = 0;
}

TEST_F(StepChecks, PoisonEveryFourthStepFriendshipEvery128AndForcedMovementSkipsBoth) {
  Vren *creature = First();
  const u32 poisoned = STATUS_POISON, hp = 20;
  SetVrenData(creature, VREN_STATUS, &poisoned);
  SetVrenData(creature, VREN_HP, &hp);
  VarsFlags *vars = Save_VarsFlags_Get(fs_->saveData);
  // Two steps short of 128. Eight steps make 134, and the count starts over at 128, which leaves
  // the 6 checked below.
  Save_VarsFlags_SetFriendshipSteps(vars, 126);
  const u32 friendship = GetVrenData(creature, VREN_FRIENDSHIP, nullptr);
  *LocalFieldData_GetPoisonStepCounter(Save_LocalFieldData_Get(fs_->saveData)) = 0;
  // The walk's friendship counts on an even draw only: a seed whose draw
  // at the 128th step does, whatever ran before this case.
  SetLCRNGSeed(kFriendshipSeed);
  // The poison counter starts at 0, so the fourth and eighth steps cost 1 HP each: 20 to 19, then
  // 18.
  std::vector<u32> hps;
  for (int step = 0; step < 8; step++) {
    EXPECT_FALSE(FieldSystem_ProcessStep(fs_));
    hps.push_back(GetVrenData(creature, VREN_HP, nullptr));
  }
  EXPECT_EQ(hps, (std::vector<u32>{20, 20, 20, 19, 19, 19, 19, 18}));
  EXPECT_EQ(GetVrenData(creature, VREN_FRIENDSHIP, nullptr), friendship + 1) << "the 128th step";
  EXPECT_EQ(Save_VarsFlags_GetFriendshipSteps(vars), 6);
  PlayerAvatar_SetForcedMovement(fs_->playerAvatar, TRUE);
  // Four more steps would cost another HP if they counted. The poison counter still at 0 and the
  // friendship count at 6 show that forced steps aren't even counted.
  for (int step = 0; step < 4; step++) EXPECT_FALSE(FieldSystem_ProcessStep(fs_));
  EXPECT_EQ(GetVrenData(creature, VREN_HP, nullptr), 18u);
  EXPECT_EQ(Save_VarsFlags_GetFriendshipSteps(vars), 6);
  EXPECT_EQ(*LocalFieldData_GetPoisonStepCounter(Save_LocalFieldData_Get(fs_->saveData)), 0);
  PlayerAvatar_SetForcedMovement(fs_->playerAvatar, FALSE);
}

// The phone's trigger is asked for once the steps reach 1024, never while
// the save holds it, and never stops the step.
TEST_F(StepChecks, ThePhoneTriggerComesAt1024StepsUnlessTheSaveHoldsIt) {
  GameStats *stats = Save_GameStats_Get(fs_->saveData);
  PhoneCallPersistentState *calls = SaveData_GetPhoneCallPersistentState(fs_->saveData);
  PhoneCallPersistentState_ClearCallTriggerFlag(calls, 2);
  GameStats_SetCapped(stats, 1, 1023);
  EXPECT_FALSE(FieldSystem_ProcessStep(fs_));
  EXPECT_EQ(sSeen, Seen{});
  GameStats_SetCapped(stats, 1, 1024);
  EXPECT_FALSE(FieldSystem_ProcessStep(fs_));
  EXPECT_EQ(sSeen, Seen{"phone 2 1"});
  // The count stays at 1024, so the flag set next is the only thing that can keep the trigger
  // away.
  sSeen.clear();
  PhoneCallPersistentState_SetCallTriggerFlag(calls, 2);
  EXPECT_FALSE(FieldSystem_ProcessStep(fs_));
  EXPECT_EQ(sSeen, Seen{});
}

TEST_F(StepChecks, TheWildStepCountStopsAtItsTop) {
  // One below the top of 16 bits: the first call reaches 0xFFFF, and the second has to stay there
  // instead of wrapping to 0, which would read as no steps taken.
  fs_->encounterStepCount = 0xFFFE;
  EXPECT_FALSE(FieldSystem_CheckWildEncounter(fs_));
  EXPECT_EQ(fs_->encounterStepCount, 0xFFFF);
  EXPECT_FALSE(FieldSystem_CheckWildEncounter(fs_));
  EXPECT_EQ(fs_->encounterStepCount, 0xFFFF);
}

// Map A's coordinate event covers (2, 3)-(3, 3) and fires while its
// variable holds 5.
class CoordEvents : public etest::ContinuedField {
 protected:
  void SetUp() override {
    ContinuedField::SetUp();
    // Already on the event's tiles, so a completed step can be checked without walking. The saved
    // player is built from the same Location, which keeps the saved place and the player's object
    // in agreement.
    const Location at = {ekit::kMapA, -1, 3, 3, DIR_SOUTH};
    ASSERT_NO_FATAL_FAILURE(ContinueAt(at, {SavedPlayer(at)}));
    fs_ = sFieldSysPtr;
    sSeen.clear();
  }
  FieldSystem *fs_ = nullptr;
};

TEST_F(CoordEvents, TheEventWhoseVariableHoldsItsValueStartsItsScript) {
  u16 *var = Save_VarsFlags_GetVarAddr(Save_VarsFlags_Get(fs_->saveData), ekit::kMapACoordVar);
  ASSERT_NE(var, nullptr);
  *var = 4;
  EXPECT_FALSE(FieldSystem_ProcessStep(fs_));
  EXPECT_EQ(sSeen, Seen{});
  *var = 5;
  // TRUE tells the caller that the step started something; with the variable at 4 the same step on
  // the same tile gives FALSE.
  EXPECT_TRUE(FieldSystem_ProcessStep(fs_));
  EXPECT_EQ(sSeen, Seen{"script " + std::to_string(ekit::kMapACoordScript)});
}

} // namespace e_field_step_checks_test

namespace e_field_step_checks_test {

// Through the game's frame: the step onto the event's tile completes, and
// its check starts the script there.
class CoordEventWalk : public etest::ContinuedField {
 protected:
  void SetUp() override {
    ContinuedField::SetUp();
    // One tile east of the event and already facing it, so the held key walks at once without a
    // turn.
    const Location at = {ekit::kMapA, -1, 4, 3, DIR_WEST};
    ASSERT_NO_FATAL_FAILURE(ContinueAt(at, {SavedPlayer(at)}));
    fs_ = sFieldSysPtr;
    sSeen.clear();
  }
  FieldSystem *fs_ = nullptr;
};

TEST_F(CoordEventWalk, StepOntoTheEventsTileStartsItsScript) {
  *Save_VarsFlags_GetVarAddr(Save_VarsFlags_Get(fs_->saveData), ekit::kMapACoordVar) = 5;
  const std::string script = "script " + std::to_string(ekit::kMapACoordScript);
  // Stops as soon as the script is logged, so the key isn't held on into it, and after 40 passes
  // at most if it never starts.
  for (u32 i = 0; i < 40 && std::find(sSeen.begin(), sSeen.end(), script) == sSeen.end(); i++) {
    etest::Press(PAD_KEY_LEFT);
    MainLoopPass();
  }
  etest::Press(0);
  EXPECT_EQ(PlayerAvatar_GetXCoord(fs_->playerAvatar), 3);
  EXPECT_NE(std::find(sSeen.begin(), sSeen.end(), script), sSeen.end());
}

} // namespace e_field_step_checks_test
