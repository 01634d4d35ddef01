// Engine F's kit: the treat cooking's tables, its graphics archive (122)
// and its message bank (464): sync points, sprite sets whose signals and
// splashes play once, the pot's images, each phase's sounds and popups,
// the berries' paths, the effects and the windows.
#include "fkit.h"

#include "romfix/romfix.h"

namespace fkit {

namespace {

// Sequences of `frames` one-frame steps, played once (or looped).
Bytes Anims(uint32_t frames, uint32_t mode) {
  // One sequence is built and then copied eight times, so any index from 0 to 7 plays alike. Mode
  // 1 plays once and mode 2 loops.
  romfix::G2dSequence s;
  s.mode = mode;
  s.frames.assign(frames, romfix::G2dAnimFrame{});
  return romfix::G2dFile({romfix::G2dAbnk(std::vector<romfix::G2dSequence>(8, s))});
}

// Fills count rows of 16 colours with one value, which is enough to recognise the palette once it
// is loaded.
Bytes Palette(uint16_t colour, uint32_t count = 1) {
  return romfix::G2dFile({romfix::G2dPltt(3, std::vector<uint16_t>(16 * count, colour))});
}

}  // namespace

void AddCookingTables(std::vector<Table> *t) {
  Bytes sync;
  for (uint32_t v : kCookingSyncIds) Add32(sync, v);
  t->push_back({"cooking_sCookingSyncIds", "s32", sync});
  // One entry for each of the six sprite sets; the values 8 to 11 are the palette members that
  // AddCookingFiles stores.
  t->push_back({"cooking_sSetPalettes", "u8", Bytes{8, 9, 8, 8, 10, 11}});
  Bytes potPalettes;
  // Members 47 to 54, the eight pot palettes at the end of the archive.
  for (uint8_t i = 0; i < 8; i++) potPalettes.push_back((uint8_t)(47 + i));
  t->push_back({"cooking_sPotPalettes", "u8", potPalettes});
  Bytes images;
  for (uint32_t i = 0; i < 8; i++) {
    // The first byte wraps after 5 while the rest keep rising: row 7 is 1, 8, 124, 92.
    images.push_back((uint8_t)(i % 6));
    images.push_back((uint8_t)(i + 1));
    Add16(images, (uint16_t)(96 + 4 * i)), Add16(images, (uint16_t)(64 + 4 * i));
  }
  t->push_back({"cooking_sPotImages", "u8*2,s16*2", images});
  Bytes ticks, spillSounds, burnSounds, pulseStart, pulseEnd;
  for (uint32_t p = 0; p < 3; p++) {
    Add32(ticks, kCookingTickSound + p);
    Add32(spillSounds, kCookingSpillSound + p);
    Add32(burnSounds, kCookingBurnSound + p);
    // Taking 4096 as one, the pulse grows to about 1.1, 1.2 and 1.3 over the three phases (4506,
    // 4916, 5326), while the frame counts below shrink from 8 to 4.
    Add32(pulseStart, 4096), Add32(pulseEnd, 4096 + 410 * (p + 1));
  }
  t->push_back({"cooking_sTickSounds", "s32", ticks});
  t->push_back({"cooking_sSpillSounds", "s32", spillSounds});
  t->push_back({"cooking_sBurnSounds", "s32", burnSounds});
  t->push_back({"cooking_sPulseStart", "s32", pulseStart});
  t->push_back({"cooking_sPulseEnd", "s32", pulseEnd});
  t->push_back({"cooking_sPulseFrames", "u8", Bytes{8, 6, 4}});
  // Rows: images 5, 6, 7, 0, 1, 2 shown or not, then the gauge's image.
  t->push_back({"cooking_sPotRows", "u8", Bytes{1, 0, 0, 1, 0, 0, 3, 0, 1, 0, 0, 1, 0, 4, 0, 0, 1, 0, 0, 1, 8}});
  t->push_back({"cooking_sSpillPopups", "u8", Bytes{0, 1, 2}});
  t->push_back({"cooking_sBurnPopups", "u8", Bytes{5, 6, 7}});
  Bytes paths;
  // Each path is 20 bytes, and the berries differ in three values: berry 3 has 156, 152 and, in
  // the second of the last four bytes, 19.
  for (uint32_t k = 0; k < 4; k++) {
    Add32(paths, 0), Add32(paths, 0);
    Add16(paths, (uint16_t)(96 + 20 * k)), Add16(paths, (uint16_t)(104 + 16 * k));
    Add16(paths, 0), Add16(paths, 90);
    paths.insert(paths.end(), {kCookingDropFrames, (uint8_t)(1 + 6 * k), 0, 0});
  }
  t->push_back({"cooking_sBerryPaths", "s32*2,s16*4,u8*4", paths});
  Bytes effects;
  for (uint32_t e = 0; e < 8; e++) {
    Add32(effects, 4096), Add32(effects, 410), Add32(effects, 0), Add32(effects, 4096);
    // The effects cycle through three kinds by e % 3. The seventh byte holds the kind, the eighth
    // is 1 for kind 1 alone and the tenth is 1 for kind 2 alone.
    effects.insert(effects.end(), {40, 8, 16, 8, 12, 2, (uint8_t)(e % 3), (uint8_t)(e % 3 == 1 ? 1 : 0),
                                   1, (uint8_t)(e % 3 == 2 ? 1 : 0), 0, 0});
  }
  t->push_back({"cooking_sEffects", "s32,u32,s32*2,u8*12", effects});
  Bytes windows;
  // Windows take their tiles one after another from 200. Each moves the start on by its width
  // times height, so a 10 by 2 window at 200 puts the next at 220 and none overlap.
  uint16_t tile = 200;
  for (const auto &w : kCookingWindows) {
    for (uint16_t v : w) Add16(windows, v);
    Add16(windows, tile);
    tile = (uint16_t)(tile + w[2] * w[3]);
  }
  t->push_back({"cooking_sWindows", "u16*6", windows});
  Bytes modes;
  for (uint32_t v : {1u, 0u, 0u, 1u}) Add32(modes, v);
  t->push_back({"cooking_sGraphicsModes", "u32*4", modes});
  Bytes layers;
  for (const auto &l : {LayerTemplate(31, 1, 1), LayerTemplate(30, 2, 0), LayerTemplate(23, 0, 0),
                        LayerTemplate(22, 1, 1)})
    layers.insert(layers.end(), l.begin(), l.end());
  t->push_back({"cooking_sLayers", "s32*2,u32*2,u8*8,u32", layers});
  Bytes transfer;
  for (uint32_t v : {32u, 0x8000u, 0x4000u, 0u}) Add32(transfer, v);
  t->push_back({"cooking_sCharTransfer", "s32,u32*3", transfer});
}

void AddCookingFiles(std::vector<romfix::File> *f) {
  // Members 35, 36, 37, 39, 41, 43 and 45 stay empty, holding their places so that later numbers
  // do not shift.
  std::vector<Bytes> m(55);
  std::vector<uint16_t> screen(32 * 32, 1);
  m[0] = romfix::G2dFile({romfix::G2dChar(1, 2, 3, Bytes(64, 0x11))});
  m[1] = Palette(0x2222, 2);
  for (uint32_t i : {2u, 3u, 4u, 7u}) m[i] = romfix::G2dFile({romfix::G2dScrn(256, 256, 0, screen)});
  m[5] = romfix::G2dFile({romfix::G2dChar(1, 2, 3, Bytes(64, 0x33))});
  m[6] = Palette(0x4444);
  for (uint32_t i = 8; i <= 11; i++) m[i] = Palette((uint16_t)(0x100 * i));
  // Set i: animations 3i + 12, cells 3i + 13, tiles 3i + 14; the markers'
  // and sparks' set 1 loops, the others play once.
  for (uint32_t i = 0; i < 6; i++) {
    m[3 * i + 12] = Anims(kCookingAnimFrames, i == 1 ? 2 : 1);
    m[3 * i + 13] = SpriteCells();
    m[3 * i + 14] = SpriteChars((uint8_t)(0x11 * (i + 1)));
  }
  // A seventh set outside the 3i + 12 pattern's loop, always looping; its tile fill 0x77 follows
  // on from the 0x11 to 0x66 above.
  m[30] = Anims(kCookingAnimFrames, 2);
  m[31] = SpriteCells();
  m[32] = SpriteChars(0x77);
  m[33] = Palette(0x5555, 2);
  // Each image is 8 by 8 tiles of 32 bytes, filled with its own member number.
  for (uint32_t i : {34u, 38u, 40u, 42u, 44u, 46u})
    m[i] = romfix::G2dFile({romfix::G2dChar(8, 8, 3, Bytes(64 * 32, (uint8_t)(i & 0xFF)))});
  for (uint32_t i = 47; i < 55; i++) m[i] = Palette((uint16_t)(0x0101 * i));
  f->push_back({ArchivePath(122), romfix::Varc(m)});
}

}  // namespace fkit
