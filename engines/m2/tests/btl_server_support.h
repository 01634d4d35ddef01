// The battle cases' view of the server: the one decoder of server commands,
// what the player's client was sent, and the replies the clients give to the
// action selection.
#pragma once
#include <cstring>
#include <initializer_list>
#include <vector>

#include "m2/btl_client.h"
#include "m2/btl_server.h"
#include "m2/btl_svflow.h"

namespace QZ_NS {
// The stand-in selections' scripted replies.
extern u8 gBtlScriptedReplies[4][16][24];
extern u8 gBtlScriptedCount[4];
extern u8 gBtlScriptedRead[4];
// The view's stand-in answers (port/pending_battle.cpp), first in first out:
// each lower-screen page's queue, the yes/no page's buttons and the party
// list's choices among them (6 or more takes no one), and the rotation
// page's directions.
extern s32 gBtlvPageAnswers[6][64];
extern u8 gBtlvPageAnswerCount[6];
extern u8 gBtlvPageAnswerRead[6];
struct BtlViewAnswers {
  u8 values[8];
  u8 count;
  u8 read;
};
extern BtlViewAnswers gBtlRotationAnswers;
// What client 0 took: per command its number, a 16-bit length and its data
// (in the machine's memory, so each case starts with it empty).
extern u8 gBtlClientLog[0x8000];
extern u32 gBtlClientLogLength;
inline void BtlClientLogHook(u32 client, u32 command, const void *data, u32 length) {
  if (client != 0 || gBtlClientLogLength + 3 + length > sizeof gBtlClientLog) return;
  u8 *p = gBtlClientLog + gBtlClientLogLength;
  p[0] = (u8)command;
  p[1] = (u8)length;
  p[2] = (u8)(length >> 8);
  if (length) std::memcpy(p + 3, data, length);
  gBtlClientLogLength += 3 + length;
}
inline const bool gBtlClientLogHooked = (BattleClient_SetRecvHook(BtlClientLogHook), true);
} // namespace QZ_NS

namespace m2test {

using namespace QZ_NS;

// One server command: its number, its arguments; a message's id is its
// first argument (and command 92's sound id its second), its terminator the
// last.
struct ServerCmd {
  u32 cmd;
  std::vector<u32> args;
  bool operator==(const ServerCmd &o) const { return cmd == o.cmd && args == o.args; }
};

inline u32 ReadLE(const u8 *p, u32 width) {
  u32 v = 0;
  for (u32 i = 0; i < width; i++) v |= (u32)p[i] << (8 * i);
  return v;
}

// The commands of a command queue, in order, read by the queue's own reader.
inline std::vector<ServerCmd> DecodeServerCmds(const u8 *data, u32 length) {
  constexpr u32 kUnset = 0xA5A5A5A5u;  // no argument has this value
  static BtlServerCmdQueue queue;
  queue.length = length < BTL_SVCMD_QUEUE_SIZE ? length : (u32)BTL_SVCMD_QUEUE_SIZE;
  queue.readPos = 0;
  if (queue.length) std::memcpy(queue.buffer, data, queue.length);
  std::vector<ServerCmd> out;
  for (;;) {
    u32 values[16];
    for (u32 &v : values) v = kUnset;
    const u32 cmd = BtlServerCmdQueue_Read(&queue, values);
    if (cmd == 94) break;
    ServerCmd c{cmd, {}};
    for (u32 v : values) {
      if (v == kUnset) break;
      c.args.push_back(v);
    }
    // The plural damage display's ids follow it as raw bytes, as a client
    // reads them: one per position at most.
    if (cmd == 51 && !c.args.empty())
      for (u32 i = 0; i < c.args[0] && i < 6; i++) c.args.push_back(BtlServerCmdQueue_ReadByte(&queue));
    out.push_back(c);
  }
  return out;
}

// One command the player's client was sent, with its data.
struct SentCmd {
  u32 cmd;
  std::vector<u8> data;
};

inline std::vector<SentCmd> PlayerClientLog() {
  std::vector<SentCmd> out;
  for (u32 at = 0; at + 3 <= gBtlClientLogLength;) {
    const u32 len = gBtlClientLog[at + 1] | gBtlClientLog[at + 2] << 8;
    out.push_back({gBtlClientLog[at], std::vector<u8>(gBtlClientLog + at + 3, gBtlClientLog + at + 3 + len)});
    at += 3 + len;
  }
  return out;
}

// The numbers of the commands the player's client was sent, in order.
inline std::vector<u32> SentCmdNumbers() {
  std::vector<u32> out;
  for (const SentCmd &c : PlayerClientLog()) out.push_back(c.cmd);
  return out;
}

// Every command queue the player's client was sent (command 8), decoded.
inline std::vector<std::vector<ServerCmd>> SentQueues() {
  std::vector<std::vector<ServerCmd>> out;
  for (const SentCmd &c : PlayerClientLog())
    if (c.cmd == SVCMD_SERVER_QUEUE) out.push_back(DecodeServerCmds(c.data.data(), (u32)c.data.size()));
  return out;
}

// The commands numbered n among the queues, in order.
inline std::vector<ServerCmd> QueuedCmds(u32 n) {
  std::vector<ServerCmd> out;
  for (const auto &q : SentQueues())
    for (const ServerCmd &c : q)
      if (c.cmd == n) out.push_back(c);
  return out;
}

// The client's next reply to the action selection: these bytes (at most 23;
// 16 replies queued per client at most).
inline void QueueReplyBytes(u32 client, const std::vector<u8> &bytes) {
  u8 *r = gBtlScriptedReplies[client][gBtlScriptedCount[client]++];
  r[0] = (u8)bytes.size();
  if (!bytes.empty()) std::memcpy(r + 1, bytes.data(), bytes.size());
}

// The client's next reply to the action selection: these action words.
inline void QueueReply(u32 client, std::initializer_list<u32> words) {
  std::vector<u8> bytes;
  for (u32 w : words)
    for (u32 i = 0; i < 4; i++) bytes.push_back((u8)(w >> (8 * i)));
  QueueReplyBytes(client, bytes);
}

// Action words.
inline u32 FightWord(u32 move, u32 targetPos) { return BTL_ACTION_FIGHT | targetPos << 4 | move << 7; }
inline u32 SwitchWord(u32 slot, u32 partyIndex) { return BTL_ACTION_SWITCH | slot << 4 | partyIndex << 7; }
inline u32 EscapeWord() { return BTL_ACTION_ESCAPE; }

} // namespace m2test

namespace m2test {
// The stand-in view's yes/no and party list pages.
enum : u32 { kYesNoPage = 3, kPartyPage = 5 };
// A page's queue emptied, then filled with the answers given.
inline void QueuePage(u32 page, std::initializer_list<s32> answers) {
  QZ_NS::gBtlvPageAnswerCount[page] = QZ_NS::gBtlvPageAnswerRead[page] = 0;
  for (s32 a : answers) QZ_NS::gBtlvPageAnswers[page][QZ_NS::gBtlvPageAnswerCount[page]++] = a;
}
} // namespace m2test
