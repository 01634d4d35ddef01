// The trade's link commands 3072-3095: their receivers and receive buffers,
// the acknowledgement of creature records, the partner's trainer summary
// registered in the survey, and the senders and synchronisation points the
// steps use. Sender net ids, sizes and indexes come from the other machine
// and are checked before any per-console entry is touched.
#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"

#include "m2/country.h"
#include "m2/game_data.h"
#include "m2/net_command.h"
#include "m2/net_layer.h"
#include "m2/player_info.h"
#include "m2/qjl_net.h"
#include "m2/ruder_edazu_survey.h"
#include "m2/vsk.h"
#include "m2/voskel_trade.h"
#include "m2/voskel_trade_views.h"

namespace QZ_NS {

// The row number is the command number less 3072, so the trainer summary in row 18 is command
// 3090. Inserting or moving a row would send commands to the wrong receiver. The second column
// gives the buffer for commands that have one of their own.
QZ_MACHDATA static NetCommandRow sNetCommands[VOSKELTRADE_CMD_COUNT] = {
    {VoskelTrade_RecvStateByte, nullptr},
    {VoskelTrade_RecvVrenCopy, VoskelTrade_GetVrenRecvBuffer},
    {VoskelTrade_RecvUnusedCmd2, nullptr},
    {VoskelTrade_RecvCursor, nullptr},
    {VoskelTrade_RecvUnusedCmd4, nullptr},
    {VoskelTrade_RecvUnusedCmd5, nullptr},
    {VoskelTrade_RecvPeerWordB, nullptr},
    {VoskelTrade_RecvVrenChunk0, VoskelTrade_GetOfferRecvBuffer},
    {VoskelTrade_RecvVrenChunk1, VoskelTrade_GetOfferRecvBuffer},
    {VoskelTrade_RecvVrenChunk2, VoskelTrade_GetOfferRecvBuffer},
    {VoskelTrade_RecvPeerByte, nullptr},
    {VoskelTrade_RecvPeerWord, nullptr},
    {VoskelTrade_RecvPeerHalf, nullptr},
    {VoskelTrade_RecvPeerByteB, nullptr},
    {VoskelTrade_RecvBoxColors, VoskelTrade_GetNetIdOffset},
    {VoskelTrade_RecvPlayerVrenA, nullptr},
    {VoskelTrade_RecvPeerFlags, nullptr},
    {VoskelTrade_RecvPeerState, nullptr},
    {VoskelTrade_RecvTradeSummary, nullptr},
    {VoskelTrade_RecvOfferVren0, nullptr},
    {VoskelTrade_RecvOfferVren1, nullptr},
    {VoskelTrade_RecvOfferVren2, nullptr},
    {VoskelTrade_RecvPlayerFlag, nullptr},
    {VoskelTrade_RecvPeerSelection, nullptr},
};

namespace {
// ackFlags holds two halves: the low four bits are cleared by the partner's acknowledgement, and
// the high four record that a creature from the partner has arrived.
enum : u32 { CONSOLES = 2, ACK_ARRIVED = 0x10, ACK_MASK_OWN = 0x0F, ACK_MASK_ARRIVED = 0xF0 };

// This only logs; the caller must return without using the data.
void Drop(const char *what, s32 netId, s32 size) {
  std::fprintf(stderr, "qzport: a trade %s from machine %d of %d bytes is malformed; it is dropped\n", what, (int)netId,
               (int)size);
}

// The work for a command from `netId` of exactly `size` bytes on this
// console's own handle, or none.
VoskelTradeWork *For(void *work, s32 netId, s32 size, const void *data, u32 need, void *handle, const char *what) {
  // A command for another handle is passed over without a message, while a wrong sender or size is
  // logged. A command with no payload (need 0) may come with null data.
  if (!work || handle != NetHandle_GetOwn()) return nullptr;
  if (netId < 0 || netId >= (s32)CONSOLES || size != (s32)need || (need && !data)) {
    Drop(what, netId, size);
    return nullptr;
  }
  return (VoskelTradeWork *)work;
}

// Compares against the range 0-1 that For has already checked, so a negative id does not reach the
// cast.
BOOL IsOwn(s32 netId) { return (u32)netId == VoskelTrade_GetMyNetId(); }

// A partner-only command: the own echo is ignored.
VoskelTradeWork *FromPartner(void *work, s32 netId, s32 size, const void *data, u32 need, void *handle,
                             const char *what) {
  // The checks come before the echo test, so a malformed command is logged even if it is this
  // console's own.
  VoskelTradeWork *w = For(work, netId, size, data, need, handle, what);
  return w && !IsOwn(netId) ? w : nullptr;
}

u8 Byte(const void *data) { return *(const u8 *)data; }

// Accepts 1-8 and 10-14; 0, 9 and anything from 15 up are refused.
BOOL IsSelectCode(u32 code) { return (code >= 1 && code <= 8) || (code >= 10 && code <= 14); }

void RecvOfferFlag(u32 index, s32 netId, s32 size, const void *data, void *work, void *handle) {
  VoskelTradeWork *w = For(work, netId, size, data, 1, handle, "offer flag");
  if (!w) return;
  // One array serves both sides: own flags start at 0 and the partner's at VOSKELTRADE_OFFERS.
  // Index 1 is entry 1 for the own echo and VOSKELTRADE_OFFERS + 1 for the partner.
  w->offerFromParty[(IsOwn(netId) ? 0u : (u32)VOSKELTRADE_OFFERS) + index] = Byte(data);
}

void RecvOffer(u32 index, s32 netId, s32 size, const void *data, void *work, void *handle) {
  VoskelTradeWork *w = FromPartner(work, netId, size, data, VoskParty_GetVskRawSize(), handle, "offer");
  if (!w) return;
  PartyVsk *record = (PartyVsk *)data;
  // A record that fails the check is neither stored nor shown, but its arrival is still flagged
  // below.
  if (VoskelTrade_IsVrenValid(record)) {
    VosktradeNego_StoreRemoteOffer(w, index, record);
    Vosktrade2D_CreateOfferIconActor(w, 1, index, record, TRUE, TRUE);
    VosktradeNego_ShowOfferSlotVren(w, 1, record);
  }
  // Keeps the low half and replaces the high one: 0x03 becomes 0x13.
  w->ackFlags = (u8)((w->ackFlags & ACK_MASK_OWN) | ACK_ARRIVED);
}
} // namespace

const NetCommandRow *VoskelTrade_NetCommandTable(void) { return sNetCommands; }

// ---------------------------------------------------------------- receive buffers

void *VoskelTrade_GetVrenRecvBuffer(s32 netId, void *work, s32 size) {
  // Asked for a place to receive into, so the size is bounded here as well as in the receiver.
  // Shorter sizes still get the buffer; the receiver then insists on the exact length.
  auto *w = (VoskelTradeWork *)work;
  if (!w || netId < 0 || netId >= (s32)CONSOLES || size < 0 || size > (s32)VoskParty_GetVskRawSize()) return nullptr;
  return w->recvVrens[netId];
}

// The creature command and the three offer commands share one buffer per machine. Whatever must
// outlast the next arrival has to be copied out of it.
void *VoskelTrade_GetOfferRecvBuffer(s32 netId, void *work, s32 size) {
  return VoskelTrade_GetVrenRecvBuffer(netId, work, size);
}

// Returns the colour table itself, not an offset, so the colours can be received straight into
// place.
void *VoskelTrade_GetNetIdOffset(s32 netId, void *work, s32 size) {
  auto *w = (VoskelTradeWork *)work;
  if (!w || netId < 0 || netId >= (s32)CONSOLES || size < 0 || size > (s32)VOSKELTRADE_COLOR_SLOTS) return nullptr;
  return IsOwn(netId) ? w->ownBoxColors : w->peerBoxColors;
}

// ---------------------------------------------------------------- receivers

void VoskelTrade_RecvStateByte(s32 netId, s32 size, const void *data, void *work, void *handle) {
  VoskelTradeWork *w = For(work, netId, size, data, 1, handle, "select code");
  if (!w || !IsSelectCode(Byte(data))) return;
  // Indexed by net id and filled from both machines, the own echo included. A refused code leaves
  // the previous one standing.
  w->selectCode[netId] = Byte(data);
}

void VoskelTrade_RecvVrenCopy(s32 netId, s32 size, const void *data, void *work, void *handle) {
  VoskelTradeWork *w = For(work, netId, size, data, VoskParty_GetVskRawSize(), handle, "creature");
  // sideVrens is indexed by net id here, not by own and partner side, and an entry may be null.
  if (!w || !w->sideVrens[netId]) return;
  if (data != w->sideVrens[netId]) std::memcpy(w->sideVrens[netId], data, VoskParty_GetVskRawSize());
  if (IsOwn(netId)) return;
  // Stored as net id plus one, so that an arrival from machine 0 gives 1 and cannot be taken for
  // zero.
  w->peerVrenArrived = netId + 1;
  w->ackFlags = (u8)((w->ackFlags & ACK_MASK_OWN) | ACK_ARRIVED);
}

// These three do nothing, but their rows must stay so that the later commands keep their numbers.
void VoskelTrade_RecvUnusedCmd2(s32, s32, const void *, void *, void *) {}
void VoskelTrade_RecvUnusedCmd4(s32, s32, const void *, void *, void *) {}
void VoskelTrade_RecvUnusedCmd5(s32, s32, const void *, void *, void *) {}

void VoskelTrade_RecvCursor(s32 netId, s32 size, const void *data, void *work, void *handle) {
  if (VoskelTradeWork *w = FromPartner(work, netId, size, data, 1, handle, "cursor")) w->peerCursorChoice = Byte(data);
}

void VoskelTrade_RecvPeerWordB(s32 netId, s32 size, const void *data, void *work, void *handle) {
  // The command carries no payload; its arrival alone clears the creature on side 1, the
  // partner's.
  if (VoskelTradeWork *w = FromPartner(work, netId, size, data, 0, handle, "deselection")) VoskelTrade_ClearSideVren(w, 1);
}

void VoskelTrade_RecvVrenChunk0(s32 netId, s32 size, const void *data, void *work, void *handle) {
  RecvOffer(0, netId, size, data, work, handle);
}
void VoskelTrade_RecvVrenChunk1(s32 netId, s32 size, const void *data, void *work, void *handle) {
  RecvOffer(1, netId, size, data, work, handle);
}
void VoskelTrade_RecvVrenChunk2(s32 netId, s32 size, const void *data, void *work, void *handle) {
  RecvOffer(2, netId, size, data, work, handle);
}

void VoskelTrade_RecvPeerByte(s32 netId, s32 size, const void *data, void *work, void *handle) {
  if (VoskelTradeWork *w = FromPartner(work, netId, size, data, 1, handle, "ready value")) w->negoCriteria[6] = Byte(data);
}

void VoskelTrade_RecvPeerWord(s32 netId, s32 size, const void *data, void *work, void *handle) {
  VoskelTradeWork *w = FromPartner(work, netId, size, data, 4, handle, "offer removal");
  if (!w) return;
  s32 index;
  // Copied out byte by byte, because the payload need not be aligned for a 32-bit read. The index
  // is signed, so both ends of the range are tested before it is used.
  std::memcpy(&index, data, sizeof index);
  if (index < 0 || index >= (s32)VOSKELTRADE_OFFERS) return Drop("offer removal", netId, size);
  VosktradeNego_RemoveOffer(w, 1, (u32)index);
  Vosktrade2D_DeleteOfferIconActor(w, 1, (u32)index);
}

void VoskelTrade_RecvPeerHalf(s32 netId, s32 size, const void *data, void *work, void *handle) {
  VoskelTradeWork *w = FromPartner(work, netId, size, data, 2, handle, "scroll");
  if (!w) return;
  s16 x;
  std::memcpy(&x, data, sizeof x);
  w->peerScrollX = x;
}

void VoskelTrade_RecvPeerByteB(s32 netId, s32 size, const void *data, void *work, void *handle) {
  VoskelTradeWork *w = FromPartner(work, netId, size, data, 1, handle, "marker");
  if (!w) return;
  // The value becomes a marker index, so one past the end is dropped rather than passed on.
  if (Byte(data) >= VOSKELTRADE_MARKERS) return Drop("marker", netId, size);
  VosktradeNego_FlashMarker(w, Byte(data), 1);
}

void VoskelTrade_RecvBoxColors(s32 netId, s32 size, const void *data, void *work, void *handle) {
  VoskelTradeWork *w = For(work, netId, size, data, VOSKELTRADE_COLOR_SLOTS, handle, "colour table");
  if (!w) return;
  u8 *table = IsOwn(netId) ? w->ownBoxColors : w->peerBoxColors;
  // The data may already lie in the table that GetNetIdOffset handed out, in which case there is
  // nothing to move.
  if (data != table) std::memmove(table, data, VOSKELTRADE_COLOR_SLOTS);
}

void VoskelTrade_RecvPlayerVrenA(s32 netId, s32 size, const void *data, void *work, void *handle) {
  // Indexed by side, 0 for own and 1 for partner, unlike sideFromParty and selectCode, which go by
  // net id.
  if (VoskelTradeWork *w = For(work, netId, size, data, 1, handle, "status")) w->sideStatus[IsOwn(netId) ? 0 : 1] = Byte(data);
}

void VoskelTrade_RecvPeerFlags(s32 netId, s32 size, const void *data, void *work, void *handle) {
  VoskelTradeWork *w = FromPartner(work, netId, size, data, 2, handle, "box count");
  if (!w) return;
  const u8 *b = (const u8 *)data;
  // The partner's boxes are drawn from tables of 24.
  w->peerBoxCount = (u8)(b[0] < (u32)VOSKELTRADE_MAX_BOXES ? b[0] : (u32)VOSKELTRADE_MAX_BOXES);
  w->peerMailboxFull = b[1];
  // Worked out from the limited count, 160 for each box plus 16: 3 boxes give 496, and the full 24
  // give 3856, well within 16 bits.
  w->peerScrollX = (s16)(w->peerBoxCount * 160 + 16);
}

void VoskelTrade_RecvPeerState(s32 netId, s32 size, const void *data, void *work, void *handle) {
  if (VoskelTradeWork *w = FromPartner(work, netId, size, data, 1, handle, "check result")) w->peerCheckResult = Byte(data);
}

void VoskelTrade_RecvTradeSummary(s32 netId, s32 size, const void *data, void *work, void *handle) {
  VoskelTradeWork *w = FromPartner(work, netId, size, data, VOSKELTRADE_SUMMARY_BYTES, handle, "trainer summary");
  if (!w) return;
  RuderEdazuVisitor v;
  // Works on a local copy, so the correction below changes what is registered and leaves the
  // received data alone.
  std::memcpy(&v, data, sizeof v);
  const u32 country = RuderEdazuVisitor_GetCountry(&v.info), province = RuderEdazuVisitor_GetProvince(&v.info);
  const u32 region = TrainerInfo_GetRegion(&v.info);
  // The two lookups return the country and province they accept for this combination. If either
  // differs from what was sent, both are set to 0, so a half-valid pair is not registered.
  if (country != Country_GetValidCountry(country, province, region) ||
      province != Country_GetValidRegion(country, province, region))
    PlayerInfo_SetCountryAndProvince(&v.info, 0, 0);
  // Without game data there is no survey to write to, and the summary is dropped.
  if (w->gameData)
    RuderEdazuSurvey_RegisterTrade(getRuderEdazu_SurveySaveBlkAddrress(GameData_GetSaveControl(w->gameData)), &v);
}

void VoskelTrade_RecvOfferVren0(s32 netId, s32 size, const void *data, void *work, void *handle) {
  RecvOfferFlag(0, netId, size, data, work, handle);
}
void VoskelTrade_RecvOfferVren1(s32 netId, s32 size, const void *data, void *work, void *handle) {
  RecvOfferFlag(1, netId, size, data, work, handle);
}
void VoskelTrade_RecvOfferVren2(s32 netId, s32 size, const void *data, void *work, void *handle) {
  RecvOfferFlag(2, netId, size, data, work, handle);
}

void VoskelTrade_RecvPlayerFlag(s32 netId, s32 size, const void *data, void *work, void *handle) {
  // Indexed by net id, and the own echo sets this console's entry.
  if (VoskelTradeWork *w = For(work, netId, size, data, 1, handle, "from-party flag")) w->sideFromParty[netId] = Byte(data);
}

void VoskelTrade_RecvPeerSelection(s32 netId, s32 size, const void *data, void *work, void *handle) {
  if (VoskelTradeWork *w = FromPartner(work, netId, size, data, 0, handle, "acknowledgement"))
    w->ackFlags &= ACK_MASK_ARRIVED;
}

// ---------------------------------------------------------------- senders

BOOL VoskelTrade_SendCommand(VoskelTradeWork *, u32 command, u32 size, const void *data) {
  // The result of the send is handed back unchanged, so dealing with a refused command is up to
  // the caller.
  return QJL_NetSendCommand(NetHandle_GetOwn(), command, size, data);
}

// Marks a point that the other machine must reach too. Steps pair this with IsSyncDone, using the
// same point number in both.
void VoskelTrade_SendSync(VoskelTradeWork *w, u32 point) {
  if (VoskelTrade_IsNetwork(w)) NetHandle_SendTimingPair(NetHandle_GetOwn(), point, VOSKELTRADE_SYNC_GROUP);
}

BOOL VoskelTrade_IsSyncDone(VoskelTradeWork *w, u32 point) {
  // Without a network the point counts as reached at once, so a step that waits on it also runs on
  // a single console.
  return !VoskelTrade_IsNetwork(w) || NetHandle_IsTimingPairRecv(NetHandle_GetOwn(), point, VOSKELTRADE_SYNC_GROUP);
}

} // namespace QZ_NS
