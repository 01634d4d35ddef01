// What the engines' archive fuzz entries share: the kit's path text made to
// name "input.varc" as one archive id.
#pragma once
#include <cstdint>
#include <cstring>

namespace qzfuzz {

// Rewrites the path text (`size` bytes) so that archive `archive` reads
// "input.varc" and those before it "x" (paths one after another, each
// ended); false when the text is missing or too short.
inline bool PlaceInputArchive(char *text, uint32_t size, uint32_t archive) {
  if (!text || size < 2 * archive + sizeof "input.varc") return false;
  std::memset(text, 0, size);
  for (uint32_t id = 0; id < archive; id++) text[2 * id] = 'x';
  std::strcpy(text + 2 * archive, "input.varc");
  return true;
}

} // namespace qzfuzz
