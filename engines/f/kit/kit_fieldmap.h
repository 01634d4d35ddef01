// The field map's kit (kit_fieldmap.cpp): the light sets, and the tables
// and files the field map's modules read.
#pragma once
#include <vector>

#include "fkit.h"
#include "romfix/ffieldmapfix.h"

namespace fkit {

// Light sets (archive 176, members 0-3): each has two templates, morning
// until noon (21,600) with light 0 white from above, then afternoon until
// midnight with light 0 blue and light 1 red.
constexpr uint32_t kLightArchive = 176, kLightSets = 4, kLightNoon = 21600, kLightMidnight = 43200;
std::vector<romfix::FLightTemplate> KitLightTemplates(uint32_t set);

void AddFieldMapTables(std::vector<Table> *tables);
void AddFieldMapFiles(std::vector<romfix::File> *files);

} // namespace fkit
