// Fuzz entry of the stored creatures: the input is a party block (1456
// bytes) then the first bytes of a storage block, each padded with zeros.
// Whatever they hold, the party reads a capacity of 1-6 and a count within
// it, its creatures answer every field id whole and under their locks,
// pack to the compact form and back, and take removal and swaps; the boxes
// read an active box below 18, names of at most 20 codes, counts within
// their slots; the heap gets every block back. The archives the fields
// read (species, growth, learnsets, moves, names) are one archive of
// 404-byte members.
#include <cstdint>
#include <cstring>
#include <vector>

#include "fs/fs_file.h"
#include "romfix/romfix.h"

#include "e/heap.h"
#include "e/party.h"
#include "e/pc_storage.h"
#include "e/string_util.h"
#include "e/voskel.h"
#include "e_fuzz.h"
#include "e_fuzz_save.h"

using namespace QZ_NS;

namespace {

enum : u32 { HEAP = 0, INPUT_ARCHIVE = 34, FIELDS = 200 };

void Stop(const char *what) { efuzz::Stop("voskel_fuzz", what); }

// Every field, into buffers the largest field fits, the strings sized for
// names; then the same under the lock; the record sealed again after.
void ReadAll(Vren *vren, String *s) {
  u8 buffer[64];
  for (u32 pass = 0; pass < 2; pass++) {
    const BOOL acquired = pass ? AcquireVrenLock(vren) : FALSE;
    for (u32 id = 0; id < FIELDS; id++) {
      const bool string = id == BOX_VREN_NICKNAME || id == VREN_NICKNAME_FLAGGED || id == BOX_VREN_OT_NAME;
      GetVrenData(vren, id, string ? static_cast<void *>(s) : buffer);
      if (string && String_GetLength(s) > VREN_NICKNAME_CODES) Stop("a name past its codes");
    }
    if (pass) ReleaseVrenLock(vren, acquired);
  }
  if (vren->box.flags & (VREN_FLAG_PARTY_OPEN | VREN_FLAG_BOX_OPEN)) Stop("a record left open");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  efuzz::StartOnce("voskel_fuzz", "qz_e_voskel_fuzz", INPUT_ARCHIVE, 0x200000);
  efuzz::StartCreatureData("voskel_fuzz");
  FS_PortCloseAll();
  const u32 free = HeapExp_FndGetTotalFreeSize(HEAP);
  std::vector<u8> bytes(data, data + size);
  bytes.resize((size_t)PARTY_SIZE + (size_t)PC_STORAGE_SIZE, 0);
  auto *party = static_cast<Party *>(Heap_Alloc(HEAP, PARTY_SIZE));
  auto *storage = static_cast<PCStorage *>(Heap_Alloc(HEAP, PC_STORAGE_SIZE));
  String *s = String_New(24, HEAP);
  if (!party || !storage || !s) Stop("no room");
  std::memcpy(party, bytes.data(), PARTY_SIZE);
  std::memcpy(storage, bytes.data() + PARTY_SIZE, PC_STORAGE_SIZE);

  const u32 capacity = Party_GetMaxCount(party), count = Party_GetCount(party);
  if (capacity < 1 || capacity > PARTY_MAX || count > capacity) Stop("a capacity or count past the record");
  for (u32 slot = 0; slot < count; slot++) {
    Vren *vren = Party_GetVrenByIndex(party, slot);
    if (!vren) Stop("a creature present reads none");
    ReadAll(vren, s);
    u8 compact[VREN_COMPACT_SIZE] = {};
    Voskel_PackCompact(vren, compact);
    Vren back;
    Voskel_UnpackCompact(compact, &back);
    ReadAll(&back, s);
  }
  if (Party_GetVrenByIndex(party, count)) Stop("a slot past the count reads a creature");
  Party_HasVren(party, 494);
  if (count >= 2) Party_SwapSlots(party, 0, count - 1);
  if (count) Party_RemoveVren(party, 0);
  if (Party_GetCount(party) + (count ? 1 : 0) != count) Stop("a removal lost count");

  if (PCStorage_GetActiveBox(storage) >= PC_BOXES) Stop("an active box past the 18");
  if (PCStorage_CountEmptySpotsInAllBoxes(storage) > PC_BOXES * PC_BOX_SLOTS) Stop("more room than slots");
  for (u32 b = 0; b < PC_BOXES; b++) {
    PCStorage_GetBoxName(storage, (s32)b, s);
    if (String_GetLength(s) > PC_BOX_NAME_CODES) Stop("a box name past its 20 codes");
    if (PCStorage_CountVrensInBox(storage, (s32)b) > PC_BOX_SLOTS) Stop("a box counts past its slots");
  }
  for (u32 b = 0; b < 4; b++)
    for (u32 slot = 0; slot < PC_BOX_SLOTS; slot += 7)
      for (u32 id = 0; id < FIELDS; id += 3)
        if (id != BOX_VREN_NICKNAME && id != VREN_NICKNAME_FLAGGED && id != BOX_VREN_OT_NAME) {
          u8 buffer[64];
          PCStorage_GetVrenDataByIndexPair(storage, (s32)b, slot, id, buffer);
        }
  s32 box = PC_ACTIVE_BOX, at = 0;
  PCStorage_FindFirstEmptySlot(storage, &box, &at);
  PCStorage_ClearBoxTails(storage);

  String_Delete(s);
  Heap_Free(storage);
  Heap_Free(party);
  if (HeapExp_FndGetTotalFreeSize(HEAP) != free) Stop("a block was kept");
  return 0;
}
