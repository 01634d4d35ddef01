// The scripts a map runs on its own: its scene table, checked each time the
// field looks for events, and the load scripts run to their end while a
// map is entered or the field map starts; and the hidden items, whose
// scripts the hidden item table describes. The map's script header is ROM
// data: every entry, offset and row is read only inside its buffer.
#include <cstdio>

#include "base/machine_mem.h"

#include "e/field_system.h"
#include "e/heap.h"
#include "e/map_events.h"
#include "e/player_avatar.h"
#include "e/rom_table.h"
#include "e/script.h"
#include "e/services.h"
#include "e/system.h"

namespace QZ_NS {

namespace {
// A header entry is a type byte and a word; a scene row three halves.
constexpr u32 HEADER_ENTRY_SIZE = 5, SCENE_ROW_SIZE = 6;
constexpr u32 HIDDEN_ITEM_ROWS = 231, HIDDEN_ITEM_REACH = 17;
constexpr u16 HIDDEN_ITEM_SCRIPT_BASE = 8000, INIT_SCRIPT = 9600, NO_SCRIPT = 0xFFFF;

struct HiddenItemParam {
  u16 item;
  u8 quantity;
  u8 listByte;
  u8 unused[2];
  u16 index;
};
static_assert(sizeof(HiddenItemParam) == 8);

u16 Half(const u8 *p) { return (u16)(p[0] | p[1] << 8); }
u32 Word(const u8 *p) { return (u32)(p[0] | p[1] << 8 | p[2] << 16 | (u32)p[3] << 24); }

// The byte offset of the first entry of `type` in the header, or -1 when
// the end entry (or the buffer's end) comes first.
s32 FindEntry(const u8 *header, u32 type) {
  for (u32 at = 0; at + HEADER_ENTRY_SIZE <= SCRIPT_HEADER_SIZE; at += HEADER_ENTRY_SIZE) {
    if (header[at] == 0) return -1;
    if (header[at] == type) return (s32)at;
  }
  return -1;
}
} // namespace

QZ_MACHDATA static HiddenItemParam sHiddenItemParam[HIDDEN_ITEM_ROWS];
VAZ_ROM_TABLE("map_scripts_sHiddenItemParam", sHiddenItemParam, "u16,u8*4,u16")

u16 GetMapSceneScriptId(FieldSystem *fs, const u8 *header, u32 type) {
  if (!header) return NO_SCRIPT;
  const s32 entry = FindEntry(header, type);
  if (entry < 0) return NO_SCRIPT;
  const u32 offset = Word(header + entry + 1);
  if (offset == 0) return NO_SCRIPT;
  // Rows are walked as numbers against the buffer: an offset or a table
  // that runs past it ends the walk.
  const u64 table = (u64)entry + HEADER_ENTRY_SIZE + offset;
  for (u64 at = table; at + SCENE_ROW_SIZE <= SCRIPT_HEADER_SIZE; at += SCENE_ROW_SIZE) {
    const u8 *row = header + at;
    const u16 var = Half(row);
    if (var == 0) return NO_SCRIPT;
    if (FieldSystem_VarGet(fs, var) == FieldSystem_VarGet(fs, Half(row + 2))) return Half(row + 4);
  }
  // Checked every frame: a table with no end row inside the buffer is
  // simply none, without a line each frame.
  return NO_SCRIPT;
}

u16 GetMapLoadScriptId(const u8 *header, u32 type) {
  if (!header) return NO_SCRIPT;
  const s32 entry = FindEntry(header, type);
  return entry < 0 ? NO_SCRIPT : Half(header + entry + 1);
}

void StartMapLoadScript(FieldSystem *fs, u16 scriptNumber) {
  ScriptContext *context = CreateScriptContext(fs, scriptNumber);
  if (!context) return;
  // No frame passes: a yielding command is called again at once, so one
  // budget spans the whole run and stops a script that never ends.
  context->budget = SCRIPT_RUN_BUDGET;
  while (RunScriptCommandOnBudget(context) == TRUE) {}
  DestroyScriptContext(context);
}

void RunInitScript(FieldSystem *fs) { StartMapLoadScript(fs, INIT_SCRIPT); }

namespace {
u16 MapScriptId(FieldSystem *fs, u32 type) {
  if (fs->photoViewMode) return NO_SCRIPT;
  const u8 *header = static_cast<const u8 *>(MapEvents_GetScriptHeader(fs));
  if (!header) return NO_SCRIPT;
  return type == MAP_SCRIPT_SCENE ? GetMapSceneScriptId(fs, header, type) : GetMapLoadScriptId(header, type);
}
} // namespace

BOOL TryStartMapScriptByType(FieldSystem *fs, u32 type) {
  const u16 script = MapScriptId(fs, type);
  if (script == NO_SCRIPT) return FALSE;
  if (type == MAP_SCRIPT_SCENE) StartMapSceneScript(fs, script, nullptr);
  else StartMapLoadScript(fs, script);
  return TRUE;
}

BOOL MapSceneScriptCheck(FieldSystem *fs) { return MapScriptId(fs, MAP_SCRIPT_SCENE) != NO_SCRIPT; }

namespace {
const HiddenItemParam *HiddenItemRow(u16 scriptNumber) {
  const u16 index = (u16)(scriptNumber - HIDDEN_ITEM_SCRIPT_BASE);
  for (const HiddenItemParam &row : sHiddenItemParam)
    if (row.index == index) return &row;
  QJX_AssertFail();
  std::fprintf(stderr, "qzport: vaz: hidden item script %u has no row in the hidden item table\n", scriptNumber);
  return nullptr;
}
} // namespace

BOOL GetHiddenItemParams(ScriptEnvironment *env, u16 scriptNumber) {
  const HiddenItemParam *row = HiddenItemRow(scriptNumber);
  if (!row) return FALSE;
  const u16 values[3] = {row->item, row->quantity, HiddenItemScriptNoToFlagId(scriptNumber)};
  for (u16 i = 0; i < 3; i++)
    *static_cast<u16 *>(FieldSysGetAttrAddrInternal(env, (u16)(SCRIPTENV_SPECIAL_VAR_0 + i))) = values[i];
  return TRUE;
}

u8 GetHiddenItemByte(u16 scriptNumber) {
  const HiddenItemParam *row = HiddenItemRow(scriptNumber);
  return row ? row->listByte : 0;
}

HiddenItemResponse *AllocAndFetchNearbyHiddenItems(FieldSystem *fs, u32 heapId) {
  const u32 n = Field_GetNumBgEvents(fs);
  const BgEvent *events = Field_GetBgEvents(fs);
  auto *list = static_cast<HiddenItemResponse *>(Heap_Alloc(heapId, (n + 1) * sizeof(HiddenItemResponse)));
  if (!list) {
    QJX_AssertFail();
    std::fprintf(stderr, "qzport: vaz: no memory for the nearby hidden items' list\n");
    return nullptr;
  }
  u32 count = 0;
  if (n != 0 && events && fs->playerAvatar) {
    const s32 px = PlayerAvatar_GetXCoord(fs->playerAvatar), pz = PlayerAvatar_GetZCoord(fs->playerAvatar);
    const s32 left = px - (s32)HIDDEN_ITEM_REACH < 0 ? 0 : px - (s32)HIDDEN_ITEM_REACH;
    const s32 top = pz - (s32)HIDDEN_ITEM_REACH < 0 ? 0 : pz - (s32)HIDDEN_ITEM_REACH;
    for (u32 i = 0; i < n; i++) {
      const BgEvent &e = events[i];
      if (e.type != BG_EVENT_HIDDEN_ITEM || FieldSystem_FlagCheck(fs, HiddenItemScriptNoToFlagId(e.script))) continue;
      if (e.x < left || e.x > px + (s32)HIDDEN_ITEM_REACH || e.z < top || e.z > pz + (s32)HIDDEN_ITEM_REACH) continue;
      list[count++] = {(s16)(e.x - px), (s16)(e.z - pz), GetHiddenItemByte(e.script)};
    }
  }
  list[count] = {-1, -1, 0xFF};
  return list;
}

} // namespace QZ_NS
