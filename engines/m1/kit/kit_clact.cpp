// Engine M1's kit for the sprites: the values of the cell actors' and the
// status icons' tables, and their files.
#include "kit_clact.h"

#include <cstring>
#include <string>

#include "romfix/kitfix.h"

namespace m1kit {
namespace {

// Makes the sprite files and constant tables of the kit as byte arrays. File builders take a
// member number, or a member list that they grow and fill in place, and wrap fixed numbers or
// seeded noise in romfix's G2d formats. SpriteTables instead appends raw tables, each with an
// element type that must match the bytes packed for it. Both SpriteAdd helpers write the low byte
// first by shifting, so the result doesn't depend on the host's byte order.
void SpriteAdd16(Bytes &b, uint16_t v) {
  b.push_back(uint8_t(v));
  b.push_back(uint8_t(v >> 8));
}
void SpriteAdd32(Bytes &b, uint32_t v) {
  for (int i = 0; i < 4; i++) b.push_back(uint8_t(v >> (8 * i)));
}

romfix::G2dCell SpriteCell(uint16_t character, uint16_t palette) {
  romfix::G2dCell c;
  c.attr = 4;  // radius 16
  // The first value holds y in 8 bits and the second x in 9, so 0xF8 and 0x1F8 both mean -8, which
  // centres the 16 by 16 object on the origin. Palette 1 with character 12 gives 0x100C.
  c.objects.push_back({0x00F8, uint16_t(0x4000 | 0x1F8), uint16_t(character | (palette << 12))});
  return c;
}

} // namespace

Bytes KitSpriteMember(uint32_t member) {
  switch (member) {
  case kSpriteCells: return romfix::G2dFile({romfix::G2dCebk({SpriteCell(0, 0), SpriteCell(4, 0), SpriteCell(8, 0), SpriteCell(12, 1)})});
  case kSpriteAnims: {
    romfix::G2dSequence loop{2, 0, {{0, 2}, {1, 2}, {2, 2}}};
    romfix::G2dSequence once{1, 0, {{3, 1}, {0, 1}}};
    romfix::G2dSequence hold{1, 0, {{1, 1}}};
    return romfix::G2dFile({romfix::G2dAbnk({loop, once, hold})});
  }
  case kSprite256Chars: return romfix::G2dFile({romfix::G2dChar(2, 2, 4, romfix::Noise(0x4D31C256, kSprite256Bytes))});
  default: return {};
  }
}

Bytes KitIconMember(uint32_t member) {
  switch (member) {
  case kIconPalette: {
    std::vector<uint16_t> colours;
    for (uint16_t i = 0; i < 16; i++) colours.push_back(uint16_t(0x7C00 | i));
    return romfix::G2dFile({romfix::G2dPltt(3, colours)});
  }
  case kIconCharsOther: return romfix::G2dFile({romfix::G2dChar(8, 2, 3, romfix::Noise(0x4D314902, kIconCharBytes))});
  case kIconCharsPlain: return romfix::G2dFile({romfix::G2dChar(8, 2, 3, romfix::Noise(0x4D314904, kIconCharBytes))});
  default: return {};
  }
}

std::vector<Bytes> KitIconArchive(uint32_t seed) {
  // Position is the member number, so the noise at 0 and 3 keeps the others at 1, 2 and 4; the
  // seed changes only the noise.
  return {romfix::Noise(seed + 2, 64), KitIconMember(kIconPalette), KitIconMember(kIconCharsOther),
          romfix::Noise(seed + 3, 100), KitIconMember(kIconCharsPlain)};
}

// Packs 28 bytes: the u32 starts at offset 12, after 8 bytes of u16 and 4 of u8, so it is aligned
// without padding.
Bytes KitClActSetup() {
  Bytes b;
  for (uint16_t v : {0, 0, 0, 256}) SpriteAdd16(b, v);
  for (uint8_t v : {0, 64, 0, 64}) b.push_back(v);
  SpriteAdd32(b, 4);
  for (uint16_t v : {4, 4, 4, 0, 16, 0}) SpriteAdd16(b, v);
  return b;
}

void McssPictureMembers(std::vector<Bytes> &m) {
  using namespace romfix;
  constexpr int32_t T = 4096;  // one texel in the cell data's 4.12 values
  if (m.size() <= kMcssRarePalette) m.resize(kMcssRarePalette + 1);
  // Two pixels a byte, the left one in the low nibble: 8192 bytes fill 8 by 32 characters of 32
  // bytes. The different first byte tells the corner apart.
  Bytes pixels(128 * 64, 0x21);
  pixels[0] = 0x51;
  m[kMcssChars] = LzLiterals(G2dFile({G2dChar(8, 32, 3, pixels)}));
  m[kMcssCells] = G2dFile({G2dCebk({{0, {{{0, 0, 0}}}}, {0, {{{0, 0, 0}}}}})});
  m[kMcssCellAnims] = LzLiterals(G2dFile({G2dAbnk({{2, 0, {{0, 4}}}, {2, 0, {{1, 4}}}})}));
  m[kMcssMultiCells] = G2dFile({G2dMcbk({{2, {{0, 8, -4, 0x000}, {1, 0, 0, 0x100}}}})});
  m[kMcssMultiCellAnims] = G2dFile({G2dAbnk({G2dSequence{2, 0, {{0, 30, -4, 0}}, 2}})});
  m[kMcssCellData] = McssQuads({{-16 * 256, 16 * 256, 32 * T, 16 * T, 0, 0, 0, 0, 0, 0, 0, 0},
                                {T, -T / 2, 16 * T, 16 * T, 32 * T, 0, 0, 0, 16 * T, 8 * T, 48 * T, 0}},
                               {40, 56, 3, 4}, {1}, 0x5A);
  if (m.size() <= kFemaleCharsMember) m.resize(kFemaleCharsMember + 1);
  // Copies the finished member, so it must come after kMcssChars is filled.
  m[kFemaleCharsMember] = m[kMcssChars];
  for (uint32_t rare = 0; rare < 2; rare++) {
    std::vector<uint16_t> colours;
    for (uint16_t i = 0; i < 16; i++) colours.push_back(uint16_t((rare ? 0x200 : 0x100) + i));
    m[kMcssPalette + rare] = G2dFile({G2dPltt(3, colours)});
  }
}

std::vector<Bytes> KitIconMembers() {
  std::vector<Bytes> m(1310);
  // The index goes into the seed, so each file has its own; the other members stay empty, and 1310
  // entries just reach index 1309.
  for (uint32_t i : {9u, 65u, 66u, 1307u, 1309u}) m[i] = romfix::Noise(0x4D310700 + i, 512);
  return m;
}

void McssShadowMember(std::vector<Bytes> &m) {
  if (m.size() <= kMcssShadowMember) m.resize(kMcssShadowMember + 1);
  m[kMcssShadowMember] = romfix::G2dFile({romfix::G2dPltt(3, std::vector<uint16_t>(16, kMcssShadowColour))});
}

void SpriteTables(std::vector<Table> *tables) {
  Bytes rows;
  for (uint32_t kind : {0u, 1u}) {
    for (uint16_t v : {0, 0, 256, 192}) SpriteAdd16(rows, v);
    SpriteAdd32(rows, kind);
    SpriteAdd32(rows, 0);
  }
  tables->push_back({"cl_act_sSurfaceSetups", "s16*4,u32*2", rows});
  Bytes types;
  SpriteAdd32(types, 1);  // the middleware's main 2D surface
  SpriteAdd32(types, 2);  // and its sub 2D surface
  tables->push_back({"cl_act_sSurfaceTypes", "u32", types});
  // An arrow of colour 1 edged in 2, the rest 15 (clear for the cursor).
  static const char *kArrow[8] = {"12FFFFFF", "112FFFFF", "1112FFFF", "11112FFF",
                                  "1112FFFF", "112FFFFF", "12FFFFFF", "FFFFFFFF"};
  Bytes pixels;
  for (const char *row : kArrow)
    for (int x = 0; x < 8; x += 2) {
      auto nib = [](char c) { return uint8_t(c <= '9' ? c - '0' : c - 'A' + 10); };
      // The left pixel goes into the low nibble: "12" becomes 0x21.
      pixels.push_back(uint8_t(nib(row[x]) | (nib(row[x + 1]) << 4)));
    }
  tables->push_back({"bmp_oam_pixelData", "u8", pixels});
  Bytes empty;
  // Bit 9 of attribute 0 hides an object that doesn't rotate or scale, so these four entries draw
  // nothing.
  for (int i = 0; i < 4; i++)
    for (uint16_t v : {0x0200, 0, 0, 0}) SpriteAdd16(empty, v);
  tables->push_back({"bmp_oam_sEmptyOam", "u8", empty});
  // The multi-cell sprites' orthographic view: up +y, looking down -z.
  Bytes up, target;
  for (int32_t v : {0, 4096, 0}) SpriteAdd32(up, (uint32_t)v);
  // -4096 is -1.0 with 12 fraction bits, stored as 00 F0 FF FF.
  for (int32_t v : {0, 0, -4096}) SpriteAdd32(target, (uint32_t)v);
  tables->push_back({"mcss_sMcssOrthoUp", "fx32*3", up});
  tables->push_back({"mcss_sMcssOrthoTarget", "fx32*3", target});
  Bytes icons, trainers;
  // Entry 7 has 7 % 3 = 1 in the low nibble and 7 % 5 = 2 in the high one: 0x21.
  for (uint32_t e = 0; e < 712; e++) icons.push_back(uint8_t((e % 3) | (e % 5) << 4));
  for (uint32_t t = 0; t < 106; t++) trainers.push_back(uint8_t((t * 7) % 50 + 1));
  tables->push_back({"voskgra_vosk_icon_data", "u8", icons});
  tables->push_back({"voskgra_sTrainerSpriteIndex", "u8", trainers});
  const uint32_t spotBytes[4] = {106, 106, 104, 150};
  for (uint32_t i = 0; i < 4; i++) {
    Bytes spot = {uint8_t(8 + i), 8, uint8_t(9 + i), 8, 100, 100, 255};
    spot.resize(spotBytes[i], 0);
    tables->push_back({"mcss_tool_sTorofeSpot" + std::to_string(i), "u8", spot});
  }
  for (const char *unit : {"cl_act", "cl_act_res", "cl_act_anim", "bmp_oam", "mcss", "voskgra"}) {
    Bytes name(32, 0);
    const std::string n = KitUnitFileName(unit);
    // Names must stay under 32 bytes: the copy takes its length from the string, and a zero has to
    // remain at the end.
    std::memcpy(name.data(), n.data(), n.size());
    tables->push_back({std::string(unit) + "_sFileName", "u8", name});
  }
}

} // namespace m1kit
