// The spin trade: up to five consoles put one egg each on a spinning disc;
// when it stops, everyone takes the egg in front of him. The process runs the
// gathering, the party list and the game; the link work carries the commands
// between the members.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"
#include "m2/heap.h"
#include "m2/net_command.h"
#include "m2/proc.h"
#include "m2/union_app.h"
#include "m2/union_situ.h"
#include "m2/vsk.h"

// Holds the data and entry points for a game of up to five players in which the gathering, the
// game and the link share their state through one hub. SpinTradeProcWork points to the work of all
// three, and each of them points back to it, so any part can reach the others. Sends leave through
// SpinTradeComm_Send or SpinTradeComm_SendBlock, and what arrives for the game has its entry
// points in the SpinTradeMain_On functions, which take the game's work. SpinTradeGameState and
// SpinTradeResult are the layouts that cross the link, so their sizes are fixed at compile time.
// The remaining structs are local to one console and can change freely.
struct G2dPaletteData;

namespace QZ_NS {

struct BmpWin;
struct ClActor;
struct ClActUnit;
struct ConfirmDialog;
struct GameData;
struct PrintQueue;
struct PrintStream;
struct QJL_Font;
struct QJL_G3DCamera;
struct QJL_G3DMgr;
struct QJL_MsgData;
struct QJL_ProcMgr;
struct QJL_StrBuf;
struct QJL_WordSet;
struct VoskListParam;
struct VStatusParam;
struct NetSave;
struct PaletteFade;
struct QJL_ArcTool;
struct WaitIcon;

enum : u32 {
  SPIN_TRADE_MACHINES = 5,
  SPIN_TRADE_SYS_HEAP = 4,
  SPIN_TRADE_HEAP = 114,
  SPIN_TRADE_HEAP_SIZE = 0x80000,
  SPIN_TRADE_OVERLAY = 216,
  SPIN_TRADE_COMMAND_BASE = 0x2800,
  SPIN_TRADE_COMMANDS = 16,
  // Size in bytes of one member's block on the link. Five of them take 5 * 1428 = 7140 bytes, so a
  // buffer that holds one for each console has to be at least that large.
  SPIN_TRADE_BLOCK_SIZE = 1428,
  // Largest payload for a small command. SpinTradeGameState uses all 20 bytes, so adding even one
  // field to it means raising this limit too; a whole party goes by SpinTradeComm_SendBlock
  // instead.
  SPIN_TRADE_SEND_MAX = 20,
  SPIN_TRADE_GAME_STATE_SIZE = 20,
  SPIN_TRADE_RESULT_SIZE = 16,
  SPIN_TRADE_TIMING_GROUP = 40,
  // Counted in frames, not seconds: at 60 frames a second, 600 frames last ten seconds.
  SPIN_TRADE_GAME_FRAMES = 600,
  SPIN_TRADE_RECEIPT_STEPS = 28,
  SPIN_TRADE_MAIN_STEPS = 53,
  SPIN_TRADE_LIST_MODE = 21,
  SPIN_TRADE_RECORD = 90,
  SPIN_TRADE_DEGREE = 4096,
  // Angles in this unit are fixed point with 4096 steps to a degree, so a full turn is 1474560 and
  // a quarter turn 368640. That needs an s32: a u16 ends at 65535, just short of 16 degrees, so an
  // angle must be converted before it goes into a u16 field.
  SPIN_TRADE_FULL_TURN = 360 * 4096,
};

// The union room's record: its membership manager, the game's parts, and the
// music flag the game sets when it plays its own music.
typedef UnionAppParam SpinTradeParam;

struct SpinTradeComm;
struct SpinTradeMainWork;
struct SpinTradeReceiptWork;

// Outlives the gathering and the game, since both reach the link through it. The pointers form a
// ring with the parts' own work and comm pointers, and nothing in the types clears them, so a part
// that is freed must also be taken out of here before anyone follows the pointer.
struct SpinTradeProcWork {
  u32 partySlot;
  u32 memberCount;
  u32 joined;
  u32 started;
  SpinTradeParam *param;
  SpinTradeComm *comm;
  SpinTradeMainWork *game;
  SpinTradeReceiptWork *receipt;
};

struct SpinTradeSys {
  u32 seq;
  SpinTradeParam *param;
  SpinTradeProcWork *work;
  GameData *gameData;
  VoskListParam *list;
  VStatusParam *status;
  QJL_ProcMgr *procs;
};

struct SpinTradeComm {
  SpinTradeProcWork *work;
  // Four bytes larger than the biggest payload, 24 against 20. Code that fills it must still hold
  // the payload itself to SPIN_TRADE_SEND_MAX.
  u8 send[SPIN_TRADE_SEND_MAX + 4];
  u32 namesFrozen;
  u32 expected;
  u32 pendingLeave;
  u16 parentCount;
  u16 signals;
  u16 gameJoined;
  u16 blocks;
  u16 badEggs;
  u16 eggChecks;
  u8 *recv;
  u8 *parties;
  // The memory has to stay allocated and unchanged until the transfer is over, because the link
  // still reads from it after the send was started.
  u8 *outBlock;     // the own party block while the link sends it from here
  u32 blockQueued;
};

// The game state the parent sends every frame of the game.
struct SpinTradeGameState {
  s32 discAngle;
  s32 jump;
  u16 eggAngles[SPIN_TRADE_MACHINES];
  u16 gameOver;
};
// The struct is sent as raw bytes, so all consoles must agree on its layout. It comes to 4 + 4 + 5
// * 2 + 2 = 20 bytes with no padding. A sixth console would make it 22, rounded up to 24 for the
// s32 alignment, and stop the build here.
static_assert(sizeof(SpinTradeGameState) == SPIN_TRADE_GAME_STATE_SIZE, "the game state on the link");

// Angles are u16 here, while the disc angle in SpinTradeGameState is an s32, so the two can't be
// copied into each other without minding the range.
struct SpinTradeResult {
  u16 discAngle;
  u16 bonus;
  u16 eggAngles[SPIN_TRADE_MACHINES];
  u16 zero;
};
// Eight u16 values make 16 bytes without padding. The last one is there to fill the size, so a new
// field could take its place without changing the length on the link.
static_assert(sizeof(SpinTradeResult) == SPIN_TRADE_RESULT_SIZE, "the result on the link");

// Ties a place in the game to a console's net id. The two are separate numbers: position 0 may
// belong to any net id, so an array indexed by one must not be read with the other.
struct SpinTradePosition {
  u16 position;
  u16 netId;
};

// ---------------------------------------------------------------- the gathering's work

struct SpinTradeReceiptWork {
  u32 state;
  u32 started;
  SpinTradeProcWork *work;
  SpinTradeComm *comm;
  void *vblank;
  QJL_Font *font;
  QJL_WordSet *wordSet;
  QJL_MsgData *messages;
  PrintQueue *printQueue;
  PrintStream *stream;
  void *tasks;
  QJL_StrBuf *names[SPIN_TRADE_MACHINES];
  QJL_StrBuf *message;
  QJL_StrBuf *title;
  BmpWin *listWin;
  BmpWin *msgWin;
  BmpWin *titleWin;
  BmpWin *blankWin;
  ConfirmDialog *dialog;
  u32 step;
  u32 nextStep;
  const UnionAppProfile *members[SPIN_TRADE_MACHINES];
  // Last known state of the members array, kept so that the two can be compared slot by slot to
  // find who came or went. It has to be brought up to date after each comparison, or the same
  // change is found again.
  const UnionAppProfile *prevMembers[SPIN_TRADE_MACHINES];
  u8 actorState[SPIN_TRADE_MACHINES];
  // Two words of identity for each slot, with the earlier values in prevIds. They tell a person
  // apart from another who took the same slot, which a filled or empty pointer alone can't do.
  u32 ids[SPIN_TRADE_MACHINES][2];
  u32 prevIds[SPIN_TRADE_MACHINES][2];
  u32 lastMembers;
  u32 closed;
  u8 leaveRequest;
  u32 cancelSet;
  s32 rememberedCount;
  s32 limit;
  u32 frame;
  u16 wait;
  // The member figures: character set and palette by slot (palette slot =
  // net id), one cell and animation set, the looks' archive and palette.
  s32 figChars[SPIN_TRADE_MACHINES];
  s32 figPltts[SPIN_TRADE_MACHINES];
  s32 figCells;
  ClActUnit *unit;
  ClActor *figures[SPIN_TRADE_MACHINES];
  QJL_ArcTool *lookArc;
  void *lookPaletteFile;
  G2dPaletteData *lookPalette;
};

// ---------------------------------------------------------------- the game's work

struct SpinTradeDisc {
  s32 base[3];
  s32 pos[3];
  s32 scale[3];
  s32 shake[3];
  s32 offset[3];
  s32 angle;
  s32 viewAngle;
  s32 baseOffset;
  s32 speed;
  u16 rot[3];
};

// The simulated and the drawn state live side by side: rot has 32-bit values while drawRot has
// 16-bit ones, so a rotation is converted on its way to drawing. An egg also has both an owner and
// a position, and they need not be equal.
struct SpinTradeEgg {
  u32 active;
  u32 shown;
  u32 landed;
  u32 owner;
  u32 position;
  u32 nameWindow;
  s32 angle;
  s32 viewAngle;
  u16 drawRot[3];
  s32 rot[3];
  s32 scale[3];
  s32 pos[3];
  s32 offsetX;
  s32 height;
  s32 offsetZ;
  s32 jump;
};

struct SpinTradeEggFall {
  u32 active;
  u32 state;
  u32 sounded;
  s32 speed;
};

// Names the egg it moves, unlike the fall, spin, shake and hop records, which have no such field.
// A jump's slot in the jumps array therefore need not be the egg's index; read the egg field to
// find which one is in the air.
struct SpinTradeEggJump {
  u32 active;
  u32 state;
  u32 frame;
  u32 second;
  s32 velocity;
  s32 accel;
  u32 egg;
};

struct SpinTradeEggSpin {
  u32 active;
  s32 speed;
};

struct SpinTradeEggShake {
  u32 active;
  s32 amplitude;
  s32 phaseSpeed;
  s32 phase;
};

// One record for the whole disc, not one per egg, which is why it counts the eggs in the air
// instead of naming one.
struct SpinTradeDiscBump {
  u32 state;
  u32 eggsInAir;
  u32 bumping;
  u32 frame;
  s32 velocity;
};

struct SpinTradeButton {
  u16 state;
  u16 pressed;
  u32 frame;
};

struct SpinTradeBonusHop {
  u32 state;
  u32 frame;
};

struct SpinTradeMainWork {
  u32 step;
  u32 gameFrame;
  u32 timer;
  u32 bonus;
  u32 gameOver;
  VoskParty *party;
  u32 frontEgg;  // position index of the egg in front of this console
  u32 ownPosition;
  u32 players;
  u32 buttonReceived;
  u32 buttonToSend;
  u32 stateReceived;
  u32 resultReceived;
  u32 partySlots[SPIN_TRADE_MACHINES];
  // Holds the same layout that goes over the link, so it can be sent or overwritten as one piece.
  // Anything kept only here is lost when a new state replaces it.
  SpinTradeGameState state;
  SpinTradeResult result;
  SpinTradePosition positions[SPIN_TRADE_MACHINES];
  const UnionAppProfile *profiles[SPIN_TRADE_MACHINES];
  u32 dropped;
  u32 nextPosition;
  u32 positionCounter;
  u32 eggCheckSent;
  SpinTradeProcWork *work;
  SpinTradeComm *comm;
  SpinTradeDisc disc;
  SpinTradeEgg eggs[SPIN_TRADE_MACHINES];
  // Slot k of falls, spins, shakes and hops can only be matched to an egg by its index, so these
  // arrays and eggs must keep the same order.
  SpinTradeEggFall falls[SPIN_TRADE_MACHINES];
  SpinTradeEggJump jumps[SPIN_TRADE_MACHINES];
  SpinTradeEggSpin spins[SPIN_TRADE_MACHINES];
  SpinTradeEggShake shakes[SPIN_TRADE_MACHINES];
  SpinTradeDiscBump bump;
  SpinTradeButton button;
  SpinTradeBonusHop hops[SPIN_TRADE_MACHINES];
  u32 mePlaying;
  QJL_Font *font;
  QJL_MsgData *messages;
  QJL_WordSet *wordSet;
  BmpWin *msgWin;
  BmpWin *nameWins[SPIN_TRADE_MACHINES];
  PrintQueue *printQueue;
  QJL_StrBuf *text;
  NetSave *save;
  u32 endedByError;
  QJL_G3DMgr *g3d;
  u16 discScene;
  u16 eggScene;
  u16 shadowScene;
  u16 bgScene;
  u16 cursorScenes[SPIN_TRADE_MACHINES];
  QJL_G3DCamera *camera;
  QJL_ArcTool *arc;      // archive 180, open while the game runs
  PaletteFade *fade;     // buffer 0 the upper screen's, 1 the touch screen's
  void *tasks;           // the text and wait icon tasks
  WaitIcon *waitIcon;
  void *vblank;
  u32 subFadeActive;
  u32 subFadeDirection;  // 1 brightens to 0, 0 dims to 8
  // Runs between 0 for full brightness and 8 for dimmed, in the direction stored above.
  s32 subFadeLevel;
  ClActUnit *unit;
  ClActor *countdown;
  s32 countdownRes[3];   // characters, palette, cells of archive 181
  u32 countdownFrame;
  u32 countdownEnded;
};

// A name window's place on the upper screen.
struct SpinTradeNameWindow {
  u32 layer;
  u8 x;
  u8 y;
  u8 width;
  u8 height;
  u8 palette;
  // Makes the padding visible: 4 + 5 + 3 = 12 bytes an entry, so the table for five windows takes
  // 60 bytes.
  u8 pad[3];
};

// ---------------------------------------------------------------- ROM tables

extern s16 sPositionAngles[6][SPIN_TRADE_MACHINES];
// Valid row indices are 0 to 5, so a player count of 0 to 5 can index the table directly without
// subtracting one. The second index stays below SPIN_TRADE_MACHINES.
extern s16 sEggAngles[6][SPIN_TRADE_MACHINES];
extern s32 sBonusItems[6][2];
extern u8 sSpinTradeButtonRects[8];
extern s32 sDiscAngleOffsets[6];
extern u16 sBonusAreaCounts[6];
extern u16 sBonusAreas2[8][2];
extern u16 sBonusAreas3[8][2];
extern u16 sBonusAreas4[8][2];
extern u16 sBonusAreas5[8][2];
// Sixteen heights, so a hop's frame number used as an index has to stay in 0 to 15.
extern s32 sBonusHopHeights[16];
extern SpinTradeNameWindow sNameWindows2[2];
extern SpinTradeNameWindow sNameWindows3[3];
extern SpinTradeNameWindow sNameWindows4[4];
extern SpinTradeNameWindow sNameWindows5[5];
extern s32 sSubFadeStartLevels[2];
extern s32 sCountdownSounds[4];
extern u16 sEdgeColors[8];
extern VEC_Vec sSpinTradeCameraPosition[1];
extern VEC_Vec sSpinTradeCameraTarget[1];
extern VEC_Vec sSpinTradeCameraUp[1];

// ---------------------------------------------------------------- the process

extern PROC_FUNCTIONS SPIN_TRADE_PROC_FUNCTIONS;
extern PROC_FUNCTIONS sReceiptProcFunctions;
extern PROC_FUNCTIONS sMainProcFunctions;

// The position in the process is kept in the int behind seq, not in the function, so a call can
// return after a short step and the next one goes on from there.
int SpinTradeProc_Init(QJL_Proc *proc, int *seq, void *param, void *work);
int SpinTradeProc_Main(QJL_Proc *proc, int *seq, void *param, void *work);
int SpinTradeProc_Exit(QJL_Proc *proc, int *seq, void *param, void *work);
SpinTradeProcWork *SpinTradeProcWork_Create(SpinTradeParam *param, HeapID heap);
void SpinTradeProcWork_Free(SpinTradeProcWork *work);
u32 SpinTradeProcWork_IsReceiptDone(const SpinTradeProcWork *work);
VoskListParam *SpinTrade_CreateVoskListParam(SpinTradeSys *sys, u32 mode, u32 slot);

// ---------------------------------------------------------------- the link

SpinTradeComm *SpinTradeComm_Create(SpinTradeProcWork *work, HeapID heap);
void SpinTradeComm_Free(SpinTradeComm *comm);
void SpinTradeComm_End(SpinTradeComm *comm);
void SpinTradeComm_AddCommands(SpinTradeComm *comm);
void SpinTradeComm_RemoveCommands(void);
BOOL SpinTradeComm_Send(SpinTradeComm *comm, u32 command, const void *payload, u32 size);
BOOL SpinTradeComm_SendBlock(SpinTradeComm *comm, u32 mask, const VoskParty *party);
u8 *SpinTradeComm_GetBlock(SpinTradeComm *comm, u32 netId);
// Takes the link work as void * and the net id signed, in the shape of a callback. The compiler
// can't check the pointer, so it must really be a SpinTradeComm.
void *SpinTradeComm_GetBlockRecvBuffer(s32 netId, void *comm, s32 size);
u32 SpinTradeComm_OwnNetId(void);
extern NetCommandRow sSpinTradeCommands[SPIN_TRADE_COMMANDS];

// ---------------------------------------------------------------- the gathering

int SpinTradeReceipt_Init(QJL_Proc *proc, int *seq, void *param, void *work);
int SpinTradeReceipt_Main(QJL_Proc *proc, int *seq, void *param, void *work);
int SpinTradeReceipt_Exit(QJL_Proc *proc, int *seq, void *param, void *work);
void SpinTradeReceipt_SetSeq(SpinTradeReceiptWork *w, u32 step, u32 netId);
void SpinTradeReceipt_SetSeqOnJoin(SpinTradeReceiptWork *w, u32 type, u32 netId);
// Join and leave have the same callback shape, with the gathering's work passed as void *.
// Registering them with any other pointer compiles but reads the wrong memory.
void SpinTradeReceipt_OnJoin(u32 netId, const UnionAppProfile *profile, void *w);
void SpinTradeReceipt_OnLeave(u32 netId, const UnionAppProfile *profile, void *w);
void SpinTradeReceipt_CheckMembers(SpinTradeReceiptWork *w);
u32 SpinTradeReceipt_CountMembers(const SpinTradeReceiptWork *w);
void SpinTradeReceipt_RunStep(SpinTradeReceiptWork *w);

// ---------------------------------------------------------------- the game

int SpinTradeMain_Init(QJL_Proc *proc, int *seq, void *param, void *work);
int SpinTradeMain_Main(QJL_Proc *proc, int *seq, void *param, void *work);
int SpinTradeMain_Exit(QJL_Proc *proc, int *seq, void *param, void *work);
void SpinTradeMain_OnButton(SpinTradeMainWork *g, u32 value);
void SpinTradeMain_OnGameData(SpinTradeMainWork *g, const SpinTradeGameState *state);
void SpinTradeMain_OnPosition(SpinTradeMainWork *g, const SpinTradePosition *message);
void SpinTradeMain_OnPlayerCount(SpinTradeMainWork *g);
void SpinTradeMain_OnPartyIndex(SpinTradeMainWork *g, u32 netId, u32 slot);
void SpinTradeMain_OnResult(SpinTradeMainWork *g, const SpinTradeResult *result);
u32 SpinTradeMain_RunSteps(SpinTradeMainWork *g);
BOOL SpinTradeMain_AnyPartyHasBadEgg(SpinTradeMainWork *g);
BOOL SpinTradeMain_PartyHasBadEgg(VoskParty *party);
u32 SpinTradeMain_DrawBonusItem(u32 players);
BOOL SpinTradeMain_SendPosition(SpinTradeMainWork *g);
// The answer has two parts, the BOOL and the pair written to out. Test the BOOL before using out,
// since a position of 0 is also a valid value and can't mark a missing pair.
BOOL SpinTradeMain_GetPositionPair(const SpinTradeMainWork *g, u32 k, SpinTradePosition *out);
void SpinTradeMain_TradeEgg(SpinTradeMainWork *g, u32 owner);

// ---------------------------------------------------------------- the disc and the eggs

s32 SpinTradeMain_AddAngle(s32 angle, s32 delta);
// The delta is signed and in the same unit as the s32 angles, so one degree is 4096 and one degree
// back is -4096.
void SpinTradeMain_Turn(SpinTradeMainWork *g, s32 delta);
void SpinTradeDisc_Turn(SpinTradeMainWork *g, s32 delta);
void SpinTradeMain_TurnEggs(SpinTradeMainWork *g, s32 delta);
u32 SpinTradeMain_FindFrontEgg(SpinTradeMainWork *g);
BOOL SpinTradeMain_IsBonusAngle(SpinTradeMainWork *g, s32 angle, u32 players);
void SpinTradeMain_AddEgg(SpinTradeMainWork *g, u32 owner, u32 position, u32 nameWindow, u32 angle, u32 viewAngle);
void SpinTradeMain_StartDiscBump(SpinTradeMainWork *g);
BOOL SpinTradeMain_IsDiscBumping(const SpinTradeMainWork *g);
BOOL SpinTradeMain_AreEggsJumping(const SpinTradeMainWork *g);
void SpinTradeMain_PushButton(SpinTradeMainWork *g);
BOOL SpinTradeMain_IsButtonPushed(const SpinTradeMainWork *g);
BOOL SpinTradeMain_IsButtonTouched(void);
void SpinTradeMain_StartBonuses(SpinTradeMainWork *g);
BOOL SpinTradeMain_CountGameFrame(SpinTradeMainWork *g);
BOOL SpinTradeMain_AllEggsLanded(const SpinTradeMainWork *g);
void SpinTradeMain_UpdateDisc(SpinTradeMainWork *g);
void SpinTradeMain_UpdateObjects(SpinTradeMainWork *g);
void SpinTradeMain_RunTasks(SpinTradeMainWork *g);
void SpinTradeMain_StartEggJump(SpinTradeMainWork *g, u32 egg);
void SpinTradeMain_StartEggSpin(SpinTradeMainWork *g, u32 egg);
void SpinTradeMain_StartEggShake(SpinTradeMainWork *g, u32 egg);
void SpinTradeMain_PrintName(SpinTradeMainWork *g, u32 window, u32 netId);
void SpinTradeMain_ClearName(SpinTradeMainWork *g, u32 window);
void SpinTradeMain_ShadowOf(const SpinTradeMainWork *g, u32 egg, s32 *pos, s32 *scale);
void SpinTradeMain_StartCountdown(SpinTradeMainWork *g);
void SpinTradeMain_UpdateCountdown(SpinTradeMainWork *g);
void SpinTradeMain_StartSubFade(SpinTradeMainWork *g, u32 direction);
void SpinTradeMain_UpdateSubFade(SpinTradeMainWork *g);
void SpinTradeMain_ShowWaitIcon(SpinTradeMainWork *g, BOOL on);
void SpinTradeMain_LoadButtonScreen(SpinTradeMainWork *g, u32 member);

} // namespace QZ_NS
