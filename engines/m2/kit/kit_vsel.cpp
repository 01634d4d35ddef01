// Engine M2's kit: the starter selection's frame, scene and text tables,
// its archive 202 (the box and ball models and their animations, the
// camera curve, the cursor, the creatures' jumping sprites and colours,
// the upper background and its colour sets) and its message file.
#include <cstring>

#include "g3d_resfix.h"
#include "m2_kit.h"

namespace m2kit {

namespace {

constexpr uint32_t kStarterArchive = 202;
constexpr uint32_t kModels = 0, kBoxAnims = 1, kBallAnims = 2;
constexpr uint32_t kCurve = 38, kCurveFrames = 160;
constexpr uint32_t kJumpChars = 40, kNormalPalettes = 43, kJumpCells = 46, kJumpAnims = 49, kDimmedPalettes = 52;
constexpr uint32_t kBGSets = 55;

void FrameTables(std::vector<Table> &t) {
  t.push_back({"app_graphic_sVselVRAMConfig", "s32*12",
               Words({0x10, 0, 0x80, 0, 0x20, 0, 0x100, 0, 0x07, 0x40, 0x10, 0x10})});
  // Main BG0 shows the 3D picture.
  t.push_back({"app_graphic_sVselLCDConfig", "s32*4", Words({1, 0, 0, 1})});
  // Main BG1 (the band), BG2 (message and menus); sub BG0 and BG1 (the
  // background), BG2 (the band), BG3 (the type text). All but main BG2
  // and sub BG0 start hidden.
  Bytes layers;
  struct Row {
    uint32_t layer;
    uint8_t screen, chars, priority;
    uint32_t visible;
  };
  for (const Row &r : {Row{1, 31, 0, 1, 0}, Row{2, 30, 1, 0, 1}, Row{4, 31, 0, 3, 1}, Row{5, 30, 0, 2, 0},
                       Row{6, 29, 1, 1, 0}, Row{7, 28, 2, 0, 0}}) {
    Add32(layers, r.layer);
    const Bytes h = LayerSetup(r.screen, r.chars, r.priority);
    layers.insert(layers.end(), h.begin(), h.end());
    Add32(layers, 0);
    Add32(layers, r.visible);
  }
  t.push_back({"app_graphic_sVselBGSetups", "u32,s32*2,u32*2,u8*4,u32,u8*4,s32,u32*2", layers});
  t.push_back({"app_graphic_sVselClActSetup", "s16*4,u8*4,u32,u16*6", ClActSetup(0)});
  t.push_back({"app_graphic_sVselCameraPosition", "s32*3", Words({0, 0x8000, 0x40000})});
  t.push_back({"app_graphic_sVselCameraUpVector", "s32*3", Words({0, 0x1000, 0})});
  t.push_back({"app_graphic_sVselCameraTarget", "s32*3", Words({0, 0, 0})});
  Bytes lights;
  for (int i = 0; i < 4; i++) {
    const Bytes l = U16s({0, (uint32_t)(uint16_t)-0x1000, 0, 0x7FFF});
    lights.insert(lights.end(), l.begin(), l.end());
  }
  t.push_back({"app_graphic_sVselLights", "s16*3,u16", lights});
}

void SceneTables(std::vector<Table> &t) {
  Bytes res;
  for (uint32_t member : {kModels, kBoxAnims, kBallAnims}) {
    Add32(res, kStarterArchive);
    Add32(res, 0);
    Add16(res, (uint16_t)member);
    Add16(res, 0);
    Add32(res, 0);  // by archive number
  }
  t.push_back({"vsel_scene_sVselSceneResources", "u32*2,u16*2,u32", res});
  t.push_back({"vsel_scene_sVselBoxAnimations", "u16*2", U16s({1, 0})});
  t.push_back({"vsel_scene_sVselBallAnimations", "u16*2", U16s({2, 0})});
  // The box is model 0 with its animation, the three balls model 1 with theirs.
  Bytes actors;
  for (uint16_t model : {0, 1, 1, 1}) {
    for (uint16_t v : {uint16_t(0), model, uint16_t(0), uint16_t(0)}) Add16(actors, v);
    Add32(actors, 0);
    for (uint16_t v : {1, 0, 0, 0}) Add16(actors, v);
  }
  t.push_back({"vsel_scene_sVselSceneActors", "u16*4,ptr,u16*4", actors});
  Bytes scene;
  Add32(scene, 0);
  for (uint16_t v : {3, 0, 0, 0}) Add16(scene, v);
  Add32(scene, 0);
  for (uint16_t v : {4, 0, 0, 0}) Add16(scene, v);
  t.push_back({"vsel_scene_sVselScene", "ptr,u16*4,ptr,u16*4", scene});
  t.push_back({"vsel_scene_sVselBallPositions", "s32*3",
               Words({(uint32_t)-0x8000, 0, 0, 0, 0, 0, 0x8000, 0, 0})});
  t.push_back({"vsel_scene_sVselSpecies", "u16", U16s({1, 1, 1})});
  t.push_back({"vsel_scene_sVselVoskPaletteSlots", "u8", Bytes{1, 2, 3}});
  // Each creature: rest, middle and front points, scales 8, 12, 16
  // sixteenths; a 2-frame pause between jumps of 6 and 4 frames, 16 and
  // 8 pixels high.
  Bytes moves;
  const uint8_t restX[3] = {48, 128, 208};
  for (uint8_t x : restX) {
    for (uint8_t v : {x, uint8_t(120), uint8_t((x + 128) / 2), uint8_t(110), uint8_t(128), uint8_t(100), uint8_t(8),
                      uint8_t(12), uint8_t(16), uint8_t(2), uint8_t(6), uint8_t(4), uint8_t(16), uint8_t(8)})
      moves.push_back(v);
  }
  t.push_back({"vsel_scene_sVselVoskMoves", "u8", moves});
  Bytes files;
  for (uint8_t i = 0; i < 3; i++)
    for (uint32_t base : {kJumpChars, kNormalPalettes, kJumpCells, kJumpAnims, kDimmedPalettes})
      files.push_back((uint8_t)(base + i));
  t.push_back({"vsel_scene_sVselVoskFiles", "u8", files});
  t.push_back({"vsel_scene_sVselCursorPositions", "u8", Bytes{50, 40, 128, 40, 206, 40}});
  t.push_back({"vsel_scene_sVselBGPaletteFiles", "u8",
               Bytes{(uint8_t)kBGSets, (uint8_t)(kBGSets + 1), (uint8_t)(kBGSets + 2), (uint8_t)(kBGSets + 3)}});
  // Zoom from the intro's end (278) over 12 frames; the decision runs
  // from 292 to 310 and fades at 300.
  Bytes frames;
  for (int b = 0; b < 3; b++) {
    const Bytes row = U16s({278, 290, 292, 310, 300});
    frames.insert(frames.end(), row.begin(), row.end());
  }
  t.push_back({"vsel_scene_sVselCameraFrames", "u16", frames});
  Bytes rects;
  AddRect(rects, 60, 120, 20, 80);
  AddRect(rects, 60, 120, 98, 158);
  AddRect(rects, 60, 120, 176, 236);
  AddRect(rects, 168, 191, 72, 184);
  rects.push_back(0xFF);
  rects.resize(20, 0);
  t.push_back({"vsel_scene_sVselTouchRects", "u8", rects});
}

void ProcessTables(std::vector<Table> &t) {
  t.push_back({"vsel_sVselTypeMessages", "u32", Words({43, 44, 45})});
  // The blank window, the message window on main BG2, the type window on
  // sub BG3.
  t.push_back({"vsel_sVselWinSetups", "u8", Bytes{5, 0, 0, 1, 1, 1, 0, 0, 0,  //
                                                  2, 1, 19, 30, 4, 14, 0, 0, 0,  //
                                                  7, 2, 19, 28, 4, 1, 0, 0, 0}});
}

std::vector<uint16_t> Ascii(const char *s) { return std::vector<uint16_t>(s, s + std::strlen(s)); }

}  // namespace

void VselTables(std::vector<Table> &t) {
  FrameTables(t);
  SceneTables(t);
  ProcessTables(t);
}

// Prompt 38, question 39, the button 40, yes 41, no 42; the types 43-45
// name the species in word 1.
Bytes VselMessageFile() {
  std::vector<std::vector<uint16_t>> texts(46, Ascii("-"));
  texts[38] = Ascii("Choose one");
  texts[39] = Ascii("This one?");
  texts[40] = Ascii("Decide");
  texts[41] = Ascii("Yes");
  texts[42] = Ascii("No");
  const std::vector<uint16_t> word1 = {0xF000, 0x0100, 1, 1};
  const char *types[3] = {"Leaf ", "Fire ", "Wave "};
  for (int i = 0; i < 3; i++) {
    texts[43 + i] = Ascii(types[i]);
    texts[43 + i].insert(texts[43 + i].end(), word1.begin(), word1.end());
  }
  return romfix::MessageFile({texts});
}

romfix::File VselArchive() {
  std::vector<Bytes> m(kBGSets + 4);
  m[kModels] = g3dfix::Bmd0({g3dfix::Model("box", {"root"}), g3dfix::Model("ball", {"root"})});
  m[kBoxAnims] = g3dfix::RawAnimFile(G3D_SIG_BCA0, {"open"}, {CoasterJointAnim({0, 1, 2, 3}, 0, 0)});
  m[kBallAnims] = g3dfix::RawAnimFile(G3D_SIG_BCA0, {"shake"}, {CoasterJointAnim({0, 2, 0, -2}, 0, 0)});
  // The camera moves back along z a unit a frame, looking ahead.
  std::vector<float> curve;
  for (uint32_t f = 0; f < kCurveFrames; f++)
    for (float v : {0.0f, 0.0f, 0.0f, 0.0f, 8.0f, 64.0f + (float)f}) curve.push_back(v);
  m[kCurve] = romfix::G3dCurve(kCurveFrames, false, true, true, curve);
  std::vector<uint16_t> bg(256, 0);
  for (uint32_t i = 0; i < 256; i++) bg[i] = (uint16_t)(i & 0x7FFF);
  m[7] = Palettes(bg);
  m[16] = Tiles({0, 1});
  m[19] = Screen(1);
  m[20] = Screen(0);
  m[11] = Palettes({0, 0x7FFF, 0x001F});
  m[17] = ObjTiles(1, 1);
  m[24] = OneCell(0, 0);
  m[28] = Sequences(1, {});
  for (uint32_t i = 0; i < 3; i++) {
    m[kJumpChars + i] = ObjTiles(4, 2);
    m[kJumpCells + i] = OneCell(1, 0);
    m[kJumpAnims + i] = Sequences(1, {});
    std::vector<uint16_t> normal(16), dimmed(16);
    for (uint32_t j = 0; j < 16; j++) {
      normal[j] = (uint16_t)(0x7FFF - j);
      dimmed[j] = (uint16_t)(j * 0x0421 & 0x7FFF);
    }
    m[kNormalPalettes + i] = Palettes(normal);
    m[kDimmedPalettes + i] = Palettes(dimmed);
  }
  // Set k colours 128-255 in one colour each: red, green, blue, grey.
  const uint16_t sets[4] = {0x001F, 0x03E0, 0x7C00, 0x4210};
  for (uint32_t k = 0; k < 4; k++) {
    std::vector<uint16_t> colours(256, 0);
    for (uint32_t i = 128; i < 256; i++) colours[i] = sets[k];
    m[kBGSets + k] = Palettes(colours);
  }
  return {ArchivePath(kStarterArchive), romfix::Varc(m)};
}

}  // namespace m2kit
