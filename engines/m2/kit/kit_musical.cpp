// Engine M2's kit: the musical's prop table (archive 44, member 101), its
// creature sprites (archive 51), its four stage programs (archives
// 112-115) and the stage's item buttons (archives 45 and 46).
#include <string>
#include <vector>

#include "acting_script_builder.h"
#include "g3d_resfix.h"
#include "kit_lz.h"
#include "m2_kit.h"

namespace m2kit {

namespace {

struct KitProp {
  uint32_t texSize;  // width 8 << bits 4-6, height 8 << bits 0-2
  int8_t x, y;
  uint16_t flags;
  uint8_t category, kind, effect;
};

// Twelve props over every group, 32 or 64 texels a side; prop n is of kind n % 4. Prop 2 may be
// worn at position 3 but not 4, prop 6 follows a mirrored body, prop 7 is
// worn behind it.
const KitProp kKitProps[] = {
    {0x22, -4, 2, 0x001, 0, 0, 0},  {0x23, 0, -8, 0x002, 1, 1, 1},  {0x32, 3, 3, 0x004, 2, 2, 2},
    {0x33, -2, 0, 0x008, 3, 3, 3},  {0x22, 0, 0, 0x010, 4, 0, 4},   {0x32, 1, -1, 0x020, 5, 1, 0},
    {0x23, 6, -6, 0x240, 6, 2, 3},  {0x32, -6, 4, 0x0C0, 6, 3, 1},  {0x22, 0, 5, 0x081, 0, 0, 2},
    {0x33, 2, 2, 0x00C, 2, 1, 4},   {0x22, -1, 7, 0x210, 4, 2, 0},  {0x23, 4, 0, 0x020, 5, 3, 1},
};

Bytes PropTable() {
  Bytes b;
  for (const KitProp &p : kKitProps) {
    Add32(b, p.texSize);
    b.push_back((uint8_t)p.x);
    b.push_back((uint8_t)p.y);
    Add16(b, p.flags);
    b.push_back(p.category);
    b.push_back(p.kind);
    b.push_back(p.effect);
    b.push_back(0);
  }
  return b;
}

// A prop's 16-colour texture of its size code, its texels running through
// colours 1-3, with its palette.
Bytes PropTexture(uint32_t code) {
  const uint32_t sCode = (code >> 4) & 7, tCode = code & 7;
  const uint32_t w = 8u << sCode, h = 8u << tCode;
  g3dfix::TexData data;
  data.images.resize(w * h / 2);
  for (uint32_t i = 0; i < data.images.size(); i++) data.images[i] = (uint8_t)(0x11 * (1 + i % 3));
  for (uint16_t c : {0x0000, 0x7FFF, 0x03E0, 0x001F}) Add16(data.palettes, c);
  for (int i = 4; i < 16; i++) Add16(data.palettes, 0);
  data.paletteNames = {{"pal", 0, 0}};
  return g3dfix::Btx0({{"prop", 3u << 26 | sCode << 20 | tCode << 23, w | h << 11}}, data);
}

// The dressing room's new marker: 32 x 32 in 256 colours (the billboard
// format at index 2), in diagonal stripes of palette entries 0-2.
Bytes MarkerTexture() {
  g3dfix::TexData data;
  data.images.resize(32 * 32);
  for (uint32_t i = 0; i < data.images.size(); i++) data.images[i] = (uint8_t)((i / 32 + i % 32) % 3);
  for (uint16_t c : {0x0000, 0x7FFF, 0x001F}) Add16(data.palettes, c);
  for (int i = 3; i < 256; i++) Add16(data.palettes, 0);
  data.paletteNames = {{"pal", 0, 0}};
  return g3dfix::Btx0({{"new", 4u << 26 | 2u << 20 | 2u << 23, 32 | 32 << 11}}, data);
}

// A program's definition: base program, kind points, bonus budget, gift
// list, then six computer performers of 44 bytes.
Bytes ProgramDefinition(uint32_t n) {
  Bytes d(12 + 6 * 44, 0);
  d[0] = (uint8_t)n;
  for (uint32_t k = 0; k < 4; k++) d[1 + k] = (uint8_t)(10 + 5 * ((k + n) % 4));
  d[5] = 10;
  d[6] = (uint8_t)n;
  for (uint32_t e = 0; e < 6; e++) {
    const uint32_t at = 12 + e * 44;
    Put16(d, at, 1 + e);                // species
    d[at + 2] = (uint8_t)(e + 1);       // trainer class
    d[at + 3] = (uint8_t)e;             // name message
    Put16(d, at + 6, (uint16_t)(30 * (e + 1)));  // item timing
    Put16(d, at + 8, (uint16_t)(e < 3 ? 0 : 100 * e));  // points needed
    for (uint32_t i = 0; i < 8; i++) Put16(d, at + 12 + 4 * i, 510);
    Put16(d, at + 12, 6 + e % 2);  // a hand prop at place 0, slot 7
    d[at + 14] = 7;
  }
  return d;
}

std::vector<uint16_t> KitText(const std::string &s) { return std::vector<uint16_t>(s.begin(), s.end()); }

// Archive 51: species 1's musical sprite, front and back: one 32 x 16 part
// on one looping sequence, its cell carrying the markers of equip
// positions 0 (head) and 7 (a hand) and the mark points 4 and 5.
Bytes MusicalSpriteArchive() {
  using namespace romfix;
  std::vector<Bytes> m(40);
  const int32_t F = 4096;
  const std::vector<MusicalQuadCell> cells = {{{0, 0, 32 * F, 16 * F, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 1, 2, 3}}};
  const std::vector<MusicalMarker> markers = {{7, 0, -8, 0}, {14, 12, 2, 1}, {4, 0, 6, 0}, {5, 0, 0, 0}};
  for (uint32_t v : {0u, 9u}) {
    m[20 + v + 2] = LzLiterals(G2dFile({G2dChar(8, 32, 3, Bytes(128 * 64, v ? 0x22 : 0x11))}));
    m[20 + v + 4] = G2dFile({G2dCebk({{0, {{{0, 0, 0}}}}})});
    m[20 + v + 5] = LzLiterals(G2dFile({G2dAbnk({{2, 0, {{0, 4}}}})}));
    m[20 + v + 6] = G2dFile({G2dMcbk({{1, {{0, 0, 0, 0x000}}}})});
    G2dSequence loop{2, 0, {{0, 30, 0, 0}}, 2};
    m[20 + v + 7] = G2dFile({G2dAbnk({loop})});
    m[20 + v + 8] = MusicalMcssQuads(cells, markers);
  }
  std::vector<uint16_t> colours(16, 0x7FFF), rare(16, 0x03FF);
  colours[0] = rare[0] = 0;
  m[38] = G2dFile({G2dPltt(3, colours)});
  m[39] = G2dFile({G2dPltt(3, rare)});
  return Varc(m);
}

// A sprite file set: characters of n tiles, one cell per sequence on its
// own characters (cell c from tile c * step), and the sequences.
Bytes StageChars(uint16_t tiles, uint8_t fill) {
  return romfix::G2dFile({romfix::G2dChar(1, tiles, 3, Bytes(32u * tiles, fill))});
}
Bytes StageCells(uint32_t n, uint16_t step) {
  std::vector<romfix::G2dCell> cells(n);
  for (uint32_t c = 0; c < n; c++) cells[c].objects.push_back({0, 0, (uint16_t)(c * step)});
  return romfix::G2dFile({romfix::G2dCebk(cells)});
}
Bytes StageAnims(uint32_t n, uint32_t mode, uint16_t frames) {
  std::vector<romfix::G2dSequence> seqs;
  for (uint32_t c = 0; c < n; c++) {
    romfix::G2dSequence s;
    s.mode = mode;
    for (uint16_t f = 0; f < frames; f++) s.frames.push_back({(uint16_t)c, 4, 0, 0});
    seqs.push_back(s);
  }
  return romfix::G2dFile({romfix::G2dAbnk(seqs)});
}
Bytes StagePalettes(uint32_t n, uint16_t colour) {
  return romfix::G2dFile({romfix::G2dPltt(3, std::vector<uint16_t>(16 * n, colour))});
}

// One text layer set-up: scroll, a 2 KiB screen, its bases and priority.
Bytes StageLayer(uint8_t screenBase, uint8_t charBase, uint8_t priority) {
  Bytes h = Words({0, 0, 0x800, 0});
  for (uint8_t b : {(uint8_t)1, (uint8_t)0, screenBase, charBase}) h.push_back(b);
  Add32(h, 0x4000);
  for (uint8_t b : {(uint8_t)0, priority, (uint8_t)0, (uint8_t)0}) h.push_back(b);
  Add32(h, 0);
  return h;
}

// The stage's display, layers, camera and the scripts per position.
void StageTables(std::vector<Table> &t) {
  t.push_back({"sta_acting_STA_ACTING_VRAM_CONFIG", "s32*12", Words({0x02, 0, 0x04, 0, 0x10, 0, 0x08, 0, 0x01, 0x40, 0x10, 0x10})});
  t.push_back({"sta_acting_STA_ACTING_LCD_CONFIG", "s32*4", Words({1, 0, 0, 1})});
  const uint8_t layers[7][3] = {{31, 0, 0}, {30, 1, 1}, {29, 2, 2}, {31, 0, 3}, {30, 1, 1}, {29, 2, 2}, {28, 3, 0}};
  for (uint32_t n = 1; n <= 7; n++)
    t.push_back({"sta_acting_STA_ACTING_BG" + std::to_string(n) + "_SETUP", "s32*2,u32*2,u8*4,u32,u8*4,s32",
                 StageLayer(layers[n - 1][0], layers[n - 1][1], layers[n - 1][2])});
  t.push_back({"sta_acting_STA_ACTING_CAMERA_POS", "s32", Vec(8 * 4096, 6 * 4096, 100 * 4096)});
  t.push_back({"sta_acting_STA_ACTING_CAMERA_UP", "s32", Vec(0, 4096, 0)});
  t.push_back({"sta_acting_STA_ACTING_CAMERA_TARGET", "s32", Vec(8 * 4096, 6 * 4096, 0)});
  t.push_back({"sta_acting_STA_ACTING_EDGE_COLORS", "u16", U16s({0, 0, 0, 0, 0, 0, 0, 0})});
  // Positions 0-3 start entries 1-4 of the program's script.
  t.push_back({"sta_acting_sPosScriptEntries", "u8", Bytes{1, 2, 3, 4}});
  t.push_back({"sta_acting_sScrollCameraPos", "s32", Vec(0, 6 * 4096, 100 * 4096)});
  t.push_back({"sta_acting_sScrollScale", "s32", Words({256})});  // 1/16
  Bytes bb;
  Add16(bb, 48);  // materials
  Add16(bb, 48);  // actors
  for (uint8_t b : Vec(4096, 4096, 4096)) bb.push_back(b);
  for (uint16_t c : {0x7FFF, 0x7FFF, 0x7FFF, 0}) Add16(bb, c);
  for (int i = 0; i < 4; i++) bb.push_back(0);  // polygon id, origin, padding
  t.push_back({"sta_acting_sBillboardSetup", "u16*2,s32*3,u16*4,u8*4", bb});
  Bytes place = Vec(8 * 4096, 0, -20 * 4096);
  for (uint8_t b : Vec(4096, 4096, 4096)) place.push_back(b);
  t.push_back({"sta_act_stage_sSetPlacement", "s32", place});
  t.push_back({"sta_act_vosk_STA_ACT_VOSK_ITEM_SE", "u32", Words({1581, 1582, 1583, 1584, 1585})});
  // Script sequences 1-9 play sounds 1100-1108.
  Bytes seqs;
  for (uint32_t i = 1; i <= 9; i++) {
    Add32(seqs, i);
    Add32(seqs, 1099 + i);
  }
  t.push_back({"sta_act_command_sSeqConvert", "u32", seqs});
}

// The dressing room's display and layers as the stage's, its camera
// looking down -z; the tutorial's hand pulls the front ring prop (128, 128)
// up onto the creature's head (128, 50), then takes it off to the stage's
// left (60, 40).
void DressUpTables(std::vector<Table> &t) {
  t.push_back({"dup_fitting_DUP_FITTING_VRAM_CONFIG", "s32*12", Words({0x02, 0, 0x04, 0, 0x10, 0, 0x08, 0, 0x01, 0x40, 0x10, 0x10})});
  t.push_back({"dup_fitting_DUP_FITTING_LCD_CONFIG", "s32*4", Words({1, 0, 0, 1})});
  const uint8_t layers[7][3] = {{31, 0, 0}, {30, 1, 1}, {29, 2, 2}, {31, 0, 3}, {30, 1, 1}, {29, 2, 2}, {28, 3, 0}};
  for (uint32_t n = 1; n <= 7; n++)
    t.push_back({"dup_fitting_DUP_FITTING_BG" + std::to_string(n) + "_SETUP", "s32*2,u32*2,u8*4,u32,u8*4,s32",
                 StageLayer(layers[n - 1][0], layers[n - 1][1], layers[n - 1][2])});
  t.push_back({"dup_fitting_DUP_FITTING_CAMERA_POSITION", "s32", Vec(0, 0, 100 * 4096)});
  t.push_back({"dup_fitting_DUP_FITTING_CAMERA_UP", "s32", Vec(0, 4096, 0)});
  t.push_back({"dup_fitting_DUP_FITTING_CAMERA_TARGET", "s32", Vec(0, 0, 0)});
  t.push_back({"dup_fitting_DUP_FITTING_EDGE_COLORS", "u16", U16s({0, 0, 0, 0, 0, 0, 0, 0})});
  t.push_back({"dup_fitting_sTutorialPoints", "s16", U16s({128, 128, 128, 50, 128, 50, 60, 40})});
  t.push_back({"dup_fitting_sSlideRadius", "s32", Words({1024, 48})});
}

// A program's acting script: the main script opens the curtain, shows the
// items, prints the title at once and lets the items be used for a while;
// position 3's own script lights its performer; both meet before the
// curtain closes.
Bytes ProgramActingScript(uint32_t n) {
  ActingScript main, fourth;
  main.Cmd("SetVoskMask", {1, 1, 1, 1})
      .Cmd("VoskShowItem", {-1, 1})
      .Cmd("CurtainOpen", {1})
      .Cmd("PrintMessage", {0, 255})
      .Cmd("ButtonEnable")
      .Cmd("VoskJump", {-1, 15, 2, 0x8000, 1})
      .Cmd("Wait", {(int32_t)(240 + n)})
      .Cmd("ButtonDisable")
      .Cmd("SyncWait", {0})
      .Cmd("CurtainClose", {1})
      .Cmd("End");
  fourth.Cmd("LightAdd", {0, 3})
      .Cmd("LightFollow", {0, 3, 10, 0, 0, 0})
      .Cmd("SyncWait", {0})
      .Cmd("LightDel", {0})
      .Cmd("End");
  return ActingScriptBlock({main, fourth}, {0, 0, 0, 0, 1});
}

// Archive 46, the acting archive: the shade, curtain and audience layers
// and the particles are left empty; the lights' sprite, the shadow's texture,
// appeal script file 0 (member 55) with its three variants and performer
// script file 0 (member 75).
romfix::File ActingArchive() {
  std::vector<Bytes> m(96);
  ActingScript high, mid, low, vosk;
  high.Cmd("VoskAppeal", {-1}).Cmd("Wait", {3}).Cmd("End");
  mid.Cmd("Wait", {2}).Cmd("End");
  low.Cmd("End");
  vosk.Cmd("VoskJump", {-1, 10, 1, 0x4000, 1}).Cmd("End");
  // A light: one 8 x 8 sprite looping one frame.
  romfix::G2dCell lightCell;
  lightCell.objects.push_back({0, 0, 0});
  m[4] = romfix::G2dFile({romfix::G2dPltt(3, std::vector<uint16_t>(16, 0x7FFF))});
  m[10] = romfix::G2dFile({romfix::G2dChar(1, 1, 3, Bytes(32, 0x11))});
  m[20] = romfix::G2dFile({romfix::G2dCebk({lightCell})});
  m[23] = romfix::G2dFile({romfix::G2dAbnk({romfix::G2dSequence{2, 0, {{0, 4}}}})});
  m[29] = PropTexture(0x33);  // the performers' shadow, 64 x 64
  m[55] = LzLiterals(ActingScriptBlock({high, mid, low}, {0, 1, 2}));
  m[75] = LzLiterals(ActingScriptBlock({vosk}, {0}));
  // Base program 5's stage set: a model with one texture (no kit program uses it; the photo's cases do).
  {
    g3dfix::TexData tex;
    tex.images.assign(32 * 32 / 2, 0x11);
    for (int i = 0; i < 16; i++) Add16(tex.palettes, i ? 0x7FFF : 0);
    tex.paletteNames = {{"set", 0, 0}};
    m[35] = g3dfix::Bmd0({g3dfix::Model("set", {"root"})}, {{"set", 3u << 26 | 2u << 20 | 2u << 23, 32 | 32 << 11}}, tex);
  }
  // The item buttons' frames (one sequence a hand) and icons (two 64-tile
  // areas, one cell a hand, cleared).
  m[0] = StagePalettes(2, 0x7FFF);
  m[1] = StagePalettes(1, 0x03E0);
  m[6] = StageChars(8, 0x44);
  m[7] = StageChars(128, 0);
  m[18] = StageCells(2, 4);
  m[19] = StageCells(2, 64);
  m[21] = StageAnims(2, 2, 1);
  m[22] = StageAnims(2, 2, 1);
  return {ArchivePath(46), romfix::Varc(m)};
}

// The photo: the stage's camera, layers and billboard scene; the four places
// 56 pixels apart, the top scorers raised by 8 and the lights behind; the
// application's display as the stage's, its return button in the bottom
// right corner.
void PhotoTables(std::vector<Table> &t) {
  t.push_back({"mus_shot_photo_MUS_SHOT_PHOTO_CAMERA_POS", "s32", Vec(8 * 4096, 6 * 4096, 100 * 4096)});
  t.push_back({"mus_shot_photo_MUS_SHOT_PHOTO_CAMERA_UP", "s32", Vec(0, 4096, 0)});
  t.push_back({"mus_shot_photo_MUS_SHOT_PHOTO_CAMERA_TARGET", "s32", Vec(8 * 4096, 6 * 4096, 0)});
  t.push_back({"mus_shot_photo_MUS_SHOT_PHOTO_EDGE_COLORS", "u16", U16s({0, 0, 0, 0, 0, 0, 0, 0})});
  const uint8_t layers[3][3] = {{31, 0, 0}, {30, 1, 1}, {29, 2, 2}};
  for (uint32_t n = 1; n <= 3; n++)
    t.push_back({"mus_shot_photo_MUS_SHOT_PHOTO_BG" + std::to_string(n) + "_SETUP", "s32*2,u32*2,u8*4,u32,u8*4,s32",
                 StageLayer(layers[n - 1][0], layers[n - 1][1], layers[n - 1][2])});
  Bytes bb;
  Add16(bb, 48);
  Add16(bb, 48);
  for (uint8_t b : Vec(4096, 4096, 4096)) bb.push_back(b);
  for (uint16_t c : {0x7FFF, 0x7FFF, 0x7FFF, 0}) Add16(bb, c);
  for (int i = 0; i < 4; i++) bb.push_back(0);
  t.push_back({"mus_shot_photo_sBillboardSetup", "u16*2,s32*3,u16*4,u8*4", bb});
  t.push_back({"mus_shot_photo_sVoskPosX", "s32", Words({44 * 4096, 100 * 4096, 156 * 4096, 212 * 4096})});
  t.push_back({"mus_shot_photo_sTopScorerOffset", "s32", Vec(4 * 4096, -8 * 4096, 0)});
  t.push_back({"mus_shot_photo_sLightDepth", "s32", Words({60 * 4096})});
  t.push_back({"musical_shot_MUSICAL_SHOT_VRAM_CONFIG", "s32*12",
               Words({0x02, 0, 0x04, 0, 0x10, 0, 0x08, 0, 0x01, 0x40, 0x10, 0x10})});
  t.push_back({"musical_shot_MUSICAL_SHOT_LCD_CONFIG", "s32*4", Words({1, 0, 0, 1})});
  const uint8_t lower[3][3] = {{31, 0, 0}, {29, 2, 2}, {28, 3, 3}};
  const uint32_t lowerLayers[3] = {4, 6, 7};
  for (uint32_t i = 0; i < 3; i++)
    t.push_back({"mus_shot_info_MUS_SHOT_INFO_BG" + std::to_string(lowerLayers[i]) + "_SETUP",
                 "s32*2,u32*2,u8*4,u32,u8*4,s32", StageLayer(lower[i][0], lower[i][1], lower[i][2])});
  t.push_back({"mus_shot_info_MUS_SHOT_INFO_RETURN_RECT", "u8", Bytes{160, 191, 216, 255, 255, 0, 0, 0}});
}

}  // namespace

Bytes MusicalShotMessageFile() {
  const std::vector<uint16_t> w0 = {0xF000, 0x0100, 1, 0}, w1 = {0xF000, 0x0100, 1, 1}, w2 = {0xF000, 0x0100, 1, 2};
  std::vector<uint16_t> date = w0;
  date.push_back('/');
  date.insert(date.end(), w1.begin(), w1.end());
  date.push_back('/');
  date.insert(date.end(), w2.begin(), w2.end());
  return romfix::MessageFile(
      {{date, KitText("Photo"), KitText("Shot"), KitText("Keep the photo?"), KitText("Keep"), KitText("Leave"),
        KitText("Waiting")}});
}

// The creature sprites' orthographic camera: at the origin looking down -z.
void MusicalTables(std::vector<Table> &t) {
  t.push_back({"musical_mcss_MUSICAL_MCSS_ORTHO_POS", "fx32*3", Vec(0, 0, 0)});
  t.push_back({"musical_mcss_MUSICAL_MCSS_ORTHO_UP", "fx32*3", Vec(0, 4096, 0)});
  t.push_back({"musical_mcss_MUSICAL_MCSS_ORTHO_TARGET", "fx32*3", Vec(0, 0, -4096)});
  // A new prop's actor is drawn.
  t.push_back({"musical_draw_MUS_ITEM_DRAW_SHOW", "u32", Words({1})});
  StageTables(t);
  // The audience's four tile sheets side by side from cell 1; a block's
  // last cell column is 3.
  Bytes chars;
  for (uint16_t c : {1, 9, 17, 25}) Add16(chars, c);
  t.push_back({"sta_act_audience_STA_ACT_AUDIENCE_CHARS", "u16*4", chars});
  t.push_back({"sta_act_audience_STA_ACT_AUDIENCE_LAST_COLUMN", "u32", Words({3})});
  // The ring's props shrink past a quarter turn from the front, are at half
  // size at 0x6E00 and vanish at 0x78E0.
  Bytes scale;
  for (uint16_t a : {0x4000, 0x6E00, 0x78E0}) Add16(scale, a);
  t.push_back({"dup_fitting_rule_DUP_FITTING_SCALE_ANGLES", "u16*3", scale});
  DressUpTables(t);
  // The item buttons around x 32 and 224 at the bottom of the lower screen.
  t.push_back({"sta_act_button_STA_ACT_BUTTON_TOUCH_RECTS", "u8",
               Bytes{144, 191, 0, 63, 144, 191, 192, 255, 255, 0, 0, 0}});
  PhotoTables(t);
}

std::vector<romfix::File> MusicalArchives() {
  std::vector<Bytes> items(102);
  items[101] = LzLiterals(PropTable());
  // Each prop's texture, and member 100 for ids past the textures.
  for (size_t p = 0; p < sizeof kKitProps / sizeof kKitProps[0]; p++) items[p] = PropTexture(kKitProps[p].texSize);
  items[100] = PropTexture(0x22);
  std::vector<romfix::File> files = {{ArchivePath(44), romfix::Varc(items)}, {ArchivePath(51), MusicalSpriteArchive()},
                                     ActingArchive()};
  // Archive 45: the stage's touch effect (members 0, 18, 22, 26, played
  // once), and the dressing room's palettes, layers and sprite sets: the
  // buttons and hand (2, 8, 20, 24), the sparkles (1, 6, 19, 23, four
  // looping sequences), the finish and touch effects (0, 5, 17, 21: three
  // sequences, 2 the touch, played once) and the new marker (25).
  std::vector<Bytes> effects(27);
  effects[0] = StagePalettes(1, 0x001F);
  effects[18] = StageCells(1, 0);
  effects[22] = StageAnims(1, 1, 3);
  effects[26] = StageChars(4, 0x55);
  effects[3] = StagePalettes(1, 0x7FFF);
  effects[4] = StagePalettes(1, 0x7C00);
  const Bytes screen = romfix::G2dFile({romfix::G2dScrn(256, 256, 0, std::vector<uint16_t>(32 * 32, 1))});
  for (uint32_t m : {7u, 9u, 10u}) effects[m] = StageChars(4, 0x11);
  for (uint32_t m : {11u, 12u, 13u, 14u, 15u, 16u}) effects[m] = screen;
  effects[2] = StagePalettes(1, 0x03E0);
  effects[8] = StageChars(4, 0x22);
  effects[20] = StageCells(3, 1);
  effects[24] = StageAnims(3, 2, 1);
  effects[1] = StagePalettes(1, 0x7FE0);
  effects[6] = StageChars(4, 0x33);
  effects[19] = StageCells(4, 1);
  effects[23] = StageAnims(4, 2, 2);
  effects[5] = StageChars(4, 0x44);
  effects[17] = StageCells(3, 1);
  effects[21] = StageAnims(3, 1, 3);
  effects[25] = MarkerTexture();
  files.push_back({ArchivePath(45), romfix::Varc(effects)});
  for (uint32_t n = 0; n < 4; n++) {
    std::vector<Bytes> m(6);
    m[0] = ProgramDefinition(n);
    m[1] = romfix::MessageFile({{KitText("Program " + std::to_string(n))}});
    m[2] = ProgramActingScript(n);
    m[3] = Bytes(8 + n, 0xB0);   // bank
    m[4] = Bytes(12 + n, 0x5E);  // sequence
    m[5] = Bytes(16 + n, 0xA7);  // wave
    files.push_back({ArchivePath(112 + n), romfix::Varc(m)});
  }
  return files;
}

}  // namespace m2kit
