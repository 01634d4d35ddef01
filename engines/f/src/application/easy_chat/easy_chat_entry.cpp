// The sentence editor's entry panel and button row on the upper screen:
// the entry window with its word boxes or the sentence template laid out
// with a box at each placeholder, the slot cursor and the template arrows,
// the message window with the instruction or a question and the yes/no
// window; below them the confirm and quit buttons and their cursor.
#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "f/bg_config.h"
#include "f/char_code.h"
#include "f/colored_arrow.h"
#include "f/easy_chat_editor.h"
#include "f/font.h"
#include "f/graphics.h"
#include "f/heap.h"
#include "f/message_bank.h"
#include "f/sprite.h"
#include "f/string.h"
#include "f/string_template.h"
#include "f/text_printer.h"
#include "f/varc.h"
#include "f/window.h"
#include "f/window_frame.h"
#include "host/asset.h"

namespace QZ_NS {

// The confirm and quit buttons' windows on upper layer 3.
QZ_MACHDATA static WindowTemplate sEasyChatButtonRowWindows[2];
// The index is also the message number of the button's label, so the two templates must keep the
// order of the texts.
QZ_ASSET(QZ_GAME_CODE, "easy_chat_sEasyChatButtonRowWindows", sEasyChatButtonRowWindows, "u8*6,u16")

namespace {

// Pixels within the entry window, not on the screen. SlotCursorPlace adds the window's own
// position.
struct BoxCentre {
  s16 x, y;
};

// Used in two ways: as the reader's state it names what `current` points at, and as a return value
// it names the token just read.
enum ReaderState : u32 { READ_TEXT = 0, READ_PLACEHOLDER = 1, READ_LINE_BREAK = 2, READ_END = 3 };

// A sentence template read token by token, never past its end.
struct TemplateReader {
  const u16 *text;
  const u16 *current;
  const u16 *end;
  u32 state;
};

// The three fill values are colour numbers and must agree with the background passed to Colour for
// text in the same place: 13 in the entry window, 14 in a box, 9 in the message windows. Otherwise
// letters would stand on patches of another colour.
enum : u32 {
  LAYER = 0,
  BUTTON_LAYER = 3,
  HEAP = EASY_CHAT_HEAP_DISPLAY,
  MESSAGE_ARCHIVE = 26,
  BANK_MESSAGES = 437,
  BANK_BUTTONS = 438,
  MEMBER_TILEMAP = 0,
  MEMBER_TILES = 1,
  MEMBER_BUTTON_TILEMAP = 4,
  MEMBER_BUTTON_TILES = 5,
  MEMBER_PALETTES = 6,
  ENTRY_PALETTES = 10,
  CHAR_LINE_BREAK = 0xE000,
  CHAR_PLACEHOLDER = 0xFFFE,
  ENTRY_FILL = 13,
  BOX_FILL = 14,
  MESSAGE_FILL = 9,
  MAX_BOXES = 2,
  ENTRY_YES = 9,
  ENTRY_NO = 10,
};

// Packs the three colour numbers a byte apart: Colour(5, 6, 14) gives 0x05060E.
u32 Colour(u32 letter, u32 shadow, u32 background) { return letter << 16 | shadow << 8 | background; }

// The end is tested before the character is read, so a text without an end mark stops at its
// stored size.
u32 StateAt(const TemplateReader *r) {
  if (r->current >= r->end) return READ_END;
  switch (*r->current) {
  case CHAR_LINE_BREAK: return READ_LINE_BREAK;
  case CHAR_PLACEHOLDER: return READ_PLACEHOLDER;
  case CHAR_EOS: return READ_END;
  default: return READ_TEXT;
  }
}

// The next token; a text run is copied into `out`.
u32 TemplateReader_Next(TemplateReader *r, String *out) {
  // `state` already describes the character at `current`. Each case steps over its token and works
  // out the state for the next call; at the end nothing moves, so further calls return READ_END
  // again.
  switch (r->state) {
  case READ_TEXT: {
    const u16 *start = r->current;
    // StateAt found a text character here, so the loop takes at least one and the reader makes
    // progress.
    while (r->current < r->end && *r->current != CHAR_LINE_BREAK && *r->current != CHAR_PLACEHOLDER &&
           *r->current != CHAR_EOS)
      r->current++;
    // The run as far as `out` holds it.
    String_Clear(out);
    // One place is left for the end mark, so a string of size 128 takes 127 characters. The rest
    // of a longer run is skipped, since `current` has already passed it.
    for (const u16 *c = start; c < r->current && out->size + 1u < out->maxSize; c++) String_AppendChar(out, *c);
    r->state = StateAt(r);
    return READ_TEXT;
  }
  // A placeholder is its mark, one more unit, a count and that many arguments. With a count of 2
  // it needs 5 units; if only 4 are left, the reader jumps to the end. The first comparison
  // ensures that the count itself can be read. The placeholder is reported in either case.
  case READ_PLACEHOLDER:
    // An argument claiming more than the text holds ends it.
    if (r->end - r->current < 3 || r->end - r->current < 3 + (ptrdiff_t)r->current[2])
      r->current = r->end;
    else
      r->current = CharCode_SkipFormatArg(r->current);
    r->state = StateAt(r);
    return READ_PLACEHOLDER;
  case READ_LINE_BREAK:
    r->current++;
    r->state = StateAt(r);
    return READ_LINE_BREAK;
  default: return READ_END;
  }
}

}  // namespace

// `display`, `app` and `wordList` are borrowed. The windows, sprites, message loader, string and
// arrow belong to the panel and are released in EasyChatEntryPanel_Free.
struct EasyChatEntryPanel {
  EasyChatDisplay *display;
  EasyChatApp *app;
  EasyChatWordList *wordList;
  Window entryWindow;
  Window messageWindow;
  Window yesNoWindow;
  Sprite *slotCursor;
  Sprite *leftArrow;
  Sprite *rightArrow;
  MessageLoader *messages;
  // A scratch string shared by words, questions and the yes/no lines, so its contents don't
  // outlast the call that filled it.
  String *text;
  ColoredArrow *arrow;
  // Fixed by EasyChatEntryPanel_Draw for the word types; for a sentence, rewritten at each layout.
  // Only the first `slotCount` entries are meaningful.
  BoxCentre boxes[MAX_BOXES];
  u32 slotCount;
  // First tile of the standard frame, kept because the yes/no window is framed later, when it
  // opens.
  u16 frameTile;
  // Ten rows of 16 colours, 320 bytes. Row 0 serves the word types and a sentence uses its
  // sentence type plus one.
  u16 entryPalettes[ENTRY_PALETTES * 16];
  SpriteResourcesHeader header;
};

// Holds no windows: the two labels are drawn through temporary ones in EasyChatButtonRow_Draw.
struct EasyChatButtonRow {
  EasyChatDisplay *display;
  EasyChatApp *app;
  EasyChatWordList *wordList;
  Sprite *cursor;
  SpriteResourcesHeader header;
};

namespace {

BgConfig *Bg(const EasyChatEntryPanel *p) { return EasyChatDisplay_GetBgConfig(p->display); }

// A box is 96 by 16 pixels around its centre: the centre (104, 16) is filled from (56, 8).
void DrawBox(EasyChatEntryPanel *p, const BoxCentre &c) {
  Window_FillRectWithColor(&p->entryWindow, BOX_FILL, (u16)(c.x - 48), (u16)(c.y - 8), 96, 16);
}

// A word centred on a box; none (or one no bank holds) leaves the box empty.
void PrintWord(EasyChatEntryPanel *p, const BoxCentre &c, u16 word) {
  u32 bank = 0, entry = 0;
  // The lookup serves only as a test that the word exists; the bank and entry it finds aren't used
  // further.
  if (word == EASY_CHAT_WORD_NONE || !EasyChatWord_GetLoaderIndexAndEntry(word, &bank, &entry)) return;
  String_Clear(p->text);
  EasyChatWord_ToString(word, p->text);
  // Half the width is taken from the centre: a word 40 pixels wide at centre 104 starts at 84. A
  // word too wide for its place would start below zero and is moved to 0.
  const s32 x = c.x - (s32)Font_CalcStringWidth(1, p->text, 0) / 2;
  // Drawn into the window's buffer without a transfer; RedrawEntry sends the finished picture in
  // one go.
  Text_AddPrinterWithParamsAndColor(&p->entryWindow, 1, p->text, (u32)(x < 0 ? 0 : x), (u32)(c.y - 8),
                                    TEXT_SPEED_NO_TRANSFER, Colour(5, 6, 14), nullptr);
}

// Must measure with font 1, the font DrawToken prints with, or the next token would overlap or
// leave a gap.
u32 RunWidth(void *, const String *run) { return Font_CalcStringWidth(1, run, 0); }

// A text run, or a box with its slot's word; the third box on is drawn
// empty and takes no word.
void DrawToken(void *context, u32 token, const String *run, s32 x, s32 y, u32 slot) {
  EasyChatEntryPanel *p = (EasyChatEntryPanel *)context;
  if (token == EASY_CHAT_TOKEN_TEXT) {
    Text_AddPrinterWithParamsAndColor(&p->entryWindow, 1, run, (u32)x, (u32)y, TEXT_SPEED_NO_TRANSFER,
                                      Colour(3, 4, 13), nullptr);
    return;
  }
  // For a box, x and y are its centre, while for text they are the top left corner.
  const BoxCentre c = {(s16)x, (s16)y};
  DrawBox(p, c);
  // Leaving here also keeps the write to `boxes` within its bounds.
  if (slot >= MAX_BOXES) return;
  p->boxes[slot] = c;
  PrintWord(p, c, EasyChat_GetWordAtSlot(p->app, slot));
}

// Both strings are made here and released here. If either is missing the sentence isn't drawn and
// counts as having no slots. `run` is separate from the panel's scratch string because PrintWord
// overwrites that one during the layout.
u32 LayOutSentence(EasyChatEntryPanel *p) {
  String *t = EasyChat_GetTemplateString(p->app, HEAP);
  String *run = String_Init(128, HEAP);
  const u32 slots = t && run ? EasyChatTemplate_LayOut(t, run, DrawToken, RunWidth, p) : 0;
  if (run) String_Free(run);
  if (t) String_Free(t);
  return slots;
}

BOOL HasSlots(const EasyChatEntryPanel *p) { return p->slotCount != 0; }

void SlotCursorLook(EasyChatEntryPanel *p, BOOL lit) {
  // Sequences 0 and 1 are the lit and dim cursor on a box; 14 and 15 are the pair used when the
  // sentence has no box.
  if (p->slotCursor) Sprite_SetAnim(p->slotCursor, HasSlots(p) ? (lit ? 0 : 1) : (lit ? 14 : 15));
}

// The entry window starts at tile (3, 1), which is pixel (24, 8), so the box centre (104, 16)
// becomes (128, 24) on the screen. A slot number out of range falls back to box 0.
void SlotCursorPlace(const EasyChatEntryPanel *p, u32 slot, s32 *x, s32 *y) {
  if (!HasSlots(p)) {
    *x = 128, *y = 24;
    return;
  }
  const BoxCentre &c = p->boxes[slot < MAX_BOXES ? slot : 0];
  *x = c.x + 24, *y = c.y + 8;
}

Sprite *NewSprite(EasyChatDisplay *d, SpriteResourcesHeader *h, s32 x, s32 y, u32 priority, u32 anim) {
  Sprite *s = EasyChatDisplay_AddSprite(d, h, x, y, priority, 1);
  if (s) Sprite_SetAnim(s, anim);
  return s;
}

// Sprites may be null when their resources couldn't be loaded, so this and SetAt accept that.
void SetDraw(Sprite *s, BOOL shown) {
  if (s) Sprite_SetDrawFlag(s, (u8)shown);
}

void SetAt(Sprite *s, s32 x, s32 y) {
  if (!s) return;
  const VEC_Vec at = {x * 4096, y * 4096, 0};
  Sprite_SetPosition(s, &at);
}

// Has to run after the first RedrawEntry, because the slot count and the boxes decide where the
// cursor starts and which sequence it shows.
void CreateSprites(EasyChatEntryPanel *p) {
  EasyChatDisplay_InitSpriteResources(p->display, &p->header, 0, 0);
  s32 x, y;
  SlotCursorPlace(p, 0, &x, &y);
  p->slotCursor = NewSprite(p->display, &p->header, x, y, 0, 0);
  SlotCursorLook(p, TRUE);
  p->leftArrow = NewSprite(p->display, &p->header, 6, 24, 1, 13);
  p->rightArrow = NewSprite(p->display, &p->header, 250, 24, 1, 12);
  // The arrows exist for the other types too and are merely hidden, so the rest of the panel needs
  // no special case for them.
  if (EasyChat_GetType(p->app) != EASY_CHAT_TYPE_SENTENCE) SetDraw(p->leftArrow, FALSE), SetDraw(p->rightArrow, FALSE);
}

// The fill wipes the previous message before the new one is printed.
void PrintMessage(EasyChatEntryPanel *p, const String *s) {
  Window_FillTilemap(&p->messageWindow, MESSAGE_FILL);
  Text_AddPrinterWithParamsAndColor(&p->messageWindow, 1, s, 0, 0, TEXT_SPEED_NO_TRANSFER, Colour(1, 2, 9), nullptr);
  Window_LoadTiles(&p->messageWindow);
}

}  // namespace

EasyChatEntryPanel *EasyChatEntryPanel_New(EasyChatDisplay *display, EasyChatApp *app, EasyChatWordList *wordList) {
  EasyChatEntryPanel *p = (EasyChatEntryPanel *)Heap_Alloc(HEAP, sizeof(EasyChatEntryPanel));
  if (!p) return nullptr;
  std::memset(p, 0, sizeof *p);
  p->display = display, p->app = app, p->wordList = wordList;
  // The windows are only initialised here and get their tiles in Draw. That lets Free tell with
  // Window_IsInUse whether there is anything to remove.
  Window_Init(&p->entryWindow);
  Window_Init(&p->messageWindow);
  Window_Init(&p->yesNoWindow);
  p->text = String_Init(128, HEAP);
  p->messages = MessageLoader_Init(MESSAGE_LOADER_BANK_HANDLE, MESSAGE_ARCHIVE, BANK_MESSAGES, HEAP);
  p->arrow = ColoredArrow_New(HEAP);
  return p;
}

void EasyChatEntryPanel_Free(EasyChatEntryPanel *p) {
  if (!p) return;
  if (p->arrow) ColoredArrow_Free(p->arrow);
  for (Sprite *s : {p->slotCursor, p->leftArrow, p->rightArrow})
    if (s) Sprite_Delete(s);
  if (p->messages) MessageLoader_Free(p->messages);
  if (p->text) String_Free(p->text);
  for (Window *w : {&p->entryWindow, &p->messageWindow, &p->yesNoWindow})
    if (Window_IsInUse(w)) Window_Remove(w);
  Heap_Free(p);
}

// Needs the layers to be set up. The entry is drawn before the sprites are created, and the
// layer's tilemap goes to VRAM once at the end, after the windows have written to it.
void EasyChatEntryPanel_Draw(EasyChatEntryPanel *p, VARC *archive) {
  BgConfig *bg = Bg(p);
  // 448 bytes are 14 palettes of 32 bytes, numbers 0 to 13. That leaves 14 and 15 for the window
  // frame and the message box loaded below.
  Graphics_LoadPaletteFromOpenVARC(archive, MEMBER_PALETTES, PAL_LOAD_MAIN_BG, 0, 448, HEAP);
  // The palettes are read a second time to keep a copy in memory, from which RedrawEntry picks a
  // row. The copy is limited to the smaller of the file's data and the array.
  G2dPaletteData *pltt = nullptr;
  if (void *file = Graphics_GetPlttDataFromOpenVARC(archive, MEMBER_PALETTES, &pltt, HEAP)) {
    if (pltt && pltt->pRawData)
      std::memcpy(p->entryPalettes, pltt->pRawData,
                  pltt->szByte < sizeof p->entryPalettes ? pltt->szByte : sizeof p->entryPalettes);
    Heap_Free(file);
  }
  Graphics_LoadTilemapToBgLayerFromOpenVARC(archive, MEMBER_TILEMAP, bg, LAYER, 0, 0, TRUE, HEAP);
  // The loaded size in bytes over 32 bytes a tile gives the first free tile, `t`. The windows
  // follow without gaps: 27 × 4 = 108 tiles for the entry, 27 × 2 = 54 for the message up to 162,
  // 8 × 4 = 32 for yes/no up to 194, then nine for the frame up to 203. A change in a window's
  // size moves the numbers after it.
  const u32 t = Graphics_LoadTilesToBgLayerFromOpenVARC(archive, MEMBER_TILES, bg, LAYER, 0, 0, TRUE, HEAP) / 32;
  Window_Add(bg, &p->entryWindow, LAYER, 3, 1, 27, 4, 0, (u16)t);
  Window_Add(bg, &p->messageWindow, LAYER, 2, 21, 27, 2, 11, (u16)(t + 108));
  Window_Add(bg, &p->yesNoWindow, LAYER, 23, 15, 8, 4, 11, (u16)(t + 162));
  p->frameTile = (u16)(t + 194);
  LoadStandardWindowGraphics(bg, LAYER, p->frameTile, 14, 0, HEAP);
  LoadMessageBoxGraphics(bg, LAYER, (u16)(t + 203), 15, (u8)EasyChat_GetFrame(p->app), HEAP);
  Window_DrawMessageBox(&p->messageWindow, (u16)(t + 203), 15);
  // The yes/no window isn't put on the tilemap here; it appears when OpenYesNo draws it.
  Window_PutToTilemap(&p->entryWindow);
  Window_PutToTilemap(&p->messageWindow);
  // The word types have fixed boxes. A sentence gets its boxes and count from the layout in
  // RedrawEntry.
  switch (EasyChat_GetType(p->app)) {
  case EASY_CHAT_TYPE_ONE_WORD:
    p->boxes[0] = {104, 16};
    p->slotCount = 1;
    break;
  case EASY_CHAT_TYPE_TWO_WORDS:
    p->boxes[0] = {48, 16}, p->boxes[1] = {160, 16};
    p->slotCount = 2;
    break;
  default: break;
  }
  EasyChatEntryPanel_RedrawEntry(p);
  EasyChatEntryPanel_ShowMessage(p, 0);
  CreateSprites(p);
  Bg_CopyTilemapBufferToVRAM(bg, LAYER);
}

// Draws the entry from the app's present words. For a sentence it also renews `boxes` and
// `slotCount`, so the slot cursor has to be placed again afterwards if the template has changed.
void EasyChatEntryPanel_RedrawEntry(EasyChatEntryPanel *p) {
  const u32 type = EasyChat_GetType(p->app);
  // Sentence type 2 gives row 3, which starts at colour 48 of the copy. A row beyond the ten
  // loaded leaves the present palette in place.
  const u32 palette = type == EASY_CHAT_TYPE_SENTENCE ? EasyChat_GetSentenceType(p->app) + 1 : 0;
  if (palette < ENTRY_PALETTES) Bg_LoadPalette(LAYER, &p->entryPalettes[palette * 16], 32, 0);
  Window_FillTilemap(&p->entryWindow, ENTRY_FILL);
  switch (type) {
  case EASY_CHAT_TYPE_ONE_WORD:
    DrawBox(p, p->boxes[0]);
    PrintWord(p, p->boxes[0], EasyChat_GetWordAtSlot(p->app, 0));
    break;
  case EASY_CHAT_TYPE_TWO_WORDS:
    DrawBox(p, p->boxes[0]), DrawBox(p, p->boxes[1]);
    PrintWord(p, p->boxes[0], EasyChat_GetWordAtSlot(p->app, 0));
    PrintWord(p, p->boxes[1], EasyChat_GetWordAtSlot(p->app, 1));
    break;
  default: p->slotCount = LayOutSentence(p); break;
  }
  Window_LoadTiles(&p->entryWindow);
}

// Replaces the text of the message window. Kind 0 is a text with a name to fill in; the other
// kinds are printed as they are.
void EasyChatEntryPanel_ShowMessage(EasyChatEntryPanel *p, u32 kind) {
  if (!p->messages) return;
  if (kind == 0) {
    StringTemplate *t = StringTemplate_New(2, 60, 0);
    String *raw = MessageLoader_GetNewString(p->messages, EasyChat_GetInstructionBankEntry(p->app));
    String *out = String_Init(300, 0);
    // If one of the three couldn't be made, the window keeps its previous message; those that were
    // made are still released below.
    if (t && raw && out) {
      StringTemplate_SetBagPocketName(t, 0, 0);
      StringTemplate_Format(t, out, raw);
      PrintMessage(p, out);
    }
    if (out) String_Free(out);
    if (raw) String_Free(raw);
    if (t) StringTemplate_Free(t);
    return;
  }
  // Kind 1 reads entry 7 and kind 2 entry 6; kind 3, like other values, reads entry 8.
  const u32 entry = kind == 1 ? 7 : kind == 2 ? 6 : 8;
  MessageLoader_GetString(p->messages, entry, p->text);
  PrintMessage(p, p->text);
}

u32 EasyChatEntryPanel_GetWordSlotCount(const EasyChatEntryPanel *p) { return p->slotCount; }

void EasyChatEntryPanel_MoveSlotCursor(EasyChatEntryPanel *p, u32 slot) {
  s32 x, y;
  SlotCursorPlace(p, slot, &x, &y);
  SetAt(p->slotCursor, x, y);
  SlotCursorLook(p, TRUE);
}

// The cursor is lit even when it is being hidden, so a cursor dimmed earlier doesn't come back
// dim.
void EasyChatEntryPanel_ShowSlotCursor(EasyChatEntryPanel *p, BOOL shown) {
  SetDraw(p->slotCursor, shown);
  SlotCursorLook(p, TRUE);
}

void EasyChatEntryPanel_DimSlotCursor(EasyChatEntryPanel *p) { SlotCursorLook(p, FALSE); }
void EasyChatEntryPanel_LightSlotCursor(EasyChatEntryPanel *p) { SlotCursorLook(p, TRUE); }

void EasyChatEntryPanel_HideTemplateArrows(EasyChatEntryPanel *p) {
  if (EasyChat_GetType(p->app) != EASY_CHAT_TYPE_SENTENCE) return;
  SetDraw(p->leftArrow, FALSE), SetDraw(p->rightArrow, FALSE);
}

// Sets the same sequences as at creation, 13 for the left arrow and 12 for the right.
void EasyChatEntryPanel_ShowTemplateArrows(EasyChatEntryPanel *p) {
  if (EasyChat_GetType(p->app) != EASY_CHAT_TYPE_SENTENCE) return;
  SetDraw(p->leftArrow, TRUE), SetDraw(p->rightArrow, TRUE);
  if (p->leftArrow) Sprite_SetAnim(p->leftArrow, 13);
  if (p->rightArrow) Sprite_SetAnim(p->rightArrow, 12);
}

void EasyChatEntryPanel_OpenYesNo(EasyChatEntryPanel *p, u32 cursor) {
  Window *w = &p->yesNoWindow;
  Window_FillTilemap(w, MESSAGE_FILL);
  // Without the message bank the window still opens, with the arrow but no words. The lines stand
  // at y = 0 and y = 16, and x = 14 leaves a column free for the arrow.
  for (u32 i = 0; i < 2 && p->messages; i++) {
    MessageLoader_GetString(p->messages, i ? ENTRY_NO : ENTRY_YES, p->text);
    Text_AddPrinterWithParamsAndColor(w, 0, p->text, 14, 16 * i, TEXT_SPEED_NO_TRANSFER, Colour(1, 2, 9), nullptr);
  }
  Window_DrawStandardFrame(w, FALSE, p->frameTile, 14);
  if (p->arrow) ColoredArrow_Print(p->arrow, w, 0, cursor * 16);
  Window_CopyToVRAM(w);
}

void EasyChatEntryPanel_MoveYesNoCursor(EasyChatEntryPanel *p, u32 cursor) {
  // Clears just the arrow's column, 14 pixels wide over the window's full height of 4 tiles, so
  // the words needn't be printed again.
  Window_FillRectWithColor(&p->yesNoWindow, MESSAGE_FILL, 0, 0, 14, 32);
  if (p->arrow) ColoredArrow_Print(p->arrow, &p->yesNoWindow, 0, cursor * 16);
  Window_LoadTiles(&p->yesNoWindow);
}

void EasyChatEntryPanel_CloseYesNo(EasyChatEntryPanel *p) {
  Window_EraseStandardFrame(&p->yesNoWindow, FALSE);
  Window_ClearAndCopyToVRAM(&p->yesNoWindow);
}

// Works out positions only and leaves drawing and measuring to the two callbacks. After a text run
// 30 pixels wide at x = 0, a box is centred at (80, 8) and the next token starts at x = 130. For a
// box, `run` still holds whatever text was read before.
u32 EasyChatTemplate_LayOut(const String *text, String *run, EasyChatTokenFunc onToken, EasyChatWidthFunc width,
                            void *context) {
  TemplateReader r = {text->data, text->data, text->data + text->size, READ_TEXT};
  r.state = StateAt(&r);
  s32 x = 0, y = 0;
  u32 slot = 0;
  for (u32 token; (token = TemplateReader_Next(&r, run)) != READ_END;) {
    if (token == READ_TEXT) {
      onToken(context, EASY_CHAT_TOKEN_TEXT, run, x, y, 0);
      x += (s32)width(context, run);
    } else if (token == READ_PLACEHOLDER) {
      // A box takes 100 pixels: 96 of its own and 2 on either side, hence the centre at 50. The
      // slot number isn't limited here, so `onToken` must check it.
      onToken(context, EASY_CHAT_TOKEN_BOX, run, x + 50, y + 8, slot);
      slot++;
      x += 100;
    } else {
      // Lines are 16 pixels high, so the entry window's 32 pixels hold two of them.
      y += 16, x = 0;
    }
  }
  // Three placeholders are reported as slots 0, 1 and 2, yet the result is 2, the number that can
  // take a word.
  return slot < MAX_BOXES ? slot : (u32)MAX_BOXES;
}

// ---------------------------------------------------------------- the button row

EasyChatButtonRow *EasyChatButtonRow_New(EasyChatDisplay *display, EasyChatApp *app, EasyChatWordList *wordList) {
  EasyChatButtonRow *r = (EasyChatButtonRow *)Heap_Alloc(HEAP, sizeof(EasyChatButtonRow));
  if (!r) return nullptr;
  std::memset(r, 0, sizeof *r);
  r->display = display, r->app = app, r->wordList = wordList;
  return r;
}

void EasyChatButtonRow_Free(EasyChatButtonRow *r) {
  if (!r) return;
  if (r->cursor) Sprite_Delete(r->cursor);
  Heap_Free(r);
}

// Draws the labels once, through windows that live for one pass of the loop. What they put on the
// tilemap and in VRAM remains after they are removed.
void EasyChatButtonRow_Draw(EasyChatButtonRow *r, VARC *archive) {
  BgConfig *bg = EasyChatDisplay_GetBgConfig(r->display);
  Graphics_LoadTilemapToBgLayerFromOpenVARC(archive, MEMBER_BUTTON_TILEMAP, bg, BUTTON_LAYER, 0, 0, TRUE, HEAP);
  Graphics_LoadTilesToBgLayerFromOpenVARC(archive, MEMBER_BUTTON_TILES, bg, BUTTON_LAYER, 0, 0, TRUE, HEAP);
  MessageLoader *texts = MessageLoader_Init(MESSAGE_LOADER_BANK_HANDLE, MESSAGE_ARCHIVE, BANK_BUTTONS, HEAP);
  for (u32 b = 0; b < 2 && texts; b++) {
    Window w;
    Window_Init(&w);
    Window_AddFromTemplate(bg, &w, &sEasyChatButtonRowWindows[b]);
    Window_PutToTilemap(&w);
    Window_FillTilemap(&w, BOX_FILL);
    if (String *s = MessageLoader_GetNewString(texts, b)) {
      // Centres the label: in a window 80 pixels wide, a text of 50 starts at 15. A text wider
      // than the window starts at 0, since the unsigned difference would wrap round.
      const u32 width = w.width * 8u, textWidth = Font_CalcStringWidth(0, s, 0);
      Text_AddPrinterWithParamsAndColor(&w, 0, s, textWidth < width ? (width - textWidth) / 2 : 0, 0,
                                        TEXT_SPEED_NO_TRANSFER, Colour(1, 2, 14), nullptr);
      String_Free(s);
    }
    Window_LoadTiles(&w);
    Window_Remove(&w);
  }
  if (texts) MessageLoader_Free(texts);
  EasyChatDisplay_InitSpriteResources(r->display, &r->header, 0, 3);
  r->cursor = NewSprite(r->display, &r->header, 64, 56, 5, 2);
  // Stays hidden until a command gives the cursor to the button row.
  SetDraw(r->cursor, FALSE);
  Bg_CopyTilemapBufferToVRAM(bg, BUTTON_LAYER);
}

// Button 1 is on the right at x = 192; other numbers put the cursor on the left. Moving also
// lights it, as sequence 2 is the lit one and 3 the dim one.
void EasyChatButtonRow_MoveCursor(EasyChatButtonRow *r, u32 button) {
  SetAt(r->cursor, button == 1 ? 192 : 64, 56);
  if (r->cursor) Sprite_SetAnim(r->cursor, 2);
}

void EasyChatButtonRow_ShowCursor(EasyChatButtonRow *r, BOOL shown) { SetDraw(r->cursor, shown); }
// A missing sprite counts as not shown, so the yes/no commands then turn to the slot cursor.
BOOL EasyChatButtonRow_IsCursorShown(const EasyChatButtonRow *r) {
  return r->cursor && Sprite_GetDrawFlag(r->cursor);
}
void EasyChatButtonRow_DimCursor(EasyChatButtonRow *r) {
  if (r->cursor) Sprite_SetAnim(r->cursor, 3);
}
void EasyChatButtonRow_LightCursor(EasyChatButtonRow *r) {
  if (r->cursor) Sprite_SetAnim(r->cursor, 2);
}
// Shifts the whole of layer 3 by 64 pixels. The value is absolute, so a repeated call changes
// nothing more, and ScrollBack restores it with 0. The cursor is a sprite and isn't moved with the
// layer.
void EasyChatButtonRow_ScrollAway(EasyChatButtonRow *r) {
  Bg_SetOffset(EasyChatDisplay_GetBgConfig(r->display), BUTTON_LAYER, BG_OP_SET_Y, 64);
}
void EasyChatButtonRow_ScrollBack(EasyChatButtonRow *r) {
  Bg_SetOffset(EasyChatDisplay_GetBgConfig(r->display), BUTTON_LAYER, BG_OP_SET_Y, 0);
}

}  // namespace QZ_NS
