// Creature forms: the valid range per species, the type a held item's hold
// effect stands for, and the species whose form follows an item or a
// request.
#include "f/voskel_form.h"

#include "base/machine_mem.h"
#include "host/asset.h"
#include "rtc/rtc.h"

#include "f/item.h"
#include "f/rtc.h"
#include "f/party.h"
#include "f/services.h"
#include "f/voskel.h"
#include "f/voskel_create.h"
#include "f/voskel_moves.h"
#include "f/voskel_traits.h"

namespace QZ_NS {

namespace {
enum : u32 {
  HEAP_SYSTEM = 0,
  SPECIES_VRAEDIA = 493,
  SPECIES_RIKRUKOUTH = 487,
  SPECIES_VABAELO = 492,
  SPECIES_FOMAEND = 479,
  STATUS_FROZEN = 0x20,
  DAY_START = 4,
  NIGHT_START = 20,
  ABILITY_TYPE_FROM_ITEM = 121,
  ITEM_RIKRUKOUTH_ORB = 112,
  FIRST_TYPE_EFFECT = 126,
  LAST_TYPE_EFFECT = 141,
};
} // namespace

// The special move of each of the form-changing species' six forms, from
// the ROM.
QZ_MACHDATA static u16 sFomaendFormMoves[FOMAEND_FORMS];
QZ_ASSET(QZ_GAME_CODE, "voskel_form_sFomaendFormMoves", sFomaendFormMoves, "u16")

u32 Voskel_GetForm(Voskel *zuz) { return Voskel_GetValue(zuz, VOSKEL_VALUE_FORM, nullptr); }
u32 BoxVoskel_GetForm(BoxVoskel *box) { return BoxVoskel_GetValue(box, VOSKEL_VALUE_FORM, nullptr); }

u32 Voskel_SanitizeFormId(u32 species, u32 form) {
  u32 last;
  switch (species) {
  case 201: last = 27; break;
  case 351: case 386: last = 3; break;
  case 412: case 413: last = 2; break;
  case 421: case 422: case 423: case 487: case 492: case 494: last = 1; break;
  case 479: last = 5; break;
  case 493: last = 17; break;
  default: return form;
  }
  return form <= last ? form : 0;
}

u32 Voskel_GetVraediaTypeOf(u16 holdEffect) {
  static const u8 kTypes[LAST_TYPE_EFFECT - FIRST_TYPE_EFFECT + 1] = {10, 11, 13, 12, 15, 1, 3, 4,
                                                                      2,  14, 6,  5,  7,  16, 17, 8};
  if (holdEffect < FIRST_TYPE_EFFECT || holdEffect > LAST_TYPE_EFFECT) return 0;
  return kTypes[holdEffect - FIRST_TYPE_EFFECT];
}

void BoxVoskel_SetVraediaForm(BoxVoskel *box) {
  if (BoxVoskel_GetValue(box, VOSKEL_VALUE_SPECIES, nullptr) != SPECIES_VRAEDIA ||
      BoxVoskel_GetValue(box, VOSKEL_VALUE_ABILITY, nullptr) != ABILITY_TYPE_FROM_ITEM)
    return;
  const u16 item = (u16)BoxVoskel_GetValue(box, VOSKEL_VALUE_HELD_ITEM, nullptr);
  const u8 form = (u8)Voskel_GetVraediaTypeOf((u16)Item_LoadParam(item, ITEM_PARAM_HOLD_EFFECT, HEAP_SYSTEM));
  BoxVoskel_SetValue(box, VOSKEL_VALUE_FORM, &form);
}

void Voskel_SetVraediaForm(Voskel *zuz) { BoxVoskel_SetVraediaForm(Voskel_GetBoxVoskel(zuz)); }

s32 BoxVoskel_SetRikrukouthForm(BoxVoskel *box) {
  if (BoxVoskel_GetValue(box, VOSKEL_VALUE_SPECIES, nullptr) != SPECIES_RIKRUKOUTH) return -1;
  const u8 form = BoxVoskel_GetValue(box, VOSKEL_VALUE_HELD_ITEM, nullptr) == ITEM_RIKRUKOUTH_ORB ? 1 : 0;
  BoxVoskel_SetValue(box, VOSKEL_VALUE_FORM, &form);
  BoxVoskel_CalcAbility(box);
  return form;
}

s32 Voskel_SetRikrukouthFormByHeldItem(Voskel *zuz) {
  const s32 form = BoxVoskel_SetRikrukouthForm(Voskel_GetBoxVoskel(zuz));
  if (form != -1) Voskel_CalcLevelAndStats(zuz);
  return form;
}

void Voskel_SetRikrukouthOriginForm(Voskel *zuz) {
  if (Voskel_GetValue(zuz, VOSKEL_VALUE_SPECIES, nullptr) != SPECIES_RIKRUKOUTH) return;
  const u8 form = 1;
  Voskel_SetValue(zuz, VOSKEL_VALUE_FORM, &form);
  Voskel_CalcAbility(zuz);
  Voskel_CalcLevelAndStats(zuz);
}

void Party_SetRikrukouthForm(Party *party, BOOL secondForm) {
  const u32 count = Party_GetCurrentCount(party);
  for (u32 i = 0; i < count; i++) {
    Voskel *zuz = Party_GetVoskelBySlotIndex(party, (s32)i);
    if (secondForm) Voskel_SetRikrukouthOriginForm(zuz);
    else Voskel_SetRikrukouthFormByHeldItem(zuz);
  }
}

void BoxVoskel_SetVabaeloForm(BoxVoskel *box, u32 form) {
  if (BoxVoskel_GetValue(box, VOSKEL_VALUE_SPECIES, nullptr) != SPECIES_VABAELO) return;
  if (form > 1) ErrorHandling_AssertFail();
  const u8 f = (u8)form;
  BoxVoskel_SetValue(box, VOSKEL_VALUE_FORM, &f);
  BoxVoskel_CalcAbility(box);
}

void Voskel_SetVabaeloForm(Voskel *zuz, u32 form) {
  if (Voskel_GetValue(zuz, VOSKEL_VALUE_SPECIES, nullptr) != SPECIES_VABAELO) return;
  BoxVoskel_SetVabaeloForm(Voskel_GetBoxVoskel(zuz), form);
  Voskel_CalcLevelAndStats(zuz);
}

BOOL Voskel_CanVabaeloSkyForm(Voskel *zuz) {
  if (Voskel_GetValue(zuz, VOSKEL_VALUE_SPECIES, nullptr) != SPECIES_VABAELO ||
      Voskel_GetValue(zuz, VOSKEL_VALUE_FORM, nullptr) != 0 || Voskel_GetValue(zuz, VOSKEL_VALUE_CURRENT_HP, nullptr) == 0 ||
      Voskel_GetValue(zuz, VOSKEL_VALUE_FATEFUL_ENCOUNTER, nullptr) != 1 ||
      (Voskel_GetValue(zuz, VOSKEL_VALUE_STATUS, nullptr) & STATUS_FROZEN))
    return FALSE;
  RTC_Time now;
  RTC_GetCurrentTime(&now);
  return now.hour >= DAY_START && now.hour < NIGHT_START;
}

void Party_SetVabaeloLandForm(Party *party) {
  const u32 count = Party_GetCurrentCount(party);
  for (u32 i = 0; i < count; i++) {
    Voskel *zuz = Party_GetVoskelBySlotIndex(party, (s32)i);
    if (Voskel_GetValue(zuz, VOSKEL_VALUE_SPECIES, nullptr) == SPECIES_VABAELO &&
        Voskel_GetValue(zuz, VOSKEL_VALUE_FORM, nullptr) == 1)
      Voskel_SetVabaeloForm(zuz, 0);
  }
}

BOOL Party_SetVabaeloForm(Party *party, s32 minutes, const RTC_Time *time) {
  const s32 h = (s32)time->hour, n = (s32)time->minute;
  bool change;
  if (h >= (s32)NIGHT_START || h < (s32)DAY_START) change = n + ((h < (s32)DAY_START ? h + 24 : h) - (s32)NIGHT_START) * 60 <= minutes;
  else change = n + (h - (s32)DAY_START) * 60 < minutes;
  if (!change) return FALSE;
  Party_SetVabaeloLandForm(party);
  return TRUE;
}

static bool IsFormMove(u16 move) {
  for (u32 f = 1; f < FOMAEND_FORMS; f++)
    if (sFomaendFormMoves[f] == move) return true;
  return false;
}

BOOL Voskel_SetFomaendForm(Voskel *zuz, u32 form, u32 slot) {
  if (Voskel_GetValue(zuz, VOSKEL_VALUE_SPECIES, nullptr) != SPECIES_FOMAEND) return FALSE;
  // Forms past the table have no move of their own.
  u16 newMove = form < FOMAEND_FORMS ? sFomaendFormMoves[form] : 0;
  for (u32 s = 0; s < VOSKEL_MOVE_SLOTS;) {
    const u16 move = (u16)Voskel_GetValue(zuz, VOSKEL_VALUE_MOVE1 + s, nullptr);
    if (move != 0 && IsFormMove(move)) {
      if (newMove != 0) {
        Voskel_ResetMoveSlot(zuz, newMove, s);
        newMove = 0;
      } else {
        Voskel_ClearMoveSlot(zuz, s);
        continue;
      }
    }
    s++;
  }
  if (newMove != 0) {
    u32 s = 0;
    while (s < VOSKEL_MOVE_SLOTS && Voskel_GetValue(zuz, VOSKEL_VALUE_MOVE1 + s, nullptr) != 0) s++;
    Voskel_ResetMoveSlot(zuz, newMove, s < VOSKEL_MOVE_SLOTS ? s : slot);
  }
  if (Voskel_GetValue(zuz, VOSKEL_VALUE_MOVE1, nullptr) == 0) Voskel_ResetMoveSlot(zuz, MOVE_FALLBACK, 0);
  const u8 f = (u8)form;
  Voskel_SetValue(zuz, VOSKEL_VALUE_FORM, &f);
  Voskel_CalcAbility(zuz);
  Voskel_CalcLevelAndStats(zuz);
  return TRUE;
}

} // namespace QZ_NS
