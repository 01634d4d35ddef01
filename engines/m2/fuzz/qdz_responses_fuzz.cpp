// Fuzz entry of the online data service's answers: the input is a response
// as the client hands it (request code, result, data), read as musical
// shots, as a battle video list into a small array (whose outlines the
// ranking reads for its icons) and as one video.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "m2_fuzz.h"
#include "m2/br_bvrank.h"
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
  static_assert(sizeof(BrVideoOutline) == QDZRAP_VIDEO_COPY, "an outline as the list holds it");
  static BrVideoOutline list[4];
  const u32 count = QdzRapResponse_ReadBattleVideoList(response.data(), (s32)size, list, 4);
  for (u32 i = 0; i < count && i < 4; i++) {
    BrBvRankVosk shown;
    BrBvRank_GetVoskData(&list[i], &shown);
  }
  void *video = nullptr;
  QdzRapResponse_ReadBattleVideo(response.data(), (s32)size, &video);
  return 0;
}
