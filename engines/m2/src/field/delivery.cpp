// Gift delivery receivers. Beacons and infrared data come from another
// machine: chunk numbers, counts and sizes are bounded before use.
#include "m2/delivery.h"

#include <cstdio>
#include <cstring>

#include "host/asset.h"
#include "base/machine_mem.h"

#include "m2/assert.h"
#include "m2/battle_proc.h"
#include "m2/heap.h"
#include "m2/main.h"
#include "m2/random.h"
#include "m2/services.h"

namespace QZ_NS {

// Receives gifts over two links, beacons and infrared, and also holds the giving side of the
// infrared exchange. Each link keeps its state in a heap block with a step pointer; the caller
// starts it, calls Main repeatedly and polls for the outcome before End. The beacon path collects
// checked chunks until a full set is held, then descrambles and joins them. The infrared path
// takes both machines through shared timing points, passing the wanted kind, a header and the
// data, and judges the result once the network is down.
enum : u32 {
  IRC_CMD_DATA = 0,
  IRC_CMD_HEADER = 1,
  IRC_CMD_WANTED = 2,
  IRC_CMD_NO_DATA = 3,
  IRC_COMMANDS = 4,
  TIMING_NEGOTIATED = 23,
  TIMING_HEADER = 24,
  TIMING_DONE = 35,
  IRC_PARENT_TIMEOUT = 300,
  ALL_MACHINES = 255,
};

// A step handles one call of Main and picks its successor by writing work->step; leaving that
// alone means the same step runs again.
typedef void (*DeliveryBeaconStep)(DeliveryBeacon *work);
typedef void (*DeliveryIrcStep)(DeliveryIrc *work);

// Receiving uses row 0 of chunks alone, while DeliveryBeacon_GetSendBeacon goes through the rows
// by entry. A chunkNo of 0 marks an empty place, so the block has to start zeroed.
struct DeliveryBeacon {
  DeliverySetup setup;
  DeliveryBeaconChunk chunks[DELIVERY_ENTRIES][DELIVERY_CHUNKS];
  u32 sendCounter;
  u8 acceptedGroup;
  DeliveryBeaconStep step;
};

// Both roles share this block, and giving decides which branch a step takes. Callbacks fill
// wantedKind and wantedMask for the giver, and seed, headerCrc and noData for the receiver. On the
// giving side found points at the matching entry of setup.
struct DeliveryIrc {
  DeliverySetup setup;
  u8 recvBuffer[DELIVERY_IRC_BUFFER];
  DeliveryEntry *found;
  u32 seed;
  u32 noData;
  u16 negotiated;
  u16 headerCrc;
  u8 result;
  u8 giving;
  u8 entryFound;
  u8 foundNo;
  DeliveryIrcStep step;
  u32 wantedKind;
  u32 wantedMask;
};

// The network layer's settings for the two receivers: the id byte written
// before each start, the commands and the callbacks; the group, heaps and
// sizes are filled from the ROM.
static void DoNothing(s32, s32, const void *, void *, void *) {}
static void OnIrcNegotiated(void *work, u32) { ((DeliveryIrc *)work)->negotiated = 1; }
static u32 BeaconSize(void *) { return DELIVERY_BEACON_SIZE; }

QZ_MACHDATA static NetCommandRow sDeliveryBeaconCommands[1] = {{DoNothing, nullptr}};
// The data command's buffer for the layer: the receive buffer, or none for a
// size past it (a distributor's count is not trusted).
static void *IrcDataBuffer(s32 netId, void *work, s32 size) {
  if (size < 0 || (u32)size > DELIVERY_IRC_BUFFER) {
    std::fprintf(stderr, "qzport: an infrared gift of %d bytes is above %u; it is dropped\n", (int)size,
                 (unsigned)DELIVERY_IRC_BUFFER);
    return nullptr;
  }
  return DeliveryIrc_GetRecvBuffer(netId, work, size, nullptr);
}

// Rows stand in the order of IRC_CMD_DATA to IRC_CMD_NO_DATA, the numbers Command puts in the low
// byte: with deliveryId 5 the header goes out as 5 * 256 + 1 = 1281. A new command needs its row
// and its number at the same position.
QZ_MACHDATA static NetCommandRow sDeliveryIrcCommands[IRC_COMMANDS] = {{DeliveryIrc_RecvData, IrcDataBuffer},
                                                                        {DeliveryIrc_RecvHeader, nullptr},
                                                                        {DeliveryIrc_RecvWanted, nullptr},
                                                                        {DeliveryIrc_RecvNoData, nullptr}};

QZ_MACHDATA static QJL_NetInitData sDeliveryBeaconNetInit = {.commandTable = sDeliveryBeaconCommands,
                                                              .commandCount = 1,
                                                              .getBeaconData = DeliveryBeacon_GetSendBeacon,
                                                              .getBeaconSize = BeaconSize};
QZ_ASSET(QZ_GAME_CODE, "delivery_sDeliveryBeaconNetInit", sDeliveryBeaconNetInit,
         "ptr,s32,ptr*15,u32*3,u16*6,u8*8,u32,u16*2")
QZ_MACHDATA static QJL_NetInitData sDeliveryIrcNetInit = {
    .commandTable = sDeliveryIrcCommands, .commandCount = IRC_COMMANDS, .onNegotiated = OnIrcNegotiated};
QZ_ASSET(QZ_GAME_CODE, "delivery_sDeliveryIrcNetInit", sDeliveryIrcNetInit,
         "ptr,s32,ptr*15,u32*3,u16*6,u8*8,u32,u16*2")

// ---------------------------------------------------------------- beacons

DeliveryBeacon *DeliveryBeacon_Init(const DeliverySetup *setup) {
  DeliveryBeacon *w = (DeliveryBeacon *)QJL_HeapAlloc(setup->heapId, sizeof(DeliveryBeacon), TRUE);
  // The setup is copied, but the buffer behind entries[0].data is written when the gift is
  // complete, so it must stay valid until then.
  w->setup = *setup;
  return w;
}

static void BeaconIdle(DeliveryBeacon *) {}

void DeliveryBeacon_RecvBeacon(DeliveryBeacon *w, u32 slot, const void *payload) {
  const DeliveryBeaconChunk *b = (const DeliveryBeaconChunk *)payload;
  const DeliveryEntry &want = w->setup.entries[0];
  // Drops beacons of another kind, without a wanted bit or, once a group is accepted, from a
  // different group, so chunks of two groups are not mixed.
  if (b->kind != want.kind || !(b->kindBits & want.mask) ||
      (w->acceptedGroup != DELIVERY_ANY_GROUP && b->group != w->acceptedGroup)) {
    NetWhpipe_RemoveBeacon(slot);
    return;
  }
  // Chunk numbers start at 1, so chunk 1 goes to place 0. A number out of range or a chunk already
  // held is ignored, and the first good copy stays.
  const u32 k = b->chunkNo;
  if (k < 1 || k > DELIVERY_CHUNKS || w->chunks[0][k - 1].chunkNo != 0) return;
  // The checksum covers the scrambled bytes, so it is tested on the data as it came in.
  if (getCRC16(b->data, DELIVERY_CHUNK_DATA) != b->crc) {
    NetWhpipe_RemoveBeacon(slot);
    return;
  }
  // The first good chunk fixes the group for the rest of this reception. Doing it after the
  // checksum keeps a damaged beacon from choosing it.
  if (w->acceptedGroup == DELIVERY_ANY_GROUP) w->acceptedGroup = b->group;
  NetWhpipe_SetScanTarget(slot);
  std::memcpy(&w->chunks[0][k - 1], b, sizeof *b);
  // The chunk is copied before this call because the payload came from the beacon list that is
  // emptied here.
  NetWhpipe_RemoveAllBeacons();
}

static void BeaconReceive(DeliveryBeacon *w) {
  for (u32 slot = 0; slot < DELIVERY_BEACON_SLOTS; slot++)
    if (const void *b = NetWhpipe_GetBeaconData(slot)) DeliveryBeacon_RecvBeacon(w, slot, b);
}

void DeliveryBeacon_OnNetInit(void *work) {
  DeliveryBeacon *w = (DeliveryBeacon *)work;
  QJL_NetStartScan();
  w->step = BeaconReceive;
}

// Refuses to start while the network is already up. Main idles until DeliveryBeacon_OnNetInit
// starts the scan and switches to BeaconReceive.
BOOL DeliveryBeacon_RecvStart(DeliveryBeacon *w) {
  if (QJL_NetIsInitialized()) return FALSE;
  sDeliveryBeaconNetInit.gameCommandBase = (u8)w->setup.deliveryId;
  w->acceptedGroup = DELIVERY_ANY_GROUP;
  QJL_ASSERT(w->setup.entries[0].size <= DELIVERY_BEACON_MAX_DATA);
  QJL_NetInit(&sDeliveryBeaconNetInit, DeliveryBeacon_OnNetInit, w);
  w->step = BeaconIdle;
  return TRUE;
}

void DeliveryBeacon_Main(DeliveryBeacon *w, void *) {
  if (w->step) w->step(w);
}

BOOL DeliveryBeacon_IsAnyReceived(DeliveryBeacon *w) {
  for (const DeliveryBeaconChunk &c : w->chunks[0])
    if (c.chunkNo != 0) return TRUE;
  return FALSE;
}

BOOL DeliveryBeacon_IsReceiveDone(DeliveryBeacon *w) {
  // The count is taken from chunk 1; while that is absent it reads 0 and reception is not done. A
  // count above the array is refused, and each counted chunk must be present and state the same
  // count.
  const u32 n = w->chunks[0][0].chunkCount;
  if (n == 0 || n > DELIVERY_CHUNKS) return FALSE;
  for (u32 i = 0; i < n; i++)
    if (w->chunks[0][i].chunkNo == 0 || w->chunks[0][i].chunkCount != n) return FALSE;
  const DeliveryEntry &e = w->setup.entries[0];
  // The chunks are descrambled on a copy, so asking again gives the same data.
  for (u32 i = 0; i < DELIVERY_CHUNKS && i * DELIVERY_CHUNK_DATA < e.size; i++) {
    u8 plain[DELIVERY_CHUNK_DATA];
    std::memcpy(plain, w->chunks[0][i].data, sizeof plain);
    decryptData(plain, sizeof plain, w->chunks[0][i].seed);
    // left is what the entry still lacks, so the last copy is cut to it: a size of one and a half
    // chunks takes one whole chunk, then half. Nothing is written past e.size.
    const u32 left = e.size - i * DELIVERY_CHUNK_DATA;
    std::memcpy((u8 *)e.data + i * DELIVERY_CHUNK_DATA, plain, left < DELIVERY_CHUNK_DATA ? left : DELIVERY_CHUNK_DATA);
  }
  return TRUE;
}

void *DeliveryBeacon_GetSendBeacon(void *work) {
  DeliveryBeacon *w = (DeliveryBeacon *)work;
  // One counter holds both positions: the quotient is the entry, the remainder the chunk. With 2
  // entries, reaching 2 * DELIVERY_CHUNKS gives set 2, and sending starts again from the first
  // chunk of entry 0.
  u32 set = w->sendCounter / DELIVERY_CHUNKS;
  if (set >= w->setup.entryCount || set >= DELIVERY_ENTRIES) {
    w->sendCounter = 0;
    set = 0;
  }
  DeliveryBeaconChunk *c = &w->chunks[set][w->sendCounter % DELIVERY_CHUNKS];
  w->sendCounter++;
  return c;
}

// The layer ends over later frames: it is told first that the work goes,
// so it never asks the freed work for a beacon.
void DeliveryBeacon_End(DeliveryBeacon *w) {
  // The comparison leaves the layer's work pointer alone when it belongs to someone else.
  if (QJL_NetGetWork() == w) QJL_NetSetWork(nullptr);
  QJL_HeapFree(w);
  QJL_NetExit(nullptr);
}

// ---------------------------------------------------------------- infrared

static u32 Command(const DeliveryIrc *w, u32 n) { return w->setup.deliveryId * 256 + n; }

static void IrcIdle(DeliveryIrc *) {}
static void IrcWaitEnd(DeliveryIrc *w);
static void IrcWaitDone(DeliveryIrc *w);
static void IrcWaitHeader(DeliveryIrc *w);
static void IrcSendHeader(DeliveryIrc *w);
static void IrcWaitNegotiated(DeliveryIrc *w);
static void IrcSendWanted(DeliveryIrc *w);

static void IrcWaitInit(DeliveryIrc *w) {
  // DeliveryIrc_RecvStart may have only just asked for the network, so connecting waits until it
  // reports being up.
  if (!QJL_NetIsInitialized()) return;
  QJL_NetChangeoverConnect(nullptr);
  w->step = IrcWaitNegotiated;
}

static void IrcWaitNegotiated(DeliveryIrc *w) {
  if (QJL_NetGetNegotiatedCount() < 2) return;
  NetHandle_SendTimingPair(NetHandle_GetOwn(), TIMING_NEGOTIATED, w->setup.deliveryId);
  w->step = IrcSendWanted;
}

static void IrcSendWanted(DeliveryIrc *w) {
  if (!w->giving) {
    const u32 wanted[2] = {w->setup.entries[0].kind, w->setup.entries[0].mask};
    // A refused send returns without changing the step, so the same request is tried again on the
    // next Main. The other command sends in these steps retry the same way.
    if (!QJL_NetSendCommand(NetHandle_GetOwn(), Command(w, IRC_CMD_WANTED), sizeof wanted, wanted)) return;
  }
  // The roles part in this step: the receiver announces the header point and waits, while the
  // giver first looks up what was asked for.
  w->step = [](DeliveryIrc *x) {
    if (!NetHandle_IsTimingPairRecv(NetHandle_GetOwn(), TIMING_NEGOTIATED, x->setup.deliveryId)) return;
    if (!x->giving) {
      NetHandle_SendTimingPair(NetHandle_GetOwn(), TIMING_HEADER, x->setup.deliveryId);
      x->step = IrcWaitHeader;
      return;
    }
    x->entryFound = 0;
    for (u32 i = 0; i < x->setup.entryCount && i < DELIVERY_ENTRIES; i++) {
      DeliveryEntry &e = x->setup.entries[i];
      // The first entry of the same kind with at least one shared mask bit wins: mask 6 matches a
      // wanted mask of 2 but not one of 1.
      if (e.kind == x->wantedKind && (e.mask & x->wantedMask)) {
        x->seed = QJL_RandomLC(0);
        // Here the call scrambles, in place, so the entry holds scrambled bytes from now on. The
        // receiver runs the same function with the same seed to get the plain data back.
        decryptData(e.data, e.size, x->seed);
        x->found = &e;
        x->foundNo = (u8)i;
        x->entryFound = 1;
        break;
      }
    }
    x->step = IrcSendHeader;
  };
}

static void IrcSendHeader(DeliveryIrc *w) {
  void *own = NetHandle_GetOwn();
  if (w->entryFound) {
    // Bytes 0 to 3 carry the seed, 4 and 5 the checksum of the scrambled data, and the last two
    // stay zero. DeliveryIrc_RecvHeader reads the same positions, so the layout must change in
    // both.
    u8 header[8] = {};
    std::memcpy(header, &w->seed, 4);
    const u16 crc = getCRC16(w->found->data, w->found->size);
    std::memcpy(header + 4, &crc, 2);
    if (!QJL_NetSendCommand(own, Command(w, IRC_CMD_HEADER), sizeof header, header)) return;
  } else {
    w->noData = 1;
    if (!QJL_NetSendCommand(own, Command(w, IRC_CMD_NO_DATA), sizeof w->noData, &w->noData)) return;
  }
  // Comes after the command, so the giver does not announce this point while its answer is still
  // unsent.
  NetHandle_SendTimingPair(own, TIMING_HEADER, w->setup.deliveryId);
  w->negotiated = 0;
  w->step = IrcWaitHeader;
}

static void IrcWaitHeader(DeliveryIrc *w) {
  void *own = NetHandle_GetOwn();
  if (!NetHandle_IsTimingPairRecv(own, TIMING_HEADER, w->setup.deliveryId)) return;
  // A giver with a matching entry sends the data before announcing TIMING_DONE. A refused send
  // returns first, so the announcement cannot run ahead of the data.
  if (w->giving && w->entryFound &&
      !QJL_NetSendCommandToMachine(own, ALL_MACHINES, Command(w, IRC_CMD_DATA), w->found->size, w->found->data, 0, 0,
                                   TRUE))
    return;
  NetHandle_SendTimingPair(own, TIMING_DONE, w->setup.deliveryId);
  w->step = IrcWaitDone;
}

static void IrcWaitDone(DeliveryIrc *w) {
  if (!NetHandle_IsTimingPairRecv(NetHandle_GetOwn(), TIMING_DONE, w->setup.deliveryId)) return;
  // The parent asks for the exit only if the link is still connected, the child at once;
  // IrcWaitEnd then waits for the network to be down in both cases.
  if (QJL_NetIsParent()) {
    NetDevIrc_SetTimeout(IRC_PARENT_TIMEOUT);
    if (NetDevIrc_IsConnected()) QJL_NetExit(nullptr);
  } else {
    QJL_NetExit(nullptr);
  }
  w->step = IrcWaitEnd;
}

static void IrcWaitEnd(DeliveryIrc *w) {
  if (QJL_NetIsInitialized()) return;
  if (w->giving) {
    w->result = w->entryFound ? DELIVERY_IRC_RECEIVED : DELIVERY_IRC_NO_DATA;
  } else if (w->noData == 1) {
    w->result = DELIVERY_IRC_NO_DATA;
  } else {
    DeliveryEntry &e = w->setup.entries[0];
    // This is the receiver's own entry size, cut at the buffer, not the size that was sent. The
    // checksum runs over that many bytes, so both machines must agree on the size for it to match.
    const u32 size = e.size < DELIVERY_IRC_BUFFER ? e.size : (u32)DELIVERY_IRC_BUFFER;
    std::memcpy(e.data, w->recvBuffer, size);
    // Compared before descrambling because the giver computed it on scrambled bytes. e.data is
    // overwritten and descrambled even when the checksum fails, so callers must go by the result,
    // not by the buffer.
    w->result = getCRC16(e.data, size) == w->headerCrc ? DELIVERY_IRC_RECEIVED : DELIVERY_IRC_BAD_CRC;
    decryptData(e.data, size, w->seed);
  }
  w->step = IrcIdle;
}

DeliveryIrc *DeliveryIrc_Init(const DeliverySetup *setup) {
  DeliveryIrc *w = (DeliveryIrc *)QJL_HeapAlloc(setup->heapId, sizeof(DeliveryIrc), TRUE);
  w->setup = *setup;
  return w;
}

// Sets up the receiving role and its first step in either case; FALSE says the network was already
// up and was not started by this call.
BOOL DeliveryIrc_RecvStart(DeliveryIrc *w) {
  BOOL started = FALSE;
  if (!QJL_NetIsInitialized()) {
    sDeliveryIrcNetInit.gameCommandBase = (u8)w->setup.deliveryId;
    QJL_NetInit(&sDeliveryIrcNetInit, nullptr, w);
    started = TRUE;
  }
  w->giving = 0;
  w->entryFound = 0;
  w->foundNo = 0;
  w->noData = 0;
  w->step = IrcWaitInit;
  return started;
}

void DeliveryIrc_Main(DeliveryIrc *w, void *) {
  if (w->step) w->step(w);
}

// Written by IrcWaitEnd when the exchange is over; before that it says nothing about the current
// one.
u8 DeliveryIrc_GetResult(DeliveryIrc *w) { return w->result; }

void DeliveryIrc_End(DeliveryIrc *w) {
  QJL_HeapFree(w);
  QJL_NetExit(nullptr);
}

// When the layer delivers straight into this buffer, DeliveryIrc_RecvData is handed the same
// pointer and has nothing to copy.
void *DeliveryIrc_GetRecvBuffer(s32, void *work, s32, u32 *room) {
  if (room) *room = DELIVERY_IRC_BUFFER;
  return ((DeliveryIrc *)work)->recvBuffer;
}

void DeliveryIrc_RecvData(s32, s32 size, const void *data, void *work, void *) {
  DeliveryIrc *w = (DeliveryIrc *)work;
  // Data delivered elsewhere is brought into the buffer, cut at its size.
  if (!data || data == w->recvBuffer || size <= 0) return;
  std::memcpy(w->recvBuffer, data, (u32)size < DELIVERY_IRC_BUFFER ? (u32)size : (u32)DELIVERY_IRC_BUFFER);
}

void DeliveryIrc_RecvHeader(s32, s32 size, const void *data, void *work, void *) {
  // Six bytes are all that is read; a shorter header leaves seed and checksum as they were.
  if (size < 6) return;
  DeliveryIrc *w = (DeliveryIrc *)work;
  std::memcpy(&w->seed, data, 4);
  std::memcpy(&w->headerCrc, (const u8 *)data + 4, 2);
}

void DeliveryIrc_RecvWanted(s32, s32 size, const void *data, void *work, void *) {
  // Both u32 sent by IrcSendWanted are needed, so a shorter request changes neither.
  if (size < 8) return;
  DeliveryIrc *w = (DeliveryIrc *)work;
  std::memcpy(&w->wantedKind, data, 4);
  std::memcpy(&w->wantedMask, (const u8 *)data + 4, 4);
}

// IrcWaitEnd tests for exactly 1, the value the giver sends; with another number it goes on to
// check the buffer as a gift.
void DeliveryIrc_RecvNoData(s32, s32 size, const void *data, void *work, void *) {
  if (size < 4) return;
  std::memcpy(&((DeliveryIrc *)work)->noData, data, 4);
}

} // namespace QZ_NS
