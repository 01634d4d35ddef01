// Word sets: numbered slots of words that fill a message pattern's
// word-set codes, the control-code builders and queries on string buffers,
// numbers formatted with the ROM's digit rows, 9-bit packed strings.
#pragma once
#include "base/qz_types.h"
#include "m1/box_save.h"
#include "m1/font.h"
#include "m1/heap.h"
#include "m1/strbuf.h"
#include "m1/vsk.h"

namespace QZ_NS {

// Builds text in two stages: words go into numbered slots of a QJL_WordSet, then
// QJL_WordSetFormatStrbuf takes that set, a pattern and a separate destination buffer. A set is
// created on a caller's heap and ends with QJL_WordSetSystemFree, so filling and formatting belong
// between the two. The load functions take the set and the slot first, then an id or a creature
// record that names the word. The QJL_StrCmd queries and QJL_WordSetFormatNumber need no set and
// work on text directly.
enum : u32 {
  WORDSET_DEFAULT_SLOTS = 8,
  WORDSET_DEFAULT_LENGTH = 32,
  WORDSET_ATTRIBUTES = 5,
  WORDSET_MARK_ADVANCE = 84,
  NUMBER_LEFT = 0,
  NUMBER_SPACES = 1,
  NUMBER_ZEROS = 2,
  WORDSET_TEN_EXPONENTS = 11,
  WORDSET_SPECIAL_CHARS = 50,
};
// Typed u16 like the text units; 0xF100 lies far above 511, the largest value nine bits can hold.
enum : u16 { CHAR_PACKED = 0xF100 };

// The word is held by pointer, so copying a slot struct shares the buffer and doesn't duplicate
// the text.
struct QJL_WordSetSlot {
  u8 attributes[WORDSET_ATTRIBUTES];
  QJL_StrBuf *text;
};

struct QJL_WordSet {
  // Slot numbers run from 0 to slotCount - 1; a set of WORDSET_DEFAULT_SLOTS takes 0 to 7.
  u32 slotCount;
  u16 heapId;
  QJL_WordSetSlot *slots;
  QJL_StrBuf *work;
};

u16 QJL_StrCmdGetIdentChar(void);
u32 QJL_StrCmdGetCommandCategory(const u16 *p);
u32 QJL_StrCmdGetCommandIndex(const u16 *p);
u16 QJL_WordSetGetCommandParameter(const u16 *p, u32 i);
// The parameters array must hold at least count entries of 16 bits.
void QJL_StrCmdBuild(QJL_StrBuf *string, u32 category, u32 index, u32 count, const u16 *parameters);
u8 QJL_StrCmdCountLinesUntilWordSetIndex(const QJL_StrBuf *string, u32 number);
// The u8 result can't express a width above 255.
u8 QJL_StrCmdGetStrWidthUntilWordSetIndex(const QJL_StrBuf *string, u32 number, const QJL_Font *font, u32 spacing);

// One slotLength serves the whole set, so size it for the longest word that a slot must take.
QJL_WordSet *QJL_WordSetSystemCreate(u32 slotCount, u32 slotLength, HeapID heap);
QJL_WordSet *QJL_WordSetSystemCreateDefault(HeapID heap);
void QJL_WordSetSystemFree(QJL_WordSet *set);
void QJL_WordSetCopyStrbuf(QJL_WordSet *set, u32 slot, const QJL_StrBuf *string, const u8 *attributes);
void QJL_WordSetSetStrbuf(QJL_WordSet *set, u32 slot, const QJL_StrBuf *string, u32 form, u32 flag);
void QJL_WordSetClearBuf(QJL_WordSet *set, u32 slot);
void QJL_WordSetClearBufFlags(u8 *attributes);
void QJL_WordSetClearAll(QJL_WordSet *set);
void WordSet_SetSlotMarkerFlag(QJL_WordSet *set, u32 slot, u16 n);
void QJL_WordSetLoadMsg(QJL_WordSet *set, u32 slot, u32 file, u32 entry);
// The style is one of the NUMBER_ values; QJL_WordSetFormatNumber takes the same arguments but a
// string buffer in place of the set and slot.
void WordSetNumber(QJL_WordSet *set, u32 slot, s32 value, u32 digits, u32 style, BOOL narrow);
void QJL_WordSetFormatStrbuf(QJL_WordSet *set, QJL_StrBuf *destination, const QJL_StrBuf *pattern);
void QJL_WordSetFormatNumber(QJL_StrBuf *string, s32 value, u32 digits, u32 style, BOOL narrow);
BOOL QJL_StrBufIsCompressed(const QJL_StrBuf *string);
void QJL_StrBufUncompress(QJL_StrBuf *destination, const QJL_StrBuf *source);
// The source comes first, the reverse of the C library's strncpy; swapped arguments of non-const
// type still compile.
void wcharsncpy(const u16 *source, u16 *destination, u32 count);
// Returns a BOOL and not strcmp's three-way order, so it can't serve for sorting.
BOOL wcharscmp(const u16 *a, const u16 *b);

void WordSet_LoadSpeciesName(QJL_WordSet *set, u32 slot, u32 species);
void setPartyVoskelSpeciesNameToStrbuf(QJL_WordSet *set, u32 slot, PartyVsk *creature);
void setBoxVoskelSpeciesNameToStrbuf(QJL_WordSet *set, u32 slot, BoxVsk *creature);
void loadVoskelTextNameToStrbuf(QJL_WordSet *set, u32 slot, u32 species);
void loadVoskelSpeciesTextNameToStrbuf(QJL_WordSet *set, u32 slot, PartyVsk *creature);
void loadVoskelNicknameToStrbuf(QJL_WordSet *set, u32 slot, PartyVsk *creature);
void loadBoxVoskelNameToStrbuf(QJL_WordSet *set, u32 slot, BoxVsk *creature);
void loadMoveNameToStrbuf(QJL_WordSet *set, u32 slot, u32 move);
void loadItemNameToStrbuf(QJL_WordSet *set, u32 slot, u32 item);
void loadItemTextNameToStrbuf(QJL_WordSet *set, u32 slot, u32 item);
void loadItemsNameToStrbuf(QJL_WordSet *set, u32 slot, u32 item);
void loadItemText(QJL_WordSet *set, u32 slot, u32 item, BOOL plural, BOOL article);
void loadAbilityNameToStrbuf(QJL_WordSet *set, u32 slot, u32 ability);
void loadNatureToStrbuf(QJL_WordSet *set, u32 slot, u32 nature);
void loadTypeTextToStrbuf(QJL_WordSet *set, u32 slot, u32 type);
void loadTrainerTypeText(QJL_WordSet *set, u32 slot, u32 trainerClass);
void loadTrainerTypeToStrbuf(QJL_WordSet *set, u32 slot, u32 trainer);
void loadTrainerTypeWithArticleToStrbuf(QJL_WordSet *set, u32 slot, u32 entry);
void loadTrainerNamesToStrbuf(QJL_WordSet *set, u32 slot, u32 trainer);
void loadStatNameToStrbuf(QJL_WordSet *set, u32 slot, u32 stat);
void loadBagPocketNameToStrbuf(QJL_WordSet *set, u32 slot, u32 pocket);
void loadLocationNameToStrbuf(QJL_WordSet *set, u32 slot, u32 location);
void loadPassPowerToStrbuf(QJL_WordSet *set, u32 slot, u32 power);
void loadHobbyNameToStrbuf(QJL_WordSet *set, u32 slot, u32 hobby);
void loadQuestionnaireAnswerToStrbuf(QJL_WordSet *set, u32 slot, u32 answer);
void loadJobAnswerToStrbuf(QJL_WordSet *set, u32 slot, u32 job);
void loadBattleInstituteMsgForDisplay(QJL_WordSet *set, u32 slot, u32 n);
void loadMonthToStrbuf(QJL_WordSet *set, u32 slot, u32 month);
void loadCountryToStrbuf(QJL_WordSet *set, u32 slot, u32 country);
void loadCountryAreaToStrbuf(QJL_WordSet *set, u32 slot, u32 country, u32 area);
void loadBoxNameForDisplay(QJL_WordSet *set, u32 slot, BoxSaveAccessor *boxes, s32 box);
void loadSayingForDisplay(QJL_WordSet *set, u32 slot, u16 word);
// Takes raw characters without a length, so the caller can't limit how much is read.
void copyVarForText(QJL_WordSet *set, u32 slot, const u16 *raw);

} // namespace QZ_NS
