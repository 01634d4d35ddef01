// Fuzz entry of the area lights: the input is a light set's text, member 0
// of archive 176. It is parsed into templates, the one of the time is
// written to the model attributes and the step runs over a day. Whatever
// the text holds, no read leaves the member and the heap gets every block
// back.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "f/area_light.h"
#include "f/model_attributes.h"
#include "romfix/romfix.h"

#include "fieldmap_fuzz.h"

using namespace QZ_NS;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  ffuzz::FieldMapOnce("lights_fuzz");
  const romfix::Bytes member(data, data + size);
  if (!romfix::WriteFile("v176", romfix::Varc({member}))) return 0;
  const u32 free = HeapExp_FndGetTotalFreeSize(HEAP_FIELD_MAP);
  ModelAttributes *attributes = ModelAttributes_New();
  AreaLightManager *manager = AreaLightManager_New(attributes, 0);
  if (!manager || manager->templateCount == 0) {
    std::fprintf(stderr, "lights_fuzz: no template\n");
    std::abort();
  }
  for (u32 i = 0; i < 8; i++) AreaLightManager_UpdateActiveTemplate(manager);
  AreaLightManager_Free(&manager);
  ModelAttributes_Free(&attributes);
  if (HeapExp_FndGetTotalFreeSize(HEAP_FIELD_MAP) != free) {
    std::fprintf(stderr, "lights_fuzz: blocks left in heap 4\n");
    std::abort();
  }
  return 0;
}
