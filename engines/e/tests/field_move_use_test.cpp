// The field moves' checks on the kit's continued game: badges, the facts in
// front, surfing, the companion trainer before the costume, the link rooms,
// the dark map and the ruin chamber's flash spot; the facts gathered in
// front of a boulder; and a move picked in the party menu the start menu
// opens, run back on the field.
#include <algorithm>
#include <set>
#include "continued_field.h"
#include "e_test.h"

#include "e/field_effect_manager.h"
#include "e/field_footprints.h"
#include "e/field_ground_effects.h"
#include "e/field_move_use.h"
#include "e/hm_cut_in.h"
#include "e/walking_companion.h"
#include "e/map_events.h"
#include "e/map_object.h"
#include "e/movement_command.h"
#include "e/player_avatar.h"
#include "e/player_data.h"
#include "e/services.h"
#include "e/system.h"
#include "e/vars_flags.h"
#include "start_menu_driver.h"

#include <vector>

using namespace QZ_NS;

namespace e_start_menu_test {
extern std::vector<u16> sScripts;
extern int sPartyResult;
extern int sPartySlot;
extern std::vector<std::pair<u8, u16>> sPartyOpened;
}

// The fly map's choice: a confirmed flight to this destination (none: the
// map closed with nothing chosen).
namespace e_field_move_use_test {
int sFlyTo = -1;
u32 sCutIns = 0;
}
extern "C" SysTask *__real__ZN3vaz13ov02_02249458EPNS_11FieldSystemEiPNS_4VrenEj(FieldSystem *, s32, Vren *, u32);
extern "C" SysTask *__wrap__ZN3vaz13ov02_02249458EPNS_11FieldSystemEiPNS_4VrenEj(FieldSystem *fs, s32 kind, Vren *v,
                                                                                 u32 gender) {
  e_field_move_use_test::sCutIns++;
  return __real__ZN3vaz13ov02_02249458EPNS_11FieldSystemEiPNS_4VrenEj(fs, kind, v, gender);
}
extern "C" void *__real__ZN3vaz25VoskgearTownMap_LaunchAppEPNS_11FieldSystemEj(FieldSystem *fs, u32 mode);
extern "C" void *__wrap__ZN3vaz25VoskgearTownMap_LaunchAppEPNS_11FieldSystemEj(FieldSystem *fs, u32 mode) {
  auto *args = static_cast<VoskgearArgs *>(__real__ZN3vaz25VoskgearTownMap_LaunchAppEPNS_11FieldSystemEj(fs, mode));
  if (args && mode == 0 && e_field_move_use_test::sFlyTo >= 0) {
    args->flightConfirmed = 1;
    args->destinationId = (s16)e_field_move_use_test::sFlyTo;
  } else if (mode == 0) {
    e_start_menu_test::sPartyResult = -1;  // the party menu opened again chooses nothing
  }
  return args;
}

namespace e_field_move_use_test {

class FieldMoves : public etest::ContinuedOnMapA {
 protected:
  u32 Check(u32 move, u32 flags, u32 map = ekit::kMapA) {
    const FieldMoveCheckData d = {map, flags, fs_, nullptr};
    return reinterpret_cast<FieldMoveCheckFunc>(FieldMove_GetMoveFunc(1, move))(&d);
  }
  void Badges(u32 mask) {
    PlayerProfile *p = Save_PlayerData_GetProfile(fs_->saveData);
    p->badges = (u8)mask, p->badges2 = (u8)(mask >> 8);
  }
};

TEST_F(FieldMoves, EachCheckByItsBadgeAndWhatIsInFront) {
  const u32 all = 0xFFFF;
  const struct {
    u32 move, badges, flags, want;
    bool surfing;
    const char *what;
  } cases[] = {
      {FIELD_MOVE_CUT, all & ~0x2u, FIELD_MOVE_CUT_TREE, FIELD_MOVE_NO_BADGE, false, "cut without badge 1"},
      {FIELD_MOVE_CUT, 0x2, FIELD_MOVE_CUT_TREE, FIELD_MOVE_OK, false, "cut at a tree"},
      {FIELD_MOVE_CUT, all, 0, FIELD_MOVE_NO_EFFECT, false, "cut at nothing"},
      {FIELD_MOVE_ROCK_SMASH, 0x1, FIELD_MOVE_ROCK, FIELD_MOVE_OK, false, "rock smash"},
      {FIELD_MOVE_STRENGTH, all, FIELD_MOVE_BOULDER, FIELD_MOVE_OK, false, "strength"},
      {FIELD_MOVE_SURF, all, FIELD_MOVE_SURFABLE, FIELD_MOVE_SURFING, true, "surf while surfing"},
      {FIELD_MOVE_SURF, all, FIELD_MOVE_SURFABLE, FIELD_MOVE_OK, false, "surf onto water"},
      {FIELD_MOVE_SURF, all & ~0x8u, FIELD_MOVE_SURFABLE, FIELD_MOVE_NO_BADGE, false, "surf without badge 3"},
      {FIELD_MOVE_WATERFALL, all, FIELD_MOVE_WATERFALL_AHEAD, FIELD_MOVE_NO_EFFECT, false, "waterfall on foot"},
      {FIELD_MOVE_WATERFALL, all, FIELD_MOVE_WATERFALL_AHEAD, FIELD_MOVE_OK, true, "waterfall surfing"},
      {FIELD_MOVE_WHIRLPOOL, all, FIELD_MOVE_WHIRLPOOL_AHEAD, FIELD_MOVE_NO_EFFECT, false, "whirlpool on foot"},
      {FIELD_MOVE_WHIRLPOOL, all & ~0x40u, FIELD_MOVE_WHIRLPOOL_AHEAD, FIELD_MOVE_NO_BADGE, true, "whirlpool badge 6"},
      {FIELD_MOVE_ROCK_CLIMB, all, 0, FIELD_MOVE_NO_EFFECT, false, "rock climb at no wall"},
      {FIELD_MOVE_FLASH, 0, FIELD_MOVE_DARK, FIELD_MOVE_OK, false, "flash needs no badge on a dark map"},
      {FIELD_MOVE_FLASH, all, 0, FIELD_MOVE_NO_EFFECT, false, "flash in the light"},
      {FIELD_MOVE_HEADBUTT, 0, FIELD_MOVE_HEADBUTT_AHEAD, FIELD_MOVE_OK, false, "headbutt"},
      {FIELD_MOVE_CHATTER, 0, 0, FIELD_MOVE_OK, false, "chatter"},
  };
  for (const auto &c : cases) {
    Badges(c.badges);
    PlayerAvatar_SetState(fs_->playerAvatar, c.surfing ? PLAYER_STATE_SURFING : PLAYER_STATE_WALKING);
    EXPECT_EQ(Check(c.move, c.flags), c.want) << c.what;
  }
  PlayerAvatar_SetState(fs_->playerAvatar, PLAYER_STATE_WALKING);
  Badges(all);
  EXPECT_EQ(Check(FIELD_MOVE_STRENGTH, FIELD_MOVE_BOULDER, 238), (u32)FIELD_MOVE_NO_EFFECT) << "map 238";
  EXPECT_EQ(FieldMove_GetMoveFunc(1, FIELD_MOVES), nullptr);
}

TEST_F(FieldMoves, TheCompanionTrainerComesBeforeTheCostumeAndLinkRoomsRefuseAll) {
  Badges(0xFFFF);
  VarsFlags *flags = Save_VarsFlags_Get(fs_->saveData);
  Save_VarsFlags_SetKrafiamCostumeFlag(flags);
  EXPECT_EQ(Check(FIELD_MOVE_ROCK_CLIMB, FIELD_MOVE_CLIMBABLE), (u32)FIELD_MOVE_IN_COSTUME);
  Save_VarsFlags_SetHaveFollowerFlag(flags);
  EXPECT_EQ(Check(FIELD_MOVE_ROCK_CLIMB, FIELD_MOVE_CLIMBABLE), (u32)FIELD_MOVE_WITH_COMPANION);
  EXPECT_EQ(Check(FIELD_MOVE_SURF, FIELD_MOVE_SURFABLE), (u32)FIELD_MOVE_WITH_COMPANION);
  Save_VarsFlags_ClearHaveFollowerFlag(flags);
  Save_VarsFlags_ClearKrafiamCostumeFlag(flags);
  for (u32 mode : {2u, 3u}) {
    fs_->mapLoadMode = mode;
    for (u32 move = 0; move < FIELD_MOVES; move++) EXPECT_EQ(Check(move, 0xFFFFFFFF), (u32)FIELD_MOVE_NO_EFFECT) << move;
  }
  fs_->mapLoadMode = 0;
}

TEST_F(FieldMoves, FlashWorksAtTheRuinChambersSpot) {
  Location *at = LocalFieldData_GetCurrentPosition(Save_LocalFieldData_Get(fs_->saveData));
  *at = {314, -1, 6, 3, 0};
  EXPECT_EQ(Check(FIELD_MOVE_FLASH, 0, 314), (u32)FIELD_MOVE_OK);
  at->direction = 1;
  EXPECT_EQ(Check(FIELD_MOVE_FLASH, 0, 314), (u32)FIELD_MOVE_NO_EFFECT);
}

class FacingABoulder : public etest::ContinuedField {};

TEST_F(FacingABoulder, TheFactsNameTheObjectInFrontAndItsSprite) {
  // The kit's person dressed as a boulder, the player below it facing up.
  romfix::ESavedMapObject boulder;
  boulder.flags = MAP_OBJ_ACTIVE;
  boulder.id = ekit::kMapAPersonId, boulder.mapId = ekit::kMapA, boulder.spriteId = 84;
  boulder.x = boulder.initialX = ekit::kMapAPersonX, boulder.z = boulder.initialZ = ekit::kMapAPersonZ;
  const Location at = {ekit::kMapA, -1, ekit::kMapAPersonX, ekit::kMapAPersonZ + 1, DIR_NORTH};
  ASSERT_NO_FATAL_FAILURE(ContinueAt(at, {boulder, SavedPlayer(at)}));
  FieldMoveCheckData d;
  FieldMove_InitCheckData(sFieldSysPtr, &d);
  EXPECT_EQ(d.mapId, ekit::kMapA);
  ASSERT_NE(d.facing, nullptr);
  EXPECT_EQ(MapObject_GetID(d.facing), ekit::kMapAPersonId);
  EXPECT_EQ(d.flags & (FIELD_MOVE_CUT_TREE | FIELD_MOVE_BOULDER | FIELD_MOVE_ROCK), (u32)FIELD_MOVE_BOULDER);
}

// X, the party, the move picked for slot 0.
void PickFromTheParty(FieldSystem *fs, u32 move) {
  e_start_menu_test::sPartyResult = (int)(11 + move), e_start_menu_test::sPartySlot = 0;
  etest::TapKeys(PAD_BUTTON_X);
  ASSERT_TRUE(etest::UntilStartMenuInput(fs, 20));
  StartMenu *menu = etest::RunningStartMenu(fs);
  u32 party = 0;
  while (party < menu->count && menu->slotList[party] != 1) party++;
  ASSERT_LT(party, menu->count);
  fs->startMenuCursor = (u8)party;
  etest::TapKeys(PAD_BUTTON_A);
}

// X, the party, a move picked for the creature in slot 0: the script
// moves run their script from the menu once the field is back; teleport,
// dig and sweet scent hand over to their field tasks.
class MovesFromTheParty : public etest::ContinuedOnMapA {
 protected:
  void TearDown() override {
    e_start_menu_test::sPartyResult = e_start_menu_test::sPartySlot = -1;
    ContinuedOnMapA::TearDown();
  }
  void PickFromTheParty(u32 move) { e_field_move_use_test::PickFromTheParty(fs_, move); }
};

TEST_F(MovesFromTheParty, APickedMoveRunsBackOnTheField) {
  VarsFlags *v = Save_VarsFlags_Get(fs_->saveData);
  for (u16 flag : {FLAG_GOT_STARTER, FLAG_GOT_VOSKZUV, FLAG_GOT_BAG}) SetScriptFlag(v, flag);
  const struct {
    u32 move;
    int script;  // none: a field task, no script
  } cases[] = {{FIELD_MOVE_CUT, 10007},      {FIELD_MOVE_FLASH, 10013},     {FIELD_MOVE_HEADBUTT, 10018},
               {FIELD_MOVE_CHATTER, 8900},    {FIELD_MOVE_SWEET_SCENT, -1},  {FIELD_MOVE_TELEPORT, -1},
               {FIELD_MOVE_DIG, -1}};
  // Dig leaves for the escape destination: on map A here.
  *LocalFieldData_GetSpecialSpawnWarpPtr(Save_LocalFieldData_Get(fs_->saveData)) = {ekit::kMapA, -1, 7, 9, DIR_SOUTH};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.move);
    e_start_menu_test::sScripts.clear();
    ASSERT_NO_FATAL_FAILURE(PickFromTheParty(c.move));
    ASSERT_TRUE(etest::UntilFieldIdle(400)) << "the move never ended";
    EXPECT_EQ(e_start_menu_test::sScripts, c.script < 0 ? std::vector<u16>{} : std::vector<u16>{(u16)c.script});
    EXPECT_TRUE(FieldSystem_IsPlayerMovementAllowed(fs_));
    if (c.script < 0) {
      EXPECT_FALSE(MapObject_CheckMovementPaused(PlayerAvatar_GetMapObject(fs_->playerAvatar))) << "free to walk";
    }
  }
}

// Teleport spins the player out to the black and in again at the blackout
// spawn's fly destination, whose special warp becomes the escape
// destination; dig spins him out to the white and in at that destination.
TEST_F(MovesFromTheParty, TeleportAndDigSpinThePlayerToTheirSpawns) {
  VarsFlags *v = Save_VarsFlags_Get(fs_->saveData);
  for (u16 flag : {FLAG_GOT_STARTER, FLAG_GOT_VOSKZUV, FLAG_GOT_BAG}) SetScriptFlag(v, flag);
  LocalFieldData *local = Save_LocalFieldData_Get(fs_->saveData);
  const u16 spawn = LocalFieldData_GetBlackoutSpawn(local);
  Location fly, special;
  GetFlyWarpData(spawn, &fly);
  GetSpecialSpawnWarpData(spawn, &special);
  *LocalFieldData_GetSpecialSpawnWarpPtr(local) = {ekit::kMapB, -1, 2, 3, DIR_SOUTH};
  ASSERT_NO_FATAL_FAILURE(PickFromTheParty(FIELD_MOVE_TELEPORT));
  std::set<u32> facings;
  bool left = false, idle = false;
  for (u32 i = 0; i < 900 && !idle; i++) {
    MainLoopPass();
    if (fs_->playerAvatar && FieldSystem_IsFieldMapRunning(fs_)) facings.insert(PlayerAvatar_GetFacingDirection(fs_->playerAvatar));
    left = left || fs_->task != nullptr;
    idle = left && FieldSystem_IsFieldMapRunning(fs_) && !fs_->task;
  }
  ASSERT_TRUE(idle) << "the teleport never ended";
  EXPECT_GE(facings.size(), 3u) << "the player spun";
  EXPECT_EQ(fs_->location->mapId, fly.mapId);
  EXPECT_EQ(PlayerAvatar_GetXCoord(fs_->playerAvatar), fly.x);
  EXPECT_EQ(PlayerAvatar_GetZCoord(fs_->playerAvatar), fly.z);
  const Location *escape = LocalFieldData_GetSpecialSpawnWarpPtr(Save_LocalFieldData_Get(fs_->saveData));
  EXPECT_EQ(escape->mapId, special.mapId);
  EXPECT_EQ(escape->x, special.x);
  EXPECT_EQ(escape->z, special.z);
  EXPECT_FALSE(MapObject_CheckMovementPaused(PlayerAvatar_GetMapObject(fs_->playerAvatar))) << "free to walk";

  *LocalFieldData_GetSpecialSpawnWarpPtr(Save_LocalFieldData_Get(fs_->saveData)) = {ekit::kMapB, -1, 2, 3, DIR_SOUTH};
  ASSERT_NO_FATAL_FAILURE(PickFromTheParty(FIELD_MOVE_DIG));
  ASSERT_TRUE(etest::UntilFieldIdle(900)) << "the dig never ended";
  EXPECT_EQ(fs_->location->mapId, ekit::kMapB);
  EXPECT_EQ(PlayerAvatar_GetXCoord(fs_->playerAvatar), 2);
  EXPECT_EQ(PlayerAvatar_GetZCoord(fs_->playerAvatar), 3);
  EXPECT_TRUE(IsPaletteFadeFinished());
}

// Fly picked for the lead: the fly map's confirmed destination takes the
// player off map A and lands him at B's fly point.
TEST_F(MovesFromTheParty, APickedFlyLandsAtTheChosenSpawn) {
  VarsFlags *v = Save_VarsFlags_Get(fs_->saveData);
  for (u16 flag : {FLAG_GOT_STARTER, FLAG_GOT_VOSKZUV, FLAG_GOT_BAG}) SetScriptFlag(v, flag);
  Location fly;
  GetFlyWarpData(GetSpawnIdForFlyMap(ekit::kMapB), &fly);
  sFlyTo = (int)ekit::kMapB;
  etest::CopyKitArchives({ekit::kFlyArchive});
  ASSERT_NO_FATAL_FAILURE(PickFromTheParty(FIELD_MOVE_FLY));
  // On B the bird carries the trainer's sprite down while the player's own
  // object stays hidden, until the landing's last steps show it again.
  u32 hidden = 0;
  bool idle = false, left = false;
  for (u32 i = 0; i < 900 && !idle; i++) {
    MainLoopPass();
    if (fs_->location->mapId == ekit::kMapB && fs_->playerAvatar && FieldSystem_IsFieldMapRunning(fs_))
      hidden += MapObject_CheckVisible(PlayerAvatar_GetMapObject(fs_->playerAvatar)) ? 1 : 0;
    left = left || fs_->task != nullptr;
    idle = left && FieldSystem_IsFieldMapRunning(fs_) && !fs_->task;
  }
  sFlyTo = -1;
  ASSERT_TRUE(idle) << "the flight never ended";
  EXPECT_GE(hidden, 30u) << "hidden under the landing";
  EXPECT_FALSE(MapObject_CheckVisible(PlayerAvatar_GetMapObject(fs_->playerAvatar))) << "shown again";
  EXPECT_EQ(fs_->location->mapId, ekit::kMapB);
  EXPECT_EQ(PlayerAvatar_GetXCoord(fs_->playerAvatar), fly.x);
  EXPECT_EQ(PlayerAvatar_GetZCoord(fs_->playerAvatar), fly.z);
  EXPECT_TRUE(FieldSystem_IsPlayerMovementAllowed(fs_));
}

// The fly map closed with nothing chosen: the party menu opens again and
// the player stays where he was.
TEST_F(MovesFromTheParty, AFlyWithNoDestinationOpensThePartyAgain) {
  VarsFlags *v = Save_VarsFlags_Get(fs_->saveData);
  for (u16 flag : {FLAG_GOT_STARTER, FLAG_GOT_VOSKZUV, FLAG_GOT_BAG}) SetScriptFlag(v, flag);
  const s32 x = PlayerAvatar_GetXCoord(fs_->playerAvatar);
  e_start_menu_test::sPartyOpened.clear();
  ASSERT_NO_FATAL_FAILURE(PickFromTheParty(FIELD_MOVE_FLY));
  ASSERT_TRUE(etest::UntilStartMenuInput(fs_, 200));
  EXPECT_EQ(e_start_menu_test::sPartyOpened.size(), 2u);
  EXPECT_EQ(fs_->location->mapId, ekit::kMapA);
  EXPECT_EQ(PlayerAvatar_GetXCoord(fs_->playerAvatar), x);
  etest::TapKeys(PAD_BUTTON_B);
  EXPECT_TRUE(etest::UntilFieldIdle(200));
}

// Surf and rock climb picked in the party menu in front of map A's water
// and rock face: the move's script calls its field task, which shows the
// cut-in (or the companion beside the player) and rides the mount over.
class MountsFromTheParty : public etest::ContinuedField {
 protected:
  void Continue(s32 x, s32 z, bool companion = false, bool surfing = false) {
    const Location at = {ekit::kMapA, -1, x, z, DIR_EAST};
    std::vector<romfix::ESavedMapObject> objects = {SavedPlayer(at)};
    if (companion) objects.push_back(SavedCompanion(at, ekit::kObjectCompanionSprite));
    ASSERT_NO_FATAL_FAILURE(ContinueAt(at, objects, [&](romfix::ESaveGame &g) {
      if (companion) g.blocks[33][4] = FOLLOW_MODE_WALKING;
      if (surfing) g.blocks[5] = romfix::ELocalFieldDataBlock({at.mapId, at.warpId, at.x, at.z, at.direction}, {0, 0, 2});
    }));
    fs_ = sFieldSysPtr;
    VarsFlags *v = Save_VarsFlags_Get(fs_->saveData);
    for (u16 flag : {FLAG_GOT_STARTER, FLAG_GOT_VOSKZUV, FLAG_GOT_BAG}) SetScriptFlag(v, flag);
    avatar_ = fs_->playerAvatar;
    player_ = PlayerAvatar_GetMapObject(avatar_);
    sCutIns = 0;
    e_start_menu_test::sScripts.clear();
    e_field_system_test::sSoundsHeard.clear();
    e_field_system_test::sCriesHeard.clear();
  }
  void TearDown() override {
    e_start_menu_test::sPartyResult = e_start_menu_test::sPartySlot = -1;
    ContinuedField::TearDown();
  }
  // Surf picked: passes until the mount is put down (it must not follow
  // yet, on the water ahead while the player still stands on land), then
  // until the field is idle again.
  void SurfOntoTheWater() {
    ASSERT_NO_FATAL_FAILURE(PickFromTheParty(fs_, FIELD_MOVE_SURF));
    for (u32 i = 0; i < 400 && !PlayerAvatar_GetUnk34(avatar_); i++) MainLoopPass();
    auto *e = static_cast<FieldAnimManager *>(PlayerAvatar_GetUnk34(avatar_));
    ASSERT_NE(e, nullptr) << "no mount was put down";
    mount_ = static_cast<SurfMount *>(FieldAnimManager_GetContext(e));
    EXPECT_FALSE(mount_->follow);
    EXPECT_EQ(PlayerAvatar_GetXCoord(avatar_), ekit::kWaterX - 1);
    VEC_Vec at;
    FieldAnimManager_GetPosition(e, &at);
    EXPECT_EQ(MapObject_TileFromPosition(at.x), ekit::kWaterX) << "on the water ahead";
    EXPECT_EQ(PlayerAvatar_GetState(avatar_), (u32)PLAYER_STATE_SURFING);
    ASSERT_TRUE(etest::UntilFieldIdle(200)) << "the surf never ended";
  }
  // The player rides the mount on the water, free to move.
  void ExpectRiding() {
    EXPECT_EQ(e_start_menu_test::sScripts, std::vector<u16>{10011});
    EXPECT_EQ(PlayerAvatar_GetXCoord(avatar_), ekit::kWaterX);
    EXPECT_EQ(PlayerAvatar_GetState(avatar_), (u32)PLAYER_STATE_SURFING);
    EXPECT_TRUE(mount_->follow);
    EXPECT_EQ(MapObject_GetSpriteID(player_), PlayerAvatar_GetSpriteByStateAndGender(PLAYER_STATE_SURFING,
                                                                                   PlayerAvatar_GetGender(avatar_)));
    EXPECT_TRUE(FieldSystem_IsPlayerMovementAllowed(fs_));
    EXPECT_FALSE(MapObject_CheckMovementPaused(player_));
  }
  FieldSystem *fs_ = nullptr;
  PlayerAvatar *avatar_ = nullptr;
  MapObject *player_ = nullptr;
  SurfMount *mount_ = nullptr;
};

TEST_F(MountsFromTheParty, SurfShowsTheCutInThenJumpsOntoTheMountOnTheWater) {
  ASSERT_NO_FATAL_FAILURE(Continue(ekit::kWaterX - 1, ekit::kFeatureRowZ));
  ASSERT_NO_FATAL_FAILURE(SurfOntoTheWater());
  EXPECT_EQ(sCutIns, 1u);
  ExpectRiding();
}

// The lead walking beside the player shows the move itself: no cut-in,
// its cry, and it follows onto the water.
TEST_F(MountsFromTheParty, SurfWithTheCompanionBesideThePlayerHasNoCutIn) {
  ASSERT_NO_FATAL_FAILURE(Continue(ekit::kWaterX - 1, ekit::kFeatureRowZ, true));
  MapObject *companion = FollowVren_GetMapObject(fs_);
  ASSERT_NE(companion, nullptr);
  ASSERT_NO_FATAL_FAILURE(SurfOntoTheWater());
  EXPECT_EQ(sCutIns, 0u);
  Vren *lead = Party_GetVrenByIndex(SaveArray_Party_Get(fs_->saveData), 0);
  EXPECT_EQ(e_field_system_test::sCriesHeard, std::vector<u16>{(u16)GetVrenData(lead, BOX_VREN_SPECIES, nullptr)});
  EXPECT_EQ(MapObject_GetMovement(companion), 56u) << "the companion surfs behind";
  ExpectRiding();
}

// Dig by the companion beside the player: no cut-in, its cry, a mood up
// by one for a lead of the ground type; dig from another slot: the cut-in
// plays. Both spin the player out to the escape destination.
void DigToMapB(FieldSystem *fs, bool companion, const u32 &cutIns) {
  Vren *lead = Party_GetVrenByIndex(SaveArray_Party_Get(fs->saveData), 0);
  const bool ground = GetVrenData(lead, VREN_TYPE1, nullptr) == 4 || GetVrenData(lead, VREN_TYPE2, nullptr) == 4;
  if (companion) FieldSystem_UnkSub108_SetVrenMood(fs->companionMood, 0);
  *LocalFieldData_GetSpecialSpawnWarpPtr(Save_LocalFieldData_Get(fs->saveData)) = {ekit::kMapB, -1, 2, 3, DIR_SOUTH};
  ASSERT_NO_FATAL_FAILURE(PickFromTheParty(fs, FIELD_MOVE_DIG));
  s32 moodSeen = 0;
  for (u32 i = 0; i < 900 && fs->location->mapId == ekit::kMapA; i++) {
    MainLoopPass();
    if (companion && fs->companionMood) moodSeen = std::max(moodSeen, FieldSystem_UnkSub108_GetVrenMood(fs->companionMood));
  }
  ASSERT_TRUE(etest::UntilFieldIdle(600)) << "the dig never ended";
  EXPECT_EQ(fs->location->mapId, ekit::kMapB);
  EXPECT_EQ(cutIns, companion ? 0u : 1u);
  if (companion) {
    EXPECT_EQ(moodSeen, ground ? 1 : 0) << "the ground type's extra hop";
    EXPECT_EQ(e_field_system_test::sCriesHeard, std::vector<u16>{(u16)GetVrenData(lead, BOX_VREN_SPECIES, nullptr)});
  }
}

TEST_F(MountsFromTheParty, DigByTheCompanionBesideThePlayerHasNoCutIn) {
  ASSERT_NO_FATAL_FAILURE(Continue(7, 9, true));
  DigToMapB(fs_, true, sCutIns);
}

TEST_F(MountsFromTheParty, DigWithoutTheCompanionShowsTheCutIn) {
  ASSERT_NO_FATAL_FAILURE(Continue(7, 9, false));
  DigToMapB(fs_, false, sCutIns);
}

// Three climbable tiles in a row: the jump onto the first, a step onto
// each of the others, the jump off onto the ground past them; the mount's
// model is loaded for the climb and gone after.
TEST_F(MountsFromTheParty, RockClimbCrossesTheRockFaceAndJumpsOffPastIt) {
  ASSERT_NO_FATAL_FAILURE(Continue(ekit::kRockX - 1, ekit::kRockZ));
  // The party menu takes the field map down and back up, and its renderers
  // with it: the mount's is looked up again on each pass.
  auto renderer = [&] {
    return fs_->fieldEffects && FieldSystem_IsFieldMapRunning(fs_)
               ? static_cast<RockClimbRenderer *>(ov01_021F1450(fs_->fieldEffects, ROCK_CLIMB_RENDERER_KIND))
               : nullptr;
  };
  ASSERT_NE(renderer(), nullptr);
  ASSERT_NO_FATAL_FAILURE(PickFromTheParty(fs_, FIELD_MOVE_ROCK_CLIMB));
  std::vector<s32> tiles = {PlayerAvatar_GetXCoord(avatar_)};
  bool loaded = false;
  bool idle = false;
  for (u32 i = 0; i < 600 && !idle; i++) {
    MainLoopPass();
    if (const RockClimbRenderer *now = renderer()) loaded = loaded || now->loaded;
    if (const s32 x = PlayerAvatar_GetXCoord(avatar_); x != tiles.back()) tiles.push_back(x);
    idle = i > 10 && FieldSystem_IsFieldMapRunning(fs_) && !fs_->task;
  }
  ASSERT_TRUE(idle) << "the climb never ended";
  EXPECT_EQ(e_start_menu_test::sScripts, std::vector<u16>{10010});
  EXPECT_EQ(sCutIns, 1u);
  EXPECT_EQ(tiles, (std::vector<s32>{ekit::kRockX - 1, ekit::kRockX, ekit::kRockX + 1, ekit::kRockX + 2,
                                     ekit::kRockX + 3}));
  EXPECT_EQ(PlayerAvatar_GetZCoord(avatar_), ekit::kRockZ);
  EXPECT_TRUE(loaded) << "the mount's model was loaded";
  const RockClimbRenderer *r = renderer();
  ASSERT_NE(r, nullptr);
  EXPECT_FALSE(r->loaded) << "and freed with the mount";
  EXPECT_EQ(r->references, 0);
  EXPECT_EQ(std::count(e_field_system_test::sSoundsHeard.begin(), e_field_system_test::sSoundsHeard.end(), 1574), 1);
  EXPECT_EQ(PlayerAvatar_GetState(avatar_), (u32)PLAYER_STATE_WALKING);
  EXPECT_TRUE(FieldSystem_IsPlayerMovementAllowed(fs_));
  EXPECT_FALSE(MapObject_CheckMovementPaused(player_));
}

// Surfing east onto the whirlpool: after the cut-in a slow step onto it and
// one more off it, still surfing.
TEST_F(MountsFromTheParty, WhirlpoolCrossesOntoTheWaterPastIt) {
  ASSERT_NO_FATAL_FAILURE(Continue(ekit::kWaterX, ekit::kFeatureRowZ, false, true));
  ASSERT_EQ(PlayerAvatar_GetState(avatar_), (u32)PLAYER_STATE_SURFING);
  ASSERT_NO_FATAL_FAILURE(PickFromTheParty(fs_, FIELD_MOVE_WHIRLPOOL));
  std::vector<s32> tiles = {PlayerAvatar_GetXCoord(avatar_)};
  bool idle = false;
  for (u32 i = 0; i < 600 && !idle; i++) {
    MainLoopPass();
    if (const s32 x = PlayerAvatar_GetXCoord(avatar_); x != tiles.back()) tiles.push_back(x);
    idle = i > 10 && FieldSystem_IsFieldMapRunning(fs_) && !fs_->task;
  }
  ASSERT_TRUE(idle) << "the crossing never ended";
  EXPECT_EQ(e_start_menu_test::sScripts, std::vector<u16>{10017});
  EXPECT_EQ(sCutIns, 1u);
  EXPECT_EQ(tiles, (std::vector<s32>{ekit::kWaterX, ekit::kWhirlpoolX, ekit::kWhirlpoolX + 1}));
  EXPECT_EQ(std::count(e_field_system_test::sSoundsHeard.begin(), e_field_system_test::sSoundsHeard.end(), 1612), 1);
  EXPECT_EQ(PlayerAvatar_GetState(avatar_), (u32)PLAYER_STATE_SURFING);
  EXPECT_FALSE(MapObject_CheckMovementPaused(player_));
}

} // namespace e_field_move_use_test
