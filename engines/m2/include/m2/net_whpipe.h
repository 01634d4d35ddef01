// The wireless pipe: the network layer's requests turned into the wireless
// helper's steps, the list of heard parents and the pipe's own beacon.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"
#include "m2/qjl_net.h"

namespace QZ_NS {

enum : u32 {
  WHPIPE_PARENTS = 16,
  WHPIPE_LIFE = 600,
  WHPIPE_BEACON_SIZE = 112,
  WHPIPE_HEADER_SIZE = 8,
  WHPIPE_PAYLOAD_MAX = 104,
  WHPIPE_ANY_SERVICE = 20,
  WHPIPE_HOLD_FRAMES = 20,
};

typedef void (*NetWhpipeScanObserver)(void *arg, const void *desc, u8 service, u8 machines);

BOOL NetWhpipe_Init(HeapID heap, void (*completion)(BOOL ok), void *beaconWork, BOOL listening);
void NetWhpipe_SetRecvCallback(NetDevRecvFunc fn);
void NetWhpipe_Update(u32 bitmap);
BOOL NetWhpipe_StartScan(u32 clear);
BOOL NetWhpipe_StartParent(u32 flag);
BOOL NetWhpipe_StartChild(u32 unused, const u8 *address, u32 index, void (*parentBeacon)(void));
BOOL NetWhpipe_StartSearch(void);
void NetWhpipe_HoldScan(u32 unused);
BOOL NetWhpipe_Finalize(void);
BOOL NetWhpipe_End(void (*callback)(BOOL ok));
void NetWhpipe_ClearBeacons(void);
void NetWhpipe_RemoveBeacon(u32 slot);
BOOL NetWhpipe_ConsumeBeacon(u32 slot);
void NetWhpipe_RemoveAllBeacons(void);
const void *NetWhpipe_GetBeaconData(u32 slot);
const u8 *NetWhpipe_GetBeaconMac(u32 slot);
u8 NetWhpipe_GetBeaconService(u32 slot);
u8 NetWhpipe_GetBeaconCommandBase(u32 slot);
BOOL NetWhpipe_HasBeacons(void);
void NetWhpipe_SetScanTarget(u32 slot);
void NetWhpipe_SetScanAcceptAll(u32 flag);
void NetWhpipe_SetScanCallback(NetWhpipeScanObserver fn, void *arg);
void NetWhpipe_SetLockEnabled(u32 flag);
void NetWhpipe_StopIfLocked(void);
void NetWhpipe_SetSearchPaused(BOOL paused);
BOOL NetWhpipe_SendData(const void *data, u32 size, NetDevCallback sent);
BOOL NetWhpipe_IsInitialized(void);
BOOL NetWhpipe_IsIdle(void);
BOOL NetWhpipe_IsScanning(void);
BOOL NetWhpipe_IsStopped(void);
BOOL NetWhpipe_IsConnected(void);
u16 NetWhpipe_GetBitmap(void);
u16 NetWhpipe_GetAid(void);
void NetWhpipe_UpdateGameBeacon(void);
// The check every heard parent description passes before the pipe keeps it:
// size, check bytes, group, service and room.
BOOL NetWhpipe_CheckBeacon(const void *desc);

// What the helper and the pipe call of the access-point helper and the beacon system.
void WihXnc_OnParentNotFound(void);
void WihXnc_SetBestLinkLevel(u16 level);
u16 WihXnc_GetLinkLevel(void);
void GameBeaconSys_ToggleKAVKXVOnly(void);

} // namespace QZ_NS
