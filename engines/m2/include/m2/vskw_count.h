// The film leader shown before a film is watched: the count-down played
// three times over a scrolling background, the six-creature line-up, then
// the movie's title card with its tagline.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"
#include "m2/proc.h"

namespace QZ_NS {

struct BmpWin;
struct ClActUnit;
struct ClActor;
struct PaletteFade;
struct PrintQueue;
struct QJL_Font;
struct QJL_MsgData;
struct QJL_StrBuf;
struct QJL_TCB;
struct QJL_ArcTool;

enum : u32 {
  VSKW_COUNT_HEAP = 154,
  VSKW_COUNT_HEAP_SIZE = 196608,
  VSKW_COUNT_OVERLAY = 139,
  VSKW_COUNT_ARCHIVE = 271,
  VSKW_COUNT_MSG_FILE = 354,
  VSKW_COUNT_RESOURCES = 7,
  VSKW_COUNT_ACTORS = 7,  // 0 the count-down, 1-6 the line-up
  VSKW_COUNT_WINDOWS = 2,
  VSKW_COUNT_TIMERS = 5,
  VSKW_COUNT_POSITIONS = 6,  // s16 values of the position table
  VSKW_COUNT_MOVIES = 41,
  VSKW_COUNT_TITLE_GRAPHICS = 14,
  VSKW_COUNT_DONE = 10000,  // the sequence's last step
};

enum : u32 {
  VSKW_COUNT_FLAG_WIPED_IN = 1u << 0,
  VSKW_COUNT_FLAG_COUNTED = 1u << 1,
};

// Filled by the watching event.
struct VskwCountParam {
  u32 unused;
  u32 movie;
  const QJL_StrBuf *leadName;  // the film's first acting creature, or none
  u32 gender;
};

struct VskwCountGraphic {
  ClActUnit *unit;
  QJL_TCB *vblankTask;
  PaletteFade *fade;
};

struct VskwCountWindow {
  BmpWin *window;
  u8 pending;
};

struct VskwCountWork {
  u16 heapId;
  u32 resources[VSKW_COUNT_RESOURCES];
  u8 resourceLoaded[VSKW_COUNT_RESOURCES];  // which kind: 1 palette, 2 characters, 3 cells
  ClActor *actors[VSKW_COUNT_ACTORS];
  VskwCountGraphic *graphic;
  VskwCountParam *param;
  QJL_Font *font;
  PrintQueue *queue;
  VskwCountWindow windows[VSKW_COUNT_WINDOWS];
  QJL_MsgData *messages[2];
  u32 step;
  s32 count;
  u32 flags;
  s32 timers[VSKW_COUNT_TIMERS];
  s16 *positions;
  u32 positionCount;
  u32 mainStep;
};

// Sprite resource record (members of archive 271).
struct VskwCountActorRes {
  u16 plttMember, plttSlot, plttFirst, plttCount;
  u16 charMember, charSlot, spare0[2];
  u16 cellMember, cellSlot, spare1[2];
  u16 animMember, spare2[3];
};
static_assert(sizeof(VskwCountActorRes) == 32, "a sprite resource record");

struct VskwCountActorEntry {
  u8 sequence, priority, bgPriority, shown, spare0, flags, position, spare1;
};
static_assert(sizeof(VskwCountActorEntry) == 8, "an actor entry");

struct VskwCountActorGroup {
  u16 plttSlot, charSlot, cellSlot, count, list;
};

struct VskwCountLoad {
  u8 target, member, first, count;
};

struct VskwCountWindowSetup {
  u8 layer, x, y, width, height, palette;
};

extern PROC_FUNCTIONS VSKW_COUNT_PROC_FUNCTIONS;

int VskwCount_Init(QJL_Proc *proc, int *seq, void *param, void *work);
int VskwCount_Main(QJL_Proc *proc, int *seq, void *param, void *work);
int VskwCount_Exit(QJL_Proc *proc, int *seq, void *param, void *work);

void VskwCount_InitScreen(VskwCountWork *w);
void VskwCount_FreeScreen(VskwCountWork *w);
void VskwCount_LoadGraphics(VskwCountWork *w);
// With the flag clear only the title's palettes, with it set only its
// characters and screen.
void VskwCount_LoadTitleGraphics(VskwCountWork *w, u32 index, BOOL charsAndScreen);
void VskwCount_RunSequence(VskwCountWork *w);
void VskwCount_UpdateText(VskwCountWork *w);
void VskwCount_PrintTitle(VskwCountWork *w);
// The position table's value; indexes past it read 0.
s16 VskwCount_GetPosition(const VskwCountWork *w, u32 index);

VskwCountGraphic *VskwCountGraphic_Create(u32 layout, HeapID heap);
void VskwCountGraphic_Free(VskwCountGraphic *g);
void VskwCountGraphic_Update(VskwCountGraphic *g);
ClActUnit *VskwCountGraphic_GetClActUnit(VskwCountGraphic *g);
PaletteFade *VskwCountGraphic_GetPaletteFade(VskwCountGraphic *g);
void VskwCountGraphic_Unused1(VskwCountGraphic *g);
void VskwCountGraphic_Unused2(VskwCountGraphic *g);

}  // namespace QZ_NS
