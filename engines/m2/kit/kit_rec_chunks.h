// Engine M2's kit: battle recording chunks written by their fields, for
// streams a recorder would never write (broken ones among them) and for the
// recording reader's fuzz seeds. A chunk's header holds its block count
// (bits 0-3), its type (4-6: 1 actions, 2 turn, 3 time-out) and the chapter
// mark (7); an actions chunk's block is a byte (client id in bits 5-7,
// action count in 0-4) and that many 32-bit action words, low byte first.
// The stream keeps chunks as written here; the server sends each behind a
// request byte (`Sent`).
#pragma once
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace m2kit {

using RecBytes = std::vector<uint8_t>;

// One client block: the client id and its action words; `announced`, when
// set, is written as the block's count in place of the number of words.
struct RecBlock {
  uint32_t client;
  std::vector<uint32_t> actions;
  int32_t announced = -1;
};

inline uint8_t RecHeader(uint32_t count, uint32_t type, bool chapter) {
  return (uint8_t)((count & 0xF) | (type & 7) << 4 | (chapter ? 0x80 : 0));
}

inline RecBytes RecTurnChunk(bool chapter = false) { return {RecHeader(0, 2, chapter)}; }
inline RecBytes RecTimeoutChunk(bool chapter = false) { return {RecHeader(0, 3, chapter)}; }

// An actions chunk of these blocks; `count`, when set, is written as the
// header's block count in place of the number of blocks.
inline RecBytes RecActionsChunk(std::initializer_list<RecBlock> blocks, bool chapter = false, int32_t count = -1) {
  RecBytes c{RecHeader(count >= 0 ? (uint32_t)count : (uint32_t)blocks.size(), 1, chapter)};
  for (const RecBlock &b : blocks) {
    const uint32_t n = b.announced >= 0 ? (uint32_t)b.announced : (uint32_t)b.actions.size();
    c.push_back((uint8_t)((b.client & 7) << 5 | (n & 0x1F)));
    for (uint32_t w : b.actions)
      for (uint32_t i = 0; i < 4; i++) c.push_back((uint8_t)(w >> (8 * i)));
  }
  return c;
}

// The chunk as the server sends it: its command-check request byte first.
inline RecBytes RecSent(uint8_t request, const RecBytes &chunk) {
  RecBytes sent{request};
  sent.insert(sent.end(), chunk.begin(), chunk.end());
  return sent;
}

// Chunks one after another, as a stream.
inline RecBytes RecStream(std::initializer_list<RecBytes> chunks) {
  RecBytes s;
  for (const RecBytes &c : chunks) s.insert(s.end(), c.begin(), c.end());
  return s;
}

} // namespace m2kit
