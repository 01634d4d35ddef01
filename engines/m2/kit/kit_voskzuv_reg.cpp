// Engine M2's kit: the index's registration screen and the detail's shared
// graphics. The registration's four main-engine frames (0 back, 1 cover, 2
// labels, 3 text), its yes/no buttons as the battle's lower screen has
// them, the cover picture in archive 157 (palette 7, characters 17, screen
// 40); the detail's eight layers, camera and lights, and its patterned
// backgrounds (archive 157: lower 200-202, upper 203-205, kind 3's lower
// screen 33) whose palette rows are told apart by colour: row r's colour i
// is 0x0400 * r + i.
#include "m2_kit.h"

namespace m2kit {
namespace {

constexpr int32_t N = -128;

// A frame's row: frame, text-layer header, text mode, shown.
void FrameRow(Bytes &b, uint32_t frame, uint8_t screenBase, uint8_t charBase, uint8_t priority) {
  Add32(b, frame);
  const Bytes h = LayerSetup(screenBase, charBase, priority);
  b.insert(b.end(), h.begin(), h.end());
  Add32(b, 0);
  Add32(b, 1);
}

Bytes Banks() { return Words({0x01, 0, 0x04, 0, 0x02, 0, 0x08, 0, 0, 0, 0x10, 0x10}); }

Bytes ClActSetup() {
  Bytes clact = U16s({0, 0, 0, 192});
  for (uint8_t b : {(uint8_t)0, (uint8_t)128, (uint8_t)0, (uint8_t)128}) clact.push_back(b);
  Add32(clact, 32);
  for (uint16_t v : {32, 16, 16, 0, 0, 0}) Add16(clact, v);
  return clact;
}

// A key stop framing one button: up, down, left, right, A, B.
void Stop(Bytes &b, int8_t rect, std::initializer_list<int32_t> moves) {
  for (int i = 0; i < 6; i++) b.push_back((uint8_t)(i < 4 ? rect : -1));
  for (int32_t v : moves) b.push_back((uint8_t)(int8_t)v);
}

}  // namespace

void VoskzuvRegTables(std::vector<Table> &t) {
  const std::string r = "voskzuv_registration_";
  t.push_back({r + "sVoskzuvRegistrationVRAMConfig", "s32*12", Banks()});
  t.push_back({r + "sVoskzuvRegistrationLCDConfig", "s32*4", Words({1, 0, 0, 0})});
  // Characters of frames 0, 2 and 3 from 0, 16 and 32 KB, the cover's from
  // 64 KB; the screens below them from 56 KB.
  Bytes frames;
  FrameRow(frames, 0, 31, 0, 2);
  FrameRow(frames, 1, 28, 4, 3);
  FrameRow(frames, 2, 30, 1, 1);
  FrameRow(frames, 3, 29, 2, 0);
  t.push_back({r + "sVoskzuvRegistrationBGSetups", "u32,s32*2,u32*2,u8*4,u32,u8*4,s32,u32*2", frames});
  t.push_back({r + "sVoskzuvRegistrationClActSetup", "s16*4,u8*4,u32,u16*6", ClActSetup()});
  // Yes above no; no is the cancel button.
  t.push_back({r + "sVoskzuvNicknameButtonRects", "u8", Bytes{0, 71, 0, 255, 72, 119, 0, 255, 255, 0, 0, 0}});
  t.push_back({r + "sVoskzuvNicknameButtonFlags", "u32", Words({0, 1})});
  t.push_back({r + "sVoskzuvNicknameButtonFlashRows", "s32", Words({1 << 4, 1 << 5})});
  Bytes stops;
  Stop(stops, 0, {N, 1, N, N, 0, 1});
  Stop(stops, 1, {0, N, N, N, 1, 1});
  t.push_back({r + "sVoskzuvNicknameKeyStops", "s8", stops});

  const std::string d = "voskzuv_detail_graphic_";
  t.push_back({d + "sVRAMConfig", "s32*12", Banks()});
  t.push_back({d + "sLCDConfig", "s32*4", Words({1, 0, 0, 0})});
  Bytes layers;
  for (uint32_t engine = 0; engine < 2; engine++) {
    FrameRow(layers, 4 * engine + 0, 31, 0, 0);
    FrameRow(layers, 4 * engine + 1, 30, 1, 1);
    FrameRow(layers, 4 * engine + 2, 29, 2, 2);
    FrameRow(layers, 4 * engine + 3, 28, 4, 3);
  }
  t.push_back({d + "sBGSetups", "u32,s32*2,u32*2,u8*4,u32,u8*4,s32,u32*2", layers});
  t.push_back({d + "sClActSetup", "s16*4,u8*4,u32,u16*6", ClActSetup()});
  t.push_back({d + "sCameraPosition", "s32", Vec(0, 0x2000, 0x40000)});
  t.push_back({d + "sCameraUpVector", "s32", Vec(0, 0x1000, 0)});
  t.push_back({d + "sCameraTarget", "s32", Vec(0, 0, 0)});
  // Light 0 from above in white, light 1 from the front in red, 2 and 3 off.
  Bytes lights;
  for (uint32_t v : {0u, 0xF001u, 0u, 0x7FFFu, 0u, 0u, 0xF001u, 0x001Fu, 0u, 0u, 0u, 0u, 0u, 0u, 0u, 0u})
    Add16(lights, (uint16_t)v);
  t.push_back({d + "sLights", "s16*3,u16", lights});
  t.push_back({d + "sBackgroundFiles", "u16", U16s({200, 201, 202, 203, 204, 205})});
  t.push_back({d + "sBottomPalettes", "u8", Bytes{0, 1, 2, 3, 4, 5, 6, 7}});
  t.push_back({d + "sTopPalettes", "u8", Bytes{7, 6, 5, 4, 3, 2, 1, 0}});
}

void VoskzuvRegMembers(std::vector<Bytes> &m) {
  if (m.size() < 206) m.resize(206);
  std::vector<uint16_t> cover(16);
  for (uint16_t i = 0; i < 16; i++) cover[i] = (uint16_t)(0x1000 + i);
  m[7] = Palettes(cover);
  m[17] = Tiles({3, 4});
  m[40] = Screen((uint16_t)1);
  std::vector<uint16_t> rows(8 * 16);
  for (uint16_t i = 0; i < rows.size(); i++) rows[i] = (uint16_t)(0x0400 * (i / 16) + i % 16);
  for (uint32_t s = 0; s < 2; s++) {
    m[200 + 3 * s] = Palettes(rows);
    m[201 + 3 * s] = Tiles({(uint8_t)(5 + s), (uint8_t)(7 + s)});
    m[202 + 3 * s] = Screen((uint16_t)1);
  }
  m[33] = Screen((uint16_t)0);
}

}  // namespace m2kit
