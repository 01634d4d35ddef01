// What each player of a linked contest sends before it starts, and what
// the receive handlers make of it: the selection negotiation, the
// creatures, entry records, the judges' block, names, recorded cries and a
// small per-player record. Every message comes from another machine: a
// wrong size, a sender past the player count or a contestant index past
// the four drops it with one line.
#include <cstdio>
#include <cstring>

#include "f/contest.h"
#include "f/heap.h"
#include "f/services.h"
#include "f/small_save_blocks.h"
#include "f/string.h"

namespace QZ_NS {

namespace {

enum : u32 {
  CMD_SELECTION = 26,
  CMD_VOSKEL = 27,
  CMD_ALL_VOSKEL = 28,
  CMD_ENTRY = 29,
  CMD_JUDGES = 30,
  CMD_NAME = 31,
  CMD_CRY = 36,
  CMD_PLAYER_RECORD = 37,
  SELECTION_SIZE = 4,
  NAME_SIZE = 4 + 2 * CONTEST_NAME_CHARS,
  SEND_HEAP = 20,
};

constexpr u32 kAllVoskelSize = (u32)CONTEST_PLAYERS * (u32)VOSKEL_SIZE;
static_assert(CONTEST_SEND_BUFFER_SIZE >= kAllVoskelSize && CONTEST_SEND_BUFFER_SIZE >= sizeof(TislouthCry) + 1,
              "the send buffer holds the largest message");

u32 CrySize() { return TislouthCry_SaveSize(); }

// A contestant index the message carries: one of the four (the host also
// sends the computer opponents').
bool PlayerOf(u32 command, int sender, int size, const Contest *, u8 index) {
  if (index < CONTEST_PLAYERS) return true;
  ContestLink_DropMessage(command, sender, size, "its contestant is not one of the four");
  return false;
}

// Builds a message in a buffer of the link's heap and sends it.
BOOL SendBuilt(u32 command, const void *head, u32 headSize, u8 index) {
  u8 *m = (u8 *)Heap_AllocAtEnd(SEND_HEAP, headSize + 1);
  if (!m) return FALSE;
  std::memcpy(m, head, headSize);
  m[headSize] = index;
  const BOOL sent = CommSys_SendData((int)command, m, (int)(headSize + 1));
  Heap_Free(m);
  return sent;
}

}  // namespace

void ContestLink_DropMessage(u32 command, int sender, int size, const char *why) {
  std::fprintf(stderr, "qzport: " QZ_NS_STR ": link contest: command %u from %d (%d bytes) dropped: %s\n",
               (unsigned)command, sender, size, why);
}

// The message when it has the command's size and comes from a player of
// the contest; else null, with its line.
const u8 *ContestLink_AcceptMessage(u32 command, int sender, int size, const void *data, const Contest *c, u32 expected) {
  if (!c || (!data && size)) return nullptr;
  if (size < 0 || (u32)size != expected) {
    ContestLink_DropMessage(command, sender, size, "not the command's size");
    return nullptr;
  }
  if (sender < 0 || (u32)sender >= c->playerCount || (u32)sender >= CONTEST_PLAYERS) {
    ContestLink_DropMessage(command, sender, size, "the sender is not a player of the contest");
    return nullptr;
  }
  return (const u8 *)data;
}

BOOL ov6_02248A64(Contest *c) {
  const u8 m[SELECTION_SIZE] = {c->priority, c->ownIndex, c->selection, 0};
  return CommSys_SendData(CMD_SELECTION, m, sizeof m);
}

BOOL ov6_02248AF0(Contest *, const Voskel *voskel, u8 playerIndex) {
  return SendBuilt(CMD_VOSKEL, voskel, VOSKEL_SIZE, playerIndex);
}

BOOL ov6_02248B70(Contest *c) {
  std::memcpy(c->sendBuffer, c->voskel, kAllVoskelSize);
  return CommSys_SendDataHuge(CMD_ALL_VOSKEL, c->sendBuffer, kAllVoskelSize);
}

BOOL ov6_02248BE8(Contest *, const u8 *entryRecord, u8 playerIndex) {
  return SendBuilt(CMD_ENTRY, entryRecord, CONTEST_ENTRY_RECORD_SIZE, playerIndex);
}

BOOL ov6_02248C68(Contest *, const u8 *block, u8 byte) {
  return SendBuilt(CMD_JUDGES, block, CONTEST_JUDGE_BLOCK_SIZE, byte);
}

BOOL ov6_02248CE8(Contest *, const u16 *name, u8 playerIndex) {
  u8 m[NAME_SIZE] = {playerIndex, 2 * CONTEST_NAME_CHARS, 0, 0};
  std::memcpy(m + 4, name, 2 * CONTEST_NAME_CHARS);
  u8 *buffer = (u8 *)Heap_AllocAtEnd(SEND_HEAP, sizeof m);
  if (!buffer) return FALSE;
  std::memcpy(buffer, m, sizeof m);
  const BOOL sent = CommSys_SendData(CMD_NAME, buffer, sizeof m);
  Heap_Free(buffer);
  return sent;
}

// Without a cry given, the send buffer already holds it.
BOOL ov6_02248D64(Contest *c, const TislouthCry *cry, u8 playerIndex) {
  if (cry) std::memcpy(c->sendBuffer, cry, CrySize());
  c->sendBuffer[CrySize()] = playerIndex;
  return CommSys_SendDataHuge(CMD_CRY, c->sendBuffer, (int)(CrySize() + 1));
}

BOOL ov6_02248DD8(Contest *, const u8 *record, u8 playerIndex) {
  return SendBuilt(CMD_PLAYER_RECORD, record, CONTEST_PLAYER_RECORD_SIZE, playerIndex);
}

// Once every player's negotiation is in, the first highest priority wins
// and its selection is the contest's.
void ov6_022489E4(int sender, int size, const void *data, void *contest) {
  auto *c = (Contest *)contest;
  const u8 *m = ContestLink_AcceptMessage(CMD_SELECTION, sender, size, data, c, SELECTION_SIZE);
  if (!m) return;
  std::memcpy(c->receiveSlots[sender], m, SELECTION_SIZE);
  c->receiveCount++;
  if (c->receiveCount < c->playerCount) return;
  u32 winner = 0;
  for (u32 i = 1; i < c->playerCount && i < CONTEST_PLAYERS; i++)
    if (c->receiveSlots[i][0] > c->receiveSlots[winner][0]) winner = i;
  c->winnerIndex = (u8)winner;
  c->winnerValue = c->receiveSlots[winner][0];
  c->selection = c->receiveSlots[winner][2];
}

void ov6_02248AC8(int sender, int size, const void *data, void *contest) {
  auto *c = (Contest *)contest;
  const u8 *m = ContestLink_AcceptMessage(CMD_VOSKEL, sender, size, data, c, VOSKEL_SIZE + 1);
  if (!m || !PlayerOf(CMD_VOSKEL, sender, size, c, m[VOSKEL_SIZE])) return;
  std::memcpy(&c->voskel[m[VOSKEL_SIZE]], m, VOSKEL_SIZE);
  c->receiveCount++;
}

void ov6_02248B30(int sender, int size, const void *data, void *contest) {
  auto *c = (Contest *)contest;
  const u8 *m = ContestLink_AcceptMessage(CMD_ALL_VOSKEL, sender, size, data, c, kAllVoskelSize);
  if (!m) return;
  std::memcpy(c->voskel, m, kAllVoskelSize);
  c->receiveCount++;
}

void ov6_02248BC0(int sender, int size, const void *data, void *contest) {
  auto *c = (Contest *)contest;
  const u8 *m = ContestLink_AcceptMessage(CMD_ENTRY, sender, size, data, c, CONTEST_ENTRY_RECORD_SIZE + 1);
  if (!m || !PlayerOf(CMD_ENTRY, sender, size, c, m[CONTEST_ENTRY_RECORD_SIZE])) return;
  std::memcpy(c->entryRecords[m[CONTEST_ENTRY_RECORD_SIZE]], m, CONTEST_ENTRY_RECORD_SIZE);
  c->receiveCount++;
}

void ov6_02248C28(int sender, int size, const void *data, void *contest) {
  auto *c = (Contest *)contest;
  const u8 *m = ContestLink_AcceptMessage(CMD_JUDGES, sender, size, data, c, CONTEST_JUDGE_BLOCK_SIZE + 1);
  if (!m) return;
  std::memcpy(c->judgeBlock, m, CONTEST_JUDGE_BLOCK_SIZE);
  c->judgeByte = m[CONTEST_JUDGE_BLOCK_SIZE];
  c->receiveCount++;
}

void ov6_02248CBC(int sender, int size, const void *data, void *contest) {
  auto *c = (Contest *)contest;
  const u8 *m = ContestLink_AcceptMessage(CMD_NAME, sender, size, data, c, NAME_SIZE);
  if (!m || !PlayerOf(CMD_NAME, sender, size, c, m[0])) return;
  if (String *name = c->names[m[0]]) {
    u16 chars[CONTEST_NAME_CHARS];
    std::memcpy(chars, m + 4, sizeof chars);
    String_Clear(name);
    String_CopyNumChars(name, chars, CONTEST_NAME_CHARS);
  }
  c->receiveCount++;
}

void ov6_02248D38(int sender, int size, const void *data, void *contest) {
  auto *c = (Contest *)contest;
  const u8 *m = ContestLink_AcceptMessage(CMD_CRY, sender, size, data, c, CrySize() + 1);
  if (!m || !PlayerOf(CMD_CRY, sender, size, c, m[CrySize()])) return;
  std::memcpy(&c->cries[m[CrySize()]], m, CrySize());
  c->receiveCount++;
}

void ov6_02248DA0(int sender, int size, const void *data, void *contest) {
  auto *c = (Contest *)contest;
  const u8 *m = ContestLink_AcceptMessage(CMD_PLAYER_RECORD, sender, size, data, c, CONTEST_PLAYER_RECORD_SIZE + 1);
  if (!m) return;
  const u8 index = m[CONTEST_PLAYER_RECORD_SIZE];
  if (!PlayerOf(CMD_PLAYER_RECORD, sender, size, c, index)) return;
  for (u32 k = 0; k < 3; k++) c->playerBytes[k][index] = m[k];
  std::memcpy(&c->playerWords[index], m + 4, 2);
  c->receiveCount++;
}

}  // namespace QZ_NS
