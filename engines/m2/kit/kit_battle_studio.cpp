// Engine M2's kit: the film studio's battles. Film 1's cut-ins, by index
// entry (the script's member of archive 275, stored through the builder's
// LZ): 0 scene 1 always, the whole script below; 1 scene 2 only after the
// good ending, 2 scene 3 only after another, each one wait; 3 scene 4, a
// script a byte short of its first step; 4 scene 5, a sound and then a
// command past the table. The picture sets of archive 274 are members 0-3
// (gender 0) and 4-7 (gender 1).
#include "kit_cutin_scripts.h"
#include "kit_studio_rules.h"
#include "m2_kit.h"

namespace m2kit {
namespace {

constexpr uint32_t kCutinEntries = 185, kFilm = 1;

uint32_t Entry(uint32_t film, uint32_t scene, uint32_t variant) { return film | scene << 12 | variant << 22; }

const std::array<uint16_t, 4> kSet0 = {0, 1, 2, 3}, kSet1 = {4, 5, 6, 7};

// Scene 1: picture 0 comes into the centre from the left over 4 frames,
// the scene's first before-line shows and its window hides, sound 1500
// plays and is waited for, picture 0 nudges up, picture 1 moves 100 pixels
// down-right, accelerated over 5 frames, and hides; the pictures reload,
// the sound stops and the choice's line shows.
std::vector<uint8_t> KitCutinScript() {
  return CutinScript(kSet0, kSet1,
                     {{CUTIN_MOVE, {0, 0, 3, 4}},
                      {CUTIN_WAIT, {0}},
                      {CUTIN_PRINT, {0, 0}},
                      {CUTIN_HIDE_WINDOW, {}},
                      {CUTIN_PLAY_SE, {1500}},
                      {CUTIN_WAIT_SOUND, {}},
                      {CUTIN_NUDGE, {0, 0}},
                      {CUTIN_MOVE_DIST, {1, 1, 7, 5, 100}},
                      {CUTIN_SET_VISIBLE, {1, 0}},
                      {CUTIN_LOAD, {0, 1, 2, 3, 4, 5, 6, 7}},
                      {CUTIN_STOP_SOUND, {}},
                      {CUTIN_PRINT, {10, 1}}});
}

} // namespace

void BattleStudioTables(std::vector<Table> &t) {
  Bytes cutins;
  for (uint32_t i = 0; i < kCutinEntries; i++) {
    // The rest name no scene a film can have.
    const uint32_t e = i == 0 ? Entry(kFilm, 1, 1)
                       : i == 1 ? Entry(kFilm, 2, 0)
                       : i == 2 ? Entry(kFilm, 3, 2)
                       : i == 3 ? Entry(kFilm, 4, 1)
                       : i == 4 ? Entry(kFilm, 5, 1)
                                : 0xFFFFFFFFu;
    Add32(cutins, e);
  }
  t.push_back({"btl_studio_cutin_sCutins", "u32", cutins});
  // The main screen, plain bounds.
  Bytes surface;
  for (uint16_t v : {0, 0, 256, 192}) Add16(surface, v);
  Add32(surface, 0);
  Add32(surface, 1);
  t.push_back({"btl_studio_cutin_sSurfaceSetup", "s16*4,u32*2", surface});

  // Staging: {state, step toward 17, toward 0, toward 2/32/34, toward 16/18, toward 1/33}.
  Bytes transitions;
  for (const auto &row : std::vector<std::array<uint32_t, 6>>{{0, 1, 0, 5, 1, 2},
                                                              {1, 1, 4, 5, 1, 5},
                                                              {2, 1, 4, 5, 1, 8},
                                                              {16, 2, 3, 3, 8, 2},
                                                              {17, 0, 3, 3, 4, 3},
                                                              {32, 7, 3, 6, 7, 8},
                                                              {33, 7, 3, 4, 7, 0}})
    for (uint32_t v : row) Add32(transitions, v);
  t.push_back({"btl_client_studio_sStudioTransitions", "u32", transitions});
  // Reaction r sounds 1600 + r before an audience of at most 11, 1620 + r
  // before a larger one; the idle reaction 0 is silent.
  Bytes se;
  for (uint32_t r = 0; r < 9; r++) {
    Add32(se, r ? 1600 + r : 0);
    Add32(se, r ? 1620 + r : 0);
  }
  t.push_back({"btl_client_studio_sAudienceSE", "u32", se});
  // {smallest size, largest size, base, range}: the last row sends more away
  // than an audience can hold.
  Bytes leave;
  for (uint8_t v : {0, 5, 1, 1, 6, 11, 2, 2, 12, 16, 3, 2, 17, 22, 5, 3, 23, 255, 30, 0}) leave.push_back(v);
  t.push_back({"btl_client_studio_sAudienceLeave", "u8", leave});
  // {positive, negative, zero} choice points, by the scene's row.
  Bytes reactions;
  for (uint32_t v : {2, 3, 4, 6, 3, 4, 2, 8, 4, 6, 8, 4, 2, 3, 1}) Add32(reactions, v);
  t.push_back({"btl_client_studio_sReactions", "u32", reactions});
}

// Film 1's rules, over its film data: multiplier 3, planned 8 turns, won by
// defeating the foes within 30 turns, the field changes to 5 at turn 2;
// lines 3 and 4 around turn 0. Scene 0 plays at
// turn 1 with two lines and a staging target, and offers three choices
// (5, 0 and -3 points; the first forces slot 1, the second changes the field
// to 6); scene 1, the good ending after a win, is worth 60 and has the
// cut-in of entry 0.
Bytes StudioFilmRules(Bytes filmData) {
  StudioRulesSpec r;
  r.film = (int16_t)kFilm;
  r.multiplier = 3;
  r.plannedTurns = 8;
  r.goodScene = 1;
  r.rule = {30, 1, 0, 0, 0};
  r.turnEvents[0] = {2, 5};
  r.before[0] = 3;
  r.after[0] = 4;
  StudioSceneSpec s0;
  s0.turn = 1;
  s0.points = 10;
  s0.before[0] = 20;
  s0.before[1] = 21;
  s0.after[0] = 22;
  s0.targets[1] = 17;
  s0.choices[0] = {30, 31, 1, -1, 5, 0};
  s0.choices[1] = {32, 33, -1, 6, 0, 0};
  s0.choices[2] = {34, 35, -1, -1, -3, 0};
  StudioSceneSpec s1;
  s1.turn = 100;
  s1.reactionRow = 1;
  s1.points = 60;
  s1.before[0] = 40;
  r.scenes = {s0, s1};
  return StudioRulesFile(r, std::move(filmData));
}

std::vector<romfix::File> BattleStudioArchives() {
  std::vector<Bytes> pictures;
  for (uint8_t colour : {1, 2})
    for (Bytes &m : CutinPictureSet(colour)) pictures.push_back(m);
  Bytes shortScript = CutinScript(kSet0, kSet1, {{CUTIN_WAIT, {0}}});
  shortScript.pop_back();
  std::vector<Bytes> scripts = {
      KitCutinScript(),
      CutinScript(kSet0, kSet1, {{CUTIN_WAIT, {0}}}),
      CutinScript(kSet0, kSet1, {{CUTIN_WAIT, {0}}}),
      shortScript,
      CutinScript(kSet0, kSet1, {{CUTIN_PLAY_SE, {1501}}, {11, {}}, {CUTIN_PLAY_SE, {1502}}}),
  };
  for (Bytes &s : scripts) s = LzLiterals(s);
  return {{ArchivePath(274), romfix::Varc(pictures)}, {ArchivePath(275), romfix::Varc(scripts)}};
}

} // namespace m2kit
