// The avenue's zone plug-in: its command table, the talk and value
// commands, the records window, the medal information of a resident and the
// shop window.
#include "host/asset.h"
#include "base/machine_mem.h"
#include "fx/fx_vec.h"
#include "m2/dide_dovuvi.h"
#include "m2/edition.h"
#include "m2/ev_time.h"
#include "m2/field_actor.h"
#include "m2/field_events.h"
#include "m2/field_player.h"
#include "m2/field_script.h"
#include "m2/fieldmap.h"
#include "m2/game_data.h"
#include "m2/trainer_card.h"
#include "m2/game_system.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/player_info.h"
#include "m2/scrcmd_avenue.h"
#include "m2/scrcmd_resort.h"
#include "m2/resort_field.h"
#include "m2/resort_sys.h"
#include "m2/resort_shop.h"
#include "m2/save_control.h"
#include "m2/snd.h"
#include "m2/strbuf.h"
#include "m2/trainer_card_sys.h"
#include "m2/scr_plugin.h"
#include "m2/scrcmd_shop.h"
#include "m2/script_env.h"
#include "m2/script_msg.h"
#include "m2/script_event.h"
#include "m2/script_work.h"
#include "m2/vm.h"

namespace QZ_NS {

// Script commands for the avenue's residents, shops and records, placed by position in a command
// table. Handlers look up the person being talked to through Talker and the avenue's state through
// Sys anew for each command, and either may be null. Quick commands finish at once; the records
// and shop windows leave a heap block in the script's user heap slot and hand over to a native
// callback, and the medal screen runs as an event. Marks kept in the person's params, such as
// talking, raffled and data made, link one command to later ones.
enum : u32 { RESORT_OWN_SHOP_IDS = 24 };

// The shop ids the player's own shop may take; the other edition's ids lie
// eight further on.
QZ_MACHDATA static u16 sOwnShopIds[RESORT_OWN_SHOP_IDS];
QZ_ASSET(QZ_GAME_CODE, "scrcmd_resort_sOwnShopIds", sOwnShopIds, "u16")

namespace {

enum : u32 {
  MAP_0 = 0,
  MAP_1 = 1,
  PERSON_MESSAGE_BASE = 0,
  PERSON_SHOP_ID = 19,
  PERSON_RAFFLED = 20,
  PERSON_TALKING = 27,
  PERSON_KIND = 31,
  PERSON_DATA_MADE = 37,
  PERSON_NO_VALUE = 255,
  MESSAGE_OFFSET = 80,
  INFO_RANK = 2,
  INFO_SEASON = 5,
  INFO_KIND5_OPEN = 13,
  INFO_OWN_FLAG = 25,
  RANK_COLUMN_MESSAGE = 6,
  RANK_COLUMN_VALUE = 11,
  RANK_MESSAGE_FIRST = 1753,
  OWN_FIELD_FIRST = 64,
};

// Selectors 17-24 ask for these shop kinds.
constexpr u8 kShopKindOfSelector[8] = {0, 1, 3, 2, 4, 5, 6, 7};

Field *FieldOf(FieldScriptEnv *env) { return GSYS_GetField(FieldScriptEnv_GetGameSystem(env)); }
GameData *Data(FieldScriptEnv *env) { return FieldScriptEnv_GetGameData(env); }

// Prefers the map's heap and falls back to the script's own when no field is on, so callers get a
// heap in either case.
HeapID FieldHeap(FieldScriptEnv *env) {
  Field *field = FieldOf(env);
  return field ? Field_GetHeapID(field) : FieldScriptEnv_GetHeapID(env);
}

BOOL OnMap(Field *field, s32 map) { return field && Field_CheckGimmickWorkPassword(field, map); }

void Store(u16 *var, u32 value) {
  // The value is cut to 16 bits, so 65536 would be stored as 0. A null variable drops it.
  if (var) *var = (u16)value;
}

ResortSys *Sys(FieldScriptEnv *env) {
  Field *field = FieldOf(env);
  return field ? ResortSys_Get(field) : nullptr;
}

ResortPerson *Talker(FieldScriptEnv *env) {
  ResortPeople *people = ResortCmd_GetPeople(FieldOf(env));
  return people ? ResortSys_GetScriptPerson(env, people) : nullptr;
}

DideDovuviSave *AvenueSave(FieldScriptEnv *env) { return SaveControl_GetDideDovuvi(GameData_GetSaveControl(Data(env))); }

u32 InfoParam(DideDovuviInfo *info, u32 param) { return info ? DideDovuvi_GetParam(info, param, nullptr) : 0; }

// One kind of the shop-data row of a shop id.
u32 ShopKind(ResortShopData *shops, u32 shopId) {
  // A missing table gives 0, which is also a kind of its own, the one selector 17 asks for.
  return shops ? ResortShopData_GetShopParam(ResortShopData_GetShop(shops, shopId), 0) : 0;
}

BOOL Present(DideDovuviOccupants *residents, u32 i) {
  DideDovuviPerson *p = residents ? DideDovuviOccupants_GetPerson(residents, i) : nullptr;
  return p && !DideDovuviPerson_IsEmpty(p);
}

u32 CountPresent(DideDovuviOccupants *residents) { return residents ? DideDovuviOccupants_CountPeople(residents) : 0; }

// The first filled record slot of a kind, or none.
DideDovuviRecord *FirstRecordOfKind(DideDovuviOccupants *residents, u32 kind, u32 *index) {
  // The index is written only on a match, so a caller that gets null must not read it.
  for (u32 i = 0; residents && i < DIDE_RECORDS; i++) {
    DideDovuviRecord *r = DideDovuviOccupants_GetRecord(residents, i);
    if (!DideDovuviRecord_IsEmpty(r) && DideDovuviRecord_GetParam(r, PERSON_KIND, nullptr) == kind) {
      *index = i;
      return r;
    }
  }
  return nullptr;
}

// What the value selectors read; a missing person or table reads 0.
struct ValueContext {
  // The tables come from sys, while data and resident come from person, so a null source leaves
  // its whole group null; the accessors below turn that into 0.
  ResortSys *sys;
  DideDovuviInfo *info;
  DideDovuviOccupants *residents;
  ResortShopData *shops;
  ResortPerson *person;
  ResortData *data;
  DideDovuviPerson *resident;
  GameData *gd;

  u32 Param(u32 n) const { return person ? ResortPerson_GetParam(person, n) : 0; }
  u32 Info(u32 n) const { return InfoParam(info, n); }
  DideDovuviShop *Shop() const { return person ? ResortPerson_GetShop(person) : nullptr; }
  u32 ShopId() const { return Shop() ? DideDovuviShop_GetField(Shop(), 0) : 0; }
  // Works in two steps: the rank held in info param 2 picks a row through FindRange, then the
  // column is read from that row.
  u32 RankColumn(u32 column) const {
    ResortBinary *ranks = ResortSys_GetRanks(sys);
    return ranks ? ResortBinary_Get(ranks, ResortBinary_FindRange(ranks, Info(INFO_RANK)), column) : 0;
  }
};

u32 ShopChanged(const ValueContext &c) {
  // Compares kinds rather than ids, so a choice that gives another shop of the same kind counts as
  // no change. The answer is also 0 once MakeData has marked the person, and while the new kind is
  // 5 and info param 13 is still 0.
  const u32 chosen = DideDovuvi_ChooseShop(c.Param(19), c.Param(14), c.Param(15), c.Param(18), c.info, c.shops);
  const u32 kind = ShopKind(c.shops, chosen);
  const u32 was = ShopKind(c.shops, c.ShopId());
  const BOOL kind5Closed = kind == 5 && !c.Info(INFO_KIND5_OPEN);
  return kind != was && c.Param(PERSON_DATA_MADE) == 0 && !kind5Closed;
}

u32 Raffle(const ValueContext &c) {
  // Not a plain read: the first call marks the person, and later calls return 0 for as long as the
  // mark stands.
  if (c.Param(PERSON_RAFFLED)) return 0;
  if (!c.person) return 0;
  const u32 prize =
      c.data ? ResortData_RaffleShopItem(c.data, ResortSys_GetRaffles(c.sys), ResortSys_GetRanks(c.sys), c.info) : 0;
  // The mark is set even when there was no data and the prize is 0, so such a call uses up the
  // raffle too.
  ResortPerson_SetParam(c.person, PERSON_RAFFLED, 1);
  return prize;
}

// Whether a selector gives a value, and which.
bool Value(u32 selector, const ValueContext &c, u32 *out) {
  switch (selector) {
    case 0: *out = c.Param(PERSON_MESSAGE_BASE) + MESSAGE_OFFSET; return true;
    case 1: *out = c.residents && !DideDovuviOccupants_GetEmptyRecord(c.residents) && c.Info(12); return true;
    case 2: *out = ShopChanged(c); return true;
    case 3: *out = Raffle(c); return true;
    case 6: *out = CountPresent(c.residents) == 0; return true;
    case 7: *out = c.Param(32); return true;
    case 8: *out = c.Param(PERSON_KIND); return true;
    case 9: *out = c.resident && DideDovuviShop_GetFlag(DideDovuviPerson_GetShop(c.resident), 0); return true;
    case 10: *out = CountPresent(c.residents) == DIDE_PERSONS; return true;
    case 11: *out = ShopKind(c.shops, c.ShopId()); return true;
    case 13: *out = c.resident && DideDovuviPerson_HasExtraData(c.resident, 0) && c.Param(41) != PERSON_NO_VALUE; return true;
    // Counts which of the params 80 to 83 are not 0, giving 0 to 4. They are read only if the
    // resident has extra data 4; otherwise the count stays 0.
    case 15: {
      u32 n = 0;
      if (c.resident && DideDovuviPerson_HasExtraData(c.resident, 4))
        for (u32 p = 80; p <= 83; p++) n += c.Param(p) != 0;
      *out = n;
      return true;
    }
    // Param 17 acts as a threshold for the rank. A threshold of 0 gives 2, a rank below it gives 1
    // and a rank at or above it gives 0. With a threshold of 10, rank 7 gives 1 and rank 10 gives
    // 0.
    case 16: *out = c.Param(17) == 0 ? 2 : c.Info(INFO_RANK) < c.Param(17) ? 1 : 0; return true;
    // Selectors 25 to 32 stand for resident slots 0 to 7, so 28 asks about slot 3.
    case 25: case 26: case 27: case 28: case 29: case 30: case 31: case 32:
      *out = Present(c.residents, selector - 25);
      return true;
    case 33: *out = c.Info(11); return true;
    case 34: *out = c.Info(10); return true;
    // The two selectors differ only in the record kind they seek: 35 takes kind 0 and 36 takes
    // kind 2.
    case 35:
    case 36: {
      u32 index;
      DideDovuviRecord *r = FirstRecordOfKind(c.residents, selector == 35 ? 0 : 2, &index);
      *out = r ? DideDovuviRecord_GetParam(r, 2, nullptr) : 0;
      return true;
    }
    // Where 35 and 36 read 0 if no such record exists, these give no value at all, because 0 would
    // be taken for the first slot.
    case 37:
    case 38: {
      u32 index;
      if (!FirstRecordOfKind(c.residents, selector == 37 ? 0 : 2, &index)) return false;
      *out = index;
      return true;
    }
    case 39: *out = c.data ? ResortSys_GetTrainerTypeText(ResortSys_GetTexts(c.sys), c.data, 10) : 0; return true;
    case 40: *out = c.data ? ResortData_GetIndex(c.data) : 0; return true;
    case 41: *out = c.person ? ResortPerson_GetAttr(c.person, 0) : 0; return true;
    case 60: *out = c.data && ResortData_GetType(c.data) == 1 && c.Param(PERSON_KIND) == 5; return true;
    case 61: *out = c.RankColumn(RANK_COLUMN_VALUE); return true;
    case 62: *out = c.Info(14); return true;
    case 63: *out = c.RankColumn(RANK_COLUMN_MESSAGE) - RANK_MESSAGE_FIRST; return true;
    case 64: *out = CountPresent(c.residents); return true;
    default: break;
  }
  // The table is not in plain order: selector 19 has index 2 and asks for kind 3, while 20 has
  // index 3 and asks for kind 2.
  if (selector >= 17 && selector <= 24) {
    *out = c.sys && ResortSys_HasShopKind(c.sys, c.gd, kShopKindOfSelector[selector - 17]);
    return true;
  }
  // Selectors 44 to 51 stand for resident slots 0 to 7. A missing resident gives 80, the bare
  // offset, and not 0.
  if (selector >= 44 && selector <= 51) {
    DideDovuviPerson *p = c.residents ? DideDovuviOccupants_GetPerson(c.residents, selector - 44) : nullptr;
    *out = (p ? (u32)joinAveTextHandler(p, 0, nullptr) : 0) + MESSAGE_OFFSET;
    return true;
  }
  // Selectors 52 to 59 stand for the same slots 0 to 7, but here a missing resident or shop table
  // gives 0.
  if (selector >= 52 && selector <= 59) {
    DideDovuviPerson *p = c.residents ? DideDovuviOccupants_GetPerson(c.residents, selector - 52) : nullptr;
    *out = p && c.shops ? ResortShopData_GetShopParam(ResortShopData_GetPersonShop(c.shops, p), 5) : 0;
    return true;
  }
  // Selectors with no case, such as 4, 5, 12 and 14, end here, and GetValue then leaves the script
  // variable as it was.
  return false;
}

}  // namespace

// ---------------------------------------------------------------- talk

u32 Scrcmd_Resort_StartTalk(VM *, FieldScriptEnv *env) {
  ResortPerson *person = Talker(env);
  if (!person) return SCRCMD_CONTINUE;
  // EndTalk undoes exactly these two calls, so a script that starts a talk has to end it, or the
  // person stays marked as talking.
  ResortPerson_SetParam(person, PERSON_TALKING, 1);
  ResortPerson_SetTalking(person, TRUE);
  DideDovuviShop *shop = ResortPerson_GetShop(person);
  // Field 3 of the shop is set to all ones only when checkForMidnight holds and the person's
  // attribute 0 is 0. EndTalk does not put the old value back.
  if (shop && checkForMidnight(Data(env)) && ResortPerson_GetAttr(person, 0) == 0)
    DideDovuviShop_SetField(shop, 3, 0xFFFFFFFFu);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Resort_EndTalk(VM *, FieldScriptEnv *env) {
  if (ResortPerson *person = Talker(env)) {
    ResortPerson_SetParam(person, PERSON_TALKING, 0);
    ResortPerson_SetTalking(person, FALSE);
  }
  return SCRCMD_CONTINUE;
}

// ---------------------------------------------------------------- values

u32 Scrcmd_Resort_GetValue(VM *vm, FieldScriptEnv *env) {
  const u16 selector = ScriptReadAny(vm, env);
  u16 *result = ScriptReadVar(vm, env);
  ValueContext c{};
  c.sys = Sys(env);
  c.gd = Data(env);
  c.info = c.sys ? ResortSys_GetInfo(c.sys) : nullptr;
  c.residents = c.sys ? ResortSys_GetOccupants(c.sys) : nullptr;
  c.shops = c.sys ? ResortSys_GetShopData(c.sys) : nullptr;
  c.person = Talker(env);
  c.data = c.person ? ResortPerson_GetData(c.person) : nullptr;
  c.resident = c.person ? ResortPerson_GetDideDovuviPerson(c.person) : nullptr;
  u32 value = 0;
  if (Value(selector, c, &value)) Store(result, value);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Resort_GetScriptValue(VM *vm, FieldScriptEnv *env) {
  const u16 selector = ScriptReadAny(vm, env);
  u16 *result = ScriptReadVar(vm, env);
  ResortSys *sys = Sys(env);
  ResortPerson *person = Talker(env);
  ResortData *data = person ? ResortPerson_GetData(person) : nullptr;
  QJL_WordSet *words = ScriptWork_GetWordSet(FieldScriptEnv_GetScriptWork(env));
  Store(result, sys ? ResortSys_GetScriptValue(selector, sys, data, Data(env), words, FieldHeap(env)) : 0);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Resort_MakeData(VM *vm, FieldScriptEnv *env) {
  const u16 mode = VM_Read16(vm);
  u16 *result = ScriptReadVar(vm, env);
  ResortSys *sys = Sys(env);
  ResortPerson *person = Talker(env);
  ResortData *data = person ? ResortPerson_GetData(person) : nullptr;
  // Modes 0 to 2 make the data; mode 1 passes 3 and the other two pass 0. A higher mode makes
  // nothing and leaves the result as it was, yet still marks the person below.
  if (mode <= 2) Store(result, sys && data ? ResortSys_MakeData(sys, data, mode == 1 ? 3 : 0) : 0);
  if (!person) return SCRCMD_CONTINUE;
  if (mode == 2) {
    // The player is put in front of the person, on the left or right column.
    ResortPerson_MoveToHome(person);
    s32 x = 0, z = 0;
    u32 dir = 0;
    ResortPerson_GetFacingPos(person, &x, &z, &dir);
    Field *field = FieldOf(env);
    if (FieldPlayer *player = field ? Field_GetPlayer(field) : nullptr) {
      VEC_Vec pos;
      FieldPlayer_GetWPos(player, &pos);
      // One square is 0x10000 wide, and the added 0x8000 is half a square, which centres the
      // player on it. A facing position of x = 8 gives column 11, so 11 * 65536 + 32768 = 753664;
      // from x = 12 on the column is 19. The height read by GetWPos is kept.
      pos.x = ((x < 12 ? 11 : 19) << 16) + 0x8000;
      pos.z = (z << 16) + 0x8000;
      FieldPlayer_SetWPos(player, &pos);
      FieldPlayer_SetDirection(player, dir);
    }
  }
  // With this mark set, selector 2 of GetValue reads 0 for the person, so no further change of
  // shop is reported.
  ResortPerson_SetParam(person, PERSON_DATA_MADE, 1);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Resort_SetWord(VM *vm, FieldScriptEnv *env) {
  // The order of these four reads is the order of the operands in the script, and kind and slot
  // are read in another way than a and b. All are taken before sys is tested, so the script's
  // position is the same on either path.
  const u16 kind = VM_Read16(vm);
  const u16 a = ScriptReadAny(vm, env);
  const u16 b = ScriptReadAny(vm, env);
  const u16 slot = VM_Read16(vm);
  ResortSys *sys = Sys(env);
  if (!sys) return SCRCMD_CONTINUE;
  ResortSys_SetScriptWord(kind, a, b, slot, sys, Talker(env), ScriptWork_GetWordSet(FieldScriptEnv_GetScriptWork(env)),
                          Data(env), FieldHeap(env));
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Resort_SaveShopId(VM *, FieldScriptEnv *env) {
  ResortPerson *person = Talker(env);
  DideDovuviShop *shop = person ? ResortPerson_GetShop(person) : nullptr;
  // Param 19 is the first value ShopChanged gives to DideDovuvi_ChooseShop, so the id saved here
  // feeds the next choice of a shop for this person.
  if (shop) ResortPerson_SetParam(person, PERSON_SHOP_ID, DideDovuviShop_GetField(shop, 0));
  return SCRCMD_CONTINUE;
}

// ---------------------------------------------------------------- own values

u32 Scrcmd_Resort_SetOwnValue(VM *vm, FieldScriptEnv *env) {
  const u16 selector = ScriptReadAny(vm, env);
  const u16 value = ScriptReadAny(vm, env);
  DideDovuviSave *save = AvenueSave(env);
  if (!save) return SCRCMD_CONTINUE;
  DideDovuviPerson *own = DideDovuviOccupants_GetPlayerPerson(getAddressOfBeginningOfOccupants(save));
  DideDovuviInfo *info = DideDovuvi_GetInfo(save);
  Field *field = FieldOf(env);
  // Selectors 0 to 15 are params 64 to 79 of the player's own person: selector 3 writes param 67.
  // GetOwnValue reads them back by the same rule.
  if (selector <= 15) {
    DideDovuviPerson_SetParam(own, OWN_FIELD_FIRST + selector, value);
    return SCRCMD_CONTINUE;
  }
  switch (selector) {
    // The table holds the ids of one edition: an entry of 5 is saved as 5 where kIsMorvane2 holds
    // and as 13 otherwise.
    case 16:
      // A number past the table names no shop.
      if (value < RESORT_OWN_SHOP_IDS)
        DideDovuviPerson_SetParam(own, PERSON_SHOP_ID, kIsMorvane2 ? sOwnShopIds[value] : sOwnShopIds[value] + 8u);
      break;
    case 17: DideDovuviInfo_SetParam(info, INFO_SEASON, value); break;
    case 18:
      DideDovuviInfo_SetParam(info, 7, value);
      // Clearing param 7 also refreshes the people on the map. The param is written first, so that
      // the refresh can already see the 0.
      if (value == 0 && field) ResortField_RefreshPeople(field);
      break;
    case 21:
      // One value moves two params together: with 3, param 18 goes to 0 and param 10 to 1.
      DideDovuviInfo_SetParam(info, value + 15u, 0);
      DideDovuviInfo_SetParam(info, value + 7u, 1);
      break;
    case 22: DideDovuviInfo_SetParam(info, INFO_OWN_FLAG, value); break;
    case 23:
      if (OnMap(field, MAP_1)) ResortField_EnterEventMode(field);
      break;
    case 24:
      if (OnMap(field, MAP_1)) ResortField_SetBubblesActive(field, value);
      break;
    case 26: {
      FldActSys *actors = GameData_GetActorSystem(Data(env));
      ScriptWork_SetParentActor(FieldScriptEnv_GetScriptWork(env), actors ? FindFieldActor(actors, value) : nullptr);
      break;
    }
    default: break;
  }
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Resort_GetOwnValue(VM *vm, FieldScriptEnv *env) {
  const u16 selector = ScriptReadAny(vm, env);
  u16 *result = ScriptReadVar(vm, env);
  DideDovuviSave *save = AvenueSave(env);
  if (!save) return SCRCMD_CONTINUE;
  DideDovuviPerson *own = DideDovuviOccupants_GetPlayerPerson(getAddressOfBeginningOfOccupants(save));
  DideDovuviInfo *info = DideDovuvi_GetInfo(save);
  ResortSys *sys = Sys(env);
  if (selector <= 15) {
    Store(result, (u32)joinAveTextHandler(own, OWN_FIELD_FIRST + selector, nullptr));
    return SCRCMD_CONTINUE;
  }
  switch (selector) {
    case 16: Store(result, DideDovuviPerson_GetShopId(own, GetGameDataPlayerInfo(Data(env)))); break;
    case 17: Store(result, DideDovuvi_GetParam(info, INFO_SEASON, nullptr)); break;
    case 19: Store(result, sys ? ResortSys_GetInfoFlag1b(sys) : 0); break;
    case 20: Store(result, sys ? ResortSys_GetUnlock(sys, Data(env)) : 0); break;
    case 22: Store(result, DideDovuvi_GetParam(info, INFO_OWN_FLAG, nullptr)); break;
    case 25: Store(result, DideDovuvi_GetParam(info, INFO_KIND5_OPEN, nullptr)); break;
    case 27: Store(result, sys && ResortSys_IsFull(sys)); break;
    case 28: Store(result, sys && ResortSys_AreAllShopsMaxLevel(sys)); break;
    default: break;
  }
  return SCRCMD_CONTINUE;
}

// ---------------------------------------------------------------- records window

namespace {

enum : u32 {
  RECORD_PAGES = 9,
  SE_RECORDS_CLOSE = 1361,
  SE_RECORDS_PAGE = 1352,
  MEDAL_INFO_OVERLAY = 187,
  MEDAL_INFO_HEAP = 4,
  MEDAL_NAME_CHARS = 8,
};

// RECORDS_CREATE must stay 0: ShowRecords does not set the step and relies on the cleared block to
// start there. RECORDS_END has no case of its own and is handled by the default one.
enum : u16 {
  RECORDS_CREATE,
  RECORDS_PRINT,
  RECORDS_SHOW,
  RECORDS_INPUT,
  RECORDS_CLOSE,
  RECORDS_END,
};

}  // namespace

// Runs one step per call and returns 0 to be called again, or 1 when the script may go on. The
// path is create, print, show and input; turning a page goes back to print with the same window,
// while closing goes on to close and end, where the block is freed.
int ResortCmd_UpdateRecords(VM *, FieldScriptEnv *env) {
  ScriptWork *work = FieldScriptEnv_GetScriptWork(env);
  auto *w = (ResortRecordsWork *)ScriptWork_GetUserHeap(work);
  // With no block there is nothing to show or free, and finishing at once keeps the script from
  // waiting for ever.
  if (!w) return 1;
  GameData *gd = Data(env);
  switch (w->step) {
    case RECORDS_CREATE:
      w->window = ResortRecords_CreateWindow(FieldScriptEnv_GetMsgBGSys(env));
      w->step = RECORDS_PRINT;
      break;
    case RECORDS_PRINT:
      ResortWork_UpdateRecords(GameData_GetResortWork(gd), GameData_GetSaveControl(gd));
      ResortRecords_PrintPage(w->window, getAddressOfBeginningOfOccupants(AvenueSave(env)),
                              FieldScriptEnv_GetMsgBGSys(env), ScriptWork_GetWordSet(work), gd, (u32)w->page,
                              FieldHeap(env));
      w->step = RECORDS_SHOW;
      break;
    case RECORDS_SHOW:
      // Keys are not read until the window's transfer is done and its screen queued, so a page
      // cannot be turned before it has been put up.
      if (MsgBGPrinter_IsMsgWinTransDone(w->window)) {
        MsgBGPrinter_QueueMsgWinScreen(w->window);
        w->step = RECORDS_INPUT;
      }
      break;
    case RECORDS_INPUT: {
      const u32 keys = GCTX_HIDGetPressedKeys();
      if (keys & (KEY_A | KEY_B)) {
        QJL_SndSEPlay(SE_RECORDS_CLOSE);
        w->step = RECORDS_CLOSE;
      } else if (keys & KEY_RIGHT) {
        QJL_SndSEPlay(SE_RECORDS_PAGE);
        w->page = (s16)((w->page + 1) % RECORD_PAGES);
        w->step = RECORDS_PRINT;
      } else if (keys & KEY_LEFT) {
        QJL_SndSEPlay(SE_RECORDS_PAGE);
        // Left from page 0 goes to 8. A plain remainder would not do: RECORD_PAGES is unsigned, so
        // -1 would become 4294967295, and the remainder of that by 9 is 3.
        w->page = (s16)(w->page - 1 < 0 ? RECORD_PAGES - 1 : w->page - 1);
        w->step = RECORDS_PRINT;
      }
      break;
    }
    case RECORDS_CLOSE:
      MsgBGPrinter_ClearMsgWin(w->window);
      MsgBGPrinter_QueueMsgWinScreen(w->window);
      MsgBGPrinter_DeleteMsgWin(w->window);
      w->window = nullptr;
      w->step = RECORDS_END;
      break;
    default:
      // The page last shown goes back to the script, and it is stored before the free because the
      // variable's address lives in the block. The slot is cleared as well, since a stale pointer
      // there would pass the test at the top of this function.
      Store(w->result, (u16)w->page);
      QJL_HeapFree(w);
      *ScriptWork_GetUserHeapPtr(work) = nullptr;
      return 1;
  }
  return 0;
}

u32 Scrcmd_Resort_ShowRecords(VM *vm, FieldScriptEnv *env) {
  const u16 page = ScriptReadAny(vm, env);
  u16 *result = ScriptReadVar(vm, env);
  auto *w = (ResortRecordsWork *)QJL_HeapAlloc(FieldHeap(env), sizeof(ResortRecordsWork), TRUE);
  // The nine pages are 0-8; another start page is taken as its place among them.
  w->page = (s16)(page % RECORD_PAGES);
  w->result = result;
  *ScriptWork_GetUserHeapPtr(FieldScriptEnv_GetScriptWork(env)) = w;
  VM_SetNativeCallback(vm, ResortCmd_UpdateRecords);
  return SCRCMD_WAIT;
}

// ---------------------------------------------------------------- medal information

// The talking person among the people of the map that is on.
ResortPerson *ResortCmd_GetMedalPerson(FieldScriptEnv *env) { return Talker(env); }

// The read-back of the medal application's event: the name goes here, and
// the event frees the parameters themselves after it.
void ResortCmd_FreeMedalInfo(void *work) {
  auto *param = (MedalInfoParam *)work;
  if (param->name) QJL_StrBufFree(param->name);
  param->name = nullptr;
}

u32 Scrcmd_Medalinfo_ShowMedalInfo(VM *, FieldScriptEnv *env) {
  ResortPerson *person = ResortCmd_GetMedalPerson(env);
  DideDovuviPerson *resident = person ? ResortPerson_GetDideDovuviPerson(person) : nullptr;
  if (!resident) return SCRCMD_CONTINUE;
  GameSystem *system = FieldScriptEnv_GetGameSystem(env);
  auto *param = (MedalInfoParam *)QJL_HeapAlloc(MEDAL_INFO_HEAP, sizeof(MedalInfoParam), TRUE);
  param->exitButton = 0;
  param->heap = 1;
  // This buffer has to last as long as the medal screen, so it is freed in ResortCmd_FreeMedalInfo
  // and not here.
  param->name = QJL_StrBufCreate(MEDAL_NAME_CHARS, MEDAL_INFO_HEAP);
  joinAveTextHandler(resident, 4, param->name);
  param->medal = (u16)joinAveTextHandler(resident, 41, nullptr);
  param->count = (u16)joinAveTextHandler(resident, 43, nullptr);
  param->rank = (u8)joinAveTextHandler(resident, 40, nullptr);
  const u32 date = (u32)joinAveTextHandler(resident, 42, nullptr);
  // The date packs year, month and day into 7, 4 and 5 bits. 6383 is 12 * 512 + 7 * 32 + 15, so it
  // gives year 12, month 7 and day 15.
  param->year = (u8)(date >> 9 & 0x7F);
  param->month = (u8)(date >> 5 & 0xF);
  param->day = (u8)(date & 0x1F);
  // The same param goes in twice, once as the parameters of the medal screen and once as the
  // argument for ResortCmd_FreeMedalInfo.
  GameEvent *event = EventFieldSubprocessCall_CreateWithCallback(system, GSYS_GetField(system), MEDAL_INFO_OVERLAY,
                                                                 &MedalInfo_ProcFunctions, param,
                                                                 ResortCmd_FreeMedalInfo, param);
  ScriptWork_CallEvent(FieldScriptEnv_GetScriptWork(env), event);
  return SCRCMD_WAIT;
}

// ---------------------------------------------------------------- shop window

namespace {

enum : u32 {
  SHOP_WORK_HEAP = 4,
  SHOP_MODE_LISTS = 1,
  SHOP_MODE_ORDER = 2,
  OWNER_SEX = 2,
};

}  // namespace

u32 Scrcmd_ResortShop_Open(VM *vm, FieldScriptEnv *env) {
  const u16 mode = ScriptReadAny(vm, env);
  const u16 subMode = ScriptReadAny(vm, env);
  const u16 cameraKind = ScriptReadAny(vm, env);
  u16 *results[RESORT_SHOP_RESULTS];
  // All the result variables are taken before any early return, and the first is then zeroed, so a
  // script reads 0 there when no window opens.
  for (u16 *&r : results) r = ScriptReadVar(vm, env);
  Store(results[0], 0);
  ResortSys *sys = Sys(env);
  ResortPerson *owner = Talker(env);
  if (!sys || !owner) return SCRCMD_CONTINUE;
  // Nothing else holds this block until it is put in the user heap slot, so the exit for a refused
  // mode has to free it itself.
  auto *shop = (ResortShop *)QJL_HeapAlloc(SHOP_WORK_HEAP, sizeof(ResortShop), TRUE);
  ResortShopWork *w = &shop->work;
  // An order with no lists ends at once with r1 = 0.
  if (!ResortShop_SetMode(w, mode, subMode)) {
    QJL_HeapFree(shop);
    return SCRCMD_CONTINUE;
  }
  GameData *gd = Data(env);
  Field *field = FieldOf(env);
  // Modes 1 and 2 keep their sub mode. Any other mode is a visit to the resident's shop: its sub
  // mode is forced to 0, and the shop and its row are filled in further down.
  const bool shopMode = mode != SHOP_MODE_LISTS && mode != SHOP_MODE_ORDER;
  shop->mode = (u8)mode;
  shop->subMode = shopMode ? 0 : (u8)subMode;
  w->heapId = RESORT_SHOP_HEAP;
  w->font = MsgBGPrinter_GetFont(FieldScriptEnv_GetMsgBGSys(env));
  w->status = getTrainerGameInfoAddress(GameData_GetSaveControl(gd));
  w->bag = GameData_GetBag(gd);
  w->records = GameData_GetRecords(gd);
  for (u32 i = 0; i < RESORT_SHOP_RESULTS; i++) w->results[i] = results[i];
  w->shopData = ResortSys_GetShopData(sys);
  w->raffles = ResortSys_GetRaffles(sys);
  w->occupants = ResortSys_GetOccupants(sys);
  w->datas = ResortSys_GetDatas(sys);
  w->info = ResortSys_GetInfo(sys);
  w->sys = sys;
  w->cameraKind = cameraKind;
  w->people = ResortShop_GetPeople(field);
  w->npc = ResortShop_GetNPC(field);
  w->gameSystem = FieldScriptEnv_GetGameSystem(env);
  w->owner = owner;
  w->sex = (u16)ResortPerson_GetParam(owner, OWNER_SEX);
  w->goodsUnlocked = InfoParam(w->info, INFO_KIND5_OPEN);
  w->fadeIn = ResortShop_FadeIn;
  w->fadeOut = ResortShop_FadeOut;
  if (shopMode) {
    GameBeacon_BroadcastDideDovuviShopping();
    DideDovuviPerson *resident = ResortPerson_GetDideDovuviPerson(owner);
    w->shop = resident ? DideDovuviPerson_GetShop(resident) : nullptr;
    w->shopRow = resident && w->shopData ? ResortShopData_GetPersonShop(w->shopData, resident) : nullptr;
  }
  *ScriptWork_GetUserHeapPtr(FieldScriptEnv_GetScriptWork(env)) = shop;
  // The slot is filled before the callback is set, and the block goes with it: from here on this
  // command neither uses nor frees it.
  VM_SetNativeCallback(vm, ResortShop_Run);
  return SCRCMD_WAIT;
}

// Slot 40 is the table's end: 1040 and 1041 end a script that names them.
QZ_MACHDATA VMCmdFunc RESORT_SCRIPT_COMMANDS[40] = {
    Scrcmd_Resort_StartTalk, Scrcmd_Resort_EndTalk, Scrcmd_Resort_GetValue, Scrcmd_Resort_GetScriptValue,
    Scrcmd_Resort_ShowRecords, Scrcmd_Resort_MakeData, Scrcmd_Resort_RecreatePeople, Scrcmd_Resort_SetWord,
    Scrcmd_Resort_RemovePerson, Scrcmd_Resort_AddShopExperience, Scrcmd_Resort_AddPopularity,
    Scrcmd_Resort_StartTalk, Scrcmd_Resort_SaveShopId, Scrcmd_Resort_SetOccupantsLocked,
    Scrcmd_Resort_HideActors, Scrcmd_Resort_RaffleShopItem, Scrcmd_Resort_SetFriendship,
    Scrcmd_Resort_RaiseLevel, Scrcmd_Resort_ChangeEffortValue, Scrcmd_Resort_ShortenEggSteps,
    Scrcmd_Resort_SetShopFlag, Scrcmd_Resort_PayAndSetShopFlag, Scrcmd_Resort_GetPersonVisit,
    Scrcmd_Resort_NameEntry, Scrcmd_Resort_Visit, Scrcmd_Resort_CheckRank100Unlock, Scrcmd_Resort_MarkRaffled,
    Scrcmd_Resort_AddRecordPerson, Scrcmd_Resort_AddEntryOrRecord, Scrcmd_Resort_GetNPCValue,
    Scrcmd_Resort_SetOwnValue, Scrcmd_Resort_GetOwnValue, Scrcmd_Resort_SetOccupantWords,
    Scrcmd_Resort_SetNPCWord, Scrcmd_Resort_GetGoodsValue, Scrcmd_Resort_DescribeOccupant,
    Scrcmd_Medalinfo_ShowMedalInfo, Scrcmd_Resort_StartSceneAnim, Scrcmd_Resort_IsSceneAnimDone,
    Scrcmd_Resort_EndSceneAnim,
};

}  // namespace QZ_NS
