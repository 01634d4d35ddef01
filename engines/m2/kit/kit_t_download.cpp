// Engine M2's kit: the tournament download screens. Their frame (8 layers:
// main BG0 messages, BG1 info, BG2 list and slots, BG3 background; sub BG0
// title, BG1 and BG2 the cursor layers, BG3 background), windows, sprites
// and touch rectangles, archive 266 (palettes 0-3, characters 4-6, row
// screens 10 and 11, the positions in member 16) and message file 404:
// 0 the slots' title, 1 "<0>" (a slot or row name), 2 the list's title,
// 3-5 the detail tabs' titles, 6-8 "<0>" detail entries, 12 "None",
// 13-16 the rules, 17 "<0>" info title, 18 and 19 the labels, 20-32 the
// application's 13 messages, 33 "Not stored.", 34-39 menu items.
#include <string>

#include "m2_kit.h"

namespace m2kit {

namespace {

constexpr uint32_t kArchive = 266;

// Copies each char by value into a 16-bit unit and leaves out the terminator; no end mark is added
// here. Only plain ASCII survives this unchanged where char is signed.
std::vector<uint16_t> Chars(const char *s) { return std::vector<uint16_t>(s, s + std::string(s).size()); }
// Appends the same four units that word(0) yields in the subway records' file: the placeholder for
// word 0. It follows directly, so a text before it must bring its own trailing space, and "" gives
// the bare placeholder.
std::vector<uint16_t> Word0(const char *before) {
  std::vector<uint16_t> v = Chars(before);
  for (uint16_t c : {0xF000, 0x0100, 1, 0}) v.push_back(c);
  return v;
}

// The casts keep a negative value's bit pattern: -1 is stored as 0xFFFF.
void S16s(Bytes &b, std::initializer_list<int> values) {
  for (int v : values) Add16(b, (uint16_t)(int16_t)v);
}

// A window row: layer, x, y, width, height, palette.
void Win(Bytes &b, uint8_t layer, uint8_t x, uint8_t y, uint8_t w, uint8_t h, uint8_t pal) {
  for (uint8_t v : {layer, x, y, w, h, pal}) b.push_back(v);
}

// The order is top, bottom, left, right, not x and y first. The edges are the last pixels inside:
// 168 to 191 reaches the bottom line of a 192-line screen.
void Rect(Bytes &b, uint8_t top, uint8_t bottom, uint8_t left, uint8_t right) {
  for (uint8_t v : {top, bottom, left, right}) b.push_back(v);
}

// A sprite row: sequence, priorities, visible, flags, point.
void Sprite(Bytes &b, uint8_t seq, uint8_t visible, uint8_t flags, uint8_t point) {
  // The zeros are cast because a braced list in a range for needs one element type; a bare 0 would
  // be an int and not compile.
  for (uint8_t v : {seq, uint8_t(0), uint8_t(0), visible, uint8_t(0), flags, point, uint8_t(0)}) b.push_back(v);
}

}  // namespace

// Appends each table as a name, a field format and its bytes, so the bytes must be pushed in the
// format's order. The numbers in them are tied to the other two functions: message numbers index
// the texts of TDownloadMessageFile, member and point numbers those of TDownloadArchive. Change
// them together.
void TDownloadTables(std::vector<Table> &t) {
  t.push_back({"app_graphic_sTDownloadVRAMConfig", "s32*12",
               Words({0x10, 0, 0x80, 0, 0x20, 0, 0x100, 0, 0x07, 0x40, 0x10, 0x10})});
  t.push_back({"app_graphic_sTDownloadLCDConfig", "s32*4", Words({1, 0, 0, 0})});
  Bytes layers;
  const uint8_t screens[8] = {31, 30, 29, 28, 31, 30, 29, 28};
  // Layers 0-3 are the main screen's and 4-7 the sub screen's, so layer 5 takes the same arguments
  // as layer 1: 30, 1, 1. A row is 44 bytes: the layer, 32 from LayerSetup and two closing words.
  for (uint32_t l = 0; l < 8; l++) {
    Add32(layers, l);
    const Bytes h = LayerSetup(screens[l], (uint8_t)(l % 4), (uint8_t)(l % 4));
    layers.insert(layers.end(), h.begin(), h.end());
    Add32(layers, 0);
    Add32(layers, 1);
  }
  t.push_back({"app_graphic_sTDownloadBGSetups", "u32,s32*2,u32*2,u8*4,u32,u8*4,s32,u32*2", layers});
  t.push_back({"app_graphic_sTDownloadClActSetup", "s16*4,u8*4,u32,u16*6", ClActSetup(0)});

  Bytes msgs;
  S16s(msgs, {20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32});
  t.push_back({"t_download_util_sTDownloadMessages", "s16", msgs});
  Bytes failed;
  S16s(failed, {33});
  t.push_back({"t_download_util_sTDownloadSaveFailedMsg", "s16", failed});
  // Buttons: normal, pressed, disabled, unread.
  Bytes anims;
  // Button b owns sequences 3b to 3b + 2, so button 2 has 6, 7 and 8. The button sprites below and
  // the play-once list of member 8 count the same way.
  for (int b = 0; b < 6; b++) S16s(anims, {3 * b, 3 * b + 1, 3 * b + 2, 0});
  t.push_back({"t_download_util_sTDownloadButtonAnims", "s16", anims});
  Bytes wins;
  Win(wins, 1, 2, 1, 28, 2, 7);   // 0 info title
  Win(wins, 1, 2, 4, 10, 2, 7);   // 1 first label
  Win(wins, 1, 12, 4, 18, 2, 7);  // 2 rules
  Win(wins, 1, 2, 7, 28, 6, 7);   // 3 long text
  Win(wins, 1, 2, 14, 10, 2, 7);  // 4 second label
  Win(wins, 1, 2, 17, 28, 4, 7);  // 5 short text
  Win(wins, 4, 1, 0, 30, 3, 8);   // 6 screen title
  Win(wins, 0, 1, 13, 22, 4, 7);  // 7 question
  Win(wins, 0, 1, 19, 30, 4, 7);  // 8 message
  // 255 stands where a layer would and ends the list. Nine rows of six bytes and this mark make
  // 55, padded to 60. A tenth row would make 61, and the resize would then cut the mark off, so
  // the size must grow with the rows.
  wins.push_back(255);
  wins.resize(60, 0);
  t.push_back({"t_download_util_sTDownloadWindows", "u8", wins});
  t.push_back({"t_download_util_sTDownloadBGPltts", "u8", Bytes{0, 0, 0, 6, 4, 1, 0, 6, 255, 0, 0, 0}});
  Bytes chars{3, 5, 0, 0, 7, 6, 0, 0, 255, 0, 0, 0};
  chars.resize(32, 0);
  t.push_back({"t_download_util_sTDownloadBGChars", "u8", chars});
  Bytes screens2{3, 10, 0, 0, 7, 11, 0, 0, 255, 0, 0, 0};
  screens2.resize(32, 0);
  t.push_back({"t_download_util_sTDownloadBGScreens", "u8", screens2});
  Bytes modeChars{2, 6, 0, 0, 255, 0, 0, 0};
  modeChars.resize(32, 0);
  t.push_back({"t_download_util_sTDownloadModeBGChars", "u8", modeChars});
  Bytes modeScreens{2, 11, 0, 0, 255, 0, 0, 0};
  modeScreens.resize(32, 0);
  t.push_back({"t_download_util_sTDownloadModeBGScreens", "u8", modeScreens});
  Bytes saved;
  // The text rows 4, 10 and 16 lie at y 32, 80 and 128, the tops of the slots' touch rectangles
  // below.
  for (uint8_t s = 0; s < 3; s++) Win(saved, 2, 4, (uint8_t)(4 + 6 * s), 24, 2, 7);
  saved.push_back(255);
  saved.resize(24, 0);
  t.push_back({"t_download_util_sTDownloadSavedWindows", "u8", saved});
  Bytes received;
  for (uint8_t r = 0; r < 5; r++) Win(received, 0, 2, (uint8_t)(4 + 3 * r), 26, 2, 7);
  received.push_back(255);
  received.resize(36, 0);
  t.push_back({"t_download_util_sTDownloadReceivedWindows", "u8", received});
  Bytes ranges;
  S16s(ranges, {14, 3, 9, 0, 14, 3, 9, 5});
  t.push_back({"t_download_util_sTDownloadModeWindowRanges", "s16", ranges});
  Bytes m;
  // Choose, Details, Cancel. Each menu has four entries, with -1 in the spare ones; 0 could not
  // serve, being the number of a real text.
  S16s(m, {34, 35, 36, -1});
  t.push_back({"t_download_util_sTDownloadSavedMenuMsgs", "s16", m});
  // The buffer is reused; without clearing it the next table would begin with this menu's four
  // entries.
  m.clear();
  S16s(m, {37, 35, 36, -1});
  t.push_back({"t_download_util_sTDownloadReceivedMenuMsgs", "s16", m});
  m.clear();
  S16s(m, {38, 39, -1, -1});
  t.push_back({"t_download_util_sTDownloadReturnMenuMsgs", "s16", m});
  m.clear();
  S16s(m, {35, 36, -1, -1});
  t.push_back({"t_download_util_sTDownloadSelectMenuMsgs", "s16", m});
  // Saved and select: 0 back, 1 and 2 unused, 3-5 the slots.
  Bytes slots;
  Rect(slots, 168, 191, 224, 255);
  // These empty rectangles hold places 1 and 2, so that slot s keeps index 3 + s.
  Rect(slots, 0, 0, 0, 0);
  Rect(slots, 0, 0, 0, 0);
  // Slot 2 covers y 128 to 159, which ends above the back button's 168.
  for (uint8_t s = 0; s < 3; s++) Rect(slots, (uint8_t)(32 + 48 * s), (uint8_t)(63 + 48 * s), 16, 239);
  // A top of 255 lies below the last screen line, so it can end the list without being mistaken
  // for a real rectangle.
  Rect(slots, 255, 0, 0, 0);
  t.push_back({"t_download_util_sTDownloadSavedTouchRects", "u8", slots});
  t.push_back({"t_download_util_sTDownloadSelectTouchRects", "u8", slots});
  Bytes recv;
  // Here index 0 is the empty one and back is 1, unlike the slots' table, where back is 0.
  Rect(recv, 0, 0, 0, 0);
  Rect(recv, 168, 191, 224, 255);
  Rect(recv, 255, 0, 0, 0);
  t.push_back({"t_download_util_sTDownloadReceivedTouchRects", "u8", recv});
  // Detail: 1 back, 2 page down, 3 page up, 4-6 tabs, 7 the scroll bar.
  Bytes detail;
  Rect(detail, 0, 0, 0, 0);
  Rect(detail, 168, 191, 224, 255);
  Rect(detail, 168, 191, 192, 215);
  Rect(detail, 168, 191, 160, 183);
  // The tabs span x 8-63, 72-127 and 136-191, with eight pixels between them.
  for (uint8_t tab = 0; tab < 3; tab++) Rect(detail, 0, 23, (uint8_t)(8 + 64 * tab), (uint8_t)(63 + 64 * tab));
  Rect(detail, 32, 167, 240, 255);
  Rect(detail, 255, 0, 0, 0);
  t.push_back({"t_download_util_sTDownloadDetailTouchRects", "u8", detail});
  Bytes titles;
  // Number 1 is skipped because it is the bare placeholder for a name, not a title.
  S16s(titles, {0, 2, 3, 4, 5});
  t.push_back({"t_download_util_sTDownloadTitleMsgs", "s16", titles});
  Bytes details;
  S16s(details, {6, 7, 8});
  t.push_back({"t_download_util_sTDownloadDetailMsgs", "s16", details});
  Bytes rules;
  S16s(rules, {13, 14, 15, 16});
  t.push_back({"t_download_util_sTDownloadRulesMsgs", "s16", rules});
  Bytes labels;
  S16s(labels, {17, 18, 19});
  t.push_back({"t_download_util_sTDownloadInfoLabels", "s16", labels});
  Bytes tabs;
  S16s(tabs, {4, 5, 6, 7, 8, 9});
  t.push_back({"t_download_util_sTDownloadTabAnims", "s16", tabs});
  // Palette 0 into slot 3 at 0, 4 palettes; characters 5 into slot 4;
  // cells 7 into slot 5 with animations 8.
  Bytes res;
  for (uint16_t v : {0, 3, 0, 4, 5, 4, 7, 5, 8}) Add16(res, v);
  t.push_back({"t_download_util_sTDownloadObjRes", "u16", res});
  Bytes actors;
  // The last argument is a point of member 16: 17 for the knob, 18 for the first list row, 27 to
  // 29 for the slots. Nine rows of eight bytes and the end mark make 73 of the 80 bytes; a tenth
  // row would push the mark out.
  Sprite(actors, 0, 0, 1, 17);  // knob
  Sprite(actors, 1, 0, 0, 0);   // unused
  Sprite(actors, 2, 1, 1, 18);  // cursor
  for (uint8_t tab = 0; tab < 3; tab++) Sprite(actors, 4, 0, 1, (uint8_t)(14 + tab));
  for (uint8_t s = 0; s < 3; s++) Sprite(actors, 10, 0, 1, (uint8_t)(27 + s));
  actors.push_back(255);
  actors.resize(80, 0);
  t.push_back({"t_download_util_sTDownloadObjActors", "u8", actors});
  Bytes buttons;
  for (uint8_t b = 0; b < 6; b++) Sprite(buttons, (uint8_t)(3 * b), 1, 1, (uint8_t)(8 + b));
  buttons.push_back(255);
  buttons.resize(56, 0);
  t.push_back({"t_download_util_sTDownloadButtonActors", "u8", buttons});
  Bytes objRes, buttonRes;
  for (uint16_t v : {3, 4, 5, 9, 0}) Add16(objRes, v);
  for (uint16_t v : {0, 1, 2, 6, 1}) Add16(buttonRes, v);
  t.push_back({"t_download_util_sTDownloadObjActorRes", "u16", objRes});
  t.push_back({"t_download_util_sTDownloadButtonActorRes", "u16", buttonRes});
  // The list's touch: rows, then the end.
  Bytes touch;
  // Each entry is a rectangle and a 32-bit value. The rows' area is 144 pixels high, six rows of
  // 24.
  Rect(touch, 24, 167, 16, 223);
  Add32(touch, 0);
  Rect(touch, 24, 167, 232, 255);
  Add32(touch, 1);
  Rect(touch, 255, 0, 0, 0);
  Add32(touch, 0);
  touch.resize(80, 0);
  t.push_back({"t_download_util_sTDownloadListTouch", "u8*4,s32", touch});
  Bytes noScroll;
  // The same rows' area with value 0, but without the right-hand strip of value 1.
  Rect(noScroll, 24, 167, 16, 223);
  Add32(noScroll, 0);
  Rect(noScroll, 255, 0, 0, 0);
  Add32(noScroll, 0);
  noScroll.resize(80, 0);
  t.push_back({"t_download_util_sTDownloadListTouchNoScroll", "u8*4,s32", noScroll});
  // Main BG2 rows 24 px apart from y 24, text at 1,0 of 26 x 2 characters.
  Bytes setup;
  for (uint8_t v : {2, 255, 2, 3, 28, 3, 1, 0, 26, 2, 7, 8, 8, 6, 4, 3, 2, 2, 0, 0}) setup.push_back(v);
  Add16(setup, 12);
  Add16(setup, 2);
  setup.push_back(0);
  setup.push_back(6);
  // 26 bytes are written so far; the padding supplies the three zero u16 and three null four-byte
  // pointers, 26 + 6 + 12 = 44.
  setup.resize(44, 0);
  t.push_back({"t_download_util_sTDownloadListSetup", "u8*20,u16*2,u8*2,u16*3,ptr,ptr,ptr", setup});
  Bytes scroll;
  for (uint16_t v : {0x80, 0x2000}) Add16(scroll, v);
  t.push_back({"t_download_util_sTDownloadBGScroll", "u16", scroll});
}

Bytes TDownloadMessageFile() {
  // The index is the message number, so no entry may be dropped or moved. Numbers 9 to 11 are not
  // set below and keep "-".
  std::vector<std::vector<uint16_t>> texts(40, Chars("-"));
  texts[0] = Chars("Stored");
  texts[1] = Word0("");
  texts[2] = Chars("Received");
  texts[3] = Chars("Species");
  texts[4] = Chars("Items");
  texts[5] = Chars("Move");
  for (int i = 6; i <= 8; i++) texts[i] = Word0("");
  texts[12] = Chars("None");
  texts[13] = Chars("Singles");
  texts[14] = Chars("Doubles");
  texts[15] = Chars("Triples");
  texts[16] = Chars("Rotation");
  texts[17] = Word0("");
  texts[18] = Chars("Rules");
  texts[19] = Chars("About");
  const char *said[13] = {"Choose one.", "Play ", "Store ", "Overwrite ", "Really overwrite ", "Received.",
                          "Already stored.", "Leave?", "Leave?", "Choose a slot.", "Erasing.", "Saving.",
                          "Stored."};
  // Entries 1 to 4 take a word after them: message 22 becomes "Store " and the placeholder.
  for (int i = 0; i < 13; i++) texts[20 + i] = (i >= 1 && i <= 4) ? Word0(said[i]) : Chars(said[i]);
  texts[33] = Chars("Not stored.");
  const char *items[6] = {"Choose", "Details", "Cancel", "Store", "Yes", "No"};
  for (int i = 0; i < 6; i++) texts[34 + i] = Chars(items[i]);
  return romfix::MessageFile({texts});
}

romfix::File TDownloadArchive() {
  // The index is the member number. Members 12 to 15 are never set and stay empty, which keeps the
  // points at 16.
  std::vector<Bytes> m(17);
  std::vector<uint16_t> bg(96, 0);
  // 0x0421 is one step in each of the three five-bit channels, so 0 to 31 run from black to white:
  // 5 gives 0x14A5. From 32 on carries spill into the next channel, and the mask drops bit 15: 32
  // gives 0x0420.
  for (uint32_t i = 0; i < bg.size(); i++) bg[i] = (uint16_t)(i * 0x0421 & 0x7FFF);
  m[0] = Palettes(bg);
  m[1] = Palettes(bg);
  m[2] = Palettes(std::vector<uint16_t>(32, 0x7FFF));
  // Tab palettes A (colours 48-63, red) and B (64-79, blue).
  std::vector<uint16_t> tabs(80, 0);
  for (uint32_t i = 48; i < 64; i++) tabs[i] = 0x001F;
  for (uint32_t i = 64; i < 80; i++) tabs[i] = 0x7C00;
  m[3] = Palettes(tabs);
  m[4] = Tiles({0, 1});
  m[5] = ObjTiles(4, 1);
  m[6] = Tiles({0, 2});
  m[7] = OneCell(0, 0);
  // The pressed buttons (3b + 1) and the decided cursor (3) play once.
  m[8] = Sequences(20, {1, 3, 4, 7, 10, 13, 16});
  m[9] = Bytes();
  m[10] = Screen(1);
  m[11] = Screen(0);
  // 30 points: list rows from point 18 (y 24 + 24 r), slots from point 27.
  Bytes pos;
  for (int p = 0; p < 30; p++) {
    // Points outside the ranges below stay at 8, 0. The ranges do not overlap, so the order of the
    // tests is free: point 10 is 96, 180; point 20 is 8, 72; point 28 is 8, 96, about the middle
    // of slot 1's 80 to 111.
    int x = 8, y = 0;
    if (p >= 18 && p < 27) y = 24 + 24 * (p - 18);
    if (p >= 27) y = 48 + 48 * (p - 27);
    if (p >= 8 && p < 14) x = 40 * (p - 8) + 16, y = 180;
    // The knob's start: the middle of the scroll bar's x 240 to 255, eight pixels under its top at
    // 32.
    if (p == 17) x = 248, y = 40;
    Add16(pos, (uint16_t)x);
    Add16(pos, (uint16_t)y);
  }
  m[16] = pos;
  return {ArchivePath(kArchive), romfix::Varc(m)};
}

}  // namespace m2kit
