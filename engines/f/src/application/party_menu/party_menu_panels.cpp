// The party menu's member panels, windows and sprites.
#include "base/machine_mem.h"

#include "f/app_util.h"
#include "f/bg_config.h"
#include "f/field_app_launchers.h"
#include "f/evolution.h"
#include "f/font.h"
#include "f/menu.h"
#include "f/message_bank.h"
#include "f/party.h"
#include "f/party_menu.h"
#include "f/player.h"
#include "f/sound_effects.h"
#include "f/string.h"
#include "f/string_template.h"
#include "f/text_printer.h"
#include "f/varc.h"
#include "f/voskel.h"
#include "f/voskel_icon.h"
#include "f/voskel_summary.h"
#include "f/window.h"
#include "f/window_frame.h"

#include "host/asset.h"

namespace QZ_NS {

// Filled from the ROM: each slot's name message, the nickname in its
// template slot 0.
QZ_MACHDATA static u16 sPartySlotNicknameTemplates[PARTY_MENU_SLOTS];
QZ_ASSET(QZ_GAME_CODE, "party_menu_panels_sPartySlotNicknameTemplates", sPartySlotNicknameTemplates, "u16")
// Filled from the ROM: the yes/no menu's window.
QZ_MACHDATA static WindowTemplate sYesNoChoiceTemplate;
QZ_ASSET(QZ_GAME_CODE, "party_menu_panels_sYesNoChoiceTemplate", sYesNoChoiceTemplate, "u8*6,u16")
// Filled from the ROM: each slot's panel (tiles), species icon and ball
// (pixels), in the normal and the multi-battle layout.
struct MemberPanelTemplate {
  u16 panelX, panelY, iconX, iconY, ballX, ballY;
};
QZ_MACHDATA static MemberPanelTemplate sMemberPanelTemplates[2][PARTY_MENU_SLOTS];
QZ_ASSET(QZ_GAME_CODE, "party_menu_panels_sMemberPanelTemplates", sMemberPanelTemplates, "u16*6")

// Filled from the ROM: five windows per slot (slots 0-5, then slots 1, 3
// and 5 of the multi-battle layout), and the selection modes' back button
// (its top row moved down).
QZ_MACHDATA static WindowTemplate sMemberWindowTemplates[9 * PARTY_MEMBER_WINDOWS + 1];
QZ_ASSET(QZ_GAME_CODE, "party_menu_panels_sMemberWindowTemplates", sMemberWindowTemplates, "u8*6,u16")
// Filled from the ROM: the back and confirm buttons' windows and the five
// message windows.
QZ_MACHDATA static WindowTemplate sTextWindows[PARTY_MENU_WINDOWS - PARTY_MENU_WINDOW_BACK];
QZ_ASSET(QZ_GAME_CODE, "party_menu_panels_sTextWindows", sTextWindows, "u8*6,u16")

namespace {
// The held-item icon's members of the party menu graphics.
constexpr u32 HELD_ITEM_ICON_CELL_ANIMS = 18, HELD_ITEM_ICON_CELLS = 19, HELD_ITEM_ICON_CHARS = 20,
              HELD_ITEM_ICON_PALETTE = 21;
constexpr u32 PANEL_LAYER = 0, PANEL_PALETTE_SLOT = 3, PANEL_PALETTE_BYTES = 16, HP_BAR_WIDTH = PARTY_MENU_HP_BAR_WIDTH;
constexpr u32 ICON_STILL = 0, ICON_STATUS = 5;
// The HP bar's two colours in a palette: the edge and the middle.
constexpr u8 HP_BAR_EDGE = 10, HP_BAR_MIDDLE = 9;

// FRAME_LAYER holds the panels' tiles and TEXT_LAYER the texts that slide with them. FIRST_FRAME,
// NORMAL_FRAME and EMPTY_FRAME index app->panelFrames. EMPTY_PALETTE is shared by the empty slots,
// while members get palettes from PANEL_PALETTE_SLOT on.
constexpr u8 FRAME_LAYER = 2, TEXT_LAYER = 1, TOUCH_LAYER = 4, FIRST_FRAME = 0, NORMAL_FRAME = 1, EMPTY_FRAME = 2, EMPTY_PALETTE = 1;
// The HP bar's frame in a panel: 9 tiles of row 3 from column 6, hidden
// by the blank tile.
constexpr u8 HP_BAR_FRAME_X = 6, HP_BAR_FRAME_Y = 3, HP_BAR_FRAME_TILES = 9;
constexpr u16 BLANK_TILE = 23;

// The null last argument means this suits only values that come back as a number. The nickname
// goes through StringTemplate_SetNickname instead.
u32 Get(Voskel *zuz, u32 id) { return Voskel_GetValue(zuz, id, nullptr); }

// Packs three palette indices into one word, a byte apart: Colour(15, 14, 0) is 0x0F0E00.
constexpr u32 Colour(u32 letter, u32 shadow, u32 background) { return letter << 16 | shadow << 8 | background; }
constexpr u32 MEMBER_TEXT = Colour(15, 14, 0), MALE_TEXT = Colour(3, 4, 0), FEMALE_TEXT = Colour(5, 6, 0);
constexpr u32 MEMBER_FONT = 0, GENDER_X = 64, MALE_SYMBOL = 27, FEMALE_SYMBOL = 28, GENDER_MALE = 0, GENDER_FEMALE = 1;
constexpr u32 LEVEL_GLYPH = 1, SLASH_GLYPH = 0, DIGITS = 3, LEFT_ALIGNED = 0, RIGHT_ALIGNED = 1;

constexpr u32 MESSAGE_FONT = 1, MESSAGE_FILL = 15, MESSAGE_BOX_TILE = 10, MESSAGE_BOX_PALETTE = 15;
constexpr u16 SE_TEXT_PAGE = 1510, FANFARE_TEXT = 1155;

constexpr u16 FRAME_TILE = 1;
constexpr u8 FRAME_PALETTE = 14;
// The level-up stat box: its place, the stats in the order shown, their
// labels and the rise's and the new value's messages, right-aligned to x
// 104 in rows of 16 pixels.
constexpr u8 STAT_BOX_X = 1, STAT_BOX_Y = 1, STAT_BOX_WIDTH = 14, STAT_BOX_HEIGHT = 12;
constexpr u16 STAT_BOX_TILE = 576;
// The numbers fit the box: 6 rows of 16 pixels are the 96 pixels of its 12 tiles, and
// STAT_VALUES_X + STAT_VALUES_WIDTH is 112, the right edge of its 14 tiles. Change one and the
// others have to follow.
constexpr u32 STAT_LABEL = 185, STAT_RISE = 191, STAT_VALUE = 192, STAT_RIGHT = 104, STAT_ROW = 16, STATS = 6;
constexpr u32 STAT_FONT = 0, STAT_VALUES_X = 80, STAT_VALUES_WIDTH = 32, CHARSET_EN = 1;
// Row i ties together the label message STAT_LABEL + i, the value read here and
// app->scratchValues[i]. Whatever fills scratchValues before the level-up has to use this same
// order, with speed last, or the rises are computed between different stats.
u32 StatField(u32 i) {
  switch (i) {
  case 0: return VOSKEL_VALUE_MAX_HP;
  case 1: return VOSKEL_VALUE_ATTACK;
  case 2: return VOSKEL_VALUE_DEFENSE;
  case 3: return VOSKEL_VALUE_SP_ATTACK;
  case 4: return VOSKEL_VALUE_SP_DEFENSE;
  default: return VOSKEL_VALUE_SPEED;
  }
}

// A number put into a message, printed ending at x 104 of row i.
void PrintStatNumber(PartyMenuApplication *app, u32 message, s32 value, u32 digits, u32 row) {
  MessageLoader_GetString(app->messageLoader, message, app->scratch);
  StringTemplate_SetNumber(app->strTemplate, 0, value, digits, PADDING_NONE, CHARSET_EN);
  StringTemplate_Format(app->strTemplate, app->message, app->scratch);
  const u32 width = Font_CalcStringWidth(STAT_FONT, app->message, 0);
  // A text 24 pixels wide starts at x 80. One wider than 104 starts at 0, because the unsigned
  // subtraction would otherwise wrap to a huge x.
  Text_AddPrinterWithParams(&app->contextWindow, STAT_FONT, app->message, width < STAT_RIGHT ? STAT_RIGHT - width : 0,
                            row * STAT_ROW, TEXT_SPEED_NO_TRANSFER, nullptr);
}

// The cursor can also stand on something other than a slot; that gives null, and the callers then
// draw nothing.
Voskel *CursorCreature(PartyMenuApplication *app) {
  return app->cursor < PARTY_MENU_SLOTS ? Party_GetVoskelBySlotIndex(app->args->party, app->cursor) : nullptr;
}

// Prints a message window's text at once.
void PrintMessageNow(PartyMenuApplication *app, u32 which, s32 messageId, BOOL drawFrame) {
  Window *window = &app->windows[which];
  if (drawFrame) Window_DrawMessageBox(window, MESSAGE_BOX_TILE, MESSAGE_BOX_PALETTE);
  Window_FillTilemap(window, MESSAGE_FILL);
  if (messageId != -1) MessageLoader_GetString(app->messageLoader, (u32)messageId, app->message);
  Text_AddPrinterWithParams(window, MESSAGE_FONT, app->message, 0, 0, TEXT_SPEED_NO_TRANSFER, nullptr);
  Window_ScheduleCopyToVRAM(window);
}

// The long message's text commands: waits on the sounds and the page's
// sound and fanfare.
BOOL LongMessageCommand(TextPrinterTemplate *, u16 command) {
  // A nonzero result holds the text back, so commands 1, 2 and 5 wait for as long as their sound
  // plays. Commands 3 and 4 start a sound and let the text go on at once; a message that should
  // wait for it needs 5 or 2 afterwards. Unknown commands are passed over.
  switch (command) {
  case 1: return Sound_IsAnyEffectPlaying();
  case 2: return Sound_IsBGMPausedByFanfare();
  case 3: Sound_PlayEffect(SE_TEXT_PAGE); return FALSE;
  case 4: Sound_PlayFanfare(FANFARE_TEXT); return FALSE;
  case 5: return Sound_IsEffectPlaying(SE_TEXT_PAGE) != 0;
  default: return FALSE;
  }
}

// The member windows lie in one flat run, slot after slot, ahead of the text windows: with five
// per slot, slot 2 starts at window 10. The slot is not checked here, so callers do that first.
Window *MemberWindow(PartyMenuApplication *app, u8 slot, u32 which) {
  return &app->windows[slot * PARTY_MEMBER_WINDOWS + which];
}

// Layout type 2 is the multi-battle layout and picks the second row of the table; every other type
// uses the first.
const MemberPanelTemplate &PanelOf(const PartyMenuApplication *app, u8 slot) {
  return sMemberPanelTemplates[app->args->layoutType == 2][slot];
}

// Keeps the panel's tile position in the member, for empty slots too. The switch functions read it
// from there, so a panel has to be drawn once before it can be saved or slid.
void PlacePanel(PartyMenuApplication *app, u8 slot) {
  const MemberPanelTemplate &t = PanelOf(app, slot);
  app->members[slot].panelX = (u8)t.panelX, app->members[slot].panelY = (u8)t.panelY;
}

// A saved area's layer and slot: A's and B's frames, then their texts.
u8 AreaLayer(u32 area) { return area < 2 ? FRAME_LAYER : TEXT_LAYER; }
u8 AreaSlot(const PartyMenuApplication *app, u32 area) { return app->switchSlot[area & 1]; }
}  // namespace

void PartyMenu_AddWindows(PartyMenuApplication *app) {
  constexpr u32 MULTI_BATTLE_SETS = 6, SELECTION_BACK = 9 * PARTY_MEMBER_WINDOWS, SELECTION_BACK_Y = 22;
  for (u8 slot = 0; slot < PARTY_MENU_SLOTS; slot++) {
    // In the multi-battle layout the odd slots use the extra sets: slot 1 takes set 6, slot 3 set
    // 7 and slot 5 set 8. Even slots keep their own set in both layouts.
    const u32 set = app->args->layoutType == 2 && (slot & 1) ? MULTI_BATTLE_SETS + slot / 2 : slot;
    for (u32 w = 0; w < PARTY_MEMBER_WINDOWS; w++) {
      Window *window = MemberWindow(app, slot, w);
      Window_AddFromTemplate(app->bgConfig, window, &sMemberWindowTemplates[set * PARTY_MEMBER_WINDOWS + w]);
      Window_FillTilemap(window, 0);
    }
  }
  for (u32 w = PARTY_MENU_WINDOW_BACK; w < PARTY_MENU_WINDOWS; w++) {
    // A copy, because the selection modes change its row below and the shared table has to stay as
    // it was loaded.
    WindowTemplate t = sTextWindows[w - PARTY_MENU_WINDOW_BACK];
    if (w == PARTY_MENU_WINDOW_BACK && PartyMenu_IsSelectionMode(app->args->mode)) {
      // Entry 45, the last of the table, right behind the nine sets of five windows.
      t = sMemberWindowTemplates[SELECTION_BACK];
      t.yPos = SELECTION_BACK_Y;
    }
    Window_AddFromTemplate(app->bgConfig, &app->windows[w], &t);
    Window_FillTilemap(&app->windows[w], 0);
  }
}

void PartyMenu_RemoveWindows(PartyMenuApplication *app) {
  // Windows that were never added or are already gone are skipped. The context window is not part
  // of this array and has a frame to erase, so it goes through its own function.
  for (Window &w : app->windows)
    if (Window_IsInUse(&w)) Window_Remove(&w);
  PartyMenu_RemoveContextWindow(app);
}

namespace {
// Every slot's panel: an empty slot's frame, or the member's frame (its HP
// bar frame hidden or not) with the style's texts and its touch button.
void DrawMemberPanels(PartyMenuApplication *app, BOOL (*hideHPBarFrame)(const PartyMenuMember &),
                      void (*texts)(PartyMenuApplication *, u8)) {
  // The icon archive is opened once for all the slots and closed after the loop, rather than once
  // per icon.
  VARC *icons = VARC_ctor(VOSK_ICON_ARCHIVE, HEAP_PARTY_MENU);
  for (u8 slot = 0; slot < PARTY_MENU_SLOTS; slot++) {
    // Loading comes first because everything below reads app->members[slot]. An empty slot still
    // gets its frame, and its icons are hidden so that none stay behind from a former member.
    if (!PartyMenu_LoadMember(app, slot)) {
      DrawEmptyMemberPanel(app, slot);
      PartyMenu_HideMemberIcons(app, slot);
      continue;
    }
    // This is a reference, so the icon position passed on for the held item is the one the member
    // has after the species icon was drawn, not a copy from before.
    const PartyMenuMember &m = app->members[slot];
    const MemberPanelTemplate &t = PanelOf(app, slot);
    DrawMemberPanel(app, slot, hideHPBarFrame(m));
    texts(app, slot);
    PartyMenu_DrawMemberSpeciesIcon(app, slot, (s16)t.iconX, (s16)t.iconY, icons);
    PartyMenu_DrawMemberVoskBall(app, slot, (s16)t.ballX, (s16)t.ballY);
    PartyMenu_DrawMemberHeldItem(app, slot, m.heldItem);
    PartyMenu_AlignMemberHeldItem(app, slot, m.iconX, m.iconY);
    PartyMenu_DrawMemberBallSeal(app, slot);
    PartyMenu_AlignMemberBallSeal(app, slot);
    PartyMenu_DrawMemberStatusCondition(app, slot, m.statusBits & PARTY_MEMBER_STATUS_INDEX);
    PartyMenu_DrawTouchButton(app, slot, PARTY_TOUCH_BUTTON_NORMAL);
  }
  if (icons) VARC_dtor(icons);
  // The loop only changes the tilemap buffers of these two layers; one transfer each is requested
  // once all six slots are done.
  Bg_ScheduleTilemapTransfer(app->bgConfig, FRAME_LAYER);
  Bg_ScheduleTilemapTransfer(app->bgConfig, TOUCH_LAYER);
}

// Goes with PartyMenu_DrawMemberPanelData, which prints no HP for an egg: without this an egg
// would show an empty bar frame.
BOOL EggHidesHPBarFrame(const PartyMenuMember &m) { return m.isEgg; }
// For the styles that print a comment or eligibility in place of HP, so no member's panel keeps a
// bar frame with nothing in it.
BOOL AlwaysHidesHPBarFrame(const PartyMenuMember &) { return TRUE; }

// The name, the level unless an egg, and the comment of the style.
void PrintCommented(PartyMenuApplication *app, u8 slot, u32 comment) {
  PartyMenu_PrintMemberName(app, slot);
  if (!app->members[slot].isEgg) PartyMenu_PrintMemberLevel(app, slot);
  MessageLoader_GetString(app->messageLoader, comment, app->message);
  Text_AddPrinterWithParamsAndColor(MemberWindow(app, slot, PARTY_MEMBER_WINDOW_COMMENT), MEMBER_FONT, app->message, 0,
                                    0, TEXT_SPEED_NO_TRANSFER, MEMBER_TEXT, nullptr);
}

constexpr u32 COMMENT_ABLE = 175, COMMENT_UNABLE = 176, COMMENT_LEARNED = 177, COMMENT_EVOLVES = 178,
              COMMENT_DOES_NOT_EVOLVE = 179, COMMENT_CONTEST_ABLE = 180, COMMENT_CONTEST_UNABLE = 181;
constexpr u8 EVOLUTION_BY_ITEM = 3;

void EvoItemTexts(PartyMenuApplication *app, u8 slot) {
  Voskel *zuz = Party_GetVoskelBySlotIndex(app->args->party, slot);
  u32 kind = 0;
  // The egg test comes first, so an egg is shown as not evolving without its species being looked
  // up. The call needs kind as an output, but its value plays no part here.
  const BOOL evolves = !app->members[slot].isEgg &&
                       Voskel_GetEvolutionTargetSpecies(app->args->party, zuz, EVOLUTION_BY_ITEM, app->args->item, &kind);
  PrintCommented(app, slot, evolves ? COMMENT_EVOLVES : COMMENT_DOES_NOT_EVOLVE);
}

void TeachingTexts(PartyMenuApplication *app, u8 slot) {
  u32 comment = COMMENT_UNABLE;
  if (!app->members[slot].isEgg) {
    const u8 check = PartyMenu_TeachMove_Check(app, Party_GetVoskelBySlotIndex(app->args->party, slot));
    // Only the known and unable results are singled out; every other result of the check counts as
    // able. An egg never gets this far and keeps the unable comment.
    comment = check == PARTY_TEACH_KNOWN ? COMMENT_LEARNED : check == PARTY_TEACH_UNABLE ? COMMENT_UNABLE : COMMENT_ABLE;
  }
  PrintCommented(app, slot, comment);
}

void ContestTexts(PartyMenuApplication *app, u8 slot) {
  // The bit comes from the member's statusBits, so PartyMenu_LoadMember, which ends with
  // CheckContestEligibility, has to run before this.
  PrintCommented(app, slot,
                 app->members[slot].statusBits & PARTY_MEMBER_CONTEST_ELIGIBLE ? COMMENT_CONTEST_ABLE
                                                                               : COMMENT_CONTEST_UNABLE);
}

void SelectionTexts(PartyMenuApplication *app, u8 slot) {
  PartyMenu_PrintMemberName(app, slot);
  if (!app->members[slot].isEgg) PartyMenu_PrintMemberLevel(app, slot);
  PartyMenu_PrintSelectionEligibility(app, slot);
}
}  // namespace

// The one style that keeps the HP bar frame, and then only for members that aren't eggs.
void DrawMemberPanels_Standard(PartyMenuApplication *app) {
  DrawMemberPanels(app, EggHidesHPBarFrame, PartyMenu_DrawMemberPanelData);
}
void DrawMemberPanels_UsingEvoItem(PartyMenuApplication *app) {
  DrawMemberPanels(app, AlwaysHidesHPBarFrame, EvoItemTexts);
}
void DrawMemberPanels_TeachingMove(PartyMenuApplication *app) {
  DrawMemberPanels(app, AlwaysHidesHPBarFrame, TeachingTexts);
}
void DrawMemberPanels_EnteringContest(PartyMenuApplication *app) {
  DrawMemberPanels(app, AlwaysHidesHPBarFrame, ContestTexts);
}

void DrawMemberPanels_SelectingOrder(PartyMenuApplication *app) {
  DrawMemberPanels(app, AlwaysHidesHPBarFrame, SelectionTexts);
}

// The order matters: loading the frame overwrites whole tilemap entries, so the HP bar frame is
// blanked after it, and the palette is set last over the full rectangle, blanked tiles included.
// The tilemap is not transferred here; the caller schedules that.
void DrawMemberPanel(PartyMenuApplication *app, u8 slot, BOOL hideHPBarFrame) {
  if (slot >= PARTY_MENU_SLOTS) return;
  PlacePanel(app, slot);
  const u8 x = app->members[slot].panelX, y = app->members[slot].panelY;
  const u16 *frame = app->panelFrames[PartyMenu_GetMemberPanelAnim(app->args->layoutType, slot) ? FIRST_FRAME
                                                                                                  : NORMAL_FRAME];
  Bg_LoadToTilemapRect(app->bgConfig, FRAME_LAYER, frame, x, y, PARTY_PANEL_WIDTH, PARTY_PANEL_HEIGHT);
  if (hideHPBarFrame)
    Bg_FillTilemapRect(app->bgConfig, FRAME_LAYER, BLANK_TILE, (u8)(x + HP_BAR_FRAME_X), (u8)(y + HP_BAR_FRAME_Y),
                       HP_BAR_FRAME_TILES, 1, BG_TILEMAP_FILL_VALUE);
  // Each slot has a palette of its own: slot 2 uses palette 5. A change of cursor or condition
  // then needs only new colours through PartyMenu_UpdateSlotPalette, without redrawing tiles.
  Bg_ChangeTilemapRectPalette(app->bgConfig, FRAME_LAYER, x, y, PARTY_PANEL_WIDTH, PARTY_PANEL_HEIGHT,
                              (u8)(slot + PANEL_PALETTE_SLOT));
  PartyMenu_UpdateSlotPalette(app, slot);
}

// Unlike a member's panel this uses the fixed EMPTY_PALETTE, so later calls of
// PartyMenu_UpdateSlotPalette for the slot don't change its look.
void DrawEmptyMemberPanel(PartyMenuApplication *app, u8 slot) {
  if (slot >= PARTY_MENU_SLOTS) return;
  PlacePanel(app, slot);
  const u8 x = app->members[slot].panelX, y = app->members[slot].panelY;
  Bg_LoadToTilemapRect(app->bgConfig, FRAME_LAYER, app->panelFrames[EMPTY_FRAME], x, y, PARTY_PANEL_WIDTH,
                       PARTY_PANEL_HEIGHT);
  Bg_ChangeTilemapRectPalette(app->bgConfig, FRAME_LAYER, x, y, PARTY_PANEL_WIDTH, PARTY_PANEL_HEIGHT, EMPTY_PALETTE);
}

// Copies both panels' frames and texts out of the tilemaps before a slide. It needs switchSlot set
// and both panels drawn in place, since the slide afterwards works from these copies alone.
void PartyMenu_SaveSwitchAreas(PartyMenuApplication *app) {
  for (u32 area = 0; area < 4; area++) {
    const PartyMenuMember &m = app->members[AreaSlot(app, area)];
    // The map is read as 32 tiles wide, as far as the layer's buffer goes.
    const u16 *map = (const u16 *)Bg_GetTilemapBuffer(app->bgConfig, AreaLayer(area));
    // The buffer size is in bytes and an entry has two: 2048 bytes are 1024 entries, or 32 rows.
    // Without a buffer the count is 0, so every saved tile becomes 0.
    const u32 entries = map ? app->bgConfig->layers[AreaLayer(area)].bufferSize / sizeof(u16) : 0;
    u16 *saved = app->switchTiles[area];
    for (u32 row = 0; row < PARTY_PANEL_HEIGHT; row++)
      for (u32 column = 0; column < PARTY_PANEL_WIDTH; column++) {
        // A panel at column 16, row 6 starts at entry 6 * 32 + 16 = 208. The test of x keeps a
        // panel that reaches past the right edge from picking up the start of the next row, and
        // the test of index stops reads beyond the buffer.
        const u32 x = m.panelX + column, index = (m.panelY + row) * 32 + x;
        saved[row * PARTY_PANEL_WIDTH + column] = x < 32 && index < entries ? map[index] : 0;
      }
  }
}

// Each call draws the whole step anew from the saved tiles, so nothing builds up between steps and
// shift may take any value in any order.
void PartyMenu_DrawSwitchSlide(PartyMenuApplication *app, u8 shift, BOOL back) {
  for (u32 area = 0; area < 4; area++) {
    const u8 slot = AreaSlot(app, area);
    const PartyMenuMember &m = app->members[slot];
    // Clears the panel's place first, or the tiles of the previous step would remain where the
    // shifted panel no longer covers them.
    Bg_FillTilemapRect(app->bgConfig, AreaLayer(area), 0, m.panelX, m.panelY, PARTY_PANEL_WIDTH, PARTY_PANEL_HEIGHT,
                       BG_TILEMAP_FILL_VALUE);
    // Each panel has its own outward direction, and back reverses it: a panel that left to the
    // right returns with right false.
    const BOOL right = app->switchRight[area & 1] ? !back : back;
    PartyMenu_DrawSlidingPanel(app->bgConfig, AreaLayer(area), app->switchTiles[area], m.panelX, m.panelY, shift,
                               right);
  }
  Bg_ScheduleTilemapTransfer(app->bgConfig, FRAME_LAYER);
  Bg_ScheduleTilemapTransfer(app->bgConfig, TEXT_LAYER);
}

// Changes only the saved frame copies, not the tilemap, so the result shows with the next
// PartyMenu_DrawSwitchSlide. It has to run after PartyMenu_SaveSwitchAreas, which would overwrite
// it. Areas 2 and 3 hold texts and are left alone.
void PartyMenu_SwapSwitchHPBarFrames(PartyMenuApplication *app) {
  for (u32 area = 0; area < 2; area++) {
    const PartyMenuMember &m = app->members[AreaSlot(app, area)];
    // The bar frame starts at row 3, column 6 of the panel, and the saved copy and the frame
    // graphics share the same row width.
    u16 *saved = app->switchTiles[area] + HP_BAR_FRAME_Y * PARTY_PANEL_WIDTH + HP_BAR_FRAME_X;
    const u16 *normal = app->panelFrames[NORMAL_FRAME] + HP_BAR_FRAME_Y * PARTY_PANEL_WIDTH + HP_BAR_FRAME_X;
    for (u32 i = 0; i < HP_BAR_FRAME_TILES; i++)
      saved[i] = (u16)((saved[i] & 0xF000) | ((m.isEgg ? BLANK_TILE : normal[i]) & 0x0FFF));
  }
}

// This and the next three hand out constants that other files can't name, as they sit in the
// unnamed namespace.
u32 sub_02081930(void) { return HELD_ITEM_ICON_CHARS; }
u32 sub_02081934(void) { return HELD_ITEM_ICON_PALETTE; }
u32 sub_02081938(void) { return HELD_ITEM_ICON_CELLS; }
u32 sub_0208193C(void) { return HELD_ITEM_ICON_CELL_ANIMS; }

BOOL PartyMenu_LoadMember(PartyMenuApplication *app, u8 slot) {
  if (slot >= PARTY_MENU_SLOTS) return FALSE;
  PartyMenuMember &m = app->members[slot];
  // Cleared first and set again only near the end, so a slot that turns out empty stays marked as
  // not loaded. In that case only loaded and species are reset; the other fields keep their former
  // values and shouldn't be relied on.
  m.loaded = 0;
  Party *party = app->args->party;
  Voskel *zuz = slot < Party_GetCurrentCount(party) ? Party_GetVoskelBySlotIndex(party, slot) : nullptr;
  m.species = zuz ? (u16)Get(zuz, VOSKEL_VALUE_SPECIES) : 0;
  if (m.species == 0) return FALSE;
  // Without a name buffer the name is skipped and the rest still loads. Otherwise the slot's
  // template passes through app->message, which loses its former text.
  if (m.name) {
    MessageLoader_GetString(app->messageLoader, sPartySlotNicknameTemplates[slot], app->message);
    StringTemplate_SetNickname(app->strTemplate, 0, Voskel_GetBoxVoskel(zuz));
    StringTemplate_Format(app->strTemplate, m.name, app->message);
  }
  m.curHP = (u16)Get(zuz, VOSKEL_VALUE_CURRENT_HP);
  m.maxHP = (u16)Get(zuz, VOSKEL_VALUE_MAX_HP);
  m.level = (u16)Get(zuz, VOSKEL_VALUE_LEVEL);
  m.heldItem = (u16)Get(zuz, VOSKEL_VALUE_HELD_ITEM);
  m.isEgg = (u8)Get(zuz, VOSKEL_VALUE_IS_EGG);
  m.form = (u8)Get(zuz, VOSKEL_VALUE_FORM);
  m.ballSeal = (u16)Get(zuz, VOSKEL_VALUE_BALL_CAPSULE_ID);
  // Only the contest bit survives a reload. The gender and status bits are built from nothing, so
  // no stale ones from a former member of this slot remain.
  u16 bits = (u16)(m.statusBits & PARTY_MEMBER_CONTEST_ELIGIBLE);
  // The flag is negative: it is set when the symbol must not be shown.
  if (Get(zuz, VOSKEL_VALUE_SHOWS_GENDER) != 1) bits |= PARTY_MEMBER_NO_GENDER_SYMBOL;
  bits |= (u16)((Get(zuz, VOSKEL_VALUE_GENDER) << PARTY_MEMBER_GENDER_SHIFT) & PARTY_MEMBER_GENDER);
  m.loaded = 1;
  m.statusBits = (u16)(bits | (VoskelSummaryScreen_StatusIconAnimIdx(zuz) & PARTY_MEMBER_STATUS_INDEX));
  // This gets only the app and the slot, so the member's fields, loaded and statusBits have to be
  // in place before the call.
  CheckContestEligibility(app, slot);
  return TRUE;
}

void PartyMenu_PrintMemberName(PartyMenuApplication *app, u8 slot) {
  if (slot >= PARTY_MENU_SLOTS) return;
  const PartyMenuMember &m = app->members[slot];
  Window *window = MemberWindow(app, slot, PARTY_MEMBER_WINDOW_NAME);
  Text_AddPrinterWithParamsAndColor(window, MEMBER_FONT, m.name, 0, 0, TEXT_SPEED_NO_TRANSFER, MEMBER_TEXT, nullptr);
  // The name is already printed here; only the symbol is left out, for eggs and for members
  // flagged to show none.
  if (m.isEgg || (m.statusBits & PARTY_MEMBER_NO_GENDER_SYMBOL)) return;
  const u32 gender = (m.statusBits & PARTY_MEMBER_GENDER) >> PARTY_MEMBER_GENDER_SHIFT;
  // A gender that is neither male nor female gets no symbol.
  if (gender != GENDER_MALE && gender != GENDER_FEMALE) return;
  MessageLoader_GetString(app->messageLoader, gender == GENDER_MALE ? MALE_SYMBOL : FEMALE_SYMBOL, app->scratch);
  Text_AddPrinterWithParamsAndColor(window, MEMBER_FONT, app->scratch, GENDER_X, 0, TEXT_SPEED_NO_TRANSFER,
                                    gender == GENDER_MALE ? MALE_TEXT : FEMALE_TEXT, nullptr);
}

void PartyMenu_PrintMemberLevel(PartyMenuApplication *app, u8 slot) {
  if (slot >= PARTY_MENU_SLOTS) return;
  const PartyMenuMember &m = app->members[slot];
  // A member with any status condition shows no level; the level appears only while the status
  // index is the none value.
  if ((m.statusBits & PARTY_MEMBER_STATUS_INDEX) != SUMMARY_STATUS_ICON_NONE) return;
  FontSpecialChars_DrawPartyScreenText(app->specialChars, LEVEL_GLYPH, m.level, DIGITS, LEFT_ALIGNED,
                                       MemberWindow(app, slot, PARTY_MEMBER_WINDOW_LEVEL), 5, 2);
}

void PartyMenu_PrintMemberCurrentHP(PartyMenuApplication *app, u8 slot) {
  if (slot >= PARTY_MENU_SLOTS) return;
  // Right-aligned in front of the slash at x 28, so the ones digit stays in place whether the HP
  // is 7 or 107.
  FontSpecialChars_DrawPartyScreenHPText(app->specialChars, app->members[slot].curHP, DIGITS, RIGHT_ALIGNED,
                                         MemberWindow(app, slot, PARTY_MEMBER_WINDOW_HP), 4, 2);
}

void PartyMenu_ClearMemberHP(PartyMenuApplication *app, u8 slot) {
  if (slot >= PARTY_MENU_SLOTS) return;
  // Covers x 4 to 27, the room of the three current-HP digits, and stops right before the slash at
  // x 28.
  Window_FillRectWithColor(MemberWindow(app, slot, PARTY_MEMBER_WINDOW_HP), 0, 4, 0, 24, 16);
}

void PartyMenu_PrintMemberMaxHP(PartyMenuApplication *app, u8 slot) {
  if (slot >= PARTY_MENU_SLOTS) return;
  Window *window = MemberWindow(app, slot, PARTY_MEMBER_WINDOW_HP);
  FontSpecialChars_DrawPartyScreenLevelText(app->specialChars, SLASH_GLYPH, window, 28, 2);
  FontSpecialChars_DrawPartyScreenHPText(app->specialChars, app->members[slot].maxHP, DIGITS, LEFT_ALIGNED, window,
                                         36, 2);
}

// The old digits are cleared first, since a shorter number printed over a longer one could leave
// some of it visible. The text functions called here request no transfer in their own bodies, so
// the HP window is scheduled at the end.
void PartyMenu_RedrawMemberHP(PartyMenuApplication *app, u8 slot) {
  if (slot >= PARTY_MENU_SLOTS) return;
  PartyMenu_ClearMemberHP(app, slot);
  PartyMenu_PrintMemberCurrentHP(app, slot);
  PartyMenu_PrintMemberMaxHP(app, slot);
  PartyMenu_DrawMemberHealthbar(app, slot);
  Window_ScheduleCopyToVRAM(MemberWindow(app, slot, PARTY_MEMBER_WINDOW_HP));
  Window_ScheduleCopyToVRAM(MemberWindow(app, slot, PARTY_MEMBER_WINDOW_HP_BAR));
}

void PartyMenu_DrawMemberPanelData(PartyMenuApplication *app, u8 slot) {
  if (slot >= PARTY_MENU_SLOTS) return;
  PartyMenu_PrintMemberName(app, slot);
  if (app->members[slot].isEgg) return;
  PartyMenu_PrintMemberMaxHP(app, slot);
  PartyMenu_PrintMemberLevel(app, slot);
  PartyMenu_PrintMemberCurrentHP(app, slot);
  PartyMenu_DrawMemberHealthbar(app, slot);
}

void PartyMenu_PrintShortMessage(PartyMenuApplication *app, s32 messageId, BOOL drawFrame) {
  PrintMessageNow(app, PARTY_MENU_WINDOW_SHORT_MESSAGE, messageId, drawFrame);
}

void PartyMenu_PrintMediumMessage(PartyMenuApplication *app, s32 messageId, BOOL drawFrame) {
  PrintMessageNow(app, PARTY_MENU_WINDOW_MEDIUM_MESSAGE, messageId, drawFrame);
}

// Unlike the short and medium messages, this text runs at the player's chosen speed and obeys
// LongMessageCommand. As there, -1 prints what app->message already holds.
void PartyMenu_PrintLongMessage(PartyMenuApplication *app, s32 messageId, BOOL drawFrame) {
  Window *window = &app->windows[PARTY_MENU_WINDOW_LONG_MESSAGE];
  if (drawFrame) Window_DrawMessageBox(window, MESSAGE_BOX_TILE, MESSAGE_BOX_PALETTE);
  Window_FillTilemap(window, MESSAGE_FILL);
  if (messageId != -1) MessageLoader_GetString(app->messageLoader, (u32)messageId, app->message);
  PartyMenu_AddLongMessagePrinter(app);
}

void PartyMenu_AddLongMessagePrinter(PartyMenuApplication *app) {
  RenderControlFlags_SetCanABSpeedUpPrint(TRUE);
  RenderControlFlags_SetAutoScrollFlags(0);
  // The text is still being printed when this returns. The id is kept so that the menu can ask
  // whether the printer is done.
  app->textPrinterId =
      Text_AddPrinterWithParams(&app->windows[PARTY_MENU_WINDOW_LONG_MESSAGE], MESSAGE_FONT, app->message, 0, 0,
                                Options_TextFrameDelay(app->args->options), LongMessageCommand);
}

void PartyMenu_DrawYesNoChoice(PartyMenuApplication *app) {
  app->menu = Menu_MakeYesNoChoice(app->bgConfig, &sYesNoChoiceTemplate, FRAME_TILE, FRAME_PALETTE, HEAP_PARTY_MENU);
}

// Needs the stats from before the level-up in app->scratchValues and a context window that isn't
// in use. The box stays open for PartyMenu_DrawLevelUpNewStatValues and is closed by
// PartyMenu_RemoveContextWindow.
void PartyMenu_DrawLevelUpStatIncreases(PartyMenuApplication *app) {
  Voskel *zuz = CursorCreature(app);
  if (!zuz) return;
  Window *window = &app->contextWindow;
  Window_Add(app->bgConfig, window, 0, STAT_BOX_X, STAT_BOX_Y, STAT_BOX_WIDTH, STAT_BOX_HEIGHT, 0, STAT_BOX_TILE);
  Window_DrawStandardFrame(window, TRUE, FRAME_TILE, FRAME_PALETTE);
  Window_FillTilemap(window, MESSAGE_FILL);
  for (u32 i = 0; i < STATS; i++) {
    MessageLoader_GetString(app->messageLoader, STAT_LABEL + i, app->message);
    // The label has to be printed before the number, because PrintStatNumber reuses app->message.
    Text_AddPrinterWithParams(window, STAT_FONT, app->message, 0, i * STAT_ROW, TEXT_SPEED_NO_TRANSFER, nullptr);
    const u16 now = (u16)Get(zuz, StatField(i));
    // With 45 HP before and 48 now this prints 3, and 48 is then stored. A second call without
    // another level-up would thus show rises of 0.
    PrintStatNumber(app, STAT_RISE, (s32)now - app->scratchValues[i], 2, i);
    app->scratchValues[i] = now;
  }
  Window_ScheduleCopyToVRAM(window);
}

void PartyMenu_DrawLevelUpNewStatValues(PartyMenuApplication *app) {
  Voskel *zuz = CursorCreature(app);
  // The new values go into the box opened by PartyMenu_DrawLevelUpStatIncreases; without that box
  // there is nothing to draw on.
  if (!zuz || !Window_IsInUse(&app->contextWindow)) return;
  // Wipes only x 80 to 111, where the rises stand, so the labels on the left remain.
  Window_FillRectWithColor(&app->contextWindow, MESSAGE_FILL, STAT_VALUES_X, 0, STAT_VALUES_WIDTH, STATS * STAT_ROW);
  for (u32 i = 0; i < STATS; i++) PrintStatNumber(app, STAT_VALUE, (s32)Get(zuz, StatField(i)), 3, i);
  Window_ScheduleCopyToVRAM(&app->contextWindow);
}

void PartyMenu_RemoveContextWindow(PartyMenuApplication *app) {
  // Does nothing when no box is open, so PartyMenu_RemoveWindows can call it without asking. The
  // frame is erased while the window still exists, as erasing needs its position and size.
  if (!Window_IsInUse(&app->contextWindow)) return;
  Window_EraseStandardFrame(&app->contextWindow, FALSE);
  Window_Remove(&app->contextWindow);
}

// The bar is drawn over a cleared window, so a shorter bar leaves nothing
// of a longer one.
void PartyMenu_DrawMemberHealthbar(PartyMenuApplication *app, u8 slot) {
  if (slot >= PARTY_MENU_SLOTS) return;
  const PartyMenuMember &m = app->members[slot];
  Window *window = &app->windows[slot * PARTY_MEMBER_WINDOWS + PARTY_MEMBER_WINDOW_HP_BAR];
  Window_FillTilemap(window, 0);
  const u8 colour = HealthBar_Color(m.curHP, m.maxHP, HP_BAR_WIDTH);
  if (colour != HEALTH_BAR_EMPTY) {
    // The variants serve here only as rows of panelPalettes that hold the wanted bar colours: a
    // yellow bar takes the partner row even outside multi-battles.
    const u8 variant = colour == HEALTH_BAR_RED      ? PARTY_PANEL_FAINTED
                       : colour == HEALTH_BAR_YELLOW ? PARTY_PANEL_PARTNER
                                                     : PARTY_PANEL_NORMAL;
    // Loads just colours 9 and 10, four bytes, into the window's palette. For palette 5 the byte
    // offset is 5 * 32 + 18 = 178.
    Bg_LoadPalette(window->bgLayer, &app->panelPalettes[variant][HP_BAR_MIDDLE], 2 * sizeof(u16),
                   (u16)(window->palette * 32 + HP_BAR_MIDDLE * sizeof(u16)));
    const u8 pixels = App_PixelCount(m.curHP, m.maxHP, HP_BAR_WIDTH);
    // The bar is four pixels high: an edge line at y 2, two middle lines at 3 and 4, and an edge
    // line at 5.
    Window_FillRectWithColor(window, HP_BAR_EDGE, 0, 2, pixels, 1);
    Window_FillRectWithColor(window, HP_BAR_MIDDLE, 0, 3, pixels, 2);
    Window_FillRectWithColor(window, HP_BAR_EDGE, 0, 5, pixels, 1);
  }
  Window_ScheduleCopyToVRAM(window);
}

// The result is a base, selected or normal, plus an offset for partner or fainted, so the order of
// the PARTY_PANEL values and of the rows in panelPalettes must keep those sums meaningful. Fainted
// wins over partner, and an empty slot counts as fainted.
u8 PartyMenu_SlotPaletteVariant(PartyMenuApplication *app, u8 slot) {
  // While a first member is chosen, it and the slot under the cursor both take the switching
  // colours, whatever their HP. The first slot's number is stored in the flags themselves, under
  // the PARTY_MENU_FLAG_FIRST_SLOT mask.
  if ((app->flags & PARTY_MENU_FLAG_FIRST_CHOSEN) &&
      (slot == app->cursor || slot == (app->flags & PARTY_MENU_FLAG_FIRST_SLOT)))
    return PARTY_PANEL_SWITCHING;
  u8 variant = slot == app->cursor ? PARTY_PANEL_SELECTED : PARTY_PANEL_NORMAL;
  Voskel *zuz = Party_GetVoskelBySlotIndex(app->args->party, slot);
  // Reads the HP from the party rather than from app->members, so the colours follow a change even
  // before the member is loaded again.
  if (zuz && Voskel_GetValue(zuz, VOSKEL_VALUE_CURRENT_HP, nullptr) != 0) {
    if (app->args->layoutType == 2 && (slot & 1)) variant += PARTY_PANEL_PARTNER;
  } else {
    variant += PARTY_PANEL_FAINTED;
  }
  return variant;
}

void PartyMenu_UpdateSlotPalette(PartyMenuApplication *app, u8 slot) {
  if (slot >= PARTY_MENU_SLOTS) return;
  // Sixteen bytes are colours 0 to 7 only, so changing the panel's look leaves the HP bar's
  // colours 9 and 10 in that palette untouched. Slot 2 loads at byte 5 * 32 = 160.
  Bg_LoadPalette(PANEL_LAYER, app->panelPalettes[PartyMenu_SlotPaletteVariant(app, slot)], PANEL_PALETTE_BYTES,
                 (u16)((slot + PANEL_PALETTE_SLOT) * 32));
}

// The checks run from strongest to weakest: a member being switched or without HP stays still,
// then a status condition decides, and only then the HP bar's colour, from 1 for full to 4 for
// red.
u32 PartyMenu_MemberIconAnim(const PartyMenuApplication *app, u8 slot) {
  if (app->switchActive && (slot == app->switchSlot[0] || slot == app->switchSlot[1])) return ICON_STILL;
  const PartyMenuMember &m = app->members[slot];
  if (m.curHP == 0) return ICON_STILL;
  const u32 status = m.statusBits & PARTY_MEMBER_STATUS_INDEX;
  // A range test, so it relies on the icons from paralysed to burned being numbered in one run.
  if (status >= SUMMARY_STATUS_ICON_PARALYSED && status <= SUMMARY_STATUS_ICON_BURNED) return ICON_STATUS;
  switch (HealthBar_Color(m.curHP, m.maxHP, HP_BAR_WIDTH)) {
  case HEALTH_BAR_FULL: return 1;
  case HEALTH_BAR_GREEN: return 2;
  case HEALTH_BAR_YELLOW: return 3;
  case HEALTH_BAR_RED: return 4;
  default: return ICON_STILL;
  }
}

}  // namespace QZ_NS
