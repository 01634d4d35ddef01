// A script run's shared state, script id resolution, the zone set-up lists
// and the sub-event marks.
#include "m2/script_work.h"

#include <cstdio>
#include <cstring>

#include "host/asset.h"
#include "base/machine_mem.h"
#include "m2/assert.h"
#include "m2/event_work.h"
#include "m2/respawn.h"
#include "m2/script_env.h"
#include "m2/services.h"
#include "m2/zone_data.h"

namespace QZ_NS {

// Holds what one script run shares among its commands, and turns variable ids and script ids into
// storage. A variable id selects event work, the run's local array or nothing by its range;
// numbers outside both ranges are read as literals. A script id is matched against the global
// table first and otherwise counted within the zone's own script file, and FieldScript_LoadEntry
// then finds the code through the file's offset table. Two scanners read the zone's set-up
// records, and a bit mask keeps the active sub-events, which creating a level 0 work clears.
enum : u32 {
  EVENT_WORK_FIRST = 0x4000,
  EVENT_WORK_LAST = 0x7FFF,
  LOCAL_WORK_LAST = 0xBFFF,
  SCRID_DEFAULT_FILE = 1230,
  SCRID_DEFAULT_MSG = 208,
  SCRID_ZONE_MSG_ARC = 3,
  SCRID_EXCLUDED = 2000,
  SCRID_LIMIT = 10914,
};

// FieldScript_ResolveSCRID stops at the first row whose firstId is not above the id, so the rows
// must run from the highest firstId down.
QZ_MACHDATA static GlobalScriptRow GLOBAL_SCRIPT_TABLE[GLOBAL_SCRIPT_ROWS];
QZ_ASSET(QZ_GAME_CODE, "script_work_GLOBAL_SCRIPT_TABLE", GLOBAL_SCRIPT_TABLE, "u16*5")

QZ_MACHBSS static u32 g_ActiveFieldScriptSubEvents;
// What local ids without storage name: reads 0, writes are lost.
QZ_MACHBSS static u16 sScratchLocal;

ScriptWork *ScriptWork_Create(HeapID heap, GameSystem *gameSystem, GameEvent *event, u16 scriptId, u32 level) {
  ScriptWork *w = (ScriptWork *)QJL_HeapAlloc(heap, sizeof(ScriptWork), TRUE);
  w->check = SCRIPT_WORK_CHECK;
  w->scriptId = scriptId;
  w->heapId = heap;
  w->gameSystem = gameSystem;
  w->event = event;
  w->level = level;
  w->reduced = FieldScript_IsVMFeatureSetReduced(level);
  // Reduced works get no text buffers, so the word set and string buffer getters can return null
  // and ScriptWork_Free tests before freeing.
  if (!w->reduced) {
    w->wordSet = QJL_WordSetSystemCreate(SCRIPT_WORDSET_SLOTS, SCRIPT_WORDSET_LENGTH, heap);
    w->mainBuf = QJL_StrBufCreate(SCRIPT_STRBUF_LENGTH, heap);
    w->altBuf = QJL_StrBufCreate(SCRIPT_STRBUF_LENGTH, heap);
  }
  w->subwork = InitScriptSubwork(w, heap);
  // Works of other levels leave the marks alone, so a set-up script run in between can't wipe
  // those of a level 0 run.
  if (level == 0) FieldScriptSubEvent_ResetAll();
  return w;
}

void ScriptWork_Free(ScriptWork *work) {
  if (work->wordSet) QJL_WordSetSystemFree(work->wordSet);
  if (work->mainBuf) QJL_StrBufFree(work->mainBuf);
  if (work->altBuf) QJL_StrBufFree(work->altBuf);
  if (work->subwork) FreeScriptSubwork(work->subwork);
  work->check = 0;
  QJL_HeapFree(work);
}

// Ids 0-0x3FFF and from 0xC000 on name nothing; save ids past the event
// work's storage and locals past 0x8063 name a scratch value.
u16 *ScriptWork_GetWkAddr(ScriptWork *work, GameData *gameData, u16 id) {
  if (id >= EVENT_WORK_FIRST && id <= EVENT_WORK_LAST)
    return gameData ? EventWork_GetWkPtr(GameData_GetEventWork(gameData), id) : nullptr;
  if (id >= SCRIPT_LOCAL_FIRST && id <= LOCAL_WORK_LAST) {
    if (work) return ScriptWork_GetLocalWork(work, id);
    sScratchLocal = 0;
    return &sScratchLocal;
  }
  return nullptr;
}

static GameData *DataOf(ScriptWork *work) {
  return work && work->gameSystem ? GSYS_GetGameData(work->gameSystem) : nullptr;
}

u16 ScriptWork_ResolveHybridValue(ScriptWork *work, u16 id) {
  // Numbers outside the two variable ranges are literals: 5 yields 5 and 0xC000 yields 0xC000,
  // while 0x4005 is looked up in the event work.
  if (id < EVENT_WORK_FIRST || id > LOCAL_WORK_LAST) return id;
  u16 *v = ScriptWork_GetWkAddr(work, DataOf(work), id);
  return v ? *v : 0;
}

BOOL ScriptWork_SetWkValue(ScriptWork *work, u16 id, u16 value) {
  u16 *v = ScriptWork_GetWkAddr(work, DataOf(work), id);
  // Literals have no address, so a write to id 5 is refused with FALSE.
  if (v == nullptr) return FALSE;
  *v = value;
  return TRUE;
}

u16 *ScriptWork_GetLocalWork(ScriptWork *work, u16 id) {
  if (id < SCRIPT_LOCAL_FIRST || id >= SCRIPT_LOCAL_FIRST + SCRIPT_LOCAL_COUNT) {
    sScratchLocal = 0;
    return &sScratchLocal;
  }
  return &work->local[id - SCRIPT_LOCAL_FIRST];
}

void ScriptWork_SetParams(ScriptWork *work, u16 p0, u16 p1, u16 p2, u16 p3) {
  work->local[0] = p0;
  work->local[1] = p1;
  work->local[2] = p2;
  work->local[3] = p3;
}

// The caller owns the copy. ScriptWork_RestoreVarCopy writes it back and frees it, so a copy can
// be restored once.
u16 *ScriptWork_CreateVarCopy(ScriptWork *work, HeapID heap) {
  u16 *copy = (u16 *)QJL_HeapAlloc(heap, SCRIPT_VARCOPY_COUNT * 2, FALSE);
  std::memcpy(copy, &work->local[SCRIPT_VARCOPY_FIRST - SCRIPT_LOCAL_FIRST], SCRIPT_VARCOPY_COUNT * 2);
  return copy;
}

void ScriptWork_RestoreVarCopy(ScriptWork *work, u16 *copy) {
  if (copy == nullptr) return;
  std::memcpy(&work->local[SCRIPT_VARCOPY_FIRST - SCRIPT_LOCAL_FIRST], copy, SCRIPT_VARCOPY_COUNT * 2);
  QJL_HeapFree(copy);
}

GameSystem *ScriptWork_GetGameSystem(ScriptWork *work) { return work->gameSystem; }
GameEvent *ScriptWork_GetEvent(ScriptWork *work) { return work->event; }

void ScriptWork_SetParentActor(ScriptWork *work, FieldActor *actor) {
  work->parentActor = actor;
  // Scripts see the actor by its id in a local variable. A null actor leaves the old id there.
  if (actor) work->local[SCRIPT_PARENT_ACTOR_WK - SCRIPT_LOCAL_FIRST] = GetActorUID(actor);
}
FieldActor *ScriptWork_GetParentActor(ScriptWork *work) { return work->parentActor; }

void UpdateScriptFieldWk(ScriptWork *work) {
  // Both pointers are refreshed together: without a field, msgBgSys is null too.
  work->msgBgSys = nullptr;
  work->field = work->gameSystem ? GSYS_GetField(work->gameSystem) : nullptr;
  if (work->field) work->msgBgSys = Field_GetMsgBGSys(work->field);
}

Field *ScriptWork_GetFieldWork(ScriptWork *work) {
  UpdateScriptFieldWk(work);
  return work->field;
}

static_assert((u32)SCRIPT_TRAINER_STATE_BYTES == (u32)TRAINER_SLOT_BYTES, "a trainer slot as the trainer commands fill it");
static_assert(offsetof(ScriptWork, trainerState) % alignof(void *) == 0 &&
                  SCRIPT_TRAINER_STATE_BYTES % alignof(void *) == 0 && TRAINER_SIGHTING_BYTES % alignof(void *) == 0,
              "every trainer slot and its eye data's pointer aligned for pointers");

u8 *ScriptWork_GetTrainerState(void *work, u32 slot) {
  ScriptWork *w = (ScriptWork *)work;
  return w && slot < SCRIPT_TRAINER_STATES ? w->trainerState[slot] : nullptr;
}
ScriptSubwork *ScriptWork_GetSubwork(ScriptWork *work) { return work->subwork; }
QJL_WordSet *ScriptWork_GetWordSet(ScriptWork *work) { return work->wordSet; }
QJL_StrBuf *ScriptWork_GetMainStrBuf(ScriptWork *work) { return work->mainBuf; }
QJL_StrBuf *ScriptWork_GetAltStrBuf(ScriptWork *work) { return work->altBuf; }
void ScriptWork_SetSignFont(ScriptWork *work, void *font) { work->signFont = font; }
void *ScriptWork_GetSignFont(ScriptWork *work) { return work->signFont; }
u8 *ScriptWork_GetSEBitMask(ScriptWork *work) { return &work->seBits; }
u16 ScriptWork_GetSCRID(ScriptWork *work) { return work->scriptId; }
void **ScriptWork_GetUserHeapPtr(ScriptWork *work) { return &work->userHeap; }
void *ScriptWork_GetUserHeap(ScriptWork *work) { return work->userHeap; }
void ScriptWork_FreeUserHeap(ScriptWork *work) {
  if (work->userHeap) QJL_HeapFree(work->userHeap);
  // Nulled so that a second call does nothing.
  work->userHeap = nullptr;
}
void ScriptWork_SetActorAnmProc(ScriptWork *work, void *proc) { work->actorAnmProc = proc; }
void *ScriptWork_GetActorAnmProc(ScriptWork *work) { return work->actorAnmProc; }
void ScriptWork_SetStadiumTrainers(ScriptWork *work, void *trainers) { work->stadiumTrainers = trainers; }
void *ScriptWork_GetStadiumTrainers(ScriptWork *work) { return work->stadiumTrainers; }

BOOL FieldScript_IsVMFeatureSetReduced(u32 level) { return level != 0; }

void FieldScript_ResetMapLocalEvents(GameData *gameData) {
  EventWork *ev = GameData_GetEventWork(gameData);
  EventWork_FlagResetRange(ev, 0, 99);
  EventWork_WorkResetRange(ev, EVENT_WORK_FIRST, 0x401F);
}

BOOL FieldScript_CheckSCRID(u32 id) { return id != SCRID_EXCLUDED && id < SCRID_LIMIT; }

ScriptFileRef FieldScript_ResolveSCRID(u32 zone, u32 id) {
  for (const GlobalScriptRow &r : GLOBAL_SCRIPT_TABLE) {
    if (r.firstId > id) continue;
    // With a row from 9600 to 9700, id 9605 gives index 5, while id 9701 trips the assert, as no
    // later row is tried.
    if (id > r.lastId) QJL_DebugAssertFail(__FILE_NAME__, __LINE__, "");
    return {id - r.firstId, r.scriptFile, r.msgArc, r.msgFile};
  }
  // Zone scripts count from 1: id 1 is entry 0 of the zone's file. Id 0 falls through to the
  // default file.
  if (id >= 1) return {id - 1, ZoneData_GetScriptDatID(zone), SCRID_ZONE_MSG_ARC, ZoneData_GetTextDatID(zone)};
  return {0, SCRID_DEFAULT_FILE, SCRID_ZONE_MSG_ARC, SCRID_DEFAULT_MSG};
}

static u32 Get32(const u8 *p);

BOOL FieldScript_LoadEntry(VM *vm, void *data, u32 size, u32 index, u32 scriptId) {
  // The machine takes the data before the checks, so FieldScript_FreeVM frees it even when the
  // entry is refused.
  vm->scriptData = data;
  vm->scriptSize = size;
  const u8 *file = (const u8 *)data;
  u64 at = (u64)index * 4;
  if (data != nullptr && at + 4 <= size) {
    // Offsets count from the end of their own 4-byte cell: index 2 sits at 8, and an offset of 32
    // leads to 8 + 4 + 32 = 44. The u64 sums can't wrap, so the bounds tests hold for large values
    // too.
    u64 target = at + 4 + Get32(file + at);
    if (target < size) {
      VM_LoadScript(vm, file + target);
      return TRUE;
    }
  }
  std::fprintf(stderr, "qzport: script %u: entry %u lies outside its file (%u bytes); not run\n", scriptId, index, size);
  VM_Halt(vm);
  return FALSE;
}

static u16 Get16(const u8 *p) { return (u16)(p[0] | p[1] << 8); }
static u32 Get32(const u8 *p) { return (u32)p[0] | (u32)p[1] << 8 | (u32)p[2] << 16 | (u32)p[3] << 24; }

enum : u32 { ZONE_INIT_RECORD = 6, SCENE_CHANGE_ROW = 6 };

// Records are read only while whole inside the list's data; one running
// past it ends the scan.
u16 FieldScript_GetInitSCRID(const u8 **at, const u8 *end, u16 kind) {
  const u8 *p = *at;
  while (p != nullptr && end - p >= (ptrdiff_t)ZONE_INIT_RECORD) {
    u16 k = Get16(p);
    if (k == ZONE_INIT_SCR_END) break;
    p += ZONE_INIT_RECORD;
    if (k == kind) {
      *at = p;
      // p already stands behind the 6-byte record, so p - 4 is its offset 2, where the script id
      // follows the kind.
      return Get16(p - 4);
    }
  }
  *at = end;
  return SCRIPT_ID_NONE;
}

// Finds the first record of the kind and walks its rows of variable id, value and script id. The
// first row whose variable holds the value wins; a zero variable id ends the rows. Later records
// of the same kind aren't looked at.
u16 FieldScript_GetSceneChangeSCRID(GameData *gameData, const u8 *list, const u8 *end, u16 kind) {
  const u8 *p = list;
  while (p != nullptr && end - p >= (ptrdiff_t)ZONE_INIT_RECORD) {
    u16 k = Get16(p);
    if (k == ZONE_INIT_SCR_END) return SCRIPT_ID_NONE;
    if (k != kind) {
      p += ZONE_INIT_RECORD;
      continue;
    }
    u32 offset = Get32(p + 2);
    if (offset == 0) return SCRIPT_ID_NONE;
    p += ZONE_INIT_RECORD;
    // The offset counts from the end of the record. It is compared as a distance before it is
    // added, so no pointer past the data is formed.
    if ((u64)offset > (u64)(end - p)) return SCRIPT_ID_NONE;
    for (const u8 *row = p + offset; end - row >= (ptrdiff_t)SCENE_CHANGE_ROW; row += SCENE_CHANGE_ROW) {
      u16 wk = Get16(row);
      if (wk == 0) return SCRIPT_ID_NONE;
      // Without a work, a local id reads as the zeroed scratch value, so it matches a row that
      // asks for 0.
      u16 *v = ScriptWork_GetWkAddr(nullptr, gameData, wk);
      if (v != nullptr && *v == Get16(row + 2)) return Get16(row + 4);
    }
    return SCRIPT_ID_NONE;
  }
  return SCRIPT_ID_NONE;
}

void FieldScriptSubEvent_Register(u32 kind) {
  // Kinds from SCRIPT_SUB_EVENT_KINDS on are ignored here and in Unregister, and read as not
  // registered.
  if (kind < SCRIPT_SUB_EVENT_KINDS) g_ActiveFieldScriptSubEvents |= 1u << kind;
}
void FieldScriptSubEvent_Unregister(u32 kind) {
  if (kind < SCRIPT_SUB_EVENT_KINDS) g_ActiveFieldScriptSubEvents &= ~(1u << kind);
}
BOOL FieldScriptSubEvent_IsRegistered(u32 kind) {
  return kind < SCRIPT_SUB_EVENT_KINDS && (g_ActiveFieldScriptSubEvents >> kind & 1) != 0;
}
void FieldScriptSubEvent_ResetAll(void) { g_ActiveFieldScriptSubEvents = 0; }

} // namespace QZ_NS
