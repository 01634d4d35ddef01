// The save report on the field's lower screen: a summary of the game being
// saved, the party's icons and a ten-segment bar that fills while the save
// is written.
#pragma once
#include "base/qz_types.h"

#include "m2/heap.h"

namespace QZ_NS {

struct BmpWin;
struct ClActor;
struct ClActUnit;
struct GameSystem;
struct PrintQueue;
struct QJL_Font;
struct QJL_TCB;
struct SaveControl;

enum : u32 {
  REPORT_WINDOWS = 8,
  REPORT_ICONS = 6,
  REPORT_SEGMENTS = 10,
  REPORT_SPRITES = REPORT_ICONS + REPORT_SEGMENTS,
  REPORT_SEGMENT_FRAMES = 8,    // V-blanks at least between two segments
  REPORT_STALL_FRAMES = 1200,   // V-blanks without a segment before the bar jumps to full
  REPORT_READY_ICONS = 1 << 0,
  REPORT_READY_LAYERS = 1 << 1,
};

struct ReportWindow {
  BmpWin *window;
  u32 printWaiting;
};

// What the lower screen's window set-ups hold, one row a window.
struct ReportWindowSetup {
  u8 layer, x, y, width, height, palette;
};
static_assert(sizeof(ReportWindowSetup) == 6, "the window set-up row");

struct ReportWork {
  GameSystem *system;
  SaveControl *save;
  PrintQueue *queue;
  ReportWindow windows[REPORT_WINDOWS];
  QJL_Font *font;
  ClActUnit *unit;
  ClActor *sprites[REPORT_SPRITES];  // party icons 0-5, bar segments 6-15
  s32 iconChars[REPORT_ICONS];
  s32 barChars;
  s32 iconPalette;
  s32 barPalette;
  s32 iconCells;
  s32 barCells;
  QJL_TCB *vblankTask;
  u32 barRunning;
  u32 changedBytes;
  u32 totalBytes;
  u32 nextThreshold;
  u32 thresholdStep;
  u16 segmentsShown;
  u16 framesSinceSegment;
  u32 lastSegmentCount;
  u32 stallFrames;
  u32 ready;
  HeapID heapId;
};

} // namespace QZ_NS
