// The net layer's command tables: command numbers to receive functions, the
// layer's own commands below 256 and each game table under its base; and
// large commands, a payload of any size cut into pieces and delivered whole.
#pragma once
#include "base/qz_types.h"
#include "m1/heap.h"

namespace QZ_NS {

struct NetHandle;

typedef void (*NetRecvFunc)(s32 sender, s32 size, const void *data, void *work, NetHandle *handle);
typedef void *(*NetRecvBufferFunc)(s32 sender, void *work, s32 size);

// A getter streams the payload straight into its buffer; without one the
// payload is handed over from a buffer valid only during the call.
struct NetCommandEntry {
  NetRecvFunc recv;
  NetRecvBufferFunc getBuffer;
};

enum : u32 {
  NET_ALL_MACHINES = 255,
  NET_BASE_COMMANDS = 17,
  NET_CMD_HUGE_CHUNK = 12,
  NET_CMD_HUGE_HEADER = 13,
  NET_HUGE_HEADER_BYTES = 12,
};

void NetCommand_Init(u32 base, const NetCommandEntry *table, u32 count, void *work);
void NetCommand_AddTable(u32 base, const NetCommandEntry *table, u32 count, void *work);
void NetCommand_RemoveTable(u32 base);
void NetCommand_Exit(void);
NetRecvFunc NetCommand_GetCallback(u32 command);
NetRecvBufferFunc NetCommand_GetBufferFunc(u32 command);
void *NetCommand_GetWork(u32 command);
BOOL NetCommand_HasCallback(u32 command);
BOOL NetCommand_HasBufferFunc(u32 command);
void *NetCommand_GetRecvBuffer(u32 command, s32 sender, u32 size);
BOOL NetCommand_IsForThisMachine(u32 destination);
void NetCommand_Dispatch(s32 sender, u32 destination, u32 command, u32 size, const void *data, NetHandle *handle);
BOOL NetCommand_SendHuge(NetHandle *handle, u32 destination, u32 command, u32 total, const void *data);
void NetCommand_UpdateHugeSend(void);

void NetCommand_RecvDummy(s32 sender, s32 size, const void *data, void *work, NetHandle *handle);
void NetCommand_RecvHugeChunk(s32 sender, s32 size, const void *data, void *work, NetHandle *handle);
void NetCommand_RecvHugeHeader(s32 sender, s32 size, const void *data, void *work, NetHandle *handle);

// What the tables call of the rest of the net layer.
s32 NetSystem_GetNetId(void);
BOOL NetSystem_QueueCommand(u32 command, const void *data, u32 size, BOOL ignored, s32 sender, u32 destination,
                            BOOL noCopy);
u32 QJL_NetGetMachinePacketSize(void);
NetHandle *NetHandle_GetOwn(void);
s32 NetHandle_GetNetId(NetHandle *handle);
BOOL NetHandle_IsNegotiated(NetHandle *handle);
void NetState_RecvExit(s32, s32, const void *, void *, NetHandle *);
void NetState_RecvExitReply(s32, s32, const void *, void *, NetHandle *);
void NetHandle_RecvNegotiation(s32, s32, const void *, void *, NetHandle *);
void NetHandle_RecvNegotiationReply(s32, s32, const void *, void *, NetHandle *);
void NetHandle_RecvForget(s32, s32, const void *, void *, NetHandle *);
void NetState_RecvMPMode(s32, s32, const void *, void *, NetHandle *);
void NetHandle_RecvTimingFromMachine(s32, s32, const void *, void *, NetHandle *);
void NetHandle_RecvTimingFromServer(s32, s32, const void *, void *, NetHandle *);
void NetIw_RecvCollectedMacs(s32, s32, const void *, void *, NetHandle *);
void NetHandle_RecvData(s32, s32, const void *, void *, NetHandle *);
void NetState_RecvWifiDisconnect(s32, s32, const void *, void *, NetHandle *);
void NetLdata_RecvData(s32, s32, const void *, void *, NetHandle *);
void *NetLdata_GetRecvPtr(s32 sender, void *work, s32 size);
void NetLdata_RecvHeader(s32, s32, const void *, void *, NetHandle *);

} // namespace QZ_NS
