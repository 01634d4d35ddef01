// The player's record of linked contests in a framed window over the
// field: the five kinds down the side, the four placings across, and how
// often the player finished there; it closes on a new press of A or B.
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/bg_config.h"
#include "f/field_system.h"
#include "f/field_task.h"
#include "f/font.h"
#include "f/heap.h"
#include "f/link_contest_records.h"
#include "f/message_bank.h"
#include "f/minor_save_blocks.h"
#include "f/save_data.h"
#include "f/services.h"
#include "f/string.h"
#include "f/string_template.h"
#include "f/system.h"
#include "f/text_printer.h"
#include "f/window.h"
#include "f/window_frame.h"

namespace QZ_NS {

namespace {

// KINDS and PLACINGS size the position tables below and bound the loops over them, so they must
// change together with the tables' data. DIGITS is the width passed for each count.
enum : u32 {
  RECORD_HEAP = 11,
  MESSAGE_ARCHIVE = 26,
  RECORD_BANK = 208,
  MSG_TITLE = 0,
  MSG_SUBTITLE = 1,
  KINDS = 5,
  PLACINGS = 4,
  FONT = 0,
  DIGITS = 4,
  ALIGN_LEFT = 0,
  ALIGN_CENTRE = 1,
  ALIGN_RIGHT = 2,
};
// The frame's tiles start at 1 and the window's own at 11 on the same layer, so the frame has
// tiles 1 to 10 before it would run into the text.
constexpr u8 LAYER = 3, WINDOW_PALETTE = 12, FRAME_PALETTE = 11, FILL = 15;
constexpr u16 WINDOW_TILE = 11, FRAME_TILE = 1;

// What x means depends on the mode its table is printed with: the left edge for the kinds, the
// right edge for the placings and the counts.
struct RecordMessage {
  u32 message;
  s16 x, y;
};

}  // namespace

// Filled from the ROM: where each label and count goes.
QZ_MACHDATA static RecordMessage sRecordMessageContestTypes[KINDS];
// The format string spells out the fields of RecordMessage in order, 4 + 2 + 2 bytes, and must
// follow any change to that struct.
QZ_ASSET(QZ_GAME_CODE, "link_contest_records_sRecordMessageContestTypes", sRecordMessageContestTypes, "u32,s16*2")
QZ_MACHDATA static RecordMessage sRecordMessagePlaces[PLACINGS];
QZ_ASSET(QZ_GAME_CODE, "link_contest_records_sRecordMessagePlaces", sRecordMessagePlaces, "u32,s16*2")
QZ_MACHDATA static RecordMessage sRecordMessageRecords[KINDS * PLACINGS];
QZ_ASSET(QZ_GAME_CODE, "link_contest_records_sRecordMessageRecords", sRecordMessageRecords, "u32,s16*2")

struct LinkContestRecordDisplay {
  // The display owns all three: Show makes them and Free releases them.
  Window *window;
  MessageLoader *loader;
  StringTemplate *strTemplate;
};

namespace {

struct DisplayTask {
  u32 state;
  // Null until state 0 has shown the window, and null again once state 1 has freed it.
  LinkContestRecordDisplay *display;
};

// A mode past the three gives x as it is.
s32 CalcAlignedTextX(const String *text, u32 font, u32 mode, s32 x) {
  switch (mode) {
  case ALIGN_LEFT: return x;
  // With x at 120 and a text 50 wide, centring starts it at 95 and right alignment at 70.
  case ALIGN_CENTRE: return x - (s32)Font_CalcStringWidth(font, text, 0) / 2;
  case ALIGN_RIGHT: return x - (s32)Font_CalcStringWidth(font, text, 0);
  default: ErrorHandling_AssertFail(); return x;
  }
}

void Print(LinkContestRecordDisplay *d, const String *text, u32 mode, s32 x, s32 y) {
  // A text too wide for its place gives a negative start, which as a u32 would be a huge
  // coordinate. It is held at 0 instead: width 260 centred on 120 gives -10, drawn at 0.
  const s32 at = CalcAlignedTextX(text, FONT, mode, x);
  Text_AddPrinterWithParams(d->window, FONT, text, (u32)(at < 0 ? 0 : at), (u32)(y < 0 ? 0 : y),
                            TEXT_SPEED_NO_TRANSFER, nullptr);
}

// An entry's text, formatted through the template.
void PrintEntry(LinkContestRecordDisplay *d, u32 entry, u32 mode, s32 x, s32 y) {
  // Both strings belong to this function. If either is missing nothing is printed, and the other
  // is still freed.
  String *raw = MessageLoader_GetNewString(d->loader, entry);
  String *text = String_Init(128, RECORD_HEAP);
  if (raw && text) {
    StringTemplate_Format(d->strTemplate, text, raw);
    Print(d, text, mode, x, y);
  }
  if (text) String_Free(text);
  if (raw) String_Free(raw);
}

BOOL FieldTask_ShowLinkContestRecords(FieldTask *task) {
  auto *t = (DisplayTask *)FieldTask_GetEnv(task);
  switch (t->state) {
  case 0:
    // With no memory for the display this is null. The task then still waits for the press, and
    // Free accepts the null.
    t->display = LinkContestRecordDisplay_Show(FieldTask_GetFieldSystem(task));
    t->state = 1;
    return FALSE;
  case 1:
    // A key still held from the last message does not close it.
    if (!(gSystem.pressedKeys & (PAD_BUTTON_A | PAD_BUTTON_B))) return FALSE;
    LinkContestRecordDisplay_Free(t->display);
    t->display = nullptr;
    t->state = 2;
    return FALSE;
  // Reached one call after the window is gone. The state block is freed here, so TRUE must end the
  // task.
  default:
    Heap_Free(t);
    return TRUE;
  }
}

}  // namespace

void FieldTask_LinkContestRecordDisplayInit(FieldTask *task) {
  auto *t = (DisplayTask *)Heap_AllocAtEnd(RECORD_HEAP, sizeof(DisplayTask));
  // Without memory no task is called and the script's task simply goes on.
  if (!t) return;
  std::memset(t, 0, sizeof *t);
  FieldTask_InitCall(task, FieldTask_ShowLinkContestRecords, t);
}

LinkContestRecordDisplay *LinkContestRecordDisplay_Show(FieldSystem *fs) {
  auto *d = (LinkContestRecordDisplay *)Heap_Alloc(RECORD_HEAP, sizeof(LinkContestRecordDisplay));
  if (!d) return nullptr;
  std::memset(d, 0, sizeof *d);
  d->window = Window_New(RECORD_HEAP, 1);
  d->loader = MessageLoader_Init(MESSAGE_LOADER_NARC_HANDLE, MESSAGE_ARCHIVE, RECORD_BANK, RECORD_HEAP);
  d->strTemplate = StringTemplate_Default(RECORD_HEAP);
  Window_Add(fs->bgConfig, d->window, LAYER, 1, 3, 30, 17, WINDOW_PALETTE, WINDOW_TILE);
  LoadStandardWindowGraphics(fs->bgConfig, LAYER, FRAME_TILE, FRAME_PALETTE, 0, RECORD_HEAP);
  Window_DrawStandardFrame(d->window, FALSE, FRAME_TILE, FRAME_PALETTE);
  // The fill has to come before the printing, as it would wipe any text already in the window.
  Window_FillTilemap(d->window, FILL);
  // Slot 0 holds the player's name only until the count loop puts numbers in it, so the texts that
  // can use the name are printed first.
  StringTemplate_SetPlayerName(d->strTemplate, 0, (const TrainerInfo *)SaveData_GetTrainerInfo(fs->saveData));
  PrintEntry(d, MSG_TITLE, ALIGN_CENTRE, 120, 0);
  PrintEntry(d, MSG_SUBTITLE, ALIGN_CENTRE, 120, 16);
  for (const RecordMessage &m : sRecordMessageContestTypes) PrintEntry(d, m.message, ALIGN_LEFT, m.x, m.y);
  for (const RecordMessage &m : sRecordMessagePlaces) PrintEntry(d, m.message, ALIGN_RIGHT, m.x, m.y);
  for (u32 kind = 0; kind < KINDS; kind++)
    for (u32 placing = 0; placing < PLACINGS; placing++) {
      // The rows run by kind, then placing: kind 2, placing 3 is entry 11 of the 20.
      const RecordMessage &m = sRecordMessageRecords[kind * PLACINGS + placing];
      StringTemplate_SetNumber(d->strTemplate, 0, (s32)LinkContestRecords_GetSavaData(fs->saveData, kind, placing),
                               DIGITS, 1, 1);
      PrintEntry(d, m.message, ALIGN_RIGHT, m.x, m.y);
    }
  // The printers above draw without a transfer, so this one copy is what brings the finished texts
  // to the screen.
  Window_CopyToVRAM(d->window);
  return d;
}

void LinkContestRecordDisplay_Free(LinkContestRecordDisplay *d) {
  if (!d) return;
  // The frame and contents are cleared while the window is still registered. Only after
  // Window_Remove is its memory given back.
  Window_EraseStandardFrame(d->window, FALSE);
  Window_ClearAndCopyToVRAM(d->window);
  Window_Remove(d->window);
  Heap_Free(d->window);
  MessageLoader_Free(d->loader);
  StringTemplate_Free(d->strTemplate);
  Heap_Free(d);
}

}  // namespace QZ_NS
