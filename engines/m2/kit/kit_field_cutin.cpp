// Engine M2's kit: the field's 3D cut-ins. Cut-in 20 is a scene of one
// animated model with sound and fade keys (row 1) and four picture
// conversions; cut-in 21 is a template too short to read.
#include "g3d_resfix.h"
#include "m2_kit.h"

namespace m2kit {
namespace {

constexpr uint32_t kRows = 32, kSoundKeys = 8, kFadeKeys = 8;
constexpr uint32_t kPictureTiles = 256;  // a 16 x 16-tile sheet

Bytes SoundKeys() {
  Bytes b;
  for (uint32_t row = 0; row < kRows; row++)
    for (uint32_t k = 0; k < kSoundKeys; k++) {
      // Row 1: effect 1350 at frame 2, 1351 at frame 5.
      uint32_t se = 0xFFFFFFFFu, frame = 0;
      if (row == 1 && k == 0) se = 1350, frame = 2;
      if (row == 1 && k == 1) se = 1351, frame = 5;
      Add32(b, se);
      Add32(b, frame);
    }
  return b;
}

void FadeKey(Bytes &b, int32_t frame, uint16_t mask, int16_t start, int16_t end, uint8_t duration) {
  Add32(b, (uint32_t)frame);
  Add16(b, mask);
  Add16(b, (uint16_t)start);
  Add16(b, (uint16_t)end);
  b.push_back(duration);
  b.push_back(0);
}

Bytes FadeKeys() {
  Bytes b;
  for (uint32_t row = 0; row < kRows; row++)
    for (uint32_t k = 0; k < kFadeKeys; k++) {
      // Row 1: the main screen lit from black over 8 frames from frame 1,
      // then at frame 12 the sub screen to white at once (no frames).
      if (row == 1 && k == 0) FadeKey(b, 1, 1, 16, 0, 8);
      else if (row == 1 && k == 1) FadeKey(b, 12, 8, 0, 16, 0);
      else FadeKey(b, -1, 0, 0, 0, 0);
    }
  return b;
}

// The scene's model with a 16 x 16-tile texture "cutin_pic" at texel
// offset 0 and its palette "cutin_pic_pl", and the two text textures.
Bytes SceneModel() {
  using namespace g3dfix;
  const uint32_t size16 = 4, fmt16 = 3;  // 128 pixels; 16 colours
  const uint32_t param = (size16 << 20) | (size16 << 23) | (fmt16 << 26);
  TexData data;
  data.images = Bytes(128 * 128 / 2, 0);
  data.palettes = Bytes(64, 0);
  data.paletteNames = {{"cutin_pic_pl", 0, 0}, {"cutin_text0_pl", 4, 0}};
  return Bmd0({Model("cutin", {"root"})}, {{"cutin_pic", param, 0}, {"cutin_text0", param, 0}}, data);
}

} // namespace

void FieldCutinTables(std::vector<Table> &t) {
  // Both cameras 16 units before the origin, looking at it, up along y.
  Bytes cameras;
  for (int c = 0; c < 2; c++) {
    for (uint8_t v : Vec(0, 0, 16 << 12)) cameras.push_back(v);
    for (uint8_t v : Vec(0, 0, 0)) cameras.push_back(v);
    for (uint8_t v : Vec(0, 1 << 12, 0)) cameras.push_back(v);
  }
  t.push_back({"field_3d_cutin_FLD3DCI_CAMERA_VECTORS", "fx32*3", cameras});
  t.push_back({"field_3d_cutin_FLD3DCI_SOUND_KEYS", "s32,u32", SoundKeys()});
  t.push_back({"field_3d_cutin_FLD3DCI_FADE_KEYS", "s32,u16,s16*2,u8*2", FadeKeys()});
  Bytes names;
  for (const char *n : {"cutin_pic", "cutin_pic_pl", "cutin_pic", "cutin_pic_pl"})
    for (size_t i = 0; i < 16; i++) names.push_back(i < std::string(n).size() ? (uint8_t)n[i] : 0);
  t.push_back({"field_effect_cutin_sCutinPictureNames", "u8", names});
  // The encounter transitions: no overlay; row 0's model and row 10's
  // cut-in end in white; row 1 needs more than heap 21 can ever give.
  Bytes controllers;
  for (uint32_t row = 0; row < 38; row++) {
    Add32(controllers, 0);  // the create and render functions, the program's
    Add32(controllers, 0);
    Add32(controllers, 0xFFFFFFFFu);
    Add32(controllers, row == 0 || row == 10 ? 1 : 0);
    Add32(controllers, row == 1 ? 0x7FFFFFFFu : 0x100);
  }
  t.push_back({"enc_eff_ENC_EFFECT_CONTROLLERS", "ptr*2,s32,u32*2", controllers});
  // Battle cut-in 0 plays the kit's 3D cut-in 20; 1 names a cut-in past
  // the table; the rest play cut-in 115, which has no scene.
  Bytes cutins;
  for (uint32_t n = 0; n < 27; n++) {
    Add32(cutins, n == 0 ? 20 : n == 1 ? 200 : 115);
    Add32(cutins, 3);
    Add16(cutins, 0x7FFF);
    Add16(cutins, 0);
  }
  t.push_back({"enc_eff_BATTLE_CUTIN_DB", "u32*2,u16*2", cutins});
  // The capture transitions' cameras (grid, ripple) 230 units before the
  // picture, the up vector, and the ripple's translation and scale, which
  // put its 32 x 24 cells of 1/16 unit over the picture.
  Bytes vectors;
  for (const Bytes &v : {Vec(0, 0, 230 << 12), Vec(0, 0, 230 << 12), Vec(0, 1 << 12, 0), Vec(-128 << 12, 96 << 12, 0),
                         Vec(128 << 12, 128 << 12, 1 << 12)})
    vectors.insert(vectors.end(), v.begin(), v.end());
  t.push_back({"enc_eff_capture_ENC_CAPTURE_VECTORS", "fx32*3", vectors});
  // The face-up: the mouth's pictures 0 1 2 1, the eyes' 0 1 2 1 0, and its
  // face layer as the printer's talk layer (screen 31, characters 4).
  t.push_back({"face_up_sMouthFrames", "u32", Words({0, 1, 2, 1})});
  t.push_back({"face_up_sEyeFrames", "u32", Words({0, 1, 2, 1, 0})});
  Bytes face = Words({0, 0, 0x800, 0});
  for (uint8_t b : {1, 0, 31, 4}) face.push_back(b);
  Add32(face, 0x4000);
  for (uint8_t b : {0, 2, 0, 0}) face.push_back(b);
  Add32(face, 0);
  t.push_back({"face_up_sFaceBGSetup", "s32*2,u32*2,u8*4,u32,u8*4,s32", face});
}

std::vector<romfix::File> FieldCutinArchives() {
  using namespace romfix;
  // Archive 116: the model (0), a four-frame and a six-frame animation (1, 2).
  std::vector<Bytes> files = {SceneModel(), g3dfix::AnimFile(G3D_SIG_BMA0, {{"a", 'M', 0, 4}}),
                              g3dfix::AnimFile(G3D_SIG_BMA0, {{"b", 'M', 0, 6}})};
  // Archive 118: cut-in 20's object 1 runs animations 1 and 2 after a delay
  // of 2; its fourth entry names file 2 again, which is never placed.
  std::vector<Bytes> scenes(22);
  SceneTemplate t;
  t.model = {0, 0xFFFF};
  t.objectDelay = {2, 0};
  t.anims[0] = {1, 2, 0xFFFF, 2};
  t.row = 1;
  scenes[20] = SceneTemplateFile(t);
  scenes[21] = Bytes(35, 0);
  // Archive 267: a sheet whose tile n holds the byte n % 250 + 1, and a
  // palette whose colour n is n.
  Bytes pixels;
  for (uint32_t n = 0; n < kPictureTiles; n++) pixels.insert(pixels.end(), 32, (uint8_t)(n % 250 + 1));
  std::vector<uint16_t> colours(32);
  for (uint16_t n = 0; n < 32; n++) colours[n] = n;
  std::vector<Bytes> pictures = {G2dFile({G2dChar(16, 16, 3, pixels)}), G2dFile({G2dPltt(3, colours)})};
  // Archive 268: cut-in 20 converts a 2 x 2 picture from tile 9 with a
  // stride of 16 and the palette from byte 32, a picture whose texture is
  // not in the scene, a 0 x 0 entry (16 x 16 from tile 0) and a 2 x 2 one
  // running past the sheet's last tile.
  std::vector<Bytes> conversions(22);
  conversions[20] = PictureConversions({{"cutin_pic", "cutin_pic_pl", 0, 0, 1, 32, 2, 2, 16, 9},
                                        {"no_such_tex", "cutin_pic_pl", 0, 0, 1, 0, 2, 2, 16, 0},
                                        {"cutin_pic", "cutin_pic_pl", 0, 0, 1, 0, 0, 0, 16, 0},
                                        {"cutin_pic", "cutin_pic_pl", 0, 0, 1, 0, 2, 2, 16, 255}});
  // Archive 130: the encounter models (odd files) and their 30-frame
  // animations (even files).
  std::vector<Bytes> models(12);
  for (uint32_t f = 0; f < 12; f += 2) {
    models[f] = g3dfix::AnimFile(G3D_SIG_BMA0, {{"enc", 'M', 0, 30}});
    models[f + 1] = g3dfix::Bmd0({g3dfix::Model("enc", {"root"})});
  }
  // Archive 184: the face-up's palettes (0-2), face characters (4-6), the
  // background's characters (7) and the four screens (8-11).
  std::vector<Bytes> faces(12);
  for (uint32_t f = 0; f < 3; f++) faces[f] = G2dFile({G2dPltt(3, std::vector<uint16_t>(160, (uint16_t)(f + 1)))});
  for (uint32_t f = 4; f < 8; f++) faces[f] = G2dFile({G2dChar(1, 4, 3, Bytes(4 * 32, (uint8_t)f))});
  for (uint32_t f = 8; f < 12; f++) faces[f] = G2dFile({G2dScrn(256, 256, 0, std::vector<uint16_t>(32 * 32, (uint16_t)(f - 8)))});
  return {{ArchivePath(130), Varc(models)},
          {ArchivePath(184), Varc(faces)},
          {ArchivePath(116), Varc(files)},
          {ArchivePath(118), Varc(scenes)},
          {ArchivePath(267), Varc(pictures)},
          {ArchivePath(268), Varc(conversions)}};
}

} // namespace m2kit
