// The field map's tables and files: the light sets.
#include "kit_fieldmap.h"

namespace fkit {

std::vector<romfix::FLightTemplate> KitLightTemplates(uint32_t set) {
  romfix::FLightTemplate morning, afternoon;
  morning.endTime = kLightNoon;
  morning.lights[0] = {1, 31, 31, 31, 0, -4096, 0};
  morning.materials = {{{20, 20, 20}, {8, 8, 8}, {4, 4, 4}, {0, 0, (int32_t)set}}};
  afternoon.endTime = kLightMidnight;
  afternoon.lights[0] = {1, 0, 0, 31, 0, -2896, -2896};
  afternoon.lights[1] = {1, 31, 0, 0, 2896, -2896, 0};
  afternoon.materials = {{{10, 10, 16}, {4, 4, 8}, {2, 2, 2}, {1, 0, (int32_t)set}}};
  return {morning, afternoon};
}

void AddFieldMapTables(std::vector<Table> *) {}

void AddFieldMapFiles(std::vector<romfix::File> *f) {
  std::vector<Bytes> lights;
  for (uint32_t set = 0; set < kLightSets; set++) lights.push_back(romfix::FLightText(KitLightTemplates(set)));
  f->push_back({ArchivePath(kLightArchive), romfix::Varc(lights)});
}

} // namespace fkit
