// Fuzz entry of the online data service's answers: the input is a response
// as the client hands it (request code, result, data), read as musical
// shots, as a battle video list into a small array and as one video.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "m2_fuzz.h"
#include "m2/qdz_rap.h"
#include "m2/random.h"

using namespace QZ_NS;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  m2fuzz::Heaps();
  initTableArea(0);  // the header checksums
  // No more than the largest response the client takes.
  size = std::min<size_t>(size, 6328);
  std::vector<u8> response(data, data + size);
  const void *shots[5];
  QdzRapResponse_ReadMusicalShots(response.data(), (s32)size, shots, 5);
  static u8 list[4][QDZRAP_VIDEO_COPY];
  QdzRapResponse_ReadBattleVideoList(response.data(), (s32)size, list, 4);
  void *video = nullptr;
  QdzRapResponse_ReadBattleVideo(response.data(), (s32)size, &video);
  return 0;
}
