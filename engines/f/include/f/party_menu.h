// The party menu: the six members' panels on both screens, chosen from for
// the caller's purpose.
#pragma once
#include "base/qz_types.h"

#include "f/window.h"

namespace QZ_NS {

struct BgConfig;
struct FontSpecialChars;
struct GridMenuCursorPosition;
struct ManagedSprite;
struct Menu;
struct MessageLoader;
struct PartyMenuArgs;
struct String;
struct StringTemplate;

enum : u32 { HEAP_PARTY_MENU = 12, PARTY_MENU_SLOTS = 6 };

// The windows: five per member (name, level, HP numbers, HP bar,
// comment), the two buttons' and the five message windows.
enum : u32 {
  PARTY_MEMBER_WINDOW_NAME = 0,
  PARTY_MEMBER_WINDOW_LEVEL = 1,
  PARTY_MEMBER_WINDOW_HP = 2,
  PARTY_MEMBER_WINDOW_HP_BAR = 3,
  PARTY_MEMBER_WINDOW_COMMENT = 4,
  PARTY_MEMBER_WINDOWS = 5,
  PARTY_MENU_WINDOW_BACK = PARTY_MENU_SLOTS * PARTY_MEMBER_WINDOWS,
  PARTY_MENU_WINDOW_CONFIRM,
  PARTY_MENU_WINDOW_SHORT_MESSAGE,
  PARTY_MENU_WINDOW_MEDIUM_MESSAGE,
  PARTY_MENU_WINDOW_LONG_MESSAGE,
  PARTY_MENU_WINDOW_SUBMENU,
  PARTY_MENU_WINDOW_MOVES,
  PARTY_MENU_WINDOWS,
  PARTY_MENU_HP_BAR_WIDTH = 48,
};

// Cursor positions past the members, and a navigation that leads nowhere.
enum : u8 { PARTY_MENU_POS_CONFIRM = 6, PARTY_MENU_POS_BACK = 7, PARTY_MENU_POS_NONE = 0xFF };

// The flags byte: the slot chosen first for a switch or an HP transfer,
// whether one is chosen, and that the player may not cancel.
enum : u8 { PARTY_MENU_FLAG_FIRST_SLOT = 0x3F, PARTY_MENU_FLAG_FIRST_CHOSEN = 0x40, PARTY_MENU_FLAG_NO_CANCEL = 0x80 };

// A member's statusBits: the status icon index, no gender symbol, the
// gender, eligible for the contest.
enum : u16 {
  PARTY_MEMBER_STATUS_INDEX = 0x0FFF,
  PARTY_MEMBER_NO_GENDER_SYMBOL = 0x1000,
  PARTY_MEMBER_GENDER_SHIFT = 13,
  PARTY_MEMBER_GENDER = 0x6000,
  PARTY_MEMBER_CONTEST_ELIGIBLE = 0x8000,
};

// The panel palette variants; colours 9 and 10 of the first three are the
// HP bar's green, yellow and red.
enum : u8 {
  PARTY_PANEL_NORMAL = 0,
  PARTY_PANEL_PARTNER = 1,
  PARTY_PANEL_FAINTED = 2,
  PARTY_PANEL_SELECTED = 4,
  PARTY_PANEL_SWITCHING = 7,
  PARTY_PANEL_VARIANTS = 8,
};

// A touch button's looks: normal, and the two steps of a press.
enum : u8 { PARTY_TOUCH_BUTTON_NORMAL = 0, PARTY_TOUCH_BUTTON_RELEASING = 1, PARTY_TOUCH_BUTTON_PRESSED = 2 };

// A member panel's frame: 16 x 6 tiles.
constexpr u32 PARTY_PANEL_WIDTH = 16, PARTY_PANEL_HEIGHT = 6, PARTY_PANEL_TILES = PARTY_PANEL_WIDTH * PARTY_PANEL_HEIGHT;

// The three panel frames (the wide first member's, the normal and the
// empty slot's) from the party menu graphics, each PARTY_PANEL_TILES
// entries.
void PartyMenu_LoadMemberPanelTilemaps(u32 heapID, u16 *firstMemberFrame, u16 *normalFrame, u16 *emptyFrame);

// The held-item icon's members of the party menu graphics (characters,
// palette, cells, cell animations), for the other screens that show it.
u32 sub_02081930(void);
u32 sub_02081934(void);
u32 sub_02081938(void);
u32 sub_0208193C(void);

// The caller's record as the menu starts on it: the no-cancel bit taken
// out of `mode` into *noCancel (mode 21 sets it too), a start slot, chosen
// entrants and a move slot out of range made the first slot, empty and
// none. FALSE for a mode the menu does not have: the menu ends at once,
// cancelled, with exit code 0.
BOOL PartyMenu_TakeArgs(PartyMenuArgs *args, BOOL *noCancel);

// The states of the menu's main loop that the modes start in.
enum : u32 {
  PARTY_MENU_STATE_FADE_IN = 0,
  PARTY_MENU_STATE_MAIN_INPUT = 1,
  PARTY_MENU_STATE_CHOOSE_FOR_ITEM = 4,
  PARTY_MENU_STATE_REVIVE_ALL = 7,
  PARTY_MENU_STATE_CHOOSE_FOR_GIFT = 8,
  PARTY_MENU_STATE_ATTACH_MAIL = 14,
  PARTY_MENU_STATE_GIVE_ITEM = 16,
  PARTY_MENU_STATE_CHOOSE_TO_TEACH = 21,
};
// No prompt: the cursor only turns grey.
constexpr s32 PARTY_MENU_NO_PROMPT = -1;

// The state a mode starts in once the fade-in has ended; an item that
// revives every fainted member starts its own sequence. The two modes
// back from the summary screen finish their move instead (their own step).
u32 PartyMenu_FirstState(u8 mode, BOOL revivesAll);
// The first prompt of a mode in the short message window.
s32 PartyMenu_FirstPrompt(u8 mode, BOOL revivesAll);

// What the menu shows of one slot.
struct PartyMenuMember {
  String *name;
  u16 species;  // 0: the slot is empty
  u16 curHP;    // as shown, counted by the HP animations
  u16 maxHP;
  u16 level;
  u16 heldItem;
  u16 statusBits;
  u8 isEgg;
  u8 form;
  u16 ballSeal;
  u8 panelX, panelY;  // tiles
  s16 iconX, iconY;
  s16 statusX, statusY;
  s16 itemX, itemY;
  ManagedSprite *icon;
  u8 loaded;
};

// The party menu's own record: the parts its panels, cursor and switch
// work on.
struct PartyMenuApplication {
  BgConfig *bgConfig;
  Window windows[PARTY_MENU_WINDOWS];
  // The wide first member's frame, the normal and the empty slot's.
  u16 panelFrames[3][PARTY_PANEL_TILES];
  u16 panelPalettes[PARTY_PANEL_VARIANTS][16];
  PartyMenuArgs *args;
  MessageLoader *messageLoader;  // the party menu's bank
  StringTemplate *strTemplate;
  String *message;  // 256 characters
  String *scratch;  // 256 characters
  FontSpecialChars *specialChars;
  u8 textPrinterId;  // the long message's
  // Shown only while a context menu or the level-up stat box is.
  Window contextWindow;
  Menu *menu;
  // HP transfer counters, or the stats before a level-up.
  u16 scratchValues[6];
  PartyMenuMember members[PARTY_MENU_SLOTS];
  const GridMenuCursorPosition *cursorTable;
  // The switch: slot A (the cursor's) and B (the one chosen first), which
  // of them slides right (odd slots), its step and frame, and the panel
  // areas of layers 2 and 1 for A and B.
  u8 switchSlot[2];
  u8 switchRight[2];
  u8 switchActive;
  u8 switchStep;
  u8 switchFrame;
  u16 switchTiles[4][PARTY_PANEL_TILES];
  u8 touchStep;
  u8 touchSlot;
  u8 flags;
  u8 cursor;     // 0-5 a member, 6 confirm, 7 back
  u8 lastPanel;  // the member the cursor last left
};

// Modes that choose an ordered selection (confirm and back buttons), and
// those that keep to the top screen (no touch buttons, touches ignored).
BOOL PartyMenu_IsSelectionMode(u32 mode);
BOOL PartyMenu_IsTopScreenOnlyMode(u32 mode);

// 1 when the slot has the wide panel: slot 0, or slot 1 in the two-leader
// layouts.
u8 PartyMenu_GetMemberPanelAnim(u8 layoutType, u8 slot);
// The cursor table of the layout and mode: the multi-battle layout's
// first, then the selection modes', the egg choice's, the basic one.
const GridMenuCursorPosition *PartyMenu_CursorTable(u8 mode, u8 layoutType);
// The buttons' texts, each centred in its window: confirm and back in the
// selection modes, back alone in the others, none where the back button
// is hidden (modes 4 and 21).
void PartyMenu_PrintButtonTexts(PartyMenuApplication *app);
// Where the direction pad (0 up, 1 down, 2 left, 3 right) takes the
// cursor, PARTY_MENU_POS_NONE for nowhere.
u8 PartyMenu_CursorTarget(const PartyMenuApplication *app, u8 direction);
// The member whose party ball was pressed this frame on a drawn pixel of
// the touch buttons, -1 for none (and always in the top-screen modes).
s32 PartyMenu_GetTouchScreenPartyBallPressed(PartyMenuApplication *app);
// A slot's 5 x 5 tile party-ball button drawn on the touch layer.
void PartyMenu_DrawTouchButton(PartyMenuApplication *app, u8 slot, u8 style);
// A panel area saved at (x, y) drawn pushed `shift` tiles to the right
// (its right part cut) or to the left (its left part cut).
void PartyMenu_DrawSlidingPanel(BgConfig *bgConfig, u8 layer, const u16 *saved, u8 x, u8 y, u8 shift, BOOL right);

// A slot's panel frame at its place in the layout on the frames' layer,
// its HP bar frame hidden or not, in the slot's palette and variant; an
// empty slot's frame in palette 1.
void DrawMemberPanel(PartyMenuApplication *app, u8 slot, BOOL hideHPBarFrame);
void DrawEmptyMemberPanel(PartyMenuApplication *app, u8 slot);

// A switch's panel areas of both slots taken from the frames' and the
// texts' layers; each frame of the slide draws them `shift` tiles out
// (back: the other way round); halfway, the saved frames' HP bar tiles
// are made those of the members they now show.
void PartyMenu_SaveSwitchAreas(PartyMenuApplication *app);
void PartyMenu_DrawSwitchSlide(PartyMenuApplication *app, u8 shift, BOOL back);
void PartyMenu_SwapSwitchHPBarFrames(PartyMenuApplication *app);

// A slot's display record read from its creature; 0 for an empty slot.
BOOL PartyMenu_LoadMember(PartyMenuApplication *app, u8 slot);
// The contest check of a member loaded in the contest mode: bit 15 of its
// status bits.
void CheckContestEligibility(PartyMenuApplication *app, u8 slot);
// A member's texts: the name with its gender symbol (none for an egg or
// a name that carries one), the level (only with no status icon), the
// current HP (and its clearing), the slash with the maximum; and the
// standard panel's texts with the HP bar, only the name for an egg.
void PartyMenu_PrintMemberName(PartyMenuApplication *app, u8 slot);
void PartyMenu_PrintMemberLevel(PartyMenuApplication *app, u8 slot);
void PartyMenu_PrintMemberCurrentHP(PartyMenuApplication *app, u8 slot);
void PartyMenu_ClearMemberHP(PartyMenuApplication *app, u8 slot);
void PartyMenu_PrintMemberMaxHP(PartyMenuApplication *app, u8 slot);
void PartyMenu_DrawMemberPanelData(PartyMenuApplication *app, u8 slot);
// A member's HP bar: its length and colour by the shown HP.
void PartyMenu_DrawMemberHealthbar(PartyMenuApplication *app, u8 slot);

// The message windows: the message (loaded first unless the id is -1)
// printed at once in the short and medium ones, at the player's text
// speed in the long one, over the message box frame when asked.
void PartyMenu_PrintShortMessage(PartyMenuApplication *app, s32 messageId, BOOL drawFrame);
void PartyMenu_PrintMediumMessage(PartyMenuApplication *app, s32 messageId, BOOL drawFrame);
void PartyMenu_PrintLongMessage(PartyMenuApplication *app, s32 messageId, BOOL drawFrame);
void PartyMenu_AddLongMessagePrinter(PartyMenuApplication *app);

// The yes/no menu; the level-up stat box of the cursor's member, first
// each stat's rise (the stats then kept as the new ones), then the new
// values; the context window taken away.
void PartyMenu_DrawYesNoChoice(PartyMenuApplication *app);
void PartyMenu_DrawLevelUpStatIncreases(PartyMenuApplication *app);
void PartyMenu_DrawLevelUpNewStatValues(PartyMenuApplication *app);
void PartyMenu_RemoveContextWindow(PartyMenuApplication *app);

// The palette variant a slot's panel shows, and that variant loaded into
// the slot's palette.
u8 PartyMenu_SlotPaletteVariant(PartyMenuApplication *app, u8 slot);
void PartyMenu_UpdateSlotPalette(PartyMenuApplication *app, u8 slot);
// The species icon's animation: still for a fainted member or one being
// switched, 5 for a status condition, else by the HP bar's colour.
u32 PartyMenu_MemberIconAnim(const PartyMenuApplication *app, u8 slot);

}  // namespace QZ_NS
