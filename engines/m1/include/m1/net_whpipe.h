// The wireless pipe: the wireless helper's roads as small per-frame steps,
// the parents heard while scanning, and the game beacon a parent sends.
#pragma once
#include "base/qz_types.h"
#include "m1/heap.h"

namespace QZ_NS {

// Declares the steps for running a wireless link as scanner, parent or child: start calls open a
// road, NetWhpipe_Update takes the per-frame turn, and callbacks report packets, heard parents and
// the end. Heard beacons are addressed by slot number, so the getters, the removers and
// NetWhpipe_StartChild share one numbering. A beacon is sized as header plus data, 8 + 104 = 112
// bytes, so those three constants must change together.
enum : u32 {
  WHPIPE_SLOTS = 16,
  WHPIPE_LIFE = 600,
  WHPIPE_BEACON_SIZE = 112,
  WHPIPE_BEACON_HEADER = 8,
  WHPIPE_BEACON_DATA_MAX = 104,
  WHPIPE_ANY_SERVICE = 20,
  WHPIPE_HOLD_FRAMES = 20,
};

// The tests of NetWhpipe_CheckBeaconEx, all chosen ones required.
enum : u32 {
  // Each test has its own bit, so a caller ORs the wanted ones into the tests argument: usable and
  // CRC together are 2 | 4 = 6, and the full set is 63.
  WHPIPE_CHECK_ENTRY = 1,
  WHPIPE_CHECK_USABLE = 2,
  WHPIPE_CHECK_CRC = 4,
  WHPIPE_CHECK_GAME = 8,
  WHPIPE_CHECK_SERVICE = 16,
  WHPIPE_CHECK_ROOM = 32,
};

typedef void (*NetWhpipeRecvFunc)(u32 netId, const void *data, u32 size);
// The work pointer given to NetWhpipe_SetScanCallback has the same type as this first parameter,
// which lets a callback reach its owner without a global.
typedef void (*NetWhpipeScanFunc)(void *work, const void *desc, u8 service, u8 children);

BOOL NetWhpipe_Init(HeapID heap, void *initCallback, void *userWork, BOOL listening);
void NetWhpipe_Update(u32 value);
BOOL NetWhpipe_StartScan(u32 clear);
BOOL NetWhpipe_StartParent(u32 newChannel);
// The parentFound callback takes no argument, so it has to learn which parent was meant from state
// kept elsewhere.
BOOL NetWhpipe_StartChild(u32 reserved, const u8 *mac, u32 slot, void (*parentFound)(void));
BOOL NetWhpipe_StartSearch(void);
BOOL NetWhpipe_Finalize(void);
BOOL NetWhpipe_End(void (*endFn)(BOOL ok));

const void *NetWhpipe_GetBeaconData(u32 slot);
const u8 *NetWhpipe_GetBeaconMac(u32 slot);
u8 NetWhpipe_GetBeaconService(u32 slot);
u8 NetWhpipe_GetBeaconCommandBase(u32 slot);
void NetWhpipe_RemoveBeacon(u32 slot);
void NetWhpipe_ConsumeBeacon(u32 slot);
void NetWhpipe_RemoveAllBeacons(void);
void NetWhpipe_ClearBeacons(void);
void NetWhpipe_SetScanTarget(u32 slot);
void NetWhpipe_SetScanCallback(NetWhpipeScanFunc fn, void *work);
BOOL NetWhpipe_CheckBeacon(const void *desc);
BOOL NetWhpipe_CheckBeaconEx(const void *desc, u32 tests);
const void *NetWhpipe_GetBeaconUserData(const void *desc, u8 *outService);

void NetWhpipe_UpdateGameBeacon(void);
void NetWhpipe_SetEntryClosed(u32 flag);

void NetWhpipe_SetLockEnabled(u32 flag);
void NetWhpipe_StopIfLocked(void);
BOOL NetWhpipe_IsStopped(void);
void NetWhpipe_HoldScan(void);
void NetWhpipe_SetAcceptConnect(u32 flag);

void NetWhpipe_SetRecvCallback(NetWhpipeRecvFunc fn);
// The callback's BOOL is separate from the BOOL returned here: one answers the call, the other
// comes with the callback.
BOOL NetWhpipe_SendData(const void *data, u32 size, void (*doneFn)(BOOL ok));
u16 NetWhpipe_GetBitmap(void);
u16 NetWhpipe_GetAid(void);
BOOL NetWhpipe_IsInitialized(void);
BOOL NetWhpipe_IsIdle(void);
BOOL NetWhpipe_IsScanning(void);
BOOL NetWhpipe_IsConnected(void);
u16 NetWhpipe_GetChildrenBitmap(void);
u32 NetWhpipe_CountChildren(void);
BOOL NetWhpipe_HasBeacons(void);

} // namespace QZ_NS
