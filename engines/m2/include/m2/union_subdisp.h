// The union room's lower-screen panel: three rows of the room's chat log,
// five request icons and a scroll knob.
#pragma once
#include "base/qz_types.h"
#include "m2/bg_sys.h"

namespace QZ_NS {

struct BmpWin;
struct ClActor;
struct ClActUnit;
struct GameSystem;
struct PrintQueue;
struct QJL_Font;
struct QJL_MsgData;
struct QMSDraw;
struct UnionChatLog;
struct UnionWork;

enum : u32 {
  UNION_SUBDISP_ROWS = 3,
  UNION_SUBDISP_ICONS = 5,
  UNION_SUBDISP_FLASHES = 3,
  UNION_SUBDISP_ROW_SENTENCE = 0,
  UNION_SUBDISP_ROW_MESSAGE = 1,
  UNION_SUBDISP_NO_PALETTE = 0xFF,
  UNION_SUBDISP_KNOB_X = 244,
  UNION_SUBDISP_KNOB_TOP = 28,
  UNION_SUBDISP_KNOB_BOTTOM = 156,
  UNION_SUBDISP_FLASH_FRAMES = 90,
  UNION_SUBDISP_ROW_TILES = 7,
  UNION_SUBDISP_LINE_CELLS = 32 * UNION_SUBDISP_ROW_TILES,
};

struct UnionSubdispSetups {
  QJL_BGSysHeader layers[3];  // layers 5, 6, 7
  u16 iconY;
  u8 iconPriority, iconBgPriority;
  s16 textX, textY;
};

struct UnionSubdispFlash {
  s16 remaining;  // 0 free
  u8 line;
};

struct UnionSubdisp {
  GameSystem *system;
  u16 heapId;
  u32 frameCharBase;
  u32 iconChars, iconPaletteRes, iconCells;
  ClActUnit *unit;
  ClActor *sprites[UNION_SUBDISP_ICONS + 1];  // the icons, then the knob
  u8 wantedKind;
  u8 knobGrabbed;
  UnionSubdispFlash flashes[UNION_SUBDISP_FLASHES];
  PrintQueue *printQueue;
  QJL_Font *font;
  QJL_MsgData *msg;
  BmpWin *windows[UNION_SUBDISP_ROWS];
  u32 rowModes[UNION_SUBDISP_ROWS];
  u8 printPending[UNION_SUBDISP_ROWS];  // a print into the row's window waits for its flush
  QMSDraw *sentences;
  // The line background: the first seven tile rows of its screen.
  u16 lineCells[UNION_SUBDISP_LINE_CELLS];
  u8 hasLineCells;
  // What each row shows: its line, the line background's palette (0-3,
  // or none for a row never drawn) and the line's chat state.
  s32 rowLines[UNION_SUBDISP_ROWS];
  u8 rowPalettes[UNION_SUBDISP_ROWS];
  u8 rowStates[UNION_SUBDISP_ROWS];
  u8 iconPalettes[UNION_SUBDISP_ICONS];
  u8 knobVisible;
  s16 knobY;
};

UnionSubdisp *UnionSubdisp_Create(GameSystem *system);
void UnionSubdisp_Free(UnionSubdisp *work);
void UnionSubdisp_Update(UnionSubdisp *work, BOOL active);
void UnionSubdisp_UpdateAltFrame(UnionSubdisp *work, BOOL active);

UnionWork *UnionSubdisp_GetUnionWork(UnionSubdisp *work);
void UnionSubdisp_UpdateChat(UnionSubdisp *work, UnionChatLog *log);
void UnionSubdisp_DrawAllLines(UnionSubdisp *work, UnionChatLog *log);
void UnionSubdisp_DrawLine(UnionSubdisp *work, UnionChatLog *log, s32 line, u32 row);
void UnionSubdisp_ScrollRows(UnionSubdisp *work, UnionChatLog *log, s32 d);
u32 UnionSubdisp_KnobStep(s32 newest);
void UnionSubdisp_PlaceKnob(UnionSubdisp *work, UnionChatLog *log);
void UnionSubdisp_DragKnob(UnionSubdisp *work, UnionChatLog *log);
BOOL UnionSubdisp_KnobTouch(UnionSubdisp *work);
BOOL UnionSubdisp_TrackTouch(UnionSubdisp *work);
void UnionSubdisp_ScrollByKeys(UnionSubdisp *work, UnionChatLog *log, u32 typed);
BOOL UnionSubdisp_UpdateIcons(UnionSubdisp *work, UnionWork *unionWork);
void UnionSubdisp_TouchLine(UnionSubdisp *work, UnionWork *unionWork);
void UnionSubdisp_StartFlash(UnionSubdisp *work, UnionChatLog *log, u32 line);
void UnionSubdisp_RunFlashes(UnionSubdisp *work, UnionChatLog *log);
void UnionSubdisp_SetRowPalette(UnionSubdisp *work, u32 row, u8 palette);

} // namespace QZ_NS
