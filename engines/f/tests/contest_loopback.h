// A linked contest over the test's loopback between this console (net id
// 0, the host) and a scripted peer (net id 1): every message this console
// sends comes back to its own handlers, and the first of each "every
// player sends" command after its sync brings the peer's own.
#pragma once
#include <cstring>
#include <utility>
#include <vector>

#include "f/contest.h"
#include "f/image_clips.h"
#include "f/small_save_blocks.h"
#include "f/voskel.h"
#include "link_fakes.h"

namespace ftest {

// The two players connected with their information: this console's
// "HOSTY" and the peer's "SEVENCH", a name of seven characters.
inline void ConnectContestPlayers() {
  gLink = LinkFake();
  gLink.on = true, gLink.connected = 2;
  const char *names[2] = {"HOSTY", "SEVENCH"};
  for (u32 p = 0; p < 2; p++) {
    QZ_NS::TrainerInfo &t = gLink.players[p];
    for (u32 i = 0; i < QZ_NS::TRAINER_NAME_UNITS; i++) t.name[i] = 0xFFFF;
    for (u32 i = 0; names[p][i]; i++) t.name[i] = (u16)names[p][i];
    t.gender = (u8)p;
  }
}

// A message to the registered table's command, as the link hands it over:
// a large one through the sender's buffer.
inline void DeliverContestMessage(const LinkComm &comm, int sender, int cmd, const std::vector<u8> &m) {
  const QZ_NS::CommCmdTable &row = comm.table[cmd - 22];
  if (!row.recv) return;
  void *buffer = row.buffer ? row.buffer(sender, comm.context, (int)m.size()) : nullptr;
  if (buffer && m.size() <= QZ_NS::CONTEST_LINK_BUFFER) std::memcpy(buffer, m.data(), m.size());
  else buffer = nullptr;
  row.recv(sender, (int)m.size(), buffer ? buffer : (void *)m.data(), comm.context);
}

inline std::vector<u8> ContestBytesWith(const void *head, size_t size, u8 last) {
  std::vector<u8> b((const u8 *)head, (const u8 *)head + size);
  b.push_back(last);
  return b;
}

// The peer's message for an "every player sends" command: its creature,
// a seven-character name's worth of its record, its cry and looks, and
// judges and a photo of its own.
inline std::vector<u8> ContestPeerMessage(int cmd, const QZ_NS::Voskel &peer) {
  using namespace QZ_NS;
  switch (cmd) {
    case 26: return {CONTEST_PROTOCOL_LEVEL, 1, 9, 0};
    case 27: return ContestBytesWith(&peer, sizeof(Voskel), 1);
    case 29: return ContestBytesWith(std::vector<u8>(CONTEST_ENTRY_RECORD_SIZE, 0).data(), CONTEST_ENTRY_RECORD_SIZE, 1);
    case 31: {
      std::vector<u8> b{1, 16, 0, 0};
      for (u32 i = 0; i < CONTEST_NAME_CHARS; i++) b.push_back(0xFF), b.push_back(0xFF);
      return b;
    }
    case 36: {
      std::vector<u8> cry(TislouthCry_SaveSize());
      for (size_t i = 0; i < cry.size(); i++) cry[i] = (u8)(i * 7);
      return ContestBytesWith(cry.data(), cry.size(), 1);
    }
    case 37: return {1, 2, 3, 0, 0x34, 0x12, 1};
    case 30: {
      std::vector<u8> j(CONTEST_JUDGE_BLOCK_SIZE);
      for (size_t i = 0; i < j.size(); i++) j[i] = (u8)(0xA0 + i);
      return ContestBytesWith(j.data(), j.size(), 2);
    }
    case 32: {
      std::vector<u8> photo(sizeof(ContestPhoto));
      for (size_t i = 0; i < photo.size(); i++) photo[i] = (u8)(0x50 + i);
      return ContestBytesWith(photo.data(), photo.size(), 1);
    }
    default: return {};
  }
}

// What the link carried since the last call: each message this console
// sent comes back to it, and after a sync the first of its group's
// command brings the peer's. `awaited` and `syncs` carry the watch from
// call to call.
inline void CarryContestLink(LinkComm *comm, const QZ_NS::Voskel &peer, int *awaited, size_t *syncs) {
  static const std::pair<int, int> kOwnGroups[] = {{5, 26}, {6, 27}, {8, 29}, {10, 31}, {12, 36}, {14, 37},
                                                   {16, 30}, {17, 32}};
  for (; *syncs < comm->syncsStarted.size(); ++*syncs)
    for (const auto &[sync, cmd] : kOwnGroups)
      if (sync == comm->syncsStarted[*syncs]) *awaited = cmd;
  std::vector<std::pair<int, std::vector<u8>>> sent;
  sent.swap(comm->sent);
  for (const auto &[cmd, m] : sent) {
    DeliverContestMessage(*comm, 0, cmd, m);
    if (cmd == *awaited) DeliverContestMessage(*comm, 1, cmd, ContestPeerMessage(cmd, peer)), *awaited = -1;
  }
}

}  // namespace ftest
