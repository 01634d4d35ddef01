// Fuzz entry of the downloaded tournament file's check: the input is the
// file (12 records of 4628 bytes and the file's checksum word, cut or padded
// with zeros); the download screen judges it, and the records taken are
// read as the detail pages read them.
#include <cstdint>
#include <cstring>
#include <vector>

#include "m2_fuzz.h"
#include "m2/t_download.h"
#include "m2/zaln_download.h"
#include "m2/zaln_system.h"

using namespace QZ_NS;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  m2fuzz::Heaps();
  initTableArea(0);
  std::vector<u8> file(TOURNAMENT_FILE_SIZE, 0);
  if (size) std::memcpy(file.data(), data, size < file.size() ? size : file.size());
  ZalnDownloadNet_CountUsable(file.data());
  ZalnDownloadParam param{};
  param.received = file.data();
  param.mode = 1;
  TDownloadWork w{};
  w.heap = 0;
  w.param = &param;
  w.highestSlot = -1;
  const u32 count = TDownloadSave_LoadDownloaded(&w);
  for (u32 i = 0; i < count; i++) {
    const u8 *r = w.tournaments[TDOWNLOAD_RECEIVED_AT + i];
    for (u32 kind : {TDOWNLOAD_ENTRY_ITEMS, TDOWNLOAD_ENTRY_MOVE}) {
      const u32 n = TDownloadSave_CountEntries(&w, r, kind);
      TDownloadSave_GetEntry(&w, r, kind, n);
      TDownloadSave_GetEntry(&w, r, kind, n + 1);
    }
    TDownloadSave_IsSaved(&w, (s32)i);
    QJL_HeapFree(w.tournaments[TDOWNLOAD_RECEIVED_AT + i]);
  }
  return 0;
}
