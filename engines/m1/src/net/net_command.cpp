// Command numbers to receive functions: the layer's own commands below 256,
// each game table under its base; and large commands, a payload of any size
// cut into pieces and delivered whole once the last one is in.
#include "m1/net_command.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "m1/assert.h"

namespace QZ_NS {

namespace {

// Routes each received command to its function and moves payloads too large for one packet.
// Dispatch checks destination, size and negotiation, then looks the number up in the built-in
// table or in a game table added through Init or AddTable. SendHuge only reserves a slot; repeated
// calls to UpdateHugeSend queue its header and then its pieces. On the receiving side the header
// picks a buffer, the pieces fill it, and the finished command goes through Dispatch again under
// its own number. The tables and transfer slots live in one heap block between Init and Exit.
enum : u32 { TABLES = 4, HUGE_SENDS = 5, HUGE_RECVS = 9, SERVER_ID = 255 };

// A base is a multiple of 256, since lookup compares it with the command's upper byte. The
// built-in table also has base 0 but is kept outside the slots, so it is never taken for a free
// one.
struct NetCommandTable {
  const NetCommandEntry *entries;
  u32 count;
  void *work;
  u32 base;  // 0: a free slot
};

// The payload is not copied here: data points at the caller's bytes, which must stay valid until
// the last piece has been queued.
struct NetHugeSend {
  s32 sender;
  u32 total;
  const u8 *data;
  u16 command;
  u16 pieceSize;
  u16 remainder;
  u16 piecesSent;
  u16 pieceCount;
  u8 destination;
  u8 state;  // high nibble: header pending; low: pieces pending
};

// Each sender has one slot, so it can have one large command under way at a time. Pieces carry no
// index; their place follows from piecesReceived, so they have to arrive in order.
struct NetHugeRecv {
  u32 total;
  u8 *buffer;
  u16 command;
  u16 pieceSize;
  u16 piecesReceived;
  u16 pieceCount;
  u16 destination;
  u8 active;
};

struct NetCommandWork {
  NetCommandTable tables[TABLES];
  NetHugeSend sends[HUGE_SENDS];
  NetHugeRecv recvs[HUGE_RECVS];
};

enum : u8 { HEADER_PENDING = 0x10, PIECES_PENDING = 0x01 };

} // namespace

QZ_MACHBSS static NetCommandWork *_pCommandWork;
QZ_MACHBSS static NetCommandTable _BaseTable;

static void Assert(const char *what, int line) { QJL_DebugAssertFail(__FILE_NAME__, line, what); }

// Fills unused numbers with a function that does nothing, so HasCallback still reports TRUE for
// them.
void NetCommand_RecvDummy(s32, s32, const void *, void *, NetHandle *) {}

QZ_MACHDATA static NetCommandEntry sBaseCommands[NET_BASE_COMMANDS] = {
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

// The size a built-in command always has; -1: any.
static s32 FixedSize(u32 command) {
  // The numbers are positions in sBaseCommands. Number 13, for example, is the large-command
  // header: 4 bytes of total and four 2-byte fields make 12. Dispatch compares these sizes before
  // the receive function runs.
  switch (command) {
    case 3: return 9;
    case 4: return 16;
    case 5: return 2;
    case 6: return 1;
    case 7: return 4;
    case 8: return 2;
    case 9: return 36;
    case 13: return 12;
    case 15: return 4;
    default: return -1;
  }
}

// ---------------------------------------------------------------- tables

void NetCommand_AddTable(u32 base, const NetCommandEntry *table, u32 count, void *work) {
  if (!_pCommandWork) return;
  // The first slot that is free or already has this base is taken. If all four belong to other
  // bases, the call has no effect.
  for (NetCommandTable &t : _pCommandWork->tables)
    if (t.base == 0 || t.base == base) {
      t = {table, count, work, base};
      return;
    }
}

void NetCommand_Init(u32 base, const NetCommandEntry *table, u32 count, void *work) {
  // A repeated Init keeps the existing block and its tables. The built-in commands then receive
  // the work pointer of the latest call.
  if (!_pCommandWork)
    _pCommandWork = (NetCommandWork *)QJL_HeapAllocate(0, sizeof(NetCommandWork), TRUE, __FILE_NAME__, __LINE__);
  NetCommand_AddTable(base, table, count, work);
  _BaseTable = {sBaseCommands, NET_BASE_COMMANDS, work, 0};
}

void NetCommand_RemoveTable(u32 base) {
  if (!_pCommandWork) return;
  for (NetCommandTable &t : _pCommandWork->tables)
    if (t.base == base) {
      t = {};
      return;
    }
}

void NetCommand_Exit(void) {
  if (!_pCommandWork) return;
  std::memset(_pCommandWork, 0, sizeof *_pCommandWork);
  QJL_HeapFree(_pCommandWork);
  // With the pointer null, the table and large-command functions return early. _BaseTable is not
  // cleared, so built-in numbers still resolve.
  _pCommandWork = nullptr;
}

// The table of a command whose low byte lies inside it; none for a number no
// table has (a peer may name any).
static const NetCommandTable *NetCommand_FindTable(u32 command) {
  if (command < 256) {
    if (command >= NET_BASE_COMMANDS) {
      Assert("no such base command", __LINE__);
      return nullptr;
    }
    return _BaseTable.entries ? &_BaseTable : nullptr;
  }
  if (!_pCommandWork) return nullptr;
  // Command 0x0203 needs a table with base 0x0200 and more than 3 entries. Checking the low byte
  // here is what lets Entry index without a test of its own.
  for (const NetCommandTable &t : _pCommandWork->tables)
    if (t.base != 0 && t.base == (command & 0xFF00)) return (command & 0xFF) < t.count && t.entries ? &t : nullptr;
  return nullptr;
}

static const NetCommandEntry *Entry(u32 command, void **work = nullptr) {
  const NetCommandTable *t = NetCommand_FindTable(command);
  if (!t) return nullptr;
  if (work) *work = t->work;
  return &t->entries[command & 0xFF];
}

NetRecvFunc NetCommand_GetCallback(u32 command) {
  const NetCommandEntry *e = Entry(command);
  return e ? e->recv : nullptr;
}

NetRecvBufferFunc NetCommand_GetBufferFunc(u32 command) {
  const NetCommandEntry *e = Entry(command);
  return e ? e->getBuffer : nullptr;
}

void *NetCommand_GetWork(u32 command) {
  const NetCommandTable *t = NetCommand_FindTable(command);
  return t ? t->work : nullptr;
}

BOOL NetCommand_HasCallback(u32 command) { return NetCommand_GetCallback(command) != nullptr; }
BOOL NetCommand_HasBufferFunc(u32 command) { return NetCommand_GetBufferFunc(command) != nullptr; }

void *NetCommand_GetRecvBuffer(u32 command, s32 sender, u32 size) {
  void *work = nullptr;
  const NetCommandEntry *e = Entry(command, &work);
  return e && e->getBuffer ? e->getBuffer(sender, work, (s32)size) : nullptr;
}

BOOL NetCommand_IsForThisMachine(u32 destination) {
  const s32 own = NetSystem_GetNetId();
  // The destination is a bit mask: 0x05 reaches net ids 0 and 2. Machine 0 also accepts bit 7.
  // NET_ALL_MACHINES matches even when this machine has no valid id.
  return destination == NET_ALL_MACHINES || (own >= 0 && own < 8 && ((destination >> own) & 1)) ||
         (own == 0 && (destination & 0x80));
}

void NetCommand_Dispatch(s32 sender, u32 destination, u32 command, u32 size, const void *data, NetHandle *handle) {
  if (!NetCommand_IsForThisMachine(destination)) return;
  const s32 fixed = FixedSize(command);
  if (fixed >= 0 && (s32)size != fixed) {
    std::fprintf(stderr, "qzport: net command %u from machine %d has %u bytes, not %d; it is dropped\n", command, sender,
                 size, fixed);
    return;
  }
  // Built-in commands pass before negotiation because the negotiation itself is made of them; game
  // commands have to wait until it is done.
  if (command >= NET_BASE_COMMANDS && !NetHandle_IsNegotiated(handle)) return;
  void *work = nullptr;
  const NetCommandEntry *e = Entry(command, &work);
  if (e && e->recv) e->recv(sender, (s32)size, data, work, handle);
}

// ---------------------------------------------------------------- large commands, sending

BOOL NetCommand_SendHuge(NetHandle *handle, u32 destination, u32 command, u32 total, const void *data) {
  if (!_pCommandWork) return FALSE;
  NetHugeSend *s = nullptr;
  for (NetHugeSend &e : _pCommandWork->sends)
    if (e.state == 0) {
      s = &e;
      break;
    }
  if (!s) return FALSE;
  // TRUE from this function means only that a slot was reserved. Nothing is queued until
  // UpdateHugeSend runs.
  const u32 maxSend = QJL_NetGetMachinePacketSize();
  if (maxSend <= NET_HUGE_HEADER_BYTES) {
    Assert("packets too small for a large command", __LINE__);
    return FALSE;
  }
  const u32 piece = maxSend - NET_HUGE_HEADER_BYTES;
  // With pieces of 100 bytes, 250 bytes make 3 pieces with a remainder of 50, and 200 bytes make 2
  // with a remainder of 0. A total of 0 makes no pieces.
  const u32 count = total / piece + (total % piece ? 1 : 0);
  // The header holds a 16-bit piece count.
  if (count > 0xFFFF) {
    std::fprintf(stderr, "qzport: a large command of %u bytes needs too many pieces; it is not sent\n", total);
    return FALSE;
  }
  *s = {NetHandle_GetNetId(handle), total,       (const u8 *)data, (u16)command, (u16)piece, (u16)(total % piece), 0,
        (u16)count,                 (u8)destination, HEADER_PENDING};
  return TRUE;
}

static void NetCommand_SendHugeHeader(void) {
  for (NetHugeSend &s : _pCommandWork->sends) {
    // Only the first pending header is tried in a call. If it cannot be queued, its state stays as
    // it was and a later call tries again.
    if (!(s.state & HEADER_PENDING)) continue;
    const u16 destination = s.destination;
    u8 h[NET_HUGE_HEADER_BYTES];
    std::memcpy(h, &s.total, 4);
    std::memcpy(h + 4, &s.pieceCount, 2);
    std::memcpy(h + 6, &s.command, 2);
    std::memcpy(h + 8, &s.pieceSize, 2);
    std::memcpy(h + 10, &destination, 2);
    // An empty command is its header alone.
    if (NetSystem_QueueCommand(NET_CMD_HUGE_HEADER, h, sizeof h, FALSE, s.sender, s.destination, FALSE))
      s.state = s.pieceCount ? PIECES_PENDING : 0;
    return;
  }
}

void NetCommand_UpdateHugeSend(void) {
  if (!_pCommandWork) return;
  // Pieces go before headers, so a new header is queued only when no slot has pieces left. At most
  // one large command is thus being cut up at a time, which suits the receiver's single slot per
  // sender.
  for (NetHugeSend &s : _pCommandWork->sends) {
    if (!(s.state & PIECES_PENDING)) continue;
    const BOOL last = s.piecesSent + 1u == s.pieceCount;
    // For 250 bytes in pieces of 100, the third piece sends 50 bytes from offset 200. A remainder
    // of 0 means the last piece is a full one.
    const u32 n = last && s.remainder ? s.remainder : s.pieceSize;
    if (NetSystem_QueueCommand(NET_CMD_HUGE_CHUNK, s.data + (u32)s.piecesSent * s.pieceSize, n, FALSE, s.sender,
                               s.destination, TRUE)) {
      // The count moves only when the piece was queued; otherwise the next call offers the same
      // piece again.
      s.piecesSent++;
      if (s.piecesSent >= s.pieceCount) s.state &= (u8)~PIECES_PENDING;
    }
    return;
  }
  NetCommand_SendHugeHeader();
}

// ---------------------------------------------------------------- large commands, receiving

static NetHugeRecv *RecvSlot(s32 sender) {
  if (!_pCommandWork) return nullptr;
  // Senders 0 to 7 use the slot of their own number and 255 uses the ninth. Any other number gets
  // none, which keeps a bad sender from indexing past the array.
  if (sender >= 0 && sender < 8) return &_pCommandWork->recvs[sender];
  if (sender == (s32)SERVER_ID) return &_pCommandWork->recvs[8];
  return nullptr;
}

static void Deliver(s32 sender, NetHugeRecv *r) {
  // The slot is released before the receive function runs, so it is free for this sender's next
  // header. The inner command still has to pass Dispatch's own checks.
  r->active = 0;
  NetCommand_Dispatch(sender, r->destination, r->command, r->total, r->buffer, NetHandle_GetOwn());
}

void NetCommand_RecvHugeHeader(s32 sender, s32 size, const void *data, void *, NetHandle *handle) {
  if (handle != NetHandle_GetOwn()) return;
  NetHugeRecv *r = RecvSlot(sender);
  if (!r || size != (s32)NET_HUGE_HEADER_BYTES || !data) return;
  const u8 *p = (const u8 *)data;
  u32 total;
  u16 count, command, piece, destination;
  std::memcpy(&total, p, 4);
  std::memcpy(&count, p + 4, 2);
  std::memcpy(&command, p + 6, 2);
  std::memcpy(&piece, p + 8, 2);
  std::memcpy(&destination, p + 10, 2);
  if (r->active) {
    std::fprintf(stderr, "qzport: a large command from machine %d began before the last one ended; it is ignored\n",
                 sender);
    return;
  }
  // The pieces must cover the total exactly, or bytes never sent would be
  // delivered, or pieces would land past the buffer.
  const u32 expected = piece ? total / piece + (total % piece ? 1 : 0) : 0;
  // A piece size of 0 is accepted only with a total and a count of 0. For 250 bytes in pieces of
  // 100, any count but 3 is refused.
  if ((piece == 0 && total != 0) || count != expected) {
    std::fprintf(stderr, "qzport: a large command from machine %d has %u pieces of %u for %u bytes; it is dropped\n",
                 sender, count, piece, total);
    return;
  }
  // A null here turns the command down quietly, while a null from the second call asserts. The
  // buffer function therefore runs twice for an accepted header and must bear that.
  if (!NetCommand_GetRecvBuffer(command, sender, total)) return;
  u8 *buffer = (u8 *)NetCommand_GetRecvBuffer(command, sender, total);
  if (!buffer) {
    Assert("no buffer for a large command", __LINE__);
    return;
  }
  *r = {total, buffer, command, piece, 0, count, (u16)(destination & 0xFF), 1};
  // No piece will follow an empty command, so it is delivered from its header.
  if (count == 0) Deliver(sender, r);
}

void NetCommand_RecvHugeChunk(s32 sender, s32 size, const void *data, void *, NetHandle *handle) {
  if (handle != NetHandle_GetOwn()) return;
  NetHugeRecv *r = RecvSlot(sender);
  if (!r || !r->active) return;
  const u64 at = (u64)r->piecesReceived * r->pieceSize;
  // The sum is done in 64 bits so that it cannot wrap past the comparison with total.
  if (size < 0 || (size && !data) || at + (u64)size > r->total) {
    std::fprintf(stderr, "qzport: a piece of a large command from machine %d passes its %u bytes; it is dropped\n",
                 sender, r->total);
    // One bad piece ends the whole command: later pieces find the slot inactive and are ignored
    // until a new header comes.
    r->active = 0;
    return;
  }
  if (size) std::memcpy(r->buffer + at, data, (size_t)size);
  r->piecesReceived++;
  if (r->piecesReceived >= r->pieceCount) Deliver(sender, r);
}

} // namespace QZ_NS
