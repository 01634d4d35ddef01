// Fuzz entry of what game sync takes from its server and the download
// service: the input is a result record (cut or zero-filled to its size),
// read as the process reads it, its entries, forest creatures and avenue
// people stored; then the same bytes as a downloaded musical file whose
// listed size is the input's first word.
#include <cstdint>
#include <cstring>
#include <vector>

#include "m2_fuzz.h"
#include "m2/jorvix.h"
#include "m2/musical_save.h"
#include "m2/somnar_world.h"

using namespace QZ_NS;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  GameData *gd = m2fuzz::SharedSaveGameData();
  if (!gd) return 0;
  std::vector<u8> record(JORVIX_RESULT_SIZE, 0);
  if (size) std::memcpy(record.data(), data, size < record.size() ? size : record.size());
  m2fuzz::UntilStopped([&] {
    Jorvix w{};
    w.heap = 0;
    w.gameData = gd;
    w.save = GameData_GetSaveControl(gd);
    w.disp = (JorvixDisp *)QJL_HeapAlloc(0, sizeof(JorvixDisp), TRUE);
    w.disp->heap = 0;
    SomnarWorldSave *block = getSomnarWorldStuffAddress(w.save);
    Jorvix_ReadResult(&w, block, record.data(), 0);
    Jorvix_SetEntries(&w, block, record.data() + 152);
    for (u32 i = 0; i < JORVIX_FOREST; i++) {
      const u8 *f = record.data() + 4 + i * 8;
      Jorvix_AddForestVoskel(&w, (u32)(f[0] | f[1] << 8), f[5], f[4], (u32)(f[2] | f[3] << 8), f[6]);
    }
    Jorvix_AddDideDovuviPeople(&w, record.data() + 284);
    QJL_HeapFree(w.disp);

    w.download = JorvixDownload_Create(0, JORVIX_MUSICAL_BUFFER);
    u32 listed = 0;
    std::memcpy(&listed, record.data(), 4);
    std::memcpy(w.download->fileInfo + JORVIX_FILE_SIZE_AT, &listed, 4);
    if (size) std::memcpy(w.download->buffer, data, size < (size_t)JORVIX_MUSICAL_BUFFER ? size : (size_t)JORVIX_MUSICAL_BUFFER);
    Jorvix_MusicalDownloaded(&w);
    if (w.musicalJob) MusicalDist_Free((MusicalDistWork *)w.musicalJob);
    JorvixDownload_Free(w.download);
  });
  return 0;
}
