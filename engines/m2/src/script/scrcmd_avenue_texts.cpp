// The avenue plug-in's text commands: resident texts picked into the
// script's words, a resident's profile told line by line, the fixed people's
// text numbers and the prices of the talking person's goods.
#include "m2/dide_dovuvi.h"
#include "m2/field_script.h"
#include "m2/fieldmap.h"
#include "m2/game_system.h"
#include "m2/msgdata.h"
#include "m2/resort.h"
#include "m2/resort_field.h"
#include "m2/scr_plugin.h"
#include "m2/scrcmd_avenue.h"
#include "m2/script_env.h"
#include "m2/script_work.h"
#include "m2/strbuf.h"
#include "m2/vm.h"
#include "m2/wordset.h"

namespace QZ_NS {

namespace {

// The F_ values are field numbers for joinAveTextHandler; the number fields and the string fields
// share that one numbering. HEAP_TAIL is or'ed onto a heap id for the buffers that are freed
// before the same function returns.
enum : u32 {
  HEAP_TAIL = 0x8000,
  NAME_CHARS = 8,
  TEXT_CHARS = 9,
  TEXT_FORM = 2,
  MSG_BUFFER = 64,
  F_MESSAGE_BASE = 0,
  F_NAME_FORM = 2,
  F_NAME = 4,
  F_COUNTRY = 8,
  F_REGION = 9,
  F_PLAY_HOURS = 10,
  F_PLAY_MINUTES = 11,
  F_JOB = 12,
  F_HOBBY = 13,
  F_VISITS = 17,
  F_DATE1 = 44,
  F_DATE2 = 45,
  F_NUMBER46 = 46,
  F_SPECIES = 47,
  F_COUNTER_FIRST = 48,
  COUNTERS = 8,
  F_ANSWER_FIRST = 64,
  F_TEXT1 = 88,
  F_TEXT2 = 89,
  COUNTER_MSG_FIRST = 280,
  NPC_TEXT_COLUMN = 7,
  NPC_NAME_OFFSET = 59,
  GOODS_PRICE = 8,
  GOODS_PRICE_ALT = 9,
  PERSON_ALT_PRICE = 2,
};

// A null buffer goes with the number fields; TextWord passes a buffer to the same function for the
// string fields.
u32 Get(DideDovuviPerson *p, u32 field) { return (u32)joinAveTextHandler(p, field, nullptr); }

// Keeps the low 16 bits of the value and ignores a null variable, so the commands can store
// without a test of their own.
void Store(u16 *var, u32 value) {
  if (var) *var = (u16)value;
}

BOOL IsPresent(const DideDovuviPerson *p) { return p && !DideDovuviPerson_IsEmpty(p); }

void Number(QJL_WordSet *words, u32 slot, u32 value, u32 digits, u32 padding = NUMBER_LEFT) {
  WordSetNumber(words, slot, (s32)value, digits, padding, TRUE);
}

// One string field of a resident, as a word with its grammatical form.
void TextWord(QJL_WordSet *words, u32 slot, DideDovuviPerson *p, u32 field, u32 chars, u32 form, HeapID heap) {
  // The buffer holds chars characters and lives just for this call: it is filled, handed to the
  // word set and freed.
  QJL_StrBuf *text = QJL_StrBufCreate(chars, (HeapID)(heap | HEAP_TAIL));
  joinAveTextHandler(p, field, text);
  QJL_WordSetSetStrbuf(words, slot, text, form, TRUE);
  QJL_StrBufFree(text);
}

// A line of the avenue's message file as a word; a missing file or line
// leaves the word empty.
void AvenueMessageWord(QJL_WordSet *words, u32 slot, u32 line, HeapID heap) {
  const HeapID tail = (HeapID)(heap | HEAP_TAIL);
  QJL_StrBuf *text = QJL_StrBufCreate(MSG_BUFFER, tail);
  if (QJL_MsgData *msg = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, (ARCID)AVENUE_MSG_ARC, AVENUE_MSG_FILE, tail)) {
    // The line number often comes from a table entry, so it is checked against the file's line
    // count before it is loaded.
    if (line < QJL_MsgDataGetLineCount(msg)) QJL_MsgDataLoadStrbuf(msg, line, text);
    QJL_MsgDataFree(msg);
  }
  QJL_WordSetSetStrbuf(words, slot, text, 0, TRUE);
  QJL_StrBufFree(text);
}

// Returns FALSE for a packed date of 0 and then leaves words 1 to 3 as they were; otherwise they
// become year, month and day. The year alone asks for zero padding.
BOOL DateWords(DideDovuviPerson *p, u32 field, QJL_WordSet *words) {
  const u32 packed = Get(p, field);
  if (packed == 0) return FALSE;
  u32 year, month, day;
  DideDovuvi_UnpackDate((u16)packed, &year, &month, &day);
  Number(words, 1, year, 2, NUMBER_ZEROS);
  Number(words, 2, month, 2);
  Number(words, 3, day, 2);
  return TRUE;
}

// One reading of a resident's eight counters. For the values 0, 3, 0, 5, 0, 0, 0, 0 the sum is 8
// and nonzero is 2.
struct Counters {
  u32 value[COUNTERS];
  u32 sum;
  u32 nonzero;
};

Counters ReadCounters(DideDovuviPerson *p) {
  Counters c{};
  for (u32 j = 0; j < COUNTERS; j++) {
    c.value[j] = Get(p, F_COUNTER_FIRST + j);
    c.sum += c.value[j];
    c.nonzero += c.value[j] != 0;
  }
  return c;
}

ScriptWork *Work(FieldScriptEnv *env) { return FieldScriptEnv_GetScriptWork(env); }
// Null when the script has no work, so a command must test the word set before it writes into it.
QJL_WordSet *Words(FieldScriptEnv *env) { return Work(env) ? ScriptWork_GetWordSet(Work(env)) : nullptr; }
Field *FieldOf(FieldScriptEnv *env) { return GSYS_GetField(FieldScriptEnv_GetGameSystem(env)); }
// The field's heap, or the script's off the field.
HeapID FieldHeap(FieldScriptEnv *env) {
  Field *field = FieldOf(env);
  return field ? Field_GetHeapID(field) : FieldScriptEnv_GetHeapID(env);
}
// Null off the field. Residents builds on this, so one null test on its result covers a missing
// field and a missing resort system.
ResortSys *Sys(FieldScriptEnv *env) { return FieldOf(env) ? ResortSys_Get(FieldOf(env)) : nullptr; }
DideDovuviOccupants *Residents(FieldScriptEnv *env) { return Sys(env) ? ResortSys_GetOccupants(Sys(env)) : nullptr; }

}  // namespace

// Picks the n-th resident, counted from 0 and from the highest index down, whose answer for this
// kind is not 0, and returns that answer. A return of 0 means there was no such resident. The
// words may be null when just the answer is wanted.
u32 ResortCmd_SetOccupantWords(DideDovuviOccupants *residents, u32 kind, u32 n, QJL_WordSet *words, HeapID heap) {
  // The kind is an offset into the answer fields: kind 3 reads field 67.
  auto matches = [&](u32 i) {
    DideDovuviPerson *p = DideDovuviOccupants_GetPerson(residents, i);
    return IsPresent(p) && Get(p, kind + F_ANSWER_FIRST) != 0;
  };
  u32 count = 0;
  // The index is tested before it is lowered, so the body sees DIDE_PERSONS - 1 down to 0 and the
  // unsigned value does not wrap inside it.
  for (u32 i = DIDE_PERSONS; i-- > 0;) count += matches(i);
  // This test guarantees that the next loop finds someone; the reads from found further down rely
  // on it.
  if (count == 0 || n >= count) return 0;
  // n is below the count, so one pass from 7 down reaches it.
  DideDovuviPerson *found = nullptr;
  // With matches at 6, 4 and 1 and n = 1, index 6 lowers n to 0 and index 4 is taken, which ends
  // the loop.
  for (u32 i = DIDE_PERSONS; i-- > 0 && !found;) {
    if (!matches(i)) continue;
    if (n == 0)
      found = DideDovuviOccupants_GetPerson(residents, i);
    else
      n--;
  }
  if (words) {
    // The name takes its grammatical form from the resident's own field; the two texts use the
    // fixed form TEXT_FORM.
    TextWord(words, 0, found, F_NAME, NAME_CHARS, Get(found, F_NAME_FORM), heap);
    TextWord(words, 1, found, F_TEXT1, TEXT_CHARS, TEXT_FORM, heap);
    TextWord(words, 2, found, F_TEXT2, TEXT_CHARS, TEXT_FORM, heap);
  }
  return Get(found, kind + F_ANSWER_FIRST);
}

// Sets *result and returns TRUE for a known selector. Selector 4 and those above 20 return FALSE
// and leave *result untouched, so the caller must test the return before it uses the value. Most
// answers are a pair of numbers: the first when the resident has the detail, the second when not.
BOOL ResortCmd_DescribeOccupant(DideDovuviPerson *p, u32 selector, QJL_WordSet *words, HeapID heap, u32 *result) {
  auto pick = [&](BOOL found, u32 yes, u32 no) {
    *result = found ? yes : no;
    return TRUE;
  };
  switch (selector) {
    // DateWords runs while the arguments are evaluated, so the words are already set when the
    // number is picked.
    case 0: return pick(DateWords(p, F_DATE1, words), 1724, 1725);
    case 1: return pick(DateWords(p, F_DATE2, words), 1726, 1727);
    case 2: {
      const u32 hours = Get(p, F_PLAY_HOURS), minutes = Get(p, F_PLAY_MINUTES);
      if (hours == 0 && minutes == 0) return pick(FALSE, 1728, 1729);
      Number(words, 1, hours, 3);
      Number(words, 2, minutes, 3);
      return pick(TRUE, 1728, 1729);
    }
    case 3: {
      const u32 v = Get(p, F_NUMBER46);
      if (v) Number(words, 1, v, 3);
      return pick(v != 0, 1730, 1731);
    }
    case 5: {
      const u32 species = Get(p, F_SPECIES);
      if (species) WordSet_LoadSpeciesName(words, 1, species);
      return pick(species != 0, 1732, 1733);
    }
    // Three outcomes: 1737 with neither country nor region, 1736 with a country alone, 1735 when a
    // region is set. Word 2 is written just in the last case.
    case 6: {
      const u32 country = Get(p, F_COUNTRY), region = Get(p, F_REGION);
      if (country == 0 && region == 0) return pick(FALSE, 0, 1737);
      loadCountryToStrbuf(words, 1, country);
      if (region == 0) return pick(TRUE, 1736, 1737);
      loadCountryAreaToStrbuf(words, 2, country, region);
      return pick(TRUE, 1735, 1737);
    }
    case 7: {
      const u32 job = Get(p, F_JOB);
      if (job) loadJobAnswerToStrbuf(words, 1, job);
      return pick(job != 0, 1738, 1739);
    }
    case 8: {
      const u32 hobby = Get(p, F_HOBBY);
      if (hobby) loadHobbyNameToStrbuf(words, 1, hobby);
      return pick(hobby != 0, 1740, 1741);
    }
    case 9: {
      const u32 visits = Get(p, F_VISITS);
      // A single visit counts only if at least one counter is above 0; from two visits on the
      // counters don't matter.
      const BOOL found = visits >= 2 || (visits == 1 && ReadCounters(p).nonzero != 0);
      if (found) Number(words, 1, visits, 3);
      return pick(found, 1742, 1743);
    }
    case 10: return pick(ReadCounters(p).sum != 0, 1, 0);
    // This answer tells how many of the selectors from 13 on find something: with 2, selectors 13
    // and 14 do and 15 gives 1747.
    case 11: *result = ReadCounters(p).nonzero; return TRUE;
    case 12:
      Number(words, 2, ReadCounters(p).sum, 1);
      *result = 1745;
      return TRUE;
    default: break;
  }
  // Selector 4 has no case above and ends here too.
  if (selector < 13 || selector > 20) return FALSE;
  const Counters c = ReadCounters(p);
  u32 k = selector - 13;
  for (u32 j = 0; j < COUNTERS; j++) {
    if (c.value[j] == 0) continue;
    if (k-- != 0) continue;
    AvenueMessageWord(words, 1, COUNTER_MSG_FIRST + j, heap);
    Number(words, 2, c.value[j], 1);
    return pick(TRUE, 1746, 1747);
  }
  return pick(FALSE, 1746, 1747);
}

// ---------------------------------------------------------------- commands

u32 Scrcmd_Resort_GetNPCValue(VM *vm, FieldScriptEnv *env) {
  // The operands are read before any return, in the script's order, so the script goes on at the
  // right place whichever branch is taken.
  const u32 actor = ScriptReadAny(vm, env);
  const u32 selector = ScriptReadAny(vm, env);
  u16 *result = ScriptReadVar(vm, env);
  const u32 d = actor - AVENUE_FIXED_PERSON_FIRST;
  // These two selectors ask about the script's parent actor and don't use the actor operand or the
  // text table, so they are answered before the table is looked up.
  if (selector <= 1) {
    FieldActor *parent = Work(env) ? (FieldActor *)ScriptWork_GetParentActor(Work(env)) : nullptr;
    const u32 uid = parent ? GetActorUID(parent) : 0;
    Store(result, selector == 0 ? uid : uid - AVENUE_FIXED_PERSON_FIRST);
    return SCRCMD_CONTINUE;
  }
  ResortNPC *npc = FieldOf(env) ? ResortCmd_GetNPC(FieldOf(env)) : nullptr;
  // Without the table, or past selector 33, the script's variable keeps its old value.
  if (npc == nullptr || selector > 33) return SCRCMD_CONTINUE;
  // Selectors map onto columns of the person's row: 2 and 3 to columns 5 and 6, 4 to 15 to columns
  // 7 to 18, 16 to 27 to the same columns with 59 added, 28 to 32 to columns 0 to 4. Selector 20
  // reads column 11 and adds 59. Selector 33 asks for the row itself.
  if (selector == 2)
    Store(result, ResortNPC_GetTextEntry(npc, d, 5));
  else if (selector == 3)
    Store(result, ResortNPC_GetTextEntry(npc, d, 6));
  else if (selector <= 15)
    Store(result, ResortNPC_GetTextEntry(npc, d, selector - 4 + NPC_TEXT_COLUMN));
  else if (selector <= 27)
    Store(result, ResortNPC_GetTextEntry(npc, d, selector - 16 + NPC_TEXT_COLUMN) + NPC_NAME_OFFSET);
  else if (selector <= 32)
    Store(result, ResortNPC_GetTextEntry(npc, d, selector - 28));
  else
    Store(result, ResortNPC_GetTextRow(npc, d));
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Resort_SetOccupantWords(VM *vm, FieldScriptEnv *env) {
  const u32 kind = ScriptReadAny(vm, env);
  const u32 n = ScriptReadAny(vm, env);
  u16 *result = ScriptReadVar(vm, env);
  // Cleared first, so the script reads 0 when there are no residents to search.
  Store(result, 0);
  if (DideDovuviOccupants *residents = Residents(env))
    Store(result, ResortCmd_SetOccupantWords(residents, kind, n, Words(env), FieldHeap(env)));
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Resort_SetNPCWord(VM *vm, FieldScriptEnv *env) {
  const u32 person = ScriptReadAny(vm, env);
  const u32 column = ScriptReadAny(vm, env);
  // The slot is read as a plain 16-bit number, unlike the two operands before it.
  const u32 slot = VM_Read16(vm);
  ResortNPC *npc = FieldOf(env) ? ResortCmd_GetNPC(FieldOf(env)) : nullptr;
  QJL_WordSet *words = Words(env);
  // The table entry is the message line: column 2 reads entry 9 and loads the line it names.
  if (npc && words)
    AvenueMessageWord(words, slot, ResortNPC_GetTextEntry(npc, person, column + NPC_TEXT_COLUMN),
                      FieldHeap(env));
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Resort_GetGoodsValue(VM *vm, FieldScriptEnv *env) {
  const u32 goods = ScriptReadAny(vm, env);
  const u32 kind = ScriptReadAny(vm, env);
  u16 *result = ScriptReadVar(vm, env);
  // Any kind but 0 leaves the variable as it was.
  if (kind != 0) return SCRCMD_CONTINUE;
  ResortSys *sys = Sys(env);
  // The people are asked for only when the resort system exists, which also proves that there is a
  // field to pass.
  ResortPeople *people = sys ? ResortCmd_GetPeople(FieldOf(env)) : nullptr;
  ResortPerson *person = people ? ResortSys_GetScriptPerson(env, people) : nullptr;
  if (person == nullptr) {
    // Nobody to sell anything.
    Store(result, 0);
    return SCRCMD_CONTINUE;
  }
  ResortShopData *shops = ResortSys_GetShopData(sys);
  // Each lookup runs only if the one before it gave a pointer.
  const u16 *shop = shops ? ResortShopData_GetPersonShop(shops, ResortPerson_GetDideDovuviPerson(person)) : nullptr;
  const u16 *row = shop ? ResortShopData_GetGoods(shops, shop, goods) : nullptr;
  // A nonzero parameter 2 of the person switches from price column 8 to column 9.
  const u32 column = ResortPerson_GetParam(person, PERSON_ALT_PRICE) ? GOODS_PRICE_ALT : GOODS_PRICE;
  Store(result, ResortShopData_GetGoodsParam(row, column));
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Resort_DescribeOccupant(VM *vm, FieldScriptEnv *env) {
  const u32 resident = ScriptReadAny(vm, env);
  const u32 selector = ScriptReadAny(vm, env);
  u16 *result = ScriptReadVar(vm, env);
  DideDovuviOccupants *residents = Residents(env);
  DideDovuviPerson *p = residents ? DideDovuviOccupants_GetPerson(residents, resident) : nullptr;
  QJL_WordSet *words = Words(env);
  // Left unset on purpose of the test below: it is read only after DescribeOccupant has returned
  // TRUE, and otherwise the script's variable is not touched.
  u32 value;
  if (p && words && ResortCmd_DescribeOccupant(p, selector, words, FieldHeap(env), &value))
    Store(result, value);
  return SCRCMD_CONTINUE;
}

} // namespace QZ_NS
