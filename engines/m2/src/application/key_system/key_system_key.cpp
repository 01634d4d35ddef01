// The key state two consoles exchange (which keys each has unlocked and
// enabled, and its edition), the rules by which keys move between them, and
// the save information sent beside it. The partner's blocks are read only at
// their exact sizes with marks of 0 or 1 and a known edition. Beside them the
// selection list of the difficulty, city and chamber screens with its lock
// icons and current-setting marker, and the key animation (a plate rising
// with the key's name, the key flying in and unlocking, the plate leaving).
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m2/bg_sys.h"
#include "m2/edition.h"
#include "m2/game_data.h"
#include "m2/key_data_save.h"
#include "m2/key_system.h"
#include "m2/save_control.h"
#include "m2/snd.h"
#include "m2/zone_data.h"

namespace QZ_NS {

namespace {

// The first two are the edition numbers a partner may name. KEY_EDITIONS_DIFFER is not an edition
// but a key index, the one that KeyMoves tests.
enum : u32 { EDITION_MORVANE = 23, EDITION_LUNVANE = 22, KEY_EDITIONS_DIFFER = 2 };

// Key 2 belongs to the other edition: it moves only between different ones.
BOOL KeyMoves(u32 k, const KeySystemKeyState *own, const KeySystemKeyState *partner) {
  return k != KEY_EDITIONS_DIFFER || own->edition != partner->edition;
}

} // namespace

// The edition is set before the null check, so a state built without key info still names this
// console's edition and simply holds no keys. Clearing the whole struct first also leaves no stray
// bytes in a block that is exchanged as raw memory.
void KeySystemKeyState_Init(KeySystemKeyState *state, const KeyInfo *info) {
  std::memset(state, 0, sizeof(*state));
  state->edition = QZ_EDITION;
  if (!info) return;
  for (u32 k = 0; k < KEYSYS_KEYS; k++) {
    state->unlocked[k] = KeyInfo_IsKeyUnlocked(info, k) ? 1 : 0;
    state->enabled[k] = keyEnabler(info, k) ? 1 : 0;
  }
}

// Marks only ever add: a key once held stays.
void KeySystemKeyState_Save(const KeySystemKeyState *state, KeyInfo *info) {
  // Without key info nothing is written. Otherwise a mark of 0 is skipped rather than stored, so a
  // state holding fewer keys than the save takes none away.
  if (!info) return;
  for (u32 k = 0; k < KEYSYS_KEYS; k++) {
    if (state->unlocked[k]) KeyInfo_UnlockKey(info, k);
    if (state->enabled[k]) KeyInfo_EnableKey(info, k);
  }
}

// Asks whether at least one key would move in the given direction; any direction other than
// KEYSYS_KEY_SENDING is treated as receiving. When sending, own unlocked[0] = 1 against partner
// enabled[0] = 0 gives TRUE, but if the partner has already enabled key 0 that key no longer
// counts.
BOOL KeySystemKeyState_CanExchange(const KeySystemKeyState *own, const KeySystemKeyState *partner, u32 direction) {
  for (u32 k = 0; k < KEYSYS_KEYS; k++) {
    // Between two consoles of the same edition key 2 is passed over, so it can't be the sole
    // reason to offer an exchange.
    if (!KeyMoves(k, own, partner)) continue;
    const BOOL moves = direction == KEYSYS_KEY_SENDING ? own->unlocked[k] == 1 && partner->enabled[k] == 0
                                                       : own->enabled[k] == 0 && partner->unlocked[k] == 1;
    if (moves) return TRUE;
  }
  return FALSE;
}

// Sets enabled and leaves unlocked alone. Since sending tests unlocked, a key that was only
// received can't be passed on to a third console. Only the state changes here;
// KeySystemKeyState_Save carries it into the key info.
void KeySystemKeyState_Receive(KeySystemKeyState *own, const KeySystemKeyState *partner) {
  for (u32 k = 0; k < KEYSYS_KEYS; k++)
    if (partner->unlocked[k] && KeyMoves(k, own, partner)) own->enabled[k] = 1;
}

// Checks a received block in three stages: size, edition, marks. The output is written only after
// all three pass, so on FALSE the caller's state is as it was.
BOOL KeySystemKeyState_Read(KeySystemKeyState *out, const void *payload, u32 length) {
  if (!payload || length != sizeof(KeySystemKeyState)) {
    std::fprintf(stderr, "key_system_key: the partner's key state is %u bytes, not %u; refused\n", (unsigned)length,
                 (unsigned)sizeof(KeySystemKeyState));
    return FALSE;
  }
  KeySystemKeyState s;
  // Copying into a local keeps the checks on one fixed set of bytes and needs no alignment from
  // the payload.
  std::memcpy(&s, payload, sizeof(s));
  // The edition decides whether key 2 moves, because KeyMoves compares for inequality alone; an
  // unknown number would pass there as a different edition.
  if (s.edition != EDITION_MORVANE && s.edition != EDITION_LUNVANE) {
    std::fprintf(stderr, "key_system_key: the partner's key state names edition %u; refused\n", (unsigned)s.edition);
    return FALSE;
  }
  // CanExchange compares marks with exactly 0 and 1 while Receive takes any non-zero value. A mark
  // of 2 would make the two disagree, so it is refused here.
  for (u32 k = 0; k < KEYSYS_KEYS; k++)
    if (s.unlocked[k] > 1 || s.enabled[k] > 1) {
      std::fprintf(stderr, "key_system_key: the partner's key state marks key %u with %u/%u; refused\n", (unsigned)k,
                   (unsigned)s.unlocked[k], (unsigned)s.enabled[k]);
      return FALSE;
    }
  *out = s;
  return TRUE;
}

// Without game data, or with no save present, the block stays all zero. hasSave is set before the
// player is fetched, so a save without player info is still reported, with a zeroed player.
void KeySystemSaveInfo_Init(KeySystemSaveInfo *info, GameData *gd) {
  std::memset(info, 0, sizeof(*info));
  SaveControl *save = gd ? GameData_GetSaveControl(gd) : nullptr;
  if (!save || !SaveControl_IsDataAlreadyPresent(save)) return;
  info->hasSave = 1;
  if (const PlayerInfo *p = GetGameDataPlayerInfo(gd)) info->player = *p;
}

// Follows the pattern of KeySystemKeyState_Read: exact size, checks on a local copy, and the
// output written only on success.
BOOL KeySystemSaveInfo_Read(KeySystemSaveInfo *out, const void *payload, u32 length) {
  if (!payload || length != sizeof(KeySystemSaveInfo)) {
    std::fprintf(stderr, "key_system_key: the partner's save information is %u bytes, not %u; refused\n",
                 (unsigned)length, (unsigned)sizeof(KeySystemSaveInfo));
    return FALSE;
  }
  KeySystemSaveInfo s;
  std::memcpy(&s, payload, sizeof(s));
  if (s.hasSave > 1) {
    std::fprintf(stderr, "key_system_key: the partner's save information marks its save with %u; refused\n",
                 (unsigned)s.hasSave);
    return FALSE;
  }
  // A block without a save must not carry player data, so it is brought to the same form
  // KeySystemSaveInfo_Init gives when there is no save.
  if (!s.hasSave) std::memset(&s.player, 0, sizeof(s.player));
  *out = s;
  return TRUE;
}

// ---------------------------------------------------------------- ROM tables of the animation

struct KeySystemKeyPoint {
  // Start and end points of the movements, handed to the tween or the accelerated move.
  s32 x, y;
};
struct KeySystemKeyPos16 {
  // A finished actor position, passed straight to ClActor_SetPos with no movement behind it.
  s16 x, y;
};

// Indexed by key number in KeySystemKeyAnim_Start, which uses palette 0 for a key of 8 or more and
// replaces the entry for key 2.
QZ_MACHDATA static u8 sKeyPalettes[8] = {};
QZ_ASSET(QZ_GAME_CODE, "key_system_key_sKeyPalettes", sKeyPalettes, "u8")
QZ_MACHDATA static KeySystemKeyPoint sShowInStart = {};
// Each table is paired with a string giving its element types and counts, so a change to a
// struct's fields has to be matched in the string.
QZ_ASSET(QZ_GAME_CODE, "key_system_key_sShowInStart", sShowInStart, "s32*2")
QZ_MACHDATA static KeySystemKeyPoint sShowInEnd = {};
QZ_ASSET(QZ_GAME_CODE, "key_system_key_sShowInEnd", sShowInEnd, "s32*2")
QZ_MACHDATA static KeySystemKeyPoint sShowOutStart = {};
QZ_ASSET(QZ_GAME_CODE, "key_system_key_sShowOutStart", sShowOutStart, "s32*2")
QZ_MACHDATA static KeySystemKeyPoint sShowOutEnd = {};
QZ_ASSET(QZ_GAME_CODE, "key_system_key_sShowOutEnd", sShowOutEnd, "s32*2")
QZ_MACHDATA static KeySystemKeyPoint sPlateUpStart = {};
// The rising plate is the one path driven by KeySystemAccelMove; the other start and end pairs go
// through the tween.
QZ_ASSET(QZ_GAME_CODE, "key_system_key_sPlateUpStart", sPlateUpStart, "s32*2")
QZ_MACHDATA static KeySystemKeyPoint sPlateUpEnd = {};
QZ_ASSET(QZ_GAME_CODE, "key_system_key_sPlateUpEnd", sPlateUpEnd, "s32*2")
QZ_MACHDATA static KeySystemKeyPoint sKeyInStart = {};
QZ_ASSET(QZ_GAME_CODE, "key_system_key_sKeyInStart", sKeyInStart, "s32*2")
QZ_MACHDATA static KeySystemKeyPoint sKeyInEnd = {};
QZ_ASSET(QZ_GAME_CODE, "key_system_key_sKeyInEnd", sKeyInEnd, "s32*2")
QZ_MACHDATA static KeySystemKeyPoint sKeyOutStart = {};
QZ_ASSET(QZ_GAME_CODE, "key_system_key_sKeyOutStart", sKeyOutStart, "s32*2")
QZ_MACHDATA static KeySystemKeyPoint sKeyOutEnd = {};
QZ_ASSET(QZ_GAME_CODE, "key_system_key_sKeyOutEnd", sKeyOutEnd, "s32*2")
QZ_MACHDATA static KeySystemKeyPoint sPlateDownStart = {};
QZ_ASSET(QZ_GAME_CODE, "key_system_key_sPlateDownStart", sPlateDownStart, "s32*2")
QZ_MACHDATA static KeySystemKeyPoint sPlateDownEnd = {};
QZ_ASSET(QZ_GAME_CODE, "key_system_key_sPlateDownEnd", sPlateDownEnd, "s32*2")
QZ_MACHDATA static KeySystemKeyPos16 sEffectPos = {};
QZ_ASSET(QZ_GAME_CODE, "key_system_key_sEffectPos", sEffectPos, "s16*2")
QZ_MACHDATA static KeySystemOamTextSetup sPlateTextSetup = {};
// Five fields in this order: two s16, one u16 and two u8. Reordering the setup struct without this
// string would misplace them.
QZ_ASSET(QZ_GAME_CODE, "key_system_key_sPlateTextSetup", sPlateTextSetup, "s16*2,u16,u8*2")

namespace {

// The SEL_ positions and sizes are in cells of 8 pixels. ACT_LOCK_FIRST is the first of three lock
// kinds, 4, 5 and 6, standing at list rows 0, 1 and 2. The ACT_ kinds also appear as bare numbers
// in the setup and free functions, so renumbering them means changing those too.
enum : u32 {
  SEL_LAYER = 1,
  SEL_UNUSED = 14,
  SEL_FRAME_CHAR = 10,
  SEL_PALETTE = 1,
  SEL_COLUMN = 16,
  SEL_WIDTH = 15,
  SEL_HEIGHT = 2,
  SEL_BACK_SHIFT = 3,
  ACT_LOCK_FIRST = 4,
  ACT_MARKER = 7,
  ACT_KEY = 8,
  ACT_PLATE = 9,
  ACT_EFFECT = 10,
  ACT_PLATE_PART = 12,
  KEY_CITY = 2,
  ANIM_TEXT_CHARS = 281,
  PLATE_TEXT_WIDTH = 16,
  PLATE_TEXT_HEIGHT = 2,
  PLATE_TEXT_PALETTE = 3,
  PLATE_TEXT_COLOUR = 1088,
  SE_KEY_IN = 2211,
  SE_KEY_TURN = 2212,
  SE_EFFECT = 2213,
  WAIT_SHORT = 60,
  WAIT_LONG = 120,
  PLATE_PART_DX = 56,
  ANIM_PLATE_PART_UP = 7,
  ANIM_KEY_IN = 8,
  ANIM_KEY_OUT = 9,
  ANIM_EFFECT = 11,
  ANIM_PLATE_PART_OPEN = 12,
};

// As an fx32 with 12 fraction bits this is -3.0.
constexpr FX_fx32 kPlateSpeed = -0x3000;
constexpr s32 kPlateTextDx = -64, kPlateTextDy = -8;

// Items start at cell row 3 and stand four rows apart: indexes 0 to 3 give rows 3, 7, 11 and 15.
u8 SelRow(u32 index) { return (u8)(4 * index + 3); }

// The selection keeps the address of the caller's list pointer, not the list itself. Every use
// reads through it, so a cleared slot is seen at once, and callers must handle null.
KeySystemList *SelList(const KeySystemKeySelect *s) { return s->listSlot ? *s->listSlot : nullptr; }

void ShowActor(KeySystemClAct *set, u32 kind, BOOL shown) {
  if (ClActor *a = KeySystemClAct_GetActor(set, kind)) ClActor_SetVisible(a, shown);
}

// The marker stands left of the current setting's item; a setting past the
// items leaves it hidden.
void PlaceMarker(KeySystemKeySelect *s, u32 setting) {
  ClActor *marker = KeySystemClAct_GetActor(s->clact, ACT_MARKER);
  KeySystemList *l = SelList(s);
  if (!marker || !l) return;
  // The last item is the way back and not a setting, so a list of four items has the settings 0 to
  // 2.
  const u32 settings = l->setup.count - 1;
  if (setting >= settings) {
    std::fprintf(stderr, "key_system_key: setting %u past the list's %u choices; no marker\n", (unsigned)setting,
                 (unsigned)settings);
    ClActor_SetVisible(marker, FALSE);
    return;
  }
  const KeySystemListItem &it = l->setup.items[setting];
  // Two cells left of the item and one down from its top row. For the item at cell 16, row 7, the
  // marker goes to (112, 64) in pixels.
  ClActor_SetPos(marker, (s16)((it.x - 2) * 8), (s16)((it.y + 1) * 8));
  ClActor_SetVisible(marker, TRUE);
}

// Only rows 0 and 2 can be locked, by keys 0 and 1. Row 1 needs no key, so icon 5 stays hidden as
// Init left it.
void SetupDifficulty(KeySystemKeySelect *s, HeapID) {
  ShowActor(s->clact, 4, keyEnabler(s->keyInfo, 0) ? FALSE : TRUE);
  ShowActor(s->clact, 6, keyEnabler(s->keyInfo, 1) ? FALSE : TRUE);
  PlaceMarker(s, GetGameDifficulty(s->keyInfo));
}

// Icon 5 stands at row 1, the only city that needs a key.
void SetupCity(KeySystemKeySelect *s, HeapID) {
  ShowActor(s->clact, 5, keyEnabler(s->keyInfo, KEY_CITY) ? FALSE : TRUE);
  PlaceMarker(s, KeyInfo_GetCityKey(s->keyInfo));
}

// Row 0 is free; rows 1 and 2 hang on keys 3 and 4. These pairs must agree with the ones
// ChooseChamber tests, or an icon and its answer would differ.
void SetupChamber(KeySystemKeySelect *s, HeapID) {
  ShowActor(s->clact, 5, keyEnabler(s->keyInfo, 3) ? FALSE : TRUE);
  ShowActor(s->clact, 6, keyEnabler(s->keyInfo, 4) ? FALSE : TRUE);
  PlaceMarker(s, KeyInfo_GetChamberKey(s->keyInfo));
}

// The order of tests matters: the current setting is answered first, then the back item (index 3)
// is taken without changing anything, and only then are locks examined. A new setting is stored
// and the marker moved to it in the same call.
u32 ChooseDifficulty(KeySystemKeySelect *s, u32 index) {
  if (index == GetGameDifficulty(s->keyInfo)) return KEYSYS_CHOICE_CURRENT;
  if (index >= 3) return KEYSYS_CHOICE_TAKEN;
  if ((index == 0 && !keyEnabler(s->keyInfo, 0)) || (index == 2 && !keyEnabler(s->keyInfo, 1)))
    return KEYSYS_CHOICE_LOCKED;
  SetGameDifficulty(s->keyInfo, index);
  PlaceMarker(s, index);
  return KEYSYS_CHOICE_TAKEN;
}

// The city can't change under a player who stands in it.
BOOL StandsInCity(GameData *gd) {
  // With no save present the player stands nowhere, so the city may be changed freely.
  SaveControl *save = gd ? GameData_GetSaveControl(gd) : nullptr;
  if (!save || !SaveControl_IsDataAlreadyPresent(save)) return FALSE;
  const ZoneSpawnInfo *spawn = GetGameDataNowSpawnZone(gd);
  if (!spawn) return FALSE;
  const u32 zone = spawn->zone;
  // One test looks at the parent of the current zone, the others at the zone itself; a match in
  // any of them blocks the change.
  return IsZoneMorvaneCityOrLunvaneForestLobby(GetZoneParentZone(zone)) || IsZoneMorvaneTowerOrLunvaneTreehollow(zone) ||
         KeySystemFlow_IsCityZone(zone);
}

// Index 2 is the back item and is answered before the location test, so a player in the city can
// still leave the screen. Location comes before the lock, so a locked city chosen while standing
// in the city reports KEYSYS_CHOICE_IN_CITY.
u32 ChooseCity(KeySystemKeySelect *s, u32 index) {
  if (index == KeyInfo_GetCityKey(s->keyInfo)) return KEYSYS_CHOICE_CURRENT;
  if (index >= 2) return KEYSYS_CHOICE_TAKEN;
  if (StandsInCity(s->gameData)) return KEYSYS_CHOICE_IN_CITY;
  if (index == 1 && !keyEnabler(s->keyInfo, KEY_CITY)) return KEYSYS_CHOICE_LOCKED;
  KeyInfo_SetCityKey(s->keyInfo, index);
  PlaceMarker(s, index);
  return KEYSYS_CHOICE_TAKEN;
}

// Same order as ChooseDifficulty: current setting, back item, locks, then store and move the
// marker.
u32 ChooseChamber(KeySystemKeySelect *s, u32 index) {
  if (index == KeyInfo_GetChamberKey(s->keyInfo)) return KEYSYS_CHOICE_CURRENT;
  if (index >= 3) return KEYSYS_CHOICE_TAKEN;
  if ((index == 1 && !keyEnabler(s->keyInfo, 3)) || (index == 2 && !keyEnabler(s->keyInfo, 4)))
    return KEYSYS_CHOICE_LOCKED;
  KeyInfo_SetChamberKey(s->keyInfo, index);
  PlaceMarker(s, index);
  return KEYSYS_CHOICE_TAKEN;
}

} // namespace

// ---------------------------------------------------------------- the key selection

void KeySystemKeySelect_Init(KeySystemKeySelect *s, u32 kind, KeySystemClAct *clact, KeySystemList **listSlot,
                             QJL_MsgData *msg, QJL_Font *font, KeyInfo *info, GameData *gd, HeapID heap) {
  std::memset(s, 0, sizeof(*s));
  s->gameData = gd;
  s->listSlot = listSlot;
  s->clact = clact;
  s->keyInfo = info;
  // Message numbers of the items in list order. Each list ends in 7, the back item, and an index
  // in front of it is the very value stored as the setting.
  static constexpr u32 kDifficulty[4] = {8, 9, 10, 7}, kChamber[4] = {100, 101, 102, 7};
  static constexpr u32 kCityMorvane[3] = {11, 12, 7}, kCityLunvane[3] = {12, 11, 7};
  const u32 *labels = kDifficulty;
  u32 count = 4;
  switch (kind) {
  case KEYSYS_SELECT_CITY:
    // The two city names swap places with the edition, because index 0 is the city open from the
    // start and index 1 the one needing key 2.
    labels = kIsMorvane2 ? kCityMorvane : kCityLunvane;
    count = 3;
    s->setup = SetupCity;
    s->choose = ChooseCity;
    break;
  case KEYSYS_SELECT_CHAMBER:
    labels = kChamber;
    s->setup = SetupChamber;
    s->choose = ChooseChamber;
    break;
  // Any kind other than city or chamber becomes the difficulty list, which matches the labels and
  // count set above.
  default:
    s->setup = SetupDifficulty;
    s->choose = ChooseDifficulty;
    break;
  }
  KeySystemListSetup ls = {};
  ls.layer = SEL_LAYER;
  ls.unused = SEL_UNUSED;
  ls.frameChar = SEL_FRAME_CHAR;
  ls.palette = SEL_PALETTE;
  ls.msg = msg;
  ls.font = font;
  ls.count = count;
  ls.cursor = 0;
  ls.decide = KeySystemKeySelect_Select;
  // The list calls back with this pointer, so the selection must stay at the same address for as
  // long as the list lives.
  ls.decideData = s;
  for (u32 i = 0; i < count; i++) ls.items[i] = {labels[i], (u8)SEL_COLUMN, SelRow(i), (u8)SEL_WIDTH, (u8)SEL_HEIGHT};
  // The back item is indented by three cells and narrowed by as many, so its right edge stays put:
  // 16 + 15 and 19 + 12 both give 31.
  ls.items[count - 1].x += SEL_BACK_SHIFT;
  ls.items[count - 1].width -= SEL_BACK_SHIFT;
  KeySystemList *l = KeySystemList_Create(&ls, heap);
  // The slot has to be filled before setup runs, since PlaceMarker finds the list through it and
  // would otherwise place nothing.
  if (listSlot) *listSlot = l;
  // One lock per row is made hidden, whatever the kind, and setup shows those whose key is
  // missing. They sit in the last cell of the item's width: row 0 gives x = (16 + 15 - 1) * 8 =
  // 240 and y = (3 + 1) * 8 = 32.
  for (u32 i = 0; i < 3; i++) {
    ClActor *lock = KeySystemClAct_Create(clact, ACT_LOCK_FIRST + i, heap);
    if (!lock) continue;
    ClActor_SetVisible(lock, FALSE);
    ClActor_SetPos(lock, (s16)((SEL_COLUMN + SEL_WIDTH - 1) * 8), (s16)((SelRow(i) + 1) * 8));
  }
  if (ClActor *marker = KeySystemClAct_Create(clact, ACT_MARKER, heap)) ClActor_SetVisible(marker, FALSE);
  // Without key info the locks and marker stay hidden, and KeySystemKeySelect_Select then accepts
  // every item without storing anything.
  if (s->keyInfo) s->setup(s, heap);
}

// The list's decide callback. TRUE accepts the item, which covers both a stored setting and the
// back item; FALSE turns it down.
BOOL KeySystemKeySelect_Select(u32 index, void *data) {
  auto *s = (KeySystemKeySelect *)data;
  if (!s || !s->keyInfo) return TRUE;
  const u32 r = s->choose(s, index);
  // Only refusals with a reason are recorded for the caller to read. Choosing the current setting
  // is turned down as well but leaves result and index alone.
  if (r == KEYSYS_CHOICE_LOCKED || r == KEYSYS_CHOICE_IN_CITY) {
    s->result = r;
    s->index = index;
  }
  return r == KEYSYS_CHOICE_TAKEN ? TRUE : FALSE;
}

void KeySystemKeySelect_Update(KeySystemKeySelect *s) {
  if (KeySystemList *l = SelList(s)) KeySystemList_Update(l);
}

// A missing list counts as printed, so a caller waiting for the text is not held up.
BOOL KeySystemKeySelect_IsPrinted(const KeySystemKeySelect *s) {
  const KeySystemList *l = SelList(s);
  return !l || KeySystemList_IsPrinted(l) ? TRUE : FALSE;
}

s32 KeySystemKeySelect_GetCursor(const KeySystemKeySelect *s) {
  const KeySystemList *l = SelList(s);
  return l ? KeySystemList_GetCursor(l) : 0;
}

// A missing list never counts as decided, unlike the printed test above.
BOOL KeySystemKeySelect_IsDecided(const KeySystemKeySelect *s) {
  const KeySystemList *l = SelList(s);
  return l && KeySystemList_IsDecided(l) ? TRUE : FALSE;
}

// Holds the latest recorded refusal until KeySystemKeySelect_Reset clears it; index tells which
// item it was.
u32 KeySystemKeySelect_GetResult(const KeySystemKeySelect *s) { return s->result; }
u32 KeySystemKeySelect_GetIndex(const KeySystemKeySelect *s) { return s->index; }

void KeySystemKeySelect_Reset(KeySystemKeySelect *s) {
  s->result = 0;
  s->index = 0;
  if (KeySystemList *l = SelList(s)) KeySystemList_Reset(l);
}

// Releases the list, the three locks and the marker, but not the actor set, which the caller
// passed in. Both the caller's slot and the pointer to it are cleared, so later calls find no
// list.
void KeySystemKeySelect_Free(KeySystemKeySelect *s) {
  if (KeySystemList *l = SelList(s)) KeySystemList_Free(l);
  if (s->listSlot) *s->listSlot = nullptr;
  if (s->clact)
    for (u32 kind : {6u, 5u, 4u, 7u}) KeySystemClAct_Delete(s->clact, kind);
  s->listSlot = nullptr;
}

// ---------------------------------------------------------------- the key animation

namespace {

// This and the next helpers skip a null actor, so a sequence keeps running when one of its actors
// could not be created.
void ActorAt(ClActor *a, s16 x, s16 y) {
  if (a) ClActor_SetPos(a, x, y);
}
void ActorShown(ClActor *a, BOOL shown) {
  if (a) ClActor_SetVisible(a, shown);
}
void ActorSequence(ClActor *a, u16 seq) {
  if (a) ClActor_SetSequence(a, seq);
}
void ActorAuto(ClActor *a, BOOL on) {
  if (a) ClActor_SetAutoAnim(a, on);
}
// A missing actor reads as not animating, which lets the steps that wait for an animation go on.
BOOL ActorAnimating(const ClActor *a) { return a && ClActor_IsAnimActive(a) ? TRUE : FALSE; }

void TweenFrom(KeySystemKeyAnim *a, const KeySystemKeyPoint &from, const KeySystemKeyPoint &to, s32 frames) {
  KeySystemTween_Init(&a->tween, from.x, from.y, to.x, to.y, frames);
}

// One frame of the key following its tween; true once it has landed with
// its animation back on its first frame.
BOOL MoveKeyIn(KeySystemKeyAnim *a) {
  // The tween may finish while the animation is midway. The step then repeats each frame at the
  // end position until the animation comes round to frame 0, so the key stops in its first pose.
  // With no actor the tween alone decides.
  const BOOL done = KeySystemTween_Update(&a->tween);
  s16 x = 0, y = 0;
  KeySystemTween_GetPos(&a->tween, &x, &y);
  ActorAt(a->keyActor, x, y);
  if (!done || (a->keyActor && ClActor_GetAnimFrame(a->keyActor) != 0)) return FALSE;
  ActorAuto(a->keyActor, FALSE);
  return TRUE;
}

// Counts the wait; true in the frame whose count before counting passed the limit.
BOOL Waited(KeySystemKeyAnim *a, u32 limit) {
  // The test uses the count from before the increment: with a limit of 60, calls 1 to 61 return
  // FALSE and call 62 returns TRUE. The count is then zeroed, so the next waiting step starts
  // afresh.
  if (a->wait++ <= limit) return FALSE;
  a->wait = 0;
  return TRUE;
}

void PrintText(KeySystemKeyAnim *a) {
  // Prints the text copied in by KeySystemKeyAnim_Start; the steps after this one poll the window
  // until it is done.
  KeySystemMsgWin_PrintStr(a->msgWin, a->text, KEYSYS_PRINT_STREAM_FIXED);
  QJL_BGSysQueueScrLoad(0);
}

// The plate, its part and its name at a point of the plate's path.
void PlacePlate(KeySystemKeyAnim *a, s16 x, s16 y) {
  // All three parts follow one point so they move as a unit. For (128, 90) the plate is there, its
  // part at (184, 90) and the name at (64, 82).
  ActorAt(a->plate, x, y);
  ActorAt(a->platePart, (s16)(x + PLATE_PART_DX), y);
  if (BmpOamActor *t = a->plateText ? KeySystemOamText_GetActor(a->plateText) : nullptr)
    BmpOam_ActorSetPos(t, (s16)(x + kPlateTextDx), (s16)(y + kPlateTextDy));
}

void ShowPlateText(KeySystemKeyAnim *a, BOOL shown) {
  if (BmpOamActor *t = a->plateText ? KeySystemOamText_GetActor(a->plateText) : nullptr)
    BmpOam_ActorSetDrawEnable(t, shown);
}

// Runs one step per call and returns FALSE until the steps run out: the key flies in, pauses, the
// message prints, and the key flies off. A step that waits leaves the step number alone and is
// entered again next frame.
BOOL KeySystemKeyAnim_Show(KeySystemKeyAnim *a) {
  switch (a->step) {
  case 0:
    TweenFrom(a, sShowInStart, sShowInEnd, 150);
    ActorShown(a->keyActor, TRUE);
    ActorAuto(a->keyActor, TRUE);
    QJL_SndSEPlay(SE_KEY_IN);
    a->step++;
    break;
  case 1:
    if (MoveKeyIn(a)) a->step++;
    break;
  case 2:
    if (Waited(a, WAIT_SHORT)) a->step++;
    break;
  case 3:
    PrintText(a);
    a->step++;
    break;
  case 4:
    if (KeySystemMsgWin_IsDone(a->msgWin)) a->step++;
    break;
  case 5:
    TweenFrom(a, sShowOutStart, sShowOutEnd, 40);
    a->step++;
    break;
  case 6: {
    const BOOL done = KeySystemTween_Update(&a->tween);
    s16 x = 0, y = 0;
    KeySystemTween_GetPos(&a->tween, &x, &y);
    ActorAt(a->keyActor, x, y);
    if (done) a->step++;
    break;
  }
  // Reached one call after the last movement ends. Clearing active makes KeySystemKeyAnim_Update
  // return TRUE from then on without calling the routine.
  default: a->active = 0; return TRUE;
  }
  return FALSE;
}

// Built like KeySystemKeyAnim_Show, one step per call, but longer: name printed, plate up, key in,
// key turned, plate part opened, effect, message, plate down. Steps are plain numbers, so
// inserting one means renumbering those after it.
BOOL KeySystemKeyAnim_Unlock(KeySystemKeyAnim *a) {
  switch (a->step) {
  case 0:
    if (a->plateText) {
      KeySystemOamText_SetColor(a->plateText, PLATE_TEXT_COLOUR);
      KeySystemOamText_Print(a->plateText, a->msg, a->plateMsg, a->font);
    }
    a->step++;
    break;
  case 1:
    if (a->plateText) KeySystemOamText_Update(a->plateText);
    // The name must be complete before the plate appears in the next step; without a text object
    // there is nothing to wait for.
    if (!a->plateText || KeySystemOamText_IsDone(a->plateText)) a->step++;
    break;
  case 2:
    KeySystemAccelMove_Init(&a->move, sPlateUpStart.x, sPlateUpStart.y, sPlateUpEnd.x, sPlateUpEnd.y, kPlateSpeed, 70);
    ActorShown(a->plate, TRUE);
    ActorSequence(a->platePart, ANIM_PLATE_PART_UP);
    ActorShown(a->platePart, TRUE);
    ShowPlateText(a, TRUE);
    a->step++;
    break;
  case 3: {
    const BOOL done = KeySystemAccelMove_Update(&a->move);
    s16 x = 0, y = 0;
    KeySystemAccelMove_GetPos(&a->move, &x, &y);
    PlacePlate(a, x, y);
    if (done) a->step++;
    break;
  }
  case 4:
  // One pause serves two places: after the plate has risen and after the key has landed. The
  // shared body works because Waited resets its count.
  case 7:
    if (Waited(a, WAIT_SHORT)) a->step++;
    break;
  case 5:
    TweenFrom(a, sKeyInStart, sKeyInEnd, 150);
    ActorShown(a->keyActor, TRUE);
    ActorSequence(a->keyActor, ANIM_KEY_IN);
    ActorAuto(a->keyActor, TRUE);
    QJL_SndSEPlay(SE_KEY_IN);
    a->step++;
    break;
  case 6:
    if (MoveKeyIn(a)) a->step++;
    break;
  case 8:
    TweenFrom(a, sKeyOutStart, sKeyOutEnd, 80);
    ActorSequence(a->keyActor, ANIM_KEY_OUT);
    // The key's own animation was stopped on landing; the next step waits for
    // this one to end, so it has to play.
    ActorAuto(a->keyActor, TRUE);
    a->step++;
    break;
  case 9: {
    const BOOL done = KeySystemTween_Update(&a->tween);
    s16 x = 0, y = 0;
    KeySystemTween_GetPos(&a->tween, &x, &y);
    ActorAt(a->keyActor, x, y);
    // Both the tween and the turning animation must have ended, whichever takes longer, before the
    // key is hidden and the sound plays.
    if (!done || ActorAnimating(a->keyActor)) break;
    QJL_SndSEPlay(SE_KEY_TURN);
    ActorShown(a->keyActor, FALSE);
    a->step++;
    break;
  }
  case 10:
    ActorSequence(a->platePart, ANIM_PLATE_PART_OPEN);
    // Auto animation has to be on here, because the next step hides the part as soon as it is no
    // longer animating.
    ActorAuto(a->platePart, TRUE);
    a->step++;
    break;
  case 11:
    if (ActorAnimating(a->platePart)) break;
    ActorShown(a->platePart, FALSE);
    a->step++;
    break;
  case 12:
    ActorAt(a->effect, sEffectPos.x, sEffectPos.y);
    ActorShown(a->effect, TRUE);
    ActorSequence(a->effect, ANIM_EFFECT);
    ActorAuto(a->effect, TRUE);
    QJL_SndSEPlay(SE_EFFECT);
    a->step++;
    break;
  case 13:
    // The effect is hidden only when its sequence has played out, and the long pause before the
    // message begins after that.
    if (ActorAnimating(a->effect)) break;
    ActorShown(a->effect, FALSE);
    a->step++;
    break;
  case 14:
    if (Waited(a, WAIT_LONG)) a->step++;
    break;
  case 15:
    PrintText(a);
    a->step++;
    break;
  case 16:
    if (KeySystemMsgWin_IsDone(a->msgWin)) a->step++;
    break;
  case 17:
    TweenFrom(a, sPlateDownStart, sPlateDownEnd, 40);
    a->step++;
    break;
  case 18: {
    const BOOL done = KeySystemTween_Update(&a->tween);
    s16 x = 0, y = 0;
    KeySystemTween_GetPos(&a->tween, &x, &y);
    // The opened part is moved too although it was hidden earlier; plate and name are what is seen
    // going down.
    PlacePlate(a, x, y);
    if (!done) break;
    ActorShown(a->plate, FALSE);
    ActorShown(a->platePart, FALSE);
    ShowPlateText(a, FALSE);
    a->step++;
    break;
  }
  default: a->active = 0; return TRUE;
  }
  return FALSE;
}

} // namespace

// Order matters: the name needs the OAM system, which in turn needs the unit of the actor set. If
// the OAM system is missing the name is left null and the steps go on without it.
void KeySystemKeyAnim_Init(KeySystemKeyAnim *a, KeySystemClAct *clact, KeySystemMsgWin *msgWin, QJL_Font *font,
                           HeapID heap) {
  std::memset(a, 0, sizeof(*a));
  a->msgWin = msgWin;
  a->clact = clact;
  a->font = font;
  a->oam = BmpOam_Init(heap, KeySystemClAct_GetUnit(clact));
  a->text = QJL_StrBufCreate(ANIM_TEXT_CHARS, heap);
  a->keyActor = KeySystemClAct_Create(clact, ACT_KEY, heap);
  a->effect = KeySystemClAct_Create(clact, ACT_EFFECT, heap);
  a->platePart = KeySystemClAct_Create(clact, ACT_PLATE_PART, heap);
  a->plate = KeySystemClAct_Create(clact, ACT_PLATE, heap);
  if (a->oam)
    a->plateText = KeySystemOamText_Create(&sPlateTextSetup, PLATE_TEXT_WIDTH, PLATE_TEXT_HEIGHT,
                                           KeySystemClAct_GetResource(clact, 0), PLATE_TEXT_PALETTE, CLACT_VRAM_MAIN,
                                           a->oam, heap);
  // The name stays hidden until the plate starts to rise in KeySystemKeyAnim_Unlock.
  ShowPlateText(a, FALSE);
}

// Rewinds the step and wait counts, so the same object can play again for another key. The message
// text is copied, but msg is kept as a pointer and read when the name is printed, so it must stay
// valid until then.
void KeySystemKeyAnim_Start(KeySystemKeyAnim *a, u32 key, QJL_MsgData *msg, u16 plateMsg, const QJL_StrBuf *text,
                            BOOL show) {
  a->step = 0;
  a->wait = 0;
  a->frames = 0;
  a->key = key;
  a->plateMsg = plateMsg;
  a->msg = msg;
  if (a->text && text) QJL_StrBufCopy(a->text, text);
  a->active = 1;
  u32 palette = key < sizeof(sKeyPalettes) ? sKeyPalettes[key] : 0;
  // Key 2 takes its palette from the edition and the kind of animation: showing on Morvane 2 or
  // unlocking on the other edition gives 1, the two remaining cases give 2.
  if (key == KEY_CITY) palette = (show ? kIsMorvane2 : !kIsMorvane2) ? 1 : 2;
  if (a->keyActor) ClActor_SetPalette(a->keyActor, palette, 0);
  a->routine = show ? KeySystemKeyAnim_Show : KeySystemKeyAnim_Unlock;
}

// Call once per frame. It returns TRUE when the animation has ended, and also when none was
// started or it has been freed.
BOOL KeySystemKeyAnim_Update(KeySystemKeyAnim *a) {
  if (!a->active || !a->routine) return TRUE;
  a->frames++;
  return a->routine(a);
}

// The name goes first, since it was made with the OAM system and the actor set's resources, and
// the OAM system goes last. The actor set, message window and font came from the caller and are
// left alone.
void KeySystemKeyAnim_Free(KeySystemKeyAnim *a) {
  if (a->plateText) KeySystemOamText_Free(a->plateText);
  a->plateText = nullptr;
  if (a->clact)
    for (u32 kind : {9u, 12u, 10u, 8u}) KeySystemClAct_Delete(a->clact, kind);
  // Deleting went by kind through the actor set, so these pointers are cleared by hand to keep
  // them from dangling.
  a->keyActor = a->effect = a->plate = a->platePart = nullptr;
  if (a->text) QJL_StrBufFree(a->text);
  a->text = nullptr;
  if (a->oam) BmpOam_Exit(a->oam);
  a->oam = nullptr;
  a->active = 0;
}

} // namespace QZ_NS
