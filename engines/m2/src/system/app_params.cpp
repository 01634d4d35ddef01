// The bag and code input parameters, the link partner's support record and
// the battle video shell.
#include "m2/app_params.h"
#include "m2/br_main.h"

#include <cstring>

#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "xnc/xnc_offline.h"
#include "base/machine_mem.h"

#include "m2/game_data.h"
#include "m2/services.h"
#include "m2/strbuf.h"

namespace QZ_NS {

// Builds the parameter blocks that other screens are started with, keeps the record of a partner's
// support through a battle, and runs the battle video as a chain of child processes. That chain is
// a state machine: log in, show the video, log out, with a way back to the login when the video
// asks for it. The child processes take turns with one buffer, subParam, for their parameters and
// results, so a result has to be read before the next step clears it.
enum : u32 {
  LOWER_SCREEN_MODE_6 = 6,
  LOGIN_OVERLAY = 190,
  BATTLE_VIDEO_OVERLAY = 272,
  LOGIN_KIND_BATTLE_VIDEO = 33,
};

// ---------------------------------------------------------------- bag parameter

BagParam *BagParam_Create(GameData *gd, const void *optional, u32 mode, HeapID heap) {
  BagParam *p = (BagParam *)QJL_HeapAlloc(heap, sizeof(BagParam), TRUE);
  SaveControl *save = GameData_GetSaveControl(gd);
  p->gameData = gd;
  p->trainerData = getTrainerDataBlkAddress(save);
  p->playerInfo = GetGameDataPlayerInfo(gd);
  p->cursor = GameData_GetBagCursor(gd);
  // The filter is taken from the cursor, so the cursor has to be fetched first.
  p->freeSpaceFilter = BagCursor_GetFreeSpaceFilter(p->cursor);
  p->bag = GameData_GetBag(gd);
  // The whole array is copied, so a non-null optional must point to at least sizeof p->optional
  // bytes.
  if (optional) std::memcpy(p->optional, optional, sizeof p->optional);
  p->mode = mode;
  // Ex state 1 alone counts as cycling; other states give 0.
  p->cycling = FieldPlayerState_GetExState(GameData_GetPlayerState(gd)) == 1 ? 1 : 0;
  p->subscreen6 = GameData_GetLastSubscreen(gd) == LOWER_SCREEN_MODE_6 ? 1 : 0;
  return p;
}

// ---------------------------------------------------------------- code input parameter

CodeInParam *CodeInParam_Create(HeapID heap, u32 mode, u32 number, u32 characters, const u32 *groups) {
  CodeInParam *p = (CodeInParam *)QJL_HeapAlloc(heap, sizeof(CodeInParam), FALSE);
  p->mode = mode;
  p->characters = characters;
  for (u32 i = 0; i < 3; i++) p->groups[i] = groups[i];
  // The caller passes three groups and the fourth repeats the third: 2, 3, 4 is stored as 2, 3, 4,
  // 4.
  p->groups[3] = groups[2];
  p->number = number;
  p->result = QJL_StrBufCreate(characters + 1, heap);
  return p;
}

// The string goes first because its pointer lives in the block. Text still wanted from result has
// to be copied out before this call.
void CodeInParam_Free(CodeInParam *param) {
  QJL_StrBufFree(param->result);
  QJL_HeapFree(param);
}

// ---------------------------------------------------------------- link partner support

CommPlayerSupport *CommPlayerSupport_Create(HeapID heap) {
  CommPlayerSupport *s = (CommPlayerSupport *)QJL_HeapAlloc(heap, sizeof(CommPlayerSupport), TRUE);
  CommPlayerSupport_Init(s);
  return s;
}

void CommPlayerSupport_Free(CommPlayerSupport *support) { QJL_HeapFree(support); }

// The clearing has to come first, or it would wipe what PlayerInfo_Init sets up in the two player
// records. It also serves to reset a record already in use.
void CommPlayerSupport_Init(CommPlayerSupport *support) {
  std::memset(support, 0, sizeof *support);
  PlayerInfo_Init(&support->supporter);
  PlayerInfo_Init(&support->usedSupporter);
}

// The pointer leads into the record itself, so writes through it change the supporter, and it is
// good only until the record is freed.
PlayerInfo *CommPlayerSupport_GetSupporter(CommPlayerSupport *support) { return &support->supporter; }
u32 CommPlayerSupport_GetType(CommPlayerSupport *support) { return support->kind; }

// The kind is saved before SUPPORT_USED replaces it. A second call with no new kind set in between
// would save SUPPORT_USED as kindAtUse and lose the real one.
void CommPlayerSupport_SetUsed(CommPlayerSupport *support) {
  support->kindAtUse = support->kind;
  std::memcpy(&support->usedSupporter, &support->supporter, sizeof(PlayerInfo));
  support->kind = SUPPORT_USED;
}

// kindAtEnd tells afterwards how the battle went: SUPPORT_USED if the support was called on,
// otherwise the kind that was left unused. Both player records stay as they are.
void CommPlayerSupport_EndBattle(CommPlayerSupport *support) {
  support->kindAtEnd = support->kind;
  support->kind = SUPPORT_NONE;
}

// ---------------------------------------------------------------- battle video shell

namespace {

// BV_START must stay 0, since BattleVideo_Init clears the work and sets no state.
enum : u32 {
  BV_START,
  BV_LOGIN,
  BV_LOGIN_WAIT,
  BV_VIDEO,
  BV_VIDEO_WAIT,
  BV_LOGOUT,
  BV_LOGOUT_WAIT,
  BV_END,
};

using LoginParam = WifiLoginParam;
using LogoutParam = WifiLogoutParam;
// The logout's limit is lower because BV_LOGOUT clears just the first 32 bytes of subParam.
static_assert(sizeof(LoginParam) <= 64 && sizeof(BrMainParam) <= 64 && sizeof(LogoutParam) <= 32,
              "the shell's application parameters");

} // namespace

int BattleVideo_Init(QJL_Proc *proc, int *, void *param, void *) {
  GX_SetVisiblePlane(0);
  GXS_SetVisiblePlane(0);
  GX_SetVisibleWnd(0);
  GXS_SetVisibleWnd(0);
  G2_BlendNone();
  G2S_BlendNone();
  // The heap comes before the work and the process manager, which are both allocated from it.
  QJL_HeapCreateChild(1, BATTLE_VIDEO_HEAP, BATTLE_VIDEO_HEAP_SIZE);
  BattleVideoWork *w = (BattleVideoWork *)QJL_ProcInitSubsystem(proc, BATTLE_VIDEO_WORK_SIZE, BATTLE_VIDEO_HEAP);
  std::memset(w, 0, BATTLE_VIDEO_WORK_SIZE);
  w->param = (BattleVideoParam *)param;
  w->procs = QJL_ProcMgrCreate(BATTLE_VIDEO_HEAP);
  return 1;
}

int BattleVideo_Main(QJL_Proc *, int *, void *, void *work) {
  BattleVideoWork *w = (BattleVideoWork *)work;
  // The manager runs before the switch, so a process queued below gets its first update in the
  // next call. The idle flag seen by a wait state is therefore never one from before its process
  // was queued.
  const int managed = QJL_ProcMgrUpdate(w->procs);
  if (managed == 0 || managed == 2) QJL_NetErrShow(0);
  const BOOL idle = managed == 0;
  switch (w->state) {
  case BV_START:
    w->state = BV_LOGIN;
    break;
  case BV_LOGIN: {
    std::memset(w->subParam, 0, sizeof w->subParam);
    LoginParam *login = (LoginParam *)w->subParam;
    login->gameData = w->param->gameData;
    login->kind = 0;
    login->variant = 1;
    login->service = LOGIN_KIND_BATTLE_VIDEO;
    login->token = w;
    // result lies outside subParam, so the video's request for a new login survives the clearing
    // above and reaches the login as entryMode 1.
    login->entryMode = w->result == BATTLE_VIDEO_RELOGIN ? 1 : 0;
    QJL_ProcMgrQueueProc(w->procs, LOGIN_OVERLAY, &WIFILOGIN_PROC_FUNCTIONS, login);
    w->state = BV_LOGIN_WAIT;
    break;
  }
  case BV_LOGIN_WAIT:
    if (!idle) break;
    // A login result of 0 is success. Any other ends the shell without video or logout.
    if (((LoginParam *)w->subParam)->result == 0) {
      w->connected = 1;
      w->state = BV_VIDEO;
    } else {
      w->state = BV_END;
    }
    break;
  case BV_VIDEO: {
    // Read before the clearing, because the video's parameters take over the same bytes.
    const u32 loginResult = (u32)((LoginParam *)w->subParam)->result;
    std::memset(w->subParam, 0, sizeof w->subParam);
    BrMainParam *video = (BrMainParam *)w->subParam;
    video->mode = w->param->mode;
    video->gameData = w->param->gameData;
    video->loginResult = loginResult;
    w->result = 0;
    QJL_ProcMgrQueueProc(w->procs, BATTLE_VIDEO_OVERLAY, &BR_MAIN_PROC_FUNCTIONS, video);
    w->state = BV_VIDEO_WAIT;
    break;
  }
  case BV_VIDEO_WAIT:
    if (!idle) break;
    w->result = ((BrMainParam *)w->subParam)->result;
    // On a new login connected stays 1, so XNC_UpdateConnection goes on being called meanwhile.
    w->state = w->result == BATTLE_VIDEO_RELOGIN ? BV_LOGIN : BV_LOGOUT;
    break;
  case BV_LOGOUT: {
    std::memset(w->subParam, 0, 32);
    LogoutParam *logout = (LogoutParam *)w->subParam;
    logout->gameData = w->param->gameData;
    logout->kind = 0;
    logout->variant = 1;
    QJL_ProcMgrQueueProc(w->procs, LOGIN_OVERLAY, &WIFILOGOUT_PROC_FUNCTIONS, logout);
    // From this call on the shell no longer updates the connection, while the logout process does
    // its work.
    w->connected = 0;
    w->state = BV_LOGOUT_WAIT;
    break;
  }
  case BV_LOGOUT_WAIT:
    if (idle) w->state = BV_END;
    break;
  // BV_END lands here, and 1 tells the process system that the shell is finished.
  default:
    return 1;
  }
  if (w->connected) XNC_UpdateConnection();
  return 0;
}

// Undoes BattleVideo_Init backwards: the heap goes last because the manager and the work lie in
// it.
int BattleVideo_Exit(QJL_Proc *proc, int *, void *, void *work) {
  QJL_ProcMgrFree(((BattleVideoWork *)work)->procs);
  QJL_ProcReleaseSubsystem(proc);
  QJL_HeapDelete(BATTLE_VIDEO_HEAP);
  return 1;
}

QZ_MACHDATA PROC_FUNCTIONS BATTLE_VIDEO_PROC_FUNCTIONS = {BattleVideo_Init, BattleVideo_Main, BattleVideo_Exit};

} // namespace QZ_NS
