// Engine F's kit: the capsule editor's tables (its sprite system, the
// touch boxes and where the list's seals sit) and its graphics archive (91):
// a picture for every seal kind, the seals' palette, cells and animations.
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
}

void AddCapsuleFiles(std::vector<romfix::File> *f) {
  std::vector<Bytes> members(kCapsuleArchiveMembers);
  for (uint32_t n = 0; n <= 80; n++) members[n] = SpriteChars((uint8_t)(0x11 * (n % 15 + 1)));
  members[1] = members[88] = SpriteAnims();
  members[93] = members[180] = SpriteCells();
  members[293] = romfix::G2dFile({romfix::G2dPltt(3, std::vector<uint16_t>(16, 0x5555))});
  f->push_back({ArchivePath(kCapsuleArchive), romfix::Varc(members)});
}

}  // namespace fkit
