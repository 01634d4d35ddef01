// The staff roll after the hall of fame: the logo, the credits rolled up
// across both screens with titles and pictures behind them, and the two
// notice screens. The credits are a file of 16-byte records played by a
// small command machine.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"
#include "m2/proc.h"

struct G2dCharacterData;

namespace QZ_NS {

struct BmpWin;
struct ClActor;
struct ClActUnit;
struct PlayerInfo;
struct QJL_ArcTool;
struct QJL_Bitmap;
struct QJL_Font;
struct QJL_MsgData;
struct QJL_StrBuf;
struct QJL_TCB;

enum : u32 {
  STAFF_ROLL_HEAP = 142,
  STAFF_ROLL_HEAP_SIZE = 0x125000,
  STAFF_ROLL_ARC = 215,
  STAFF_ROLL_CREDITS_FILE = 1,
  STAFF_ROLL_RECORD_SIZE = 16,
  STAFF_ROLL_PAIRS = 64,
  STAFF_ROLL_NO_TEXT = 0xFFFF,
  STAFF_ROLL_COMMANDS = 10,
  STAFF_ROLL_LINE_COLOURS = 8,
  STAFF_ROLL_FONTS = 2,
};

// Credits commands.
enum : u8 {
  SRCMD_LINE = 0,
  SRCMD_FADE_IN = 1,
  SRCMD_FADE_OUT = 2,
  SRCMD_SCROLL_START = 3,
  SRCMD_SCROLL_STOP = 4,
  SRCMD_END = 5,
  SRCMD_YIELD = 6,
  SRCMD_LINE_AT = 7,
  SRCMD_PICTURE = 8,
  SRCMD_LAST_PICTURE = 9,
};

// States of the process and sub-states of the roll.
enum : u8 {
  SRSEQ_INIT = 0,
  SRSEQ_WAIT_WIPE = 1,
  SRSEQ_EXIT = 2,
  SRSEQ_LOGO = 3,
  SRSEQ_ROLL = 4,
  SRSEQ_NOTICES = 5,
  SRSEQ_END = 6,
  SRSUB_TAKE = 0,
  SRSUB_WAIT = 1,
  SRSUB_TITLE_IN = 2,
  SRSUB_TITLE_OUT = 3,
  SRSUB_END = 5,
};

struct StaffRollRecord {
  u32 message;
  s16 wait;  // a title's y, a picture's hold
  u8 command;
  u8 param;  // LineAt's distance, Picture's number
  u8 colour;
  u8 font;
  u8 align;  // a picture's screen: 3 upper, 4 lower
  u8 unused;
  s16 xBase;  // a picture's fade length
  s16 xOffset;
};
static_assert(sizeof(StaffRollRecord) == STAFF_ROLL_RECORD_SIZE, "a credits record");

struct StaffRollParam;

struct StaffRollPicture {
  u8 state;
  u8 screens;  // bit 0 upper, bit 1 lower
  u8 loadPart;
  u8 number;
  s32 fadeCounter, fadeLength, holdCounter;
  u32 last;
  G2dCharacterData *chars;
  void *screen;
  void *charBuffer;
  void *screenBuffer;
  u32 charBufferSize, screenBufferSize;
};

struct StaffRollPair {
  QJL_Bitmap *bitmap;
  u16 first;  // the pair's first record
};

struct StaffRollWork {
  StaffRollParam *param;
  QJL_ArcTool *arc;
  QJL_TCB *vblank;
  QJL_Font *fonts[STAFF_ROLL_FONTS];
  QJL_MsgData *msg;
  QJL_StrBuf *str;
  StaffRollPair pairs[STAFF_ROLL_PAIRS];
  u16 pairCount;
  u8 pairToDraw, pairToShow;
  BmpWin *upper, *lower;
  StaffRollRecord *records;
  u32 recordCount;  // the file's length / 16
  u8 flush;         // bit 0 upper, bit 1 lower
  u8 titleScreens;  // same bits
  u8 effectStep, fadeLevel;
  s32 logoFrames;
  u16 current;
  s16 lineWait;
  s32 scrollAcc;
  s32 scrolling;
  s32 frames;
  u8 state, subState, afterWipe;
  StaffRollPicture picture;
  ClActUnit *logoUnit;
  ClActor *logo;
  s32 logoPltt, logoChars, logoCells;
};

typedef u8 (*StaffRollSeqFunc)(StaffRollWork *work);
typedef BOOL (*StaffRollCmdFunc)(StaffRollWork *work, const StaffRollRecord *record);

extern PROC_FUNCTIONS STAFF_ROLL_PROC_FUNCTIONS;

int StaffRoll_Init(QJL_Proc *proc, int *seq, void *param, void *work);
int StaffRoll_Main(QJL_Proc *proc, int *seq, void *param, void *work);
int StaffRoll_Exit(QJL_Proc *proc, int *seq, void *param, void *work);
BOOL StaffRoll_Update(StaffRollWork *work);

// The credits file's records read from memory: the count is the length / 16.
// The pairs are noted up to the end record, or the file's end when none.
u32 StaffRoll_NoteLinePairs(const StaffRollRecord *records, u32 count, u16 *firsts, u32 max);
// One frame of the roll's record taking, from the current record; the
// record and sub-state are the work's.
void StaffRoll_TakeRecords(StaffRollWork *work);
void StaffRoll_Scroll(StaffRollWork *work);

// The pictures behind the credits.
void StaffRollPicture_Init(StaffRollPicture *picture);
void StaffRollPicture_Free(StaffRollPicture *picture);
BOOL StaffRollCmd_Picture(StaffRollWork *work, const StaffRollRecord *record);
BOOL StaffRollCmd_LastPicture(StaffRollWork *work, const StaffRollRecord *record);
void StaffRollPicture_Update(StaffRollWork *work, StaffRollPicture *picture);
u32 StaffRollPicture_GetFileID(const StaffRollPicture *picture, u32 part, u32 sex);
BOOL StaffRollPicture_Fade(StaffRollPicture *picture, BOOL out, u32 speed);

} // namespace QZ_NS
