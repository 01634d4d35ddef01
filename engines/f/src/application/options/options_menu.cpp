// The options menu: seven entries on the lower screen, the choices of the
// highlighted one changed by left and right, a description box under them,
// and on leaving with changes a yes/no question that keeps the new values
// or puts the old ones back.
#include "f/options_menu.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "gx/gx_vram.h"
#include "os/os_irq.h"

#include "f/bg_config.h"
#include "f/field_app_launchers.h"
#include "f/font.h"
#include "f/graphics.h"
#include "f/gx_layers.h"
#include "f/heap.h"
#include "f/hw_window.h"
#include "f/menu.h"
#include "f/message_bank.h"
#include "f/player.h"
#include "f/screen_fade.h"
#include "f/services.h"
#include "f/sound_effects.h"
#include "f/sprite_transfer.h"
#include "f/string.h"
#include "f/system.h"
#include "f/text_printer.h"
#include "f/varc.h"
#include "f/window_frame.h"

#include "host/asset.h"

namespace QZ_NS {

// Runs the menu as three callbacks: Init takes a snapshot of the caller's options, Main advances
// one state machine a call, and Exit writes the settings back. Choices live in the entries while
// the snapshot stays untouched, so Exit can keep either set. Some choices take effect as soon as
// they are drawn, which is why Exit writes and reapplies the settings even when the old ones are
// kept. The V-blank callback, installed as setup ends, shares the menu data with Main and carries
// out the scheduled screen updates.
QZ_MACHDATA ApplicationManagerTemplate gOptionsMenuAppTemplate = {OptionsMenu_Init, OptionsMenu_Main,
                                                                  OptionsMenu_Exit, -1};

// Filled from the ROM: each entry's choice count, the message of its first
// choice, its label and description, and the x offset of its choices; the
// five layers with their templates and the question's yes/no window.
QZ_MACHDATA static u32 sNumChoicesPerEntry[OPTIONS_MENU_ENTRIES];
QZ_ASSET(QZ_GAME_CODE, "options_menu_sNumChoicesPerEntry", sNumChoicesPerEntry, "u32")
QZ_MACHDATA static u8 sFirstChoicePerEntry[OPTIONS_MENU_ENTRIES];
QZ_ASSET(QZ_GAME_CODE, "options_menu_sFirstChoicePerEntry", sFirstChoicePerEntry, "u8")
QZ_MACHDATA static u8 sEntryLabels[OPTIONS_MENU_ENTRIES];
QZ_ASSET(QZ_GAME_CODE, "options_menu_sEntryLabels", sEntryLabels, "u8")
QZ_MACHDATA static s8 sEntryXOffsets[OPTIONS_MENU_ENTRIES];
QZ_ASSET(QZ_GAME_CODE, "options_menu_sEntryXOffsets", sEntryXOffsets, "u8")
QZ_MACHDATA static u8 sEntryDescriptions[OPTIONS_MENU_ENTRIES];
QZ_ASSET(QZ_GAME_CODE, "options_menu_sEntryDescriptions", sEntryDescriptions, "u8")
QZ_MACHDATA static u8 sBgLayers[OPTIONS_MENU_LAYERS];
QZ_ASSET(QZ_GAME_CODE, "options_menu_SetupBgs.sBgLayers", sBgLayers, "u8")
QZ_MACHDATA static BgTemplate sBgTemplates[OPTIONS_MENU_LAYERS];
QZ_ASSET(QZ_GAME_CODE, "options_menu_sBgTemplates", sBgTemplates, "s32*2,u32*2,u8*8,u32")
QZ_MACHDATA static WindowTemplate sConfirmationWindowTemplate;
QZ_ASSET(QZ_GAME_CODE, "options_menu_sConfirmationWindowTemplate", sConfirmationWindowTemplate, "u8*6,u16")

namespace {

enum : u32 {
  HEAP = HEAP_OPTIONS_MENU,
  GRAPHICS_ARCHIVE = 73,
  MESSAGE_ARCHIVE = 26,
  MESSAGE_BANK = 220,
  MSG_TITLE = 0,
  MSG_QUESTION = 49,
  SE_MOVE = 1500,
  SE_CONFIRM = 1563,
  LAYER_CURSOR = 0,
  LAYER_WINDOWS = 1,
  LAYER_FILL = 2,
  LAYER_SUB = 4,
  STANDARD_FRAME_TILE = 562,
  STANDARD_FRAME_PALETTE = 14,
  MESSAGE_FRAME_TILE = 571,
  MESSAGE_FRAME_PALETTE = 15,
  TEXT_PALETTE = 13,
  INDICATOR_PALETTE = 12,
  ENTRY_TEXT_SPEED = 0,
  ENTRY_SOUND_MODE = 1,
  ENTRY_BUTTON_MODE = 4,
  ENTRY_FRAME = 5,
  // Text colours packed one to a byte. The low byte matches the fill of the window printed on: 15
  // for the entries and the description, 0 for the title, so glyph backgrounds blend in.
  COLOUR_NORMAL = 1 << 16 | 2 << 8 | 15,
  COLOUR_SELECTED = 3 << 16 | 4 << 8 | 15,
  COLOUR_TITLE = 1 << 16 | 2 << 8 | 0,
  PLANE_OBJ = 16,
  CHOICE_BAND_X = 100,
  FRAME_CHOICE_X = 148,
};

OptionsMenu *Of(ApplicationManager *manager) { return (OptionsMenu *)ApplicationManager_Data(manager); }

// The same kind goes to both fade arguments. Main passes 1 once setup is complete and 0 on
// leaving, then polls IsScreenFadeDone before changing state.
void Fade(u32 kind) { StartScreenFade(SCREEN_FADE_MODE_MAIN_ONLY, kind, kind, COLOR_BLACK, 6, 1, HEAP); }

// Entry numbers here must agree with SetSetting, Read and the ENTRY_ constants. An entry without a
// stored setting gives 0.
u32 Setting(const OptionsMenuSettings &s, u32 entry) {
  switch (entry) {
    case 0: return s.textSpeed;
    case 1: return s.soundMode;
    case 2: return s.battleScene;
    case 3: return s.battleStyle;
    case 4: return s.buttonMode;
    case 5: return s.frame;
    default: return 0;
  }
}

// Each value is masked to the range of its setting, so a larger one wraps instead of being
// rejected: a sound mode of 5 is stored as 1. Entries without a setting are ignored.
void SetSetting(OptionsMenuSettings &s, u32 entry, u32 v) {
  switch (entry) {
    case 0: s.textSpeed = v & 0xF; break;
    case 1: s.soundMode = v & 3; break;
    case 2: s.battleScene = v & 1; break;
    case 3: s.battleStyle = v & 1; break;
    case 4: s.buttonMode = v & 3; break;
    case 5: s.frame = v & 0x1F; break;
    default: break;
  }
}

// Goes through SetSetting, so the snapshot holds masked values even if the options hold larger
// ones.
OptionsMenuSettings Read(const Options *o) {
  OptionsMenuSettings s{};
  for (u32 e = 0; e < OPTIONS_MENU_SETTINGS; e++) {
    const u32 v = e == 0 ? Options_TextSpeed(o) : e == 1 ? Options_SoundMode(o) : e == 2 ? Options_BattleScene(o)
                  : e == 3 ? Options_BattleStyle(o) : e == 4 ? Options_ButtonMode(o) : Options_Frame(o);
    SetSetting(s, e, v);
  }
  return s;
}

void Write(Options *o, const OptionsMenuSettings &s) {
  Options_SetTextSpeed(o, s.textSpeed);
  Options_SetSoundMode(o, s.soundMode);
  Options_SetBattleScene(o, s.battleScene);
  Options_SetBattleStyle(o, s.battleStyle);
  Options_SetButtonMode(o, s.buttonMode);
  Options_SetFrame(o, s.frame);
}

// A ROM count of 0 would divide by zero in the wrap, and one above 20 would
// read past the choice strings.
u16 ChoiceCount(u32 entry) {
  const u32 n = sNumChoicesPerEntry[entry];
  if (n >= 1 && n <= OPTIONS_MENU_MAX_CHOICES) return (u16)n;
  std::fprintf(stderr, "qzport: " QZ_NS_STR ": options entry %u has %u choices; read as %u\n", entry, n,
               n == 0 ? 1u : (u32)OPTIONS_MENU_MAX_CHOICES);
  // A count of 0 becomes 1, so left and right stay on choice 0, since (0 + 1) % 1 is 0. A count of
  // 25 becomes the maximum and the extra choices cannot be reached.
  return n == 0 ? 1 : (u16)OPTIONS_MENU_MAX_CHOICES;
}

Window *Win(OptionsMenu *m, u32 w) { return &m->windows[w]; }

// The printer is removed before its string is freed, so no running printer is left with freed
// text. Resetting both fields makes a second call harmless, which matters because every new
// description and the teardown come through here.
void StopDescription(OptionsMenu *m) {
  if (m->printerId != TEXT_PRINTER_NONE && Text_IsPrinterActive(m->printerId)) Text_RemovePrinter(m->printerId);
  m->printerId = TEXT_PRINTER_NONE;
  if (m->description) String_Free(m->description);
  m->description = nullptr;
}

// Replaces whatever the description box holds. The string is kept in the menu data rather than
// freed at once, because a printer that is not instant goes on using it over later frames.
void PrintBankEntryAsDescription(OptionsMenu *m, u32 message, BOOL instant) {
  StopDescription(m);
  Window *w = Win(m, OPTIONS_WINDOW_DESCRIPTION);
  Window_FillTilemap(w, 15);
  m->description = MessageLoader_GetNewString(m->messageLoader, message);
  // With no string, printerId stays TEXT_PRINTER_NONE, which the question state takes as finished
  // printing, so the menu does not hang.
  if (!m->description) return;
  const u32 speed = instant ? (u32)TEXT_SPEED_INSTANT : Options_TextFrameDelay(m->options);
  m->printerId = Text_AddPrinterWithParamsAndColor(w, 1, m->description, 4, 0, speed, COLOUR_NORMAL, nullptr);
  if (instant) Window_ScheduleCopyToVRAM(w);
}

void PrintEntryDescription(OptionsMenu *m, u32 entry, BOOL instant) {
  PrintBankEntryAsDescription(m, sEntryDescriptions[entry], instant);
}

// Prints instantly and keeps no hold on the string: PrintTitleAndEntries frees its title and
// labels straight after the call. A missing string is skipped.
void PrintString(Window *w, const String *s, u32 x, u32 y, u32 colour) {
  if (s) Text_AddPrinterWithParamsAndColor(w, 0, s, x, y, TEXT_SPEED_INSTANT, colour, nullptr);
}

// Redraws one row and also applies the choice: sound mode, button mode and text speed take effect
// here, during setup as well as on a key press. Exit undoes this when the old settings are kept.
void PrintEntryChoices(OptionsMenu *m, u32 entry) {
  Window *w = Win(m, OPTIONS_WINDOW_ENTRIES);
  OptionsMenuEntry &e = m->entries[entry];
  const s32 band = sEntryXOffsets[entry] + (s32)CHOICE_BAND_X;
  // Clears the choice part of the row and leaves the label on its left. Rows are 16 pixels high,
  // so entry 3 is cleared from y 48; an x offset of 0 starts the band at 100.
  Window_FillRectWithColor(w, 15, (u16)band, (u16)(16 * entry), 384, 16);
  if (entry == ENTRY_FRAME) {
    PrintString(w, e.choices[e.currentChoice], FRAME_CHOICE_X, 16 * entry, COLOUR_SELECTED);
    Window_ScheduleCopyToVRAM(w);
    // The new frame's graphics are not loaded here. The V-blank callback sees this flag and loads
    // them from the entry's current choice.
    m->reloadFrame = 1;
    return;
  }
  if (entry == ENTRY_SOUND_MODE) Sound_SetPlaybackMode(e.currentChoice);
  if (entry == ENTRY_BUTTON_MODE) Options_SetSystemButtonMode(nullptr, e.currentChoice);
  if (entry == ENTRY_TEXT_SPEED) {
    // The live option has to change before the description is reprinted, because the print delay
    // is read from it. The text then shows the new speed as a preview.
    Options_SetTextSpeed(m->options, e.currentChoice);
    PrintEntryDescription(m, ENTRY_TEXT_SPEED, FALSE);
  }
  s8 x = 0;  // the button mode's running width, kept in a byte
  for (u32 j = 0; j < e.choiceCount; j++) {
    const u32 colour = j == e.currentChoice ? (u32)COLOUR_SELECTED : (u32)COLOUR_NORMAL;
    if (entry == ENTRY_BUTTON_MODE) {
      // Button mode names are placed one after another by measured width, with 12 pixels between
      // them. If the first is 40 wide, the second starts at 100 + 40 + 12 = 152. The entry's x
      // offset serves just for clearing the row.
      PrintString(w, e.choices[j], (u32)(CHOICE_BAND_X + x), 16 * entry, colour);
      const u32 width = e.choices[j] ? Font_CalcStringWidth(0, e.choices[j], 0) : 0;
      x = (s8)(x + (s32)width + 12);
    } else {
      // Other entries use fixed columns 48 pixels apart: with the band at 100, the third choice
      // starts at 196.
      PrintString(w, e.choices[j], (u32)(48 * (s32)j + band), 16 * entry, colour);
    }
  }
  Window_ScheduleCopyToVRAM(w);
}

// The choices of an entry are consecutive messages, so a first message of 10 with three choices
// loads 10, 11 and 12. The strings stay loaded until teardown because rows are redrawn from them.
void LoadAllEntryChoices(OptionsMenu *m) {
  for (u32 i = 0; i < OPTIONS_MENU_ENTRIES; i++) {
    OptionsMenuEntry &e = m->entries[i];
    e.choiceCount = ChoiceCount(i);
    for (u32 j = 0; j < e.choiceCount; j++)
      e.choices[j] = MessageLoader_GetNewString(m->messageLoader, sFirstChoicePerEntry[i] + j);
    // A saved value past its entry's choices shows choice 0; it stays saved
    // unless the player changes the entry.
    const u32 saved = i < OPTIONS_MENU_SETTINGS ? Setting(m->packedOptions, i) : 0;
    e.currentChoice = (u16)(saved < e.choiceCount ? saved : 0);
    // One bit for each entry, so entry 3 sets 8. StartChoice needs it to tell a shown 0 that
    // stands in for an out-of-range value from a stored 0.
    if (saved >= e.choiceCount) m->pastChoices |= (u8)(1u << i);
  }
}

void LoadBgTiles(OptionsMenu *m) {
  VARC *archive = VARC_ctor(GRAPHICS_ARCHIVE, HEAP);
  Graphics_LoadTilesToBgLayerFromOpenVARC(archive, 1, m->bgConfig, LAYER_CURSOR, 0, 0, FALSE, HEAP);
  Graphics_LoadTilesToBgLayerFromOpenVARC(archive, 1, m->bgConfig, LAYER_SUB, 0, 0, FALSE, HEAP);
  Graphics_LoadPaletteFromOpenVARC(archive, 0, PAL_LOAD_MAIN_BG, 0, 32, HEAP);
  Graphics_LoadPaletteFromOpenVARC(archive, 0, PAL_LOAD_SUB_BG, 0, 32, HEAP);
  void *screen = nullptr;
  m->cursorBarData = Graphics_GetScrnDataFromOpenVARC(archive, 2, FALSE, &screen, HEAP);
  // The entries are taken from the screen just loaded, so cursorBarData has to outlive cursorBar.
  // Teardown frees the data and simply clears this pointer.
  m->cursorBar = Graphics_GetScreenEntries(screen, &m->cursorBarWidth, &m->cursorBarHeight);
  VARC_dtor(archive);
  Bg_FillTilemapRect(m->bgConfig, LAYER_FILL, 1, 0, 0, 32, 32, BG_TILEMAP_FILL_VALUE);
  Bg_FillTilemapRect(m->bgConfig, LAYER_SUB, 1, 0, 0, 32, 32, BG_TILEMAP_FILL_VALUE);
  if (m->cursorBar && m->cursorBarWidth >= 32 && m->cursorBarHeight >= 2)
    Bg_CopyToTilemapRect(m->bgConfig, LAYER_CURSOR, 0, 0, 32, 2, m->cursorBar, 0, 0, m->cursorBarWidth,
                         m->cursorBarHeight);
  else
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": member 2 of archive 73 is no screen of 32 x 2 tiles; no cursor bar\n");
  // A negative offset moves the layer down. 24 pixels is three tiles, the row where the entries
  // window starts, so the bar lies over entry 0.
  Bg_SetOffset(m->bgConfig, LAYER_CURSOR, BG_OP_SET_Y, -24);
  for (u32 layer : {(u32)LAYER_CURSOR, (u32)LAYER_FILL, (u32)LAYER_SUB}) Bg_ScheduleTilemapTransfer(m->bgConfig, (u8)layer);
}

void SetupWindows(OptionsMenu *m) {
  // The last argument is the window's first tile, and the ranges must not overlap on this shared
  // layer. The title takes 12 x 2 = 24 tiles from 10, the entries 30 x 14 = 420 from 34, and the
  // description 27 x 4 = 108 from 454, ending at 561 just before the standard frame at 562.
  // Enlarging a window means moving everything after it.
  Window_Add(m->bgConfig, Win(m, OPTIONS_WINDOW_TITLE), LAYER_WINDOWS, 1, 0, 12, 2, TEXT_PALETTE, 10);
  Window_Add(m->bgConfig, Win(m, OPTIONS_WINDOW_ENTRIES), LAYER_WINDOWS, 1, 3, 30, 14, TEXT_PALETTE, 34);
  Window_Add(m->bgConfig, Win(m, OPTIONS_WINDOW_DESCRIPTION), LAYER_WINDOWS, 2, 19, 27, 4, INDICATOR_PALETTE, 454);
  LoadStandardWindowGraphics(m->bgConfig, LAYER_WINDOWS, STANDARD_FRAME_TILE, STANDARD_FRAME_PALETTE, 0, HEAP);
  LoadMessageBoxGraphics(m->bgConfig, LAYER_WINDOWS, MESSAGE_FRAME_TILE, MESSAGE_FRAME_PALETTE, m->packedOptions.frame,
                         HEAP);
  for (u32 w = 0; w < OPTIONS_WINDOWS; w++) Window_FillTilemap(Win(m, w), w == OPTIONS_WINDOW_TITLE ? 0 : 15);
  Window_DrawStandardFrame(Win(m, OPTIONS_WINDOW_ENTRIES), FALSE, STANDARD_FRAME_TILE, STANDARD_FRAME_PALETTE);
  Window_DrawMessageBox(Win(m, OPTIONS_WINDOW_DESCRIPTION), MESSAGE_FRAME_TILE, MESSAGE_FRAME_PALETTE);
  for (u32 at : {(u32)PAL_LOAD_MAIN_BG, (u32)PAL_LOAD_SUB_BG}) {
    // Palette offsets are in bytes: 16 colours of two bytes make 32, so palette 13 starts at 416.
    Font_LoadTextPalette(at, TEXT_PALETTE * 32, HEAP);
    Font_LoadScreenIndicatorsPalette(at, INDICATOR_PALETTE * 32, HEAP);
  }
}

void PrintTitleAndEntries(OptionsMenu *m) {
  String *title = MessageLoader_GetNewString(m->messageLoader, MSG_TITLE);
  PrintString(Win(m, OPTIONS_WINDOW_TITLE), title, 2, 2, COLOUR_TITLE);
  if (title) String_Free(title);
  for (u32 i = 0; i < OPTIONS_MENU_ENTRIES; i++) {
    String *label = MessageLoader_GetNewString(m->messageLoader, sEntryLabels[i]);
    PrintString(Win(m, OPTIONS_WINDOW_ENTRIES), label, 4, 16 * i, COLOUR_NORMAL);
    if (label) String_Free(label);
  }
  // Drawing the rows also applies the shown choices and raises the frame reload flag, so the first
  // V-blank callback loads the frame of the choice shown.
  for (u32 i = 0; i < OPTIONS_MENU_ENTRIES; i++) PrintEntryChoices(m, i);
  // Comes after the rows, since drawing the text speed row starts a slow print of the same
  // description. This instant one replaces it.
  PrintEntryDescription(m, 0, TRUE);
  Window_CopyToVRAM(Win(m, OPTIONS_WINDOW_TITLE));
  Window_CopyToVRAM(Win(m, OPTIONS_WINDOW_ENTRIES));
}

void OptionsMenuVBlank(void *data) {
  OptionsMenu *m = (OptionsMenu *)data;
  // The teardown's first frame has freed the layers; its second clears
  // this callback.
  if (!m->bgConfig) {
    OS_SetIrqCheckFlag(OS_IE_V_BLANK);
    return;
  }
  // However often the frame choice changed since the last V-blank, the graphics load once, for the
  // latest choice.
  if (m->reloadFrame) {
    LoadMessageBoxGraphics(m->bgConfig, LAYER_WINDOWS, MESSAGE_FRAME_TILE, MESSAGE_FRAME_PALETTE,
                           (u8)m->entries[ENTRY_FRAME].currentChoice, HEAP);
    m->reloadFrame = 0;
  }
  RenderOam_Transfer();
  VramTransfer_Process();
  Bg_RunScheduledUpdates(m->bgConfig);
  // Set on both paths out of the callback, because a wait for the V-blank interrupt looks for this
  // flag.
  OS_SetIrqCheckFlag(OS_IE_V_BLANK);
}

// Removes the V-blank callback first, so it cannot run while the layers are being taken down or
// rebuilt. Used at the start of setup and at the end of teardown.
void ClearScreens() {
  SetVBlankCallback(nullptr, nullptr);
  DisableHBlank();
  GXLayers_DisableEngineALayers();
  GXLayers_DisableEngineBLayers();
}

// One step a frame; true when done.
BOOL SetupMenuVisuals(OptionsMenu *m) {
  // The counter moves on with each call, so the work is spread over three: layers, then tiles and
  // strings, then windows and text. Each step uses what the one before it made.
  switch (m->setupStep++) {
    case 0: {
      ClearScreens();
      const GXBanks banks = {GX_VRAM_A, GX_VRAM_NONE, GX_VRAM_C, GX_VRAM_NONE, GX_VRAM_G,
                             GX_VRAM_NONE, GX_VRAM_I, GX_VRAM_NONE, GX_VRAM_NONE, GX_VRAM_NONE};
      GXLayers_SetBanks(&banks);
      ResetVisibleHardwareWindows(0);
      ResetVisibleHardwareWindows(1);
      m->bgConfig = BgConfig_New(HEAP);
      const GraphicsModes modes = {1, 0, 0, 0};
      SetAllGraphicsModes(&modes);
      for (u32 i = 0; i < OPTIONS_MENU_LAYERS; i++) {
        // There are eight background layers, four to a screen, so a larger number from the table
        // is skipped. Teardown makes the same test, so it frees buffers just for layers that were
        // set up.
        if (sBgLayers[i] >= 8) continue;
        Bg_InitFromTemplate(m->bgConfig, sBgLayers[i], &sBgTemplates[i], BG_KIND_TEXT);
        Bg_ClearTilemap(m->bgConfig, sBgLayers[i]);
      }
      Bg_ClearTilesRange(LAYER_CURSOR, 32, 0, HEAP);
      Bg_ClearTilesRange(LAYER_SUB, 32, 0, HEAP);
      return FALSE;
    }
    case 1:
      LoadBgTiles(m);
      m->messageLoader = MessageLoader_Init(MESSAGE_LOADER_NARC_HANDLE, MESSAGE_ARCHIVE, MESSAGE_BANK, HEAP);
      LoadAllEntryChoices(m);
      return FALSE;
    default:
      SetupWindows(m);
      PrintTitleAndEntries(m);
      VramTransfer_New(32, HEAP);
      GXLayers_EngineAToggleLayers(PLANE_OBJ, TRUE);
      NetworkIcon_InitIfConnected();
      // Installed after the layers, windows and transfer queue exist, since the callback uses them
      // from its first run.
      SetVBlankCallback(OptionsMenuVBlank, m);
      // TeardownMenuData counts with the same field and needs it to start at 0.
      m->setupStep = 0;
      return TRUE;
  }
}

// The choice an entry showed when the menu opened.
u32 StartChoice(const OptionsMenu *m, u32 e) { return (m->pastChoices >> e) & 1 ? 0 : Setting(m->packedOptions, e); }

// Compares with the choices first shown, not with a record of key presses, so changing an entry
// and changing it back counts as no change and no question is asked.
BOOL ChangesWereMade(const OptionsMenu *m) {
  for (u32 e = 0; e < OPTIONS_MENU_SETTINGS; e++)
    if (m->entries[e].currentChoice != StartChoice(m, e)) return TRUE;
  return FALSE;
}

// Left and right act before up and down, so when both are pressed in one frame the change goes to
// the entry highlighted before the move.
void ProcessMainInput(OptionsMenu *m) {
  const u32 keys = gSystem.pressedKeys;
  if (m->cursor != OPTIONS_MENU_CLOSE && (keys & (PAD_KEY_RIGHT | PAD_KEY_LEFT))) {
    OptionsMenuEntry &e = m->entries[m->cursor];
    // Both directions wrap. With three choices, right from 2 gives 3 % 3 = 0, and left from 0
    // gives (0 + 3 - 1) % 3 = 2; adding the count first keeps the unsigned sum from going below
    // zero. Right wins if both are pressed.
    e.currentChoice = (u16)((keys & PAD_KEY_RIGHT) ? (e.currentChoice + 1) % e.choiceCount
                                                   : (e.currentChoice + e.choiceCount - 1) % e.choiceCount);
    PrintEntryChoices(m, m->cursor);
    Sound_PlayEffect(SE_MOVE);
  }
  if (!(keys & (PAD_KEY_UP | PAD_KEY_DOWN))) return;
  // With seven entries, adding 6 is the same as going back one: from 0, up gives 6, and from 3 it
  // gives 9 % 7 = 2.
  const u32 step = (keys & PAD_KEY_UP) ? 6 : 1;
  m->cursor = (u8)((m->cursor + step) % OPTIONS_MENU_ENTRIES);
  // The bar moves down 16 pixels an entry from its start at 24, so entry 2 needs an offset of -56.
  Bg_ScheduleScroll(m->bgConfig, LAYER_CURSOR, BG_OP_SET_Y, -(24 + 16 * (s32)m->cursor));
  PrintEntryDescription(m, m->cursor, TRUE);
  Sound_PlayEffect(SE_MOVE);
}

// Two frames; true when done.
BOOL TeardownMenuData(OptionsMenu *m) {
  // Expects setupStep to be 0, as setup left it. All the freeing is done in the first call.
  if (m->setupStep++ == 0) {
    VramTransfer_Free();
    Window_EraseStandardFrame(Win(m, OPTIONS_WINDOW_ENTRIES), FALSE);
    Window_EraseMessageBox(Win(m, OPTIONS_WINDOW_DESCRIPTION), FALSE);
    StopDescription(m);
    // Windows belong to the background configuration and are cleared through it, so they go before
    // the tilemap buffers and bgConfig.
    for (u32 w = 0; w < OPTIONS_WINDOWS; w++) {
      Window_ClearAndCopyToVRAM(Win(m, w));
      Window_Remove(Win(m, w));
    }
    // Goes over every slot, not just choiceCount of them. Slots never filled are still null from
    // the clearing in Init.
    for (OptionsMenuEntry &e : m->entries)
      for (String *&s : e.choices)
        if (s) String_Free(s), s = nullptr;
    if (m->messageLoader) MessageLoader_Free(m->messageLoader);
    m->messageLoader = nullptr;
    if (m->cursorBarData) Heap_Free(m->cursorBarData);
    m->cursorBarData = nullptr;
    m->cursorBar = nullptr;
    for (s32 i = OPTIONS_MENU_LAYERS - 1; i >= 0; i--)
      if (sBgLayers[i] < 8) Bg_FreeTilemapBuffer(m->bgConfig, sBgLayers[i]);
    Heap_Free(m->bgConfig);
    // Doubles as the signal to the V-blank callback, still installed for this frame, to leave the
    // layers alone.
    m->bgConfig = nullptr;
    return FALSE;
  }
  ClearScreens();
  return TRUE;
}

}  // namespace

int OptionsMenu_Init(ApplicationManager *manager, int *) {
  Heap_Create(3, HEAP, 0x10000);
  OptionsMenu *m = (OptionsMenu *)ApplicationManager_NewData(manager, sizeof(OptionsMenu), HEAP);
  // Later code relies on the zeroes: setup starts at step 0, no bit is set in pastChoices, the
  // cursor is on the first entry and unused string slots are null.
  std::memset(m, 0, sizeof *m);
  m->heapId = HEAP;
  m->printerId = TEXT_PRINTER_NONE;
  m->options = (Options *)ApplicationManager_Args(manager);
  // This copy is what a refusal restores, as the live options change while the player browses the
  // text speed.
  m->packedOptions = Read(m->options);
  // Held off while A and B work the menu. Main turns it on just while the question prints, and
  // Exit leaves it on.
  RenderControlFlags_SetCanABSpeedUpPrint(FALSE);
  return 1;
}

// Does one state's work a call and returns 1 once teardown has finished, 0 until then.
int OptionsMenu_Main(ApplicationManager *manager, int *) {
  OptionsMenu *m = Of(manager);
  switch (m->state) {
    case OPTIONS_MENU_STATE_SETUP:
      if (SetupMenuVisuals(m)) {
        Fade(1);
        m->state = OPTIONS_MENU_STATE_FADE_IN;
      }
      break;
    case OPTIONS_MENU_STATE_FADE_IN:
      if (IsScreenFadeDone()) m->state = OPTIONS_MENU_STATE_INPUT;
      break;
    case OPTIONS_MENU_STATE_INPUT: {
      const u32 keys = gSystem.pressedKeys;
      // B leaves from any entry, while A does so just on the closing one. Other keys are handled
      // only when neither applies.
      if (((keys & PAD_BUTTON_A) && m->cursor == OPTIONS_MENU_CLOSE) || (keys & PAD_BUTTON_B)) {
        if (ChangesWereMade(m)) {
          m->state = OPTIONS_MENU_STATE_ASK;
        } else {
          Sound_PlayEffect(SE_MOVE);
          m->result = OPTIONS_MENU_KEEP_OLD;
          m->state = OPTIONS_MENU_STATE_LEAVE;
        }
      } else {
        ProcessMainInput(m);
      }
      break;
    }
    case OPTIONS_MENU_STATE_ASK:
      RenderControlFlags_SetCanABSpeedUpPrint(TRUE);
      PrintBankEntryAsDescription(m, MSG_QUESTION, FALSE);
      m->state = OPTIONS_MENU_STATE_WAIT_QUESTION;
      break;
    case OPTIONS_MENU_STATE_WAIT_QUESTION:
      if (m->printerId == TEXT_PRINTER_NONE || !Text_IsPrinterActive(m->printerId)) {
        RenderControlFlags_SetCanABSpeedUpPrint(FALSE);
        m->confirmMenu = Menu_MakeYesNoChoice(m->bgConfig, &sConfirmationWindowTemplate, STANDARD_FRAME_TILE,
                                              STANDARD_FRAME_PALETTE, HEAP);
        m->state = OPTIONS_MENU_STATE_ANSWER;
      }
      break;
    case OPTIONS_MENU_STATE_ANSWER: {
      // If the yes/no menu could not be made, this counts as a cancel, so the old settings are
      // kept and the menu still closes.
      const s32 answer = m->confirmMenu ? Menu_ProcessInputAndHandleExit(m->confirmMenu, HEAP) : MENU_CANCELED;
      if (answer == 0) {
        Sound_StopEffect(SE_MOVE, 0);
        Sound_PlayEffect(SE_CONFIRM);
        m->result = OPTIONS_MENU_KEEP_NEW;
      } else if (answer == MENU_CANCELED) {
        m->result = OPTIONS_MENU_KEEP_OLD;
      } else {
        // No answer yet, so the state stays and the menu is polled again on the next call.
        break;
      }
      m->confirmMenu = nullptr;
      m->state = OPTIONS_MENU_STATE_LEAVE;
      break;
    }
    case OPTIONS_MENU_STATE_LEAVE:
      // Stops a description still printing before the fade. Its string is left for StopDescription
      // to free in teardown.
      if (m->printerId != TEXT_PRINTER_NONE && Text_IsPrinterActive(m->printerId)) Text_RemovePrinter(m->printerId);
      m->printerId = TEXT_PRINTER_NONE;
      Fade(0);
      m->state = OPTIONS_MENU_STATE_FADE_OUT;
      break;
    case OPTIONS_MENU_STATE_FADE_OUT:
      if (IsScreenFadeDone()) m->state = OPTIONS_MENU_STATE_TEARDOWN;
      break;
    default:
      return TeardownMenuData(m) ? 1 : 0;
  }
  return 0;
}

int OptionsMenu_Exit(ApplicationManager *manager, int *) {
  OptionsMenu *m = Of(manager);
  // Writes back just the entries that differ from what was first shown. A stored value of 7 in an
  // entry with three choices is shown as 0 and remains 7 unless the player picks another choice.
  if (m->result == OPTIONS_MENU_KEEP_NEW)
    for (u32 e = 0; e < OPTIONS_MENU_SETTINGS; e++)
      if (m->entries[e].currentChoice != StartChoice(m, e)) SetSetting(m->packedOptions, e, m->entries[e].currentChoice);
  // Needed for either answer: when the old settings are kept, this puts back the text speed that
  // PrintEntryChoices wrote to the live options. The next two calls do the same for sound and
  // button mode.
  Write(m->options, m->packedOptions);
  Sound_SetPlaybackMode(m->packedOptions.soundMode);
  Options_SetSystemButtonMode(nullptr, m->packedOptions.buttonMode);
  RenderControlFlags_SetCanABSpeedUpPrint(TRUE);
  // The menu data was allocated from this heap, so it is freed before the heap is destroyed and
  // after its last use above.
  ApplicationManager_FreeData(manager);
  Heap_Destroy(HEAP);
  return 1;
}

}  // namespace QZ_NS
