// Engine F's kit: the sentence editor's tables (its application template,
// touch rectangles, the group grid's neighbours, the letter table, the
// display's banks, modes and layers) and its graphics archive (76).
#include "fkit.h"

#include "romfix/fmsgfix.h"
#include "romfix/romfix.h"

namespace fkit {

// The word list's group lists (512 words of room each, a set of
// alternatives as 0xFFFE, its size, its words) and their lengths in
// entries, and the letter lists (384 words of room, ending 0xFFFF).
static void AddWordListTables(std::vector<Table> *t) {
  std::vector<std::vector<uint16_t>> groups(12);
  const uint32_t banks[12] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 9, 8};
  for (uint32_t g = 0; g < 12; g++) {
    const uint32_t first = g == 11 ? 2 : 0, end = g == 8 ? 2 : kWordCounts[banks[g]];
    for (uint32_t e = first; e < end; e++) groups[g].push_back(KitWordId(banks[g], e));
  }
  groups[kWordSetGroup] = {KitWordId(4, 0), 0xFFFE, 2, KitWordId(4, 1), KitWordId(4, 2), KitWordId(4, 3)};
  Bytes lists, rows;
  for (uint32_t g = 0; g < 12; g++) {
    std::vector<uint16_t> l = groups[g];
    const uint32_t length = g == kWordSetGroup ? 3 : (uint32_t)l.size();
    l.resize(512, 0xFFFF);
    for (uint16_t w : l) Add16(lists, w);
    Add32(rows, 0), Add32(rows, 0), Add32(rows, length);
  }
  t->push_back({"sentence_word_list_sGroupWordLists", "u16", lists});
  t->push_back({"sentence_word_list_sGroupData", "ptr*2,u32", rows});
  Bytes letters, pointers;
  for (uint32_t l = 0; l < 27; l++) {
    std::vector<uint16_t> words;
    if (l == kWordLetter) {
      for (uint32_t b = 0; b < 11; b++)
        for (uint32_t e = 0; e < kWordCounts[b]; e++) {
          if (b == 4 && e == 1) words.insert(words.end(), {0xFFFE, 2, KitWordId(4, 2), KitWordId(4, 1)});
          if (b != 4 || (e != 1 && e != 2)) words.push_back(KitWordId(b, e));
        }
    }
    words.resize(384, 0xFFFF);
    for (uint16_t w : words) Add16(letters, w);
    Add32(pointers, 0);
  }
  t->push_back({"sentence_word_list_sLetterWordLists", "u16", letters});
  t->push_back({"sentence_word_list_sWordsByAlphabet", "ptr", pointers});
}

void AddEasyChatTables(std::vector<Table> *t) {
  Bytes app;
  for (uint32_t v : {0u, 0u, 0u, kEasyChatOverlay}) Add32(app, v);
  t->push_back({"easy_chat_gEasyChatAppTemplate", "ptr*3,u32", app});
  // {top, bottom, left, right}: the group and letter mode buttons, the word
  // list's up and down arrows, and a strip along the foot.
  Bytes rects;
  for (const auto &r : kEasyChatTouchRects) rects.insert(rects.end(), {r[0], r[1], r[2], r[3]});
  t->push_back({"easy_chat_EasyChatApp_New.rects", "u8*4", rects});
  // Four rows of three groups: up from the top row and down from the foot
  // row reach the cancel button, left and right wrap in the row.
  Bytes groups;
  for (uint32_t g = 0; g < 12; g++) {
    const uint32_t row = g / 3, column = g % 3;
    groups.push_back((uint8_t)(row == 0 ? 254 : g - 3));
    groups.push_back((uint8_t)(row == 3 ? 254 : g + 3));
    groups.push_back((uint8_t)(row * 3 + (column + 2) % 3));
    groups.push_back((uint8_t)(row * 3 + (column + 1) % 3));
  }
  t->push_back({"easy_chat_EasyChat_HandleGroupModeCursorMovement.adjacentGroups", "u8*4", groups});
  AddWordListTables(t);
  // Three rows of nine letters: up from the top row and down from the foot
  // row reach the cancel button, no move past the row's ends; the cancel
  // button leads back to the column's top or foot letter.
  Bytes letters;
  const std::vector<uint16_t> codes = romfix::FCodes("ABCDEFGHIJKLMNOPQRSTUVWXYZ?");
  for (uint32_t i = 0; i < 27; i++) {
    const uint32_t row = i / 9, column = i % 9;
    Add16(letters, codes[i]);
    letters.push_back((uint8_t)(8 + 24 * column));
    letters.push_back((uint8_t)(8 + 24 * row));
    letters.push_back((uint8_t)(row == 0 ? 254 : i - 9));
    letters.push_back((uint8_t)(row == 2 ? 254 : i + 9));
    letters.push_back((uint8_t)(column == 0 ? 255 : i - 1));
    letters.push_back((uint8_t)(column == 8 ? 255 : i + 1));
    letters.push_back((uint8_t)column);
    letters.push_back((uint8_t)(18 + column));
  }
  t->push_back({"easy_chat_sABCModeChars", "u16,u8*8", letters});
  // Main BG B, sub BG C, main objects E+F, sub objects I.
  Bytes banks;
  for (uint32_t v : {0x2u, 0u, 0x4u, 0u, 0x30u, 0u, 0x100u, 0u, 0u, 0u}) Add32(banks, v);
  t->push_back({"easy_chat_sEasyChatVramBanks", "u32*10", banks});
  Bytes modes;
  for (uint32_t v : {1u, 0u, 0u, 0u}) Add32(modes, v);
  t->push_back({"easy_chat_sEasyChatGraphicsModes", "u32*4", modes});
  // Upper layers 0-3 (layer 1 two screens wide), the lower screen's layer 0.
  Bytes layers;
  const uint8_t places[5][3] = {{1, 1, 0}, {2, 2, 1}, {4, 3, 2}, {5, 4, 3}, {1, 1, 0}};
  for (uint32_t i = 0; i < 5; i++) {
    Bytes b = LayerTemplate(places[i][0], places[i][1], places[i][2]);
    b[16] = 1;  // 32 x 32 entries
    if (i == 1) b[16] = 3, b[8] = 0x00, b[9] = 0x10;
    layers.insert(layers.end(), b.begin(), b.end());
  }
  t->push_back({"easy_chat_sEasyChatLayers", "s32*2,u32*2,u8*8,u32", layers});
  // The confirm and quit buttons' windows on upper layer 3.
  Bytes buttons;
  for (uint32_t b = 0; b < 2; b++) {
    buttons.insert(buttons.end(), {3, (uint8_t)(4 + 16 * b), 6, 8, 2, 11});
    Add16(buttons, (uint16_t)(32 + 16 * b));
  }
  t->push_back({"easy_chat_sEasyChatButtonRowWindows", "u8*6,u16", buttons});
  // The mode buttons' frames, the pressed look from its second frame to the
  // selected one with the other button released, and the labels' rows in
  // the sheet, a frame's 56 pixels apart.
  Bytes frames, anims, labelYs;
  for (uint32_t f = 0; f < 8; f++) Add16(frames, (uint16_t)(kEasyChatFrameMember0 + f));
  for (int16_t v : {1, 0, 3, 3, 4, 3, 14, 5, 0, 3, 14, 0, 3, 3}) Add16(anims, (uint16_t)v);
  for (uint16_t y : {0, 56, 112, 168}) Add16(labelYs, y);
  t->push_back({"easy_chat_sEasyChatModeButtonFrames", "u16", frames});
  t->push_back({"easy_chat_sEasyChatModeButtonAnims", "s16*7", anims});
  t->push_back({"easy_chat_sEasyChatModeButtonLabelYs", "s16", labelYs});
  // The cancel buttons under the groups and under the letters.
  t->push_back({"easy_chat_EasyChatCategories_PrintCancelText.windowPositions", "u8*2", Bytes{12, 19, 44, 19}});
}

void AddEasyChatFiles(std::vector<romfix::File> *f, std::vector<Bytes> *banks) {
  std::vector<Bytes> members(34);
  // The category panel: two screens side by side (64 x 32 entries naming
  // their column) and 16 tiles.
  std::vector<uint16_t> panel(64 * 32);
  for (uint32_t i = 0; i < panel.size(); i++) panel[i] = (uint16_t)(i % 64 % 16);
  members[2] = romfix::LzLiterals(romfix::G2dFile({romfix::G2dScrn(512, 256, 0, panel)}));
  members[3] = romfix::LzLiterals(romfix::G2dFile({romfix::G2dChar(1, 16, 3, Bytes(16 * 32, 0x21))}));
  // The entry layer's and the button row's screens and tiles; ten entry
  // palettes of colours 0x100 * palette + i and four more.
  std::vector<uint16_t> screen(32 * 32);
  for (uint32_t i = 0; i < screen.size(); i++) screen[i] = (uint16_t)(i % 8);
  for (uint32_t m : {0u, 4u}) members[m] = romfix::LzLiterals(romfix::G2dFile({romfix::G2dScrn(256, 256, 0, screen)}));
  for (uint32_t m : {1u, 5u})
    members[m] = romfix::LzLiterals(romfix::G2dFile({romfix::G2dChar(1, 8, 3, Bytes(8 * 32, (uint8_t)(0x11 * m)))}));
  std::vector<uint16_t> palettes(14 * 16);
  for (uint32_t i = 0; i < palettes.size(); i++) palettes[i] = (uint16_t)(0x100 * (i / 16) + i % 16);
  members[6] = romfix::G2dFile({romfix::G2dPltt(3, palettes)});
  // The upper screen's sprite cells, animations, tiles and palette.
  members[7] = romfix::LzLiterals(SpriteCells());
  members[8] = romfix::LzLiterals(SpriteAnims());
  members[9] = romfix::LzLiterals(SpriteChars(0x4C));
  std::vector<uint16_t> colours(16);
  for (uint32_t i = 0; i < colours.size(); i++) colours[i] = (uint16_t)(0x300 + i);
  members[10] = romfix::G2dFile({romfix::G2dPltt(3, colours)});
  // The touch screen: its layer's screen, the button sheet (11 x 57
  // tiles), the palette, the arrows' cells, animations, tiles and palette,
  // and the buttons' eight frames (11 x 7 entries, frame f's naming it).
  members[11] = romfix::LzLiterals(romfix::G2dFile({romfix::G2dScrn(256, 256, 0, screen)}));
  members[20] = romfix::LzLiterals(romfix::G2dFile({romfix::G2dChar(11, 57, 3, Bytes(11 * 57 * 32, 0))}));
  std::vector<uint16_t> lower(32);
  for (uint32_t i = 0; i < lower.size(); i++) lower[i] = (uint16_t)(0x500 + i);
  members[21] = romfix::G2dFile({romfix::G2dPltt(3, lower)});
  members[22] = romfix::LzLiterals(SpriteCells());
  members[23] = romfix::LzLiterals(SpriteAnims());
  members[24] = romfix::LzLiterals(SpriteChars(0x5D));
  members[25] = romfix::G2dFile({romfix::G2dPltt(3, colours)});
  for (uint32_t frame = 0; frame < 8; frame++) {
    std::vector<uint16_t> entries(11 * 7, (uint16_t)(0x100 + frame));
    members[kEasyChatFrameMember0 + frame] = romfix::LzLiterals(romfix::G2dFile({romfix::G2dScrn(88, 56, 0, entries)}));
  }
  f->push_back({ArchivePath(76), romfix::Varc(members)});
  // The category panel's texts: the twelve groups, the greyed name of an
  // empty one, the cancel button.
  std::vector<std::vector<uint16_t>> categories;
  for (uint32_t g = 0; g < 12; g++) categories.push_back(romfix::FCodes(("GROUP" + std::to_string(g)).c_str()));
  categories.push_back(romfix::FCodes("NONE"));
  categories.push_back(romfix::FCodes("CANCEL"));
  (*banks)[kEasyChatCategoryBank] = romfix::FMessageBank(categories);
  // The messages: the instruction (entry 0), the confirm question, the
  // incomplete notice, the quit question, yes and no, the mode buttons'
  // labels; the two buttons.
  std::vector<std::vector<uint16_t>> messages(13);
  const char *texts[13] = {"PICK WORDS", "M1", "M2", "M3", "M4", "M5", "CONFIRM?", "NOT DONE", "QUIT?", "YES", "NO",
                           "GROUPS", "LETTERS"};
  for (uint32_t e = 0; e < 13; e++) messages[e] = romfix::FCodes(texts[e]);
  (*banks)[kEasyChatMessageBank] = romfix::FMessageBank(messages);
  (*banks)[kEasyChatMessageBank + 1] = romfix::FMessageBank({romfix::FCodes("OK"), romfix::FCodes("QUIT")});
}

}  // namespace fkit
