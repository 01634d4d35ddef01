// Engine M2's kit: the game clear's scenes. The save scene shows one text
// layer; the hall-of-fame demo's plates stand where the presentation's
// moves end in whole steps of 16 (title plate from 168 - 16 x 11, name
// plate from 88 + 16 x 11, the creature's front from 48 - 16 x 6), and its
// flash, record plates and confetti play once and end. Archive 213 holds
// the demo's pictures; message files 41 and 34 the two scenes' texts.
#include "m2_kit.h"

namespace m2kit {

namespace {

Bytes Banks() { return Words({0x10, 0, 0x80, 0, 0x20, 0, 0x100, 0, 0x03, 0x40, 0x10, 0x10}); }

Bytes Row(uint32_t layer, uint8_t screenBase, uint8_t charBase, uint32_t mode) {
  Bytes b;
  Add32(b, layer);
  const Bytes h = LayerSetup(screenBase, charBase, 0);
  b.insert(b.end(), h.begin(), h.end());
  Add32(b, mode);
  Add32(b, 1);
  return b;
}

// An object record: place, sequence, priorities, its slots and surface.
Bytes Obj(int16_t x, int16_t y, uint16_t seq, uint32_t chars, uint32_t pltt, uint32_t cells, uint16_t surface) {
  Bytes b;
  Add16(b, (uint16_t)x);
  Add16(b, (uint16_t)y);
  Add16(b, seq);
  b.push_back(0);
  b.push_back(1);
  for (uint32_t v : {chars, pltt, cells}) Add32(b, v);
  Add16(b, 0);
  Add16(b, surface);
  return b;
}

void Append(Bytes &b, const Bytes &more) { b.insert(b.end(), more.begin(), more.end()); }

std::vector<uint16_t> Chars(const char *s) {
  std::vector<uint16_t> v;
  for (; *s; s++) v.push_back((uint8_t)*s);
  return v;
}

std::vector<uint16_t> WithWord(const char *before, uint16_t slot) {
  std::vector<uint16_t> v = Chars(before);
  for (uint16_t c : {(uint16_t)0xF000, (uint16_t)0x0100, (uint16_t)1, slot}) v.push_back(c);
  return v;
}

}  // namespace

void GameClearTables(std::vector<Table> &t) {
  t.push_back({"game_clear_save_sVRAMConfig", "s32", Banks()});
  t.push_back({"game_clear_save_sLCDConfig", "s32", Words({1, 0, 0, 0})});
  t.push_back({"game_clear_save_sBGSetup", "u32,s32*2,u32*2,u8*4,u32,u8*4,s32,u32*2", Row(0, 31, 0, 0)});
  t.push_back({"game_clear_save_sSubBackdropColour", "u16", U16s({0x7FFF})});

  t.push_back({"hall_of_fame_demo_main_sHallOfFameDemoVramConfig1st", "s32", Banks()});
  t.push_back({"hall_of_fame_demo_main_sHallOfFameDemoVramConfig2nd", "s32", Banks()});
  t.push_back({"hall_of_fame_demo_main_sHallOfFameDemoLCDConfig", "s32", Words({1, 5, 5, 1})});
  t.push_back({"hall_of_fame_demo_main_sHallOfFameDemoBgHeader", "s32*2,u32*2,u8*4,u32,u8*4,s32", LayerSetup(28, 1, 3)});
  t.push_back({"hall_of_fame_demo_main_sHallOfFameDemoPreloadSE", "u16", U16s({1946})});
  t.push_back({"hall_of_fame_demo_main_sHallOfFameDemoCameraPos", "s32", Vec(0, 0, 0x100000)});
  t.push_back({"hall_of_fame_demo_main_sHallOfFameDemoCameraTarget", "s32", Vec(0, 0, 0)});
  t.push_back({"hall_of_fame_demo_main_sHallOfFameDemoCameraUp", "s32", Vec(0, 0x1000, 0)});
  t.push_back({"hall_of_fame_demo_main_sHallOfFameDemoMcssScale", "s32", Vec(0x1000, 0x1000, 0x1000)});
  {
    Bytes lights;
    for (int i = 0; i < 4; i++) {
      for (uint16_t v : {(uint16_t)0, (uint16_t)0xF001, (uint16_t)0, (uint16_t)0x7FFF}) Add16(lights, v);
    }
    t.push_back({"hall_of_fame_demo_main_sHallOfFameDemoLights", "s16*3,u16", lights});
  }
  // Type t's particles are file 60 + t and its plate palette 80 + t.
  Bytes particles, palettes;
  for (uint32_t type = 0; type < 17; type++) {
    Add32(particles, 60 + type);
    Add32(palettes, 80 + type);
  }
  t.push_back({"hall_of_fame_demo_main_sHallOfFameDemoTypeParticles", "u32", particles});
  t.push_back({"hall_of_fame_demo_obj_sHallOfFameDemoTypePalette", "u32", palettes});

  const char *record = "s16*2,u16,u8*2,u32*3,u16*2";
  t.push_back({"hall_of_fame_demo_obj_sHallOfFameDemoObjVoskFront", record, Obj(-48, 96, 0, 0, 0, 0, 0)});
  t.push_back({"hall_of_fame_demo_obj_sHallOfFameDemoObjVoskBack", record, Obj(560, 96, 0, 1, 1, 1, 0)});
  t.push_back({"hall_of_fame_demo_obj_sHallOfFameDemoObjPlateTitle", record, Obj(-8, 24, 0, 2, 2, 2, 0)});
  t.push_back({"hall_of_fame_demo_obj_sHallOfFameDemoObjPlateName", record, Obj(264, 168, 1, 2, 2, 2, 0)});
  t.push_back({"hall_of_fame_demo_obj_sHallOfFameDemoObjFlash", record, Obj(128, 96, 6, 2, 2, 2, 0)});
  t.push_back({"hall_of_fame_demo_obj_sHallOfFameDemoObjPlateUpper", record, Obj(128, 16, 2, 2, 2, 2, 0)});
  t.push_back({"hall_of_fame_demo_obj_sHallOfFameDemoObjPlateLower", record, Obj(128, 168, 2, 2, 2, 2, 0)});
  t.push_back({"hall_of_fame_demo_obj_sHallOfFameDemoObjTrainerMain", record, Obj(128, -312, 0, 3, 4, 3, 0)});
  t.push_back({"hall_of_fame_demo_obj_sHallOfFameDemoObjTrainerSub", record, Obj(128, -120, 0, 4, 5, 4, 1)});
  t.push_back({"hall_of_fame_demo_obj_sHallOfFameDemoObjConfettiMain", record, Obj(0, 0, 4, 2, 2, 2, 0)});
  t.push_back({"hall_of_fame_demo_obj_sHallOfFameDemoObjConfettiSub", record, Obj(0, 0, 4, 5, 6, 5, 1)});
  {
    Bytes setups = ClActSetup(0);
    Append(setups, ClActSetup(0));
    t.push_back({"hall_of_fame_demo_obj_sHallOfFameDemoObjClActSetups", "s16*4,u8*4,u32,u16*6", setups});
  }
  {
    Bytes surfaces;
    for (uint32_t s = 0; s < 2; s++) {
      for (uint16_t v : {(uint16_t)0, (uint16_t)(s ? 192 : 0), (uint16_t)256, (uint16_t)192}) Add16(surfaces, v);
      Add32(surfaces, s);
      Add32(surfaces, 1);
    }
    t.push_back({"hall_of_fame_demo_obj_sHallOfFameDemoObjSurfaces", "s16*4,u32*2", surfaces});
  }
}

// Archive 213: the rotating layers' palette (1), tiles (22) and screen
// (28); the objects' palette (3), tiles (24, 25), cells (26, 27) and
// animations (32, 33: sequences 2, 4, 5 and 6 play once); a plate palette
// per type (80-96). The particle files (51, 60-76) are left out: the demo
// shows none.
Bytes HallOfFameDemoArchive() {
  std::vector<Bytes> m(97);
  m[1] = Palettes({0, 0x4210});
  m[22] = Tiles({0, 1});
  m[28] = Screen((uint16_t)1);
  m[3] = Palettes({0, 0x7FFF, 0x001F});
  m[24] = m[25] = ObjTiles(4, 1);
  m[26] = m[27] = OneCell(1, 0);
  m[32] = m[33] = Sequences(8, {2, 4, 5, 6});
  for (uint32_t type = 0; type < 17; type++) m[80 + type] = Palettes({0, (uint16_t)(0x0400 + type)});
  return romfix::Varc(m);
}

void GameClearMessageFiles(std::vector<Bytes> &members) {
  if (members.size() < 42) members.resize(42);
  members[41] = romfix::MessageFile(
      {{Chars("-"), Chars("-"), Chars("-"), WithWord("Saving, ", 0), WithWord("Saved, ", 0), WithWord("Not saved, ", 0)}});
  members[34] = romfix::MessageFile({{Chars("Hall of Fame"), WithWord("", 0), Chars("Lv."), WithWord("", 0),
                                      Chars("Champions"), WithWord("", 0), WithWord("ID ", 0),
                                      WithWord("Time ", 0)}});
}

}  // namespace m2kit
