// The habitat screen's process: its sequence machine, the touch and key
// input of the list and of the grid cursor, what the grid shows for the
// place, type and season, and the stamps it awards and saves.
#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "host/asset.h"

#include "m2/bg_sys.h"
#include "m2/cl_act.h"
#include "m2/game_data.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/msgdata.h"
#include "m2/snd.h"
#include "m2/strbuf.h"
#include "m2/tcb.h"
#include "m2/voskzuv.h"
#include "m2/voskzuv_app.h"
#include "m2/voskzuv_habitat.h"
#include "m2/voskzuv_habitat_screen.h"
#include "m2/wordset.h"
#include "m2/zone_data.h"

namespace QZ_NS {

void QJL_NetSetIconScreen(u32 screen, HeapID heap);

// The row number is the hit code that SeqList switches on: 0 shortcut, 1 close, 2 back, 3 to 5 the
// type tabs, 6 and 7 place up and down, 8 and 9 season left and right, and 10 onwards the grid
// cells. Reordering the rows means changing that switch.
QZ_MACHDATA static u8 sVoskzuvHabitatListTouchRects[VOSKZUV_HABITAT_LIST_RECTS][4];
QZ_ASSET(QZ_GAME_CODE, "voskzuv_habitat_main_sVoskzuvHabitatListTouchRects", sVoskzuvHabitatListTouchRects, "u8")
QZ_MACHDATA static u8 sVoskzuvHabitatCursorTouchRects[VOSKZUV_HABITAT_CURSOR_RECTS][4];
QZ_ASSET(QZ_GAME_CODE, "voskzuv_habitat_main_sVoskzuvHabitatCursorTouchRects", sVoskzuvHabitatCursorTouchRects, "u8")
QZ_MACHDATA static VoskzuvHabitatAreaRow sVoskzuvHabitatAreas[VOSKZUV_HABITAT_ROWS];
QZ_ASSET(QZ_GAME_CODE, "voskzuv_habitat_main_sVoskzuvHabitatAreas", sVoskzuvHabitatAreas, "s16,u16,u8*2")
QZ_MACHDATA static s32 sVoskzuvHabitatSentences[VOSKZUV_HABITAT_CLASSES];
QZ_ASSET(QZ_GAME_CODE, "voskzuv_habitat_main_sVoskzuvHabitatSentences", sVoskzuvHabitatSentences, "s32")

namespace {

enum : u32 {
  MSG_ARC = 2,
  MSG_BANK = 362,
  MSG_TYPE1 = 20,
  MSG_TYPE2 = 25,
  MSG_NOTHING = 40,
  MSG_CHOOSE = 50,
  MSG_PLACE = 51,
  MSG_SEEN_HELP = 57,
  MSG_CAUGHT_HELP = 58,
  MSG_PLACE_COMPLETE = 59,
  SHORTCUT = 32,
  // SLIDE must stay a multiple of SLIDE_STEP, or the slide overshoots: 48 in steps of 3 is exactly
  // 16 calls in SeqFadeIn and again in SeqFadeOut.
  SLIDE = 48,
  SLIDE_STEP = 3,
};
enum : u16 {
  SE_CURSOR = 1352,
  SE_SEASON = 1354,
  SE_DECIDE = 1356,
  SE_BACK = 1361,
  SE_CLOSE = 1366,
  SE_SHORTCUT = 1606,
  SE_STAMP = 2224,
  BGM_COMPLETE = 1344,
};
// Print colours: letter, shadow and background, 5 bits each.
constexpr u16 Colour(u32 letter, u32 shadow, u32 back) { return (u16)(letter << 10 | shadow << 5 | back); }

constexpr HeapID kHeap = (HeapID)VOSKZUV_HABITAT_HEAP;

VoskzuvHabitatGraphic *G(VoskzuvHabitatWork *w) { return &w->graphics; }

// An index outside the table falls back to row 0, so callers get a valid row without checking.
const VoskzuvHabitatArea &Area(const VoskzuvHabitatWork *w) {
  const u32 a = w->area >= 0 && (u32)w->area < VOSKZUV_HABITAT_ROWS ? (u32)w->area : 0;
  return w->param->areas[a];
}

// The save fields and flags are keyed by the row of the zone in the fixed area table, not by
// w->area, so the order of param->areas does not affect them.
u32 HabitatIndex(const VoskzuvHabitatWork *w) { return VoskzuvHabitat_GetHabitatIndex(Area(w).zone); }

// A type outside 0 to 2 counts as not seasonal, which keeps the array read in range.
bool Seasonal(const VoskzuvHabitatWork *w, s32 type) {
  return type >= 0 && type < 3 && Area(w).seasonal[type] == 1;
}

// Whether the entry lives at the place in this season and type; a type
// without seasons reads its one block.
bool Present(const VoskzuvHabitatWork *w, const VoskzuvHabitatEntry &e, s32 season, s32 type) {
  const s32 s = Seasonal(w, type) ? season : 0;
  // Twelve flags in four season blocks of three types: season 2 with type 1 reads 7, while a type
  // without seasons reads 1 whatever the season.
  const s32 k = s * 3 + type;
  return k >= 0 && k < 12 && e.present[k] == 1;
}

// The save's award level: the field holds room for 3, which no award
// writes, so it reads as none.
u32 Level(VoskzuvHabitatWork *w, u32 type) {
  const u32 v = VoskzuvHabitatSave_GetHabitatField(w->habitatSave, HabitatIndex(w), type);
  return v > VOSKZUV_HABITAT_AWARD_CAUGHT ? 0 : v;
}

// SeqCursor and SeqLeaveCursor hold their next step while one of these effects plays. The stamp
// sound is not in the set.
bool SePlaying() {
  for (u16 se : {SE_CURSOR, SE_SEASON, SE_DECIDE, SE_BACK, SE_CLOSE, SE_SHORTCUT})
    if (QJL_SndIsPlaying(se)) return true;
  return false;
}

// An actor that does not exist is skipped, so callers need no null check of their own.
void Show(VoskzuvHabitatWork *w, u32 actor, BOOL on) {
  if (ClActor *a = VoskzuvHabitatGraphic_GetActor(G(w), actor)) ClActor_SetVisible(a, on);
}

bool Animating(VoskzuvHabitatWork *w, u32 actor) { return VoskzuvHabitatGraphic_IsActorAnimating(G(w), actor); }

// LoadSpecies and UpdateTabs only request icons and a palette. The sequences poll this before
// moving on, so the player cannot change the list again while the last change is still loading.
bool Loaded(VoskzuvHabitatWork *w) {
  return VoskzuvHabitatGraphic_AreIconsLoaded(G(w)) && !VoskzuvHabitatGraphic_IsPaletteRequested(G(w));
}

// The message with the shown place's name in slot 0; null without a bank.
QJL_StrBuf *PlaceText(VoskzuvHabitatWork *w, u32 msg) {
  // The caller owns the returned buffer and must free it. The unformatted text is freed here on
  // the path that loaded it, even if the output buffer could not be made.
  if (!w->messages) return nullptr;
  QJL_StrBuf *raw = QJL_MsgDataLoadStrbufNew(w->messages, msg);
  if (!raw) return nullptr;
  if (w->wordSet) loadLocationNameToStrbuf(w->wordSet, 0, ZoneData_GetPlaceNameID(Area(w).zone));
  QJL_StrBuf *out = QJL_StrBufCreate(256, kHeap);
  if (out && w->wordSet) QJL_WordSetFormatStrbuf(w->wordSet, out, raw);
  QJL_StrBufFree(raw);
  return out;
}

void PrintPlaceText(VoskzuvHabitatWork *w, u32 window, u32 msg, s32 x, s32 y, u32 width, u32 height, u16 colour) {
  QJL_StrBuf *s = PlaceText(w, msg);
  VoskzuvHabitatGraphic_Print(G(w), window, s, x, y, width, height, colour);
  if (s) QJL_StrBufFree(s);
}

// ---------------------------------------------------------------- what is shown

void LoadSave(VoskzuvHabitatWork *w) {
  // The count is forced into 1 to VOSKZUV_HABITAT_ROWS, so w->area always has a row to point at.
  // An empty list still shows row 0.
  const u32 n = w->param->areaCount;
  w->areaCount = (s32)(n > VOSKZUV_HABITAT_ROWS ? VOSKZUV_HABITAT_ROWS : n == 0 ? 1 : n);
  const u32 zone = VoskzuvHabitatSave_GetZone(w->habitatSave);
  // A saved zone that is not in the list leaves the first place selected; if a zone were listed
  // twice, the later row would win.
  w->area = 0;
  for (s32 a = 0; a < w->areaCount; a++)
    if (w->param->areas[a].zone == zone) w->area = a;
  // Fields past their ranges read their defaults.
  const u32 type = VoskzuvHabitatSave_GetType(w->habitatSave), season = VoskzuvHabitatSave_GetSeason(w->habitatSave);
  w->type = type < VOSKZUV_HABITAT_TYPES ? (s32)type : 0;
  w->chosenType = (u32)w->type;
  w->season = season < VOSKZUV_HABITAT_SEASONS ? (s32)season : 0;
}

s32 SavedSeason(VoskzuvHabitatWork *w) {
  const u32 season = VoskzuvHabitatSave_GetSeason(w->habitatSave);
  return season < VOSKZUV_HABITAT_SEASONS ? (s32)season : 0;
}

// A type is available when an entry with a non-zero state has it in at least one of the four
// season blocks, so a type stays selectable in a season where its list is empty. Run this after
// each change of w->area and before UpdateList, which reads the result.
void CheckTypes(VoskzuvHabitatWork *w) {
  const VoskzuvHabitatArea &a = Area(w);
  for (u32 t = 0; t < 3; t++) {
    w->typeAvailable[t] = 0;
    for (const VoskzuvHabitatEntry &e : a.entries) {
      if (e.state == 0) continue;
      for (u32 s = 0; s < 4; s++)
        if (e.present[s * 3 + t]) w->typeAvailable[t] = 1;
    }
  }
  const BOOL arrows = w->areaCount >= 2;
  Show(w, VOSKZUV_HABITAT_ACT_PLACE_UP, arrows);
  Show(w, VOSKZUV_HABITAT_ACT_PLACE_DOWN, arrows);
}

// The flags hold 0 or 1, so their sum is the number of types the player can switch between.
u32 AvailableTypes(const VoskzuvHabitatWork *w) { return w->typeAvailable[0] + w->typeAvailable[1] + w->typeAvailable[2]; }

void SkipType(VoskzuvHabitatWork *w, s32 dir) {
  // Adding 3 keeps the sum from going negative: type 0 with dir -1 gives 2. With no type available
  // the three steps come back to the starting type, so the loop ends with w->type still in range.
  for (u32 i = 0; i < 3 && !w->typeAvailable[w->type]; i++) w->type = (w->type + dir + 3) % 3;
}

// Fills the grid for the current place, type and season. Entries in state 1 are counted but get no
// cell, so a place whose creatures are all in that state shows an empty grid without the "nothing
// here" message, which needs a count of zero.
void LoadSpecies(VoskzuvHabitatWork *w) {
  std::memset(w->gridSpecies, 0, sizeof w->gridSpecies);
  u32 counted = 0, shown = 0;
  for (const VoskzuvHabitatEntry &e : Area(w).entries) {
    if (e.state == 0 || e.species == 0 || !Present(w, e, w->season, w->type)) continue;
    counted++;
    if (e.state == 1 || shown >= VOSKZUV_HABITAT_GRID) continue;
    u32 sex = 0, rare = 0, form = 0;
    VoskZuv_GetShownSexRareForm(w->index, e.species, &sex, &rare, &form, (HeapID)(kHeap | HEAPID_TAIL));
    // The same block numbering as in Present, so the form belongs to the season and type being
    // shown: season 3 with type 2 reads form[11].
    const u32 k = (u32)((Seasonal(w, w->type) ? w->season : 0) * 3 + w->type);
    // The form of this place is used only if the player has seen that variant; otherwise the icon
    // keeps the form that VoskZuv_GetShownSexRareForm gave.
    if (VoskZuv_HasSeenVariant(w->index, e.species, sex, rare, e.form[k]) == 1) form = e.form[k];
    w->gridSpecies[shown] = e.species;
    VoskzuvHabitatGraphic_RequestIcon(G(w), e.species, form, sex, shown);
    VoskzuvHabitatGraphic_SetCellPalette(G(w), shown, VOSKZUV_HABITAT_CELL_NORMAL);
    VoskzuvHabitatGraphic_SetMark(G(w), shown, e.state == 2 ? VOSKZUV_HABITAT_MARK_SEEN : VOSKZUV_HABITAT_MARK_CAUGHT);
    shown++;
  }
  // Cells after the last creature are cleared one by one, because the previous list may have been
  // longer. Clearing pending drops a request that would otherwise bring an old icon into an
  // emptied cell.
  for (u32 n = shown; n < VOSKZUV_HABITAT_GRID; n++) {
    G(w)->iconRequests[n].pending = 0;
    VoskzuvHabitatGraphic_SetIconVisible(G(w), n, FALSE);
    VoskzuvHabitatGraphic_SetCellPalette(G(w), n, VOSKZUV_HABITAT_CELL_EMPTY);
    VoskzuvHabitatGraphic_SetMark(G(w), n, VOSKZUV_HABITAT_MARK_HIDDEN);
  }
  w->shownCount = (s32)shown;
  w->nothingHere = counted == 0 ? 1 : 0;
}

void UpdateList(VoskzuvHabitatWork *w) {
  // The type has to be settled before LoadSpecies, which reads w->type. Moving to a place that
  // lacks the current type lands here and steps forward to the next one available.
  if (!w->typeAvailable[w->type]) SkipType(w, 1);
  LoadSpecies(w);
  const BOOL arrows = Seasonal(w, w->type);
  Show(w, VOSKZUV_HABITAT_ACT_SEASON_LEFT, arrows);
  Show(w, VOSKZUV_HABITAT_ACT_SEASON_RIGHT, arrows);
}

// A type whose creatures are all met is due its stamp; a type without
// creatures earns none.
u32 TypeAward(VoskzuvHabitatWork *w, u32 type) {
  if (type >= 3 || !w->typeAvailable[type]) return 0;
  const u32 state = Area(w).typeState[type];
  // Only a rise counts: a saved level of 1 with state 2 returns 2, while a saved 2 with state 2
  // returns 0. A stamp once saved is therefore not awarded again.
  return Level(w, type) < state ? state : 0;
}

// Marks the tab of every type with a stamp still due, not just the one shown, so it must run again
// after the save fields change. It relies on the three mark actors having consecutive numbers.
void UpdateNewMarks(VoskzuvHabitatWork *w) {
  for (u32 t = 0; t < 3; t++) Show(w, VOSKZUV_HABITAT_ACT_NEW_MARK + t, w->typeAvailable[t] && TypeAward(w, t) != 0);
}

void PrintHabitat(VoskzuvHabitatWork *w) {
  const VoskzuvHabitatArea &a = Area(w);
  u32 msg;
  // An empty list outranks the type. Type 0 takes its sentence from the habitat class of the
  // place, with class 0 standing in for one out of range.
  if (w->nothingHere) msg = MSG_NOTHING;
  else if (w->type == 0) msg = (u32)sVoskzuvHabitatSentences[a.habitatClass < VOSKZUV_HABITAT_CLASSES ? a.habitatClass : 0];
  else msg = w->type == 1 ? MSG_TYPE1 : MSG_TYPE2;
  // Each seasonal text is a base message followed by its four season versions, so type 1 in season
  // 2 prints 20 + 3 = 23. The offset also applies to the "nothing" text, which then runs from 41
  // to 44.
  if (Seasonal(w, w->type)) msg += (u32)w->season + 1;
  PrintPlaceText(w, 0, msg, 12, 4, 240, 32, Colour(1, 2, 15));
}

// Call this after UpdateList: it uses the type settled there, and PrintHabitat reads nothingHere
// from it. The tab states are 0 for the current type, 1 for one that can be chosen and 2 for one
// that cannot.
void UpdateTabs(VoskzuvHabitatWork *w) {
  for (u32 t = 0; t < 3; t++)
    VoskzuvHabitatGraphic_SetTab(G(w), t, (s32)t == w->type ? 0 : w->typeAvailable[t] ? 1 : 2);
  VoskzuvHabitatGraphic_RequestPalette(G(w), (u32)w->type);
  UpdateNewMarks(w);
  PrintHabitat(w);
}

void UpdateMap(VoskzuvHabitatWork *w) {
  VoskzuvHabitatGraphic_SetArea(G(w), Area(w).zone);
  VoskzuvHabitatGraphic_UpdatePlayerMarker(G(w));
  PrintPlaceText(w, 1, MSG_PLACE, 8, 4, 256, 16, Colour(14, 15, 0));
}

// Shows the resting stamp of the current type from the save, or hides it when there is none.
// Stamps belong to a type and not to a season, which is why SeqChangeSeason does not call this.
void UpdateStamp(VoskzuvHabitatWork *w) {
  ClActor *s = VoskzuvHabitatGraphic_GetActor(G(w), VOSKZUV_HABITAT_ACT_STAMP);
  if (!s) return;
  const u32 level = Level(w, (u32)w->type);
  if (level == 0) {
    ClActor_SetVisible(s, FALSE);
    return;
  }
  VoskzuvHabitatGraphic_StartActorAnim(G(w), VOSKZUV_HABITAT_ACT_STAMP, level == 1 ? 39 : 38);
  ClActor_SetBgPriority(s, 1);
}

void UpdateShortcut(VoskzuvHabitatWork *w) {
  const BOOL on = GameData_IsShortcutRegistered(w->param->gameData, SHORTCUT);
  VoskzuvHabitatGraphic_StartActorAnim(G(w), VOSKZUV_HABITAT_ACT_SHORTCUT, on ? 7 : 6);
}

// The icon is redrawn from the game data after the change, so it shows what was really registered
// and not what was asked for.
void ToggleShortcut(VoskzuvHabitatWork *w) {
  GameData *gd = w->param->gameData;
  GameData_SetKeyItemRegistration(gd, SHORTCUT, !GameData_IsShortcutRegistered(gd, SHORTCUT));
  UpdateShortcut(w);
}

// Ends the fade-in and each change of place or type, so a due stamp plays before the list takes
// input. A season change skips it because no award depends on the season.
void CheckAward(VoskzuvHabitatWork *w) {
  const u32 a = VoskzuvHabitat_GetAward(w);
  if (a) {
    w->award = a;
    VoskzuvHabitat_SetSequence(w, VOSKZUV_HABITAT_SEQ_AWARD, VOSKZUV_HABITAT_REQ_NONE);
  } else {
    VoskzuvHabitat_SetSequence(w, VOSKZUV_HABITAT_SEQ_LIST, VOSKZUV_HABITAT_REQ_NONE);
  }
}

// Clears the list's controls while the grid cursor is in use and brings them back afterwards.
// Turning them on repeats the conditions of CheckTypes and UpdateList, so arrows that do not apply
// stay hidden. The back button is left alone because the cursor uses it too.
void ShowListButtons(VoskzuvHabitatWork *w, BOOL on) {
  for (u32 t = 0; t < 3; t++) {
    if (on) VoskzuvHabitatGraphic_SetTab(G(w), t, (s32)t == w->type ? 0 : w->typeAvailable[t] ? 1 : 2);
    else Show(w, VOSKZUV_HABITAT_ACT_TAB + t, FALSE);
  }
  Show(w, VOSKZUV_HABITAT_ACT_PLACE_UP, on && w->areaCount >= 2);
  Show(w, VOSKZUV_HABITAT_ACT_PLACE_DOWN, on && w->areaCount >= 2);
  Show(w, VOSKZUV_HABITAT_ACT_SHORTCUT, on);
  Show(w, VOSKZUV_HABITAT_ACT_CLOSE, on);
  Show(w, VOSKZUV_HABITAT_ACT_SEASON_LEFT, on && Seasonal(w, w->type));
  Show(w, VOSKZUV_HABITAT_ACT_SEASON_RIGHT, on && Seasonal(w, w->type));
  if (on) UpdateNewMarks(w);
  else VoskzuvHabitatGraphic_SetNewMarksVisible(G(w), FALSE);
}

// Guards each use of a cell number that comes from a touch or the cursor: negative numbers, cells
// past the list and empty cells all give false.
bool HasSpecies(const VoskzuvHabitatWork *w, s32 n) {
  return n >= 0 && n < w->shownCount && n < (s32)VOSKZUV_HABITAT_GRID && w->gridSpecies[n] != 0;
}

// Resets the cell and stops its icon before the cursor leaves it. With an empty list the cursor
// stays at 0, fails the test and nothing is touched.
void CursorOff(VoskzuvHabitatWork *w) {
  if (w->cursor < w->shownCount) {
    VoskzuvHabitatGraphic_SetCellPalette(G(w), (u32)w->cursor, VOSKZUV_HABITAT_CELL_NORMAL);
    VoskzuvHabitatGraphic_AnimateIcon(G(w), (u32)w->cursor, FALSE);
  }
}

// ---------------------------------------------------------------- sequences

void SeqInit(VoskzuvHabitatWork *w) {
  // The order matters: LoadSave picks the place, CheckTypes finds its types, UpdateList settles
  // the type and fills the grid, and the remaining calls draw from those results. The next calls
  // wait for the icons and palette, so the screen fades in complete.
  if (w->step == 0) {
    VoskzuvHabitatGraphic_FillWindow(G(w), 0, 0);
    QJL_NetSetIconScreen(1, kHeap);
    LoadSave(w);
    CheckTypes(w);
    UpdateList(w);
    UpdateTabs(w);
    UpdateMap(w);
    UpdateStamp(w);
    UpdateShortcut(w);
    w->step = 1;
    return;
  }
  if (Loaded(w)) VoskzuvHabitat_SetSequence(w, VOSKZUV_HABITAT_SEQ_FADE_IN, VOSKZUV_HABITAT_REQ_NONE);
}

// Waits for the text, shifts the two screens 48 apart in opposite directions and starts the fade,
// waits for the fade to end, then slides them back by 3 a call. After 16 calls lowerOffset reaches
// 0 and the award check takes over.
void SeqFadeIn(VoskzuvHabitatWork *w) {
  switch (w->step) {
  case 0:
    if (!VoskzuvHabitatGraphic_IsPrinted(G(w))) return;
    w->lowerOffset = SLIDE;
    w->upperOffset = -(s32)SLIDE;
    VoskzuvHabitatGraphic_StartFade(G(w), 0, 0);
    VoskzuvHabitatGraphic_Scroll(G(w), SLIDE, 1);
    VoskzuvHabitatGraphic_Scroll(G(w), -(s32)SLIDE, 0);
    w->step = 1;
    return;
  case 1:
    if (VoskzuvHabitatGraphic_IsFading(G(w))) return;
    GX_SetMasterBrightness(0);
    GXS_SetMasterBrightness(0);
    w->step = 2;
    return;
  default:
    VoskzuvHabitatGraphic_Scroll(G(w), -(s32)SLIDE_STEP, 1);
    VoskzuvHabitatGraphic_Scroll(G(w), SLIDE_STEP, 0);
    w->lowerOffset -= SLIDE_STEP;
    w->upperOffset += SLIDE_STEP;
    QJL_BGSysSetBGEnabled(6, TRUE);
    QJL_BGSysSetBGEnabled(7, TRUE);
    if (w->lowerOffset <= 0) CheckAward(w);
    return;
  }
}

// The reverse of SeqFadeIn: the fade finishes first, then the screens slide apart until
// lowerOffset goes from 0 to 48. Setting w->end makes ProcMain finish on that same call.
void SeqFadeOut(VoskzuvHabitatWork *w) {
  switch (w->step) {
  case 0: {
    if (!VoskzuvHabitatGraphic_IsPrinted(G(w))) return;
    VoskzuvHabitatGraphic_SetBlinkStopped(G(w), 1);
    VoskzuvHabitatGraphic_StartFade(G(w), 16, 16);
    VoskzuvHabitatGraphic_ClearArea(G(w), 0, 124, 172, 96, 16);
    Show(w, VOSKZUV_HABITAT_ACT_CHOOSE, FALSE);
    VoskzuvHabitatGraphic_SetNewMarksVisible(G(w), FALSE);
    const u16 black = 0;
    QJL_BGSysUploadStdPalette(4, &black, sizeof black, 0);
    QJL_BGSysSetBGEnabled(6, FALSE);
    QJL_BGSysSetBGEnabled(7, FALSE);
    w->step = 1;
    return;
  }
  case 1:
    if (!VoskzuvHabitatGraphic_IsFading(G(w))) w->step = 2;
    return;
  default:
    VoskzuvHabitatGraphic_Scroll(G(w), SLIDE_STEP, 1);
    VoskzuvHabitatGraphic_Scroll(G(w), -(s32)SLIDE_STEP, 0);
    w->lowerOffset += SLIDE_STEP;
    if (w->lowerOffset < (s32)SLIDE) return;
    GX_SetMasterBrightness(-16);
    GXS_SetMasterBrightness(-16);
    w->end = 1;
    return;
  }
}

// A touched tab names its type directly, so w->type is set here and the TAB request tells
// SeqChangeType not to step. Touching the current tab or an unavailable one does nothing.
void SelectType(VoskzuvHabitatWork *w, s32 type) {
  if (type == w->type || AvailableTypes(w) < 2 || !w->typeAvailable[type]) return;
  w->type = type;
  VoskzuvHabitat_SetSequence(w, VOSKZUV_HABITAT_SEQ_CHANGE_TYPE, VOSKZUV_HABITAT_REQ_TAB);
}

// Only the first matching key counts in one call, in the order L, R, left or right, up or down, A,
// B, X, Y. A key that does not apply still uses up the call: L on a type without seasons hides an
// A pressed with it.
void ListKeys(VoskzuvHabitatWork *w) {
  const u32 typed = GCTX_HIDGetTypedKeys(), pressed = GCTX_HIDGetPressedKeys();
  const bool seasonal = Seasonal(w, w->type);
  if (typed & KEY_L) {
    if (seasonal) VoskzuvHabitat_SetSequence(w, VOSKZUV_HABITAT_SEQ_CHANGE_SEASON, VOSKZUV_HABITAT_REQ_LEFT);
  } else if (typed & KEY_R) {
    if (seasonal) VoskzuvHabitat_SetSequence(w, VOSKZUV_HABITAT_SEQ_CHANGE_SEASON, VOSKZUV_HABITAT_REQ_RIGHT);
  } else if (typed & (KEY_LEFT | KEY_RIGHT)) {
    if (AvailableTypes(w) >= 2)
      VoskzuvHabitat_SetSequence(w, VOSKZUV_HABITAT_SEQ_CHANGE_TYPE,
                                 typed & KEY_LEFT ? VOSKZUV_HABITAT_REQ_LEFT : VOSKZUV_HABITAT_REQ_RIGHT);
  } else if (typed & (KEY_UP | KEY_DOWN)) {
    if (w->areaCount >= 2)
      VoskzuvHabitat_SetSequence(w, VOSKZUV_HABITAT_SEQ_CHANGE_AREA,
                                 typed & KEY_UP ? VOSKZUV_HABITAT_REQ_UP : VOSKZUV_HABITAT_REQ_DOWN);
  } else if (pressed & KEY_A) {
    // The grid fills from cell 0, so a creature there means the list is not empty. Without one the
    // cursor does not open.
    if (HasSpecies(w, 0)) {
      w->cursor = 0;
      VoskzuvHabitat_SetSequence(w, VOSKZUV_HABITAT_SEQ_CURSOR, VOSKZUV_HABITAT_REQ_KEY_A);
    }
  } else if (pressed & KEY_B) {
    VoskzuvHabitat_SetSequence(w, VOSKZUV_HABITAT_SEQ_BUTTON, VOSKZUV_HABITAT_REQ_BACK);
  } else if (pressed & KEY_X) {
    VoskzuvHabitat_SetSequence(w, VOSKZUV_HABITAT_SEQ_BUTTON, VOSKZUV_HABITAT_REQ_CLOSE);
  } else if (pressed & KEY_Y) {
    QJL_SndSEPlay(SE_SHORTCUT);
    ToggleShortcut(w);
  }
}

// A touch goes before the keys: ListKeys runs only when no rectangle was hit.
void SeqList(VoskzuvHabitatWork *w) {
  const s32 hit = QJL_HIDGetTouchPressedRect(&sVoskzuvHabitatListTouchRects[0][0]);
  if (hit < 0) {
    ListKeys(w);
    return;
  }
  switch (hit) {
  case 0: QJL_SndSEPlay(SE_SHORTCUT); ToggleShortcut(w); return;
  case 1: VoskzuvHabitat_SetSequence(w, VOSKZUV_HABITAT_SEQ_BUTTON, VOSKZUV_HABITAT_REQ_CLOSE); return;
  case 2: VoskzuvHabitat_SetSequence(w, VOSKZUV_HABITAT_SEQ_BUTTON, VOSKZUV_HABITAT_REQ_BACK); return;
  case 3: case 4: case 5: SelectType(w, hit - 3); return;
  case 6: case 7:
    if (w->areaCount >= 2)
      VoskzuvHabitat_SetSequence(w, VOSKZUV_HABITAT_SEQ_CHANGE_AREA,
                                 hit == 6 ? VOSKZUV_HABITAT_REQ_UP : VOSKZUV_HABITAT_REQ_DOWN);
    return;
  case 8: case 9:
    if (Seasonal(w, w->type))
      VoskzuvHabitat_SetSequence(w, VOSKZUV_HABITAT_SEQ_CHANGE_SEASON,
                                 hit == 8 ? VOSKZUV_HABITAT_REQ_LEFT : VOSKZUV_HABITAT_REQ_RIGHT);
    return;
  default:
    // Hits from 10 on are grid cells, so hit 12 is cell 2. The cell goes into w->touched rather
    // than w->cursor, because SeqMoveCursor still needs the old cursor to reset its cell.
    if (HasSpecies(w, hit - 10)) {
      w->touched = hit - 10;
      VoskzuvHabitat_SetSequence(w, VOSKZUV_HABITAT_SEQ_CURSOR, VOSKZUV_HABITAT_REQ_TOUCH_LIST);
    }
    return;
  }
}

void SeqChangeSeason(VoskzuvHabitatWork *w) {
  const bool left = w->request == VOSKZUV_HABITAT_REQ_LEFT;
  const u32 arrow = left ? VOSKZUV_HABITAT_ACT_SEASON_LEFT : VOSKZUV_HABITAT_ACT_SEASON_RIGHT;
  const u32 other = left ? VOSKZUV_HABITAT_ACT_SEASON_RIGHT : VOSKZUV_HABITAT_ACT_SEASON_LEFT;
  if (w->step == 0) {
    // The other arrow is frozen at the start of its animation while the pressed one plays. The
    // second step restarts both, so they blink together again.
    if (ClActor *o = VoskzuvHabitatGraphic_GetActor(G(w), other)) {
      ClActor_RestartAnim(o);
      ClActor_SetAutoAnim(o, FALSE);
    }
    VoskzuvHabitatGraphic_StartActorAnim(G(w), arrow, left ? 25 : 23);
    // Adding 3 before the remainder steps back without a negative value: season 0 going left
    // becomes 3.
    w->season = left ? (w->season + 3) % 4 : (w->season + 1) % 4;
    UpdateList(w);
    UpdateTabs(w);
    QJL_SndSEPlay(SE_SEASON);
    w->step = 1;
    return;
  }
  if (!Loaded(w) || Animating(w, arrow)) return;
  VoskzuvHabitatGraphic_StartActorAnim(G(w), arrow, left ? 24 : 22);
  if (ClActor *o = VoskzuvHabitatGraphic_GetActor(G(w), other)) {
    ClActor_RestartAnim(o);
    ClActor_SetAutoAnim(o, TRUE);
  }
  VoskzuvHabitat_SetSequence(w, VOSKZUV_HABITAT_SEQ_LIST, VOSKZUV_HABITAT_REQ_NONE);
}

void SeqChangeArea(VoskzuvHabitatWork *w) {
  if (w->step == 0) {
    // A new place starts from the saved season and the type the player last chose, not from the
    // type UpdateList had to fall back on. With type 2 chosen, a place lacking it may show type 0,
    // and the next place that has it shows 2 again.
    w->season = SavedSeason(w);
    w->type = (s32)w->chosenType;
    if (w->request == VOSKZUV_HABITAT_REQ_UP) {
      w->area = w->area == 0 ? w->areaCount - 1 : w->area - 1;
      VoskzuvHabitatGraphic_StartActorAnim(G(w), VOSKZUV_HABITAT_ACT_PLACE_UP, 11);
    } else {
      w->area = w->area + 1 >= w->areaCount ? 0 : w->area + 1;
      VoskzuvHabitatGraphic_StartActorAnim(G(w), VOSKZUV_HABITAT_ACT_PLACE_DOWN, 10);
    }
    CheckTypes(w);
    UpdateList(w);
    UpdateTabs(w);
    UpdateMap(w);
    UpdateStamp(w);
    QJL_SndSEPlay(SE_CURSOR);
    w->step = 1;
    return;
  }
  if (Loaded(w) && VoskzuvHabitatGraphic_IsPrinted(G(w))) CheckAward(w);
}

void SeqChangeType(VoskzuvHabitatWork *w) {
  // Taken before the first step may change w->type, so it names the new tab only from step 1 on.
  // That is why the animation below works out the actor again.
  const u32 tab = VOSKZUV_HABITAT_ACT_TAB + (u32)w->type;
  if (w->step == 0) {
    // Left adds 2 modulo 3, so 0 becomes 2, and SkipType then continues in the same direction past
    // types the place lacks. A tab request has already set the type and falls through both
    // branches.
    if (w->request == VOSKZUV_HABITAT_REQ_LEFT) {
      w->type = (w->type + 2) % 3;
      SkipType(w, -1);
    } else if (w->request == VOSKZUV_HABITAT_REQ_RIGHT) {
      w->type = (w->type + 1) % 3;
      SkipType(w, 1);
    }
    UpdateList(w);
    UpdateTabs(w);
    UpdateStamp(w);
    QJL_SndSEPlay(SE_SEASON);
    VoskzuvHabitatGraphic_StartActorAnim(G(w), VOSKZUV_HABITAT_ACT_TAB + (u32)w->type, 19 + (u32)w->type);
    w->step = 1;
    return;
  }
  // When its animation ends the tab is stopped on frame 0, once, and the code goes on to the
  // loading check in the same call.
  if (w->step == 1) {
    if (Animating(w, tab)) return;
    if (ClActor *a = VoskzuvHabitatGraphic_GetActor(G(w), tab)) {
      ClActor_SetAutoAnim(a, FALSE);
      ClActor_SetAnimFrame(a, 0);
    }
    w->step = 2;
  }
  if (!Loaded(w) || !VoskzuvHabitatGraphic_IsPrinted(G(w))) return;
  // Recorded only when the player changes type, so the fallback made by UpdateList on a change of
  // place does not replace the choice.
  w->chosenType = (u32)w->type;
  CheckAward(w);
}

// The prompt stays visible in both cases, but its colours and animation change when the cursor has
// no creature to choose.
void PrintChoose(VoskzuvHabitatWork *w) {
  const bool on = HasSpecies(w, w->cursor);
  Show(w, VOSKZUV_HABITAT_ACT_CHOOSE, TRUE);
  QJL_StrBuf *s = w->messages ? QJL_MsgDataLoadStrbufNew(w->messages, MSG_CHOOSE) : nullptr;
  VoskzuvHabitatGraphic_Print(G(w), 0, s, 124, 172, 96, 16, on ? Colour(15, 1, 2) : Colour(2, 1, 0));
  if (s) QJL_StrBufFree(s);
  VoskzuvHabitatGraphic_StartActorAnim(G(w), VOSKZUV_HABITAT_ACT_CHOOSE, on ? 28 : 41);
}

// Entry from the list is passed straight to SeqMoveCursor, which places the cursor and returns
// here without a request. That second entry goes to step 1, waits for the sound effect to end and
// only then reads input.
void SeqCursor(VoskzuvHabitatWork *w) {
  switch (w->step) {
  case 0:
    ShowListButtons(w, FALSE);
    Show(w, VOSKZUV_HABITAT_ACT_CHOOSE, TRUE);
    if (w->request == VOSKZUV_HABITAT_REQ_KEY_A) {
      QJL_SndSEPlay(SE_DECIDE);
      VoskzuvHabitat_SetSequence(w, VOSKZUV_HABITAT_SEQ_MOVE_CURSOR, VOSKZUV_HABITAT_REQ_NONE);
    } else if (w->request == VOSKZUV_HABITAT_REQ_TOUCH_LIST || w->request == VOSKZUV_HABITAT_REQ_TOUCH_CURSOR) {
      VoskzuvHabitat_SetSequence(w, VOSKZUV_HABITAT_SEQ_MOVE_CURSOR, VOSKZUV_HABITAT_REQ_TOUCH_LIST);
    } else {
      w->step = 1;
    }
    return;
  case 1:
    if (!SePlaying()) w->step = 2;
    return;
  default:
    break;
  }
  // Row 0 goes back to the list, row 1 chooses, and from row 2 on the rows are the grid cells, so
  // hit 7 is cell 5.
  const s32 hit = QJL_HIDGetTouchPressedRect(&sVoskzuvHabitatCursorTouchRects[0][0]);
  if (hit == 0) {
    VoskzuvHabitat_SetSequence(w, VOSKZUV_HABITAT_SEQ_LEAVE_CURSOR, VOSKZUV_HABITAT_REQ_NONE);
    return;
  }
  if (hit == 1) {
    if (HasSpecies(w, w->cursor)) VoskzuvHabitat_SetSequence(w, VOSKZUV_HABITAT_SEQ_BUTTON, VOSKZUV_HABITAT_REQ_CHOOSE);
    return;
  }
  if (hit >= 2) {
    if (hit - 2 < w->shownCount) {
      w->touched = hit - 2;
      VoskzuvHabitat_SetSequence(w, VOSKZUV_HABITAT_SEQ_MOVE_CURSOR, VOSKZUV_HABITAT_REQ_TOUCH_CURSOR);
    }
    return;
  }
  const u32 typed = GCTX_HIDGetTypedKeys(), pressed = GCTX_HIDGetPressedKeys();
  // The cursor frame is shown after key input and hidden after a touch. With it shown, the
  // direction keys move, B leaves and A chooses.
  if (w->cursorShown) {
    s32 req = -1;
    if (typed & KEY_LEFT) req = VOSKZUV_HABITAT_REQ_LEFT;
    else if (typed & KEY_RIGHT) req = VOSKZUV_HABITAT_REQ_RIGHT;
    else if (typed & KEY_UP) req = VOSKZUV_HABITAT_REQ_UP;
    else if (typed & KEY_DOWN) req = VOSKZUV_HABITAT_REQ_DOWN;
    if (req >= 0) VoskzuvHabitat_SetSequence(w, VOSKZUV_HABITAT_SEQ_MOVE_CURSOR, req);
    else if (pressed & KEY_B) VoskzuvHabitat_SetSequence(w, VOSKZUV_HABITAT_SEQ_LEAVE_CURSOR, VOSKZUV_HABITAT_REQ_NONE);
    else if ((pressed & KEY_A) && HasSpecies(w, w->cursor))
      VoskzuvHabitat_SetSequence(w, VOSKZUV_HABITAT_SEQ_BUTTON, VOSKZUV_HABITAT_REQ_CHOOSE);
    return;
  }
  // After a touch, the first key other than B only brings the frame up on the current cell; even A
  // does not choose yet. The sound is played here because SeqMoveCursor is silent without a
  // request.
  if (pressed & KEY_B) {
    VoskzuvHabitat_SetSequence(w, VOSKZUV_HABITAT_SEQ_LEAVE_CURSOR, VOSKZUV_HABITAT_REQ_NONE);
  } else if (pressed & KEY_MASK) {
    QJL_SndSEPlay(SE_CURSOR);
    VoskzuvHabitat_SetSequence(w, VOSKZUV_HABITAT_SEQ_MOVE_CURSOR, VOSKZUV_HABITAT_REQ_NONE);
  }
}

void SeqMoveCursor(VoskzuvHabitatWork *w) {
  if (w->step != 0) {
    VoskzuvHabitat_SetSequence(w, VOSKZUV_HABITAT_SEQ_CURSOR, VOSKZUV_HABITAT_REQ_NONE);
    return;
  }
  const s32 n = w->shownCount, old = w->cursor;
  CursorOff(w);
  s32 next = 0;
  if (n > 0) {
    // The grid has five columns and the last row may be short. With 12 creatures lastRow is 2 and
    // holds only cells 10 and 11.
    const s32 lastRow = (n - 1) / 5;
    s32 row = old / 5, col = old % 5;
    switch (w->request) {
    case VOSKZUV_HABITAT_REQ_LEFT: col = col == 0 ? 4 : col - 1; break;
    case VOSKZUV_HABITAT_REQ_RIGHT: col = col == 4 ? 0 : col + 1; break;
    case VOSKZUV_HABITAT_REQ_UP: row = row == 0 ? lastRow : row - 1; break;
    case VOSKZUV_HABITAT_REQ_DOWN: row = row >= lastRow ? 0 : row + 1; break;
    case VOSKZUV_HABITAT_REQ_TOUCH_CURSOR:
    case VOSKZUV_HABITAT_REQ_TOUCH_LIST: row = w->touched / 5, col = w->touched % 5; break;
    default: break;
    }
    next = row * 5 + col;
    // The target may lie in the gap of a short last row. With 12 creatures, right from 11 wraps to
    // 10, up from 3 would reach 13 and stops at 8, down from 8 wraps to 3, and left from 10 goes
    // to 11.
    if (next >= n) {
      if (w->request == VOSKZUV_HABITAT_REQ_RIGHT) next = row * 5;
      else if (w->request == VOSKZUV_HABITAT_REQ_UP) next = (row - 1) * 5 + col;
      else if (w->request == VOSKZUV_HABITAT_REQ_DOWN) next = col;
      else next = n - 1;
    }
    if (next < 0 || next >= n) next = n - 1;
  }
  w->cursor = next;
  const bool moved = next != old;
  // A touch animates the icon but draws no frame. Coming from the list it sounds as a decision
  // even on the cell already selected; inside the grid it sounds only if the cell changed.
  if (w->request == VOSKZUV_HABITAT_REQ_TOUCH_CURSOR || w->request == VOSKZUV_HABITAT_REQ_TOUCH_LIST) {
    if (HasSpecies(w, next)) {
      VoskzuvHabitatGraphic_AnimateIcon(G(w), (u32)next, TRUE);
      if (w->request == VOSKZUV_HABITAT_REQ_TOUCH_LIST) QJL_SndSEPlay(SE_DECIDE);
      else if (moved) QJL_SndSEPlay(SE_CURSOR);
    }
    w->cursorShown = 0;
  } else {
    w->cursorShown = 1;
    if (next < n) {
      VoskzuvHabitatGraphic_SetCellPalette(G(w), (u32)next, VOSKZUV_HABITAT_CELL_CURSOR);
      VoskzuvHabitatGraphic_AnimateIcon(G(w), (u32)next, TRUE);
    }
    if (w->request != VOSKZUV_HABITAT_REQ_NONE && moved) QJL_SndSEPlay(SE_CURSOR);
  }
  PrintChoose(w);
  w->step = 1;
}

void SeqLeaveCursor(VoskzuvHabitatWork *w) {
  if (w->step == 0) {
    VoskzuvHabitatGraphic_StartActorAnim(G(w), VOSKZUV_HABITAT_ACT_BACK, 9);
    QJL_SndSEPlay(SE_BACK);
    w->step = 1;
    return;
  }
  // Waits for both the sound and the button animation, then undoes what opening the cursor did:
  // the cell, the hidden list buttons and the prompt, whose text area must match the one printed
  // in PrintChoose.
  if (SePlaying() || Animating(w, VOSKZUV_HABITAT_ACT_BACK)) return;
  CursorOff(w);
  ShowListButtons(w, TRUE);
  Show(w, VOSKZUV_HABITAT_ACT_CHOOSE, FALSE);
  VoskzuvHabitatGraphic_ClearArea(G(w), 0, 124, 172, 96, 16);
  VoskzuvHabitatGraphic_StartActorAnim(G(w), VOSKZUV_HABITAT_ACT_BACK, 1);
  VoskzuvHabitat_SetSequence(w, VOSKZUV_HABITAT_SEQ_LIST, VOSKZUV_HABITAT_REQ_NONE);
}

u32 ButtonActor(s32 request) {
  return request == VOSKZUV_HABITAT_REQ_CLOSE  ? VOSKZUV_HABITAT_ACT_CLOSE
         : request == VOSKZUV_HABITAT_REQ_BACK ? VOSKZUV_HABITAT_ACT_BACK
                                               : VOSKZUV_HABITAT_ACT_CHOOSE;
}

// The request set on entry is kept through both steps: the first uses it to pick the result, the
// second to know which button animation to wait for. The result is 0 for close, 1 for back and 2
// for a chosen creature.
void SeqButton(VoskzuvHabitatWork *w) {
  if (w->step == 0) {
    // The place is saved on every way out, but the type and season only when a creature is chosen.
    // Closing or going back therefore leaves the saved type and season as they were.
    VoskzuvHabitatSave_SetZone(w->habitatSave, Area(w).zone);
    if (w->request == VOSKZUV_HABITAT_REQ_CLOSE) {
      VoskzuvHabitatGraphic_StartActorAnim(G(w), VOSKZUV_HABITAT_ACT_CLOSE, 8);
      QJL_SndSEPlay(SE_CLOSE);
      w->param->result = 0;
    } else if (w->request == VOSKZUV_HABITAT_REQ_BACK) {
      VoskzuvHabitatGraphic_StartActorAnim(G(w), VOSKZUV_HABITAT_ACT_BACK, 9);
      QJL_SndSEPlay(SE_BACK);
      w->param->result = 1;
    } else if (HasSpecies(w, w->cursor)) {
      VoskZuv_SetLastSpecies(w->index, w->gridSpecies[w->cursor]);
      VoskzuvHabitatGraphic_StartActorAnim(G(w), VOSKZUV_HABITAT_ACT_CHOOSE, 29);
      QJL_SndSEPlay(SE_DECIDE);
      w->param->result = 2;
      VoskzuvHabitatSave_SetType(w->habitatSave, (u32)w->type);
      VoskzuvHabitatSave_SetSeason(w->habitatSave, (u32)w->season);
    }
    w->step = 1;
    return;
  }
  if (!Animating(w, ButtonActor(w->request)))
    VoskzuvHabitat_SetSequence(w, VOSKZUV_HABITAT_SEQ_FADE_OUT, VOSKZUV_HABITAT_REQ_NONE);
}

// Steps 0 to 2 handle the completed place with its message and music; steps 3 to 5 bring down the
// stamp of one type and save it. A plain stamp starts at step 3, and a completed place goes on
// there only if the current type also has a stamp due.
void SeqAward(VoskzuvHabitatWork *w) {
  ClActor *stamp = VoskzuvHabitatGraphic_GetActor(G(w), VOSKZUV_HABITAT_ACT_STAMP);
  switch (w->step) {
  case 0:
    if (w->award != VOSKZUV_HABITAT_AWARD_PLACE) {
      w->step = 3;
      return;
    }
    {
      QJL_StrBuf *s = PlaceText(w, MSG_PLACE_COMPLETE);
      // Marking the caught help as shown here keeps it from following the place message when a
      // caught stamp comes next.
      VoskzuvHabitatSave_SetCaughtMessageShown(w->habitatSave);
      VoskzuvHabitatGraphic_CreateMessageWindow(G(w), 10, 5);
      VoskzuvHabitatGraphic_StartMessage(G(w), s);
      if (s) QJL_StrBufFree(s);
    }
    // Paired with the pop in step 2. Steps 1 and 2 have no other way out, so the earlier music is
    // restored once.
    QJL_SndBGMPush();
    QJL_SndBGMPlay(BGM_COMPLETE, 0xFFFF);
    // The flag must be set before step 2 calls GetAward again; otherwise that call would return
    // the place award a second time.
    VoskzuvHabitatSave_SetHabitatFlag(w->habitatSave, HabitatIndex(w));
    w->step = 1;
    return;
  case 1:
    if (QJL_SndIsPlaying(BGM_COMPLETE) || VoskzuvHabitatGraphic_GetMessageState(G(w)) != VOSKZUV_HABITAT_MSG_DONE)
      return;
    VoskzuvHabitatGraphic_WaitMessage(G(w));
    w->step = 2;
    return;
  case 2: {
    if (!(GCTX_HIDGetPressedKeys() & (KEY_A | KEY_B)) && !QJL_HIDIsTouchPressed()) return;
    QJL_SndBGMPop();
    VoskzuvHabitatGraphic_CloseMessage(G(w));
    // Read before the loop below writes the fields. Once every type is at the caught level
    // TypeAward returns 0, and the stamp animation would be skipped.
    const u32 a = VoskzuvHabitat_GetAward(w);
    for (u32 t = 0; t < 3; t++)
      VoskzuvHabitatSave_SetHabitatField(w->habitatSave, HabitatIndex(w), t, VOSKZUV_HABITAT_AWARD_CAUGHT);
    if (a) {
      w->award = a;
      w->step = 3;
      return;
    }
    UpdateNewMarks(w);
    VoskzuvHabitat_SetSequence(w, VOSKZUV_HABITAT_SEQ_LIST, VOSKZUV_HABITAT_REQ_NONE);
    return;
  }
  case 3:
    VoskzuvHabitatGraphic_StartActorAnim(G(w), VOSKZUV_HABITAT_ACT_STAMP,
                                         w->award == VOSKZUV_HABITAT_AWARD_SEEN ? 27 : 26);
    // The stamp is moved to priority 0 while it comes down and goes back to 1, its resting value
    // in UpdateStamp, when the animation ends.
    if (stamp) ClActor_SetBgPriority(stamp, 0);
    w->awardFrames = 0;
    w->step = 4;
    return;
  case 4:
    // The count starts at 0 and rises after this test, so the sound plays on the twentieth call of
    // this step.
    if (w->awardFrames == 19) QJL_SndSEPlay(SE_STAMP);
    w->awardFrames++;
    if (Animating(w, VOSKZUV_HABITAT_ACT_STAMP)) return;
    if (stamp) ClActor_SetBgPriority(stamp, 1);
    w->step = 5;
    return;
  default:
    if (w->award == VOSKZUV_HABITAT_AWARD_SEEN || w->award == VOSKZUV_HABITAT_AWARD_CAUGHT)
      VoskzuvHabitatSave_SetHabitatField(w->habitatSave, HabitatIndex(w), (u32)w->type, w->award);
    UpdateNewMarks(w);
    // The first stamp of each kind leads to its help message, and the shown flags in the save keep
    // it from appearing again. w->award is left set because SeqAllComplete uses it to pick the
    // text.
    if ((w->award == VOSKZUV_HABITAT_AWARD_CAUGHT && !VoskzuvHabitatSave_IsCaughtMessageShown(w->habitatSave)) ||
        (w->award == VOSKZUV_HABITAT_AWARD_SEEN && !VoskzuvHabitatSave_IsSeenMessageShown(w->habitatSave)))
      VoskzuvHabitat_SetSequence(w, VOSKZUV_HABITAT_SEQ_ALL_COMPLETE, VOSKZUV_HABITAT_REQ_NONE);
    else
      VoskzuvHabitat_SetSequence(w, VOSKZUV_HABITAT_SEQ_LIST, VOSKZUV_HABITAT_REQ_NONE);
    return;
  }
}

void SeqAllComplete(VoskzuvHabitatWork *w) {
  switch (w->step) {
  case 0: {
    const bool caught = w->award == VOSKZUV_HABITAT_AWARD_CAUGHT;
    if (caught) VoskzuvHabitatSave_SetCaughtMessageShown(w->habitatSave);
    else VoskzuvHabitatSave_SetSeenMessageShown(w->habitatSave);
    QJL_StrBuf *s = PlaceText(w, caught ? MSG_CAUGHT_HELP : MSG_SEEN_HELP);
    VoskzuvHabitatGraphic_CreateMessageWindow(G(w), 8, 9);
    VoskzuvHabitatGraphic_StartMessage(G(w), s);
    if (s) QJL_StrBufFree(s);
    w->step = 1;
    return;
  }
  case 1:
    if (VoskzuvHabitatGraphic_GetMessageState(G(w)) != VOSKZUV_HABITAT_MSG_DONE) return;
    VoskzuvHabitatGraphic_WaitMessage(G(w));
    w->step = 2;
    return;
  default:
    VoskzuvHabitatGraphic_CloseMessage(G(w));
    VoskzuvHabitat_SetSequence(w, VOSKZUV_HABITAT_SEQ_LIST, VOSKZUV_HABITAT_REQ_NONE);
    return;
  }
}

// Registered with the work as its argument, so ProcEnd has to remove it before the graphics and
// the work go away.
void VBlankTask(QJL_TCB *, void *arg) {
  QJL_BGSysUpdate();
  VoskzuvHabitatGraphic_VBlank(&((VoskzuvHabitatWork *)arg)->graphics);
}

}  // namespace

// Indexed by the sequence number, so the order must match the VOSKZUV_HABITAT_SEQ values; a
// handler put in the wrong place would run for another sequence. The final null entry lies past
// the range that ProcMain accepts.
QZ_MACHDATA static VoskzuvHabitatSeqFunc sVoskzuvHabitatSequences[VOSKZUV_HABITAT_SEQUENCES + 1] = {
    SeqInit,       SeqFadeIn,        SeqFadeOut,    SeqList,   SeqLeaveCursor, SeqChangeSeason, SeqChangeArea,
    SeqChangeType, SeqCursor,        SeqMoveCursor, SeqAward,  SeqButton,      SeqAllComplete,  nullptr,
};

// Returns the first row with the zone. An unknown zone gives 0, which a caller cannot tell from a
// match on row 0.
u32 VoskzuvHabitat_GetHabitatIndex(u32 zone) {
  for (u32 r = 0; r < VOSKZUV_HABITAT_ROWS; r++)
    if (sVoskzuvHabitatAreas[r].zone == zone) return r;
  return 0;
}

// The place award comes first until its flag is saved; after that only the type being shown is
// considered. Stamps due on other types wait until their tab is opened.
u32 VoskzuvHabitat_GetAward(VoskzuvHabitatWork *w) {
  if (Area(w).complete && !VoskzuvHabitatSave_IsHabitatFlagSet(w->habitatSave, HabitatIndex(w)))
    return VOSKZUV_HABITAT_AWARD_PLACE;
  return TypeAward(w, (u32)w->type);
}

// The new sequence runs on the next call of ProcMain, starting at step 0. Handlers must not set
// w->step after calling this, or the new sequence would start in the middle.
void VoskzuvHabitat_SetSequence(VoskzuvHabitatWork *w, u32 sequence, s32 request) {
  w->sequence = sequence;
  w->request = request;
  w->step = 0;
}

int VoskzuvHabitat_ProcInit(QJL_Proc *proc, int *, void *param, void *) {
  QJL_HeapCreateChild(1, kHeap, VOSKZUV_HABITAT_HEAP_SIZE);
  auto *w = (VoskzuvHabitatWork *)QJL_ProcInitSubsystem(proc, sizeof(VoskzuvHabitatWork), kHeap);
  // The zeroed work is also the starting state: sequence 0 is SeqInit, at step 0, with the cursor
  // on cell 0.
  std::memset(w, 0, sizeof *w);
  w->param = (VoskzuvHabitatParam *)param;
  w->index = GameData_GetVoskzuv(w->param->gameData);
  w->habitatSave = SaveControl_GetVoskzuvHabitatSave(GameData_GetSaveControl(w->param->gameData));
  w->messages = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MSG_ARC, MSG_BANK, kHeap);
  w->wordSet = QJL_WordSetSystemCreateDefault(kHeap);
  VoskzuvHabitatGraphic_Init(&w->graphics, w->param->gameData);
  // Added last, because the task may run at the next vertical blank and uses the graphics set up
  // just above.
  w->vblankTask = QJL_VBlankTCBAdd(VBlankTask, w, 0);
  return 1;
}

int VoskzuvHabitat_ProcMain(QJL_Proc *, int *, void *, void *work) {
  auto *w = (VoskzuvHabitatWork *)work;
  // A null entry is skipped: the sequence stays where it is.
  if (w->sequence < VOSKZUV_HABITAT_SEQUENCES && sVoskzuvHabitatSequences[w->sequence])
    sVoskzuvHabitatSequences[w->sequence](w);
  // Tested after the handler, so the call that ends the fade-out returns at once without another
  // graphics update.
  if (w->end) return 1;
  VoskzuvHabitatGraphic_Main(&w->graphics);
  return 0;
}

int VoskzuvHabitat_ProcEnd(QJL_Proc *proc, int *, void *, void *work) {
  auto *w = (VoskzuvHabitatWork *)work;
  // Teardown runs backwards: the task goes first because it uses the graphics, then the graphics
  // and texts, then the work itself. The heap is deleted last because all of these were made while
  // it existed and several were allocated from it.
  if (w->vblankTask) QJL_TCBRemove(w->vblankTask);
  w->vblankTask = nullptr;
  VoskzuvHabitatGraphic_Exit(&w->graphics);
  if (w->wordSet) QJL_WordSetSystemFree(w->wordSet);
  if (w->messages) QJL_MsgDataFree(w->messages);
  QJL_ProcReleaseSubsystem(proc);
  QJL_HeapDelete(kHeap);
  return 1;
}

QZ_MACHDATA PROC_FUNCTIONS VoskzuvHabitat_ProcFunctions = {VoskzuvHabitat_ProcInit, VoskzuvHabitat_ProcMain,
                                                          VoskzuvHabitat_ProcEnd};

}  // namespace QZ_NS
