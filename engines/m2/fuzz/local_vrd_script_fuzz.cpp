// Fuzz entry of the video-call device's ROM files: the input is an archive
// standing for every archive, so its member 0 is both the first call script
// (archive 234) and the call entry table (archive 240). The table is read
// and asked about every person; the script's commands run for at most 3000
// frames without faces; nothing may be left on heap 0.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "m2_fuzz.h"
#include "m2/heap.h"
#include "m2/local_vrd_parts.h"
#include "m2/main.h"

using namespace QZ_NS;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (!m2fuzz::InputAsEveryArchive(data, size, 241)) std::abort();
  m2fuzz::GameFrame();
  const u32 free0 = QJL_HeapGetFreeSize(0);
  const bool whole = m2fuzz::UntilStopped([&] {
    LocalVrdCallData *d = LocalVrdCallData_Create(nullptr, nullptr, 0);
    for (u16 p = 0; p < 8; p++) {
      LocalVrdCallData_GetBackground(d, p);
      LocalVrdCallData_GetObject(d, p);
      LocalVrdCallData_GetGreetingMsg(d, p);
      LocalVrdCallData_CanCall(d, p);
    }
    LocalVrdCallData_Free(d);
    LocalVrdScriptMode *s = LocalVrdScriptMode_Create(0, nullptr, nullptr, 1, nullptr);
    s->state = 6;  // straight to the commands: no screens to wipe
    for (int f = 0; f < 3000 && s->state == 6; f++) LocalVrdScriptMode_Main(s);
    LocalVrdScriptMode_Free(s);
  });
  if (whole && QJL_HeapGetFreeSize(0) != free0) {
    std::fprintf(stderr, "local_vrd_script_fuzz: blocks left in heap 0\n");
    std::abort();
  }
  return 0;
}
