// The beacon search: the network layer in beacon-exchange mode while the
// field is idle, the own game beacon on air and the heard ones handed to the
// beacon system. Heard beacons come from other machines: only what the pipe
// has checked whole is read, and their counts are read within their bits.
#include "m2/game_comm_sys.h"

#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"
#include "m2/game_beacon.h"
#include "m2/game_data.h"
#include "m2/event_irc.h"
#include "m2/game_system.h"
#include "m2/key.h"
#include "m2/net_packet.h"
#include "m2/net_whpipe.h"
#include "m2/player_info.h"
#include "m2/qjl_net.h"
#include "m2/services.h"
#include "m2/wih_xnc.h"
#include "os/os_system.h"

namespace QZ_NS {

enum : u32 {
  DUMP_HEAP = 12,
  AP_HELPER_CAPACITY = 4,
  AP_HELPER_HEAP = 5 | 0x8000,  // the search's heap, from its end
  PARENTAL_RESTRICTED = 0x21,  // bits 0 and 5 of the record's first word
};

// The network layer's settings: the callbacks here, the numbers from the ROM.
QZ_MACHDATA static QJL_NetInitData sGameBeaconSearchNetInit = {
    .getBeaconData = GameBeaconSearch_GetSendBeacon,
    .getBeaconSize = GameBeaconSearch_GetBeaconSize,
    .isBeaconMatch = GameBeaconSearch_AcceptAnyBeacon,
    .onError = GameBeaconSearch_OnNetError,
    .onEnd = GameBeaconSearch_OnNetEnd,
};
QZ_ASSET(QZ_GAME_CODE, "game_beacon_search_sGameBeaconSearchNetInit", sGameBeaconSearchNetInit,
         "ptr,s32,ptr*15,u32*3,u16*6,u8*8,u32,u16*2")

static u16 Header(const u8 *beacon) { return (u16)(beacon[1] | beacon[2] << 8); }
// These readers unpack the 16-bit header word that GameBeaconSearch_GetSendBeacon packs into bytes
// 1 and 2, low byte first. A change to the layout has to be made on both sides.
static u32 Members(u16 h) { return h & BEACON_SEARCH_MEMBERS; }
static u32 Capacity(u16 h) { return h >> BEACON_SEARCH_CAPACITY_SHIFT & 0xF; }
static u32 Kind(u16 h) { return h >> BEACON_SEARCH_KIND_SHIFT & BEACON_SEARCH_KIND_MASK; }

// ---------------------------------------------------------------- steps

void *GameBeaconSearch_Init(u32 *, void *gameSystem) {
  GameSystem *gs = (GameSystem *)gameSystem;
  GameBeaconSearchWork *w =
      (GameBeaconSearchWork *)QJL_HeapAlloc(BEACON_SEARCH_HEAP, sizeof(GameBeaconSearchWork), TRUE);
  std::memset(w, 0, sizeof *w);
  w->gameData = GSYS_GetGameData(gs);
  w->commSys = GSYS_GetGameCommSystem(gs);
  // When both numbers match, the search begins with the cooldown running, and session beacons are
  // passed over until Main has counted it down.
  if (GameCommSys_GetLastCommNo(w->commSys) == 2 && GameCommSys_GetCounter(w->commSys) == 5)
    GameBeaconSearch_StartType35Wait(w);
  return w;
}

// The first call starts the network layer and reports "not done"; later calls poll.
// GameBeaconSearch_OnNetInit moves the state to ready, and a refused start ends the wait as well.
BOOL GameBeaconSearch_InitWait(u32 *subState, void *, void *work) {
  GameBeaconSearchWork *w = (GameBeaconSearchWork *)work;
  if (*subState == 0) {
    QJL_HeapDumpOnFailure(DUMP_HEAP);
    QJL_NetInit(&sGameBeaconSearchNetInit, GameBeaconSearch_OnNetInit, w);
    // A layer that refused these settings (its message said why) never
    // becomes ready: the search then stays idle instead of waiting forever.
    w->netRefused = QJL_NetGetWork() != w;
    *subState = 1;
    return FALSE;
  }
  return w->netRefused || w->state >= BEACON_SEARCH_NET_READY;
}

void GameBeaconSearch_Main(u32 *, void *, void *work) {
  GameBeaconSearchWork *w = (GameBeaconSearchWork *)work;
  // While events are paused nothing below runs, so the cooldown stands still too.
  if (GameData_CheckEventsPaused(w->gameData) == 1) return;
  // A network error, or a closed lid while the UI callback condition holds, asks the communication
  // system to leave. The frame ends there, with no send or scan.
  if (QJL_NetErrCheck() || (GCTX_HIDIsLidClosed() == 1 && GetIsShouldUICallback() == 1)) {
    GameCommSys_ExitReq(w->commSys);
    return;
  }
  if (w->cooldown > 0) w->cooldown--;
  // A changed record is handed to the pipe before the scan, in the same frame.
  GameBeaconSys_SendIfUpdated();
  u32 slot;
  GameBeaconSearch_ScanBeacons(w, &slot);
  WihXnc_TickTimers();
}

// Closing the network layer finishes later: its callback resets the state, and ExitWait polls for
// that. A refused layer is not closed here, since it did not take this work.
BOOL GameBeaconSearch_Exit(u32 *, void *, void *work) {
  GameBeaconSearchWork *w = (GameBeaconSearchWork *)work;
  if (w->apHelper) WihXnc_Destroy(w->apHelper);
  w->apHelper = nullptr;
  if (!w->netRefused) QJL_NetExit(GameBeaconSearch_OnNetExit);
  return TRUE;
}

BOOL GameBeaconSearch_ExitWait(u32 *, void *, void *work) {
  GameBeaconSearchWork *w = (GameBeaconSearchWork *)work;
  // The work must outlive the network layer, whose callbacks still write to it. It is freed only
  // once the exit callback has reported.
  if (w->state != BEACON_SEARCH_NET_NONE) return FALSE;
  QJL_HeapFree(w);
  if (QJL_NetErrCheck()) QJL_NetErrClear();
  return TRUE;
}

void GameBeaconSearch_StartType35Wait(void *search) {
  // The value counts down by one for each GameBeaconSearch_Main call that gets past its early
  // returns.
  if (search) ((GameBeaconSearchWork *)search)->cooldown = BEACON_SEARCH_COOLDOWN;
}

// ---------------------------------------------------------------- the network layer's callbacks

void GameBeaconSearch_OnNetInit(void *work) {
  GameBeaconSearchWork *w = (GameBeaconSearchWork *)work;
  w->state = BEACON_SEARCH_NET_READY;
  w->apHelper = WihXnc_Create(AP_HELPER_CAPACITY, AP_HELPER_HEAP);
}

void GameBeaconSearch_OnNetExit(void *work) { ((GameBeaconSearchWork *)work)->state = BEACON_SEARCH_NET_NONE; }
void GameBeaconSearch_OnNetError(void *, s32, void *work) {
  if (work) ((GameBeaconSearchWork *)work)->netError = 1;
}
void GameBeaconSearch_OnNetEnd(void *) {}
u32 GameBeaconSearch_GetBeaconSize(void *) { return BEACON_SEARCH_BEACON_SIZE; }
// Nothing is filtered at this level; GameBeaconSearch_FindJoinableBeacon sorts beacons by their
// command base later.
BOOL GameBeaconSearch_AcceptAnyBeacon(u32, u32) { return TRUE; }

static BOOL ParentalRestricted() {
  if (!OS_IsRunOnZiz()) return FALSE;
  const u8 *info = (const u8 *)OS_GetParentalControlInfoPtr();
  // Both bits must be set: a first byte of 0x01 or 0x20 fails, while 0x21 or 0x61 passes.
  return info && (info[0] & PARENTAL_RESTRICTED) == PARENTAL_RESTRICTED;
}

// Rebuilds the beacon in the work's own buffer at each call and returns that buffer, so the result
// is overwritten by the next call and ends with the work.
void *GameBeaconSearch_GetSendBeacon(void *work) {
  GameBeaconSearchWork *w = (GameBeaconSearchWork *)work;
  u8 *b = w->sendBeacon;
  std::memset(b, 0, BEACON_SEARCH_BEACON_SIZE);
  b[0] = BEACON_SEARCH_COMMAND_BASE;
  // The mask keeps a large count from spilling into the other header fields.
  u16 h = (u16)(QJL_NetGetNegotiatedCount() & BEACON_SEARCH_MEMBERS);
  h |= BEACON_SEARCH_CAPACITY << BEACON_SEARCH_CAPACITY_SHIFT;
  if (NetSystem_HasErrorChecked()) h |= BEACON_SEARCH_ERROR;
  h |= BEACON_SEARCH_KIND_GAME_BEACON << BEACON_SEARCH_KIND_SHIFT;
  if (ParentalRestricted()) h |= BEACON_SEARCH_PARENTAL;
  if (OS_IsRunOnZiz()) h |= BEACON_SEARCH_ENHANCED;
  b[1] = (u8)h;
  b[2] = (u8)(h >> 8);
  b[3] = BEACON_SEARCH_ALWAYS;
  if (GameCommSys_IsInResearchGraphOrMission(w->commSys)) b[3] |= BEACON_SEARCH_IN_GRAPH_OR_MISSION;
  if (!GCTX_HIDIsLidClosed()) b[3] |= BEACON_SEARCH_LID_OPEN;
  const u32 id = getIDAsUInt(GetGameDataPlayerInfo(w->gameData));
  std::memcpy(b + 4, &id, sizeof id);
  // The game beacon system writes its record straight into the buffer; without a system it writes
  // zeros.
  GameBeaconSys_GetSendBeacon((GameBeacon *)(b + BEACON_SEARCH_GAME_BEACON_AT));
  return b;
}

// ---------------------------------------------------------------- scan

const u8 *GameBeaconSearch_PickBetterBeacon(const u8 *later, const u8 *best) {
  // A tie goes to the later beacon: 2 of 4 members beats an earlier 2 of 4. A later beacon that is
  // full or has its error bit set does not win. The error bit of the best one so far is not looked
  // at.
  const u16 l = Header(later), b = Header(best);
  if (!(l & BEACON_SEARCH_ERROR) && Members(l) < Capacity(l) && Members(l) >= Members(b)) return later;
  return best;
}

const u8 *GameBeaconSearch_FindJoinableBeacon(GameBeaconSearchWork *w, u32 *slotOut) {
  const u8 *best = nullptr;
  u32 bestSlot = 0;
  for (u32 i = 0; i < WHPIPE_PARENTS; i++) {
    const u8 base = NetWhpipe_GetBeaconCommandBase(i);
    if (base != BEACON_SEARCH_COMMAND_BASE && base != BEACON_SEARCH_SESSION_BASE) continue;
    // During the cooldown, session beacons are skipped without being consumed, so they can still
    // be picked afterwards.
    if (base == BEACON_SEARCH_SESSION_BASE && w->cooldown != 0) continue;
    const u8 *data = (const u8 *)QJL_NetGetBeaconData(i);
    if (!data) continue;
    const u16 h = Header(data);
    // A full beacon is consumed at once to free its slot. A capacity of 0 counts as full too.
    if (Members(h) >= Capacity(h)) {
      NetWhpipe_ConsumeBeacon(i);
      continue;
    }
    // The first candidate is taken without a look at its error bit, which is why
    // GameBeaconSearch_ScanBeacons tests that bit again.
    if (!best || GameBeaconSearch_PickBetterBeacon(data, best) == data) {
      best = data;
      bestSlot = i;
    }
  }
  // The slot is written only when a beacon was found; otherwise the caller's value stays.
  if (best && slotOut) *slotOut = bestSlot;
  return best;
}

BOOL GameBeaconSearch_ScanBeacons(GameBeaconSearchWork *w, u32 *slotOut) {
  // The call that starts the search reports nothing, and scanning begins with the next one.
  if (w->state == BEACON_SEARCH_NET_READY) {
    QJL_NetStartSearch(0, nullptr);
    w->state = BEACON_SEARCH_SEARCHING;
    return FALSE;
  }
  if (w->state != BEACON_SEARCH_SEARCHING) return FALSE;
  u32 slot = 0;
  const u8 *data = GameBeaconSearch_FindJoinableBeacon(w, &slot);
  if (!data) return FALSE;
  if (slotOut) *slotOut = slot;
  const u16 h = Header(data);
  if (h & BEACON_SEARCH_ERROR) {
    NetWhpipe_ConsumeBeacon(slot);
  } else if (Kind(h) == BEACON_SEARCH_KIND_GAME_BEACON) {
    // The record is copied into a local first, which gives it proper alignment and leaves it
    // independent of the pipe's slot. A beacon of another kind is not consumed: it stays in the
    // slot whose number the caller gets through slotOut.
    GameBeacon heard;
    std::memcpy(&heard, data + BEACON_SEARCH_GAME_BEACON_AT, sizeof heard);
    GameBeaconSys_Receive(&heard);
    NetWhpipe_ConsumeBeacon(slot);
  }
  return TRUE;
}

} // namespace QZ_NS
