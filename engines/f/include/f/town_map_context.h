// The town map's argument record as the field fills it: the player's
// place, the last places visited, the fly destinations and hidden places
// reached, and the description checks of the ROM's description file.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct FieldSystem;
struct TownMapContext;
struct VarsFlags;

enum : u32 { TOWN_MAP_DESCRIPTION_ENTRY = 4 };

void PerformTownMapDescriptionsChecks(FieldSystem *fieldSystem, TownMapContext *context, const char *path);
// The same over the event flags alone: entries up to the record's 200
// bytes and within the file; none when the file can't be read.
void TownMapContext_CheckDescriptions(VarsFlags *vars, TownMapContext *context, const char *path);

}  // namespace QZ_NS
