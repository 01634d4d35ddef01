// Engine M1's kit: the 3D library's tables and its archive of 3D files.
#include <cstring>

#include "g3d_resfix.h"
#include "kit_clact.h"
#include "m1kit.h"
#include "romfix/kitfix.h"
#include "romfix/mapfix.h"

namespace m1kit {
namespace {

// Writes low byte first by shifting, so the output is little-endian whatever the host's byte
// order.
void PutWord(Bytes &b, uint32_t v) {
  for (int i = 0; i < 4; i++) b.push_back(uint8_t(v >> (8 * i)));
}

void PutHalf(Bytes &b, uint16_t v) {
  b.push_back(uint8_t(v));
  b.push_back(uint8_t(v >> 8));
}

// A 16-colour texture of 8 << sCode x 8 << tCode texels whose frames of
// 16 x 16 texels are each filled with colour (frame + 1), with its palette.
g3dfix::TexData Frames(uint32_t sCode, uint32_t tCode) {
  // Each size code doubles a side from 8: code 1 gives 16 texels, code 2 gives 32. Two 4-bit
  // texels share a byte, hence w * h / 2 bytes and the step of 2 in x.
  const uint32_t w = 8u << sCode, h = 8u << tCode;
  g3dfix::TexData data;
  data.images.resize(w * h / 2);
  for (uint32_t y = 0; y < h; y++)
    for (uint32_t x = 0; x < w; x += 2) {
      // Frames count left to right, then down. In a 32 x 32 texture the texel at (16, 16) is in
      // frame 1 * 2 + 1 = 3 and so gets colour 4. Multiplying by 0x11 puts the colour in both
      // halves of the byte; the mask wraps frame 15 to colour 0.
      const uint32_t frame = (y / 16) * (w / 16) + x / 16;
      data.images[(y * w + x) / 2] = uint8_t(0x11 * ((frame + 1) & 15));
    }
  // A grey ramp: 0x0842 adds 2 to each of the three 5-bit channels, so colour 15 reaches 30 in
  // each without carrying into the next.
  for (uint32_t c = 0; c < 16; c++) PutHalf(data.palettes, uint16_t(c * 0x0842));
  data.paletteNames = {{"pal", 0, 0}};
  return data;
}

// Packs format 3 and the two size codes, so ImageParam(1, 1) is 0x0C900000. The low bits stay
// clear because G3dFiles ORs an image offset into them.
uint32_t ImageParam(uint32_t sCode, uint32_t tCode) { return 3u << 26 | sCode << 20 | tCode << 23; }

// A model of a unit box round its origin: 24 vertices, 12 polygons.
g3dfix::Model BoxModel(const char *name) {
  g3dfix::Model m(name, {"root"}, {g3dfix::Material("mat")});
  m.numVertex = 24;
  m.numPolygon = 12;
  m.numQuad = 6;
  // Corner first, then size, with 4096 as 1.0: the box runs from -0.5 to 0.5 on each axis.
  const int16_t box[6] = {-2048, -2048, -2048, 4096, 4096, 4096};
  for (int i = 0; i < 6; i++) m.box[i] = box[i];
  // The scale and its inverse are both 1.0; changing one means setting the other to its
  // reciprocal.
  m.boxPosScale = 4096;
  m.boxInvPosScale = 4096;
  return m;
}

} // namespace

Bytes KitG3dMember(uint32_t member) {
  switch (member) {
  case kG3dModelTex: {
    g3dfix::Model m = BoxModel("box");
    // Binds go by name to material 0, so "tex" and "pal" must match the texture named below and
    // the palette that Frames names.
    m.texBinds = {{"tex", {0}}};
    m.plttBinds = {{"pal", {0}}};
    // The real size is packed as width in the low bits and height from bit 11, here 0x8010. It has
    // to agree with the size codes, as 8 << 1 is 16.
    const uint32_t w = 16, h = 16;
    return g3dfix::Bmd0({m}, {{"tex", ImageParam(1, 1), w | h << 11}}, Frames(1, 1));
  }
  case kG3dModel: return g3dfix::Bmd0({BoxModel("plain"), BoxModel("second")});
  case kG3dTexture: return g3dfix::Btx0({{"tex", ImageParam(1, 1), 16 | 16 << 11}}, Frames(1, 1));
  case kG3dBillboard: return g3dfix::Btx0({{"tex", ImageParam(2, 2), 32 | 32 << 11}}, Frames(2, 2));
  case kG3dAnim: return g3dfix::AnimFile(G3D_SIG_BMA0, {{"walk", 'M', 0, kG3dAnimFrames}});
  default: return {};
  }
}

int32_t KitCoasterStep(uint32_t path) { return path == 1 ? 0x20000 : path == 3 ? 0x8000 : 0x10000; }

namespace {

// Overwrites four bytes in place and doesn't grow the buffer, so callers resize first.
void Set32(Bytes &b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; i++) b[at + i] = (uint8_t)(v >> (8 * i));
}

// A joint animation of one joint: x read every frame from `xs` (32-bit),
// y and z constant, no rotation.
Bytes CoasterJointAnim(const std::vector<int32_t> &xs) {
  // Layout: a 24-byte header, a 20-byte joint record, then one 32-bit x per frame from byte 44.
  Bytes b(24, 0);
  b[0] = 'J';
  b[4] = (uint8_t)xs.size(), b[5] = (uint8_t)(xs.size() >> 8);
  b[6] = 1;
  b[20] = 24;
  const uint32_t flags = (1u << 4) | (1u << 5) | (1u << 6) | (1u << 9);
  b.resize(24 + 20);
  // The record's last two words, at 36 and 40, are left zero by the resize: the constant y and z.
  Set32(b, 24, flags);
  // The last frame's number goes in the upper half, so `xs` needs at least one entry or the
  // subtraction wraps.
  Set32(b, 28, (uint32_t)(xs.size() - 1) << 16);
  Set32(b, 32, 24 + 20);
  for (int32_t x : xs) {
    b.resize(b.size() + 4);
    Set32(b, b.size() - 4, (uint32_t)x);
  }
  return b;
}

}  // namespace

Bytes KitCoasterAnims() {
  // The two lists run in parallel: "board" is entry 0 and path p is entry p + 1.
  std::vector<std::string> names = {"board"};
  std::vector<Bytes> anims = {CoasterJointAnim(std::vector<int32_t>(kKitCoasterBoardFrames, 0))};
  for (uint32_t p = 0; p < 8; p++) {
    std::vector<int32_t> xs;
    // Values are absolute positions, not steps: path 1 at frame 3 is 3 * 0x20000 = 0x60000.
    for (int32_t i = 0; i < (int32_t)kKitCoasterPathFrames; i++) xs.push_back(i * KitCoasterStep(p));
    names.push_back("path" + std::to_string(p));
    anims.push_back(CoasterJointAnim(xs));
  }
  return g3dfix::RawAnimFile(G3D_SIG_BCA0, names, anims);
}

Bytes KitCoasterCurve(uint32_t path) {
  std::vector<float> v;
  // Frame 5 of path 2 gives 5, 0, 2, so a position read back tells both the frame and the path.
  for (uint32_t f = 0; f < kKitCoasterPathFrames; f++)
    for (float x : {(float)f, 0.0f, (float)path}) v.push_back(x);
  return romfix::G3dCurve(kKitCoasterPathFrames, false, false, true, v);
}

Bytes KitCurve(uint32_t member) {
  std::vector<float> keys;
  switch (member) {
  case kCurveStreamed:
    // Keys run by frame, then by channel, then by axis. Each channel switched on in the G3dCurve
    // call takes three floats per frame, so all three make nine.
    for (uint32_t f = 0; f < kCurveFrames; f++)
      for (uint32_t c = 0; c < 3; c++)
        for (uint32_t a = 0; a < 3; a++) keys.push_back(KitCurveKey(f, c, a));
    return romfix::G3dCurve(kCurveFrames, true, true, true, keys);
  case kCurveLoop:
    // With only the last channel on, the keys use channel index 2, the same values that channel
    // has in the streamed curve.
    for (uint32_t f = 0; f < kCurveLoopFrames; f++)
      for (uint32_t a = 0; a < 3; a++) keys.push_back(KitCurveKey(f, 2, a));
    return romfix::G3dCurve(kCurveLoopFrames, false, false, true, keys);
  case kCurveCamera:
    // Two frames of six floats, each a rotation triple followed by a translation triple: the
    // second turns by kCurveQuarterTurn and moves to 4, 5, 6.
    keys = {0, 0, 0, 1, 2, 3, 0, kCurveQuarterTurn, 0, 4, 5, 6};
    return romfix::G3dCurve(2, false, true, true, keys);
  default: return {};
  }
}

void G3dTables(std::vector<Table> &t) {
  const romfix::G3dKitTables g = romfix::G3dTables();
  t.push_back({"g3d_sys_DEFAULT_CAMERA_PROJECTION", "s32,fx32*7", g.projection});
  t.push_back({"g3d_sys_DEFAULT_LIGHT", "fx16*3,u16", g.light});
  t.push_back({"g3d_sys_DEFAULT_LOOKAT", "fx32*9", g.lookAt});
  t.push_back({"g3d_dual_CAPTURE_TEX_RESHEADER", "u8", g.captureHeader});
  t.push_back({"g3d_dual_SCREEN_CAPTURE_BANK_INFO", "u32*2,ptr", g.captureBanks});
  Bytes eye, up;
  // Fixed point with 4096 as 1.0, so the eye is at (0, 8, 64).
  for (int32_t v : {0, 0x8000, 0x40000}) PutWord(eye, (uint32_t)v);
  for (int32_t v : {0, 4096, 0}) PutWord(up, (uint32_t)v);
  t.push_back({"g3d_dual_sHeadlessEye", "fx32*3", eye});
  t.push_back({"g3d_dual_sHeadlessUp", "fx32*3", up});
  t.push_back({"billboard_scene_BLACT_PIXEL_FORMATS", "u32", g.pixelFormats});
  t.push_back({"billboard_scene_MMDL_BB_SIZETBL", "u32*2", g.sizeCodes});
  t.push_back({"billboard_scene_BLACT_GEOM_QUADS", "fx16*4", g.geomQuads});
  {
    Bytes angles, vectors;
    for (float v : {4096.0f, 360.0f, 65536.0f}) {
      uint32_t w;
      // Copies the float's bit pattern, since the table holds raw words; a cast would store the
      // integer 4096 instead of 0x45800000.
      std::memcpy(&w, &v, 4);
      PutWord(angles, w);
    }
    // Six values make two rows of three: (0, 0, -1), then (0, 1, 0).
    for (int32_t v : {0, 0, -4096, 0, 4096, 0}) PutWord(vectors, (uint32_t)v);
    t.push_back({"g3d_curve_sAngleConstants", "u32*3", angles});
    t.push_back({"g3d_curve_sBaseVectors", "fx32*3", vectors});
    Bytes name(32, 0);
    std::memcpy(name.data(), "g3d_curve.c", 11);
    t.push_back({"g3d_curve_sFileName", "u8", name});
  }
  {
    // Texture sides 8 to 512 with their size codes 0 to 6.
    Bytes dims;
    // Twelve bytes a row: code 3 gives 64, 0, 3, 3.
    for (uint32_t code = 0; code < 7; code++) PutHalf(dims, uint16_t(8u << code)), PutHalf(dims, 0), PutWord(dims, code), PutWord(dims, code);
    t.push_back({"g3d_text_draw_TEX_DIM_LUT", "u16*2,u32*2", dims});
    // The scoreboard's glow: four sets of four colours, each set a brighter step.
    Bytes glow;
    // 0x0421 adds 1 to each 5-bit channel, so set 2 colour 1 is level 10, or 0x294A. The brightest
    // level, 16, still fits its channel.
    for (uint16_t set = 0; set < 4; set++)
      for (uint16_t c = 0; c < 4; c++) PutHalf(glow, uint16_t(0x0421 * (set * 4 + c + 1)));
    t.push_back({"el_scoreboard_sColourSets", "u16*4", glow});
    const std::string unit = KitUnitFileName("el_scoreboard");
    Bytes name(unit.begin(), unit.end());
    // Pads with zeros to the fixed 32 bytes; a name must be shorter than that to keep a
    // terminating zero.
    name.resize(32, 0);
    t.push_back({"el_scoreboard_sFileName", "u8", name});
  }
  {
    Bytes priority, allow;
    PutWord(priority, 5);
    for (uint32_t v : {1u, 0u, 0u, 0u}) PutWord(allow, v);  // only curve 0 gives the shadow back
    t.push_back({"field_actor_anm_sProcPriority", "u32", priority});
    t.push_back({"field_actor_anm_FIELD_ACTOR_ANM_IS_ALLOW_MOVE_ON_END", "u32", allow});
  }
  {
    // The link players' template: code 68, facing down, no script.
    Bytes npc;
    for (uint16_t v : {0xF0u, 1u, 68u, 0u, 0u, 0xFFFFu, 1u, 0u, 0u, 0u, 0u, 0u}) PutHalf(npc, v);
    PutWord(npc, 0);
    PutHalf(npc, 0), PutHalf(npc, 0), PutWord(npc, 0);
    t.push_back({"field_comm_actor_sTemplate", "u16*12,u32,u16*2,fx32", npc});
    const std::string unit = KitUnitFileName("field_comm_actor");
    Bytes name(unit.begin(), unit.end());
    name.resize(32, 0);
    t.push_back({"field_comm_actor_sFileName", "u8", name});
  }
  {
    const std::string unit = KitUnitFileName("field_actor_g3d");
    Bytes name(unit.begin(), unit.end());
    name.resize(32, 0);
    t.push_back({"field_actor_g3d_sFileName", "u8", name});
  }
  t.push_back({"billboard_sys_BLACT_DEFAULT_CONFIG", "u16*2,fx32*3,u16*4,u8*4", g.sceneConfig});
}

void G3dFiles(std::vector<romfix::File> &f) {
  std::vector<Bytes> members;
  // A member's position in the archive is its kit number, so the sprite members appended next
  // start at kG3dAnim + 1.
  for (uint32_t m = 0; m <= kG3dAnim; m++) members.push_back(KitG3dMember(m));
  // The billboard weathers' particle sprites, beside their textures.
  for (Bytes b : {KitG2dMember(kG2dChars), KitG2dMember(kG2dTwoPalettes), KitSpriteMember(kSpriteCells),
                  KitSpriteMember(kSpriteAnims)})
    members.push_back(b);
  f.push_back({romfix::ArchivePath(kG3dArchive), romfix::Varc(members)});
  f.push_back({romfix::ArchivePath(kCoasterAnimArchive),
               romfix::Varc({KitCoasterAnims(), g3dfix::Bmd0({g3dfix::Model("car", {"root"})})})});
  // The ground animations: zone A's pattern pack swaps "tex" for images
  // tex, tex1 and tex2, each 16 x 16 of 16 colours.
  g3dfix::TexData images;
  std::vector<g3dfix::Texture> patterns;
  const char *names[] = {"tex", "tex1", "tex2"};
  for (uint32_t n = 0; n < 3; n++) {
    // Image n is one block filled with colour n + 1, placed straight after the one before it.
    images.images.insert(images.images.end(), kTerrainPatternBytes, uint8_t(0x11 * (n + 1)));
    // The offset is counted in units of 8 bytes, so a block must be a multiple of 8 long. A 16 x
    // 16 image of 4-bit texels takes 128 bytes, which puts the three at 0, 16 and 32.
    patterns.push_back({names[n], ImageParam(1, 1) | (n * kTerrainPatternBytes / 8), 16 | 16 << 11});
  }
  std::vector<romfix::TerrainPatternKey> keys;
  for (uint8_t n = 0; n < 3; n++) keys.push_back({kTerrainPatternKeys[n], n, 0});
  const Bytes pack = romfix::TerrainPatternPack(
      {{romfix::TerrainPatternController(keys, {0}, kTerrainPatternFrames), g3dfix::Btx0(patterns, images)}});
  // The pack is LZ-wrapped before it goes into the archive, so the archive's member is the wrapped
  // data.
  f.push_back({romfix::ArchivePath(kTerrainPatternArchive), romfix::Varc({romfix::LzLiterals(pack)})});
  const Bytes srt = romfix::LzLiterals(KitG3dMember(kG3dAnim));
  f.push_back({romfix::ArchivePath(kTerrainSrtArchive), romfix::Varc({srt, srt})});
  // The field flash's mask: one box model.
  f.push_back({romfix::ArchivePath(kFlashMaskArchive), romfix::Varc({g3dfix::Bmd0({BoxModel("flash")})})});
  {
    // Archive 203, the actor curves: 0 walks three tiles east facing right
    // (90 degrees), 1 walks two tiles south turned 45 degrees.
    std::vector<float> east, aslant;
    // Each frame holds rotation in degrees, then translation. A tile is 16 units, so frame 2
    // stands at x = 32 and the last frame at 16 * (frames - 1).
    for (uint32_t fr = 0; fr < kActorCurveEastFrames; fr++)
      for (float v : {0.0f, 90.0f, 0.0f, 16.0f * float(fr), 0.0f, 0.0f}) east.push_back(v);
    for (uint32_t fr = 0; fr < kActorCurveAslantFrames; fr++)
      for (float v : {0.0f, 45.0f, 0.0f, 0.0f, 0.0f, 16.0f * float(fr)}) aslant.push_back(v);
    f.push_back({romfix::ArchivePath(kActorCurveArchive),
                 romfix::Varc({romfix::G3dCurve(kActorCurveEastFrames, false, true, true, east),
                               romfix::G3dCurve(kActorCurveAslantFrames, false, true, true, aslant)})});
  }
  f.push_back({romfix::ArchivePath(kCurveArchive),
               romfix::Varc({KitCurve(kCurveStreamed), KitCurve(kCurveLoop), KitCurve(kCurveCamera)})});
  {
    // Sized by the highest member used, so members not filled below stay empty and the two curves
    // keep their numbers.
    std::vector<Bytes> lift(kLiftCurveArrival + 1);
    for (uint32_t m : {kLiftCurveWarp, kLiftCurveArrival}) {
      std::vector<float> keys;
      // Only the middle value, the height, changes from frame to frame; x and z stay at 0.
      for (uint32_t fr = 0; fr < kLiftCurveFrames; fr++)
        for (float v : {0.0f, KitLiftCurveHeight(m, fr), 0.0f}) keys.push_back(v);
      lift[m] = romfix::G3dCurve(kLiftCurveFrames, false, false, true, keys);
    }
    f.push_back({romfix::ArchivePath(kLiftCurveArchive), romfix::Varc(lift)});
  }
}

} // namespace m1kit
