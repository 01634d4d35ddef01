// The party select list: a field menu asking which of two teams goes, with
// the team under the cursor previewed above it (icons, held items, levels
// and gender marks) and a third row that cancels.
#include "m2/party_select_list.h"

#include <cstdio>
#include <initializer_list>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m2/app_menu_common.h"
#include "m2/arc.h"
#include "m2/bmp_menu_list.h"
#include "m2/cl_act.h"
#include "m2/field_msgbg.h"
#include "m2/field_msgbg_menu.h"
#include "m2/field_msgbg_syswin.h"
#include "m2/fieldmap.h"
#include "m2/font.h"
#include "m2/msgdata.h"
#include "m2/script_msg.h"
#include "m2/strbuf.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"
#include "m2/voskgra.h"
#include "m2/wordset.h"

namespace QZ_NS {

// Menu rows 0 and 1 double as team indices, so a chosen row can be used directly as a team number;
// row 2 is the cancel result. The P_ values are parameter numbers for VoskParty_GetParam.
enum : u32 {
  PSL_TEAMS = 2,
  PSL_SLOTS = 6,
  PSL_ACTORS = 32,
  PSL_ACTOR_PRIORITY = 10,
  PSL_ROWS = 3,
  PSL_ROW_CANCEL = 2,
  PSL_MSG_FILE = 104,
  PSL_MSG_ASK = 3,
  PSL_MSG_LEVEL = 4,
  PSL_MSG_MALE = 5,
  PSL_MSG_FEMALE = 6,
  PSL_FONT_ARCHIVE = 23,
  PSL_ITEM_ICON_ARCHIVE = 82,
  PSL_ICON_PLTT_OFFSET = 192,
  PSL_ITEM_PLTT_OFFSET = 288,
  PSL_ITEM_CELL_VARIANT = 1,
  PSL_LEVEL_COLOUR = 1088,
  PSL_PREVIEW_X = 1,
  PSL_PREVIEW_Y = 2,
  PSL_PREVIEW_W = 30,
  PSL_PREVIEW_H = 6,
  P_SPECIES = 5,
  P_ITEM = 6,
  P_EGG = 76,
  P_GENDER = 110,
  P_FORM = 111,
  P_LEVEL = 158,
  P_ICON_KIND = 171,
  P_NAMED = 173,
  ICON_KIND_EGG_LOOK = 650,
  GENDER_MALE = 0,
  GENDER_FEMALE = 1,
  GENDER_NONE = 2,
  SPECIES_MARKED_A = 29,
  SPECIES_MARKED_B = 32,
};

// The list menu's window request as the ROM holds it; the row callback is
// the program's.
struct PartySelectRequestRom {
  ListMenuRequestHead head;
  u8 spacing;
  u16 paging;
  u16 charWidth, charHeight, x, y, width, height;
};
// The asset descriptor for this record reads u16*2, u8*6 and u16*7, which is 4 + 6 + 14 = 24
// bytes; a struct of another size would shift the fields filled from it.
static_assert(sizeof(PartySelectRequestRom) == 24, "the request's ROM layout");

QZ_MACHDATA static ListMenuItem sPartySelectRows[PSL_ROWS];
QZ_ASSET(QZ_GAME_CODE, "party_select_list_sPartySelectRows", sPartySelectRows, "u32*2")
QZ_MACHDATA static PartySelectRequestRom sPartySelectRequest;
QZ_ASSET(QZ_GAME_CODE, "party_select_list_sPartySelectRequest", sPartySelectRequest, "u16*2,u8*6,u16*7")
QZ_MACHDATA static ClActorSetup sVoskIconSetup;
QZ_ASSET(QZ_GAME_CODE, "party_select_list_sVoskIconSetup", sVoskIconSetup, "s16*2,u16,u8*2")
QZ_MACHDATA static ClActorSetup sItemIconSetup;
QZ_ASSET(QZ_GAME_CODE, "party_select_list_sItemIconSetup", sItemIconSetup, "s16*2,u16,u8*2")

struct PartySelectList {
  Field *field;
  // Borrowed from the caller: PartySelectList_Delete does not free the parties, so they must
  // outlive the list.
  VoskParty *teams[PSL_TEAMS];
  u32 heapId;
  u8 team0Fails;
  u32 team1Fails;
  ClActUnit *unit;
  // Indexed by team * PSL_SLOTS + slot, as are items and iconChars; a null entry means no sprite
  // for that slot.
  ClActor *icons[PSL_TEAMS * PSL_SLOTS];
  ClActor *items[PSL_TEAMS * PSL_SLOTS];
  // Resource handles, here and below: -1 means not loaded, since 0 counts as a valid handle.
  s32 iconPltt, iconCells;
  s32 iconChars[PSL_TEAMS * PSL_SLOTS];
  s32 itemPltt, itemCells, itemChars;
  QJL_WordSet *words;
  MsgBGPrinter *printer;
  QJL_MsgData *msg;
  ListMenuUI *menu;
  SysWin *window;
  MsgWin *preview;
  QJL_Font *font;
  // The row to report: 0 or 1 for a team, 2 for cancel.
  s32 chosen;
  // 0 opens the question, 1 waits for its text and opens the menu, 2 waits for a choice, 3 is
  // done.
  u8 step;
  u8 finished;
};

static HeapID Heap(const PartySelectList *l) { return (HeapID)l->heapId; }

static u32 Param(PartyVsk *c, u32 p) { return VoskParty_GetParam(c, p, nullptr); }

static u32 Count(const PartySelectList *l, u32 team) {
  VoskParty *p = l->teams[team];
  return p ? VoskParty_GetVskCount(p) : 0;
}

// Shows one team's sprites and hides the other's; -1 hides both. Index 7 gives 7 / 6 = 1, so it
// belongs to team 1. The sign test comes first because the cast would turn -1 into a huge number.
static void ShowTeam(PartySelectList *l, s32 team) {
  for (u32 i = 0; i < PSL_TEAMS * PSL_SLOTS; i++) {
    const BOOL on = team >= 0 && i / PSL_SLOTS == (u32)team;
    if (l->icons[i]) ClActor_SetVisible(l->icons[i], on);
    if (l->items[i]) ClActor_SetVisible(l->items[i], on);
  }
}

// Clearing the pointer makes a second call harmless and lets DrawPartyDetails create a new window
// later.
static void RemovePreview(PartySelectList *l) {
  if (l->preview) MsgBGPrinter_DeleteMsgWin(l->preview);
  l->preview = nullptr;
}

// The team's levels and gender marks in the preview window, then only its
// icons shown.
static void DrawPartyDetails(PartySelectList *l, u32 team) {
  // The window is made on first use and kept while the cursor moves between the two teams; only
  // its contents are cleared and redrawn.
  if (!l->preview)
    l->preview = FieldMsgBG_CreateMoneyWin(l->printer, l->msg, PSL_PREVIEW_X, PSL_PREVIEW_Y, PSL_PREVIEW_W, PSL_PREVIEW_H);
  if (!l->preview) return;
  MsgBGPrinter_ClearMsgWin(l->preview);
  QJL_StrBuf *pattern = QJL_StrBufCreate(64, Heap(l));
  QJL_StrBuf *text = QJL_StrBufCreate(64, Heap(l));
  for (u32 i = 0; i < Count(l, team) && i < PSL_SLOTS; i++) {
    PartyVsk *c = VoskParty_GetVsk(l->teams[team], i);
    // An egg shows neither level nor gender. Its column stays blank because i still advances,
    // which keeps the later members under their own icons.
    if (Param(c, P_EGG)) continue;
    QJL_MsgDataLoadStrbuf(l->msg, PSL_MSG_LEVEL, pattern);
    WordSetNumber(l->words, 0, (s32)Param(c, P_LEVEL), 3, NUMBER_LEFT, TRUE);
    QJL_WordSetFormatStrbuf(l->words, text, pattern);
    // Columns are 40 pixels apart, the same pitch as the icons in LoadIcons, so slot 2 prints at x
    // 80. Changing one pitch means changing the other.
    MsgBGPrinter_MsgWinPrintStrColorFont(l->preview, (u16)(40 * i), 32, text, PSL_LEVEL_COLOUR, l->font);
    const u32 gender = Param(c, P_GENDER);
    const u32 species = Param(c, P_SPECIES);
    if (gender == GENDER_NONE) continue;
    // These two species get no gender mark while P_NAMED is 0.
    if ((species == SPECIES_MARKED_A || species == SPECIES_MARKED_B) && Param(c, P_NAMED) == 0) continue;
    QJL_MsgDataLoadStrbuf(l->msg, gender == GENDER_MALE ? PSL_MSG_MALE : PSL_MSG_FEMALE, text);
    // The mark goes 31 pixels into the column and at y 16 instead of 32: for slot 1 that is x 71,
    // with the level at x 40.
    MsgBGPrinter_MsgWinPrintStrColorFont(l->preview, (u16)(40 * i + 31), 16, text, PSL_LEVEL_COLOUR, l->font);
  }
  QJL_StrBufFree(pattern);
  QJL_StrBufFree(text);
  ShowTeam(l, (s32)team);
}

// Called by the menu with the value of the row under the cursor. The work pointer is the list that
// PartySelectList_Main hands over when it creates the menu.
static void OnCursor(BmpMenuList *list, s32 value, u8) {
  PartySelectList *l = (PartySelectList *)BmpMenuList_GetWork(list);
  if (!l) return;
  if (value == 0 || value == 1) {
    DrawPartyDetails(l, (u32)value);
    return;
  }
  // On the cancel row there is no team to preview, so the window and all icons go.
  RemovePreview(l);
  ShowTeam(l, -1);
}

static void OnRow(BmpMenuList *list, s32, u8) { BmpMenuList_SetOverrideColors(list, 1, 0, 2); }

// Loads the sprite resources and creates the actors for both teams up front, all hidden, so that
// moving the cursor only switches visibility. Creatures share a palette and cells but each loads
// its own characters; item icons share everything.
static void LoadIcons(PartySelectList *l) {
  l->unit = ClActUnit_Create(PSL_ACTORS, PSL_ACTOR_PRIORITY, Heap(l));
  if (QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(ARC_VOSK_ICONS, Heap(l))) {
    l->iconPltt = ClActSys_LoadPltt(arc, VoskIcon_GetPaletteFile(), CLACT_VRAM_MAIN, PSL_ICON_PLTT_OFFSET, Heap(l));
    l->iconCells = ClActSys_LoadCellAnims(arc, VoskIcon_GetCellFile_Main(), getOBJTileMapping_MainEng(), Heap(l));
    for (u32 t = 0; t < PSL_TEAMS; t++)
      for (u32 i = 0; i < Count(l, t) && i < PSL_SLOTS; i++) {
        PartyVsk *c = VoskParty_GetVsk(l->teams[t], i);
        const u32 slot = t * PSL_SLOTS + i;
        // The handle is stored before the checks below, so PartySelectList_Delete frees the
        // characters even when no actor is made from them.
        l->iconChars[slot] =
            ClActSys_LoadChars(arc, VoskIcon_GetFileOfVsk(VoskParty_GetBoxVsk(c)), FALSE, CLACT_VRAM_MAIN, Heap(l));
        if (!l->unit || l->iconChars[slot] < 0 || l->iconPltt < 0 || l->iconCells < 0) continue;
        // A copy, so the shared template keeps its own x. Slot 3 lands at 24 + 120 = 144; both
        // teams use the same positions because only one is visible at a time.
        ClActorSetup s = sVoskIconSetup;
        s.x = (s16)(24 + 40 * i);
        l->icons[slot] = ClActor_Create(l->unit, (u16)l->iconChars[slot], (u16)l->iconPltt, (u16)l->iconCells, &s, 0,
                                        Heap(l));
        if (!l->icons[slot]) continue;
        ClActor_SetPalette(l->icons[slot],
                           VoskIcon_GetPalette(Param(c, P_SPECIES), Param(c, P_FORM), Param(c, P_GENDER),
                                               Param(c, P_ICON_KIND) == ICON_KIND_EGG_LOOK),
                           0);
        ClActor_SetVisible(l->icons[slot], FALSE);
      }
    QJL_ArcToolFree(arc);
  }
  if (QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(PSL_ITEM_ICON_ARCHIVE, Heap(l))) {
    l->itemPltt =
        ClActSys_LoadPltt(arc, AppMenuCommon_GetItemIconPaletteFile(), CLACT_VRAM_MAIN, PSL_ITEM_PLTT_OFFSET, Heap(l));
    l->itemCells = ClActSys_LoadCellAnims(arc, AppMenuCommon_GetItemIconCellFile(PSL_ITEM_CELL_VARIANT),
                                          AppMenuCommon_GetItemIconAnimFile(PSL_ITEM_CELL_VARIANT), Heap(l));
    l->itemChars = ClActSys_LoadChars(arc, AppMenuCommon_GetItemIconCharFile(), FALSE, CLACT_VRAM_MAIN, Heap(l));
    QJL_ArcToolFree(arc);
  }
  // Item icons are optional: if a resource is missing, the entries stay null and the rest of the
  // menu works without them.
  if (!l->unit || l->itemPltt < 0 || l->itemCells < 0 || l->itemChars < 0) return;
  for (u32 t = 0; t < PSL_TEAMS; t++)
    for (u32 i = 0; i < Count(l, t) && i < PSL_SLOTS; i++) {
      PartyVsk *c = VoskParty_GetVsk(l->teams[t], i);
      const u32 item = Param(c, P_ITEM);
      if (item == 0) continue;
      ClActorSetup s = sItemIconSetup;
      // Eight pixels to the right of the creature's icon in the same column.
      s.x = (s16)(32 + 40 * i);
      ClActor *a = ClActor_Create(l->unit, (u16)l->itemChars, (u16)l->itemPltt, (u16)l->itemCells, &s, 0, Heap(l));
      if (!a) continue;
      // All items are drawn from one character set, with sequence 1 for mail and 0 for anything
      // else.
      ClActor_SetSequence(a, QVL_ItemIsMail(item) ? 1 : 0);
      ClActor_SetVisible(a, FALSE);
      l->items[t * PSL_SLOTS + i] = a;
    }
}

// Builds the list without opening a window; PartySelectList_Main does that. The actor arrays and
// the window and menu pointers are not set here and rely on the allocation starting out zeroed.
PartySelectList *PartySelectList_Create(Field *field, VoskParty *team0, VoskParty *team1, BOOL team0Fails,
                                        BOOL team1Fails, HeapID heap) {
  PartySelectList *l = (PartySelectList *)QJL_HeapAlloc(heap, sizeof(PartySelectList), TRUE);
  l->field = field;
  l->teams[0] = team0;
  l->teams[1] = team1;
  l->heapId = heap;
  l->team0Fails = team0Fails ? 1 : 0;
  l->team1Fails = team1Fails ? 1 : 0;
  // Cancel is the default, so deleting the list before a choice is made reports a cancel.
  l->chosen = PSL_ROW_CANCEL;
  // Must be set before the early return below, because PartySelectList_Delete frees every handle
  // that is 0 or more.
  l->iconPltt = l->iconCells = l->itemPltt = l->itemCells = l->itemChars = -1;
  for (s32 &c : l->iconChars) c = -1;
  l->printer = field ? Field_GetMsgBGSys(field) : nullptr;
  if (!l->printer || !team0 || !team1) {
    // Nothing to ask through: the list is cancelled at once.
    std::fprintf(stderr, "qzport: party select list: %s; cancelled\n",
                 l->printer ? "a team is missing" : "no field message system");
    // With step 3 the first call of PartySelectList_Main returns TRUE, and the caller goes on to
    // PartySelectList_Delete as after a normal cancel.
    l->finished = 1;
    l->step = 3;
    return l;
  }
  l->words = QJL_WordSetSystemCreateDefault(heap);
  l->font = QJL_FontCreate(PSL_FONT_ARCHIVE, 0, FONT_STREAMED, FALSE, heap);
  l->msg = MsgBGPrinter_CreateMsgData(l->printer, PSL_MSG_FILE);
  LoadIcons(l);
  return l;
}

// Call repeatedly until it returns TRUE, then read the result through PartySelectList_Delete. A
// null list counts as finished, so a caller does not wait on it forever.
BOOL PartySelectList_Main(PartySelectList *l) {
  if (!l) return TRUE;
  switch (l->step) {
  case 0:
    l->window = MsgBGPrinter_CreateBottomSysWin(l->printer, l->msg);
    MsgBGPrinter_SysWinPrintMsg(l->window, 0, 0, PSL_MSG_ASK);
    l->step = 1;
    break;
  case 1: {
    // The menu opens only after the question has finished printing.
    if (!MsgBGPrinter_SysWinMain(l->window)) break;
    ListMenuCore *options = MsgBGPrinter_CreateMenuItemsFromTable(sPartySelectRows, PSL_ROWS, l->msg, Heap(l));
    ListMenuRequest request{};
    // Copied field by field because the stored record has no place for the row callback, which is
    // added last.
    const PartySelectRequestRom &r = sPartySelectRequest;
    request.head = r.head;
    request.spacing = r.spacing;
    request.paging = r.paging;
    request.charWidth = r.charWidth;
    request.charHeight = r.charHeight;
    request.x = r.x;
    request.y = r.y;
    request.width = r.width;
    request.height = r.height;
    request.lineCallback = OnRow;
    l->menu = MsgBGPrinter_CreateMenuFuncCallback(l->printer, &request, options, 0, 0, OnCursor, OnRow, l);
    if (!l->menu) {
      // With no menu to take the items over, they are released here.
      MsgBGPrinter_DeleteMenuItems(options);
      std::fprintf(stderr, "qzport: party select list: no room for its menu; cancelled\n");
      l->chosen = PSL_ROW_CANCEL;
      l->step = 3;
    } else {
      l->step = 2;
    }
    break;
  }
  case 2: {
    // No input is taken while text is still queued, so a choice cannot close the windows in the
    // middle of printing.
    if (!MsgBGPrinter_IsPrintQueFinished(l->printer)) break;
    const s32 r = ListMenuUI_Update(l->menu);
    if (r == LISTMENU_NONE) break;
    MsgBGPrinter_DeleteMenuFunc(l->menu);
    l->menu = nullptr;
    RemovePreview(l);
    ShowTeam(l, -1);
    if (l->window) MsgBGPrinter_DeleteSysWin(l->window);
    l->window = nullptr;
    // Any result other than 0 or 1 becomes the cancel row.
    l->chosen = r == 0 || r == 1 ? r : (s32)PSL_ROW_CANCEL;
    l->step = 3;
    break;
  }
  default:
    l->finished = 1;
    return TRUE;
  }
  return FALSE;
}

ClActor *PartySelectList_GetIcon(PartySelectList *l, u32 team, u32 slot) {
  // Without the slot check, team 0 slot 6 would give index 6, which is team 1's first icon.
  return l && team < PSL_TEAMS && slot < PSL_SLOTS ? l->icons[team * PSL_SLOTS + slot] : nullptr;
}
ClActor *PartySelectList_GetItemIcon(PartySelectList *l, u32 team, u32 slot) {
  return l && team < PSL_TEAMS && slot < PSL_SLOTS ? l->items[team * PSL_SLOTS + slot] : nullptr;
}

BmpWin *PartySelectList_GetPreview(PartySelectList *l) {
  return l && l->preview ? MsgBGPrinter_GetMsgWinBmpWin(l->preview) : nullptr;
}

// Frees everything the list holds and returns the chosen row. It may be called at any step, even
// with the menu still open, since each pointer and handle is tested first.
s32 PartySelectList_Delete(PartySelectList *l, BOOL *fails) {
  if (!l) {
    if (fails) *fails = FALSE;
    return PSL_ROW_CANCEL;
  }
  const s32 row = l->chosen;
  // Set only when the chosen team carries its fail flag; a cancel never fails.
  if (fails) *fails = (row == 0 && l->team0Fails) || (row == 1 && l->team1Fails);
  if (l->menu) MsgBGPrinter_DeleteMenuFunc(l->menu);
  RemovePreview(l);
  if (l->window) MsgBGPrinter_DeleteSysWin(l->window);
  // Actors are deleted before their unit, and both before the characters, palettes and cells they
  // draw with.
  for (ClActor *&a : l->icons) {
    if (a) ClActor_Delete(a);
    a = nullptr;
  }
  for (ClActor *&a : l->items) {
    if (a) ClActor_Delete(a);
    a = nullptr;
  }
  if (l->unit) ClActUnit_Delete(l->unit);
  for (s32 c : l->iconChars)
    if (c >= 0) ClActSys_FreeChars((u32)c);
  if (l->itemChars >= 0) ClActSys_FreeChars((u32)l->itemChars);
  for (s32 p : {l->iconPltt, l->itemPltt})
    if (p >= 0) ClActSys_FreePltt((u32)p);
  for (s32 c : {l->iconCells, l->itemCells})
    if (c >= 0) ClActSys_FreeCellAnims((u32)c);
  // Released after the menu and windows that print with them.
  if (l->msg) MsgBGPrinter_DeleteMsgData(l->msg);
  if (l->font) QJL_FontFree(l->font);
  if (l->words) QJL_WordSetSystemFree(l->words);
  QJL_HeapFree(l);
  return row;
}

} // namespace QZ_NS
