// Engine M2's kit: the trainer card screen, its signature and the badge
// case. The card's buttons sit on the bottom row (zones 0-6, 16 or 32
// pixels wide), the appearance and personality lines at y 24-55, the
// greeting at y 64-79 and the rank star at the top right; the signature
// area spans x 36-227 by y 90-153, so a touch maps onto canvas pixel
// (x - 36, y - 90). Archive 39 holds small graphics with a distinct screen
// entry for each face (front 1, back 2 still, 3 animated), archive 40 the
// other players' pictures; texts "C<n>" in message file 379 and "V<n>" in 383.
#include <string>

#include "m2_kit.h"

namespace m2kit {

namespace {

Bytes Layer(uint8_t screenBase, uint8_t charBase, uint8_t colours, uint32_t charSize, uint8_t priority) {
  Bytes h = Words({0, 0, 0x800, 0});
  for (uint8_t b : {(uint8_t)1, colours, screenBase, charBase}) h.push_back(b);
  Add32(h, charSize);
  for (uint8_t b : {(uint8_t)0, priority, (uint8_t)0, (uint8_t)0}) h.push_back(b);
  Add32(h, 0);
  return h;
}

void End(Bytes &b, size_t bytes) {
  AddRect(b, 255, 0, 0, 0);
  b.resize(bytes, 0);
}
const Bytes kNever = {0, 0, 0, 0};  // a rectangle no touch of the tests reaches
void Never(Bytes &b) { b.insert(b.end(), kNever.begin(), kNever.end()); }

std::vector<uint16_t> Text(const std::string &s) { return std::vector<uint16_t>(s.begin(), s.end()); }
std::vector<uint16_t> WithWords(const std::string &s, std::initializer_list<uint16_t> slots) {
  std::vector<uint16_t> t = Text(s);
  for (uint16_t n : slots) {
    for (uint16_t c : {(uint16_t)0xF000, (uint16_t)0x0100, (uint16_t)1, n}) t.push_back(c);
  }
  return t;
}

// The VRAM banks: main BG B, main sprites E, sub BG C, sub sprites D, the
// textures A and their palettes G (the badge case's 3D), 1D 32 KB mapping.
Bytes Banks(bool with3D) { return Words({0x02, 0, 0x04, 0, 0x10, 0, 0x08, 0, with3D ? 1u : 0u, with3D ? 0x40u : 0u, 0x10, 0x10}); }

}  // namespace

void TrainerCardTables(std::vector<Table> &t) {
  // Palette files by stars and family: 8-14 and 19-25.
  Bytes palettes;
  for (uint32_t s = 0; s < 7; s++) Add32(palettes, 8 + s), Add32(palettes, 19 + s);
  t.push_back({"trcard_screen_sTrainerCardPalettes", "u32", palettes});
  Bytes gra;
  for (uint32_t i = 0; i < 16; i++) Add32(gra, i), Add32(gra, 16 + i);
  t.push_back({"trcard_screen_sTrainerCardUnionGra", "u32", gra});
  Bytes card;
  AddRect(card, 168, 191, 224, 255);  // 0 back
  AddRect(card, 168, 191, 192, 223);  // 1 exit
  AddRect(card, 168, 191, 160, 191);  // 2 flip
  AddRect(card, 168, 191, 0, 31);     // 3 badges / animation switch
  AddRect(card, 168, 191, 32, 63);    // 4 zoom
  AddRect(card, 168, 191, 64, 95);    // 5 brush
  AddRect(card, 168, 191, 96, 127);   // 6 shortcut
  AddRect(card, 24, 39, 8, 135);      // 7 appearance
  AddRect(card, 40, 55, 8, 135);      // 8 personality
  AddRect(card, 64, 79, 8, 247);      // 9 greeting
  Never(card), Never(card);        // 10, 11: zoomed only
  AddRect(card, 8, 23, 200, 231);     // 12 rank star
  End(card, 64);
  t.push_back({"trcard_screen_sTrainerCardRects", "u8", card});
  Bytes zoomed;
  for (int i = 0; i < 4; i++) Never(zoomed);
  AddRect(zoomed, 168, 191, 32, 63);
  AddRect(zoomed, 168, 191, 64, 95);
  AddRect(zoomed, 168, 191, 96, 127);
  for (int i = 0; i < 3; i++) Never(zoomed);
  AddRect(zoomed, 0, 167, 240, 255);  // 10: towards the right half
  AddRect(zoomed, 0, 167, 0, 15);     // 11: towards the left half
  End(zoomed, 64);
  t.push_back({"trcard_screen_sTrainerCardZoomedRects", "u8", zoomed});
  Bytes other;
  AddRect(other, 168, 191, 224, 255);
  Never(other);
  AddRect(other, 168, 191, 160, 191);
  AddRect(other, 8, 23, 200, 231);  // 3, taken as the star
  End(other, 64);
  t.push_back({"trcard_screen_sTrainerCardOtherRects", "u8", other});
  // Actors 8-13 by [editable][front, back, turning]: the decorations on
  // the front, the arrows and star on the back, nothing while turning.
  Bytes side;
  for (int e = 0; e < 2; e++)
    for (const Bytes &row : {Bytes{1, 1, 1, 0, 0, 0}, Bytes{0, 0, 0, 1, 1, 0}, Bytes{0, 0, 0, 0, 0, 0}})
      side.insert(side.end(), row.begin(), row.end());
  t.push_back({"trcard_screen_sTrainerCardSideActors", "u8", side});
  Bytes arrows;
  for (uint16_t v : {24, 0, 25, 1, 26, 2, 27, 0, 28, 1, 29, 2}) arrows.push_back((uint8_t)v), arrows.push_back(0);
  t.push_back({"trcard_screen_sTrainerCardArrowAnimes", "s16", arrows});
  Bytes ranks;
  for (uint16_t v : {30, 31, 32, 33, 34, 35}) ranks.push_back((uint8_t)v), ranks.push_back(0);
  t.push_back({"trcard_screen_sTrainerCardRankAnimes", "u16", ranks});
  Bytes list;
  AddRect(list, 24, 87, 8, 215);
  End(list, 8);
  t.push_back({"trcard_screen_sTrainerCardListRect", "u8", list});
  Bytes arrowRects;
  AddRect(arrowRects, 16, 31, 224, 247);
  AddRect(arrowRects, 72, 87, 224, 247);
  End(arrowRects, 12);
  t.push_back({"trcard_screen_sTrainerCardArrowRects", "u8", arrowRects});
  t.push_back({"trcard_screen_sTrainerCardVRAM", "s32", Banks(false)});
  // {layer, mode, header}: sub 3 and 2 extended 256 colours, sub 0 and 1,
  // main 3 and 2 text.
  Bytes bgs;
  struct L {
    uint32_t layer, mode;
    uint8_t screen, chars, colours;
    uint32_t size;
    uint8_t priority;
  } layers[6] = {{7, 2, 31, 0, 1, 0x8000, 1}, {6, 2, 30, 2, 1, 0x4000, 2}, {4, 0, 29, 3, 0, 0x2000, 0},
                 {5, 0, 28, 4, 0, 0x4000, 3}, {3, 0, 31, 0, 0, 0x4000, 3},  {2, 0, 30, 1, 0, 0x4000, 2}};
  for (const L &l : layers) {
    Add32(bgs, l.layer);
    Add32(bgs, l.mode);
    const Bytes h = Layer(l.screen, l.chars, l.colours, l.size, l.priority);
    bgs.insert(bgs.end(), h.begin(), h.end());
  }
  t.push_back({"trcard_screen_sTrainerCardBGs",
               "u32*2,s32*2,u32*2,u8*4,u32,u8*4,s32,u32*2,s32*2,u32*2,u8*4,u32,u8*4,s32,u32*2,s32*2,u32*2,u8*4,u32,u8*4,"
               "s32,u32*2,s32*2,u32*2,u8*4,u32,u8*4,s32,u32*2,s32*2,u32*2,u8*4,u32,u8*4,s32,u32*2,s32*2,u32*2,u8*4,u32,"
               "u8*4,s32",
               bgs});
  // [still, animated][family 0, 1]
  t.push_back({"trcard_screen_sTrainerCardBackScreens", "u32", Words({43, 44, 45, 46})});

  // Windows {layer, x, y, width, height, palette} on sub layer 0.
  const uint8_t wins[8][6] = {{4, 1, 1, 17, 2, 14},  {4, 1, 3, 17, 2, 14},  {4, 1, 5, 17, 2, 14}, {4, 1, 10, 17, 2, 14},
                              {4, 1, 12, 27, 2, 14}, {4, 1, 8, 30, 2, 14},  {4, 1, 2, 28, 8, 14}, {4, 1, 18, 4, 2, 14}};
  Bytes winDefs;
  for (const auto &w : wins) winDefs.insert(winDefs.end(), w, w + 6);
  t.push_back({"trcard_bmp_sTrCardBmpWinDefs", "u8", winDefs});
  // 14 actors of set 0 {x, y, chars, palette, cells, priority, animation}.
  Bytes actors;
  const int16_t pos[14][2] = {{240, 180}, {208, 180}, {16, 180}, {0, 0},    {48, 180}, {80, 180},  {176, 180},
                              {112, 180}, {20, 100},  {40, 100}, {60, 100}, {236, 24}, {236, 80}, {216, 16}};
  const uint32_t anims[14] = {1, 0, 16, 0, 18, 6, 22, 6, 0, 0, 0, 24, 27, 30};
  for (uint32_t i = 0; i < 14; i++) {
    for (int16_t v : pos[i]) actors.push_back((uint8_t)v), actors.push_back((uint8_t)((uint16_t)v >> 8));
    for (uint8_t v : {0, 0, 0, 0}) actors.push_back(v);
    Add32(actors, anims[i]);
  }
  t.push_back({"trcard_bmp_sTrCardObjTemplates", "s16*2,u8*4,u32", actors});

  // The brushes [unzoomed, zoomed][pen, eraser]: a 2 x 2 dot of ink, a
  // 3 x 3 erase; zoomed, a single dot and a 2 x 2 erase.
  Bytes brushes(64, 0);
  for (int i : {0, 1, 4, 5}) brushes[i] = 1;
  for (int i : {0, 1, 2, 4, 5, 6, 8, 9, 10}) brushes[16 + i] = 2;
  brushes[32] = 1;
  for (int i : {0, 1, 4, 5}) brushes[48 + i] = 2;
  t.push_back({"trcard_sign_sTrainerCardBrushes", "u8", brushes});
  Bytes sign, zoomSign, release, zoomRelease;
  AddRect(sign, 90, 153, 36, 227);
  End(sign, 8);
  AddRect(zoomSign, 28, 155, 36, 227);
  End(zoomSign, 8);
  AddRect(release, 84, 159, 30, 233);
  End(release, 8);
  AddRect(zoomRelease, 20, 163, 26, 237);
  End(zoomRelease, 8);
  t.push_back({"trcard_sign_sTrainerCardSignRect", "u8", sign});
  t.push_back({"trcard_sign_sTrainerCardZoomedSignRect", "u8", zoomSign});
  t.push_back({"trcard_sign_sTrainerCardSignRelease", "u8", release});
  t.push_back({"trcard_sign_sTrainerCardZoomedSignRelease", "u8", zoomRelease});
}

// The badge case: badges in two rows of four (zones 0-7), the leaders'
// places below them (8-15), the panel's area at y 136-167, then A, Y, X
// and B on the bottom row; panels
// slide from y -192 to 0 in 8 frames; leader pages of 60 and 90 frames.
void BadgeViewTables(std::vector<Table> &t) {
  Bytes defs;
  auto actor = [&](int32_t x, int32_t y, int32_t anim, int32_t res, int32_t screen) {
    for (int32_t v : {x, y, anim, res, res, res, 1, screen}) Add32(defs, (uint32_t)v);
  };
  actor(16, 180, 0, 0, 1);   // A
  actor(240, 180, 1, 0, 1);  // B
  actor(208, 180, 0, 0, 1);  // X
  actor(176, 180, 6, 0, 1);  // Y
  for (int i = 0; i < 8; i++) actor(32 + 64 * (i % 4), 32 + 48 * (i / 4), 2, 0, 1);
  for (int i = 0; i < 24; i++) actor(0, 0, 3, 0, 1);
  for (int i = 0; i < 8; i++) actor(128, 96, 0, 0, 0);
  t.push_back({"badge_view_sBadgeViewActorDefs", "s32", defs});
  Bytes rects;
  for (int i = 0; i < 8; i++)
    AddRect(rects, (uint8_t)(16 + 40 * (i / 4)), (uint8_t)(47 + 40 * (i / 4)), (uint8_t)(16 + 64 * (i % 4)),
         (uint8_t)(47 + 64 * (i % 4)));
  for (int i = 0; i < 8; i++)
    AddRect(rects, (uint8_t)(100 + 12 * (i / 4)), (uint8_t)(111 + 12 * (i / 4)), (uint8_t)(64 * (i % 4)),
         (uint8_t)(63 + 64 * (i % 4)));
  AddRect(rects, 168, 191, 0, 31);     // 16 A
  AddRect(rects, 168, 191, 160, 191);  // 17 Y
  AddRect(rects, 168, 191, 192, 223);  // 18 X
  AddRect(rects, 168, 191, 224, 255);  // 19 B
  End(rects, 84);
  t.push_back({"badge_view_sBadgeViewRects", "u8", rects});
  auto moves = [](std::initializer_list<int16_t> v) {
    Bytes b;
    for (int16_t x : v) b.push_back((uint8_t)x), b.push_back((uint8_t)((uint16_t)x >> 8));
    return b;
  };
  t.push_back({"badge_view_sBadgeViewMoves", "s16",
               moves({-192, 0, 100, 8, -192, 0, 100, 8, 0, -192, 200, 8, 0, -192, 200, 8})});
  t.push_back({"badge_view_sBadgeViewLeaderMoves", "s16", moves({320, 192, 0, 8, 192, 320, 0, 8})});
  t.push_back({"badge_view_sBadgeViewModelMoves", "s16", moves({-16, 0, 0, 8, 0, -16, 0, 8})});
  t.push_back({"badge_view_sBadgeViewMessageFrames", "s16", moves({60, 90})});
  Bytes leaders;
  for (uint32_t i = 0; i < 8; i++) Add32(leaders, 120 + 3 * i);
  t.push_back({"badge_view_sBadgeViewLeaderMessages", "u32", leaders});
  t.push_back({"badge_view_sBadgeViewBadgeSEs", "u16", moves({2170, 2171, 2172, 2173, 2174, 2175, 2176, 2177})});
  t.push_back({"badge_view_sBadgeViewLeaderClasses", "u16", moves({1, 2, 3, 4, 5, 6, 7, 8})});
  t.push_back({"badge_view_sBadgeViewButtonActors", "u32", Words({0, 1, 2, 3})});
  Bytes msg, leaderArea, badgeArea;
  AddRect(msg, 136, 167, 0, 255);
  End(msg, 8);
  AddRect(leaderArea, 136, 167, 0, 255);
  End(leaderArea, 8);
  AddRect(badgeArea, 136, 167, 0, 255);
  End(badgeArea, 8);
  t.push_back({"badge_view_sBadgeViewMessageRect", "u8", msg});
  t.push_back({"badge_view_sBadgeViewLeaderArea", "u8", leaderArea});
  t.push_back({"badge_view_sBadgeViewBadgeArea", "u8", badgeArea});
  t.push_back({"badge_view_sBadgeViewWinDef", "u8", Bytes{4, 1, 1, 30, 14, 15}});
  // Main 3 and 2, sub 2, 1, 3, 0 and main 1: the panel on sub 3 and 0.
  t.push_back({"badge_view_sBadgeViewBGs", "u32", Words({3, 2, 6, 5, 7, 4, 1})});
  Bytes layers;
  const uint8_t l[7][4] = {{31, 0, 0, 3}, {30, 1, 0, 2}, {31, 0, 0, 2}, {30, 1, 0, 3}, {29, 2, 0, 1}, {28, 3, 0, 0},
                           {29, 2, 0, 1}};
  for (const auto &r : l) {
    Add32(layers, 0);
    const Bytes h = Layer(r[0], r[1], r[2], 0x4000, r[3]);
    layers.insert(layers.end(), h.begin(), h.end());
  }
  t.push_back({"badge_view_sBadgeViewLayers",
               "u32,s32*2,u32*2,u8*4,u32,u8*4,s32,u32,s32*2,u32*2,u8*4,u32,u8*4,s32,u32,s32*2,u32*2,u8*4,u32,u8*4,s32,"
               "u32,s32*2,u32*2,u8*4,u32,u8*4,s32,u32,s32*2,u32*2,u8*4,u32,u8*4,s32,u32,s32*2,u32*2,u8*4,u32,u8*4,s32,"
               "u32,s32*2,u32*2,u8*4,u32,u8*4,s32",
               layers});
  t.push_back({"badge_view_sBadgeViewVRAM", "s32", Banks(true)});
  Bytes lights(40, 0);
  lights[0] = 0;
  lights[4] = 0xFF, lights[5] = 0x7F;  // light 0 white
  t.push_back({"badge_view_sBadgeViewLightList", "u8", lights});
  t.push_back({"badge_view_sBadgeViewCamera", "s32", Words({0, 0, 0x20000, 0, 0x1000, 0})});
  // The badges' models are not in the kit: member 200 of archive 39.
  Bytes scenes;
  for (int i = 0; i < 8; i++) Add32(scenes, 39), scenes.push_back(200), scenes.push_back(0), scenes.push_back(0),
                                                scenes.push_back(0);
  t.push_back({"badge_view_sBadgeViewScenes", "u32,u16*2", scenes});
}

// Archive 39: palettes, characters, screens, cells and sequences of the
// card and the case; archive 40: the other players' 16 pictures and their
// screen.
std::vector<romfix::File> TrainerCardArchives() {
  std::vector<Bytes> m(56);
  std::vector<uint16_t> colours(16 * 16, 0);
  for (uint32_t i = 0; i < colours.size(); i++) colours[i] = (uint16_t)(i * 0x21);
  for (uint32_t f : {0u, 1u, 3u, 4u, 7u, 15u, 18u}) m[f] = Palettes(colours);
  for (uint32_t f = 8; f <= 14; f++) m[f] = m[f + 11] = Palettes(colours);
  for (uint32_t f : {28u, 29u, 30u, 32u, 33u, 35u, 36u, 37u}) m[f] = Tiles({0, 1, 2});
  m[31] = ObjTiles(4, 1);
  m[34] = ObjTiles(4, 2);
  for (uint32_t f : {38u, 40u, 41u, 42u, 47u, 50u, 51u}) m[f] = Screen(0);
  m[48] = m[49] = Screen(1);  // the front
  m[43] = m[44] = Screen(2);  // the back, still
  m[45] = m[46] = Screen(3);  // the back, animated
  m[52] = m[53] = OneCell(1, 0);
  m[54] = Sequences(16, {8, 9, 12});
  m[55] = Sequences(36, {8, 9, 17, 19, 21, 23, 30, 31, 32, 33, 34, 35});
  std::vector<Bytes> u(33);
  for (uint32_t i = 0; i < 16; i++) u[i] = Tiles({0, 1, 2}), u[16 + i] = Palettes(colours);
  u[32] = Screen(4);
  return {{ArchivePath(39), romfix::Varc(m)}, {ArchivePath(40), romfix::Varc(u)}};
}

void TrainerCardMessageFiles(std::vector<Bytes> &members) {
  std::vector<std::vector<uint16_t>> card(129), classes(16);
  for (uint32_t i = 0; i < card.size(); i++) card[i] = Text("C" + std::to_string(i));
  card[27] = Text(":");
  card[61] = WithWords("$", {0});
  card[62] = WithWords("S", {0, 1, 2});
  card[63] = WithWords("E", {0, 1, 2, 3, 4});
  card[64] = WithWords("#", {0});
  card[25] = WithWords("Avenue ", {7});
  card[26] = WithWords("Shops ", {7});
  for (uint32_t b = 0; b < 8; b++) card[89 + 3 * b] = WithWords("Got ", {0, 1, 2});
  for (uint32_t i = 0; i < classes.size(); i++) classes[i] = Text("V" + std::to_string(i));
  members[379] = romfix::MessageFile({card});
  members[383] = romfix::MessageFile({classes});
}

// The saved game's trainer info (block 52): badges 0, 1 and 4.
Bytes SavedTrainerInfo() {
  Bytes b(240, 0);
  b[4] = 0x13;
  return b;
}

// The saved game's signature block (33): no signature yet, the three
// badges dated 2026-03-0<n> at polish 240, their time stored at 0.
Bytes SavedTimeSig() {
  Bytes b(1624, 0);
  for (uint32_t badge : {0u, 1u, 4u}) {
    uint8_t *d = b.data() + 1540 + 4 * badge;
    d[0] = 26, d[1] = 3, d[2] = (uint8_t)(1 + badge);
    b[1592 + 2 * badge] = 240;
  }
  return b;
}

// The saved game's hub block (32): greeting sentences 0 (type 1, sentence
// 2 with a word and the number 3) and 1 (type 0, sentence 0, no words).
Bytes SavedHaloxPhrases() {
  Bytes b(146, 0);
  const uint16_t phrases[2][4] = {{1, 2, 1697, 0x0803}, {0, 0, 0xFFFF, 0xFFFF}};
  for (uint32_t p = 0; p < 2; p++)
    for (uint32_t i = 0; i < 4; i++) b[8 * p + 2 * i] = (uint8_t)phrases[p][i], b[8 * p + 2 * i + 1] = (uint8_t)(phrases[p][i] >> 8);
  return b;
}

}  // namespace m2kit
