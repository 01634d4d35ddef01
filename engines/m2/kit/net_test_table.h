// A feature's command table for the network layer's cases: base 50, four
// rows that keep what they were handed (sender, size, bytes); row 2 lands in
// a 64-byte receive buffer, and gives none for more than that; row 3 lands
// in a 2,048-byte one per sender (machines 0-7, then the server), the place
// of huge transfers, which two senders may be assembling at once.
#pragma once
#include <vector>

#include "m2/net_command.h"
#include "m2/qjl_net.h"

namespace m2kit {

struct NetTestGot {
  s32 sender;
  u32 row;
  std::vector<u8> data;
};

struct NetTestTable {
  std::vector<NetTestGot> got;
  u8 buffer[64];
  u32 bufferAsks;
  u8 huge[9][2048];
  u32 hugeAsks;
};

inline NetTestTable gNetTestTable;

constexpr u32 kNetTestBase = 50, kNetTestRows = 4, kNetTestBufferRow = 2;

template <u32 Row>
void NetTestRecv(s32 sender, s32 size, const void *data, void *, void *) {
  const u8 *p = (const u8 *)data;
  gNetTestTable.got.push_back({sender, Row, std::vector<u8>(p, p + (size > 0 ? size : 0))});
}

inline void *NetTestBuffer(s32, void *, s32 size) {
  gNetTestTable.bufferAsks++;
  return size >= 0 && size <= (s32)sizeof gNetTestTable.buffer ? gNetTestTable.buffer : nullptr;
}

inline void *NetTestHugeBuffer(s32 sender, void *, s32 size) {
  gNetTestTable.hugeAsks++;
  const s32 slot = sender == 255 ? 8 : sender;
  if (slot < 0 || slot > 8 || size < 0 || size > (s32)sizeof gNetTestTable.huge[0]) return nullptr;
  return gNetTestTable.huge[slot];
}

inline const QZ_NS::NetCommandRow kNetTestCommands[kNetTestRows] = {
    {NetTestRecv<0>, nullptr},
    {NetTestRecv<1>, nullptr},
    {NetTestRecv<2>, NetTestBuffer},
    {NetTestRecv<3>, NetTestHugeBuffer},
};

// The layer's settings for two machines of local wireless over this table,
// under heap 1.
inline QZ_NS::QJL_NetInitData NetTestInit(u16 netHeap, u8 maxSendSize) {
  QZ_NS::QJL_NetInitData init;
  init.commandTable = kNetTestCommands;
  init.commandCount = kNetTestRows;
  init.baseHeap = 1;
  init.netHeap = netHeap;
  init.maxConnect = 2;
  init.maxSendSize = maxSendSize;
  init.kind = QZ_NS::NET_KIND_WIRELESS;
  init.gameCommandBase = (u8)kNetTestBase;
  return init;
}

} // namespace m2kit
