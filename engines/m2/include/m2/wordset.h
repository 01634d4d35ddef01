// Word sets: numbered slots of strings that fill the placeholders of a
// message, and the formatting of numbers.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"
#include "m2/strbuf.h"
#include "m2/services.h"

namespace QZ_NS {

// These names are unscoped, so they land directly in QZ_NS and must not clash with a name in any
// header included beside this one.
enum : u32 {
  WORDSET_DEFAULT_SLOTS = 8,
  WORDSET_DEFAULT_LENGTH = 32,
  WORDSET_ATTRIBUTES = 5,
  WORDSET_SPACER_ADVANCE = 84,
  NUMBER_LEFT = 0,
  NUMBER_SPACES = 1,
  NUMBER_ZEROS = 2,
  MSG_ARCHIVE = 2,
};

// With 4-byte pointers the five attribute bytes are padded to 8, so text sits at offset 8 and a
// slot takes 12 bytes.
struct QJL_WordSetSlot {
  u8 attributes[WORDSET_ATTRIBUTES];
  QJL_StrBuf *text;
};

// The slots hang off a pointer, and slotCount is the only record here of how many there are: a set
// of 8 has slots 0 to 7. There is one work buffer for the whole set, not one per slot.
struct QJL_WordSet {
  u32 slotCount;
  u16 heapId;
  QJL_WordSetSlot *slots;
  QJL_StrBuf *work;
};

// strLength has no field in the set, so the set itself cannot tell a later caller what length was
// asked for.
QJL_WordSet *QJL_WordSetSystemCreate(u32 slotCount, u32 strLength, HeapID heap);
QJL_WordSet *QJL_WordSetSystemCreateDefault(HeapID heap);
// The pointer is passed by value, so the caller's own copy still holds the old address afterwards
// and must not be used again.
void QJL_WordSetSystemFree(QJL_WordSet *set);
void QJL_WordSetClearAll(QJL_WordSet *set);
void QJL_WordSetSetStrbuf(QJL_WordSet *set, u32 slot, const QJL_StrBuf *str, u32 gender, BOOL singular);
void QJL_WordSetLoadStr(QJL_WordSet *set, u32 slot, const u16 *chars);
void copyVarForText(QJL_WordSet *set, u32 slot, const u16 *chars);
void WordSetNumber(QJL_WordSet *set, u32 slot, s32 value, u32 digits, u32 mode, BOOL ascii);
void WordSet_SetSlotMarkerFlag(QJL_WordSet *set, u32 slot, u16 value);
// Fill the slots the message refers to before this call. The message is const and the result goes
// to out, so one message can serve again with other slot contents.
void QJL_WordSetFormatStrbuf(QJL_WordSet *set, QJL_StrBuf *out, const QJL_StrBuf *message);
void QJL_WordSetFormatNumber(QJL_StrBuf *buf, s32 value, u32 digits, u32 mode, BOOL ascii);

// The loaders from here to the month return nothing, so a caller gets no sign of a number that has
// no text.
void loadMoveNameToStrbuf(QJL_WordSet *set, u32 slot, u32 move);
void loadItemNameToStrbuf(QJL_WordSet *set, u32 slot, u32 item);
void loadItemTextNameToStrbuf(QJL_WordSet *set, u32 slot, u32 item);
void loadItemsNameToStrbuf(QJL_WordSet *set, u32 slot, u32 item);
void loadItemText(QJL_WordSet *set, u32 slot, u32 item, BOOL plural, BOOL textForm);
void loadAbilityNameToStrbuf(QJL_WordSet *set, u32 slot, u32 ability);
void loadNatureToStrbuf(QJL_WordSet *set, u32 slot, u32 nature);
void loadTypeTextToStrbuf(QJL_WordSet *set, u32 slot, u32 type);
void loadStatNameToStrbuf(QJL_WordSet *set, u32 slot, u8 stat);
// The class is narrowed to 8 bits here, so 256 would arrive as 0; the variant with the article
// takes a full u32.
void loadTrainerTypeText(QJL_WordSet *set, u32 slot, u8 trainerClass);
// Takes a trainer's ID, not a class. Both are plain integers, so the compiler will not catch a
// mix-up.
void loadTrainerTypeToStrbuf(QJL_WordSet *set, u32 slot, u32 trainerId);
void loadTrainerTypeWithArticleToStrbuf(QJL_WordSet *set, u32 slot, u32 trainerClass);
void loadTrainerNamesToStrbuf(QJL_WordSet *set, u32 slot, u32 trainerId);
void loadBagPocketNameToStrbuf(QJL_WordSet *set, u32 slot, u32 pocket);
void loadLocationNameToStrbuf(QJL_WordSet *set, u32 slot, u32 placeName);
void loadVoskelTextNameToStrbuf(QJL_WordSet *set, u32 slot, u32 species);
// Species names from the resident name file the creature data keeps open.
void WordSet_LoadSpeciesName(QJL_WordSet *set, u32 slot, u32 species);
void setPartyVoskelSpeciesNameToStrbuf(QJL_WordSet *set, u32 slot, PartyVsk *creature);
void setBoxVoskelSpeciesNameToStrbuf(QJL_WordSet *set, u32 slot, BoxVsk *creature);
// The species' name as running text (message file 483).
void loadVoskelSpeciesTextNameToStrbuf(QJL_WordSet *set, u32 slot, PartyVsk *creature);
void loadVoskelNicknameToStrbuf(QJL_WordSet *set, u32 slot, PartyVsk *creature);
// WorldTrade_GetVoskPtr returns a BoxVsk even for a party member, so its result goes with this
// form.
void loadBoxVoskelNameToStrbuf(QJL_WordSet *set, u32 slot, BoxVsk *creature);
// A festival mission's text, missions 0-54 and parts 0-3; else emptied.
void WordSet_LoadFestivalMission(QJL_WordSet *set, u32 slot, u32 mission, u32 part);
void loadBoxNameForDisplay(QJL_WordSet *set, u32 slot, BoxSaveAccessor *boxes, s32 box);
void loadSayingForDisplay(QJL_WordSet *set, u32 slot, u16 word);
void loadPassPowerToStrbuf(QJL_WordSet *set, u32 slot, u32 power);
void loadCountryToStrbuf(QJL_WordSet *set, u32 slot, u32 country);
void loadCountryAreaToStrbuf(QJL_WordSet *set, u32 slot, u32 country, u32 area);
void loadHobbyNameToStrbuf(QJL_WordSet *set, u32 slot, u32 hobby);
void loadQuestionnaireAnswerToStrbuf(QJL_WordSet *set, u32 slot, u32 answer);
void loadJobAnswerToStrbuf(QJL_WordSet *set, u32 slot, u32 job);
void loadBattleInstituteMsgForDisplay(QJL_WordSet *set, u32 slot, u32 rank);
void loadMedalNameToStrbuf(QJL_WordSet *set, u32 slot, u32 medal);
// rank comes before medalKind, and swapped arguments still compile.
void loadMedalRankToStrbuf(QJL_WordSet *set, u32 slot, u32 rank, u32 medalKind);
void loadFromEmptyFile(QJL_WordSet *set, u32 slot, u32 index);
void loadZuridovuLineToStrbuf(QJL_WordSet *set, u32 slot, u32 line);
void WordSet_LoadQWTTournamentType(QJL_WordSet *set, u32 slot, u32 kind);
void loadMonthToStrbuf(QJL_WordSet *set, u32 slot, u32 month);
// Takes no word set and fills no slot: the caller gets a number back, limited to 0-255 by the
// return type.
u8 GetSurveyAnswerMsgID(u32 question, u32 answer);
u8 GetSurveyAnswerMsgIDCount(u32 question);

} // namespace QZ_NS
