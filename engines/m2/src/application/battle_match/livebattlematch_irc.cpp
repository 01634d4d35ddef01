// The live competition's infrared side. What arrives from the other machine
// is taken only at its command's exact size, only from the partner through
// the own handle; a player record or team that would index past the tables
// later is dropped with one line.
#include "m2/livebattlematch_irc.h"

#include <cstddef>
#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m2/assert.h"
#include "m2/delivery.h"
#include "m2/edition.h"
#include "m2/event_irc.h"
#include "m2/game_system.h"
#include "m2/msgdata.h"
#include "m2/net_irc.h"
#include "m2/net_layer.h"
#include "m2/net_packet.h"
#include "m2/player_info.h"
#include "m2/qjl_net.h"
#include "m2/strbuf.h"
#include "m2/vsk.h"
#include "m2/wifibattlematch_net.h"
#include "m2/wifibattlematch_sys.h"

namespace QZ_NS {

namespace {

enum : u32 {
  DEFAULT_NAME_FILE = 417,
  PARAM_OPENED_A = 1,
  PARAM_OPENED_B = 2,
  PARAM_DAMAGED = 3,
  PARAM_SPECIES = 5,
};

} // namespace

// All four commands share one buffer function, so every payload lands in the same recvBuffer and a
// later command overwrites an earlier one. What a command leaves behind for its own is just its
// flag in received.
QZ_MACHDATA static NetCommandRow sLiveBattleMatchIrcCommands[LIVE_IRC_COMMANDS] = {
    {LiveBattleMatchIrc_RecvPlayerData, LiveBattleMatchIrc_GetRecvBuffer},
    {LiveBattleMatchIrc_RecvParty, LiveBattleMatchIrc_GetRecvBuffer},
    {LiveBattleMatchIrc_RecvUnused, LiveBattleMatchIrc_GetRecvBuffer},
    {LiveBattleMatchIrc_RecvReady, LiveBattleMatchIrc_GetRecvBuffer},
};

// The infrared settings: the numbers from the ROM.
QZ_MACHDATA QJL_NetInitData sLiveBattleMatchIrcNetInit = {};
QZ_ASSET(QZ_GAME_CODE, "livebattlematch_irc_sLiveBattleMatchIrcNetInit", sLiveBattleMatchIrcNetInit,
         "ptr,s32,ptr*15,u32*3,u16*6,u8*8,u32,u16*2")

QZ_MACHBSS static s32 sLiveBattleMatchIrcIsLinked;

static LiveBattleMatchIrc *Irc(void *work) { return (LiveBattleMatchIrc *)work; }

// Both tests are needed: the handle must be the own one, and the sender must not be this machine,
// since a command that came back to its sender would otherwise count as the partner's answer.
static BOOL FromPartner(s32 netId, void *handle) {
  return handle == NetHandle_GetOwn() && netId != (s32)NetSystem_GetNetId();
}

// The link has two machines, so the partner's id follows from the own: id 0 sends to 1, and id 1
// sends to 0.
static u32 OtherMachine(void) { return NetSystem_GetNetId() == 0 ? 1 : 0; }

static BOOL SendToOther(u32 command, u32 size, const void *data) {
  return QJL_NetSendCommandToMachine(NetHandle_GetOwn(), OtherMachine(), command, size, data, TRUE, TRUE, FALSE);
}

static void RemovePeerFilter(void) { NetDevIrc_SetPeerFilter(nullptr); }

// ---------------------------------------------------------------- checks of what arrives

static BOOL LiveIrcPartyHolds(const void *image) {
  // The check works on a local copy. The image may start in the middle of a record, at no promised
  // alignment, and the check takes a pointer it could write through, while the received bytes are
  // const.
  VoskParty party;
  std::memcpy(&party, image, sizeof party);
  return WifiBattleMatchNet_PartyHolds(&party);
}

static void LiveIrcHoldName(LiveBattleMatchIrc *irc, PlayerInfo *info) { WifiBattleMatchNet_HoldName(info, irc->heapId); }

// ---------------------------------------------------------------- command rows

void *LiveBattleMatchIrc_GetRecvBuffer(s32 netId, void *work, s32 size) {
  // A command of this machine has no business in the buffer, where it could overwrite a partner's
  // record not yet taken, so it gets no place at all.
  if (netId == (s32)NetSystem_GetNetId()) {
    QJL_ASSERT(!"the live link's own command");
    return nullptr;
  }
  // More than the buffer holds has no place to land.
  if (size < 0 || size > (s32)LIVE_IRC_RECV_BUFFER) return nullptr;
  // This is only a landing place of sufficient size. The exact size of each command is checked
  // later by its receive function, which is also what raises the flag.
  return Irc(work)->recvBuffer;
}

static const void *LiveIrcPayload(LiveBattleMatchIrc *irc, const void *data, u32 size) {
  // The data may already lie in recvBuffer, because the buffer function handed that address out.
  // Copying a block onto itself with memcpy is undefined, so the copy is made only when the data
  // lies elsewhere.
  if (data != irc->recvBuffer) std::memcpy(irc->recvBuffer, data, size);
  return irc->recvBuffer;
}

void LiveBattleMatchIrc_RecvPlayerData(s32 netId, s32 size, const void *data, void *work, void *handle) {
  LiveBattleMatchIrc *irc = Irc(work);
  // The size is settled before anything is read, because the team check below reaches into the
  // record at the offset of party and would run past a shorter payload.
  if (!FromPartner(netId, handle) || size != (s32)WBM_LINK_PLAYER_SIZE || !data) return;
  if (!LiveIrcPartyHolds((const u8 *)data + offsetof(WifiBattleMatchLinkPlayer, party))) {
    std::fprintf(stderr, "qzport: the live partner's player record holds a damaged team; it is dropped\n");
    return;
  }
  // The name is held after the copy, in the kept record, because the incoming data is const. The
  // flag comes last, so a raised flag means that team and name have both been through their
  // checks.
  auto *kept = (WifiBattleMatchLinkPlayer *)LiveIrcPayload(irc, data, WBM_LINK_PLAYER_SIZE);
  LiveIrcHoldName(irc, &kept->info);
  irc->received[LIVE_IRC_RECV_PLAYER] = 1;
}

void LiveBattleMatchIrc_RecvParty(s32 netId, s32 size, const void *data, void *work, void *handle) {
  LiveBattleMatchIrc *irc = Irc(work);
  if (!FromPartner(netId, handle) || size != (s32)PARTY_SIZE || !data) return;
  if (!LiveIrcPartyHolds(data)) {
    std::fprintf(stderr, "qzport: the live partner's team is damaged; it is dropped\n");
    return;
  }
  LiveIrcPayload(irc, data, PARTY_SIZE);
  // The flag is raised only after the copy. A dropped team leaves it as it was, so the taker
  // simply sees that nothing new has come.
  irc->received[LIVE_IRC_RECV_PARTY] = 1;
}

// Only the arrival is noted. The payload is never read, which is why neither its size nor its
// address is tested here.
void LiveBattleMatchIrc_RecvUnused(s32 netId, s32, const void *, void *work, void *handle) {
  if (!FromPartner(netId, handle)) return;
  Irc(work)->received[LIVE_IRC_RECV_UNUSED] = 1;
}

void LiveBattleMatchIrc_RecvReady(s32 netId, s32 size, const void *data, void *work, void *handle) {
  LiveBattleMatchIrc *irc = Irc(work);
  // The ready word is one u32, the 4 bytes that SendReady passes as sizeof word; any other length
  // is ignored without a message.
  if (!FromPartner(netId, handle) || size != 4 || !data) return;
  LiveIrcPayload(irc, data, 4);
  irc->received[LIVE_IRC_RECV_READY] = 1;
}

BOOL LiveBattleMatchIrc_OnLinkChanged(u32 ownKind, u32 partnerKind) {
  // The answer is returned to the caller and also kept, because StepLink polls it in state 4.
  // Kinds 2 and 2 give 1 and the link may go on; kinds 2 and 3 give 0 and lead to the refusal.
  sLiveBattleMatchIrcIsLinked = ownKind == partnerKind;
  return sLiveBattleMatchIrcIsLinked;
}

BOOL LiveBattleMatchIrc_IsLinked(void) { return sLiveBattleMatchIrcIsLinked; }

// ---------------------------------------------------------------- life

LiveBattleMatchIrc *LiveBattleMatchIrc_Create(GameData *, HeapID heap) {
  auto *irc = (LiveBattleMatchIrc *)QJL_HeapAlloc(heap, sizeof(LiveBattleMatchIrc), TRUE);
  std::memset(irc, 0, sizeof *irc);
  irc->heapId = (u16)heap;
  // The table can be added only while the network is up. If it is not, StepLink adds the table in
  // its state 2, once the start has finished.
  if (QJL_NetIsInitialized())
    NetCommand_AddTable(LIVE_IRC_CMD_BASE, sLiveBattleMatchIrcCommands, LIVE_IRC_COMMANDS, irc);
  return irc;
}

void LiveBattleMatchIrc_Delete(LiveBattleMatchIrc *irc) {
  if (!irc) return;
  // The table carries irc as its work pointer, so it has to go before the memory is freed; a
  // command arriving afterwards would write into a freed block.
  if (QJL_NetIsInitialized()) NetCommand_RemoveTable(LIVE_IRC_CMD_BASE);
  // A receiver left running would outlive its destination.
  if (irc->delivery) DeliveryIrc_End(irc->delivery);
  QJL_HeapFree(irc);
}

void LiveBattleMatchIrc_Main(LiveBattleMatchIrc *) {}

// Returns TRUE once an error has been shown and cleared, so the caller knows the link is gone. The
// delivery is ended while the network still stands, and its pointer is cleared so that Delete does
// not end it a second time.
BOOL LiveBattleMatchIrc_CheckError(LiveBattleMatchIrc *irc) {
  if (!QJL_NetErrCheck()) return FALSE;
  if (irc->delivery) {
    DeliveryIrc_End(irc->delivery);
    irc->delivery = nullptr;
  }
  QJL_NetErrShutdown();
  QJL_NetErrShowScreen();
  QJL_NetErrClear();
  return TRUE;
}

// ---------------------------------------------------------------- link, cancel, end

void LiveBattleMatchIrc_ResetLink(LiveBattleMatchIrc *irc) { irc->state = 0; }

// Takes one step per call and is meant to be called each frame until it stops returning RUNNING.
// The same state field drives cancelling, ending and delivery too, so it must be reset to 0 before
// another sequence begins. At the quickest, the sixth call returns DONE.
u32 LiveBattleMatchIrc_StepLink(LiveBattleMatchIrc *irc) {
  switch (irc->state) {
  case 0:
    QJL_NetInit(&sLiveBattleMatchIrcNetInit, nullptr, nullptr);
    // Assume a match until the filter says otherwise. A 0 left from an earlier refusal would send
    // state 4 straight to state 6.
    sLiveBattleMatchIrcIsLinked = 1;
    irc->state = 1;
    break;
  case 1:
    if (QJL_NetIsInitialized()) irc->state = 2;
    break;
  case 2:
    NetCommand_AddTable(LIVE_IRC_CMD_BASE, sLiveBattleMatchIrcCommands, LIVE_IRC_COMMANDS, irc);
    // The filter is in place one step before the connection starts in state 3, so the very first
    // partner found is already judged by it.
    NetDevIrc_SetPeerFilter(LiveBattleMatchIrc_OnLinkChanged);
    irc->state = 3;
    break;
  case 3:
    QJL_NetChangeoverConnect(nullptr);
    irc->state = 4;
    break;
  case 4:
    // The count includes this machine, so 1 means still alone and 2 means the partner has joined.
    if (QJL_NetGetNegotiatedCount() > 1) irc->state = 5;
    // A refused partner wins over a negotiation of the same frame.
    if (!sLiveBattleMatchIrcIsLinked) irc->state = 6;
    break;
  case 5:
    // The state stays at 5, so further calls answer DONE again; clearing the filter once more
    // changes nothing.
    RemovePeerFilter();
    return LIVE_IRC_LINK_DONE;
  case 6:
    RemovePeerFilter();
    return LIVE_IRC_LINK_REFUSED;
  default:
    break;
  }
  return LIVE_IRC_LINK_RUNNING;
}

void LiveBattleMatchIrc_CancelLink(LiveBattleMatchIrc *irc) {
  if (irc->state > 1) NetCommand_RemoveTable(LIVE_IRC_CMD_BASE);
  RemovePeerFilter();
  // Back to 0, where StepCancel starts. The network itself is still up at this point and is taken
  // down there.
  irc->state = 0;
}

// Exits the network only if it ever came up, since a cancel may come before the start has
// finished. TRUE is returned on the call after state 2 is reached, never on the same one.
BOOL LiveBattleMatchIrc_StepCancel(LiveBattleMatchIrc *irc) {
  switch (irc->state) {
  case 0:
    if (QJL_NetIsInitialized()) {
      QJL_NetExit(nullptr);
      irc->state = 1;
    } else {
      irc->state = 2;
    }
    return FALSE;
  case 1:
    if (QJL_NetIsEnded()) irc->state = 2;
    return FALSE;
  default:
    return TRUE;
  }
}

void LiveBattleMatchIrc_ResetEnd(LiveBattleMatchIrc *irc) { irc->state = 0; }

BOOL LiveBattleMatchIrc_StepEnd(LiveBattleMatchIrc *irc) {
  switch (irc->state) {
  case 0:
    // An ended link was complete, so unlike StepCancel this does not ask whether the network is
    // up. The table goes first, so no command is handed to irc while the network closes.
    NetCommand_RemoveTable(LIVE_IRC_CMD_BASE);
    QJL_NetExit(nullptr);
    irc->state = 1;
    return FALSE;
  case 1:
    if (QJL_NetIsEnded()) irc->state = 2;
    return FALSE;
  default:
    return TRUE;
  }
}

// ---------------------------------------------------------------- delivery

void LiveBattleMatchIrc_FillDeliverySetup(const LiveBattleMatchIrc *irc, void *destination, DeliverySetup *s) {
  // Clearing the whole setup leaves every entry but the first empty, in agreement with the
  // entryCount of 1 below.
  std::memset(s, 0, sizeof *s);
  s->deliveryId = LIVE_IRC_DELIVERY_KIND;
  s->heapId = irc->heapId;
  s->entries[0].size = LIVE_IRC_ENTRY_SIZE;
  s->entries[0].data = destination;
  s->entries[0].kind = PLAYER_REGION_DEFAULT;
  // Only the edition this program is built as is named in the mask.
  s->entries[0].mask = kIsMorvane2 ? LIVE_IRC_EDITION_MORVANE2 : LIVE_IRC_EDITION_LUNVANE2;
  s->entryCount = 1;
}

void LiveBattleMatchIrc_StartDelivery(LiveBattleMatchIrc *irc, void *destination) {
  QJL_ASSERT(!irc->delivery);
  // Where the assertion does not stop the program, the old receiver is still ended here rather
  // than lost when its pointer is overwritten below.
  if (irc->delivery) DeliveryIrc_End(irc->delivery);
  DeliverySetup setup;
  LiveBattleMatchIrc_FillDeliverySetup(irc, destination, &setup);
  irc->delivery = DeliveryIrc_Init(&setup);
  irc->deliveryResult = 0;
  irc->state = 0;
}

u32 LiveBattleMatchIrc_StepDelivery(LiveBattleMatchIrc *irc, void *arg) {
  // The receiver is driven before the state is looked at, so a result it reaches in this call is
  // seen by state 1 at once.
  if (irc->delivery) DeliveryIrc_Main(irc->delivery, arg);
  switch (irc->state) {
  case 0:
    if (irc->delivery) DeliveryIrc_RecvStart(irc->delivery);
    irc->state = 1;
    break;
  case 1: {
    // A result of 0 means still receiving. With no receiver at all, a bad checksum is reported
    // instead, so the sequence ends as FAILED rather than waiting forever.
    const u8 r = irc->delivery ? DeliveryIrc_GetResult(irc->delivery) : (u8)DELIVERY_IRC_BAD_CRC;
    if (r) {
      // The result is kept in irc because the next step ends the receiver it was read from.
      irc->deliveryResult = r;
      irc->state = 2;
    }
    break;
  }
  case 2:
    if (irc->delivery) DeliveryIrc_End(irc->delivery);
    irc->delivery = nullptr;
    irc->state = 3;
    break;
  default:
    // The outcome is held back until the network is fully down, so the caller may start another
    // link as soon as it gets an answer.
    if (!QJL_NetIsNotInitialized()) break;
    if (irc->deliveryResult == DELIVERY_IRC_RECEIVED) return LIVE_IRC_DELIVERY_RECEIVED;
    if (irc->deliveryResult == DELIVERY_IRC_NO_DATA) return LIVE_IRC_DELIVERY_NO_DATA;
    return LIVE_IRC_DELIVERY_FAILED;
  }
  return LIVE_IRC_DELIVERY_RUNNING;
}

void LiveBattleMatchIrc_ResetDeliveryEnd(LiveBattleMatchIrc *irc) { irc->state = 0; }

BOOL LiveBattleMatchIrc_StepDeliveryEnd(LiveBattleMatchIrc *irc, void *arg) {
  // Until the first step ends it, the receiver is still driven; afterwards the pointer is null and
  // only the network's shutdown is awaited.
  if (irc->delivery) DeliveryIrc_Main(irc->delivery, arg);
  if (irc->state == 0) {
    if (irc->delivery) DeliveryIrc_End(irc->delivery);
    irc->delivery = nullptr;
    irc->state = 1;
    return FALSE;
  }
  return QJL_NetIsNotInitialized();
}

// ---------------------------------------------------------------- commands

BOOL LiveBattleMatchIrc_SendPlayerData(LiveBattleMatchIrc *, const void *record) {
  return SendToOther(LIVE_IRC_CMD_PLAYER, WBM_LINK_PLAYER_SIZE, record);
}

BOOL LiveBattleMatchIrc_TakePlayerData(LiveBattleMatchIrc *irc, void **out) {
  const BOOL got = irc->received[LIVE_IRC_RECV_PLAYER];
  irc->received[LIVE_IRC_RECV_PLAYER] = 0;
  // The caller gets the address of recvBuffer, not a copy, and gets it even when nothing has come.
  // The record is meaningful only on TRUE, and only until the next command lands there.
  if (out) *out = irc->recvBuffer;
  return got;
}

BOOL LiveBattleMatchIrc_SendParty(LiveBattleMatchIrc *, const void *partyImage) {
  return SendToOther(LIVE_IRC_CMD_PARTY, PARTY_SIZE, partyImage);
}

BOOL LiveBattleMatchIrc_TakeParty(LiveBattleMatchIrc *irc, void *out) {
  const BOOL got = irc->received[LIVE_IRC_RECV_PARTY];
  irc->received[LIVE_IRC_RECV_PARTY] = 0;
  // Unlike the player record, the team is copied out, and without a new team the caller's memory
  // stays untouched. Reading clears the flag, so each team is reported once.
  if (got && out) std::memcpy(out, irc->recvBuffer, PARTY_SIZE);
  return got;
}

BOOL LiveBattleMatchIrc_SendReady(LiveBattleMatchIrc *, u32 word) {
  // The queue keeps its own copy.
  return SendToOther(LIVE_IRC_CMD_READY, sizeof word, &word);
}

BOOL LiveBattleMatchIrc_TakeReady(LiveBattleMatchIrc *irc, u32 *out) {
  const BOOL got = irc->received[LIVE_IRC_RECV_READY];
  irc->received[LIVE_IRC_RECV_READY] = 0;
  // The word is copied bytewise into out, which keeps its old value when no ready command has
  // come.
  if (got && out) std::memcpy(out, irc->recvBuffer, 4);
  return got;
}

} // namespace QZ_NS
