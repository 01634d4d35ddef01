// Fuzz entry of the area files: the input is an archive whose members are
// an area record (0), a prop list (1), a draw table (2), a preload list (3),
// a prop model (4, every model id's file) and the models' attribute records
// (5 on). The area loads over them whatever they hold: prop ids stay inside
// the models, each loads once, attribute records are read into their 24
// bytes, the draw table is read and looked up inside its file, the preload
// list inside its member, and heap 4 gets every block back.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fs/fs_file.h"
#include "host/asset.h"
#include "romfix/romfix.h"

#include "e/area_data.h"
#include "e/field_3d_render_obj.h"
#include "e/field_map.h"
#include "e/heap.h"
#include "e/model_attributes.h"
#include "e/varc.h"
#include "e_fuzz.h"

using namespace QZ_NS;

namespace {
enum : u32 { HEAP = 0, AREA = 42, LAST_ARCHIVE = 148, MODEL_IDS = 4 };
constexpr u32 kArchives[] = {40, 42, 43, 44, 70, 92, 107, 108, 140, 148};

// Names each archive the area reads "a<id>", the others "x".
void NameArchives() {
  u32 size = 0;
  char *text = (char *)PORT_AssetTestFind("KXFE", "varc_sVarcFileListText", &size);
  std::string paths;
  for (u32 id = 0; id <= LAST_ARCHIVE; id++) {
    bool read = false;
    for (u32 a : kArchives) read |= a == id;
    paths += read ? "a" + std::to_string(id) : "x";
    paths.push_back('\0');
  }
  if (!text || size < paths.size()) efuzz::Stop("area_fuzz", "no path table registered");
  std::memset(text, 0, size);
  std::memcpy(text, paths.data(), paths.size());
}

bool Write(u32 archive, const std::vector<romfix::Bytes> &members) {
  return romfix::WriteFile("a" + std::to_string(archive), romfix::Varc(members));
}

// The members of a VARC image, empty past a broken table.
std::vector<romfix::Bytes> Members(const romfix::Bytes &file) {
  std::vector<romfix::Bytes> out;
  if (!romfix::WriteFile("a42", file)) return out;
  VARC *varc = VARC_New(AREA, HEAP_FIELD_MAP);
  if (!varc) return out;
  const u32 n = VARC_GetFileCount(varc) < 16 ? VARC_GetFileCount(varc) : 16;
  for (u32 i = 0; i < n; i++) {
    const u32 size = VARC_GetMemberSize(varc, i);
    romfix::Bytes b(size > 0x10000 ? 0x10000 : size);
    if (!b.empty()) VARC_ReadFromMember(varc, i, 0, (u32)b.size(), b.data());
    out.push_back(b);
  }
  VARC_Delete(varc);
  return out;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  efuzz::StartOnce("area_fuzz", "qz_e_area_fuzz", AREA, 0x200000);
  static bool named = false;
  if (!named) NameArchives(), named = true;
  FS_PortCloseAll();
  const u32 free = HeapExp_FndGetTotalFreeSize(HEAP);
  if (!Heap_Create(HEAP, HEAP_FIELD_MAP, 0x100000)) efuzz::Stop("area_fuzz", "no field map heap");
  const u32 fieldFree = HeapExp_FndGetTotalFreeSize(HEAP_FIELD_MAP);
  // The input read as the archive it is, then its members laid out as the
  // area's files.
  std::vector<romfix::Bytes> m = Members(romfix::Bytes(data, data + size));
  m.resize(m.size() < 5 ? 5 : m.size());
  const std::vector<romfix::Bytes> models(MODEL_IDS, m[4]), attributes(m.begin() + 5, m.end());
  FS_PortCloseAll();
  if (!Write(42, {m[0]}) || !Write(43, {m[1]}) || !Write(92, {m[3]}) || !Write(40, models) || !Write(148, models) ||
      !Write(107, attributes) || !Write(108, attributes) || !romfix::WriteFile("draw.bin", m[2]))
    return 0;
  // No textures or animations: a file the game can't open would stop it.
  if (!Write(44, {{}}) || !Write(70, {{}}) || !Write(140, {{}}))
    return 0;
  FS_PortCloseAll();

  Field3dRenderObjManager *renderObjects = Field3dRenderObjManager_New(HEAP_FIELD_MAP, AREA_PROP_MODELS, 128, nullptr);
  MapPropAnimationList *list = ov01_022041C4(HEAP_FIELD_MAP);
  AreaMapTexAnimation *mapTex = ov01_0220460C(list);
  if (AreaDataManager *area = AreaDataManager_Alloc(0)) {
    renderObjects->modelFiles = AreaDataManager_GetMapPropModelFile(area);
    AreaDataManager_Load(area, renderObjects, nullptr, mapTex, nullptr);
    for (u32 id = 0; id < AREA_PROP_MODELS + 2; id++)
      if (!ov01_021FB90C(id, area)) efuzz::Stop("area_fuzz", "a model slot of none");
    (void)AreaDataManager_GetAreaLightArchiveID(area);
    AreaDataManager_Free(&area);
  }
  MapPropMaterialShape *table = ov01_021EA724();
  ov01_021EA73C("draw.bin", table);
  for (u32 id = 0; id < 600; id++) {
    u16 count, first;
    ov01_021EA804(id, table, &count, &first);
    for (u32 p = first; p < (u32)first + count; p++)
      if (!ov01_021EA81C((u16)p, table)) efuzz::Stop("area_fuzz", "a run past the pairs");
  }
  ov01_021EA7E0(table);
  MapObjectsToPreload *preload = FetchMapObjectsToPreload(HEAP_FIELD_MAP, 0);
  if (MapObjectsToPreload_GetCount(preload) > FIELD_MAP_PRELOAD_SLOTS) efuzz::Stop("area_fuzz", "a preload list too long");
  MapObjectsToPreload_Free(preload);
  ov01_02204634(mapTex);
  ov01_02204278(list);
  Field3dRenderObjManager_Delete(renderObjects);
  if (HeapExp_FndGetTotalFreeSize(HEAP_FIELD_MAP) != fieldFree) efuzz::Stop("area_fuzz", "heap 4 kept a block");
  Heap_Destroy(HEAP_FIELD_MAP);
  if (HeapExp_FndGetTotalFreeSize(HEAP) != free) efuzz::Stop("area_fuzz", "a block was kept");
  return 0;
}
