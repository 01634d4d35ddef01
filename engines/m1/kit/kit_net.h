// Engine M1's kit for the net layer: the init record of each device kind
// and the game beacon its wireless kinds hand out, a large command's header
// as a peer sends it, and the fuzz inputs of the command tables (each
// command behind the sender's id).
#pragma once
#include <cstdint>
#include <vector>

#include "romfix/romfix.h"

namespace m1kit {

// The values of the net system's init record of a device kind (0-6), as a
// game fills it: the heaps, the connections and packet size, the service
// (whose number is the game commands' base) and, for the local wireless
// kinds 0 and 5, the game id its beacons carry.
struct NetInitValues {
  uint8_t kind;
  uint16_t parentHeap, netHeap, deviceHeap, infraredHeap;
  uint32_t deviceHeapSize;
  uint8_t maxConnections, maxSendSize, serviceId;
  uint32_t wirelessGameId;
};
constexpr uint32_t kNetGameId = 0x3A51;
inline NetInitValues NetInitRecord(uint8_t kind) {
  const bool wireless = kind == 0 || kind == 5;
  return {kind, 1, 13, 14, 15, 0x1000, 2, 38, 12, wireless ? kNetGameId : 0};
}

// The game's data in the wireless kinds' beacons.
inline const romfix::Bytes &NetBeacon() {
  static const romfix::Bytes b = {'K', 'X', 'A', 'O', 0x01, 0x02, 0x03, 0x04};
  return b;
}

// Command 13's payload: total (u32), piece count, command, piece size and
// destination set (u16 each), little-endian.
inline romfix::Bytes NetHugeHeader(uint32_t total, uint16_t count, uint16_t command, uint16_t piece,
                                   uint16_t destination = 255) {
  romfix::Bytes h(12);
  for (int i = 0; i < 4; i++) h[i] = (uint8_t)(total >> (8 * i));
  const uint16_t rest[] = {count, command, piece, destination};
  for (int i = 0; i < 4; i++) {
    h[4 + 2 * i] = (uint8_t)rest[i];
    h[5 + 2 * i] = (uint8_t)(rest[i] >> 8);
  }
  return h;
}

// One input of the command tables' fuzz entry: sender id, then the command
// as the stream carries it.
inline void NetCommandInput(romfix::Bytes &out, uint8_t sender, uint16_t command, uint8_t destination,
                            const romfix::Bytes &payload) {
  out.push_back(sender);
  const romfix::Bytes c = romfix::NetCommand(command, destination, payload);
  out.insert(out.end(), c.begin(), c.end());
}

// An infrared link frame as the other console sends it (before masking):
// command, sender's unit id, the folded checksum (low byte first) of the
// frame with those two bytes as 0, then the payload.
inline romfix::Bytes IrcFrame(uint8_t command, uint8_t unitId, const romfix::Bytes &payload = {}) {
  romfix::Bytes f = {command, unitId, 0, 0};
  f.insert(f.end(), payload.begin(), payload.end());
  uint32_t sum = 128;
  for (size_t i = 0; i < f.size(); i++) sum += (i & 1) ? f[i] : (uint32_t)f[i] << 8;
  sum = (sum >> 16) + (sum & 0xFFFF);
  sum = (sum >> 16) + sum;
  f[2] = (uint8_t)sum;
  f[3] = (uint8_t)(sum >> 8);
  return f;
}

// One input of the infrared fuzz entry: frames, each behind its length.
inline void IrcFuzzFrame(romfix::Bytes &out, const romfix::Bytes &frame) {
  out.push_back((uint8_t)frame.size());
  out.insert(out.end(), frame.begin(), frame.end());
}

} // namespace m1kit
