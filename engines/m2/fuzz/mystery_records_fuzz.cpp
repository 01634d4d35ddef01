// Fuzz entry of the gift records another machine or the download service
// sends: the input is a 720-byte gift record (cut or zero-padded), checked
// and built into its creature, and the same bytes as a download's list of
// ten 176-byte file records the edition's files are chosen from.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "m2_fuzz.h"
#include "m2/mystery_data.h"
#include "m2/mystery_net.h"

using namespace QZ_NS;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  m2fuzz::ScratchArchive();
  GameData *gd = m2fuzz::SharedSaveGameData();
  if (!gd) return 0;
  static u8 record[MYSTERY_RECORD_SIZE];
  std::memset(record, 0, sizeof record);
  if (size) std::memcpy(record, data, std::min(size, sizeof record));
  m2fuzz::UntilStopped([&] {
    const u32 errors = MysteryCheck_CountErrors(record, gd, 7);
    Mystery_IsRecvDataValid(record, errors);
    Mystery_GetGiftItem(record);
    Mystery_GetGiftPassPower(record);
    Mystery_GetGiftOneShotPower(record);

    MysteryNet *net = MysteryNet_Create(nullptr, 7);
    MysteryNet_ChangeState(net, MYSTERY_NET_WIFI_DOWNLOAD);
    if (size) std::memcpy(net->files, data, std::min(size, sizeof net->files));
    net->sub = 2;  // the list has come
    for (int i = 0; i < 8 && MysteryNet_GetState(net) != MYSTERY_NET_IDLE; i++) MysteryNet_Main(net);
    MysteryNet_Delete(net);
  });
  return 0;
}
