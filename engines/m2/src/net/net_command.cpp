// Command numbers to receive functions: the layer's own commands below 256,
// each feature's table under its base; and huge transfers, a payload of any
// size cut into chunks and delivered whole once the last one is in.
#include "m2/net_command.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "m2/assert.h"
#include "m2/heap.h"
#include "m2/net_layer.h"
#include "m2/net_packet.h"
#include "m2/qjl_net.h"

namespace QZ_NS {

namespace {

// HUGE_RECVS is one slot for each of the senders 0 to 7 plus one for NET_SERVER_ID. CMD_HUGE_CHUNK
// and CMD_HUGE_HEADER are the positions of their receive functions in sBaseCommands, so the
// numbers and the rows have to move together.
enum : u32 {
  TABLES = 4,
  HUGE_SENDS = 5,
  HUGE_RECVS = 9,
  SYSTEM_COMMANDS = 17,
  HUGE_HEADER_BYTES = 12,
  CMD_HUGE_CHUNK = 12,
  CMD_HUGE_HEADER = 13,
};

// FindRow compares base with the command's bits 8 to 15 in place, so a base has to be a nonzero
// multiple of 256 below 0x10000. The low byte of the command is then the row, bounded by count.
struct TableSlot {
  const NetCommandRow *table;
  s32 count;
  void *work;
  u32 base;  // 0: free
};

// One outgoing transfer; a slot with flags 0 is free. The payload is not copied here: data points
// at the sender's own bytes, which must stay in place and unchanged at least until the last chunk
// has been queued.
struct HugeSend {
  s32 sender;
  u32 total;
  const u8 *data;
  u16 command;
  u16 chunkSize;
  u16 lastSize;
  u16 sent;
  u16 chunks;
  u8 mask;
  u8 flags;  // high nibble: header pending; low: chunks pending
};

// One incoming transfer per sender. The buffer comes from the getBuffer function of the command's
// table row and is not freed here.
struct HugeRecv {
  u32 total;
  u8 *buffer;
  u16 command;
  u16 chunkSize;
  u16 received;
  u16 chunks;
  u16 mask;
  u8 active;
};

struct CommandWork {
  TableSlot tables[TABLES];
  HugeSend sends[HUGE_SENDS];
  HugeRecv recvs[HUGE_RECVS];
};

struct BaseTable {
  const NetCommandRow *rows;
  s32 count;
  void *work;
};

} // namespace

QZ_MACHBSS static CommandWork *_pCommandWork;
QZ_MACHBSS static BaseTable _BaseTable;

void NetCommand_RecvDummy(s32, s32, const void *, void *, void *) {}

// The position of a row is its command number, so a row put in the middle renumbers those after it
// for this machine and not for its peers.
QZ_MACHDATA static NetCommandRow sBaseCommands[SYSTEM_COMMANDS] = {
    {NetCommand_RecvDummy, nullptr},
    {NetState_RecvExit, nullptr},
    {NetState_RecvExitReply, nullptr},
    {NetHandle_RecvNegotiation, nullptr},
    {NetHandle_RecvNegotiationReply, nullptr},
    {NetHandle_RecvForget, nullptr},
    {NetState_RecvMPMode, nullptr},
    {NetHandle_RecvTimingFromMachine, nullptr},
    {NetHandle_RecvTimingFromServer, nullptr},
    {NetIw_RecvCollectedMacs, nullptr},
    {NetHandle_RecvData, nullptr},
    {NetState_RecvWifiDisconnect, nullptr},
    {NetCommand_RecvHugeChunk, nullptr},
    {NetCommand_RecvHugeHeader, nullptr},
    {NetLdata_RecvData, NetLdata_GetRecvPtr},
    {NetLdata_RecvHeader, nullptr},
    {NetCommand_RecvDummy, nullptr},
};

// ---------------------------------------------------------------- tables

// A base registered again takes its own slot back, so that one removal
// leaves no row of it behind.
static void AddTable(u32 base, const NetCommandRow *table, u32 count, void *work) {
  CommandWork *w = _pCommandWork;
  if (!w) return;
  TableSlot *free = nullptr;
  // The search runs on past a free slot, because the same base may sit further along. With slot 0
  // free and 0x200 in slot 1, registering 0x200 again rewrites slot 1 and leaves slot 0 free.
  for (TableSlot &s : w->tables) {
    if (s.base == base) {
      s = {table, (s32)count, work, base};
      return;
    }
    if (!free && s.base == 0) free = &s;
  }
  if (free) {
    *free = {table, (s32)count, work, base};
    return;
  }
  std::fprintf(stderr, "qzport: no room for the command table of base 0x%X; it is not registered\n", base);
}

// The work is allocated on the first call; later calls keep the registered tables and add one
// more. The system commands share a single work pointer, which is that of the latest caller.
void NetCommand_Init(u32 base, const NetCommandRow *table, u32 count, void *work, HeapID) {
  if (!_pCommandWork) _pCommandWork = (CommandWork *)QJL_HeapAlloc(0, sizeof(CommandWork), TRUE);
  AddTable(base, table, count, work);
  _BaseTable = {sBaseCommands, (s32)SYSTEM_COMMANDS, work};
}

void NetCommand_AddTable(u32 base, const NetCommandRow *table, u32 count, void *work) {
  AddTable(base, table, count, work);
}

void NetCommand_RemoveTable(u32 base) {
  CommandWork *w = _pCommandWork;
  if (!w) return;
  for (TableSlot &s : w->tables)
    if (s.base == base) {
      s = {};
      return;
    }
}

// Forgets the feature tables and any transfer in progress. The tables and their work belong to the
// features and are not freed.
void NetCommand_Exit(void) {
  if (!_pCommandWork) return;
  std::memset(_pCommandWork, 0, sizeof *_pCommandWork);
  QJL_HeapFree(_pCommandWork);
  _pCommandWork = nullptr;
}

// The row of a command and its table's work; none for a command no table
// has (a peer may name any number).
static const NetCommandRow *FindRow(u32 command, void **work) {
  // Command 13 gives row 13 of the system table, while 17 to 255 have no row at all.
  if (command < 256) {
    if (command >= (u32)_BaseTable.count || !_BaseTable.rows) return nullptr;
    *work = _BaseTable.work;
    return &_BaseTable.rows[command];
  }
  CommandWork *w = _pCommandWork;
  if (!w) return nullptr;
  for (const TableSlot &s : w->tables) {
    // Command 0x1203 looks for base 0x1200 and then takes row 3, provided that table has at least
    // four rows.
    if (s.base != (command & 0xFF00)) continue;
    if ((s32)(command & 0xFF) >= s.count || !s.table) return nullptr;
    *work = s.work;
    return &s.table[command & 0xFF];
  }
  return nullptr;
}

// Bit n of the mask addresses machine n, and bit 7 also addresses machine 0. So 0x05 reaches
// machines 0 and 2, and 0x80 reaches 7 and 0. The test for own below 8 keeps an id outside that
// range from being used as a shift.
BOOL NetCommand_IsForThisMachine(u32 mask) {
  const u32 own = NetSystem_GetNetId();
  return mask == NET_ALL_MACHINES || (own < 8 && ((mask >> own) & 1)) || (own == 0 && (mask & 0x80));
}

static void Dispatch(u32 sender, u32 mask, u32 command, u32 size, const void *data, void *handle) {
  if (!NetCommand_IsForThisMachine(mask)) return;
  // The system commands have to pass before negotiation, because the negotiation itself is carried
  // by them. From 17 on, a command waits until the handle has been negotiated.
  if (command >= SYSTEM_COMMANDS && !NetHandle_IsNegotiated(handle)) return;
  void *work = nullptr;
  const NetCommandRow *row = FindRow(command, &work);
  if (!row) {
    std::fprintf(stderr, "qzport: command 0x%X from machine %u has no table row; it is dropped\n", command, sender);
    return;
  }
  // A row without a receive function is legal and ignored quietly, unlike a command that has no
  // row.
  if (row->recv) row->recv((s32)sender, (s32)size, data, work, handle);
}

void NetCommand_Dispatch(u32 sender, u32 mask, u32 command, u32 size, const void *data, void *handle) {
  Dispatch(sender, mask, command, size, data, handle);
}

BOOL NetCommand_HasCallback(u32 command) {
  void *work;
  const NetCommandRow *row = FindRow(command, &work);
  return row && row->recv;
}

BOOL NetCommand_HasBufferFunc(u32 command) {
  void *work;
  const NetCommandRow *row = FindRow(command, &work);
  return row && row->getBuffer;
}

// Asks the feature that owns the command for a place to put the data. Null means that there is no
// row, that the row has no getBuffer, or that getBuffer itself returned none.
static void *RecvBuffer(u32 command, u32 sender, u32 size) {
  void *work = nullptr;
  const NetCommandRow *row = FindRow(command, &work);
  return row && row->getBuffer ? row->getBuffer((s32)sender, work, (s32)size) : nullptr;
}

void *NetCommand_GetRecvBuffer(u32 command, u32 sender, u32 size) { return RecvBuffer(command, sender, size); }

// ---------------------------------------------------------------- huge transfers

enum : u8 { HEADER_PENDING = 0x10, CHUNKS_PENDING = 0x01 };

// Only reserves a slot and works out the chunks; NetCommand_UpdateHugeSend does the sending, so it
// has to be called regularly. FALSE means that nothing was started and the caller may try again
// later.
BOOL NetCommand_SendHuge(void *handle, u32 mask, u32 command, u32 size, const void *data) {
  CommandWork *w = _pCommandWork;
  if (!w) return FALSE;
  HugeSend *s = nullptr;
  for (HugeSend &e : w->sends)
    if (!e.flags) {
      s = &e;
      break;
    }
  if (!s) return FALSE;
  const u32 maxSend = QJL_NetGetMaxSendSize();
  if (maxSend <= HUGE_HEADER_BYTES) {
    QJL_ASSERT(!"packets too small for a huge transfer");
    return FALSE;
  }
  const u32 chunk = maxSend - HUGE_HEADER_BYTES;
  // With a largest send size of 512 a chunk is 500 bytes: 1200 bytes make three chunks, the last
  // of 200, and 1000 bytes make two full ones. Size 0 makes no chunks, and only the header is
  // sent.
  const u32 chunks = size / chunk + (size % chunk ? 1 : 0);
  // The header carries the chunk count in 16 bits.
  if (chunks > 0xFFFF) {
    std::fprintf(stderr, "qzport: a huge transfer of %u bytes needs too many chunks; it is not sent\n", size);
    return FALSE;
  }
  s->sender = NetHandle_GetNetId(handle);
  s->total = size;
  s->data = (const u8 *)data;
  s->command = (u16)command;
  s->chunkSize = (u16)chunk;
  s->lastSize = (u16)(size % chunk ? size % chunk : chunk);
  s->sent = 0;
  s->chunks = (u16)chunks;
  s->mask = (u8)mask;
  s->flags = HEADER_PENDING;
  return TRUE;
}

void NetCommand_UpdateHugeSend(void) {
  CommandWork *w = _pCommandWork;
  if (!w) return;
  // Chunks go before headers, and the function returns after one attempt. Chunks carry no transfer
  // number and the receiver keeps one transfer per sender, so a second header must not go out
  // while chunks are pending.
  for (HugeSend &s : w->sends) {
    if (!(s.flags & CHUNKS_PENDING)) continue;
    const u32 n = s.sent + 1u == s.chunks ? s.lastSize : s.chunkSize;
    if (NetSystem_QueueCommand(CMD_HUGE_CHUNK, s.data + (u32)s.sent * s.chunkSize, n, TRUE, (u32)s.sender, s.mask,
                               TRUE)) {
      // Counted only once queued; after a refusal the same chunk is tried again on the next call.
      s.sent++;
      if (s.sent >= s.chunks) s.flags &= (u8)~CHUNKS_PENDING;
    }
    return;
  }
  for (HugeSend &s : w->sends) {
    if (!(s.flags & HEADER_PENDING)) continue;
    u8 h[HUGE_HEADER_BYTES];
    // The layout is total at 0, chunk count at 4, command at 6, chunk size at 8 and mask at 10.
    // NetCommand_RecvHugeHeader reads the same offsets.
    std::memcpy(h, &s.total, 4);
    std::memcpy(h + 4, &s.chunks, 2);
    std::memcpy(h + 6, &s.command, 2);
    std::memcpy(h + 8, &s.chunkSize, 2);
    const u16 mask = s.mask;
    std::memcpy(h + 10, &mask, 2);
    // The slot moves on to its chunks only when the header was accepted. An empty transfer is
    // finished here and frees its slot.
    if (NetSystem_QueueCommand(CMD_HUGE_HEADER, h, sizeof h, TRUE, (u32)s.sender, s.mask, FALSE))
      s.flags = s.chunks ? CHUNKS_PENDING : 0;
    return;
  }
}

static HugeRecv *RecvSlot(s32 sender) {
  CommandWork *w = _pCommandWork;
  if (!w) return nullptr;
  if (sender >= 0 && sender < 8) return &w->recvs[sender];
  if (sender == (s32)NET_SERVER_ID) return &w->recvs[8];
  return nullptr;
}

static void Deliver(s32 sender, HugeRecv *r) {
  // Cleared before the receive function runs, so that a transfer begun from inside it is not
  // switched off afterwards.
  r->active = 0;
  // The mask is tested here, at the end: a machine that is not addressed still collects the chunks
  // but gets no call.
  Dispatch((u32)sender, r->mask, r->command, r->total, r->buffer, NetHandle_GetOwn());
}

void NetCommand_RecvHugeHeader(s32 sender, s32 size, const void *data, void *, void *handle) {
  if (handle != NetHandle_GetOwn()) return;
  HugeRecv *r = RecvSlot(sender);
  if (!r || size < (s32)HUGE_HEADER_BYTES || !data) {
    std::fprintf(stderr, "qzport: a huge transfer header from machine %d is bad; it is dropped\n", sender);
    return;
  }
  const u8 *p = (const u8 *)data;
  u32 total;
  u16 chunks, command, chunkSize, mask;
  std::memcpy(&total, p, 4);
  std::memcpy(&chunks, p + 4, 2);
  std::memcpy(&command, p + 6, 2);
  std::memcpy(&chunkSize, p + 8, 2);
  std::memcpy(&mask, p + 10, 2);
  // A new header drops whatever was unfinished from this sender, even if the header is then
  // refused. Three chunks of 500 can cover a total of up to 1500 bytes, so 1501 is refused.
  r->active = 0;
  // A header whose chunks cannot cover the total would deliver bytes never sent.
  if (chunkSize == 0 || (u64)chunks * chunkSize < total) {
    std::fprintf(stderr, "qzport: a huge transfer from machine %d has %u chunks of %u for %u bytes; it is dropped\n",
                 sender, chunks, chunkSize, total);
    return;
  }
  // Without a buffer the slot stays inactive, and the chunks that follow are ignored.
  u8 *buffer = (u8 *)RecvBuffer(command, (u32)sender, total);
  if (!buffer) return;
  *r = {total, buffer, command, chunkSize, 0, chunks, (u16)(mask & 0xFF), 1};
  // No chunk will follow to trigger the delivery of an empty transfer.
  if (chunks == 0) Deliver(sender, r);
}

void NetCommand_RecvHugeChunk(s32 sender, s32 size, const void *data, void *, void *handle) {
  if (handle != NetHandle_GetOwn()) return;
  HugeRecv *r = RecvSlot(sender);
  if (!r || !r->active) return;
  // The position comes from the number of chunks received so far, so the chunks must arrive in the
  // order in which they were sent.
  const u64 at = (u64)r->received * r->chunkSize;
  if (at < r->total && size > 0 && data) {
    u64 n = (u64)size;
    // Keeps the copy inside the total the buffer was asked for: with 1200 bytes in chunks of 500,
    // the third starts at 1000 and copies at most 200.
    if (n > r->total - at) n = r->total - at;
    std::memcpy(r->buffer + at, data, (size_t)n);
  }
  r->received++;
  if (r->received >= r->chunks) Deliver(sender, r);
}

} // namespace QZ_NS
