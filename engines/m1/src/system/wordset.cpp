// Word sets and the string commands: slots filled from message files,
// names and numbers, expanded into a pattern's word-set codes. Every walk
// over a string stays inside its length: a code cut by the end ends it.
#include "m1/wordset.h"

#include "host/asset.h"
#include "base/machine_mem.h"

#include "m1/area_data.h"
#include "m1/msgdata.h"
#include "m1/personal.h"
#include "m1/qms_data.h"
#include "m1/services.h"
#include "m1/trainer_data.h"

namespace QZ_NS {

// The MSG_ numbers are files of MSG_ARCHIVE, except MSG_INSTITUTE, which is opened in
// SCRIPT_MSG_ARCHIVE. The VSK_ numbers are parameter ids that the party and the box getter both
// take.
enum : u32 {
  MSG_ARCHIVE = 2,
  SCRIPT_MSG_ARCHIVE = 3,
  MSG_QUESTIONNAIRE = 0, MSG_NATURES = 24, MSG_HOBBIES = 43, MSG_ITEMS = 54, MSG_POCKETS = 55, MSG_JOBS = 56,
  MSG_LOCATIONS = 89, MSG_PASS_POWERS = 160, MSG_STATS = 180, MSG_ABILITIES = 182,
  MSG_TRAINER_TYPES = 191, MSG_TYPES = 199, MSG_MOVES = 203, MSG_COUNTRIES = 231, MSG_MONTHS = 278,
  MSG_ITEM_ARTICLE = 279, MSG_ITEMS_PLURAL = 280, MSG_SPECIES_TEXT = 281, MSG_TRAINER_ARTICLE = 283,
  MSG_INSTITUTE = 461,
  VSK_SPECIES = 5, VSK_NICKNAME_STRBUF = 115,
};

QZ_MACHDATA static char sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "wordset_sFileName", sFileName, "u8")
QZ_MACHDATA static u16 SPECIAL_COMPRESSED_CHAR_TABLE[WORDSET_SPECIAL_CHARS];  // packed codes 0x100-0x131
QZ_ASSET(QZ_GAME_CODE, "wordset_SPECIAL_COMPRESSED_CHAR_TABLE", SPECIAL_COMPRESSED_CHAR_TABLE, "u16")
QZ_MACHDATA static u32 tenExponents[WORDSET_TEN_EXPONENTS];
QZ_ASSET(QZ_GAME_CODE, "wordset_tenExponents", tenExponents, "u32")
QZ_MACHDATA static u16 mono_0_9_Q[16];
QZ_ASSET(QZ_GAME_CODE, "wordset_mono_0_9_Q", mono_0_9_Q, "u16")
QZ_MACHDATA static u16 ascii_0_9_Q[16];
QZ_ASSET(QZ_GAME_CODE, "wordset_ascii_0_9_Q", ascii_0_9_Q, "u16")

// ---- control codes on string buffers

u16 QJL_StrCmdGetIdentChar(void) { return CHAR_CMD; }
// A code is the mark, a word, a parameter count and then the parameters. The word holds the
// category in its high byte and the index in its low byte: 0xBD06 is category 0xBD, index 6.
// Anything but a mark gives 255.
u32 QJL_StrCmdGetCommandCategory(const u16 *p) { return *p == CHAR_CMD ? (u32)(p[1] >> 8) : 255; }
u32 QJL_StrCmdGetCommandIndex(const u16 *p) { return *p == CHAR_CMD ? (u32)(p[1] & 0xFF) : 255; }
// The index is not compared with the count in p[2], so the caller has to keep it below that.
u16 QJL_WordSetGetCommandParameter(const u16 *p, u32 i) { return *p == CHAR_CMD ? p[3 + i] : 0; }

// Appends 3 + count units and leaves what the buffer already holds in place. The layout must match
// the one the readers above take apart.
void QJL_StrCmdBuild(QJL_StrBuf *s, u32 category, u32 index, u32 count, const u16 *parameters) {
  QJL_StrBufAppend(s, CHAR_CMD);
  QJL_StrBufAppend(s, (u16)(category << 8 | (index & 0xFF)));
  QJL_StrBufAppend(s, (u16)count);
  for (u32 i = 0; i < count; i++) QJL_StrBufAppend(s, parameters[i]);
}

// One past the last unit in use. The walks compare against it because a text may lack its
// CHAR_EOM.
static const u16 *End(const QJL_StrBuf *s) { return s->chars + s->length; }

// A code and its first parameter inside [p, end).
static bool CodeWithParam(const u16 *p, const u16 *end) { return *p == CHAR_CMD && end - p >= 4 && p[2] >= 1; }
static bool IsCode(const u16 *p, const u16 *end, u16 word) { return CodeWithParam(p, end) && p[1] == word; }

// Counts the line breaks before the 0xBD06 code that carries the number; only the low bytes are
// compared. 0 means either the first line or no such code.
u8 QJL_StrCmdCountLinesUntilWordSetIndex(const QJL_StrBuf *s, u32 number) {
  u32 lines = 0;
  const u16 *end = End(s);
  for (const u16 *p = s->chars; p < end && *p != CHAR_EOM; p = QJL_StrCmdSkipCommand(p, end)) {
    if (*p == CHAR_CR) lines++;
    else if (IsCode(p, end, 0xBD06) && (u8)p[3] == (u8)number) return (u8)lines;
  }
  return 0;
}

// Measures from the last line break to the 0xBD06 code with the number. Characters add their width
// plus spacing, and a 0xBD04 code adds its parameter. Two characters 6 wide with spacing 1, then
// an advance of 12, give 7 + 7 + 12 = 26. Other codes add nothing, and 0 also means the code was
// not found.
u8 QJL_StrCmdGetStrWidthUntilWordSetIndex(const QJL_StrBuf *s, u32 number, const QJL_Font *font, u32 spacing) {
  u32 x = 0;
  const u16 *end = End(s);
  for (const u16 *p = s->chars; p < end && *p != CHAR_EOM; p = QJL_StrCmdSkipCommand(p, end)) {
    if (*p == CHAR_CR) x = 0;
    else if (IsCode(p, end, 0xBD06) && (u8)p[3] == (u8)number) return (u8)x;
    else if (IsCode(p, end, 0xBD04)) x += p[3];
    else if (*p != CHAR_CMD) x += QJL_FontGetCharWidth(font, *p) + spacing;
  }
  return 0;
}

// ---- the set

QJL_WordSet *QJL_WordSetSystemCreate(u32 slotCount, u32 slotLength, HeapID heap) {
  QJL_WordSet *set = (QJL_WordSet *)QJL_HeapAllocate(heap, sizeof(QJL_WordSet), TRUE, sFileName, __LINE__);
  set->slotCount = slotCount;
  set->heapId = (u16)heap;
  // A set without slots still gets a block of 4 bytes, so there is an array to free later.
  set->slots = (QJL_WordSetSlot *)QJL_HeapAllocate(heap, slotCount ? slotCount * sizeof(QJL_WordSetSlot) : 4, TRUE,
                                                   sFileName, __LINE__);
  for (u32 i = 0; i < slotCount; i++) set->slots[i].text = QJL_StrBufCreate(slotLength, heap);
  // The scratch string that the loaders fill before the text is copied to a slot. It is shared by
  // the whole set, so its content lasts only until the next load.
  set->work = QJL_StrBufCreate(slotLength, heap);
  return set;
}

QJL_WordSet *QJL_WordSetSystemCreateDefault(HeapID heap) {
  return QJL_WordSetSystemCreate(WORDSET_DEFAULT_SLOTS, WORDSET_DEFAULT_LENGTH, heap);
}

void QJL_WordSetSystemFree(QJL_WordSet *set) {
  if (!set) return;
  // The texts go before the array that points to them, and the set itself goes last. The loop ends
  // at the first slot without a text.
  for (u32 i = 0; i < set->slotCount && set->slots[i].text; i++) QJL_StrBufFree(set->slots[i].text);
  QJL_HeapFree(set->slots);
  QJL_StrBufFree(set->work);
  QJL_HeapFree(set);
}

// A slot number at or past the count gives null, and the callers then leave the set's slots as
// they are.
static QJL_WordSetSlot *Slot(QJL_WordSet *set, u32 slot) { return slot < set->slotCount ? &set->slots[slot] : nullptr; }

void QJL_WordSetClearBufFlags(u8 *attributes) {
  for (u32 i = 0; i < WORDSET_ATTRIBUTES; i++) attributes[i] = 0;
}

void QJL_WordSetCopyStrbuf(QJL_WordSet *set, u32 slot, const QJL_StrBuf *s, const u8 *attributes) {
  QJL_WordSetSlot *w = Slot(set, slot);
  if (!w) return;
  // Attributes are replaced along with the text: a null pointer sets them to zero, so nothing from
  // the slot's former word stays behind.
  for (u32 i = 0; i < WORDSET_ATTRIBUTES; i++) w->attributes[i] = attributes ? attributes[i] : 0;
  QJL_StrBufCopy(w->text, s);
}

void QJL_WordSetSetStrbuf(QJL_WordSet *set, u32 slot, const QJL_StrBuf *s, u32 form, u32 flag) {
  u8 a[WORDSET_ATTRIBUTES] = {};
  // Attribute 3 packs the form into the low seven bits and sets the top bit when the flag is 0:
  // form 2 gives 0x82 with flag 0 and 0x02 with flag 1.
  a[3] = (u8)((form & 0x7F) | (flag == 0 ? 0x80 : 0));
  QJL_WordSetCopyStrbuf(set, slot, s, a);
}

void QJL_WordSetClearBuf(QJL_WordSet *set, u32 slot) {
  QJL_WordSetSlot *w = Slot(set, slot);
  if (!w) return;
  QJL_WordSetClearBufFlags(w->attributes);
  QJL_StrBufClear(w->text);
}

// Empties the texts but keeps the attributes, unlike QJL_WordSetClearBuf, which resets both.
void QJL_WordSetClearAll(QJL_WordSet *set) {
  for (u32 i = 0; i < set->slotCount; i++) QJL_StrBufClear(set->slots[i].text);
}

// A number that fails validation becomes 1. Call this after the slot's loader, because storing a
// text sets attribute 4 back to 0.
void WordSet_SetSlotMarkerFlag(QJL_WordSet *set, u32 slot, u16 n) {
  if (!QMSNumber_Validate(&n, FALSE)) n = 1;
  if (QJL_WordSetSlot *w = Slot(set, slot)) w->attributes[4] = (u8)n;
}

// The work string into the slot, its attributes cleared.
static void Store(QJL_WordSet *set, u32 slot) { QJL_WordSetCopyStrbuf(set, slot, set->work, nullptr); }
// Goes through the work string, so whatever was there is lost too.
static void Empty(QJL_WordSet *set, u32 slot) {
  QJL_StrBufClear(set->work);
  Store(set, slot);
}

// Opens the file, reads one entry and closes it again, on the set's own heap. When the file can't
// be opened, the slot keeps its former text; a caller that wants it blank must empty it first.
static void FromFile(QJL_WordSet *set, u32 slot, ARCID arc, u32 file, u32 entry) {
  QJL_MsgData *m = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, arc, file, set->heapId);
  if (!m) return;
  QJL_MsgDataLoadStrbuf(m, entry, set->work);
  QJL_MsgDataFree(m);
  Store(set, slot);
}

void QJL_WordSetLoadMsg(QJL_WordSet *set, u32 slot, u32 file, u32 entry) { FromFile(set, slot, MSG_ARCHIVE, file, entry); }

// The number is written to the work string first, then stored with cleared attributes.
void WordSetNumber(QJL_WordSet *set, u32 slot, s32 value, u32 digits, u32 style, BOOL narrow) {
  QJL_WordSetFormatNumber(set->work, value, digits, style, narrow);
  Store(set, slot);
}

// ---- expansion, numbers, packed strings

void QJL_WordSetFormatStrbuf(QJL_WordSet *set, QJL_StrBuf *out, const QJL_StrBuf *pattern) {
  // The output is emptied before the pattern is read, so the two must be different buffers.
  QJL_StrBufClear(out);
  const u16 *p = pattern->chars, *end = End(pattern);
  while (p < end && *p != CHAR_EOM) {
    if (*p != CHAR_CMD) {
      QJL_StrBufAppend(out, *p++);
      continue;
    }
    if (end - p < 3 || end - p - 3 < p[2]) break;  // a code cut by the pattern's end ends it
    // Three fixed units plus the parameters: a code with one parameter is 4 units long.
    const u16 *next = p + 3 + p[2];
    // A word-set code without a parameter names no slot, so it takes the other branch and is
    // copied as it stands.
    if (QJL_StrCmdIsWordSet(p) && p[2] >= 1) {
      // A slot not below the count expands nothing.
      if (QJL_WordSetSlot *w = Slot(set, p[3])) {
        // A marked slot gets two codes appended to its own text, which then go out with the word.
        // The first, 0xBD06, carries the slot number that the line and width scans above search
        // for; the second, 0xBD04, is the advance that the width scan adds.
        if (w->attributes[4]) {
          const u16 mark = p[3], advance = WORDSET_MARK_ADVANCE;
          QJL_StrCmdBuild(w->text, 0xBD, 6, 1, &mark);
          QJL_StrCmdBuild(w->text, 0xBD, 4, 1, &advance);
        }
        // Slots may hold packed text; it is unpacked here, and plain text is appended unchanged.
        QJL_StrBufUncompress(out, w->text);
      }
    } else {
      // Other codes go through whole, parameters included, so no parameter is mistaken for a
      // character or a mark.
      for (const u16 *c = p; c < next; c++) QJL_StrBufAppend(out, *c);
    }
    p = next;
  }
}

// Divides by a falling power of ten, one glyph for each step. Starting at 100, the value 7 gives
// 007 with NUMBER_ZEROS, two spaces and 7 with NUMBER_SPACES, and a bare 7 with any other style.
void QJL_WordSetFormatNumber(QJL_StrBuf *s, s32 value, u32 digits, u32 style, BOOL narrow) {
  QJL_StrBufClear(s);
  const u16 *row = narrow ? ascii_0_9_Q : mono_0_9_Q;
  u32 v = (u32)value;
  if (value < 0) {
    QJL_StrBufAppend(s, narrow ? 0x2D : 0x30FC);
    // Negating as unsigned also works for the lowest s32, whose magnitude of 2147483648 does not
    // fit a signed value.
    v = 0u - v;
  }
  // More digits than the table knows print nothing.
  for (u32 d = digits < WORDSET_TEN_EXPONENTS ? tenExponents[digits] : 0; d >= 1; d /= 10) {
    const u32 q = v / d;
    // A quotient of 10 or more means the value has more digits than were asked for. Glyph 10 then
    // stands in for the excess: 345 started at 10 gives q = 34, so glyph 10, then 5.
    const u16 glyph = row[q < 10 ? q : 10];
    if (style == NUMBER_ZEROS) {
      QJL_StrBufAppend(s, glyph);
    } else if (q != 0 || d == 1) {
      // Testing for d == 1 makes the value 0 print one digit instead of nothing.
      QJL_StrBufAppend(s, glyph);
      // Once a digit is out, the zeros after it count, so 105 keeps its middle 0.
      style = NUMBER_ZEROS;
    } else if (style == NUMBER_SPACES) {
      QJL_StrBufAppend(s, narrow ? 0x20 : 0x3000);
    }
    // Takes off the full quotient, even one above 9, so that the next step starts below d.
    v -= q * d;
  }
}

// The length is tested first, so an empty buffer's first unit is not read.
BOOL QJL_StrBufIsCompressed(const QJL_StrBuf *s) { return s->length != 0 && s->chars[0] == CHAR_PACKED; }

// 9-bit codes, least significant bit first, over the units after the mark;
// a text without its end stops at the buffer's count.
void QJL_StrBufUncompress(QJL_StrBuf *out, const QJL_StrBuf *s) {
  if (!QJL_StrBufIsCompressed(s)) {
    QJL_StrBufConcat(out, s);
    return;
  }
  const u16 *units = s->chars + 1;
  // The packed test has already ruled out a length of 0, so the subtraction can't wrap.
  const u32 bits = (s->length - 1u) * 16;
  for (u32 at = 0; at + 9 <= bits; at += 9) {
    const u32 w = at / 16, shift = at % 16;
    u32 v = units[w] >> shift;
    // A shift of up to 7 leaves all 9 bits in one unit. Beyond that the rest comes from the next:
    // at bit 9 the shift is 9, unit 0 gives 7 bits and unit 1 the upper 2. The loop's bound keeps
    // that unit inside the buffer.
    if (shift > 7) v |= (u32)units[w + 1] << (16 - shift);
    v &= 0x1FF;
    // 0x1FF ends the text and adds no character.
    if (v == 0x1FF) return;
    // Codes below 0x100 are the character itself, the next ones index the special table, and the
    // remainder prints as a question mark.
    if (v < 0x100) QJL_StrBufAppend(out, (u16)v);
    else if (v < 0x100 + WORDSET_SPECIAL_CHARS) QJL_StrBufAppend(out, SPECIAL_COMPRESSED_CHAR_TABLE[v - 0x100]);
    else QJL_StrBufAppend(out, 0x3F);
  }
}

// The count includes the terminator: with a count of 4, ABCDE becomes ABC and CHAR_EOM. A shorter
// text stops at its own end, and the last unit is set to CHAR_EOM in either case. A count of 0
// writes nothing.
void wcharsncpy(const u16 *source, u16 *destination, u32 count) {
  if (count == 0) return;
  for (u32 i = 0; i < count; i++) {
    destination[i] = source[i];
    if (source[i] == CHAR_EOM) break;
  }
  destination[count - 1] = CHAR_EOM;
}

// TRUE when both match up to and including CHAR_EOM. There is no length limit, so both strings
// must be terminated.
BOOL wcharscmp(const u16 *a, const u16 *b) {
  for (u32 i = 0;; i++) {
    if (a[i] != b[i]) return FALSE;
    if (a[i] == CHAR_EOM) return TRUE;
  }
}

// ---- slot loaders

void WordSet_LoadSpeciesName(QJL_WordSet *set, u32 slot, u32 species) {
  // Species names come from a message file kept in memory, so nothing is opened here. While it is
  // not loaded the slot becomes empty.
  if (g_QVLSpeciesNamesResident) QJL_MsgDataLoadStrbuf(g_QVLSpeciesNamesResident, species, set->work);
  else QJL_StrBufClear(set->work);
  Store(set, slot);
}
void setPartyVoskelSpeciesNameToStrbuf(QJL_WordSet *set, u32 slot, PartyVsk *creature) {
  WordSet_LoadSpeciesName(set, slot, VoskParty_GetParam(creature, VSK_SPECIES, nullptr));
}
void setBoxVoskelSpeciesNameToStrbuf(QJL_WordSet *set, u32 slot, BoxVsk *creature) {
  WordSet_LoadSpeciesName(set, slot, QVL_VskGetParam(creature, VSK_SPECIES, nullptr));
}
void loadVoskelTextNameToStrbuf(QJL_WordSet *set, u32 slot, u32 species) {
  QJL_WordSetLoadMsg(set, slot, MSG_SPECIES_TEXT, species);
}
void loadVoskelSpeciesTextNameToStrbuf(QJL_WordSet *set, u32 slot, PartyVsk *creature) {
  loadVoskelTextNameToStrbuf(set, slot, VoskParty_GetParam(creature, VSK_SPECIES, nullptr));
}
void loadVoskelNicknameToStrbuf(QJL_WordSet *set, u32 slot, PartyVsk *creature) {
  // For this parameter the getter writes the name to the buffer passed in, so the return value is
  // not used.
  VoskParty_GetParam(creature, VSK_NICKNAME_STRBUF, set->work);
  Store(set, slot);
}
void loadBoxVoskelNameToStrbuf(QJL_WordSet *set, u32 slot, BoxVsk *creature) {
  QVL_VskGetParam(creature, VSK_NICKNAME_STRBUF, set->work);
  Store(set, slot);
}

void loadMoveNameToStrbuf(QJL_WordSet *set, u32 slot, u32 move) { QJL_WordSetLoadMsg(set, slot, MSG_MOVES, move); }
void loadItemNameToStrbuf(QJL_WordSet *set, u32 slot, u32 item) { QJL_WordSetLoadMsg(set, slot, MSG_ITEMS, item); }
void loadItemTextNameToStrbuf(QJL_WordSet *set, u32 slot, u32 item) {
  QJL_WordSetLoadMsg(set, slot, MSG_ITEM_ARTICLE, item);
}
void loadItemsNameToStrbuf(QJL_WordSet *set, u32 slot, u32 item) {
  QJL_WordSetLoadMsg(set, slot, MSG_ITEMS_PLURAL, item);
}
void loadItemText(QJL_WordSet *set, u32 slot, u32 item, BOOL plural, BOOL article) {
  // Plural takes precedence: with both flags set, the article is ignored.
  QJL_WordSetLoadMsg(set, slot, plural ? MSG_ITEMS_PLURAL : article ? MSG_ITEM_ARTICLE : MSG_ITEMS, item);
}
void loadAbilityNameToStrbuf(QJL_WordSet *set, u32 slot, u32 ability) {
  QJL_WordSetLoadMsg(set, slot, MSG_ABILITIES, ability);
}
void loadNatureToStrbuf(QJL_WordSet *set, u32 slot, u32 nature) { QJL_WordSetLoadMsg(set, slot, MSG_NATURES, nature); }
void loadTypeTextToStrbuf(QJL_WordSet *set, u32 slot, u32 type) { QJL_WordSetLoadMsg(set, slot, MSG_TYPES, type); }
void loadTrainerTypeText(QJL_WordSet *set, u32 slot, u32 trainerClass) {
  QJL_WordSetLoadMsg(set, slot, MSG_TRAINER_TYPES, trainerClass & 0xFF);
}
void loadTrainerTypeToStrbuf(QJL_WordSet *set, u32 slot, u32 trainer) {
  // Parameter 1 of the trainer's data is used as the trainer class.
  loadTrainerTypeText(set, slot, TrainerData_GetParam(trainer, 1));
}
void loadTrainerTypeWithArticleToStrbuf(QJL_WordSet *set, u32 slot, u32 entry) {
  QJL_WordSetLoadMsg(set, slot, MSG_TRAINER_ARTICLE, entry & 0xFF);
}
void loadTrainerNamesToStrbuf(QJL_WordSet *set, u32 slot, u32 trainer) {
  QJL_WordSetLoadMsg(set, slot, MSG_TRAINER_NAMES, trainer);
}
void loadStatNameToStrbuf(QJL_WordSet *set, u32 slot, u32 stat) { QJL_WordSetLoadMsg(set, slot, MSG_STATS, stat & 0xFF); }
void loadBagPocketNameToStrbuf(QJL_WordSet *set, u32 slot, u32 pocket) {
  QJL_WordSetLoadMsg(set, slot, MSG_POCKETS, pocket);
}
void loadLocationNameToStrbuf(QJL_WordSet *set, u32 slot, u32 location) {
  QJL_WordSetLoadMsg(set, slot, MSG_LOCATIONS, location);
}
void loadPassPowerToStrbuf(QJL_WordSet *set, u32 slot, u32 power) {
  // Powers from 48 up show entry 0.
  QJL_WordSetLoadMsg(set, slot, MSG_PASS_POWERS, power < 48 ? power : 0);
}

// Entries (as bytes) below the limit from the file, else an empty slot.
static void Bounded(QJL_WordSet *set, u32 slot, u32 file, u32 entry, u32 limit) {
  // The cast comes before the test, so just the low byte counts: with a limit of 9, entry 258
  // loads entry 2 and entry 9 gives an empty slot.
  if ((u8)entry < limit) QJL_WordSetLoadMsg(set, slot, file, (u8)entry);
  else Empty(set, slot);
}
void loadHobbyNameToStrbuf(QJL_WordSet *set, u32 slot, u32 hobby) { Bounded(set, slot, MSG_HOBBIES, hobby, 9); }
void loadQuestionnaireAnswerToStrbuf(QJL_WordSet *set, u32 slot, u32 answer) {
  Bounded(set, slot, MSG_QUESTIONNAIRE, answer, 146);
}
void loadJobAnswerToStrbuf(QJL_WordSet *set, u32 slot, u32 job) { Bounded(set, slot, MSG_JOBS, job, 9); }

void loadBattleInstituteMsgForDisplay(QJL_WordSet *set, u32 slot, u32 n) {
  // Emptied first because FromFile leaves the slot alone when the file won't open, and because n
  // above 6 loads nothing. 0 to 6 map to entries 43 to 49.
  Empty(set, slot);
  if (n <= 6) FromFile(set, slot, SCRIPT_MSG_ARCHIVE, MSG_INSTITUTE, 43 + n);
}

void loadMonthToStrbuf(QJL_WordSet *set, u32 slot, u32 month) {
  // Months count from 1 and entries from 0. Out-of-range months are clamped: 0 reads entry 0, and
  // 13 reads entry 11 like 12.
  const u32 m = month == 0 ? 1 : month > 12 ? 12 : month;
  QJL_WordSetLoadMsg(set, slot, MSG_MONTHS, m - 1);
}

void loadCountryToStrbuf(QJL_WordSet *set, u32 slot, u32 country) {
  // Cleared up front so that a missing file or a country past the last line stores an empty text,
  // not the previous word.
  QJL_StrBufClear(set->work);
  if (QJL_MsgData *m = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MSG_ARCHIVE, MSG_COUNTRIES, set->heapId)) {
    if (country < QJL_MsgDataGetLineCount(m)) QJL_MsgDataLoadStrbuf(m, country, set->work);
    QJL_MsgDataFree(m);
  }
  Store(set, slot);
}

void loadCountryAreaToStrbuf(QJL_WordSet *set, u32 slot, u32 country, u32 area) {
  // Each divided country has its own file of areas. A file number of 0 or an area of 0 leaves the
  // slot empty.
  const u32 file = fetchFileNumOfDividedCountry(country);
  QJL_StrBufClear(set->work);
  if (file != 0 && area != 0)
    if (QJL_MsgData *m = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MSG_ARCHIVE, file, set->heapId)) {
      if (area < QJL_MsgDataGetLineCount(m)) QJL_MsgDataLoadStrbuf(m, area, set->work);
      QJL_MsgDataFree(m);
    }
  Store(set, slot);
}

void loadBoxNameForDisplay(QJL_WordSet *set, u32 slot, BoxSaveAccessor *boxes, s32 box) {
  QJL_StrBufClear(set->work);
  loadBoxNameToStrbuf(boxes, box, set->work);
  Store(set, slot);
}

void loadSayingForDisplay(QJL_WordSet *set, u32 slot, u16 word) {
  // Validation gets the address of the local copy, so it can change the word that is loaded below.
  QMSWord_Validate(&word, FALSE, FALSE);
  QJL_StrBufClear(set->work);
  loadSayingToString(word, set->work, set->heapId);
  Store(set, slot);
}

void copyVarForText(QJL_WordSet *set, u32 slot, const u16 *raw) {
  // The raw text passes through the work string like any other word, so the slot's attributes are
  // cleared too.
  QJL_StrBufLoadString(set->work, raw);
  Store(set, slot);
}

} // namespace QZ_NS
