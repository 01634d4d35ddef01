// The battle view core: the graphics the whole battle shares, the core's
// creation with both screens' units, the frame update, the numbered view
// commands (the battle's start and the capture demo), message descriptions
// and the two procedure slots the view operations run in.
#include "m2/btlv_core.h"

#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "gx/gx_g2.h"
#include "gx/g3x.h"
#include "gx/gx_disp.h"
#include "gx/gx_vram.h"
#include "host/asset.h"
#include "host/pilot.h"
#include "os/os_tick.h"
#include "m2/bg_sys.h"
#include "m2/bmpwin.h"
#include "m2/btl_client.h"
#include "m2/btl_main.h"
#include "m2/btl_string.h"
#include "m2/btl_vren.h"
#include "m2/btlv_effect.h"
#include "m2/btlv_scu.h"
#include "m2/cl_act.h"
#include "m2/font.h"
#include "m2/g3d_sys.h"
#include "m2/heap.h"
#include "m2/msgdata.h"
#include "m2/ovl.h"
#include "m2/services.h"
#include "m2/snd.h"
#include "m2/strbuf.h"
#include "m2/tcb.h"
#include "m2/vsk_data.h"
#include "m2/wordset.h"

namespace QZ_NS {

namespace {

enum : u32 {
  FONT_ARCHIVE = 23,
  FONT_LARGE = 0,
  FONT_SMALL = 2,
  TASK_WORK = 32,
  OVL_VIEW = 168,
  OVL_VIEW_EFFECT = 169,
  OVL_VIEW_LOCAL = 170,  // not over Wi-Fi
  LCDC_BANKS = GX_VRAM_H,
  // The DS blend control has a plane bit for the backdrop beside those of the four backgrounds and
  // the sprites; it is bit 5, or 0x20.
  BLEND_BACKDROP = 0x20,
  // DS blend weights count sixteenths and values above 16 act as 16, so 31 gives the first plane
  // full strength and 3 adds 3/16 of what lies below it.
  BLEND_FIRST_COEFF = 31,
  BLEND_SECOND_COEFF = 3,
  DEMO_MSG_FILE = 23,
  DEMO_FIRST_MOVE = 33,
  DEMO_SECOND_MOVE = 45,
  DEMO_STAT_DOWN_EFFECT = 610,
  DEMO_HIT_SE = 1380,
  DEMO_CAUGHT_BGM = 1304,
  DEMO_BALL = 4,
  DEMO_SHAKES = 3,
  DEMO_TEXT_PAUSE = 60,
  DEMO_BAG_MODE = 2,
  MSG_APPEARS = 69,
  MSG_STAT_FELL = 90,
  MSG_CAUGHT = 65,
  MOVE_PARAM_ANIM = 27,
};

} // namespace

// One row ties a command number to the main procedure that plays it. BtlvCore_StartCommand reads
// the rows in order and takes the first whose id matches.
struct BtlvCmdProc {
  u32 id;
  BtlvMainProc proc;
};

// The ids come from the ROM; the procedures are the program's.
QZ_MACHDATA static BtlvCmdProc BTLV_CMD_PROCS[BTLV_CMD_ROWS] = {{0, BtlvCore_CmdBattleStart},
                                                                  {0, BtlvCore_CmdCaptureDemo}};
// The layout string names a u32 and then a pointer, the order of the fields in BtlvCmdProc, so the
// two have to change together.
QZ_ASSET(QZ_GAME_CODE, "btlv_core_BTLV_CMD_PROCS", BTLV_CMD_PROCS, "u32,ptr")
QZ_MACHDATA static QJL_BGSysVRAMBanks BTLV_VRAM_CONFIG;
// With no initialiser the record is zero until its asset data is in place, which has to happen
// before BtlvCore_InitGraphics hands it to both the background and the sprite system.
QZ_ASSET(QZ_GAME_CODE, "btlv_core_BTLV_VRAM_CONFIG", BTLV_VRAM_CONFIG, "s32")
QZ_MACHDATA static QJL_BGSysLCDConfig BTLV_LCD_CONFIG;
QZ_ASSET(QZ_GAME_CODE, "btlv_core_BTLV_LCD_CONFIG", BTLV_LCD_CONFIG, "s32")
QZ_MACHDATA static ClActSysSetup BTLV_CLACT_SETUP;
QZ_ASSET(QZ_GAME_CODE, "btlv_core_BTLV_CLACT_SETUP", BTLV_CLACT_SETUP, "s16*4,u8*4,u32,u16*6")

// ---------------------------------------------------------------- the system

// The battle scene's 3D layer: translucent, anti-aliased, no edges or fog,
// behind layer 0's priority 1.
void BtlvCore_Init3D(HeapID heap) {
  QJL_G3DSysCreate(0, 2, 0, 1, 0, heap, nullptr);
  QJL_G3DSysSetSwapBufferParams(1, 0);
  G3X_AlphaBlend(TRUE);
  G3X_EdgeMarking(FALSE);
  G3X_AntiAlias(TRUE);
  G3X_SetFog(FALSE, 0, 0, 0);
  // The DS shows the 3D picture through BG0 of the main engine, so BG0's priority places the whole
  // 3D scene among the other layers; 0 is frontmost and 3 rearmost.
  G2_SetBG0Priority(1);
}

// The background system and the window allocator come first, then the VRAM banks, the screen
// layout and the 3D layer, and the sprite system last, on the same bank record.
// BtlvCore_ExitGraphics has to free what is created here.
void BtlvCore_InitGraphics(HeapID heap) {
  QJL_BGSysCreate(heap);
  BmpWin_InitAllocator(heap);
  QJL_TextRndInitColorIndexLUT();
  QJL_BGSysSetVRAMBanks(&BTLV_VRAM_CONFIG);
  // Blending is switched off on both engines so that nothing set by an earlier screen carries
  // over. The main engine's own blend is set further down and has to stay after this.
  G2_BlendNone();
  G2S_BlendNone();
  GX_SetDispSelect(1);  // the main engine on the upper screen
  QJL_BGSysSetLCDConfig(&BTLV_LCD_CONFIG);
  BtlvCore_Init3D(heap);
  // BG1 is blended over the 3D layer on BG0, the other backgrounds, the sprites and the backdrop.
  // It keeps its full strength and 3/16 of the picture below shows through.
  G2_SetBlendAlpha(PLANE_BG1, PLANE_BG0 | PLANE_BG2 | PLANE_BG3 | PLANE_OBJ | BLEND_BACKDROP, BLEND_FIRST_COEFF,
                   BLEND_SECOND_COEFF);
  ClActSys_Create(&BTLV_CLACT_SETUP, &BTLV_VRAM_CONFIG, heap);
}

// Besides undoing BtlvCore_InitGraphics this closes the effect system, which is opened in
// SetupScreens by the view commands. After BtlvCore_ResetGraphics the effects are therefore down
// until they are set up again.
void BtlvCore_ExitGraphics(void) {
  BtlvEffect_Exit();
  ClActSys_Delete();
  BmpWin_FreeAllocator();
  QJL_BGSysFree();
  QJL_G3DSysFree();
}

void BtlvCore_ResetGraphics(HeapID heap) {
  BtlvCore_ExitGraphics();
  BtlvCore_InitGraphics(heap);
}

// Loads the view overlays around the graphics set-up. BtlvCore_Create is separate and makes no
// graphics of its own, so this belongs before it.
void BtlvCore_InitSystem(HeapID heap) {
  BtlvCore_InitGraphics(heap);
  QJL_OvlLoad(OVL_VIEW);
  // Mapping bank H to LCDC puts it in the CPU's plain address space. It is done before the effect
  // overlay is loaded, and that order should be kept.
  GX_SetBankForLCDC(LCDC_BANKS);
  QJL_OvlLoad(OVL_VIEW_EFFECT);
  // BtlvCore_ExitSystem asks the same question again, so the answer must not change between the
  // two calls, or the loads and unloads would no longer match.
  if (!QJL_NetIsWifi()) QJL_OvlLoad(OVL_VIEW_LOCAL);
}

// The graphics close while the view overlays are still loaded; the overlays go afterwards.
void BtlvCore_ExitSystem(void) {
  BtlvCore_ExitGraphics();
  QJL_OvlUnload(OVL_VIEW);
  QJL_OvlUnload(OVL_VIEW_EFFECT);
  if (!QJL_NetIsWifi()) QJL_OvlUnload(OVL_VIEW_LOCAL);
}

// ---------------------------------------------------------------- the object

BtlvCore *BtlvCore_Create(BtlMainWork *work, BattleClient *client, VoskCon *container, BOOL competitor, HeapID heap) {
  // Not cleared: each field is set here or by the operation that uses it.
  BtlvCore *core = (BtlvCore *)QJL_HeapAlloc(heap, sizeof(BtlvCore), FALSE);
  core->mainModule = work;
  core->client = client;
  core->container = container;
  core->clientId = client->clientId;
  core->heap = heap;
  core->command = VC_NONE;
  // The core's messages are written into this one buffer, so a text lasts only until the next one
  // is made.
  core->msg = QJL_StrBufCreate(BTLV_MSG_CHARS, heap);
  core->largeFont = QJL_FontCreate(FONT_ARCHIVE, FONT_LARGE, FONT_STREAMED, FALSE, heap);
  core->smallFont = QJL_FontCreate(FONT_ARCHIVE, FONT_SMALL, FONT_STREAMED, FALSE, heap);
  core->tasks = QJL_TCBExMgrCreate(heap, heap, BTLV_TASKS, TASK_WORK);
  // The fonts and the task manager are handed to the units, so they have to exist by now, and
  // BtlvCore_Delete frees them only after the units are gone.
  core->scu = BtlvScu_Create(core, work, container, core->tasks, core->largeFont, core->smallFont, core->clientId, heap);
  core->scd = BtlvScd_Create(core, work, container, core->largeFont, client, competitor, heap);
  core->mainProc = nullptr;
  core->mainSeq = 0;
  core->preProc = core->subProc = nullptr;
  // Sub-procedures receive the core itself as their argument and cast it back.
  core->subArg = core;
  core->subSeq = 0;
  core->subAppState = BTLV_SUBAPP_NONE;
  BtlString_Init(work, core->clientId, container, heap);
  return core;
}

// The units go before the task manager and the fonts they were given, and the core's own block
// goes last because its fields are read up to that point.
void BtlvCore_Delete(BtlvCore *core) {
  BtlString_Exit();
  BtlvScd_Delete(core->scd);
  BtlvEffect_ForgetScu(core->scu);  // the effect system outlives the core
  BtlvScu_Delete(core->scu);
  QJL_TCBExMgrFree(core->tasks);
  QJL_StrBufFree(core->msg);
  QJL_FontFree(core->largeFont);
  QJL_FontFree(core->smallFont);
  QJL_HeapFree(core);
}

// Tasks run before the effect system, so what a task asks of it this frame is there when
// BtlvEffect_Main runs. The main and sub procedures are not advanced here; they move on only when
// a wait polls them.
void BtlvCore_Update(BtlvCore *core) {
  QJL_TCBExMgrUpdate(core->tasks);
  BtlvEffect_Main();
}

// This only fills the main slot; the first step runs at the next BtlvCore_WaitCommand. A number
// without a row changes nothing, so with no command under way the wait then reports done at once.
void BtlvCore_StartCommand(BtlvCore *core, u32 command) {
  for (const BtlvCmdProc &row : BTLV_CMD_PROCS) {
    if (row.id != command) continue;
    core->command = command;
    core->mainProc = row.proc;
    core->mainSeq = 0;
    return;
  }
}

// Runs one step of the command per poll and frees the slot once the procedure returns TRUE. The
// slot is the one the selections use, so setting a main procedure during a command would replace
// the command's own.
BOOL BtlvCore_WaitCommand(BtlvCore *core) {
  if (core->command == VC_NONE) return TRUE;
  if (core->mainProc && !core->mainProc(core, &core->mainSeq, core->work)) return FALSE;
  core->command = VC_NONE;
  core->mainProc = nullptr;
  return TRUE;
}

// The second argument is ignored. The records of the demo and of the displays lie over one another
// in this area, so only one of them can be in use at a time.
void *BtlvCore_GetWork(BtlvCore *core, u32) { return core->work; }

BattleVren *BtlvCore_GetVrenAtViewPos(BtlvCore *core, u32 viewPos) {
  return VoskCon_GetPosVren(core->container, ViewPosToBattlePos(core->mainModule, viewPos));
}

// ---------------------------------------------------------------- the view commands

namespace {

// The effect system on its set-up record, then both screens.
void SetupScreens(BtlvCore *core) {
  // The set-up record is needed only while BtlvEffect_Init reads it and is freed straight after.
  BtlvEffectSetup *setup = BtlvEffect_CreateSetup(core->mainModule, core->scu, core->heap);
  BtlvEffect_Init(setup, core->smallFont, core->heap);
  if (setup) QJL_HeapFree(setup);
}

// An empty position gives BTL_VREN_NONE, so the result can go into a message argument without a
// null check.
u32 VrenIdAt(BtlvCore *core, u32 viewPos) {
  const BattleVren *v = BtlvCore_GetVrenAtViewPos(core, viewPos);
  return v ? GetVrenID(v) : (u32)BTL_VREN_NONE;
}

// Formats into the shared buffer and goes straight to the upper screen's unit, without the
// chapter-skip test of BtlvCore_StartMsgStr. Arguments beyond BTLV_STR_ARGS are dropped by
// Btlv_StringParam_AddArg.
void StartMsg(BtlvCore *core, u8 kind, u16 id, std::initializer_list<s32> args, u8 wait) {
  Btlv_StringParam param;
  Btlv_StringParam_Setup(&param, kind, id);
  for (s32 a : args) Btlv_StringParam_AddArg(&param, a);
  Btlv_StringParam_SetWait(&param, wait);
  BtlvCore_MakeString(&param, core->msg);
  BtlvScu_StartMsg(core->scu, core->msg, param.wait, nullptr);
}

void StartDemoText(BtlvCore *core, BtlvCaptureDemoWork *demo, u32 index) {
  QJL_MsgDataLoadStrbuf(demo->messages, index, core->msg);
  BtlvScu_StartMsg(core->scu, core->msg, 0, nullptr);
}

// The message id stays 0 because the move kind does not read it: the text is chosen by the two
// arguments, the creature's id and the move number.
void StartMoveMsg(BtlvCore *core, u32 viewPos, u16 move) {
  StartMsg(core, BTLV_STR_MOVE, 0, {(s32)VrenIdAt(core, viewPos), move}, BTLV_STR_WAIT_DEFAULT);
}

void StartMoveAnim(BtlvCore *core, u32 from, u32 to, u16 move) {
  BtlvScu_StartMoveEffect(core->scu, from, to, move, QVL_MoveGetParam(move, MOVE_PARAM_ANIM), 0, 0);
}

BOOL EffectIdle(void) { return !BtlvEffect_IsBusy(); }

} // namespace

// Sets up the screens, starts the encounter and then polls it, with a return to the caller between
// the steps.
BOOL BtlvCore_CmdBattleStart(BtlvCore *core, s32 *seq, void *) {
  switch (*seq) {
  case 0:
    SetupScreens(core);
    BtlvScu_Setup(core->scu);
    BtlvScd_CreateInput(core->scd);
    (*seq)++;
    return FALSE;
  case 1:
    BtlvScu_StartEncount(core->scu, BattleClient_IsChapterSkipping(core->client));
    (*seq)++;
    return FALSE;
  default:
    if (!BtlvScu_WaitEncount(core->scu)) return FALSE;
    if (BattleClient_IsRecPlay(core->client)) {
      // The record is filled even while chapters are skipped and no screen is shown, because the
      // later recorder calls change the chapter and message fields but not the highest chapter set
      // here.
      core->recorder = {1, 1, BattleClient_GetRecMaxChapter(core->client), 0};
      if (!BattleClient_IsChapterSkipping(core->client)) BtlvScd_ShowRecorderScreen(core->scd, &core->recorder);
    }
    return TRUE;
  }
}

// A fixed demo of a catch, played without the server: each step waits for
// what the one before started, then starts the next thing.
BOOL BtlvCore_CmdCaptureDemo(BtlvCore *core, s32 *seq, void *) {
  // A case that breaks moves on to the next step, while one that returns FALSE is polled again as
  // it stands. The demo's record sits in the shared work area, so the steps may call only
  // operations that leave that area alone.
  BtlvCaptureDemoWork *demo = BtlvCore_GetWorkAs<BtlvCaptureDemoWork>(core);
  BtlvScu *scu = core->scu;
  BtlvScd *scd = core->scd;
  switch (*seq) {
  case 0: {
    SetupScreens(core);
    // The cursor flag belongs to the lower screen; its value is kept here and put back in the last
    // step.
    u8 *keyCursor = BtlvScd_GetKeyCursorFlag(scd);
    demo->keyCursorFlag = *keyCursor;
    *keyCursor = 0;
    BtlvScu_Setup(scu);
    BtlvScd_CreateInput(scd);
    demo->messages = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MSG_ARCHIVE, DEMO_MSG_FILE, core->heap);
    demo->counter = 0;
    break;
  }
  case 1: BtlvScu_StartEncount(scu, FALSE); break;
  case 2:
    if (!BtlvScu_WaitEncount(scu)) return FALSE;
    {
      Btlv_StringParam param;
      Btlv_StringParam_Setup(&param, BTLV_STR_STD, MSG_APPEARS);
      Btlv_StringParam_AddArg(&param, (s32)VrenIdAt(core, 0));
      BtlvCore_MakeString(&param, core->msg);
      // Printed whole, so the next step does not wait for it.
      BtlvScu_PrintMsgAtOnce(scu, core->msg);
    }
    break;
  case 3:
    // The selection fields are filled by hand because BtlvCore_StartCommandSelect would put its
    // own procedure in the main slot, which this demo occupies.
    core->selectingVren = BtlvCore_GetVrenAtViewPos(core, 0);
    core->selectingVrenId = VrenIdAt(core, 0);
    core->actionRecord = nullptr;
    core->selectResult = 0;
    core->selectArg = 0;
    BtlvScd_StartCommandDemo(scd, core->selectingVren, core->selectArg, core->actionRecord);
    break;
  case 4:
    // A result of 0 means the page is still at work.
    if (!(core->selectResult = BtlvScd_GetCommandResult(scd))) return FALSE;
    BtlvScd_StartMoveDemo(scd, core->selectingVren, core->actionRecord);
    break;
  case 5:
    if (!BtlvScd_GetCommandResult(scd)) return FALSE;
    StartMoveMsg(core, 0, DEMO_FIRST_MOVE);
    BtlvScd_ResetScreen(scd);
    break;
  case 6:
    if (!BtlvScu_WaitMsg(scu) || !BtlvScd_IsIdle(scd)) return FALSE;
    StartMoveAnim(core, 0, 1, DEMO_FIRST_MOVE);
    break;
  case 7:
    if (!BtlvScu_WaitMoveEffect(scu)) return FALSE;
    // The gauge is given a sixth of the target's maximum HP in whole numbers, so a maximum of 20
    // gives 3. An empty position leaves the gauge alone.
    if (const BattleVren *target = BtlvCore_GetVrenAtViewPos(core, 1))
      BtlvEffect_CalcGaugeHP(1, GetBattleVrenStat(target, BVAL_MAX_HP) / 6);
    BtlvEffect_StartDamage(1, DEMO_FIRST_MOVE);
    QJL_SndSEPlay(DEMO_HIT_SE);
    break;
  case 8:
    // The hit effect and the gauge run side by side, and both have to end before the reply.
    if (!EffectIdle() || BtlvEffect_CheckExecuteGauge()) return FALSE;
    StartMoveMsg(core, 1, DEMO_SECOND_MOVE);
    break;
  case 9:
    if (!BtlvScu_WaitMsg(scu)) return FALSE;
    StartMoveAnim(core, 1, 0, DEMO_SECOND_MOVE);
    break;
  case 10:
    if (!BtlvScu_WaitMoveEffect(scu)) return FALSE;
    BtlvEffect_StartPos(0, DEMO_STAT_DOWN_EFFECT);
    break;
  case 11:
    if (!EffectIdle()) return FALSE;
    StartMsg(core, BTLV_STR_SET, MSG_STAT_FELL, {(s32)VrenIdAt(core, 0), 1, 0}, 0);
    break;
  case 12:
    if (!BtlvScu_WaitMsg(scu)) return FALSE;
    StartDemoText(core, demo, 0);
    demo->counter = DEMO_TEXT_PAUSE;
    break;
  case 13:
    if (!BtlvScu_WaitMsg(scu)) return FALSE;
    // The pause begins once the text is over. From 60, sixty polls return FALSE and the one after
    // them goes on.
    if (demo->counter) {
      demo->counter--;
      return FALSE;
    }
    BtlvScd_StartCommandDemo(scd, core->selectingVren, core->selectArg, core->actionRecord);
    break;
  case 14:
    if (!BtlvScd_GetCommandResult(scd)) return FALSE;
    // The bag keeps its progress in subAppState and uses neither the main slot nor the shared
    // work, so it can run inside this procedure.
    BattleClientCmd_StartItemSelect(core, DEMO_BAG_MODE, 0, 0, TRUE, FALSE);
    break;
  case 15:
    if (!BtlvCore_WaitItemSelect(core)) return FALSE;
    StartDemoText(core, demo, 1);
    BtlvScd_ResetScreen(scd);
    break;
  case 16:
    if (!BtlvScu_WaitMsg(scu) || !EffectIdle()) return FALSE;
    BtlvEffect_StartBallThrow(1, DEMO_BALL, DEMO_SHAKES, TRUE, FALSE);
    break;
  case 17:
    if (!EffectIdle()) return FALSE;
    StartMsg(core, BTLV_STR_STD, MSG_CAUGHT, {(s32)VrenIdAt(core, 1)}, BTLV_STR_WAIT_DEFAULT);
    break;
  case 18: {
    // The wait's answer is held back until the just-finished test has been made, so the music
    // still starts if both come true in the same poll.
    const BOOL over = BtlvScu_WaitMsg(scu);
    if (BtlvCore_IsMsgJustDone(core)) QJL_SndBGMPlay(DEMO_CAUGHT_BGM, 0xFFFF);
    if (!over) return FALSE;
    break;
  }
  case 19:
    // Holds the demo until the tune has played out.
    if (QJL_SndBGMIsPlaying()) return FALSE;
    BtlvEffect_Resume();
    if (demo->messages) QJL_MsgDataFree(demo->messages);
    demo->messages = nullptr;
    break;
  // The one path that returns TRUE, after the cursor flag is restored.
  default:
    *BtlvScd_GetKeyCursorFlag(scd) = demo->keyCursorFlag;
    return TRUE;
  }
  (*seq)++;
  return FALSE;
}

// ---------------------------------------------------------------- messages

void Btlv_StringParam_Setup(Btlv_StringParam *param, u8 kind, u16 id) {
  // Cleared so that a formatter reading more arguments than were added finds zeros.
  std::memset(param->args, 0, sizeof param->args);
  param->id = id;
  // The kind takes the low four bits and the argument count the high four, so the count starts at
  // 0 here.
  param->kindAndCount = kind & 0xF;
  param->wait = BTLV_STR_WAIT_DEFAULT;
}

// For kind 1 with two arguments the packed byte is 0x21; a third is stored at index 2 and the byte
// becomes 0x31. Once BTLV_STR_ARGS are held, further values are dropped without notice.
void Btlv_StringParam_AddArg(Btlv_StringParam *param, s32 value) {
  const u32 count = Btlv_StringParam_GetArgCount(param);
  if (count >= BTLV_STR_ARGS) return;
  param->args[count] = value;
  param->kindAndCount = (u8)((count + 1) << 4 | Btlv_StringParam_GetKind(param));
}

void Btlv_StringParam_SetWait(Btlv_StringParam *param, u8 wait) { param->wait = wait; }
u32 Btlv_StringParam_GetKind(const Btlv_StringParam *param) { return param->kindAndCount & 0xF; }
u32 Btlv_StringParam_GetArgCount(const Btlv_StringParam *param) { return param->kindAndCount >> 4; }

// The kind decides which fields count: some formatters take the id with the arguments, some the id
// alone, and the move and trainer kinds the arguments alone.
void BtlvCore_MakeString(const Btlv_StringParam *param, QJL_StrBuf *out) {
  const s32 *a = param->args;
  switch (Btlv_StringParam_GetKind(param)) {
  case BTLV_STR_STD: BtlString_FormatStdMsgArgs(out, param->id, a); break;
  case BTLV_STR_SET: BtlString_FormatSetMsg(out, param->id, a); break;
  case BTLV_STR_UI: BtlString_LoadUIMsg(out, param->id); break;
  case BTLV_STR_MOVE: BtlString_FormatMoveMsg(out, (u32)a[0], (u32)a[1]); break;
  case BTLV_STR_LEARN: BtlString_FormatLearnMsg(out, param->id, a); break;
  case BTLV_STR_YESNO: BtlString_FormatYesNoMsg(out, param->id, a); break;
  case BTLV_STR_TRAINER: BtlString_LoadTrainerWinLoseMsg(out, (u32)a[0], (BOOL)a[1]); break;
  case BTLV_STR_MOVIE_SCRIPT: BtlString_FormatMovieScriptMsg(out, param->id); break;
  case BTLV_STR_MOVIE: BtlString_FormatMovieMsg(out, param->id); break;
  default: break;  // the string keeps what it held
  }
}

// A client without a view has nothing printing: its messages are done.
BOOL BtlvCore_IsMsgJustDone(BtlvCore *core) { return core ? BtlvScu_IsMsgFinished(core->scu) : TRUE; }

// ---------------------------------------------------------------- procedure slots

void BtlvCore_SetMainProc(BtlvCore *core, BtlvMainProc proc) {
  core->mainProc = proc;
  core->mainSeq = 0;
}

void BtlvCore_ClearMainProc(BtlvCore *core) { BtlvCore_SetMainProc(core, nullptr); }

// An empty slot counts as done, which is how a wait ends after its selection was stopped. The slot
// is cleared after the last step, so a procedure cannot install its successor in the step that
// returns TRUE.
BOOL BtlvCore_RunMainProc(BtlvCore *core) {
  if (!core->mainProc) return TRUE;
  if (!core->mainProc(core, &core->mainSeq, core->work)) return FALSE;
  BtlvCore_ClearMainProc(core);
  return TRUE;
}

// Puts a procedure in front of the sub-procedure. It has to be called after BtlvCore_SetSubProc,
// which empties this slot.
void BtlvCore_SetPreProc(BtlvCore *core, BtlvSubProc proc) {
  core->preProc = proc;
  core->subSeq = 0;
}

void BtlvCore_SetSubProc(BtlvCore *core, BtlvSubProc proc) {
  core->preProc = nullptr;
  core->subProc = proc;
  core->subArg = core;
  core->subSeq = 0;
}

// The pre-procedure runs first, and even the poll that finishes it returns FALSE; the
// sub-procedure then begins on the next poll from step 0, since both share one step counter.
BOOL BtlvCore_RunSubProc(BtlvCore *core) {
  if (core->preProc) {
    if (core->preProc(&core->subSeq, core->subArg)) {
      core->preProc = nullptr;
      core->subSeq = 0;
    }
    return FALSE;
  }
  if (!core->subProc) return TRUE;
  if (!core->subProc(&core->subSeq, core->subArg)) return FALSE;
  core->subProc = nullptr;
  return TRUE;
}

// ---------------------------------------------------------------- the pilot's probe

void BtlvCore_ProbeCommandPoll(void) { gZuraRizorBattle.menuStamp = (s32)OS_GetVBlankCount(); }

// Pocket 2's cursor and scroll, as the bag leaves them.
void BtlvCore_ProbeBag(const BtlvCore *core) {
  const BtlvBagParam &bag = core->bagParam;
  gZuraRizorBattle.bagStamp = (s32)OS_GetVBlankCount();
  gZuraRizorBattle.item = bag.selectedItem;
  gZuraRizorBattle.pocket = bag.pocket;
  gZuraRizorBattle.done = bag.finished;
  // Takes the bag's screen kind, which is 0 when no special rule applied.
  gZuraRizorBattle.ballError = bag.screenKind;
  gZuraRizorBattle.bagCursor = bag.pocketCursor[2];
  gZuraRizorBattle.bagPage = bag.pocketScroll[2];
}

// ---------------------------------------------------------------- accessors

BtlMainWork *BtlvCore_GetMainModule(const BtlvCore *core) { return core->mainModule; }
BattleClient *BtlvCore_GetClient(const BtlvCore *core) { return core->client; }
VoskCon *BtlvCore_GetContainer(const BtlvCore *core) { return core->container; }
u8 BtlvCore_GetClientId(const BtlvCore *core) { return core->clientId; }
u32 BtlvCore_GetCommand(const BtlvCore *core) { return core->command; }
// The buffer, fonts, task manager and screen units stay the core's and go with BtlvCore_Delete, so
// these pointers are good only while the core lives.
QJL_StrBuf *BtlvCore_GetMsgStr(BtlvCore *core) { return core->msg; }
QJL_Font *BtlvCore_GetLargeFont(BtlvCore *core) { return core->largeFont; }
QJL_Font *BtlvCore_GetSmallFont(BtlvCore *core) { return core->smallFont; }
QJL_TCBExMgr *BtlvCore_GetTaskManager(BtlvCore *core) { return core->tasks; }
BtlvScu *BtlvCore_GetScu(BtlvCore *core) { return core->scu; }
BtlvScd *BtlvCore_GetScd(BtlvCore *core) { return core->scd; }
HeapID BtlvCore_GetHeapID(const BtlvCore *core) { return core->heap; }

} // namespace QZ_NS
