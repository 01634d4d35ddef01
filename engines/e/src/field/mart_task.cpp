// The open mart, one step a frame: the upper screen's description window
// and layers over the field, the lower screen switched to the mart's
// buttons, the cursor, pages, quantity, button presses and the way out.
// The purchase rules are the mart record's own (mart.cpp).
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "os/os_reset.h"

#include "e/bag.h"
#include "e/bg_config.h"
#include "e/bottom_screen_manager.h"
#include "e/camera.h"
#include "e/field_app_launchers.h"
#include "e/field_map.h"
#include "e/field_sprite_manager.h"
#include "e/field_system.h"
#include "e/field_task.h"
#include "e/gfx_loader.h"
#include "e/gfx_res_collection.h"
#include "e/heap.h"
#include "e/app_helpers.h"
#include "e/item.h"
#include "e/mart.h"
#include "e/message_format.h"
#include "e/msg_data.h"
#include "e/player_data.h"
#include "e/qjx_gfx.h"
#include "e/rom_table.h"
#include "e/screen_fade.h"
#include "e/services.h"
#include "e/sound_effects.h"
#include "e/sprite_list.h"
#include "e/sprite_transfer.h"
#include "e/string_util.h"
#include "e/system.h"
#include "e/text_printer.h"
#include "e/window_frame.h"

namespace QZ_NS {

namespace {

// Drives an open mart as a state machine on the mart record, for buying and for selling. Task_Mart
// runs Step once per call, then animates and draws, until the exit state frees the record. Touches
// come in through `touchInput` and the lower screen is told what to show through `bottomRequest`.
// Buying goes from the buy page through selection, quantity, prompt and purchase and back; closing
// takes down windows, layer order, lower screen, camera and sprites in that order. Selling fades
// out and hands the record to the bag's sell task.
enum : u32 {
  HEAP = 11,
  MESSAGE_ARCHIVE = 27,
  MART_BANK = 435,
  DECORATION_BANK = 737,
  DECORATION_FIRST_MESSAGE = 138,
  SEAL_BANK = 434,
  BG_ARCHIVE = 60,
  PAGE = 6,
  CURSOR_POSITIONS = 9,
  CURSOR_ROWS = 10,
  VISIBILITY_ROWS = 15,
  SELL_POCKETS = 8,
  RESOURCE_KINDS = 7,
  DESCRIPTION_LENGTH = 130,
  NO_ITEM = 0xFFFF,
  FONT = 0,
  DESCRIPTION_COLOURS = 15u << 16 | 14u << 8 | 0u,
  FX_ONE = 4096,
  NO_PRINTER = 0xFF,
  SELL_CONTEXT = 2,
};

enum : u8 {
  LAYER_MAIN = 0,
  LAYER_MART = 1,
  LAYER_TEXT = 3,
  CLEAR_ROW = 18,
  CLEAR_ROWS = 6,
  COLUMNS = 32,
  MESSAGE_FRAME_TILE = 31,
  MESSAGE_FRAME_PALETTE = 11,
  WINDOW_FRAME_TILE = 1,
  WINDOW_FRAME_PALETTE = 10,
  BG_PALETTE_BYTES = 32,
};

// Sprite roles.
enum : u32 {
  SPR_INDICATOR_UP = 0,
  SPR_INDICATOR_DOWN = 1,
  SPR_PANEL = 2,
  SPR_LARGE_ICON = 3,
  // First of six icon sprites, 4 to 9, one for each slot of a page.
  SPR_PAGE_ICONS = 4,
  SPR_CURSOR = 10,
  SPR_PAGE_LEFT = 11,
  SPR_PAGE_RIGHT = 12,
  SPR_CLOSE = 13,
  SPR_PLUS_10 = 14,
  SPR_PLUS_1 = 15,
  SPR_MINUS_10 = 16,
  SPR_MINUS_1 = 17,
  SPR_OK = 18,
};

// Buy-page buttons and quantity-page touches.
enum : s32 { BTN_PAGE_LEFT = 6, BTN_PAGE_RIGHT = 7, BTN_CLOSE = 8 };
enum : s32 { Q_PLUS_10 = 0, Q_PLUS_1 = 1, Q_MINUS_10 = 2, Q_MINUS_1 = 3, Q_OK = 4, Q_CANCEL = 5 };
enum : s32 { NO_TOUCH = -1, TOUCH_YES = 0, TOUCH_NO = 1 };

enum : u8 {
  ST_LOAD = 0,
  ST_INIT = 1,
  ST_WAIT_LOWER = 2,
  ST_BUY = 3,
  // Passes one call without reading input before the buy page resumes.
  ST_IDLE = 4,
  ST_TO_QUANTITY = 5,
  ST_SELECT = 6,
  ST_QUANTITY = 7,
  ST_CONFIRM_QUANTITY = 8,
  ST_CANCEL_QUANTITY = 9,
  ST_PROMPT = 10,
  ST_YES_NO = 11,
  ST_PURCHASE = 12,
  ST_AFTER_PURCHASE = 13,
  ST_REFUSED = 14,
  ST_BONUS = 15,
  ST_CLOSE_WINDOWS = 16,
  ST_RESTORE_LOWER = 17,
  ST_WAIT_FIELD_LOWER = 18,
  ST_PAGE_LEFT = 19,
  ST_PAGE_RIGHT = 20,
  // Plays the press of a button and then moves to the state stored in `press[3]`.
  ST_PRESS = 21,
  ST_SELL_FADE = 22,
  ST_SELL_LAUNCH = 23,
  ST_SELL_BAG = 24,
  ST_SELL_BACK = 26,
  ST_EXIT = 27,
};

// Requests to the lower screen.
enum : u32 {
  // The mart record's rules in mart.cpp write the same field with their own constants, so numbers
  // used on both sides, such as 4 and 11, must stay equal.
  REQ_PAGE = 1,
  REQ_BUY_PAGE = 4,
  REQ_BUY_PAGE_REFUSED = 5,
  REQ_QUANTITY_CHANGED = 6,
  REQ_CONFIRM_AFTER_QUANTITY = 7,
  REQ_YES_NO = 8,
  REQ_PURCHASE = 9,
  REQ_NO_ROOM = 11,
};

// Sound effects.
enum : u16 { SE_MOVE = 1500, SE_CANCEL = 2368, SE_QUANTITY = 1591 };

// Cursor sprite sequences.
enum : u32 { SEQ_CHOSEN = 19, SEQ_CLOSE = 7, SEQ_BUY_CLOSE = 6, SEQ_QUANTITY_CLOSE = 26, SEQ_UP = 13, SEQ_DOWN = 15 };

// Visibility codes past plain on and off.
enum : u8 { VIS_CURSOR_ROW = 2, VIS_PAGE_LEFT = 3, VIS_PAGE_RIGHT = 4, VIS_SLOT = 5 };

// Press palettes.
enum : u32 { PRESS_DOWN = 7, PRESS_UP = 6, PRESS_DOWN_FRAMES = 4, PRESS_UP_FRAMES = 2 };

enum Mode { BUY_PAGE, QUANTITY_PAGE, CONFIRM_PAGE };

// The position each direction leads to: 0-5 are the item slots, 6 and 7 the page buttons and 8 the
// close button.
struct CursorMoves {
  u8 up, down, left, right;
};
struct CursorSprite {
  u8 x, y, sequence, palette;
};
// The codes are plain on and off or one of the VIS_ values, which SetSpriteMode works out from the
// page, the cursor and the stock.
struct SpriteVisibility {
  u8 sprite, buyCode, quantityCode;
};
// The sprite manager's template and the ROM's padding after it.
struct MartSpriteTemplate {
  FieldSpriteTemplate sprite;
  u8 unused[12];
};
// The table's layout adds up to this: 4 for the s32, 8 for four s16, 16 for four u32 and 12 bytes
// of padding. Another size would shift each row after the first.
static_assert(sizeof(MartSpriteTemplate) == 40);

} // namespace

QZ_MACHDATA static CursorMoves sMartCursorMoveDests[CURSOR_POSITIONS];
VAZ_ROM_TABLE("mart_task_sMartCursorMoveDests", sMartCursorMoveDests, "u8")
QZ_MACHDATA static CursorSprite sMartCursorSpriteParams[CURSOR_ROWS];
VAZ_ROM_TABLE("mart_task_sMartCursorSpriteParams", sMartCursorSpriteParams, "u8")
QZ_MACHDATA static SpriteVisibility sMartSpriteVisibility[VISIBILITY_ROWS];
VAZ_ROM_TABLE("mart_task_sMartSpriteVisibility", sMartSpriteVisibility, "u8")
QZ_MACHDATA static MartSpriteTemplate sMartSpriteTemplates[MART_SPRITES];
VAZ_ROM_TABLE("mart_task_sMartSpriteTemplates", sMartSpriteTemplates, "s32,s16*4,u32*4,u8*12")
QZ_MACHDATA static u16 sMartSpriteResources[RESOURCE_KINDS];
VAZ_ROM_TABLE("mart_task_sMartSpriteResources", sMartSpriteResources, "u16")
QZ_MACHDATA static WindowTemplate sMartWindowTemplates[MART_WINDOWS];
VAZ_ROM_TABLE("mart_task_sMartWindowTemplates", sMartWindowTemplates, "u8*6,u16")
QZ_MACHDATA static WindowTemplate sMartDescriptionWindowTemplateWide;
VAZ_ROM_TABLE("mart_task_sMartDescriptionWindowTemplateWide", sMartDescriptionWindowTemplateWide, "u8*6,u16")
QZ_MACHDATA static u8 sMartSellPockets[SELL_POCKETS];
VAZ_ROM_TABLE("mart_task_sMartSellPockets", sMartSellPockets, "u8")

namespace {

// The windows by role.
enum : u32 { WIN_DESCRIPTION = 1, WIN_QUANTITY_A = 3, WIN_QUANTITY_B = 4, WIN_MESSAGE = 5 };

// Cursor destinations past the nine positions are a broken table.
void CheckLayouts() {
  // Run once as the mart loads, because a destination becomes `cursor` and then an index into
  // these tables. The check stops the program at the first bad row.
  for (u32 row = 0; row < CURSOR_POSITIONS; row++) {
    const CursorMoves &m = sMartCursorMoveDests[row];
    if (m.up < CURSOR_POSITIONS && m.down < CURSOR_POSITIONS && m.left < CURSOR_POSITIONS && m.right < CURSOR_POSITIONS)
      continue;
    std::fprintf(stderr, "qzport: vaz: the mart cursor table's row %u leads past position 8\n", row);
    OS_Terminate();
  }
}

// Gives null for an index out of range or a sprite not yet created or already deleted. The small
// setters below skip null, so states can call them at any stage of the mart.
Sprite *SpriteOf(MartData *mart, u32 index) {
  return index < MART_SPRITES ? static_cast<Sprite *>(mart->sprites[index]) : nullptr;
}
FieldSpriteManager *Manager(MartData *mart) { return static_cast<FieldSpriteManager *>(mart->spriteManager); }

void Show(MartData *mart, u32 index, BOOL shown) {
  if (Sprite *s = SpriteOf(mart, index)) Sprite_SetDrawFlag(s, shown);
}
void Place(MartData *mart, u32 index, s32 x, s32 y) {
  if (Sprite *s = SpriteOf(mart, index)) {
    // Positions are fixed point with 4096 to the pixel, so x 177 becomes 724992.
    const VEC_Vec at = {x * (s32)FX_ONE, y * (s32)FX_ONE, 0};
    Sprite_SetMatrix(s, &at);
  }
}
void Palette(MartData *mart, u32 index, u32 palette) {
  if (Sprite *s = SpriteOf(mart, index)) Sprite_SetPaletteOverride(s, palette);
}
void Sequence(MartData *mart, u32 index, u32 sequence) {
  if (Sprite *s = SpriteOf(mart, index)) Sprite_SetAnimCtrlSeq(s, sequence);
}

// A position outside the nine falls back to the first slot, so the result can index the cursor
// tables directly.
u32 Cursor(MartData *mart) { return mart->cursor < CURSOR_POSITIONS ? mart->cursor : 0; }

// Place and palette follow `position`, which is the close button during a touch on it while
// `mart->cursor` stays where it was. A caller wanting a special sequence sets it after this call.
void SetCursorSprite(MartData *mart, u32 position) {
  const CursorSprite &at = sMartCursorSpriteParams[position < CURSOR_ROWS ? position : 0];
  Sequence(mart, SPR_CURSOR, sMartCursorSpriteParams[Cursor(mart)].sequence);
  Palette(mart, SPR_CURSOR, at.palette);
  Place(mart, SPR_CURSOR, at.x, at.y);
}

QJX2DGfxResObj *Resource(MartData *mart, u32 kind, s32 id) {
  FieldSpriteManager *m = Manager(mart);
  return m && m->managers[kind] ? SpriteResourceCollection_Find(m->managers[kind], id) : nullptr;
}

// Item `item`'s icon into character resource `chars` and palette resource
// `palette`.
void LoadIcon(MartData *mart, u16 item, s32 chars, s32 palette) {
  FieldSpriteManager *m = Manager(mart);
  if (!m) return;
  // The icon's data is swapped inside the resource the sprite already uses and then sent to video
  // memory, so the sprite itself need not be rebuilt.
  if (QJX2DGfxResObj *obj = Resource(mart, GFX_RES_CHAR, chars)) {
    ReplaceCharResObjFromVarc(m->managers[GFX_RES_CHAR], obj, ITEM_GFX_ARCHIVE, GetItemIndexMapping(item, ITEM_INDEX_ICON),
                              FALSE, HEAP);
    SpriteTransfer_ReplaceCharData(obj);
  }
  if (QJX2DGfxResObj *obj = Resource(mart, GFX_RES_PLTT, palette)) {
    ReplacePlttResObjFromVarc(m->managers[GFX_RES_PLTT], obj, ITEM_GFX_ARCHIVE,
                              GetItemIndexMapping(item, ITEM_INDEX_PALETTE), FALSE, HEAP);
    SpriteTransfer_ReplacePlttData(obj);
  }
}

void SetSelectedIcon(MartData *mart, u16 item) {
  // Decorations and seals have no large icon; their description window uses the wide template
  // instead.
  if (mart->type == MART_DECORATION || mart->type == MART_SEAL) {
    Show(mart, SPR_LARGE_ICON, FALSE);
    return;
  }
  LoadIcon(mart, item, 2, 1);
  Show(mart, SPR_LARGE_ICON, TRUE);
}

// Position 8 clears the text, 0-5 draw the item under the cursor, and the page buttons leave the
// window as it is. The item comes from the record's cursor and scroll, so set those before
// calling.
void DrawDescription(MartData *mart, u32 position) {
  Window *window = &mart->windows[WIN_DESCRIPTION];
  if (position == (u32)BTN_CLOSE) {
    if (WindowIsInUse(window)) FillWindowPixelBuffer(window, 0);
    SetSelectedIcon(mart, NO_ITEM);
  } else if (position < PAGE) {
    if (!WindowIsInUse(window)) return;
    FillWindowPixelBuffer(window, 0);
    const u32 index = Cursor(mart) + mart->scroll;
    if (index < mart->itemCount) {
      const u16 item = mart->items[index];
      String *text = nullptr;
      if (mart->type == MART_DECORATION) {
        text = ReadMsgData_NewVarc_NewString(MESSAGE_ARCHIVE, DECORATION_BANK, item + DECORATION_FIRST_MESSAGE, HEAP);
      } else if (mart->type == MART_SEAL) {
        text = ReadMsgData_NewVarc_NewString(MESSAGE_ARCHIVE, SEAL_BANK, CapsuleMenu_GetSealNonAlphabetIndex(item), HEAP);
      } else {
        text = String_New(DESCRIPTION_LENGTH, HEAP);
        GetItemDescIntoString(text, item, HEAP);
      }
      if (text) {
        AddTextPrinterParameterizedWithColor(window, FONT, text, 0, 0, TEXT_SPEED_NO_COPY, DESCRIPTION_COLOURS, nullptr);
        String_Delete(text);
      }
      SetSelectedIcon(mart, item);
    } else {
      // The last page may be partly empty, and a slot past the stock shows neither text nor icon.
      Show(mart, SPR_LARGE_ICON, FALSE);
    }
  } else {
    return;
  }
  // The text was printed without a copy of its own, so one transfer here covers both the clearing
  // and the text.
  if (WindowIsInUse(window)) ScheduleWindowCopyToVram(window);
}

u32 Shown(const MartData *mart) {
  // With 14 items, scroll 6 leaves 8 and shows 6, while scroll 12 leaves and shows 2. A scroll
  // past the end gives 0 instead of wrapping.
  const u32 left = mart->itemCount > mart->scroll ? (u32)mart->itemCount - mart->scroll : 0;
  return left < PAGE ? left : PAGE;
}

void SetSpriteMode(MartData *mart, Mode mode);

void DrawPageIcons(MartData *mart) {
  for (u32 i = 0; i < PAGE; i++) {
    const bool filled = i < Shown(mart);
    // Each slot has its own pair of resources, characters 3-8 and palettes 2-7. Characters 2 and
    // palette 1 belong to the large icon.
    if (filled) LoadIcon(mart, mart->items[mart->scroll + i], (s32)(i + 3), (s32)(i + 2));
    Show(mart, SPR_PAGE_ICONS + i, filled);
  }
  SetSpriteMode(mart, BUY_PAGE);
}

void SetSpriteMode(MartData *mart, Mode mode) {
  // The other modes move the chosen slot's icon beside the prompt, so returning to the buy page
  // puts the six back. The templates' y counts from the top of the lower screen, 192 lines below
  // the upper one's.
  if (mode == BUY_PAGE) {
    for (u32 i = 0; i < PAGE; i++) {
      const FieldSpriteTemplate &t = sMartSpriteTemplates[SPR_PAGE_ICONS + i].sprite;
      Place(mart, SPR_PAGE_ICONS + i, t.x, t.y + 192);
    }
  }
  for (u32 row = 0; row < VISIBILITY_ROWS; row++) {
    const SpriteVisibility &v = sMartSpriteVisibility[row];
    BOOL shown = FALSE;
    if (mode == BUY_PAGE) {
      switch (v.buyCode) {
      case VIS_PAGE_LEFT: shown = mart->scroll > 0; break;
      case VIS_PAGE_RIGHT: shown = (u32)mart->scroll + PAGE < mart->itemCount; break;
      // The table row doubles as the slot number here and in the cursor test below, so the six
      // page icons must be the table's first six rows.
      case VIS_SLOT: shown = (u32)mart->scroll + row < mart->itemCount; break;
      default: shown = v.buyCode; break;
      }
    } else if (mode == QUANTITY_PAGE && v.quantityCode != VIS_CURSOR_ROW) {
      // Steps that could do nothing are hidden: the tens below a maximum of 10 and the ones at a
      // maximum of 1. QuantityMenu_PressButton refuses the same cases.
      if (v.sprite == SPR_PLUS_10 || v.sprite == SPR_MINUS_10) shown = mart->maxQuantity >= 10;
      else if (v.sprite == SPR_PLUS_1 || v.sprite == SPR_MINUS_1) shown = mart->maxQuantity != 1;
      else shown = v.quantityCode;
    } else {
      // The quantity page's cursor row and the confirm page show the
      // chosen slot's icon alone, moved beside the prompt.
      shown = row == Cursor(mart);
      if (shown) Place(mart, v.sprite, 86, 268);
    }
    Show(mart, v.sprite, shown ? TRUE : FALSE);
  }
  if (mode == BUY_PAGE) Sequence(mart, SPR_CLOSE, SEQ_BUY_CLOSE);
  if (mode == QUANTITY_PAGE) Sequence(mart, SPR_CLOSE, SEQ_QUANTITY_CLOSE);
}

// `press` holds the sprite, the phase, the frame count and the state to enter afterwards. The
// action itself waits in that next state until the press has been shown.
void StartButtonPress(MartData *mart, u32 sprite, u8 next) {
  mart->press[0] = (u8)sprite;
  mart->press[1] = 0;
  mart->press[2] = 0;
  mart->press[3] = next;
  mart->state = ST_PRESS;
}

// The press shows its down palette, after 4 frames its up palette, and 2
// frames later goes on: 7 frames from the press.
void RunButtonPress(MartData *mart) {
  u8 *p = mart->press;
  switch (p[1]) {
  case 0:
    Palette(mart, p[0], PRESS_DOWN);
    p[1] = 1;
    break;
  case 1:
    if (++p[2] < PRESS_DOWN_FRAMES) break;
    Palette(mart, p[0], PRESS_UP);
    p[2] = 0;
    p[1] = 2;
    break;
  default:
    if (++p[2] < PRESS_UP_FRAMES) break;
    mart->state = p[3];
    break;
  }
}

void BuyMenu_PressButton(MartData *mart, s32 button) {
  if (button >= 0 && button < (s32)PAGE) {
    // A touch can land on a slot the last page leaves empty; it is ignored.
    if ((u32)mart->scroll + (u32)button >= mart->itemCount) return;
    mart->cursor = (u32)button;
    SetCursorSprite(mart, mart->cursor);
    Sequence(mart, SPR_CURSOR, SEQ_CHOSEN);
    PlaySE(SE_MOVE);
    DrawDescription(mart, mart->cursor);
    // The selection waits in this state until the cursor's chosen animation has run out.
    mart->state = ST_SELECT;
  } else if (button == BTN_PAGE_LEFT) {
    // Together with the test for the right button this keeps `scroll` in range, since the page
    // states add or subtract six unchecked.
    if (mart->scroll == 0) return;
    PlaySE(SE_MOVE);
    StartButtonPress(mart, SPR_PAGE_LEFT, ST_PAGE_LEFT);
  } else if (button == BTN_PAGE_RIGHT) {
    if ((u32)mart->scroll + PAGE >= mart->itemCount) return;
    PlaySE(SE_MOVE);
    StartButtonPress(mart, SPR_PAGE_RIGHT, ST_PAGE_RIGHT);
  } else if (button == BTN_CLOSE) {
    // Moves the sprite alone; `mart->cursor` is left as it was.
    SetCursorSprite(mart, BTN_CLOSE);
    Sequence(mart, SPR_CURSOR, SEQ_CLOSE);
    PlaySE(SE_CANCEL);
    DrawDescription(mart, BTN_CLOSE);
    StartButtonPress(mart, SPR_CLOSE, ST_CLOSE_WINDOWS);
  }
}

void BuyMenu_HandleMoveCursor(MartData *mart) {
  const u32 keys = gSystem.newKeys;
  // A reference into the table, so it still describes the old position after `cursor` changes.
  const CursorMoves &row = sMartCursorMoveDests[Cursor(mart)];
  bool moved = false;
  if (keys & PAD_KEY_UP) {
    mart->cursor = row.up, moved = true;
  } else if (keys & PAD_KEY_DOWN) {
    mart->cursor = row.down, moved = true;
  } else if (keys & (PAD_KEY_LEFT | PAD_KEY_RIGHT)) {
    const bool left = keys & PAD_KEY_LEFT;
    const u8 to = left ? row.left : row.right;
    const s32 page = left ? BTN_PAGE_LEFT : BTN_PAGE_RIGHT;
    // Where left or right leads to a page button, the button is pressed at once and the cursor
    // stays on its slot.
    if (to == (u8)page) {
      BuyMenu_PressButton(mart, page);
      return;
    }
    // From the close button left and right move nowhere, apart from a page turn handled above.
    if (mart->cursor != (u32)BTN_CLOSE) mart->cursor = to, moved = true;
  }
  if (moved) {
    PlaySE(SE_MOVE);
    SetCursorSprite(mart, mart->cursor);
    DrawDescription(mart, mart->cursor);
  }
  // Not tied to the movement above, so a direction and A in the same frame move first and then
  // press the new position.
  if (keys & PAD_BUTTON_B) {
    PlaySE(SE_CANCEL);
    StartButtonPress(mart, SPR_CLOSE, ST_CLOSE_WINDOWS);
  } else if (keys & PAD_BUTTON_A) {
    BuyMenu_PressButton(mart, (s32)mart->cursor);
  }
}

void SetQuantityChanged(MartData *mart) {
  PlaySE(SE_QUANTITY);
  mart->bottomRequest = REQ_QUANTITY_CHANGED;
}

// A step up from the most wraps to 1, else stops at the most; a step down
// from 1 wraps to the most, else stops at 1.
void StepQuantity(MartData *mart, s32 step) {
  // With a most of 25, +10 goes 1, 11, 21, 25 and then 1; -10 goes 25, 15, 5, 1 and then 25.
  const s32 q = mart->quantity, most = mart->maxQuantity;
  s32 next;
  if (step > 0) next = q >= most ? 1 : (q + step > most ? most : q + step);
  else next = q <= 1 ? most : (q + step < 1 ? 1 : q + step);
  mart->quantity = (u16)next;
}

void QuantityMenu_PressButton(MartData *mart, s32 button) {
  static constexpr struct {
    s32 step;
    u32 sprite;
  } kSteps[4] = {{10, SPR_PLUS_10}, {1, SPR_PLUS_1}, {-10, SPR_MINUS_10}, {-1, SPR_MINUS_1}};
  if (button >= Q_PLUS_10 && button <= Q_MINUS_1) {
    const bool tens = button == Q_PLUS_10 || button == Q_MINUS_10;
    // The buttons are hidden in these cases, but their touches still need refusing.
    if (tens ? mart->maxQuantity < 10 : mart->maxQuantity == 1) return;
    StepQuantity(mart, kSteps[button].step);
    // The arrow's animation restarts from its first frame, so each press in a quick series shows.
    if (Sprite *s = SpriteOf(mart, kSteps[button].sprite)) {
      Sprite_SetAnimCtrlSeq(s, kSteps[button].step > 0 ? SEQ_UP : SEQ_DOWN);
      Sprite_SetAnimationFrame(s, 0);
    }
    SetQuantityChanged(mart);
  } else if (button == Q_OK) {
    PlaySE(SE_MOVE);
    StartButtonPress(mart, SPR_OK, ST_CONFIRM_QUANTITY);
  } else if (button == Q_CANCEL) {
    PlaySE(SE_CANCEL);
    StartButtonPress(mart, SPR_CLOSE, ST_CANCEL_QUANTITY);
  }
}

void QuantityMenu_HandleKeys(MartData *mart) {
  // AdjustQuantityUsingDPad works on a signed copy; the quantity is at most 99, so nothing is lost
  // going either way.
  s16 q = (s16)mart->quantity;
  if (AdjustQuantityUsingDPad(&q, mart->maxQuantity)) {
    mart->quantity = (u16)q;
    SetQuantityChanged(mart);
  } else if (gSystem.newKeys & PAD_BUTTON_A) {
    PlaySE(SE_MOVE);
    StartButtonPress(mart, SPR_OK, ST_CONFIRM_QUANTITY);
  } else if (gSystem.newKeys & PAD_BUTTON_B) {
    PlaySE(SE_CANCEL);
    StartButtonPress(mart, SPR_CLOSE, ST_CANCEL_QUANTITY);
  }
}

bool MessageDone(const MartData *mart) { return !TextPrinterCheckActive(mart->printerId); }
bool Dismissed() { return (gSystem.newKeys & (PAD_BUTTON_A | PAD_BUTTON_B)) || gSystem.touchNew; }
// Reading a touch also clears it; otherwise one press would act again on the following call.
s32 TakeTouch(MartData *mart) {
  const s32 touch = mart->touchInput;
  mart->touchInput = NO_TOUCH;
  return touch;
}

// Sprites 0 and 1 keep what they showed when an item was chosen.
void SaveIndicators(MartData *mart) {
  // Saved once per selection and put back by BackToBuyPage. A second save before that would record
  // the hidden state.
  mart->savedDrawFlag0 = SpriteOf(mart, SPR_INDICATOR_UP) ? (u16)Sprite_GetDrawFlag(SpriteOf(mart, SPR_INDICATOR_UP)) : 0;
  mart->savedDrawFlag1 = SpriteOf(mart, SPR_INDICATOR_DOWN) ? (u16)Sprite_GetDrawFlag(SpriteOf(mart, SPR_INDICATOR_DOWN)) : 0;
  Show(mart, SPR_INDICATOR_UP, FALSE);
  Show(mart, SPR_INDICATOR_DOWN, FALSE);
}

// The shared way back from a prompt, refusal or purchase: it clears the message, restores the
// indicators, the panel's palette and the buy page's sprites, and leaves `request` for the lower
// screen.
void BackToBuyPage(MartData *mart, u32 request) {
  if (WindowIsInUse(&mart->windows[WIN_MESSAGE])) ClearFrameAndWindow2(&mart->windows[WIN_MESSAGE], FALSE);
  Place(mart, SPR_INDICATOR_UP, 177, 8);
  Place(mart, SPR_INDICATOR_DOWN, 177, 132);
  Show(mart, SPR_INDICATOR_UP, mart->savedDrawFlag0);
  Show(mart, SPR_INDICATOR_DOWN, mart->savedDrawFlag1);
  Palette(mart, SPR_PANEL, 0);
  SetSpriteMode(mart, BUY_PAGE);
  mart->bottomRequest = request;
}

// The room check's outcome: the prompt with room; without it the
// no-room message (kinds 0-2) or the refusal (kinds 3 and 4).
void AfterRoomCheck(MartData *mart) {
  if (MartData_CheckRoom(mart)) {
    // Prizes and cards skip the quantity page, so their icon is moved beside the prompt here; the
    // other kinds had it moved when that page opened.
    if (mart->type == MART_DAILY_PRIZES || mart->type == MART_DATA_CARDS) SetSpriteMode(mart, CONFIRM_PAGE);
    mart->state = ST_PROMPT;
  } else {
    // Reads the request MartData_CheckRoom has just written, so nothing may change it in between.
    mart->state = mart->bottomRequest == REQ_NO_ROOM ? (u8)ST_AFTER_PURCHASE : (u8)ST_REFUSED;
  }
}

void SelectItem(MartData *mart) {
  SaveIndicators(mart);
  Palette(mart, SPR_PANEL, 1);
  const u32 index = Cursor(mart) + mart->scroll;
  // An empty position becomes NO_ITEM instead of reading past the stock.
  const u16 item = index < mart->itemCount ? mart->items[index] : (u16)NO_ITEM;
  if (!MartData_BuyMenu_SelectItem(mart, item)) {
    mart->state = ST_REFUSED;
  } else if (mart->type == MART_GENERAL || mart->type == MART_SEAL) {
    SetSpriteMode(mart, QUANTITY_PAGE);
    mart->state = ST_TO_QUANTITY;
  } else {
    AfterRoomCheck(mart);
  }
}

void QuantityMenu_Confirm(MartData *mart) {
  Show(mart, SPR_INDICATOR_UP, FALSE);
  Show(mart, SPR_INDICATOR_DOWN, FALSE);
  for (u32 w : {WIN_QUANTITY_B, WIN_QUANTITY_A})
    if (WindowIsInUse(&mart->windows[w])) ClearWindowTilemapAndScheduleTransfer(&mart->windows[w]);
  if (WindowIsInUse(&mart->windows[WIN_MESSAGE])) FillWindowPixelBuffer(&mart->windows[WIN_MESSAGE], 15);
  mart->bottomRequest = REQ_CONFIRM_AFTER_QUANTITY;
  for (u32 s : {SPR_OK, SPR_CLOSE, SPR_PLUS_10, SPR_PLUS_1, SPR_MINUS_10, SPR_MINUS_1}) Show(mart, s, FALSE);
  // Room is checked only now, because it depends on the quantity the player has settled on.
  AfterRoomCheck(mart);
}

void QuantityMenu_Cancel(MartData *mart) {
  for (u32 w : {WIN_QUANTITY_A, WIN_QUANTITY_B})
    if (WindowIsInUse(&mart->windows[w])) ClearWindowTilemapAndScheduleTransfer(&mart->windows[w]);
  BackToBuyPage(mart, REQ_BUY_PAGE);
  Show(mart, SPR_CLOSE, TRUE);
}

void InitCamera(MartData *mart, FieldSystem *fs) {
  BgConfig *bg = mart->bgConfig;
  // Clears the text layer's rows 18 to 23 across the full width before the mart's windows are
  // added.
  FillBgTilemapRect(bg, LAYER_TEXT, 0, 0, CLEAR_ROW, COLUMNS, CLEAR_ROWS, 0);
  ScheduleBgTilemapBufferTransfer(bg, LAYER_TEXT);
  for (u32 w = 0; w < MART_WINDOWS; w++) {
    const bool wide = w == WIN_DESCRIPTION && (mart->type == MART_DECORATION || mart->type == MART_SEAL);
    AddWindow(bg, &mart->windows[w], wide ? &sMartDescriptionWindowTemplateWide : &sMartWindowTemplates[w]);
  }
  // The mart views the map through its own copy of the field's camera, so that one stays as it was
  // until the mart closes.
  Camera *camera = Camera_New(HEAP);
  if (fs->camera) Camera_Copy(static_cast<Camera *>(fs->camera), camera);
  Camera_SetStaticPtr(camera);
  mart->camera = camera;
}

void LoadBgGraphics(MartData *mart) {
  BgConfig *bg = mart->bgConfig;
  const bool seals = mart->type == MART_DECORATION || mart->type == MART_SEAL;
  QjxGfxLoader_LoadCharData(BG_ARCHIVE, 0, bg, LAYER_MART, 0, 0, FALSE, HEAP);
  QjxGfxLoader_LoadScrnData(BG_ARCHIVE, seals ? 3 : 2, bg, LAYER_MART, 0, 0, FALSE, HEAP);
  QjxGfxLoader_GXLoadPal(BG_ARCHIVE, 1, GFX_PAL_MAIN_BG, 0, BG_PALETTE_BYTES, HEAP);
  LoadUserFrameGfx1(bg, LAYER_TEXT, MESSAGE_FRAME_TILE, MESSAGE_FRAME_PALETTE, 0, HEAP);
  // Without options the first frame style is used.
  const u32 style = mart->options ? Options_GetFrame(mart->options) : 0;
  LoadUserFrameGfx2(bg, LAYER_TEXT, WINDOW_FRAME_TILE, WINDOW_FRAME_PALETTE, style, HEAP);
}

void SetBgPriorities(MartData *mart) {
  mart->savedPlanes = QjxGfx_EngineAGetPlanes();
  // All four priorities are saved before the next loop changes them; RestoreBgPriorities relies on
  // these values.
  for (u8 layer = 0; layer < 4; layer++) mart->savedBgPriority[layer] = GetBgPriority(mart->bgConfig, layer);
  for (u8 layer = 0; layer < 4; layer++) {
    // A lower number is drawn in front, so the order is reversed: layer 3 with the text gets 0 and
    // comes to the front, layer 0 gets 3 and goes behind.
    SetBgPriority(layer, (u8)(3 - layer));
    ToggleBgLayer(layer, TRUE);
  }
}

void RestoreBgPriorities(MartData *mart) {
  for (u8 layer = 0; layer < 4; layer++) SetBgPriority(layer, mart->savedBgPriority[layer]);
  QjxGfx_EngineASetPlanes(mart->savedPlanes);
}

void DeleteSprites(MartData *mart) {
  for (u32 i = 0; i < MART_SPRITES; i++) {
    // Sprites are deleted before the manager whose resources they use. The null pointers turn
    // later drawing and sprite calls into no-ops.
    if (mart->sprites[i]) Sprite_Delete(static_cast<Sprite *>(mart->sprites[i]));
    mart->sprites[i] = nullptr;
  }
  if (FieldSpriteManager *m = Manager(mart)) {
    FieldSpriteManager_ReleaseWithResDat(m);
    Heap_Free(m);
  }
  mart->spriteManager = nullptr;
}

void RestoreFieldCamera(MartData *mart, FieldSystem *fs) {
  auto *camera = static_cast<Camera *>(mart->camera);
  if (!camera) return;
  if (fs->camera) {
    // The copy's view goes back to the field's camera, which becomes the active one again before
    // the copy is deleted; the other order would leave the active pointer on freed memory.
    Camera_Copy(camera, static_cast<Camera *>(fs->camera));
    Camera_SetStaticPtr(static_cast<Camera *>(fs->camera));
  } else {
    Camera_UnsetStaticPtr();
  }
  Camera_Delete(camera);
  mart->camera = nullptr;
}

// Frees what both paths own. The buying path has by now released its windows, camera and sprites,
// and the selling path made none here.
void ExitShopMenu(MartData *mart) {
  if (mart->msgData) DestroyMsgData(mart->msgData);
  if (mart->msgFormat) MessageFormat_Delete(mart->msgFormat);
  Heap_Free(mart->items);
  Heap_Free(mart);
}

void AnimateAndDraw(MartData *mart) {
  for (u32 i = 0; i < MART_SPRITES; i++)
    if (Sprite *s = SpriteOf(mart, i)) Sprite_UpdateAnim(s, FX_ONE);
  if (FieldSpriteManager *m = Manager(mart)) SpriteList_RenderAndAnimateSprites(m->spriteList);
}

// One case runs per call, and a new state takes effect on the next call. States that wait simply
// break without changing `state`.
void Step(TaskManager *task, MartData *mart, FieldSystem *fs) {
  switch (mart->state) {
  case ST_LOAD:
    CheckLayouts();
    mart->msgData = NewMsgDataFromVarc(MSGDATA_LOAD_LAZY, MESSAGE_ARCHIVE, MART_BANK, HEAP);
    mart->msgFormat = MessageFormat_New(HEAP);
    mart->printerId = NO_PRINTER;
    mart->state = mart->sellMode ? (u8)ST_SELL_FADE : (u8)ST_INIT;
    break;
  case ST_INIT:
    InitCamera(mart, fs);
    // The lower screen receives the record, and this state's successor waits until the switch has
    // finished.
    ov01_021F6A9C(fs, BOTTOM_SCREEN_MART, mart);
    mart->state = ST_WAIT_LOWER;
    break;
  case ST_WAIT_LOWER:
    if (ov01_021F6B10(fs) != BOTTOM_SCREEN_READY) break;
    // Asked while the lower screen was still switching: ask again.
    if (ov01_021F6B00(fs) != BOTTOM_SCREEN_MART) {
      ov01_021F6A9C(fs, BOTTOM_SCREEN_MART, mart);
      break;
    }
    LoadBgGraphics(mart);
    SetBgPriorities(mart);
    DrawDescription(mart, Cursor(mart));
    Show(mart, SPR_LARGE_ICON, TRUE);
    mart->state = ST_BUY;
    break;
  case ST_BUY:
    // A touch takes precedence, and keys pressed in the same call are then not looked at.
    if (mart->touchInput != NO_TOUCH) BuyMenu_PressButton(mart, TakeTouch(mart));
    else BuyMenu_HandleMoveCursor(mart);
    break;
  case ST_IDLE: mart->state = ST_BUY; break;
  case ST_TO_QUANTITY:
    if (!MessageDone(mart)) break;
    Show(mart, SPR_INDICATOR_UP, FALSE);
    Show(mart, SPR_INDICATOR_DOWN, FALSE);
    mart->state = ST_QUANTITY;
    break;
  case ST_SELECT:
    if (SpriteOf(mart, SPR_CURSOR) && Sprite_IsAnimated(SpriteOf(mart, SPR_CURSOR))) break;
    SelectItem(mart);
    break;
  case ST_QUANTITY:
    if (mart->touchInput != NO_TOUCH) QuantityMenu_PressButton(mart, TakeTouch(mart));
    else QuantityMenu_HandleKeys(mart);
    break;
  case ST_CONFIRM_QUANTITY: QuantityMenu_Confirm(mart); break;
  case ST_CANCEL_QUANTITY:
    QuantityMenu_Cancel(mart);
    mart->state = ST_BUY;
    break;
  case ST_PROMPT:
    if (!MessageDone(mart)) break;
    mart->bottomRequest = REQ_YES_NO;
    mart->state = ST_YES_NO;
    break;
  case ST_YES_NO: {
    // The touch is consumed whatever it is; a value other than yes or no leaves the prompt open.
    const s32 touch = TakeTouch(mart);
    if (touch == TOUCH_YES) {
      mart->bottomRequest = REQ_PURCHASE;
      mart->state = ST_PURCHASE;
    } else if (touch == TOUCH_NO) {
      BackToBuyPage(mart, REQ_BUY_PAGE);
      mart->state = ST_BUY;
    }
    break;
  }
  case ST_PURCHASE:
    // Money and items change once the message has finished, just before the state that waits for
    // the player.
    if (!MessageDone(mart)) break;
    MartData_PerformTransaction(mart);
    mart->state = ST_AFTER_PURCHASE;
    break;
  case ST_AFTER_PURCHASE:
    // The message must have finished first, so a button pressed while it is still printing doesn't
    // dismiss it.
    if (!MessageDone(mart) || !Dismissed()) break;
    if (MartData_FinishPurchase(mart)) {
      mart->state = ST_BONUS;
    } else {
      BackToBuyPage(mart, REQ_BUY_PAGE);
      mart->state = ST_IDLE;
    }
    break;
  case ST_REFUSED:
    if (!MessageDone(mart) || !Dismissed()) break;
    BackToBuyPage(mart, REQ_BUY_PAGE_REFUSED);
    mart->state = ST_IDLE;
    break;
  case ST_BONUS:
    if (!MessageDone(mart) || !Dismissed()) break;
    BackToBuyPage(mart, REQ_BUY_PAGE);
    mart->state = ST_BUY;
    break;
  case ST_CLOSE_WINDOWS:
    // Windows go before the lower screen is switched back, while the mart's layers are still set
    // up.
    for (Window &w : mart->windows)
      if (WindowIsInUse(&w)) RemoveWindow(&w);
    BgClearTilemapBufferAndCommit(mart->bgConfig, LAYER_MART);
    Show(mart, SPR_LARGE_ICON, FALSE);
    mart->state = ST_RESTORE_LOWER;
    break;
  case ST_RESTORE_LOWER:
    RestoreBgPriorities(mart);
    ov01_021F6A9C(fs, fs->bottomScreenAppId, nullptr);
    mart->state = ST_WAIT_FIELD_LOWER;
    break;
  case ST_WAIT_FIELD_LOWER: {
    // The mart ends once the field's own lower screen runs again, so the
    // next switch it is asked for is taken; a request made while the
    // lower screen was still switching is made again.
    if (ov01_021F6B10(fs) != BOTTOM_SCREEN_READY) break;
    // An id out of range is awaited as the main menu; comparing with the raw id could keep the
    // mart waiting forever.
    const u32 own = fs->bottomScreenAppId < BOTTOM_SCREEN_APPLICATIONS ? fs->bottomScreenAppId : (u32)BOTTOM_SCREEN_MAIN_MENU;
    if (ov01_021F6B00(fs) != own) {
      ov01_021F6A9C(fs, own, nullptr);
      break;
    }
    RestoreFieldCamera(mart, fs);
    DeleteSprites(mart);
    mart->state = ST_EXIT;
    break;
  }
  case ST_PAGE_LEFT:
  case ST_PAGE_RIGHT:
    // `scroll` moves in whole pages, for example 6 to 12 or 6 to 0. The button was only accepted
    // when such a page exists.
    mart->scroll = (u8)(mart->state == ST_PAGE_LEFT ? mart->scroll - PAGE : mart->scroll + PAGE);
    // Both draws read the new `scroll`, and the description follows the slot the cursor kept.
    DrawPageIcons(mart);
    mart->bottomRequest = REQ_PAGE;
    DrawDescription(mart, Cursor(mart));
    mart->state = ST_BUY;
    break;
  case ST_PRESS: RunButtonPress(mart); break;
  case ST_SELL_FADE:
    FieldMap_FadeScreen(0);
    mart->state = ST_SELL_LAUNCH;
    break;
  case ST_SELL_LAUNCH: {
    // The bag is opened only once the screen has faded out.
    if (!IsPaletteFadeFinished()) break;
    BagView *view = Bag_CreateView(Save_Bag_Get(fs->saveData), sMartSellPockets, HEAP);
    if (!view) {
      // Without a bag view the mart fades back in and ends through ST_SELL_BACK.
      mart->state = ST_SELL_BACK;
      FieldMap_FadeScreen(1);
      break;
    }
    BagView_Init(view, fs->saveData, SELL_CONTEXT, static_cast<BagCursor *>(fs->bagCursor), &fs->menuInputState);
    Bag_LaunchApp(fs, view);
    mart->bagView = view;
    // The record goes to the bag's sell task with the jump. The state set after it tells Task_Mart
    // to leave the record alone on return.
    TaskManager_Jump(task, Task_Bag_SellMenu, mart);
    mart->state = ST_SELL_BAG;
    break;
  }
  case ST_SELL_BACK:
    if (IsPaletteFadeFinished()) mart->state = ST_EXIT;
    break;
  default: break;
  }
}

} // namespace

void MartData_InitSprites(MartData *mart) {
  // A second call does nothing while a manager exists, so sprites are never made twice.
  if (!mart || mart->spriteManager) return;
  auto *m = static_cast<FieldSpriteManager *>(Heap_Alloc(HEAP, sizeof(FieldSpriteManager)));
  if (!m) return;
  std::memset(m, 0, sizeof *m);
  FieldSpriteManager_InitWithResDat(m, sMartSpriteResources, MART_SPRITES, HEAP);
  // Stored before any sprite is drawn, because LoadIcon finds its resources through the record's
  // manager.
  mart->spriteManager = m;
  for (u32 i = 0; i < MART_SPRITES; i++) mart->sprites[i] = FieldSpriteManager_CreateSprite(m, &sMartSpriteTemplates[i].sprite);
  for (u32 s : {SPR_CLOSE, SPR_OK})
    if (Sprite *sprite = SpriteOf(mart, s)) Sprite_SetDrawPriority(sprite, 1);
  if (Sprite *cursor = SpriteOf(mart, SPR_CURSOR)) Sprite_SetAnimActiveFlag(cursor, TRUE);
  // These four start hidden until a state shows them; the large icon appears with the first
  // description.
  for (u32 s : {SPR_INDICATOR_UP, SPR_INDICATOR_DOWN, SPR_PANEL, SPR_LARGE_ICON}) Show(mart, s, FALSE);
  QjxGfx_EngineATogglePlanes(GX_PLANE_OBJ, 1);
  QjxGfx_EngineBTogglePlanes(GX_PLANE_OBJ, 1);
  SetSpriteMode(mart, BUY_PAGE);
  SetCursorSprite(mart, Cursor(mart));
  DrawPageIcons(mart);
}

// Once Step has handed the record on or reached the exit, it must not be drawn from any more, so
// both states are tested before AnimateAndDraw.
BOOL Task_Mart(TaskManager *task) {
  auto *mart = static_cast<MartData *>(TaskManager_GetEnvironment(task));
  Step(task, mart, TaskManager_GetFieldSystem(task));
  // The bag's sell task has the record now.
  if (mart->state == ST_SELL_BAG) return FALSE;
  if (mart->state == ST_EXIT) {
    ExitShopMenu(mart);
    return TRUE;
  }
  AnimateAndDraw(mart);
  return FALSE;
}

} // namespace QZ_NS
