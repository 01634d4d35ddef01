// The lower screen's command driver: it owns the touch screen while the
// player chooses, fills each page's record from the battle's data, hands it
// to the lower-screen input and turns the button the input reports into the
// caller's action word.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"
#include "m2/btlv_input.h"

namespace QZ_NS {

struct BtlvScd;
struct BtlvCore;
struct BtlMainWork;
struct VoskCon;
struct BattleClient;
struct BattleParty;
struct BattleVren;
struct QJL_TCBExMgr;
struct QJL_StrBuf;
struct PrintQueue;

// One selection on the driver's stack; both steps get the step counter and
// the driver and return nonzero when finished.
using ScdStep = BOOL (*)(s32 *step, BtlvScd *scd);
struct ScdProc {
  ScdStep init;
  ScdStep main;
  BtlvScd *owner;
  s32 step;
};

enum : u32 {
  BTLV_SCD_PROCS = 4,
  BTLV_SCD_TARGET_KINDS = 15,
  BTLV_SCD_TARGET_POSITIONS = 6,
  BTLV_SCD_KIND_DISTANT = 14,  // kind 0 in a triple battle for a move that reaches far
};

// Command codes of the command page.
enum : u32 { BTLV_SCD_NONE = 0, BTLV_SCD_FIGHT = 1, BTLV_SCD_BAG = 2, BTLV_SCD_PARTY = 3, BTLV_SCD_RUN = 4 };

struct BtlvScdTargetList {
  u8 selectable;
  u8 groups;
  u8 groupMode;  // 1 creatures, 2 a side or the field
  u8 positions[BTLV_SCD_TARGET_POSITIONS];
};

struct BtlvScd {
  QJL_Font *font;
  QJL_StrBuf *text;
  BattleClient *client;
  PrintQueue *printQueue;
  ScdProc procs[BTLV_SCD_PROCS];
  u32 procCount;
  ScdStep resumeMain;
  BattleVren *creature;
  u32 *action;
  BattleParty *rotation;  // the rotation page's three creatures
  BtlvScdTargetList targets;
  u8 targetChosen;
  u8 targetKind;
  u8 backFlag;
  u8 keyCursorFlag;
  u8 commFlag;
  u8 shooterEnergy;
  u8 forceQuit;  // bit 7 requested, bits 0-6 the step
  u8 yesNoStep;
  u8 audienceSize;
  u32 audienceMask;
  u32 yesNoResult;
  u32 skipDisabled;
  u32 commandResult;
  BtlvCore *core;
  BtlMainWork *main;
  VoskCon *container;
  BattleParty *ownParty;
  HeapID heap;
  BtlvInput *input;
  QJL_TCBExMgr *tasks;
  void *inputTask;
};

BtlvScd *BtlvScd_Create(BtlvCore *core, BtlMainWork *work, VoskCon *container, QJL_TCBExMgr *tasks, QJL_Font *font,
                        BattleClient *client, BOOL comm, HeapID heap);
void BtlvScd_Delete(BtlvScd *scd);
void BtlvScd_CreateInput(BtlvScd *scd);
u32 BtlvScd_GetCommandResult(BtlvScd *scd);
BOOL BtlvScd_IsDone(BtlvScd *scd);
BOOL BtlvScd_IsTargetSelectDone(BtlvScd *scd);
BOOL BtlvScd_IsTargetChosen(BtlvScd *scd);
void BtlvScd_BuildTargetList(BtlvScd *scd, BattleVren *user, u16 move);
BOOL IsEncoreExcludedMove(u32 move);

// The pages' buttons and key stops, as the pages are polled with them.
extern BtlvInputButtonSet sCommandButtons;
extern BtlvInputKeyRow sCommandStops[4];
extern u8 sCommandResults[16];
extern BtlvInputButtonSet sMoveButtons;
extern BtlvInputKeyRow sMoveStops[5];
extern BtlvInputButtonSet sMoveButtonsShift;
extern BtlvInputKeyRow sMoveStopsShift[6];
extern BtlvInputButtonSet *sTargetButtonSetsDouble[2][BTLV_SCD_TARGET_KINDS];
extern BtlvInputKeyRow *BTLV_SCD_TARGET_STOPS_DOUBLE[2][BTLV_SCD_TARGET_KINDS];
extern BtlvInputButtonSet *sTargetButtonSetsTriple[3][BTLV_SCD_TARGET_KINDS];
extern BtlvInputKeyRow *BTLV_SCD_TARGET_STOPS_TRIPLE[3][BTLV_SCD_TARGET_KINDS];
extern u8 BTLV_SCD_TARGET_STOP_COUNTS_DOUBLE[2][BTLV_SCD_TARGET_KINDS];
extern u8 BTLV_SCD_TARGET_STOP_COUNTS_TRIPLE[3][BTLV_SCD_TARGET_KINDS];
extern u8 sTargetButtonViewPos[BTLV_SCD_TARGET_POSITIONS];
extern BtlvInputButtonSet sYesNoButtons;
extern BtlvInputKeyRow sYesNoStops[2];
extern BtlvInputButtonSet sRecorderButtons;
extern BtlvInputKeyRow sRecorderStops[3];

// The effect system's gauges: a shake at a view position, 8 stops them all.
void BtlvEffect_GaugeAction(u32 position);

}  // namespace QZ_NS
