// The gift network: scanning for gift beacons and receiving one gift record
// by beacon, download or infrared, driven by numbered requests.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"

namespace QZ_NS {

struct DeliveryBeacon;
struct DeliveryIrc;
struct WihXncWork;
struct MysteryNet;

typedef void (*MysteryNetStep)(MysteryNet *net, u32 *sub, void *user);

enum : u32 {
  MYSTERY_NET_INFO_SIZE = 32,
  MYSTERY_NET_FILES = 10,
  MYSTERY_NET_FILE_SIZE = 176,
  MYSTERY_NET_FILE_TEXT_AT = 147,
  MYSTERY_NET_BUFFER = 4096,
  MYSTERY_NET_WAIT_LIMIT = 7200,
  MYSTERY_NET_HEX_PAIRS = 23,
  MYSTERY_NET_DELIVERY_KIND = 9,
  MYSTERY_NET_TIMEOUT_ERROR = 1013,
  MYSTERY_NET_BEACON_GIFT = 1u << 5,
};

// Step numbers and requests.
enum : u32 {
  MYSTERY_NET_IDLE = 0,
  MYSTERY_NET_WIRELESS_START = 1,
  MYSTERY_NET_WIRELESS_READY = 2,
  MYSTERY_NET_WIRELESS_END = 3,
  MYSTERY_NET_WIFI_DOWNLOAD = 4,
  MYSTERY_NET_WIFI_CANCEL = 5,
  MYSTERY_NET_WIFI_END = 6,
  MYSTERY_NET_BEACON_START = 7,
  MYSTERY_NET_BEACON_WAIT = 8,
  MYSTERY_NET_BEACON_END = 9,
  MYSTERY_NET_IRC_START = 10,
  MYSTERY_NET_IRC_WAIT = 11,
  MYSTERY_NET_IRC_END = 12,
};

enum : s32 {
  MYSTERY_NET_RESULT_NONE = 0,
  MYSTERY_NET_RESULT_RECEIVED = 1,
  MYSTERY_NET_RESULT_FAILED = 2,
};

struct MysteryNet {
  MysteryNetStep step;
  s32 endFlag;
  u32 sub;
  void *user;
  WihXncWork *scan;
  u8 info[MYSTERY_NET_INFO_SIZE];
  u32 beaconFlags;
  u16 heap;
  s32 exitDone;
  u8 files[MYSTERY_NET_FILES][MYSTERY_NET_FILE_SIZE];
  u32 eligible[MYSTERY_NET_FILES];
  u32 returnSub;
  s32 cancelRequest;
  s32 cancelling;
  u32 eligibleCount;
  u32 lastProgress;
  u32 received;
  u32 total;
  s32 chosen;
  u8 *buffer;
  u32 frames;
  s32 downloadActive;
  void *saveControl;
  DeliveryBeacon *beacon;
  DeliveryIrc *irc;
  u8 recv[MYSTERY_NET_BUFFER];
  s32 result;
};

MysteryNet *MysteryNet_Create(void *saveControl, HeapID heap);
void MysteryNet_Delete(MysteryNet *net);
void MysteryNet_Main(MysteryNet *net);
void MysteryNet_ChangeState(MysteryNet *net, u32 request);
u32 MysteryNet_GetState(const MysteryNet *net);
u32 MysteryNet_GetBeaconFlags(const MysteryNet *net);
s32 MysteryNet_GetRecvData(MysteryNet *net, void *out, u32 length);
u32 MysteryNet_GetError(MysteryNet *net);
void MysteryNet_ClearError(MysteryNet *net);
BOOL Mystery_IsZero(const void *words, u32 bytes);
// Reads hexadecimal digits up to the first character outside the table,
// never past `limit` bytes.
u32 Mystery_ParseHex(const char *text, u32 limit);
// The network layer's beacon callbacks and the online wrapper's hook.
void *MysteryNet_GetInfo(void *work);
u32 MysteryNet_GetInfoSize(void *work);
BOOL MysteryNet_IsSameInfo(u32 a, u32 b);
BOOL MysteryNet_OnVudEvent(void *work, s32 code, s32 type, s32 result);
void MysteryNet_OnNdEvent(s32 result);

} // namespace QZ_NS
