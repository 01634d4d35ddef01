// Short scenes of the area's story run as event commands: the legendary
// descending into its room out of the dark, and the platforms of its room
// rising into view group by group as the camera turns to them, and
// vanishing again.
#include "f/vizuridid.h"

#include <cstdio>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/dynamic_map_features.h"
#include "f/field_system.h"
#include "f/field_task.h"
#include "f/map_object.h"
#include "f/map_object_gfx_resources.h"
#include "f/map_object_renderer.h"
#include "f/movement_action.h"
#include "f/player_avatar.h"
#include "f/resource_collection.h"
#include "f/sound_effects.h"
#include "f/sprite_transfer.h"

namespace QZ_NS {

// A camera region's record: bounds, the angles and the frames to them.
struct VizuRididSceneCameraAngle {
  s16 bounds[6];
  s16 angles[3];
  // The filler keeps the frames on a four-byte boundary: ten halfwords take bytes 0 to 19 and the
  // word starts at 20.
  s16 unused;
  s32 frames;
};
// The asset is read as ten halfwords and a word, 10 * 2 + 4 = 24 bytes, so a change of the fields
// has to change the asset's format string with them.
static_assert(sizeof(VizuRididSceneCameraAngle) == 24);

QZ_MACHDATA static VizuRididSceneCameraAngle sRikrukouthRoomPlatformsShownCameraAngle[1];
QZ_ASSET(QZ_GAME_CODE, "vizuridid_scenes_sRikrukouthRoomPlatformsShownCameraAngle",
         sRikrukouthRoomPlatformsShownCameraAngle, "s16*10,s32")

enum : u32 { RIKRUKOUTH_COLOURS = 16 };

QZ_MACHDATA static u16 sRikrukouthSpriteBasePalette[RIKRUKOUTH_COLOURS];
QZ_ASSET(QZ_GAME_CODE, "vizuridid_scenes_sRikrukouthSpriteBasePalette", sRikrukouthSpriteBasePalette, "u16")

// The tutorials' hover heights and movement lists, each list ended by its
// end record within its rows.
enum : u32 { TUTO_HOVER_OFFSETS = 8, TUTO_ANIMATION_ROWS = 16 };
QZ_MACHDATA static s32 sShowSnouBoulderTutoHoverOffsets[TUTO_HOVER_OFFSETS];
QZ_ASSET(QZ_GAME_CODE, "vizuridid_scenes_sShowSnouBoulderTutoHoverOffsets", sShowSnouBoulderTutoHoverOffsets, "s32")
struct BoulderTutoAnimations {
  // One fixed row count for the five lists lets StartTutorialAnimation bound its search for the
  // end record without being told a list's length.
  MapObjectAnimCmd muzern[TUTO_ANIMATION_ROWS], playerTop[TUTO_ANIMATION_ROWS], voskelTop[TUTO_ANIMATION_ROWS],
      playerBottom[TUTO_ANIMATION_ROWS], voskelBottom[TUTO_ANIMATION_ROWS];
};
QZ_MACHDATA static BoulderTutoAnimations sBoulderTutoAnimations;
QZ_ASSET(QZ_GAME_CODE, "vizuridid_scenes_sMuzernBoulderTutoAnimation", sBoulderTutoAnimations.muzern, "u16*2")
QZ_ASSET(QZ_GAME_CODE, "vizuridid_scenes_sTapodouBoulderTutoAnimationPlayerTop", sBoulderTutoAnimations.playerTop, "u16*2")
QZ_ASSET(QZ_GAME_CODE, "vizuridid_scenes_sTapodouBoulderTutoAnimationVoskelTop", sBoulderTutoAnimations.voskelTop, "u16*2")
QZ_ASSET(QZ_GAME_CODE, "vizuridid_scenes_sTapodouBoulderTutoAnimationPlayerBottom", sBoulderTutoAnimations.playerBottom,
         "u16*2")
QZ_ASSET(QZ_GAME_CODE, "vizuridid_scenes_sTapodouBoulderTutoAnimationVoskelBottom", sBoulderTutoAnimations.voskelBottom,
         "u16*2")

namespace {

constexpr u16 SE_PLATFORM_APPEARS = 1484;
// The delays count calls of a step, not time. Groups are numbered from 1 to kLastGroup; showing
// counts up and hiding counts down.
constexpr s16 kFirstShowDelay = 36, kFirstHideDelay = 16, kGroupDelay = 48, kEndDelay = 8, kLastGroup = 3;

// The platform commands at the end return the same three values as plain 0, 1 and 2, so the order
// of these names must not change.
enum : s32 { EVENT_WAIT, EVENT_AGAIN, EVENT_DONE };

constexpr u16 ARRIVAL_MAP = 582, ARRIVAL_LOCAL_ID = 128, SE_ARRIVAL = 1489;
constexpr u32 ARRIVAL_TEXTURE = 230, PALETTE_TRANSFER = 1, ARRIVAL_CLOUD_MODE = 2, ARRIVAL_WAIT_FRAMES = 30;
// Both levels carry twelve fraction bits. 0x10000 / 0x1000 is 16, the complete tint, and 0xC000 /
// 0x1000 is 12, the sky level the scene ends on. Brightening takes 91 calls (90 * 728 = 65520, 16
// short of the whole) and darkening 136.
constexpr s32 FULL_BRIGHTNESS = 0x10000, BRIGHTEN_STEP = 728, FULL_DARKNESS = 0xC000, DARKEN_STEP = 364;
// The creature starts ten tiles up, as 0xA0000 is 10 * 0x10000.
constexpr s32 ARRIVAL_START_Y = 0xA0000, FAST_DESCENT = 0x1000, SLOW_DESCENT = 0x800, TILE = 0x10000;

// The arrival's working memory: its creature, how far its sprite is
// faded to black and the sky darkened, its offset, and the tinted colours
// the field map uploads.
struct ArrivalData {
  // The offset is kept here and passed to the map object again after each change; changing the
  // field alone moves nothing.
  MapObject *creature;
  s32 brightness, darkness;
  VEC_Vec offset;
  u32 frames;
  u16 tinted[RIKRUKOUTH_COLOURS];
};
static_assert(sizeof(ArrivalData) <= 64, "the arrival's data");

// The buffer belongs to whichever event is loaded, so this cast holds only after the arrival's
// first step has reset the buffer for ArrivalData.
ArrivalData *Arrival(VizuRididSystem *system) { return (ArrivalData *)GetLoadedEventDataBuffer(system); }

// Despite its name, brightness is the strength of the tint towards black. At 0x10000 the level is
// 16 and each colour becomes 0; at 0 the base palette comes through unchanged. The base is never
// overwritten, so each call starts from the original colours.
void CmdRunDataPlayRikrukouthArrival_UpdateSpritePalette(ArrivalData *d) {
  for (u32 i = 0; i < RIKRUKOUTH_COLOURS; i++)
    CalculateTintedColor(sRikrukouthSpriteBasePalette[i], 0, d->brightness / 0x1000, &d->tinted[i]);
}

// The map's dynamic data may only be read as a VizuRididSystem once these features are set up, so
// callers must handle a null result.
VizuRididSystem *SystemOf(FieldSystem *fs) {
  return VizuRidid_ArePersistedFeaturesInit(fs) ? (VizuRididSystem *)DynamicMapFeatures_GetData(fs) : nullptr;
}

// The boulder tutorials: the creature on the floor, its cry, how high
// it rises (fast below the first height, slow up to the second), the
// puzzle flags its end sets and the object it leaves on the floor below.
struct BoulderTutorial {
  // Heights are offsets with 0x10000 to the tile, measured from where the creature stands. The
  // third entry's next object is the first entry's local id again.
  u16 localId, species;
  s32 slowFrom, riseTo;
  u32 flags[2];
  u16 next;
};
constexpr u16 TUTO_MAP = 579, TUTO_NEXT_MAP = 580;
// Indexed by TUTO_SNOU, TUTO_MUZERN and TUTO_TAPODOU, so the rows must keep that order.
constexpr BoulderTutorial kTutorials[3] = {{131, 480, 15 * TILE, 16 * TILE, {10, 13}, 132},
                                           {132, 482, 11 * TILE, 12 * TILE, {11, 14}, 133},
                                           {133, 481, 7 * TILE, 8 * TILE, {12, 15}, 131}};
// The fast rise is a quarter of a tile a call and the slow one an eighth. The descent gains 512 a
// call and reaches its limit of 0x2000 after 16 calls.
constexpr s32 FAST_RISE = 0x4000, SLOW_RISE = 0x2000, DESCENT_GAIN = 512, DESCENT_MAX = 0x2000, GLIDE = 0x1000;
// The glides are positions along z, not distances: from 0 to two tiles back takes 32 calls, and
// from there to one tile on the other side takes 48.
constexpr s32 GLIDE_TO_BOULDER = -2 * TILE, GLIDE_BACK = TILE, TAPODOU_TOP_Z = 67;
constexpr s16 HOVER_PHASE_MAX = 14;
constexpr u16 HOVER_RETURNS = 3;

struct TutorialData {
  // The tasks are the movement lists being played; a null slot counts as ended. The speed serves
  // the descent, and the base, phase and returns serve the hover.
  MapObject *creature;
  SysTask *tasks[2];
  VEC_Vec offset;
  s32 speed, base;
  s16 phase, phaseStep;
  u16 returns;
};
static_assert(sizeof(TutorialData) <= VIZURIDID_EVENT_DATA, "a tutorial's data");

TutorialData *Tutorial(VizuRididSystem *system) { return (TutorialData *)GetLoadedEventDataBuffer(system); }

void ApplyOffset(TutorialData *d) { MapObject_SetSpritePosOffset(d->creature, &d->offset); }

s32 TutorialInit(VizuRididSystem *system, s16 *step, u32 which) {
  // Only the creature and the phase step are set here. The later steps read the offset, speed,
  // phase, returns and tasks without setting them first, so they rely on the reset leaving zeros.
  auto *d = (TutorialData *)ResetLoadedEventDataBuffer(system, sizeof(TutorialData));
  d->creature = AddMapObjectWithLocalID(system, TUTO_MAP, kTutorials[which].localId);
  // Without the creature the event ends at once, before the cry, and no flags are set.
  if (!d->creature) return EVENT_DONE;
  Sound_PlayVoskelCry(kTutorials[which].species, 0);
  d->phaseStep = 1;
  *step = 1;
  return EVENT_WAIT;
}

// TRUE once the creature has risen above its height.
BOOL TutorialAscend(VizuRididSystem *system, u32 which) {
  TutorialData *d = Tutorial(system);
  // For TUTO_SNOU, 60 calls of 0x4000 reach 15 tiles, then the slow rise takes over. The test in
  // the return is strict, so 16 tiles exactly is not enough: the ninth slow call ends it at 16
  // tiles and 0x2000.
  d->offset.y += d->offset.y < kTutorials[which].slowFrom ? FAST_RISE : SLOW_RISE;
  ApplyOffset(d);
  return d->offset.y > kTutorials[which].riseTo;
}

s32 TutorialDescend(VizuRididSystem *system, u32 which) {
  TutorialData *d = Tutorial(system);
  // The speed goes 512, 1024 and so on up to 8192 and then stays, so the creature starts to fall
  // gently.
  if (d->speed < DESCENT_MAX) d->speed += DESCENT_GAIN;
  d->offset.y -= d->speed;
  ApplyOffset(d);
  // The division drops the fraction, so the descent ends as soon as less than one whole tile is
  // left: 0x10000 still waits, 0xFFFF does not.
  if (d->offset.y / TILE > 0) return EVENT_WAIT;
  // The creature leaves this map before its successor is added on the next one. The pointer is
  // cleared because the object behind it is gone.
  DeleteMapObject(system, d->creature);
  d->creature = nullptr;
  for (u32 flag : kTutorials[which].flags) SetPersistedBoulderPuzzleFlag(system, flag);
  AddMapObjectWithLocalID(system, TUTO_NEXT_MAP, kTutorials[which].next);
  return EVENT_DONE;
}

// A list without its end record within its rows is not played.
SysTask *StartTutorialAnimation(MapObject *object, const MapObjectAnimCmd *list, const char *name) {
  // The search stops at the row limit, so a list that was not loaded properly cannot run on into
  // the next one in the struct. The null returned then counts as an ended list, and the event
  // carries on without the movement.
  for (u32 i = 0; i < TUTO_ANIMATION_ROWS; i++)
    if (list[i].movementAction == MOVEMENT_ANIMATION_END) return MapObject_StartAnimation(object, list);
  std::fprintf(stderr, "qzport: " QZ_NS_STR ": the movement list %s has no end record; it is not played\n", name);
  return nullptr;
}

// TRUE once every started list has ended; each is finished then.
BOOL TutorialAnimationsEnded(TutorialData *d) {
  // The first pass only asks and the second finishes, so no list is finished while the other still
  // runs. Clearing the slots keeps a task from being finished twice.
  for (SysTask *task : d->tasks)
    if (task && !MapObject_HasAnimationEnded(task)) return FALSE;
  for (SysTask *&task : d->tasks)
    if (task) MapObject_FinishAnimation(task), task = nullptr;
  return TRUE;
}

struct RoomPlatformsData {
  // The group is the next one to show or hide, and the timer the calls left until then.
  s16 group, timer;
};

RoomPlatformsData *Data(VizuRididSystem *system) { return (RoomPlatformsData *)GetLoadedEventDataBuffer(system); }

}  // namespace

s32 EventCmdPlayRikrukouthArrival_InitMapObject(VizuRididSystem *system, FieldTask *, s16 *step, const u8 *) {
  auto *d = (ArrivalData *)ResetLoadedEventDataBuffer(system, sizeof(ArrivalData));
  d->creature = AddMapObjectWithLocalID(system, ARRIVAL_MAP, ARRIVAL_LOCAL_ID);
  // Without its creature the scene has nothing to show.
  if (!d->creature) return EVENT_DONE;
  // The lift is applied in the same call that adds the object, so the creature is not left
  // standing at its final place while the next step waits for its billboard.
  d->offset.y = ARRIVAL_START_Y;
  MapObject_SetSpritePosOffset(d->creature, &d->offset);
  *step = 1;
  return EVENT_WAIT;
}

// Nothing descends before the creature's billboard is there to fade.
s32 EventCmdPlayRikrukouthArrival_InitSpriteAndSky(VizuRididSystem *system, FieldTask *, s16 *step, const u8 *) {
  ArrivalData *d = Arrival(system);
  // The step number is left alone here, so this same step is tried again until the billboard
  // exists.
  if (!ov5_021EB1A0(d->creature)) return EVENT_WAIT;
  d->brightness = FULL_BRIGHTNESS;
  // The colours are computed before the flag is raised, because the flag lets
  // VizuRidid_ApplyRikrukouthSpritePalette send them to the texture.
  CmdRunDataPlayRikrukouthArrival_UpdateSpritePalette(d);
  system->rikrukouthPaletteFlag = 1;
  d->darkness = 0;
  // With the calculation on, the next recalculation would replace the levels set during the
  // descent with one taken from the player's height.
  SetSkyBackgroundDarknessCalculationDisabled(system, TRUE);
  // The clouds' tick reads this mode and moves their speed towards the new target in small steps,
  // so they do not jump.
  system->skyCloudMode = ARRIVAL_CLOUD_MODE;
  Sound_PlayEffect(SE_ARRIVAL);
  *step = 2;
  return EVENT_AGAIN;
}

s32 EventCmdPlayRikrukouthArrival_Descend(VizuRididSystem *system, FieldTask *, s16 *step, const u8 *) {
  ArrivalData *d = Arrival(system);
  // The sum is capped at FULL_DARKNESS exactly, which the equality test below depends on.
  d->darkness = d->darkness + DARKEN_STEP < FULL_DARKNESS ? d->darkness + DARKEN_STEP : FULL_DARKNESS;
  SetSkyBackgroundDarknessLevel(system, (s16)(d->darkness / 0x1000));
  // The fall slows once less than a tile remains. 145 fast calls bring the offset from 0xA0000 to
  // 0xF000, 30 slow ones bring it to 0, and the 176th goes below.
  d->offset.y -= d->offset.y >= TILE ? FAST_DESCENT : SLOW_DESCENT;
  // Both the descent and the darkening must be complete. With these numbers the sky is ready at
  // call 136, so the descent decides the end. The overshoot is then set back to 0 so the creature
  // stands exactly on its place.
  if (d->offset.y < 0 && d->darkness == FULL_DARKNESS) {
    d->offset.y = 0;
    *step = 3;
  }
  MapObject_SetSpritePosOffset(d->creature, &d->offset);
  return EVENT_WAIT;
}

s32 EventCmdPlayRikrukouthArrival_BrightenSprite(VizuRididSystem *system, FieldTask *, s16 *step, const u8 *) {
  ArrivalData *d = Arrival(system);
  d->brightness -= BRIGHTEN_STEP;
  // The level is clamped before the palette is computed, so the last colours written are the
  // untouched base palette.
  if (d->brightness < 0) {
    d->brightness = 0;
    *step = 4;
  }
  CmdRunDataPlayRikrukouthArrival_UpdateSpritePalette(d);
  return EVENT_WAIT;
}

// The sky stays dark afterwards: its calculation is left disabled.
s32 EventCmdPlayRikrukouthArrival_Wait(VizuRididSystem *system, FieldTask *, s16 *, const u8 *) {
  ArrivalData *d = Arrival(system);
  if (++d->frames < ARRIVAL_WAIT_FRAMES) return EVENT_WAIT;
  // The upload reads the tinted colours out of the event's buffer while this flag is 1. It has to
  // be lowered before the event ends and another one takes the buffer over.
  system->rikrukouthPaletteFlag = 0;
  return EVENT_DONE;
}

// These values are indices into kTutorials.
enum : u32 { TUTO_SNOU, TUTO_MUZERN, TUTO_TAPODOU };

// Each tutorial's first and last steps.
#define QZ_TUTORIAL_ENDS(prefix, which)                                                  \
  s32 prefix##_Init(VizuRididSystem *system, FieldTask *, s16 *step, const u8 *) {      \
    return TutorialInit(system, step, which);                                           \
  }                                                                                     \
  s32 prefix##_Descend(VizuRididSystem *system, FieldTask *, s16 *, const u8 *) { return TutorialDescend(system, which); }
QZ_TUTORIAL_ENDS(ShowSnouBoulderTuto, TUTO_SNOU)
QZ_TUTORIAL_ENDS(ShowMuzernBoulderTuto, TUTO_MUZERN)
QZ_TUTORIAL_ENDS(ShowTapodouBoulderTuto, TUTO_TAPODOU)
#undef QZ_TUTORIAL_ENDS

s32 ShowSnouBoulderTuto_Ascend(VizuRididSystem *system, FieldTask *, s16 *step, const u8 *) {
  if (TutorialAscend(system, TUTO_SNOU)) *step = 2;
  return EVENT_WAIT;
}
s32 ShowSnouBoulderTuto_MoveToBoulder(VizuRididSystem *system, FieldTask *, s16 *step, const u8 *) {
  TutorialData *d = Tutorial(system);
  // The glide is along z, with the height left as the ascent ended it.
  d->offset.z -= GLIDE;
  if (d->offset.z <= GLIDE_TO_BOULDER) {
    d->offset.z = GLIDE_TO_BOULDER;
    // The hover heights are added to this base, so it must be taken once here and not while
    // hovering.
    d->base = d->offset.y;
    *step = 3;
  }
  ApplyOffset(d);
  return EVENT_WAIT;
}
// Up and down through the hover heights; the third time back at the
// bottom it glides back.
s32 ShowSnouBoulderTuto_Hover(VizuRididSystem *system, FieldTask *, s16 *step, const u8 *) {
  TutorialData *d = Tutorial(system);
  // The phase runs from 0 to 15, and halving it holds each of the eight heights for two calls. The
  // remainder keeps the index inside the table.
  d->offset.y = d->base + sShowSnouBoulderTutoHoverOffsets[(u32)d->phase / 2 % TUTO_HOVER_OFFSETS];
  ApplyOffset(d);
  d->phase = (s16)(d->phase + d->phaseStep);
  // The direction turns at 15 and at 0. Phases 0 to 14 are shown on the way up and 15 to 1 on the
  // way down, so a round takes 30 calls.
  if (d->phase >= 1 && d->phase <= HOVER_PHASE_MAX) return EVENT_WAIT;
  d->phaseStep = (s16)-d->phaseStep;
  // Returns are counted only at the bottom, since the count is not reached while the phase is
  // above 0. The third one comes after 90 calls, and the height is then put back to the first of
  // the table.
  if (d->phase <= 0 && ++d->returns >= HOVER_RETURNS) {
    d->phase = 0;
    d->offset.y = d->base + sShowSnouBoulderTutoHoverOffsets[0];
    ApplyOffset(d);
    *step = 4;
  }
  return EVENT_WAIT;
}
s32 ShowSnouBoulderTuto_MoveAway(VizuRididSystem *system, FieldTask *, s16 *step, const u8 *) {
  TutorialData *d = Tutorial(system);
  d->offset.z += GLIDE;
  // The creature passes its starting z and stops one tile beyond it, so it comes down on the far
  // side from the boulder.
  if (d->offset.z >= GLIDE_BACK) {
    d->offset.z = GLIDE_BACK;
    *step = 5;
  }
  ApplyOffset(d);
  return EVENT_WAIT;
}

s32 ShowMuzernBoulderTuto_Ascend(VizuRididSystem *system, FieldTask *, s16 *step, const u8 *) {
  if (!TutorialAscend(system, TUTO_MUZERN)) return EVENT_WAIT;
  TutorialData *d = Tutorial(system);
  // The step advances in the same call, so the list is started once. The second task slot stays
  // null and does not hold up the wait.
  d->tasks[0] = StartTutorialAnimation(d->creature, sBoulderTutoAnimations.muzern, "sMuzernBoulderTutoAnimation");
  *step = 2;
  return EVENT_WAIT;
}
s32 ShowMuzernBoulderTuto_WaitForAnimation(VizuRididSystem *system, FieldTask *, s16 *step, const u8 *) {
  if (!TutorialAnimationsEnded(Tutorial(system))) return EVENT_WAIT;
  *step = 3;
  // The wait step has nothing to show itself, so it asks to go on instead of waiting.
  return EVENT_AGAIN;
}

// The player above the boulders (z 67) and the creature take the top
// lists, anywhere else the bottom ones.
s32 ShowTapodouBoulderTuto_Ascend(VizuRididSystem *system, FieldTask *, s16 *step, const u8 *) {
  if (!TutorialAscend(system, TUTO_TAPODOU)) return EVENT_WAIT;
  TutorialData *d = Tutorial(system);
  PlayerAvatar *avatar = system->fieldSystem->playerAvatar;
  MapObject *player = PlayerAvatar_GetMapObject(avatar);
  // The two lists are chosen as a pair, so the player and the creature act out the same version.
  if (PlayerAvatar_GetZPos(avatar) == TAPODOU_TOP_Z) {
    d->tasks[0] = StartTutorialAnimation(d->creature, sBoulderTutoAnimations.voskelTop,
                                         "sTapodouBoulderTutoAnimationVoskelTop");
    d->tasks[1] = StartTutorialAnimation(player, sBoulderTutoAnimations.playerTop,
                                         "sTapodouBoulderTutoAnimationPlayerTop");
  } else {
    d->tasks[0] = StartTutorialAnimation(d->creature, sBoulderTutoAnimations.voskelBottom,
                                         "sTapodouBoulderTutoAnimationVoskelBottom");
    d->tasks[1] = StartTutorialAnimation(player, sBoulderTutoAnimations.playerBottom,
                                         "sTapodouBoulderTutoAnimationPlayerBottom");
  }
  *step = 2;
  return EVENT_WAIT;
}
s32 ShowTapodouBoulderTuto_WaitForAnimation(VizuRididSystem *system, FieldTask *task, s16 *step, const u8 *params) {
  // The shared wait looks at both task slots, so it covers the player's list as well as the
  // creature's.
  return ShowMuzernBoulderTuto_WaitForAnimation(system, task, step, params);
}

void VizuRidid_ApplyRikrukouthSpritePalette(FieldSystem *fieldSystem) {
  VizuRididSystem *system = SystemOf(fieldSystem);
  // Outside the arrival the flag is not 1 and the event buffer is not touched, as it may then hold
  // another event's data.
  if (!system || system->rikrukouthPaletteFlag != 1 || !fieldSystem->mapObjMan) return;
  TextureResourceManager *textures = ov5_021EDCB0(MapObjectMan_GetRenderResources(fieldSystem->mapObjMan));
  TextureResource *texture = textures ? TextureResourceManager_FindTextureResource(textures, ARRIVAL_TEXTURE) : nullptr;
  if (!texture) return;
  // The low half of the key is the palette's place in units of eight bytes: 0x0100 stands for
  // address 0x800.
  const u32 address = (TextureResource_GetPaletteKey(texture) & 0xFFFF) * 8;
  VramTransfer_Request(PALETTE_TRANSFER, address, Arrival(system)->tinted, sizeof Arrival(system)->tinted);
}

s32 EventCmdShowRikrukouthRoomPlatforms_DoCameraTransition(VizuRididSystem *system, FieldTask *, s16 *step,
                                                           const u8 *) {
  // The reset must come before the group and timer are set, since the buffer may still hold
  // another event's values.
  auto *d = (RoomPlatformsData *)ResetLoadedEventDataBuffer(system, sizeof(RoomPlatformsData));
  DoCameraTransition(system, (const u8 *)&sRikrukouthRoomPlatformsShownCameraAngle[0]);
  d->timer = kFirstShowDelay;
  d->group = 1;
  *step = 1;
  return 1;
}

s32 EventCmdShowRikrukouthRoomPlatforms_ShowPlatforms(VizuRididSystem *system, FieldTask *, s16 *, const u8 *) {
  RoomPlatformsData *d = Data(system);
  // The timer is counted down first and tested after, so a delay of 36 acts on the 36th call. The
  // groups appear on calls 36, 84 and 132.
  if (--d->timer > 0) return 0;
  d->timer = kGroupDelay;
  Sound_StopEffect(SE_PLATFORM_APPEARS, 0);
  ShowGhostPropGroup(system, (u32)d->group);
  // The command ends in the same call that shows the last group, when the count reaches 4.
  return ++d->group > kLastGroup ? 2 : 0;
}

s32 EventCmdHideRikrukouthRoomPlatforms_Init(VizuRididSystem *system, FieldTask *, s16 *step, const u8 *) {
  auto *d = (RoomPlatformsData *)ResetLoadedEventDataBuffer(system, sizeof(RoomPlatformsData));
  d->timer = kFirstHideDelay;
  // Hiding starts from the last group shown and works back to the first.
  d->group = kLastGroup;
  *step = 1;
  return 1;
}

s32 EventCmdHideRikrukouthRoomPlatforms_HidePlatforms(VizuRididSystem *system, FieldTask *, s16 *step, const u8 *) {
  RoomPlatformsData *d = Data(system);
  if (--d->timer > 0) return 0;
  // Groups 3, 2 and 1 go on calls 16, 64 and 112. The delay after the last of them still runs out,
  // and call 160 finds group 0 and starts the end delay.
  if (d->group > 0) {
    d->timer = kGroupDelay;
    Sound_StopEffect(SE_PLATFORM_APPEARS, 0);
    HideGhostPropGroup(system, (u32)d->group);
    d->group--;
  } else {
    d->timer = kEndDelay;
    *step = 2;
  }
  return 0;
}

s32 EventCmdHideRikrukouthRoomPlatforms_Wait(VizuRididSystem *system, FieldTask *, s16 *, const u8 *) {
  // The same timer carries the end delay over from the previous step; the eighth call ends the
  // event.
  return --Data(system)->timer > 0 ? 0 : 2;
}

}  // namespace QZ_NS
