// Small questions scripts ask and single values they change: the clock, the
// edition, the weather, chance rolls, the marker variables, the save
// statistics window, the extra chunks, the card's stars, the bonus
// wallpaper passwords and the heap-size check kept for testing.
#include "base/machine_mem.h"

#include "e/extra_chunks.h"
#include "e/field_clock.h"
#include "e/field_save.h"
#include "e/field_system.h"
#include "e/heap.h"
#include "e/map_events.h"
#include "e/map_header.h"
#include "e/math_util.h"
#include "e/pc_storage.h"
#include "e/player_data.h"
#include "e/port.h"
#include "e/qjx_rtc.h"
#include "e/save_data.h"
#include "e/scrcmd.h"
#include "e/scrcmd_operands.h"
#include "e/script.h"
#include "e/script_support.h"
#include "e/skuram_password.h"
#include "e/sys_info.h"
#include "e/system.h"
#include "e/vars_flags.h"

namespace QZ_NS {

namespace {
// Mostly single-step commands: each reads its operands, asks the save data, the clock or the
// system state, and ends in Put, which writes the result and returns FALSE. Two pairs keep
// something between calls: the save statistics window lives in a script attribute from show to
// hide, and ScrCmd_682 keeps heap sizes in a static array from its recording call to its comparing
// call. The result operand sits first in some commands and last in others, so the order of the
// reads is part of each command's format.
constexpr u32 NO_MATCH = 255, BONUS_WALLPAPERS = 8;
constexpr u32 MARKERS_B = 4, MARKERS_A = 2;
constexpr u32 PICTURE_ANIMATING = 3;
constexpr u32 HEAP_CHECKS = 3;
constexpr u32 kCheckedHeaps[HEAP_CHECKS] = {HEAP_FIELD, 4, HEAP_FIELD_TASKS};
constexpr s64 PLAZA_COOLDOWN = 120;
enum : u16 { MAP_IS_HEALING_CENTER = 1, MAP_IS_LEAGUE_LOBBY = 2 };

// Filled by ScrCmd_682 with operand 0 and compared by a later call with another operand. It
// belongs to no script context, so the two calls may come from different scripts.
QZ_MACHBSS u32 sRecordedHeapFree[HEAP_CHECKS];

VarsFlags *Flags(ScriptContext *context) { return Save_VarsFlags_Get(context->fieldSystem->saveData); }
PlayerProfile *Profile(ScriptContext *context) { return Save_PlayerData_GetProfile(context->fieldSystem->saveData); }
// Takes the destination instead of the context, so that a command can read its result operand
// early and fill it in after further operands.
BOOL Put(u16 *result, u32 value) {
  ScrPut(result, value);
  return FALSE;
}
BOOL SetFlag(ScriptContext *context, u16 flag, bool set) {
  if (set) SetScriptFlag(Flags(context), flag);
  else ClearScriptFlag(Flags(context), flag);
  return FALSE;
}
// The four words of a password command, after its result variable.
struct Words {
  u16 w[4];
};
Words ReadWords(ScriptContext *context) {
  Words words;
  // The reference makes each read land in the array itself. The loop also fixes the order of the
  // four reads, which would be left to the compiler if they were written as arguments of one call.
  for (u16 &w : words.w) w = ScrVarOperand(context);
  return words;
}
// The save statistics window is left out while a new game runs over an
// existing save file: the figures shown would be the old game's.
bool NewGameOverSave(SaveData *save) { return Save_FileExists(save) && Save_IsNewGame(save); }
SaveStatsPrinter **SaveStatsSlot(ScriptContext *context) {
  return ScrAttr<SaveStatsPrinter *>(context, SCRIPTENV_SAVE_STATS);
}
} // namespace

BOOL ScrCmd_DebugWatch(ScriptContext *context) {
  (void)ScrVarOperand(context);
  return FALSE;
}

BOOL ScrCmd_GetWeekday(ScriptContext *context) {
  RTC_Date date;
  QJX_RTC_CopyDate(&date);
  return Put(ScrResultOperand(context), date.week);
}

BOOL ScrCmd_GetGameVersion(ScriptContext *context) { return Put(ScrResultOperand(context), gGameVersion); }

BOOL ScrCmd_SkuramPasswordCheck1(ScriptContext *context) {
  u16 *result = ScrResultOperand(context);
  const Words words = ReadWords(context);
  const s32 wallpaper = CheckSkuramPassword1(Profile(context), words.w[0], words.w[1], words.w[2], words.w[3], HEAP_FIELD_TASKS);
  // Accepts only 0 to 7, the indexes of the bonus wallpapers. A negative value means that the
  // words matched nothing, and both cases are written as 255 before the storage is touched.
  if (wallpaper < 0 || wallpaper >= (s32)BONUS_WALLPAPERS) return Put(result, NO_MATCH);
  auto *storage = static_cast<PCStorage *>(SaveArray_PCStorage_Get(context->fieldSystem->saveData));
  if (PCStorage_IsBonusWallpaperUnlocked(storage, (u32)wallpaper)) return Put(result, 0);
  PCStorage_UnlockBonusWallpaper(storage, (u32)wallpaper);
  // One is added because 0 already tells the script that the wallpaper was unlocked earlier:
  // wallpaper 3 gives 4, so new unlocks answer 1 to 8.
  return Put(result, (u32)wallpaper + 1);
}

BOOL ScrCmd_SkuramPasswordCheck2(ScriptContext *context) {
  u16 *result = ScrResultOperand(context);
  const Words words = ReadWords(context);
  const s32 prize = CheckSkuramPassword2(Profile(context), words.w[0], words.w[1], words.w[2], words.w[3], HEAP_FIELD_TASKS);
  // The prize is written without an offset, so 0 is a real prize here, unlike in the first
  // password command. Only a negative value becomes 255.
  return Put(result, prize < 0 ? NO_MATCH : (u32)prize);
}

BOOL ScrCmd_CountPCEmptySpace(ScriptContext *context) {
  auto *storage = static_cast<PCStorage *>(SaveArray_PCStorage_Get(context->fieldSystem->saveData));
  return Put(ScrResultOperand(context), PCStorage_CountEmptySpotsInAllBoxes(storage));
}

BOOL ScrCmd_520(ScriptContext *context) { return SetFlag(context, FLAG_UNK_975, true); }
BOOL ScrCmd_521(ScriptContext *context) { return SetFlag(context, FLAG_UNK_975, false); }
BOOL ScrCmd_814(ScriptContext *context) { return SetFlag(context, FLAG_UNK_99A, true); }

BOOL ScrCmd_522(ScriptContext *context) { return Put(ScrResultOperand(context), Field_GetHour(context->fieldSystem)); }

BOOL ScrCmd_528(ScriptContext *context) {
  ScrPut(ScrResultOperand(context), gSystem.olderCartridgeKind);
  return TRUE;
}

BOOL ScrCmd_530(ScriptContext *context) {
  const u16 index = ScrVarOperand(context);
  // Read before the index is checked, so that a refused index still consumes the whole command.
  const u8 set = ScriptReadByte(context);
  if (index >= MARKERS_B) {
    QJX_AssertFail();
    return FALSE;
  }
  if (set) VarsFlags_SetGoalReachedB(Flags(context), index);
  else VarsFlags_ClearGoalB(Flags(context), index);
  return FALSE;
}

BOOL ScrCmd_534(ScriptContext *context) {
  return Put(ScrResultOperand(context), GetScriptVar(Flags(context), VAR_UNK_4041));
}

BOOL ScrCmd_537(ScriptContext *context) {
  // The remainder runs from 0 to 97, so the variable gets 2 to 99 and is never 0 or 1. ScrCmd_534
  // reads back the same variable.
  SetScriptVar(Flags(context), VAR_UNK_4041, (u16)(LCRandom() % 98 + 2));
  return FALSE;
}

BOOL ScrCmd_539(ScriptContext *context) {
  // The variable must exceed 4: a value of 4 answers 0, and 5 answers 1.
  return Put(ScrResultOperand(context), GetScriptVar(Flags(context), VAR_UNK_4042) > 4 ? 1 : 0);
}

BOOL ScrCmd_543(ScriptContext *context) {
  RTC_Date today;
  QJX_RTC_CopyDate(&today);
  const SysInfo *info = Save_SysInfo_Get(context->fieldSystem->saveData);
  // The year plays no part. A birthday on 29 February therefore matches only in leap years.
  const bool birthday = today.month == Save_SysInfo_GetBirthMonth(info) && today.day == Save_SysInfo_GetBirthDay(info);
  return Put(ScrResultOperand(context), birthday ? 1 : 0);
}

BOOL ScrCmd_546(ScriptContext *context) {
  const u8 index = ScriptReadByte(context);
  u16 *result = ScrResultOperand(context);
  if (index >= MARKERS_A) QJX_AssertFail();
  return Put(result, VarsFlags_IsGoalReachedA(Flags(context), index) ? 1 : 0);
}

BOOL Script_WaitRecordStatusNot3(ScriptContext *context) {
  auto *record = ScrAttr<u8 *>(context, SCRIPTENV_WORK);
  // A missing attribute or record counts as finished, so the script cannot wait forever for
  // something that is not there. The record is read again on each call, which is how a change of
  // its first byte ends the wait.
  return !record || !*record || **record != PICTURE_ANIMATING;
}

BOOL ScrCmd_549(ScriptContext *context) {
  context->data[0] = ScriptReadHalfword(context);
  SetupNativeScript(context, Script_WaitRecordStatusNot3);
  return TRUE;
}

BOOL ScrCmd_553(ScriptContext *context) {
  u32 percent = ScriptReadByte(context);
  u16 *result = ScrResultOperand(context);
  if (percent > 100) percent = 100;
  // The roll runs from 0 to 100. With the value capped at 100 every roll passes, so 100 and 255
  // both always answer 1.
  return Put(result, LCRandom() % 101 <= percent ? 1 : 0);
}

BOOL ScrCmd_573(ScriptContext *context) {
  Save_SysInfo_SetMysteryGiftActive(Save_SysInfo_Get(context->fieldSystem->saveData), 1);
  return FALSE;
}

BOOL ScrCmd_GetTrcardStars(ScriptContext *context) {
  return Put(ScrResultOperand(context), sub_020691E8(context->fieldSystem));
}

BOOL ScrCmd_ShowSaveStats(ScriptContext *context) {
  SaveStatsPrinter **slot = SaveStatsSlot(context);
  // ScrCmd_HideSaveStats makes the same test, so a window left out here is not looked for there
  // either.
  if (NewGameOverSave(context->fieldSystem->saveData) || !slot) return FALSE;
  if (*slot) {
    // A second show without a hide would lose the first window.
    ScrRefused(context, 593, "shows the save statistics twice");
    return FALSE;
  }
  *slot = Field_SaveStatsPrinter_New(context->fieldSystem, 4, 3);
  // A printer that could not be made leaves the slot null: nothing is printed, the hide command
  // finds nothing to remove, and a later show may try again.
  if (*slot) Field_SaveStatsPrinter_Print(*slot);
  return FALSE;
}

BOOL ScrCmd_HideSaveStats(ScriptContext *context) {
  SaveStatsPrinter **slot = SaveStatsSlot(context);
  if (NewGameOverSave(context->fieldSystem->saveData) || !slot || !*slot) return FALSE;
  // The window comes off the screen while the printer still exists, and is deleted afterwards.
  // Emptying the slot then lets the next show create a new one.
  Field_SaveStatsPrinter_RemoveFromScreen(*slot);
  Field_SaveStatsPrinter_Delete(*slot);
  *slot = nullptr;
  return FALSE;
}

BOOL ScrCmd_SaveWipeExtraChunks(ScriptContext *context) {
  Save_WipeExtraChunks(context->fieldSystem->saveData);
  return FALSE;
}

BOOL ScrCmd_642(ScriptContext *context) {
  return Put(ScrResultOperand(context), Save_CheckExtraChunksExist(context->fieldSystem->saveData) ? 1 : 0);
}

BOOL ScrCmd_667(ScriptContext *context) {
  // Tests the buttons being held down, so one pressed earlier and not released still answers 1.
  // The mask is applied before the question mark, as & binds more tightly.
  return Put(ScrResultOperand(context), gSystem.held & (PAD_BUTTON_A | PAD_BUTTON_B) ? 1 : 0);
}

BOOL ScrCmd_682(ScriptContext *context) {
  // Operand 0 records the free sizes and any other value compares against them, so the recording
  // call has to come first.
  if (ScrVarOperand(context) == 0) {
    for (u32 i = 0; i < HEAP_CHECKS; i++) sRecordedHeapFree[i] = HeapExp_FndGetTotalFreeSize(kCheckedHeaps[i]);
    return FALSE;
  }
  // Heap 4 is recorded but not checked: the field map's own blocks come
  // and go there between the two calls.
  for (u32 i = 0; i < HEAP_CHECKS; i++)
    if (kCheckedHeaps[i] != 4 && HeapExp_FndGetTotalFreeSize(kCheckedHeaps[i]) != sRecordedHeapFree[i]) QJX_AssertFail();
  return FALSE;
}

BOOL ScrCmd_684(ScriptContext *context) {
  return Put(ScrResultOperand(context),
             LocalFieldData_GetWeatherType(Save_LocalFieldData_Get(context->fieldSystem->saveData)));
}

BOOL ScrCmd_691(ScriptContext *context) {
  // Signed 64-bit seconds, so a clock set back before the timestamp gives a negative difference
  // and answers 0. After 119 seconds the answer is still 0, and from 120 on it is 1.
  const s64 since = QJX_RTC_DateTimeToSec() - context->fieldSystem->plazaTimestamp;
  return Put(ScrResultOperand(context), since >= PLAZA_COOLDOWN ? 1 : 0);
}

BOOL ScrCmd_840(ScriptContext *context) {
  const u16 map = ScrVarOperand(context);
  u16 *result = ScrResultOperand(context);
  u32 kind = 0;
  // The tests run in order and the first match decides, so a map that passed both would be
  // reported as 1. A map that passes neither keeps 0.
  if (MapHeader_MapIsVoskelCenter(map)) kind = MAP_IS_HEALING_CENTER;
  else if (MapHeader_MapIsVoskelLeagueLobby(map)) kind = MAP_IS_LEAGUE_LOBBY;
  return Put(result, kind);
}

} // namespace QZ_NS
