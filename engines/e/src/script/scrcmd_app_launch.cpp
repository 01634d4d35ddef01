// The commands that hand the screen to a full application and collect its
// answer: the record is kept in attribute 20 and the script waits for the
// application; a second command reads the answer and frees the record.
#include "e/field_app_launchers.h"
#include "e/field_system.h"
#include "e/heap.h"
#include "e/photo_album.h"
#include "e/scrcmd.h"
#include "e/scrcmd_operands.h"
#include "e/script.h"
#include "e/services.h"
#include "e/system.h"

namespace QZ_NS {

namespace {
// SCRATCH_CARDS is also the distance from a card's item to its count in the prize record; PUZZLES
// is one more than the highest puzzle number passed on unchanged.
constexpr u32 APP_HEAP = HEAP_FIELD_TASKS, PUZZLES = 5, SCRATCH_CARDS = 3;
constexpr u8 SLOT_MULTI = 6, SLOT_CANCELLED = 7, NO_CHOICE = 255, OUTCOME_CONFIRMED = 1;
enum : u8 { ATHLETICS_MEDALS = 1, ATHLETICS_EVENTS = 2, ATHLETICS_THIRD = 3 };

// The result can be null, so its users test the address itself before looking at the pointer
// stored there.
void **AppSlot(ScriptContext *context) { return ScrAttr<void *>(context, SCRIPTENV_APP_DATA); }
// The wait passed in depends on who needs the record afterwards: the party menu and scratch card
// commands pass ScrNative_WaitApplication, because a later command still reads the record out of
// the attribute and frees it.
BOOL Launched(ScriptContext *context, void *record, ScrNativeFunc wait) {
  return ScrKeepAppAndWait(context, record, wait);
}
// The party menu's record a reading command takes: always freed and the
// attribute cleared; none asserts.
PartyMenuArgs *TakePartyMenu(ScriptContext *context) {
  void **slot = AppSlot(context);
  void *record = slot ? *slot : nullptr;
  // Emptied before the record is handed over, since the caller frees it; a pointer left here would
  // dangle, and a second read would free it twice.
  if (slot) *slot = nullptr;
  // A missing attribute and an empty one both end here; the caller gets null and leaves the
  // script's variables as they were.
  if (!record) QJX_AssertFail();
  return static_cast<PartyMenuArgs *>(record);
}
// Slot 7: first = 255; slot 6: each variable the chosen slot - 1, the last
// of them 0 when nothing was chosen there.
void ReadSelections(ScriptContext *context, u16 **vars, u32 count) {
  PartyMenuArgs *args = TakePartyMenu(context);
  if (!args) return;
  const u8 slot = PartyMenuArgs_GetSlot(args);
  // A cancelled menu writes the first variable only. The others keep their old values, so a script
  // has to test the first for 255 before using them.
  if (slot == SLOT_CANCELLED) ScrPut(vars[0], NO_CHOICE);
  else if (slot == SLOT_MULTI) {
    for (u32 i = 0; i < count; i++) {
      const u8 chosen = args->chosenSlots[i];
      // Stored slots count from 1 and the script's from 0: with two variables, chosen slots 4 and
      // 0 give 3 and 0. A 0 before the last variable wraps to 0xFFFFFFFF on its way to ScrPut
      // instead.
      ScrPut(vars[i], i == count - 1 && chosen == 0 ? 0 : (u32)(chosen - 1));
    }
  }
  Heap_Free(args);
}
struct FrontierRecordViewerArgs {
  SaveData *save;
  u16 a, b;
};
struct FrontierFacilityArgs {
  SaveData *save;
  u8 a, b, c;
};
// Value-initialises the record, so a field the caller doesn't set starts at zero. Gives null when
// the allocation fails, and the callers then return without launching.
template <class T> T *Cleared(u32 heapId) {
  auto *record = static_cast<T *>(Heap_Alloc(heapId, sizeof(T)));
  if (record) *record = {};
  return record;
}
} // namespace

BOOL ScrCmd_408(ScriptContext *context) {
  // Both operands are read before the allocation, so a failure still leaves the script positioned
  // after this command.
  const u16 a = ScrVarOperand(context), b = ScrVarOperand(context);
  auto *args = Cleared<FrontierRecordViewerArgs>(HEAP_FIELD);
  if (!args) return FALSE;
  args->save = context->fieldSystem->saveData, args->a = a, args->b = b;
  sub_0203F0A8(context->fieldSystem, args);
  return Launched(context, args, ScrNative_WaitApplication_DestroyTaskData);
}

BOOL ScrCmd_631(ScriptContext *context) {
  const u16 a = ScrVarOperand(context), b = ScrVarOperand(context), c = ScrVarOperand(context);
  auto *args = Cleared<FrontierFacilityArgs>(APP_HEAP);
  if (!args) return FALSE;
  // The operands are narrowed to bytes here, so 256 arrives as 0; values have to fit 0 to 255.
  args->save = context->fieldSystem->saveData, args->a = (u8)a, args->b = (u8)b, args->c = (u8)c;
  sub_0203FAB4(context->fieldSystem, args);
  return Launched(context, args, ScrNative_WaitApplication_DestroyTaskData);
}

BOOL ScrCmd_663(ScriptContext *context) {
  const u16 value = FieldSystem_VarGet(context->fieldSystem, ScriptReadHalfword(context));
  if (sub_0203A05C(context->fieldSystem->saveData)) sub_02056D00(context->taskManager, value);
  return TRUE;
}

BOOL ScrCmd_681(ScriptContext *context) {
  sub_020961D8(context->taskManager, ScrResultOperand(context));
  return TRUE;
}

BOOL ScrCmd_Dozaduvuro(ScriptContext *context) {
  const u8 a = ScriptReadByte(context), b = ScriptReadByte(context);
  const u16 c = ScrVarOperand(context);
  u16 *out[4];
  for (u16 *&o : out) o = ScrResultOperand(context);
  sub_02095DF4(context->fieldSystem, a, b, c, out[0], out[1], out[2], out[3]);
  return TRUE;
}

BOOL Script_WaitStepRecord(ScriptContext *context) {
  void **slot = AppSlot(context);
  // An empty attribute ends the wait at once, so a launch that gave null can't hold the script for
  // ever.
  if (!slot || !*slot) return TRUE;
  if (!sub_020970C0(*slot)) return FALSE;
  *slot = nullptr;
  return TRUE;
}

BOOL ScrCmd_629(ScriptContext *context) {
  void **slot = AppSlot(context);
  if (!slot) return FALSE;
  *slot = sub_0209707C(context->fieldSystem);
  SetupNativeScript(context, Script_WaitStepRecord);
  return TRUE;
}

BOOL ScrCmd_662(ScriptContext *context) {
  const u16 a = ScrVarOperand(context), b = ScrVarOperand(context);
  u16 *result = ScrResultOperand(context);
  if (!sub_0203A05C(context->fieldSystem->saveData)) {
    ScrPut(result, 0);
    return TRUE;
  }
  ScrPut(result, 1);
  // The operands are passed in reverse: a script giving 2 and then 5 calls with 5, 2. The result
  // is already 1 by now, whatever the launch returns.
  return Launched(context, sub_0203FC14(context->fieldSystem, b, a), ScrNative_WaitApplication);
}

BOOL ScrCmd_ShowCertificate(ScriptContext *context) {
  const u16 kind = ScrVarOperand(context);
  return Launched(context, Certificates_LaunchApp(context->fieldSystem, APP_HEAP, kind), ScrNative_WaitApplication_DestroyTaskData);
}

BOOL ScrCmd_450(ScriptContext *context) {
  return Launched(context, NythiavGlobe_LaunchApp(context->fieldSystem), ScrNative_WaitApplication);
}

BOOL ScrCmd_551(ScriptContext *context) {
  const u16 mode = ScrVarOperand(context);
  return Launched(context, PartyMenu_LaunchApp_Unk4(APP_HEAP, context->fieldSystem, mode), ScrNative_WaitApplication);
}

BOOL ScrCmd_552(ScriptContext *context) {
  u16 *slotVar = ScrResultOperand(context), *outcomeVar = ScrResultOperand(context);
  PartyMenuArgs *args = TakePartyMenu(context);
  if (!args) return FALSE;
  const u8 slot = PartyMenuArgs_GetSlot(args);
  ScrPut(slotVar, slot == SLOT_CANCELLED ? NO_CHOICE : slot);
  ScrPut(outcomeVar, PartyMenuArgs_GetResult(args) == OUTCOME_CONFIRMED ? 1 : 0);
  Heap_Free(args);
  return FALSE;
}

BOOL ScrCmd_566(ScriptContext *context) {
  return Launched(context, PartyMenu_LaunchApp_InGameTrade(APP_HEAP, context->fieldSystem), ScrNative_WaitApplication);
}

BOOL ScrCmd_CountSavedPhotos(ScriptContext *context) {
  ScrPut(ScrResultOperand(context), PhotoAlbum_GetNumSaved(Save_PhotoAlbum_Get(context->fieldSystem->saveData)));
  return FALSE;
}

BOOL ScrCmd_635(ScriptContext *context) {
  // A braced list is evaluated left to right, which keeps the variables in script order; function
  // arguments would not guarantee that.
  u16 *vars[2] = {ScrResultOperand(context), ScrResultOperand(context)};
  ReadSelections(context, vars, 2);
  return FALSE;
}

BOOL ScrCmd_639(ScriptContext *context) {
  u16 *vars[3] = {ScrResultOperand(context), ScrResultOperand(context), ScrResultOperand(context)};
  ReadSelections(context, vars, 3);
  return FALSE;
}

BOOL ScrCmd_645(ScriptContext *context) { return ScrCmd_639(context); }

BOOL ScrCmd_ScratchOffCard(ScriptContext *context) {
  // The record stays in the attribute for ScrCmd_GetScratchOffPrize until ScrCmd_ScratchOffCardEnd
  // frees it, so prizes have to be read before that.
  return Launched(context, ScratchOffCards_LaunchApp(context->fieldSystem, APP_HEAP), ScrNative_WaitApplication);
}

BOOL ScrCmd_ScratchOffCardEnd(ScriptContext *context) {
  void **slot = AppSlot(context);
  // The comma joins both actions under the one test: the record is freed and the attribute
  // emptied, so a second call finds nothing to free.
  if (slot && *slot) Heap_Free(*slot), *slot = nullptr;
  return TRUE;
}

BOOL ScrCmd_GetScratchOffPrize(ScriptContext *context) {
  const u16 card = ScrVarOperand(context);
  u16 *item = ScrResultOperand(context), *count = ScrResultOperand(context);
  void **slot = AppSlot(context);
  // Both variables are set to 0 on refusal, so the script doesn't act on values left from earlier.
  if (!slot || !*slot || card >= SCRATCH_CARDS) {
    ScrRefused(context, 651, "has no scratch card of that number: nothing won");
    ScrPut(item, 0), ScrPut(count, 0);
    return FALSE;
  }
  // Six halves, three items and then three counts: card 1 has its item at index 1 and its count at
  // index 4.
  const auto *prizes = static_cast<const s16 *>(*slot);
  ScrPut(item, (u16)prizes[card]);
  ScrPut(count, (u16)prizes[SCRATCH_CARDS + card]);
  return FALSE;
}

BOOL ScrCmd_712(ScriptContext *context) {
  FieldSystem *fs = context->fieldSystem;
  void *record;
  switch (ScriptReadByte(context)) {
  case ATHLETICS_MEDALS: record = DozaduvuroMedals_LaunchApp(fs); break;
  case ATHLETICS_EVENTS: record = DozaduvuroEventRecord_LaunchApp(fs); break;
  case ATHLETICS_THIRD: record = DozaduvuroUnk_LaunchApp(fs); break;
  default: record = DozaduvuroCourseRecord_LaunchApp(fs); break;
  }
  return Launched(context, record, ScrNative_WaitApplication_DestroyTaskData);
}

BOOL ScrCmd_FlipriPuzzle(ScriptContext *context) {
  u8 puzzle = ScriptReadByte(context);
  // Valid numbers are 0 to 4; 5 and above open puzzle 0.
  if (puzzle >= PUZZLES) puzzle = 0;
  return Launched(context, FlipriPuzzle_LaunchApp(context->fieldSystem, puzzle), ScrNative_WaitApplication_DestroyTaskData);
}

} // namespace QZ_NS
