// The battle entry's cut-in graphics (archive 112) and the ROM tables of
// its window painters and villain paths.
#include "fkit.h"

namespace fkit {

std::vector<Bytes> KitEncounterEffectMembers() {
  std::vector<Bytes> m(kEncEffectMembers, Bytes(4, 0));
  romfix::G2dCell cell;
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
    m[tiles] = romfix::G2dFile({romfix::G2dChar(2, 2, 3, Bytes(128, (uint8_t)(0x11 * (tiles % 15 + 1))))});
    m[tiles + 1] = romfix::G2dFile({romfix::G2dAbnk(anims)});
    m[tiles + 2] = romfix::G2dFile({romfix::G2dCebk({cell}, true)});
  }
  // The stamps: palette 51, tiles 52, cells 53, animations 54.
  m[kKitStampMember] = m[0];
  m[kKitStampMember + 1] = m[2];
  m[kKitStampMember + 2] = m[4];
  m[kKitStampMember + 3] = m[3];
  m[kKitNamePaletteMember] = romfix::Palette16(0x0C00);
  std::vector<uint16_t> banner(16);
  for (uint32_t i = 0; i < 16; i++) banner[i] = KitBannerColour(i);
  m[kKitBannerMember] = romfix::G2dFile({romfix::G2dPltt(3, banner)});
  m[kKitBannerMember + 1] = romfix::G2dFile({romfix::G2dChar(1, 2, 3, Bytes(64, 0x33))});
  m[kKitBannerMember + 2] = romfix::G2dFile({romfix::G2dScrn(256, 256, 0, std::vector<uint16_t>(32 * 32, 1))});
  return m;
}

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
    Add32(leaders, (uint32_t)KitLeaderFinalX(i)), Add32(leaders, kKitLeaderTrainer);
    Add16(leaders, (uint16_t)kKitLeaderClass), Add16(leaders, 0);
    for (uint32_t b : {1u, 8u, 10u, 9u, kKitBannerMember, kKitBannerMember + 1, kKitBannerMember + 2, 0u})
      leaders.push_back((uint8_t)b);
  }
  t->push_back({"encounter_gym_leader_sGymLeaderEncounterParams", "s32*2,u16*2,u8*8", leaders});
  Bytes cameras;
  for (uint32_t n = 0; n < 16; n++) {
    const KitCameraCut c = KitMythicalCameraCut(n);
    Add32(cameras, (uint32_t)c.distance), Add16(cameras, c.angleX), Add16(cameras, c.angleY);
    Add16(cameras, c.fieldOfView), Add16(cameras, c.delay);
  }
  t->push_back({"motion_blur_sLegendaryEncounterCameraParams", "s32,u16*4", cameras});
}

}  // namespace fkit
