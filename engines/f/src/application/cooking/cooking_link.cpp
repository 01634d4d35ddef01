// The cooking game's link: the eleven commands from 22 on and what each
// does on receipt, the authority's state block, and the local loopback
// that lets a lone player run the same flow. What a peer sends is checked
// before it is used: its size, its sender, and every field the game
// indexes or shows.
#include "f/cooking.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"

#include "f/heap.h"
#include "f/services.h"
#include "f/skaskand.h"
#include "f/sys_task.h"

namespace QZ_NS {

namespace {

// LOOPBACK_MAX is the largest payload in bytes that the loopback takes; CookingLink_Send asserts
// on anything longer.
enum : u32 { LINK_LINKED = 1, COMM_TYPE_ONLINE = 29, LOOPBACK_MAX = 37, DELIVERY_PRIORITY = 5000 };
// The states the receive handlers ask for, either through Jump or through the forced target.
enum : u8 {
  ST_BERRIES = 3,
  ST_PLAY = 5,
  ST_FINISH = 8,
  ST_RESULTS = 10,
  ST_AGAIN = 12,
};

// Returns nothing, so callers write it before a comma to log and return FALSE in one statement.
void Dropped(u32 command, int netId, int size, const char *why) {
  std::fprintf(stderr, "qzport: " QZ_NS_STR ": cooking: command %u from %d (%d bytes) dropped: %s\n", command, netId,
               size, why);
}

int SizeNone() { return 0; }
int SizeStart() { return (int)sizeof(CookingStart); }
int SizeBerry() { return 4; }
int SizeState() { return (int)sizeof(CookingState); }
int SizeResults() { return (int)sizeof(CookingResults); }
int SizeTreat() { return (int)sizeof(Skaskand); }
int SizeByte() { return 1; }
int SizeBlock() { return (int)sizeof(CookingStateBlock); }
int SizeStroke() { return (int)sizeof(CookingStroke); }

// Gives the one size Accept and the loopback allow for a command. Commands without a payload reach
// the default and must arrive with 0 bytes.
int SizeOf(u32 command) {
  switch (command) {
    case COOKING_CMD_START:
      return SizeStart();
    case COOKING_CMD_BERRY:
      return SizeBerry();
    case COOKING_CMD_STATE:
      return SizeState();
    case COOKING_CMD_RESULTS:
      return SizeResults();
    case COOKING_CMD_TREAT:
      return SizeTreat();
    case COOKING_CMD_DECISION:
    case COOKING_CMD_ANSWER:
      return SizeByte();
    case COOKING_CMD_STATE_BLOCK:
      return SizeBlock();
    case COOKING_CMD_STROKE:
      return SizeStroke();
    default:
      return SizeNone();
  }
}

BOOL InPlayerList(const CookingExchange *exchange, int netId) {
  for (u8 id : exchange->players)
    if (id == netId) return TRUE;
  return FALSE;
}

// The checks every command passes: its size, a sender 0-3 of the player
// list, and for the authority's commands net id 0.
BOOL Accept(SkaskandCooking *cooking, u32 command, int netId, int size, BOOL fromAuthorityOnly) {
  // The handlers copy a whole struct out of the data, so a shorter payload must be turned away
  // before any of them reads it.
  if (size != SizeOf(command)) return Dropped(command, netId, size, "not the command's size"), FALSE;
  // The handlers use the net id as an index into the states, berries, answers and credits, so the
  // range test has to hold before they run.
  if (netId < 0 || netId >= (int)COOKING_PLAYERS || !InPlayerList(&cooking->exchange, netId))
    return Dropped(command, netId, size, "the sender is no player"), FALSE;
  if (fromAuthorityOnly && netId != 0) return Dropped(command, netId, size, "only the authority sends it"), FALSE;
  return TRUE;
}

u8 Flag(u8 v) { return v ? 1 : 0; }
u8 AtMost(u8 v, u8 max) { return v > max ? max : v; }

// Limits what a peer can put into the shown state: phase 2 is the last index of the per-phase
// tables, 31 the top of the gauge, and burn is 0 for none, 1 for a burn or 2 for a warning. Touch
// points, angle and speed pass through as they came.
void BoundBlock(CookingStateBlock *b) {
  b->speedSign = Flag(b->speedSign);
  b->phase = AtMost(b->phase, 2);
  b->decided = Flag(b->decided);
  b->together = Flag(b->together);
  b->gauge = AtMost(b->gauge, 31);
  b->direction = Flag(b->direction);
  b->burn = AtMost(b->burn, 2);
  b->spill = Flag(b->spill);
}

// Any item outside the berry range becomes 0, which RecvBerry refuses and BerryDrop_Load skips.
u32 Berry(u32 item) { return item >= COOKING_FIRST_BERRY && item <= COOKING_LAST_BERRY ? item : 0; }

// Only records the request; the handlers change no state themselves.
void Jump(SkaskandCooking *cooking, u8 state) {
  cooking->jumpRequested = 1;
  cooking->jumpTarget = state;
}

// A state block stored into the sender's record, keeping a decision the
// display has not used yet.
void StoreBlock(CookingState *stored, const CookingStateBlock *incoming, BOOL latch) {
  // Read before the assignment below overwrites the record.
  const u8 decided = stored->block.decided, sign = stored->block.speedSign;
  stored->block = *incoming;
  BoundBlock(&stored->block);
  // With a stored decision of 1 and an incoming 0, the 1 stays until SkaskandCooking_ApplyPotState
  // has shown it and cleared it. An incoming decision simply replaces the stored one.
  if (latch && decided && !incoming->decided) {
    stored->block.decided = 1;
    stored->block.speedSign = sign;
  }
}

SkaskandCooking *Of(void *context) { return (SkaskandCooking *)context; }

void RecvToBerries(int netId, int size, void *, void *context) {
  if (Accept(Of(context), COOKING_CMD_TO_BERRIES, netId, size, TRUE)) Jump(Of(context), ST_BERRIES);
}

// The finish has its own pair of fields instead of using Jump, so a jump requested in the same
// frame does not overwrite it.
void RecvFinish(int netId, int size, void *, void *context) {
  SkaskandCooking *c = Of(context);
  if (!Accept(c, COOKING_CMD_FINISH, netId, size, TRUE)) return;
  c->forced = 1;
  c->forcedTarget = ST_FINISH;
}

// The payload is copied and bounded in a local first, so the exchange never holds unchecked values
// from it.
void RecvStart(int netId, int size, void *data, void *context) {
  SkaskandCooking *c = Of(context);
  if (!Accept(c, COOKING_CMD_START, netId, size, TRUE)) return;
  CookingStart start;
  std::memcpy(&start, data, sizeof start);
  for (u32 &b : start.berries) b = Berry(b);
  BoundBlock(&start.block);
  c->exchange.start = start;
  // The screen draws from record 0, so the start block goes there too; the pot then has a valid
  // state before the first state command arrives.
  c->exchange.states[0].block = start.block;
  Jump(c, ST_PLAY);
}

// Gathers one berry from each player on net id 0; other machines ignore the command. When the last
// one is in, the authority fills the start block and sends the start to begin play.
void RecvBerry(int netId, int size, void *data, void *context) {
  SkaskandCooking *c = Of(context);
  if (!Accept(c, COOKING_CMD_BERRY, netId, size, FALSE) || c->exchange.ownNetId != 0) return;
  u32 item;
  std::memcpy(&item, data, 4);
  if (!Berry(item)) return Dropped(COOKING_CMD_BERRY, netId, size, "no berry");
  CookingExchange *e = &c->exchange;
  e->berryOf[netId] = item;
  // Set to 1 and not counted up, so a player who sends twice is still marked once.
  e->berryReceived[netId] = 1;
  e->outStart.berries[netId] = item;
  u32 marked = 0;
  for (u8 r : e->berryReceived) marked += r;
  // With three players and marks 1, 0, 1 the sum is 2 and the start waits. A berry repeated after
  // the sum is complete passes this test again and sends the start once more.
  if (marked != CookingExchange_PlayerCount(e)) return;
  CookingLink_FillStartBlock(c);
  CookingLink_Send(COOKING_CMD_START, &e->outStart, sizeof e->outStart, c->link);
}

// Stores a sender's stroke and block together and counts the arrival in parentCredit. The decision
// is latched for net id 0 alone, since that is the record the screen shows.
void RecvState(int netId, int size, void *data, void *context) {
  SkaskandCooking *c = Of(context);
  if (!Accept(c, COOKING_CMD_STATE, netId, size, FALSE)) return;
  CookingState incoming;
  std::memcpy(&incoming, data, sizeof incoming);
  CookingState *stored = &c->exchange.states[netId];
  stored->stroke = incoming.stroke;
  // UpdatePot compares the direction with 1, so any other nonzero byte has to become 1 here.
  stored->stroke.direction = Flag(stored->stroke.direction);
  StoreBlock(stored, &incoming.block, netId == 0);
  c->parentCredit++;
}

void RecvResults(int netId, int size, void *data, void *context) {
  SkaskandCooking *c = Of(context);
  if (!Accept(c, COOKING_CMD_RESULTS, netId, size, TRUE)) return;
  CookingResults r;
  std::memcpy(&r, data, sizeof r);
  // The kind is later used to look up the treat's name, so an unknown one must not reach the
  // results.
  if (r.kind > SKASKAND_TYPE_STRONG) return Dropped(COOKING_CMD_RESULTS, netId, size, "no treat kind");
  c->exchange.results = r;
  Jump(c, ST_RESULTS);
}

// The treat is written through the pointer in the exchange; when that is null, a valid treat is
// checked and then let go.
void RecvTreat(int netId, int size, void *data, void *context) {
  SkaskandCooking *c = Of(context);
  if (!Accept(c, COOKING_CMD_TREAT, netId, size, TRUE)) return;
  Skaskand treat;
  std::memcpy(&treat, data, sizeof treat);
  if (treat.type >= SKASKAND_TYPE_NONE) return Dropped(COOKING_CMD_TREAT, netId, size, "no treat kind");
  if (c->exchange.treat) *c->exchange.treat = treat;
}

void RecvDecision(int netId, int size, void *data, void *context) {
  SkaskandCooking *c = Of(context);
  if (!Accept(c, COOKING_CMD_DECISION, netId, size, TRUE)) return;
  c->exchange.decision = Flag(*(const u8 *)data);
  Jump(c, ST_AGAIN);
}

// The authority collects the answers about another round and sends the joint decision once
// everyone has replied. One no is enough: answers 1, 1, 0 give 0.
void RecvAnswer(int netId, int size, void *data, void *context) {
  SkaskandCooking *c = Of(context);
  if (!Accept(c, COOKING_CMD_ANSWER, netId, size, FALSE) || c->exchange.ownNetId != 0) return;
  CookingExchange *e = &c->exchange;
  e->answers[netId] = Flag(*(const u8 *)data);
  e->answerReceived[netId] = 1;
  u32 marked = 0;
  u8 all = 1;
  // Only received answers are combined, so a player who has not replied yet does not count as a
  // no.
  for (u32 i = 0; i < COOKING_PLAYERS; i++)
    if (e->answerReceived[i]) marked++, all &= e->answers[i];
  if (marked != CookingExchange_PlayerCount(e)) return;
  CookingLink_Send(COOKING_CMD_DECISION, &all, 1, c->link);
}

// Takes a block without a stroke, so the sender's last stroke stays as it was. Here the decision
// is latched for any sender.
void RecvStateBlock(int netId, int size, void *data, void *context) {
  SkaskandCooking *c = Of(context);
  if (!Accept(c, COOKING_CMD_STATE_BLOCK, netId, size, FALSE)) return;
  CookingStateBlock incoming;
  std::memcpy(&incoming, data, sizeof incoming);
  StoreBlock(&c->exchange.states[netId], &incoming, TRUE);
}

// Replaces only the stroke, leaving the block alone, and counts the arrival per sender in credits.
void RecvStroke(int netId, int size, void *data, void *context) {
  SkaskandCooking *c = Of(context);
  if (!Accept(c, COOKING_CMD_STROKE, netId, size, FALSE)) return;
  std::memcpy(&c->exchange.states[netId].stroke, data, sizeof(CookingStroke));
  c->exchange.states[netId].stroke.direction = Flag(c->exchange.states[netId].stroke.direction);
  c->credits[netId]++;
}

// The rows must stay in command order, because the loopback finds a row by the command number less
// COOKING_CMD_FIRST. Each size function must agree with SizeOf.
QZ_MACHDATA CommCmdTable sSkaskandCookingCommands[COOKING_CMDS] = {
    {RecvToBerries, SizeNone, nullptr},  {RecvFinish, SizeNone, nullptr},     {RecvStart, SizeStart, nullptr},
    {RecvBerry, SizeBerry, nullptr},     {RecvState, SizeState, nullptr},     {RecvResults, SizeResults, nullptr},
    {RecvTreat, SizeTreat, nullptr},     {RecvDecision, SizeByte, nullptr},   {RecvAnswer, SizeByte, nullptr},
    {RecvStateBlock, SizeBlock, nullptr}, {RecvStroke, SizeStroke, nullptr},
};

void Deliver(SysTask *, void *param) { CookingLink_Deliver((CookingLink *)param); }

// Writes the fields that are simply current values, so they can be overwritten every frame; the
// one-frame events are left to the caller.
void FillBlock(CookingStateBlock *b, const CookingGame *game, const CookingExchange *e, BOOL capPhase) {
  for (u32 i = 0; i < COOKING_PLAYERS; i++) b->touchX[i] = e->states[i].stroke.x, b->touchY[i] = e->states[i].stroke.y;
  const s32 speed = CookingPot_GetSpeed(&game->pot);
  b->angle = (u16)CookingPot_GetAngle(&game->pot);
  // Speed travels as a size and a sign: -500 becomes 500 with speedSign 1.
  b->speed = (u16)(speed < 0 ? -speed : speed);
  b->speedSign = speed < 0 ? 1 : 0;
  // The phase index steps past the last phase when the game ends, and the cap keeps that value out
  // of the block.
  b->phase = (u8)(capPhase && game->phase.index > 2 ? 2 : game->phase.index);
  b->gauge = (u8)game->phase.gauge;
}

}  // namespace

const CommCmdTable *CookingLink_Commands(void) { return sSkaskandCookingCommands; }

// Hands each waiting command to its handler as if net id 0 had sent it, which makes the lone
// player the authority.
void CookingLink_Deliver(CookingLink *link) {
  if (!link || !link->loopback) return;
  CookingLoopback *l = link->loopback;
  for (CookingLoopbackSlot &s : l->slots) {
    if (!s.inUse) continue;
    const CommCmdTable &row = l->table[s.command];
    row.recv(0, (int)s.size, s.data, l->context);
    // The slot is released only after the handler returns. RecvBerry and RecvAnswer send from
    // inside it, and that send must not take the slot whose data is being read.
    s.inUse = 0;
  }
}

// A linked game registers the table with the comm system and gets no loopback. Otherwise a
// loopback and its delivery task are made, both owned by the link until CookingLink_Free.
CookingLink *CookingLink_New(const CommCmdTable *table, u32 count, void *context, BOOL linked, u32 heapId) {
  CookingLink *link = (CookingLink *)Heap_Alloc(heapId, sizeof(CookingLink));
  std::memset(link, 0, sizeof *link);
  link->mode = linked ? (u32)LINK_LINKED : 0u;
  if (linked) {
    CommCmd_Init(table, (int)count, context);
    return link;
  }
  CookingLoopback *l = (CookingLoopback *)Heap_Alloc(heapId, sizeof(CookingLoopback));
  std::memset(l, 0, sizeof *l);
  l->table = table;
  l->count = count;
  l->context = context;
  link->loopback = l;
  // Delivery runs from a task, so a handler is not called from inside the CookingLink_Send that
  // queued its command.
  l->task = SysTask_ExecuteAfterVBlank(Deliver, link, DELIVERY_PRIORITY);
  return link;
}

// FALSE means the command was not taken and the caller has to try again later.
BOOL CookingLink_Send(u32 command, const void *data, u32 size, CookingLink *link) {
  if (!link || command < COOKING_CMD_FIRST || command >= COOKING_CMD_FIRST + COOKING_CMDS) return FALSE;
  if (link->mode == LINK_LINKED) {
    // Online, a command is refused while the same command is still queued, so copies of it do not
    // pile up.
    if (CommManager_GetCommType() == COMM_TYPE_ONLINE && (CommSys_IsCmdQueued((int)command) || !QorvantYTC_HasDataQueued()))
      return FALSE;
    return CommSys_SendData((int)command, data, (int)size);
  }
  CookingLoopback *l = link->loopback;
  // A wrong size is the caller's mistake, so it asserts here instead of being dropped on delivery.
  if (size != (u32)SizeOf(command) || size > LOOPBACK_MAX) {
    ErrorHandling_AssertFail();
    return FALSE;
  }
  for (CookingLoopbackSlot &s : l->slots) {
    if (s.inUse) continue;
    s.inUse = 1;
    // Stored as a table row: command 24 becomes row 2, the start.
    s.command = command - COOKING_CMD_FIRST;
    s.size = size;
    // Commands without a payload may pass a null pointer, so nothing is copied for them.
    if (size) std::memcpy(s.data, data, size);
    return TRUE;
  }
  // A full loopback: refused, the state sends it again.
  std::fprintf(stderr, "qzport: " QZ_NS_STR ": cooking: the loopback is full; command %u refused\n", command);
  return FALSE;
}

// Without a comm link the answer is 0, the authority's id.
u32 CookingLink_NetId(const CookingLink *link) {
  return link && link->mode == LINK_LINKED ? (u32)CommSys_CurNetId() : 0u;
}

void CookingLink_Free(CookingLink *link) {
  if (!link) return;
  if (link->loopback) {
    // The task reads the loopback, so it must end before that memory is freed.
    if (link->loopback->task) SysTask_Done(link->loopback->task);
    Heap_Free(link->loopback);
  }
  Heap_Free(link);
}

// Prepares the block to send from this frame's game. While an earlier block is still pending,
// events are merged into it, since each lasts one frame in the game and would otherwise be lost.
void CookingLink_FillStateBlock(SkaskandCooking *c) {
  CookingExchange *e = &c->exchange;
  CookingStateBlock *b = &e->outState.block;
  const CookingGame *g = &c->game;
  if (!e->statePending) {
    FillBlock(b, g, e, TRUE);
    b->decided = (u8)g->order.decided;
    b->together = (u8)g->together.event;
    b->direction = (u8)g->order.direction;
    b->burn = (u8)g->mishaps.burnEvent;
    b->spill = (u8)g->mishaps.spillEvent;
  } else {
    FillBlock(b, g, e, TRUE);
    // A new event replaces the waiting one, but a frame without an event does not erase it: a
    // pending 2 stays 2 when this frame's burn is 0.
    if (g->mishaps.burnEvent) b->burn = (u8)g->mishaps.burnEvent;
    if (!b->spill) b->spill = (u8)g->mishaps.spillEvent;
    if (!b->together) b->together = (u8)g->together.event;
    // A decision and its direction are taken together, so the direction in the block fits the
    // decision it announces.
    if (g->order.decided) b->decided = 1, b->direction = (u8)g->order.direction;
  }
  e->statePending = 1;
}

// Builds the block sent along with the start. No strokes have been made yet, so every touch point
// is put on the pot's centre.
void CookingLink_FillStartBlock(SkaskandCooking *c) {
  CookingStateBlock *b = &c->exchange.outStart.block;
  const CookingGame *g = &c->game;
  std::memset(b, 0, sizeof *b);
  for (u32 i = 0; i < COOKING_PLAYERS; i++) b->touchX[i] = 128, b->touchY[i] = 96;
  const s32 speed = CookingPot_GetSpeed(&g->pot);
  b->angle = (u16)CookingPot_GetAngle(&g->pot);
  b->speed = (u16)(speed < 0 ? -speed : speed);
  b->speedSign = speed < 0 ? 1 : 0;
  b->phase = (u8)g->phase.index;
  b->decided = (u8)g->order.decided;
  b->together = (u8)g->together.event;
  b->gauge = (u8)g->phase.gauge;
  b->direction = (u8)g->order.direction;
  b->burn = (u8)g->mishaps.burnEvent;
  b->spill = (u8)g->mishaps.spillEvent;
}

}  // namespace QZ_NS
