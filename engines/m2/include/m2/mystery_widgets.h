// Mystery gift's own screen toolkit: the graphics set-up, the step
// sequencer, text lines and groups laid out from tables, off-screen copies
// of a group, the message window, the choice, the menu list, sprite texts
// and the palette pulses.
#pragma once
#include "base/qz_types.h"
#include "m2/bmp_menu_list.h"
#include "m2/heap.h"
#include "m2/key_cursor.h"

namespace QZ_NS {

// These types appear below only behind pointers, so a declaration is enough. PrintWindow and
// AppPrintsysCommon are held by value, so their full definitions must come from the includes
// above.
struct ClActUnit;
struct ClActor;
struct ClActRenderer;
struct QJL_TCB;
struct QJL_TCBExMgr;
struct QJL_G3DCamera;
struct QJL_Bitmap;
struct QJL_Font;
struct QJL_MsgData;
struct QJL_StrBuf;
struct PrintQueue;
struct PrintStream;
struct KeyCursor;
struct WaitIcon;
struct BmpWin;
struct BmpOam;
struct BmpOamActor;

enum : u32 {
  MYSTERY_ALIGN_NONE = 0,
  MYSTERY_ALIGN_CENTRE = 1,
  MYSTERY_ALIGN_CENTRE_Y = 2,
  MYSTERY_ALIGN_RIGHT = 3,
  MYSTERY_TEXT_IMMEDIATE = 0,
  MYSTERY_TEXT_DEFERRED = 1,
  MYSTERY_MSG_QUEUE = 0,
  MYSTERY_MSG_STREAM = 1,
  MYSTERY_MSG_WAIT_ICON = 2,
  MYSTERY_MSG_IDLE = 3,
  MYSTERY_BG_SETUPS = 7,
  // Sizes the fixed arrays in MysteryListSetup and MysteryList, so a list's count must stay within
  // 0 to 4.
  MYSTERY_LIST_ITEMS = 4,
  MYSTERY_YESNO_MAX = 3,
  // Three 5-bit fields: letter << 10, shadow << 5, background. Here 1 * 1024 + 2 * 32 + 0 = 1088.
  MYSTERY_COLOUR_DEFAULT = 1088,  // letter 1, shadow 2, background 0
  MYSTERY_PAL_DEST_MAIN_OBJ = 14,
  MYSTERY_PAL_DEST_MAIN_BG = 15,
  MYSTERY_PAL_DEST_SUB_OBJ = 30,
};
// Both values are negative so they cannot be taken for a row index, 0 to 3. Keep the result in a
// signed variable: as a u32, -2 would read as 4294967294 and pass for a huge index.
enum : s32 { MYSTERY_LIST_NONE = -1, MYSTERY_LIST_CANCEL = -2 };

// ---------------------------------------------------------------- graphics set-up

struct MysteryGraphic {
  u8 bgPart[4];  // the BG system is global: nothing kept here
  ClActUnit *unit;
  ClActRenderer *renderer;
  QJL_G3DCamera *camera;
  u32 active3D;
  QJL_TCB *vblankTask;
  HeapID heap;
};

MysteryGraphic *MysteryGraphic_Create(u32 displayLayout, HeapID heap);
void MysteryGraphic_Delete(MysteryGraphic *graphic);
void MysteryGraphic_Update(MysteryGraphic *graphic);
void MysteryGraphic_BeginFrame3D(MysteryGraphic *graphic);
void MysteryGraphic_EndFrame3D(MysteryGraphic *graphic);
ClActUnit *MysteryGraphic_GetClactUnit(MysteryGraphic *graphic);
void MysteryGraphic_Start3D(MysteryGraphic *graphic);
void MysteryGraphic_End3D(MysteryGraphic *graphic);

// ---------------------------------------------------------------- sequencer

struct MysterySeq;
// The step receives its own sequencer, so it can call MysterySeq_SetNext, SetReturn or End from
// inside. The state is passed by pointer, so the step can advance it by writing to it.
typedef void (*MysterySeqFunc)(MysterySeq *seq, u32 *state, void *work);

struct MysterySeq {
  MysterySeqFunc step;
  u32 ended;
  u32 state;
  void *work;
  // There is room for one return state only. A second MysterySeq_SetReturn before
  // MysterySeq_Return replaces the first, so returns do not nest.
  u32 returnState;
};

MysterySeq *MysterySeq_Create(void *work, MysterySeqFunc step, HeapID heap);
void MysterySeq_SetNext(MysterySeq *seq, MysterySeqFunc step);
void MysterySeq_Main(MysterySeq *seq);
BOOL MysterySeq_IsEnd(const MysterySeq *seq);
void MysterySeq_End(MysterySeq *seq);
void MysterySeq_SetReturn(MysterySeq *seq, u32 state);
// Takes no state number, so it depends on an earlier MysterySeq_SetReturn.
void MysterySeq_Return(MysterySeq *seq);
void MysterySeq_Delete(MysterySeq *seq);

// Where a text block of w x h pixels goes in a bitmap of W x H.
void Mystery_AlignText(u32 align, s32 bitmapW, s32 bitmapH, s32 textW, s32 textH, s32 x, s32 y, s32 *outX,
                       s32 *outY);

// ---------------------------------------------------------------- text lines and groups

struct MysteryTextLine {
  PrintWindow printWindow;
  PrintQueue *queue;
  BmpWin *window;
  QJL_StrBuf *text;
  u16 layer;
  u16 colour;
  s32 x, y;
  u32 align;
  u32 mode;
};

// The window is placed in tiles of 8 pixels, while x and y move the text inside it in pixels. A
// width of 30 tiles gives 240 pixels, which would barely fit a u8 if it were stored in pixels.
struct MysteryTextItem {
  u8 tileX, tileY, width, height;
  u32 message;
  QJL_StrBuf *text;  // printed instead of the message when given
  u32 align;
  s16 x, y;
  u16 colour;
};

struct MysteryTextWin {
  // Held as a pointer, not as a copy inside the group, so the rows it points at must stay valid
  // while the group can still read them.
  const MysteryTextItem *layouts;
  u32 count;
  QJL_Font *font;
  QJL_MsgData *msg;
  MysteryTextLine *lines;  // count of them
};

// MysteryTextWinCopy_Print takes these as a bare array with no count. Supply one entry per line of
// the group, in line order: a group of 3 lines needs items 0, 1 and 2.
struct MysteryPrintItem {
  // Lets a line be left out while its entry stays in the array, so the later entries still match
  // their lines.
  u32 enabled;
  u32 message;
  QJL_StrBuf *text;
  u32 align;
  s16 x, y;
  u16 colour;
};

// Holds a second set of bitmaps for a group, so new text can be drawn while the old stays on
// screen. It points to the group without containing it, so the group must outlive any use of the
// copy.
struct MysteryTextWinCopy {
  s16 heap;
  MysteryTextWin *group;
  QJL_Bitmap **bitmaps;  // one per line of the group
};

MysteryTextLine *MysteryTextLine_Create(u32 mode, u32 layer, u8 tileX, u8 tileY, u8 width, u8 height, u8 palette,
                                        PrintQueue *queue, HeapID heap);
void MysteryTextLine_PrintStr(MysteryTextLine *line, const QJL_StrBuf *text, QJL_Font *font);
void MysteryTextLine_PrintMsg(MysteryTextLine *line, QJL_MsgData *msg, u32 number, QJL_Font *font);
void MysteryTextLine_SetColor(MysteryTextLine *line, u16 colour);
// The print calls take no position, alignment or colour: those live in the line. Set them before
// printing the text they should affect.
void MysteryTextLine_SetPos(MysteryTextLine *line, s32 x, s32 y, u32 align);
BOOL MysteryTextLine_Update(MysteryTextLine *line);
void MysteryTextLine_Delete(MysteryTextLine *line);

MysteryTextWin *MysteryTextWin_Create(u32 mode, const MysteryTextItem *layouts, u32 count, u32 layer, u8 palette,
                                      PrintQueue *queue, QJL_MsgData *msg, QJL_Font *font, HeapID heap);
BOOL MysteryTextWin_Update(MysteryTextWin *group);
void MysteryTextWin_Clear(MysteryTextWin *group);
void MysteryTextWin_ClearLine(MysteryTextWin *group, u32 line);
void MysteryTextWin_Flush(MysteryTextWin *group);
void MysteryTextWin_Delete(MysteryTextWin *group);

MysteryTextWinCopy *MysteryTextWinCopy_Create(MysteryTextWin *group, HeapID heap);
void MysteryTextWinCopy_Print(MysteryTextWinCopy *copy, const MysteryPrintItem *items, PrintQueue *queue);
// Takes neither items nor a queue, so it can only use what MysteryTextWinCopy_Print left in the
// bitmaps. Let the queued drawing finish first, or incomplete text may be shown.
void MysteryTextWinCopy_Apply(MysteryTextWinCopy *copy);
void MysteryTextWinCopy_Delete(MysteryTextWinCopy *copy);

// ---------------------------------------------------------------- message window

struct MysteryMsgWin {
  QJL_Font *font;
  PrintStream *stream;
  QJL_TCBExMgr *tasks;
  BmpWin *window;
  QJL_StrBuf *text;
  u16 backColour;
  u16 streamHeap;  // the heap the window was made on
  PrintWindow printWindow;
  PrintQueue *queue;
  // One of the MYSTERY_MSG values, which tells apart text drawn by the queue, text run by the
  // stream, and the wait icon.
  u32 mode;
  u32 done;
  KeyCursor *keyCursor;
  AppPrintsysCommon keyWait;
  WaitIcon *waitIcon;
};

MysteryMsgWin *MysteryMsgWin_Create(u32 layer, u8 palette, PrintQueue *queue, QJL_Font *font, HeapID heap);
MysteryMsgWin *MysteryMsgWin_CreateSmall(u32 layer, u8 palette, PrintQueue *queue, QJL_Font *font, HeapID heap);
void MysteryMsgWin_DrawFrame(MysteryMsgWin *win, u16 frameChar, u8 framePalette);
void MysteryMsgWin_Print(MysteryMsgWin *win, QJL_MsgData *msg, u32 number, u32 printMode);
// Takes a const window, so polling it does not move the message on; MysteryMsgWin_Update has to be
// called as well.
BOOL MysteryMsgWin_IsDone(const MysteryMsgWin *win);
void MysteryMsgWin_Update(MysteryMsgWin *win);
void MysteryMsgWin_Delete(MysteryMsgWin *win);

// ---------------------------------------------------------------- choice

struct MysteryYesNoSetup {
  QJL_MsgData *msg;
  QJL_Font *font;
  PrintQueue *queue;
  // Message numbers looked up in msg. Only the first `count` are meaningful, and count may not
  // exceed MYSTERY_YESNO_MAX, so despite the name a choice can offer three answers.
  u32 options[MYSTERY_YESNO_MAX];
  u32 count;
  u16 layer;
  u16 textPalette;
  u16 framePalette;
  u16 frameChar;
};

struct MysteryYesNo {
  BmpWin *window;
  PrintQueue *queue;
  PrintWindow printWindow;
  BmpMenuList *menu;
  ListMenuCore *options;
};

MysteryYesNo *MysteryYesNo_Create(const MysteryYesNoSetup *setup, HeapID heap);
s32 MysteryYesNo_Update(MysteryYesNo *choice);
void MysteryYesNo_Delete(MysteryYesNo *choice);

// ---------------------------------------------------------------- menu list

typedef void (*MysteryListMoveFn)(void *arg, u32 cursor);

struct MysteryListSetup {
  QJL_MsgData *msg;  // none: the items are texts
  QJL_Font *font;
  PrintQueue *queue;
  ClActor *cursorActor;
  u32 items[MYSTERY_LIST_ITEMS];
  // Used in place of items when msg is null; entries match rows by index.
  const QJL_StrBuf *texts[MYSTERY_LIST_ITEMS];
  u32 count;
  u16 layer;
  u16 textPalette;
  u16 colourLine;
  s16 offsetY;
  s16 offsetX;
  u16 cursorAnim;
  MysteryListMoveFn onMove;
  // Handed back as the first argument of onMove, ahead of the cursor.
  void *moveArg;
  // Points at the caller's own cursor storage. The list keeps a pointer of the same kind, so the
  // variable must stay valid until the list is deleted.
  u32 *remembered;
};

struct MysteryList {
  MysteryTextWin *group;
  ClActor *cursorActor;
  u32 cursor;
  u32 count;
  u16 colours[MYSTERY_LIST_ITEMS];
  u16 blended[MYSTERY_LIST_ITEMS];
  u16 grey;
  u32 phase;
  u16 layer, colourLine;
  s16 offsetY;
  u16 cursorAnim;
  MysteryListMoveFn onMove;
  void *moveArg;
  u32 greyed[MYSTERY_LIST_ITEMS];
  // Kept apart from greyed so that a requested change can be told from the state already in
  // effect.
  u32 greyRequest[MYSTERY_LIST_ITEMS];
  u32 *remembered;
  MysteryTextItem *layouts;  // the group's rows with the offsets applied
};

MysteryList *MysteryList_Create(const MysteryListSetup *setup, HeapID heap);
// Gives a row index or one of the negative MYSTERY_LIST values, so test for those before indexing
// with the result.
s32 MysteryList_Update(MysteryList *list);
BOOL MysteryList_UpdatePrint(MysteryList *list);
// The item indexes arrays of MYSTERY_LIST_ITEMS entries, so it must be below 4.
void MysteryList_SetItemGrayed(MysteryList *list, u32 item, BOOL greyed);
void MysteryList_Delete(MysteryList *list);

// ---------------------------------------------------------------- sprite text

struct MysteryOamTextPos {
  s16 x, y;
  // Keeps the priorities at bytes 6 and 7: x takes 0 to 1, y 2 to 3 and this 4 to 5, for 8 bytes
  // in all.
  u8 pad[2];
  u8 priority;    // sprite priority
  u8 bgPriority;  // BG priority
};

struct MysteryOamText {
  QJL_Bitmap *bitmap;
  u16 colour;
  u32 pending;
  s32 x, y;
  u32 align;
  QJL_StrBuf *text;
  BmpOamActor *actor;
  PrintQueue *queue;
};

MysteryOamText *MysteryOamText_Create(const MysteryOamTextPos *pos, u8 width, u8 height, u32 paletteRes,
                                      u32 paletteOffset, u16 surface, BmpOam *sprites, PrintQueue *queue,
                                      HeapID heap);
void MysteryOamText_SetColor(MysteryOamText *text, u16 colour);
void MysteryOamText_SetAlign(MysteryOamText *text, s32 x, s32 y, u32 align);
void MysteryOamText_Print(MysteryOamText *text, QJL_MsgData *msg, u32 number, QJL_Font *font);
void MysteryOamText_Clear(MysteryOamText *text);
BOOL MysteryOamText_Update(MysteryOamText *text);
void MysteryOamText_Delete(MysteryOamText *text);

// ---------------------------------------------------------------- palette blends

struct MysteryPalFade {
  u16 current[16];
  // The trailing underscores keep these names clear of `near` and `far`, which Windows headers
  // define as macros.
  u16 far_[16];   // A, reached at phase 32768
  u16 near_[16];  // B, shown at phase 0
};

// Mind the order: phase 0 gives b, the second colour, and phase 32768 gives a. With a = 31 and b =
// 0 the result runs from 0 up to 31. Colours pack 5 bits per channel, so the channels have to be
// blended separately or one would carry into the next.
u16 Mystery_BlendColour(u32 phase, u16 a, u16 b);
void MysteryPal_Blend(u32 destination, u16 *out, u32 phase, u32 palette, const u16 *a, const u16 *b);
void MysteryPal_BlendOne(u32 destination, u16 *out, u32 phase, u32 palette, u32 colour, const u16 *a, const u16 *b);
// The near line comes before the far line here, whereas the blend functions take the far colours
// (a) first. Swapping them compiles and merely reverses the pulse.
void MysteryPalFade_Init(MysteryPalFade *fade, u32 archive, u32 file, u32 nearLine, u32 farLine, HeapID heap);
// Palette comes before phase here, but after it in MysteryPal_Blend. Both are u32, so the compiler
// will not catch a swap.
void MysteryPalFade_Update(MysteryPalFade *fade, u32 destination, u32 palette, u32 phase);

} // namespace QZ_NS
