// The party list's creature menu and what its items do: a pick by mode,
// the menu of each mode, the order swap with its slide, holding, giving,
// taking and moving items, mail, the field moves, hit-point sharing, the
// fusion partner and choosing battle entrants under a regulation.
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m2/bag_save.h"
#include "m2/bg_sys.h"
#include "m2/cl_act.h"
#include "m2/field_move.h"
#include "m2/heap.h"
#include "m2/mail.h"
#include "m2/regulation.h"
#include "m2/musical_system.h"
#include "m2/scrcmd_musical.h"
#include "m2/snd.h"
#include "m2/vosk_list.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"
#include "m2/zone_data.h"

namespace QZ_NS {

// The item and mail sub-menus (the second item list is for the orb holder),
// and the move of each field move for naming it.
QZ_MACHDATA static u8 sItemSubMenu[5] = {};
QZ_ASSET(QZ_GAME_CODE, "vosk_list_act_sItemSubMenu", sItemSubMenu, "u8")
QZ_MACHDATA static u8 sItemSubMenuOrb[5] = {};
QZ_ASSET(QZ_GAME_CODE, "vosk_list_act_sItemSubMenuOrb", sItemSubMenuOrb, "u8")
QZ_MACHDATA static u8 sMailSubMenu[5] = {};
QZ_ASSET(QZ_GAME_CODE, "vosk_list_act_sMailSubMenu", sMailSubMenu, "u8")
QZ_MACHDATA static u16 sHMMoves[14] = {};
QZ_ASSET(QZ_GAME_CODE, "vosk_list_act_sHMMoves", sHMMoves, "u16")

namespace {
enum : u32 {
  SE_DECIDE = 1356,
  SE_BACK = 1361,
  SE_BUZZER = 1367,
  SE_HEAL = 1391,
  SE_SLIDE = 1601,
  SE_SWAPPED = 1602,
  LAYER_MSG = 0,
  P_SPECIES = 5,
  P_ITEM = 6,
  P_EGG_BIT = 3,
  P_EGG = 76,
  P_MOVE1 = 54,
  P_MAIL = 167,
  P_SPECIES_OR_EGG = 171,
  P_HP = 160,
  P_MAX_HP = 161,
  // What P_SPECIES_OR_EGG reads for an egg, where P_SPECIES is used when the species itself is
  // wanted.
  SPECIES_EGG_SHOWN = 650,
  SPECIES_ORIGIN = 487,
  SPECIES_PLATES = 493,
  SPECIES_DRIVES = 649,
  SPECIES_FUSE_A = 643,
  SPECIES_FUSE_B = 644,
  ITEM_ORB = 112,
  BAG_FULL = 999,
  SLIDE_FAR = 16,
  NO_PLACE = 9,
  MAIL_BYTES = 64,
  RESULT_HP_SHARE_A = 22,
  RESULT_HP_SHARE_B = 23,
  RULE_FEWEST = 2,
  RULE_MOST = 3,
  RULE_LEVEL = 6,
  RULE_SAME_SPECIES = 7,
  RULE_SAME_ITEM = 8,
};
// Menu codes, closed by the end mark. Among those VoskList_DoMenuItem handles, 0 leaves for the
// status screen, 3 starts the order swap, 4 and 5 open the item and mail sub-menus, and 6 falls to
// its default case, back to the selection.
const u8 kField[] = {0, 1, 3, 4, 6, VOSK_LIST_MENU_END};
const u8 kFieldMail[] = {0, 1, 3, 5, 6, VOSK_LIST_MENU_END};
const u8 kFieldEgg[] = {0, 3, 6, VOSK_LIST_MENU_END};
const u8 kBattle[] = {8, 0, 6, VOSK_LIST_MENU_END};
const u8 kPlain[] = {0, 6, VOSK_LIST_MENU_END};
const u8 kMoves[] = {2, 6, VOSK_LIST_MENU_END};
const u8 kDaycare[] = {7, 0, 6, VOSK_LIST_MENU_END};
const u8 kChoose[] = {11, 0, 6, VOSK_LIST_MENU_END};
// The field move results of the moves that have one.
const u16 kHMMoves[][2] = {{15, 11}, {57, 12},  {127, 13}, {70, 14},  {19, 15},  {148, 16}, {100, 17},
                           {91, 18}, {230, 19}, {448, 20}, {291, 21}, {208, 22}, {135, 23}};
} // namespace

static VoskListParam *P(VoskListWork *w) { return w->param; }
static HeapID Heap(const VoskListWork *w) { return (HeapID)w->heapId; }
// A null creature reads as 0 in every field, and Set ignores it. At() returns null for an empty
// place, so its result can be passed straight in.
static u32 Get(PartyVsk *c, u32 p) { return c ? VoskParty_GetParam(c, p, nullptr) : 0; }
static void Set(PartyVsk *c, u32 p, u32 v) {
  if (c) VoskParty_SetParam(c, p, &v);
}
// The cursor can also stand on a button, such as VOSK_LIST_POS_CONFIRM, and a cleared mark is
// NO_PLACE; this test keeps both from being used as an index into the plates.
static BOOL IsPlate(s32 place) { return place >= 0 && place < (s32)VOSK_LIST_PARTY_MAX; }
static VoskListPlate *Plate(VoskListWork *w, s32 place) { return IsPlate(place) ? w->plates[place] : nullptr; }
static PartyVsk *At(VoskListWork *w, s32 place) {
  return IsPlate(place) && P(w)->party && (u32)place < VoskParty_GetVskCount(P(w)->party)
             ? VoskParty_GetVsk(P(w)->party, (u32)place)
             : nullptr;
}
static BOOL IsEgg(PartyVsk *c) { return Get(c, P_EGG) != 0; }
static void Show(ClActor *a, BOOL on) {
  if (a) ClActor_SetVisible(a, on);
}
// Without a bag the count is 0, which passes a test for a full stack, so callers that add to the
// bag test for the bag separately.
static u32 BagCount(VoskListWork *w, u32 item) {
  return P(w)->bag && item ? BagSave_GetItemCountByID(P(w)->bag, (u16)item) : 0;
}
static VoskListMessage *M(VoskListWork *w) { return w->message; }
// Fills one word slot of the next message. Callers set the slots they need one after another, here
// and with ItemWord, before VoskList_ShowMessage.
static void Nick(VoskListWork *w, u32 slot, PartyVsk *c) {
  VoskList_SetWords(w);
  VoskListMessage_SetVskName(w, M(w), slot, c);
}
static void ItemWord(VoskListWork *w, u32 slot, u32 item) {
  VoskList_SetWords(w);
  VoskListMessage_SetItemName(w, M(w), slot, item);
}
static void SmallWindow(VoskListWork *w, u32 kind, u32 id) {
  VoskListMessage_Open(w, M(w), kind);
  VoskListMessage_Print(w, M(w), id);
}
// State 2 is the plain selection, to which cancelled and finished actions return.
static void Select(VoskListWork *w) {
  w->seq = 2;
  VoskList_ShowModeMessage(w);
}

void VoskList_SetWords(VoskListWork *w) { VoskListMessage_CreateWordSet(w, M(w)); }

// State 19 ends the list. The cursor's place and the result are what the caller gets to read from
// the parameters.
void VoskList_Leave(VoskListWork *w, u32 result) {
  w->seq = 19;
  P(w)->position = (u32)w->cursor;
  P(w)->result = result;
}

// Results start at 11, so 0 is free to mean that the move has no use in the field. Move 57 gives
// 12.
u32 VoskList_GetHMResult(u32 move) {
  for (const auto &m : kHMMoves)
    if (m[0] == move) return m[1];
  return 0;
}

// ---------------------------------------------------------------- the pick and the menu

void VoskList_SelectVoskel(VoskListWork *w) {
  // When time is up the list ends at once, and neither the position nor the result is written.
  if (P(w)->timeUp == 1) {
    w->seq = 19;
    return;
  }
  switch (P(w)->mode) {
  case VOSK_LIST_MODE_CHOOSE:
  case VOSK_LIST_MODE_SCRIPT: VoskList_Leave(w, VOSK_LIST_RESULT_NONE); break;
  case VOSK_LIST_MODE_USE_ITEM: VoskList_SelectUseItem(w); break;
  case VOSK_LIST_MODE_TEACH: VoskList_SelectTeach(w); break;
  case VOSK_LIST_MODE_EVOLVE: VoskList_SelectEvolve(w); break;
  case VOSK_LIST_MODE_GIVE: {
    PartyVsk *t = w->target;
    const u32 held = Get(t, P_ITEM), item = P(w)->item;
    // Giving has four outcomes: held mail is never replaced, another held item leads to the swap
    // question, new mail has to be written first and so leaves the list, and anything else is
    // handed over at once.
    if (held && QVL_ItemIsMail(held)) {
      P(w)->result = VOSK_LIST_RESULT_ITEM_DONE;
      P(w)->position = (u32)w->cursor;
      VoskList_ShowMessage(w, 58, TRUE, VoskList_MessageDoneExit);
    } else if (held) {
      Nick(w, 0, t);
      VoskListMessage_SetItemTextName(w, M(w), 1, held);
      VoskList_ShowMessage(w, 59, FALSE, VoskList_AskSwapItem);
    } else if (QVL_ItemIsMail(item)) {
      VoskList_Leave(w, VOSK_LIST_RESULT_WRITE_MAIL);
    } else {
      P(w)->result = VOSK_LIST_RESULT_ITEM_DONE;
      P(w)->position = (u32)w->cursor;
      VoskList_SetHeldItem(w, t, item);
      VoskListPlate_Redraw(w, Plate(w, w->cursor));
      Nick(w, 0, t);
      ItemWord(w, 1, item);
      // The form depends on the held item, so this has to come after VoskList_SetHeldItem.
      VoskList_UpdateForms(w, t);
      VoskListFunc next = VoskList_DemoFollowUp(w, t, TRUE, FALSE);
      VoskList_ShowMessage(w, 92, TRUE, next ? next : VoskList_MessageDoneExit);
    }
    break;
  }
  case VOSK_LIST_MODE_MAIL_BOX: {
    PartyVsk *t = w->target;
    P(w)->position = (u32)w->cursor;
    const u32 slot = P(w)->mailSlot;
    if (Get(t, P_ITEM) != 0 || !P(w)->mailBox) {
      VoskList_ShowMessage(w, 109, TRUE, VoskList_MessageDoneExit);
      break;
    }
    // The slot is an index into the mail box, so a number past its end is turned away before any
    // copy is made.
    if (slot >= MAILBOX_MAILS) {
      std::fprintf(stderr, "qzport: the party list was given mail box slot %u of %u; nothing given\n", (unsigned)slot,
                   (unsigned)MAILBOX_MAILS);
      VoskList_ShowMessage(w, 109, TRUE, VoskList_MessageDoneExit);
      break;
    }
    // Works on a heap copy of the mail, which is freed once the creature's record has been set
    // from it.
    MailData *mail = MailBox_CopyMail((MailData *)P(w)->mailBox, 0, slot, Heap(w));
    if (mail) VoskParty_SetParam(t, P_MAIL, mail), QJL_HeapFree(mail);
    Set(t, P_ITEM, P(w)->item);
    // The box slot is emptied last, after the creature has the mail; clearing it earlier would
    // lose the text.
    MailBox_ResetMail((MailData *)P(w)->mailBox, 0, slot);
    VoskListPlate_Redraw(w, Plate(w, w->cursor));
    VoskList_ShowMessage(w, 108, TRUE, VoskList_MessageDoneExit);
    break;
  }
  case VOSK_LIST_MODE_FIELD:
  case VOSK_LIST_MODE_BATTLE:
  case VOSK_LIST_MODE_DAYCARE:
  case VOSK_LIST_MODE_SPIN_TRADE:
  case VOSK_LIST_MODE_ENTRY:
  case VOSK_LIST_MODE_TRIAL:
  case VOSK_LIST_MODE_MUSICAL:
    VoskList_OpenMenuScreen(w);
    QJL_BGSysLoadScr(LAYER_MSG);
    VoskList_OpenMenu(w);
    break;
  default:
    // The menu's state dims the screen at its first step.
    w->seq = 6, w->subSeq = 0;
    VoskList_OpenMenu(w);
    break;
  }
}

static void MenuPrompt(VoskListWork *w, u32 id) {
  Nick(w, 0, w->target);
  SmallWindow(w, 2, id);
}

// Chooses the code list and the prompt by mode, starting from the plain list and prompt 19. An egg
// is tested before the held item, so it never gets the item or mail entries.
void VoskList_OpenMenu(VoskListWork *w) {
  QJL_BGSysLoadScr(LAYER_MSG);
  PartyVsk *t = w->target;
  const BOOL egg = IsEgg(t);
  const u8 *codes = kPlain;
  u32 prompt = 19;
  switch (P(w)->mode) {
  case VOSK_LIST_MODE_FIELD:
    codes = egg ? kFieldEgg : QVL_ItemIsMail(Get(t, P_ITEM)) ? kFieldMail : kField;
    break;
  case VOSK_LIST_MODE_BATTLE:
  case VOSK_LIST_MODE_ENTRY:
  case VOSK_LIST_MODE_TRIAL: codes = egg ? kPlain : kBattle; break;
  case VOSK_LIST_MODE_USE_ITEM: {
    codes = kMoves;
    const u32 kind = VoskList_GetItemEffect(w, P(w)->item);
    // Item effects 26 and 27 ask with prompt 23, the others with 22; both show the list of moves.
    prompt = kind == 26 || kind == 27 ? 23 : 22;
    break;
  }
  case VOSK_LIST_MODE_DAYCARE: codes = egg ? kPlain : kDaycare; break;
  case VOSK_LIST_MODE_SPIN_TRADE:
    // In this mode just an egg can be chosen; another creature gets the plain menu.
    codes = egg ? kChoose : kPlain;
    if (egg) prompt = 174;
    break;
  case VOSK_LIST_MODE_MUSICAL: codes = MusicalSystem_CanJoin(t) ? kChoose : kPlain; break;
  default: prompt = 0; break;
  }
  if (prompt) MenuPrompt(w, prompt);
  VoskListMenu_Open(w, w->menu, codes);
}

// Not the same as VoskList_OpenSubMenu, which takes a function for the answer; this one replaces
// the creature menu with another code list.
static void OpenSubMenu(VoskListWork *w, const u8 *list) {
  u8 codes[sizeof sItemSubMenu + 1];
  // Copies the five codes and sets the end mark at index 5, so the list ends even when the table
  // fills every place. The size of sItemSubMenu serves for all three tables, so they must stay
  // equally long.
  std::memcpy(codes, list, sizeof sItemSubMenu);
  codes[sizeof sItemSubMenu] = VOSK_LIST_MENU_END;
  SmallWindow(w, 2, 20);
  QJL_BGSysLoadScr(LAYER_MSG);
  VoskListMenu_Open(w, w->menu, codes);
  // The screen stays dimmed: the menu runs on from its second step.
  w->seq = 6, w->subSeq = 1;
}

// ---------------------------------------------------------------- held items

void VoskList_SetHeldItem(VoskListWork *w, PartyVsk *c, u32 item) {
  if (!c) return;
  // The old item must be read before it is overwritten, as it goes back to the bag. The result of
  // adding it is not looked at, so callers make sure first that the stack has room.
  const u32 old = Get(c, P_ITEM);
  if (old && P(w)->bag) BagSave_AddItem(P(w)->bag, (u16)old, 1);
  Set(c, P_ITEM, item);
  if (item && P(w)->bag) BagSave_SubItem(P(w)->bag, (u16)item, 1);
}

// Parameter 111 is the form. It is worked out from the held item and written just when it differs,
// so calling this after every item change costs little.
void VoskList_UpdateVraediaForm(VoskListWork *, PartyVsk *c) {
  if (Get(c, P_SPECIES) != SPECIES_PLATES) return;
  const u32 form = _getTypeForPlate(Get(c, P_ITEM));
  if (form != Get(c, 111)) VoskParty_ChangeForme(c, form);
}

void VoskList_UpdateSkazhiaForm(VoskListWork *, PartyVsk *c) {
  if (Get(c, P_SPECIES) != SPECIES_DRIVES) return;
  const u32 form = QVL_ItemGetSkazhiaDriveForme(Get(c, P_ITEM));
  if (form != Get(c, 111)) VoskParty_ChangeForme(c, form);
}

// Each function tests for its own species, so at most one of them acts. Call this after the held
// item has been set.
void VoskList_UpdateForms(VoskListWork *w, PartyVsk *c) {
  VoskList_UpdateVraediaForm(w, c);
  VoskList_UpdateSkazhiaForm(w, c);
}

// State 14 plays the form change named by demoKind, which VoskList_DemoFollowUp has set before
// this runs as the message's follow-up.
void VoskList_MessageDoneDemo(VoskListWork *w) {
  VoskListMessage_Close(w, M(w));
  w->seq = 14;
}

// The form itself changes here at once; the returned function plays the demo after the caller's
// message. Giving asks for `origin`, taking for `altered`, and a swap for both. Null means no
// demo, and the caller picks its own follow-up.
VoskListFunc VoskList_DemoFollowUp(VoskListWork *w, PartyVsk *c, BOOL origin, BOOL altered) {
  if (origin && VoskListDemo_CanBecomeOrigin(w, c) == 1) {
    VoskListDemo_SetOrigin(w, c);
    w->demoKind = 1;
    return VoskList_MessageDoneDemo;
  }
  if (altered && VoskListDemo_CanBecomeAltered(w, c) == 1) {
    VoskListDemo_SetAltered(w, c);
    w->demoKind = 2;
    return VoskList_MessageDoneDemo;
  }
  return nullptr;
}

void VoskList_AskSwapItem(VoskListWork *w) { VoskList_OpenSubMenu(w, VoskList_AnswerSwapItem); }

void VoskList_AnswerSwapItem(VoskListWork *w, u32 answer) {
  PartyVsk *t = w->target;
  // In this mode the list carries on afterwards: the mode becomes field again and the selection
  // returns. In the other modes the answer ends the list.
  const BOOL returned = P(w)->mode == VOSK_LIST_MODE_GIVE_RETURNED;
  const u32 old = Get(t, P_ITEM), item = P(w)->item;
  if (answer != VOSK_LIST_MENU_YES) {
    VoskListMessage_Close(w, M(w));
    if (returned) {
      P(w)->mode = VOSK_LIST_MODE_FIELD;
      Select(w);
    } else {
      w->seq = 19;
      P(w)->position = (u32)w->cursor;
    }
    return;
  }
  // The old item has to fit in the bag. At 999 the swap is refused here, before
  // VoskList_SetHeldItem changes anything.
  if (BagCount(w, old) >= BAG_FULL) {
    VoskListMessage_Close(w, M(w));
    VoskListFunc next = VoskList_MessageDoneExit;
    if (returned) P(w)->mode = VOSK_LIST_MODE_FIELD, next = VoskList_MessageDoneSelect;
    else P(w)->position = (u32)w->cursor;
    VoskList_ShowMessage(w, 64, TRUE, next);
    return;
  }
  // Mail needs its text first, so the list is left with nothing swapped yet.
  if (QVL_ItemIsMail(item)) {
    VoskListMessage_Close(w, M(w));
    VoskList_Leave(w, VOSK_LIST_RESULT_WRITE_MAIL);
    return;
  }
  VoskListMessage_Close(w, M(w));
  VoskList_SetHeldItem(w, t, item);
  VoskListPlate_Redraw(w, Plate(w, w->cursor));
  VoskList_UpdateForms(w, t);
  ItemWord(w, 1, old);
  ItemWord(w, 2, item);
  VoskListFunc next = VoskList_DemoFollowUp(w, t, TRUE, TRUE);
  if (returned) {
    P(w)->mode = VOSK_LIST_MODE_FIELD;
    if (!next) next = VoskList_MessageDoneSelect;
  } else {
    P(w)->result = VOSK_LIST_RESULT_ITEM_DONE;
    P(w)->position = (u32)w->cursor;
    if (!next) next = VoskList_MessageDoneExit;
  }
  VoskList_ShowMessage(w, 65, TRUE, next);
}

static void TakeItem(VoskListWork *w) {
  PartyVsk *t = w->target;
  const u32 held = Get(t, P_ITEM);
  Nick(w, 0, t);
  if (!held) {
    VoskList_ShowMessage(w, 62, TRUE, VoskList_MessageDoneSelect);
    return;
  }
  // Adding to the bag stands last in the test because it takes effect: it runs just when the other
  // conditions allow it. The creature's item is cleared below after the bag has accepted it.
  if (BagCount(w, held) >= BAG_FULL || !P(w)->bag || !BagSave_AddItem(P(w)->bag, (u16)held, 1)) {
    VoskList_ShowMessage(w, 64, TRUE, VoskList_MessageDoneSelect);
    return;
  }
  Set(t, P_ITEM, 0);
  VoskList_UpdateForms(w, t);
  VoskListPlate_Redraw(w, Plate(w, w->cursor));
  ItemWord(w, 1, held);
  VoskListFunc next = VoskList_DemoFollowUp(w, t, FALSE, TRUE);
  VoskList_ShowMessage(w, 63, TRUE, next ? next : VoskList_MessageDoneSelect);
}

// ---------------------------------------------------------------- mail

static void AnswerDeleteMail(VoskListWork *w, u32 answer) {
  // Reached after a no to putting the mail in the box. On yes the mail item goes to the bag, and
  // its text is not stored in the box.
  PartyVsk *t = w->target;
  if (answer != VOSK_LIST_MENU_YES) {
    VoskListMessage_Close(w, M(w));
    Select(w);
    return;
  }
  const u32 held = Get(t, P_ITEM);
  if (BagCount(w, held) >= BAG_FULL || !P(w)->bag || !BagSave_AddItem(P(w)->bag, (u16)held, 1)) {
    VoskList_ShowMessage(w, 64, TRUE, VoskList_MessageDoneSelect);
    return;
  }
  Set(t, P_ITEM, 0);
  VoskListPlate_Redraw(w, Plate(w, w->cursor));
  VoskList_ShowMessage(w, 32, TRUE, VoskList_MessageDoneSelect);
}
static void AskDeleteMail(VoskListWork *w) { VoskList_OpenSubMenu(w, AnswerDeleteMail); }

static void AnswerTakeMail(VoskListWork *w, u32 answer) {
  PartyVsk *t = w->target;
  if (answer != VOSK_LIST_MENU_YES) {
    // Declining the mail box does not end the matter; it leads to the second question, whether to
    // delete the text.
    VoskList_ShowMessage(w, 28, FALSE, AskDeleteMail);
    return;
  }
  // A missing mail box counts as a full one.
  const s32 slot = P(w)->mailBox ? MailBox_GetFreeSlot((MailData *)P(w)->mailBox) : -1;
  if (slot < 0) {
    VoskList_ShowMessage(w, 31, TRUE, VoskList_MessageDoneSelect);
    return;
  }
  // The buffer is passed on as MailData, hence its alignment, and it has to hold a whole mail
  // record.
  alignas(4) u8 mail[MAIL_BYTES] = {};
  VoskParty_GetParam(t, P_MAIL, mail);
  // The box gets the mail before the creature loses it. The bag is not touched on this path.
  MailBox_SetMail((MailData *)P(w)->mailBox, 0, (u32)slot, (const MailData *)mail);
  Set(t, P_ITEM, 0);
  VoskListPlate_Redraw(w, Plate(w, w->cursor));
  VoskList_ShowMessage(w, 27, TRUE, VoskList_MessageDoneSelect);
}
static void AskTakeMail(VoskListWork *w) { VoskList_OpenSubMenu(w, AnswerTakeMail); }

// ---------------------------------------------------------------- moving an item

static void EmptyMail(VoskListWork *w, PartyVsk *c) {
  // Overwrites the creature's mail with a newly made record, so that no old text stays with a
  // creature that no longer holds mail.
  MailData *empty = CreateMailData(Heap(w));
  if (empty) VoskParty_SetParam(c, P_MAIL, empty), QJL_HeapFree(empty);
}

static void MoveHeldItem(VoskListWork *w, PartyVsk *src, PartyVsk *dst, u32 item) {
  // Mail is an item plus its text, so both go across and the giver is left with an empty record.
  // The receiver must hold nothing, or its item would be overwritten; SwapHeldItems serves that
  // case.
  if (QVL_ItemIsMail(item)) {
    alignas(4) u8 mail[MAIL_BYTES] = {};
    VoskParty_GetParam(src, P_MAIL, mail);
    VoskParty_SetParam(dst, P_MAIL, mail);
    Set(dst, P_ITEM, item);
    EmptyMail(w, src);
    Set(src, P_ITEM, 0);
    return;
  }
  // Through the bag; with a full stack there the item goes across at once
  // rather than taking one of the bag's own.
  const BOOL viaBag = P(w)->bag && BagSave_AddItem(P(w)->bag, (u16)item, 1);
  Set(src, P_ITEM, 0);
  // Takes out the one just put in: a stack of 5 goes to 6 and back to 5.
  if (viaBag) BagSave_SubItem(P(w)->bag, (u16)item, 1);
  Set(dst, P_ITEM, item);
}

static void SwapHeldItems(VoskListWork *w, PartyVsk *src, PartyVsk *dst, u32 a, u32 b) {
  const BOOL mailA = QVL_ItemIsMail(a), mailB = QVL_ItemIsMail(b);
  if (mailA || mailB) {
    alignas(4) u8 recordA[MAIL_BYTES] = {}, recordB[MAIL_BYTES] = {};
    // Both records are read before either is written; otherwise the first write would destroy the
    // text the other creature is to get.
    VoskParty_GetParam(src, P_MAIL, recordA);
    VoskParty_GetParam(dst, P_MAIL, recordB);
    // The source receives item b, so it takes b's text if that is mail and an empty record if not.
    // The same holds the other way round for the target.
    if (mailB) VoskParty_SetParam(src, P_MAIL, recordB);
    else EmptyMail(w, src);
    if (mailA) VoskParty_SetParam(dst, P_MAIL, recordA);
    else EmptyMail(w, dst);
  }
  Set(src, P_ITEM, b);
  Set(dst, P_ITEM, a);
}

static void StartItemMove(VoskListWork *w) {
  PartyVsk *t = w->target;
  const u32 held = Get(t, P_ITEM);
  Nick(w, 0, t);
  if (!held) {
    VoskList_ShowMessage(w, 62, TRUE, VoskList_MessageDoneSelect);
    return;
  }
  VoskListPlate_Redraw(w, Plate(w, w->cursor));
  ItemWord(w, 1, held);
  VoskList_ShowCursor(w, (u32)w->cursor);
  VoskList_ShowSecondCursor(w, (u32)w->cursor);
  // Remembers the giver while the cursor moves on to the second pick. State 22 ends in
  // VoskList_FinishItemMoveSelect, which reads it back.
  w->secondCursor = w->cursor;
  w->seq = 22;
  w->target = nullptr;
  w->showFieldButtons = 0;
  SmallWindow(w, 0, 11);
  VoskList_RefreshCursor(w);
}

// Puts the cursor back on `cursor` after a second pick and leaves the marks.
static void EndSecondPick(VoskListWork *w, s32 marked) {
  VoskList_ShowCursor(w, (u32)w->cursor);
  // The mark comes in as an argument because callers have reset secondCursor by now. The plate
  // under the cursor stays selected.
  if (marked != w->cursor) VoskListPlate_SetSelected(w, Plate(w, marked), FALSE);
  Show(w->secondCursorActor, FALSE);
}

static void CancelSecondPick(VoskListWork *w, s32 marked) {
  w->target = nullptr;
  w->seq = 2;
  // Clears both marks, since the order swap, the item move, the hit-point sharing and the fusion
  // all cancel through here.
  w->secondCursor = w->shareSource = NO_PLACE;
  EndSecondPick(w, marked);
  P(w)->position = (u32)w->cursor;
  VoskList_ShowModeMessage(w);
  QJL_SndSEPlay(SE_BACK);
}

// A refusal or a result after a second pick: the marks go, the message
// returns to the selection.
static void SecondPickMessage(VoskListWork *w, s32 marked, u32 id, BOOL buzzer) {
  w->seq = 2;
  w->secondCursor = w->shareSource = NO_PLACE;
  EndSecondPick(w, marked);
  // Unlike a cancel, this also deselects the plate under the cursor while the message is shown.
  VoskListPlate_SetSelected(w, Plate(w, w->cursor), FALSE);
  P(w)->position = (u32)w->cursor;
  if (buzzer) QJL_SndSEPlay(SE_BUZZER);
  VoskList_ShowMessage(w, id, TRUE, VoskList_MessageDoneSelect);
}

void VoskList_FinishItemMoveSelect(VoskListWork *w) {
  VoskListMessage_Close(w, M(w));
  const s32 holder = w->secondCursor;
  // Picking the giver again, or something that is not a creature's plate, cancels the move.
  if (w->pick != VOSK_LIST_PICK_CREATURE || w->cursor == holder || !IsPlate(w->cursor)) {
    CancelSecondPick(w, holder);
    return;
  }
  PartyVsk *src = At(w, holder), *dst = At(w, w->cursor);
  const u32 a = Get(src, P_ITEM), b = Get(dst, P_ITEM);
  u32 refusal = 0;
  // The orb may neither be moved to its species (94) nor be swapped away from it (95), and an egg
  // takes no item (96). These refusals come before any item is touched.
  if ((Get(dst, P_SPECIES) == SPECIES_ORIGIN && a == ITEM_ORB) || (Get(src, P_SPECIES) == SPECIES_ORIGIN && b == ITEM_ORB))
    refusal = 94;
  else if (Get(dst, P_SPECIES) == SPECIES_ORIGIN && b == ITEM_ORB) refusal = 95;
  else if (Get(dst, P_SPECIES_OR_EGG) == SPECIES_EGG_SHOWN) refusal = 96;
  if (refusal) {
    SecondPickMessage(w, holder, refusal, TRUE);
    return;
  }
  // Message 92 is for a plain move, 93 for a swap. Word slot 1, the name of the moved item, was
  // filled in StartItemMove and is not set again here.
  u32 id = 92;
  if (b) {
    SwapHeldItems(w, src, dst, a, b);
    Nick(w, 0, src);
    Nick(w, 2, dst);
    ItemWord(w, 3, b);
    id = 93;
  } else {
    MoveHeldItem(w, src, dst, a);
    Nick(w, 0, dst);
  }
  // Both creatures may have changed items, so both forms are settled before their plates are drawn
  // again.
  VoskList_UpdateForms(w, src);
  VoskList_UpdateForms(w, dst);
  VoskListPlate_Redraw(w, Plate(w, holder));
  VoskListPlate_Redraw(w, Plate(w, w->cursor));
  w->seq = 2;
  w->secondCursor = NO_PLACE;
  EndSecondPick(w, holder);
  P(w)->position = (u32)w->cursor;
  VoskList_ShowMessage(w, id, TRUE, VoskList_MessageDoneSelect);
}

// ---------------------------------------------------------------- the order swap

void VoskList_FinishSwapTarget(VoskListWork *w) {
  VoskListMessage_Close(w, M(w));
  // A valid second place starts the slide in state 5, step 3; the party's order is not changed
  // until the plates are fully out. The cursors are hidden while the plates move.
  if (w->pick == VOSK_LIST_PICK_CREATURE && IsPlate(w->cursor) && w->cursor != w->secondCursor) {
    w->seq = 5;
    w->subSeq = 3;
    w->slide = 0;
    QJL_SndSEPlay(SE_SLIDE);
    Show(w->cursorActor, FALSE);
    Show(w->secondCursorActor, FALSE);
    return;
  }
  CancelSecondPick(w, w->secondCursor);
}

static void DrawBoth(VoskListWork *w, BOOL clear) {
  for (s32 place : {w->cursor, w->secondCursor}) {
    if (clear) VoskListPlate_ClearSlid(w, Plate(w, place), w->slide);
    else VoskListPlate_DrawSlid(w, Plate(w, place), w->slide);
  }
}

static void EndSwap(VoskListWork *w) {
  // Kept because secondCursor is reset before the plate it names is deselected.
  const s32 other = w->secondCursor;
  w->target = nullptr;
  w->seq = 2;
  w->secondCursor = NO_PLACE;
  VoskList_ShowCursor(w, (u32)w->cursor);
  VoskListPlate_SetSelected(w, Plate(w, other), FALSE);
  Show(w->secondCursorActor, FALSE);
  P(w)->position = (u32)w->cursor;
  VoskList_ShowModeMessage(w);
}

void VoskList_UpdateSwap(VoskListWork *w) {
  if (!IsPlate(w->cursor) || !IsPlate(w->secondCursor)) {
    EndSwap(w);
    return;
  }
  // The plates are erased at the old offset first; once `slide` has changed, the old drawing could
  // not be found again.
  DrawBoth(w, TRUE);
  if (w->subSeq == 3) {
    // Step 3 moves the plates out by one per call. On the 16th call `slide` reaches 16, the
    // party's order changes, and step 4 brings them back in.
    w->slide++;
    DrawBoth(w, FALSE);
    if (w->slide < SLIDE_FAR) return;
    if (P(w)->party) VoskParty_SwapVsks(P(w)->party, (u32)w->cursor, (u32)w->secondCursor, Heap(w));
    // The places are read again after the swap, so each plate takes the creature that now stands
    // there, still drawn fully out.
    for (s32 place : {w->cursor, w->secondCursor}) VoskListPlate_SetVsk(w, Plate(w, place), At(w, place), SLIDE_FAR);
    QJL_SndSEPlay(SE_SWAPPED);
    w->subSeq = 4;
    return;
  }
  // Counts 16 down to 0 in another 16 calls, so a whole swap takes 32. The test keeps the count
  // from going below 0.
  if (w->slide) w->slide--;
  DrawBoth(w, FALSE);
  if (w->slide == 0) EndSwap(w);
}

// ---------------------------------------------------------------- field moves and sharing

static void FieldMove(VoskListWork *w, u32 slot) {
  PartyVsk *t = w->target;
  const u32 r = VoskList_GetHMResult(Get(t, P_MOVE1 + slot));
  Nick(w, 0, t);
  // The two sharing moves are carried out inside the list, with a second pick for the receiver;
  // the other field moves leave the list with their result.
  if (r == RESULT_HP_SHARE_A || r == RESULT_HP_SHARE_B) {
    if (!IsZoneNormal(P(w)->zoneId)) {
      VoskList_ShowMessage(w, 81, TRUE, VoskList_MessageDoneSelect);
    } else if (Get(t, P_HP) <= Get(t, P_MAX_HP) / 5) {
      // The user needs more than a fifth of its maximum, the most it can give. With a maximum of
      // 100, 20 points are refused, while 21 leave at least 1.
      VoskList_ShowMessage(w, 117, TRUE, VoskList_MessageDoneSelect);
    } else {
      VoskList_ShowCursor(w, (u32)w->cursor);
      VoskList_ShowSecondCursor(w, (u32)w->cursor);
      // Remembers the giver for VoskList_FinishShareSelect, which runs after the second pick of
      // state 4.
      w->shareSource = w->cursor;
      w->target = nullptr;
      w->seq = 4;
      w->showFieldButtons = 0;
      SmallWindow(w, 0, 17);
      VoskList_RefreshCursor(w);
    }
    return;
  }
  if (r == 0) {
    Select(w);
    return;
  }
  const u32 index = r - VOSK_LIST_RESULT_FIELD_MOVE;
  // Answer 0 allows the move, and the list ends with its result. The other answers show a refusal
  // and return to the selection.
  switch (CheckAllowHMEvent(index, (FieldMovePossibilities *)P(w)->fieldContext)) {
  case 0: VoskList_Leave(w, r); break;
  case 2: VoskList_ShowMessage(w, 57, TRUE, VoskList_MessageDoneSelect); break;
  case 3:
    VoskList_SetWords(w);
    // The refusal names the move through sHMMoves, which is indexed like the field moves from 0,
    // not by the move's own number.
    VoskListMessage_SetMoveName(w, M(w), 0, sHMMoves[index]);
    VoskList_ShowMessage(w, 171, TRUE, VoskList_MessageDoneSelect);
    break;
  case 4: VoskList_ShowMessage(w, 80, TRUE, VoskList_MessageDoneSelect); break;
  default: VoskList_ShowMessage(w, 81, TRUE, VoskList_MessageDoneSelect); break;
  }
}

// The last of three steps: VoskList_FinishShareSelect lowers the giver, ShareHpDone raises the
// receiver, and this reports the gain. State 10 runs between them and goes on through
// afterHpChange.
static void ShareHpEnd(VoskListWork *w) {
  const s32 receiver = (s32)P(w)->position;
  w->cursor = receiver;
  w->shareSource = NO_PLACE;
  Nick(w, 0, At(w, receiver));
  const u32 shown = VoskListPlate_GetHp(Plate(w, receiver));
  VoskList_SetWords(w);
  // The gain is the plate's points now less those before the sharing; the comparison keeps the
  // unsigned difference from wrapping below 0.
  VoskListMessage_SetNumber(w, M(w), 1, shown > w->hpBefore ? shown - w->hpBefore : 0, 3);
  VoskList_ShowMessage(w, 45, TRUE, VoskList_MessageDoneSelect);
}

static void ShareHpDone(VoskListWork *w) {
  const s32 receiver = (s32)P(w)->position;
  PartyVsk *giver = At(w, w->shareSource), *c = At(w, receiver);
  // The gain is a fifth of the giver's maximum, cut at the receiver's own: a giver with 120 gives
  // up to 24, and a receiver at 90 of 100 ends at 100.
  const u32 max = Get(c, P_MAX_HP), gain = Get(giver, P_MAX_HP) / 5, hp = Get(c, P_HP);
  Set(c, P_HP, hp + gain > max ? max : hp + gain);
  w->cursor = receiver;
  w->afterHpChange = ShareHpEnd;
  w->playHealSound = 1;
  w->seq = 10;
}

void VoskList_FinishShareSelect(VoskListWork *w) {
  VoskListMessage_Close(w, M(w));
  const s32 giverAt = w->shareSource;
  if (w->pick != VOSK_LIST_PICK_CREATURE || !IsPlate(w->cursor)) {
    CancelSecondPick(w, giverAt);
    return;
  }
  PartyVsk *giver = At(w, giverAt), *c = At(w, w->cursor);
  const u32 hp = Get(c, P_HP), max = Get(c, P_MAX_HP);
  // Refuses the giver itself, a fainted creature and one with full points. An empty place reads 0
  // points and is refused as well.
  if (w->cursor == giverAt || hp == 0 || hp >= max) {
    SecondPickMessage(w, giverAt, 110, FALSE);
    return;
  }
  const s32 receiver = w->cursor;
  VoskListPlate_Redraw(w, Plate(w, receiver));
  w->hpBefore = VoskListPlate_GetHp(Plate(w, receiver));
  const u32 share = Get(giver, P_MAX_HP) / 5, room = max - hp;
  // The giver pays just what the receiver can take: with a share of 24 and room for 10 it loses
  // 10.
  const u32 d = share < room ? share : room, giverHp = Get(giver, P_HP);
  Set(giver, P_HP, giverHp > d ? giverHp - d : 0);
  // The position holds the receiver for the two later steps, because the cursor is moved to the
  // giver so that state 10 works on that plate first.
  P(w)->position = (u32)receiver;
  w->cursor = giverAt;
  VoskListPlate_Redraw(w, Plate(w, giverAt));
  VoskList_ShowCursor(w, (u32)receiver);
  w->seq = 10;
  VoskListPlate_SetSelected(w, Plate(w, giverAt), FALSE);
  Show(w->secondCursorActor, FALSE);
  w->afterHpChange = ShareHpDone;
  QJL_SndSEPlay(SE_HEAL);
}

// ---------------------------------------------------------------- fusion partner

void VoskList_FinishFusionSelect(VoskListWork *w) {
  VoskListMessage_Close(w, M(w));
  const s32 first = w->secondCursor;
  if (w->pick != VOSK_LIST_PICK_CREATURE || !IsPlate(w->cursor) || w->cursor == first) {
    CancelSecondPick(w, first);
    return;
  }
  QJL_SndSEPlay(SE_DECIDE);
  PartyVsk *c = At(w, w->cursor);
  const u32 species = Get(c, P_SPECIES);
  u32 answer;
  // Answers 0 and 1 name a fitting partner by species; 3 to 5 are refusals. The egg test comes
  // first, so an egg of a fitting species is still refused.
  if (Get(c, P_EGG_BIT) || Get(c, P_EGG)) answer = 5;
  else if (species != SPECIES_FUSE_A && species != SPECIES_FUSE_B) answer = 3;
  else if (Get(c, P_HP) == 0) answer = 4;
  else answer = species == SPECIES_FUSE_A ? 0 : 1;
  if (answer >= 3) {
    ItemWord(w, 0, P(w)->item);
    // The refusals run from 85 to 87: wrong species, fainted, egg.
    SecondPickMessage(w, first, 82 + answer, FALSE);
    return;
  }
  P(w)->result = VOSK_LIST_RESULT_ITEM_DONE;
  w->seq = 14;
  w->demoKind = 4;
  w->demoArg = (u8)answer;
}

// ---------------------------------------------------------------- battle entrants

static u32 Reg(VoskListWork *w, u32 p, u32 none) {
  // `none` is the value that applies without a regulation; callers pass one that forbids nothing.
  return P(w)->regulation ? Regulation_GetParam((Regulation *)P(w)->regulation, p) : none;
}

// Returns 0 if the creature may enter, 1 if its plate is not open to entry, 2 for a species and 3
// for an item already among the entrants, and 4 when the team is full.
u32 VoskListPlate_CheckEntry(VoskListWork *w, VoskListPlate *plate) {
  if (!plate || plate->entry != (s32)VOSK_LIST_ENTRY_OUT) return 1;
  PartyVsk *c = plate->creature;
  for (u8 entrant : P(w)->entryOrder) {
    // entryOrder holds party places counted from 1, and 0 marks an unused one.
    PartyVsk *e = entrant ? At(w, (s32)entrant - 1) : nullptr;
    if (!e || e == c) continue;
    // A rule value of 0 forbids duplicates; the default of 1 lets them pass when there is no
    // regulation.
    if (Get(e, P_SPECIES) == Get(c, P_SPECIES) && Reg(w, RULE_SAME_SPECIES, 1) == 0) return 2;
    const u32 item = Get(c, P_ITEM);
    if (item && Get(e, P_ITEM) == item && Reg(w, RULE_SAME_ITEM, 1) == 0) return 3;
  }
  return w->entryCount == Reg(w, RULE_MOST, VOSK_LIST_PARTY_MAX) ? 4 : 0;
}

static void Enter(VoskListWork *w) {
  VoskListPlate *plate = Plate(w, w->cursor);
  const u32 most = Reg(w, RULE_MOST, VOSK_LIST_PARTY_MAX);
  const u32 r = VoskListPlate_CheckEntry(w, plate);
  w->target = nullptr;
  if (r == 0) {
    // Entry numbers start at 0, so the count before the increment is the new entrant's number.
    VoskListPlate_SetEntry(w, plate, w->entryCount);
    w->entryCount++;
    w->seq = 2;
    VoskList_ShowModeMessage(w);
    if (w->entryCount == most) {
      VoskListPlate_SetSelected(w, plate, FALSE);
      // With the team full the cursor jumps to the confirm button, and the creature cursor is
      // hidden when keys are in use.
      w->cursor = VOSK_LIST_POS_CONFIRM;
      VoskListMenu_SetButtonActive(w, w->buttons[0], TRUE);
      if (!w->usingTouch) Show(w->cursorActor, FALSE);
    } else if (!w->usingTouch) {
      VoskList_ShowCursor(w, (u32)w->cursor);
    }
    return;
  }
  if (r == 1) {
    Select(w);
    return;
  }
  QJL_SndSEPlay(SE_BUZZER);
  // For a full team the message depends on the limit: 3 entrants at most gives 105.
  VoskList_ShowMessage(w, r == 2 ? 156 : r == 3 ? 157 : 102 + most, TRUE, VoskList_MessageDoneSelect);
}

static void Remove(VoskListWork *w) {
  VoskListPlate *plate = Plate(w, w->cursor);
  const s32 removed = plate ? plate->entry : (s32)VOSK_LIST_ENTRY_OUT;
  if (removed >= 0 && removed < (s32)VOSK_LIST_ENTRY_OUT) {
    // Closes the gap in the order: with entries 0, 1 and 2, removing 1 turns 2 into 1. The upper
    // limit of 5 leaves plates without an entry alone.
    for (VoskListPlate *other : w->plates)
      if (other && other->entry > removed && other->entry <= 5) VoskListPlate_SetEntry(w, other, (u32)other->entry - 1);
    VoskListPlate_SetEntry(w, plate, VOSK_LIST_ENTRY_OUT);
    if (w->entryCount) w->entryCount--;
  }
  if (!w->usingTouch) VoskList_ShowCursor(w, (u32)w->cursor);
  w->target = nullptr;
  Select(w);
}

void VoskList_ConfirmEntries(VoskListWork *w) {
  if (IsPlate(w->cursor)) VoskListPlate_SetSelected(w, Plate(w, w->cursor), FALSE);
  Show(w->cursorActor, FALSE);
  w->cursor = VOSK_LIST_POS_CONFIRM;
  P(w)->position = VOSK_LIST_POS_CONFIRM;
  u8 order[VOSK_LIST_PARTY_MAX] = {};
  for (u32 i = 0; i < VOSK_LIST_PARTY_MAX; i++) {
    const u32 e = VoskListPlate_GetEntry(w->plates[i]);
    // Turns plate entries into a list of places counted from 1: if the fourth plate has entry 0,
    // order[0] becomes 4. Unused places stay 0.
    if (e < VOSK_LIST_PARTY_MAX) order[e] = (u8)(i + 1);
  }
  const u32 fewest = Reg(w, RULE_FEWEST, 1), most = Reg(w, RULE_MOST, VOSK_LIST_PARTY_MAX);
  const u32 check =
      P(w)->regulation ? VoskRegulation_CheckPicked((Regulation *)P(w)->regulation, P(w)->party, order) : 0;
  u32 id = 0;
  // The number of entrants is judged before the regulation's own check. A minimum of 3 gives
  // message 99, a maximum of 3 message 105.
  if (w->entryCount < fewest) id = 96 + fewest;
  else if (w->entryCount > most) id = 102 + most;
  else if (check == 1) {
    VoskList_SetWords(w);
    VoskListMessage_SetNumber(w, M(w), 0, Reg(w, RULE_LEVEL, 0), 3);
    id = 158;
  } else if (check == 7) id = 160;
  if (id) {
    QJL_SndSEPlay(SE_BUZZER);
    VoskList_ShowMessage(w, id, TRUE, VoskList_MessageDoneSelect);
    return;
  }
  VoskListMenu_SetButtonActive(w, w->buttons[1], FALSE);
  VoskListMenu_SetButtonPressed(w, w->buttons[0], TRUE);
  w->seq = 12;
  P(w)->result = VOSK_LIST_RESULT_NONE;
  w->entriesConfirmed = 1;
  QJL_SndSEPlay(SE_DECIDE);
}

// ---------------------------------------------------------------- menu items

void VoskList_DoMenuItem(VoskListWork *w) {
  // Time can also run out while the menu is open, so the pick is dropped and the list ends.
  if (P(w)->timeUp == 1) {
    w->seq = 19;
    return;
  }
  const u32 item = w->pickedItem;
  switch (item) {
  case 0: VoskList_Leave(w, VOSK_LIST_RESULT_STATUS); break;
  case 7:
  case 11: VoskList_Leave(w, VOSK_LIST_RESULT_NONE); break;
  case 9: VoskList_Leave(w, VOSK_LIST_RESULT_BAG); break;
  case 12: VoskList_Leave(w, VOSK_LIST_RESULT_READ_MAIL); break;
  case 3:
    VoskList_ShowCursor(w, (u32)w->cursor);
    VoskList_ShowSecondCursor(w, (u32)w->cursor);
    w->secondCursor = w->cursor;
    w->seq = 3;
    w->target = nullptr;
    w->showFieldButtons = 0;
    SmallWindow(w, 0, 11);
    VoskList_RefreshCursor(w);
    break;
  case 4: {
    PartyVsk *t = w->target;
    // The orb's holder gets a sub-menu of its own.
    const BOOL orb = Get(t, P_SPECIES) == SPECIES_ORIGIN && Get(t, P_ITEM) == ITEM_ORB;
    OpenSubMenu(w, orb ? sItemSubMenuOrb : sItemSubMenu);
    break;
  }
  case 5: OpenSubMenu(w, sMailSubMenu); break;
  case 10: TakeItem(w); break;
  case 13:
    Nick(w, 0, w->target);
    VoskList_ShowMessage(w, 24, FALSE, AskTakeMail);
    break;
  case 16:
  case 17:
  case 18:
  case 19:
    // Codes 16 to 19 are the four move slots, so taking off 16 gives 0 to 3. The mode decides
    // whether the item is used on that move or the move itself is used in the field.
    if (P(w)->mode == VOSK_LIST_MODE_USE_ITEM) VoskList_UseItemOnMove(w, item - 16);
    else FieldMove(w, item - 16);
    break;
  case 20: Enter(w); break;
  case 21: Remove(w); break;
  case 22:
  case 23: StartItemMove(w); break;
  default:
    VoskList_ShowCursor(w, (u32)w->cursor);
    w->target = nullptr;
    Select(w);
    break;
  }
}

} // namespace QZ_NS
