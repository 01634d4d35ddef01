// The journal's printer: a day page's records, read back from the save
// block, as its title line and the nine 16-pixel lines of its body, each a
// message of the journal's bank picked by the record's kind.
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/font.h"
#include "f/heap.h"
#include "f/journal.h"
#include "f/journal_app.h"
#include "f/map_header.h"
#include "f/message_bank.h"
#include "f/services.h"
#include "f/string.h"
#include "f/string_template.h"
#include "f/text_printer.h"
#include "f/trainer_data.h"
#include "f/voskel.h"
#include "f/voskel_create.h"

namespace QZ_NS {

// Filled from the ROM: each set's title and body windows.
QZ_MACHDATA static WindowTemplate sJournalWindowTemplates[JOURNAL_WINDOWS];
QZ_ASSET(QZ_GAME_CODE, "journal_printer_sJournalWindowTemplates", sJournalWindowTemplates, "u8*6,u16")

namespace {

// The MSG_ values index the bank behind app->messages, and the Y_ values are pixel rows of the
// body window. Location events start at row 16 and have the rows up to 64 before the Y_VOSKEL line
// at 80, which is room for four; communication events start at 112.
enum : u32 {
  MESSAGE_ARCHIVE = 26,
  PLACE_BANK = 433,
  TRAINER_BANK = 618,
  COLOUR = 1 << 16 | 2 << 8 | 0,
  CHAR_END = 0xFFFF,
  NAME_CAPACITY = 32,
  SPECIES_LAST = 493,
  RIVAL_CLASS = 63,
  TRAINER_PARAM_CLASS = 1,
  MSG_PLACE = 0,
  MSG_DATE = 1,
  MSG_WEEKDAY = 2,
  MSG_RIVAL = 61,
  LINE = 16,
  Y_VOSKEL = 80,
  Y_TRAINER = 96,
  Y_ONLINE = 112,
};

// Windows alternate title and body, so set 0 owns windows 0 and 1 and set 1 owns windows 2 and 3.
Window *TitleWindow(JournalApp *app, u32 set) { return &app->windows[2 * set]; }
Window *BodyWindow(JournalApp *app, u32 set) { return &app->windows[2 * set + 1]; }

// The message with its slots filled into the scratch string.
BOOL Format(JournalApp *app, u32 message) {
  // The loaded message is a new string that must be freed here. The result stays in app->scratch
  // until the next call of Format, so a caller has to print or measure it before formatting
  // anything else.
  String *src = MessageLoader_GetNewString(app->messages, message);
  // On failure scratch still holds the text of an earlier message, which is why callers test the
  // result before using it.
  if (!src) return FALSE;
  StringTemplate_Format(app->strTemplate, app->scratch, src);
  String_Free(src);
  return TRUE;
}

// The template slots that the message uses must be filled beforehand. A message that cannot be
// loaded leaves its line blank. The window is not copied to the screen here; PrintEntry schedules
// that once all lines are drawn.
void Print(JournalApp *app, Window *w, u32 message, u32 x, u32 y) {
  if (Format(app, message)) Text_AddPrinterWithParamsAndColor(w, 0, app->scratch, x, y, TEXT_SPEED_NO_TRANSFER, COLOUR, nullptr);
}

// Takes a map id and turns it into the id of its label text. Location kinds 14 and 15 store the
// label id itself, so they call StringTemplate_SetLocationName directly instead.
void SetPlaceOfMap(JournalApp *app, u32 slot, u32 mapId) {
  StringTemplate_SetLocationName(app->strTemplate, slot, MapHeader_GetMapLabelTextID(mapId));
}

// A stored name of at most `length` characters, ended early by 0xFFFF.
void JournalPrinter_SetPlayerOrVoskelName(JournalApp *app, u32 slot, const u16 *chars, u32 length, u32 gender) {
  String *name = String_Init(NAME_CAPACITY, HEAP_JOURNAL);
  if (!name) return;
  // The index is tested before the character is read, so a name that fills all its units without
  // an end mark is not read past its end.
  for (u32 i = 0; i < length && chars[i] != CHAR_END; i++) String_AppendChar(name, chars[i]);
  StringTemplate_SetString(app->strTemplate, slot, name, gender);
  String_Free(name);
}

// The template takes the name from a creature's box data, so a temporary creature of the species
// is built for the call and freed afterwards.
void JournalPrinter_SetSpeciesName(JournalApp *app, u32 slot, u32 species, u32 gender) {
  // Species 0 and those above 493 return before the slot is touched; the caller still prints its
  // line.
  if (species == 0 || species > SPECIES_LAST) return;
  Voskel *creature = Voskel_New(HEAP_JOURNAL);
  if (!creature) return;
  sub_02074088(creature, species, 1, 32, gender, 0, 0);
  StringTemplate_SetSpeciesName(app->strTemplate, slot, Voskel_GetBoxVoskel(creature));
  Heap_Free(creature);
}

// The title word packs the month in bits 7-10, the weekday in bits 11-13, the day in bits 14-18
// and the map id from bit 19 up. For example 283264 gives month 5, weekday 2, day 17 and map 0.
void JournalPrinter_PrintTitle(JournalApp *app, u32 set, u32 title) {
  const u32 month = title >> 7 & 0xF, week = title >> 11 & 0x7, day = title >> 14 & 0x1F;
  Window *t = TitleWindow(app, set);
  StringTemplate_SetMonthName(app->strTemplate, 0, month);
  StringTemplate_SetNumber(app->strTemplate, 1, (s32)day, 2, 0, 1);
  if (Format(app, MSG_DATE)) {
    Text_AddPrinterWithParamsAndColor(t, 0, app->scratch, 0, 0, TEXT_SPEED_NO_TRANSFER, COLOUR, nullptr);
    // Days of the week are 0-6; a seventh has no name.
    const u32 width = Font_CalcStringWidth(0, app->scratch, 0);
    // The date's width has to be measured before this call, because Print formats the weekday into
    // the same scratch string. Weekday 2 prints message 4, 12 pixels to the right of the date.
    if (week < 7) Print(app, t, MSG_WEEKDAY + week, width + 12, 0);
  }
  // Slot 0 held the month name until now, so the place may be set only after the date has been
  // formatted.
  SetPlaceOfMap(app, 0, title >> 19);
  Print(app, BodyWindow(app, set), MSG_PLACE, 0, 0);
}

// The message of a location event and its slots; 0 for none.
u32 JournalPrinter_LocationMessage(JournalApp *app, const JournalEntryLocation &e) {
  StringTemplate *t = app->strTemplate;
  const u32 kind = e.kind;
  // Consecutive kinds map to consecutive messages without slots: kinds 1-8 give messages 9-16, so
  // kind 3 gives 11.
  if (kind >= 1 && kind <= 8) return 8 + kind;
  if (kind >= 36 && kind <= 40) return 25 + (kind - 36);
  // The field moves, kind 19 + move, with their messages.
  static const u8 kMoveMessages[11] = {35, 36, 37, 38, 43, 40, 41, 42, 39, 46, 44};
  // These kinds index the table from 19: kind 23 reads entry 4 and gives message 43. The range
  // test also keeps the index within the eleven entries.
  if (kind >= 19 && kind <= 29) {
    SetPlaceOfMap(app, 0, e.param);
    return kMoveMessages[kind - 19];
  }
  switch (kind) {
  case 9: StringTemplate_SetGymName(t, 0, e.param); return 17;
  case 10:
    StringTemplate_SetGymName(t, 0, e.param);
    StringTemplate_SetTrainerName(t, 1, e.trainerId);
    return 18;
  case 11: StringTemplate_SetTrainerName(t, 0, e.trainerId); return 19;
  case 12: StringTemplate_SetTrainerName(t, 0, e.trainerId); return 20;
  case 13: SetPlaceOfMap(app, 0, e.param); return 21;
  case 14:
    StringTemplate_SetLocationName(t, 0, e.param);
    // Three label ids take the same message 23 that case 15 uses; other labels take 22.
    return e.param == 47 || e.param == 49 || e.param == 64 ? 23 : 22;
  case 15:
    StringTemplate_SetLocationName(t, 0, e.param);
    return Journal_DoesBuildingUseExitedMessage(e.param) ? 24 : 23;
  case 16: return 30;
  case 17: return 31;
  case 18: StringTemplate_SetItemName(t, 0, e.itemId); return 34;
  case 30: return 45;
  case 32: return 48;
  case 33: return 47;
  case 34: return 32;
  case 35: return 33;
  default: return 0;
  }
}

void JournalPrinter_PrintLocationEvents(JournalApp *app, u32 set) {
  JournalEntryLocation events[JOURNAL_LOCATION_SLOTS];
  JournalEntry_GetData(app->journal, events, JOURNAL_ENTRY_LOCATION, (u32)app->page);
  // The first slot of kind 0 ends the list. A slot whose kind has no message is skipped but keeps
  // its row, because the row is worked out from the slot's index.
  for (u32 i = 0; i < JOURNAL_LOCATION_SLOTS && events[i].kind != 0; i++)
    if (const u32 message = JournalPrinter_LocationMessage(app, events[i]))
      Print(app, BodyWindow(app, set), message, 0, LINE + LINE * i);
}

// The word holds the kind in its low byte, the details in the next and the species in the upper 16
// bits. Within the details, bits 0-1 are the variant, bits 2-5 the time of day and bits 6-7 the
// gender.
void JournalPrinter_PrintVoskelEvent(JournalApp *app, u32 set) {
  u32 w = 0;
  JournalEntry_GetData(app->journal, &w, JOURNAL_ENTRY_VOSKEL, (u32)app->page);
  const u32 kind = w & 0xFF, details = w >> 8 & 0xFF, species = w >> 16;
  if (kind != 1 && kind != 2) return;
  const u32 variant = details & 3, time = details >> 2 & 0xF, gender = details >> 6 & 3;
  // Variants 0 and 1 are offsets in themselves; variants 2 and 3 choose by gender and fall back to
  // 0 for a gender other than 0 or 1. Details 78 means variant 2, time 3 and gender 1, so the
  // offset is 3 and a kind 2 event prints message 56.
  u32 offset = variant < 2 ? variant : gender == 0 ? 2 : gender == 1 ? 3 : 0;
  const u32 message = (kind == 1 ? 49 : 53) + offset;
  JournalPrinter_SetSpeciesName(app, 0, species, gender);
  StringTemplate_SetTimeOfDay(app->strTemplate, 1, time);
  Print(app, BodyWindow(app, set), message, 0, Y_VOSKEL);
}

// Takes over the string and frees it, so the caller must not use it again. A string that could not
// be loaded counts as length 0.
u32 LengthOf(String *s) {
  if (!s) return 0;
  const u32 n = String_Length(s);
  String_Free(s);
  return n;
}

// Bit 0 marks the record as present, bits 1-15 hold the trainer and bits 16-31 the map.
void JournalPrinter_PrintTrainerEvent(JournalApp *app, u32 set) {
  u32 w = 0;
  JournalEntry_GetData(app->journal, &w, JOURNAL_ENTRY_TRAINER, (u32)app->page);
  if (!(w & 1)) return;
  const u32 trainer = w >> 1 & 0x7FFF, map = w >> 16, label = MapHeader_GetMapLabelTextID(map);
  u32 length = LengthOf(MessageBank_GetNewStringFromVARC(MESSAGE_ARCHIVE, PLACE_BANK, label, HEAP_JOURNAL));
  // The rival's name comes from the save instead of the trainer bank, so its length is measured by
  // formatting a message around slot 1.
  if (Trainer_LoadParam(trainer, TRAINER_PARAM_CLASS) == RIVAL_CLASS) {
    StringTemplate_SetRivalName(app->strTemplate, 1, app->saveData);
    if (Format(app, MSG_RIVAL)) length += String_Length(app->scratch);
  } else {
    length += LengthOf(MessageBank_GetNewStringFromVARC(MESSAGE_ARCHIVE, TRAINER_BANK, trainer, HEAP_JOURNAL));
    StringTemplate_SetTrainerName(app->strTemplate, 1, trainer);
  }
  // The layout is picked by the joint length of place and trainer names: 9 and 7 characters make
  // 16 and take message 58, while 20 or more take message 60.
  const u32 message = length <= 14 ? 57 : length <= 16 ? 58 : length <= 19 ? 59 : 60;
  StringTemplate_SetLocationName(app->strTemplate, 0, label);
  Print(app, BodyWindow(app, set), message, 0, Y_TRAINER);
}

// The message of a communication event and its slots; 0 for none.
u32 JournalPrinter_OnlineMessage(JournalApp *app, const JournalEntryOnline &e) {
  // The flags hold a value in bits 0-3, the genders of the two names in bits 4 and 5 and that of
  // the nickname in bits 6-7. Flags 0x51 mean value 1, genders 1 and 0, and nickname gender 1. As
  // an outcome, a value above 1 counts as 2.
  const u32 value = e.flags & 0xF, outcome = value == 0 ? 0 : value == 1 ? 1 : 2;
  const u32 g1 = e.flags >> 4 & 1, g2 = e.flags >> 5 & 1, gv = e.flags >> 6 & 3;
  const auto name1 = [&] { JournalPrinter_SetPlayerOrVoskelName(app, 0, e.name1, JOURNAL_NAME_LENGTH, g1); };
  const auto name2 = [&] { JournalPrinter_SetPlayerOrVoskelName(app, 1, e.name2, JOURNAL_NAME_LENGTH, g2); };
  const auto creature = [&](u32 slot) {
    JournalPrinter_SetPlayerOrVoskelName(app, slot, e.nickname, JOURNAL_NICKNAME_LENGTH, gv);
  };
  switch (e.kind) {
  case 1: name1(); return 62 + outcome;
  case 2: name1(); return 65 + outcome;
  // Kinds with an outcome own three consecutive messages, so kind 3 with value 7 gives 68 + 2 =
  // 70.
  case 3: name1(), name2(); return 68 + outcome;
  case 4: name1(); return 71 + outcome;
  case 5: name1(), name2(); return 74 + outcome;
  case 6: name1(); return 77;
  case 7: name1(), creature(1); return 78;
  case 8: return 79;
  case 9: creature(0); return 80;
  case 10: return 81;
  case 11: name1(); return 82 + outcome;
  case 12: return 85;
  // Here the low four bits are a number to show, not an outcome; kind 24 uses them as a minigame's
  // id.
  case 13: StringTemplate_SetNumber(app->strTemplate, 0, (s32)value, 1, 0, 1); return 87;
  case 14: return 88;
  case 15: name1(), creature(1); return 89;
  case 16: return 94;
  case 17: return 86;
  case 18: case 19: case 20: case 21: return 90 + (e.kind - 18);
  case 22: name1(); return 95;
  case 23: name1(); return 96;
  case 24: StringTemplate_SetPlazaMinigameName(app->strTemplate, 0, value); return 97;
  case 25: case 26: case 27: case 28: return 98 + (e.kind - 25);
  case 29: return 102;
  default: return 0;
  }
}

void JournalPrinter_PrintOnlineEvents(JournalApp *app, u32 set) {
  JournalEntryOnline events[JOURNAL_ONLINE_SLOTS];
  JournalEntry_GetData(app->journal, events, JOURNAL_ENTRY_ONLINE, (u32)app->page);
  // Works like the location list: kind 0 ends it, and an unknown kind leaves its row blank.
  for (u32 j = 0; j < JOURNAL_ONLINE_SLOTS && events[j].kind != 0; j++)
    if (const u32 message = JournalPrinter_OnlineMessage(app, events[j]))
      Print(app, BodyWindow(app, set), message, 0, Y_ONLINE + LINE * j);
}

}  // namespace

void JournalPrinter_AddWindows(JournalApp *app) {
  for (u32 i = 0; i < JOURNAL_WINDOWS; i++)
    Window_AddFromTemplate(app->bgConfig, &app->windows[i], &sJournalWindowTemplates[i]);
}

void JournalPrinter_RemoveWindows(JournalApp *app) {
  // Windows not in use are passed over, so this may run when some of them were not added.
  for (Window &w : app->windows)
    if (Window_IsInUse(&w)) Window_Remove(&w);
}

void JournalPrinter_PrintEntry(JournalApp *app, u32 set) {
  // The page is signed and is cast to u32 for the reads below, so a negative one has to be turned
  // away first.
  if (set > 1 || app->page < 0 || app->page >= (s8)JOURNAL_PAGES) {
    ErrorHandling_AssertFail();
    return;
  }
  // Both windows are wiped first because the new page may leave rows blank where the last one had
  // text.
  Window_FillTilemap(TitleWindow(app, set), 0);
  Window_FillTilemap(BodyWindow(app, set), 0);
  u32 title = 0;
  JournalEntry_GetData(app->journal, &title, JOURNAL_ENTRY_TITLE, (u32)app->page);
  // A page counts as empty when the low seven bits, the month and the day are all 0; weekday and
  // map are not looked at. An empty page still has its cleared windows copied out below, which
  // removes the old text.
  if ((title & 0x7F) || (title >> 7 & 0xF) || (title >> 14 & 0x1F)) {
    JournalPrinter_PrintTitle(app, set, title);
    JournalPrinter_PrintLocationEvents(app, set);
    JournalPrinter_PrintVoskelEvent(app, set);
    JournalPrinter_PrintTrainerEvent(app, set);
    JournalPrinter_PrintOnlineEvents(app, set);
  }
  Window_ScheduleCopyToVRAM(TitleWindow(app, set));
  Window_ScheduleCopyToVRAM(BodyWindow(app, set));
}

}  // namespace QZ_NS
