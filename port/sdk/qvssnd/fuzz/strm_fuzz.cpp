// Any stream file of the archive, as the archive stream player reads it:
// the first fill and a few blocks are decoded on the refill thread, writing
// only inside the player's ring.
#include <SDL.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "fs/fs_file.h"
#include "qvssnd/qvssnd.h"
#include "qvssnd_fuzz.h"
#include "qvssnd/qvssnd_testing.h"
#include "romfix/romfix.h"
#include "romfix/sndfix.h"
#include "sim7/snd7_testing.h"
#include "testsupport/fuzz_check.h"
#include "testsupport/fuzz_folder.h"

namespace {

// The heap, with a guard after it that no decode may touch.
alignas(32) u8 sBuffer[(1 << 17) + 4096];
constexpr u32 kHeap = 1 << 17;
// Fills the refill thread has made; it wakes the input's thread at each, so
// no input waits longer than its decode takes. The refill thread outlives the
// inputs, so the lock and the wake are never destroyed.
std::mutex &sFillMutex = *new std::mutex;
std::condition_variable &sFilled = *new std::condition_variable;
int sFills;

void OnData(int, int count, void **blocks, u32 length, BOOL, void *) {
  for (int i = 0; i < count; i++)
    QZ_FUZZ_CHECK((u8 *)blocks[i] >= sBuffer && (u8 *)blocks[i] + length <= sBuffer + kHeap);
  {
    std::lock_guard<std::mutex> g(sFillMutex);
    sFills++;
  }
  sFilled.notify_all();
}

bool WaitFills(int n) {
  std::unique_lock<std::mutex> g(sFillMutex);
  return sFilled.wait_for(g, std::chrono::seconds(2), [n] { return sFills >= n; });
}

// The alarm the last set-up named, from the commands the runner recorded.
int Alarm() {
  SND_FlushCommand(SND_COMMAND_BLOCK);
  // The runner answers every list it is sent: a blocking receive returns as
  // soon as it has.
  while (SND_CountWaitingCommand() > 0) SND_RecvCommandReply(SND_COMMAND_BLOCK);
  int alarm = -1;
  for (const qvssndtest::Command &c : qvssndtest::TakeRecorded())
    if (c.id == SND_COMMAND_SETUP_ALARM) alarm = (int)(c.arg[0] | c.arg[3] << 8);
  return alarm;
}

void Setup() { qvssndfuzz::Setup("qvssnd_strm", sBuffer, kHeap); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static const bool once = (Setup(), true);
  (void)once;
  if (size > 1 << 16) return 0;
  romfix::SndArcSpec spec;
  spec.strmPlayers = {{4, 5}};
  romfix::SndArcSpec::Strm rec;
  // Bytes 4 and 5, which the header leaves free, choose the two-channel
  // flag and the start offset.
  rec.flags = size > 4 ? data[4] & 1 : 0;
  spec.strms = {rec};
  spec.files = {romfix::Bytes(data, data + size)};
  QZ_FUZZ_CHECK(romfix::WriteFile("snd.sdat", romfix::SndArchive(spec)));
  QVSi_SndInitResourceMgr();
  QVS_SndHeap heap = QVS_SndHeapCreate(sBuffer, kHeap);
  QZ_FUZZ_CHECK(heap);
  std::memset(sBuffer + kHeap, 0x5A, 4096);
  static QVS_SndArc arc;
  if (QVS_SndArcInit(&arc, "snd.sdat", heap, FALSE)) {
    QVS_SndArcStrmInit(3, heap);
    QVS_SndStrmHandle h;
    QVS_SndStrmHandleInit(&h);
    {
      std::lock_guard<std::mutex> g(sFillMutex);
      sFills = 0;
    }
    const u32 ms = size > 5 ? data[5] * 10u : 0;
    if (QVSi_SndArcStrmPrepareStrm(&h, 0, ms, OnData, nullptr, nullptr, nullptr)) {
      QZ_FUZZ_CHECK(WaitFills(1));
      const int alarm = Alarm();
      for (int i = 0; i < 6 && alarm >= 0; i++) {
        SNDi_CallAlarmHandler(alarm);
        QZ_FUZZ_CHECK(WaitFills(i + 2));
        QVSi_SndArcStrmMain();
      }
      QVS_SndArcStrmGetCurrentPlayingPos(&h);
      QVS_SndArcStrmStop(&h, 0);
    }
    Alarm();
  }
  // A game opens its archive once and keeps it; each input here opens one.
  if (arc.fileOpen) FS_CloseFile(&arc.file);
  arc.fileOpen = 0;
  for (u32 i = 0; i < 4096; i++) QZ_FUZZ_CHECK(sBuffer[kHeap + i] == 0x5A);
  QVS_FndDestroyFrmHeap(heap->frmHeap);
  return 0;
}
