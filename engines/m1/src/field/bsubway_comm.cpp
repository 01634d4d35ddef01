// The battle subway's link in the linked multi modes: eight net commands of
// a 70-byte payload, numbered timings, and the beacon offered while the link
// is formed. Every machine counts each message, its own included; only the
// peer's are applied. A payload shorter than its row is dropped uncounted.
#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "m1/bsubway_scr.h"
#include "m1/game_data.h"
#include "m1/net_command.h"
#include "m1/net_err.h"
#include "m1/qjl_net.h"
#include "os/os_system.h"

namespace QZ_NS {

namespace {

// Each kind is an offset from BSUBWAY_COMM_BASE and must keep the order of sBSubwayCommCommands,
// since SetSendData sends the base plus the kind. Kinds 5 to 7 have no layout of their own and
// carry one plain 16-bit value.
enum : u32 {
  KIND_MEMBERS = 0,
  KIND_TRAINERS = 1,
  KIND_RETIRE = 2,
  KIND_PLAYER_INFO = 3,
  KIND_PLAY_MODE = 4,
  KIND_LAST = 7,
  MAC_BYTES = 6,
};

// Reads the low byte first, whatever the host's byte order or the alignment of data: the bytes 34
// 12 in hex give 0x1234. PutHalf is the inverse and keeps only the low 16 bits of v.
u16 Half(const void *data, u32 at) {
  const auto *b = (const u8 *)data;
  return (u16)(b[at] | b[at + 1] << 8);
}
void PutHalf(u8 *b, u32 at, u32 v) {
  b[at] = (u8)v;
  b[at + 1] = (u8)(v >> 8);
}

// Counts the message; the work when the peer sent it with its whole row.
BSubwayScrWork *Peer(s32 sender, s32 size, const void *data, void *work, u32 row, const char *what) {
  // The row is made signed for this test. Compared as unsigned, a negative size would turn into a
  // huge number and pass.
  if (size < (s32)row || !data) {
    std::fprintf(stderr, "bsubway_comm: a %s message of %d bytes is dropped\n", what, (int)size);
    return nullptr;
  }
  auto *w = (BSubwayScrWork *)work;
  // The count goes up before the sender is looked at, because CheckRecv normally waits for two
  // messages, the machine's own and the peer's. The own one then yields null, so the handlers
  // leave the work as it is.
  w->recvCount++;
  return sender == NetSystem_GetNetId() ? nullptr : w;
}

void RecvValue(s32 sender, s32 size, const void *data, void *work) {
  if (BSubwayScrWork *w = Peer(sender, size, data, work, 2, "value")) w->recvValue = Half(data, 0);
}

BOOL NetErrorPending() { return GetPendingNetError() != 0; }

}  // namespace

QZ_MACHDATA static NetCommandEntry sBSubwayCommCommands[BSUBWAY_COMM_COMMANDS] = {
    {BSubwayComm_RecvMembers, nullptr},    {BSubwayComm_RecvTrainers, nullptr},
    {BSubwayComm_RecvRetire, nullptr},     {BSubwayComm_RecvPlayerInfo, nullptr},
    {BSubwayComm_RecvPlayMode, nullptr},   {BSubwayComm_RecvCommand5, nullptr},
    {BSubwayComm_RecvCommand6, nullptr},   {BSubwayComm_RecvCommand7, nullptr},
};

// Two machines in a link; the rest is the net layer's.
QZ_MACHDATA static QJL_NetInitParam sBSubwayCommNetInit;

// ---------------------------------------------------------------- receipt

void BSubwayComm_RecvMembers(s32 sender, s32 size, const void *data, void *work, NetHandle *) {
  BSubwayScrWork *w = Peer(sender, size, data, work, 8, "members");
  if (!w) return;
  w->partnerGender = (u8)Half(data, 0);
  w->partnerSpecies[0] = Half(data, 2);
  w->partnerSpecies[1] = Half(data, 4);
  w->partnerStage = Half(data, 6);
  // The partner field takes the gender plus 5, so gender 0 is stored as 5 and gender 1 as 6.
  // BSubwayWork_PartnerIndex reads the same bits back.
  w->state = (u16)((w->state & ~BSWSTATE_PARTNER) | ((w->partnerGender + 5u) & 7) << BSWSTATE_PARTNER_SHIFT);
  u16 value = 0;
  // Bit m is set when own member m is of a species the partner also brings. With own species 10
  // and 20 against 20 and 30, only bit 1 is set and the value is 2; 0 means no clash.
  for (u32 m = 0; m < 2; m++)
    if (w->memberSpecies[m] == w->partnerSpecies[0] || w->memberSpecies[m] == w->partnerSpecies[1]) value |= 1u << m;
  w->recvValue = value;
}

void BSubwayComm_RecvTrainers(s32 sender, s32 size, const void *data, void *work, NetHandle *) {
  BSubwayScrWork *w = Peer(sender, size, data, work, sizeof w->trainerNos, "trainers");
  // The parent's numbers rule: only a child takes them.
  if (w && NetSystem_GetNetId() != 0) std::memcpy(w->trainerNos, data, sizeof w->trainerNos);
}

void BSubwayComm_RecvRetire(s32 sender, s32 size, const void *data, void *work, NetHandle *) {
  BSubwayScrWork *w = Peer(sender, size, data, work, 2, "retire");
  // One side's wish is enough. The own half is the state bit that SetSendData stored for
  // KIND_RETIRE, so that call has to come before the peer's message is handled.
  if (w) w->recvValue = (w->state & BSWSTATE_RETIRE) || Half(data, 0) != 0 ? 1 : 0;
}

void BSubwayComm_RecvPlayerInfo(s32 sender, s32 size, const void *data, void *work, NetHandle *) {
  BSubwayScrWork *w = Peer(sender, size, data, work, BSUBWAY_PLAYER_INFO_SIZE, "player info");
  if (w) std::memcpy(w->partnerInfo, data, sizeof w->partnerInfo);
}

void BSubwayComm_RecvPlayMode(s32 sender, s32 size, const void *data, void *work, NetHandle *) {
  BSubwayScrWork *w = Peer(sender, size, data, work, 2, "play mode");
  // The answer is 1 when both machines chose the same mode; the peer's mode itself is not kept.
  if (w) w->recvValue = Half(data, 0) == w->mode ? 1 : 0;
}

void BSubwayComm_RecvCommand5(s32 sender, s32 size, const void *data, void *work, NetHandle *) {
  RecvValue(sender, size, data, work);
}
void BSubwayComm_RecvCommand6(s32 sender, s32 size, const void *data, void *work, NetHandle *) {
  RecvValue(sender, size, data, work);
}
void BSubwayComm_RecvCommand7(s32 sender, s32 size, const void *data, void *work, NetHandle *) {
  RecvValue(sender, size, data, work);
}

// ---------------------------------------------------------------- sending and waiting

void BSubwayComm_SetSendData(BSubwayScrWork *work, u32 kind, u16 value) {
  u8 *b = work->sendBuffer;
  // A kind past the last one selects no command, leaves the buffer alone and makes Send a no-op
  // that reports success.
  work->sendCommand = (u16)(kind <= KIND_LAST ? BSUBWAY_COMM_BASE + kind : BSUBWAY_COMM_NONE);
  switch (kind) {
    case KIND_MEMBERS:
      PutHalf(b, 0, work->playerGender);
      PutHalf(b, 2, work->memberSpecies[0]);
      PutHalf(b, 4, work->memberSpecies[1]);
      PutHalf(b, 6, BsubwayScr_GetStageNo(work->winCount));
      break;
    case KIND_TRAINERS: std::memcpy(b, work->trainerNos, sizeof work->trainerNos); break;
    case KIND_RETIRE:
      PutHalf(b, 0, value);
      // Bit 0 of the value is also remembered locally, because the machine's own message is never
      // applied on receipt and RecvRetire needs both answers.
      work->state = (u16)((work->state & ~BSWSTATE_RETIRE) | (value & 1 ? (u32)BSWSTATE_RETIRE : 0u));
      break;
    case KIND_PLAYER_INFO:
      std::memcpy(b, GetGameDataPlayerInfo(work->gameData), BSUBWAY_PLAYER_INFO_SIZE);
      break;
    case KIND_PLAY_MODE: PutHalf(b, 0, work->mode); break;
    default:
      if (kind <= KIND_LAST) PutHalf(b, 0, value);
      break;
  }
}

BOOL BSubwayComm_Send(BSubwayScrWork *work) {
  // TRUE here means there is nothing left to wait for, so a caller that repeats until TRUE is not
  // held up by a broken link.
  if (NetErrorPending() || work->sendCommand >= BSUBWAY_COMM_NONE) return TRUE;
  // The full payload goes out for every kind. Bytes past the kind's own row are whatever the
  // buffer held before, and the handlers do not read them.
  return QJL_NetSendCommand(NetHandle_GetOwn(), work->sendCommand, BSUBWAY_SEND_SIZE, work->sendBuffer);
}

void BSubwayComm_SetRecvMode(BSubwayScrWork *work, u32 mode) { work->recvMode = (u8)mode; }

BOOL BSubwayComm_CheckRecv(BSubwayScrWork *work, u16 *out) {
  // A pending error ends the wait with TRUE while the count and *out stay untouched, so TRUE alone
  // does not prove that a value arrived.
  if (NetErrorPending()) return TRUE;
  // Mode 1 waits for a single message, any other mode for two. The count is cleared on success so
  // that the next exchange starts from zero.
  if (work->recvCount != (work->recvMode == 1 ? 1 : 2)) return FALSE;
  work->recvCount = 0;
  if (out) *out = work->recvValue;
  return TRUE;
}

void BSubwayComm_SendTiming(u32 n) { QJL_NetSendTiming(NetHandle_GetOwn(), (u8)n); }
BOOL BSubwayComm_IsTimingRecv(u32 n) { return QJL_NetIsTimingRecv(NetHandle_GetOwn(), (u8)n); }

// ---------------------------------------------------------------- the connection

void *BSubwayComm_GetBeacon(void *work) {
  auto *w = (BSubwayScrWork *)work;
  // The beacon is the player info, then six MAC bytes, then the two-byte tag. It is built inside
  // the work, so the returned pointer lasts only as long as the work does.
  std::memcpy(w->beacon, GetGameDataPlayerInfo(w->gameData), BSUBWAY_PLAYER_INFO_SIZE);
  OS_GetMacAddress(w->beacon + BSUBWAY_PLAYER_INFO_SIZE);
  PutHalf(w->beacon, (u32)BSUBWAY_PLAYER_INFO_SIZE + MAC_BYTES, BSUBWAY_BEACON_TAG);
  return w->beacon;
}
u32 BSubwayComm_GetBeaconSize(void *) { return BSUBWAY_BEACON_SIZE; }
BOOL BSubwayComm_IsMatchingBeacon(u32 a, u32 b, void *) { return a == b; }

void BSubwayComm_InitNet(BSubwayScrWork *work) {
  QJL_NetInitParam &p = sBSubwayCommNetInit;
  // Fields not set below stay zero, also when the link is set up a second time, because the
  // parameter block is static.
  std::memset(&p, 0, sizeof p);
  p.commandTable = sBSubwayCommCommands;
  p.commandCount = BSUBWAY_COMM_COMMANDS;
  p.getBeaconData = BSubwayComm_GetBeacon;
  p.getBeaconSize = BSubwayComm_GetBeaconSize;
  p.beaconCheck = BSubwayComm_IsMatchingBeacon;
  p.maxConnections = 2;
  p.maxSendSize = BSUBWAY_SEND_SIZE + 2;
  QJL_NetInit(&p, nullptr, work);
}

void BSubwayComm_AddCommands(BSubwayScrWork *work) {
  // This is the same table that InitNet hands over, registered at the base that SetSendData adds
  // to the kind. RemoveCommands has to name that same base.
  NetCommand_AddTable(BSUBWAY_COMM_BASE, sBSubwayCommCommands, BSUBWAY_COMM_COMMANDS, work);
}
void BSubwayComm_RemoveCommands(void) { NetCommand_RemoveTable(BSUBWAY_COMM_BASE); }

}  // namespace QZ_NS
