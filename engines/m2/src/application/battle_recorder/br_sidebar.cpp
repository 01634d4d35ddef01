// The recorder's side bars and its online requests. The bars move on every
// second frame only, so their steps are counted in bar steps, not frames.
#include "m2/br_sidebar.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "fx/fx_trig.h"
#include "host/asset.h"

#include "m2/cl_act.h"
#include "m2/game_data.h"
#include "m2/net_layer.h"
#include "m2/ovl.h"
#include "m2/player_info.h"
#include "m2/qdz_profile.h"
#include "m2/services.h"
#include "m2/snd.h"
#include "m2/xnc_rap.h"
#include "m2/xnc_rap_common.h"

namespace QZ_NS {

// Two separate parts share this code. The first slides, sways and stretches the side bar sprites:
// a Start call picks a move and resets its state, then BrSidebar_Main advances the bar's state
// machine and writes position and scale to the sprite. The second handles one online request at a
// time: BrNet_StartRequest arms the send step, BrNet_Main runs the current step and then the
// session, callbacks raise done flags, and the download getters give out data only once their flag
// is up. A network event can close the session before BrNet_Exit does.
QZ_MACHDATA static BrSidebarRow sc_sidebar_data[BR_SIDEBARS] = {};
QZ_ASSET(QZ_GAME_CODE, "br_sidebar_sc_sidebar_data", sc_sidebar_data, "s16*8,u32*2")

enum : u32 { SIDEBAR_OBJ_MAIN = 4, SIDEBAR_OBJ_SUB = 5, OPEN_WAIT = 4, OPEN_SWAY = 4, OPEN_SWAY_STEP = 32 };

// ---------------------------------------------------------------- side bars

// sin(degrees) in 4096ths.
static s32 BrSidebar_Sin(s32 degrees) { return FX_SinIdx((s32)((u32)degrees * 65535u / 360u)); }
// The sign mirrors the motion: for a positive sine, a bar with direction set sways toward smaller
// x, the other toward larger x.
static s32 BrSidebar_Dir(const BrSidebarBar *b) { return b->row.direction ? 1 : -1; }

// Positions carry 12 fraction bits, so 40960 becomes pixel 10.
static void BrSidebar_Put(BrSidebarBar *b) {
  if (!b->sprite) return;
  ClActor_SetPos(b->sprite, (s16)(b->x >> 12), (s16)(b->y >> 12));
  ClActor_SetScaleAxis(b->sprite, 0, b->scale);
}

// Falls by one end scale per bar step until no longer above it: three times the end scale goes to
// two, then one, and stays. A start scale that is not a whole multiple finishes below it.
static void BrSidebar_DropScale(BrSidebarBar *b) {
  if (b->scale > (s32)BR_SIDEBAR_END_SCALE) b->scale -= (s32)BR_SIDEBAR_END_SCALE;
}

static void BrSidebar_MoveOpen(BrSidebarBar *b) {
  // At least 1, because n divides the distance in state 3.
  const s32 n = b->row.steps > 0 ? b->row.steps : 1;
  switch (b->state) {
    case 0:
      if (b->sprite) ClActor_SetVisible(b->sprite, TRUE);
      b->counter = 0;
      b->scale = b->row.startScale;
      b->state = 1;
      break;
    case 1:
      if (++b->counter >= (s32)OPEN_WAIT) {
        b->movingX = b->x;
        b->counter = 0;
        b->state = 2;
      }
      break;
    case 2:
      // A full sine is 4096, which is one pixel, and the sway adds up. From angle 0 the four steps
      // use 0, 32, 64 and 96 degrees, about 2.4 pixels together.
      b->movingX -= BrSidebar_Dir(b) * BrSidebar_Sin(b->angle);
      b->angle = (b->angle + (s32)OPEN_SWAY_STEP) % 360;
      b->x = b->movingX;
      if (++b->counter >= (s32)OPEN_SWAY) {
        b->counter = 0;
        b->state = 3;
      }
      break;
    case 3: {
      const s32 openX = (s32)b->row.openX << 12;
      // Counter 0 only fixes the step size, 1 to n move the bar, and n + 1 snaps it to the target,
      // since the division drops the remainder: a distance of 10 over 4 steps adds 2 four times,
      // reaches 8 and is then set to 10.
      if (b->counter == 0) {
        b->addX = (openX - b->x) / n;
      } else if (b->counter <= n) {
        b->x += b->addX;
      } else {
        b->x = openX;
        b->state = 4;
      }
      ++b->counter;
      BrSidebar_DropScale(b);
      break;
    }
    // State 4 hands over to MoveBound, whose own state 0 runs on the next bar step.
    default:
      b->state = 0;
      b->move = BR_SIDEBAR_MOVE_BOUND;
      break;
  }
}

static void BrSidebar_MoveBound(BrSidebarBar *b) {
  switch (b->state) {
    case 0:
      if (b->sprite) ClActor_SetVisible(b->sprite, TRUE);
      // Pins the bar to the open position, so a bound move started without an open one has the
      // same centre.
      b->x = b->movingX = (s32)b->row.openX << 12;
      b->angle = b->row.startAngle;
      b->state = 1;
      break;
    default:
      // Worked out from the fixed centre and not from the last x, so errors cannot add up and the
      // swing stays within 3 pixels either side.
      b->x = b->movingX - BrSidebar_Dir(b) * 3 * BrSidebar_Sin(b->angle);
      // The second fold keeps the angle in 0 to 359 for negative steps: 10 with a step of -30
      // gives -20, then 340. BrSidebar_Sin multiplies as unsigned, so it needs an angle that is
      // not negative.
      b->angle = ((b->angle + b->row.angleStep) % 360 + 360) % 360;
      BrSidebar_DropScale(b);
      break;
  }
}

static void BrSidebar_MoveClose(BrSidebarBar *b) {
  const s32 n = b->row.steps > 0 ? b->row.steps : 1;
  switch (b->state) {
    case 0:
      if (b->sprite) ClActor_SetVisible(b->sprite, TRUE);
      b->counter = 0;
      b->state = 1;
      break;
    case 1: {
      const s32 startX = (s32)b->row.startX << 12;
      if (b->counter == 0) {
        // Measured from the present x and scale, so closing can interrupt an opening or a swing.
        b->addX = (startX - b->x) / n;
        b->addScale = ((s32)b->row.startScale - b->scale) / n;
      } else if (b->counter <= n) {
        b->x += b->addX;
        b->scale += b->addScale;
      } else {
        b->x = startX;
        b->scale = b->row.startScale;
        b->state = 2;
      }
      ++b->counter;
      break;
    }
    default:
      break;
  }
}

BrSidebar *BrSidebar_Init(ClActUnit *cellUnit, BrFade *, BrRes *res, HeapID heap) {
  BrSidebar *bar = (BrSidebar *)QJL_HeapAlloc(heap, sizeof(BrSidebar), TRUE);
  std::memset(bar, 0, sizeof(*bar));
  bar->res = res;
  BrRes_LoadOBJ(res, SIDEBAR_OBJ_MAIN, heap);
  BrRes_LoadOBJ(res, SIDEBAR_OBJ_SUB, heap);
  for (u32 i = 0; i < BR_SIDEBARS; ++i) {
    BrSidebarBar *b = &bar->bar[i];
    b->row = sc_sidebar_data[i];
    const BOOL sub = b->row.screen != 0;
    BrResObjData obj = {};
    const BOOL loaded = BrRes_GetObjData(res, sub ? SIDEBAR_OBJ_SUB : SIDEBAR_OBJ_MAIN, &obj);
    b->x = (s32)b->row.startX << 12;
    b->y = (s32)b->row.y << 12;
    b->movingX = b->x;
    b->scale = b->row.startScale;
    b->angle = b->row.startAngle;
    ClActorSetupEx setup = {};
    setup.x = b->row.startX;
    setup.y = b->row.y;
    setup.bgPriority = 1;
    setup.scaleX = b->scale;
    setup.scaleY = CLACT_ONE;
    setup.affineMode = 2;  // double size
    // Without its resource a bar keeps a null sprite yet is still marked in use, so code that
    // touches the sprite checks the pointer.
    if (loaded)
      b->sprite = ClActor_CreateEx(cellUnit, (u16)obj.chars, (u16)obj.pltt, (u16)obj.cellAnim, &setup,
                                   (u16)(sub ? CLACT_VRAM_SUB : CLACT_VRAM_MAIN), heap);
    if (b->sprite) {
      ClActor_SetAffineMode(b->sprite, 2);
      ClActor_SetObjMode(b->sprite, 0);
      ClActor_SetVisible(b->sprite, FALSE);
    }
    b->inUse = 1;
  }
  return bar;
}

// Sprites are deleted before the resources they were created from are unloaded.
void BrSidebar_Exit(BrSidebar *bar, BrRes *res) {
  for (u32 i = 0; i < BR_SIDEBARS; ++i)
    if (bar->bar[i].inUse && bar->bar[i].sprite) ClActor_Delete(bar->bar[i].sprite);
  BrRes_UnloadOBJ(res, SIDEBAR_OBJ_MAIN);
  BrRes_UnloadOBJ(res, SIDEBAR_OBJ_SUB);
  QJL_HeapFree(bar);
}

void BrSidebar_Main(BrSidebar *bar) {
  for (u32 i = 0; i < BR_SIDEBARS; ++i) {
    BrSidebarBar *b = &bar->bar[i];
    if (!b->inUse) continue;
    // The toggle starts at 0, so the first call moves the bar and the second rests.
    b->toggle ^= 1;
    if (!b->toggle) continue;
    switch (b->move) {
      case BR_SIDEBAR_MOVE_OPEN:
        BrSidebar_MoveOpen(b);
        break;
      case BR_SIDEBAR_MOVE_BOUND:
        BrSidebar_MoveBound(b);
        break;
      case BR_SIDEBAR_MOVE_CLOSE:
        BrSidebar_MoveClose(b);
        break;
      default:
        break;
    }
    BrSidebar_Put(b);
  }
}

// Leaves x alone, so opening and closing set out from where the bar stands.
static void BrSidebar_Start(BrSidebar *bar, u32 move) {
  for (u32 i = 0; i < BR_SIDEBARS; ++i) {
    bar->bar[i].move = move;
    bar->bar[i].state = 0;
  }
}

void BrSidebar_StartOpen(BrSidebar *bar) { BrSidebar_Start(bar, BR_SIDEBAR_MOVE_OPEN); }
void BrSidebar_StartBound(BrSidebar *bar) { BrSidebar_Start(bar, BR_SIDEBAR_MOVE_BOUND); }
void BrSidebar_StartClose(BrSidebar *bar) { BrSidebar_Start(bar, BR_SIDEBAR_MOVE_CLOSE); }

// Jumps to the open position without touching move or state, so a running move goes on from there
// and a hidden sprite stays hidden.
void BrSidebar_SetEndPos(BrSidebar *bar) {
  for (u32 i = 0; i < BR_SIDEBARS; ++i) {
    BrSidebarBar *b = &bar->bar[i];
    b->x = b->movingX = (s32)b->row.openX << 12;
    b->scale = BR_SIDEBAR_END_SCALE;
    BrSidebar_Put(b);
  }
}

// Screens are compared as zero or nonzero, so any nonzero value picks the sub screen's bars.
void BrSidebar_SetVisible(BrSidebar *bar, u32 screen, BOOL visible) {
  for (u32 i = 0; i < BR_SIDEBARS; ++i) {
    BrSidebarBar *b = &bar->bar[i];
    if (b->inUse && b->sprite && (b->row.screen != 0) == (screen != 0)) ClActor_SetVisible(b->sprite, visible);
  }
}

// ---------------------------------------------------------------- requests

static void BrNet_Cb_PhotoUpload(void *user, QdzRapResult *) { ((BrNet *)user)->photoUploaded = 1; }
// Like its neighbours, ignores the result argument and only raises a flag on the BrNet given as
// init.user; the getters fetch the data later.
static void BrNet_Cb_PhotoDownload(void *user, QdzRapResult *) { ((BrNet *)user)->photoDownloaded = 1; }
static void BrNet_Cb_VideoUpload(void *user, QdzRapResult *) { ((BrNet *)user)->videoUploaded = 1; }
static void BrNet_Cb_VideoList(void *user, QdzRapResult *) { ((BrNet *)user)->videoList = 1; }
static void BrNet_Cb_VideoDownload(void *user, QdzRapResult *) { ((BrNet *)user)->videoDownloaded = 1; }
static void BrNet_Cb_Favourite(void *user, QdzRapResult *) { ((BrNet *)user)->favourite = 1; }

// A real function and not null, since BrNet_IsRequestEnd recognises a finished request by this
// pointer.
static void BrNet_Step_Idle(BrNet *) {}

static void BrNet_Step_Wait(BrNet *net) {
  if (QdzRap_IsIdle(&net->rap)) net->step = BrNet_Step_Idle;
}

// Runs once per request, then moves on to the wait step or, if refused, to idle.
static void BrNet_Step_Send(BrNet *net) {
  QdzRap *rap = &net->rap;
  BOOL taken = FALSE;
  switch (net->kind) {
    case BR_NET_PHOTO_UPLOAD:
      // The first word carries the shot's address as an integer, and 0 counts as not taken. The
      // memory must still be valid at this point, after BrNet_StartRequest has returned.
      taken = net->param[0] ? QdzRap_SendMusicalShotUpload(rap, net->profile, (const void *)(uintptr_t)net->param[0])
                            : FALSE;
      break;
    case BR_NET_PHOTO_DOWNLOAD:
      taken = QdzRap_SendMusicalShotDownload(rap, net->param[0] & 0xFFFF);
      break;
    case BR_NET_VIDEO_UPLOAD:
      taken = QdzRap_SendBattleVideoUpload(rap, net->profile);
      break;
    case BR_NET_VIDEO_DOWNLOAD:
      taken = QdzRap_SendBattleVideoDownload(rap, net->param[0]);
      break;
    case BR_NET_VIDEO_SEARCH: {
      // The condition block itself is the first word.
      BrBvSearchCond c;
      static_assert(sizeof(c) == sizeof(net->param[0]), "the search condition fills the first word");
      // The word holds the struct's own bytes, not a pointer to it.
      std::memcpy(&c, &net->param[0], sizeof(c));
      taken = QdzRap_SendBattleVideoSearch(rap, c.species, c.mode, c.country, c.region);
      break;
    }
    case BR_NET_VIDEO_LIST1:
      taken = QdzRap_SendBattleVideoList1(rap);
      break;
    case BR_NET_VIDEO_LIST3:
      taken = QdzRap_SendBattleVideoList3(rap);
      break;
    case BR_NET_VIDEO_LIST2:
      taken = QdzRap_SendBattleVideoList2(rap);
      break;
    case BR_NET_FAVOURITE:
      taken = QdzRap_SendBattleVideoFavorite(rap, net->param[0]);
      break;
    default:
      break;
  }
  if (!taken) {
    // Nothing was sent, so nothing will answer: the request ends here.
    std::fprintf(stderr, "qzport: the recorder's online request %u was not taken\n", (unsigned)net->kind);
    net->step = BrNet_Step_Idle;
    return;
  }
  net->step = BrNet_Step_Wait;
}

BrNet *BrNet_Init(GameData *gameData, u32 loginResult, HeapID heap) {
  QJL_OvlLoad(BR_NET_OVERLAY);
  BrNet *net = (BrNet *)QJL_HeapAlloc(heap, sizeof(BrNet), TRUE);
  std::memset(net, 0, sizeof(*net));
  net->gameData = gameData;
  net->loginResult = loginResult;
  net->heap = heap;
  QdzRapInit init = {};
  init.profileId = PlayerInfo_GetProfileId(GetGameDataPlayerInfo(gameData));
  init.heap = heap;
  init.gd = gameData;
  init.token = nullptr;
  init.user = net;
  init.callbacks[QDZRAP_CB_MUSICAL_UPLOAD] = BrNet_Cb_PhotoUpload;
  init.callbacks[QDZRAP_CB_MUSICAL_DOWNLOAD] = BrNet_Cb_PhotoDownload;
  init.callbacks[QDZRAP_CB_VIDEO_UPLOAD] = BrNet_Cb_VideoUpload;
  // No other callback raises videoList, the flag behind the three list getters.
  init.callbacks[QDZRAP_CB_VIDEO_SEARCH] = BrNet_Cb_VideoList;
  init.callbacks[QDZRAP_CB_VIDEO_DOWNLOAD] = BrNet_Cb_VideoDownload;
  init.callbacks[QDZRAP_CB_VIDEO_FAVORITE] = BrNet_Cb_Favourite;
  QdzRap_Init(&net->rap, &init);
  net->rapActive = 1;
  net->profile = QdzProfile_Create(heap);
  QdzProfile_SetFromGameData(net->profile, gameData);
  net->step = BrNet_Step_Idle;
  // Registered last, because BrNet_EventFunc uses the session as soon as an event arrives.
  XNCRap_SetEventFunc(BrNet_EventFunc, net);
  return net;
}

BOOL BrNet_EventFunc(void *work, s32 code, s32 type, s32 result) {
  BrNet *net = (BrNet *)work;
  if (GameData_CheckEventsPaused(net->gameData)) return TRUE;
  QdzRap_OnNetEvent(&net->rap, code, type, result);
  // Types 3 and 6 close the session. Clearing rapActive stops BrNet_Main and keeps BrNet_Exit from
  // closing it a second time.
  if ((type == 3 || type == 6) && net->rapActive) {
    QdzRap_Exit(&net->rap);
    net->rapActive = 0;
    XNCRap_SetEventFunc(nullptr, nullptr);
  }
  return FALSE;
}

void BrNet_Exit(BrNet *net) {
  // Unhooked first, so no event can reach net while it is being freed.
  XNCRap_SetEventFunc(nullptr, nullptr);
  QdzProfile_Free(net->profile);
  if (net->rapActive) QdzRap_Exit(&net->rap);
  QJL_HeapFree(net);
  QJL_OvlUnload(BR_NET_OVERLAY);
}

void BrNet_Main(BrNet *net) {
  if (!net->rapActive) return;
  // The step runs before the session, so the wait step judges a new request only on the next call,
  // after QdzRap_Main has run once.
  if (net->step) net->step(net);
  QdzRap_Main(&net->rap);
}

// Only records the request; sending waits for BrNet_Main. An unknown kind leaves a running request
// as it was.
void BrNet_StartRequest(BrNet *net, u32 kind, const u64 *param) {
  if (kind >= BR_NET_KINDS) {
    std::fprintf(stderr, "qzport: the recorder has no online request %u\n", (unsigned)kind);
    return;
  }
  // Two words are read even for kinds that use one. With null, the previous request's words stay.
  if (param) {
    net->param[0] = param[0];
    net->param[1] = param[1];
  }
  // Lowered so that a getter cannot pass off the last request's answer as this one's.
  net->photoUploaded = net->photoDownloaded = net->videoUploaded = 0;
  net->videoDownloaded = net->videoList = net->favourite = 0;
  net->kind = kind;
  net->step = BrNet_Step_Send;
}

BOOL BrNet_IsRequestEnd(const BrNet *net) { return net->step == BrNet_Step_Idle ? TRUE : FALSE; }

// Takes the pending result and returns 0 if there is none. *messageId is written only when a
// message applies, so the caller must preset it. Unlisted kinds and codes give 1 without a
// message.
u32 BrNet_GetResultMsg(BrNet *net, u32 *messageId) {
  QdzRapResult *r = nullptr;
  if (!QdzRap_GetResult(&net->rap, &r) || !r) return 0;
  // Copied out before the result is cleared, as r points to the session's data.
  const u32 kind = r->kind, code = r->code, detail = r->detail;
  QdzRap_ClearResult(&net->rap);
  u32 answer = 1;
  s32 msg = -1;
  switch (kind) {
    case 0:
      if (detail != 0) msg = (s32)(283 + detail);
      break;
    case 1:
      if (detail == 7) msg = 305;
      break;
    case 2:
      // Tested ahead of detail, so this code gives 0 even when detail is 0.
      if (code == 22003) {
        answer = 0;
      } else if (detail == 0) {
        answer = 1;
      } else if (code == 21000) {
        answer = 2;
        msg = (s32)(230 + detail);
      } else if (code == 21001) {
        answer = 2;
        msg = (s32)(237 + detail);
      } else if (code == 22000) {
        // Details 150 to 153 index the table: 151 records error 66. Answer 3 then marks the BrNet
        // as failed.
        if (detail >= 150 && detail <= 153) {
          const s32 kLost[4] = {65, 66, 68, 67};
          QJL_SndStop();
          NetState_RecordError(0, 0, 0, kLost[detail - 150]);
          answer = 3;
        } else {
          answer = 2;
          // For example, detail 5 gives message 266.
          msg = (s32)(261 + detail);
        }
      } else if (code == 22001) {
        answer = 2;
        msg = (s32)(269 + detail);
      } else if (code == 22002) {
        // Carries a message although the answer is 1, so callers cannot take 1 to mean there is
        // nothing to show.
        answer = 1;
        msg = (s32)(274 + detail);
      }
      break;
    default:
      break;
  }
  if (answer == 3) net->failed = 1;
  if (messageId && msg >= 0) *messageId = (u32)msg;
  return answer;
}

// Case 2 alone marks the BrNet as failed. Case 3 shows the fatal error itself and returns 0, the
// same as no error.
u32 BrNet_CheckError(BrNet *net) {
  if (!net) return 0;
  switch (XNCRapCommon_CheckError(1, 0)) {
    case 1:
      QJL_SndStop();
      return 1;
    case 2:
      QJL_SndStop();
      net->failed = 1;
      return 2;
    case 3:
      QJL_SndStop();
      QJL_NetErrShowFatal();
      return 0;
    default:
      return 0;
  }
}

// BrNet_StartRequest does not lower this flag, so a failure outlasts the request that met it.
BOOL BrNet_IsFailed(const BrNet *net) { return net->failed ? TRUE : FALSE; }

// Until the callback has run, returns FALSE and leaves *count alone. Afterwards it returns TRUE
// even for a count of 0, and can be called again until the next request.
BOOL BrNet_GetDownloadMusicalShot(BrNet *net, const void **buffer, u32 maxCount, u32 *count) {
  if (!net->photoDownloaded) return FALSE;
  *count = QdzRapResponse_GetMusicalShots(&net->rap, buffer, maxCount);
  return TRUE;
}

BOOL BrNet_GetUploadVideoNumber(BrNet *net, u64 *number) {
  if (!net->videoUploaded) return FALSE;
  *number = QdzRapResponse_GetBattleVideoNumber();
  return TRUE;
}

BOOL BrNet_GetDownloadVideo(BrNet *net, void **recording, u64 *result) {
  if (!net->videoDownloaded) return FALSE;
  *result = QdzRapResponse_GetBattleVideo(&net->rap, recording);
  return TRUE;
}

// Unlike the other getters, also returns FALSE for an empty list. *count is written only once the
// list has arrived, so presetting it tells the two cases apart.
static BOOL BrNet_GetList(BrNet *net, void *buffer, u32 maxCount, u32 *count) {
  if (!net->videoList) return FALSE;
  *count = QdzRapResponse_GetBattleVideoList(&net->rap, buffer, maxCount);
  return *count != 0 ? TRUE : FALSE;
}

// The three list getters read the same response, so what they return depends on the last request
// sent and not on the getter chosen.
BOOL BrNet_GetDownloadVideoListA(BrNet *net, void *buffer, u32 maxCount, u32 *count) {
  return BrNet_GetList(net, buffer, maxCount, count);
}
BOOL BrNet_GetDownloadVideoListB(BrNet *net, void *buffer, u32 maxCount, u32 *count) {
  return BrNet_GetList(net, buffer, maxCount, count);
}
BOOL BrNet_GetDownloadVideoListC(BrNet *net, void *buffer, u32 maxCount, u32 *count) {
  return BrNet_GetList(net, buffer, maxCount, count);
}

}  // namespace QZ_NS
