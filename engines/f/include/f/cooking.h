// Treat cooking: the stirring rules the authority runs each frame (strokes,
// the pot's speed and turns, spills and burns, the stir order, stirring
// together, the phases), the treat and the results made from the berries
// and the game, and the link messages that keep one to four machines on
// one game, through the communication layer or a local loopback.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct CommCmdTable;
struct Skaskand;
struct SysTask;
struct TrainerInfo;

enum : u32 {
  COOKING_PLAYERS = 4,
  COOKING_PHASES = 3,
  COOKING_PHASE_FRAMES = 600,
  COOKING_PHASE_TURNS = 16,
  COOKING_SPEED_MAX = 3640,
  COOKING_SPEED_SLOW = 910,
  COOKING_CMD_FIRST = 22,
  COOKING_CMDS = 11,
  COOKING_LOOPBACK_SLOTS = 8,
  COOKING_LOOPBACK_DATA = 40,
  COOKING_NO_PLAYER = 4,
  COOKING_FIRST_BERRY = 149,
  COOKING_LAST_BERRY = 212,
};

enum : u32 {
  COOKING_CMD_TO_BERRIES = 22,
  COOKING_CMD_FINISH = 23,
  COOKING_CMD_START = 24,
  COOKING_CMD_BERRY = 25,
  COOKING_CMD_STATE = 26,
  COOKING_CMD_RESULTS = 27,
  COOKING_CMD_TREAT = 28,
  COOKING_CMD_DECISION = 29,
  COOKING_CMD_ANSWER = 30,
  COOKING_CMD_STATE_BLOCK = 31,
  COOKING_CMD_STROKE = 32,
};

struct StirTouch {
  u32 x, y;
  u32 prevX, prevY;
  s32 stroke;
  u32 touchedLastFrame;
};

struct CookingStroke {
  u8 x, y;
  u16 magnitude;
  u8 direction;
  u8 unused[3];
};
static_assert(sizeof(CookingStroke) == 8, "a stroke record's layout");

struct CookingStateBlock {
  u8 touchX[COOKING_PLAYERS];
  u8 touchY[COOKING_PLAYERS];
  u16 angle;
  u16 speed;
  u8 speedSign;
  u8 phase;
  u8 decided;
  u8 together;
  u8 gauge;
  u8 direction;
  u8 burn;
  u8 spill;
};
static_assert(sizeof(CookingStateBlock) == 20, "a state block's layout");

struct CookingState {
  CookingStroke stroke;
  CookingStateBlock block;
};
static_assert(sizeof(CookingState) == 28, "a state record's layout");

struct CookingStart {
  u32 berries[COOKING_PLAYERS];
  CookingStateBlock block;
};
static_assert(sizeof(CookingStart) == 36, "a start record's layout");

struct CookingResults {
  u32 spills;
  u32 burns;
  u32 togetherBonus;
  u8 kind;
  u8 level;
  u8 minutes, seconds, hundredths;
  u8 unused[3];
};
static_assert(sizeof(CookingResults) == 20, "a results record's layout");

struct StirOrder {
  u32 direction;
  s32 countdown;
  s32 bias;
  u32 decided;
};

struct CookingPot {
  u32 phase;
  u32 turns;
  u32 angle;
  s32 speed;
  u32 clean;
};

struct CookingMishaps {
  u32 burns, spills;
  u32 slowFrames, fastFrames;
  u32 burnEvent;
  u32 warned;
  u32 spillEvent;
};

struct CookingPhase {
  u32 frames;
  s32 gauge;
  u32 index;
};

struct CookingTogether {
  u32 count, run, together, event;
};

struct CookingGame {
  u32 playFrames;
  u32 treatKind, treatLevel;
  StirOrder order;
  CookingPot pot;
  CookingMishaps mishaps;
  CookingPhase phase;
  CookingTogether together;
};

struct CookingExchange {
  u32 ownBerry;
  CookingState outState;
  CookingResults outResults;
  CookingStart outStart;
  CookingResults results;
  CookingStart start;
  CookingState states[COOKING_PLAYERS];
  Skaskand *treat;
  u32 berryOf[COOKING_PLAYERS];
  u8 berryReceived[COOKING_PLAYERS];
  u8 answers[COOKING_PLAYERS];
  u8 answerReceived[COOKING_PLAYERS];
  u8 players[COOKING_PLAYERS];
  TrainerInfo *trainers[COOKING_PLAYERS];
  u8 ownNetId;
  u8 decision;
  u32 statePending;
};

struct CookingLoopbackSlot {
  u32 inUse;
  u32 command;
  u8 data[COOKING_LOOPBACK_DATA];
  u32 size;
};

struct CookingLoopback {
  CookingLoopbackSlot slots[COOKING_LOOPBACK_SLOTS];
  const CommCmdTable *table;
  u32 count;
  void *context;
  SysTask *task;
};

struct CookingLink {
  u32 mode;
  CookingLoopback *loopback;
};

// What the link's receive functions touch of the cooking screen's private
// record: the jump and forced-state requests, the credits, the players and
// the exchange record (the screens' own fields come with the screen).
struct SkaskandCooking {
  u32 heapId;
  u32 done;
  u32 pendingSync;
  u32 state, subState;
  u32 jumpRequested;
  u8 jumpTarget;
  u8 forced;
  u8 forcedTarget;
  u32 frameParity;
  u16 credits[COOKING_PLAYERS + 1];
  u16 parentCredit;
  StirTouch touch;
  CookingGame game;
  u32 playerCount;
  CookingLink *link;
  u8 linked;
  CookingExchange exchange;
};

// The stroke of the frame's touch.
void StirTouch_Init(StirTouch *touch);
void StirTouch_Update(StirTouch *touch);
void StirTouch_PackStroke(CookingStroke *stroke, const StirTouch *touch);

void CookingGame_Init(CookingGame *game);
// One frame of the rules; TRUE once the game has ended.
BOOL CookingGame_Update(CookingGame *game, const CookingExchange *exchange, u32 playerCount);
u32 CookingPot_GetAngle(const CookingPot *pot);
s32 CookingPot_GetSpeed(const CookingPot *pot);
u32 CookingPot_GetTurns(const CookingPot *pot);
void CookingPot_SetPhase(CookingPot *pot, u32 phase);
// The batter's radius in pixels at a speed: 64 up to 910, 80 at 3640.
u32 CookingPot_BatterRadius(s32 speed);
// The players in the list (1-4): what divides and indexes.
u32 CookingExchange_PlayerCount(const CookingExchange *exchange);

void CookingGame_MakeSkaskand(CookingGame *game, Skaskand *treat, const CookingExchange *exchange, u32 playerCount,
                              u32 heapId);
u32 CookingGame_TogetherBonus(u32 count, u32 playerCount);
void CookingGame_FillResults(const CookingGame *game, CookingExchange *exchange, u32 playerCount);

CookingLink *CookingLink_New(const CommCmdTable *table, u32 count, void *context, BOOL linked, u32 heapId);
BOOL CookingLink_Send(u32 command, const void *data, u32 size, CookingLink *link);
u32 CookingLink_NetId(const CookingLink *link);
void CookingLink_Free(CookingLink *link);
// The loopback's queued commands handed to their receive functions (from
// net id 0), in slot order; run after each vertical blank.
void CookingLink_Deliver(CookingLink *link);
// The command table's row of a command (22-32); null past it.
const CommCmdTable *CookingLink_Commands(void);
// The authority's state block from the game and the stored strokes.
void CookingLink_FillStateBlock(SkaskandCooking *cooking);
void CookingLink_FillStartBlock(SkaskandCooking *cooking);

// The link layer's answers the sends ask for.
BOOL CommSys_IsCmdQueued(int command);
BOOL QorvantYTC_HasDataQueued(void);

}  // namespace QZ_NS
