// Fuzz entry of the sprite resources: the input is the graphics archive's
// file; each of its first members is read as a resource list, loaded into
// a collection of its kind (the members it names from the same archive),
// and as a table of sprite headers over those collections, after the
// characters and palettes went to VRAM. Whatever the file holds, nothing is
// read past a member or a list, and the heap gets every block back.
#include <cstdint>

#include "fs/fs_file.h"
#include "gx/gx_vram.h"
#include "romfix/romfix.h"

#include "e/gfx_res_collection.h"
#include "e/heap.h"
#include "e/obj_char_transfer.h"
#include "e/obj_pltt_transfer.h"
#include "e/sprite_transfer.h"
#include "e/varc.h"
#include "e_fuzz.h"

using namespace QZ_NS;

namespace {

enum : u32 { HEAP = 0, ARCHIVE = 14, MEMBERS = 12, KINDS = 6, CAPACITY = 4 };

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  efuzz::StartOnce("sprres_fuzz", "qz_e_sprres_fuzz", ARCHIVE, 0x100000);
  FS_PortCloseAll();
  if (!romfix::WriteFile("input.varc", romfix::Bytes(data, data + size))) return 0;
  GX_SetBankForOBJ(GX_VRAM_B);
  GX_SetBankForSubOBJ(GX_VRAM_D);
  const u32 free = HeapExp_FndGetTotalFreeSize(HEAP);
  const ObjCharTransferInitTemplate chars = {8, 0x1000, 0x1000, HEAP};
  ObjCharTransfer_InitEx(&chars, 0x10, 0x10);
  ObjCharTransfer_ClearBuffers();
  ObjPlttTransfer_Init(8, HEAP);
  ObjPlttTransfer_Reset();
  SpriteResourceCollection *collections[KINDS];
  QJX2DGfxResObjList *lists[KINDS];
  for (u32 t = 0; t < KINDS; t++) {
    collections[t] = Create2DGfxResObjMan(CAPACITY, t, HEAP);
    lists[t] = Create2DGfxResObjList(CAPACITY, HEAP);
  }
  for (u32 member = 0; member < MEMBERS; member++) {
    const u32 bytes = GetVarcMemberSizeByIdPair(ARCHIVE, member);
    void *list = bytes ? AllocAndReadWholeVarcMemberByIdPair(ARCHIVE, member, HEAP) : nullptr;
    if (!list) continue;
    QJX2DGfxResHeader header;
    QJX2DGfxResHeader_InitSized(list, bytes, &header, HEAP);
    // Only the input is there: every entry reads from it (another archive
    // would be a file the host goes looking for).
    for (s32 i = 0; i < header.count; i++) header.entries[i].archiveId = ARCHIVE;
    if (header.type < KINDS) LoadAll2DGfxResObjsFromHeader(collections[header.type], &header, lists[header.type], HEAP);
    QJX2DGfxResHeader_Reset(&header);
    Heap_Free(list);
  }
  SpriteTransfer_CreateAllCharTransferTasks(lists[GFX_RES_CHAR]);
  SpriteTransfer_CreateAllPlttTransferTasks(lists[GFX_RES_PLTT]);
  for (u32 member = 0; member < MEMBERS; member++) {
    const u32 bytes = GetVarcMemberSizeByIdPair(ARCHIVE, member);
    void *table = bytes ? AllocAndReadWholeVarcMemberByIdPair(ARCHIVE, member, HEAP) : nullptr;
    if (!table) continue;
    SpriteResourceHeaderList *headers =
        SpriteResourceHeaderList_CreateSized(table, bytes, HEAP, collections[0], collections[1], collections[2],
                                             collections[3], collections[4], collections[5]);
    if (headers) SpriteResourceHeaderList_Destroy(headers);
    Heap_Free(table);
  }
  SpriteTransfer_DeleteAllCharTransferTasks(lists[GFX_RES_CHAR]);
  SpriteTransfer_DeleteAllPlttTransferTasks(lists[GFX_RES_PLTT]);
  for (u32 t = 0; t < KINDS; t++) {
    Delete2DGfxResObjList(lists[t]);
    Destroy2DGfxResObjMan(collections[t]);
  }
  ObjCharTransfer_Destroy();
  ObjPlttTransfer_Destroy();
  if (HeapExp_FndGetTotalFreeSize(HEAP) != free) efuzz::Stop("sprres_fuzz", "blocks left in the heap");
  return 0;
}
