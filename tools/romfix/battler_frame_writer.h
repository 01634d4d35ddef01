// Battler messages as the battle's message channel frames them, for peers
// and fuzz seeds: a header {kind, battler, 16-bit length, little-endian},
// then the payload. Commands begin with their id; replies are 32-bit
// values; a command done is {id, net id, 0, 0}. Every byte not named is 0.
#pragma once
#include <cstdint>
#include <vector>

namespace romfix {

enum : uint8_t { kBattlerReply = 0, kBattlerCommand = 1, kBattlerCommandDone = 2 };

inline std::vector<uint8_t> BattlerFrame(uint8_t kind, uint8_t battler, const std::vector<uint8_t> &payload) {
  std::vector<uint8_t> f = {kind, battler, (uint8_t)payload.size(), (uint8_t)(payload.size() >> 8)};
  f.insert(f.end(), payload.begin(), payload.end());
  return f;
}

// A command's payload of `size` bytes, its id first.
inline std::vector<uint8_t> BattlerPayload(uint8_t command, size_t size) {
  std::vector<uint8_t> p(size < 1 ? 1 : size);
  p[0] = command;
  return p;
}

inline void PutLE(std::vector<uint8_t> *p, size_t at, uint32_t value, unsigned bytes) {
  for (unsigned i = 0; i < bytes && at + i < p->size(); i++) (*p)[at + i] = (uint8_t)(value >> (8 * i));
}

// The four-byte commands: id, a byte and a 16-bit value.
inline std::vector<uint8_t> ShortCommand(uint8_t command, uint8_t byteParam, uint16_t wordParam) {
  std::vector<uint8_t> p = BattlerPayload(command, 4);
  p[1] = byteParam;
  PutLE(&p, 2, wordParam, 2);
  return p;
}

// Command 1: the battle's seed at byte 4.
inline std::vector<uint8_t> SetupUICommand(uint32_t seed) {
  std::vector<uint8_t> p = BattlerPayload(1, 8);
  PutLE(&p, 4, seed, 4);
  return p;
}

// Commands 55, 60, 61 (32 bytes, inputs at 4) and 65 (36 bytes, the result
// at 4, inputs at 8): the count at 2, whatever it says.
inline std::vector<uint8_t> RecordedInputsCommand(uint8_t command, uint8_t byte1, uint16_t count,
                                                  const std::vector<uint8_t> &inputs, uint8_t result = 0) {
  const bool submit = command == 65;
  std::vector<uint8_t> p = BattlerPayload(command, submit ? 36 : 32);
  p[1] = byte1;
  PutLE(&p, 2, count, 2);
  if (submit) p[4] = result;
  const size_t at = submit ? 8 : 4;
  for (size_t i = 0; i < inputs.size() && at + i < p.size(); i++) p[at + i] = inputs[i];
  return p;
}

inline std::vector<uint8_t> ReplyPayload(uint32_t value) {
  std::vector<uint8_t> p(4);
  PutLE(&p, 0, value, 4);
  return p;
}

inline std::vector<uint8_t> CommandDonePayload(uint8_t command, uint8_t netId) { return {command, netId, 0, 0}; }

}  // namespace romfix
