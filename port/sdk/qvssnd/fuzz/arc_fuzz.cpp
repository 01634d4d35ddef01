// Any sound archive in the game folder: opening it, every lookup, reads of
// its member files, loads of sequences, banks, wave archives and groups into
// a sound heap, starts from it and dropping it all again read and write
// only inside the blocks the library owns.
#include <SDL.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "fs/fs.h"
#include "qvssnd/qvssnd.h"
#include "qvssnd_fuzz.h"
#include "qvssnd/qvssnd_testing.h"
#include "romfix/romfix.h"
#include "sim7/snd7_testing.h"
#include "testsupport/fuzz_check.h"
#include "testsupport/fuzz_folder.h"

namespace {

alignas(32) u8 sBuffer[1 << 18];

void Setup() { qvssndfuzz::Setup("qvssnd", sBuffer, sizeof sBuffer); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static const bool once = (Setup(), true);
  (void)once;
  if (size > 1 << 16) return 0;
  QZ_FUZZ_CHECK(romfix::WriteFile("snd.sdat", romfix::Bytes(data, data + size)));
  QVSi_SndPlayerInit();
  QVS_SndHeap heap = QVS_SndHeapCreate(sBuffer, sizeof sBuffer);
  QZ_FUZZ_CHECK(heap);
  static QVS_SndArc arc;
  if (QVS_SndArcInit(&arc, "snd.sdat", heap, TRUE)) {
    QZ_FUZZ_CHECK(QVS_SndArcGetCurrent() == &arc);
    std::vector<u8> file(4096);
    for (int n = -1; n < 6; n++) {
      QVS_SndArcGetSeqParam(n);
      QVS_SndArcGetSeqArcInfo(n);
      QVS_SndArcGetStrmPlayerInfo(n);
      QVS_SndArcGetStrmInfo(n);
      QVS_SndArcGetGroupInfo(n);
      const u32 id = (u32)n;
      QVS_SndArcGetFileOffset(id);
      const int got = QVS_SndArcReadFile(id, file.data(), (u32)file.size(), 0);
      QZ_FUZZ_CHECK(got <= (int)file.size() && (u32)(got < 0 ? 0 : got) <= QVS_SndArcGetFileSize(id));
    }
    QZ_FUZZ_CHECK(QVS_SndHeapSaveState(heap) == 1);
    for (int n = 0; n < 4; n++) {
      QVS_SndArcLoadGroup(n, heap);
      QVS_SndArcLoadSeq(n, heap);
      QVS_SndArcLoadBank(n, heap);
      QVS_SndArcLoadWaveArc(n, heap);
      QVSi_SndArcLoadSeqArc(n, QVS_SND_ARC_LOAD_ALL, heap, TRUE, nullptr);
    }
    QVS_SndArcPlayerSetup(heap);
    QVS_SndHandle h[4];
    for (int n = 0; n < 4; n++) {
      QVS_SndHandleInit(&h[n]);
      const BOOL ok = n < 2 ? QVS_SndArcPlayerStartSeq(&h[n], n) : QVS_SndArcPlayerStartSeqArc(&h[n], n - 2, 0);
      QZ_FUZZ_CHECK(!ok || QVS_SndHandleIsValid(&h[n]));
    }
    QVS_SndMain();
    QZ_FUZZ_CHECK(QVS_SndHeapLoadState(heap, 1));
    QVS_SndPlayerStopSeqAll(0);
    QVS_SndMain();
  }
  QVS_SndHeapDestroy(heap);
  // The archive keeps its file open, as a game's does for its run: each
  // input's is closed here, as the machine's reset would close it.
  if (arc.fileOpen) FS_CloseFile(&arc.file);
  arc.fileOpen = 0;
  qvssndtest::TakeRecorded();  // nothing checks the commands: a long run must not keep them all
  return 0;
}
