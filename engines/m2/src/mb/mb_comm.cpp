// The parent's side of the link with the booted child program: the
// network layer's start and orderly end, the numbered commands that drive
// both sides, and the buffers the child's batch and data land in. What the
// child sends is bounded here: a record of the wrong size is dropped.
#include "m2/mb_parent.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m2/net_command.h"
#include "m2/net_layer.h"
#include "m2/net_ldata.h"
#include "m2/qjl_net.h"
#include "m2/vsk.h"

namespace QZ_NS {

namespace {
enum : u32 { TIMING_END = 64, TIMING_TAG = 4, SHARED_HANDLE = 255, PARENT_INFO_TO = 1, BEACON_SIZE = 2 };
// Bits of comm->flags. Bits 3 to 10 have no name here: MBComm_RecvPacket sets them by number and
// the getters read them through Word(), so a new name must not reuse one of them.
enum : u16 {
  W_PARENT_INFO = 1u << 0,
  W_VOSKEL = 1u << 1,
  W_ACK = 1u << 2,
  W_LDATA = 1u << 11,
  W_EMPTY = 1u << 12,
  W_CHOICE = 1u << 13,
  W_RESULT = 1u << 14,
  W_MORE = 1u << 15,
};
// Bits of comm->flagByte, a separate field from flags, so the same bit number means something else
// in each.
enum : u8 {
  B_ITEM_INFO = 1u << 0,
  B_ITEM = 1u << 1,
  B_ANSWER = 1u << 2,
  B_ANSWER_BIT = 1u << 3,
  B_CONTINUE = 1u << 4,
  B_END = 1u << 5,
  B_DATA = 1u << 6,
  B_DATA_ACK = 1u << 7,
};
} // namespace

// Each row pairs a receiver with the function that supplies its landing buffer. The first row has
// none, as its receiver copies the small record out of the data it is handed.
QZ_MACHDATA static NetCommandRow sMBCommCommands[MBCOMM_COMMANDS] = {
    {MBComm_RecvPacket, nullptr},
    {MBComm_RecvParentInfo, MBComm_GetParentInfoBuffer},
    {MBComm_RecvVoskel, MBComm_GetVoskelBuffer},
    {MBComm_RecvData, MBComm_GetDataBuffer},
};

// The network layer's settings: the callbacks here, the numbers from the ROM.
QZ_MACHDATA static QJL_NetInitData sMBCommNetInit = {
    .commandTable = sMBCommCommands,
    .getBeaconData = MBComm_GetBeaconData,
    .getBeaconSize = MBComm_GetBeaconDataSize,
};
QZ_ASSET(QZ_GAME_CODE, "mb_comm_sMBCommNetInit", sMBCommNetInit, "ptr,s32,ptr*15,u32*3,u16*6,u8*8,u32,u16*2")
QZ_MACHBSS static QJL_NetInitData sMBCommNetCopy;
QZ_MACHBSS static u8 sMBCommBeaconData[BEACON_SIZE];

// MBComm_GetVoskel steps through the batch by MBCOMM_VSK_SIZE and the result is used as a BoxVsk,
// so a size mismatch would shift each record after the first.
static_assert(sizeof(BoxVsk) == MBCOMM_VSK_SIZE, "a batch holds stored records");

static MBComm *Comm(void *work) { return (MBComm *)work; }

static u8 *NewBuffer(u16 heap, u32 size) {
  u8 *b = (u8 *)QJL_HeapAlloc(heap, size, TRUE);
  std::memset(b, 0, size);
  return b;
}

// Only the batch buffer is made up front. The data and parent info buffers stay null until their
// buffer callbacks are first asked for one.
MBComm *MBComm_Create(HeapID heap) {
  MBComm *comm = (MBComm *)QJL_HeapAlloc(heap, sizeof(MBComm), TRUE);
  std::memset(comm, 0, sizeof *comm);
  comm->heapId = (u16)heap;
  comm->voskel = NewBuffer(comm->heapId, MBCOMM_VOSKEL_SIZE);
  MBComm_ClearVoskel(comm);
  return comm;
}

void MBComm_Delete(MBComm *comm) {
  if (!comm) return;
  if (comm->data) QJL_HeapFree(comm->data);
  if (comm->parentInfo) QJL_HeapFree(comm->parentInfo);
  // W_LDATA is still set only when MBComm_EndNet has not run since the last start, which keeps
  // NetLdata_Exit from being called twice.
  if (comm->flags & W_LDATA) NetLdata_Exit();
  QJL_HeapFree(comm->voskel);
  QJL_HeapFree(comm);
}

void MBComm_StartNet(MBComm *comm) {
  // The settings are rebuilt from the loaded table at each start, so the changes below never touch
  // the table itself.
  sMBCommNetCopy = sMBCommNetInit;
  // The rows and the beacon are this unit's, whatever the ROM says.
  sMBCommNetCopy.commandTable = sMBCommCommands;
  sMBCommNetCopy.commandCount = MBCOMM_COMMANDS;
  sMBCommNetCopy.getBeaconData = MBComm_GetBeaconData;
  sMBCommNetCopy.getBeaconSize = MBComm_GetBeaconDataSize;
  sMBCommNetCopy.baseHeap = comm->heapId;
  // comm goes in as the work pointer, which the receivers and buffer callbacks turn back with
  // Comm(). It has to outlive the network layer.
  QJL_NetInit(&sMBCommNetCopy, nullptr, comm);
  comm->result = 0;
  // The batch, its acknowledgement and the box count outlive a restart.
  comm->flags = (u16)(comm->flags & (W_VOSKEL | W_ACK | W_EMPTY));
  comm->saveValue = 0;
  comm->emptySlots = 0;
  comm->choice = 0;
  // The data block itself is not freed on a restart, so the bits that describe it are kept too.
  comm->flagByte = (u8)(comm->flagByte & (B_DATA | B_DATA_ACK));
  comm->flags |= W_LDATA;
  NetLdata_Init(comm->heapId, 0);
}

BOOL MBComm_IsNetReady(MBComm *) { return QJL_NetIsInitialized(); }
BOOL MBComm_IsNetEnded(MBComm *) { return QJL_NetIsEnded(); }

// Only opens the server and sets step 1. MBComm_Update must then be called repeatedly to carry the
// link through 2 and 3 to 6, where it counts as connected.
void MBComm_Connect(MBComm *comm) {
  QJL_NetStartServer();
  comm->linkStep = 1;
}

// Steps 4 and 5 belong to the disconnect, so only 6 passes. This turns false as soon as
// MBComm_StartDisconnect sets 4.
BOOL MBComm_IsConnected(MBComm *comm) { return comm->linkStep > 5; }

void MBComm_StartDisconnect(MBComm *comm) {
  NetHandle_SendTimingPair(NetHandle_GetOwn(), TIMING_END, TIMING_TAG);
  comm->linkStep = 4;
}

BOOL MBComm_IsDisconnected(MBComm *comm) { return comm->linkStep == 5; }

void MBComm_EndNet(MBComm *comm) {
  QJL_NetExit(nullptr);
  if (comm->flags & W_LDATA) NetLdata_Exit();
  // Clearing the bit tells MBComm_Delete that the large data layer is already shut down.
  comm->flags = (u16)(comm->flags & ~W_LDATA);
  comm->linkStep = 0;
}

// Moves the link at most one step per call. A step whose condition is not met stays put and is
// tried again on the next call.
void MBComm_Update(MBComm *comm) {
  switch (comm->linkStep) {
  case 1:
    if (NetHandle_SendNegotiation()) comm->linkStep = 2;
    break;
  case 2:
    if (NetHandle_IsNegotiated(NetHandle_GetOwn())) comm->linkStep = 3;
    break;
  case 3:
    if (QJL_NetIsHandleNegotiated(NetHandle_GetOwn())) {
      comm->linkStep = 6;
      // These two settings are switched on only once the link is up, and step 4 switches both off
      // again when the closing timing pair has arrived.
      QJL_NetSetDisconnectError(1);
      QjlNet_SetAutoExit(1);
    }
    break;
  case 4:
    if (NetHandle_IsTimingPairRecv(NetHandle_GetOwn(), TIMING_END, TIMING_TAG)) {
      comm->linkStep = 5;
      QjlNet_SetAutoExit(0);
      QJL_NetSetDisconnectError(0);
    }
    break;
  default: break;
  }
  // Sends a nonzero own state until it matches peerState. A failed send leaves peerState alone, so
  // the next call retries. With ownState 3 and peerState 0, {3, 10} goes out and peerState becomes
  // 3; if command 10 then brings in 2, the states differ and 3 is sent again.
  if (comm->ownState && comm->ownState != comm->peerState && MBComm_SendCommand(comm, 10, comm->ownState))
    comm->peerState = comm->ownState;
}

BOOL MBComm_SendCommand(MBComm *, u32 code, u32 value) {
  // The value comes first and the code second; MBComm_RecvPacket reads them in the same order.
  u32 packet[2] = {value, code};
  return QJL_NetSendCommandToMachine(NetHandle_Get(SHARED_HANDLE), NET_ALL_MACHINES, MBCOMM_CMD_PACKET,
                                     MBCOMM_PACKET_SIZE, packet, TRUE, FALSE, FALSE);
}

BOOL MBComm_SendParentInfo(MBComm *, const MBParentInfo *info) {
  // With no more than one negotiated machine there is nobody to receive it. FALSE lets the caller
  // try again later.
  if (QJL_NetGetNegotiatedCount() <= 1) return FALSE;
  return QJL_NetSendCommandToMachine(NetHandle_Get(SHARED_HANDLE), PARENT_INFO_TO, MBCOMM_CMD_PARENT_INFO,
                                     MBCOMM_PARENT_INFO_SIZE, info, TRUE, FALSE, TRUE);
}

void MBComm_SendProgram(MBComm *, const void *buffer, u32 length) { NetLdata_StartSend(buffer, length, 2, 1); }

u32 MBComm_GetState(MBComm *comm) { return comm->peerState; }

void MBComm_ResetCommands(MBComm *comm) {
  // 0x07FE covers bits 1 to 10, so the batch, acknowledgement and save bits go, along with
  // W_EMPTY. W_PARENT_INFO, W_LDATA and bits 13 to 15 survive.
  comm->flags = (u16)(comm->flags & ~(0x07FEu | W_EMPTY));
  comm->flagByte = (u8)(comm->flagByte & ~(B_DATA | B_DATA_ACK));
  comm->saveValue = 0;
}

// ---------------------------------------------------------------- the batch

void MBComm_ClearVoskel(MBComm *comm) {
  // The first four bytes are the header: the count in byte 0 and the score in bytes 2 and 3. The
  // records start right after it.
  std::memset(comm->voskel, 0, 4);
  for (u32 i = 0; i < MBCOMM_VOSKEL_MAX; i++) QVL_VskInit((BoxVsk *)MBComm_GetVoskel(comm, i));
  comm->flags = (u16)(comm->flags & ~(W_VOSKEL | W_ACK));
}

BOOL MBComm_IsVoskelReceived(MBComm *comm) { return (comm->flags & W_VOSKEL) != 0; }
// This is the header byte as it arrived. An index at or above MBCOMM_VOSKEL_MAX gets null from
// MBComm_GetVoskel.
u32 MBComm_GetVoskelCount(MBComm *comm) { return comm->voskel[0]; }
void *MBComm_GetVoskel(MBComm *comm, u32 i) {
  return i < MBCOMM_VOSKEL_MAX ? comm->voskel + 4 + i * MBCOMM_VSK_SIZE : nullptr;
}
// Low byte first, built by hand so it does not depend on alignment: bytes 0x34, 0x12 give 0x1234.
u16 MBComm_GetScore(MBComm *comm) { return (u16)(comm->voskel[2] | comm->voskel[3] << 8); }
BOOL MBComm_IsAcked(MBComm *comm) { return (comm->flags & W_ACK) != 0; }

static BOOL Word(const MBComm *comm, u32 bit) { return (comm->flags >> bit) & 1; }
BOOL MBComm_IsSaveReady(MBComm *comm) { return Word(comm, 3); }
BOOL MBComm_IsSaveStarted(MBComm *comm) { return Word(comm, 4); }
BOOL MBComm_IsSaveMidReached(MBComm *comm) { return Word(comm, 4); }
BOOL MBComm_IsSaved(MBComm *comm) { return Word(comm, 6); }
BOOL MBComm_IsSaveSync1(MBComm *comm) { return Word(comm, 7); }
BOOL MBComm_IsSaveSync4(MBComm *comm) { return Word(comm, 10); }
BOOL MBComm_HasResult(MBComm *comm) { return Word(comm, 14); }
u32 MBComm_GetResultCount(MBComm *comm) { return comm->result; }
// The result word packs this count in bits 16 to 29 and two flags in bits 30 and 31. For
// 0x80030005 this gives 3, flag 1 is 0 and flag 2 is 1.
u32 MBComm_GetResultMoreCount(MBComm *comm) { return (comm->result >> 16) & 0x3FFF; }
BOOL MBComm_GetResultFlag1(MBComm *comm) { return (comm->result >> 30) & 1; }
BOOL MBComm_GetResultFlag2(MBComm *comm) { return (comm->result >> 31) & 1; }
BOOL MBComm_HasMore(MBComm *comm) { return Word(comm, 15); }
BOOL MBComm_HasItemInfo(MBComm *comm) { return (comm->flagByte & B_ITEM_INFO) != 0; }
BOOL MBComm_HasItem(MBComm *comm) { return (comm->flagByte & B_ITEM) != 0; }
BOOL MBComm_IsDataReceived(MBComm *comm) { return (comm->flagByte & B_DATA) != 0; }
void *MBComm_GetData(MBComm *comm) { return comm->data; }
// Gives 0 before any answer, 4 for an answer with its low bit clear and 12 for one with it set, so
// "no answer yet" can be told from a zero answer.
u8 MBComm_GetItemAnswer(MBComm *comm) { return comm->flagByte & (B_ANSWER | B_ANSWER_BIT); }

// ---------------------------------------------------------------- receiving

void MBComm_RecvPacket(s32, s32 size, const void *data, void *work, void *) {
  MBComm *comm = Comm(work);
  if (!comm || !data || size != (s32)MBCOMM_PACKET_SIZE) return;
  u32 packet[2];
  // Copied out rather than cast, since data need not be aligned for u32.
  std::memcpy(packet, data, sizeof packet);
  // Only the low byte selects the command, so 0x010A is handled as 10.
  const u32 value = packet[0], code = packet[1] & 0xFF;
  // Bits are only ever added here, so a repeated command changes no flag. Clearing is left to
  // MBComm_StartNet, MBComm_ResetCommands and MBComm_ClearVoskel.
  auto word = [comm](u32 bit) { comm->flags = (u16)(comm->flags | 1u << bit); };
  auto byte = [comm](u8 bits) { comm->flagByte = (u8)(comm->flagByte | bits); };
  switch (code) {
  case 0: word(2); break;
  case 1: word(7); break;
  case 2: word(8); comm->saveValue = (u8)value; break;
  case 3: word(9); comm->saveValue = (u8)value; break;
  case 4: word(10); break;
  case 5: word(12); comm->emptySlots = (u16)value; break;
  case 10: comm->peerState = value; break;
  case 11: word(3); break;
  case 12: word(4); break;
  case 13: word(5); break;
  case 14: word(6); break;
  case 15: word(13); comm->choice = (u8)value; break;
  case 16: byte((u8)(B_ANSWER | ((value & 1) ? B_ANSWER_BIT : 0))); break;
  case 17: byte(B_CONTINUE); break;
  case 18: byte(B_END); break;
  case 19: word(14); comm->result = value; break;
  case 20: word(15); break;
  case 21: byte((u8)(B_ITEM_INFO | ((value & 1) ? B_ITEM : 0))); break;
  case 22: byte(B_DATA_ACK); break;
  default: break;  // 6-9 and codes past the table
  }
}

void *MBComm_GetParentInfoBuffer(s32, void *work, s32 size) {
  MBComm *comm = Comm(work);
  // This record has a fixed size, so only an exact match gets the buffer. Once made, it is reused
  // for later arrivals and freed in MBComm_Delete.
  if (!comm || size != (s32)MBCOMM_PARENT_INFO_SIZE) return nullptr;
  if (!comm->parentInfo) comm->parentInfo = NewBuffer(comm->heapId, MBCOMM_PARENT_INFO_SIZE);
  return comm->parentInfo;
}

void *MBComm_GetVoskelBuffer(s32, void *work, s32 size) {
  MBComm *comm = Comm(work);
  // A batch may be shorter than the full buffer, so only the upper limit and a negative size are
  // checked here.
  return comm && size >= 0 && size <= (s32)MBCOMM_VOSKEL_SIZE ? comm->voskel : nullptr;
}

void *MBComm_GetDataBuffer(s32, void *work, s32 size) {
  MBComm *comm = Comm(work);
  if (!comm || size < 0 || size > (s32)MBCOMM_DATA_SIZE) return nullptr;
  if (!comm->data) comm->data = NewBuffer(comm->heapId, MBCOMM_DATA_SIZE);
  return comm->data;
}

void MBComm_RecvParentInfo(s32, s32 size, const void *data, void *work, void *) {
  MBComm *comm = Comm(work);
  // The data must lie in the buffer that MBComm_GetParentInfoBuffer handed out. Nothing is copied
  // here, so the flag would otherwise announce contents that never reached parentInfo.
  if (!comm || !data || data != comm->parentInfo || size != (s32)MBCOMM_PARENT_INFO_SIZE) {
    std::fprintf(stderr, "download play: a parent info of %d bytes is dropped\n", (int)size);
    return;
  }
  comm->flags |= W_PARENT_INFO;
}

void MBComm_RecvVoskel(s32, s32 size, const void *data, void *work, void *) {
  MBComm *comm = Comm(work);
  // At least four bytes are needed, or the count and score would be left over from the previous
  // contents.
  if (!comm || !data || data != comm->voskel || size < 4 || size > (s32)MBCOMM_VOSKEL_SIZE) {
    std::fprintf(stderr, "download play: a batch of %d bytes is dropped\n", (int)size);
    return;
  }
  comm->flags |= W_VOSKEL;
}

void MBComm_RecvData(s32, s32 size, const void *data, void *work, void *) {
  MBComm *comm = Comm(work);
  // A zero length is accepted and still raises B_DATA; the length is not stored, so a reader has
  // to learn it from the contents.
  if (!comm || !data || data != comm->data || size < 0 || size > (s32)MBCOMM_DATA_SIZE) {
    std::fprintf(stderr, "download play: a data block of %d bytes is dropped\n", (int)size);
    return;
  }
  comm->flagByte |= B_DATA;
}

void *MBComm_GetBeaconData(void *) { return sMBCommBeaconData; }
u32 MBComm_GetBeaconDataSize(void *) { return BEACON_SIZE; }

} // namespace QZ_NS
