// The battle subway's linked multi mode: the commands two riding games
// exchange (members, trainers, retiring, player info, play mode and three
// plain values), their send and receive rules and the beacon by which the
// two find each other.
#pragma once
#include "base/qz_types.h"
#include "m2/bsubway_scr.h"

namespace QZ_NS {

struct GameData;
struct VoskParty;

enum : u32 {
  BSUBWAY_COMM_FIRST = 0x2C00,
  BSUBWAY_COMM_KINDS = 8,
  BSUBWAY_COMM_NONE = 0x2C08,
  BSUBWAY_COMM_SEND_SIZE = 70,
  BSUBWAY_COMM_TRAINER_BYTES = 28,
  BSUBWAY_COMM_BEACON_SIZE = 40,
  BSUBWAY_COMM_BEACON_TAG = 14859,
  BSUBWAY_FLAG_RETIRE = 0x08,
  BSUBWAY_PARTNER_SHIFT = 5,
};


void BSubwayComm_InitNet(BSubwayScrWork *work);
void BSubwayComm_AddCommands(BSubwayScrWork *work);
void BSubwayComm_RemoveCommands(BSubwayScrWork *work);
void BSubwayComm_SendTiming(u32 number);
BOOL BSubwayComm_IsTimingRecv(u32 number);
void BSubwayComm_SetSendData(BSubwayScrWork *work, u32 kind, u32 value);
BOOL BSubwayComm_Send(BSubwayScrWork *work);
void BSubwayComm_SetRecvMode(BSubwayScrWork *work, u32 mode);
BOOL BSubwayComm_CheckRecv(BSubwayScrWork *work, u16 *out);

void *BSubwayComm_GetBeacon(void *work);
u32 BSubwayComm_GetBeaconSize(void *work);
BOOL BSubwayComm_IsMatchingBeacon(u32 a, u32 b);

// Receive handlers: the sender's net id, the payload's size and bytes, the
// work given with the table.
void BSubwayComm_RecvMembers(s32 netId, s32 size, const void *data, void *work, void *handle);
void BSubwayComm_RecvTrainers(s32 netId, s32 size, const void *data, void *work, void *handle);
void BSubwayComm_RecvRetire(s32 netId, s32 size, const void *data, void *work, void *handle);
void BSubwayComm_RecvPlayerInfo(s32 netId, s32 size, const void *data, void *work, void *handle);
void BSubwayComm_RecvPlayMode(s32 netId, s32 size, const void *data, void *work, void *handle);
void BSubwayComm_RecvCommand5(s32 netId, s32 size, const void *data, void *work, void *handle);
void BSubwayComm_RecvCommand6(s32 netId, s32 size, const void *data, void *work, void *handle);
void BSubwayComm_RecvCommand7(s32 netId, s32 size, const void *data, void *work, void *handle);

} // namespace QZ_NS
