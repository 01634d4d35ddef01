// Engine M1's kit: the field's 3D cut-ins: their scene setups (archive 117),
// models, animation and particles (archive 115), the battle cut-ins'
// pictures (archive 180) and the tables of sound cues, heap needs, texture
// names and battle cut-in records.
#include <cstring>

#include "m1kit.h"
#include "romfix/kitfix.h"
#include "romfix/romfix.h"
#include "romfix/splfix.h"

namespace m1kit {

namespace {

// Keeps only the low 16 bits and writes them low byte first, which lets CutinAdd32 pass its whole
// value for the lower half: 0x00010002 becomes 02 00 01 00.
void CutinAdd16(Bytes &b, uint32_t v) { b.push_back(uint8_t(v)), b.push_back(uint8_t(v >> 8)); }
void CutinAdd32(Bytes &b, uint32_t v) { CutinAdd16(b, v), CutinAdd16(b, v >> 16); }

constexpr uint16_t kCutinNoId = 0xFFFF;

// The defaults describe the plainest scene: no particle, one model playing one animation, and an
// empty second actor. CutinTables does not read this; CutinFiles changes only the fields a type
// needs.
struct CutinSetup {
  uint16_t particle = kCutinNoId;
  uint16_t emitterDelay[2] = {0, 0};
  uint16_t model[2] = {kCutinModel, kCutinNoId};
  uint16_t actorDelay[2] = {0, 0};
  uint16_t anims[2][4] = {{kCutinAnim, kCutinNoId, kCutinNoId, kCutinNoId}, {kCutinNoId, kCutinNoId, kCutinNoId, kCutinNoId}};
  uint32_t dim = 0;
};

Bytes CutinSetupBytes(const CutinSetup &s) {
  Bytes b;
  // The zero half-word fills the particle id out to four bytes, so dim lands at offset 32 of a
  // 36-byte record. Without it, each later field would move two bytes down.
  CutinAdd16(b, s.particle), CutinAdd16(b, 0);
  for (uint16_t d : s.emitterDelay) CutinAdd16(b, d);
  for (uint16_t m : s.model) CutinAdd16(b, m);
  for (uint16_t d : s.actorDelay) CutinAdd16(b, d);
  for (const auto &list : s.anims)
    for (uint16_t a : list) CutinAdd16(b, a);
  CutinAdd32(b, s.dim);
  return b;
}

Bytes CutinOneEmitter() {
  romfix::SplEmitterDef puff;
  puff.emitterLife = kCutinEmitterLife;
  puff.flags = 1u << 14;  // gone once its life and its particles are over
  puff.particleLife = 2;
  puff.emissionCount = 4096;
  romfix::SplTextureDef four;
  four.param = 2;
  four.image = Bytes(16, 0x1B);
  four.palette = {0x00, 0x00, 0x1F, 0x00, 0xE0, 0x03, 0x00, 0x7C};
  return romfix::SplResource({puff}, {four});
}

// The name may be at most 16 bytes, since the copy is bounded by the string and not by the buffer;
// up to 15 leaves a closing zero.
Bytes CutinName16(const char *s) {
  Bytes b(16, 0);
  std::memcpy(b.data(), s, std::strlen(s));
  return b;
}

}  // namespace

void CutinTables(std::vector<Table> &t) {
  Bytes cues;
  for (uint32_t type = 0; type < kCutinTypes; type++) {
    std::vector<std::pair<uint32_t, uint32_t>> list;
    if (type == kCutinCuedType) list = {{kCutinSe, 1}, {kCutinSe + 1, 3}};
    if (type == kCutinUncuedType) list = {{kCutinSe + 2, 0}, {kCutinSe + 3, 1}};
    // The end mark goes in before the padding. Every type then fills exactly eight pairs, 64
    // bytes, so type n starts at 64 * n; more than seven cues would push the mark out.
    list.push_back({0xFFFFFFFFu, 0});
    list.resize(8, {0xFFFFFFFFu, 0});
    for (auto [se, frame] : list) CutinAdd32(cues, se), CutinAdd32(cues, frame);
  }
  t.push_back({"field_3d_cutin_sSoundCues", "s32*2", cues});
  Bytes names;
  for (uint32_t i = 0; i < 4; i++) {
    const Bytes tex = CutinName16("tex"), pal = CutinName16("pal");
    names.insert(names.end(), tex.begin(), tex.end());
    names.insert(names.end(), pal.begin(), pal.end());
  }
  t.push_back({"field_3d_cutin_sTextureNames", "u8", names});
  Bytes heap;
  for (uint32_t type = 0; type < kCutinTypes; type++) CutinAdd32(heap, kCutinHeapNeed);
  t.push_back({"field_effect_cutin_FIELD_EFFECT_HEAP_SIZE", "u32", heap});
  Bytes records;
  for (uint32_t i = 0; i < 16; i++) {
    const uint32_t r[5] = {i == 0 ? 13u : 14u, 2, 3, 1, i == 0 ? 1u : 0u};
    for (uint32_t v : r) CutinAdd32(records, v);
  }
  t.push_back({"battle_cutin_RECORDS", "u32*5", records});
}

void CutinFiles(std::vector<romfix::File> &f) {
  const Bytes box = KitG3dMember(kG3dModelTex);
  // Position gives the member number: 0 the box, 1 the animation, 2 the particles, 3 the box
  // again. Inserting one shifts those after it.
  f.push_back({romfix::ArchivePath(kCutinResArchive),
               romfix::Varc({box, KitG3dMember(kG3dAnim), CutinOneEmitter(), box})});
  std::vector<Bytes> setups;
  for (uint32_t type = 0; type < kCutinTypes; type++) {
    CutinSetup s;
    if (type == kCutinEmitterType) {
      s.particle = kCutinParticle;
      s.emitterDelay[0] = kCutinEmitterDelay;
      // The second model's animation list stays at kCutinNoId throughout.
      s.model[1] = kCutinSecondModel;
    }
    if (type == kCutinDimType) s.dim = 1;
    if (type == kCutinFourAnimsType)
      for (uint16_t &a : s.anims[0]) a = kCutinAnim;
    // One setup is pushed per type, in order, so the member number equals the type.
    setups.push_back(CutinSetupBytes(s));
  }
  f.push_back({romfix::ArchivePath(kCutinSceneArchive), romfix::Varc(setups)});
  // Members not filled below stay empty, which keeps the palettes at 22 and 23 in place.
  std::vector<Bytes> pictures(24);
  for (uint32_t m : {0u, 1u, 2u})
    pictures[m] = romfix::G2dFile({romfix::G2dChar(16, 16, 3, romfix::PatternTiles(256, 3 + m))});
  for (uint32_t m : {3u, 22u, 23u}) {
    std::vector<uint16_t> colours;
    // Palettes start 33 apart and span 16 values, so none share a colour: member 3 runs 99 to 114,
    // member 22 from 726.
    for (uint16_t c = 0; c < 16; c++) colours.push_back(uint16_t(m * 0x21 + c));
    pictures[m] = romfix::G2dFile({romfix::G2dPltt(3, colours)});
  }
  f.push_back({romfix::ArchivePath(kCutinPictureArchive), romfix::Varc(pictures)});
}

Bytes KitCutinMessages() {
  const std::vector<uint16_t> name = {0xF000, 0x0100, 1, 0};
  return romfix::MessageFile({{name, {'V', 'S'}}}, romfix::M1MessageKey());
}

void CutinPictureMembers(std::vector<Bytes> &archive4) {
  // Grows a short archive with empty members but never shrinks a longer one; whatever already sat
  // in the sprite's slot is replaced.
  if (archive4.size() <= kCutinSpritePicture) archive4.resize(kCutinSpritePicture + 1);
  archive4[kCutinSpritePicture] =
      romfix::LzLiterals(romfix::G2dFile({romfix::G2dChar(12, 12, 3, romfix::PatternTiles(144, kCutinSpriteSeed))}));
}

}  // namespace m1kit
