// A link between machines in one process: the packets the least
// communication base was handed are delivered through the battle's receive
// table to the machines here, each with its own layer, as the base's receive
// processing does: the row's buffer function gives the place (none: the
// packet is dropped), then the row's receive function runs.
#pragma once
#include <cstring>
#include <vector>

#include "../port/pending_net_link.h"
#include "m2/btl_net.h"

namespace netlink {

using namespace QZ_NS;

// The machines of this process: each one's layer by net id, none for a
// machine that is not here.
struct Machines {
  BtlNetLayer *layer[BTLNET_MACHINES] = {};
};

// A packet as the base hands it on.
struct Packet {
  u32 from, to, command;
  std::vector<u8> data;
  u32 options[3];
};

static inline void ResetLink(u32 machines) {
  std::memset(&gNetLink, 0, sizeof gNetLink);
  gNetLink.machines = machines;
}

// Runs f with machine `layer` as this process's own.
template <class F> static inline void As(BtlNetLayer *layer, F f) {
  BtlNetLayer *was = gBtlNetLayer;
  gBtlNetLayer = layer;
  f();
  gBtlNetLayer = was;
}

static inline void DeliverTo(BtlNetLayer *layer, u32 to, u32 from, u32 command, const void *data, u32 size) {
  if (command < BTLNET_CMD_VERSION || command >= BTLNET_CMD_VERSION + BTLNET_COMMANDS) return;
  const NetCommandRow &row = BTL_NET_COMMANDS[command - BTLNET_CMD_VERSION];
  As(layer, [&] {
    const void *at = data;
    if (row.getBuffer) {
      void *place = row.getBuffer((s32)from, nullptr, (s32)size);
      if (!place) return;
      if (size) std::memcpy(place, data, size);
      at = place;
    }
    row.recv((s32)from, (s32)size, at, nullptr, NetHandle_Get(to));
  });
}

// Takes every packet the base holds, in the order handed.
static inline std::vector<Packet> TakeSent() {
  std::vector<Packet> out;
  for (u32 i = 0; i < gNetLink.count; i++) {
    const NetLinkPacket &p = gNetLink.packets[i];
    Packet k{p.from, p.to, p.command, std::vector<u8>(p.data, p.data + p.size), {}};
    std::memcpy(k.options, p.options, sizeof k.options);
    out.push_back(k);
  }
  gNetLink.count = 0;
  return out;
}

// Delivers a packet to each machine here it is addressed to.
static inline void Deliver(const Machines &m, const Packet &p) {
  for (u32 to = 0; to < BTLNET_MACHINES; to++)
    if (m.layer[to] && (p.to == NET_ALL_MACHINES || p.to == to))
      DeliverTo(m.layer[to], to, p.from, p.command, p.data.data(), (u32)p.data.size());
}

static inline u32 DeliverAll(const Machines &m) {
  const std::vector<Packet> sent = TakeSent();
  for (const Packet &p : sent) Deliver(m, p);
  return (u32)sent.size();
}

} // namespace netlink
