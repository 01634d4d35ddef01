// Engine F's kit: the capsule editor's tables (its sprite system, layers,
// the touch boxes and where the sprites sit) and its graphics archive (91):
// a picture for every seal kind, the seals', capsules', cursors' and
// buttons' sprite members, and the backgrounds.
#include "fkit.h"

#include "romfix/romfix.h"

namespace fkit {

void AddCapsuleTables(std::vector<Table> *t) {
  Bytes rects, slots, oam, chars, caps;
  for (const auto &r : kCapsuleUIRects) rects.insert(rects.end(), r, r + 4);
  t->push_back({"capsule_CapsuleUIRects", "u8*4", rects});
  for (uint32_t i = 0; i < 8; i++) Add16(slots, (uint16_t)KitCapsuleSlotX(i)), Add16(slots, (uint16_t)KitCapsuleSlotY(i));
  t->push_back({"capsule_sPageSlotPositions", "s16*2", slots});
  for (uint32_t v : {0u, 128u, 0u, 32u, 0u, 128u, 0u, 32u}) Add32(oam, v);
  for (uint32_t v : {48u, 0x10000u, 0x10000u, 0x200010u, 0x200010u}) Add32(chars, v);
  for (uint32_t v : {48u, 16u, 24u, 24u, 0u, 0u}) Add32(caps, v);
  t->push_back({"capsule_sOamTemplate", "s32*8", oam});
  t->push_back({"capsule_sCharTemplate", "s32,u32*4", chars});
  t->push_back({"capsule_sSpriteCapacities", "s32*6", caps});
  // Layers 1-3 of the upper screen and 4-7 of the lower, each on its own
  // screen and character base; main BG0 is the 3D one.
  Bytes layers, modes;
  const uint8_t bases[7][3] = {{0, 1, 0}, {1, 2, 2}, {2, 3, 3}, {0, 2, 0}, {1, 3, 2}, {2, 4, 1}, {3, 5, 3}};
  for (const auto &b : bases) {
    const Bytes l = LayerTemplate(b[0], b[1], b[2]);
    layers.insert(layers.end(), l.begin(), l.end());
  }
  for (uint32_t v : {1u, 0u, 0u, 1u}) Add32(modes, v);
  t->push_back({"capsule_sLayerTemplates", "s32*2,u32*2,u8*8,u32", layers});
  t->push_back({"capsule_sGraphicsModes", "u32*4", modes});
  // The list's sprites at their boxes' centres with their boxes' half sizes;
  // the indicator's corners around the capsule, flipped each way.
  Bytes places, halves, corners;
  for (const auto &r : kCapsuleUIRects) {
    Add16(places, (uint16_t)((r[2] + r[3]) / 2)), Add16(places, (uint16_t)((r[0] + r[1]) / 2));
    Add16(halves, (uint16_t)((r[3] - r[2]) / 2)), Add16(halves, (uint16_t)((r[1] - r[0]) / 2));
  }
  for (uint32_t i = 0; i < 4; i++)
    for (uint32_t v : {130u + 120 * (i % 2), 10u + 120 * (i / 2), i}) Add32(corners, v);
  t->push_back({"capsule_sUIPositions", "s16*2", places});
  t->push_back({"capsule_sUIHalfSizes", "s16*2", halves});
  t->push_back({"capsule_sIndicatorPlaces", "s32*3", corners});
  Bytes kinds;
  for (uint32_t n = 0; n <= 80; n++) {
    const bool letter = n >= kKitFirstLetterSeal;
    Add16(kinds, (uint16_t)n), Add16(kinds, (uint16_t)n);
    kinds.push_back((uint8_t)kKitSealParticleMember), kinds.push_back(letter ? 1 : 0);
    Add16(kinds, KitSealPrice(n));
    kinds.push_back(letter ? 0 : (uint8_t)n), kinds.push_back(0);
  }
  t->push_back({"capsule_menu_sealTypeValues", "u16*2,u8*2,u16,u8*2", kinds});
}

void AddCapsuleFiles(std::vector<romfix::File> *f) {
  std::vector<Bytes> members(kCapsuleArchiveMembers);
  for (uint32_t n = 0; n <= 80; n++) members[n] = SpriteChars((uint8_t)(0x11 * (n % 15 + 1)));
  members[1] = members[88] = SpriteAnims();
  members[93] = members[180] = SpriteCells();
  // The backgrounds: tiles 267-269, screens 282-285, colours 287 and 288;
  // the sub windows' colours 294.
  const std::vector<uint16_t> screen(32 * 32, 1);
  for (uint32_t m : {267u, 268u, 269u}) members[m] = romfix::G2dFile({romfix::G2dChar(1, 2, 3, Bytes(64, (uint8_t)m))});
  for (uint32_t m : {282u, 283u, 284u, 285u}) members[m] = romfix::G2dFile({romfix::G2dScrn(256, 256, 0, screen)});
  // The capsules' and cursors' sets (compressed but for the colours), the
  // indicator's, the arrows' and the buttons'.
  for (uint32_t m : {266u, 275u}) members[m] = romfix::LzLiterals(SpriteChars((uint8_t)m));
  for (uint32_t m : {174u, 179u}) members[m] = romfix::LzLiterals(SpriteCells());
  for (uint32_t m : {82u, 87u}) members[m] = romfix::LzLiterals(SpriteAnims());
  for (uint32_t m : {265u, 270u, 272u, 273u, 274u}) members[m] = SpriteChars((uint8_t)m);
  for (uint32_t m : {173u, 175u, 176u, 177u, 178u}) members[m] = SpriteCells();
  for (uint32_t m : {81u, 83u, 84u, 85u, 86u}) members[m] = SpriteAnims();
  for (uint32_t m : {286u, 287u, 288u, 290u, 291u, 293u, 294u})
    members[m] = romfix::G2dFile({romfix::G2dPltt(3, std::vector<uint16_t>(32, (uint16_t)(0x5500 + m)))});
  f->push_back({ArchivePath(kCapsuleArchive), romfix::Varc(members)});
}

}  // namespace fkit
