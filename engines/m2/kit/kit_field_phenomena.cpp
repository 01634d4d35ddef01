// Engine M2's kit: the phenomena's settings, search areas and items, and
// the markers' kinds and their models in the field effect archive (74).
#include "g3d_resfix.h"
#include "m2_kit.h"

namespace m2kit {

// Grass: models 10-17 with loops 20-27 (its season's, then four on); the
// really tall grass 18 with 28; the dust cloud 19 with two loops 29-30;
// the first water's interior and exterior pairs from 31 with 35; the
// second water 38 with 39; the flying shadow by season from 40 with 1.
void PhenomenonTables(std::vector<Table> &t) {
  Bytes specs;
  struct Row {
    uint8_t anims, flags;
    uint16_t model, anim[3], sound;
  };
  const Row rows[6] = {
      {1, 3 | 4 << 3, 10, {20, 0, 0}, 1350},        {1, 1, 18, {28, 0, 0}, 1350},
      {2, 1, 19, {29, 30, 0}, 1350},                {1, 2 | 1 << 3 | 0x80, 31, {35, 0, 0}, 1350},
      {1, 1, 38, {39, 0, 0}, 1350},                 {1, 1 | 0x40, 40, {1, 0, 0}, 1350},
  };
  for (const Row &r : rows) {
    specs.push_back(r.anims);
    specs.push_back(r.flags);
    Add16(specs, 0);
    Add16(specs, r.model);
    for (uint16_t a : r.anim) Add16(specs, a);
    Add16(specs, r.sound);
  }
  t.push_back({"encount_effect_ENCOUNT_EFFECT_SPECS", "u8*2,u16*6", specs});
  // Tile kinds: three grasses, really tall grass, dust, two waters, the
  // rippling water and the shadow.
  t.push_back({"encount_effect_ENCOUNT_EFFECT_INDICES", "u8", Bytes({0, 0, 0, 1, 2, 3, 3, 4, 5})});

  // The zone settings' steps and chances: a short wait and a sure roll,
  // then longer and rarer.
  t.push_back({"field_phenomena_sPhenomenonStepChances", "u8*2", Bytes({5, 100, 10, 50, 20, 25})});
  // Grass, dust and the shadow go with shaking grass, the waters with
  // rippling water; no kind with nothing.
  t.push_back({"field_phenomena_sPhenomenonKindMasks", "u8", Bytes({1, 1, 1, 1, 1, 2, 2, 1, 0})});
  // Row 0 spans 11 x 11 tiles, the most the candidates hold.
  Bytes offsets;
  for (int8_t v : {-5, 5, -5, 5, -3, 3, -3, 3, -4, 4, -2, 2, -2, 2, -4, 4, -5, 5, -5, 5}) offsets.push_back((uint8_t)v);
  t.push_back({"field_phenomena_sPhenomenonSearchOffsets", "s8*4", offsets});
  Bytes zones, shards, normal;
  for (uint16_t z = 100; z < 115; z++) Add16(zones, z);
  for (uint16_t i : {72, 73, 74, 75}) Add16(shards, i);
  for (uint16_t i = 80; i < 90; i++) Add16(normal, i);
  t.push_back({"field_phenomena_DUST_CLOUD_SHARD_ZONES", "u16", zones});
  t.push_back({"field_phenomena_DUST_CLOUD_ITEMS_SHARDS", "u16", shards});
  t.push_back({"field_phenomena_DUST_CLOUD_ITEMS_NORMAL", "u16", normal});
}

void PhenomenonArchiveMembers(std::vector<Bytes> &m) {
  for (uint32_t f = 10; f <= 19; f++) m[f] = g3dfix::Bmd0({g3dfix::Model("marker", {"root"})});
  for (uint32_t f = 31; f <= 33; f++) m[f] = g3dfix::Bmd0({g3dfix::Model("water", {"root"})});
  m[38] = g3dfix::Bmd0({g3dfix::Model("water", {"root"})});
  for (uint32_t f = 40; f <= 43; f++) m[f] = g3dfix::Bmd0({g3dfix::Model("shadow", {"root"})});
  // Four-frame loops, so a loop's top comes every fourth frame.
  for (uint32_t f : {20u, 21u, 22u, 23u, 24u, 25u, 26u, 27u, 28u, 29u, 30u, 35u, 36u, 37u, 39u, 1u, 2u, 3u, 4u})
    m[f] = g3dfix::AnimFile(G3D_SIG_BMA0, {{"loop", 'M', 0, 4}});
}

} // namespace m2kit
