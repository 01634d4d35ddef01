// Engine M2's kit: the demo scenes' tables. The 3D demo's 26 scenes each
// have one model unit of one variant and one file set (the model alone) and
// command lists that end at once, but for scene 1 (three sounds) and scene 4
// (half-rate, captions, a closing fade of 0 frames); the six graphics frames show the main
// engine's layer 0 in 3D with their layers on their own screen blocks; the
// evolution's helix drops 5.0 a band from 16.0 and its rest quad follows
// the started rows.
#include <cstdio>
#include <cstring>
#include <utility>

#include "g3d_resfix.h"
#include "kit_cdemo.h"
#include "kit_intro.h"
#include "m2_kit.h"

namespace m2kit {

namespace {

constexpr uint32_t kScenes = 26, kUnits = 6, kVariants = 4, kSets = 4;

Bytes Zeros(size_t n) { return Bytes(n, 0); }

void Append(Bytes &b, const Bytes &more) { b.insert(b.end(), more.begin(), more.end()); }

// The console's form of a row with a pointer first: the pointer's four
// bytes (the program's own), then the numbers.
Bytes PointerRow(const Bytes &rest) {
  Bytes b = Zeros(4);
  Append(b, rest);
  return b;
}

constexpr uint32_t kHalfRateScene = 4;

Bytes SceneSetup(uint32_t scene) {
  const bool halfRate = scene == kHalfRateScene;
  Bytes b;
  Add16(b, scene);  // camera path file
  Add16(b, 0);
  Add16(b, 1);      // lit like zone 1
  Add16(b, halfRate ? 1 : 0);  // flags
  for (uint32_t v : {0x1E000u, 0x1E000u, 0u, 0x1000u, 0x400000u, 0u}) Add32(b, v);
  Add16(b, 0);
  Add16(b, 0);
  Add32(b, 0);
  for (uint32_t v : {0u, 31u, 63u, 0x7FFFu, 0u}) Add16(b, v);
  b.push_back(0);
  b.push_back(0);
  Add16(b, 0);
  for (int i = 0; i < 8; i++) b.push_back(0);
  for (int i = 0; i < 8; i++) Add16(b, 0);
  // Fade in from black over 16 frames; scene 4 closes on white at once.
  for (uint8_t v : {uint8_t(0), uint8_t(16), uint8_t(halfRate), uint8_t(halfRate ? 0 : 16)}) b.push_back(v);
  b.resize(84, 0);
  return b;
}

// A list whose first entry is the end command.
Bytes EndingList(uint32_t entries) {
  Bytes b = Words({19, 0xFFFFFFFFu});
  b.resize(entries * 40, 0);
  return b;
}

Bytes Layer(uint8_t screenBase, uint8_t charBase, uint8_t priority) {
  Bytes h = Words({0, 0, 0x800, 0});
  for (uint8_t b : {(uint8_t)1, (uint8_t)0, screenBase, charBase}) h.push_back(b);
  Add32(h, 0x4000);
  for (uint8_t b : {(uint8_t)0, priority, (uint8_t)0, (uint8_t)0}) h.push_back(b);
  Add32(h, 0);
  return h;
}

// Background rows for the layers given, main 1-3 then sub 4-7.
Bytes LayerRows(std::initializer_list<uint32_t> layers) {
  Bytes b;
  for (uint32_t l : layers) {
    Add32(b, l);
    Append(b, Layer((uint8_t)(31 - l % 4), (uint8_t)(l % 4), (uint8_t)(l % 4)));
    Add32(b, 0);
    Add32(b, 1);
  }
  return b;
}

Bytes Banks() { return Words({0x10, 0, 0x80, 0, 0x20, 0, 0x100, 0, 0x03, 0x40, 0x10, 0x10}); }

Bytes Lights() {
  Bytes b;
  for (int i = 0; i < 4; i++) {
    for (uint16_t v : {(uint16_t)0, (uint16_t)0xF001, (uint16_t)0}) Add16(b, v);
    Add16(b, 0x7FFF);
  }
  return b;
}

// Light rows of {number, unread, x, y, z, colour}.
Bytes LightRows() {
  Bytes b;
  for (uint8_t i = 0; i < 4; i++) {
    b.push_back(i);
    b.push_back(0);
    for (uint16_t v : {(uint16_t)0, (uint16_t)0xF001, (uint16_t)0, (uint16_t)0x7FFF}) Add16(b, v);
  }
  return b;
}

void FrameTables(std::vector<Table> &t, const std::string &unit, const std::string &p,
                 std::initializer_list<uint32_t> layers) {
  t.push_back({unit + "_" + p + "VRAMConfig", "s32", Banks()});
  t.push_back({unit + "_" + p + "LCDConfig", "s32", Words({1, 0, 0, 1})});
  t.push_back({unit + "_" + p + "BGSetups", "u32,s32*2,u32*2,u8*4,u32,u8*4,s32,u32*2", LayerRows(layers)});
  t.push_back({unit + "_" + p + "ClActSetup", "s16*4,u8*4,u32,u16*6", ClActSetup(0)});
  t.push_back({unit + "_" + p + "CameraPosition", "s32", Vec(0, 0, 0x100000)});
  t.push_back({unit + "_" + p + "CameraUpVector", "s32", Vec(0, 0x1000, 0)});
  t.push_back({unit + "_" + p + "CameraTarget", "s32", Vec(0, 0, 0)});
  t.push_back({unit + "_" + p + "Lights", "s16*3,u16", Lights()});
}

Bytes WordBytes(const std::vector<uint32_t> &words) {
  Bytes b;
  for (uint32_t w : words) Add32(b, w);
  return b;
}

// Scene 1's commands: sound 1001 at the start, 1002 at frame 10 and 1003
// at frame 30, each on its own player (-1 leaves volume, pan and pitch).
Bytes BoatViewCommands() {
  const uint32_t none = 0xFFFFFFFFu;
  Bytes b;
  for (auto [frame, sound] : {std::pair{none, 1001u}, {10u, 1002u}, {30u, 1003u}})
    Append(b, Words({1, frame, sound, none, none, none, none, 0, 0, 0}));
  Append(b, Words({19, none, 0, 0, 0, 0, 0, 0, 0, 0}));
  return b;
}

// Scene 4's commands (half-rate: each whole frame is visited twice): sounds
// 1004 at frame 5 and 1005 then 1006 at frame 8; then a caption of each
// edition and one of both, at frames 10, 25 and 40, each fading in over 2
// frames, held 4 and gone at once (archive 159's files 0, 1 and 2).
Bytes HalfRateCommands() {
  const uint32_t none = 0xFFFFFFFFu;
  Bytes b;
  for (auto [frame, sound] : {std::pair{5u, 1004u}, {8u, 1005u}, {8u, 1006u}})
    Append(b, Words({1, frame, sound, none, none, none, none, 0, 0, 0}));
  for (auto [frame, edition] : {std::pair{10u, 22u}, {25u, 23u}, {40u, 255u}})
    Append(b, Words({15, frame, edition, 0, 1, 2, 4, 2, 0, 0}));
  Append(b, Words({19, none, 0, 0, 0, 0, 0, 0, 0, 0}));
  return b;
}

}  // namespace

constexpr uint16_t kEvolutionBurstFrames = 23;

// Archive 179, the evolution scene's: the opening sprites' animations (0:
// six sequences that play once), cell (1), tiles (2) and palette (3, also
// the picture layer's), the picture's screen (4) and tiles (5); the burst's
// model (6), its 10-frame loop (7) and its two burst animations of 23
// frames (8, 9).
romfix::File EvolutionSceneArchive() {
  std::vector<Bytes> m(10);
  m[6] = g3dfix::Bmd0({g3dfix::Model("burst", {"root"})});
  m[7] = g3dfix::AnimFile(G3D_SIG_BMA0, {{"burst", 'M', 0, 10}});
  m[8] = m[9] = g3dfix::AnimFile(G3D_SIG_BMA0, {{"burst", 'M', 0, kEvolutionBurstFrames}});
  m[0] = Sequences(6, {0, 1, 2, 3, 4, 5});
  m[1] = OneCell(1, 0);
  m[2] = ObjTiles(4, 1);
  m[3] = Palettes({0, 0x7FFF, 0x2108, 0x4210, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x7FFF});
  m[4] = Screen(1);
  m[5] = Tiles({0, 3});
  return {ArchivePath(179), romfix::Varc(m)};
}

// Archive 186, the egg scene's: laid out as the evolution scene's.
romfix::File EggSceneArchive() {
  romfix::File f = EvolutionSceneArchive();
  f.path = ArchivePath(186);
  return f;
}

// The egg scene: three shake particle events (five for species 490), the
// particle archive's resource, species 1 hatching at (8.0, -120.0), a
// model scene of nothing until a model is given, and the six opening
// sprites of the evolution scene's row.
static void EggDemoTables(std::vector<Table> &t, const Bytes &actorRows) {
  Bytes events, special;
  for (uint32_t i = 0; i < 3; i++) {
    Add16(events, 30 + i * 100);
    events.push_back(0);
    events.push_back((uint8_t)(i % 2));
  }
  for (uint32_t i = 0; i < 5; i++) {
    Add16(special, 20 + i * 50);
    special.push_back(0);
    special.push_back(0);
  }
  t.push_back({"egg_demo_sParticleEvents", "u16,u8*2", events});
  t.push_back({"egg_demo_sDraflouthParticleEvents", "u16,u8*2", special});
  t.push_back({"egg_demo_sParticleResources", "u32*2", Words({0, 0})});
  Bytes positions;
  const float rows[4][2] = {{8.0f, -120.0f}, {0.0f, -150.0f}, {0.0f, -150.0f}, {0.0f, -150.0f}};
  const uint32_t species[4] = {1, 0xFFFF, 0xFFFF, 0xFFFF};
  for (uint32_t r = 0; r < 4; r++) {
    Add32(positions, species[r]);
    for (float v : rows[r]) {
      uint32_t bits;
      std::memcpy(&bits, &v, 4);
      Add32(positions, bits);
    }
  }
  t.push_back({"egg_demo_sSpritePositions", "u32*3", positions});
  t.push_back({"egg_demo_sEggResources", "w32,u16*2,u32", Zeros(4 * 12)});
  t.push_back({"egg_demo_sEggAnimations", "u16*2", Zeros(3 * 4)});
  t.push_back({"egg_demo_sEggActors", "u16*3,ptr,u16", Zeros(16)});
  t.push_back({"egg_demo_sEggScene", "ptr,u16,ptr,u16", Zeros(16)});
  t.push_back({"egg_demo_sActorSetups", "s16*2,u16,u8*2", actorRows});
}

// The cut-scenes: each fades in, waits 3 frames, plays the three pictures
// of the movie archive and ends.
static void CDemoTables(std::vector<Table> &t) {
  const char *scripts[3] = {"CDEMO_SCRIPT_QJX_LOGO", "CDEMO_SCRIPT_1", "CDEMO_SCRIPT_OPENING"};
  Bytes movies;
  for (uint32_t s = 0; s < 3; s++) {
    const std::vector<uint32_t> w = CDemoScript().Wait(3).Movie().End().Words(kCDemoRooms[s]);
    t.push_back({std::string("cdemo_script_") + scripts[s], "u32", WordBytes(w)});
    Add16(movies, kCDemoArchive);
    Add16(movies, kCDemoFrames);
    Add32(movies, kCDemoFrameBytes);
    Add32(movies, kCDemoFrameOffset);
  }
  t.push_back({"cdemo_script_CDEMO_MOVIES", "u16*2,u32*2", movies});
  t.push_back({"cdemo_script_CDEMO_COMMAND_LENGTH", "u32", WordBytes(CDemoCommandLengths())});
  t.push_back({"cdemo_script_CDEMO_VRAM_CONFIG", "s32", Words({0x03, 0, 0x80, 0, 0x20, 0, 0x100, 0, 0, 0, 0x10, 0x10})});
}

Bytes CDemoArchive() {
  std::vector<Bytes> frames;
  for (uint32_t f = 0; f < kCDemoFrames; f++) frames.push_back(CDemoFrame(f));
  return romfix::Varc(frames);
}

void DemoTables(std::vector<Table> &t) {
  CDemoTables(t);
  // The 3D demo's scenes.
  t.push_back({"demo3d_data_sDemo3DAnimations", "u16*2", U16s({1, 0, 2, 0, 3, 0, 4, 0, 5, 0})});
  {
    Bytes rows = Zeros(24);
    for (uint32_t s = 1; s <= kScenes; s++) {
      Append(rows, Zeros(16));
      Append(rows, Words({1, 0}));
    }
    t.push_back({"demo3d_data_sDemo3DScenes", "ptr*4,u32*2", rows});
  }
  for (uint32_t s = 1; s <= kScenes; s++) {
    char nn[3];
    std::snprintf(nn, sizeof nn, "%02u", s);
    const std::string p = std::string("demo3d_data_sDemo3D") + nn + "_";
    t.push_back({p + "Setup", "u16*4,s32*6,s16*2,u32,u16*5,u8*2,u16,u8*8,u16*8,u8*4", SceneSetup(s)});
    t.push_back({p + "Cmds", "u32,s32*9", s == 1                ? BoatViewCommands()
                                        : s == kHalfRateScene ? HalfRateCommands()
                                                              : EndingList(1)});
    t.push_back({p + "EndCmds", "u32,s32*9", EndingList(1)});
    Bytes units, variants, files;
    for (uint32_t u = 0; u < kUnits; u++) {
      Append(units, PointerRow(Bytes{1, 0, 0, 0, 0, 0, 0, 0}));  // one variant, no selector
      for (uint32_t v = 0; v < kVariants; v++) {
        Append(variants, PointerRow(Words({1, 0})));
        for (uint32_t f = 0; f < kSets; f++) Append(files, PointerRow(Words({1, 0})));
      }
    }
    t.push_back({p + "Units", "ptr,u16*2,u32", units});
    t.push_back({p + "Variants", "ptr,u32*2", variants});
    t.push_back({p + "Files", "ptr,u32*2", files});
    // Every id 0: the first model of the archive (a whole table may be given short).
    t.push_back({p + "FileIds", "u16", Zeros(2)});
  }

  // No scene loads its own sound groups; the boat's marker steps right along
  // the lower screen; the camera looks down the z axis from 256.0.
  t.push_back({"demo3d_sDemo3DSoundGroups", "s32,u32", Zeros(16)});
  {
    Bytes rows;
    for (uint32_t i = 0; i < 54; i++) {
      Add16(rows, 4 * i);
      Add16(rows, 96);
    }
    t.push_back({"demo3d_sDemo3DExpOrlaCruiserPositions", "s16*2", rows});
  }
  t.push_back({"demo3d_sDemo3DCameraPosition", "s32", Vec(0, 0, 0x100000)});
  t.push_back({"demo3d_sDemo3DCameraUpVector", "s32", Vec(0, 0x1000, 0)});
  t.push_back({"demo3d_sDemo3DCameraTarget", "s32", Vec(0, 0, 0)});

  // The graphics frames.
  FrameTables(t, "the_end_graphic", "sTheEnd", {1, 4});
  ClosingSceneTables(t);
  FrameTables(t, "evolution_demo_graphic", "s", {1, 2, 3, 4, 5, 6});
  FrameTables(t, "egg_demo_graphic", "s", {1, 2, 3, 4, 5, 6});
  FrameTables(t, "comm_btl_demo_graphic", "sCommBtlDemo", {1, 2, 3, 4, 5, 6});
  FrameTables(t, "intro_graphic", "s", {1, 2, 3, 4});
  t.push_back({"intro_graphic_sVRAMConfigNamed", "s32", Banks()});
  {
    Bytes named;
    for (uint32_t l : {1u, 2u, 3u, 4u, 6u}) Append(named, Layer((uint8_t)(31 - l % 4), (uint8_t)(l % 4), 1));
    t.push_back({"intro_graphic_sBGSetupsNamed",
                 "s32*2,u32*2,u8*4,u32,u8*4,s32,s32*2,u32*2,u8*4,u32,u8*4,s32,s32*2,u32*2,u8*4,u32,u8*4,s32,"
                 "s32*2,u32*2,u8*4,u32,u8*4,s32,s32*2,u32*2,u8*4,u32,u8*4,s32",
                 named});
  }
  for (const char *list : {"sLightSetupList", "sLightSetupListNamed"}) {
    t.push_back({std::string("intro_graphic_") + list + "Rows", "u8", LightRows()});
    t.push_back({std::string("intro_graphic_") + list + "Count", "u8", Bytes{4}});
  }
  {
    Bytes two = Banks();
    Append(two, Banks());
    t.push_back({"demo3d_graphic_sDemo3DVRAMConfigs", "s32", two});
  }
  t.push_back({"demo3d_graphic_sDemo3DLCDConfig", "s32", Words({1, 0, 0, 1})});
  t.push_back({"demo3d_graphic_sDemo3DBGSetups", "u32,s32*2,u32*2,u8*4,u32,u8*4,s32,u32*2", LayerRows({1, 2, 3, 4})});
  t.push_back({"demo3d_graphic_sDemo3DClActSetup", "s16*4,u8*4,u32,u16*6", ClActSetup(0)});
  t.push_back({"demo3d_graphic_sDemo3DLights", "s16*3,u16", Lights()});
  t.push_back({"demo3d_graphic_sDemo3DLightSetupListRows", "u8", LightRows()});
  t.push_back({"demo3d_graphic_sDemo3DLightSetupListCount", "u8", Bytes{4}});

  // The evolution's pieces: rows started 0-18 give the rest quad's top edge
  // and texture row, one piece (2048 / 9 of the quad) lower a row.
  {
    Bytes tops, texTops;
    for (uint32_t r = 0; r <= 18; r++) {
      Add16(tops, (uint16_t)(int16_t)(2048 - (int32_t)(4096 * r / 18)));
      texTops.push_back((uint8_t)(16 + r * 96 / 18));
    }
    t.push_back({"evolution_demo_pieces_sRestTops", "s16", tops});
    t.push_back({"evolution_demo_pieces_sRestTexTops", "u8", texTops});
    float drop = 5.0f, top = 16.0f;
    Bytes d(4), h(4);
    std::memcpy(d.data(), &drop, 4);
    std::memcpy(h.data(), &top, 4);
    t.push_back({"evolution_demo_pieces_sHelixBandDrop", "u32", d});
    t.push_back({"evolution_demo_pieces_sHelixTop", "u32", h});
  }
  // The burst effect: nine particle events over the spiral, the resource of
  // the particle archive, and the burst's model scene.
  {
    Bytes events;
    for (uint32_t i = 0; i < 9; i++) {
      Add16(events, 30 + i * 60);
      events.push_back(0);
      events.push_back((uint8_t)(i % 2));
    }
    t.push_back({"evolution_demo_effect_sParticleEvents", "u16,u8*2", events});
    t.push_back({"evolution_demo_effect_sParticleResources", "u32*2", Words({0, 0})});
    t.push_back({"evolution_demo_effect_sParticleCameraPosition", "s32", Vec(0, 0, 0x80000)});
    t.push_back({"evolution_demo_effect_sParticleCameraUp", "s32", Vec(0, 0x1000, 0)});
    // The burst: the model and its three animations of archive 179, one
    // actor playing all three.
    Bytes res;
    for (uint16_t file : {6, 7, 8, 9}) {
      Add32(res, 179);
      Add16(res, file);
      Add16(res, 0);
      Add32(res, 0);
    }
    t.push_back({"evolution_demo_effect_sModelResources", "w32,u16*2,u32", res});
    Bytes anims;
    for (uint16_t r : {1, 2, 3}) Add16(anims, r), Add16(anims, 0);
    t.push_back({"evolution_demo_effect_sModelAnimations", "u16*2", anims});
    Bytes actor;
    for (uint16_t v : {0, 0, 0, 0}) Add16(actor, v);
    Add32(actor, 0);
    Add16(actor, 3);
    Add16(actor, 0);
    t.push_back({"evolution_demo_effect_sModelActors", "u16*3,ptr,u16", actor});
    Bytes scene;
    Add32(scene, 0);
    Add16(scene, 4);
    Add16(scene, 0);
    Add32(scene, 0);
    Add16(scene, 1);
    Add16(scene, 0);
    t.push_back({"evolution_demo_effect_sModelScene", "ptr,u16,ptr,u16", scene});
  }
  // The scene's six opening sprites: a row across the upper screen, each
  // playing sequence n of the scene archive's cells.
  {
    Bytes rows;
    for (uint32_t n = 0; n < 6; n++) {
      Add16(rows, (uint16_t)(32 + 40 * n));
      Add16(rows, 96);
      Add16(rows, (uint16_t)n);
      rows.push_back(0);
      rows.push_back(1);
    }
    t.push_back({"evolution_demo_sActorSetups", "s16*2,u16,u8*2", rows});
    EggDemoTables(t, rows);
  }
  // The view's pieces camera, 64.0 in front, and the pieces' base scale.
  t.push_back({"evolution_demo_view_sPiecesCameraPosition", "s32", Vec(0, 0, 0x40000)});
  t.push_back({"evolution_demo_view_sPiecesCameraUp", "s32", Vec(0, 0x1000, 0)});
  t.push_back({"evolution_demo_view_sPiecesBaseScale", "s32", Vec(0x1000, 0x1000, 0x1000)});
  IntroTables(t);
}

// ---------------------------------------------------------------- the introduction

const char *const kIntroScriptNames[kIntroScripts] = {
    "sScriptBegin",       "sScriptStart",        "sScriptGreeting",   "sScriptVoskel",     "sScriptAboutYou",
    "sScriptGender",      "sScriptAskName",      "sScriptPlayerNamed", "sScriptRenamePlayer", "sScriptAskRivalName",
    "sScriptRivalNamed",  "sScriptRenameRival",  "sScriptFarewell",   "sScriptFinish"};

std::vector<IntroLine> KitIntroScript(uint32_t n) {
  const uint32_t bank = kIntroMessageFile;
  switch (n) {
  case 0: return {{2}, {52}};
  // From the start: the save begins beside the greeting (one group of
  // three), the gender as a menu, the name question, the save paused for
  // the name entry, and the result 5.
  case 1:
    return {{40, {}, true}, {19, {0, bank}, true}, {21, {0, 0}}, {3, {1, 2, 1}}, {32, {0}}, {32, {1}},
            {21, {3, 0}}, {41}, {6, {5}}, {52}};
  // After the player's name: the name shown, and accepted.
  case 7: return {{19, {0, bank}, true}, {20, {0, 0}, true}, {21, {4, 0}}, {6, {2}}, {52}};
  // After the rival's name: the save resumed and waited for, accepted.
  case 10: return {{19, {0, bank}, true}, {42, {}, true}, {43}, {44}, {6, {0}}, {52}};
  default: return {{52}};
  }
}

void IntroTables(std::vector<Table> &t) {
  for (uint32_t n = 0; n < kIntroScripts; n++)
    t.push_back({std::string("intro_proc_") + kIntroScriptNames[n], "u32*6", IntroScript(KitIntroScript(n))});
  t.push_back({"intro_parts_sProfessorLoadInfo", "u32*7,s32,u32", Words({0, 0, 0, 0, 0, 0, 0, 0xFFFFFFFFu, 0})});
  t.push_back({"intro_parts_sProfessorScale", "s32", Vec(0x1000, 0x1000, 0x1000)});
  t.push_back({"intro_parts_sVoskelScale", "s32", Vec(0x1000, 0x1000, 0x1000)});
  t.push_back({"intro_parts_sResources", "w32,u16*2,u32", Zeros(10 * 12)});
  t.push_back({"intro_parts_sAnimations", "u16*2", Zeros(5 * 4)});
  t.push_back({"intro_parts_sActors", "u16*3,ptr,u16", Zeros(16)});
  t.push_back({"intro_parts_sSceneSetup", "ptr,u16,ptr,u16", Zeros(16)});
  t.push_back({"intro_parts_sPosition", "s32", Vec(0, 0, 0x100000)});
  t.push_back({"intro_parts_sUpVector", "s32", Vec(0, 0x1000, 0)});
  t.push_back({"intro_parts_sTarget", "s32", Vec(0, 0, 0)});
  Bytes vectors = Vec(0, 0, 0x80000);
  Append(vectors, Vec(0, 0x1000, 0));
  Append(vectors, Vec(0, 0, 0));
  t.push_back({"intro_parts_sCameraVectors", "s32", vectors});
}

}  // namespace m2kit
