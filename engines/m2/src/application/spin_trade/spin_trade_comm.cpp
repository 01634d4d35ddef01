// The spin trade's link work and its sixteen commands. Every record comes
// from another console: the sender's net id, the size and every id, index
// and angle in a payload are checked before a slot or bit is touched, and a
// failing record is dropped with one line.
#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"

#include "m2/net_command.h"
#include "m2/net_layer.h"
#include "m2/net_packet.h"
#include "m2/qjl_net.h"
#include "m2/spin_trade.h"

namespace QZ_NS {

namespace {

// Moves the spin trade's records between the link layer and the game. A row of the command table
// receives a record, checks it with Fits and then either sets the sender's bit in the shared
// SpinTradeComm or passes the values on to the receipt or game work, if there is one. Outgoing
// records are padded in a shared send buffer, while whole parties travel through their own buffer.
// The SpinTradeComm is created first, then registered as the handlers' work pointer, so the
// commands have to be removed before it is freed.
enum : u32 { TRAILER = 4 };

SpinTradeComm *Comm(void *work) { return (SpinTradeComm *)work; }
// The net id must already have passed Fits, since a negative or large id would make the shift
// meaningless. Console 3 gives 1 << 3, which is 8.
u16 Bit(u32 netId) { return (u16)(1u << netId); }

// A record from a console with no slot, or of the wrong size, is dropped.
BOOL Fits(const char *what, s32 netId, s32 size, u32 payload, const void *data) {
  // The size on the wire counts the trailer, so a join notice of 1 byte must arrive as exactly 5.
  // Null data passes only for a record with no payload, which lets handlers with a payload read it
  // without a further test.
  if (netId >= 0 && netId < (s32)SPIN_TRADE_MACHINES && size == (s32)(payload + TRAILER) && (data || !payload))
    return TRUE;
  std::fprintf(stderr, "qzport: spin trade %s of %d bytes from console %d is malformed; it is dropped\n", what,
               (int)size, (int)netId);
  return FALSE;
}

// Returns nothing so that a handler can report and leave in one statement.
void Drop(const char *what, s32 netId) {
  std::fprintf(stderr, "qzport: spin trade %s from console %d carries a value out of range; it is dropped\n", what,
               (int)netId);
}

u32 Bits(u32 mask) {
  u32 n = 0;
  // Clears the lowest set bit each round, so the loop runs once per member: 1011 becomes 1010,
  // 1000, then 0, giving 3.
  for (; mask; mask &= mask - 1) n++;
  return n;
}

// Null as long as no receipt work is attached. The handlers test for that because a record can
// arrive at a moment when its screen is not there.
SpinTradeReceiptWork *Receipt(SpinTradeComm *c) { return c && c->work ? c->work->receipt : nullptr; }
// SpinTradeMain_Init sets this pointer and SpinTradeMain_Exit clears it, so game records outside
// that span are ignored instead of reaching freed memory.
SpinTradeMainWork *Game(SpinTradeComm *c) { return c && c->work ? c->work->game : nullptr; }
UnionApp *App(SpinTradeComm *c) { return c && c->work && c->work->param ? (UnionApp *)c->work->param->app : nullptr; }

void RecvJoin(s32 netId, s32 size, const void *data, void *work, void *) {
  if (!Fits("join notice", netId, size, 1, data)) return;
  const u8 member = *(const u8 *)data;
  if (member >= SPIN_TRADE_MACHINES) return Drop("join notice", netId);
  if (SpinTradeReceiptWork *r = Receipt(Comm(work))) SpinTradeReceipt_SetSeqOnJoin(r, 1, member);
}

// Serves both directions of one exchange. A record from a non-zero id is a request, which only
// console 0 answers; a record from console 0 is the answer. Byte 0 names the console concerned,
// byte 1 the expected count, byte 2 the kind and byte 3 the verdict.
void RecvSignal(s32 netId, s32 size, const void *data, void *work, void *) {
  if (!Fits("leave signal", netId, size, 4, data)) return;
  SpinTradeComm *c = Comm(work);
  const u8 *in = (const u8 *)data;
  if (in[0] >= SPIN_TRADE_MACHINES) return Drop("leave signal", netId);
  const u32 own = SpinTradeComm_OwnNetId();
  if (netId != 0) {
    if (own != 0) return;
    // The answer is addressed with the link's sender id, not with the id the payload claims. Kind
    // and verdict are echoed, and the verdict is replaced below for kind 0.
    u8 reply[4] = {(u8)netId, (u8)c->expected, in[2], in[3]};
    if (in[2] == 0) {
      UnionApp *app = App(c);
      // Both the member count and the number of joined bits must match. With 3 expected, a count
      // of 3 beside a mask of 011 is refused, because only two bits are set.
      const BOOL agree = app && c->expected == UnionApp_CountJoined(app) && c->expected == Bits(UnionApp_GetJoined(app));
      reply[3] = agree ? 1 : 0;
      if (agree) c->pendingLeave |= Bit((u32)netId);
    }
    SpinTradeComm_Send(c, SPIN_TRADE_COMMAND_BASE + 1, reply, sizeof reply);
    return;
  }
  SpinTradeReceiptWork *r = Receipt(c);
  if (!r) return;
  if (in[2] == 0) {
    // A kind 0 answer reaches more consoles than the one that asked, so the others have to ignore
    // it.
    if (in[0] != own) return;
    if (in[3] == 0) {
      SpinTradeReceipt_SetSeq(r, 8, in[0]);
    } else {
      // Stored before the sequence changes, so the parent's count is in place when sequence 7
      // runs.
      c->parentCount = in[1];
      SpinTradeReceipt_SetSeq(r, 7, in[0]);
    }
  } else if (in[2] == 1) {
    SpinTradeReceipt_SetSeq(r, 19, in[0]);
  }
}

void RecvCancel(s32 netId, s32 size, const void *data, void *work, void *) {
  if (!Fits("cancel", netId, size, 0, data) || SpinTradeComm_OwnNetId() == 0) return;
  if (SpinTradeReceiptWork *r = Receipt(Comm(work))) SpinTradeReceipt_SetSeq(r, 13, 0);
}

// Does nothing, but its row must stay: a command's number is its index in the table, and removing
// the row would shift all the later ones.
void Recv3(s32, s32, const void *, void *, void *) {}

void RecvStart(s32 netId, s32 size, const void *data, void *work, void *) {
  if (!Fits("start", netId, size, 0, data) || SpinTradeComm_OwnNetId() == 0) return;
  SpinTradeComm *c = Comm(work);
  // Set before the receipt is looked up, so the names freeze even when no receipt work is
  // attached.
  c->namesFrozen = 1;
  if (SpinTradeReceiptWork *r = Receipt(c)) SpinTradeReceipt_SetSeq(r, 27, 0);
}

void Recv5(s32 netId, s32 size, const void *data, void *work, void *) {
  if (!Fits("game signal", netId, size, 2, data)) return;
  u16 v;
  std::memcpy(&v, data, 2);
  // Signals accumulate as bits. After 1 and then 8 the value is 9, so a game step that looks late
  // still finds the signal it waits for.
  Comm(work)->signals |= v;
}

void Recv6(s32 netId, s32 size, const void *data, void *work, void *) {
  // The record is empty because the sender's id is the whole message. Only children send it, in
  // step 8 of the game, so readers of this mask add the parent themselves.
  if (Fits("game join", netId, size, 0, data)) Comm(work)->gameJoined |= Bit((u32)netId);
}

void Recv7(s32 netId, s32 size, const void *data, void *work, void *) {
  if (!Fits("button", netId, size, 1, data)) return;
  if (SpinTradeMainWork *g = Game(Comm(work))) SpinTradeMain_OnButton(g, *(const u8 *)data);
}

void Recv8(s32 netId, s32 size, const void *data, void *work, void *) {
  // Only console 0 runs the disc, so a state from another console is ignored without a report.
  if (!Fits("game state", netId, size, SPIN_TRADE_GAME_STATE_SIZE, data) || netId != 0) return;
  SpinTradeGameState s;
  std::memcpy(&s, data, sizeof s);
  // The disc angle carries 12 fraction bits while the egg angles are whole degrees, hence the two
  // limits. Unused positions are checked too; SendState zeroes them, so they pass.
  BOOL ok = s.discAngle >= 0 && s.discAngle < (s32)SPIN_TRADE_FULL_TURN;
  for (u16 a : s.eggAngles) ok = ok && a < 360;
  if (!ok) return Drop("game state", netId);
  if (SpinTradeMainWork *g = Game(Comm(work))) SpinTradeMain_OnGameData(g, &s);
}

void Recv9(s32 netId, s32 size, const void *data, void *work, void *) {
  if (!Fits("position", netId, size, 4, data)) return;
  SpinTradePosition p;
  std::memcpy(&p, data, sizeof p);
  // Both values become array indices later, position in the table of seats and netId in the
  // profiles.
  if (p.position >= SPIN_TRADE_MACHINES || p.netId >= SPIN_TRADE_MACHINES) return Drop("position", netId);
  if (SpinTradeMainWork *g = Game(Comm(work))) SpinTradeMain_OnPosition(g, &p);
}

void Recv10(s32 netId, s32 size, const void *data, void *work, void *) {
  if (!Fits("player count", netId, size, 4, data)) return;
  // The count in the payload is not used; the game recounts the members from its own union room
  // data.
  if (SpinTradeMainWork *g = Game(Comm(work))) SpinTradeMain_OnPlayerCount(g);
}

void Recv11(s32 netId, s32 size, const void *data, void *work, void *) {
  if (!Fits("party slot", netId, size, 4, data)) return;
  u32 slot;
  std::memcpy(&slot, data, 4);
  // The slot is later used to pick a creature out of the sender's party. It is filed under the
  // link's sender id, so a console can only set its own slot.
  if (slot >= PARTY_SLOTS) return Drop("party slot", netId);
  if (SpinTradeMainWork *g = Game(Comm(work))) SpinTradeMain_OnPartyIndex(g, (u32)netId, slot);
}

void Recv12(s32 netId, s32 size, const void *data, void *work, void *) {
  if (!Fits("result", netId, size, SPIN_TRADE_RESULT_SIZE, data) || netId != 0) return;
  SpinTradeResult r;
  std::memcpy(&r, data, sizeof r);
  // The bonus value holds one bit per console, so a bit above the last console makes the whole
  // result invalid.
  BOOL ok = r.discAngle < 360 && r.bonus < (1u << SPIN_TRADE_MACHINES);
  for (u16 a : r.eggAngles) ok = ok && a < 360;
  if (!ok) return Drop("result", netId);
  if (SpinTradeMainWork *g = Game(Comm(work))) SpinTradeMain_OnResult(g, &r);
}

void Recv13(s32 netId, s32 size, const void *data, void *work, void *) {
  // One report is enough: step 15 of the game ends the trade on every console that sees a bit
  // here.
  if (Fits("bad egg report", netId, size, 0, data)) Comm(work)->badEggs |= Bit((u32)netId);
}

void Recv14(s32 netId, s32 size, const void *data, void *work, void *) {
  if (Fits("egg check", netId, size, 0, data)) Comm(work)->eggChecks |= Bit((u32)netId);
}

void RecvBlock(s32 netId, s32 size, const void *data, void *work, void *) {
  // A block is sent at exactly SPIN_TRADE_BLOCK_SIZE with no extra trailer. Fits adds the trailer
  // to its payload argument, so it is taken off here first.
  if (!Fits("party block", netId, size, (u32)SPIN_TRADE_BLOCK_SIZE - (u32)TRAILER, data)) return;
  SpinTradeComm *c = Comm(work);
  u8 *slot = c->parties + (u32)netId * SPIN_TRADE_BLOCK_SIZE;
  // The data normally sits in the separate receive area, and only a block of the right size is
  // moved on to the parties. A move is used because it stays correct if source and target overlap.
  if (slot != data) std::memmove(slot, data, SPIN_TRADE_BLOCK_SIZE);
  // Set after the copy, so a console counted in this mask has a complete party in place.
  c->blocks |= Bit((u32)netId);
}

} // namespace

// The row index is the command's offset from the base, so the order is part of the link protocol.
// Only the party block names a receive buffer of its own.
QZ_MACHDATA NetCommandRow sSpinTradeCommands[SPIN_TRADE_COMMANDS] = {
    {RecvJoin, nullptr}, {RecvSignal, nullptr}, {RecvCancel, nullptr}, {Recv3, nullptr},
    {RecvStart, nullptr}, {Recv5, nullptr},     {Recv6, nullptr},      {Recv7, nullptr},
    {Recv8, nullptr},    {Recv9, nullptr},      {Recv10, nullptr},     {Recv11, nullptr},
    {Recv12, nullptr},   {Recv13, nullptr},     {Recv14, nullptr},     {RecvBlock, SpinTradeComm_GetBlockRecvBuffer},
};

u32 SpinTradeComm_OwnNetId(void) { return NetSystem_GetNetId(); }

SpinTradeComm *SpinTradeComm_Create(SpinTradeProcWork *work, HeapID heap) {
  SpinTradeComm *c = (SpinTradeComm *)QJL_HeapAlloc(heap, sizeof(SpinTradeComm), TRUE);
  std::memset(c, 0, sizeof *c);
  c->work = work;
  // The leave check compares this with the joined count, so until something changes it the parent
  // agrees only with two members.
  c->expected = 2;
  c->recv = (u8 *)QJL_HeapAlloc(heap, SPIN_TRADE_BLOCK_SIZE * SPIN_TRADE_MACHINES, TRUE);
  c->parties = (u8 *)QJL_HeapAlloc(heap, SPIN_TRADE_BLOCK_SIZE * SPIN_TRADE_MACHINES, TRUE);
  c->outBlock = (u8 *)QJL_HeapAlloc(heap, SPIN_TRADE_BLOCK_SIZE, TRUE);
  std::memset(c->recv, 0, SPIN_TRADE_BLOCK_SIZE * SPIN_TRADE_MACHINES);
  std::memset(c->parties, 0, SPIN_TRADE_BLOCK_SIZE * SPIN_TRADE_MACHINES);
  std::memset(c->outBlock, 0, SPIN_TRADE_BLOCK_SIZE);
  return c;
}

void SpinTradeComm_Free(SpinTradeComm *c) {
  if (!c) return;
  // The buffers go first because their pointers live in the structure freed last.
  QJL_HeapFree(c->recv);
  QJL_HeapFree(c->parties);
  QJL_HeapFree(c->outBlock);
  QJL_HeapFree(c);
}

void SpinTradeComm_End(SpinTradeComm *) {}

void SpinTradeComm_AddCommands(SpinTradeComm *c) {
  // The structure itself becomes the work argument of each handler and must stay alive until the
  // table is removed.
  NetCommand_AddTable(SPIN_TRADE_COMMAND_BASE, sSpinTradeCommands, SPIN_TRADE_COMMANDS, c);
}

void SpinTradeComm_RemoveCommands(void) { NetCommand_RemoveTable(SPIN_TRADE_COMMAND_BASE); }

// The 4 bytes after the payload travel with it; receivers ignore them.
BOOL SpinTradeComm_Send(SpinTradeComm *c, u32 command, const void *payload, u32 size) {
  // Tested before anything is written, so an oversized record leaves the send buffer untouched. A
  // 2-byte signal goes out as 6 bytes, the last 4 zero because the buffer is cleared first. The
  // game's steps take FALSE as a reason to try again next frame.
  if (size > SPIN_TRADE_SEND_MAX) return FALSE;
  std::memset(c->send, 0, sizeof c->send);
  if (size) std::memcpy(c->send, payload, size);
  return QJL_NetSendCommand(NetHandle_GetOwn(), command, size + TRAILER, c->send);
}

BOOL SpinTradeComm_SendBlock(SpinTradeComm *c, u32 mask, const VoskParty *party) {
  void *own = NetHandle_GetOwn();
  // The previous block may still be read from outBlock while the queue holds data, so the buffer
  // must not be rewritten yet. The caller repeats the call on a later frame.
  if (c->blockQueued && !QJL_NetIsSendQueueEmpty(own)) return FALSE;
  // Clears the part of the block beyond the party, so no leftover bytes are sent.
  std::memset(c->outBlock, 0, SPIN_TRADE_BLOCK_SIZE);
  std::memcpy(c->outBlock, party, sizeof(VoskParty));
  if (!QJL_NetSendCommandToBits(own, mask, SPIN_TRADE_COMMAND_BASE + 15, SPIN_TRADE_BLOCK_SIZE, c->outBlock, FALSE,
                                TRUE, TRUE))
    return FALSE;
  c->blockQueued = 1;
  return TRUE;
}

u8 *SpinTradeComm_GetBlock(SpinTradeComm *c, u32 netId) {
  // Hands out the settled copy, not the receive area. Until the sender's bit is set in blocks the
  // memory is still the zeros from creation.
  return netId < SPIN_TRADE_MACHINES ? c->parties + netId * SPIN_TRADE_BLOCK_SIZE : nullptr;
}

void *SpinTradeComm_GetBlockRecvBuffer(s32 netId, void *work, s32 size) {
  // The range is tested before an address is given out, because the caller writes received data
  // there. Each console has its own area, so blocks arriving together do not mix: console 2 starts
  // at twice the block size.
  if (netId < 0 || netId >= (s32)SPIN_TRADE_MACHINES || size < 0 || size > (s32)SPIN_TRADE_BLOCK_SIZE) return nullptr;
  return Comm(work)->recv + (u32)netId * SPIN_TRADE_BLOCK_SIZE;
}

} // namespace QZ_NS
