// String templates: numbered slots of text that fill the placeholders of a
// message, and the setters that put names, numbers and bank entries into
// them; and the met-location id groups.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

// Pointers are all this header needs, so these types stay incomplete here. Code that reads a
// String's members, or passes the PADDING_ values to StringTemplate_SetNumber, has to include
// f/string.h itself.
struct BoxVoskel;
struct PCBoxes;
struct SaveData;
struct String;
struct TrainerInfo;

struct StringTemplateArgHeader {
  u8 bytes[4];
};

// With 4-byte pointers the string lies at offset 4, right behind the header; with 8-byte pointers
// four bytes of padding move it to offset 8.
struct StringTemplateArg {
  StringTemplateArgHeader header;
  String *string;
};

// args points to the slots, so valid indices run from 0 to maxArgs - 1: with maxArgs 8, slot 7 is
// the last. The record has no count of filled slots, so it cannot tell by itself which ones a
// message may use.
struct StringTemplate {
  u32 maxArgs;
  u32 heapId;
  StringTemplateArg *args;
  String *templateString;
};

// maxLen has no field in the record: the length limit lives on only in the strings, each of which
// carries its own maxSize. maxArgs and heapId are kept.
StringTemplate *StringTemplate_New(u32 maxArgs, u32 maxLen, u32 heapId);
// The caller gives only a heap here; the number of slots it got can be read from maxArgs.
StringTemplate *StringTemplate_Default(u32 heapId);
// args and templateString belong to the template, so pointers taken from them must not be used
// after this call.
void StringTemplate_Free(StringTemplate *strTemplate);
// The trailing parameters have defaults, so callers can stop after the string. C++ allows a
// default to be given only once in a scope, so the definition must not repeat them.
void StringTemplate_SetString(StringTemplate *strTemplate, u32 idx, const String *string, u32 unused0 = 0,
                              u32 unused1 = 0, u32 unused2 = 0);
// Slots have to be set before this call, since it takes the template as const and fills dest from
// what is there. dest needs room for the expanded text, which can be longer than src once names
// replace the placeholders.
void StringTemplate_Format(const StringTemplate *strTemplate, String *dest, const String *src);
void StringTemplate_ClearArgs(StringTemplate *strTemplate);
// Works on the text already in the slot, so it belongs after the slot's setter and before
// StringTemplate_Format; a later setter on the same slot brings in new text that has not been
// through it.
void StringTemplate_CapitalizeArgAtIndex(StringTemplate *strTemplate, u32 idx);

// Entry `entry` of bank `bank` of the message archive into the slot.
void SetArgFromArchive(StringTemplate *strTemplate, u32 idx, u32 entry, u32 bank);

// Takes the creature's record, while the ByID form below takes a bare species number for cases
// where no creature exists.
void StringTemplate_SetSpeciesName(StringTemplate *strTemplate, u32 idx, BoxVoskel *box);
void StringTemplate_SetSpeciesNameWithArticle(StringTemplate *strTemplate, u32 idx, BoxVoskel *box);
void StringTemplate_SetSpeciesNameWithArticleByID(StringTemplate *strTemplate, u32 idx, u32 species);
void StringTemplate_SetMoveName(StringTemplate *strTemplate, u32 idx, u32 move);
void StringTemplate_SetRibbonName(StringTemplate *strTemplate, u32 idx, u32 ribbon);
void StringTemplate_SetAbilityName(StringTemplate *strTemplate, u32 idx, u32 ability);
void StringTemplate_SetNatureName(StringTemplate *strTemplate, u32 idx, u32 nature);
// Both numbers are plain u32, so the compiler cannot notice them swapped: (t, 1, 4) means item 4
// in slot 1, while (t, 4, 1) means item 1 in slot 4.
void StringTemplate_SetItemName(StringTemplate *strTemplate, u32 idx, u32 item);
// A slot holds one string, so a message that shows a name both with and without its article needs
// two slots.
void StringTemplate_SetItemNameWithArticle(StringTemplate *strTemplate, u32 idx, u32 item);
// No quantity is passed, so the caller has to choose between this and the singular form from its
// own count.
void StringTemplate_SetItemNamePlural(StringTemplate *strTemplate, u32 idx, u32 item);
void StringTemplate_SetBagPocketName(StringTemplate *strTemplate, u32 idx, u32 pocket);
void StringTemplate_SetVoskelTypeName(StringTemplate *strTemplate, u32 idx, u32 type);
void StringTemplate_SetVoskelStatName(StringTemplate *strTemplate, u32 idx, u32 stat);
void StringTemplate_SetStatusConditionName(StringTemplate *strTemplate, u32 idx, u32 condition);
void StringTemplate_SetFlavorName(StringTemplate *strTemplate, u32 idx, u32 flavor);
void StringTemplate_SetVosktchAppName(StringTemplate *strTemplate, u32 idx, u32 app);
void StringTemplate_SetTrainerClassName(StringTemplate *strTemplate, u32 idx, u32 trainerClass);
void StringTemplate_SetTrainerClassNameWithArticle(StringTemplate *strTemplate, u32 idx, u32 trainerClass);
void StringTemplate_SetTrainerName(StringTemplate *strTemplate, u32 idx, u32 trainer);
void StringTemplate_SetFrontierTrainerName(StringTemplate *strTemplate, u32 idx, u32 trainer);
void StringTemplate_SetUndergroundItemName(StringTemplate *strTemplate, u32 idx, u32 item);
void StringTemplate_SetUndergroundItemNameWithArticle(StringTemplate *strTemplate, u32 idx, u32 item);
void StringTemplate_SetUndergroundTrapName(StringTemplate *strTemplate, u32 idx, u32 trap);
void StringTemplate_SetUndergroundTrapNameWithArticle(StringTemplate *strTemplate, u32 idx, u32 trap);
void StringTemplate_SetUndergroundQuestion(StringTemplate *strTemplate, u32 idx, u32 question);
void StringTemplate_SetUndergroundAnswer(StringTemplate *strTemplate, u32 idx, u32 answer);
void StringTemplate_SetUndergroundGoodsName(StringTemplate *strTemplate, u32 idx, u32 goods);
void StringTemplate_SetUndergroundGoodsNameWithArticle(StringTemplate *strTemplate, u32 idx, u32 goods);
void StringTemplate_SetContestJudgeName(StringTemplate *strTemplate, u32 idx, u32 judge);
void StringTemplate_SetContestRankName(StringTemplate *strTemplate, u32 idx, u32 rank);
void StringTemplate_SetContestTypeName(StringTemplate *strTemplate, u32 idx, u32 type);
void StringTemplate_SetContestAccessoryName(StringTemplate *strTemplate, u32 idx, u32 accessory);
void StringTemplate_SetContestAccessoryNameWithArticle(StringTemplate *strTemplate, u32 idx, u32 accessory);
void StringTemplate_SetContestBackdropName(StringTemplate *strTemplate, u32 idx, u32 backdrop);
void StringTemplate_SetGymName(StringTemplate *strTemplate, u32 idx, u32 gym);
void StringTemplate_SetTimeOfDay(StringTemplate *strTemplate, u32 idx, u32 time);
void StringTemplate_SetCountryName(StringTemplate *strTemplate, u32 idx, u32 country);
void StringTemplate_SetBallSealName(StringTemplate *strTemplate, u32 idx, u32 seal);
void StringTemplate_SetBallSealNamePlural(StringTemplate *strTemplate, u32 idx, u32 seal);
void StringTemplate_SetSkaskandName(StringTemplate *strTemplate, u32 idx, u32 treat);
void StringTemplate_SetPlazaMinigameName(StringTemplate *strTemplate, u32 idx, u32 minigame);
void StringTemplate_SetPlazaEventName(StringTemplate *strTemplate, u32 idx, u32 event);
void StringTemplate_SetPlazaItemName(StringTemplate *strTemplate, u32 idx, u32 item);
void StringTemplate_SetFurniture(StringTemplate *strTemplate, u32 idx, u32 furniture);
void StringTemplate_SetJPGreeting(StringTemplate *strTemplate, u32 idx, u32 greeting);
void StringTemplate_SetENGreeting(StringTemplate *strTemplate, u32 idx, u32 greeting);
void StringTemplate_SetFRGreeting(StringTemplate *strTemplate, u32 idx, u32 greeting);
void StringTemplate_SetITGreeting(StringTemplate *strTemplate, u32 idx, u32 greeting);
void StringTemplate_SetDEGreeting(StringTemplate *strTemplate, u32 idx, u32 greeting);
void StringTemplate_SetESGreeting(StringTemplate *strTemplate, u32 idx, u32 greeting);

void StringTemplate_SetPlayerName(StringTemplate *strTemplate, u32 idx, const TrainerInfo *trainerInfo);
void StringTemplate_SetRivalName(StringTemplate *strTemplate, u32 idx, SaveData *saveData);
void StringTemplate_SetCounterpartName(StringTemplate *strTemplate, u32 idx, SaveData *saveData);
void StringTemplate_SetNickname(StringTemplate *strTemplate, u32 idx, BoxVoskel *box);
void StringTemplate_SetOTName(StringTemplate *strTemplate, u32 idx, BoxVoskel *box);
// The value is an s32, so it ends at 2147483647. A larger number can be written with
// String_FormatU64 and put into the slot with StringTemplate_SetString.
void StringTemplate_SetNumber(StringTemplate *strTemplate, u32 idx, s32 value, u32 digits, u32 paddingMode,
                              u32 charsetMode);
void StringTemplate_SetLocationName(StringTemplate *strTemplate, u32 idx, u32 location);
void StringTemplate_SetMetLocationName(StringTemplate *strTemplate, u32 idx, u32 metLocation);
void StringTemplate_SetGenderMarker(StringTemplate *strTemplate, u32 idx, u32 gender);
void StringTemplate_SetPCBoxName(StringTemplate *strTemplate, u32 idx, const PCBoxes *boxes, u32 boxID);
// The city is given together with its country, so both numbers have to come from the same choice.
void StringTemplate_SetCityName(StringTemplate *strTemplate, u32 idx, u32 country, u32 city);
// The trainer is an untyped pointer here, unlike the number StringTemplate_SetTrainerClassName
// takes. Any object pointer compiles, so the caller must make sure of its type.
void StringTemplate_SetTrainerClassNameBattle(StringTemplate *strTemplate, u32 idx, const void *trainer);
void StringTemplate_SetTrainerNameBattle(StringTemplate *strTemplate, u32 idx, const void *trainer);
// The slot index comes fourth here, after the save data and the group entry, and not second as in
// the other setters.
void StringTemplate_SetUnionGroupName(StringTemplate *strTemplate, SaveData *saveData, u32 groupEntry, u32 idx,
                                      u32 nameIndex);
void StringTemplate_SetEasyChatWord(StringTemplate *strTemplate, u32 idx, u32 word);
void StringTemplate_SetMonthName(StringTemplate *strTemplate, u32 idx, u32 month);
void StringTemplate_SetFloorNumber(StringTemplate *strTemplate, u32 idx, u32 floor);

// A group and an index together make one met-location id, and the next two functions take such an
// id apart again. All three results are unsigned, so a negative value cannot mark a bad id;
// SpecialMetLoc_IsValidId is the separate test.
u32 SpecialMetLoc_GetId(u32 group, u32 index);
u32 SpecialMetLoc_GetGroup(u32 metLocation);
u32 SpecialMetLoc_GetIndexInGroup(u32 metLocation);
BOOL SpecialMetLoc_IsValidId(u32 metLocation);

}  // namespace QZ_NS
