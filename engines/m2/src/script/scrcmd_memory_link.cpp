// The memory link commands: scripts read the memories merged in from a
// saved game of the earlier editions, and hand that game's musical props
// over to the musical save.
#include "m2/field_script.h"
#include "m2/game_data.h"
#include "m2/memory_link.h"
#include "m2/musical_save.h"
#include "m2/save_control.h"
#include "m2/scrcmd.h"
#include "m2/script_env.h"
#include "m2/script_work.h"
#include "m2/strbuf.h"
#include "m2/vm.h"
#include "m2/wordset.h"

namespace QZ_NS {

namespace {

// Lets scripts query the memory link record in the save and take musical props from it. A command
// reads its operands from the script first, reaches the record or the musical save through the
// save control, and leaves its answer in a script variable or a word set slot. Saved data changes
// just in the props command, which writes to the musical save. No command here waits; they all
// return 0.
enum : u32 {
  NAME_CHARS = 8,
  NAME_BUFFER = 64,
  HEAP_TAIL = 0x8000,
  VALUE_MUSICAL_POINTS = 0,
  VALUE_PROPS = 11,
};

SaveControl *Save(FieldScriptEnv *env) { return GameData_GetSaveControl(FieldScriptEnv_GetGameData(env)); }

MemoryLinkRecord *Record(FieldScriptEnv *env) { return (MemoryLinkRecord *)SaveControl_GetMemoryLink(Save(env)); }

MusicalSave *Musical(FieldScriptEnv *env) { return getAddressOfMusicalDataInfo(Save(env)); }

}  // namespace

// An index operand and a result variable, answered from the record.
static u32 ReadIndexed(VM *vm, FieldScriptEnv *env, u32 (*answer)(const MemoryLinkRecord *, u32)) {
  // The index stands before the result variable in the script, so these two reads must keep this
  // order.
  const u16 index = ScriptReadAny(vm, env);
  u16 *result = ScriptReadVar(vm, env);
  *result = (u16)answer(Record(env), index);
  return 0;
}

u32 Scrcmd_DownloadData_MemoryLinkCheckFlag(VM *vm, FieldScriptEnv *env) {
  return ReadIndexed(vm, env, [](const MemoryLinkRecord *r, u32 n) -> u32 { return MemoryLinkSave_IsMemoryFlagSet(r, n) ? 1 : 0; });
}

u32 Scrcmd_DownloadData_MemoryLinkGetVar(VM *vm, FieldScriptEnv *env) {
  return ReadIndexed(vm, env, MemoryLinkSave_GetVar);
}

u32 Scrcmd_DownloadData_MemoryLinkIsPlayerLinked(VM *vm, FieldScriptEnv *env) {
  return ReadIndexed(vm, env, [](const MemoryLinkRecord *r, u32 n) -> u32 { return MemoryLinkSave_IsPlayerLinked(r, n) ? 1 : 0; });
}

u32 Scrcmd_DownloadData_WordSetMemoryLinkPlayerName(VM *vm, FieldScriptEnv *env) {
  const u16 player = ScriptReadAny(vm, env);
  const u16 slot = ScriptReadAny(vm, env);
  ScriptWork *work = FieldScriptEnv_GetScriptWork(env);
  QJL_WordSet *set = work ? ScriptWork_GetWordSet(work) : nullptr;
  MemoryLinkRecord *record = Record(env);
  const u16 *name = MemoryLinkSave_GetPlayerName(record, player);
  // Leaving before the buffer is created means there is nothing to free, and both operands have
  // already been read.
  if (!set || !name) return 0;
  // The 0x8000 bit is added to the script's heap id for this short-lived buffer, so heap 5 would
  // be passed as 0x8005.
  QJL_StrBuf *buf = QJL_StrBufCreate(NAME_BUFFER, (HeapID)(FieldScriptEnv_GetHeapID(env) | HEAP_TAIL));
  QJL_StrBufLoadFixedString(buf, name, NAME_CHARS);
  QJL_WordSetSetStrbuf(set, slot, buf, MemoryLinkSave_GetPlayerGender(record, player), TRUE);
  QJL_StrBufFree(buf);
  return 0;
}

u32 Scrcmd_DownloadData_MemoryLinkCheckMusical(VM *vm, FieldScriptEnv *env) {
  const u16 mode = ScriptReadAny(vm, env);
  u16 *result = ScriptReadVar(vm, env);
  MusicalSave *musical = Musical(env);
  // Mode 0 answers with the downloaded-props mark cut to 8 bits, mode 1 with a points comparison;
  // another mode leaves the result variable as it was.
  if (mode == 0) {
    *result = (u8)MusicalSave_GetDownloadedProps(musical);
  } else if (mode == 1) {
    // GetValue returns an integer wide enough for a pointer: a plain number here, but an address
    // for VALUE_PROPS below.
    const uintptr_t points = MemoryLinkSave_GetValue(Record(env), VALUE_MUSICAL_POINTS, nullptr);
    *result = MusicalSave_GetTotalPoints(musical) >= points ? 1 : 0;
  }
  return 0;
}

u32 Scrcmd_DownloadData_MemoryLinkAddMusicalProps(VM *vm, FieldScriptEnv *env) {
  u16 *result = ScriptReadVar(vm, env);
  *result = 0;
  MusicalSave *musical = Musical(env);
  const u8 *props = (const u8 *)MemoryLinkSave_GetValue(Record(env), VALUE_PROPS, nullptr);
  for (u32 p = 0; p < MUSICAL_PROPS; p++) {
    // Props are packed eight to a byte, lowest bit first: prop 10 is bit 2 of byte 1. Props
    // already owned are skipped, so the result becomes 1 just for a new one.
    if (!(props[p / 8] >> (p % 8) & 1) || MusicalSave_HasProp(musical, p)) continue;
    MusicalSave_AddProp(musical, p);
    *result = 1;
  }
  // Marked also when nothing was new: the earlier game's props were taken.
  MusicalSave_SetDownloadedProps(musical, 1);
  return 0;
}

}  // namespace QZ_NS
