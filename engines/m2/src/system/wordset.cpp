// Word sets: slots filled from message files and names, expanded into a
// message's placeholders; numbers formatted with the ROM's digit rows.
#include "m2/wordset.h"

#include "host/asset.h"
#include "base/machine_mem.h"

#include "m2/msgdata.h"
#include "m2/vsk.h"

namespace QZ_NS {

enum : u32 {
  TEN_EXPONENTS = 11,
  QUESTIONS = 30,
  ANSWERS = 17,
  MSG_MOVES = 403, MSG_ITEMS = 64, MSG_ITEM_TEXT = 481, MSG_ITEMS_PLURAL = 482, MSG_ABILITIES = 374,
  MSG_NATURES = 27, MSG_TYPES = 398, MSG_STATS = 372, MSG_TRAINER_TYPES = 383, MSG_TRAINER_ARTICLE = 485,
  MSG_TRAINER_NAMES = 382, MSG_POCKETS = 65, MSG_PLACES = 109, MSG_SPECIES_TEXT = 483, MSG_PASS_POWERS = 263,
  MSG_COUNTRIES = 438, MSG_HOBBIES = 49, MSG_QUESTIONNAIRE = 0, MSG_JOBS = 66, MSG_MEDALS = 83,
  MSG_MEDAL_RANKS = 84, MSG_EMPTY = 79, MSG_ZURIDOVU = 354, MSG_MONTHS = 480,
  VSK_PARAM_SPECIES = 5, VSK_PARAM_NICKNAME_STRBUF = 115,
  INSTITUTE_ARCHIVE = 3, INSTITUTE_FILE = 661,
};

// Entries 0 to 9 are the digits, and entry 10 stands in for a digit that does not fit.
QZ_MACHDATA static u16 mono_0_9_Q[16];
QZ_MACHDATA static u16 ascii_0_9_Q[16];
QZ_MACHDATA static u32 tenExponents[TEN_EXPONENTS];
QZ_MACHDATA static u8 sAnswerMsgIdCounts[QUESTIONS];
// One row per question; sAnswerMsgIdCounts holds the counts separately.
QZ_MACHDATA static u8 sAnswerMsgIds[QUESTIONS][ANSWERS];
QZ_ASSET(QZ_GAME_CODE, "wordset_mono_0_9_Q", mono_0_9_Q, "u16")
QZ_ASSET(QZ_GAME_CODE, "wordset_ascii_0_9_Q", ascii_0_9_Q, "u16")
QZ_ASSET(QZ_GAME_CODE, "wordset_tenExponents", tenExponents, "u32")
QZ_ASSET(QZ_GAME_CODE, "wordset_sAnswerMsgIdCounts", sAnswerMsgIdCounts, "u8")
QZ_ASSET(QZ_GAME_CODE, "wordset_sAnswerMsgIds", sAnswerMsgIds, "u8")

QJL_WordSet *QJL_WordSetSystemCreate(u32 slotCount, u32 strLength, HeapID heap) {
  QJL_WordSet *set = (QJL_WordSet *)QJL_HeapAlloc(heap, sizeof(QJL_WordSet), TRUE);
  set->slotCount = slotCount;
  set->heapId = heap;
  // A set without slots still gets a small block, so the free function needs no special case.
  set->slots = (QJL_WordSetSlot *)QJL_HeapAlloc(heap, slotCount ? slotCount * sizeof(QJL_WordSetSlot) : 4, TRUE);
  for (u32 i = 0; i < slotCount; i++) set->slots[i].text = QJL_StrBufCreate(strLength, heap);
  // The one work buffer is shared by the load functions, so its contents last just until the next
  // load. It has the same length as the slots.
  set->work = QJL_StrBufCreate(strLength, heap);
  return set;
}

QJL_WordSet *QJL_WordSetSystemCreateDefault(HeapID heap) {
  return QJL_WordSetSystemCreate(WORDSET_DEFAULT_SLOTS, WORDSET_DEFAULT_LENGTH, heap);
}

// Null is accepted. The texts are freed before the array that holds their pointers.
void QJL_WordSetSystemFree(QJL_WordSet *set) {
  if (!set) return;
  for (u32 i = 0; i < set->slotCount; i++) QJL_StrBufFree(set->slots[i].text);
  QJL_HeapFree(set->slots);
  QJL_StrBufFree(set->work);
  QJL_HeapFree(set);
}

// Clears the texts alone; the attributes stay until a slot is filled again.
void QJL_WordSetClearAll(QJL_WordSet *set) {
  for (u32 i = 0; i < set->slotCount; i++) QJL_StrBufClear(set->slots[i].text);
}

// Gives null for a slot outside the set, which the callers take as a reason to do nothing.
static QJL_WordSetSlot *Slot(QJL_WordSet *set, u32 slot) { return slot < set->slotCount ? &set->slots[slot] : nullptr; }

// The work buffer into the slot, its attributes cleared.
static void Store(QJL_WordSet *set, u32 slot, const QJL_StrBuf *str) {
  QJL_WordSetSlot *s = Slot(set, slot);
  if (!s) return;
  for (u8 &a : s->attributes) a = 0;
  QJL_StrBufCopy(s->text, str);
}

static void Empty(QJL_WordSet *set, u32 slot) {
  QJL_StrBufClear(set->work);
  Store(set, slot, set->work);
}

// Copies straight from the given buffer without using work, and is the one filler here that
// records gender and number.
void QJL_WordSetSetStrbuf(QJL_WordSet *set, u32 slot, const QJL_StrBuf *str, u32 gender, BOOL singular) {
  QJL_WordSetSlot *s = Slot(set, slot);
  if (!s) return;
  for (u8 &a : s->attributes) a = 0;
  // The low seven bits are the gender and the top bit marks a plural: gender 1 with singular FALSE
  // gives 0x81.
  s->attributes[3] = (u8)((gender & 0x7F) | (singular ? 0 : 0x80));
  QJL_StrBufCopy(s->text, str);
}

void QJL_WordSetLoadStr(QJL_WordSet *set, u32 slot, const u16 *chars) {
  QJL_StrBufLoadString(set->work, chars);
  Store(set, slot, set->work);
}

void copyVarForText(QJL_WordSet *set, u32 slot, const u16 *chars) {
  QJL_StrBufClear(set->work);
  // The source comes first here, the other way round from QJL_StrBufCopy.
  textCopy(chars, set->work);
  Store(set, slot, set->work);
}

void WordSetNumber(QJL_WordSet *set, u32 slot, s32 value, u32 digits, u32 mode, BOOL ascii) {
  QJL_WordSetFormatNumber(set->work, value, digits, mode, ascii);
  Store(set, slot, set->work);
}

// Call this after the slot has been filled, because filling clears the attributes. The flag takes
// effect in QJL_WordSetFormatStrbuf.
void WordSet_SetSlotMarkerFlag(QJL_WordSet *set, u32 slot, u16 value) {
  if (QJL_WordSetSlot *s = Slot(set, slot)) s->attributes[4] = (u8)QMSNumber_Validate(value, FALSE);
}

// Writes digits from the highest power down. With a first power of 1000, the value 42 comes out as
// 0042 with NUMBER_ZEROS, as two spaces and 42 with NUMBER_SPACES, and as 42 in other modes.
void QJL_WordSetFormatNumber(QJL_StrBuf *buf, s32 value, u32 digits, u32 mode, BOOL ascii) {
  QJL_StrBufClear(buf);
  const u16 *row = ascii ? ascii_0_9_Q : mono_0_9_Q;
  u32 v = (u32)value;
  if (value < 0) {
    QJL_StrBufAppend(buf, ascii ? 0x2D : 0x30FC);
    // Negating the unsigned copy also works for the lowest s32, which has no positive counterpart.
    v = 0u - v;
  }
  // A digit count outside the table gives 0, and the loop below then writes no digits.
  u32 first = digits < TEN_EXPONENTS ? tenExponents[digits] : 0;
  for (u32 p = first; p >= 1; p /= 10) {
    u32 d = v / p;
    // A value too large for the field shows entry 10 in its first place, and the lower digits stay
    // right: 1234 from power 10 gives entry 10, then 4.
    u16 c = row[d < 10 ? d : 10];
    if (mode == NUMBER_ZEROS) {
      QJL_StrBufAppend(buf, c);
    } else if (d != 0 || p == 1) {
      QJL_StrBufAppend(buf, c);
      // After the first digit, zeros inside the number must be written, as in 105. The test for p
      // == 1 above makes a plain 0 appear as one digit.
      mode = NUMBER_ZEROS;
    } else if (mode == NUMBER_SPACES) {
      QJL_StrBufAppend(buf, ascii ? 0x20 : 0x3000);
    }
    v -= p * d;
  }
}

// Out is cleared first, so it must not be the same buffer as the message.
void QJL_WordSetFormatStrbuf(QJL_WordSet *set, QJL_StrBuf *out, const QJL_StrBuf *message) {
  QJL_StrBufClear(out);
  const u16 *p = message->chars, *end = message->chars + message->length;
  // The text ends at its length or at a terminator, whichever comes first.
  while (p < end && *p != QJL_StrBufGetTerminator()) {
    if (*p != CHAR_CMD) {
      QJL_StrBufAppend(out, *p++);
      continue;
    }
    const u16 *next = QJL_StrCmdSkipCommand(p);
    if (next > end) next = end;  // a command cut by the text's end
    // The slot number is the fourth word of the command, so it is read just when it lies before
    // the end.
    if (QJL_StrCmdIsWordSet(p) && p + 3 < end) {
      // A placeholder for a slot outside the set is dropped and leaves nothing in the output.
      if (QJL_WordSetSlot *s = Slot(set, p[3])) {
        if (s->attributes[4] != 0) {
          u16 advance = WORDSET_SPACER_ADVANCE;
          // The command is built in the slot's own text before that text is expanded, not directly
          // in the output.
          QJL_StrCmdBuild(s->text, 0xBD, 4, 1, &advance);
        }
        QJL_StrBufUncompress(out, s->text);
      }
    } else {
      // Other commands are copied whole, with their arguments, so that a later reader of the
      // output can act on them.
      for (const u16 *c = p; c < next; c++) QJL_StrBufAppend(out, *c);
    }
    p = next;
  }
}

// ---- slots from message files

static void FromFile(QJL_WordSet *set, u32 slot, ARCID arc, u32 file, u32 index) {
  // Tested first so that no file is opened for a slot that does not exist.
  if (!Slot(set, slot)) return;
  QJL_MsgData *m = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, arc, file, set->heapId);
  QJL_MsgDataLoadStrbuf(m, index, set->work);
  // The text is already in the work buffer, so the file can go before the slot is filled.
  QJL_MsgDataFree(m);
  Store(set, slot, set->work);
}
static void FromMsg(QJL_WordSet *set, u32 slot, u32 file, u32 index) { FromFile(set, slot, MSG_ARCHIVE, file, index); }

void loadMoveNameToStrbuf(QJL_WordSet *set, u32 slot, u32 move) { FromMsg(set, slot, MSG_MOVES, move); }
void loadItemNameToStrbuf(QJL_WordSet *set, u32 slot, u32 item) { FromMsg(set, slot, MSG_ITEMS, item); }
void loadItemTextNameToStrbuf(QJL_WordSet *set, u32 slot, u32 item) { FromMsg(set, slot, MSG_ITEM_TEXT, item); }
void loadItemsNameToStrbuf(QJL_WordSet *set, u32 slot, u32 item) { FromMsg(set, slot, MSG_ITEMS_PLURAL, item); }
// Plural wins over textForm when both are set.
void loadItemText(QJL_WordSet *set, u32 slot, u32 item, BOOL plural, BOOL textForm) {
  FromMsg(set, slot, plural ? MSG_ITEMS_PLURAL : textForm ? MSG_ITEM_TEXT : MSG_ITEMS, item);
}
void loadAbilityNameToStrbuf(QJL_WordSet *set, u32 slot, u32 ability) { FromMsg(set, slot, MSG_ABILITIES, ability); }
void loadNatureToStrbuf(QJL_WordSet *set, u32 slot, u32 nature) { FromMsg(set, slot, MSG_NATURES, nature); }
void loadTypeTextToStrbuf(QJL_WordSet *set, u32 slot, u32 type) { FromMsg(set, slot, MSG_TYPES, type); }
void loadStatNameToStrbuf(QJL_WordSet *set, u32 slot, u8 stat) { FromMsg(set, slot, MSG_STATS, stat); }
void loadTrainerTypeText(QJL_WordSet *set, u32 slot, u8 c) { FromMsg(set, slot, MSG_TRAINER_TYPES, c); }
// Takes a trainer's number and looks up the type first, unlike loadTrainerTypeText, which is given
// the type itself.
void loadTrainerTypeToStrbuf(QJL_WordSet *set, u32 slot, u32 trainerId) {
  FromMsg(set, slot, MSG_TRAINER_TYPES, (u8)TrainerData_GetParam(trainerId, 1));
}
void loadTrainerTypeWithArticleToStrbuf(QJL_WordSet *set, u32 slot, u32 c) {
  FromMsg(set, slot, MSG_TRAINER_ARTICLE, c);
}
void loadTrainerNamesToStrbuf(QJL_WordSet *set, u32 slot, u32 id) { FromMsg(set, slot, MSG_TRAINER_NAMES, id); }
void loadBagPocketNameToStrbuf(QJL_WordSet *set, u32 slot, u32 pocket) { FromMsg(set, slot, MSG_POCKETS, pocket); }
void loadLocationNameToStrbuf(QJL_WordSet *set, u32 slot, u32 place) { FromMsg(set, slot, MSG_PLACES, place); }
void loadVoskelTextNameToStrbuf(QJL_WordSet *set, u32 slot, u32 species) {
  FromMsg(set, slot, MSG_SPECIES_TEXT, species);
}

// Uses the species names already held in memory instead of opening a file. While they are not
// loaded, the slot becomes empty and does not keep its old word.
void WordSet_LoadSpeciesName(QJL_WordSet *set, u32 slot, u32 species) {
  if (!Slot(set, slot)) return;
  if (g_QVLSpeciesNamesResident) QJL_MsgDataLoadStrbuf(g_QVLSpeciesNamesResident, species, set->work);
  else QJL_StrBufClear(set->work);
  Store(set, slot, set->work);
}

void setPartyVoskelSpeciesNameToStrbuf(QJL_WordSet *set, u32 slot, PartyVsk *creature) {
  WordSet_LoadSpeciesName(set, slot, VoskParty_GetParam(creature, VSK_PARAM_SPECIES, nullptr));
}

void setBoxVoskelSpeciesNameToStrbuf(QJL_WordSet *set, u32 slot, BoxVsk *creature) {
  WordSet_LoadSpeciesName(set, slot, QVL_VskGetParam(creature, VSK_PARAM_SPECIES, nullptr));
}

void loadVoskelSpeciesTextNameToStrbuf(QJL_WordSet *set, u32 slot, PartyVsk *creature) {
  loadVoskelTextNameToStrbuf(set, slot, VoskParty_GetParam(creature, VSK_PARAM_SPECIES, nullptr));
}

void loadVoskelNicknameToStrbuf(QJL_WordSet *set, u32 slot, PartyVsk *creature) {
  if (!Slot(set, slot)) return;
  // This parameter writes the name into the buffer passed as the last argument, so the return
  // value is not used.
  VoskParty_GetParam(creature, VSK_PARAM_NICKNAME_STRBUF, set->work);
  Store(set, slot, set->work);
}

void loadBoxVoskelNameToStrbuf(QJL_WordSet *set, u32 slot, BoxVsk *creature) {
  if (!Slot(set, slot)) return;
  QVL_VskGetParam(creature, VSK_PARAM_NICKNAME_STRBUF, set->work);
  Store(set, slot, set->work);
}

// The slot is checked just in Store, so for a wrong slot the name is still fetched and then
// dropped.
void loadBoxNameForDisplay(QJL_WordSet *set, u32 slot, BoxSaveAccessor *boxes, s32 box) {
  QJL_StrBufClear(set->work);
  loadBoxNameToStrbuf(boxes, box, set->work);
  Store(set, slot, set->work);
}

void loadSayingForDisplay(QJL_WordSet *set, u32 slot, u16 word) {
  QJL_StrBufClear(set->work);
  // The word goes through validation before it is used to find a text.
  loadSayingToString(QMSWord_Validate(word, FALSE, FALSE), set->work, set->heapId);
  Store(set, slot, set->work);
}

void loadPassPowerToStrbuf(QJL_WordSet *set, u32 slot, u32 power) {
  // An invalid power shows entry 0 of the file instead of an empty slot.
  FromMsg(set, slot, MSG_PASS_POWERS, PassPower_IsIDValid(power) ? power : 0);
}

void loadCountryToStrbuf(QJL_WordSet *set, u32 slot, u32 country) {
  if (!Slot(set, slot)) return;
  QJL_MsgData *m = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MSG_ARCHIVE, MSG_COUNTRIES, set->heapId);
  // The limit comes from the file itself, so a country past its last line gives an empty slot.
  if (country < QJL_MsgDataGetLineCount(m)) QJL_MsgDataLoadStrbuf(m, country, set->work);
  else QJL_StrBufClear(set->work);
  QJL_MsgDataFree(m);
  Store(set, slot, set->work);
}

// Each country that has areas has its own message file. File 0 means there is none and area 0 that
// none was chosen; in both cases the slot is emptied.
void loadCountryAreaToStrbuf(QJL_WordSet *set, u32 slot, u32 country, u32 area) {
  u32 file = fetchFileNumOfDividedCountry(country);
  if (!Slot(set, slot)) return;
  QJL_StrBufClear(set->work);
  if (file != 0 && area != 0) {
    QJL_MsgData *m = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MSG_ARCHIVE, file, set->heapId);
    if (area < QJL_MsgDataGetLineCount(m)) QJL_MsgDataLoadStrbuf(m, area, set->work);
    QJL_MsgDataFree(m);
  }
  Store(set, slot, set->work);
}

// Entries below the limit from the file, else an empty slot.
static void Bounded(QJL_WordSet *set, u32 slot, u32 file, u32 value, u32 limit, u32 offset) {
  // The limit applies to the value before the offset is added.
  if (value < limit) FromMsg(set, slot, file, value + offset);
  else Empty(set, slot);
}

void loadHobbyNameToStrbuf(QJL_WordSet *set, u32 slot, u32 hobby) { Bounded(set, slot, MSG_HOBBIES, hobby, 9, 0); }
void loadQuestionnaireAnswerToStrbuf(QJL_WordSet *set, u32 slot, u32 answer) {
  Bounded(set, slot, MSG_QUESTIONNAIRE, answer, 146, 0);
}
void loadJobAnswerToStrbuf(QJL_WordSet *set, u32 slot, u32 job) { Bounded(set, slot, MSG_JOBS, job, 9, 0); }
void loadZuridovuLineToStrbuf(QJL_WordSet *set, u32 slot, u32 line) {
  Bounded(set, slot, MSG_ZURIDOVU, line, 41, 42);
}

void loadBattleInstituteMsgForDisplay(QJL_WordSet *set, u32 slot, u32 rank) {
  // Emptied first, so a rank above 6 leaves no old word behind. Ranks 0 to 6 are entries 43 to 49.
  Empty(set, slot);
  if (rank <= 6) FromFile(set, slot, INSTITUTE_ARCHIVE, INSTITUTE_FILE, rank + 43);
}

void loadMedalNameToStrbuf(QJL_WordSet *set, u32 slot, u32 medal) { FromMsg(set, slot, MSG_MEDALS, medal); }
void loadMedalRankToStrbuf(QJL_WordSet *set, u32 slot, u32 rank, u32 medalKind) {
  // Rank 4 of medal kind 22 has a text of its own, entry 5; other kinds use the rank as the entry.
  FromMsg(set, slot, MSG_MEDAL_RANKS, rank == 4 && medalKind == 22 ? 5 : rank);
}
void loadFromEmptyFile(QJL_WordSet *set, u32 slot, u32 index) { FromMsg(set, slot, MSG_EMPTY, index); }

void WordSet_LoadQWTTournamentType(QJL_WordSet *set, u32 slot, u32 kind) {
  QJL_StrBufClear(set->work);
  // Kinds above 40 have no text and leave the cleared buffer to be stored.
  if (kind <= 40) LoadQWTTournamentTypeText(set->heapId, kind, set->work);
  Store(set, slot, set->work);
}

void loadMonthToStrbuf(QJL_WordSet *set, u32 slot, u32 month) {
  // Months are clamped and then counted from 0: month 0 gives entry 0, as month 1 does, and month
  // 13 gives entry 11.
  u32 m = month == 0 ? 1 : month > 12 ? 12 : month;
  FromMsg(set, slot, MSG_MONTHS, m - 1);
}

// Both indexes are checked against the table's size and not against the question's own answer
// count, so a caller going through the answers should stop at GetSurveyAnswerMsgIDCount.
u8 GetSurveyAnswerMsgID(u32 question, u32 answer) {
  return question < QUESTIONS && answer < ANSWERS ? sAnswerMsgIds[question][answer] : 0;
}
u8 GetSurveyAnswerMsgIDCount(u32 question) { return question < QUESTIONS ? sAnswerMsgIdCounts[question] : 0; }

} // namespace QZ_NS
