// The storage box's one small menu: which choices each purpose and box
// mode offers, and the keys that move its cursor and choose.
#include "base/machine_mem.h"

#include "f/party.h"
#include "f/services.h"
#include "f/sound_effects.h"
#include "f/storage_box.h"
#include "f/system.h"

#include "host/asset.h"

namespace QZ_NS {

// One row for each regular wallpaper page, picked by the page item minus
// BOX_MENU_WALLPAPER_PAGE_1. The entries go into the menu unchanged, so they must be menu item
// ids.
QZ_MACHDATA static u16 sWallpaperPages[4][4];
QZ_ASSET(QZ_GAME_CODE, "storage_box_sWallpaperPages", sWallpaperPages, "u16")

namespace {

enum : u32 {
  SOUND_CHOICE = 1501,
  EXTRA_WALLPAPERS = 8,
  EXTRA_PER_PAGE = 4,
};

BOOL HoldsCreature(const BoxAppMan *app) { return BoxApp_GetPreviewVrenSource(app) == PREVIEW_HELD; }

void AddWithdrawOrStore(BoxAppMan *app) {
  BoxMenu_AddMenuItem(&app->menu,
                      BoxApp_GetCursorLocation(app) == CURSOR_IN_BOX ? BOX_MENU_WITHDRAW : BOX_MENU_STORE);
}

}  // namespace

// Old ids stay in items, but the selection and drawing code checks against count, so they can't be
// reached. The cursor is reset too, so a fill that wants another starting row must set it
// afterwards.
void BoxMenu_ClearMenuItems(BoxMenu *menu) {
  menu->count = 0;
  menu->cursor = 0;
}

// An id that arrives when the list is full is dropped without notice, which keeps the write inside
// items.
void BoxMenu_AddMenuItem(BoxMenu *menu, u32 id) {
  if (menu->count < BOX_MENU_ITEMS_MAX) menu->items[menu->count++] = id;
}

// Row 0 is Yes and row 1 is No. A starting cursor of 2 or more falls back to Yes.
void BoxMenu_FillYesNo(BoxAppMan *app, u32 cursor) {
  BoxMenu_ClearMenuItems(&app->menu);
  BoxMenu_AddMenuItem(&app->menu, BOX_MENU_YES);
  BoxMenu_AddMenuItem(&app->menu, BOX_MENU_NO);
  app->menu.cursor = (u8)(cursor < 2 ? cursor : 0);
}

// The order matters beyond looks: in fast mode BoxAppMan_VrenCursorMenuAction runs the first item
// through BoxMenu_GetDefaultMenuItem without showing the menu. So the main act of each mode has to
// be added first.
void BoxMenu_FillTopLevelMenuItems(BoxAppMan *app) {
  BoxMenu *m = &app->menu;
  BoxMenu_ClearMenuItems(m);
  switch (BoxApp_GetBoxMode(app)) {
    case BOX_MODE_DEPOSIT:
    case BOX_MODE_WITHDRAW:
      BoxMenu_AddMenuItem(m, BoxApp_GetBoxMode(app) == BOX_MODE_DEPOSIT ? BOX_MENU_STORE : BOX_MENU_WITHDRAW);
      BoxMenu_AddMenuItem(m, BOX_MENU_SUMMARY);
      BoxMenu_AddMenuItem(m, BOX_MENU_MARK);
      BoxMenu_AddMenuItem(m, BOX_MENU_RELEASE);
      BoxMenu_AddMenuItem(m, BOX_MENU_CANCEL);
      return;
    case BOX_MODE_COMPARE:
      // The item offered belongs to the active slot, and choosing it switches to the other:
      // ActOnChoice answers BOX_MENU_COMPARE_0 by making slot 1 active.
      BoxMenu_AddMenuItem(m, BoxApp_GetCompareVrenSlot(app) == 0 ? BOX_MENU_COMPARE_0 : BOX_MENU_COMPARE_1);
      AddWithdrawOrStore(app);
      BoxMenu_AddMenuItem(m, BOX_MENU_MARK);
      BoxMenu_AddMenuItem(m, BOX_MENU_CANCEL);
      return;
    default:
      // With empty hands the first choice is to move. With a creature held it is a swap if another
      // lies under the cursor, or a plain placing if the spot is free.
      if (!HoldsCreature(app))
        BoxMenu_AddMenuItem(m, BOX_MENU_MOVE);
      else
        BoxMenu_AddMenuItem(m, BoxApp_IsVrenUnderCursor(app) ? BOX_MENU_SHIFT : BOX_MENU_PLACE);
      BoxMenu_AddMenuItem(m, BOX_MENU_SUMMARY);
      if (!BoxApp_IsPreviewedVrenEgg(app)) BoxMenu_AddMenuItem(m, BOX_MENU_ITEM);
      AddWithdrawOrStore(app);
      BoxMenu_AddMenuItem(m, BOX_MENU_MARK);
      BoxMenu_AddMenuItem(m, BOX_MENU_RELEASE);
      BoxMenu_AddMenuItem(m, BOX_MENU_CANCEL);
      return;
  }
}

void BoxMenu_FillItemsMenu(BoxAppMan *app) {
  BoxMenu *m = &app->menu;
  BoxMenu_ClearMenuItems(m);
  const BOOL cursorItem = BoxApp_GetCursorItem(app) != 0;
  const BOOL heldItem = BoxApp_GetPreviewedVrenHeldItem(app) != 0;
  if (!cursorItem && !heldItem) {
    BoxMenu_AddMenuItem(m, BOX_MENU_GIVE);
    BoxMenu_AddMenuItem(m, BOX_MENU_ITEM_CANCEL);
    return;
  }
  // An item on the cursor and one on the creature gives Swap, the cursor's alone gives Give, and
  // the creature's alone gives Take. The case of neither has already returned above.
  BoxMenu_AddMenuItem(m, cursorItem ? (heldItem ? BOX_MENU_SWAP : BOX_MENU_GIVE) : BOX_MENU_TAKE);
  BoxMenu_AddMenuItem(m, BOX_MENU_PUT_AWAY);
  BoxMenu_AddMenuItem(m, BOX_MENU_INFO);
  BoxMenu_AddMenuItem(m, BOX_MENU_ITEM_CANCEL);
}

void BoxMenu_FillHeaderMenu(BoxAppMan *app) {
  BoxMenu *m = &app->menu;
  BoxMenu_ClearMenuItems(m);
  BoxMenu_AddMenuItem(m, BOX_MENU_JUMP);
  if (BoxApp_GetBoxMode(app) != BOX_MODE_COMPARE) {
    BoxMenu_AddMenuItem(m, BOX_MENU_WALLPAPER);
    BoxMenu_AddMenuItem(m, BOX_MENU_NAME);
  }
  BoxMenu_AddMenuItem(m, BOX_MENU_HEADER_CANCEL);
}

void BoxMenu_FillWallpaperMenu(BoxAppMan *app, u32 pageItem) {
  BoxMenu *m = &app->menu;
  BoxMenu_ClearMenuItems(m);
  for (u32 id = BOX_MENU_WALLPAPER_PAGE_1; id < BOX_MENU_EXTRA_PAGE_1; id++) BoxMenu_AddMenuItem(m, id);
  // Extra wallpapers fill pages of four, so 1 to 4 unlocked add the first extra page and 5 or more
  // add both.
  const u32 unlocked = PCBoxes_CountUnlockedWallpapers(BoxApp_GetPCBoxes(app));
  if (unlocked >= 1) BoxMenu_AddMenuItem(m, BOX_MENU_EXTRA_PAGE_1);
  if (unlocked > EXTRA_PER_PAGE) BoxMenu_AddMenuItem(m, BOX_MENU_EXTRA_PAGE_2);
  // The items are already in place when this check fails, so the menu keeps its pages with the
  // cursor on row 0.
  if (pageItem < BOX_MENU_WALLPAPER_PAGE_1 || pageItem > BOX_MENU_EXTRA_PAGE_2) {
    ErrorHandling_AssertFail();
    return;
  }
  // A page the menu doesn't offer leaves the cursor on the first.
  if (pageItem - BOX_MENU_WALLPAPER_PAGE_1 < m->count) m->cursor = (u8)(pageItem - BOX_MENU_WALLPAPER_PAGE_1);
}

// Leaves the menu empty when pageItem is neither a regular nor an extra page.
void BoxMenu_FillWallpaperSelectionMenu(BoxAppMan *app, u32 pageItem) {
  BoxMenu *m = &app->menu;
  BoxMenu_ClearMenuItems(m);
  if (pageItem >= BOX_MENU_WALLPAPER_PAGE_1 && pageItem < BOX_MENU_EXTRA_PAGE_1) {
    for (u16 id : sWallpaperPages[pageItem - BOX_MENU_WALLPAPER_PAGE_1]) BoxMenu_AddMenuItem(m, id);
    return;
  }
  if (pageItem != BOX_MENU_EXTRA_PAGE_1 && pageItem != BOX_MENU_EXTRA_PAGE_2) return;
  // Counts unlocked wallpapers to pass over, not indexes. With 0, 2, 3, 5 and 7 unlocked, the
  // second page skips the first four and offers only BOX_MENU_EXTRA_WALLPAPER_0 + 7.
  u32 skip = pageItem == BOX_MENU_EXTRA_PAGE_2 ? (u32)EXTRA_PER_PAGE : 0u;
  const PCBoxes *boxes = BoxApp_GetPCBoxes(app);
  for (u32 w = 0; w < EXTRA_WALLPAPERS && m->count < EXTRA_PER_PAGE; w++) {
    if (!PCBoxes_CheckHasUnlockedWallpaper(boxes, w)) continue;
    if (skip) {
      skip--;
      continue;
    }
    BoxMenu_AddMenuItem(m, BOX_MENU_EXTRA_WALLPAPER_0 + w);
  }
}

void BoxMenu_FillMarkingsMenu(BoxAppMan *app) {
  BoxMenu *m = &app->menu;
  BoxMenu_ClearMenuItems(m);
  // The menu works on its own copy of the marks: BoxMenu_ToggleMarking changes this byte and
  // leaves the creature's record alone.
  m->markings = (u8)BoxApp_GetPreviewedVrenMarkings(app);
  for (u32 id = BOX_MENU_MARKING_1; id <= BOX_MENU_MARKING_6; id++) BoxMenu_AddMenuItem(m, id);
  BoxMenu_AddMenuItem(m, BOX_MENU_MARKINGS_CONFIRM);
  BoxMenu_AddMenuItem(m, BOX_MENU_MARKINGS_CANCEL);
}

void BoxMenu_ToggleMarking(BoxAppMan *app, u32 bit) {
  // Flips one mark: bit 2 on markings 5 (binary 101) gives 1. Bits from 6 up are ignored, as there
  // are six marks.
  if (bit < 6) app->menu.markings ^= (u8)(1u << bit);
}

// Returns either a status or the chosen item's id through the same value. Up is tried before Down,
// B and A, and a cursor move returns at once, so one call does one thing.
s32 BoxMenu_GetMenuNavigation(BoxAppMan *app) {
  BoxMenu *m = &app->menu;
  const u32 keys = gSystem.pressedKeys;
  if (keys & PAD_KEY_UP) {
    if (m->cursor > 0) {
      m->cursor--;
      return BOX_MENU_CURSOR_MOVED;
    }
    // Wrapping needs at least three items. In a two-item menu, Up on the first row changes nothing
    // and falls through to the tests of the other keys.
    if (m->count > 2) {
      m->cursor = (u8)(m->count - 1);
      return BOX_MENU_CURSOR_MOVED;
    }
  }
  if (keys & PAD_KEY_DOWN) {
    if (m->cursor + 1 < m->count) {
      m->cursor++;
      return BOX_MENU_CURSOR_MOVED;
    }
    if (m->count > 2) {
      m->cursor = 0;
      return BOX_MENU_CURSOR_MOVED;
    }
  }
  if (keys & PAD_BUTTON_B) {
    Sound_PlayEffect(SOUND_CHOICE);
    return BOX_MENU_CANCELLED;
  }
  if (!(keys & PAD_BUTTON_A)) return BOX_MENU_NOTHING;
  Sound_PlayEffect(SOUND_CHOICE);
  return (s32)BoxMenu_GetSelectedMenuItem(app);
}

s32 BoxMenu_PollYesNo(BoxAppMan *app) {
  // Keys are not read while a graphics task still runs, so an answer can't be given before the
  // question is fully drawn.
  if (!BoxGraphics_CheckAllTasksDone(app->graphics)) return BOX_MENU_NOTHING;
  const s32 choice = BoxMenu_GetMenuNavigation(app);
  if (choice == BOX_MENU_CURSOR_MOVED) {
    BoxGraphics_TaskHandler(app->graphics, BOX_TASK_UpdateMenuCursor);
    return BOX_MENU_NOTHING;
  }
  // B counts as No, so callers have just three results to handle: Yes, No, and nothing yet.
  if (choice == BOX_MENU_NO || choice == BOX_MENU_CANCELLED) return BOX_MENU_NO;
  return choice == BOX_MENU_YES ? (s32)BOX_MENU_YES : (s32)BOX_MENU_NOTHING;
}

u32 BoxMenu_GetSelectedMenuItem(const BoxAppMan *app) {
  const BoxMenu *m = &app->menu;
  // A cursor outside the list, as in an empty menu, reads as Cancel rather than a stale id.
  return m->cursor < m->count ? m->items[m->cursor] : (u32)BOX_MENU_CANCEL;
}

u32 BoxMenu_GetDefaultMenuItem(const BoxAppMan *app) { return app->menu.count ? app->menu.items[0] : (u32)BOX_MENU_CANCEL; }

}  // namespace QZ_NS
