// String templates. Setters build a value in the work string and copy it
// into the slot with the checked copy, so a value too long for the slot
// leaves the slot as it was; a placeholder past the slots inserts nothing.
#include "f/string_template.h"

#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/char_code.h"
#include "f/heap.h"
#include "f/message_bank.h"
#include "f/misc_save_block.h"
#include "f/party.h"
#include "f/player.h"
#include "f/save_data.h"
#include "f/small_save_blocks.h"
#include "f/nythiav_locations.h"
#include "f/services.h"
#include "f/string.h"
#include "f/trainer_data.h"
#include "f/voskel.h"

namespace QZ_NS {

namespace {
// Fills numbered text slots and expands the placeholders of a message with them. The setters build
// or load a value, most of them in the template's one shared work string, and pass it to a single
// function that checks the slot index and copies the text. Since the next setter overwrites the
// work string, a value counts as set only once it is in its slot. The slots a message names must
// be set before StringTemplate_Format walks it. The end of the file splits met-location ids into a
// group and an index, which also choose the bank for a met-location name.
enum : u32 {
  MESSAGE_ARCHIVE = 26,
  DEFAULT_ARGS = 8,
  DEFAULT_ARG_LEN = 32,
  MET_LOC_GROUPS = 3,
  BANK_SPECIES = 412,
  BANK_SPECIES_ARTICLE = 413,
  BANK_COUNTERPART = 553,
  BANK_LOCATIONS = 433,
  BANK_LOCATION_FALLBACK = 434,
  ENTRY_LOCATION_FALLBACK = 2,
  ENTRY_MET_FIRST_FALLBACK = 12,
  ENTRY_MET_FALLBACK = 2,
  BANK_GENDER = 213,
  ENTRY_GENDER_MALE = 68,
  BANK_MONTHS = 414,
  BANK_FLOORS = 361,
  ENTRY_FLOOR_1 = 115,
  ENTRY_FLOOR_0 = 121,
  FLOOR_LAST = 5,
  BANK_TRAINER_CLASSES = 619,
  TRAINER_CLASS_BYTE = 1,
  HEAP_UNION_NAME = 4,
  UNION_NAME_CAPACITY = 64,
};
} // namespace

// One message bank for each met-location group, filled from the named asset. The group number is
// the index, so the order must match the group bases below.
QZ_MACHDATA static u16 sMetLocationBanks[MET_LOC_GROUPS];
QZ_ASSET(QZ_GAME_CODE, "string_template_sMetLocationBanks", sMetLocationBanks, "u16")
// The group bases are the met-location id format's, not the ROM's.
QZ_MACHDATA static u16 sSpecialMetLocGroupBases[MET_LOC_GROUPS] = {0, 2000, 3000};

// The same maxLen sizes the work string and every slot. Either a complete template comes back or
// null, with whatever was allocated on the way released again.
StringTemplate *StringTemplate_New(u32 maxArgs, u32 maxLen, u32 heapId) {
  if (maxArgs == 0 || maxLen == 0) ErrorHandling_AssertFail();
  StringTemplate *t = (StringTemplate *)Heap_AllocAtEnd(heapId, sizeof(StringTemplate));
  if (!t) return nullptr;
  t->maxArgs = maxArgs;
  t->heapId = heapId;
  t->args = nullptr;
  t->templateString = String_Init(maxLen, heapId);
  // The array is requested only once the work string exists, so the single test of args below
  // covers both failures.
  if (t->templateString) t->args = (StringTemplateArg *)Heap_AllocAtEnd(heapId, maxArgs * sizeof(StringTemplateArg));
  if (!t->args) {
    if (t->templateString) String_Free(t->templateString);
    Heap_Free(t);
    return nullptr;
  }
  // Every slot is nulled before the first string is made, because StringTemplate_Free stops at the
  // first null. If the third String_Init fails, slots 0 and 1 are freed and the raw memory after
  // them is never read as pointers.
  for (u32 i = 0; i < maxArgs; i++) t->args[i] = {{}, nullptr};
  for (u32 i = 0; i < maxArgs; i++) {
    t->args[i].string = String_Init(maxLen, heapId);
    if (!t->args[i].string) {
      StringTemplate_Free(t);
      return nullptr;
    }
  }
  return t;
}

StringTemplate *StringTemplate_Default(u32 heapId) { return StringTemplate_New(DEFAULT_ARGS, DEFAULT_ARG_LEN, heapId); }

// Slots are filled from index 0 upwards, so the first null string marks the end of a half-built
// template. The struct goes last because the other blocks are reached through it.
void StringTemplate_Free(StringTemplate *strTemplate) {
  for (u32 i = 0; i < strTemplate->maxArgs && strTemplate->args[i].string; i++) String_Free(strTemplate->args[i].string);
  Heap_Free(strTemplate->args);
  String_Free(strTemplate->templateString);
  strTemplate->maxArgs = 0;
  Heap_Free(strTemplate);
}

// The slot index is checked here for the setters, which pass theirs on unchecked. An index past
// the end asserts and changes nothing, and a null header leaves the slot's header as it was.
static void SetStringTemplateArg(StringTemplate *strTemplate, u32 idx, const String *string,
                                 const StringTemplateArgHeader *header) {
  if (idx >= strTemplate->maxArgs) {
    ErrorHandling_AssertFail();
    return;
  }
  if (header) strTemplate->args[idx].header = *header;
  String_Copy(strTemplate->args[idx].string, string);
}

// The three trailing numbers are accepted and ignored; only the text reaches the slot.
void StringTemplate_SetString(StringTemplate *strTemplate, u32 idx, const String *string, u32, u32, u32) {
  SetStringTemplateArg(strTemplate, idx, string, nullptr);
}

void StringTemplate_Format(const StringTemplate *strTemplate, String *dest, const String *src) {
  // dest is emptied before src is read, so the two must be different strings. A source without
  // data therefore leaves dest empty.
  String_Clear(dest);
  const u16 *c = String_GetData(src);
  if (!c) return;
  // The walk is bounded twice, by the stored size and by the end code, whichever comes first.
  const u16 *end = c + src->size;
  while (c < end && *c != CHAR_EOS) {
    if (*c != CHAR_FORMAT_ARG) {
      String_AppendChar(dest, *c++);
      continue;
    }
    // A control code cut off by the message's end is dropped: its
    // parameters would be read past the text.
    if (end - c < 3 || end - c < 3 + c[2]) break;
    // A code is its mark, a type, a parameter count and then the parameters, so one with 2
    // parameters needs 5 units. The test above has made sure they are all there before any is
    // read. For a placeholder, parameter 0 is the slot number.
    if (CharCode_IsFormatArg(c)) {
      const u32 idx = CharCode_FormatArgParam(c, 0);
      if (idx < strTemplate->maxArgs) {
        String_ConcatTrainerName(dest, strTemplate->args[idx].string);
      } else {
        ErrorHandling_AssertFail();
      }
      // The whole code is stepped over even when its slot does not exist, so the rest of the
      // message still comes out.
      c = CharCode_SkipFormatArg(c);
    } else {
      // Codes that are not placeholders are copied whole, parameters included, so that whoever
      // prints the result can still act on them.
      const u16 *next = CharCode_SkipFormatArg(c);
      while (c != next) String_AppendChar(dest, *c++);
    }
  }
}

// Only the text is emptied. The strings stay allocated and the headers stay as they are, so the
// template can be filled again.
void StringTemplate_ClearArgs(StringTemplate *strTemplate) {
  for (u32 i = 0; i < strTemplate->maxArgs; i++) String_Clear(strTemplate->args[i].string);
}

// Works on the text already in the slot, so it has to follow the setter; setting the slot again
// brings back the uncapitalized text.
void StringTemplate_CapitalizeArgAtIndex(StringTemplate *strTemplate, u32 idx) {
  if (idx >= strTemplate->maxArgs) {
    ErrorHandling_AssertFail();
    return;
  }
  String_UpperChar(strTemplate->args[idx].string, 0);
}

// ---------------------------------------------------------------- bank setters

static MessageLoader *InitMessageLoader(u32 bank, u32 heapId) {
  // The caller owns the loader and must free it, and must expect null.
  return MessageLoader_Init(MESSAGE_LOADER_NARC_HANDLE, MESSAGE_ARCHIVE, bank, heapId);
}

// Takes an open loader so that a caller which has already asked it for its message count need not
// open the bank twice. The loader stays the caller's to free.
static void SetFromLoader(StringTemplate *strTemplate, u32 idx, MessageLoader *loader, u32 entry) {
  MessageLoader_GetString(loader, entry, strTemplate->templateString);
  SetStringTemplateArg(strTemplate, idx, strTemplate->templateString, nullptr);
}

// Opens the bank on the template's own heap just for this one message. If it can't be opened, the
// slot keeps its earlier text.
void SetArgFromArchive(StringTemplate *strTemplate, u32 idx, u32 entry, u32 bank) {
  MessageLoader *loader = InitMessageLoader(bank, strTemplate->heapId);
  if (!loader) return;
  SetFromLoader(strTemplate, idx, loader, entry);
  MessageLoader_Free(loader);
}

static u32 SpeciesOf(BoxVoskel *box) { return BoxVoskel_GetValue(box, VOSKEL_VALUE_SPECIES, nullptr); }

void StringTemplate_SetSpeciesName(StringTemplate *t, u32 idx, BoxVoskel *box) {
  SetArgFromArchive(t, idx, SpeciesOf(box), BANK_SPECIES);
}
void StringTemplate_SetSpeciesNameWithArticle(StringTemplate *t, u32 idx, BoxVoskel *box) {
  SetArgFromArchive(t, idx, SpeciesOf(box), BANK_SPECIES_ARTICLE);
}
void StringTemplate_SetSpeciesNameWithArticleByID(StringTemplate *t, u32 idx, u32 species) {
  SetArgFromArchive(t, idx, species, BANK_SPECIES_ARTICLE);
}

// Each use defines one setter that passes its entry straight on as the message index, with no
// range check here. SetContestRankName and SetContestTypeName both read bank 204, so for those two
// only the caller's entry tells a rank from a type.
#define QZ_BANK_SETTER(name, bank) \
  void StringTemplate_##name(StringTemplate *t, u32 idx, u32 entry) { SetArgFromArchive(t, idx, entry, bank); }
QZ_BANK_SETTER(SetMoveName, 647)
QZ_BANK_SETTER(SetRibbonName, 535)
QZ_BANK_SETTER(SetAbilityName, 610)
QZ_BANK_SETTER(SetNatureName, 202)
QZ_BANK_SETTER(SetItemName, 392)
QZ_BANK_SETTER(SetItemNameWithArticle, 393)
QZ_BANK_SETTER(SetItemNamePlural, 394)
QZ_BANK_SETTER(SetBagPocketName, 396)
QZ_BANK_SETTER(SetVoskelTypeName, 624)
QZ_BANK_SETTER(SetVoskelStatName, 551)
QZ_BANK_SETTER(SetStatusConditionName, 219)
QZ_BANK_SETTER(SetFlavorName, 606)
QZ_BANK_SETTER(SetVosktchAppName, 457)
QZ_BANK_SETTER(SetTrainerClassName, 619)
QZ_BANK_SETTER(SetTrainerClassNameWithArticle, 620)
QZ_BANK_SETTER(SetTrainerName, 618)
QZ_BANK_SETTER(SetFrontierTrainerName, 21)
QZ_BANK_SETTER(SetUndergroundItemName, 628)
QZ_BANK_SETTER(SetUndergroundItemNameWithArticle, 629)
QZ_BANK_SETTER(SetUndergroundTrapName, 630)
QZ_BANK_SETTER(SetUndergroundTrapNameWithArticle, 631)
QZ_BANK_SETTER(SetUndergroundQuestion, 633)
QZ_BANK_SETTER(SetUndergroundAnswer, 632)
QZ_BANK_SETTER(SetUndergroundGoodsName, 626)
QZ_BANK_SETTER(SetUndergroundGoodsNameWithArticle, 627)
QZ_BANK_SETTER(SetContestJudgeName, 207)
QZ_BANK_SETTER(SetContestRankName, 204)
QZ_BANK_SETTER(SetContestTypeName, 204)
QZ_BANK_SETTER(SetContestAccessoryName, 386)
QZ_BANK_SETTER(SetContestAccessoryNameWithArticle, 387)
QZ_BANK_SETTER(SetContestBackdropName, 388)
QZ_BANK_SETTER(SetGymName, 378)
QZ_BANK_SETTER(SetTimeOfDay, 608)
QZ_BANK_SETTER(SetCountryName, 694)
QZ_BANK_SETTER(SetBallSealName, 12)
QZ_BANK_SETTER(SetBallSealNamePlural, 13)
QZ_BANK_SETTER(SetSkaskandName, 465)
QZ_BANK_SETTER(SetPlazaMinigameName, 651)
QZ_BANK_SETTER(SetPlazaEventName, 649)
QZ_BANK_SETTER(SetPlazaItemName, 652)
QZ_BANK_SETTER(SetFurniture, 371)
QZ_BANK_SETTER(SetJPGreeting, 667)
QZ_BANK_SETTER(SetENGreeting, 663)
QZ_BANK_SETTER(SetFRGreeting, 664)
QZ_BANK_SETTER(SetITGreeting, 666)
QZ_BANK_SETTER(SetDEGreeting, 665)
QZ_BANK_SETTER(SetESGreeting, 668)
#undef QZ_BANK_SETTER

// ---------------------------------------------------------------- setters with rules of their own

// A name from a peer may fill its units without an end: nothing past them
// is read.
void StringTemplate_SetPlayerName(StringTemplate *t, u32 idx, const TrainerInfo *trainerInfo) {
  const u16 *name = TrainerInfo_Name(trainerInfo);
  // One unit more than the longest name, so that a name filling all its units still gets an end
  // code.
  u16 units[TRAINER_NAME_UNITS + 1];
  u32 n = 0;
  // The count is tested before the unit is read, which keeps the loop from touching the unit after
  // a full name.
  for (; n < TRAINER_NAME_UNITS && name[n] != CHAR_EOS; n++) units[n] = name[n];
  units[n] = CHAR_EOS;
  String_CopyChars(t->templateString, units);
  SetStringTemplateArg(t, idx, t->templateString, nullptr);
}

void StringTemplate_SetRivalName(StringTemplate *t, u32 idx, SaveData *saveData) {
  String_CopyChars(t->templateString, MiscSaveBlock_RivalName((const MiscSaveBlock *)SaveData_MiscSaveBlock(saveData)));
  SetStringTemplateArg(t, idx, t->templateString, nullptr);
}

void StringTemplate_SetCounterpartName(StringTemplate *t, u32 idx, SaveData *saveData) {
  const TrainerInfo *info = (const TrainerInfo *)SaveData_GetTrainerInfo(saveData);
  // Gender 0 reads entry 1 and any other value reads entry 0, so the player gets the name that
  // belongs to the opposite choice.
  SetArgFromArchive(t, idx, TrainerInfo_Gender(info) == 0 ? 1 : 0, BANK_COUNTERPART);
}

void StringTemplate_SetNickname(StringTemplate *t, u32 idx, BoxVoskel *box) {
  // For this field the text is written to the string passed as destination, so the returned value
  // is not needed.
  BoxVoskel_GetValue(box, VOSKEL_VALUE_NICKNAME_STRING, t->templateString);
  SetStringTemplateArg(t, idx, t->templateString, nullptr);
}

void StringTemplate_SetOTName(StringTemplate *t, u32 idx, BoxVoskel *box) {
  BoxVoskel_GetValue(box, VOSKEL_VALUE_OT_NAME_STRING, t->templateString);
  SetStringTemplateArg(t, idx, t->templateString, nullptr);
}

void StringTemplate_SetNumber(StringTemplate *t, u32 idx, s32 value, u32 digits, u32 paddingMode, u32 charsetMode) {
  // Digits, padding and character set go to String_FormatInt unchanged; the result is then copied
  // like any other text.
  String_FormatInt(t->templateString, value, digits, paddingMode, charsetMode);
  SetStringTemplateArg(t, idx, t->templateString, nullptr);
}

void StringTemplate_SetLocationName(StringTemplate *t, u32 idx, u32 location) {
  // The bank is opened before the location is judged, because its message count is the upper
  // limit.
  MessageLoader *loader = InitMessageLoader(BANK_LOCATIONS, t->heapId);
  if (!loader) return;
  if (location != 0 && location < MessageLoader_MessageCount(loader)) {
    SetFromLoader(t, idx, loader, location);
  } else {
    // Location 0 and anything past the bank's end show the fallback entry. The first loader is
    // still open while the second one is loaded, so the heap must have room for both.
    SetArgFromArchive(t, idx, ENTRY_LOCATION_FALLBACK, BANK_LOCATION_FALLBACK);
  }
  MessageLoader_Free(loader);
}

void StringTemplate_SetMetLocationName(StringTemplate *t, u32 idx, u32 metLocation) {
  // The id is split by its group base: 2005 gives group 1 and entry 5. The group is at most 2, so
  // it can index the bank table directly.
  const u32 group = SpecialMetLoc_GetGroup(metLocation), entry = SpecialMetLoc_GetIndexInGroup(metLocation);
  MessageLoader *loader = InitMessageLoader(sMetLocationBanks[group], t->heapId);
  if (!loader) return;
  // Id 0 is entry 0 of group 0. It is kept out even though the bank has such an entry, and gets a
  // fallback of its own.
  if (entry < MessageLoader_MessageCount(loader) && !(group == 0 && entry == 0)) {
    SetFromLoader(t, idx, loader, entry);
  } else if (group == 0 && entry == 0) {
    // Id 0 reads entry 12 of group 1's bank, while an entry past its bank's end reads entry 2 of
    // group 2's bank.
    SetArgFromArchive(t, idx, ENTRY_MET_FIRST_FALLBACK, sMetLocationBanks[1]);
  } else {
    SetArgFromArchive(t, idx, ENTRY_MET_FALLBACK, sMetLocationBanks[2]);
  }
  MessageLoader_Free(loader);
}

void StringTemplate_SetGenderMarker(StringTemplate *t, u32 idx, u32 gender) {
  // Values above 1 empty the slot instead of leaving it alone, so no marker from an earlier
  // message shows through. 0 and 1 read entries 68 and 69.
  if (gender > 1) {
    String_Clear(t->templateString);
    SetStringTemplateArg(t, idx, t->templateString, nullptr);
    return;
  }
  SetArgFromArchive(t, idx, ENTRY_GENDER_MALE + gender, BANK_GENDER);
}

void StringTemplate_SetPCBoxName(StringTemplate *t, u32 idx, const PCBoxes *boxes, u32 boxID) {
  PCBoxes_BufferBoxName(boxes, boxID, t->templateString);
  SetStringTemplateArg(t, idx, t->templateString, nullptr);
}

void StringTemplate_SetCityName(StringTemplate *t, u32 idx, u32 country, u32 city) {
  const u32 bank = NythiavLocations_GetBankIDFromCountry(country);
  // Without a bank or a city the slot is left untouched, not cleared, so it still holds whatever
  // was set before.
  if (bank == 0 || city == 0) return;
  SetArgFromArchive(t, idx, city, bank);
}

void StringTemplate_SetTrainerClassNameBattle(StringTemplate *t, u32 idx, const void *trainer) {
  // The class is read as one byte at offset 1 of the record, which limits it to 0 through 255.
  SetArgFromArchive(t, idx, ((const u8 *)trainer)[TRAINER_CLASS_BYTE], BANK_TRAINER_CLASSES);
}

// The record's name need not hold its end mark: its 8 units at most.
void StringTemplate_SetTrainerNameBattle(StringTemplate *t, u32 idx, const void *trainer) {
  // The extra unit holds the end code written after the copy, whatever the record's own last unit
  // is.
  u16 chars[TRAINER_DATA_NAME_UNITS + 1];
  std::memcpy(chars, ((const TrainerData *)trainer)->name, sizeof ((const TrainerData *)trainer)->name);
  chars[TRAINER_DATA_NAME_UNITS] = CHAR_EOS;
  // Uses a string of its own, just large enough for the name and its end, and leaves the work
  // string alone. It can be freed right after the call because the slot receives a copy.
  String *s = String_Init(TRAINER_DATA_NAME_UNITS + 1, t->heapId);
  if (!s) return;
  String_CopyChars(s, chars);
  StringTemplate_SetString(t, idx, s);
  String_Free(s);
}

// idx is the slot and comes after groupEntry here, unlike in the other setters; groupEntry and
// nameIndex choose the saved name.
void StringTemplate_SetUnionGroupName(StringTemplate *t, SaveData *saveData, u32 groupEntry, u32 idx, u32 nameIndex) {
  const u16 *name = RecordMixedRNG_GetEntryName(SaveData_GetRecordMixedRNG(saveData), groupEntry, nameIndex);
  // This string comes from a fixed heap, not from the template's, so that heap must exist when
  // this is called.
  String *s = String_Init(UNION_NAME_CAPACITY, HEAP_UNION_NAME);
  if (!s) return;
  // A saved name need not hold its end mark: read no more than its 8 units.
  u16 bounded[GROUP_NAME_LENGTH + 1];
  u32 n = 0;
  for (; n < GROUP_NAME_LENGTH && name[n] != CHAR_EOS; n++) bounded[n] = name[n];
  bounded[n] = CHAR_EOS;
  String_CopyChars(s, bounded);
  SetStringTemplateArg(t, idx, s, nullptr);
  String_Free(s);
}

void StringTemplate_SetEasyChatWord(StringTemplate *t, u32 idx, u32 word) {
  // Only the low 16 bits of the word are used.
  EasyChatWord_ToString((u16)word, t->templateString);
  SetStringTemplateArg(t, idx, t->templateString, nullptr);
}

void StringTemplate_SetMonthName(StringTemplate *t, u32 idx, u32 month) {
  // Months count from 1 and entries from 0, so 12 reads entry 11. 0 and anything above 12 are
  // treated as month 1 and read entry 0.
  if (month == 0 || month > 12) month = 1;
  SetArgFromArchive(t, idx, month - 1, BANK_MONTHS);
}

void StringTemplate_SetFloorNumber(StringTemplate *t, u32 idx, u32 floor) {
  if (floor > FLOOR_LAST) ErrorHandling_AssertFail();
  // Floors 1 to 5 read entries 116 to 120, and floor 0 reads the one after them, 121.
  SetArgFromArchive(t, idx, floor == 0 ? (u32)ENTRY_FLOOR_0 : floor + ENTRY_FLOOR_1, BANK_FLOORS);
}

// ---------------------------------------------------------------- met-location ids

u32 SpecialMetLoc_GetId(u32 group, u32 index) {
  if (group >= MET_LOC_GROUPS) {
    ErrorHandling_AssertFail();
    return index;
  }
  // Group 1 with index 5 gives 2005. The index is not checked against the group's size, so a large
  // one runs into the next group's ids.
  return sSpecialMetLocGroupBases[group] + index;
}

u32 SpecialMetLoc_GetGroup(u32 metLocation) {
  // The bases rise, so the last one not above the id is the right one. 2500 ends in group 1, 3076
  // in group 2, and everything below 2000 stays in group 0.
  u32 group = 0;
  for (u32 i = 1; i < MET_LOC_GROUPS; i++)
    if (sSpecialMetLocGroupBases[i] <= metLocation) group = i;
  return group;
}

u32 SpecialMetLoc_GetIndexInGroup(u32 metLocation) {
  // Undoes SpecialMetLoc_GetId: 3076 gives 76. The chosen base is never above the id, so the
  // subtraction can't wrap.
  return metLocation - sSpecialMetLocGroupBases[SpecialMetLoc_GetGroup(metLocation)];
}

BOOL SpecialMetLoc_IsValidId(u32 metLocation) {
  // Only the low 16 bits are tested, whereas the group and index functions above use the whole
  // value.
  const u16 id = (u16)metLocation;
  // The ranges include both ends and start from the group bases. Id 0 is not valid, but 2000 and
  // 3000, index 0 of their groups, are.
  return (id >= 1 && id <= 111) || (id >= 2000 && id <= 2010) || (id >= 3000 && id <= 3076);
}

}  // namespace QZ_NS
