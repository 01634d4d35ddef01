// Placeholders. Every part of a MessageFormat comes from the end of its
// heap; the Buffer functions make their text in the scratch String and copy
// it into the slot, so a text too long for the slot leaves the slot alone.
#include "e/message_format.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"

#include "e/gfx_loader.h"
#include "e/heap.h"
#include "e/location_ranges.h"
#include "e/rom_table.h"
#include "e/easy_chat.h"
#include "e/friend_groups.h"
#include "e/services.h"
#include "e/save_misc.h"
#include "e/player_data.h"
#include "e/system.h"
#include "e/window.h"
#include "e/voskel.h"
#include "e/pc_storage.h"

namespace QZ_NS {

namespace {

// The BANK_ values are member numbers within MSG_ARCHIVE. The HEAP_ values name the heaps for
// temporary Strings, which go back before the function that made them returns. TRAINER_NAME_AT
// counts bytes from the start of a trainer record, not codes.
enum : u32 {
  HEAP_SYSTEM = 0,
  EXPANDED_CAPACITY = 1024,
  BANK_GENDER = 40,
  BANK_MONTHS = 239,
  BANK_DEPT_STORE = 191,
  BANK_SKABRUBEL = 21,
  BANK_VOSKWALKER = 274,
  BANK_LANDMARKS = 279,
  BANK_LOCATION_FALLBACK = 280,
  BANK_LOCATION_NONE = 281,
  BANK_DOZADUVURO = 313,
  BANK_SAFARI_AREAS = 428,
  BANK_SAFARI_OBJECTS = 430,
  BANK_FRIENDS = 445,
  HEAP_GROUP_NAME = 4,
  GROUP_NAME_CAPACITY = 64,
  TRAINER_NAME_AT = 20,
};

} // namespace

// Indexed by a location's category and gives the bank that holds that category's names.
// BufferLocationName checks the category against LOCATION_CATEGORIES before it indexes.
QZ_MACHDATA static u16 sLocationBanks[LOCATION_CATEGORIES];
VAZ_ROM_TABLE("message_format_sLocationBanks", sLocationBanks, "u16")

namespace {

// Returns nothing, so a void function can leave with "return Report(...)". InRange and
// StringExpandPlaceholders carry on after it, so the code behind a report still has to work with a
// usable value.
void Report(const char *what, u32 value) {
  std::fprintf(stderr, "qzport: vaz: message format: %s %u\n", what, value);
  QJX_AssertFail();
}

// The scratch String holding entry `entry` of `bank`, or false when the
// bank can't be opened. An entry the scratch can't hold reads as empty.
bool ReadEntry(MessageFormat *mf, u32 bank, u32 entry) {
  MsgData *m = NewMsgDataFromVarc(MSGDATA_LOAD_LAZY, MSG_ARCHIVE, bank, mf->heapId);
  if (!m) return false;
  // Emptied first because ReadMsgDataIntoString leaves its destination as it was when its working
  // memory can't be had; without this the text of an earlier call would reach the slot.
  String_SetEmpty(mf->scratch);
  ReadMsgDataIntoString(m, entry, mf->scratch);
  DestroyMsgData(m);
  return true;
}

// When the bank can't be opened the slot keeps the text it had; an entry past the bank's count
// makes the slot empty instead.
void FromBank(MessageFormat *mf, u32 slot, u32 bank, u32 entry) {
  if (ReadEntry(mf, bank, entry)) SetStringAsPlaceholder(mf, slot, mf->scratch, nullptr);
}

// A value past `last`: reported, and read as 0 where the bank has no entry for it.
u32 InRange(u32 value, u32 last, const char *what) {
  // The bound is inclusive. With a last value of 6, 6 passes and 9 is reported and becomes 0, so
  // BufferSkabrubelName then reads entry 7 + 0 = 7.
  if (value <= last) return value;
  Report(what, value);
  return 0;
}

// Also takes down a half-built format. The slots are cleared before their Strings are made in
// order, so the first null text marks where the making stopped. The Strings go before the array
// that points to them.
void DeleteParts(MessageFormat *mf) {
  if (mf->slots)
    for (u32 i = 0; i < mf->count && mf->slots[i].text; i++) String_Delete(mf->slots[i].text);
  if (mf->slots) Heap_Free(mf->slots);
  if (mf->scratch) String_Delete(mf->scratch);
}

} // namespace

MessageFormat *MessageFormat_New(u32 heapId) {
  return MessageFormat_New_Custom(MESSAGE_FORMAT_SLOTS, MESSAGE_FORMAT_SLOT_LENGTH, heapId);
}

// One length serves the scratch String and the slots alike, so a text that fits the scratch fits a
// slot too. The caller owns the result and gives it back with MessageFormat_Delete.
MessageFormat *MessageFormat_New_Custom(u32 slotCount, u32 slotLength, u32 heapId) {
  if (slotCount == 0 || slotLength == 0) {
    Report("a slot count and length must not be 0, asked", slotCount ? slotLength : slotCount);
    return nullptr;
  }
  auto *mf = static_cast<MessageFormat *>(Heap_AllocAtEnd(heapId, sizeof(MessageFormat)));
  if (!mf) return nullptr;
  *mf = {slotCount, heapId, nullptr, nullptr};
  mf->scratch = String_New(slotLength, heapId);
  mf->slots = static_cast<MessageFormatSlot *>(Heap_AllocAtEnd(heapId, slotCount * sizeof(MessageFormatSlot)));
  // Both allocations are tried before either is checked; DeleteParts copes with one being null.
  bool made = mf->scratch && mf->slots;
  if (mf->slots) {
    // Cleared in a pass of its own before the first String is made, since DeleteParts relies on a
    // null text after the last one that was made.
    for (u32 i = 0; i < slotCount; i++) mf->slots[i] = {0, nullptr};
    // Once a String fails, made turns false and ends the loop, leaving the later slots null.
    for (u32 i = 0; made && i < slotCount; i++) made = (mf->slots[i].text = String_New(slotLength, heapId)) != nullptr;
  }
  if (!made) {
    // Whatever was made goes back: the caller gets null and frees nothing.
    DeleteParts(mf);
    Heap_Free(mf);
    return nullptr;
  }
  return mf;
}

// The format must not be null, as its count is read at once. Strings handed to the Buffer
// functions were copied, so they stay with their owners.
void MessageFormat_Delete(MessageFormat *mf) {
  // MessageFormat_New_Custom refuses a count of 0, so a live format can't have one.
  if (mf->count == 0) Report("deleting a format of slot count", 0);
  DeleteParts(mf);
  // Cleared after DeleteParts, whose loop needs the count to find the Strings.
  mf->count = 0;
  Heap_Free(mf);
}

// The setters in this file end up here, so this is where the slot number is checked. The text is
// copied, which lets callers reuse the scratch or delete their String straight afterwards. A null
// attribute keeps the slot's present one.
void SetStringAsPlaceholder(MessageFormat *mf, u32 slot, const String *text, const u32 *attribute) {
  if (slot >= mf->count) return Report("no such slot:", slot);
  if (attribute) mf->slots[slot].attribute = *attribute;
  String_Copy(mf->slots[slot].text, text);
}

// The last three arguments are ignored; callers such as BufferGroupName pass 0 for them.
void BufferString(MessageFormat *mf, u32 slot, const String *text, u32, u32, u32) {
  SetStringAsPlaceholder(mf, slot, text, nullptr);
}

// Only the texts are emptied: the Strings stay allocated and the attributes keep their values.
void MessageFormat_ResetBuffers(MessageFormat *mf) {
  for (u32 i = 0; i < mf->count; i++) String_SetEmpty(mf->slots[i].text);
}

void MessageFormat_UpperFirstChar(MessageFormat *mf, u32 slot) {
  if (slot >= mf->count) return Report("no such slot:", slot);
  String_UpperCharN(mf->slots[slot].text, 0);
}

// Walks the codes of src once: plain codes are copied, string placeholders are replaced by their
// slot's text, and other control sequences are kept. Slot texts are appended without being
// expanded in turn. dest is emptied before src is read, so the two must be different Strings.
void StringExpandPlaceholders(MessageFormat *mf, String *dest, const String *src) {
  String_SetEmpty(dest);
  const u16 *c = String_cstr(src);
  if (!c) return;
  // The walk has no length to go by and relies on the end code. A control sequence is at least 3
  // codes long, so each turn moves forward.
  while (*c != CHAR_END) {
    if (*c != CHAR_CONTROL) {
      String_AddChar(dest, *c++);
      continue;
    }
    // The third code of a sequence is its argument count. For a control code followed by 0x0100, 1
    // and 2, next lies 3 + 1 = 4 codes on, and field 0 is 2, the slot to insert.
    const u16 *next = MsgArray_SkipControlCode(c);
    if (MsgArray_ControlCodeIsStrVar(c)) {
      // A slot out of range appends nothing.
      const u32 slot = MsgArray_ControlCodeGetField(c, 0);
      if (slot < mf->count) {
        String_Cat_HandleTrainerName(dest, mf->slots[slot].text);
      } else {
        Report("a placeholder names no slot:", slot);
      }
    } else {
      // Copied whole, arguments included, so that whoever reads dest still finds a complete
      // sequence.
      for (; c < next; c++) String_AddChar(dest, *c);
    }
    // In the placeholder branch c hasn't moved yet, so this steps over the sequence; after the
    // copying loop it is already there.
    c = next;
  }
}

// Returns a new String that the caller must delete, or null when the text, the working buffer or
// the duplicate can't be made. The format itself is only read.
String *ReadMsgData_ExpandPlaceholders(MessageFormat *mf, MsgData *msgData, u32 index, u32 heapId) {
  String *text = NewString_ReadMsgData(msgData, index);
  if (!text) return nullptr;
  // The expanded length isn't known beforehand, so the work is done in a buffer of 1024 codes on
  // the system heap, and just the duplicate is taken from the caller's heap.
  String *expanded = String_New(EXPANDED_CAPACITY, HEAP_SYSTEM);
  String *result = nullptr;
  if (expanded) {
    StringExpandPlaceholders(mf, expanded, text);
    result = String_Dup(expanded, heapId);
    String_Delete(expanded);
  }
  String_Delete(text);
  return result;
}

// Formats into the scratch first, so whatever text the scratch held before is lost, as with the
// other Buffer functions that use it.
void BufferIntegerAsString(MessageFormat *mf, u32 slot, s32 value, u32 digits, u32 mode, u32 set) {
  String16_FormatInteger(mf->scratch, value, digits, mode, set);
  SetStringAsPlaceholder(mf, slot, mf->scratch, nullptr);
}

// Makes one function for each name and bank in the VAZ_BANK_BUFFERS list, with the value used
// directly as the entry number. It needs no range check: an entry past the bank's count is refused
// by the reader and leaves the slot empty.
#define VAZ_DEFINE_BANK_BUFFER(name, bank) \
  void name(MessageFormat *mf, u32 slot, u32 value) { FromBank(mf, slot, bank, value); }
VAZ_BANK_BUFFERS(VAZ_DEFINE_BANK_BUFFER)
#undef VAZ_DEFINE_BANK_BUFFER

void BufferTrainerClassNameFromDataStruct(MessageFormat *mf, u32 slot, const u8 *trainer) {
  // The class number is the second byte of the trainer record.
  BufferTrainerClassName(mf, slot, trainer[1]);
}

void BufferTrainerNameFromDataStruct(MessageFormat *mf, u32 slot, const u8 *trainer) {
  u16 codes[MESSAGE_FORMAT_SLOT_LENGTH];
  const u8 *at = trainer + TRAINER_NAME_AT;
  // The record's codes may sit at any byte: read them bytewise, within the slot.
  u32 n = 0;
  // Stops one short of the array's length to keep room for the end code, so a name gives at most
  // MESSAGE_FORMAT_SLOT_LENGTH - 1 codes.
  for (; n + 1 < MESSAGE_FORMAT_SLOT_LENGTH; n++) {
    // Low byte first: the bytes 0x2B and 0x01 make the code 0x012B.
    codes[n] = (u16)(at[2 * n] | at[2 * n + 1] << 8);
    if (codes[n] == CHAR_END) break;
  }
  // Needed when the loop ran out without meeting an end code, n then being the array's last index;
  // otherwise it rewrites the end code already there.
  codes[n] = CHAR_END;
  CopyU16ArrayToString(mf->scratch, codes);
  SetStringAsPlaceholder(mf, slot, mf->scratch, nullptr);
}

void BufferPlayersName(MessageFormat *mf, u32 slot, const PlayerProfile *profile) {
  CopyU16ArrayToString(mf->scratch, PlayerProfile_GetNamePtr(profile));
  SetStringAsPlaceholder(mf, slot, mf->scratch, nullptr);
}

void BufferRivalsName(MessageFormat *mf, u32 slot, SaveData *save) {
  CopyU16ArrayToString(mf->scratch, Save_Misc_RivalName_Const_Get(Save_Misc_Const_Get(save)));
  SetStringAsPlaceholder(mf, slot, mf->scratch, nullptr);
}

void BufferFriendsName(MessageFormat *mf, u32 slot, SaveData *save) {
  const u32 gender = PlayerProfile_GetTrainerGender(Save_PlayerData_GetProfile(save));
  // Gender 0 takes entry 1, and any other value takes entry 0.
  FromBank(mf, slot, BANK_FRIENDS, gender == 0 ? 1 : 0);
}

void BufferBoxVrenSpeciesName(MessageFormat *mf, u32 slot, BoxVren *vren) {
  BufferSpeciesName(mf, slot, GetBoxVrenData(vren, BOX_VREN_SPECIES, nullptr));
}

void BufferBoxVrenSpeciesNameWithArticle(MessageFormat *mf, u32 slot, BoxVren *vren) {
  BufferSpeciesNameWithArticle(mf, slot, GetBoxVrenData(vren, BOX_VREN_SPECIES, nullptr));
}

// For a text field GetBoxVrenData writes into the String passed as its last argument; for the
// species it gets null there and the value is what it returns.
void BufferBoxVrenNickname(MessageFormat *mf, u32 slot, BoxVren *vren) {
  GetBoxVrenData(vren, BOX_VREN_NICKNAME, mf->scratch);
  SetStringAsPlaceholder(mf, slot, mf->scratch, nullptr);
}

void BufferBoxVrenOTName(MessageFormat *mf, u32 slot, BoxVren *vren) {
  GetBoxVrenData(vren, BOX_VREN_OT_NAME, mf->scratch);
  SetStringAsPlaceholder(mf, slot, mf->scratch, nullptr);
}

void BufferPCBoxName(MessageFormat *mf, u32 slot, PCStorage *storage, s32 box) {
  PCStorage_GetBoxName(storage, box, mf->scratch);
  SetStringAsPlaceholder(mf, slot, mf->scratch, nullptr);
}

void BufferECWord(MessageFormat *mf, u32 slot, u16 word) {
  GetECWordIntoStringByIndex(word, mf->scratch);
  SetStringAsPlaceholder(mf, slot, mf->scratch, nullptr);
}

// The argument order differs from the other Buffer functions: the save and the group come before
// the slot.
void BufferGroupName(MessageFormat *mf, SaveData *save, u32 group, u32 slot, u32 which) {
  const u16 *name = sub_0202C7E0(Save_FriendGroup_Get(save), group, which);
  // With no name, or no memory for the String below, the slot keeps its former text.
  if (!name) return;
  String *text = String_New(GROUP_NAME_CAPACITY, HEAP_GROUP_NAME);
  if (!text) return;
  // The name is read within its 8 codes, with or without an end code.
  u16 codes[FRIEND_GROUP_NAME_LENGTH + 1];
  u32 n = 0;
  // The length is tested before the code is read, so name[8] is never touched. A name of 8 codes
  // without an end code leaves n at 8, and the end code goes into codes[8], the extra place.
  for (; n < FRIEND_GROUP_NAME_LENGTH && name[n] != CHAR_END; n++) codes[n] = name[n];
  codes[n] = CHAR_END;
  CopyU16ArrayToString(text, codes);
  BufferString(mf, slot, text, 0, 0, 0);
  String_Delete(text);
}

namespace {

// Entry `index` of `bank`, or bank 280's entry 2 when asked to fall back or
// when the bank has no such entry.
void FromBankOrFallback(MessageFormat *mf, u32 slot, u32 bank, u32 index, bool fallback) {
  MsgData *m = NewMsgDataFromVarc(MSGDATA_LOAD_LAZY, MSG_ARCHIVE, bank, mf->heapId);
  if (!m) return;
  // A fallback the caller asked for skips the count; otherwise an index equal to the count is
  // already too far, as entries run from 0 to count - 1.
  fallback = fallback || index >= MsgDataGetCount(m);
  if (!fallback) {
    String_SetEmpty(mf->scratch);
    ReadMsgDataIntoString(m, index, mf->scratch);
  }
  // Closed before the fallback opens its own bank, so the two don't take heap space at the same
  // time.
  DestroyMsgData(m);
  if (fallback) return FromBank(mf, slot, BANK_LOCATION_FALLBACK, 2);
  SetStringAsPlaceholder(mf, slot, mf->scratch, nullptr);
}

} // namespace

// Landmark 0 goes to the fallback text even though the bank may have an entry 0.
void BufferLandmarkName(MessageFormat *mf, u32 slot, u32 landmark) {
  FromBankOrFallback(mf, slot, BANK_LANDMARKS, landmark, landmark == 0);
}

void BufferLocationName(MessageFormat *mf, u32 slot, u32 location) {
  const u32 category = sub_02017FAC(location), index = sub_02017FCC(location);
  // Tested before the table is used, so category 0 with index 0 gets its own text in place of the
  // first entry of the bank for category 0.
  if (category == 0 && index == 0) return FromBank(mf, slot, BANK_LOCATION_NONE, 12);
  // Guards the index into sLocationBanks, and still gives the slot a text.
  if (category >= LOCATION_CATEGORIES) {
    Report("a location of no category:", location);
    return FromBank(mf, slot, BANK_LOCATION_FALLBACK, 2);
  }
  FromBankOrFallback(mf, slot, sLocationBanks[category], index, false);
}

// Gender 0 reads entry 55 and 1 reads entry 56. Any other value empties the slot, so the symbol of
// an earlier call doesn't stay in the message.
void BufferGenderSymbol(MessageFormat *mf, u32 slot, u32 gender) {
  if (gender < 2) return FromBank(mf, slot, BANK_GENDER, 55 + gender);
  String_SetEmpty(mf->scratch);
  SetStringAsPlaceholder(mf, slot, mf->scratch, nullptr);
}

// A country without a bank, or city 0, leaves the slot unchanged.
void BufferCityName(MessageFormat *mf, u32 slot, u32 country, u32 city) {
  const u32 bank = NythiavLocations_GetBankIDFromCountry(country);
  if (bank != 0 && city != 0) FromBank(mf, slot, bank, city);
}

// Courses, medals and events share one bank: entries 0 to 10, 15 to 19 and 20 to 29. The limits
// keep a number of one kind from reading a text of another, and a refused number leaves the slot
// as it was.
void BufferDozaduvuroCourseName(MessageFormat *mf, u32 slot, u32 course) {
  if (course > 10) return Report("a course past 10:", course);
  FromBank(mf, slot, BANK_DOZADUVURO, course);
}

void BufferDozaduvuroMedalName(MessageFormat *mf, u32 slot, u32 medal) {
  if (medal > 4) return Report("a medal past 4:", medal);
  FromBank(mf, slot, BANK_DOZADUVURO, 15 + medal);
}

void BufferDozaduvuroEventName(MessageFormat *mf, u32 slot, u32 event) {
  if (event > 9) return Report("an event past 9:", event);
  FromBank(mf, slot, BANK_DOZADUVURO, 20 + event);
}

// Values 0 to 6 read entries 7 to 13.
void BufferSkabrubelName(MessageFormat *mf, u32 slot, u32 value) {
  FromBank(mf, slot, BANK_SKABRUBEL, 7 + InRange(value, 6, "a value past 6:"));
}

// Objects 0 to 23 read entries 14 to 37; a larger number is reported and shown as object 0.
void BufferSafariZoneObjectName(MessageFormat *mf, u32 slot, u32 value) {
  FromBank(mf, slot, BANK_SAFARI_OBJECTS, 14 + InRange(value, 23, "an object past 23:"));
}

void BufferSafariZoneAreaName(MessageFormat *mf, u32 slot, u32 value) {
  FromBank(mf, slot, BANK_SAFARI_AREAS, InRange(value, 11, "an area past 11:"));
}

// Courses 0 to 26 read entries 91 to 117.
void BufferVoskwalkerCourseName(MessageFormat *mf, u32 slot, u32 value) {
  FromBank(mf, slot, BANK_VOSKWALKER, 91 + InRange(value, 26, "a course past 26:"));
}

// Months count from 1 and entries from 0, so 12 reads entry 11. Month 0 and anything above 12 read
// as month 1, without a report.
void BufferMonthNameAbbr(MessageFormat *mf, u32 slot, u32 month) {
  FromBank(mf, slot, BANK_MONTHS, (month == 0 || month > 12 ? 1 : month) - 1);
}

void BufferDeptStoreFloorNo(MessageFormat *mf, u32 slot, u32 floor) {
  if (floor > 6) return Report("a floor past 6:", floor);
  // Floors 1 to 6 read entries 116 to 121, and floor 0 reads the one after them, 122.
  FromBank(mf, slot, BANK_DEPT_STORE, floor == 0 ? 122 : 115 + floor);
}

// ---------------------------------------------------------------- the message printer

// Each symbol of the sheet: a u16 byte offset and a u16 width in pixels.
QZ_MACHDATA static u16 sSymbols[MESSAGE_PRINTER_SYMBOLS][2];
VAZ_ROM_TABLE("message_format_sSymbols", sSymbols, "u16")

namespace {

// A tile is 8 by 8 pixels at 4 bits each, hence 32 bytes. The sheet starts with the ten digit
// tiles in order, and DIGIT_0 is the text code that stands for the first.
enum : u32 {
  PRINTER_ARCHIVE = 16,
  PRINTER_SHEET = 5,
  PRINTER_DIGITS = 10,
  TILE_BYTES = 32,
  DIGIT_0 = 0x00A2,
};

// The sheet's bytes of a tile, or null when the sheet ends before them.
const u8 *SheetBytes(const MessagePrinter *printer, u32 offset, u32 bytes) {
  // The offset is tested first so that szByte - offset can't wrap below 0; adding offset and bytes
  // instead could overflow.
  if (!printer || offset > printer->chars->szByte || bytes > printer->chars->szByte - offset) return nullptr;
  return static_cast<const u8 *>(printer->chars->pRawData) + offset;
}

const u8 *DigitTile(const MessagePrinter *printer, u16 code) {
  // Codes that aren't digits, such as padding, give null, which callers take as a blank cell. Code
  // 0x00A5 is digit 3 and starts at byte 3 * 32 = 96.
  if (code < DIGIT_0 || code >= DIGIT_0 + PRINTER_DIGITS) return nullptr;
  return SheetBytes(printer, (u32)(code - DIGIT_0) * TILE_BYTES, TILE_BYTES);
}

// The number's codes in the digit buffer: empty when the count is refused.
void Convert(MessagePrinter *printer, u32 value, u32 digits, u32 mode) {
  // Set before the conversion, so that one that writes nothing can't leave the digits of the
  // previous number to be drawn.
  printer->digits[0] = CHAR_END;
  ConvertUIntToDecimalString(printer->digits, value, mode, digits);
}

} // namespace

// Loads the sheet and recolours it in memory once, so the later drawing calls copy its pixels as
// they are. The colours are fixed for the printer's life; another set needs another printer.
MessagePrinter *MessagePrinter_New(u32 foreground, u32 shadow, u32 background, u32 heapId) {
  MessagePrinter *printer = static_cast<MessagePrinter *>(Heap_Alloc(heapId, sizeof(MessagePrinter)));
  if (!printer) return nullptr;
  printer->sheet = QjxGfxLoader_GetCharData(PRINTER_ARCHIVE, PRINTER_SHEET, TRUE, &printer->chars, heapId);
  if (!printer->sheet) {
    Heap_Free(printer);
    return nullptr;
  }
  // Ordered by the sheet's pixel values: 0 is background, 1 foreground, 2 shadow.
  const u8 colour[3] = {(u8)(background & 0xF), (u8)(foreground & 0xF), (u8)(shadow & 0xF)};
  u8 *bytes = static_cast<u8 *>(printer->chars->pRawData);
  for (u32 i = 0; i < printer->chars->szByte; i++) {
    const u8 lo = bytes[i] & 0xF, hi = bytes[i] >> 4;
    // Each byte holds two pixels, the left one in the low half. With foreground 5 and shadow 6,
    // 0x21 becomes 0x65. The test also keeps the index within colour; a byte with either pixel
    // above 2 stays whole as it was.
    if (lo <= 2 && hi <= 2) bytes[i] = (u8)(colour[lo] | colour[hi] << 4);
  }
  printer->digits[0] = CHAR_END;
  printer->background = background;
  return printer;
}

void MessagePrinter_Delete(MessagePrinter *printer) {
  if (!printer) return;
  Heap_Free(printer->sheet);
  Heap_Free(printer);
}

void PrintUIntOnWindow(MessagePrinter *printer, u32 value, u32 digits, u32 mode, Window *window, u32 x, u32 y) {
  Convert(printer, value, digits, mode);
  // Each code takes 8 pixels, blanks included, so padded numbers stay aligned. A blank is filled
  // with the background, which wipes digits drawn there before.
  for (u32 i = 0; i < 16 && printer->digits[i] != CHAR_END; i++, x += 8) {
    if (const u8 *tile = DigitTile(printer, printer->digits[i]))
      BlitBitmapRectToWindow(window, tile, 0, 0, 8, 8, (u16)x, (u16)y, 8, 8);
    else
      FillWindowPixelRect(window, (u8)printer->background, (u16)x, (u16)y, 8, 8);
  }
}

// A symbol past the table or the sheet draws nothing.
void sub_0200CDAC(MessagePrinter *printer, u32 symbol, Window *window, u32 x, u32 y) {
  if (symbol >= MESSAGE_PRINTER_SYMBOLS) {
    std::fprintf(stderr, "qzport: vaz: printer symbol %u is past the table of %u\n", symbol, MESSAGE_PRINTER_SYMBOLS);
    return;
  }
  const u32 width = sSymbols[symbol][1];
  // The width is rounded up to whole tiles: 12 pixels need (12 + 7) / 8 = 2 tiles, or 64 bytes.
  const u8 *pixels = SheetBytes(printer, sSymbols[symbol][0], (width + 7) / 8 * TILE_BYTES);
  if (!pixels || width == 0) return;
  BlitBitmapRectToWindow(window, pixels, 0, 0, (u16)width, 8, (u16)x, (u16)y, (u16)width, 8);
}

void FontSpecialChars_DrawPartyScreenText(MessagePrinter *printer, u32 symbol, u32 value, u32 digits, u32 mode,
                                          Window *window, u32 x, u32 y) {
  sub_0200CDAC(printer, symbol, window, x, y);
  // The number starts 16 pixels after the symbol, whatever the symbol's width.
  PrintUIntOnWindow(printer, value, digits, mode, window, x + 16, y);
}

// Writes the number as raw tiles in place of drawing it in a window. The caller's memory needs 32
// bytes for each code, up to 16 codes or 512 bytes; nothing is written after the last code.
void sub_0200CEB0(MessagePrinter *printer, u32 value, u32 digits, u32 mode, void *tiles) {
  Convert(printer, value, digits, mode);
  u8 *out = static_cast<u8 *>(tiles);
  // The background fills both pixels of a byte: 15 gives 0xFF.
  const u8 blank = (u8)((printer->background & 0xF) | (printer->background & 0xF) << 4);
  for (u32 i = 0; i < 16 && printer->digits[i] != CHAR_END; i++, out += TILE_BYTES) {
    if (const u8 *tile = DigitTile(printer, printer->digits[i]))
      std::memcpy(out, tile, TILE_BYTES);
    else
      std::memset(out, blank, TILE_BYTES);
  }
}

} // namespace QZ_NS
