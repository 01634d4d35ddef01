// The party menu application.
#include "f/party_menu.h"

#include <cstdio>
#include <cstring>

#include "f/field_app_launchers.h"
#include "f/graphics.h"
#include "f/heap.h"

namespace QZ_NS {

namespace {
constexpr u32 PARTY_MENU_ARCHIVE = 20, MEMBER_PANEL_FRAMES = 22, PANEL_SCREEN_WIDTH = 32, PANEL_FRAMES = 3;
constexpr u8 LAST_MODE = PARTY_MENU_MODE_CASTLE_SELECTION, LAST_MEMBER_SLOT = 5, NO_MOVE_SLOT = 4;
constexpr u8 LAST_SELECTION_ENTRY = 6;
constexpr s32 PROMPT_CHOOSE = 29, PROMPT_GIVE = 31, PROMPT_USE = 32, PROMPT_TEACH = 33, PROMPT_SELECT = 34,
              PROMPT_SPIN_TRADE = 197;
}  // namespace

u32 PartyMenu_FirstState(u8 mode, BOOL revivesAll) {
  switch (mode) {
  case PARTY_MENU_MODE_USE_ITEM:
  case PARTY_MENU_MODE_EVOLUTION_ITEM: return revivesAll ? PARTY_MENU_STATE_REVIVE_ALL : PARTY_MENU_STATE_CHOOSE_FOR_ITEM;
  case PARTY_MENU_MODE_TEACH_MACHINE: return PARTY_MENU_STATE_CHOOSE_TO_TEACH;
  case PARTY_MENU_MODE_GIVE_FROM_BAG: return PARTY_MENU_STATE_CHOOSE_FOR_GIFT;
  case PARTY_MENU_MODE_GIVE_ITEM: return PARTY_MENU_STATE_GIVE_ITEM;
  case PARTY_MENU_MODE_ATTACH_MAIL_FROM_BAG:
  case PARTY_MENU_MODE_ATTACH_MAIL_FROM_MENU: return PARTY_MENU_STATE_ATTACH_MAIL;
  default: return PARTY_MENU_STATE_MAIN_INPUT;
  }
}

s32 PartyMenu_FirstPrompt(u8 mode, BOOL revivesAll) {
  switch (mode) {
  case PARTY_MENU_MODE_USE_ITEM:
  case PARTY_MENU_MODE_EVOLUTION_ITEM: return revivesAll ? PARTY_MENU_NO_PROMPT : PROMPT_USE;
  case PARTY_MENU_MODE_TEACH_MACHINE: return PROMPT_TEACH;
  case PARTY_MENU_MODE_GIVE_FROM_BAG:
  case PARTY_MENU_MODE_RECEIVE_MAIL: return PROMPT_GIVE;
  case PARTY_MENU_MODE_MACHINE_MOVE_FORGOTTEN:
  case PARTY_MENU_MODE_LEVEL_UP_MOVE_FORGOTTEN:
  case PARTY_MENU_MODE_ATTACH_MAIL_FROM_BAG:
  case PARTY_MENU_MODE_ATTACH_MAIL_FROM_MENU:
  case PARTY_MENU_MODE_GIVE_ITEM: return PARTY_MENU_NO_PROMPT;
  case PARTY_MENU_MODE_LINK_SELECTION:
  case PARTY_MENU_MODE_FRONTIER_SELECTION:
  case PARTY_MENU_MODE_BALL_SEAL:
  case PARTY_MENU_MODE_HALL_SELECTION:
  case PARTY_MENU_MODE_CASTLE_SELECTION: return PROMPT_SELECT;
  case PARTY_MENU_MODE_SPIN_TRADE: return PROMPT_SPIN_TRADE;
  default: return PROMPT_CHOOSE;
  }
}

// Scripts hand some of these fields over as they stand, so each is kept
// inside what the menu's tables and the party have.
BOOL PartyMenu_TakeArgs(PartyMenuArgs *args, BOOL *noCancel) {
  *noCancel = (args->mode & PARTY_MENU_MODE_NO_CANCEL) != 0;
  args->mode &= (u8)~PARTY_MENU_MODE_NO_CANCEL;
  if (args->mode > LAST_MODE) {
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": the party menu has no mode %u; it ends at once, cancelled\n",
                 (unsigned)args->mode);
    args->exitCode = PARTY_MENU_EXIT_DONE;
    args->slot = PARTY_MENU_SLOT_CANCEL;
    return FALSE;
  }
  if (args->mode == PARTY_MENU_MODE_SPIN_TRADE) *noCancel = TRUE;
  if (args->slot > LAST_MEMBER_SLOT) args->slot = 0;
  for (u8 &entry : args->selectionOrder)
    if (entry > LAST_SELECTION_ENTRY) entry = 0;
  if (args->moveSlot > NO_MOVE_SLOT) args->moveSlot = NO_MOVE_SLOT;
  return TRUE;
}

// The member holds the three frames one below the other on the left of a
// 32-tile-wide screen. A member too small for them leaves the frames
// empty rather than reading past it.
void PartyMenu_LoadMemberPanelTilemaps(u32 heapID, u16 *firstMemberFrame, u16 *normalFrame, u16 *emptyFrame) {
  u16 *frames[PANEL_FRAMES] = {firstMemberFrame, normalFrame, emptyFrame};
  for (u16 *frame : frames) std::memset(frame, 0, PARTY_PANEL_TILES * sizeof(u16));
  void *screen = nullptr;
  void *file = Graphics_GetScrnData(PARTY_MENU_ARCHIVE, MEMBER_PANEL_FRAMES, FALSE, &screen, heapID);
  u8 width = 0, height = 0;
  const u16 *entries = Graphics_GetScreenEntries(screen, &width, &height);
  if (!entries || width != PANEL_SCREEN_WIDTH || height < PANEL_FRAMES * PARTY_PANEL_HEIGHT) {
    std::fprintf(stderr,
                 "qzport: " QZ_NS_STR ": member %u of the party menu graphics (%u) is no screen of %u x %u tiles or "
                 "more; the member panels are empty\n",
                 MEMBER_PANEL_FRAMES, PARTY_MENU_ARCHIVE, PANEL_SCREEN_WIDTH, PANEL_FRAMES * PARTY_PANEL_HEIGHT);
  } else {
    for (u32 f = 0; f < PANEL_FRAMES; f++)
      for (u32 row = 0; row < PARTY_PANEL_HEIGHT; row++)
        std::memcpy(frames[f] + row * PARTY_PANEL_WIDTH, entries + (f * PARTY_PANEL_HEIGHT + row) * PANEL_SCREEN_WIDTH,
                    PARTY_PANEL_WIDTH * sizeof(u16));
  }
  if (file) Heap_Free(file);
}

}  // namespace QZ_NS
