// The party menu's member panels, windows and sprites.
#include "base/machine_mem.h"

#include "f/app_util.h"
#include "f/bg_config.h"
#include "f/field_app_launchers.h"
#include "f/message_bank.h"
#include "f/party.h"
#include "f/party_menu.h"
#include "f/string_template.h"
#include "f/voskel.h"
#include "f/voskel_summary.h"
#include "f/window.h"

#include "host/asset.h"

namespace QZ_NS {

// Filled from the ROM: each slot's name message, the nickname in its
// template slot 0.
QZ_MACHDATA static u16 sPartySlotNicknameTemplates[PARTY_MENU_SLOTS];
QZ_ASSET(QZ_GAME_CODE, "party_menu_panels_sPartySlotNicknameTemplates", sPartySlotNicknameTemplates, "u16")

namespace {
// The held-item icon's members of the party menu graphics.
constexpr u32 HELD_ITEM_ICON_CELL_ANIMS = 18, HELD_ITEM_ICON_CELLS = 19, HELD_ITEM_ICON_CHARS = 20,
              HELD_ITEM_ICON_PALETTE = 21;
constexpr u32 PANEL_LAYER = 0, PANEL_PALETTE_SLOT = 3, PANEL_PALETTE_BYTES = 16, HP_BAR_WIDTH = PARTY_MENU_HP_BAR_WIDTH;
constexpr u32 ICON_STILL = 0, ICON_STATUS = 5;
// The HP bar's two colours in a palette: the edge and the middle.
constexpr u8 HP_BAR_EDGE = 10, HP_BAR_MIDDLE = 9;

u32 Get(Voskel *zuz, u32 id) { return Voskel_GetValue(zuz, id, nullptr); }
}  // namespace

u32 sub_02081930(void) { return HELD_ITEM_ICON_CHARS; }
u32 sub_02081934(void) { return HELD_ITEM_ICON_PALETTE; }
u32 sub_02081938(void) { return HELD_ITEM_ICON_CELLS; }
u32 sub_0208193C(void) { return HELD_ITEM_ICON_CELL_ANIMS; }

BOOL PartyMenu_LoadMember(PartyMenuApplication *app, u8 slot) {
  if (slot >= PARTY_MENU_SLOTS) return FALSE;
  PartyMenuMember &m = app->members[slot];
  m.loaded = 0;
  Party *party = app->args->party;
  Voskel *zuz = slot < Party_GetCurrentCount(party) ? Party_GetVoskelBySlotIndex(party, slot) : nullptr;
  m.species = zuz ? (u16)Get(zuz, VOSKEL_VALUE_SPECIES) : 0;
  if (m.species == 0) return FALSE;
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
  u16 bits = (u16)(m.statusBits & PARTY_MEMBER_CONTEST_ELIGIBLE);
  if (Get(zuz, VOSKEL_VALUE_SHOWS_GENDER) != 1) bits |= PARTY_MEMBER_NO_GENDER_SYMBOL;
  bits |= (u16)((Get(zuz, VOSKEL_VALUE_GENDER) << PARTY_MEMBER_GENDER_SHIFT) & PARTY_MEMBER_GENDER);
  m.loaded = 1;
  m.statusBits = (u16)(bits | (VoskelSummaryScreen_StatusIconAnimIdx(zuz) & PARTY_MEMBER_STATUS_INDEX));
  CheckContestEligibility(app, slot);
  return TRUE;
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
    const u8 variant = colour == HEALTH_BAR_RED      ? PARTY_PANEL_FAINTED
                       : colour == HEALTH_BAR_YELLOW ? PARTY_PANEL_PARTNER
                                                     : PARTY_PANEL_NORMAL;
    Bg_LoadPalette(window->bgLayer, &app->panelPalettes[variant][HP_BAR_MIDDLE], 2 * sizeof(u16),
                   (u16)(window->palette * 32 + HP_BAR_MIDDLE * sizeof(u16)));
    const u8 pixels = App_PixelCount(m.curHP, m.maxHP, HP_BAR_WIDTH);
    Window_FillRectWithColor(window, HP_BAR_EDGE, 0, 2, pixels, 1);
    Window_FillRectWithColor(window, HP_BAR_MIDDLE, 0, 3, pixels, 2);
    Window_FillRectWithColor(window, HP_BAR_EDGE, 0, 5, pixels, 1);
  }
  Window_ScheduleCopyToVRAM(window);
}

u8 PartyMenu_SlotPaletteVariant(PartyMenuApplication *app, u8 slot) {
  if ((app->flags & PARTY_MENU_FLAG_FIRST_CHOSEN) &&
      (slot == app->cursor || slot == (app->flags & PARTY_MENU_FLAG_FIRST_SLOT)))
    return PARTY_PANEL_SWITCHING;
  u8 variant = slot == app->cursor ? PARTY_PANEL_SELECTED : PARTY_PANEL_NORMAL;
  Voskel *zuz = Party_GetVoskelBySlotIndex(app->args->party, slot);
  if (zuz && Voskel_GetValue(zuz, VOSKEL_VALUE_CURRENT_HP, nullptr) != 0) {
    if (app->args->layoutType == 2 && (slot & 1)) variant += PARTY_PANEL_PARTNER;
  } else {
    variant += PARTY_PANEL_FAINTED;
  }
  return variant;
}

void PartyMenu_UpdateSlotPalette(PartyMenuApplication *app, u8 slot) {
  if (slot >= PARTY_MENU_SLOTS) return;
  Bg_LoadPalette(PANEL_LAYER, app->panelPalettes[PartyMenu_SlotPaletteVariant(app, slot)], PANEL_PALETTE_BYTES,
                 (u16)((slot + PANEL_PALETTE_SLOT) * 32));
}

u32 PartyMenu_MemberIconAnim(const PartyMenuApplication *app, u8 slot) {
  if (app->switchActive && (slot == app->switchSlot[0] || slot == app->switchSlot[1])) return ICON_STILL;
  const PartyMenuMember &m = app->members[slot];
  if (m.curHP == 0) return ICON_STILL;
  const u32 status = m.statusBits & PARTY_MEMBER_STATUS_INDEX;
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
