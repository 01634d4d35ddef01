// The spin trade's game: positions round the disc, the parties exchanged and
// checked for bad eggs, one egg dropped per console, the countdown, 600
// frames of spinning that anyone may bump, the alignment, the result and
// bonus items, the egg exchange and the save, and the link handed back to
// the union room. The parent runs the disc; the others show its state.
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <utility>

#include "base/machine_mem.h"
#include "fx/fx_mtx.h"
#include "g3d/g3d_glb.h"
#include "gx/g3.h"
#include "gx/g3x.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "host/asset.h"
#include "os/os_irq.h"

#include "m2/arc.h"
#include "m2/bag_save.h"
#include "m2/bg_sys.h"
#include "m2/bmpwin.h"
#include "m2/cl_act.h"
#include "m2/font.h"
#include "m2/g2d_io.h"
#include "m2/g3d_camera.h"
#include "m2/g3d_mgr.h"
#include "m2/g3d_sys.h"
#include "m2/math.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/heap.h"
#include "m2/hollow_rival.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/misc_save.h"
#include "m2/msgdata.h"
#include "m2/net_command.h"
#include "m2/net_layer.h"
#include "m2/net_save.h"
#include "m2/palette_fade.h"
#include "m2/player_info.h"
#include "m2/print_queue.h"
#include "m2/qjl_net.h"
#include "m2/record.h"
#include "m2/services.h"
#include "m2/snd.h"
#include "m2/spin_trade.h"
#include "m2/strbuf.h"
#include "m2/tcb.h"
#include "m2/text_speed.h"
#include "m2/vsk.h"
#include "m2/vsk_met.h"
#include "m2/win_frame.h"
#include "m2/wipe.h"
#include "m2/wordset.h"

namespace QZ_NS {

// Runs the spin trade from the opening wipe to the return to the union room as one process with
// numbered steps. Each frame SpinTradeMain_Main runs the current step, updates and draws the scene
// from g->state, and then advances the animations. The link handlers only store what arrives, and
// the steps read it on the next pass. The parent alone turns the disc and works out the result,
// while both sides draw from the state it sends. Waits on numbered timing points keep the consoles
// together before parties, countdown, result, save and end.
QZ_MACHDATA s16 sPositionAngles[6][SPIN_TRADE_MACHINES];
// The row is the player count and the column the seat; the value is the view angle in degrees that
// puts this seat in front.
QZ_ASSET(QZ_GAME_CODE, "spin_trade_main_sPositionAngles", sPositionAngles, "s16")
QZ_MACHDATA s16 sEggAngles[6][SPIN_TRADE_MACHINES];
// The same layout as the table above, holding the angle at which the egg of each position is
// dropped. The alignment and the search for the front egg use it as their target.
QZ_ASSET(QZ_GAME_CODE, "spin_trade_main_sEggAngles", sEggAngles, "s16")
QZ_MACHDATA s32 sBonusItems[6][2];
// First and last item number for each player count, both included in the draw.
QZ_ASSET(QZ_GAME_CODE, "spin_trade_main_sBonusItems", sBonusItems, "s32")
QZ_MACHDATA s32 sSpinTradeVRAMConfig[12];
QZ_ASSET(QZ_GAME_CODE, "spin_trade_main_sSpinTradeVRAMConfig", sSpinTradeVRAMConfig, "s32")
QZ_MACHDATA QJL_BGSysHeader sSpinTradeLayers[5];
QZ_ASSET(QZ_GAME_CODE, "spin_trade_main_sLayerSetups", sSpinTradeLayers, "s32*2,u32*2,u8*4,u32,u8*4,s32")
QZ_MACHDATA SpinTradeNameWindow sNameWindows2[2];
QZ_ASSET(QZ_GAME_CODE, "spin_trade_main_sNameWindows2", sNameWindows2, "u32,u8*8")
QZ_MACHDATA SpinTradeNameWindow sNameWindows3[3];
QZ_ASSET(QZ_GAME_CODE, "spin_trade_main_sNameWindows3", sNameWindows3, "u32,u8*8")
QZ_MACHDATA SpinTradeNameWindow sNameWindows4[4];
QZ_ASSET(QZ_GAME_CODE, "spin_trade_main_sNameWindows4", sNameWindows4, "u32,u8*8")
QZ_MACHDATA SpinTradeNameWindow sNameWindows5[5];
QZ_ASSET(QZ_GAME_CODE, "spin_trade_main_sNameWindows5", sNameWindows5, "u32,u8*8")
QZ_MACHDATA u16 sEdgeColors[8];
QZ_ASSET(QZ_GAME_CODE, "spin_trade_main_sEdgeColors", sEdgeColors, "u16")
QZ_MACHDATA VEC_Vec sSpinTradeCameraPosition[1];
QZ_ASSET(QZ_GAME_CODE, "spin_trade_main_sSpinTradeCameraPosition", sSpinTradeCameraPosition, "s32")
QZ_MACHDATA VEC_Vec sSpinTradeCameraTarget[1];
QZ_ASSET(QZ_GAME_CODE, "spin_trade_main_sSpinTradeCameraTarget", sSpinTradeCameraTarget, "s32")
QZ_MACHDATA VEC_Vec sSpinTradeCameraUp[1];
QZ_ASSET(QZ_GAME_CODE, "spin_trade_main_sSpinTradeCameraUp", sSpinTradeCameraUp, "s32")
QZ_MACHDATA s32 sCountdownSounds[4];
// The first sound plays when the figure appears, the other three 30 frames apart.
QZ_ASSET(QZ_GAME_CODE, "spin_trade_main_sCountdownSounds", sCountdownSounds, "s32")
QZ_MACHDATA s32 sSubFadeStartLevels[2];
// Indexed by fade direction: 0 dims and 1 brightens.
QZ_ASSET(QZ_GAME_CODE, "spin_trade_main_sSubFadeStartLevels", sSubFadeStartLevels, "s32")

// The disc (one model per player count 2-5), the egg and its shadow, each a
// scene of one model from archive 180.
#define SPIN_TRADE_SCENE_TABLES(Name)                                                                             \
  QZ_MACHDATA static QJL_G3DSceneRes s##Name##Resources[1] = {};                                                  \
  namespace Name##_res { QZ_ASSET(QZ_GAME_CODE, "spin_trade_main_s" #Name "Resources", s##Name##Resources,       \
                                  "w32,u16*2,u32") }                                                              \
  QZ_MACHDATA static QJL_G3DSceneActor s##Name##Actors[1] = {};                                                   \
  namespace Name##_act { QZ_ASSET(QZ_GAME_CODE, "spin_trade_main_s" #Name "Actors", s##Name##Actors,             \
                                  "u16*3,ptr,u16") }

SPIN_TRADE_SCENE_TABLES(Disc2)
SPIN_TRADE_SCENE_TABLES(Disc3)
SPIN_TRADE_SCENE_TABLES(Disc4)
SPIN_TRADE_SCENE_TABLES(Disc5)
SPIN_TRADE_SCENE_TABLES(Egg)
SPIN_TRADE_SCENE_TABLES(Shadow)
SPIN_TRADE_SCENE_TABLES(BG)

// Each cursor is its model and its looping animation; the five share one
// actor row.
QZ_MACHDATA static QJL_G3DSceneAnm sCursorAnimations[1] = {};
QZ_ASSET(QZ_GAME_CODE, "spin_trade_main_sCursorAnimations", sCursorAnimations, "u16*2")
QZ_MACHDATA static QJL_G3DSceneActor sCursorActors[1] = {{0, 0, 0, sCursorAnimations, 0}};
QZ_ASSET(QZ_GAME_CODE, "spin_trade_main_sCursorActors", sCursorActors, "u16*3,ptr,u16")
#define SPIN_TRADE_CURSOR_TABLES(Name)                                                                            \
  QZ_MACHDATA static QJL_G3DSceneRes s##Name##Resources[2] = {};                                                  \
  namespace Name##_res { QZ_ASSET(QZ_GAME_CODE, "spin_trade_main_s" #Name "Resources", s##Name##Resources,       \
                                  "w32,u16*2,u32") }
SPIN_TRADE_CURSOR_TABLES(Cursor0)
SPIN_TRADE_CURSOR_TABLES(Cursor1)
SPIN_TRADE_CURSOR_TABLES(Cursor2)
SPIN_TRADE_CURSOR_TABLES(Cursor3)
SPIN_TRADE_CURSOR_TABLES(Cursor4)

#define SPIN_TRADE_SCENE(Name) {s##Name##Resources, 0, s##Name##Actors, 0}
#define SPIN_TRADE_CURSOR_SCENE(Name) {s##Name##Resources, 0, sCursorActors, 0}

QZ_MACHDATA static QJL_G3DScene sDiscScenes[4] = {SPIN_TRADE_SCENE(Disc2), SPIN_TRADE_SCENE(Disc3),
                                                  SPIN_TRADE_SCENE(Disc4), SPIN_TRADE_SCENE(Disc5)};
// The first entry is the disc for two players, so the index is the member count less 2.
QZ_ASSET(QZ_GAME_CODE, "spin_trade_main_sDiscScenes", sDiscScenes, "ptr,u16,ptr,u16")
QZ_MACHDATA static QJL_G3DScene sEggScenes[2] = {SPIN_TRADE_SCENE(Egg), SPIN_TRADE_SCENE(Shadow)};
// Entry 0 is the egg and entry 1 its shadow.
QZ_ASSET(QZ_GAME_CODE, "spin_trade_main_sEggScenes", sEggScenes, "ptr,u16,ptr,u16")
QZ_MACHDATA static QJL_G3DScene sBGScene[1] = {SPIN_TRADE_SCENE(BG)};
QZ_ASSET(QZ_GAME_CODE, "spin_trade_main_sBGScene", sBGScene, "ptr,u16,ptr,u16")
// One cursor model per position, over its egg.
QZ_MACHDATA static QJL_G3DScene sCursorScenes[SPIN_TRADE_MACHINES] = {
    SPIN_TRADE_CURSOR_SCENE(Cursor0), SPIN_TRADE_CURSOR_SCENE(Cursor1), SPIN_TRADE_CURSOR_SCENE(Cursor2),
    SPIN_TRADE_CURSOR_SCENE(Cursor3), SPIN_TRADE_CURSOR_SCENE(Cursor4)};
QZ_ASSET(QZ_GAME_CODE, "spin_trade_main_sCursorScenes", sCursorScenes, "ptr,u16,ptr,u16")

namespace {

enum : u32 {
  HEAP = SPIN_TRADE_HEAP,
  MSG_ARCHIVE = 2,
  MSG_FILE = 46,
  FONT_ARCHIVE = 23,
  FRAME_CHAR = 1,
  FRAME_PALETTE = 13,
  TEXT_PALETTE = 15,
  TEXT_CHARS = 256,
  MSG_COLOUR = 1088,
  OWN_NAME_COLOUR = 3200,
  // Messages of file 46.
  MSG_WAIT = 0,
  MSG_RESULT = 2,
  MSG_ITEM = 3,
  MSG_BAG_FULL = 4,
  MSG_END = 10,
  MSG_SAVE = 11,
  MSG_BAD_EGG = 12,
  // Music and sounds.
  MUSIC_GAME = 1157,
  FANFARE = 1302,
  SE_GAME_END = 1832,
  // Link commands.
  CMD_SIGNAL = SPIN_TRADE_COMMAND_BASE + 5,
  CMD_GAME_JOIN = SPIN_TRADE_COMMAND_BASE + 6,
  CMD_BUTTON = SPIN_TRADE_COMMAND_BASE + 7,
  CMD_STATE = SPIN_TRADE_COMMAND_BASE + 8,
  CMD_POSITION = SPIN_TRADE_COMMAND_BASE + 9,
  CMD_PLAYERS = SPIN_TRADE_COMMAND_BASE + 10,
  CMD_PARTY_SLOT = SPIN_TRADE_COMMAND_BASE + 11,
  CMD_RESULT = SPIN_TRADE_COMMAND_BASE + 12,
  CMD_BAD_EGG = SPIN_TRADE_COMMAND_BASE + 13,
  CMD_EGG_OK = SPIN_TRADE_COMMAND_BASE + 14,
  SIGNAL_JOINED = 1,
  SIGNAL_COUNTDOWN = 4,
  SIGNAL_START = 8,
  // Synchronisation points of group 40.
  TIMING_PARTIES = 202,
  TIMING_COUNTDOWN = 203,
  TIMING_RESULT = 204,
  TIMING_SAVE = 205,
  TIMING_END = 206,
  // Waits.
  EGG_INTERVAL = 15,
  COUNTDOWN_BEFORE = 30,
  COUNTDOWN_FRAMES = 94,
  NAMES_FRAMES = 120,
  RESULT_FRAMES = 120,
  BAG_FULL_FRAMES = 180,
  BAD_EGG_FRAMES = 180,
  // The disc's speed.
  SPEED_STEP = 95,
  SPEED_TOP = 0x7000,
  SPEED_LOW = 0x4000,
  SPEED_TURN_FRAME = 300,
  MET_KIND = 6,
  MET_PLACE = 30002,
  SOFT_RESET_BLOCK = 8,
  PARAM_IS_EGG = 76,
  PARAM_BAD_EGG = 3,
  PARAM_SPECIES = 5,
  // Archive 180's 2D members.
  ARC_SPIN_TRADE = 180,
  PLTT_MAIN = 17,
  PLTT_SUB = 20,
  CHARS_MAIN = 16,
  CHARS_BUTTON = 22,
  CHARS_SUB = 21,
  SCREEN_FRONT = 19,
  SCREEN_BACK = 18,
  SCREEN_BUTTON = 24,
  SCREEN_SUB = 23,
  LAYER_MSG = 1,
  LAYER_FRONT = 2,
  LAYER_BACK = 3,
  LAYER_BUTTON = 6,
  LAYER_SUB = 7,
  // The message frame and text rows stay out of the upper screen's fade buffer.
  MAIN_FADE_BYTES = FRAME_PALETTE * 32,
  SUB_FADE_BYTES = 512,
  SUB_DIM_LEVEL = 8,
  BLEND_FRONT = 11,
  BLEND_BACK = 10,
  PLANE_BACKDROP = 32,
  WAIT_FILL = 15,
  WAIT_FRAMES = 16,
  TASKS = 32,
  CURSOR_LIFT = 20 * 4096,
  ANIM_STEP = 4096,  // one animation frame a frame
  SHADOW_LIFT = 2 * 4096,
  // The countdown figure of archive 181.
  ARC_COUNTDOWN = 181,
  COUNTDOWN_CHARS = 6,
  COUNTDOWN_PLTT = 0,
  COUNTDOWN_CELLS = 10,
  COUNTDOWN_ANIMS = 14,
  COUNTDOWN_X = 128,
  COUNTDOWN_Y = 100,
  COUNTDOWN_SPEED = 6144,  // 1.5 frames of animation a frame
  COUNTDOWN_SOUND_GAP = 30,
  WHITE = 0x7FFF,
  CAMERA_FOV = 3640,
  CAMERA_ASPECT = 5461,
  CAMERA_NEAR = 4096,
  CAMERA_FAR = 1024 * 4096,
};

enum : s32 { DEG = (s32)SPIN_TRADE_DEGREE, TURN = (s32)SPIN_TRADE_FULL_TURN };

typedef SpinTradeMainWork Game;

u32 Own() { return SpinTradeComm_OwnNetId(); }
// Net id 0 is the console that runs the game for the others.
BOOL Parent() { return Own() == 0; }
u32 Bits(u32 mask) {
  u32 n = 0;
  for (; mask; mask &= mask - 1) n++;
  return n;
}
UnionApp *App(const Game *g) {
  return g->work && g->work->param ? (UnionApp *)g->work->param->app : nullptr;
}
GameData *Data(const Game *g) { return g->work && g->work->param ? g->work->param->gameData : nullptr; }
// Limits the count to the array sizes, and also keeps it within the six rows of the angle tables.
u32 Players(const Game *g) { return g->players < SPIN_TRADE_MACHINES ? g->players : SPIN_TRADE_MACHINES; }
// Holds the children only, because the parent never announces itself. That is why callers add 1 to
// the count or set bit 0 in the mask.
u32 GameJoined(const Game *g) { return g->comm ? g->comm->gameJoined : 0; }
void *Handle() { return NetHandle_GetOwn(); }

// A step sends a number once and a later step polls Timing for the same one. Each meeting point
// has its own number, so an earlier answer cannot end a later wait.
void SendTiming(u32 n) { NetHandle_SendTimingPair(Handle(), n, SPIN_TRADE_TIMING_GROUP); }
BOOL Timing(u32 n) { return NetHandle_IsTimingPairRecv(Handle(), n, SPIN_TRADE_TIMING_GROUP) != 0; }

BOOL Send(Game *g, u32 command, const void *payload, u32 size) {
  // FALSE means nothing was queued. Most steps then keep their number, so the same record is tried
  // again next frame.
  return g->comm && SpinTradeComm_Send(g->comm, command, payload, size);
}

BOOL SendSignal(Game *g, u16 value) { return Send(g, CMD_SIGNAL, &value, 2); }

// ---------------------------------------------------------------- texts

void PrintMsg(Game *g, u32 id) {
  if (!g->msgWin || !g->messages || !g->text) return;
  QJL_StrBuf *raw = QJL_MsgDataLoadStrbufNew(g->messages, id);
  if (!raw) return;
  // The word set fills in names and items, so those words must be set before the message is
  // printed. Without a word set the plain text is shown.
  if (g->wordSet) QJL_WordSetFormatStrbuf(g->wordSet, g->text, raw);
  else QJL_StrBufCopy(g->text, raw);
  QJL_StrBufFree(raw);
  QJL_BitmapFill(BmpWin_GetBitmap(g->msgWin), 15);
  BmpWin_DrawFrame(g->msgWin, FALSE, FRAME_CHAR, FRAME_PALETTE);
  // Only queues the text; SpinTradeMain_Main runs the queue each frame until it is drawn.
  if (g->printQueue && g->font)
    PrintQueue_PrintColor(g->printQueue, BmpWin_GetBitmap(g->msgWin), 0, 0, g->text, g->font, MSG_COLOUR);
  BmpWin_FlushChar(g->msgWin);
  BmpWin_FlushMap(g->msgWin);
}

void ClearMsg(Game *g) {
  if (!g->msgWin) return;
  QJL_BitmapFill(BmpWin_GetBitmap(g->msgWin), 0);
  BmpWin_ClearFrame(g->msgWin, FALSE);
  BmpWin_FlushChar(g->msgWin);
}

void SetWordName(Game *g, u32 slot, u32 netId) {
  const UnionAppProfile *p = netId < SPIN_TRADE_MACHINES ? g->profiles[netId] : nullptr;
  // A console without a profile leaves the word as it was.
  if (!p || !g->wordSet) return;
  QJL_StrBuf *text = QJL_StrBufCreate(PLAYER_NAME_CHARS + 1, HEAP);
  QJL_StrBufLoadFixedString(text, p->info.name, PLAYER_NAME_CHARS);
  QJL_WordSetSetStrbuf(g->wordSet, slot, text, p->info.sex & 1, TRUE);
  QJL_StrBufFree(text);
}

void PlayME(Game *g, u16 music) {
  // The game music is paused and pushed before the fanfare replaces it. IsMEPlaying undoes both in
  // reverse order, so a step that starts a fanfare must be followed by one that polls it.
  QJL_SndBGMSetPaused(TRUE);
  QJL_SndBGMPush();
  QJL_SndBGMPlay(music, 0xFFFF);
  g->mePlaying = 1;
}

BOOL IsMEPlaying(Game *g) {
  if (!g->mePlaying) return FALSE;
  // The music comes back on the first call after the fanfare has ended, not by itself.
  if (QJL_SndBGMIsPlaying()) return TRUE;
  QJL_SndBGMPop();
  QJL_SndBGMSetPaused(FALSE);
  g->mePlaying = 0;
  return FALSE;
}

// ---------------------------------------------------------------- the game's parts

void SendState(Game *g) {
  // Starts from zeros so that positions nobody uses pass the receiver's range check.
  SpinTradeGameState s{};
  s.discAngle = g->disc.angle;
  // One jump height stands for all the eggs, because a bump throws them together.
  s.jump = g->eggs[0].jump;
  // Eggs travel as whole degrees, so 45.9 arrives as 45, while the disc angle keeps its fraction.
  for (u32 i = 0; i < Players(g); i++) s.eggAngles[i] = (u16)(g->eggs[i].angle / DEG);
  s.gameOver = (u16)g->gameOver;
  Send(g, CMD_STATE, &s, sizeof s);
}

void ParentTurn(Game *g, s32 delta) {
  SpinTradeMain_Turn(g, delta);
  SendState(g);
}

void GameInit(Game *g) {
  g->dropped = 0;
  // Each console starts dropping at its own seat, which gives its own egg name window 0.
  g->nextPosition = g->ownPosition;
  const u32 n = Players(g);
  const s32 ownAngle = sPositionAngles[n][g->ownPosition % SPIN_TRADE_MACHINES];
  UnionApp *app = App(g);
  MiscBlock *met = Data(g) ? (MiscBlock *)getHollow_RivalData(GameData_GetSaveControl(Data(g))) : nullptr;
  const u32 members = 1u | GameJoined(g);
  for (u32 i = 0; i < SPIN_TRADE_MACHINES; i++) {
    // A console outside the game gets a null profile, and the name functions test for that.
    g->profiles[i] = app && (members >> i & 1) ? UnionApp_GetMember(app, i) : nullptr;
    if (g->profiles[i] && i != Own() && met) Misc_AddMetTrainer(met, getTrainerID(&g->profiles[i]->info));
  }
  // Replaces the view guessed in SpinTradeMain_Init, now that the parent has assigned the real
  // seat.
  g->disc.viewAngle = SpinTradeMain_AddAngle(0, ownAngle * DEG);
  QJL_SndBGMPlay(MUSIC_GAME, 0xFFFF);
  if (g->work && g->work->param) g->work->param->music = 1;
  ClearMsg(g);
}

u32 OwnerAt(const Game *g, u32 position) { return g->positions[position % SPIN_TRADE_MACHINES].netId; }

void DropEgg(Game *g) {
  const u32 n = Players(g), p = g->nextPosition % SPIN_TRADE_MACHINES;
  const u32 a = (u32)sEggAngles[n][p] % 360;
  // Written to the shared state as well, because the egg is drawn from there before the parent's
  // first record arrives.
  g->state.eggAngles[p] = (u16)a;
  const u32 view = (u32)(g->disc.viewAngle / DEG);
  SpinTradeMain_AddEgg(g, OwnerAt(g, p), p, g->dropped, a, view);
  g->dropped++;
  // With four players and own seat 2 the order is 2, 3, 0, 1.
  g->nextPosition = n ? (p + 1) % n : 0;
}

// The game, one frame: the bump, the button, and on the parent the disc.
u32 StepGame(Game *g) {
  const BOOL timedOut = SpinTradeMain_CountGameFrame(g);
  // The time being up is not enough: the end waits until the bump is over and the jump is 0, so no
  // egg is in the air when the places are read.
  if (timedOut && !SpinTradeMain_IsDiscBumping(g) && g->state.jump == 0) g->gameOver = 1;
  // The parent's record ends the game, for the parent itself as well, so a local gameOver alone
  // does not leave this step.
  if (g->stateReceived && g->state.gameOver) {
    g->step = 28;
    return 1;
  }
  if (!timedOut) {
    // A press only sends a record. The bump starts when one is received, so the console that
    // pressed follows the same route as the others.
    if (g->buttonReceived && !SpinTradeMain_IsDiscBumping(g)) SpinTradeMain_StartDiscBump(g);
    if (!SpinTradeMain_IsButtonPushed(g) && SpinTradeMain_IsButtonTouched()) {
      // A press during a bump still moves the button but sends nothing.
      if (!SpinTradeMain_IsDiscBumping(g)) g->buttonToSend = 1;
      SpinTradeMain_PushButton(g);
    }
  }
  if (g->buttonToSend) {
    const u8 one = 1;
    // The request is kept until the send is accepted, so a full queue delays a press and does not
    // lose it.
    if (Send(g, CMD_BUTTON, &one, 1)) g->buttonToSend = 0;
  }
  if (!Parent()) return 0;
  // The speed grows by 95 a frame for the first 299 frames, from 0 to 28405, just under 7 degrees
  // a frame. It then falls by the same step and reaches its floor of 4 degrees after 127 frames.
  if (g->gameFrame < SPEED_TURN_FRAME) {
    g->disc.speed = g->disc.speed + SPEED_STEP > SPEED_TOP ? SPEED_TOP : g->disc.speed + SPEED_STEP;
  } else {
    g->disc.speed = g->disc.speed - SPEED_STEP < SPEED_LOW ? SPEED_LOW : g->disc.speed - SPEED_STEP;
  }
  SendState(g);
  // While the eggs are in the air only the disc turns, at double speed, so they come down on a
  // different part of it.
  if (SpinTradeMain_AreEggsJumping(g)) SpinTradeDisc_Turn(g, 2 * g->disc.speed);
  else SpinTradeMain_Turn(g, g->disc.speed);
  return 0;
}

void Align(Game *g) {
  const u32 n = Players(g);
  const s32 target = sEggAngles[n][g->ownPosition % SPIN_TRADE_MACHINES] % 360;
  const SpinTradeEgg &front = g->eggs[g->frontEgg];
  s32 d = target * DEG - front.angle;
  if (d < 0) d += TURN;
  // Turns by 4 degrees while more than 16 remain and by 2 after that, but never further than what
  // is left, so the egg stops exactly on the target. From 17 degrees the rest goes 13, 11, 9, 7,
  // 5, 3, 1, 0.
  s32 stepSize = d > 16 * DEG ? 4 * DEG : 2 * DEG;
  if (stepSize > d) stepSize = d;
  ParentTurn(g, stepSize);
  if (g->eggs[g->frontEgg].angle / DEG == target) g->step = 31;
}

void ParentResult(Game *g) {
  SpinTradeResult &r = g->result;
  std::memset(&r, 0, sizeof r);
  // Read from the shared state, whose egg angles are already whole degrees, so the bonus is judged
  // on the values the children are sent.
  r.discAngle = (u16)(g->state.discAngle / DEG);
  g->bonus = 0;
  for (u32 i = 0; i < Players(g); i++) {
    const u32 pos = g->eggs[i].position % SPIN_TRADE_MACHINES;
    r.eggAngles[pos] = g->state.eggAngles[i];
    if (SpinTradeMain_IsBonusAngle(g, g->state.eggAngles[i] * DEG, Players(g)) && g->eggs[i].owner < SPIN_TRADE_MACHINES)
      g->bonus |= 1u << g->eggs[i].owner;
  }
  r.bonus = (u16)g->bonus;
}

void ChildResult(Game *g) {
  const SpinTradeResult &r = g->result;
  // Both copies are set: drawing reads the state, while other code reads the disc's own angle.
  g->disc.angle = g->state.discAngle = (s32)(r.discAngle % 360) * DEG;
  for (u32 i = 0; i < Players(g); i++) {
    const u32 pos = g->eggs[i].position % SPIN_TRADE_MACHINES;
    // Children do not turn their eggs during the game, so these angles must be filled in before
    // the front egg is searched below.
    g->eggs[i].angle = (s32)(r.eggAngles[pos] % 360) * DEG;
    g->state.eggAngles[i] = r.eggAngles[pos];
  }
  g->bonus = r.bonus;
  SpinTradeMain_UpdateDisc(g);
  SpinTradeMain_UpdateObjects(g);
  g->frontEgg = SpinTradeMain_FindFrontEgg(g);
}

void ResultNames(Game *g) {
  // The eggs are shown resting on the disc from here on.
  g->state.jump = 0;
  // The egg in front takes window 0 and the rest follow by position. With four players and egg 3
  // in front the order is 3, 0, 1, 2.
  u32 pos = g->frontEgg;
  for (u32 j = 0; j < Players(g); j++) {
    SpinTradeMain_PrintName(g, j, g->eggs[pos].owner);
    pos = (pos + 1) % Players(g);
  }
}

// Returns the next step: 42 without a bonus, 39 when the bag took the item and 40 when it did not.
// All bonus eggs hop, but an item comes only if the egg this player receives is one of them.
u32 Bonus(Game *g) {
  SpinTradeMain_StartBonuses(g);
  const u32 owner = g->eggs[g->frontEgg].owner;
  if (owner >= SPIN_TRADE_MACHINES || !(g->bonus >> owner & 1)) return 42;
  const u32 item = SpinTradeMain_DrawBonusItem(Players(g));
  if (g->wordSet) loadItemNameToStrbuf(g->wordSet, 0, item);
  PrintMsg(g, MSG_ITEM);
  BagSaveData *bag = Data(g) ? GameData_GetBag(Data(g)) : nullptr;
  const BOOL took = bag && BagSave_AddItem(bag, (u16)item, 1);
  PlayME(g, FANFARE);
  g->timer = 0;
  return took ? 39 : 40;
}

void SaveStart(Game *g) {
  // The received egg has to be in the party before the save begins, or the old one would be
  // written.
  SpinTradeMain_TradeEgg(g, g->eggs[g->frontEgg].owner);
  if (Data(g)) g->save = NetSave_Create(HEAP, Data(g));
}

// Main layers 1, 2, 3 and sub layers 6, 7.
const u32 kLayerIds[5] = {1, 2, 3, 6, 7};

// The 3D layer behind the message window: anti-aliased, blended, edges
// marked, cleared to transparent black.
void Setup3D(void) {
  QJL_BGSysSetBGEnabledA(PLANE_BG0, 1);
  G2_SetBG0Priority(1);
  G3X_SetShading(0);
  G3X_AntiAlias(1);
  G3X_AlphaTest(0, 0);
  G3X_AlphaBlend(1);
  G3X_EdgeMarking(1);
  G3X_SetEdgeColorTable(sEdgeColors);
  // Alpha 0 lets the layers behind show through. Edge marking compares polygon ids, so models with
  // an id other than 63 get an outline against the empty background.
  G3X_SetClearColor(0, 0, 0x7fff, 63, 0);
  G3_ViewPort(0, 0, 255, 191);
  QJL_G3DSysSetSwapBufferParams(1, 0);
}

QJL_G3DActor *SceneActor(const Game *g, u16 slot) {
  // Covers a scene that was never loaded or holds no actor. DrawModel accepts the null, so drawing
  // needs no further tests.
  if (!g->g3d || slot == QJL_G3D_SCENE_NONE || QJL_G3DSceneGetNodeActorCount(g->g3d, slot) == 0) return nullptr;
  return QJL_G3DMgrGetActor(g->g3d, QJL_G3DMgrGetSceneFirstActorIdx(g->g3d, slot));
}

void DrawModel(QJL_G3DActor *actor, const s32 *pos, const s32 *scale, u16 degreesY) {
  if (!actor) return;
  QJL_G3DObjStatus st{};
  st.trans = {pos[0], pos[1], pos[2]};
  st.scale = {scale[0], scale[1], scale[2]};
  // Only the rotation about the vertical axis is used, which is enough for a turning disc and a
  // spinning egg.
  const u16 idx = QJL_MathDegToAngleIdx(degreesY % 360);
  MTX_RotY33_(&st.rotate, FX_SinIdx(idx), FX_CosIdx(idx));
  QJL_G3DSysDrawObj(actor, &st);
}

// Palettes and sprites are sent to the hardware in the vertical blank, when the screen is not
// being drawn.
void VBlank(QJL_TCB *, void *work) {
  Game *g = (Game *)work;
  if (g->fade) PaletteFade_Transfer(g->fade);
  ClActSys_VBlank();
  OS_SetIrqCheckFlag(OS_IE_V_BLANK);
}

// Upper screen: the front layer blended over the back and the backdrop;
// touch screen: the button over its panel, dimmed until the countdown.
void LoadBackgrounds(Game *g) {
  // The buffers are made even when the archive is missing, because the fade and the vertical blank
  // task work with them.
  g->fade = PaletteFade_Create(HEAP);
  // Thirteen rows of 32 bytes make 416, so palette rows 13 to 15 are not covered.
  PaletteFade_AllocBuffer(g->fade, 0, MAIN_FADE_BYTES, HEAP);
  PaletteFade_AllocBuffer(g->fade, 1, SUB_FADE_BYTES, HEAP);
  PaletteFade_SetTransferAll(g->fade, TRUE);
  if (!g->arc) return;
  PaletteFade_LoadArcVCLR(g->fade, g->arc, PLTT_MAIN, HEAP, 0, MAIN_FADE_BYTES, 0);
  PaletteFade_LoadArcVCLR(g->fade, g->arc, PLTT_SUB, HEAP, 1, SUB_FADE_BYTES, 0);
  QJL_BGSysLoadArcVCGRStatic(g->arc, CHARS_MAIN, LAYER_FRONT, 0, 0, FALSE, HEAP);
  QJL_BGSysLoadArcVCGRStatic(g->arc, CHARS_BUTTON, LAYER_BUTTON, 0, 0, FALSE, HEAP);
  QJL_BGSysLoadArcVCGRStatic(g->arc, CHARS_SUB, LAYER_SUB, 0, 0, FALSE, HEAP);
  const std::pair<u32, u32> screens[] = {
      {SCREEN_FRONT, LAYER_FRONT}, {SCREEN_BACK, LAYER_BACK}, {SCREEN_BUTTON, LAYER_BUTTON}, {SCREEN_SUB, LAYER_SUB}};
  for (const auto &[member, layer] : screens) QJL_G2DIOLoadVSCRSync(g->arc, member, layer, 0, 0, 0, FALSE, HEAP);
  g->subFadeLevel = SUB_DIM_LEVEL;
  // The touch screen starts dimmed at level 8 and is brightened when the countdown starts.
  PaletteFade_BlendPalettes(g->fade, 1, 0xFFFF, SUB_DIM_LEVEL, 0);
}

const ClActSysSetup kClActSetup = {0, 0, 0, 128, 0, 128, 0, 128, 32, 32, 32, 32, 0, 0, 0};

void FreeCountdown(Game *g) {
  // The figure goes before the characters, palette and cells it is drawn with.
  if (g->countdown) ClActor_Delete(g->countdown), g->countdown = nullptr;
  // -1 marks a resource that is not loaded, as 0 is a valid number. Resetting them below makes a
  // second call harmless.
  if (g->countdownRes[0] >= 0) ClActSys_FreeChars((u32)g->countdownRes[0]);
  if (g->countdownRes[1] >= 0) ClActSys_FreePltt((u32)g->countdownRes[1]);
  if (g->countdownRes[2] >= 0) ClActSys_FreeCellAnims((u32)g->countdownRes[2]);
  for (s32 &r : g->countdownRes) r = -1;
  g->countdownEnded = 0;
}

const SpinTradeNameWindow *NameWindows(u32 members) {
  switch (members) {
  case 2: return sNameWindows2;
  case 3: return sNameWindows3;
  case 4: return sNameWindows4;
  case 5: return sNameWindows5;
  default: return nullptr;
  }
}

// Builds the screen from the bottom up: memory banks, layers and their graphics, the 3D scene,
// text and windows, then sprites. FreeScreen has to release whatever is added here.
void InitScreen(Game *g) {
  QJL_BGSysSetVRAMBanks((const QJL_BGSysVRAMBanks *)sSpinTradeVRAMConfig);
  QJL_BGSysCreate(HEAP);
  BmpWin_InitAllocator(HEAP);
  for (u32 i = 0; i < 5; i++) {
    QJL_BGSysCreateBG(kLayerIds[i], &sSpinTradeLayers[i], BG_MODE_TEXT);
    QJL_BGSysSetBGEnabled(kLayerIds[i], TRUE);
    QJL_BGSysClearScr(kLayerIds[i]);
  }
  LoadBackgrounds(g);
  LoadSysMsgBox(LAYER_MSG, FRAME_CHAR, FRAME_PALETTE, 0, HEAP);
  G2_SetBlendAlpha(PLANE_BG2, (u32)PLANE_BG3 | (u32)PLANE_BACKDROP, BLEND_FRONT, BLEND_BACK);
  // The disc of the gathering's member count, the egg and its shadow.
  QJL_G3DSysCreate(0, 1, 0, 1, 0, HEAP, Setup3D);
  g->g3d = QJL_G3DMgrCreate(20, 11, HEAP);
  g->camera = QJL_G3DCameraCreate(0, FX_SinIdx(CAMERA_FOV), FX_CosIdx(CAMERA_FOV), CAMERA_ASPECT, 0, CAMERA_NEAR,
                                  CAMERA_FAR, 0, &sSpinTradeCameraPosition[0], &sSpinTradeCameraUp[0],
                                  &sSpinTradeCameraTarget[0], HEAP);
  const u32 members = g->work ? g->work->memberCount : 2;
  // Marked as absent before loading, so a scene that is skipped is neither drawn nor deleted
  // later.
  g->discScene = g->eggScene = g->shadowScene = g->bgScene = QJL_G3D_SCENE_NONE;
  for (u16 &c : g->cursorScenes) c = QJL_G3D_SCENE_NONE;
  if (g->g3d) {
    // Four members give index 2, the disc with four places. Any other count leaves the disc out
    // instead of reading past the table.
    if (members >= 2 && members <= 5) g->discScene = QJL_G3DMgrNewScene(g->g3d, &sDiscScenes[members - 2]);
    g->eggScene = QJL_G3DMgrNewScene(g->g3d, &sEggScenes[0]);
    g->shadowScene = QJL_G3DMgrNewScene(g->g3d, &sEggScenes[1]);
    g->bgScene = QJL_G3DMgrNewScene(g->g3d, &sBGScene[0]);
    for (u32 i = 0; i < SPIN_TRADE_MACHINES; i++) {
      g->cursorScenes[i] = QJL_G3DMgrNewScene(g->g3d, &sCursorScenes[i]);
      if (QJL_G3DActor *a = SceneActor(g, g->cursorScenes[i]))
        for (u16 k = 0; k < QJL_G3DActorGetAnmCount(a); k++) QJL_G3DActorBindAnm(a, k);
    }
  }
  g->font = QJL_FontCreate(FONT_ARCHIVE, 0, 0, FALSE, HEAP);
  g->wordSet = QJL_WordSetSystemCreateDefault(HEAP);
  g->messages = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MSG_ARCHIVE, MSG_FILE, HEAP);
  g->printQueue = PrintQueue_CreateDefault(HEAP);
  g->text = QJL_StrBufCreate(TEXT_CHARS, HEAP);
  g->msgWin = BmpWin_CreateDynamic(LAYER_MSG, 2, 19, 26, 4, TEXT_PALETTE, 0);
  // One name window per member of the gathering, at its table's places.
  if (const SpinTradeNameWindow *places = NameWindows(members))
    for (u32 i = 0; i < members; i++) {
      const SpinTradeNameWindow &p = places[i];
      g->nameWins[i] = BmpWin_CreateDynamic(p.layer, p.x, p.y, p.width, p.height, p.palette, 0);
    }
  g->tasks = QJL_TCBExMgrCreate(HEAP, HEAP, TASKS, 16);
  ClActSys_Create(&kClActSetup, (const QJL_BGSysVRAMBanks *)sSpinTradeVRAMConfig, HEAP);
  g->unit = ClActUnit_Create(1, 0, HEAP);
  if (g->unit) ClActUnit_UseSystemRenderer(g->unit);
  QJL_BGSysSetBGEnabledA(PLANE_OBJ, TRUE);
  // The work starts zeroed, and 0 would look like a loaded resource to FreeCountdown.
  for (s32 &r : g->countdownRes) r = -1;
  // Added last, because the task uses the fade and the sprite system as soon as it runs.
  g->vblank = QJL_VBlankTCBAdd(VBlank, g, 1);
}

void FreeScreen(Game *g) {
  // The icon is a task of g->tasks and draws in the message window, so it goes before both.
  SpinTradeMain_ShowWaitIcon(g, FALSE);
  FreeCountdown(g);
  if (g->unit) ClActUnit_Delete(g->unit), g->unit = nullptr;
  ClActSys_Delete();
  // Taken out before the fade is freed, as the task reads it on each vertical blank.
  if (g->vblank) QJL_TCBRemove((QJL_TCB *)g->vblank), g->vblank = nullptr;
  if (g->tasks) {
    QJL_TCBExMgrFreeTasks((QJL_TCBExMgr *)g->tasks);
    QJL_TCBExMgrFree((QJL_TCBExMgr *)g->tasks);
    g->tasks = nullptr;
  }
  if (g->fade) {
    for (u32 slot : {0u, 1u}) PaletteFade_FreeBuffer(g->fade, slot);
    PaletteFade_Free(g->fade);
    g->fade = nullptr;
  }
  for (BmpWin *&b : g->nameWins)
    if (b) BmpWin_Free(b), b = nullptr;
  if (g->msgWin) BmpWin_Free(g->msgWin), g->msgWin = nullptr;
  if (g->printQueue) PrintQueue_Clear(g->printQueue), PrintQueue_Free(g->printQueue), g->printQueue = nullptr;
  if (g->text) QJL_StrBufFree(g->text), g->text = nullptr;
  if (g->g3d) {
    // Scenes belong to the manager and are deleted before it.
    for (u16 slot : {g->discScene, g->eggScene, g->shadowScene, g->bgScene})
      if (slot != QJL_G3D_SCENE_NONE) QJL_G3DMgrDeleteScene(g->g3d, slot);
    for (u16 slot : g->cursorScenes)
      if (slot != QJL_G3D_SCENE_NONE) QJL_G3DMgrDeleteScene(g->g3d, slot);
    QJL_G3DMgrFree(g->g3d);
    g->g3d = nullptr;
  }
  if (g->camera) QJL_G3DCameraFree(g->camera), g->camera = nullptr;
  QJL_G3DSysFree();
  // The layers and the window allocator are released before the background system they were made
  // in.
  for (u32 layer : kLayerIds) QJL_BGSysReleaseBG(layer);
  BmpWin_FreeAllocator();
  QJL_BGSysFree();
  if (g->messages) QJL_MsgDataFree(g->messages), g->messages = nullptr;
  if (g->wordSet) QJL_WordSetSystemFree(g->wordSet), g->wordSet = nullptr;
  if (g->font) QJL_FontFree(g->font), g->font = nullptr;
}

// The frame's 3D pass: the disc, then each egg that is shown with its shadow.
void Draw(Game *g) {
  if (!g->g3d) return;
  QJL_G3DSysReset();
  if (g->camera) QJL_G3DCameraFlush(g->camera);
  QJL_G3DSysMtxViewFlush();
  // One white light straight down, every material colour white.
  QVS_G3dGlbLightVector(0, 0, (FX_fx16)-4096, 0);
  QVS_G3dGlbLightColor(0, WHITE);
  QVS_G3dGlbMaterialColorDiffAmb(WHITE, WHITE, FALSE);
  QVS_G3dGlbMaterialColorSpecEmi(WHITE, WHITE, FALSE);
  const s32 origin[3] = {0, 0, 0}, one[3] = {4096, 4096, 4096};
  DrawModel(SceneActor(g, g->bgScene), origin, one, 0);
  DrawModel(SceneActor(g, g->discScene), g->disc.pos, g->disc.scale, g->disc.rot[1]);
  for (u32 i = 0; i < Players(g); i++) {
    const SpinTradeEgg &e = g->eggs[i];
    if (!e.active || !e.shown) continue;
    // Only the spin about the vertical axis reaches the model.
    DrawModel(SceneActor(g, g->eggScene), e.pos, e.scale, e.drawRot[1]);
    s32 shadow[3], scale[3];
    SpinTradeMain_ShadowOf(g, i, shadow, scale);
    DrawModel(SceneActor(g, g->shadowScene), shadow, scale, 0);
    const s32 cursor[3] = {e.pos[0], e.pos[1] + (s32)CURSOR_LIFT, e.pos[2]};
    QJL_G3DActor *c = SceneActor(g, g->cursorScenes[i]);
    // Advanced here, so a cursor's animation moves only in frames in which its egg is drawn.
    if (c)
      for (u16 k = 0; k < QJL_G3DActorGetAnmCount(c); k++) QJL_G3DActorStepAnmFrameLoop(c, k, ANIM_STEP);
    DrawModel(c, cursor, one, 0);
  }
  QJL_G3DSysReqSwapBuffers();
  ClActSys_Draw();
}

} // namespace

// ---------------------------------------------------------------- steps

u32 SpinTradeMain_RunSteps(SpinTradeMainWork *g) {
  // Taken once at the start of the call; steps that change the count read it again. A step returns
  // 0 to end the frame, 1 to run the next step in the same frame and 2 when the whole game is
  // over.
  const u32 n = Players(g);
  switch (g->step) {
  case 0:
    PrintMsg(g, MSG_WAIT);
    g->step = 1;
    return 0;
  case 1:
    // Nothing is sent before the opening wipe is done. The parent then collects the children from
    // step 2, while a child announces itself in step 8.
    if (!QJL_WipeIsFinished()) return 0;
    SpinTradeMain_ShowWaitIcon(g, TRUE);
    g->step = Parent() ? 2 : 8;
    return 1;
  case 2: {
    const u32 members = g->work ? g->work->memberCount : 1;
    // The children's bits plus the parent must cover everyone who gathered: with four members
    // three bits are needed.
    if (Bits(GameJoined(g)) + 1 >= members) g->step = 3;
    return 0;
  }
  case 3:
    if (SendSignal(g, SIGNAL_JOINED)) g->step = 4;
    return 0;
  case 4:
    // Checked again against the union room, whose joined mask includes the parent.
    if (App(g) && Bits(GameJoined(g)) + 1 == Bits(UnionApp_GetJoined(App(g)))) g->step = 5;
    return 0;
  case 5: {
    g->players = Bits(GameJoined(g)) + 1;
    const u32 count = g->players;
    // If the send is refused the whole step runs again, which only repeats the count.
    if (!Send(g, CMD_PLAYERS, &count, 4)) return 0;
    g->positionCounter = 0;
    g->step = 6;
    return 0;
  }
  case 6:
    // Sends one seat a frame. The counter moves only when a send is accepted, so three players
    // take three successful sends.
    if (SpinTradeMain_SendPosition(g) && g->positionCounter >= Players(g)) g->step = 7;
    return 0;
  case 7:
    // Sent after the count and the seats, since a child leaves its wait in step 9 on this signal.
    if (SendSignal(g, SIGNAL_START)) g->step = 10;
    return 0;
  case 8:
    if (Send(g, CMD_GAME_JOIN, nullptr, 0)) g->step = 9;
    return 0;
  case 9:
    if (!g->comm || !(g->comm->signals & SIGNAL_START)) return 0;
    // The child counts the players itself, from the join records it has received and the parent.
    g->players = Bits(GameJoined(g)) + 1;
    g->step = 10;
    return 1;
  case 10:
    SpinTradeMain_ShowWaitIcon(g, FALSE);
    SendTiming(TIMING_PARTIES);
    g->step = 11;
    return 0;
  case 11:
    if (Timing(TIMING_PARTIES)) g->step = 12;
    return 0;
  case 12: {
    const u32 slot = g->work ? g->work->partySlot : 0;
    // Sent as 4 bytes to match what the receiver expects. The others use it to find the offered
    // egg in this console's party.
    if (Send(g, CMD_PARTY_SLOT, &slot, 4)) g->step = 13;
    return 0;
  }
  case 13:
    // Bit 0 is added because the join mask lacks the parent. The own party comes back over the
    // link too, so the next step can wait for one block per player.
    if (g->comm && g->party && SpinTradeComm_SendBlock(g->comm, 1u | GameJoined(g), g->party)) g->step = 14;
    return 0;
  case 14: {
    if (!g->comm || Bits(g->comm->blocks) < n) return 0;
    // Checked before an egg is shown, and each console checks all the parties itself.
    const BOOL bad = SpinTradeMain_AnyPartyHasBadEgg(g);
    Send(g, bad ? CMD_BAD_EGG : CMD_EGG_OK, nullptr, 0);
    g->step = bad ? 45 : 15;
    return 0;
  }
  case 15:
    // A bad report is looked at first, so a single one ends the trade even when all the other
    // checks are in.
    if (g->comm && g->comm->badEggs) g->step = 45;
    else if (g->comm && Bits(g->comm->eggChecks) >= n) g->step = 16;
    return 0;
  case 16:
    GameInit(g);
    g->timer = 0;
    g->step = 17;
    return 1;
  case 17:
    // The first egg drops at once, as the timer is tested before it grows. Four eggs fall at 0,
    // 15, 30 and 45.
    if (g->timer++ % EGG_INTERVAL) return 0;
    DropEgg(g);
    if (g->dropped >= n) {
      g->timer = 0;
      g->step = 18;
    }
    return 0;
  case 18:
    if (SpinTradeMain_AllEggsLanded(g)) g->timer = 0, g->step = 19;
    return 0;
  case 19:
    if (++g->timer > COUNTDOWN_BEFORE) g->step = Parent() ? 20 : 21;
    return 0;
  case 20:
    if (SendSignal(g, SIGNAL_COUNTDOWN)) g->step = 22;
    return 0;
  case 21:
    if (g->comm && (g->comm->signals & SIGNAL_COUNTDOWN)) g->step = 22;
    return 0;
  case 22:
    // The countdown signal may arrive at different moments, so all consoles meet once more before
    // the figure starts.
    SendTiming(TIMING_COUNTDOWN);
    g->step = 23;
    return 0;
  case 23:
    if (Timing(TIMING_COUNTDOWN)) g->timer = 0, g->step = 24;
    return 0;
  case 24:
    SpinTradeMain_StartSubFade(g, 1);
    SpinTradeMain_StartCountdown(g);
    g->timer = 0;
    g->step = 25;
    return 0;
  case 25:
    if (++g->timer <= COUNTDOWN_FRAMES) return 0;
    // Each console clears its names when its own countdown is over, just before the game starts.
    for (u32 i = 0; i < SPIN_TRADE_MACHINES; i++) SpinTradeMain_ClearName(g, i);
    g->step = 26;
    return 0;
  case 26: g->step = 27; return 1;
  case 27: return StepGame(g);
  case 28:
    SpinTradeMain_StartSubFade(g, 0);
    g->frontEgg = SpinTradeMain_FindFrontEgg(g);
    QJL_SndSEPlay(SE_GAME_END);
    // Children go straight to the meeting point and wait there while the parent turns the disc
    // into place.
    if (!Parent()) g->step = 31;
    else g->step = g->eggs[g->frontEgg].owner == Own() ? 29 : 30;
    return 0;
  case 29:
    // The parent's own egg is in front, so the disc turns on until another one is and the parent
    // does not receive its own egg.
    ParentTurn(g, 4 * DEG);
    g->frontEgg = SpinTradeMain_FindFrontEgg(g);
    if (g->eggs[g->frontEgg].owner != Own()) g->step = 30;
    return 0;
  case 30: Align(g); return 0;
  case 31:
    SendTiming(TIMING_RESULT);
    g->step = 32;
    return 0;
  case 32:
    if (Timing(TIMING_RESULT)) g->step = Parent() ? 33 : 34;
    return 0;
  case 33:
    ParentResult(g);
    // The result is built afresh on each try, so a refused send leaves nothing half done.
    if (Send(g, CMD_RESULT, &g->result, sizeof g->result)) g->step = 35;
    return 0;
  case 34:
    if (!g->resultReceived) return 0;
    ChildResult(g);
    g->step = 35;
    return 0;
  case 35:
    ResultNames(g);
    g->timer = 0;
    g->step = 36;
    return 0;
  case 36:
    if (++g->timer < NAMES_FRAMES) return 0;
    for (u32 i = 0; i < SPIN_TRADE_MACHINES; i++) SpinTradeMain_ClearName(g, i);
    // Words 1 and 2 of the message are this player and the owner of the egg they receive.
    SetWordName(g, 1, Own());
    SetWordName(g, 2, g->eggs[g->frontEgg].owner);
    PrintMsg(g, MSG_RESULT);
    PlayME(g, FANFARE);
    g->timer = 0;
    g->step = 37;
    return 0;
  case 37:
    // Both must be over, the minimum time and the fanfare. The poll also brings the game music
    // back.
    if (++g->timer >= RESULT_FRAMES && !IsMEPlaying(g)) g->step = 38;
    return 0;
  case 38: g->step = Bonus(g); return 0;
  case 39:
    if (!IsMEPlaying(g)) g->step = 42;
    return 0;
  case 40:
    // The item message stays for at least 180 frames before the one about the full bag replaces
    // it.
    if (++g->timer < BAG_FULL_FRAMES || IsMEPlaying(g)) return 0;
    PrintMsg(g, MSG_BAG_FULL);
    g->timer = 0;
    g->step = 41;
    return 0;
  case 41:
    if (++g->timer >= BAG_FULL_FRAMES) g->step = 42;
    return 0;
  case 42:
    // Counted before the save starts, so the saved record includes this trade.
    if (g->work && g->work->param && g->work->param->records)
      RecordAddOne((RecordBlock *)g->work->param->records, SPIN_TRADE_RECORD);
    PrintMsg(g, MSG_SAVE);
    SendTiming(TIMING_SAVE);
    // Blocked from before the save until SpinTradeMain_Exit, so a reset cannot cut into the
    // writing.
    GCTX_HIDBlockSoftReset(SOFT_RESET_BLOCK);
    g->step = 43;
    return 0;
  case 43:
    // The eggs change hands only once everyone has reached this point.
    if (!Timing(TIMING_SAVE)) return 0;
    SaveStart(g);
    SpinTradeMain_ShowWaitIcon(g, TRUE);
    g->step = 44;
    return 0;
  case 44:
    // With a link error the save is not advanced any further and the step stays here.
    // SpinTradeMain_Main sees the error as well and ends the process, and its exit frees the save.
    if (QJL_NetErrCheck()) {
      QJL_NetErrShow(1);
      return 0;
    }
    // Without game data there is no save work, and the step moves on directly.
    if (g->save && !NetSave_Update(g->save)) return 0;
    if (g->save) NetSave_Free(g->save), g->save = nullptr;
    g->step = 47;
    return 0;
  case 45:
    PrintMsg(g, MSG_BAD_EGG);
    g->timer = 0;
    g->step = 46;
    return 0;
  case 46:
    if (++g->timer >= BAD_EGG_FRAMES) g->step = 47;
    return 0;
  case 47:
    // A trade ended by a bad egg joins the normal ending here, so both wait for the same timing
    // point.
    SendTiming(TIMING_END);
    PrintMsg(g, MSG_END);
    g->step = 48;
    return 0;
  case 48:
    if (!Timing(TIMING_END)) return 0;
    SpinTradeMain_ShowWaitIcon(g, TRUE);
    // From here on the link is about to change hands, so a disconnect is no longer treated as an
    // error.
    QJL_NetSetDisconnectError(FALSE);
    // SpinTradeMain_Exit takes step 49 as the sign that this has been done, so the removal and the
    // step number must change together.
    SpinTradeComm_RemoveCommands();
    if (App(g)) UnionApp_RequestStart(App(g));
    g->step = 49;
    return 0;
  case 49:
    // Without a union room work there is nothing to wait for.
    if (!App(g) || UnionApp_IsStarted(App(g))) g->step = 50;
    return 0;
  case 50:
    QJL_WipeSet(2, WIPE_BRIGHTNESS_OUT, WIPE_BRIGHTNESS_OUT, WIPE_BLACK, 8, 1, HEAP);
    g->step = 51;
    return 0;
  case 51:
    if (QJL_WipeIsFinished()) g->step = 52;
    return 0;
  default: return 2;
  }
}

// ---------------------------------------------------------------- the process

int SpinTradeMain_Init(QJL_Proc *proc, int *, void *param, void *) {
  QjlNet_SetAutoExit(TRUE);
  QJL_HeapCreateChild(1, HEAP, SPIN_TRADE_HEAP_SIZE);
  // The heap is created first because the work and nearly everything after it are allocated from
  // it.
  Game *g = (Game *)QJL_ProcInitSubsystem(proc, sizeof(Game), HEAP);
  std::memset(g, 0, sizeof *g);
  g->work = (SpinTradeProcWork *)param;
  g->comm = g->work ? g->work->comm : nullptr;
  // From here on the link handlers reach this work, so it must be cleared beforehand.
  if (g->work) g->work->game = g;
  g->party = Data(g) ? GameData_GetParty(Data(g)) : nullptr;
  g->disc.base[1] = -36 * 4096;
  for (s32 &s : g->disc.scale) s = 4096;
  // The view from this console's seat among the members that gathered.
  const u32 members = g->work ? g->work->memberCount : 2, joined = g->work ? g->work->joined : 1;
  // The rank is the number of joined consoles with a lower id. For console 3 and a mask of 1011
  // the lower bits 011 remain, which gives rank 2.
  const u32 rank = Bits(joined & ((1u << (Own() < 8 ? Own() : 0)) - 1));
  const u32 row = members < 6 ? members : 5;
  g->disc.viewAngle = SpinTradeMain_AddAngle(0, sPositionAngles[row][rank % SPIN_TRADE_MACHINES] * DEG);
  // Counts above 5 use the last row of the tables.
  g->disc.baseOffset = SpinTradeMain_AddAngle(0, sDiscAngleOffsets[row]);
  // Opened before the screen is built, which loads its backgrounds from it.
  g->arc = QJL_ArcSysCreateFileHandle(ARC_SPIN_TRADE, HEAP);
  InitScreen(g);
  QJL_WipeSet(0, WIPE_BRIGHTNESS_IN, WIPE_BRIGHTNESS_IN, WIPE_BLACK, 8, 1, HEAP);
  QJL_NetSetDisconnectError(TRUE);
  return 1;
}

int SpinTradeMain_Main(QJL_Proc *, int *, void *, void *work) {
  Game *g = (Game *)work;
  u32 r;
  // Repeats while a step asks for the next one in the same frame, so these changes cost no frame.
  while ((r = SpinTradeMain_RunSteps(g)) == 1) {
  }
  // The last step ends the process without another drawing.
  if (r == 2) return 1;
  SpinTradeMain_UpdateDisc(g);
  SpinTradeMain_UpdateObjects(g);
  Draw(g);
  // The received flags are cleared once the steps have read them, so each record counts for one
  // frame. The state itself is kept and goes on being drawn.
  g->buttonReceived = 0;
  g->stateReceived = 0;
  SpinTradeMain_RunTasks(g);
  SpinTradeMain_UpdateSubFade(g);
  SpinTradeMain_UpdateCountdown(g);
  if (g->tasks) QJL_TCBExMgrUpdate((QJL_TCBExMgr *)g->tasks);
  if (g->printQueue) PrintQueue_Main(g->printQueue);
  // An error ends the game only when no wipe is running, so a fade is never cut off.
  if (QJL_WipeIsFinished() && QJL_NetErrCheck()) {
    g->endedByError = 1;
    return 1;
  }
  return 0;
}

int SpinTradeMain_Exit(QJL_Proc *proc, int *, void *, void *work) {
  Game *g = (Game *)work;
  // Still set only if the save was interrupted.
  if (g->save) NetSave_Free(g->save), g->save = nullptr;
  // Ended by a link error: the command table goes with the game.
  if (g->step < 49) SpinTradeComm_RemoveCommands();
  FreeScreen(g);
  if (g->arc) QJL_ArcToolFree(g->arc), g->arc = nullptr;
  // Detaches the work from the link handlers before its memory is released.
  if (g->work) g->work->game = nullptr;
  QJL_ProcReleaseSubsystem(proc);
  // Deleted last, after everything that was allocated from it.
  QJL_HeapDelete(HEAP);
  GCTX_HIDUnblockSoftReset(SOFT_RESET_BLOCK);
  return 1;
}

// ---------------------------------------------------------------- link entry points

void SpinTradeMain_OnButton(SpinTradeMainWork *g, u32 value) {
  if (value) g->buttonReceived = value;
}

void SpinTradeMain_OnGameData(SpinTradeMainWork *g, const SpinTradeGameState *state) {
  // The new state replaces the old one whole, so nothing from an earlier record stays behind.
  g->state = *state;
  g->stateReceived = 1;
}

void SpinTradeMain_OnPosition(SpinTradeMainWork *g, const SpinTradePosition *m) {
  if (m->position >= SPIN_TRADE_MACHINES || m->netId >= SPIN_TRADE_MACHINES) return;
  g->positions[m->position] = *m;
  // This is how a console learns its own seat; until then it is 0.
  if (m->netId == Own()) g->ownPosition = m->position;
}

void SpinTradeMain_OnPlayerCount(SpinTradeMainWork *g) {
  // Counted from the union room data, since the number in the record is not passed on.
  const u32 n = App(g) ? UnionApp_CountJoined(App(g)) : 0;
  g->players = n <= SPIN_TRADE_MACHINES ? n : SPIN_TRADE_MACHINES;
}

void SpinTradeMain_OnPartyIndex(SpinTradeMainWork *g, u32 netId, u32 slot) {
  if (netId < SPIN_TRADE_MACHINES && slot < PARTY_SLOTS) g->partySlots[netId] = slot;
}

void SpinTradeMain_OnResult(SpinTradeMainWork *g, const SpinTradeResult *result) {
  g->result = *result;
  g->resultReceived = 1;
}

// ---------------------------------------------------------------- the parties

// The k-th position's pair: the parent first, then the game's members in
// ascending net id. False past the last member.
BOOL SpinTradeMain_GetPositionPair(const SpinTradeMainWork *g, u32 k, SpinTradePosition *out) {
  if (k == 0) {
    *out = {0, 0};
    return TRUE;
  }
  u32 seen = 0;
  for (u32 id = 1; id < SPIN_TRADE_MACHINES; id++) {
    if (!(GameJoined(g) >> id & 1)) continue;
    // With a join mask of 10100, seat 1 goes to console 2 and seat 2 to console 4.
    if (++seen == k) {
      *out = {(u16)k, (u16)id};
      return TRUE;
    }
  }
  return FALSE;
}

BOOL SpinTradeMain_SendPosition(SpinTradeMainWork *g) {
  SpinTradePosition p;
  if (!SpinTradeMain_GetPositionPair(g, g->positionCounter, &p)) {
    // Jumps to the end when there is no such seat, so step 6 finishes instead of asking for it
    // forever.
    g->positionCounter = Players(g);
    return TRUE;
  }
  if (!Send(g, CMD_POSITION, &p, sizeof p)) return FALSE;
  g->positionCounter++;
  return TRUE;
}

// A party whose counts run past its slots, or with a creature that its own
// checks find damaged or whose species lies past the tables, has a bad egg.
BOOL SpinTradeMain_PartyHasBadEgg(VoskParty *party) {
  // A missing party counts as bad. The counts are checked first because the loop below uses them
  // as its limit.
  if (!party || party->capacity < 0 || party->capacity > (s32)PARTY_SLOTS || party->count < 0 ||
      party->count > party->capacity)
    return TRUE;
  for (s32 i = 0; i < party->count; i++) {
    PartyVsk *c = &party->slots[i];
    if (VoskParty_GetParam(c, PARAM_IS_EGG, nullptr) && VoskParty_GetParam(c, PARAM_BAD_EGG, nullptr)) return TRUE;
    // A species past the tables would index them later: as bad as a damaged record.
    if (VoskParty_GetParam(c, PARAM_SPECIES, nullptr) > SPECIES_EGG) return TRUE;
  }
  return FALSE;
}

BOOL SpinTradeMain_AnyPartyHasBadEgg(SpinTradeMainWork *g) {
  // The own party is checked in memory first, then the block of each member, this console's
  // included.
  if (SpinTradeMain_PartyHasBadEgg(g->party)) return TRUE;
  const u32 members = 1u | GameJoined(g);
  for (u32 id = 0; id < SPIN_TRADE_MACHINES; id++) {
    if (!(members >> id & 1) || !g->comm) continue;
    if (SpinTradeMain_PartyHasBadEgg((VoskParty *)SpinTradeComm_GetBlock(g->comm, id))) return TRUE;
  }
  return FALSE;
}

u32 SpinTradeMain_DrawBonusItem(u32 players) {
  const u32 row = players < 6 ? players : 5;
  const s32 lo = sBonusItems[row][0], hi = sBonusItems[row][1];
  if (hi <= lo) return (u32)lo;
  // The range includes its last item: from 10 to 14 the remainder by 5 gives 0 to 4. An empty or
  // reversed range returns the first item above.
  const s32 v = lo + (s32)(QJL_RandomLC(0xFFFF) % (u32)(hi - lo + 1));
  return (u32)(v < lo ? lo : v > hi ? hi : v);
}

void SpinTradeMain_TradeEgg(SpinTradeMainWork *g, u32 owner) {
  if (!g->comm || !g->party || owner >= SPIN_TRADE_MACHINES || !g->work) return;
  VoskParty *from = (VoskParty *)SpinTradeComm_GetBlock(g->comm, owner);
  const u32 slot = g->partySlots[owner], mine = g->work->partySlot;
  // The slot must lie within the sender's actual count, not just within the array, or an empty
  // record would be copied.
  if (!from || slot >= PARTY_SLOTS || (s32)slot >= from->count || mine >= PARTY_SLOTS) return;
  PartyVsk *egg = &from->slots[slot];
  PlayerInfo self{};
  const UnionAppProfile *own = Own() < SPIN_TRADE_MACHINES ? g->profiles[Own()] : nullptr;
  // The profile from the union room is preferred; the saved player data stands in when there is
  // none.
  if (own) self = own->info;
  else if (Data(g)) self = *GetGameDataPlayerInfo(Data(g));
  // The meeting data is written into the received copy first, so the party gets the finished egg
  // in one copy.
  VoskParty_SetupMetData(egg, MET_KIND, &self, MET_PLACE, HEAP);
  // Overwrites the slot of the egg this player gave away, so the party's size does not change.
  std::memcpy(VoskParty_GetVsk(g->party, mine), egg, sizeof(PartyVsk));
}

void SpinTradeMain_PrintName(SpinTradeMainWork *g, u32 window, u32 netId) {
  if (window >= SPIN_TRADE_MACHINES || netId >= SPIN_TRADE_MACHINES || !g->nameWins[window]) return;
  BmpWin *b = g->nameWins[window];
  // Cleared even when no profile exists, so an old name never stays next to a new egg.
  QJL_BitmapFill(BmpWin_GetBitmap(b), 0);
  const UnionAppProfile *p = g->profiles[netId];
  if (p && g->text && g->font && g->printQueue) {
    QJL_StrBufLoadFixedString(g->text, p->info.name, PLAYER_NAME_CHARS);
    PrintQueue_PrintColor(g->printQueue, BmpWin_GetBitmap(b), 0, 0, g->text, g->font,
                          netId == Own() ? OWN_NAME_COLOUR : MSG_COLOUR);
  }
  BmpWin_FlushChar(b);
  BmpWin_FlushMap(b);
}

void SpinTradeMain_ClearName(SpinTradeMainWork *g, u32 window) {
  if (window >= SPIN_TRADE_MACHINES || !g->nameWins[window]) return;
  QJL_BitmapFill(BmpWin_GetBitmap(g->nameWins[window]), 0);
  BmpWin_FlushChar(g->nameWins[window]);
  BmpWin_ClearScreen(g->nameWins[window]);
}

// ---------------------------------------------------------------- the touch screen and the wait icon

void SpinTradeMain_StartSubFade(SpinTradeMainWork *g, u32 direction) {
  g->subFadeDirection = direction ? 1 : 0;
  const s32 start = sSubFadeStartLevels[g->subFadeDirection];
  // Kept within the blend range of 0 to 16.
  g->subFadeLevel = start < 0 ? 0 : start > 16 ? 16 : start;
  g->subFadeActive = 1;
}

// One level a frame: brightening down to 0, dimming up to 8.
void SpinTradeMain_UpdateSubFade(SpinTradeMainWork *g) {
  if (!g->subFadeActive || !g->fade) return;
  // Blends before the level moves, so the final level is shown before the fade switches off.
  PaletteFade_BlendPalettes(g->fade, 1, 0xFFFF, (u8)g->subFadeLevel, 0);
  if (g->subFadeDirection) {
    if (g->subFadeLevel <= 0) g->subFadeActive = 0;
    else g->subFadeLevel--;
  } else {
    if (g->subFadeLevel >= (s32)SUB_DIM_LEVEL) g->subFadeActive = 0;
    else g->subFadeLevel++;
  }
}

void SpinTradeMain_ShowWaitIcon(SpinTradeMainWork *g, BOOL on) {
  // The old icon always goes first, so asking twice does not leave two of them.
  if (g->waitIcon) WaitIcon_Free(g->waitIcon), g->waitIcon = nullptr;
  if (on && g->tasks && g->msgWin)
    g->waitIcon = WaitIcon_CreateTCBEx((QJL_TCBExMgr *)g->tasks, g->msgWin, WAIT_FILL, WAIT_FRAMES, HEAP);
}

void SpinTradeMain_LoadButtonScreen(SpinTradeMainWork *g, u32 member) {
  if (g->arc) QJL_G2DIOLoadVSCRSync(g->arc, member, LAYER_BUTTON, 0, 0, 0, FALSE, HEAP);
}

// ---------------------------------------------------------------- the countdown

void SpinTradeMain_StartCountdown(SpinTradeMainWork *g) {
  FreeCountdown(g);
  if (!g->unit) return;
  if (QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(ARC_COUNTDOWN, HEAP)) {
    g->countdownRes[0] = ClActSys_LoadChars(arc, COUNTDOWN_CHARS, FALSE, CLACT_VRAM_MAIN, HEAP);
    g->countdownRes[1] = ClActSys_LoadPltt(arc, COUNTDOWN_PLTT, CLACT_VRAM_MAIN, 0, HEAP);
    g->countdownRes[2] = ClActSys_LoadCellAnims(arc, COUNTDOWN_CELLS, COUNTDOWN_ANIMS, HEAP);
    QJL_ArcToolFree(arc);
  }
  // If a resource is missing no figure is made and the game runs on without it. Those that did
  // load stay marked and are freed with the rest later.
  for (s32 r : g->countdownRes)
    if (r < 0) return;
  const ClActorSetup setup = {COUNTDOWN_X, COUNTDOWN_Y, 0, 0, 0};
  g->countdown = ClActor_Create(g->unit, (u16)g->countdownRes[0], (u16)g->countdownRes[1], (u16)g->countdownRes[2],
                                &setup, 0, HEAP);
  if (!g->countdown) return;
  ClActor_SetAutoAnim(g->countdown, TRUE);
  ClActor_SetAutoAnimSpeed(g->countdown, CLACT_ONE);
  g->countdownFrame = 0;
  QJL_SndSEPlay((u16)sCountdownSounds[0]);
}

// The figure speeds up to 1.5 after its first frame, counts its sounds out
// 30 frames apart and goes the frame after its animation ends.
void SpinTradeMain_UpdateCountdown(SpinTradeMainWork *g) {
  if (!g->countdown) return;
  // The figure stays for one more frame after its animation ends and is removed on the next call.
  if (g->countdownEnded) {
    FreeCountdown(g);
    return;
  }
  ClActor_SetAutoAnimSpeed(g->countdown, COUNTDOWN_SPEED);
  const u32 f = ++g->countdownFrame;
  // Sounds 1, 2 and 3 play at frames 30, 60 and 90; the test against 4 keeps frame 120 from
  // reading past the table.
  if (f % COUNTDOWN_SOUND_GAP == 0 && f / COUNTDOWN_SOUND_GAP < 4) QJL_SndSEPlay((u16)sCountdownSounds[f / COUNTDOWN_SOUND_GAP]);
  if (!ClActor_IsAnimActive(g->countdown)) g->countdownEnded = 1;
}

// The shadow stays on the disc under its egg and shrinks, down to half,
// the higher the egg is.
void SpinTradeMain_ShadowOf(const SpinTradeMainWork *g, u32 egg, s32 *pos, s32 *scale) {
  const SpinTradeEgg &e = g->eggs[egg % SPIN_TRADE_MACHINES];
  const s32 lift = g->state.jump + e.height;
  pos[0] = e.pos[0] - e.offsetX;
  // Takes the egg's own height away again, so only the disc's offset and a small constant lift are
  // left and the shadow follows a bump.
  pos[1] = e.pos[1] - lift + (s32)SHADOW_LIFT;
  pos[2] = e.pos[2] - e.offsetZ;
  // A height of 32 units gives 1024, so the shadow is drawn at three quarters. At 64 units it
  // reaches 2048 and stays at half size from there on.
  const s32 shrink = (lift < 0 ? -lift : lift) / 128;
  for (u32 i = 0; i < 3; i++) scale[i] = 4096 - (shrink < 2048 ? shrink : 2048);
}

} // namespace QZ_NS
