// Fuzz entry of the data service profile's readers: the input is a
// profile record as another player's upload brings it (shorter inputs are
// padded with zero). Whatever it holds, each reader answers within its
// range, the strings stay within the record's fields, and the heap gets
// every block back.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host/machine.h"
#include "os/os_arena.h"

#include "f/heap.h"
#include "f/online_profile.h"
#include "f/string.h"

using namespace QZ_NS;

namespace {

constexpr u32 HEAP = 0;

void Stop(const char *what) {
  std::fprintf(stderr, "profile_fuzz: %s\n", what);
  std::abort();
}

void Once() {
  static bool done = false;
  if (done) return;
  done = true;
  OS_InitArena();
  PortArena_Init();
  static HeapParam templates[1] = {{0x8000, 0}};
  Heap_InitSystem(templates, 1, HEAP_ID_COUNT, 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  Once();
  if (size > PROFILE_SIZE) return 0;
  const u32 free0 = HeapExp_FndGetTotalFreeSize(HEAP);
  DataServiceProfile p;
  std::memset(&p, 0, sizeof p);
  if (size) std::memcpy(&p, data, size);
  if (sub_02030BAC(&p) > 1 || sub_02030BBC(&p) >= 495 || sub_02030BEC(&p) > 1 || sub_02030BFC(&p) >= 234 ||
      sub_02030CCC(&p) < 1 || sub_02030CCC(&p) > 12 || sub_02030CDC(&p) >= 16)
    Stop("a field past its range");
  sub_02030BCC(&p);
  sub_02030C08(&p);
  String *name = sub_02030B94(&p, HEAP);
  if (!name || String_Length(name) > PROFILE_NAME_UNITS) Stop("a name past its field");
  String_Free(name);
  EasyChatSentence s = {};
  String *text = sub_02030C28(&p, &s, HEAP);
  if (text) {
    if (String_Length(text) > PROFILE_MESSAGE_UNITS) Stop("a text past its field");
    String_Free(text);
  } else if (s.type >= 5 || s.id >= 20) {
    Stop("a sentence past its kinds");
  }
  if (HeapExp_FndGetTotalFreeSize(HEAP) != free0) Stop("a heap block not given back");
  return 0;
}
