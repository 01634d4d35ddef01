// Receiving a block of gift data from a distributing machine: collected
// from wireless beacons, 84 bytes a beacon, or in one infrared transfer.
#pragma once
#include "base/qz_types.h"
#include "m2/net_command.h"

namespace QZ_NS {

enum : u32 {
  DELIVERY_ENTRIES = 7,
  DELIVERY_CHUNK_DATA = 84,
  DELIVERY_CHUNKS = 18,
  DELIVERY_BEACON_SIZE = 100,
  DELIVERY_BEACON_MAX_DATA = DELIVERY_CHUNKS * DELIVERY_CHUNK_DATA - 1,
  DELIVERY_BEACON_SLOTS = 16,
  DELIVERY_IRC_BUFFER = 1512,
  DELIVERY_ANY_GROUP = 255,
  DELIVERY_IRC_RUNNING = 0,
  DELIVERY_IRC_RECEIVED = 1,
  DELIVERY_IRC_BAD_CRC = 2,
  DELIVERY_IRC_NO_DATA = 3,
};

struct DeliveryEntry {
  u32 size;
  void *data;
  u32 kind;
  u32 mask;
};

struct DeliverySetup {
  u32 deliveryId;
  u16 reserved;
  u16 heapId;
  DeliveryEntry entries[DELIVERY_ENTRIES];
  u32 entryCount;
};

struct DeliveryBeaconChunk {
  u16 crc;  // of the data bytes
  u8 unread[2];
  u32 seed;
  u8 data[DELIVERY_CHUNK_DATA];
  u8 chunkNo;  // from 1
  u8 chunkCount;
  u8 group;
  u8 kind;
  u32 kindBits;
};
static_assert(sizeof(DeliveryBeaconChunk) == DELIVERY_BEACON_SIZE, "a distribution beacon's payload");

struct DeliveryBeacon;
struct DeliveryIrc;

DeliveryBeacon *DeliveryBeacon_Init(const DeliverySetup *setup);
BOOL DeliveryBeacon_RecvStart(DeliveryBeacon *work);
void DeliveryBeacon_Main(DeliveryBeacon *work, void *arg);
BOOL DeliveryBeacon_IsAnyReceived(DeliveryBeacon *work);
BOOL DeliveryBeacon_IsReceiveDone(DeliveryBeacon *work);
void DeliveryBeacon_End(DeliveryBeacon *work);
void DeliveryBeacon_OnNetInit(void *work);
// One beacon seen in a slot of the wireless layer: kept, left or removed.
void DeliveryBeacon_RecvBeacon(DeliveryBeacon *work, u32 slot, const void *payload);
void *DeliveryBeacon_GetSendBeacon(void *work);

DeliveryIrc *DeliveryIrc_Init(const DeliverySetup *setup);
BOOL DeliveryIrc_RecvStart(DeliveryIrc *work);
void DeliveryIrc_Main(DeliveryIrc *work, void *arg);
u8 DeliveryIrc_GetResult(DeliveryIrc *work);
void DeliveryIrc_End(DeliveryIrc *work);
// The network layer asks where a data command goes and how much room it
// has; what does not fit is cut.
void *DeliveryIrc_GetRecvBuffer(s32 netId, void *work, s32 size, u32 *room);
void DeliveryIrc_RecvData(s32 netId, s32 size, const void *data, void *work, void *handle);
void DeliveryIrc_RecvHeader(s32 netId, s32 size, const void *data, void *work, void *handle);
void DeliveryIrc_RecvWanted(s32 netId, s32 size, const void *data, void *work, void *handle);
void DeliveryIrc_RecvNoData(s32 netId, s32 size, const void *data, void *work, void *handle);

// ---- services of the network layer the receivers call
void QJL_NetStartScan(void);
const void *NetWhpipe_GetBeaconData(u32 slot);
void NetWhpipe_RemoveBeacon(u32 slot);
void NetWhpipe_RemoveAllBeacons(void);
void NetWhpipe_SetScanTarget(u32 slot);
void QJL_NetChangeoverConnect(void *unused);
void NetHandle_SendTimingPair(void *handle, u32 number, u32 group);
BOOL QJL_NetIsParent(void);
void NetDevIrc_SetTimeout(u32 frames);
BOOL NetDevIrc_IsConnected(void);

} // namespace QZ_NS
