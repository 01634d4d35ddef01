// Fuzz entry of the message banks: the input is bank 0 of the message
// archive, read in both modes, every entry up to the count (and the one at
// it, at most 64) as a new String, into a String and into a small array.
// Whatever the bank holds, nothing is read outside it or written outside an
// array, an array read ends inside it, no control sequence runs past the
// end, and the heap gets every block back.
#include <cstdint>

#include "fs/fs_file.h"
#include "romfix/romfix.h"

#include "e/heap.h"
#include "e/msg_data.h"
#include "e/string_util.h"
#include "e_fuzz.h"

using namespace QZ_NS;

namespace {

enum : u32 { HEAP = 0, ENTRIES = 64, ARRAY = 12 };

// Walks the codes as the text code does, control by control.
void CheckControls(const u16 *codes, u32 size) {
  u32 i = 0;
  while (i < size && codes[i] != CHAR_END) i = codes[i] == CHAR_CONTROL ? i + 3 + codes[i + 2] : i + 1;
  if (i >= size) efuzz::Stop("msgbank_fuzz", "a control sequence past the end");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  efuzz::StartOnce("msgbank_fuzz", "qz_e_msgbank_fuzz", MSG_ARCHIVE, 0x80000);
  FS_PortCloseAll();
  if (!romfix::WriteFile("input.varc", romfix::Varc({romfix::Bytes(data, data + size)}))) return 0;
  const u32 free = HeapExp_FndGetTotalFreeSize(HEAP);
  for (u32 mode : {MSGDATA_LOAD_WHOLE, MSGDATA_LOAD_LAZY}) {
    MsgData *m = NewMsgDataFromVarc(mode, MSG_ARCHIVE, 0, HEAP);
    if (!m) continue;
    const u32 count = MsgDataGetCount(m);
    String *into = String_New(32, HEAP);
    for (u32 n = 0; n <= count && n < ENTRIES; n++) {
      if (String *s = NewString_ReadMsgData(m, n)) {
        CheckControls(String_cstr(s), s->length + 1u);
        String_Delete(s);
      }
      ReadMsgDataIntoString(m, n, into);
      CheckControls(String_cstr(into), into->length + 1u);
      u16 array[ARRAY + 2];
      for (u16 &c : array) c = 0xA5A5;
      array[0] = CHAR_END;
      ReadMsgDataIntoU16Array(m, n, array, ARRAY);
      if (array[ARRAY] != 0xA5A5 || array[ARRAY + 1] != 0xA5A5) efuzz::Stop("msgbank_fuzz", "an array read past its size");
      CheckControls(array, ARRAY);
    }
    String_Delete(into);
    DestroyMsgData(m);
  }
  if (HeapExp_FndGetTotalFreeSize(HEAP) != free) efuzz::Stop("msgbank_fuzz", "blocks left in the heap");
  return 0;
}
