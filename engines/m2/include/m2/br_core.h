// The battle recorder's core: it owns the shared services and runs the
// stack of the recorder's thirteen screens; the records each screen starts
// with, filled from the screen before it.
#pragma once
#include "base/qz_types.h"
#include "m2/br_main.h"
#include "m2/br_proc_sys.h"
#include "m2/br_sidebar.h"
#include "m2/proc.h"

namespace QZ_NS {

// Ties the recorder's screens together by giving them start records built from one set of shared
// services. BrCoreWork holds a pointer to each service; a screen's before function gets the new
// screen's work, the core work and the previous screen's work and id, and fills the record from
// them. Results travel back the same way: fields such as deleted, saved and result sit in the
// record, where an after function or the next before function can read them. What must outlive a
// replay is kept in BrData, reached through BrCoreWork.param.
struct BrFade;
struct BrGraphic;
struct BrNet;
struct BrRes;
struct BrSidebar;
struct ClActUnit;
struct GameData;

enum : u32 {
  BR_CORE_HEAP = 90,
  // 576 KiB, eight times the main process's own heap of 0x12000 (72 KiB).
  BR_CORE_HEAP_SIZE = 0x90000,
  BR_CORE_FIELD_OVERLAY = 201,
  // The screen ids run from 0 to 12 without a gap, so this is the last id plus one and must grow
  // with any new screen.
  BR_SCREENS = 13,
  BR_SCREEN_START = 0,
  BR_SCREEN_MENU = 1,
  BR_SCREEN_RECORD = 2,
  BR_SCREEN_BTLSUBWAY = 3,
  BR_SCREEN_RNDMATCH = 4,
  BR_SCREEN_BVRANK = 5,
  BR_SCREEN_BVSEARCH = 6,
  BR_SCREEN_CODEIN = 7,
  BR_SCREEN_BVSEND = 8,
  BR_SCREEN_BVDELETE = 9,
  BR_SCREEN_BVSAVE = 10,
  BR_SCREEN_MUSICAL_LOOK = 11,
  BR_SCREEN_MUSICAL_SEND = 12,
  BR_START_OPEN = 0,
  BR_START_CLOSE = 1,
  BR_START_RETURN = 2,
  BR_ONLINE_MUSIC = 1156,
  BR_ACTIVITY_VIDEO = 19,
};

struct BrCoreWork {
  BrGraphic *graphic;
  BrRes *res;
  BrProcSys *procSys;
  BrFade *fade;
  BrSidebar *sidebar;
  BrNet *net;
  BrCoreParam *param;
};

struct BrStartParam {
  u32 startKind;
  ClActUnit *clunit;
  BrFade *fade;
  BrRes *res;
  BrProcSys *procSys;
  BrSidebar *sidebar;
};

struct BrMenuParam {
  u32 menuId;
  u32 nextProc;
  u32 nextValue;
  u32 fadeKind;
  BrFade *fade;
  ClActUnit *clunit;
  BrRes *res;
  BrProcSys *procSys;
  BrRecordInfo *recInfo;
  BrBtnRecovery *btnRecovery;
  u32 *result;
};

struct BrBtlSubwayParam {
  BrFade *fade;
  ClActUnit *clunit;
  BrRes *res;
  BrProcSys *procSys;
  void *scoreData;
  GameData *gameData;
};

// The shared pointers do not stand in the same order in each record (here clunit precedes fade),
// so fill them by name and never cast one record to another.
struct BrRndMatchParam {
  ClActUnit *clunit;
  BrFade *fade;
  BrRes *res;
  BrProcSys *procSys;
  GameData *gameData;
  void *rndMatch;
};

struct BrBvRankParam {
  u32 listKind;
  u32 resumed;
  BrFade *fade;
  ClActUnit *clunit;
  BrRes *res;
  BrProcSys *procSys;
  BrNet *net;
  BrData *data;
  // Held by value. A zero-filled condition still asks for mode 0; leaving the mode out takes 19.
  BrBvSearchCond search;
  // Points at storage outside the record, shaped like BrData.rankPos, so a position written
  // through it outlasts this screen.
  u16 *listPos;  // {scroll, cursor}
};

struct BrBvSearchParam {
  BrFade *fade;
  ClActUnit *clunit;
  BrRes *res;
  BrProcSys *procSys;
  GameData *gameData;
  BrBvSearchCond cond;
};

struct BrCodeInProcParam {
  BrFade *fade;
  ClActUnit *clunit;
  BrRes *res;
  BrProcSys *procSys;
  u64 videoNumber;
};

struct BrBvSendParam {
  BrFade *fade;
  ClActUnit *clunit;
  BrRes *res;
  BrProcSys *procSys;
  BrNet *net;
  GameData *gameData;
};

struct BrBvDeleteParam {
  s32 slot;
  BrFade *fade;
  ClActUnit *clunit;
  BrRes *res;
  BrProcSys *procSys;
  GameData *gameData;
  BrRecordInfo *recInfo;
  s32 deleted;
};

struct BrBvSaveParam {
  BrFade *fade;
  ClActUnit *clunit;
  BrRes *res;
  BrNet *net;
  BrProcSys *procSys;
  GameData *gameData;
  BrRecordInfo *recInfo;
  u64 videoNumber;
  s32 secure;
  s32 saved;
  s32 savedSlot;
};

// Carries the BrGraphic instead of a bare ClActUnit; the sprite unit is reached through it.
struct BrMusicalLookParam {
  BrFade *fade;
  BrSidebar *sidebar;
  BrGraphic *graphic;
  BrRes *res;
  BrProcSys *procSys;
  BrNet *net;
  GameData *gameData;
};

struct BrMusicalSendParam {
  BrFade *fade;
  BrSidebar *sidebar;
  BrGraphic *graphic;
  BrRes *res;
  BrProcSys *procSys;
  BrNet *net;
  GameData *gameData;
  s32 result;  // 1: chose send
};

// Listed in the order of the BR_SCREEN ids, 0 to 12.
extern PROC_FUNCTIONS BR_START_PROC_FUNCTIONS;
extern PROC_FUNCTIONS BR_MENU_PROC_FUNCTIONS;
extern PROC_FUNCTIONS BR_RECORD_PROC_FUNCTIONS;
extern PROC_FUNCTIONS BR_BTLSUBWAY_PROC_FUNCTIONS;
extern PROC_FUNCTIONS BR_RNDMATCH_PROC_FUNCTIONS;
extern PROC_FUNCTIONS BR_BVRANK_PROC_FUNCTIONS;
extern PROC_FUNCTIONS BR_BVSEARCH_PROC_FUNCTIONS;
extern PROC_FUNCTIONS BR_CODEIN_PROC_FUNCTIONS;
extern PROC_FUNCTIONS BR_BVSEND_PROC_FUNCTIONS;
extern PROC_FUNCTIONS BR_BVDELETE_PROC_FUNCTIONS;
extern PROC_FUNCTIONS BR_BVSAVE_PROC_FUNCTIONS;
extern PROC_FUNCTIONS BR_MUSICAL_LOOK_PROC_FUNCTIONS;
extern PROC_FUNCTIONS BR_MUSICAL_SEND_PROC_FUNCTIONS;

// The menu the top menu opens on, and its fade kind, after the screen
// prevId (or BR_PROC_ID_RESUMED after a replay).
void BrCore_MenuBefore(void *work, void *coreWork, void *prevWork, u32 prevId);

}  // namespace QZ_NS
