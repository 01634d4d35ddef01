// The link's building blocks: byte rings, the command queue that packs
// messages into packets, the comm-type tables and the command tables.
#pragma once

#include "f/services.h"

namespace QZ_NS {

enum : int {
  HEAP_COMM = 15,
  COMM_TYPE_COUNT = 37,
  // An array indexed by net id needs one entry more than this, eight in all, because the own
  // machine has a net id too.
  COMM_MACHINES_MAX = 7,  // other machines of a link: net ids 0-7
  // Commands below this number belong to the link itself and a feature's own table starts at it.
  // The contest's 16 commands are therefore 22 to 37, and its command 24 is entry 2 of its table.
  COMM_BASE_COMMANDS = 22,
  COMM_PADDING = 0xEE,
};

// A ring over a byte area it does not own; one byte always stays free.
// What is written becomes visible to readers only once the end is published.
struct CommRing {
  u8 *data;
  // Reading starts at start and stops at end, while writePos runs ahead of end until
  // CommRing_UpdateEndPos publishes it. Five bytes written to an empty ring at 0 move writePos to
  // 5 but stay hidden until end becomes 5 as well. The free byte keeps a full ring distinct from
  // an empty one, where start equals end, so an area of 264 bytes holds at most 263. The positions
  // are 16-bit signed, which limits an area to 32767 bytes.
  s16 start, end, writePos, size;
};

struct CommQueue {
  const u8 *data;
  CommQueue *prev, *next;
  u16 size;
  u8 command;
  // Bit 0 keeps a header from being packed again when a message continues in a later packet. With
  // bit 1 clear, data still points at the sender's own memory, which must stay valid and unchanged
  // until the whole message is packed.
  u8 flags;  // bit 0 header packed, bit 1 data copied into the ring
};

struct CommQueueMan {
  CommQueue *first, *last;
  CommQueue *current;
  CommRing *ring;
  // The pool the linked messages are taken from. It has count entries, which bounds how many
  // messages can wait at once.
  CommQueue *slots;
  int count;
};

void CommRing_Init(CommRing *ring, u8 *area, int size);
// Returns nothing, so a caller has to compare the length with CommRing_RemainingSize beforehand to
// know that it fits.
void CommRring_Write(CommRing *ring, const u8 *src, int length);
void CommRing_UpdateEndPos(CommRing *ring);
int CommRing_Peek(CommRing *ring, u8 *dst, int length);
int CommRing_Read(CommRing *ring, u8 *dst, int length);
// Every u8 is a possible data byte, so the result can't signal an empty ring; check
// CommRing_DataSize first.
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

// The type given to this and the following lookups runs from 0 to COMM_TYPE_COUNT - 1, that is 36.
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
  // The feature's own record, passed back as the last argument of its receivers.
  void *context;
  u8 resetAck[8];
};
extern CommCmd *sCommCmdManager;

void CommCmd_Free(void);
void CommCmd_Callback(int netId, int command, int size, void *data);
int CommCmd_PacketSizeOf(int command);
BOOL CommCmd_HasRecvBuffer(int command);
// The net id is needed because messages from several senders can be under way at once, and sharing
// one buffer would mix their bytes.
void *CommCmd_GetRecvBuffer(int command, int netId, int size);
int CommPacketSizeOf_Variable(void);

// ---------------------------------------------------------------- the link transport

enum : int {
  COMM_CLIENT_PACKET_SHORT = 12,
  COMM_CLIENT_PACKET_LONG = 38,
  COMM_CLIENT_PACKET_AREA = 64,
  COMM_SERVER_PACKET = 192,
  // The 192-byte packet less 5 bytes that are not available to message data.
  COMM_SERVER_PACKET_DATA = 187,
  COMM_SEND_RING = 264,
  COMM_SERVER_RING = 384,
  COMM_WM_PORT = 14,
  COMM_SEND_IDLE = 4,
  COMM_SERVER_HEADER = 0x0B,
  COMM_RELAY_EMPTY = 0x0E,
  COMM_SLOT_ABSENT = 0xFF,
  COMM_TRANSITION_SERVER_CLIENT = 0,
  COMM_TRANSITION_PARALLEL = 1,
  // The two changes in progress are numbered 2 above the mode they lead to: 3 leads to 1,
  // parallel.
  COMM_TRANSITION_TO_SERVER_CLIENT = 2,
  COMM_TRANSITION_TO_PARALLEL = 3,
};

// Progress through one incoming message, kept between packets so that a message split over several
// can be resumed.
struct CommRecvState {
  s32 total;
  u8 *buffer;
  u16 size;
  u8 command;
};

struct CommRand {
  u64 x, mul, add;
};

struct SysTask;

struct CommSys {
  // Two buffers, chosen by clientPacketIndex, so the next packet can be built while the wireless
  // layer still reads the previous one.
  u8 clientPacket[2][COMM_CLIENT_PACKET_AREA];
  u8 serverPacket[2][COMM_SERVER_PACKET];
  u8 sendRingStorage[COMM_SEND_RING];
  u8 serverRingStorage[COMM_SERVER_RING];
  // These four areas are separate allocations, unlike the send rings' storage above, because the
  // receive size is known only when the link is initialised with recvMaxSize.
  u8 *relayStorage;
  u8 *peerStorage;
  u8 *recvStorage;
  u8 *recvScratch;
  CommRing sendRing;
  CommRing recvRing;
  CommRing relayRings[8];
  CommRing serverSendRing;
  CommRing peerRings[8];
  SysTask *vblankTask;
  CommQueueMan sendQueue;
  CommQueueMan serverQueue;
  // One state for each net id, since the peers' byte streams advance independently.
  CommRecvState peerParse[8];
  CommRecvState recvParse;
  CommRand rand;
  u16 recvMoveKey[8];
  u8 recvSpeed[8];
  u16 sendKeys;
  u8 sendSpeed;
  u8 moveMode;
  u8 moveRandomFrames;
  u16 moveRandomKey;
  u32 sendEveryFrame;
  s32 outstanding;
  s32 peerLag[8];
  s32 recvTotalSize;
  s32 recvPeerSize;
  // Bit n stands for net id n: 0x0005 means that machines 0 and 2 are connected.
  u16 connectedBitmap;
  u8 packetCounter;
  u8 streamStartPending[8];
  // Only four entries, where the arrays by net id have eight, so an index above 3 is out of
  // bounds.
  u8 seat[4];
  u8 transitionRequest;
  u8 transitionRequestType;
  u8 transitionType;
  u8 clientPacketIndex;
  u8 serverPacketIndex;
  u8 moveHoldFrames;
  u8 waitFirstServerPacket;
  u8 sendContinues;
  u8 serverSendContinues;
  u8 alone;
  u8 wifiConnected;
  u8 error;
  u8 shutdown;
  u8 sendSkipPeriod;
  u8 frameCounter;
};

BOOL CommSys_InitServer(BOOL isFirstInit, BOOL renewTgid, int recvMaxSize, BOOL entry);
BOOL CommSys_InitClient(BOOL isFirstInit, BOOL clearParentList, int recvMaxSize);
void CommSys_Delete(void);
void CommSys_Reset(void);
void CommSys_ResetVQH(void);
void CommSys_ResetBattleClient(void);
void CommSys_StartShutdown(void);

void CommSys_SetError(void);
// This and the other senders return false when the link did not take the message; the caller then
// has to try again on a later frame.
BOOL CommSys_SendDataServer(int command, const void *data, int size);
BOOL CommSys_SendDataFixedSize(int command, const void *data);
BOOL CommSys_SendDataHugeServer(int command, const void *data, int size);
// Takes no size, so the length has to come from the command's table entry; a command of variable
// size needs a sender with a size argument.
BOOL CommSys_SendDataFixedSizeServer(int command, const void *data);
BOOL CommSys_WriteToQueue(int command, const void *data, int size);
BOOL CommSys_WriteToQueueServer(int command, const void *data, int size);
BOOL CommSys_IsCmdQueued(int command);
BOOL CommSys_IsCmdQueuedServer(int command);
// An empty queue means only that nothing waits to be packed. The last packet may still be on its
// way.
BOOL CommSys_IsSendQueueEmpty(void);
BOOL CommSys_IsServerQueueEmpty(void);

BOOL CommSys_IsAlone(void);
void CommSys_SetAlone(BOOL alone);
BOOL CommSys_IsClientConnecting(void);
void CommSys_SetWifiConnected(BOOL on);
BOOL CommSys_WifiConnected(void);

// The change is agreed between the machines through the request, order and done messages, so test
// CommSys_TransitionTypeIsParallel before relying on the new mode.
void CommSys_SwitchTransitionTypeToParallel(void);
void CommSys_SwitchTransitionTypeToServerClient(void);
BOOL CommSys_TransitionTypeIsParallel(void);
int CommSys_ClientPacketSize(int type);

BOOL CommSys_IsSendingMovementData(void);
void CommSys_SetSendSpeed(u8 speed);
u8 CommSys_RecvSpeed(int netId);
u16 CommSys_TakeRecvMoveKey(int netId);
BOOL CommSys_IsMoveInputHeld(void);
void CommSys_RandomizePlayerMovement(void);
void CommSys_ReversePlayerMovement(void);
void CommSys_RevertPlayerMovementToNormal(void);
void CommSys_Dummy(void);

void CommSys_Seed(CommRand *rand);
u32 CommSys_Rand(CommRand *rand, u32 bound);
void CommSys_SetSendSkipPeriod(u8 period);
void CommSys_SetSendEveryFrame(BOOL on);
void CommSys_SetBattleSendEveryFrame(BOOL on);
BOOL CommSys_IsVoiceChatEnabled(void);
void CommSys_SetPlayerSeat(u8 seat, int netId);
int CommSys_PlayerSeat(int netId);

void CommSys_WifiServerRecv(u16 netId, const u8 *packet, u16 size);
void CommSys_WifiClientRecv(u16 netId, const u8 *packet, u16 size);
void CommSys_WifiPeerRecv(u16 netId, const u8 *packet);

void CommSys_RecvShutdown(int netId, int size, void *data, void *context);
void CommSys_RecvTransitionRequest(int netId, int size, void *data, void *context);
void CommSys_RecvTransitionOrder(int netId, int size, void *data, void *context);
void CommSys_RecvTransitionDone(int netId, int size, void *data, void *context);

// The transport as tests see it.
CommSys *CommSys_Get(void);

// ---------------------------------------------------------------- the layers under and over it

// The server-client layer.
BOOL CommServerClient_InitServer(BOOL isFirstInit, BOOL renewTgid, BOOL entry);
BOOL CommServerClient_InitClient(BOOL isFirstInit, BOOL clearParentList);
BOOL CommServerClient_IsClientConnecting(void);
BOOL CommServerClient_CheckError(void);
void CommServerClient_Update(u16 connectedBitmap);
void CommServerClient_ClearParentList(void);
BOOL CommServerClient_IsShutdownRequested(void);
void CommServerClient_RequestShutdown(void);
BOOL CommServerClient_StartFinalize(void);

// The wireless manager.
enum : int { WM_MANAGER_CONNECTED = 4 };
typedef void (*WirelessSendDone)(BOOL ok);
typedef void (*WirelessConnectCallback)(u16 aid);
int WirelessManager_GetState(void);
u16 WirelessManager_GetAID(void);
// Sending finishes later, through done, so the data has to stay in place and unchanged until that
// callback runs.
BOOL WirelessManager_SendMessage(const void *data, u16 size, u16 port, WirelessSendDone done);
void WirelessManager_SetConnectCallback(WirelessConnectCallback callback);

// The comm manager's side the transport calls.
void CommManager_Update(void);
void CommManager_DisplayError(int unused);

// The timing tool and the player records.
void CommTool_Init(u32 heapId);
void CommTool_Delete(void);
void CommInfo_Delete(void);
void CommTiming_Update(void);

// The online connection wrapper.
int QorvantYTC_GetNetID(void);
BOOL QorvantYTC_SendData(const void *data, int size);
BOOL QorvantYTC_SendData_Client(const void *data, int size);
BOOL QorvantYTC_SendData_Server(const void *data, int size);
void QorvantYTC_Stop(void);
void QorvantYTC_SetVoiceChatEnabled_Battle(BOOL on);
BOOL QorvantYTC_GetVoiceChatEnabled(void);

// The base commands' receivers of the player records, the connection
// check, the timing sync, the list, the temporary data and the online end.
void CommInfo_RecvPlayerData(int netId, int size, void *data, void *context);
// The receivers share one signature so that they fit the same command table; size is the length
// that came with the message from the machine netId.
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
