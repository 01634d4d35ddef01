// The creature index's text sprites, button panels, habitat cell map,
// species texts by language and encounter places.
#include "f/voskzuv_text.h"

#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/font.h"
#include "f/font_oam.h"
#include "f/heap.h"
#include "f/message_bank.h"
#include "f/services.h"
#include "f/sprite.h"
#include "f/string.h"
#include "f/text_printer.h"
#include "f/varc.h"
#include "f/voskzuv.h"
#include "f/window.h"

namespace QZ_NS {

// Entry i + 1: the list position of met language slot i.
QZ_MACHDATA static u8 messageBankLanguageOrder[VOSKZUV_LANGUAGES];
// VoskzuvText_ForeignLanguage looks up slot + 1 here, so met language slot 0 uses entry 1.
QZ_ASSET(QZ_GAME_CODE, "voskzuv_text_messageBankLanguageOrder", messageBankLanguageOrder, "u8")
// The banks of the names, categories and entries by list position.
QZ_MACHDATA static u16 sNameBanks[VOSKZUV_LANGUAGES];
// Indexed by the slot TextSlot returns. The entry at OWN_LANGUAGE_POSITION goes unread in these
// three tables, because that position is turned into OWN_TEXTS first.
QZ_ASSET(QZ_GAME_CODE, "voskzuv_text_sNameBanks", sNameBanks, "u16")
QZ_MACHDATA static u16 sCategoryBanks[VOSKZUV_LANGUAGES];
QZ_ASSET(QZ_GAME_CODE, "voskzuv_text_sCategoryBanks", sCategoryBanks, "u16")
QZ_MACHDATA static u16 sEntryBanks[VOSKZUV_LANGUAGES];
QZ_ASSET(QZ_GAME_CODE, "voskzuv_text_sEntryBanks", sEntryBanks, "u16")

namespace {

enum : u32 {
  MESSAGE_ARCHIVE = 26,
  CATEGORY_BANK = 711,
  ENTRY_BANK = 706,
  TEXT_FONT = FONT_SUBSCREEN,
  TEXT_COLOURS = 0x030201,
  // The game's own texts rather than a met language's.
  OWN_TEXTS = 6,
  // The list position that TextSlot swaps for OWN_TEXTS. OWN_TEXTS and NO_TEXTS share their number
  // range with list positions, so neither may equal a position a met language can have.
  OWN_LANGUAGE_POSITION = 1,
  // TextSlot's answer for a language without a position. Callers must test for it before they
  // index a bank table.
  NO_TEXTS = 7,
};

// Positions are fixed point with 12 fraction bits: pixel 5 is stored as 20480.
constexpr FX_fx32 FX32_ONE = 4096;

// Members of the encounter archive by kind: dungeons by time of day, extra
// dungeons before and after the national index, the same for fields.
constexpr u32 kEncounterBases[10] = {4, 499, 994, 1489, 1984, 2479, 2974, 3469, 3964, 4459};

// ---------------------------------------------------------------- text sprites

u32 CharVramType(s32 screen) { return screen == VOSKZUV_SCREEN_TOUCH ? CHAR_TRANSFER_SUB : CHAR_TRANSFER_MAIN; }

// A slot counts as free while its fontOAM is null, so the pool has to start zeroed and a released
// slot has to be cleared again. Returns null when the pool is full.
VoskzuvTextData *FreeSlot(VoskzuvTextManager *m) {
  for (s32 i = 0; i < m->n; i++)
    if (!m->pool[i].fontOAM) return &m->pool[i];
  return nullptr;
}

// Returns the width of the text alone, without x, so a caller that wants to go on along the line
// continues at x plus the result.
u32 Print(Window *window, const String *text, u32 x, u32 y) {
  Text_AddPrinterWithParamsAndColor(window, TEXT_FONT, text, x, y, TEXT_SPEED_NO_TRANSFER, TEXT_COLOURS, nullptr);
  return Font_CalcStringWidth(TEXT_FONT, text, 0);
}

// ---------------------------------------------------------------- panel

VoskzuvPanelButton *ButtonAt(const VoskzuvPanel *p, s32 column, s32 row) {
  // Buttons lie row by row: with 4 columns, column 1 of row 2 is entry 2 * 4 + 1 = 9. There is no
  // range check here, so callers must keep the position inside the grid.
  return &p->buttons[row * p->columns + column];
}

// One step along a row (columns) or a column (rows): buttons that pass are
// skipped, the grid's edge and a refusing button keep the cursor.
void Step(VoskzuvPanel *p, s32 direction, BOOL columns) {
  // A direction of 0 would test the same button again and again, and on a passing button the loop
  // below would not end.
  if (direction != -1 && direction != 1) {
    ErrorHandling_AssertFail();
    return;
  }
  // The search moves copies, and the panel's cursor is written once a stopping button is found. A
  // search that runs over passing buttons to the edge therefore leaves the cursor where it began.
  s32 column = p->column, row = p->row;
  for (;;) {
    (columns ? column : row) += direction;
    // This test has to come before ButtonAt, which would read outside the array. The cursor does
    // not wrap round.
    if (column < 0 || column >= p->columns || row < 0 || row >= p->rows) return;
    const VoskzuvPanelButton *b = ButtonAt(p, column, row);
    // A button has one flag for each axis, so it can stop a move along its row and still be passed
    // over by a move along its column.
    const s32 flag = columns ? b->columnFlag : b->rowFlag;
    if (flag == VOSKZUV_PANEL_PASS) continue;
    if (flag != VOSKZUV_PANEL_STOP) return;
    p->column = column;
    p->row = row;
    return;
  }
}

// Makes one Step for each unit of value: -3 is three steps left or up, and 0 does nothing. Passed
// buttons don't count as steps, so with a passing button at column 1 a value of 1 goes from column
// 0 to column 2.
void Walk(VoskzuvPanel *p, s32 value, BOOL columns) {
  const s32 direction = value < 0 ? -1 : 1;
  for (s32 n = value < 0 ? -value : value; n > 0; n--) Step(p, direction, columns);
}

// ---------------------------------------------------------------- habitat map

enum : u32 { UP = 1, DOWN = 2, LEFT = 4, RIGHT = 8, UP_LEFT = 0x10, UP_RIGHT = 0x20, DOWN_LEFT = 0x40, DOWN_RIGHT = 0x80 };

// Edge cell by neighbour mask; the masks the rule can't make stay empty.
u8 EdgeType(u32 mask) {
  // Pairs of neighbour mask and edge cell. A field above and to the right gives 1 + 8 = 9 and so
  // cell 8; fields at the four corners alone give 240 and cell 31. The cells run from 2 to 47.
  // None may be 1, since 1 marks a field and the map is rewritten in place.
  static constexpr u8 kTypes[][2] = {
      {1, 2},    {2, 3},    {3, 6},    {4, 4},    {5, 7},    {6, 9},    {7, 12},   {8, 5},    {9, 8},    {10, 10},
      {11, 13},  {12, 11},  {13, 14},  {14, 15},  {15, 16},  {16, 17},  {18, 42},  {24, 46},  {26, 39},  {32, 18},
      {34, 43},  {36, 44},  {38, 38},  {48, 21},  {50, 33},  {64, 19},  {65, 40},  {72, 47},  {73, 37},  {80, 22},
      {88, 35},  {96, 24},  {112, 27}, {128, 20}, {129, 41}, {132, 45}, {133, 36}, {144, 23}, {160, 25}, {164, 34},
      {176, 28}, {192, 26}, {193, 32}, {208, 29}, {224, 30}, {240, 31},
  };
  for (const auto &t : kTypes)
    if (t[0] == mask) return t[1];
  // Mask 0, a cell with no field around it, ends here too and stays empty.
  return 0;
}

// A cell counts as a field at exactly 1, so edge cells already written are not taken for fields.
// Coordinates are signed because neighbours of the border cells lie at -1; those outside the map
// count as empty.
BOOL IsField(const u8 *map, u32 width, u32 height, s32 x, s32 y) {
  return x >= 0 && y >= 0 && (u32)x < width && (u32)y < height && map[(u32)y * width + (u32)x] == 1;
}

// Builds the key for EdgeType. Fields below and to the upper left give 2 + 16 = 18, which is edge
// cell 42.
u32 NeighbourMask(const u8 *map, u32 width, u32 height, s32 x, s32 y) {
  u32 m = 0;
  if (IsField(map, width, height, x, y - 1)) m |= UP;
  if (IsField(map, width, height, x, y + 1)) m |= DOWN;
  if (IsField(map, width, height, x - 1, y)) m |= LEFT;
  if (IsField(map, width, height, x + 1, y)) m |= RIGHT;
  // A corner counts when neither side next to it is a field: with fields above and to the upper
  // left the mask is 1, not 17. The corner tests read the side bits, so the four sides must be
  // done first.
  if (!(m & (UP | LEFT)) && IsField(map, width, height, x - 1, y - 1)) m |= UP_LEFT;
  if (!(m & (UP | RIGHT)) && IsField(map, width, height, x + 1, y - 1)) m |= UP_RIGHT;
  if (!(m & (DOWN | LEFT)) && IsField(map, width, height, x - 1, y + 1)) m |= DOWN_LEFT;
  if (!(m & (DOWN | RIGHT)) && IsField(map, width, height, x + 1, y + 1)) m |= DOWN_RIGHT;
  return m;
}

// ---------------------------------------------------------------- texts

// The text slot of a language: the game's own for its own position, the
// position itself for a met one; none for a language the list lacks.
u32 TextSlot(u32 language, u32 species) {
  const u32 position = VoskzuvLanguage_LanguageToIndex(language);
  if (position >= VOSKZUV_LANGUAGES) {
    ErrorHandling_AssertFail();
    return NO_TEXTS;
  }
  const u32 slot = position == OWN_LANGUAGE_POSITION ? OWN_TEXTS : position;
  // The game's own texts may be asked for entries past the last species, while the met languages'
  // banks may not. The assertion does not alter the slot returned.
  if (species > VOSKZUV_SPECIES_LAST && slot != OWN_TEXTS) ErrorHandling_AssertFail();
  return slot;
}

// The caller owns the returned string and releases it with VoskzuvText_Free. The result is null
// when the loader or the string can't be made; a loader that was opened is freed either way.
String *ReadMessage(u32 bank, u32 entry, u32 heapId) {
  MessageLoader *loader = MessageLoader_Init(MESSAGE_LOADER_BANK_HANDLE, MESSAGE_ARCHIVE, bank, heapId);
  if (!loader) return nullptr;
  String *text = String_Init(VOSKZUV_TEXT_LENGTH, heapId);
  if (text) MessageLoader_GetString(loader, entry, text);
  MessageLoader_Free(loader);
  return text;
}

// ---------------------------------------------------------------- encounters

BOOL Excluded(u32 id, const u8 *exclusions, u32 count) {
  // A null exclusion list excludes nothing, whatever count says.
  for (u32 i = 0; exclusions && i < count; i++)
    if (exclusions[i] == (u8)id) return TRUE;
  return FALSE;
}

// A list's place: not the closing entry, not 0 (asserted), within its
// table (a place past it is no place).
BOOL ListPlace(const VoskzuvEncounterList *list, s32 i, u32 tableCount, u32 *id) {
  *id = list->entries[i];
  // The id is stored before it is tested, so after a FALSE the caller must not use it. Callers
  // without a table pass a tableCount of 0, which makes every id fail the last test.
  if (*id == 0) {
    ErrorHandling_AssertFail();
    return FALSE;
  }
  return *id < tableCount;
}

// The count includes the closing entry: 5 entries hold 4 places, and 1 entry holds none. A null
// list or one without entries also gives 0, so the loops over places need no check of their own.
s32 Places(const VoskzuvEncounterList *list) { return list && list->entries && list->count > 1 ? list->count - 1 : 0; }

}  // namespace

// ---------------------------------------------------------------- text sprites

VoskzuvTextManager *VoskzuvTextManager_New(SpriteList *spriteList, BgConfig *bgConfig, s32 n, u32 heapId) {
  VoskzuvTextManager *m = (VoskzuvTextManager *)Heap_Alloc(heapId, sizeof(VoskzuvTextManager));
  if (!m) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  std::memset(m, 0, sizeof *m);
  m->spriteList = spriteList;
  m->bgConfig = bgConfig;
  // A negative count is taken as 0, which keeps the size computations below from wrapping.
  m->n = n > 0 ? n : 0;
  m->heapId = (s32)heapId;
  m->fontOAMManager = FontOAMManager_New((u32)m->n, heapId);
  // At least one slot is allocated even for a count of 0, so a null pool means a failed allocation
  // and nothing else.
  m->pool = (VoskzuvTextData *)Heap_Alloc(heapId, sizeof(VoskzuvTextData) * (u32)(m->n ? m->n : 1));
  // Either allocation may have failed alone, so whichever succeeded is given back before the
  // manager itself.
  if (!m->fontOAMManager || !m->pool) {
    ErrorHandling_AssertFail();
    if (m->fontOAMManager) FontOAMManager_Free(m->fontOAMManager);
    if (m->pool) Heap_Free(m->pool);
    Heap_Free(m);
    return nullptr;
  }
  // FreeSlot and VoskzuvTextManager_FreeTextData tell used slots by their fontOAM, so stale bytes
  // here would pass for live sprites.
  std::memset(m->pool, 0, sizeof(VoskzuvTextData) * (u32)(m->n ? m->n : 1));
  return m;
}

void VoskzuvTextManager_Free(VoskzuvTextManager *manager) {
  if (!manager) return;
  // The slots go first: releasing them needs the pool to be there still, and their sprites were
  // made through fontOAMManager.
  VoskzuvTextManager_FreeAllTextData(manager);
  Heap_Free(manager->pool);
  FontOAMManager_Free(manager->fontOAMManager);
  Heap_Free(manager);
}

// Takes the character size from the caller; VoskzuvTextManager_NextTextData works it out from the
// window. The setup's window, palette and anchor are handed on through the template.
VoskzuvTextData *VoskzuvTextManager_NextTextDataNew(const VoskzuvTextSetup *setup, u32 charSize) {
  VoskzuvTextManager *m = setup->textManager;
  VoskzuvTextData *slot = FreeSlot(m);
  if (!slot) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  const u32 vramType = CharVramType(setup->screen);
  // The range comes before the sprite because the template needs its offset. If this fails, the
  // slot's fontOAM is still null and the slot stays free.
  if (!CharTransfer_AllocRange(charSize, TRUE, vramType, &slot->charRange)) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  // Filled by position, so the order here must follow the declaration of FontOAMTemplate.
  const FontOAMTemplate t = {m->fontOAMManager,
                             setup->window,
                             m->spriteList,
                             setup->paletteProxy,
                             setup->anchor,
                             slot->charRange.offset,
                             setup->x,
                             setup->y,
                             setup->bgPriority,
                             setup->priority,
                             setup->screen,
                             setup->heapId};
  slot->fontOAM = FontOAM_New(&t);
  // Gives the character range back and clears the slot, so a failed sprite costs neither.
  if (!slot->fontOAM) {
    CharTransfer_ClearRange(&slot->charRange);
    std::memset(slot, 0, sizeof *slot);
    return nullptr;
  }
  return slot;
}

VoskzuvTextData *VoskzuvTextManager_NextTextData(const VoskzuvTextSetup *setup) {
  const u32 screen = setup->screen == VOSKZUV_SCREEN_TOUCH ? 2 : 1;
  return VoskzuvTextManager_NextTextDataNew(setup, FontOAM_CalcCharSize(setup->window, screen, (u32)setup->heapId));
}

// Null and empty slots are accepted, and a second call on the same slot does nothing, since the
// first cleared it. The sprite is deleted before the characters it shows are given back.
void VoskzuvTextManager_FreeTextData(VoskzuvTextData *textData) {
  if (!textData || !textData->fontOAM) return;
  FontOAM_Delete(textData->fontOAM);
  CharTransfer_ClearRange(&textData->charRange);
  std::memset(textData, 0, sizeof *textData);
}

void VoskzuvTextManager_FreeAllTextData(VoskzuvTextManager *manager) {
  for (s32 i = 0; i < manager->n; i++) VoskzuvTextManager_FreeTextData(&manager->pool[i]);
}

// The size is in tiles of 8 pixels and is cut to a byte for each side. The caller owns the window
// and returns it through VoskzuvTextManager_FreeWindow.
Window *VoskzuvTextManager_NewWindow(VoskzuvTextManager *manager, u32 width, u32 height) {
  Window *window = manager->bgConfig ? Window_New((u32)manager->heapId, 1) : nullptr;
  if (!window) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  Window_Init(window);
  Window_AddToTopLeftCorner(manager->bgConfig, window, (u8)width, (u8)height, 0, 0);
  return window;
}

void VoskzuvTextManager_FreeWindow(Window *window) {
  if (!window) return;
  // The 1 matches the count given to Window_New.
  Windows_Delete(window, 1);
}

// Returns the printed width in pixels, or 0 when the message can't be read. The string is made for
// this call and freed here.
u32 VoskzuvTextManager_DisplayMessage(VoskzuvTextManager *manager, Window *window, u32 bank, u32 entry, u32 x,
                                      u32 y) {
  String *text = MessageBank_GetNewStringFromVARC(MESSAGE_ARCHIVE, bank, entry, (u32)manager->heapId);
  if (!text) return 0;
  const u32 width = Print(window, text, x, y);
  String_Free(text);
  return width;
}

// Centres the message across the window on its top line. In a window 12 tiles wide, a 40 pixel
// text leaves 96 - 40 = 56 pixels of room and starts at 28.
void VoskzuvTextManager_DisplayMessageTopRight(VoskzuvTextManager *manager, Window *window, u32 bank, u32 entry) {
  String *text = MessageBank_GetNewStringFromVARC(MESSAGE_ARCHIVE, bank, entry, (u32)manager->heapId);
  if (!text) return;
  // A text wider than the window starts at its left edge.
  const s32 room = (s32)Window_GetWidth(window) * 8 - (s32)Font_CalcStringWidth(TEXT_FONT, text, 0);
  Print(window, text, room > 0 ? (u32)room / 2 : 0, 0);
  String_Free(text);
}

// Unlike the two functions above, this leaves the string to its owner.
u32 VoskzuvTextManager_DisplayString(VoskzuvTextManager *, Window *window, const String *string, u32 x, u32 y) {
  return Print(window, string, x, y);
}

// ---------------------------------------------------------------- button panel

VoskzuvPanel *VoskzuvPanel_Alloc(u32 heapId) {
  VoskzuvPanel *p = (VoskzuvPanel *)Heap_Alloc(heapId, sizeof(VoskzuvPanel));
  if (!p) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  // Until VoskzuvPanel_New sets the buttons the pointer is null, so the getters must not be called
  // before it.
  std::memset(p, 0, sizeof *p);
  return p;
}

void VoskzuvPanel_Free(VoskzuvPanel *panel) {
  if (panel) Heap_Free(panel);
}

// The panel keeps the pointer and does not free the buttons. They must outlive it and hold columns
// * rows entries, row by row. The cursor starts at the first button, whatever its flags say.
void VoskzuvPanel_New(VoskzuvPanel *panel, VoskzuvPanelButton *buttons, s32 columns, s32 rows) {
  panel->buttons = buttons;
  panel->columns = columns;
  panel->rows = rows;
  panel->column = 0;
  panel->row = 0;
}

void VoskzuvPanel_InitCursorData(VoskzuvPanelButton *button, s32 x, s32 y, s32 width, s32 height, s32 columnFlag,
                                 s32 rowFlag, s32 id) {
  *button = {x, y, width, height, columnFlag, rowFlag, id};
}

// Walking obeys the buttons' flags; setting a column or row and jumping to an id don't, so those
// can put the cursor on a button that walking would pass or be refused by.
void VoskzuvPanel_Move(VoskzuvPanel *panel, u32 kind, s32 value) {
  switch (kind) {
  case VOSKZUV_PANEL_WALK_COLUMNS: Walk(panel, value, TRUE); break;
  case VOSKZUV_PANEL_WALK_ROWS: Walk(panel, value, FALSE); break;
  case VOSKZUV_PANEL_SET_COLUMN:
    // A value outside the grid is asserted and the cursor keeps its place, which the unchecked
    // getters below depend on.
    if (value < 0 || value >= panel->columns) ErrorHandling_AssertFail();
    else panel->column = value;
    break;
  case VOSKZUV_PANEL_SET_ROW:
    if (value < 0 || value >= panel->rows) ErrorHandling_AssertFail();
    else panel->row = value;
    break;
  case VOSKZUV_PANEL_JUMP_TO_ID:
    // Searched row by row, so the first of several buttons with the same id wins. An unknown id
    // leaves the cursor alone.
    for (s32 r = 0; r < panel->rows; r++)
      for (s32 c = 0; c < panel->columns; c++)
        if (ButtonAt(panel, c, r)->id == value) {
          panel->column = c;
          panel->row = r;
          return;
        }
    break;
  default: break;
  }
}

s32 VoskzuvPanel_GetCurrentButton(const VoskzuvPanel *panel) {
  // This is the button's own id, not its place in the array.
  return ButtonAt(panel, panel->column, panel->row)->id;
}

void VoskzuvPanel_GetCurrentButtonXY(const VoskzuvPanel *panel, s32 *x, s32 *y) {
  const VoskzuvPanelButton *b = ButtonAt(panel, panel->column, panel->row);
  if (x) *x = b->x;
  if (y) *y = b->y;
}

void VoskzuvPanel_GetCurrentButtonWidthHeight(const VoskzuvPanel *panel, s32 *width, s32 *height) {
  const VoskzuvPanelButton *b = ButtonAt(panel, panel->column, panel->row);
  if (width) *width = b->width;
  if (height) *height = b->height;
}

// Takes x and y as the centre. Corners 0 to 3 are top left, top right, bottom left and bottom
// right. A button at 128, 96 of size 40 by 20 has corner 0 at 108, 86 and corner 3 at 148, 106.
// Odd sizes are halved downward.
void VoskzuvPanel_GetCursorCornerPos(u32 corner, s32 x, s32 y, s32 width, s32 height, s32 *outX, s32 *outY) {
  *outX = corner == 0 || corner == 2 ? x - width / 2 : x + width / 2;
  *outY = corner == 0 || corner == 1 ? y - height / 2 : y + height / 2;
}

// ---------------------------------------------------------------- habitat map

void VoskzuvFieldMap_SmoothFields(u8 *map, u32 width, u32 height) {
  // Must run after the last field is marked: marking combines bits, so a later field would turn
  // edge cell 2 into 3. Fields themselves are left as they are.
  for (u32 y = 0; y < height; y++)
    for (u32 x = 0; x < width; x++)
      if (map[y * width + x] == 0) map[y * width + x] = EdgeType(NeighbourMask(map, width, height, (s32)x, (s32)y));
}

void VoskzuvFieldMap_DisplayFields(Window *window, const u8 *cellBitmap, u32 bitmapWidth, u32 bitmapHeight,
                                   u32 cellSize, const u8 *map, u32 width, u32 height, u32 x, u32 y) {
  // The width is a divisor further down.
  if (!bitmapWidth) return;
  for (u32 i = 0; i < height; i++)
    for (u32 j = 0; j < width; j++) {
      const u32 v = map[i * width + j];
      // A cell value past the edge types has no picture.
      if (v == 0 || v > VOSKZUV_EDGE_CELLS) continue;
      // The target wraps at 256 pixels: with x at 250 and cells of 8, column 1 lands at 258 - 256
      // = 2.
      Window_BlitBitmapRect(window, cellBitmap, (u16)(v * cellSize % bitmapWidth), (u16)(v * cellSize / bitmapWidth),
                            (u16)bitmapWidth, (u16)bitmapHeight, (u16)((x + cellSize * j) % 256),
                            (u16)((y + cellSize * i) % 256), (u16)cellSize, (u16)cellSize);
    }
}

// ---------------------------------------------------------------- texts

String *VoskzuvText_NameNumber(u32 species, u32 language, u32 heapId) {
  // The own language goes through the game's name lookup, a met one through its bank with the
  // species as entry. The result may be null.
  const u32 slot = TextSlot(language, species);
  if (slot == NO_TEXTS) return nullptr;
  if (slot == OWN_TEXTS) return MessageUtil_SpeciesName(species, heapId);
  return ReadMessage(sNameBanks[slot], species, heapId);
}

String *VoskzuvText_Category(u32 species, u32 language, u32 heapId) {
  const u32 slot = TextSlot(language, species);
  if (slot == NO_TEXTS) return nullptr;
  return ReadMessage(slot == OWN_TEXTS ? (u32)CATEGORY_BANK : sCategoryBanks[slot], species, heapId);
}

String *VoskzuvText_ZuvEntry(u32 species, u32 language, u32 page, u32 heapId) {
  // The banks hold one entry a species, so page 1 of species 25 would read what page 0 of species
  // 26 reads.
  if (page != 0) ErrorHandling_AssertFail();
  const u32 slot = TextSlot(language, species);
  if (slot == NO_TEXTS) return nullptr;
  return ReadMessage(slot == OWN_TEXTS ? (u32)ENTRY_BANK : sEntryBanks[slot], species + page, heapId);
}

// Null is accepted, so the result of a failed read can be passed straight in.
void VoskzuvText_Free(String *string) {
  if (string) String_Free(string);
}

u32 VoskzuvText_ForeignLanguage(u32 slot) {
  // Entry 0 is skipped, so the valid slots run from 0 to VOSKZUV_LANGUAGES - 2.
  if (slot + 1 >= VOSKZUV_LANGUAGES) {
    ErrorHandling_AssertFail();
    return 0;
  }
  // Two lookups: the slot gives a list position, and the position gives the language.
  return VoskzuvLanguage_IndexToLanguage(messageBankLanguageOrder[slot + 1]);
}

// ---------------------------------------------------------------- encounters

void VoskzuvEncData_PopulateEncounterLocations(VoskzuvEncounterList *list, u32 species, u32 kind, u32 heapId) {
  // The bases lie 495 members apart, so a species must stay below 495 or it would read the next
  // kind's list. Kind 3 and species 25 give 1489 + 25 = 1514.
  const u32 member = (kind < 10 ? kEncounterBases[kind] : 0) + species;
  // Rounded down to whole 4 byte entries: 14 bytes count as 12, which makes 3 entries. An empty
  // member isn't read and leaves the list without entries.
  const u32 size = VARC_GetMemberSizeByIndexPair(VOSKZUV_ENCOUNTER_ARCHIVE, member) & ~3u;
  list->entries = size ? (u32 *)VARC_AllocAndReadWholeMemberByIndexPair(VOSKZUV_ENCOUNTER_ARCHIVE, member, heapId)
                       : nullptr;
  list->count = list->entries ? (s32)(size / 4) : 0;
}

void VoskzuvEncData_FreeEncounterLocations(VoskzuvEncounterList *list) {
  // A list that came out empty, or was freed before, has null entries and is asserted, so callers
  // should test entries first.
  if (!list->entries) {
    ErrorHandling_AssertFail();
    return;
  }
  Heap_Free(list->entries);
  list->entries = nullptr;
  list->count = 0;
}

VoskzuvDungeonPos *VoskzuvEncData_GetDungeonCoordinates(u32 heapId, u32 *count) {
  // A record takes 4 bytes, which VoskzuvDungeonPos must match. The caller frees the table from
  // the heap.
  const u32 n = VARC_GetMemberSizeByIndexPair(VOSKZUV_ENCOUNTER_ARCHIVE, VOSKZUV_DUNGEON_TABLE_MEMBER) / 4;
  VoskzuvDungeonPos *t =
      n ? (VoskzuvDungeonPos *)VARC_AllocAndReadWholeMemberByIndexPair(VOSKZUV_ENCOUNTER_ARCHIVE,
                                                                       VOSKZUV_DUNGEON_TABLE_MEMBER, heapId)
        : nullptr;
  if (count) *count = t ? n : 0;
  return t;
}

VoskzuvFieldShape *VoskzuvEncData_GetFieldCoordinates(u32 heapId, u32 *count) {
  // As for the dungeons, but with 36 bytes a record. A null table reports a count of 0, which
  // later makes ListPlace turn down its ids.
  const u32 n = VARC_GetMemberSizeByIndexPair(VOSKZUV_ENCOUNTER_ARCHIVE, VOSKZUV_FIELD_TABLE_MEMBER) / 36;
  VoskzuvFieldShape *t =
      n ? (VoskzuvFieldShape *)VARC_AllocAndReadWholeMemberByIndexPair(VOSKZUV_ENCOUNTER_ARCHIVE,
                                                                       VOSKZUV_FIELD_TABLE_MEMBER, heapId)
        : nullptr;
  if (count) *count = t ? n : 0;
  return t;
}

// Position plus size must stay below the map's size, so the last row and column remain free: on a
// map 32 wide, a field 3 wide may start at x 28 but not at 29. A refused field changes nothing.
void VoskzuvEncData_LocateFieldOnMap(u8 *map, u32 width, u32 height, const VoskzuvFieldShape *field) {
  // A shape past its bytes or the map is no place.
  if ((u32)field->width * field->height > VOSKZUV_FIELD_SHAPE_BYTES || (u32)field->y + field->height >= height ||
      (u32)field->x + field->width >= width) {
    ErrorHandling_AssertFail();
    return;
  }
  // The shape is packed to the field's own width. Cells are combined with OR, so a blank cell of
  // one shape doesn't erase an overlapping field.
  for (u32 r = 0; r < field->height; r++)
    for (u32 c = 0; c < field->width; c++)
      map[(field->y + r) * width + field->x + c] |= field->shape[r * field->width + c];
}

s32 VoskzuvEncData_LocateVisibleFields(u8 *map, u32 width, u32 height, const VoskzuvFieldShape *fields,
                                       u32 fieldCount, const VoskzuvEncounterList *list, const u8 *exclusions,
                                       u32 exclusionCount) {
  s32 marked = 0;
  for (s32 i = 0, n = Places(list); i < n; i++) {
    u32 id;
    // ListPlace has to come first because it fills id. A null table counts as 0 places long, so
    // fields is not indexed then.
    if (!ListPlace(list, i, fields ? fieldCount : 0, &id) || Excluded(id, exclusions, exclusionCount)) continue;
    VoskzuvEncData_LocateFieldOnMap(map, width, height, &fields[id]);
    marked++;
  }
  return marked;
}

void VoskzuvEncData_LocateDungeonOnMap(Sprite *sprite, s32 xOffset, s32 yOffset, s32 cellWidth, s32 cellHeight,
                                       const VoskzuvDungeonPos *pos, u32 firstAnim, u32 secondAnim) {
  // Cells become pixels and then fixed point: x 5 with cells of 8 and an offset of 24 is pixel 64,
  // stored as 262144.
  const VEC_Vec at = {(pos->x * cellWidth + xOffset) * FX32_ONE, (pos->y * cellHeight + yOffset) * FX32_ONE, 0};
  Sprite_SetPosition(sprite, &at);
  Sprite_SetAnim(sprite, pos->alternative ? secondAnim : firstAnim);
}

s32 VoskzuvEncData_LocateVisibleDungeons(Sprite **sprites, s32 nextSprite, s32 spriteCount, s32 xOffset,
                                         s32 yOffset, s32 cellWidth, s32 cellHeight, const VoskzuvDungeonPos *dungeons,
                                         u32 dungeonCount, const VoskzuvEncounterList *list, u32 firstAnim,
                                         u32 secondAnim, const u8 *exclusions, u32 exclusionCount, s32 *placed) {
  s32 n = 0;
  for (s32 i = 0, places = Places(list); i < places; i++) {
    // The marks run out: the rest stay off the map.
    if (nextSprite >= spriteCount) {
      ErrorHandling_AssertFail();
      break;
    }
    u32 id;
    // A skipped place uses up no sprite, so the placed marks stay next to each other in the array.
    if (!ListPlace(list, i, dungeons ? dungeonCount : 0, &id) || Excluded(id, exclusions, exclusionCount)) continue;
    VoskzuvEncData_LocateDungeonOnMap(sprites[nextSprite], xOffset, yOffset, cellWidth, cellHeight, &dungeons[id],
                                      firstAnim, secondAnim);
    n++;
    nextSprite++;
  }
  if (placed) *placed = n;
  // The next free sprite, so that another call can go on from there with a second list; placed
  // holds the number for this call alone.
  return nextSprite;
}

}  // namespace QZ_NS
