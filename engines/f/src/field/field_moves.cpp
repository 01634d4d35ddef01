// The moves used from the party menu: the snapshot of what the player
// faces when the start menu opens, each move's check against it, and the
// task each one leaves the start menu to hand the field to: a script with
// the creature's slot, the fly over the town map, the teleport, dig and
// lure tasks.
#include "f/field_moves.h"

#include <cstring>

#include "base/machine_mem.h"

#include "f/bg_event.h"
#include "f/field_system.h"
#include "f/field_warp.h"
#include "f/field_task.h"
#include "f/heap.h"
#include "f/hm_cut_in.h"
#include "f/journal.h"
#include "f/map_change.h"
#include "f/party.h"
#include "f/script.h"
#include "f/town_map.h"
#include "f/map_header.h"
#include "f/map_object.h"
#include "f/overworld_state.h"
#include "f/player.h"
#include "f/player_avatar.h"
#include "f/riruv_movement.h"
#include "f/save_data.h"
#include "f/services.h"
#include "f/start_menu.h"
#include "f/start_menu_apps.h"
#include "f/system_flags.h"
#include "f/sweet_scent.h"
#include "f/terrain_collision.h"
#include "f/tile_behavior.h"
#include "f/vars_flags.h"

namespace QZ_NS {

namespace {

// Tells which field moves can be used and sets up the chosen one. FieldMoves_SetUsableMoves looks
// at the field once and keeps the result as bits in a context; the checks read that context with
// badges, map and flags, and return usable or a reason. A set-task function then leaves the start
// menu a task and its data, and the task runs after the field map is back. Fly differs: it opens
// the town map first. The table at the end pairs each move's two functions.
enum : u16 {
  CAN_CUT = 1 << 0,
  CAN_SURF = 1 << 2,
  CAN_STRENGTH = 1 << 3,
  CAN_DEFOG = 1 << 4,
  CAN_ROCK_SMASH = 1 << 5,
  CAN_WATERFALL = 1 << 6,
  CAN_ROCK_CLIMB = 1 << 7,
  CAN_FLASH = 1 << 8,
};
enum : u32 {
  GRAPHICS_BOULDER = 84,
  GRAPHICS_ROCK = 85,
  GRAPHICS_TREE = 86,
  WEATHER_FOG = 14,
  WEATHER_DARK = 16,
  LOAD_UNION_ROOM = 2,
  LOAD_COLOSSEUM = 3,
  PLAYER_STATE_SURFING = 2,
};

VarsFlags *Vars(const FieldMoveContext *c) { return SaveData_GetVarsFlags(c->fieldSystem->saveData); }
BOOL Partner(const FieldMoveContext *c) { return SystemFlag_CheckHasPartner(Vars(c)); }
// Each check asks this before anything else, so in these two rooms no move is usable, whatever the
// badges.
BOOL InLinkRoom(const FieldMoveContext *c) {
  return c->fieldSystem->mapLoadType == LOAD_UNION_ROOM || c->fieldSystem->mapLoadType == LOAD_COLOSSEUM;
}
BOOL HasBadge(const FieldMoveContext *c, u32 badge) {
  return TrainerInfo_HasBadge((const TrainerInfo *)SaveData_GetTrainerInfo(c->fieldSystem->saveData), badge);
}
BOOL SafariOrPark(const FieldMoveContext *c) {
  return SystemFlag_CheckSafariGameActive(Vars(c)) || SystemFlag_CheckInOmbrisk(Vars(c));
}
BOOL Surfing(const FieldMoveContext *c) {
  return PlayerAvatar_GetPlayerState(c->fieldSystem->playerAvatar) == PLAYER_STATE_SURFING;
}
// The badge, then the snapshot's bit: the moves with nothing else to ask.
u32 BadgeAndBit(const FieldMoveContext *c, u32 badge, u16 bit) {
  // A missing badge is reported before the snapshot is looked at, so the player hears about the
  // badge even with nothing in front of him to use the move on.
  if (InLinkRoom(c)) return FIELD_MOVE_NOT_HERE;
  if (!HasBadge(c, badge)) return FIELD_MOVE_NO_BADGE;
  return (c->usableMoves & bit) ? FIELD_MOVE_USABLE : FIELD_MOVE_NOT_HERE;
}

}  // namespace

void FieldMoves_SetUsableMoves(FieldSystem *fs, FieldMoveContext *context) {
  context->fieldSystem = fs;
  context->mapId = fs->location ? (u32)fs->location->mapId : 0;
  // Bits are only added below, so an old snapshot must be cleared first.
  context->usableMoves = 0;
  PlayerAvatar *avatar = fs->playerAvatar;
  // On the special world's walls only surfing is asked, and the target is
  // left as it was: no move that needs one can pass there.
  if (PlayerAvatar_DistortionGravityChanged(avatar)) {
    const u32 here = PlayerAvatar_GetDistortionCurrTileBehaviour(avatar);
    const u32 ahead = PlayerAvatar_GetDistortionFacingTileBehaviour(avatar, PlayerAvatar_GetDistortionDir(avatar));
    if (PlayerAvatar_CanUseSurf(avatar, here, ahead)) context->usableMoves |= CAN_SURF;
    // The weather isn't asked either, so defog and flash also stay unusable from here.
    return;
  }
  MapObject *front = nullptr;
  // When nothing is found the pointer isn't relied on. It is set back to null, and the target is
  // then null as well.
  if (!FieldSystem_FindTalkableObjectInFront(fs, &front)) front = nullptr;
  context->target = front;
  if (front) {
    // An object has one graphics id, so at most one of these three bits gets set, and the target
    // is the object that set it.
    switch (MapObject_GetGraphicsID(front)) {
    case GRAPHICS_BOULDER: context->usableMoves |= CAN_STRENGTH; break;
    case GRAPHICS_ROCK: context->usableMoves |= CAN_ROCK_SMASH; break;
    case GRAPHICS_TREE: context->usableMoves |= CAN_CUT; break;
    default: break;
    }
  }
  // The tile moves need both the tile underfoot and the one ahead, whether or not an object stands
  // there.
  s32 fx, fz;
  PlayerAvatar_GetFacingTileCoords(avatar, &fx, &fz);
  const u32 here = TerrainCollisionManager_GetTileBehavior(fs, PlayerAvatar_GetXPos(avatar), PlayerAvatar_GetZPos(avatar));
  const u32 ahead = TerrainCollisionManager_GetTileBehavior(fs, fx, fz);
  if (PlayerAvatar_CanUseSurf(avatar, here, ahead)) context->usableMoves |= CAN_SURF;
  // Rock climb depends on the direction faced as well as the tile, so the same tile can pass from
  // one side and fail from another.
  if (PlayerAvatar_CanUseRockClimb(ahead, PlayerAvatar_GetFacingDir(avatar))) context->usableMoves |= CAN_ROCK_CLIMB;
  if (TileBehavior_IsWaterfall(ahead)) context->usableMoves |= CAN_WATERFALL;
  const u16 weather = FieldOverworldState_GetWeather(SaveData_GetFieldOverworldState(fs->saveData));
  // Weather holds a single value, so defog and flash can't both be offered. Facing a tree in fog
  // on plain ground gives 1 + 16 = 17.
  if (weather == WEATHER_FOG) context->usableMoves |= CAN_DEFOG;
  if (weather == WEATHER_DARK) context->usableMoves |= CAN_FLASH;
}

// Badges are numbered from 0: rock smash asks for 0, cut for 1 and waterfall for 7.
u32 FieldMoves_CheckCut(const FieldMoveContext *c) { return BadgeAndBit(c, 1, CAN_CUT); }

u32 FieldMoves_CheckFly(const FieldMoveContext *c) {
  if (InLinkRoom(c)) return FIELD_MOVE_NOT_HERE;
  if (!HasBadge(c, 2)) return FIELD_MOVE_NO_BADGE;
  // Flying depends on the map and not on what is ahead, so no snapshot bit is asked. The partner
  // comes before the safari and park test, and is the reason given when both apply.
  if (!MapHeader_IsFlyAllowed(c->mapId)) return FIELD_MOVE_NOT_HERE;
  if (Partner(c)) return FIELD_MOVE_PARTNER;
  return SafariOrPark(c) ? FIELD_MOVE_NOT_HERE : FIELD_MOVE_USABLE;
}

u32 FieldMoves_CheckSurf(const FieldMoveContext *c) {
  if (InLinkRoom(c)) return FIELD_MOVE_NOT_HERE;
  if (!HasBadge(c, 3)) return FIELD_MOVE_NO_BADGE;
  // Asked before the bit, so a player already on the water is told so and doesn't get the general
  // refusal.
  if (Surfing(c)) return FIELD_MOVE_SURFING;
  if (!(c->usableMoves & CAN_SURF)) return FIELD_MOVE_NOT_HERE;
  return Partner(c) ? FIELD_MOVE_PARTNER : FIELD_MOVE_USABLE;
}

u32 FieldMoves_CheckStrength(const FieldMoveContext *c) { return BadgeAndBit(c, 5, CAN_STRENGTH); }

u32 FieldMoves_CheckDefog(const FieldMoveContext *c) { return BadgeAndBit(c, 4, CAN_DEFOG); }

u32 FieldMoves_CheckRockSmash(const FieldMoveContext *c) {
  if (InLinkRoom(c)) return FIELD_MOVE_NOT_HERE;
  if (!HasBadge(c, 0)) return FIELD_MOVE_NO_BADGE;
  // Rock smash can't go through BadgeAndBit because it is also refused while surfing, after the
  // badge and before the bit.
  if (Surfing(c)) return FIELD_MOVE_NOT_HERE;
  return (c->usableMoves & CAN_ROCK_SMASH) ? FIELD_MOVE_USABLE : FIELD_MOVE_NOT_HERE;
}

u32 FieldMoves_CheckWaterfall(const FieldMoveContext *c) { return BadgeAndBit(c, 7, CAN_WATERFALL); }

u32 FieldMoves_CheckRockClimb(const FieldMoveContext *c) {
  const u32 r = BadgeAndBit(c, 6, CAN_ROCK_CLIMB);
  // The partner matters only once the badge and the tile have passed; until then their refusal is
  // the answer.
  if (r != FIELD_MOVE_USABLE) return r;
  return Partner(c) ? FIELD_MOVE_PARTNER : FIELD_MOVE_USABLE;
}

u32 FieldMoves_CheckFlash(const FieldMoveContext *c) {
  // Flash asks for no badge: the dark weather bit is enough.
  if (InLinkRoom(c)) return FIELD_MOVE_NOT_HERE;
  return (c->usableMoves & CAN_FLASH) ? FIELD_MOVE_USABLE : FIELD_MOVE_NOT_HERE;
}

u32 FieldMoves_CheckTeleport(const FieldMoveContext *c) {
  // No badge here either, and a map that forbids teleport gives the same answer as a link room.
  if (InLinkRoom(c) || !MapHeader_IsTeleportAllowed(c->mapId)) return FIELD_MOVE_NOT_HERE;
  if (Partner(c)) return FIELD_MOVE_PARTNER;
  return SafariOrPark(c) ? FIELD_MOVE_NOT_HERE : FIELD_MOVE_USABLE;
}

u32 FieldMoves_CheckDig(const FieldMoveContext *c) {
  // The same cave and rope conditions as CanUseEscapeRope, so dig and the rope work on the same
  // maps.
  if (InLinkRoom(c) || !MapHeader_IsCave(c->mapId) || !MapHeader_IsEscapeRopeAllowed(c->mapId))
    return FIELD_MOVE_NOT_HERE;
  return Partner(c) ? FIELD_MOVE_PARTNER : FIELD_MOVE_USABLE;
}

u32 FieldMoves_CheckSweetScent(const FieldMoveContext *c) {
  // Only the park refuses, not the safari game, so SafariOrPark isn't used here.
  return InLinkRoom(c) || SystemFlag_CheckInOmbrisk(Vars(c)) ? FIELD_MOVE_NOT_HERE : FIELD_MOVE_USABLE;
}

u32 FieldMoves_CheckChatter(const FieldMoveContext *c) {
  return InLinkRoom(c) || PersistedMapFeatures_IsCurrentDynamicMap(c->fieldSystem, MAP_FEATURES_DISTORTION_WORLD)
             ? FIELD_MOVE_NOT_HERE
             : FIELD_MOVE_USABLE;
}

// ---------------------------------------------------------------- the moves' tasks

namespace {

constexpr u32 TASK_DATA_CHECK = 0x46444D56;  // the word every task data block starts with
constexpr u32 MOVE_FLY = 1, MOVE_DIG = 10, MOVE_SWEET_SCENT = 11;
constexpr u32 JOURNAL_LOCATION_EVENT = 1;
constexpr u32 CUT_IN_FLY = 1;

// A script move's task data (heap 32).
struct FieldMoveTaskData {
  // Written by SetScriptMoveTask and tested by RunMoveScript, to notice an env that is not one of
  // these blocks.
  u32 check;
  void *target;
  // A copy, because the task runs after the menu has handed over, when the caller's request may be
  // gone.
  FieldMoveRequest request;
};

StartMenu *MenuOf(const FieldMoveRequest *request) { return (StartMenu *)FieldTask_GetEnv(request->task); }

// The field map starts again, and the menu hands over to the move's task
// once it runs (state 10).
void HandOver(FieldMoveRequest *request, FieldTaskFunc task, void *env) {
  // Taken from the request's task, whose env must still be the start menu. The new env belongs to
  // the move's task from here on.
  StartMenu *menu = MenuOf(request);
  FieldSystem_StartFieldMap(FieldTask_GetFieldSystem(request->task));
  menu->callback = task;
  menu->taskData = env;
  menu->state = START_MENU_STATE_FADE_IN_HAND_OVER;
}

void SetScriptMoveTask(FieldMoveRequest *request, const FieldMoveContext *context, FieldTaskFunc task) {
  auto *data = (FieldMoveTaskData *)Heap_Alloc(HEAP_FIELD_TASKS, sizeof(FieldMoveTaskData));
  data->check = TASK_DATA_CHECK;
  // The target is stored for every script move, even those that don't use it; RunMoveScript
  // decides whether the script gets it.
  data->target = context->target;
  data->request = *request;
  HandOver(request, task, data);
}

// The move's script replaces the task, with the slot as its parameter.
BOOL RunMoveScript(FieldTask *task, u16 scriptId, BOOL withTarget) {
  auto *data = (FieldMoveTaskData *)FieldTask_GetEnv(task);
  if (data->check != TASK_DATA_CHECK) ErrorHandling_AssertFail();
  // Read out now, while the block is still there; the block is freed at the end.
  const u16 slot = data->request.slot;
  ScriptManager_Change(task, scriptId, withTarget ? (MapObject *)data->target : nullptr);
  // The parameters are for the new script, so they are set after the change. The creature's slot
  // is the first and the other three are 0.
  FieldSystem_SetScriptParameters(FieldTask_GetFieldSystem(task), slot, 0, 0, 0);
  Heap_Free(data);
  return FALSE;
}

// Each use makes a pair: Cut gives FieldMoves_CutTask, which runs the script, and
// FieldMoves_SetCutTask, which puts that task in the menu. The table at the end names the set
// functions.
#define QZ_SCRIPT_MOVE(Move, script, withTarget)                                                          \
  BOOL FieldMoves_##Move##Task(FieldTask *task) { return RunMoveScript(task, script, withTarget); }        \
  void FieldMoves_Set##Move##Task(FieldMoveRequest *request, const FieldMoveContext *context) {            \
    SetScriptMoveTask(request, context, FieldMoves_##Move##Task);                                        \
  }

}  // namespace

// TRUE goes to the three moves whose snapshot bit comes from the object ahead, so their script
// gets that object. The others act on a tile, the weather or nothing in front, and pass null.
QZ_SCRIPT_MOVE(Cut, 10008, TRUE)
QZ_SCRIPT_MOVE(RockSmash, 10009, TRUE)
QZ_SCRIPT_MOVE(Strength, 10010, TRUE)
QZ_SCRIPT_MOVE(RockClimb, 10011, FALSE)
QZ_SCRIPT_MOVE(Surf, 10012, FALSE)
QZ_SCRIPT_MOVE(Waterfall, 10013, FALSE)
QZ_SCRIPT_MOVE(Defog, 10014, FALSE)
QZ_SCRIPT_MOVE(Flash, 10015, FALSE)
QZ_SCRIPT_MOVE(Chatter, 8900, FALSE)
#undef QZ_SCRIPT_MOVE

namespace {

Voskel *CreatureAt(FieldSystem *fs, u32 slot) {
  return Party_GetVoskelBySlotIndex(SaveData_GetParty(fs->saveData), (s32)slot);
}

FieldMoveUser *NewFieldMoveUser(FieldSystem *fs, u32 slot) {
  // Handed to the move's task as its env. The teleport and dig tasks free it after reading the
  // creature.
  auto *user = (FieldMoveUser *)Heap_AllocAtEnd(HEAP_FIELD, sizeof(FieldMoveUser));
  user->creature = CreatureAt(fs, slot);
  user->task = nullptr;
  return user;
}

void SaveUsedMove(FieldSystem *fs, u32 move, u32 mapId, u32 heapId) {
  JournalEntry_SaveData((JournalEntry *)fs->journalEntry, JournalEntry_CreateEventUsedMove(move, mapId, heapId),
                        JOURNAL_LOCATION_EVENT);
}

BOOL FieldMoves_TeleportTask(FieldTask *task) {
  FieldSystem *fs = FieldTask_GetFieldSystem(task);
  auto *user = (FieldMoveUser *)FieldTask_GetEnv(task);
  // The warp data is made while user still exists, since it needs the creature; only then is user
  // freed.
  void *warp = FieldWarp_InitTeleport(fs, user->creature, HEAP_FIELD_MAP);
  Heap_Free(user);
  FieldTask_InitJump(task, FieldWarp_TeleportFadeOut, warp);
  return FALSE;
}

BOOL FieldMoves_DigTask(FieldTask *task) {
  FieldSystem *fs = FieldTask_GetFieldSystem(task);
  auto *user = (FieldMoveUser *)FieldTask_GetEnv(task);
  void *warp = FieldWarp_InitDig(fs, user->creature, HEAP_FIELD);
  // Recorded before the warp begins, so the journal names the cave the player is leaving and not
  // the place he arrives at.
  SaveUsedMove(fs, MOVE_DIG, (u32)fs->location->mapId, HEAP_FIELD_MAP);
  Heap_Free(user);
  FieldTask_InitJump(task, FieldWarp_DigFadeOut, warp);
  return FALSE;
}

}  // namespace

void FieldMoves_SetSelectFlyDestinationTask(FieldMoveRequest *request, const FieldMoveContext *) {
  FieldSystem *fs = FieldTask_GetFieldSystem(request->task);
  StartMenu *menu = MenuOf(request);
  // The request won't be there when a destination is picked, so the slot is kept in a word of its
  // own in extraData, next to the map's context in taskData.
  u32 *slot = (u32 *)Heap_Alloc(HEAP_FIELD, sizeof(u32));
  *slot = request->slot;
  menu->extraData = slot;
  auto *context = (TownMapContext *)Heap_Alloc(HEAP_FIELD, sizeof(TownMapContext));
  TownMapContext_Init(fs, context, TOWN_MAP_MODE_FLY);
  FieldSystem_OpenTownMap(fs, context);
  menu->taskData = context;
  // No move task is set yet. This handler runs once the town map is done and takes the flight from
  // there.
  StartMenu_SetCallback(menu, StartMenu_FlyDestinationSelected);
}

void FieldMoves_SetTeleportTask(FieldMoveRequest *request, const FieldMoveContext *) {
  FieldSystem *fs = FieldTask_GetFieldSystem(request->task);
  HandOver(request, FieldMoves_TeleportTask, NewFieldMoveUser(fs, request->slot));
}

void FieldMoves_SetDigTask(FieldMoveRequest *request, const FieldMoveContext *) {
  FieldSystem *fs = FieldTask_GetFieldSystem(request->task);
  HandOver(request, FieldMoves_DigTask, NewFieldMoveUser(fs, request->slot));
}

void FieldMoves_SetSweetScentTask(FieldMoveRequest *request, const FieldMoveContext *) {
  FieldSystem *fs = FieldTask_GetFieldSystem(request->task);
  FieldMoveUser *user = NewFieldMoveUser(fs, request->slot);
  HandOver(request, ov5_021F101C, user);
  // Written as soon as the move is handed over, before ov5_021F101C runs; dig writes its entry
  // from inside its task.
  SaveUsedMove(fs, MOVE_SWEET_SCENT, (u32)fs->location->mapId, HEAP_FIELD);
}

FlyContext *FlyContext_New(u32 heapId, FieldSystem *fs, Voskel *creature, u16 mapId, s16 x, s16 z) {
  auto *fly = (FlyContext *)Heap_AllocAtEnd(heapId, sizeof(FlyContext));
  // FieldMoves_FlyTask begins at state 0, so the zeroing is what makes it start the cut-in first.
  std::memset(fly, 0, sizeof *fly);
  fly->fieldSystem = fs;
  fly->creature = creature;
  fly->mapId = mapId;
  fly->x = x;
  fly->z = z;
  return fly;
}

BOOL FieldMoves_FlyTask(FieldTask *task) {
  auto *fly = (FlyContext *)FieldTask_GetEnv(task);
  FieldSystem *fs = fly->fieldSystem;
  // The first call starts the cut-in. Later calls wait until it is finished, then end it and
  // change the map, so the player doesn't move while it plays.
  if (fly->state == 0) {
    const u32 gender = TrainerInfo_Gender((const TrainerInfo *)SaveData_GetTrainerInfo(fs->saveData));
    fly->cutIn = HMCutIn_StartTask(fs, CUT_IN_FLY, fly->creature, gender);
    fly->state = 1;
    return FALSE;
  }
  if (!HMCutIn_IsFinished(fly->cutIn)) return FALSE;
  HMCutIn_EndTask(fly->cutIn);
  // The chosen map and coordinates serve only to find a spawn point. The landing place is that
  // spawn's own location, which can differ from the coordinates picked.
  const u32 spawn = GetSpawnIdByMapAndCoords(fly->mapId, fly->x, fly->z);
  if (spawn == 0) {
    // No spawn point there: the player stays where he is.
    ErrorHandling_AssertFail();
    Heap_Free(fly);
    if (fs->mapObjMan) MapObjectMan_UnpauseAllMovement(fs->mapObjMan);
    return TRUE;
  }
  Location to;
  Location_InitFly(spawn, &to);
  FieldTask_ChangeMapChangeFly(task, to.mapId, -1, to.x, to.z, 1);
  // The map change was given values from the local location, not from fly, so the context can go
  // now.
  Heap_Free(fly);
  return FALSE;
}

// Filled by the program: each move's set-task and check, in the party
// menu's order.
QZ_MACHDATA static FieldMoveFuncs sFieldMoveTaskOrError[FIELD_MOVE_COUNT] = {
    {FieldMoves_SetCutTask, FieldMoves_CheckCut},
    {FieldMoves_SetSelectFlyDestinationTask, FieldMoves_CheckFly},
    {FieldMoves_SetSurfTask, FieldMoves_CheckSurf},
    {FieldMoves_SetStrengthTask, FieldMoves_CheckStrength},
    {FieldMoves_SetDefogTask, FieldMoves_CheckDefog},
    {FieldMoves_SetRockSmashTask, FieldMoves_CheckRockSmash},
    {FieldMoves_SetWaterfallTask, FieldMoves_CheckWaterfall},
    {FieldMoves_SetRockClimbTask, FieldMoves_CheckRockClimb},
    {FieldMoves_SetFlashTask, FieldMoves_CheckFlash},
    {FieldMoves_SetTeleportTask, FieldMoves_CheckTeleport},
    {FieldMoves_SetDigTask, FieldMoves_CheckDig},
    {FieldMoves_SetSweetScentTask, FieldMoves_CheckSweetScent},
    {FieldMoves_SetChatterTask, FieldMoves_CheckChatter},
};

void *FieldMove_GetTaskOrError(u32 which, u32 index) {
  // An index past the table gives null, which the caller must test before calling.
  if (index >= FIELD_MOVE_COUNT) return nullptr;
  // Any nonzero which gives the check and 0 gives the set-task function. They have different
  // signatures, so the caller must cast to the one it asked for.
  return which ? (void *)sFieldMoveTaskOrError[index].check : (void *)sFieldMoveTaskOrError[index].setTask;
}

}  // namespace QZ_NS
