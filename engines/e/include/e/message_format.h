// Placeholders: a MessageFormat's numbered slots, filled with names, numbers
// and words, and bank texts expanded against them.
#pragma once
#include "base/qz_types.h"
#include "g2d/g2d_data.h"

#include "e/msg_data.h"
#include "e/string_util.h"

namespace QZ_NS {

// The text is held by pointer, not stored inline, so a slot's String has to stay alive for as long
// as an expansion may still read it.
struct MessageFormatSlot {
  u32 attribute;
  String *text;
};

struct MessageFormat {
  // The slots pointer carries no length, so this count is what bounds a slot number: with a count
  // of 8, the usable slots are 0 to 7.
  u32 count;
  u32 heapId;
  MessageFormatSlot *slots;
  String *scratch;
};

// Declared only by name because the printer functions below take pointers to it; code that touches
// a window's fields must include e/window.h itself.
struct Window;

// A sheet of pre-drawn digits (tiles 0-9) and seven symbols, recoloured
// once, that draws numbers straight into windows and tile buffers.
struct MessagePrinter {
  void *sheet;
  G2dCharacterData *chars;
  u16 digits[16];
  u32 background;
};

enum : u32 { MESSAGE_PRINTER_SYMBOLS = 7 };

// The three colours are given once, here, and the drawing calls below take none, so text in
// another colour scheme needs a second printer.
MessagePrinter *MessagePrinter_New(u32 foreground, u32 shadow, u32 background, u32 heapId);
void MessagePrinter_Delete(MessagePrinter *printer);
// The value is unsigned, unlike the one BufferIntegerAsString takes, so a negative number passed
// here turns into a huge positive one: -1 becomes 4294967295.
void PrintUIntOnWindow(MessagePrinter *printer, u32 value, u32 digits, u32 mode, Window *window, u32 x, u32 y);
void sub_0200CDAC(MessagePrinter *printer, u32 symbol, Window *window, u32 x, u32 y);
void FontSpecialChars_DrawPartyScreenText(MessagePrinter *printer, u32 symbol, u32 value, u32 digits, u32 mode,
                                          Window *window, u32 x, u32 y);
// Writes to a plain tile buffer instead of a window. No buffer size is passed, so the caller must
// provide enough room for the digits requested.
void sub_0200CEB0(MessagePrinter *printer, u32 value, u32 digits, u32 mode, void *tiles);

enum : u32 { MESSAGE_FORMAT_SLOTS = 8, MESSAGE_FORMAT_SLOT_LENGTH = 32, LOCATION_CATEGORIES = 3 };

MessageFormat *MessageFormat_New(u32 heapId);
MessageFormat *MessageFormat_New_Custom(u32 slotCount, u32 slotLength, u32 heapId);
void MessageFormat_Delete(MessageFormat *mf);
// Both the text and the attribute come in through const pointers, so the caller's own copies are
// left unchanged.
void SetStringAsPlaceholder(MessageFormat *mf, u32 slot, const String *text, const u32 *attribute);
// The last three arguments have no names here, but callers must still supply all three.
void BufferString(MessageFormat *mf, u32 slot, const String *text, u32, u32, u32);
void MessageFormat_ResetBuffers(MessageFormat *mf);
void MessageFormat_UpperFirstChar(MessageFormat *mf, u32 slot);
// Fill the slots first: the result goes into dest, and filling a slot afterwards does not change a
// text already expanded.
void StringExpandPlaceholders(MessageFormat *mf, String *dest, const String *src);
String *ReadMsgData_ExpandPlaceholders(MessageFormat *mf, MsgData *msgData, u32 index, u32 heapId);

// The value is signed, so negative numbers can be passed. Slot, digits, mode and set are all plain
// integers, so arguments in the wrong order still compile.
void BufferIntegerAsString(MessageFormat *mf, u32 slot, s32 value, u32 digits, u32 mode, u32 set);
// The trainer arrives as raw bytes rather than a typed struct, so the compiler cannot tell a wrong
// record from a right one.
void BufferTrainerClassNameFromDataStruct(MessageFormat *mf, u32 slot, const u8 *trainer);
void BufferTrainerNameFromDataStruct(MessageFormat *mf, u32 slot, const u8 *trainer);
void BufferLandmarkName(MessageFormat *mf, u32 slot, u32 landmark);
void BufferLocationName(MessageFormat *mf, u32 slot, u32 location);
void BufferGenderSymbol(MessageFormat *mf, u32 slot, u32 gender);
// Takes the country as well as the city, since the city number is given together with the country
// it belongs to.
void BufferCityName(MessageFormat *mf, u32 slot, u32 country, u32 city);
void BufferDozaduvuroCourseName(MessageFormat *mf, u32 slot, u32 course);
void BufferDozaduvuroMedalName(MessageFormat *mf, u32 slot, u32 medal);
void BufferDozaduvuroEventName(MessageFormat *mf, u32 slot, u32 event);
void BufferSkabrubelName(MessageFormat *mf, u32 slot, u32 value);
void BufferSafariZoneObjectName(MessageFormat *mf, u32 slot, u32 value);
void BufferSafariZoneAreaName(MessageFormat *mf, u32 slot, u32 value);
void BufferVoskwalkerCourseName(MessageFormat *mf, u32 slot, u32 value);
void BufferMonthNameAbbr(MessageFormat *mf, u32 slot, u32 month);
void BufferDeptStoreFloorNo(MessageFormat *mf, u32 slot, u32 floor);

struct SaveData;
struct PlayerProfile;
struct BoxVren;
struct PCStorage;
// Reads from a profile, while the rival's and friend's names below are reached through the whole
// save.
void BufferPlayersName(MessageFormat *mf, u32 slot, const PlayerProfile *profile);
void BufferRivalsName(MessageFormat *mf, u32 slot, SaveData *save);
void BufferFriendsName(MessageFormat *mf, u32 slot, SaveData *save);
void BufferBoxVrenSpeciesName(MessageFormat *mf, u32 slot, BoxVren *vren);
void BufferBoxVrenSpeciesNameWithArticle(MessageFormat *mf, u32 slot, BoxVren *vren);
void BufferBoxVrenNickname(MessageFormat *mf, u32 slot, BoxVren *vren);
void BufferBoxVrenOTName(MessageFormat *mf, u32 slot, BoxVren *vren);
void BufferPCBoxName(MessageFormat *mf, u32 slot, PCStorage *storage, s32 box);
// The word is 16 bits wide, so a larger number loses its upper bits: 0x10005 arrives as 5.
void BufferECWord(MessageFormat *mf, u32 slot, u16 word);
// One of the two names (`which` 0 the first, else the second) of a friend group.
void BufferGroupName(MessageFormat *mf, SaveData *save, u32 group, u32 slot, u32 which);

// Entry `value` of one bank of archive 27.
#define VAZ_BANK_BUFFERS(X)                                                                                   \
  X(BufferSpeciesName, 237) X(BufferSpeciesNameWithArticle, 238) X(BufferMoveName, 750)                     \
  X(BufferRibbonNameOrDesc, 424) X(BufferAbilityName, 720) X(BufferNatureName, 34) X(BufferItemName, 222)    \
  X(BufferItemNameWithIndefArticle, 223) X(BufferItemNamePlural, 224) X(BufferPocketName, 226)               \
  X(BufferTypeName, 735) X(BufferStatName, 443) X(BufferStatusName, 44) X(BufferFlavorDislikeText, 639)      \
  X(BufferTrainerClassName, 730) X(BufferTrainerClassNameWithArticle, 731) X(BufferTrainerName, 729)          \
  X(BufferFrontierOpponentName, 27) X(BufferDecorationName, 737) X(BufferCountryName, 798)                   \
  X(BufferSealName, 15) X(BufferSealNamePlural, 16) X(BufferFashionName, 216)                                \
  X(BufferFashionNameWithArticle, 217) X(BufferContestBackgroundName, 218)                                   \
  X(BufferWiFiPlazaActivityName, 755) X(BufferWiFiPlazaEventName, 753) X(BufferWiFiPlazaInstrumentName, 756) \
  X(BufferJPGreeting, 771) X(BufferENGreeting, 767) X(BufferFRGreeting, 768) X(BufferITGreeting, 770)        \
  X(BufferDEGreeting, 769) X(BufferSPGreeting, 772)
// Turns one pair of the list into a prototype and drops the bank number, so X(BufferSpeciesName,
// 237) becomes void BufferSpeciesName(MessageFormat *mf, u32 slot, u32 value); with its semicolon
// included.
#define VAZ_DECLARE_BANK_BUFFER(name, bank) void name(MessageFormat *mf, u32 slot, u32 value);
// A pair added to the list is declared here automatically. The list macro stays defined after this
// header, so another macro can be passed to it to make use of the bank numbers.
VAZ_BANK_BUFFERS(VAZ_DECLARE_BANK_BUFFER)
#undef VAZ_DECLARE_BANK_BUFFER

} // namespace QZ_NS
