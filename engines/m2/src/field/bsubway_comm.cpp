// The battle subway's link. Each game receives its own sends as well as
// the partner's; what came from the partner is another machine's record:
// a payload shorter than its command's is dropped.
#include "m2/bsubway_comm.h"

#include <cstring>

#include "os/os_system.h"
#include "base/machine_mem.h"

#include "m2/battle_proc.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/player_info.h"
#include "m2/services.h"
#include "m2/vsk.h"

namespace QZ_NS {

// Exchanges small commands between two linked consoles and supplies the beacon by which they find
// each other. A sender fills the single send buffer with BSubwayComm_SetSendData and then calls
// BSubwayComm_Send until it gives TRUE. The receive callbacks count arrivals and store the
// partner's values or a result in the shared work, which BSubwayComm_CheckRecv polls. Some
// callbacks compare the partner's value with the own one, so the own data has to be prepared
// before the partner's arrives.
enum : u32 { TABLE_ID = BSUBWAY_COMM_FIRST, PLAYER_INFO_BYTES = 32 };

// The link's settings for the network layer: its commands and beacon
// callbacks (the layer's other values are its own).

QZ_MACHDATA static NetCommandRow sBSubwayCommCommands[BSUBWAY_COMM_KINDS] = {
    {BSubwayComm_RecvMembers, nullptr},    {BSubwayComm_RecvTrainers, nullptr}, {BSubwayComm_RecvRetire, nullptr},
    {BSubwayComm_RecvPlayerInfo, nullptr}, {BSubwayComm_RecvPlayMode, nullptr}, {BSubwayComm_RecvCommand5, nullptr},
    {BSubwayComm_RecvCommand6, nullptr},   {BSubwayComm_RecvCommand7, nullptr},
};

QZ_MACHDATA static QJL_NetInitData sBSubwayCommNetInit = {.commandTable = sBSubwayCommCommands,
                                                           .commandCount = BSUBWAY_COMM_KINDS,
                                                           .getBeaconData = BSubwayComm_GetBeacon,
                                                           .getBeaconSize = BSubwayComm_GetBeaconSize,
                                                           .isBeaconMatch = BSubwayComm_IsMatchingBeacon};

namespace {

// Low byte first and byte by byte, so alignment does not matter: 0x1234 is stored as 34 12. Higher
// bits are dropped.
void Put16(u8 *b, u32 at, u32 v) {
  b[at] = (u8)v;
  b[at + 1] = (u8)(v >> 8);
}

u32 Get16(const u8 *b, u32 at) { return b[at] | (u32)b[at + 1] << 8; }

// Counts the arrival and tells whether the command is the partner's and
// whole.
BSubwayScrWork *FromPartner(s32 netId, s32 size, void *work, u32 need) {
  BSubwayScrWork *w = (BSubwayScrWork *)work;
  // The count stops at 255, since a wrap to 0 would make BSubwayComm_CheckRecv wait again.
  if (w->recvCount < 0xFF) w->recvCount++;
  if (netId == (s32)QJL_NetGetHandleNetId(NetHandle_GetOwn())) return nullptr;
  // A negative size is ruled out first; as an unsigned number it would look large enough.
  if (size < 0 || (u32)size < need) return nullptr;
  return w;
}

// A missing party or an empty position gives species 0.
u32 SpeciesOf(VoskParty *party, u32 pos) {
  PartyVsk *c = party ? VoskParty_GetVsk(party, pos) : nullptr;
  return c ? VoskParty_GetParam(c, 5, nullptr) : 0;
}

} // namespace

void BSubwayComm_InitNet(BSubwayScrWork *work) { QJL_NetInit(&sBSubwayCommNetInit, nullptr, work); }

// Registers the commands alone, without the beacon callbacks that BSubwayComm_InitNet also hands
// over. BSubwayComm_RemoveCommands undoes it through the same table id.
void BSubwayComm_AddCommands(BSubwayScrWork *work) {
  NetCommand_AddTable(TABLE_ID, sBSubwayCommCommands, BSUBWAY_COMM_KINDS, work);
}

void BSubwayComm_RemoveCommands(BSubwayScrWork *) { NetCommand_RemoveTable(TABLE_ID); }

// Sending and checking both cut the number to 8 bits, so 0x101 and 1 are the same timing.
void BSubwayComm_SendTiming(u32 number) { QJL_NetSendTiming(NetHandle_GetOwn(), number & 0xFF); }
BOOL BSubwayComm_IsTimingRecv(u32 number) { return QJL_NetIsTimingRecv(NetHandle_GetOwn(), number & 0xFF); }

void BSubwayComm_SetSendData(BSubwayScrWork *w, u32 kind, u32 value) {
  if (kind >= BSUBWAY_COMM_KINDS) {
    // With nothing pending, BSubwayComm_Send reports TRUE and sends nothing.
    w->pendingCommand = BSUBWAY_COMM_NONE;
    return;
  }
  // The kind is also the row in sBSubwayCommCommands, so the rows have to stay in the order of the
  // kinds.
  w->pendingCommand = (u16)(BSUBWAY_COMM_FIRST + kind);
  u8 *b = w->sendBuffer;
  // The full buffer is sent whatever the kind, so bytes of an earlier command are cleared here.
  std::memset(b, 0, BSUBWAY_COMM_SEND_SIZE);
  switch (kind) {
  case 0: {
    VoskParty *party = BsubwayScr_GetParty(w);
    // The own species are kept in the work as well, for BSubwayComm_RecvMembers to compare with
    // the partner's.
    for (u32 i = 0; i < 2; i++) w->memberSpecies[i] = (u16)SpeciesOf(party, w->memberPos[i]);
    Put16(b, 0, getTrainerGender(GetGameDataPlayerInfo(w->gameData)));
    Put16(b, 2, w->memberSpecies[0]);
    Put16(b, 4, w->memberSpecies[1]);
    Put16(b, 6, BsubwayScr_GetStageNo(w->winCount));
    break;
  }
  case 1: std::memcpy(b, w->trainers, BSUBWAY_COMM_TRAINER_BYTES); break;
  case 2:
    Put16(b, 0, value);
    // The own wish to retire is remembered, because BSubwayComm_RecvRetire joins it with the
    // partner's.
    w->flags = (u16)((w->flags & ~BSUBWAY_FLAG_RETIRE) | (value ? (u32)BSUBWAY_FLAG_RETIRE : 0u));
    break;
  case 3: std::memcpy(b, GetGameDataPlayerInfo(w->gameData), PLAYER_INFO_BYTES); break;
  case 4: Put16(b, 0, w->mode); break;
  default: Put16(b, 0, value); break;
  }
}

// TRUE means that there is no need to try again, not that data went out: a network error and an
// empty slot give it too. The pending command stays set, so a further call after a success sends
// it once more.
BOOL BSubwayComm_Send(BSubwayScrWork *w) {
  if (QJL_NetErrCheck()) return TRUE;
  if (w->pendingCommand >= BSUBWAY_COMM_NONE) return TRUE;
  return QJL_NetSendCommand(NetHandle_GetOwn(), w->pendingCommand, BSUBWAY_COMM_SEND_SIZE, w->sendBuffer) ? TRUE
                                                                                                            : FALSE;
}

void BSubwayComm_SetRecvMode(BSubwayScrWork *w, u32 mode) { w->recvMode = (u8)mode; }

BOOL BSubwayComm_CheckRecv(BSubwayScrWork *w, u16 *out) {
  // On an error the wait ends with TRUE but the output is not written, so the caller has to check
  // for the error before using it.
  if (QJL_NetErrCheck()) return TRUE;
  // Mode 1 waits for one command, the others for the own echo and the
  // partner's; a command more than that does not stall the wait.
  if (w->recvCount < (w->recvMode == 1 ? 1 : 2)) return FALSE;
  w->recvCount = 0;
  // Kinds 1 and 3 set no result; after them this is still the value of an earlier command.
  if (out) *out = w->recvResult;
  return TRUE;
}

// ---------------------------------------------------------------- receiving

void BSubwayComm_RecvMembers(s32 netId, s32 size, const void *data, void *work, void *) {
  BSubwayScrWork *w = FromPartner(netId, size, work, 8);
  if (!w) return;
  const u8 *d = (const u8 *)data;
  w->partnerSex = (u16)Get16(d, 0);
  w->partnerSpecies[0] = (u16)Get16(d, 2);
  w->partnerSpecies[1] = (u16)Get16(d, 4);
  w->partnerStage = (u16)Get16(d, 6);
  // The low five flag bits stay and the others are rebuilt. The value is stored less 3 in three
  // bits: 0 becomes 5 and 1 becomes 6.
  w->flags = (u16)((w->flags & 0x1F) | ((w->partnerSex - 3) & 7) << BSUBWAY_PARTNER_SHIFT);
  // Bit i says that the own member i is also on the partner's side. Own species 10 and 20 against
  // 20 and 30 give 2.
  u16 result = 0;
  for (u32 i = 0; i < 2; i++)
    if (w->memberSpecies[i] == w->partnerSpecies[0] || w->memberSpecies[i] == w->partnerSpecies[1])
      result |= (u16)(1u << i);
  w->recvResult = result;
}

void BSubwayComm_RecvTrainers(s32 netId, s32 size, const void *data, void *work, void *) {
  // The parent's arrivals pass through FromPartner too, so they are counted even though the data
  // is ignored.
  BSubwayScrWork *w = FromPartner(netId, size, work, BSUBWAY_COMM_TRAINER_BYTES);
  // The parent (net id 0) decides the trainers; the child takes them.
  if (!w || QJL_NetGetHandleNetId(NetHandle_GetOwn()) == 0) return;
  std::memcpy(w->trainers, data, BSUBWAY_COMM_TRAINER_BYTES);
}

void BSubwayComm_RecvRetire(s32 netId, s32 size, const void *data, void *work, void *) {
  BSubwayScrWork *w = FromPartner(netId, size, work, 2);
  if (!w) return;
  // One side's wish is enough for a 1, whichever of the two it is.
  w->recvResult = (w->flags & BSUBWAY_FLAG_RETIRE) || Get16((const u8 *)data, 0) ? 1 : 0;
}

void BSubwayComm_RecvPlayerInfo(s32 netId, s32 size, const void *data, void *work, void *) {
  BSubwayScrWork *w = FromPartner(netId, size, work, PLAYER_INFO_BYTES);
  if (w) std::memcpy(w->partnerInfo, data, PLAYER_INFO_BYTES);
}

void BSubwayComm_RecvPlayMode(s32 netId, s32 size, const void *data, void *work, void *) {
  BSubwayScrWork *w = FromPartner(netId, size, work, 2);
  // The result is 1 only when both sides chose the same mode.
  if (w) w->recvResult = Get16((const u8 *)data, 0) == w->mode ? 1 : 0;
}

static void RecvValue(s32 netId, s32 size, const void *data, void *work) {
  BSubwayScrWork *w = FromPartner(netId, size, work, 2);
  if (w) w->recvResult = (u16)Get16((const u8 *)data, 0);
}

void BSubwayComm_RecvCommand5(s32 netId, s32 size, const void *data, void *work, void *) {
  RecvValue(netId, size, data, work);
}
void BSubwayComm_RecvCommand6(s32 netId, s32 size, const void *data, void *work, void *) {
  RecvValue(netId, size, data, work);
}
void BSubwayComm_RecvCommand7(s32 netId, s32 size, const void *data, void *work, void *) {
  RecvValue(netId, size, data, work);
}

// ---------------------------------------------------------------- beacon

void *BSubwayComm_GetBeacon(void *work) {
  // The beacon is built inside the work and returned by pointer, so the work has to outlive its
  // use by the network layer.
  BSubwayScrWork *w = (BSubwayScrWork *)work;
  std::memset(w->beacon, 0, sizeof w->beacon);
  std::memcpy(w->beacon, GetGameDataPlayerInfo(w->gameData), PLAYER_INFO_BYTES);
  // The console's address follows directly after the 32 bytes of player info.
  OS_GetMacAddress(w->beacon + PLAYER_INFO_BYTES);
  w->beaconTag = BSUBWAY_COMM_BEACON_TAG;
  return w->beacon;
}

u32 BSubwayComm_GetBeaconSize(void *) { return BSUBWAY_COMM_BEACON_SIZE; }

BOOL BSubwayComm_IsMatchingBeacon(u32 a, u32 b) { return a == b; }

} // namespace QZ_NS
