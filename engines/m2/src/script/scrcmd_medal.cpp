// The medal commands: counts by status, hints, giving, discovering and
// acknowledging medals, their field effects, the category furthest along
// and the person who hands medals out.
#include "m2/scrcmd_medal.h"

#include <cstdio>
#include <cstring>

#include "host/asset.h"
#include "base/machine_mem.h"
#include "fx/fx.h"
#include "m2/arc.h"
#include "m2/assert.h"
#include "m2/event_data.h"
#include "m2/field_actor.h"
#include "m2/field_script.h"
#include "m2/fieldmap.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/medal_box.h"
#include "m2/rtc_cache.h"
#include "m2/scrcmd.h"
#include "m2/script_env.h"
#include "m2/services.h"
#include "m2/vm.h"

namespace QZ_NS {

// Indexed by a record's kind byte; the value is the category that GetMostCompleteMedalCategory
// counts the medal under.
QZ_MACHDATA u32 sMedalKindCategories[MEDAL_KINDS];
QZ_ASSET(QZ_GAME_CODE, "scrcmd_medal_sMedalKindCategories", sMedalKindCategories, "u32")
QZ_MACHDATA u32 sMedalCategoryOrder[MEDAL_COMPARED_CATEGORIES];
// The order in which categories are compared. It matters for ties, which go to the earlier one.
QZ_ASSET(QZ_GAME_CODE, "scrcmd_medal_sMedalCategoryOrder", sMedalCategoryOrder, "u32")

namespace {

// RECORD_KIND and RECORD_HINT are byte offsets inside one record. The COUNT_ values are the
// selectors of Scrcmd_Medal_MedalGetCount that do not simply count one status.
enum : u32 {
  RECORD_KIND = 9,
  RECORD_HINT = 10,
  HINT_FROM_START = 1,
  FIELD_EFFECT_BASE = 78,
  CATEGORY_SLOTS = 32,
  COUNT_NEXT_RANK = 4,
  COUNT_HINTABLE = 5,
  COUNT_MISSING = 6,
  COUNT_RANK = 7,
  NO_PERSON = 0xFFFF,
};
constexpr u32 kFileSize = (u32)MEDAL_COUNT * (u32)MEDAL_RECORD_SIZE;

// All 255 records on the heap, taken from the archive's members one after
// another from member 0 (one member a medal, or one block); what the
// archive lacks reads zeros, with one line.
u8 *ReadRecords(HeapID heap) {
  // The caller owns the returned block and has to free it with QJL_HeapFree.
  u8 *records = (u8 *)QJL_HeapAlloc(heap, kFileSize, TRUE);
  std::memset(records, 0, kFileSize);
  const u32 members = QJL_ArcSysGetDataMax(MEDAL_DATA_ARC);
  u32 filled = 0;
  for (u32 m = 0; m < members && filled < kFileSize; m++) {
    u32 n = QJL_ArcSysGetDataLength(MEDAL_DATA_ARC, m);
    // Cuts the last member to the room left, so that the read cannot run past the block: with 10
    // bytes left, a member of 16 gives 10.
    if (n > kFileSize - filled) n = kFileSize - filled;
    if (n) QJL_ArcSysReadRange(records + filled, MEDAL_DATA_ARC, m, 0, n);
    // Serves both as the next write position and as the total for the check below.
    filled += n;
  }
  if (filled < kFileSize)
    std::fprintf(stderr, "qzport: the medal data holds %u bytes of %u; the rest read as none\n", (unsigned)filled,
                 (unsigned)kFileSize);
  return records;
}

MedalBox *Box(FieldScriptEnv *env) {
  return SaveControl_GetMedalBox(GameData_GetSaveControl(FieldScriptEnv_GetGameData(env)));
}

HeapID Heap(FieldScriptEnv *env) { return FieldScriptEnv_GetHeapID(env); }

u32 CountStatus(MedalBox *box, u32 status) {
  u32 n = 0;
  // The comparison adds 1 for a match and 0 otherwise.
  for (u32 m = 0; m < MEDAL_COUNT; m++) n += MedalBox_GetMedalStatus(box, m) == status;
  return n;
}

}  // namespace

// Counts the medals that have a hint value other than 0 and are still unknown. The records are
// loaded for this call only and freed before it returns.
u32 GetHintableMedalCount(MedalBox *box, HeapID heap) {
  u8 *records = ReadRecords(heap);
  u32 n = 0;
  for (u32 m = 0; m < MEDAL_COUNT; m++)
    n += records[m * MEDAL_RECORD_SIZE + RECORD_HINT] != 0 && MedalBox_GetMedalStatus(box, m) == MEDAL_UNKNOWN;
  QJL_HeapFree(records);
  return n;
}

void DiscoverInitialMedals(MedalBox *box, HeapID heap) {
  QJL_ASSERT(box != nullptr);
  // Covers a null box where the assertion does not stop the program.
  if (!box) return;
  u8 *records = ReadRecords(heap);
  RTC_Date date;
  // The date is fetched once, so all medals found in this pass carry the same one.
  RTC_GetCachedDate(&date);
  for (u32 m = 0; m < MEDAL_COUNT; m++) {
    // Medals already known are skipped and keep the date they have.
    if (MedalBox_GetMedalStatus(box, m) != MEDAL_UNKNOWN) continue;
    // Only a hint value of exactly 1 qualifies here, while GetHintableMedalCount accepts any value
    // but 0.
    if (records[m * MEDAL_RECORD_SIZE + RECORD_HINT] != HINT_FROM_START) continue;
    MedalBox_DiscoverMedal(box, m);
    MedalBox_DiscoverInitialMedal(box, m, date.year, date.month, date.day);
  }
  QJL_HeapFree(records);
}

// Adds up total and received medals for each category, then compares received divided by total in
// fixed point. The result is a category number, not a place in the comparison order.
u32 GetMostCompleteMedalCategory(MedalBox *box, HeapID heap) {
  u8 *records = ReadRecords(heap);
  FX_fx32 total[CATEGORY_SLOTS] = {}, obtained[CATEGORY_SLOTS] = {};
  for (u32 m = 0; m < MEDAL_COUNT; m++) {
    const u8 kind = records[m * MEDAL_RECORD_SIZE + RECORD_KIND];
    // A kind or category past the tables counts nowhere.
    const u32 c = kind < MEDAL_KINDS ? sMedalKindCategories[kind] : CATEGORY_SLOTS;
    if (c >= CATEGORY_SLOTS) continue;
    // Counts in steps of 1.0 with 12 fraction bits, as FX_Div takes them. All 255 medals in one
    // category make 0xFF000, far from overflow.
    total[c] += (1 << 12);
    if (MedalBox_GetMedalStatus(box, m) == MEDAL_RECEIVED) obtained[c] += (1 << 12);
  }
  QJL_HeapFree(records);
  // With no medal received in any compared category, no ratio beats 0 and the answer stays
  // category 0.
  u32 best = 0;
  FX_fx32 bestRatio = 0;
  for (u32 i = 0; i < MEDAL_COMPARED_CATEGORIES; i++) {
    const u32 c = sMedalCategoryOrder[i];
    // The order table's values index the two arrays, so one past their 32 slots is skipped.
    if (c >= CATEGORY_SLOTS) continue;
    // An empty category divides by zero as the handheld's divider does.
    const FX_fx32 ratio = FX_Div(obtained[c], total[c]);
    // Only a strictly higher ratio wins. 3 of 12 and 5 of 20 both give 0x400, so whichever
    // category comes first in the order is kept.
    if (ratio > bestRatio) {
      bestRatio = ratio;
      best = c;
    }
  }
  return best;
}

u32 Scrcmd_Medal_MedalGetCount(VM *vm, FieldScriptEnv *env) {
  const u8 kind = VM_Read8(vm);
  u16 *var = ScriptReadVar(vm, env);
  MedalBox *box = Box(env);
  u32 value;
  switch (kind) {
  // Selectors 0 to 3 stand for statuses 1 to 4.
  case 0: case 1: case 2: case 3: value = CountStatus(box, kind + 1u); break;
  case COUNT_NEXT_RANK: value = MedalBox_GetNextRankRequirement(box) + 1; break;
  case COUNT_HINTABLE: value = GetHintableMedalCount(box, Heap(env)); break;
  // Every medal not yet received counts as missing, whatever its status: 40 received out of 255
  // leaves 215.
  case COUNT_MISSING: value = MEDAL_COUNT - CountStatus(box, MEDAL_RECEIVED); break;
  case COUNT_RANK: value = MedalBox_GetRank(box) & 0xFF; break;
  // An unknown selector leaves the variable as it was. Both operands are already read, so the
  // script stays in step.
  default: return SCRCMD_CONTINUE;
  }
  if (var) *var = (u16)value;
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Medal_MedalAcknowledge(VM *vm, FieldScriptEnv *env) {
  const u16 medal = ScriptReadAny(vm, env);
  const u16 mode = ScriptReadAny(vm, env);
  MedalBox *box = Box(env);
  RTC_Date date;
  RTC_GetCachedDate(&date);
  // A mode other than 0 acknowledges the medal; mode 0 makes the dated call that
  // DiscoverInitialMedals also uses.
  if (mode) {
    MedalBox_AcknowledgeMedal(box, medal, date.year, date.month, date.day);
    // Counted after the acknowledgement, so that a change of status it makes is included.
    GameBeaconSys_SetMedalCount(CountStatus(box, MEDAL_RECEIVED));
  } else {
    MedalBox_DiscoverInitialMedal(box, medal, date.year, date.month, date.day);
  }
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Medal_MedalGetSpinTradeActor(VM *vm, FieldScriptEnv *env) {
  // Fills two variables from two separate searches: the first says whether an actor with the
  // script is on the field, the second gets the person's id from the zone's list. An id can
  // therefore be given while the first variable is 0.
  u16 *present = ScriptReadVar(vm, env);
  u16 *id = ScriptReadVar(vm, env);
  GameSystem *system = FieldScriptEnv_GetGameSystem(env);
  FldActSys *actors = Field_GetActorSystem(GSYS_GetField(system));
  BOOL found = FALSE;
  // NextActor keeps its place in actor and index, so they start empty and are left alone between
  // calls.
  FieldActor *actor = nullptr;
  u32 index = 0;
  while (actors && !found && NextActor(actors, &actor, &index)) found = FldAct_GetSCRID(actor) == MEDAL_MAN_SCRIPT;
  // Stays 0xFFFF when there is no event data, no list or no person with the script.
  u16 person = NO_PERSON;
  EventData *ed = GameData_GetEventData(FieldScriptEnv_GetGameData(env));
  PersonEntity *people = ed ? GetZoneNPCs(ed) : nullptr;
  const u32 count = people ? GetZoneNPCsCount(ed) : 0;
  for (u32 i = 0; i < count; i++)
    if (people[i].script == MEDAL_MAN_SCRIPT) {
      // The first person in the list with the script is taken.
      person = people[i].id;
      break;
    }
  if (present) *present = found ? 1 : 0;
  if (id) *id = person;
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Medal_MedalGive(VM *vm, FieldScriptEnv *env) {
  MedalBox_GiveMedal(Box(env), ScriptReadAny(vm, env));  // only below status 3
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Medal_MedalGetFieldEffectID(VM *vm, FieldScriptEnv *env) {
  const u16 medal = ScriptReadAny(vm, env);
  u16 *var = ScriptReadVar(vm, env);
  u8 *records = ReadRecords(Heap(env));
  // A medal number past the table counts as kind 0 and so gives effect 78; kind 3 gives 81. The
  // byte is copied out because the records are freed on the next line.
  const u8 kind = medal < MEDAL_COUNT ? records[medal * MEDAL_RECORD_SIZE + RECORD_KIND] : 0;
  QJL_HeapFree(records);
  if (var) *var = (u16)(FIELD_EFFECT_BASE + kind);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Medal_MedalDiscover(VM *vm, FieldScriptEnv *env) {
  MedalBox_DiscoverMedal(Box(env), ScriptReadAny(vm, env));  // only an undiscovered one
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Medal_MedalIsObtained(VM *vm, FieldScriptEnv *env) {
  // Here the variable comes before the medal, the reverse of Scrcmd_Medal_MedalGetFieldEffectID.
  // The reads must follow each command's own operand order.
  u16 *var = ScriptReadVar(vm, env);
  const u16 medal = ScriptReadAny(vm, env);
  if (var) *var = MedalBox_GetMedalStatus(Box(env), medal) == MEDAL_RECEIVED ? 1 : 0;
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Medal_MedalGetMostCompleteCategory(VM *vm, FieldScriptEnv *env) {
  u16 *var = ScriptReadVar(vm, env);
  // Without a variable to write to, the records are not loaded at all.
  if (var) *var = (u16)GetMostCompleteMedalCategory(Box(env), Heap(env));
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Medal_MedalDiscoverInitial(VM *, FieldScriptEnv *env) {
  // The heap is only for the temporary copy of the records; the results go into the medal box.
  DiscoverInitialMedals(Box(env), Heap(env));
  return SCRCMD_CONTINUE;
}

}  // namespace QZ_NS
