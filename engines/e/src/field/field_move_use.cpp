// The moves used outside battle: what the player faces and stands on,
// gathered once, and each move's check by badges, flags and the map.
#include "e/field_move_use.h"

#include "base/machine_mem.h"

#include "e/field_input_process.h"
#include "e/field_system.h"
#include "e/field_task.h"
#include "e/heap.h"
#include "e/system.h"
#include "e/party.h"
#include "e/script.h"
#include "e/start_menu.h"
#include "e/map_events.h"
#include "e/map_header.h"
#include "e/map_object.h"
#include "e/player_avatar.h"
#include "e/player_data.h"
#include "e/ruin_chambers.h"
#include "e/services.h"
#include "e/vars_flags.h"

namespace QZ_NS {

namespace {
// Decides whether a field move may be used where the player stands, and starts it when chosen.
// FieldMove_InitCheckData gathers the map, the faced object and bits about the tiles into a
// FieldMoveCheckData, which a check from sFieldMoveFuncTable turns into a result code. The use
// function of the same row then prepares a task and its environment for the moment the menu is
// left. Script moves pass through LeaveScriptMove and RunMoveScript; teleport and dig pass through
// LeaveCreatureMove and RunCreatureMove. Each Run function frees the environment that its Leave
// partner made.
enum : u32 {
  SPRITE_CUT_TREE = 86,
  SPRITE_BOULDER = 84,
  SPRITE_ROCK = 85,
  WEATHER_DARK = 11,
  LOAD_UNION_ROOM = 2,
  LOAD_COLOSSEUM = 3,
  MAP_NO_STRENGTH = 238,
};

// Badge numbers count from 0: rock smash asks for 0, cut for 1 and rock climb for 15. The save is
// read on each call, so the check data holds no copy of the badges.
bool Badge(const FieldMoveCheckData *d, u32 badge) {
  return PlayerProfile_TestBadgeFlag(Save_PlayerData_GetProfile(d->fs->saveData), badge);
}
VarsFlags *Flags(const FieldMoveCheckData *d) { return Save_VarsFlags_Get(d->fs->saveData); }
bool InLinkRoom(const FieldMoveCheckData *d) {
  return d->fs->mapLoadMode == LOAD_UNION_ROOM || d->fs->mapLoadMode == LOAD_COLOSSEUM;
}
bool Surfing(const FieldMoveCheckData *d) { return PlayerAvatar_GetState(d->fs->playerAvatar) == PLAYER_STATE_SURFING; }
// The companion trainer comes before the costume.
u32 Company(const FieldMoveCheckData *d) {
  // Both flags can be set together; the first test wins, so the player then hears about the
  // companion and not the costume.
  if (Save_VarsFlags_CheckHaveFollower(Flags(d))) return FIELD_MOVE_WITH_COMPANION;
  if (Save_VarsFlags_CheckKrafiamCostumeFlag(Flags(d))) return FIELD_MOVE_IN_COSTUME;
  return FIELD_MOVE_OK;
}
bool GameRunning(const FieldMoveCheckData *d) {
  return Save_VarsFlags_CheckSafariSysFlag(Flags(d)) || Save_VarsFlags_CheckOskabelSysFlag(Flags(d));
}
// The badge, then whether the flag names the thing in front.
u32 BadgeAndAhead(const FieldMoveCheckData *d, u32 badge, u32 flag) {
  // The badge is asked first, so a player without it gets FIELD_MOVE_NO_BADGE even when nothing
  // useful is ahead.
  if (!Badge(d, badge)) return FIELD_MOVE_NO_BADGE;
  // The & binds tighter than the ?:, so this tests whether the flag bit is set in d->flags.
  return d->flags & flag ? FIELD_MOVE_OK : FIELD_MOVE_NO_EFFECT;
}

u32 CheckCut(const FieldMoveCheckData *d) { return BadgeAndAhead(d, 1, FIELD_MOVE_CUT_TREE); }
u32 CheckFly(const FieldMoveCheckData *d) {
  if (!Badge(d, 4)) return FIELD_MOVE_NO_BADGE;
  if (!MapHeader_IsFlyAllowed(d->mapId)) return FIELD_MOVE_NO_EFFECT;
  // Relies on FIELD_MOVE_OK being zero: a nonzero code from Company is returned as it is, and zero
  // falls through to the next test.
  if (const u32 code = Company(d)) return code;
  return GameRunning(d) ? FIELD_MOVE_NO_EFFECT : FIELD_MOVE_OK;
}
u32 CheckSurf(const FieldMoveCheckData *d) {
  if (!Badge(d, 3)) return FIELD_MOVE_NO_BADGE;
  // Tested before the tile, so a player already on the water gets his own answer and not
  // FIELD_MOVE_NO_EFFECT.
  if (Surfing(d)) return FIELD_MOVE_SURFING;
  if (!(d->flags & FIELD_MOVE_SURFABLE)) return FIELD_MOVE_NO_EFFECT;
  // Company comes last: a companion or costume is reported only where the water ahead could
  // otherwise be surfed.
  return Company(d);
}
u32 CheckStrength(const FieldMoveCheckData *d) {
  if (!Badge(d, 2)) return FIELD_MOVE_NO_BADGE;
  // Refuses the move on this map even with a boulder in front.
  if (d->mapId == MAP_NO_STRENGTH) return FIELD_MOVE_NO_EFFECT;
  return d->flags & FIELD_MOVE_BOULDER ? FIELD_MOVE_OK : FIELD_MOVE_NO_EFFECT;
}
u32 CheckRockSmash(const FieldMoveCheckData *d) { return BadgeAndAhead(d, 0, FIELD_MOVE_ROCK); }
u32 CheckWaterfall(const FieldMoveCheckData *d) {
  // Here surfing comes before the badge: on land the answer is FIELD_MOVE_NO_EFFECT, with or
  // without badge 7.
  return Surfing(d) ? BadgeAndAhead(d, 7, FIELD_MOVE_WATERFALL_AHEAD) : FIELD_MOVE_NO_EFFECT;
}
u32 CheckRockClimb(const FieldMoveCheckData *d) {
  if (!Badge(d, 15)) return FIELD_MOVE_NO_BADGE;
  if (!(d->flags & FIELD_MOVE_CLIMBABLE)) return FIELD_MOVE_NO_EFFECT;
  return Company(d);
}
u32 CheckFlash(const FieldMoveCheckData *d) {
  // The chamber spot is asked before the darkness bit, so flash works there even when the map is
  // not dark. No badge is asked on either path.
  if (CheckUseFlashInFlipriChamber(d->fs)) return FIELD_MOVE_OK;
  return d->flags & FIELD_MOVE_DARK ? FIELD_MOVE_OK : FIELD_MOVE_NO_EFFECT;
}
u32 CheckTeleport(const FieldMoveCheckData *d) {
  if (!MapHeader_IsTeleportAllowed(d->mapId)) return FIELD_MOVE_NO_EFFECT;
  if (const u32 code = Company(d)) return code;
  return GameRunning(d) ? FIELD_MOVE_NO_EFFECT : FIELD_MOVE_OK;
}
u32 CheckDig(const FieldMoveCheckData *d) {
  // Both map properties are needed; a cave that forbids the escape rope also forbids dig.
  if (!MapHeader_IsCave(d->mapId) || !MapHeader_IsEscapeRopeAllowed(d->mapId)) return FIELD_MOVE_NO_EFFECT;
  return Company(d);
}
u32 CheckSweetScent(const FieldMoveCheckData *d) {
  // Tests one of the two flags that GameRunning reads; the Safari flag does not stop this move.
  return Save_VarsFlags_CheckOskabelSysFlag(Flags(d)) ? FIELD_MOVE_NO_EFFECT : FIELD_MOVE_OK;
}
// The check data is not looked at, so the link room test in Checked is all that can refuse this
// move.
u32 CheckChatter(const FieldMoveCheckData *) { return FIELD_MOVE_OK; }
u32 CheckWhirlpool(const FieldMoveCheckData *d) {
  return Surfing(d) ? BadgeAndAhead(d, 6, FIELD_MOVE_WHIRLPOOL_AHEAD) : FIELD_MOVE_NO_EFFECT;
}
u32 CheckHeadbutt(const FieldMoveCheckData *d) {
  return d->flags & FIELD_MOVE_HEADBUTT_AHEAD ? FIELD_MOVE_OK : FIELD_MOVE_NO_EFFECT;
}

// No move works in the link rooms, whatever the badges.
template <FieldMoveCheckFunc Check> u32 Checked(const FieldMoveCheckData *d) {
  // Check is not called at all in a link room, so a missing badge is not reported there. As a
  // template argument it leaves a plain FieldMoveCheckFunc that fits the table.
  return InLinkRoom(d) ? FIELD_MOVE_NO_EFFECT : Check(d);
}

// ---------------------------------------------------------------- uses

enum : u32 {
  USE_ENV_CHECK = 0x19740205,
  HEAP_USE = 32,
  HEAP_CREATURE = 11,
  TOWN_MAP_FLY = 0,
  HEAP_TELEPORT = 4,
  HEAP_DIG = 11,
  CHAMBER_SCRIPT = 3,
};

// What a script move carries from the menu to its task. LeaveScriptMove allocates it and
// RunMoveScript frees it through DeleteUseEnv; the map object it points to is not owned.
struct FieldMoveUseEnv {
  u32 check;
  MapObject *facing;
  TaskManager *menuTask;
  u32 partySlot;
};

void DeleteUseEnv(FieldMoveUseEnv *env) {
  // The mark is written by LeaveScriptMove. A task started with some other kind of environment
  // fails here, before the block is given back to the heap.
  if (env->check != USE_ENV_CHECK) QJX_AssertFail();
  Heap_Free(env);
}

// A move that runs a script: back to the field, then the move's task.
void LeaveScriptMove(FieldMoveUseContext *context, const FieldMoveCheckData *data, TaskFunc task) {
  auto *env = static_cast<FieldMoveUseEnv *>(Heap_Alloc(HEAP_USE, sizeof(FieldMoveUseEnv)));
  *env = {USE_ENV_CHECK, data->facing, context->task, context->partySlot};
  // From here the task owns the environment and fetches it again with TaskManager_GetEnvironment.
  StartMenu_LeaveFieldTask(context->task, task, env);
}

// The task of a script move: the script from the menu, the slot handed to
// the scripts, the environment gone.
BOOL RunMoveScript(TaskManager *task, u16 script, bool passFacing) {
  FieldSystem *fs = TaskManager_GetFieldSystem(task);
  auto *env = static_cast<FieldMoveUseEnv *>(TaskManager_GetEnvironment(task));
  // The faced object and the slot are copied out first, because both are still needed after the
  // environment is freed below. Moves that do not act on an object hand the script a null one.
  MapObject *facing = passFacing ? env->facing : nullptr;
  const u16 slot = (u16)env->partySlot;
  DeleteUseEnv(env);
  StartScriptFromMenu(task, script, facing);
  FieldMove_SetArgs(fs, slot, 0, 0, 0);
  return FALSE;
}

// Binds a task to the signature of a use function, so a table row needs one pointer and no extra
// column for the task.
template <TaskFunc Task> void UseByScript(FieldMoveUseContext *context, const FieldMoveCheckData *data) {
  LeaveScriptMove(context, data, Task);
}

// Teleport and dig: back to the field with the creature and its slot.
void LeaveCreatureMove(FieldMoveUseContext *context, TaskFunc task) {
  FieldSystem *fs = TaskManager_GetFieldSystem(context->task);
  FieldSystem_LoadFieldOverlay(fs);
  FieldMoveCreatureEnv *env = FieldMove_CreateEnvironment(HEAP_CREATURE, context->partySlot, fs->saveData);
  // The slot gets a block of its own since it must outlive this call. It hangs on env->extra, and
  // RunCreatureMove frees it together with the environment.
  auto *slot = static_cast<u32 *>(Heap_AllocAtEnd(HEAP_CREATURE, sizeof(u32)));
  *slot = context->partySlot;
  env->extra = slot;
  StartMenu_LeaveFieldTask(context->task, task, env);
}
// The town map picks the destination; the menu's fly return takes it.
void UseFly(FieldMoveUseContext *context, const FieldMoveCheckData *) {
  FieldSystem *fs = TaskManager_GetFieldSystem(context->task);
  // Fly does not leave the menu itself. It fills in the menu's own record, the task's environment,
  // with the slot, the launched town map and the function to run afterwards.
  StartMenu *menu = static_cast<StartMenu *>(TaskManager_GetEnvironment(context->task));
  auto *slot = static_cast<u32 *>(Heap_AllocAtEnd(HEAP_CREATURE, sizeof(u32)));
  *slot = context->partySlot;
  menu->returnRecord = slot;
  menu->appArgs = VoskgearTownMap_LaunchApp(fs, TOWN_MAP_FLY);
  menu->exitFunc = Task_UseFlyInField;
}
void UseTeleport(FieldMoveUseContext *context, const FieldMoveCheckData *) {
  LeaveCreatureMove(context, Task_UseTeleportInField);
}
void UseDig(FieldMoveUseContext *context, const FieldMoveCheckData *) { LeaveCreatureMove(context, Task_UseDigInField); }
void UseSweetScent(FieldMoveUseContext *context, const FieldMoveCheckData *) {
  LeaveCreatureMove(context, Task_UseSweetScentInField);
}

typedef void *(*MoveTaskEnvFunc)(FieldSystem *fs, Vren *creature, u32 slot, u32 heapId);
// Turns the menu's creature environment into the one the move's task wants, then replaces the
// running task. The make function must take what it needs during its call, because the old
// environment is freed right after it.
BOOL RunCreatureMove(TaskManager *task, MoveTaskEnvFunc make, u32 heapId, TaskFunc next) {
  FieldSystem *fs = TaskManager_GetFieldSystem(task);
  auto *env = static_cast<FieldMoveCreatureEnv *>(TaskManager_GetEnvironment(task));
  // An environment without an extra block counts as slot 0.
  const u32 slot = env->extra ? *static_cast<u32 *>(env->extra) : 0;
  void *taskEnv = make(fs, env->creature, slot, heapId);
  // The extra block goes first, since env holds the pointer to it. The creature is not freed: it
  // was fetched from the party, not allocated here.
  if (env->extra) Heap_Free(env->extra);
  Heap_Free(env);
  TaskManager_Jump(task, next, taskEnv);
  return FALSE;
}

// The use function is stored untyped so that FieldMove_GetMoveFunc can return either column as one
// type; the caller has to cast back to the signature of the kind it asked for.
struct FieldMoveRow {
  void *use;
  FieldMoveCheckFunc check;
};

template <FieldMoveUseFunc Use> void *U() { return reinterpret_cast<void *>(Use); }

// The row position is the move's index, so rows must keep their order. Index 2, for example, gives
// surf: its use function for kind 0, Checked<CheckSurf> for another kind.
QZ_MACHDATA FieldMoveRow sFieldMoveFuncTable[FIELD_MOVES] = {
    {U<UseByScript<Task_UseCutInField>>(), Checked<CheckCut>},
    {U<UseFly>(), Checked<CheckFly>},
    {U<UseByScript<Task_UseSurfInField>>(), Checked<CheckSurf>},
    {U<UseByScript<Task_UseStrengthInField>>(), Checked<CheckStrength>},
    {U<UseByScript<Task_UseRockSmashInField>>(), Checked<CheckRockSmash>},
    {U<UseByScript<Task_UseWaterfallInField>>(), Checked<CheckWaterfall>},
    {U<UseByScript<Task_UseRockClimbInField>>(), Checked<CheckRockClimb>},
    {U<UseByScript<Task_UseFlashInField>>(), Checked<CheckFlash>},
    {U<UseTeleport>(), Checked<CheckTeleport>},
    {U<UseDig>(), Checked<CheckDig>},
    {U<UseSweetScent>(), Checked<CheckSweetScent>},
    {U<UseByScript<Task_UseChatterInField>>(), Checked<CheckChatter>},
    {U<UseByScript<Task_UseWhirlpoolInField>>(), Checked<CheckWhirlpool>},
    {U<UseByScript<Task_UseHeadbuttInField>>(), Checked<CheckHeadbutt>},
};
} // namespace

void *FieldMove_GetMoveFunc(u32 kind, u32 index) {
  // The index is unsigned, so a negative value passed in wraps to a large one and is refused here
  // too.
  if (index >= FIELD_MOVES) return nullptr;
  // Kind 0 gives the use function; any other kind gives the check.
  return kind == 0 ? sFieldMoveFuncTable[index].use : reinterpret_cast<void *>(sFieldMoveFuncTable[index].check);
}

// Fills the whole record, so it may be uninitialised on entry. The flags must be cleared before
// the tests below, which only add bits.
void FieldMove_InitCheckData(FieldSystem *fs, FieldMoveCheckData *d) {
  d->mapId = (u32)fs->location->mapId;
  d->flags = 0;
  d->fs = fs;
  d->facing = nullptr;
  PlayerAvatar *avatar = fs->playerAvatar;
  // Both the result and the pointer must agree that something is there; otherwise the else branch
  // resets whatever the call left in d->facing.
  if (FieldSystem_GetFacingObject(fs, &d->facing) && d->facing) {
    // An object with another sprite sets no bit, but it stays in d->facing and is passed on to the
    // scripts that take it.
    switch (MapObject_GetSpriteID(d->facing)) {
      case SPRITE_CUT_TREE: d->flags |= FIELD_MOVE_CUT_TREE; break;
      case SPRITE_BOULDER: d->flags |= FIELD_MOVE_BOULDER; break;
      case SPRITE_ROCK: d->flags |= FIELD_MOVE_ROCK; break;
      default: break;
    }
  } else {
    d->facing = nullptr;
  }
  const u8 standing = GetMetatileBehavior(fs, PlayerAvatar_GetXCoord(avatar), PlayerAvatar_GetZCoord(avatar));
  const u8 ahead = FieldSystem_FacingMetatileBehavior(fs);
  const u32 facing = PlayerAvatar_GetFacingDirection(avatar);
  // Surfing depends on both tiles, the one stood on and the one ahead.
  if (Field_PlayerCanSurfOnTile(avatar, standing, ahead)) d->flags |= FIELD_MOVE_SURFABLE;
  const bool upDown = facing == DIR_NORTH || facing == DIR_SOUTH;
  // The rock must run the way the player faces: a north-south climb tile seen while facing east
  // does not set the bit.
  if (upDown ? MetatileBehavior_IsRockClimbNorthSouth(ahead) : MetatileBehavior_IsRockClimbEastWest(ahead))
    d->flags |= FIELD_MOVE_CLIMBABLE;
  if (MetatileBehavior_IsWaterfall(ahead)) d->flags |= FIELD_MOVE_WATERFALL_AHEAD;
  if (MetatileBehavior_IsWhirlpool(ahead)) d->flags |= FIELD_MOVE_WHIRLPOOL_AHEAD;
  if (LocalFieldData_GetWeatherType(Save_LocalFieldData_Get(fs->saveData)) == WEATHER_DARK) d->flags |= FIELD_MOVE_DARK;
  // Either source is enough, the tile's behaviour or the model standing there, so the bit can be
  // set while d->facing is null.
  if (MetatileBehavior_IsHeadbutt(ahead) || FieldSystem_FacingModelIsHeadbuttTree(fs)) d->flags |= FIELD_MOVE_HEADBUTT_AHEAD;
}

// The caller owns the returned block and may hang one more heap block on extra, which starts as
// null.
FieldMoveCreatureEnv *FieldMove_CreateEnvironment(u32 heapId, u32 partySlot, SaveData *save) {
  auto *env = static_cast<FieldMoveCreatureEnv *>(Heap_AllocAtEnd(heapId, sizeof(FieldMoveCreatureEnv)));
  env->creature = Party_GetVrenByIndex(SaveArray_Party_Get(save), partySlot);
  env->extra = nullptr;
  return env;
}

BOOL Task_UseCutInField(TaskManager *task) { return RunMoveScript(task, 10007, true); }
BOOL Task_UseRockSmashInField(TaskManager *task) { return RunMoveScript(task, 10008, true); }
BOOL Task_UseStrengthInField(TaskManager *task) { return RunMoveScript(task, 10009, true); }
// Passes no object: like surf, waterfall and whirlpool below, this move was checked against the
// tile ahead.
BOOL Task_UseRockClimbInField(TaskManager *task) { return RunMoveScript(task, 10010, false); }
BOOL Task_UseSurfInField(TaskManager *task) { return RunMoveScript(task, 10011, false); }
BOOL Task_UseWaterfallInField(TaskManager *task) { return RunMoveScript(task, 10012, false); }
// At the ruin chamber's flash spot the chamber's own script answers.
BOOL Task_UseFlashInField(TaskManager *task) {
  // Asked again when the task runs, because the environment does not carry the answer CheckFlash
  // got.
  const bool chamber = CheckUseFlashInFlipriChamber(TaskManager_GetFieldSystem(task));
  return RunMoveScript(task, chamber ? (u16)CHAMBER_SCRIPT : (u16)10013, false);
}
BOOL Task_UseWhirlpoolInField(TaskManager *task) { return RunMoveScript(task, 10017, false); }
BOOL Task_UseHeadbuttInField(TaskManager *task) { return RunMoveScript(task, 10018, true); }
BOOL Task_UseChatterInField(TaskManager *task) { return RunMoveScript(task, 8900, false); }
BOOL Task_UseTeleportInField(TaskManager *task) {
  return RunCreatureMove(task, FieldMoveTask_CreateTeleportEnvironment, HEAP_TELEPORT, Task_FieldTeleport);
}
BOOL Task_UseDigInField(TaskManager *task) {
  return RunCreatureMove(task, FieldMoveTask_CreateDigEnvironment, HEAP_DIG, Task_FieldDig);
}

} // namespace QZ_NS
