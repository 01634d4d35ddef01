// The battle entry's cut-in graphics (archive 112) and the ROM tables of
// its window painters and villain paths.
#include "fkit.h"

#include "romfix/splfix.h"

namespace fkit {

// Slots start as four zero bytes, so a member number that nothing below fills still exists in the
// archive as a small stub. Later groups are copies of earlier ones: the stamps come from members 0
// and 2 to 4, the elite sets from 1 and 8 to 10, the accents from 2 to 4. The palettes and the
// three sets must therefore be built before the copying starts.
std::vector<Bytes> KitEncounterEffectMembers() {
  std::vector<Bytes> m(kEncEffectMembers, Bytes(4, 0));
  romfix::G2dCell cell;
  // An object's attributes keep y in 8 bits and x in 9, so -8 is masked to 0xF8 for the one and
  // 0x1F8 for the other; an unmasked negative would spill into the shape and size bits above.
  cell.objects = {{(uint16_t)(-8 & 0xFF), (uint16_t)(-8 & 0x1FF), 0}};
  cell.rect = {8, 8, -8, -8};
  // Three sequences: the effects switch between animations 0, 1 and 2.
  std::vector<romfix::G2dSequence> anims(3);
  for (romfix::G2dSequence &s : anims) s.mode = 2, s.frames = {{0, 1}};
  for (uint32_t palette : {0u, 1u}) {
    std::vector<uint16_t> colours(16);
    for (uint32_t i = 0; i < 16; i++) colours[i] = KitCutInColour(palette, i);
    m[palette] = romfix::G2dFile({romfix::G2dPltt(3, colours)});
  }
  // The sets: tiles, animations, cells.
  for (uint32_t tiles : {2u, 5u, 8u}) {
    // A byte holds two 4-bit pixels, so a repeated nibble paints a set in one flat colour: set 2
    // is filled with 0x33, set 5 with 0x66 and set 8 with 0x99. The remainder plus one keeps the
    // factor within 1 to 15, which fits a byte.
    m[tiles] = romfix::G2dFile({romfix::G2dChar(2, 2, 3, Bytes(128, (uint8_t)(0x11 * (tiles % 15 + 1))))});
    m[tiles + 1] = romfix::G2dFile({romfix::G2dAbnk(anims)});
    m[tiles + 2] = romfix::G2dFile({romfix::G2dCebk({cell}, true)});
  }
  // The stamps: palette 51, tiles 52, cells 53, animations 54.
  m[kKitStampMember] = m[0];
  // The stamps want cells before animations while the sets above store animations first, so
  // members 4 and 3 are taken in swapped order.
  m[kKitStampMember + 1] = m[2];
  m[kKitStampMember + 2] = m[4];
  m[kKitStampMember + 3] = m[3];
  m[kKitNamePaletteMember] = romfix::Palette16(0x0C00);
  std::vector<uint16_t> banner(16);
  for (uint32_t i = 0; i < 16; i++) banner[i] = KitBannerColour(i);
  m[kKitBannerMember] = romfix::G2dFile({romfix::G2dPltt(3, banner)});
  m[kKitBannerMember + 1] = romfix::G2dFile({romfix::G2dChar(1, 2, 3, Bytes(64, 0x33))});
  m[kKitBannerMember + 2] = romfix::G2dFile({romfix::G2dScrn(256, 256, 0, std::vector<uint16_t>(32 * 32, 1))});
  // The elite four's entry: the player's sets (gender 0 at 147-150, 1 at
  // 151-154), the accents (12 palettes at 43; tiles, cells, animations at
  // 40-42), the opponents' set at 60-63 and two particle files, of three
  // and four emitters that end after 8 frames.
  for (uint32_t base : {147u, 151u, kKitEliteOpponentMember}) {
    m[base] = m[1];
    m[base + 1] = m[8];
    m[base + 2] = m[10];
    m[base + 3] = m[9];
  }
  m[40] = m[2], m[41] = m[4], m[42] = m[3];
  std::vector<uint16_t> accents(12 * 16);
  // Colours run on through the palettes, so each value tells where it came from: palette 2, colour
  // 3 is entry 35 and holds 0x0423.
  for (uint32_t i = 0; i < accents.size(); i++) accents[i] = (uint16_t)(0x0400 + i);
  m[kKitEliteAccentMember] = romfix::G2dFile({romfix::G2dPltt(3, accents)});
  for (uint32_t file : {107u, 108u}) {
    std::vector<romfix::SplEmitterDef> emitters(file == 107 ? 3 : 4);
    for (romfix::SplEmitterDef &e : emitters) e.flags = 1u << 14, e.emitterLife = 8, e.particleLife = 6;  // deleted at the end of its life
    const romfix::SplTextureDef texture{2 | 1u << 4 | 1u << 8, Bytes(64, 0x1B),
                                        Bytes{0x00, 0x00, 0x1F, 0x00, 0xE0, 0x03, 0x00, 0x7C}};
    m[file] = romfix::SplResource(emitters, {texture});
  }
  return m;
}

// The text beside each table spells the fields of one row, and the appends must follow it in order
// and width. A gym leader's row, for instance, is two words, two halfwords and eight bytes, 20
// bytes in total.
void AddEncounterTables(std::vector<Table> *t) {
  t->push_back({"window_fill_sColumnOrder", "u8", Bytes(std::begin(kKitColumnOrder), std::end(kKitColumnOrder))});
  Bytes fan;
  for (const auto &row : kKitFanAngles) Add16(fan, row[0]), Add16(fan, row[1]);
  t->push_back({"window_fill_sFanAngles", "u16*2", fan});
  Bytes paths;
  for (uint32_t n = 0; n < 6; n++)
    for (int32_t v : KitGruntPath(n)) Add32(paths, (uint32_t)v);
  t->push_back({"encounter_villain_sGruntPaths", "s32*8", paths});
  Bytes leaders;
  for (uint32_t i = 0; i < 8; i++) {
    // After the position, trainer and class come member numbers of the archive built above:
    // palette 1, tiles 8, cells 10, animations 9, then the banner's palette, tiles and screen.
    // They are narrowed to a byte, so these members must stay below 256.
    Add32(leaders, (uint32_t)KitLeaderFinalX(i)), Add32(leaders, kKitLeaderTrainer);
    Add16(leaders, (uint16_t)kKitLeaderClass), Add16(leaders, 0);
    for (uint32_t b : {1u, 8u, 10u, 9u, kKitBannerMember, kKitBannerMember + 1, kKitBannerMember + 2, 0u})
      leaders.push_back((uint8_t)b);
  }
  t->push_back({"encounter_gym_leader_sGymLeaderEncounterParams", "s32*2,u16*2,u8*8", leaders});
  Bytes elites;
  for (uint32_t i = 0; i < 5; i++) {
    Add16(elites, (uint16_t)kKitEliteOpponentMember);
    elites.push_back((uint8_t)kKitEliteAccentMember), elites.push_back((uint8_t)KitEliteShakeSteps(i));
    Add16(elites, (uint16_t)kKitLeaderClass), Add16(elites, (uint16_t)kKitLeaderTrainer);
  }
  t->push_back({"encounter_elite_four_sEliteFourChampionEncounterParams", "u16,u8*2,u16*2", elites});
  Bytes modes;
  for (uint32_t v : {1u, 5u, 0u, 1u}) Add32(modes, v);
  t->push_back({"encounter_elite_four_sCaptureGraphicsModes", "u32*4", modes});
  Bytes layer;
  Add32(layer, 0), Add32(layer, 0), Add32(layer, 0x800), Add32(layer, 0);
  layer.insert(layer.end(), {0, 0, 31, 1, 0, 1, 0, 0});
  Add32(layer, 0);
  t->push_back({"encounter_elite_four_sCaptureLayer2", "s32*2,u32*2,u8*8,u32", layer});
  Bytes scale;
  for (uint32_t i = 0; i < 3; i++) Add32(scale, 4096);
  t->push_back({"encounter_elite_four_sParticleBaseScale", "s32*3", scale});
  Bytes cameras;
  for (uint32_t n = 0; n < 16; n++) {
    const KitCameraCut c = KitMythicalCameraCut(n);
    Add32(cameras, (uint32_t)c.distance), Add16(cameras, c.angleX), Add16(cameras, c.angleY);
    Add16(cameras, c.fieldOfView), Add16(cameras, c.delay);
  }
  t->push_back({"motion_blur_sLegendaryEncounterCameraParams", "s32,u16*4", cameras});
}

}  // namespace fkit
