// The drawing board: up to five linked machines paint one picture by
// exchanging their pens' strokes once a frame; a newcomer receives the whole
// picture once, in chunks.
#pragma once
#include "base/qz_types.h"
#include "m2/bitmap.h"
#include "m2/proc.h"
#include "m2/union_app.h"

namespace QZ_NS {

// Holds the shared state and the calls of a drawing session, split into sequences, communication,
// strokes and teardown. A pen's samples are packed into a DrawingTouch, sent, and gathered in a
// DrawingQueue with one column per machine; the records taken from it are drawn on the canvas. A
// picture travels separately, as numbered chunks with a checksum. The receive handlers get the
// DrawingWork as an untyped pointer and tell the application what happened through
// Drawing_SetStatus.
enum : u32 {
  DRAWING_HEAP = 40,
  DRAWING_COMMAND_BASE = 41,
  DRAWING_COMMANDS = 8,
  // The first command is DRAWING_COMMAND_BASE shifted up by eight bits: 41 is 0x29, giving 0x2900.
  // The eight commands run on to 0x2907, so inserting one in the middle renumbers those after it,
  // and linked machines must agree on the numbers.
  DRAWING_CMD_PICTURE = 0x2900,
  DRAWING_CMD_TOUCH,
  DRAWING_CMD_ALL_TOUCH,
  DRAWING_CMD_NEWCOMER,
  DRAWING_CMD_PICTURE_END,
  DRAWING_CMD_SIGNAL,
  DRAWING_CMD_PARENT_END,
  DRAWING_CMD_LEAVING,
  DRAWING_MACHINES = 5,
  DRAWING_QUEUE_ENTRIES = 100,
  // Half a byte per pixel: 240 x 120 / 2 = 14400. The same figure comes from 30 x 15 characters of
  // 32 bytes, so it has to change together with the window's size.
  DRAWING_PICTURE_SIZE = 14400,
  DRAWING_CHUNK_DATA = 1000,
  // 1000 bytes of picture, then the checksum word at offset 1000 and the chunk number at 1004,
  // which ends the chunk at 1008.
  DRAWING_CHUNK_SIZE = 1008,
  DRAWING_CHUNK_CHECKSUM = 1000,
  DRAWING_CHUNK_NUMBER = 1004,
  DRAWING_CHUNKS = 15,
  DRAWING_LAST_CHUNK = 14,
  // Fourteen full chunks carry 14000 bytes and leave 400 for chunk 14. Copying a full 1000 for
  // that one would run 600 bytes past the end of the picture.
  DRAWING_LAST_CHUNK_DATA = 400,
  DRAWING_ECHO_WAIT = 600,
  DRAWING_REQUESTS = 4,
  DRAWING_WINDOW_WIDTH = 240,
  DRAWING_WINDOW_HEIGHT = 120,
  DRAWING_BRUSH_SIZES = 3,
  DRAWING_COLOURS = 8,
  DRAWING_BRUSH_BYTES = 24,
  DRAWING_BRUSH_SPAN = 6,
  DRAWING_STROKE_X = 9,
  DRAWING_STROKE_Y = 17,
  DRAWING_HEAP_SIZE = 0x50000,
  DRAWING_SEQUENCES = 27,
  DRAWING_BUTTONS = 12,
  DRAWING_SAMPLES = 8,
  DRAWING_MSG_FILE = 103,
  DRAWING_GFX_ARCHIVE = 188,
};

// Touch record flags.
enum : u8 {
  // Colour takes bits 0-2, the points bits 3-5 and the brush size bits 6-7. Colour 5, points 2 and
  // size 1 pack as 5 + 16 + 64 = 85, or 0x55. Three bits hold just the eight colours, so a ninth
  // would spill into the points.
  DRAWING_COLOUR_MASK = 0x07,
  DRAWING_POINTS_SHIFT = 3,
  DRAWING_POINTS_MASK = 0x38,
  DRAWING_SIZE_SHIFT = 6,
};

enum : u8 {
  DRAWING_ENTRY_OPEN = 1,
  DRAWING_ENTRY_CLOSED = 2,
};

enum : u8 {
  DRAWING_SIGNAL_END = 0,
  DRAWING_SIGNAL_LEAVING = 1,
};

// Statuses the receive handlers give the application.
enum : u32 {
  DRAWING_STATUS_NEWCOMER = 1,
  DRAWING_STATUS_NEWCOMER_DONE = 3,
  DRAWING_STATUS_END_GRANTED = 9,
  DRAWING_STATUS_END_REFUSED = 11,
  DRAWING_STATUS_PARENT_ENDED = 18,
  DRAWING_STATUS_MEMBER_LEFT = 24,
};

struct AppTaskMenu;
struct AppTaskMenuRes;
struct BmpWin;
struct ClActUnit;
struct ClActor;
struct PrintQueue;
struct PrintStream;
struct QJL_Font;
struct QJL_MsgData;
struct QJL_StrBuf;
struct QJL_TCB;
struct QJL_TCBExMgr;
struct QJL_WordSet;

// Single bytes throughout, so the record has no padding and no byte order to agree on. A byte is
// enough for a coordinate, as the window is 240 by 120 dots.
struct DrawingTouch {
  u8 startX;
  u8 endX;
  u8 startY;
  u8 endY;
  u8 flags;
  u8 extra;
};
static_assert(sizeof(DrawingTouch) == 6, "a touch record on the wire");

// Indexed by entry first and machine second, so one entry is a ready packet of five records, 30
// bytes. The read and write positions are entry numbers and must stay within 0-99.
struct DrawingQueue {
  DrawingTouch entries[DRAWING_QUEUE_ENTRIES][DRAWING_MACHINES];
  s32 read;
  s32 write;
};

struct DrawingRequest {
  u32 command;
  u32 value;
  u8 signal[4];
};

struct DrawingStrokeEnd {
  u8 x;
  u8 y;
  u16 points;
};

struct DrawingParam {
  UnionApp *app;
  void *gameData;
};

struct DrawingWork {
  DrawingParam *param;
  QJL_Bitmap *canvas;  // the drawing window's pixels, 30 by 15 characters
  BmpWin *drawWin;
  u32 state;
  u32 sequence;
  u32 nextSequence;
  u32 lastCount;
  u32 recordedCount;
  u32 recordedMask;
  u32 newcomer;
  // Being 16 bits wide, the angle wraps from 65535 to 0 by itself and needs no range check.
  u16 paletteAngle;
  u8 colour;
  u8 brushSize;
  DrawingTouch ownTouch;
  DrawingTouch received[DRAWING_MACHINES];
  DrawingStrokeEnd lastEnds[DRAWING_MACHINES];
  u32 pictureCounter;
  u8 picture[DRAWING_PICTURE_SIZE];
  // The alignment puts the checksum and number, at offsets 1000 and 1004, on word boundaries,
  // which a plain byte array would not promise. As 1008 is a multiple of four, it holds for each
  // row of chunkRecv too.
  alignas(4) u8 chunkSend[DRAWING_CHUNK_SIZE];
  alignas(4) u8 chunkRecv[DRAWING_MACHINES][DRAWING_CHUNK_SIZE];
  // Requests wait here in order until the layer takes them.
  DrawingRequest requests[DRAWING_REQUESTS];
  // Number of requests waiting, 0 to DRAWING_REQUESTS; at 4 the array has no free place left.
  u32 requestCount;
  u8 signal[4];
  // A chunk the layer refused, or sent and not yet echoed.
  u8 chunkUnsent;
  u8 chunkAwaited;
  u16 chunkWait;
  u32 waitingCount;
  u32 leavingMask;
  u8 grantedCount;
  s16 frameCounter;
  u8 endFlag;
  u8 parentEnded;
  DrawingQueue queue;
  DrawingTouch allTouch[DRAWING_MACHINES];
  u32 entryState;
  u32 menuOpen;
  u32 waitAtExit;
  u32 joinPending;
  u32 joinPendingMask;
  // The screen: what the process creates and frees.
  QJL_TCB *vblankTask;
  QJL_Font *font;
  QJL_WordSet *wordSet;
  QJL_MsgData *messages;
  QJL_StrBuf *names[DRAWING_MACHINES];
  QJL_StrBuf *endText;   // message 7
  QJL_StrBuf *expanded;  // a message with its placeholders filled
  ClActUnit *actorUnit;
  u32 resources[3][3];  // by set: characters, palette, cells and animations
  ClActor *cursors[DRAWING_MACHINES];
  ClActor *nameTags[DRAWING_MACHINES];
  ClActor *buttons[DRAWING_BUTTONS];
  ClActor *endButton;
  BmpWin *nameWins[DRAWING_MACHINES];
  BmpWin *msgWin;
  PrintQueue *printQueue[2];
  PrintStream *stream;
  QJL_TCBExMgr *tasks;
  AppTaskMenuRes *menuRes;
  AppTaskMenu *menu;
  // Pointers to profiles kept elsewhere, not copies, so they are good only as long as their owner
  // keeps the profiles.
  const UnionAppProfile *members[DRAWING_MACHINES];
  const UnionAppProfile *prevMembers[DRAWING_MACHINES];
  u16 sampleCount;
  u16 samples[DRAWING_SAMPLES][4];
  u32 leaveWaitFrames;
};

// The tables the ROM image fills.
extern u16 drawing_sButtonData[36];
extern u8 drawing_sDrawingButtonRects[52];
// Picked by brush size, then colour, so a change of either selects another 24-byte pattern: 3 x 8
// x 24 = 576 bytes in all.
extern u8 sBrushPatterns[DRAWING_BRUSH_SIZES][DRAWING_COLOURS][DRAWING_BRUSH_BYTES];
extern u8 sDrawAreaRects[16];
extern u32 sDrawingMenuItems[4];
extern u8 sMenuAreaRects[12];
extern s32 sDrawingVRAMConfig[12];
extern u8 drawing_sSeqTable[DRAWING_SEQUENCES];

// The board's screen, queued by the union room's application command.
extern PROC_FUNCTIONS DRAWING_PROC_FUNCTIONS;

int Drawing_Init(QJL_Proc *proc, int *seq, void *param, void *work);
int Drawing_Main(QJL_Proc *proc, int *seq, void *param, void *work);
int Drawing_Exit(QJL_Proc *proc, int *seq, void *param, void *work);

// The screen's pieces the sequences use.
u32 Drawing_ParentCheck(DrawingWork *work, u32 state);
u32 Drawing_RunSequence(DrawingWork *work, u32 state);
void Drawing_UpdateTouch(DrawingWork *work);
void Drawing_UpdateCursors(DrawingWork *work);
void Drawing_PrintNames(DrawingWork *work);
void Drawing_PrintMessage(DrawingWork *work, u32 id, BOOL wait);
BOOL Drawing_IsMessageDone(DrawingWork *work);
void Drawing_ClearMessage(DrawingWork *work);
void Drawing_CreateMenu(DrawingWork *work);
u32 Drawing_UpdateMenu(DrawingWork *work);
void Drawing_CloseMenu(DrawingWork *work);
void Drawing_SetEndButton(DrawingWork *work, u32 look);
void Drawing_SetName(DrawingWork *work, u32 slot, u32 machine);

// The communication.
void DrawingComm_AddCommands(DrawingWork *work);
// Call this before the work is freed: the handlers receive the work as their context, and a late
// packet would otherwise write through a dead pointer.
void DrawingComm_RemoveCommands(void);
void DrawingComm_LimitEntry(DrawingWork *work, u32 limit);
void Drawing_QueuePush(const DrawingTouch *record, DrawingQueue *queue, u32 slot);
void Drawing_QueueAdvanceParent(DrawingQueue *queue);
void Drawing_QueueAdvanceChild(DrawingQueue *queue);
s32 Drawing_QueuePrev(const DrawingQueue *queue);
// The queue is const in both pops, so taking a record does not move the read position.
// Drawing_QueueNext has to follow, or the next pop returns the same entry again.
BOOL Drawing_QueuePopAll(DrawingTouch *packet, const DrawingQueue *queue);
BOOL Drawing_QueuePop(DrawingTouch *record, const DrawingQueue *queue);
void Drawing_QueueNext(DrawingQueue *queue);
void Drawing_ClearTouchSizes(DrawingTouch *entry);
BOOL Drawing_RequestSend(DrawingWork *work, u32 command, u32 value);
void Drawing_SendRequest(DrawingWork *work);
BOOL Drawing_SendTouch(DrawingWork *work);
// The chunk runs from 0 to DRAWING_LAST_CHUNK. A FALSE result must not be taken as sent.
BOOL DrawingComm_SendPicture(DrawingWork *work, u32 chunk);
// Gives the layer the memory for an incoming chunk. The work has one such buffer per machine, so
// chunks from two senders need not overwrite each other.
void *DrawingComm_GetPictureRecvBuffer(s32 netId, void *work, s32 size);
void DrawingComm_RecvPicture(s32 netId, s32 size, const void *data, void *work, void *handle);
void DrawingComm_RecvTouch(s32 netId, s32 size, const void *data, void *work, void *handle);
void DrawingComm_RecvAllTouch(s32 netId, s32 size, const void *data, void *work, void *handle);
void DrawingComm_RecvNewcomer(s32 netId, s32 size, const void *data, void *work, void *handle);
void DrawingComm_RecvPictureEnd(s32 netId, s32 size, const void *data, void *work, void *handle);
void DrawingComm_RecvSignal(s32 netId, s32 size, const void *data, void *work, void *handle);
void DrawingComm_RecvParentEnd(s32 netId, s32 size, const void *data, void *work, void *handle);
void DrawingComm_RecvLeaving(s32 netId, s32 size, const void *data, void *work, void *handle);

// The application's side the communication calls.
void Drawing_SetStatus(DrawingWork *work, u32 status, u32 machine);
void Drawing_OnJoin(u32 machine, const UnionAppProfile *profile, void *work);
void Drawing_OnLeave(u32 machine, const UnionAppProfile *profile, void *work);
void Drawing_ShowCanvas(DrawingWork *work);
u32 Drawing_TouchPoints(const DrawingTouch *record);
u32 Drawing_CountMembers(const DrawingWork *work);

// Strokes.
void Drawing_MakeTouchInfo(DrawingTouch *record, const u16 *samples, u32 count, u8 colour, u8 size);
BOOL Drawing_DrawTouches(DrawingWork *work, BOOL show);
// Both end points are signed and the pattern is a single brush's bytes, already chosen by size and
// colour.
void Drawing_DrawLine(QJL_Bitmap *canvas, s32 x0, s32 y0, s32 x1, s32 y1, const u8 *pattern);
void Drawing_DrawBrush(QJL_Bitmap *canvas, s32 x, s32 y, const u8 *pattern);
u16 Drawing_UpdatePalette(DrawingWork *work);

// The teardown, in the exit's order: windows and print queues, then the
// backgrounds (both screens left at brightness -16); the text buffers last.
void Drawing_FreeWindows(DrawingWork *work);
void Drawing_FreeBG(void);
void Drawing_FreeWork(DrawingWork *work);

} // namespace QZ_NS
