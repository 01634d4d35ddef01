// Map change commands: a script hands a warp, warp pad, quicksand, rail,
// union-room or fly change to the game system, and the elevator lists its
// floors in a menu and rides to the one chosen.
#include <cstring>

#include "m2/event_data.h"
#include "m2/event_mapchange.h"
#include "m2/field_acmd.h"
#include "m2/field_nogrid_mapper.h"
#include "m2/field_player.h"
#include "m2/field_script.h"
#include "m2/fieldmap.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/script_env.h"
#include "m2/script_event.h"
#include "m2/script_work.h"
#include "m2/scrcmd.h"
#include "m2/services.h"
#include "m2/vm.h"

namespace QZ_NS {

// ELEVATOR_END and NO_DESCRIPTION share a value but not a meaning: the first is a floor label that
// closes the table, the second is an argument for a menu item.
enum : u32 {
  RAIL_CONVERT_HEAP = 21,
  QUICKSAND_TRIGGER_DIR = 9,
  ELEVATOR_ENTRY_U16S = 5,
  ELEVATOR_MAX_ENTRIES = 8,
  ELEVATOR_END = 0xFFFF,
  ELEVATOR_DIRECTION = 1,
  NO_DESCRIPTION = 0xFFFF,
};

static GameSystem *GS(FieldScriptEnv *env) { return FieldScriptEnv_GetGameSystem(env); }
static Field *FieldOf(FieldScriptEnv *env) { return GSYS_GetField(GS(env)); }

// Tiles to world units: 16 units per tile, no half-tile offset.
static VEC_Vec TileVec(u16 x, u16 y, u16 z) { return VEC_Vec{(s32)x << 16, (s32)y << 16, (s32)z << 16}; }

// The change runs on top of the script's own event; the script goes on
// with its next command once the change has ended.
static u32 Chain(FieldScriptEnv *env, GameEvent *change) {
  // A null change is not handed on, yet the command still returns the wait result.
  if (change) ScriptWork_CallEvent(FieldScriptEnv_GetScriptWork(env), change);
  return SCRCMD_WAIT;
}

u32 Scrcmd_Mapchange_MapChangeFake(VM *vm, FieldScriptEnv *env) {
  // The initialisers of one declaration run from left to right, so the operands are taken as zone,
  // x, z, dir. Reads placed inside a call's argument list would have no fixed order.
  const u16 zone = VM_Read16(vm), x = VM_Read16(vm), z = VM_Read16(vm), dir = VM_Read16(vm);
  // This command has no height operand, so y is 0. x = 5 and z = 7 give 0x50000 and 0x70000, or 80
  // and 112 units.
  const VEC_Vec at = TileVec(x, 0, z);
  return Chain(env, EventMapChangeFakeWarp_Create(GS(env), FieldOf(env), zone, &at, dir));
}

u32 Scrcmd_Mapchange_MapChangeWarpPad(VM *vm, FieldScriptEnv *env) {
  const u16 zone = VM_Read16(vm), x = VM_Read16(vm), z = VM_Read16(vm), dir = VM_Read16(vm);
  const VEC_Vec at = TileVec(x, 0, z);
  return Chain(env, EventMapChangeWarpPad_Create(GS(env), FieldOf(env), zone, &at, dir));
}

// Reads the five operands shared by both rail commands: zone, line, progress, side, dir. The zone
// and direction go out through the pointers, and the middle three are turned into the returned
// rail location.
static RailLocation ReadRail(VM *vm, FieldScriptEnv *env, u16 *zone, u16 *dir) {
  *zone = VM_Read16(vm);
  // The side is read unsigned and made signed in the conversion below, so 0xFFFF means -1.
  const u16 line = VM_Read16(vm), progress = VM_Read16(vm), side = VM_Read16(vm);
  *dir = VM_Read16(vm);
  // Zeroed first, so the caller gets defined values in whatever the conversion does not fill.
  RailLocation rail{};
  Field *field = FieldOf(env);
  FieldNoGridMapper_CreatePosExternal(field ? Field_GetNoGridMapper(field) : nullptr, *zone, line, progress, (s16)side,
                                      &rail, RAIL_CONVERT_HEAP);
  return rail;
}

u32 Scrcmd_Mapchange_MapChangeWarpRail(VM *vm, FieldScriptEnv *env) {
  u16 zone, dir;
  // ReadRail must run first: zone and dir have no value until it fills them in.
  const RailLocation rail = ReadRail(vm, env, &zone, &dir);
  return Chain(env, EventMapChangeWarp_CreateRail(GS(env), FieldOf(env), zone, &rail, dir, 0));
}

u32 Scrcmd_Mapchange_MapChangeRail(VM *vm, FieldScriptEnv *env) {
  u16 zone, dir;
  // Operands are the same as for the warp rail command; only the event created from them differs.
  const RailLocation rail = ReadRail(vm, env, &zone, &dir);
  return Chain(env, EventMapChange_CreateRail(GS(env), FieldOf(env), zone, &rail, dir, 0));
}

u32 Scrcmd_Mapchange_MapChangeQuicksand(VM *vm, FieldScriptEnv *env) {
  // Unlike the other warps, this one takes no direction operand.
  const u16 zone = VM_Read16(vm), x = VM_Read16(vm), z = VM_Read16(vm);
  const VEC_Vec at = TileVec(x, 0, z);
  GameData *gd = FieldScriptEnv_GetGameData(env);
  // Stays at the origin when no trigger is found at the player's position; the change is created
  // either way.
  VEC_Vec centre = {0, 0, 0};
  // The position comes from the saved player state, not from the field's actor, so it is there
  // without a field.
  const VEC_Vec *player = PlayerState_GetWPos(GameData_GetPlayerState(gd));
  if (const ZoneTrigger *trigger =
          FindQuicksandTrigger(GameData_GetEventData(gd), GameData_GetEventWork(gd), player, QUICKSAND_TRIGGER_DIR))
    GetTriggerCenterPos(trigger, &centre);
  Field *field = FieldOf(env);
  // The result is kept so that the bubble can be started after the change is handed over. The
  // bubble needs a field with a player in it, the change itself does not check for one.
  const u32 r = Chain(env, EventMapChangeQuicksand_Create(GS(env), field, &centre, zone, &at));
  if (field && Field_HasPlayer(field))
    FldeffEmotionBubble_StartHeld(Field_GetFieldEffects(field), FieldPlayer_GetActor(Field_GetPlayer(field)), 0, 1);
  return r;
}

u32 Scrcmd_Mapchange_MapChangeWarp(VM *vm, FieldScriptEnv *env) {
  const u16 zone = VM_Read16(vm), x = VM_Read16(vm), z = VM_Read16(vm), dir = VM_Read16(vm);
  const VEC_Vec at = TileVec(x, 0, z);
  return Chain(env, EventMapChangeWarp_CreateGrid(GS(env), FieldOf(env), zone, &at, dir, 0));
}

u32 Scrcmd_Mapchange_MapChangeUnionRoom(VM *, FieldScriptEnv *env) {
  return Chain(env, EventUnionRoomWarp_Create(GS(env), FieldOf(env)));
}

u32 Scrcmd_Mapchange_MapChangeCore(VM *vm, FieldScriptEnv *env) {
  // This command does take a height, between x and z, in the same 16-unit tiles.
  const u16 zone = VM_Read16(vm), x = VM_Read16(vm), y = VM_Read16(vm), z = VM_Read16(vm), dir = VM_Read16(vm);
  const VEC_Vec at = TileVec(x, y, z);
  return Chain(env, EventMapChange_CreateGridDefault(GS(env), FieldOf(env), zone, &at, dir));
}

u32 Scrcmd_Mapchange_MapChangeFlyWarp(VM *vm, FieldScriptEnv *env) {
  const u16 zone = VM_Read16(vm), dir = VM_Read16(vm);
  ZoneSpawnInfo fly;
  // The script gives only the zone and direction. The arrival position comes from the zone's own
  // spawn info, which this call fills in.
  LoadZoneSpawnInfoCheckRail(&fly, zone);
  return Chain(env, EventMapChangeWarp_CreateGrid(GS(env), FieldOf(env), zone, &fly.pos, dir, 0));
}

// ---------------------------------------------------------------- the elevator

// Entry i: floor label, zone, x, y, z.
static const u16 *ElevatorTable_GetEntry(const u16 *table, u32 i) { return table + ELEVATOR_ENTRY_U16S * i; }

// Entries up to the end entry among the first eight, each read only while
// it lies inside the script; a table that ends nowhere there is empty.
static u32 ElevatorTable_CountEntries(const VM *vm, const u16 *table) {
  // No table counts as no floors, so the menu stays empty and every ride is refused.
  if (!table) return 0;
  const u8 *begin = (const u8 *)vm->scriptData, *end = begin + vm->scriptSize;
  // Without script data there are no bounds to test against, so every address counts as inside.
  // Otherwise an item may end exactly at the script's end.
  auto inside = [&](const u8 *p, u32 size) { return !vm->scriptData || (p >= begin && p + size <= end); };
  for (u32 i = 0; i < ELEVATOR_MAX_ENTRIES; i++) {
    const u8 *entry = (const u8 *)ElevatorTable_GetEntry(table, i);
    // Only the label is tested at first, because the end entry may be a lone label in the script's
    // last two bytes.
    if (!inside(entry, 2)) return 0;
    u16 label;
    // Copied byte by byte, since a table inside a script may start at an odd address.
    std::memcpy(&label, entry, 2);
    // The end entry's index is the number of floors: labels 40, 41, 0xFFFF give 2.
    if (label == ELEVATOR_END) return i;
    // A real floor needs all ten bytes inside the script; a table cut short counts as empty, not
    // as the floors read so far.
    if (!inside(entry, 2 * ELEVATOR_ENTRY_U16S)) return 0;
  }
  // No end was found among the first eight entries. As the end takes one of them, a table can hold
  // at most seven floors.
  return 0;
}

// Fetches one of an entry's five values, with field from 0 to 4. It tests no bounds, so i must be
// below ElevatorTable_CountEntries.
static u16 EntryField(const u16 *table, u32 i, u32 field) {
  u16 v;
  std::memcpy(&v, ElevatorTable_GetEntry(table, i) + field, 2);
  return v;
}

u32 Scrcmd_Misc_ElevatorSetTablePtr(VM *vm, FieldScriptEnv *env) {
  // The offset is signed, so the table may lie before or after this command.
  const s32 offset = (s32)VM_Read32(vm);
  // The offset counts from the position after the operand, so it must be read before pc is used.
  // Only the pointer is stored; the table is checked when the later commands count its entries.
  FieldScriptEnv_SetElevatorTable(env, (void *)(vm->pc + offset));
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Misc_ElevatorBuildListMenu(VM *vm, FieldScriptEnv *env) {
  const u16 *table = (const u16 *)FieldScriptEnv_GetElevatorTable(env);
  const u32 count = ElevatorTable_CountEntries(vm, table);
  const u16 here = GetScriptEnvZoneID(env);
  ScriptWork *work = FieldScriptEnv_GetScriptWork(env);
  for (u32 i = 0; i < count; i++) {
    // The floor the player is on is left out, but the others keep their table index as the item's
    // value. With zones 10, 11, 12 and the player in 11, the items carry 0 and 2, which
    // Scrcmd_Misc_ElevatorChangeMap can use directly.
    if (EntryField(table, i, 1) == here) continue;
    AddItemToListMenu(env, EntryField(table, i, 0), NO_DESCRIPTION, (u16)i, ScriptWork_GetMainStrBuf(work),
                      ScriptWork_GetAltStrBuf(work));
  }
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Misc_ElevatorChangeMap(VM *vm, FieldScriptEnv *env) {
  const u16 floor = ScriptReadAny(vm, env);
  const u16 *table = (const u16 *)FieldScriptEnv_GetElevatorTable(env);
  // The count is taken again here, so any value outside the table, or any value at all without
  // one, starts no ride. The command still returns the wait result.
  if (floor >= ElevatorTable_CountEntries(vm, table)) return SCRCMD_WAIT;
  // Fields 2, 3 and 4 are the arrival tile's x, y and z; field 1 is the zone.
  const VEC_Vec at = TileVec(EntryField(table, floor, 2), EntryField(table, floor, 3), EntryField(table, floor, 4));
  GameEvent *change = EventMapChange_CreateGridDefault(GS(env), FieldOf(env), EntryField(table, floor, 1), &at,
                                                       ELEVATOR_DIRECTION);
  ScriptWork_CallEvent(FieldScriptEnv_GetScriptWork(env), change);
  return SCRCMD_WAIT;
}

} // namespace QZ_NS
