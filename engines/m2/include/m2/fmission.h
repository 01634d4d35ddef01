// The festival mission application: its result and rewards, the log reader
// of its ticker, its screens and the process itself.
#pragma once
#include <cstddef>

#include "base/qz_types.h"
#include "m2/bmp_menu_list.h"
#include "m2/heap.h"
#include "m2/key_cursor.h"
#include "m2/link_festival.h"
#include "m2/proc.h"
#include "m2/strbuf.h"

namespace QZ_NS {

// Keeps the state of a festival mission screen and declares the functions that run it in one of
// two modes, mission or result. The update functions and the draw functions meet in one
// FMissionAppWork, which holds the state number, the flag bits, the actors, the windows and the
// message text. Log entries pass from the festival's log through an FMissionLogFApp into the
// work's own lines. A FestMissionResult is written when the mission ends and is read-only input to
// the medal step, so the ending has to come first.
struct FestRecords;
struct ClActor;
struct FestMissionText;
struct FestivalAppParam;
struct GameData;
struct GameSystem;
struct MedalBox;
struct QJL_ArcTool;
struct QJL_Font;
struct QJL_MsgData;
struct QJL_StrBuf;
struct QJL_WordSet;
struct BmpWin;
struct ClActUnit;
struct KeyCursor;
struct PrintQueue;
struct PrintStream;
struct QJL_G3DCamera;
struct QJL_TCB;
struct QJL_TCBExMgr;

enum : u32 {
  FMISSION_LOG_SHOWN = 3,
  FMISSION_BONUS_ROWS = 5,
  FMISSION_BONUS_MAX = 99,
  FMISSION_LEVEL_POINTS_MAX = 1000,
  FMISSION_LEVEL_GAIN_MAX = 10,
  FEST_STATE_RESULT_TAKEN = 4,
};

// Separate bits, so both can be set at once: 1 | 2 gives 3. Test them with a mask, not with
// equality.
enum : u8 {
  FMISSION_RESULT_NEW_RECORD = 1,
  FMISSION_RESULT_NEW_BEST = 2,
};

// The four single bytes come first so that the u32 falls on offset 4 without padding; the six u16
// fields then run from offset 8 to the end at 20.
struct FestMissionResult {
  u8 success;
  u8 hostEdition;
  u8 levelsGained;
  u8 records;
  u32 total;
  u16 secondsLeft;
  u16 rewardItem;
  u16 rewardCount;
  u16 bonusCount;
  u16 extraItem;
  u16 extraCount;
};
// Stops the build if a field is added, widened or moved so that the size or the last field's
// offset changes.
static_assert(sizeof(FestMissionResult) == 20 && offsetof(FestMissionResult, extraCount) == 18, "the result");

struct FMissionBonusRate {
  s32 threshold;
  // The low 12 bits are the fraction, so 4096 stands for 1.0 and 6144 for 1.5. A product with a
  // whole number has to be shifted right by 12 to get back to whole units.
  s32 rate;  // 20.12
};

struct FMissionLogShown {
  QJL_StrBuf *name;
  u16 score;
  u16 id;
};

struct FMissionLogFApp {
  // Has to stay within FMISSION_LOG_SHOWN, since the array below has room for just that many
  // entries.
  u32 count;
  FMissionLogShown entries[FMISSION_LOG_SHOWN];
};

FMissionLogFApp *FMissionLogFApp_Create(HeapID heap);
void FMissionLogFApp_Free(FMissionLogFApp *reader);
// The log is const and the reader is not: what was taken from the log is kept in the reader, so
// the same reader has to be passed from call to call.
BOOL FMissionLogFApp_Read(const FestMissionLog *log, FMissionLogFApp *reader);
void FMissionLogFApp_EndMission(LinkFestival *work, FestMissionResult *result);
void FMissionLogFApp_GiveMedals(LinkFestival *work, const FestMissionResult *result, MedalBox *box,
                                FestRecords *records);

// ---------------------------------------------------------------- the application

enum : u32 {
  FMISSION_APP_HEAP = 167,
  // 0x30000 is 196608 bytes, or 192 KB.
  FMISSION_APP_HEAP_SIZE = 0x30000,
  FMISSION_APP_OVERLAY = 139,
  FMISSION_MODE_MISSION = 0,
  FMISSION_MODE_RESULT = 1,
  FMISSION_POSITIONS = 28,
  FMISSION_UNIT_KINDS = 8,
  FMISSION_LABELS = 32,
  FMISSION_RANKING_WINDOWS = 16,
  FMISSION_TIMELINE = 8,
  FMISSION_JINGLES = 3,
  FMISSION_MESSAGE_ROWS = 9,
  FMISSION_MODE_ACTORS = 20,
  FMISSION_RETURN_ACTORS = 2,
  FMISSION_BADGE_ACTORS = 1,
  FMISSION_LEVEL_SEQUENCES = 8,
  FMISSION_GROUP_MODE = 0,
  FMISSION_GROUP_RETURN = 1,
  // The three group numbers choose among modeActors, returnActors and badgeActors, and an index
  // counts within its own group. The badge group has one actor, so only index 0 is valid there.
  FMISSION_GROUP_BADGE = 2,
  FMISSION_WINDOWS = 30,
  FMISSION_SPRITE_SLOTS = 9,
  // An index into the work's windows, so it has to stay below FMISSION_WINDOWS.
  FMISSION_MESSAGE_WINDOW = 21,
  FMISSION_STATE_START = 0,
  FMISSION_STATE_RUN = 100,
  FMISSION_STATE_JINGLE = 105,
  FMISSION_STATE_KEY = 110,
  FMISSION_STATE_BUSY = 200,
  FMISSION_STATE_EXIT = 10000,
};

enum : u32 {
  FMISSION_FLAG_REDRAW = 0x1,
  FMISSION_FLAG_FIXED_DRAWN = 0x2,
  FMISSION_FLAG_SOLO = 0x4,
  FMISSION_FLAG_SUCCESS = 0x8,
  FMISSION_FLAG_BONUS = 0x10,
  FMISSION_FLAG_EXTRA = 0x20,
  FMISSION_FLAG_AT_TARGET = 0x40,
  FMISSION_FLAG_REWARD_FITS = 0x80,
  FMISSION_FLAG_TICKER_STOPPED = 0x100,
  FMISSION_FLAG_TIMELINE_DONE = 0x200,
  FMISSION_FLAG_LEVELS = 0x400,
  FMISSION_FLAG_EXTRA_FITS = 0x800,
  FMISSION_FLAG_NEW_RECORD = 0x1000,
  FMISSION_FLAG_NEW_BEST = 0x4000,
  // The first of five neighbouring step bits: step n is this value shifted left by n, so step 4 is
  // 0x100000.
  FMISSION_FLAG_STEP0 = 0x10000,
  // Covers bits 16 to 20, all the steps in one mask. A sixth step would land on 0x200000, which is
  // already the jingle flag.
  FMISSION_FLAG_STEPS = 0x1F0000,
  FMISSION_FLAG_JINGLE = 0x200000,
  FMISSION_FLAG_CURSOR = 0x400000,
  FMISSION_FLAG_MSG_FIRST = 0x1000000,
  FMISSION_FLAG_MSG_REWARD = 0x2000000,
  FMISSION_FLAG_MSG_EXTRA_NOTE = 0x4000000,
  FMISSION_FLAG_MSG_EXTRA = 0x8000000,
  FMISSION_FLAG_MSG_LEVEL = 0x10000000,
  FMISSION_FLAG_CLOSE = 0x20000000,
};

// Has the same fields as FMissionLogShown but is a different type, so one can't be assigned to the
// other whole. Assigning one line to another copies the name pointer and not the text, which
// leaves both lines on one buffer.
struct FMissionLogLine {
  QJL_StrBuf *name;
  u16 score;
  u16 id;
};

// The graphics set: the layers live in the BG system.
struct FMissionAppGra {
  u32 layout;
  ClActUnit *unit;
  QJL_G3DCamera *camera;
  QJL_TCB *vblank;
  HeapID heap;
};

struct FMissionAppWork {
  HeapID heap;
  FestivalAppParam *param;
  QJL_Font *font;
  QJL_MsgData *msg;
  QJL_WordSet *words;
  FestMissionText *texts;
  QJL_ArcTool *missionArchive;
  u8 *definitions;
  u8 ranking[6];
  // Held by value, so this copy lasts as long as the work does.
  FestMissionResult result;
  LinkFestivalBest best;
  FMissionLogFApp *reader;
  FMissionLogLine log[FMISSION_LOG_SHOWN];
  u32 logCount;
  FMissionLogLine lastPrinted;
  u32 state;
  u32 mode;
  // Holds the FMISSION_FLAG bits together; set and clear single bits with masks so that the others
  // survive.
  u32 flags;
  u32 tickerPos;
  u32 timelineFrame;
  u32 timelineStep;
  // Signed and 32 bits wide, so these can also hold a value such as -1 that no u16 count can
  // equal.
  s32 lastSeconds, lastMembers, lastTotal, lastOwn;
  s16 positions[FMISSION_POSITIONS];
  s32 layer5Offset;
  u32 pushedMusic;
  ClActor *modeActors[FMISSION_MODE_ACTORS];
  ClActor *returnActors[FMISSION_RETURN_ACTORS];
  ClActor *badgeActors[FMISSION_BADGE_ACTORS];
  FMissionAppGra *gra;
  QJL_TCBExMgr *tasks;
  PrintQueue *queue;
  PrintWindow windows[FMISSION_WINDOWS];  // a pending one is flushed once printed
  PrintStream *stream;
  QJL_StrBuf *streamText;
  KeyCursor *keyCursor;
  AppPrintsysCommon keyWait;
  // Because -1 marks an empty slot, clearing the work to zero doesn't empty these: 0 would read as
  // a resource.
  s32 spriteRes[FMISSION_SPRITE_SLOTS];  // -1: none
};

extern PROC_FUNCTIONS FMISSION_APP_PROC_FUNCTIONS;
int FMissionApp_Init(QJL_Proc *proc, int *seq, void *param, void *work);
int FMissionApp_Main(QJL_Proc *proc, int *seq, void *param, void *work);
int FMissionApp_Exit(QJL_Proc *proc, int *seq, void *param, void *work);
void FMissionApp_InitWork(FMissionAppWork *w);
void FMissionApp_InitResult(FMissionAppWork *w);
void FMissionApp_UpdateMission(FMissionAppWork *w);
void FMissionApp_UpdateResult(FMissionAppWork *w);
void FMissionApp_CheckMission(FMissionAppWork *w);
// Takes the reader's entry type, while the work stores FMissionLogLine, so the fields have to be
// carried over one by one.
void FMissionApp_AddLogEntry(FMissionAppWork *w, const FMissionLogShown *entry);
void FMissionApp_UpdateLog(FMissionAppWork *w);
void FMissionApp_ScrollLog(FMissionAppWork *w);
BOOL FMissionApp_PrintLog(FMissionAppWork *w, u32 window);
void FMissionApp_UpdateTimeline(FMissionAppWork *w);
void FMissionApp_NextMessage(FMissionAppWork *w);
void FMissionApp_PrintText(FMissionAppWork *w, u32 kind, u32 window, u32 x, u32 y, u32 alignment);

// The screens of the application.
s32 FMissionAppDraw_GetPos(const FMissionAppWork *w, u32 index);
u32 FMissionAppDraw_GetItemRoom(FMissionAppWork *w, u32 item);
void FMissionAppDraw_ShowMessage(FMissionAppWork *w, u32 window, u32 row, BOOL streamed);
// Writes into the caller's buffer, which must exist before the call.
void FMissionAppDraw_BuildMessage(FMissionAppWork *w, u32 row, QJL_StrBuf *out);
void FMissionAppDraw_Init(FMissionAppWork *w, u32 mode);
void FMissionAppDraw_Free(FMissionAppWork *w);
void FMissionAppDraw_Print(FMissionAppWork *w, u32 window, u32 x, u32 y, const QJL_StrBuf *text, u32 alignment,
                           u32 colour);
void FMissionAppDraw_ClearWindow(FMissionAppWork *w, u32 window);
void FMissionAppDraw_SetActorAnim(FMissionAppWork *w, u32 group, u32 index, u32 sequence);
void FMissionAppDraw_SetActorVisible(FMissionAppWork *w, u32 group, u32 index, BOOL on);
BOOL FMissionAppDraw_IsActorAnimActive(FMissionAppWork *w, u32 group, u32 index);
void FMissionAppDraw_SetActorPalette(FMissionAppWork *w, u32 group, u32 index, u32 palette);
void FMissionAppDraw_SetNumber(FMissionAppWork *w, u32 group, u32 first, u32 value, u32 digits, BOOL zeros, s32 x,
                               s32 y);
// Minutes and seconds come in separately, so a total has to be split first: 125 seconds is 2 and
// 5.
void FMissionAppDraw_SetTime(FMissionAppWork *w, u32 group, u32 first, u32 minutes, u32 seconds);
void FMissionAppDraw_SetLevelIcon(FMissionAppWork *w, u32 actor);
// Takes no work, so the caller has to judge from its own mode and state what a touch means.
u32 FMissionAppDraw_CheckTouch(void);
BOOL FMissionAppDraw_UpdateMessage(FMissionAppWork *w);
void FMissionAppDraw_SetKeyCursor(FMissionAppWork *w, BOOL on);
void FMissionApp_UpdatePrint(FMissionAppWork *w);
void FMissionAppGra_Update(FMissionAppWork *w);
FMissionAppGra *FMissionAppGra_Create(u32 layout, HeapID heap);
void FMissionAppGra_Free(FMissionAppGra *gra);
ClActUnit *FMissionAppGra_GetClActUnit(FMissionAppGra *gra);
// Opens a 3D pass on this graphics set; pair it with FMissionAppGra_End3D.
void FMissionAppGra_Begin3D(FMissionAppGra *gra);
void FMissionAppGra_End3D(FMissionAppGra *gra);
void FMissionAppDraw_LoadBG(FMissionAppWork *w, u32 mode);
void FMissionAppDraw_InitWindows(FMissionAppWork *w, u32 mode);
void FMissionAppDraw_LoadTouchBar(FMissionAppWork *w);
void FMissionAppDraw_InitObj(FMissionAppWork *w, u32 mode);
void FMissionAppDraw_StartMessage(FMissionAppWork *w, u32 window, u32 row);

} // namespace QZ_NS
