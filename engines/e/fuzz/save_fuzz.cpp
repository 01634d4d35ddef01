// Fuzz entry of the save load and a save: the input is save.bin. An input
// starting with 0xA5 gives, for mirror A slot 0, A slot 1, B slot 0 and B
// slot 1, a footer's save number (u32) and a flag byte (bit 0: the footer
// left broken, bit 1: left out), then save.bin's first bytes; the footers
// are made over the bytes in front of them, so small inputs reach every row
// of the mirror choice. An input starting with 0xA6 gives the same, then
// for each keyed extra chunk 1-5 its key record {u32 key, u32 previous
// key, u8 mirror} put into both mirrors' block 9 with the flag that the
// chunks exist, and its two copies' {u32 tag, u8 flag as above}, then
// save.bin's first bytes. Whatever save.bin holds, the load reports only its
// six status bits, reads the party and boxes within their records, leaves
// every keyed chunk's record either without a key
// or naming a copy that passes and carries its key, keeps only a mirror whose slots pass as save.bin holds
// them, and a save then lands whole in the other mirror; the scratch heap
// gets every block back.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <vector>

#include "card/card.h"
#include "host/machine.h"
#include "os/os_arena.h"
#include "romfix/esavefix.h"
#include "romfix/fsavefix.h"
#include "romfix/romfix.h"
#include "testsupport/temp_folder.h"

#include "e/extra_chunks.h"
#include "e/heap.h"
#include "e/math_util.h"
#include "e/party.h"
#include "e/pc_storage.h"
#include "e/save_misc.h"
#include "e/save_data.h"
#include "ekit.h"
#include "e_fuzz_save.h"

using namespace QZ_NS;

namespace {

enum : u32 {
  SEALED = 0xA5,
  SEALED_CHUNKS = 0xA6,
  HEAP_TEMP = 3,
  HEADER_ROW = 5,
  HEADER = 4 * HEADER_ROW,
  CHUNK_ROW = 19,
  CHUNKS_HEADER = 5 * CHUNK_ROW,
};

void Stop(const char *what) {
  std::fprintf(stderr, "save_fuzz: %s\n", what);
  std::abort();
}

SaveData *sSave;

void Once() {
  static bool done = false;
  if (done) return;
  done = true;
  std::filesystem::current_path(NewScratchDir("qz_e_save_fuzz"));
  OS_InitArena();
  PortArena_Init();
  CARD_Init();
  efuzz::FillSaveBlockTable();
  static HeapTemplate templates[4] = {{0x1000, 0}, {0x12000, 0}, {0x1000, 0}, {0x24000, 0}};
  Heap_InitSystem(templates, 4, HEAP_IDS, 0);
  QJX_CRC16Init(0);
}

u32 Get32(const u8 *p) { return p[0] | p[1] << 8 | p[2] << 16 | (u32)p[3] << 24; }

romfix::ESaveLayout Layout() {
  std::vector<uint32_t> bytes(std::begin(ekit::kSaveBlockBytes), std::end(ekit::kSaveBlockBytes));
  std::vector<int> slots(bytes.size(), 0);
  slots[ekit::kSaveBoxesBlock] = 1;
  return romfix::ESaveLayoutOf(bytes, slots);
}

// The footers the header asks for, over the bytes in front of them.
void Seal(const u8 *header, romfix::Bytes *file) {
  if (file->size() < 2 * romfix::kESaveMirror) file->resize(2 * romfix::kESaveMirror, 0xFF);
  const romfix::ESaveLayout l = Layout();
  for (u32 m = 0; m < 2; m++) {
    romfix::Bytes image(file->begin() + m * romfix::kESaveMirror,
                        file->begin() + m * romfix::kESaveMirror + romfix::kESaveImage);
    for (u32 s = 0; s < 2; s++) {
      const u8 *h = header + (m * 2 + s) * HEADER_ROW;
      if (h[4] & 2) continue;
      romfix::ESavePutSlot(file, l, image, m, s, Get32(h), !(h[4] & 1));
    }
  }
}

u32 ChunkSize(u32 chunk) { return gExtraSaveChunkHeaders[chunk].sizeFunc(); }

// The key records into both mirrors' images and the chunks' copies.
void PutChunks(const u8 *rows, romfix::Bytes *file) {
  if (file->size() < 2 * romfix::kESaveMirror) file->resize(2 * romfix::kESaveMirror, 0xFF);
  const romfix::ESaveLayout l = Layout();
  for (u32 m = 0; m < 2; m++) {
    romfix::Bytes image(file->begin() + m * romfix::kESaveMirror,
                        file->begin() + m * romfix::kESaveMirror + romfix::kESaveImage);
    romfix::ESaveSetExtraChunksExist(&image, l, true);
    for (u32 c = 1; c < EXTRA_CHUNKS; c++) {
      const u8 *r = rows + (c - 1) * CHUNK_ROW;
      romfix::ESavePutKeyRecord(&image, l, c, Get32(r), Get32(r + 4), r[8]);
    }
    std::copy(image.begin(), image.end(), file->begin() + m * romfix::kESaveMirror);
  }
  for (u32 c = 1; c < EXTRA_CHUNKS; c++) {
    const u8 *r = rows + (c - 1) * CHUNK_ROW;
    for (u32 copy = 0; copy < 2; copy++) {
      const u8 *h = r + 9 + copy * 5;
      if (h[4] & 2) continue;
      romfix::ESavePutKeyedChunk(file, ekit::kExtraChunkSectors[c], copy, (u16)c, ChunkSize(c), Get32(h), !(h[4] & 1));
    }
  }
}

// Each keyed chunk's record after the load's check: none, or the copy it
// names (the second for any mirror byte but 0) passes and carries its key.
void CheckRecords(romfix::Bytes file) {
  // Past its end save.bin reads as erased.
  if (file.size() < 2 * romfix::kESaveMirror) file.resize(2 * romfix::kESaveMirror, 0xFF);
  const SaveMisc *misc = Save_Misc_Get(sSave);
  if (!SaveMisc_CheckExtraChunksExist(misc)) return;
  for (u32 c = 1; c < EXTRA_CHUNKS; c++) {
    u32 k, p;
    u8 m;
    sub_0202AC38(misc, c, &k, &p, &m);
    if (k == KEY_NONE && p == KEY_NONE) continue;
    m = m != 0;  // any byte but 0 names the second copy
    const u32 at = (ekit::kExtraChunkSectors[c] + m * 64) * romfix::kFSaveSector;
    if (!romfix::FSaveExtraValid(file, ekit::kExtraChunkSectors[c], m, (u16)c, ChunkSize(c)) || Get32(&file[at]) != k)
      Stop("a key record kept without the copy it names");
  }
  if ((Save_GetStatusFlags(sSave) & SAVE_STATUS_HALL_LOST)) {
    u32 k, p;
    u8 m;
    sub_0202AC38(misc, 1, &k, &p, &m);
    if (k != KEY_NONE || p != KEY_NONE) Stop("a lost chunk kept its key");
  }
}

romfix::Bytes ReadBack() {
  FILE *f = std::fopen("save.bin", "rb");
  romfix::Bytes b;
  if (!f) return b;
  for (int c; (c = std::fgetc(f)) != EOF;) b.push_back((u8)c);
  std::fclose(f);
  return b;
}

} // namespace

// The loaded party and boxes read within their records whatever they hold.
void CheckCreatures() {
  Party *party = SaveArray_Party_Get(sSave);
  const u32 count = Party_GetCount(party);
  if (count > Party_GetMaxCount(party) || Party_GetMaxCount(party) > PARTY_MAX) Stop("a party past its six");
  for (u32 slot = 0; slot < count; slot++) GetVrenData(Party_GetVrenByIndex(party, slot), BOX_VREN_SPECIES, nullptr);
  if (Party_GetVrenByIndex(party, count)) Stop("a party slot past its count");
  auto *storage = static_cast<PCStorage *>(SaveArray_PCStorage_Get(sSave));
  if (PCStorage_GetActiveBox(storage) >= PC_BOXES) Stop("an active box past the 18");
  for (u32 b = 0; b < PC_BOXES; b++)
    if (PCStorage_CountVrensAndEggsInBox(storage, (s32)b) > PC_BOX_SLOTS) Stop("a box past its slots");
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  Once();
  romfix::Bytes file(data, data + size);
  if (size > HEADER && data[0] == SEALED) {
    file.assign(data + 1 + HEADER, data + size);
    Seal(data + 1, &file);
  } else if (size > HEADER + CHUNKS_HEADER && data[0] == SEALED_CHUNKS) {
    file.assign(data + 1 + HEADER + CHUNKS_HEADER, data + size);
    PutChunks(data + 1 + HEADER, &file);
    Seal(data + 1, &file);
  }
  if (!romfix::WriteFile("save.bin", file)) return 0;
  const u32 free3 = HeapExp_FndGetTotalFreeSize(HEAP_TEMP);
  if (!sSave) sSave = SaveData_New();
  else SaveData_PortLoad(sSave);
  if (!sSave) Stop("no save object");
  if (Save_GetStatusFlags(sSave) & ~0x3Fu) Stop("a status bit past the six");
  if (sSave->curMirror > 1) Stop("a mirror past the two");
  const romfix::ESaveLayout l = Layout();
  if (Save_FileExists(sSave)) {
    for (u32 s = 0; s < 2; s++)
      if (!romfix::ESaveCheckSlot(file, l, sSave->curMirror, s).empty()) Stop("a mirror loaded under a failing footer");
  } else if (!Save_IsNewGame(sSave)) {
    Stop("no save and no new game");
  }
  if (HeapExp_FndGetTotalFreeSize(HEAP_TEMP) != free3) Stop("the load left blocks in the scratch heap");
  if (Save_FileExists(sSave)) CheckRecords(file);
  CheckCreatures();
  const u32 target = sSave->curMirror ^ 1u;
  if (SaveGameNormal(sSave) != SAVE_WRITE_SAVED) Stop("a save into a writable save.bin failed");
  if (sSave->curMirror != target) Stop("the save went into the newest mirror");
  const romfix::Bytes after = ReadBack();
  u32 saveNo = 0;
  for (u32 s = 0; s < 2; s++)
    if (!romfix::ESaveCheckSlot(after, l, target, s, &saveNo).empty() || saveNo != sSave->saveNo)
      Stop("the saved mirror does not pass");
  if (HeapExp_FndGetTotalFreeSize(HEAP_TEMP) != free3) Stop("the save left blocks in the scratch heap");
  return 0;
}
