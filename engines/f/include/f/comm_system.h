// The link's building blocks: byte rings, the command queue that packs
// messages into packets, the comm-type tables and the command tables.
#pragma once

#include "f/services.h"

namespace QZ_NS {

enum : int {
  HEAP_COMM = 15,
  COMM_TYPE_COUNT = 37,
  COMM_MACHINES_MAX = 7,  // other machines of a link: net ids 0-7
  COMM_BASE_COMMANDS = 22,
  COMM_PADDING = 0xEE,
};

// A ring over a byte area it does not own; one byte always stays free.
// What is written becomes visible to readers only once the end is published.
struct CommRing {
  u8 *data;
  s16 start, end, writePos, size;
};

struct CommQueue {
  const u8 *data;
  CommQueue *prev, *next;
  u16 size;
  u8 command;
  u8 flags;  // bit 0 header packed, bit 1 data copied into the ring
};

struct CommQueueMan {
  CommQueue *first, *last;
  CommQueue *current;
  CommRing *ring;
  CommQueue *slots;
  int count;
};

void CommRing_Init(CommRing *ring, u8 *area, int size);
void CommRring_Write(CommRing *ring, const u8 *src, int length);
void CommRing_UpdateEndPos(CommRing *ring);
int CommRing_Peek(CommRing *ring, u8 *dst, int length);
int CommRing_Read(CommRing *ring, u8 *dst, int length);
u8 CommRing_ReadByte(CommRing *ring);
int CommRing_DataSize(const CommRing *ring);
int CommRing_RemainingSize(const CommRing *ring);

void CommQueueMan_Init(CommQueueMan *manager, int count, CommRing *ring);
void CommQueueMan_Reset(CommQueueMan *manager);
void CommQueueMan_Delete(CommQueueMan *manager);
BOOL CommQueue_Write(CommQueueMan *manager, int command, const u8 *data, int size, BOOL copy);
BOOL CommQueue_IsEmpty(const CommQueueMan *manager);
BOOL CommQueueMan_IsCmdInQueue(const CommQueueMan *manager, int command);
BOOL CommQueue_Pack(CommQueueMan *manager, u8 *buffer, int room, BOOL splitAll);
// As CommQueue_Pack; *used gets the bytes the messages took.
BOOL CommQueue_PackCounted(CommQueueMan *manager, u8 *buffer, int room, BOOL splitAll, int *used);

int CommLocal_MaxMachines(int type);
int CommLocal_MinMachines(int type);
BOOL CommLocal_IsWifiGroup(int type);
BOOL CommLocal_IsWifiPeerToPeer(int type);
BOOL CommLocal_IsWifiMatchType(int type);
BOOL CommLocal_IsUnionType(int type);
BOOL CommLocal_NeedsShortLifetime(int type);

// The command manager: the installed feature table and its context.
struct CommCmd {
  const CommCmdTable *table;
  int count;
  void *context;
  u8 resetAck[8];
};
extern CommCmd *sCommCmdManager;

void CommCmd_Free(void);
void CommCmd_Callback(int netId, int command, int size, void *data);
int CommCmd_PacketSizeOf(int command);
BOOL CommCmd_HasRecvBuffer(int command);
void *CommCmd_GetRecvBuffer(int command, int netId, int size);
int CommPacketSizeOf_Variable(void);

// The transport's side the tables call.
void CommSys_SetError(void);
BOOL CommSys_SendDataServer(int command, const void *data, int size);
BOOL CommSys_SendDataFixedSize(int command, const void *data);
void CommSys_RecvShutdown(int netId, int size, void *data, void *context);
void CommSys_RecvTransitionRequest(int netId, int size, void *data, void *context);
void CommSys_RecvTransitionOrder(int netId, int size, void *data, void *context);
void CommSys_RecvTransitionDone(int netId, int size, void *data, void *context);

// The base commands' receivers of the player records, the connection
// check, the timing sync, the list, the temporary data and the online end.
void CommInfo_RecvPlayerData(int netId, int size, void *data, void *context);
void CommInfo_RecvPlayerDataArray(int netId, int size, void *data, void *context);
void CommInfo_FinishReading(int netId, int size, void *data, void *context);
void CommManager_ValidateConfirmationMessage(int netId, int size, void *data, void *context);
void CommManager_ValidateConfirmationResponseMessage(int netId, int size, void *data, void *context);
void CommCmd_16(int netId, int size, void *data, void *context);
void CommCmd_17(int netId, int size, void *data, void *context);
void CommCmd_18(int netId, int size, void *data, void *context);
void CommList_Recv(int netId, int size, void *data, void *context);
void CommTool_RecvTempData(int netId, int size, void *data, void *context);
void CommManager_DisconnectWifi(int netId, int size, void *data, void *context);

}  // namespace QZ_NS
