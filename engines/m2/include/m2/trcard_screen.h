// The trainer card screen: one card on the touch screen that flips, zooms,
// takes a drawn signature and leaves towards the greeting select, the badge
// case or the medal viewer; its text windows and actors; the signature.
#pragma once
#include "base/qz_types.h"
#include "fx/fx.h"
#include "g2d/g2d_data.h"

#include "m2/heap.h"
#include "m2/proc.h"

namespace QZ_NS {

// Runs the card as a process whose state sits in a single TrainerCardWork. Init, Main and Exit
// frame its life, and Main's steps are the TRCARD_SEQ values held in seq. TrainerCard_Input turns
// touches and keys into a code that TrainerCard_HandleInput acts on. The TrCardBmp functions draw
// text into the windows, the TrCardObj functions handle the actors through the embedded
// TrCardObjWork, and the TrSign functions turn pen samples into strokes on the canvas, which is
// packed to one bit per pixel for the record.
struct BmpWin;
struct ClActUnit;
struct ClActor;
struct PrintQueue;
struct QJL_ArcTool;
struct QJL_Font;
struct QJL_MsgData;
struct QJL_StrBuf;
struct QJL_TCB;
struct QJL_TCBMgr;
struct QJL_WordSet;
struct QMSDraw;
struct TrainerCardData;
struct TrainerCardParam;

enum : u32 {
  TRCARD_SCREEN_HEAP = 39,
  TRCARD_SCREEN_HEAP_SIZE = 0x50000,
  TRCARD_ARC = 39,
  TRCARD_UNION_ARC = 40,
  TRCARD_WINDOWS = 8,
  TRCARD_ACTORS = 14,
  TRCARD_ROWS = 24,
  TRCARD_APPEARANCES = 16,
  TRCARD_PERSONALITIES = 25,
  TRCARD_STARS_MAX = 5,
  TRCARD_NAME_CHARS = 8,
  TRCARD_AVENUE_CHARS = 21,
  // The signature: 192 x 64 pixels kept as 24 x 8 characters of 8 x 8.
  TRSIGN_WIDTH = 192,
  TRSIGN_HEIGHT = 64,
  // The canvas spends one byte per pixel: 192 x 64 = 12288.
  TRSIGN_CANVAS_BYTES = 12288,
  // The packed form spends one bit per pixel: 12288 / 8 = 1536, which is also 192 characters of 8
  // bytes.
  TRSIGN_PACKED_BYTES = 1536,
  TRSIGN_INK = 7,
  TRSIGN_MODE_LEFT = 0,
  TRSIGN_MODE_RIGHT = 1,
  TRSIGN_MODE_WHOLE = 2,
  // The screen's sequence.
  TRCARD_SEQ_WIPE_IN = 0,
  TRCARD_SEQ_INPUT = 1,
  TRCARD_SEQ_BACK = 2,
  TRCARD_SEQ_EXIT = 3,
  TRCARD_SEQ_WIPE_OUT = 4,
  TRCARD_SEQ_FLIP = 5,
  TRCARD_SEQ_GREETING = 6,
  TRCARD_SEQ_BADGES = 7,
  TRCARD_SEQ_ZOOM = 9,
  TRCARD_SEQ_MEDALS = 10,
  // This is one past the highest step, 10, and not the number of names: 8 has no name, so a table
  // indexed by step still needs a place for it.
  TRCARD_SEQS = 11,
  // FX_fx32 keeps 12 fraction bits, so 4096 is exactly 1.0 and the 4157 below is about 1.015.
  TRCARD_SCALE_ONE = 4096,
  TRCARD_SCALE_TURN = 4157,
};

// Flags of the card record's received bit, beyond those the card system names.
enum : u32 { TRCARD_FLAG_RECEIVED = 1 << 5 };

// The touch screen is 256 x 192 pixels, so both coordinates of a sample fit in a byte.
struct TrCardPen {
  u8 x, y, brush, down;
};

struct TrCardObjWork {
  HeapID heap;
  ClActUnit *unit;
  ClActor *actors[TRCARD_ACTORS];
  s32 res[2][4];  // palette, characters, cells and animations of each set
};

struct TrainerCardWork {
  HeapID heap;
  BmpWin *windows[TRCARD_WINDOWS];
  TrainerCardParam *param;
  TrainerCardData *card;
  TrainerCardData *record;
  // The unpacked signature is part of the work itself; a stroke must be clipped to the 192 x 64
  // area, because a write past 12288 bytes lands in the pointers that follow.
  u8 canvas[TRSIGN_CANVAS_BYTES];
  void *trainerCharFile;
  G2dCharacterData *trainerChars;
  void *trainerScreenFile;
  void *trainerScreen;
  s32 side;
  FX_fx32 scaleX, scaleY;
  s32 angle;
  s32 centreX, centreY, scrollX, scrollY;
  s32 zoomHalf;
  u16 zoomed;
  s32 touchMode;
  TrCardObjWork obj;
  // Holds 256 colours, sixteen palettes of 16, so a blink can change the shown colours and still
  // find the originals here.
  u16 palette[16 * 16];  // the card palette, kept for the blink
  s32 blinkCounter;
  QJL_TCB *vblank;
  QJL_TCBMgr *tasks;
  void *taskMemory;
  QJL_Font *font;
  QJL_MsgData *msg;
  QJL_WordSet *words;
  QJL_StrBuf *playTime, *name, *buffer, *separator, *noClear;
  QJL_StrBuf *labels[27];
  QJL_StrBuf *formats[4];
  QMSDraw *greeting;
  u8 subStep;
  u8 signBlink;
  u8 signMode;
  u8 dirty;
  PrintQueue *queue;
  u8 patternCounter;
  s16 listOffset, listPrevious, touchStartY, touchStartOffset;
  // Only the first rowCount entries are in use. rowCount must not pass TRCARD_ROWS: it lies
  // directly behind the array, so a 25th row would overwrite it.
  u8 rows[TRCARD_ROWS];
  u8 rowCount;
  u8 scrollActive;
  u8 dragging;
  TrCardPen current, next, previous;
  u8 brush;
  s32 penAllowed;
  u8 penCooldown;
  u32 flags;
  s32 rank;
  s32 rankPhase;
  u16 rankColours[48];
  s32 seq;
  BOOL rankAnimOn;
  u32 personality;  // the card's word, bounded
  u32 strokeStamps;  // stamps of the last frame's stroke
};

// The three values are different bits, 4, 1 and 2, so none of them can be taken for another even
// when they are combined.
enum : u32 { TRCARD_DIRTY_AFFINE = 1 << 2, TRCARD_RANK_SHOWN = 1 << 0, TRCARD_RANK_ANIM = 1 << 1 };

int TrainerCard_Init(QJL_Proc *proc, int *seq, void *param, void *work);
int TrainerCard_Main(QJL_Proc *proc, int *seq, void *param, void *work);
int TrainerCard_Exit(QJL_Proc *proc, int *seq, void *param, void *work);
s32 TrainerCard_Input(TrainerCardWork *w);
// The code is the one TrainerCard_Input returns, so a new input needs a matching change in both
// functions.
void TrainerCard_HandleInput(TrainerCardWork *w, s32 code);
void TrainerCard_SetButtons(TrainerCardWork *w);
void TrainerCard_LoadBackScreen(TrainerCardWork *w);

// The card's bounded readings of a record that may come from another machine.
BOOL TrainerCard_IsReceived(const TrainerCardData *card);
// A received record may hold values beyond this screen's tables, so drawing code should take them
// from these readers and not from the record's own fields.
u32 TrainerCard_GetStars(const TrainerCardData *card);
u32 TrainerCard_GetAppearance(const TrainerCardData *card);
u32 TrainerCard_GetPersonality(const TrainerCardData *card);
u32 TrainerCard_NextAppearance(u32 id, BOOL female);
u32 TrainerCard_RankShown(const TrainerCardData *card);
void TrainerCard_PlayTime(const TrainerCardData *card, u32 *hours, u32 *minutes);

void TrCardBmp_Init(TrainerCardWork *w);
void TrCardBmp_Exit(TrainerCardWork *w);
void TrainerCard_LoadMessages(TrainerCardWork *w);
void TrainerCard_FreeMessages(TrainerCardWork *w);
void TrCardBmp_DrawFront(TrainerCardWork *w, BmpWin **windows, const TrainerCardData *card);
void TrCardBmp_DrawUnionView(TrainerCardWork *w, u32 id, BOOL flush);
void TrCardBmp_DrawPersonality(TrainerCardWork *w, u32 index, BOOL flush);
void TrCardBmp_Flush(TrainerCardWork *w, BmpWin **windows);
void TrCardBmp_InitRows(TrainerCardWork *w, const TrainerCardData *card, const TrainerCardData *record);
void TrCardBmp_DrawBack(TrainerCardWork *w);
void TrCardBmp_DrawList(TrainerCardWork *w, s32 offset, BOOL flush, u32 colourSet);
void TrCardBmp_DrawRow(TrainerCardWork *w, BmpWin *window, u32 row, s32 y, u32 colourSet);
void TrCardObj_Init(TrCardObjWork *obj, const void *vramBanks);
void TrCardObj_AddActors(TrCardObjWork *obj);
void TrCardObj_Exit(TrCardObjWork *obj);
void TrCardObj_SetAnime(TrCardObjWork *obj, u32 index, u32 sequence, BOOL shown);
void TrCardObj_SetAnimePalette(TrCardObjWork *obj, u32 index, u32 sequence, BOOL shown, u32 palette);
// The index names one of the TRCARD_ACTORS actors, so it must stay below 14.
void TrCardObj_SetVisible(TrCardObjWork *obj, u32 index, BOOL shown);

// Folds eight canvas bytes into each packed byte. Neither pointer carries a length, so the caller
// must supply 12288 bytes to read and 1536 to write.
void TrSign_Pack(const u8 *canvas, u8 *packed);
// The packed form only knows drawn from blank, so any other difference between canvas values does
// not survive a pack and unpack.
void TrSign_Unpack(const u8 *packed, u8 *canvas);
// Joins two pen samples by stamping the brush along the way, since a fast pen moves several pixels
// between samples and single dots would leave gaps.
u32 TrSign_Line(u8 *canvas, s32 x0, s32 y0, s32 x1, s32 y1, const u8 *stamp, BOOL zoomed, s32 half);
void TrSign_Show(TrainerCardWork *w);
void TrSign_Blink(TrainerCardWork *w);
void TrSign_Switch(TrainerCardWork *w);
void TrSign_PenRelease(TrainerCardWork *w);
void TrSign_ReadPen(TrainerCardWork *w);
void TrSign_Draw(TrainerCardWork *w);
const u8 *TrSign_Brush(u32 zoomed, u32 brush);

extern PROC_FUNCTIONS TRCARD_SCREEN_PROC_FUNCTIONS;

} // namespace QZ_NS
