// The monolith: the shell that runs an upper and a lower screen process at
// once, owns what both share and switches screens when the lower one asks.
#pragma once
#include <cstddef>

#include "base/qz_types.h"
#include "m2/heap.h"
#include "m2/proc.h"

namespace QZ_NS {

struct GameSystem;
struct ActorPalSlots;
struct PaletteFade;
struct PrintQueue;
struct QJL_Font;
struct QJL_WordSet;
struct QJL_MsgData;
struct ClActUnit;
struct ClActRenderer;
struct BmpOam;
struct QJL_ArcTool;
struct PassPowerData;
struct QJL_TCB;
struct QJL_TCBExMgr;
struct QJL_ProcMgr;

enum : u32 {
  MONOLITH_HEAP = 97,
  MONOLITH_HEAP_SIZE = 1048576,
  MONOLITH_ARC = 38,
  MONOLITH_SCREEN_TOP = 0,
  MONOLITH_SCREEN_POWERS = 1,
  MONOLITH_SCREEN_RECORDS = 2,
  MONOLITH_SCREEN_MISSIONS = 3,
  MONOLITH_SCREEN_END = 4,
  MONOLITH_SCREENS = 4,
  MONOLITH_SHARED_ENTRIES = 16,
  MONOLITH_FADE_BUFFERS = 4,
  MONOLITH_FADE_BUFFER_SIZE = 448,
  MONOLITH_NO_POWER = 48,
  MONOLITH_NO_MISSION = 255,
  MONOLITH_NO_RESOURCE = 0xFFFFFFFF,  // an actor resource that did not load
  MONOLITH_TUTORIAL_WORK = 16461,
  MONOLITH_TUTORIAL_EQUIP = 4,
  MONOLITH_TUTORIAL_EQUIPPED = 5,
};

// Entries of MonolithShared.
enum : u32 {
  MONOLITH_SH_POWER = 1,
  MONOLITH_SH_POWER_FLAG = 2,
  MONOLITH_SH_POWERS_CHANGED = 3,
  MONOLITH_SH_MISSION = 4,
  MONOLITH_SH_MISSION_LEVEL = 5,
  MONOLITH_SH_TOP_CURSOR = 6,
  MONOLITH_SH_SLOT0 = 8,
};

struct MonolithParam {
  GameSystem *gameSystem;
  u8 middle[40];
  u8 specialFlags[2];
  u8 on;
  u8 off;
  u8 last[2];
};
static_assert(offsetof(MonolithParam, specialFlags) == 48 && sizeof(MonolithParam) <= 56, "the monolith parameter");

struct MonolithShared {
  u8 entry[MONOLITH_SHARED_ENTRIES];
};

struct MonolithPanel {
  u16 level;  // 1/256 steps of the blend coefficient
  u8 mode;    // 0 off, 1 pulse, 2 flash
  u8 direction;
  u8 wait;
  u8 flashCount;
  u8 unused[2];
};
static_assert(sizeof(MonolithPanel) == 8, "a panel record");

struct MonolithWork;

struct MonolithCommon {
  MonolithParam *param;
  MonolithWork *work;
  MonolithShared *shared;
  MonolithPanel panels[MONOLITH_FADE_BUFFERS];
  u8 nextScreen;
  u8 endUpper;
};

// One screen's actor resources: object palettes, characters, cells with
// their animations and the font's object palette.
struct MonolithActorRes {
  u32 pltt, chars, cells, fontPltt;
};

struct MonolithWork {
  PaletteFade *fade;
  ActorPalSlots *plttSlots;  // 16 object palette slots on each screen
  PrintQueue *printQueue;
  QJL_Font *font;
  QJL_WordSet *words;
  ClActUnit *unit;
  ClActRenderer *renderer;
  QJL_TCBExMgr *tasks;
  QJL_MsgData *powerNames;   // bank 263
  QJL_MsgData *powerTexts;   // bank 264
  QJL_MsgData *texts;        // bank 89
  QJL_MsgData *unusedTexts;  // bank 87
  BmpOam *bmpOam;
  QJL_ArcTool *arc;
  PassPowerData *powers;
  u8 printsys[8];  // AppPrintsysCommon
  MonolithActorRes res[2];  // 0 upper, 1 lower
  MonolithShared shared;
  MonolithCommon common;
  QJL_TCB *vblank;
  QJL_ProcMgr *upper;
  QJL_ProcMgr *lower;
  u8 screen;
  u8 upperQueued;
  u8 lowerQueued;
  u8 state;
  u32 barChar;
};

// A screen: its upper and its lower process.
struct MonolithScreen {
  const PROC_FUNCTIONS *upper;
  const PROC_FUNCTIONS *lower;
};
extern MonolithScreen sMonolithScreens[MONOLITH_SCREENS];

extern PROC_FUNCTIONS MONOLITH_PROC_FUNCTIONS;
extern PROC_FUNCTIONS MONOLITH_STATUS_PROC_FUNCTIONS;
extern PROC_FUNCTIONS MONOLITH_TOP_PROC_FUNCTIONS;
extern PROC_FUNCTIONS MONOLITH_RECORD_PROC_FUNCTIONS;
extern PROC_FUNCTIONS MONOLITH_POWER_INFO_PROC_FUNCTIONS;
extern PROC_FUNCTIONS MONOLITH_POWER_SELECT_PROC_FUNCTIONS;
extern PROC_FUNCTIONS MONOLITH_MISSION_INFO_PROC_FUNCTIONS;
extern PROC_FUNCTIONS MONOLITH_MISSION_SELECT_PROC_FUNCTIONS;

int Monolith_Init(QJL_Proc *proc, int *seq, void *param, void *work);
int Monolith_Main(QJL_Proc *proc, int *seq, void *param, void *work);
int Monolith_Exit(QJL_Proc *proc, int *seq, void *param, void *work);
void Monolith_VBlank(QJL_TCB *task, void *work);
// The tutorial step of the end: work 16461 moves from 4 to 5 once a pass
// power is equipped.
void Monolith_AdvanceTutorial(GameSystem *sys);

} // namespace QZ_NS
