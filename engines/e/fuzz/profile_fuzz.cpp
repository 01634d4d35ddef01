// Fuzz entry of the profile records other players send with their
// uploads: the input is a record (128 bytes; a short one is padded with
// zeros). Whatever it holds, every getter answers within its field's range,
// a sentence greeting comes back as a sentence of the five banks, and the
// name and a text greeting come back ended within their fields with the
// heap given back.
#include <cstdint>
#include <cstring>

#include "e/heap.h"
#include "e/online_profile.h"
#include "e/string_util.h"
#include "e_fuzz.h"

using namespace QZ_NS;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static bool ready = false;
  if (!ready) {
    ready = true;
    OS_InitArena();
    PortArena_Init();
    static HeapTemplate templates[1] = {{0x4000, 0}};
    Heap_InitSystem(templates, 1, HEAP_IDS, 0);
  }
  OnlineProfile r;
  std::memset(&r, 0, sizeof r);
  if (size) std::memcpy(&r, data, size < sizeof r ? size : sizeof r);
  const u32 before = HeapExp_FndGetTotalFreeSize(0);
  if (sub_020315D0(&r) > 1 || sub_020315E0(&r) >= 495 || sub_02031620(&r) >= 234 || sub_020316F0(&r) < 1 ||
      sub_020316F0(&r) > 12 || sub_02031700(&r) >= 16 || sub_02031610(&r) > 1)
    efuzz::Stop("profile_fuzz", "a getter past its range");
  sub_020315F0(&r);
  sub_0203162C(&r);
  MailMsg sentence = {};
  String *text = sub_0203164C(&r, &sentence, 0);
  if (text) {
    if (String_cstr(text)[40 - 1] != 0xFFFF && StringLength(String_cstr(text)) >= 40)
      efuzz::Stop("profile_fuzz", "a text greeting past its field");
    String_Delete(text);
  } else if (sentence.msgBank >= 5 || sentence.msgNo >= 20) {
    efuzz::Stop("profile_fuzz", "a sentence outside the banks");
  }
  String *name = sub_020315B8(&r, 0);
  if (name) {
    if (StringLength(String_cstr(name)) > 7) efuzz::Stop("profile_fuzz", "a name past its field");
    String_Delete(name);
  }
  if (HeapExp_FndGetTotalFreeSize(0) != before) efuzz::Stop("profile_fuzz", "the getters kept heap");
  return 0;
}
