// What the least communication base keeps of a link: the machines it says
// are negotiated, an error to report, sends still to refuse, the timing
// points announced (bit n: point n), and every
// command it was handed (sender, destination, command, options and bytes)
// until a case takes it to deliver through the receiving machine's table.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

enum : u32 { NET_LINK_PACKETS = 16, NET_LINK_PACKET_BYTES = 3072 };

struct NetLinkPacket {
  u8 from;
  u8 to;  // a machine id, or 255 for all
  u16 command;
  u32 size;
  u32 options[3];
  u8 data[NET_LINK_PACKET_BYTES];
};

struct NetLink {
  u32 machines;
  u32 error;
  u32 refusals;
  u32 timings;
  u32 gone;  // bit n: machine n's handle is no longer negotiated
  u32 count;
  NetLinkPacket packets[NET_LINK_PACKETS];
};

extern NetLink gNetLink;

} // namespace QZ_NS
