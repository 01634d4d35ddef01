// The sentence input's vocabulary: the twelve groups' word lists as this
// player may use them, the enable bit of every usable word, the 27 initials
// and the search of an initial's words by typed prefix.
#include "m2/qms_input.h"

#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m2/msgdata.h"
#include "m2/qms_iparam.h"
#include "m2/strbuf.h"
#include "m2/voskzuv.h"
#include "m2/wordset.h"

namespace QZ_NS {

namespace {
// CANDIDATE_ROOM is counted in u16 entries and has to cover the markers and counts of duplicate
// groups as well as the words. Its 272 equals the largest room in kInitialRooms.
enum : u32 { GREETING_BANK = 164, GREETING_LANGUAGES = 8, SPECIES_MAX = 649, SEARCH_CHARS = 27, CANDIDATE_ROOM = 2 * QMSI_SEARCH_MAX + 272 };
}  // namespace

// The contract of a group's counter: read up to `count` entries of `list` without passing `room`,
// set the words' enable bits, write at most `dstRoom` codes to `dst` and return how many were
// written.
typedef u32 (*CountupFunc)(QMSIData *data, const u16 *list, u32 room, u32 count, u16 *dst, u32 dstRoom);

// The field order must agree with the layout string "ptr,ptr,u32" given with the table below.
struct CategoryCountup {
  CountupFunc countup;
  u16 *words;
  u32 count;
};

// Declared ahead because the table below names them before their definitions.
static u32 CountupVoskel(QMSIData *, const u16 *, u32, u32, u16 *, u32);
static u32 CountupDefault(QMSIData *, const u16 *, u32, u32, u16 *, u32);
static u32 CountupMoves(QMSIData *, const u16 *, u32, u32, u16 *, u32);
static u32 CountupGreetings(QMSIData *, const u16 *, u32, u32, u16 *, u32);
static u32 CountupNumbers(QMSIData *, const u16 *, u32, u32, u16 *, u32);

// ---------------------------------------------------------------- ROM tables

#define QZ_QMSI_LIST_(name, room)                  \
  QZ_MACHDATA static u16 name[room];               \
  QZ_ASSET(QZ_GAME_CODE, "qms_input_data_" #name, name, "u16")
// Each length must equal the list's entry in kGroupRooms or kInitialRooms, because the walks take
// their bounds from there and not from the array. sCategoryWords03, for one, has 560 in both
// places.
QZ_QMSI_LIST_(sCategoryWords01, 656)
QZ_QMSI_LIST_(sCategoryWords02, 184)
QZ_QMSI_LIST_(sCategoryWords03, 560)
QZ_QMSI_LIST_(sCategoryWords04, 48)
QZ_QMSI_LIST_(sCategoryWords05, 32)
QZ_QMSI_LIST_(sCategoryWords06, 48)
QZ_QMSI_LIST_(sCategoryWords07, 72)
QZ_QMSI_LIST_(sCategoryWords08, 48)
QZ_QMSI_LIST_(sCategoryWords09, 104)
QZ_QMSI_LIST_(sCategoryWords10, 48)
QZ_QMSI_LIST_(sCategoryWords11, 40)
QZ_QMSI_LIST_(sCategoryWords12, 16)
QZ_QMSI_LIST_(sInitialWordsA, 88)
QZ_QMSI_LIST_(sInitialWordsB, 96)
QZ_QMSI_LIST_(sInitialWordsC, 128)
QZ_QMSI_LIST_(sInitialWordsD, 96)
QZ_QMSI_LIST_(sInitialWordsE, 56)
QZ_QMSI_LIST_(sInitialWordsF, 88)
QZ_QMSI_LIST_(sInitialWordsG, 88)
QZ_QMSI_LIST_(sInitialWordsH, 112)
QZ_QMSI_LIST_(sInitialWordsI, 48)
QZ_QMSI_LIST_(sInitialWordsJ, 16)
QZ_QMSI_LIST_(sInitialWordsK, 40)
QZ_QMSI_LIST_(sInitialWordsL, 72)
QZ_QMSI_LIST_(sInitialWordsM, 136)
QZ_QMSI_LIST_(sInitialWordsN, 48)
QZ_QMSI_LIST_(sInitialWordsO, 32)
QZ_QMSI_LIST_(sInitialWordsP, 120)
QZ_QMSI_LIST_(sInitialWordsQ, 16)
QZ_QMSI_LIST_(sInitialWordsR, 80)
QZ_QMSI_LIST_(sInitialWordsS, 272)
QZ_QMSI_LIST_(sInitialWordsT, 104)
QZ_QMSI_LIST_(sInitialWordsU, 24)
QZ_QMSI_LIST_(sInitialWordsV, 40)
QZ_QMSI_LIST_(sInitialWordsW, 76)
QZ_QMSI_LIST_(sInitialWordsX, 4)
QZ_QMSI_LIST_(sInitialWordsY, 24)
QZ_QMSI_LIST_(sInitialWordsZ, 16)
QZ_QMSI_LIST_(sInitialWordsOther, 16)
#undef QZ_QMSI_LIST_

// The functions and lists are the program's; the counts come from the ROM.
QZ_MACHDATA static CategoryCountup sCategoryCountup[QMSI_GROUPS] = {
    {CountupVoskel, sCategoryWords01, 0},  {CountupDefault, sCategoryWords02, 0},
    {CountupMoves, sCategoryWords03, 0},   {CountupDefault, sCategoryWords04, 0},
    {CountupDefault, sCategoryWords05, 0}, {CountupGreetings, sCategoryWords06, 0},
    {CountupDefault, sCategoryWords07, 0}, {CountupDefault, sCategoryWords08, 0},
    {CountupDefault, sCategoryWords09, 0}, {CountupDefault, sCategoryWords10, 0},
    {CountupDefault, sCategoryWords11, 0}, {CountupNumbers, sCategoryWords12, 0}};
QZ_ASSET(QZ_GAME_CODE, "qms_input_data_sCategoryCountup", sCategoryCountup, "ptr,ptr,u32")

QZ_MACHDATA static u16 *sInitialWords[QMSI_INITIALS] = {
    sInitialWordsA, sInitialWordsB, sInitialWordsC, sInitialWordsD, sInitialWordsE, sInitialWordsF,
    sInitialWordsG, sInitialWordsH, sInitialWordsI, sInitialWordsJ, sInitialWordsK, sInitialWordsL,
    sInitialWordsM, sInitialWordsN, sInitialWordsO, sInitialWordsP, sInitialWordsQ, sInitialWordsR,
    sInitialWordsS, sInitialWordsT, sInitialWordsU, sInitialWordsV, sInitialWordsW, sInitialWordsX,
    sInitialWordsY, sInitialWordsZ, sInitialWordsOther};
QZ_ASSET(QZ_GAME_CODE, "qms_input_data_sInitialWords", sInitialWords, "ptr")

QZ_MACHDATA static QMSIInitialRow sQMSIInitials[QMSI_INITIALS];
QZ_ASSET(QZ_GAME_CODE, "qms_input_data_sQMSIInitials", sQMSIInitials, "u16,u8*8")
QZ_MACHDATA static u16 sQMSISearchInitialMsgFiles[QMSI_INITIALS];
QZ_ASSET(QZ_GAME_CODE, "qms_input_data_sQMSISearchInitialMsgFiles", sQMSISearchInitialMsgFiles, "u16")
QZ_MACHDATA static u16 sQMSISearchExcludedWords[QMSI_EXCLUDED_WORDS];
QZ_ASSET(QZ_GAME_CODE, "qms_input_data_sQMSISearchExcludedWords", sQMSISearchExcludedWords, "u16")

// The rooms of the lists above, in u16 entries: the counts and group
// lengths of the ROM never reach past them.
static constexpr u16 kGroupRooms[QMSI_GROUPS] = {656, 184, 560, 48, 32, 48, 72, 48, 104, 48, 40, 16};
// Runs in step with sInitialWords: index 18 is sInitialWordsS with its 272 entries.
static constexpr u16 kInitialRooms[QMSI_INITIALS] = {88, 96,  128, 96, 56, 88, 88, 112, 48, 16, 40, 72, 136, 48,
                                                     32, 120, 16,  80, 272, 104, 24, 40, 76, 4, 24, 16, 16};

// ---------------------------------------------------------------- enable bits and list walking

static void SetWordEnableFlag(QMSIData *data, u16 code) {
  // One bit for each code, lowest bit first: code 21 is bit 5 of byte 2. A code at or past
  // QMSI_ENABLE_CODES has no bit and is dropped.
  if (code < QMSI_ENABLE_CODES) data->enableFlags[code / 8] |= (u8)(1u << (code % 8));
}

// A code that has no bit counts as not enabled.
BOOL QMSIData_IsWordEnabled(const QMSIData *data, u16 code) {
  return code < QMSI_ENABLE_CODES && (data->enableFlags[code / 8] >> (code % 8) & 1) != 0;
}

// One entry of a list at `pos`: a plain word, or a duplicate group whose
// members are `first`..`first + n - 1`. The group's n is capped at what is
// left of the list. Returns the position of the next entry.
struct ListEntry {
  // A position in the list, not a word code.
  u32 first;
  u32 n;
  BOOL group;
};
// The caller must make sure that `pos` is below `room`, since the entry is read before any test. A
// marker at position 4 followed by the count 3 gives first 6, n 3 and a next position of 9.
static u32 ReadEntry(const u16 *list, u32 room, u32 pos, ListEntry *e) {
  if (list[pos] != QMSI_DUPLICATE) {
    *e = {pos, 1, FALSE};
    return pos + 1;
  }
  // A marker in the very last place has no count after it. It becomes an empty group, and
  // returning `room` ends the caller's walk.
  if (pos + 1 >= room) {
    *e = {pos, 0, TRUE};
    return room;
  }
  // The test above guarantees pos + 2 <= room, so this cannot wrap below zero. With room 16 and a
  // marker at 10, 4 entries are left, so a count of 6 is cut to 4 and the walk ends at 16.
  const u32 left = room - (pos + 2);
  const u32 n = list[pos + 1] < left ? list[pos + 1] : left;
  *e = {pos + 2, n, TRUE};
  return pos + 2 + n;
}

// Lists a word unless it has no enable bit (codes past them are not words).
static BOOL ListWord(QMSIData *data, u16 code, u16 *dst, u32 *listed, u32 dstRoom) {
  // Both tests come before the bit is set, so a plain word that finds `dst` full is neither listed
  // nor enabled.
  if (code >= QMSI_ENABLE_CODES || *listed >= dstRoom) return FALSE;
  SetWordEnableFlag(data, code);
  dst[(*listed)++] = code;
  return TRUE;
}

// A null rule allows every word.
typedef BOOL (*WordRule)(QMSIData *data, u16 code);

// The common walk: each plain entry that `rule` allows is listed; a
// duplicate group enables all its members and lists its last one.
static u32 Countup(QMSIData *data, const u16 *list, u32 room, u32 count, u16 *dst, u32 dstRoom, WordRule rule) {
  // `count` is in entries, not u16 values, and a group is one entry. With count 2, the list {a,
  // marker, 2, b, c} enables a, b and c but lists only a and c, and returns 2.
  u32 listed = 0, pos = 0;
  for (u32 i = 0; i < count && pos < room; i++) {
    ListEntry e;
    pos = ReadEntry(list, room, pos, &e);
    if (!e.group) {
      // A word the rule refuses gets no enable bit either, which also keeps it out of search
      // results unless another group enables it.
      if (!rule || rule(data, list[e.first])) ListWord(data, list[e.first], dst, &listed, dstRoom);
      continue;
    }
    if (e.n == 0) continue;
    // Members of a group are enabled without asking `rule`, which sees plain entries only.
    // Enabling all of them lets the search accept whichever member an initial's list names.
    for (u32 k = 0; k < e.n; k++) SetWordEnableFlag(data, list[e.first + k]);
    ListWord(data, list[e.first + e.n - 1], dst, &listed, dstRoom);
  }
  return listed;
}

// The code is used directly as the species number, from 1 to 649. Without a save to ask, no
// species passes.
static BOOL IsSeenSpecies(QMSIData *data, u16 code) {
  VoskZuvSave *index = (VoskZuvSave *)QMSIParam_GetVoskZuv(data->param);
  return code >= 1 && code <= SPECIES_MAX && index && VoskZuv_IsSeen(index, code);
}

// Only the eight codes starting at message 0 of the greeting bank depend on the save: base + 3
// asks for language flag 3. Other words of the group are allowed, and without a save those eight
// are refused.
static BOOL IsGreetingKnown(QMSIData *data, u16 code) {
  const u16 base = QMSWord_FromMessage(GREETING_BANK, 0);
  if (base == QMS_NONE || code < base || code > base + GREETING_LANGUAGES - 1) return TRUE;
  const QMSWordSave *save = (const QMSWordSave *)QMSIParam_GetWordSave(data->param);
  return save && QMSWordSave_GetLanguageFlag(save, code - base);
}

static u32 CountupVoskel(QMSIData *data, const u16 *list, u32 room, u32 count, u16 *dst, u32 dstRoom) {
  return Countup(data, list, room, count, dst, dstRoom, IsSeenSpecies);
}

static u32 CountupDefault(QMSIData *data, const u16 *list, u32 room, u32 count, u16 *dst, u32 dstRoom) {
  return Countup(data, list, room, count, dst, dstRoom, nullptr);
}

static u32 CountupMoves(QMSIData *data, const u16 *list, u32 room, u32 count, u16 *dst, u32 dstRoom) {
  // Returning before the walk leaves the group empty and sets no enable bits, so the search drops
  // these words too unless another group enables them.
  if (!QMSIParam_AreMovesEnabled(data->param)) return 0;
  return Countup(data, list, room, count, dst, dstRoom, nullptr);
}

static u32 CountupGreetings(QMSIData *data, const u16 *list, u32 room, u32 count, u16 *dst, u32 dstRoom) {
  return Countup(data, list, room, count, dst, dstRoom, IsGreetingKnown);
}

// Reads the list one value at a time, with no duplicate groups. The enable bit goes to the list's
// own code, while the group lists a number word instead: QMS_NUMBER_BIT + 1 for the first entry, +
// 2 for the second.
static u32 CountupNumbers(QMSIData *data, const u16 *list, u32 room, u32 count, u16 *dst, u32 dstRoom) {
  if (!QMSIParam_HasNumbers(data->param)) return 0;
  u32 listed = 0;
  for (u32 i = 0; i < count && i < room && listed < dstRoom; i++) {
    SetWordEnableFlag(data, list[i]);
    dst[listed++] = (u16)(QMS_NUMBER_BIT + 1 + i);
  }
  return listed;
}

// Packs the groups end to end into groupWords. If the first two give 30 and 10 words, groupFirst
// runs 0, 30, 40. Each counter is told only the space still left, so a full array cuts off later
// groups instead of being overrun.
static void SetupCategoryWords(QMSIData *data) {
  u32 total = 0;
  for (u32 g = 0; g < QMSI_GROUPS; g++) {
    const CategoryCountup &row = sCategoryCountup[g];
    data->groupFirst[g] = (s32)total;
    const u32 n = row.countup(data, row.words, kGroupRooms[g], row.count, data->groupWords + total,
                              QMSI_GROUP_WORDS - total);
    data->groupCount[g] = (s32)n;
    total += n;
  }
}

// ---------------------------------------------------------------- word tables

QMSIData *QMSIData_Create(HeapID heap, QMSIParam *param) {
  QMSIData *data = (QMSIData *)QJL_HeapAlloc(heap, sizeof(QMSIData), TRUE);
  data->param = param;
  data->wordBank = QMSWordBank_Create(heap);
  // Counting only ever sets bits, so they have to be clear before SetupCategoryWords runs. The
  // counters also read data->param, which is why it is stored first.
  std::memset(data->enableFlags, 0, sizeof data->enableFlags);
  SetupCategoryWords(data);
  return data;
}

// Accepts null. The bank is freed first because its pointer is inside `data`; the parameters
// belong to the caller and are left alone.
void QMSIData_Delete(QMSIData *data) {
  if (!data) return;
  QMSWordBank_Free(data->wordBank);
  QJL_HeapFree(data);
}

// An unknown group counts as empty, which also makes QMSIData_GetCategoryWordCode return QMS_NONE
// for it before any array is read.
u32 QMSIData_GetCategoryWordCount(const QMSIData *data, u32 group) {
  return group < QMSI_GROUPS ? (u32)data->groupCount[group] : 0;
}

// `index` counts within the group; groupFirst turns it into a place in the shared array.
u16 QMSIData_GetCategoryWordCode(const QMSIData *data, u32 group, u32 index) {
  if (index >= QMSIData_GetCategoryWordCount(data, group)) return QMS_NONE;
  return data->groupWords[data->groupFirst[group] + index];
}

// A place past the group, such as the two extra ones in the word window, reaches the word bank as
// QMS_NONE.
void QMSIData_GetCategoryWord(const QMSIData *data, u32 group, u32 index, QJL_StrBuf *strbuf) {
  QMSIData_GetWordStr(data, QMSIData_GetCategoryWordCode(data, group, index), strbuf);
}

void QMSIData_GetWordStr(const QMSIData *data, u16 code, QJL_StrBuf *strbuf) {
  QMSWordBank_LoadWord(data->wordBank, code, strbuf);
}

// A list without its end marker ends at its room.
u16 QMSIData_GetInitialWordCode(const QMSIData *, u32 initial, u32 entry) {
  // Gives 0 for an initial or an entry past the table. A group counts as one entry and gives its
  // last member, the same one Countup lists.
  if (initial >= QMSI_INITIALS) return 0;
  const u16 *list = sInitialWords[initial];
  const u32 room = kInitialRooms[initial];
  u32 pos = 0;
  for (u32 i = 0; pos < room && list[pos] != QMSI_END; i++) {
    ListEntry e;
    pos = ReadEntry(list, room, pos, &e);
    // Entries differ in length, so the wanted one can be found only by walking from the start.
    if (i < entry) continue;
    if (!e.group) return list[e.first];
    return e.n ? list[e.first + e.n - 1] : 0;
  }
  return 0;
}

// Of a duplicate group the first enabled member counts, once; a group runs
// no further than the list's end marker.
u32 QMSIData_CountTableWords(const QMSIData *data, const u16 *list, u16 *dst) {
  // There is no room argument: `list` must end in QMSI_END, and `dst` needs space for
  // QMSI_SEARCH_MAX codes. Of {marker, 3, a, b, c} with only b and c enabled, b alone is written
  // and 1 returned.
  u32 found = 0;
  for (u32 pos = 0; list[pos] != QMSI_END && found < QMSI_SEARCH_MAX;) {
    if (list[pos] != QMSI_DUPLICATE) {
      if (QMSIData_IsWordEnabled(data, list[pos])) dst[found++] = list[pos];
      pos++;
      continue;
    }
    // The list ended where the group's count should be, so there is nothing more to read.
    if (list[pos + 1] == QMSI_END) break;
    const u32 n = list[pos + 1];
    pos += 2;
    BOOL taken = FALSE;
    // The walk goes on after a member is taken, so that `pos` ends up past the whole group and the
    // rest is not read as plain words.
    for (u32 k = 0; k < n && list[pos] != QMSI_END; k++, pos++)
      if (!taken && QMSIData_IsWordEnabled(data, list[pos])) {
        dst[found++] = list[pos];
        taken = TRUE;
      }
  }
  return found;
}

u16 QMSIData_GetEndWord(void) { return QMSI_END; }

// ---------------------------------------------------------------- initials

static const QMSIInitialRow *Initial(u32 initial) { return initial < QMSI_INITIALS ? &sQMSIInitials[initial] : nullptr; }

u32 QMSIInitial_GetCount(void) { return QMSI_INITIALS; }

void QMSIInitial_GetString(u32 initial, QJL_StrBuf *strbuf) {
  // Built before the test below, which is harmless: an initial past the table gives code 0 without
  // reading the table.
  const u16 text[2] = {QMSIInitial_GetCode(initial), QJL_StrBufGetTerminator()};
  if (!Initial(initial)) {
    QJL_StrBufClear(strbuf);
    return;
  }
  QJL_StrBufLoadString(strbuf, text);
}

u16 QMSIInitial_GetCode(u32 initial) { return Initial(initial) ? Initial(initial)->code : 0; }

void QMSIInitial_GetPos(u32 initial, u32 *x, u32 *y) {
  const QMSIInitialRow *row = Initial(initial);
  *x = row ? row->x : 0;
  *y = row ? row->y : 0;
}

// In all five lookups an initial past the table gives QMSI_TYPED_NONE, the value that also marks
// an unused place in `typed`.
u8 QMSIInitial_GetUp(u32 initial) { return Initial(initial) ? Initial(initial)->up : (u8)QMSI_TYPED_NONE; }
u8 QMSIInitial_GetDown(u32 initial) { return Initial(initial) ? Initial(initial)->down : (u8)QMSI_TYPED_NONE; }
u8 QMSIInitial_GetLeft(u32 initial) { return Initial(initial) ? Initial(initial)->left : (u8)QMSI_TYPED_NONE; }
u8 QMSIInitial_GetRight(u32 initial) { return Initial(initial) ? Initial(initial)->right : (u8)QMSI_TYPED_NONE; }
u8 QMSIInitial_GetBottom(u32 initial) { return Initial(initial) ? Initial(initial)->bottom : (u8)QMSI_TYPED_NONE; }

// ---------------------------------------------------------------- search

QMSISearch *QMSISearch_Create(QMSInputWork *input, QMSIData *data, HeapID heap) {
  QMSISearch *s = (QMSISearch *)QJL_HeapAlloc(heap, sizeof(QMSISearch), TRUE);
  s->input = input;
  s->wordData = data;
  s->heapId = (u16)heap;
  // Marks the typed places as unused, so that QMSISearch_GetInputStr stops at once until something
  // is typed.
  QMSISearch_Reset(s);
  for (u32 i = 0; i < QMSI_INITIALS; i++)
    s->initialBanks[i] = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MSG_ARCHIVE, sQMSISearchInitialMsgFiles[i], heap);
  // Takes the array of banks, so they are loaded first. The array is in initial order because
  // QMSISearch_Search passes the initial as the bank's index.
  s->matcher = MsgSearch_Create(s->initialBanks, QMSI_INITIALS, heap);
  s->searchStr = QJL_StrBufCreate(SEARCH_CHARS, heap);
  return s;
}

// Accepts null. It must not use wordData, since QMSInput_Exit deletes that before calling here.
void QMSISearch_Delete(QMSISearch *s) {
  if (!s) return;
  QJL_StrBufFree(s->searchStr);
  // The matcher was created over the banks, so it is freed before them.
  MsgSearch_Free(s->matcher);
  for (QJL_MsgData *m : s->initialBanks)
    if (m) QJL_MsgDataFree(m);
  QJL_HeapFree(s);
}

void QMSISearch_Reset(QMSISearch *s) {
  // A byte fill is enough because each typed place is one byte.
  std::memset(s->typed, QMSI_TYPED_NONE, sizeof s->typed);
  s->typedLen = 0;
  s->resultCount = 0;
}

// With 13 typed the length stays 12 and a further initial replaces the 13th.
void QMSISearch_AddChar(QMSISearch *s, u32 initial) {
  // The initial is stored without a range check. With 11 typed, place 11 is written and the length
  // becomes 12; with 12 typed, place 12 is written and the length stays, so the index never leaves
  // the array.
  s->typed[s->typedLen] = (u8)initial;
  if (s->typedLen < QMSI_TYPED_LEN_MAX) s->typedLen++;
}

BOOL QMSISearch_DelChar(QMSISearch *s) {
  if (s->typedLen == 0) return FALSE;
  // With all 13 places used the length is already 12, the index of the last one, so it must not
  // drop first. Deleting from 13 clears place 12 and keeps length 12; the next delete drops to 11
  // and clears place 11.
  if (s->typed[QMSI_TYPED - 1] == QMSI_TYPED_NONE) s->typedLen--;
  s->typed[s->typedLen] = QMSI_TYPED_NONE;
  return TRUE;
}

// Reports 12 for both 12 and 13 typed initials. Use QMSISearch_GetInputStr for the full text,
// since it goes by the unused marks and not by the length.
u32 QMSISearch_GetInputLen(const QMSISearch *s) { return s->typedLen; }

void QMSISearch_GetInputStr(const QMSISearch *s, QJL_StrBuf *strbuf) {
  // One more than the typed places, to hold the terminator when all of them are used.
  u16 text[QMSI_TYPED + 1];
  u32 n = 0;
  while (n < QMSI_TYPED && s->typed[n] != QMSI_TYPED_NONE) {
    text[n] = QMSIInitial_GetCode(s->typed[n]);
    n++;
  }
  text[n] = QJL_StrBufGetTerminator();
  QJL_StrBufLoadString(strbuf, text);
}

// A matched line's entry as a candidate: a plain word, or the whole
// duplicate group, whose first enabled member counts.
static u32 AppendCandidate(u32 initial, u32 line, u16 *candidates, u32 n) {
  // `line` is a line of the initial's message bank and is used as an entry number here, so the
  // bank and the word list must be in the same order, with a group taking one line.
  const u16 *list = sInitialWords[initial];
  const u32 room = kInitialRooms[initial];
  u32 pos = 0;
  for (u32 i = 0; pos < room && list[pos] != QMSI_END; i++) {
    ListEntry e;
    pos = ReadEntry(list, room, pos, &e);
    if (i < line) continue;
    if (!e.group) {
      if (n < CANDIDATE_ROOM) candidates[n++] = list[e.first];
    } else if (e.n && n + 2 + e.n <= CANDIDATE_ROOM) {
      // A group is copied whole, marker and count included, or not at all.
      // QMSIData_CountTableWords reads it back in this form, and a partial copy would make it take
      // following words as members.
      candidates[n++] = QMSI_DUPLICATE;
      candidates[n++] = (u16)e.n;
      for (u32 k = 0; k < e.n; k++) candidates[n++] = list[e.first + k];
    }
    return n;
  }
  return n;  // past the list: no word
}

static BOOL IsExcludedFromOther(u16 code) {
  for (u16 w : sQMSISearchExcludedWords)
    if (w == code) return TRUE;
  return FALSE;
}

// Works in two passes: the typed text picks candidates from the initial's list, then
// QMSIData_CountTableWords keeps those this player may use. Calling it again replaces the earlier
// results.
BOOL QMSISearch_Search(QMSISearch *s) {
  const u32 initial = s->typed[0];
  // A first place that holds no initial gives no results and stops before the tables are indexed
  // with it.
  if (initial >= QMSI_INITIALS) {
    s->resultCount = 0;
    return FALSE;
  }
  QJL_StrBufClear(s->searchStr);
  QMSISearch_GetInputStr(s, s->searchStr);
  // The extra entry keeps a place for the end marker even when the candidates fill their room.
  u16 candidates[CANDIDATE_ROOM + 1];
  u32 n = 0;
  // This initial is not matched by text: its lines are all taken in order, apart from the excluded
  // words, so anything typed after it does not narrow the list.
  if (initial == QMSI_INITIAL_OTHER) {
    const u32 lines = s->initialBanks[initial] ? QJL_MsgDataGetLineCount(s->initialBanks[initial]) : 0;
    for (u32 i = 0; i < lines && n < QMSI_SEARCH_MAX; i++) {
      const u16 code = QMSIData_GetInitialWordCode(s->wordData, initial, i);
      if (IsExcludedFromOther(code)) continue;
      // Records the line as a match, as the matcher does for the other initials. Here each match
      // adds exactly one plain candidate, so one counter serves both arrays.
      s->matches[n] = {initial, i};
      candidates[n++] = code;
    }
  } else {
    const u32 found = MsgSearch_Find(s->matcher, initial, 0, s->searchStr, s->matches, QMSI_SEARCH_MAX);
    for (u32 k = 0; k < found; k++) n = AppendCandidate(initial, s->matches[k].msgIndex, candidates, n);
  }
  // QMSIData_CountTableWords takes no length and relies on this marker to stop.
  candidates[n] = QMSIData_GetEndWord();
  s->resultCount = (u16)QMSIData_CountTableWords(s->wordData, candidates, s->results);
  return s->resultCount != 0;
}

u32 QMSISearch_GetResultCount(const QMSISearch *s) { return s->resultCount; }

// A place past the results gives QMS_NONE, which QMSInput_SetSelectWord treats as no pick. The
// places the word window adds after the last result depend on it.
u16 QMSISearch_GetResultWord(const QMSISearch *s, u32 index) {
  return index < s->resultCount ? s->results[index] : (u16)QMS_NONE;
}

void QMSISearch_GetResultStr(const QMSISearch *s, u32 index, QJL_StrBuf *strbuf) {
  QMSIData_GetWordStr(s->wordData, QMSISearch_GetResultWord(s, index), strbuf);
}

} // namespace QZ_NS
