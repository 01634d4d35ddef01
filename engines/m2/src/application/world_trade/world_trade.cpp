// The trade station's frame: its process, the work every screen shares, the
// machine of sub-processes, the darkening behind windows and the fatal exit.
#include "m2/world_trade.h"

#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "gx/gx_g2.h"
#include "host/asset.h"

#include "m2/assert.h"
#include "m2/bg_sys.h"
#include "m2/cl_act.h"
#include "m2/game_data.h"
#include "m2/heap.h"
#include "m2/main.h"
#include "m2/msgdata.h"
#include "m2/ovl.h"
#include "m2/qjl_net.h"
#include "m2/services.h"
#include "m2/snd.h"
#include "m2/tcb.h"
#include "m2/text_speed.h"
#include "m2/vsk.h"
#include "m2/wipe.h"
#include "m2/wm_icon.h"
#include "m2/wordset.h"
#include "m2/strbuf.h"
#include "xnc/xnc_offline.h"

extern "C" {
void XvwTr_Process(void);
}

namespace QZ_NS {

QZ_MACHDATA PROC_FUNCTIONS WORLDTRADE_PROC_FUNCTIONS = {WorldTradeProc_Init, WorldTradeProc_Main,
                                                        WorldTradeProc_End};

QZ_MACHDATA WorldTradeSubProcess sSubProcessTable[WORLDTRADE_SUBPROCS] = {
    {WorldTrade_Enter_Init, WorldTrade_Enter_Main, WorldTrade_Enter_End},
    {WorldTrade_Title_Init, WorldTrade_Title_Main, WorldTrade_Title_End},
    {WorldTrade_MyVosk_Init, WorldTrade_MyVosk_Main, WorldTrade_MyVosk_End},
    {WorldTrade_Partner_Init, WorldTrade_Partner_Main, WorldTrade_Partner_End},
    {WorldTrade_Search_Init, WorldTrade_Search_Main, WorldTrade_Search_End},
    {WorldTrade_Box_Init, WorldTrade_Box_Main, WorldTrade_Box_End},
    {WorldTrade_Deposit_Init, WorldTrade_Deposit_Main, WorldTrade_Deposit_End},
    {WorldTrade_Upload_Init, WorldTrade_Upload_Main, WorldTrade_Upload_End},
    {WorldTrade_Status_Init, WorldTrade_Status_Main, WorldTrade_Status_End},
    {WorldTrade_Demo_Init, WorldTrade_Demo_Main, WorldTrade_Demo_End},
};

QZ_MACHDATA static QJL_BGSysVRAMBanks sWorldTradeVRAMConfig;
QZ_ASSET(QZ_GAME_CODE, "world_trade_sWorldTradeVRAMConfig", sWorldTradeVRAMConfig, "s32*12")
QZ_MACHDATA static ClActSysSetup sClActSysSetup;
QZ_ASSET(QZ_GAME_CODE, "world_trade_sClActSysSetup", sClActSysSetup, "s16*4,u8*4,u32,u16*6")
static_assert(sizeof sWorldTradeVRAMConfig == 48 && sizeof sClActSysSetup == 28, "the graphics set-ups");

QZ_MACHBSS static WorldTradeWork *sWorldTradeWork;

enum : u32 {
  OVL_TRADE_STATION_A = 189,
  OVL_TRADE_STATION_B = 139,
  MSG_MAIN = 415,
  MSG_416 = 416,
  MSG_439 = 439,
  MSG_SPECIES = 90,
  MSG_COUNTRY = 438,
  WORD_SLOTS = 11,
  WORD_CHARS = 64,
  EXPAND_CHARS = 180,
  TASKS = 8,
  TASK_BYTES = 64,
  VBLANK_PRIORITY = 0,
  BLEND_PLANES = 2 | 4 | 8 | 16,
  BLEND_PLANES_KEEP_BG2 = 1 | 2 | 8 | 16,
  SEARCH_SEX_ANY = 3,
  BOX_PARTY = 255,
};
enum : s32 { PASSIVE_BRIGHTNESS = -7 };

WorldTradeWork *WorldTrade_GetWork(void) { return sWorldTradeWork; }

void WorldTrade_SubProcessChange(WorldTradeWork *work, u32 next, u32 mode) {
  work->sub_process_next = next;
  work->sub_process_mode = mode;
}

void WorldTrade_SubProcessUpdate(WorldTradeWork *work) {
  work->sub_process_old = (u32)work->sub_process;
  work->sub_process = (s32)work->sub_process_next;
}

void WorldTrade_SetNextSeq(WorldTradeWork *work, s32 step, u32 next) {
  work->sub_seq = step;
  work->sub_seq_next = next;
}

void WorldTrade_SetPassive(u32 main) {
  if (main) G2_SetBlendBrightness(BLEND_PLANES, PASSIVE_BRIGHTNESS);
  else G2S_SetBlendBrightness(BLEND_PLANES, PASSIVE_BRIGHTNESS);
}

void WorldTrade_SetPassiveKeepBG2(u32 main) {
  if (main) G2_SetBlendBrightness(BLEND_PLANES_KEEP_BG2, PASSIVE_BRIGHTNESS);
  else G2S_SetBlendBrightness(BLEND_PLANES_KEEP_BG2, PASSIVE_BRIGHTNESS);
}

void WorldTrade_ClearPassive(void) {
  G2_BlendNone();
  G2S_BlendNone();
}

s32 WorldTrade_GetTalkSpeed(void) { return TextSpeed_GetCurrentWait(); }

void WorldTrade_BoxVoskNumGetStart(WorldTradeWork *work) {
  work->box_count_run = 1;
  work->box_vsk_count = 0;
}

u16 WorldTrade_DarkenColour(u16 colour) {
  const u16 r = (u16)((colour & 0x1F) / 2), g = (u16)(((colour >> 5) & 0x1F) / 2),
            b = (u16)(((colour >> 10) & 0x1F) / 2);
  return (u16)(r | g << 5 | b << 10);
}

// No wait-icon service is built yet: the work only remembers that one shows.
void WorldTrade_TimeIconAdd(WorldTradeWork *work) { work->wait_icon = work; }
void WorldTrade_TimeIconDel(WorldTradeWork *work) { work->wait_icon = nullptr; }

s32 WorldTrade_WifiLinkLevel(void) { return 3 - XNC_GetLinkLevel(); }

void WorldTrade_ShowFatalError(WorldTradeWork *work) {
  GameData_CancelSave(GSYS_GetGameData(work->param->system));
  QJL_NetErrShowWifi(WORLDTRADE_FATAL_ERROR);
}

static void WorldTrade_VBlankFunc(QJL_TCB *, void *arg) {
  WorldTradeWork *work = (WorldTradeWork *)arg;
  if (work->vblank_once) {
    void (*once)(void *) = work->vblank_once;
    work->vblank_once = nullptr;
    once(work);
  }
  if (work->vblank_func) work->vblank_func(work);
}

void WorldTrade_InitGraphics(WorldTradeWork *work) {
  WorldTrade_ClearPassive();
  if (!work->vblank_task) work->vblank_task = QJL_VBlankTCBAdd(WorldTrade_VBlankFunc, work, VBLANK_PRIORITY);
  work->graphics_up = 1;
}

void WorldTrade_ExitGraphics(WorldTradeWork *work) {
  if (work->vblank_task) QJL_TCBRemove((QJL_TCB *)work->vblank_task);
  work->vblank_task = nullptr;
  WorldTrade_ClearPassive();
  work->graphics_up = 0;
}

int WorldTradeProc_Init(QJL_Proc *proc, int *, void *param, void *) {
  QJL_OvlLoad(OVL_TRADE_STATION_A);
  QJL_OvlLoad(OVL_TRADE_STATION_B);
  QJL_HeapCreateChild(1, WORLDTRADE_HEAP, WORLDTRADE_HEAP_SIZE);
  WorldTradeWork *work = (WorldTradeWork *)QJL_ProcInitSubsystem(proc, sizeof(WorldTradeWork), WORLDTRADE_HEAP);
  std::memset(work, 0, sizeof *work);
  sWorldTradeWork = work;
  WorldTradeParam *p = (WorldTradeParam *)param;
  QJL_ASSERT(p->save && p->worldTrade && p->adventure && p->partySave && p->boxes && p->friends && p->survey &&
            p->playerInfo && p->trainerData && p->trainerCard);

  work->trade_vsk = QJL_HeapAlloc(WORLDTRADE_HEAP, sizeof(PartyVsk), TRUE);
  work->child_proc_manager = QJL_ProcMgrCreate(WORLDTRADE_HEAP);
  work->task_manager = QJL_TCBExMgrCreate(WORLDTRADE_HEAP, WORLDTRADE_HEAP, TASKS, TASK_BYTES);
  WorldTrade_PrintInit(&work->print_work, p->trainerData);

  work->word_set = QJL_WordSetSystemCreate(WORD_SLOTS, WORD_CHARS, WORLDTRADE_HEAP);
  work->msg_main = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MSG_ARCHIVE, MSG_MAIN, WORLDTRADE_HEAP);
  work->msg_416 = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MSG_ARCHIVE, MSG_416, WORLDTRADE_HEAP);
  work->msg_439 = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MSG_ARCHIVE, MSG_439, WORLDTRADE_HEAP);
  work->msg_species = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MSG_ARCHIVE, MSG_SPECIES, WORLDTRADE_HEAP);
  work->msg_country = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MSG_ARCHIVE, MSG_COUNTRY, WORLDTRADE_HEAP);
  work->expand_buf = QJL_StrBufCreate(EXPAND_CHARS, WORLDTRADE_HEAP);

  work->param = p;
  work->sub_process = WT_SUB_ENTER;
  WorldTrade_SubProcessChange(work, WT_SUB_ENTER, WT_MODE_LOGIN);
  work->title_cursor = 0;
  work->search_key = {0, SEARCH_SEX_ANY, 0, 0, 0};
  work->last_search = 0;
  work->hero_demo_done = 0;
  work->box_no = BOX_PARTY;
  work->box_vsk_count = 0;
  work->box_count_run = 0;
  work->result_view_ok = 0;
  work->wait_icon = nullptr;
  work->search_country = 0;

  WorldTrade_InitGraphics(work);
  QJL_SndStop();
  return 1;
}

int WorldTradeProc_Main(QJL_Proc *, int *seq, void *, void *arg) {
  WorldTradeWork *work = (WorldTradeWork *)arg;
  if (QJL_NetIsInitialized()) {
    XNC_UpdateConnection();
    WmIcon_SetStrength(WorldTrade_WifiLinkLevel());
  }
  XvwTr_Process();
  work->child_proc_state = QJL_ProcMgrUpdate(work->child_proc_manager);
  QJL_TCBExMgrUpdate(work->task_manager);
  WorldTrade_PrintMain(&work->print_work);

  const WorldTradeSubProcess &sub = sSubProcessTable[work->sub_process];
  switch (*seq) {
  case WT_STEP_INIT: *seq = sub.init(work, *seq); break;
  case WT_STEP_FADE_IN:
    if (QJL_WipeIsFinished()) *seq = WT_STEP_MAIN;
    break;
  case WT_STEP_MAIN: *seq = sub.main(work, *seq); break;
  case WT_STEP_FADE_OUT:
    if (!QJL_WipeIsFinished()) break;
    *seq = sub.end(work, *seq);
    if (work->sublcd_readd) work->sublcd_readd = 0;
    break;
  case WT_STEP_LEAVE: *seq = WT_STEP_DONE; break;
  default: return 1;
  }

  if (work->server_wait_frames != 0) work->server_wait_frames--;
  if (work->result_delay_frames > 0) work->result_delay_frames--;
  return 0;
}

int WorldTradeProc_End(QJL_Proc *proc, int *, void *, void *arg) {
  WorldTradeWork *work = (WorldTradeWork *)arg;
  QJL_SndStop();
  WorldTrade_ExitGraphics(work);
  QJL_StrBufFree(work->expand_buf);
  for (QJL_MsgData *m : {work->msg_main, work->msg_416, work->msg_439, work->msg_species, work->msg_country})
    if (m) QJL_MsgDataFree(m);
  QJL_WordSetSystemFree(work->word_set);
  QJL_TCBExMgrFreeTasks(work->task_manager);
  QJL_TCBExMgrFree(work->task_manager);
  QJL_ProcMgrFree(work->child_proc_manager);
  QJL_HeapFree(work->trade_vsk);
  WorldTrade_PrintExit(&work->print_work);
  sWorldTradeWork = nullptr;
  QJL_ProcReleaseSubsystem(proc);
  QJL_HeapDelete(WORLDTRADE_HEAP);
  QJL_OvlUnload(OVL_TRADE_STATION_B);
  QJL_OvlUnload(OVL_TRADE_STATION_A);
  return 1;
}

} // namespace QZ_NS
