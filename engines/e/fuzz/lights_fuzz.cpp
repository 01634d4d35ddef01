// Fuzz entry of the area light files: the input is a light file's text.
// Whatever it holds, it parses into at least one template whose colours
// are 15-bit, whose light mask names the four lights only and whose
// directions lie within one unit; the template applies to a model
// attribute record, and heap 4 gets every block back.
#include <cstdint>

#include "fs/fs_file.h"
#include "romfix/romfix.h"

#include "e/area_lights.h"
#include "e/field_map.h"
#include "e/heap.h"
#include "e/model_attributes.h"
#include "e_fuzz.h"

using namespace QZ_NS;

namespace {
enum : u32 { HEAP = 0, ARCHIVE = 16 };
void Stop(const char *what) { efuzz::Stop("lights_fuzz", what); }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  efuzz::StartOnce("lights_fuzz", "qz_e_lights_fuzz", ARCHIVE, 0x100000);
  FS_PortCloseAll();
  if (!romfix::WriteFile("light.txt", romfix::Bytes(data, data + size))) return 0;
  if (!Heap_Create(HEAP, HEAP_FIELD_MAP, 0x80000)) Stop("no field map heap");
  const u32 fieldFree = HeapExp_FndGetTotalFreeSize(HEAP_FIELD_MAP);
  ModelAttributes *attributes = ModelAttributes_Init();
  AreaLightTemplate *templates = nullptr;
  const u32 count = ov01_021EA3E0("light.txt", &templates);
  if (!count || !templates) Stop("no template");
  for (u32 i = 0; i < count; i++) {
    const AreaLightTemplate &t = templates[i];
    if (t.lightMask > 15) Stop("a light past the four");
    for (u16 c : {t.lightColors[0], t.lightColors[1], t.lightColors[2], t.lightColors[3], t.diffuse, t.ambient,
                  t.specular, t.emission})
      if (c > 0x7FFF) Stop("a colour past 15 bits");
    for (const auto &d : t.lightDirections)
      for (s16 v : d)
        if (v < -4096 || v > 4096) Stop("a direction past one unit");
  }
  ov01_021EA300(&templates[AreaLights_TemplateFor(templates, count, 21599)], attributes);
  Heap_Free(templates);
  ModelAttributes_Free(&attributes);
  if (HeapExp_FndGetTotalFreeSize(HEAP_FIELD_MAP) != fieldFree) Stop("heap 4 kept a block");
  Heap_Destroy(HEAP_FIELD_MAP);
  return 0;
}
