// The party list's item use and move learning: an item's effect kind and
// the display of its outcome, whole-party items, items used on one move,
// the form-changing items, evolution items, machines, the level-up window
// with its level moves, and the dialogue of forgetting a move.
#include <cstdio>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m2/scrcmd_gift.h"
#include "m2/bag_save.h"
#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/bmpwin.h"
#include "m2/btl_server.h"
#include "m2/cl_act.h"
#include "m2/dide_dovuvi.h"
#include "m2/evolution.h"
#include "m2/font.h"
#include "m2/friendship.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/msgdata.h"
#include "m2/print_queue.h"
#include "m2/services.h"
#include "m2/snd.h"
#include "m2/status_rcv.h"
#include "m2/strbuf.h"
#include "m2/vosk_list.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"
#include "m2/win_frame.h"
#include "m2/wordset.h"

namespace QZ_NS {

// The six stats of the level-up window, in the order of their names.
QZ_MACHDATA static u16 sStatParams[6] = {};
// statsBefore is filled in this same order, so each gain in the level-up window is taken from the
// matching stat.
QZ_ASSET(QZ_GAME_CODE, "vosk_list_item_sStatParams", sStatParams, "u16")

namespace {
enum : u32 {
  SE_KEY = 1351,
  SE_HEAL = 1391,
  LAYER_MSG = 0,
  P_FRIENDSHIP = 9,
  P_EFFORT = 13,
  P_MOVE1 = 54,
  P_NICKNAME = 115,
  P_LEVEL = 158,
  BEACON_NAME_CHARS = 12,
  LEVEL_MAX_STEP = 7,
  // A flag added to a move number by VoskParty_LearnNextLevelMove when there is no room for the
  // move. MOVE_NONE_LEFT has this bit set too, so it must be tested first.
  MOVE_FULL = 0x8000,
  MOVE_NONE_LEFT = 0xFFFE,
  // These two stand in the parameter's move field for a set of three moves. GROUP_A has the same
  // value as MOVE_NONE_LEFT, but the two are compared with different things.
  GROUP_A = 0xFFFE,
  GROUP_B = 0xFFFD,
  ACTIVITY_LEVEL_ITEM = 9,
  FRIENDSHIP_MOVE = 7,
  EVOLVE_LEVEL = 0,
  EVOLVE_ITEM = 3,
  WINDOW_PALETTE = 14,
  FRAME_CHAR = 1,
  FRAME_PALETTE = 12,
  BACK_COLOUR = 15,
  ROW_HEIGHT = 16,
  NUMBER_RIGHT = 104,
  ONE_SHOT_RADAR_GIFT = 6,
  ITEM_SKY = 466,
  ITEM_REVEAL = 638,
  ITEM_FUSE = 628,
  ITEM_SEPARATE = 629,
};
const u16 kGroupA[3] = {308, 307, 338};
const u16 kGroupB[3] = {518, 519, 520};
} // namespace

static VoskListParam *P(VoskListWork *w) { return w->param; }
static HeapID Heap(const VoskListWork *w) { return (HeapID)w->heapId; }
// A missing member reads as 0 for every parameter, so callers need no null check of their own.
static u32 Get(PartyVsk *c, u32 p) { return c ? VoskParty_GetParam(c, p, nullptr) : 0; }
static BOOL IsPlate(s32 place) { return place >= 0 && place < (s32)VOSK_LIST_PARTY_MAX; }
// Null when the cursor is not on one of the party places, for example on a button.
static VoskListPlate *Plate(VoskListWork *w) { return IsPlate(w->cursor) ? w->plates[w->cursor] : nullptr; }
static VoskListMessage *M(VoskListWork *w) { return w->message; }
static u16 Item(VoskListWork *w) { return P(w)->item; }
static u32 BagCount(VoskListWork *w, u32 item) {
  return P(w)->bag && item ? BagSave_GetItemCountByID(P(w)->bag, (u16)item) : 0;
}
static void TakeOne(VoskListWork *w) {
  if (P(w)->bag) BagSave_SubItem(P(w)->bag, Item(w), 1);
}
static void Nick(VoskListWork *w, u32 slot, PartyVsk *c) {
  VoskList_SetWords(w);
  VoskListMessage_SetVskName(w, M(w), slot, c);
}
static void MoveWord(VoskListWork *w, u32 slot, u32 move) {
  VoskList_SetWords(w);
  VoskListMessage_SetMoveName(w, M(w), slot, move);
}
// Decides how learning ends. In these two modes the flow goes back to look for further level
// moves; in the others it leaves the list after the last message.
static BOOL LearnsFromBag(VoskListWork *w) {
  return P(w)->mode == VOSK_LIST_MODE_USE_ITEM || P(w)->mode == VOSK_LIST_MODE_LEARN_LEVEL;
}

// ---------------------------------------------------------------- effect kinds

static u32 EffectOf(const void *r) {
  auto p = [r](u32 id) { return QVL_ItemGetParam(r, id); };
  // The tests below are in order of precedence and the first match wins, so an item with several
  // effects is shown as only one kind.
  if (p(14) != 1) return VOSK_LIST_ITEM_EFFECT_NONE;
  for (u32 id = 30; id <= 36; id++)
    if (p(id)) return 0;
  if (p(27)) return VOSK_LIST_ITEM_EFFECT_REVIVE_ALL;
  if (p(28)) return VOSK_LIST_ITEM_EFFECT_LEVEL;
  u32 n = 0;
  // Parameters 18 to 23 become bits 0 to 5. A single bit selects kinds 3 to 8 and all six together
  // (63) kind 9, or 11 if parameter 41 is set as well. Any other mix, such as 3, falls through to
  // the later tests.
  for (u32 i = 0; i < 6; i++) n |= (p(18 + i) ? 1u : 0u) << i;
  switch (n) {
  case 1: return 3;
  case 2: return 4;
  case 4: return 5;
  case 8: return 6;
  case 16: return 7;
  case 32: return 8;
  case 63: return p(41) ? 11 : 9;
  default: break;
  }
  if (p(24)) return 10;
  if (p(41)) return 11;
  if (p(26)) return 12;
  for (u32 i = 0; i < 6; i++) {
    // The amount is signed: with i = 2, +10 gives kind 15 and -10 gives kind 21. Zero moves on to
    // the next stat.
    const s32 amount = (s32)p(52 + i);
    if (amount > 0) return 13 + i;
    if (amount < 0) return 19 + i;
  }
  if (p(29)) return 25;
  if (p(37)) return 26;
  if (p(38)) return 27;
  if (p(39) || p(40)) return 28;
  return VOSK_LIST_ITEM_EFFECT_NONE;
}

// The item's record is read once for all the tests and freed here. An item without a record counts
// as having no effect kind.
u32 VoskList_GetItemEffect(VoskListWork *, u32 item) {
  void *record = QVL_ItemReadDataFile(item, 0, (HeapID)VOSK_LIST_HEAP);
  const u32 kind = record ? EffectOf(record) : VOSK_LIST_ITEM_EFFECT_NONE;
  if (record) QJL_HeapFree(record);
  return kind;
}

BOOL VoskList_IsItemForParty(VoskListWork *w, u32 item) { return GetItemParam((u16)item, 27, Heap(w)) != 0; }

BOOL VoskList_IsItemForMove(VoskListWork *w, u32 item) {
  const u32 kind = VoskList_GetItemEffect(w, item);
  // Kind 28 covers both parameter 39 and 40, and only 39 asks for a single move, so the item is
  // looked up again to tell them apart.
  return kind == 26 || kind == 27 || (kind == 28 && GetItemParam((u16)item, 39, Heap(w)) != 0);
}

BOOL VoskList_ItemEffectHasOutcome(u32 kind) {
  // The kinds refused here are those for which VoskList_ShowItemResult has no case. A kind added
  // there must be allowed here too, or VoskList_SelectUseItem will turn the item down.
  return !(kind == 0 || kind == 8 || kind == 10 || kind == 25 || kind >= VOSK_LIST_ITEM_EFFECT_NONE);
}

// Gives the first party place that would accept the item, or -1 if there is none or no party.
s32 VoskList_FindItemTarget(VoskListWork *w) {
  VoskParty *party = P(w)->party;
  const u32 n = party ? VoskParty_GetVskCount(party) : 0;
  for (u32 i = 0; i < n && i < VOSK_LIST_PARTY_MAX; i++)
    if (StatusRcv_CanUseItem(VoskParty_GetVsk(party, i), Item(w), 0, Heap(w)) == 1) return (s32)i;
  return -1;
}

// ---------------------------------------------------------------- the outcome

void VoskList_ShowItemMessage(VoskListWork *w, u32 n, VoskListFunc followUp) {
  // n counts from message 82: 0 is the general refusal, while 1 and 2 are the special ones for
  // fusing and separating.
  P(w)->result = VOSK_LIST_RESULT_ITEM_DONE;
  VoskList_SetWords(w);
  VoskListMessage_SetItemName(w, M(w), 0, Item(w));
  VoskList_ShowMessage(w, 82 + n, TRUE, followUp);
}

static void ShowVskMessage(VoskListWork *w, u32 id) {
  P(w)->result = VOSK_LIST_RESULT_ITEM_DONE;
  Nick(w, 0, w->target);
  VoskList_ShowMessage(w, id, TRUE, VoskList_MessageDoneItem);
}

static void ShowStatMessage(VoskListWork *w, u32 id, u32 stat) {
  P(w)->result = VOSK_LIST_RESULT_ITEM_DONE;
  Nick(w, 0, w->target);
  VoskListMessage_SetStatName(w, M(w), 1, stat);
  VoskList_ShowMessage(w, id, TRUE, VoskList_MessageDoneItem);
}

static void ItemReviveNext(VoskListWork *w);

static void ItemReviveDone(VoskListWork *w) {
  P(w)->result = VOSK_LIST_RESULT_ITEM_DONE;
  Nick(w, 0, w->target);
  // By now the item has been applied to this member, so the search finds the next one still in
  // need. With none left, the message leads out of the list.
  VoskList_ShowMessage(w, 51, TRUE, VoskList_FindItemTarget(w) < 0 ? VoskList_MessageDoneExit : ItemReviveNext);
}

static void ItemHealDone(VoskListWork *w) {
  P(w)->result = VOSK_LIST_RESULT_ITEM_DONE;
  Nick(w, 0, w->target);
  u32 id = 51;
  // HP of 0 before the item means a revival, which has its own message. Otherwise the gain is the
  // HP now on the plate less the old value, so 20 rising to 65 prints 45.
  if (w->hpBefore != 0) {
    const u32 shown = VoskListPlate_GetHp(Plate(w));
    VoskListMessage_SetNumber(w, M(w), 1, shown > w->hpBefore ? shown - w->hpBefore : 0, 3);
    id = 45;
  }
  VoskList_ShowMessage(w, id, TRUE, VoskList_MessageDoneItem);
}

static void LevelUpMessageDone(VoskListWork *w) {
  // Starts VoskList_UpdateLevelUp from its first step, with the search for level moves set back to
  // the beginning.
  w->seq = 13;
  w->subSeq = 0;
  P(w)->levelMoveCursor = 0;
  VoskListMessage_DrawKeyCursor(w, M(w));
}

// Notes the HP on the plate before the item changes it, so this has to run before the item is
// applied. The given function is kept to be called once the HP display has finished.
static void StartHpDisplay(VoskListWork *w, VoskListFunc done) {
  w->seq = 10;
  w->hpBefore = VoskListPlate_GetHp(Plate(w));
  w->afterHpChange = done;
}

// Callers run this before StatusRcv_UseItem, because it reads the member's old state: HP, level,
// stats and effort. Messages are only started here, and their follow-up functions carry on later.
u32 VoskList_ShowItemResult(VoskListWork *w, u32 move) {
  PartyVsk *t = w->target;
  const u32 kind = VoskList_GetItemEffect(w, Item(w));
  switch (kind) {
  case 1: StartHpDisplay(w, ItemReviveDone); break;
  case 11:
  case 12: StartHpDisplay(w, ItemHealDone); break;
  case 2: {
    Nick(w, 0, t);
    // The level has not been raised yet, so the new one is the current level plus one.
    VoskListMessage_SetNumber(w, M(w), 1, Get(t, P_LEVEL) + 1, 3);
    VoskList_ShowMessage(w, 169, TRUE, LevelUpMessageDone);
    QJL_StrBuf *name = QJL_StrBufCreate(BEACON_NAME_CHARS, Heap(w));
    if (name) VoskParty_GetParam(t, P_NICKNAME, name), GameBeaconSys_SendNickname(name), QJL_StrBufFree(name);
    // Kept for the level-up window, which works out the gains from these values.
    for (u32 i = 0; i < 6; i++) w->statsBefore[i] = (u16)Get(t, sStatParams[i]);
    break;
  }
  case 3: ShowVskMessage(w, 72); break;
  case 4: ShowVskMessage(w, 46); break;
  case 5: ShowVskMessage(w, 48); break;
  case 6: ShowVskMessage(w, 49); break;
  case 7: ShowVskMessage(w, 47); break;
  case 9: ShowVskMessage(w, 52); break;
  case 28: ShowVskMessage(w, 50); break;
  case 13:
  case 14:
  case 15:
  case 16:
  case 17:
  case 18: ShowStatMessage(w, 56, kind - 13); break;
  case 19:
  case 20:
  case 21:
  case 22:
  case 23:
  case 24: {
    u32 id = 91;
    // Kinds 19 to 24 pick the effort of the matching stat: kind 21 reads parameter 13 + 21 - 19 =
    // 15. If that effort is already 0 the message is 91; otherwise it is 90 with friendship at its
    // top of 255, and 89 below that.
    if (Get(t, P_EFFORT + kind - 19) != 0) id = Get(t, P_FRIENDSHIP) == 255 ? 90 : 89;
    ShowStatMessage(w, id, kind - 19);
    break;
  }
  case 26:
  case 27:
    P(w)->result = VOSK_LIST_RESULT_ITEM_DONE;
    MoveWord(w, 0, move);
    VoskList_ShowMessage(w, 53, TRUE, VoskList_MessageDoneItem);
    break;
  default: break;
  }
  return kind;
}

static void ItemReviveNext(VoskListWork *w) {
  const s32 t = VoskList_FindItemTarget(w);
  VoskListMessage_Close(w, M(w));
  if (t < 0) {
    w->seq = 19;
    return;
  }
  // The old plate is recoloured while the cursor still points at it. After that the cursor and
  // target move together, as the plate and the message words are taken from them.
  VoskListPlate_SetPalette(w, Plate(w), 3);
  w->cursor = t;
  w->target = VoskParty_GetVsk(P(w)->party, (u32)t);
  // Display first, then use: the HP before the item must be noted before it changes. This step
  // takes nothing from the bag.
  VoskList_ShowItemResult(w, 0);
  StatusRcv_UseItem(w->target, Item(w), 0, P(w)->zoneId, Heap(w));
  VoskListPlate_Redraw(w, Plate(w));
  QJL_SndSEPlay(SE_HEAL);
}

void VoskList_MessageDoneItem(VoskListWork *w) {
  VoskListMessage_Close(w, M(w));
  // The item just used has already been taken, so this is what remains. With some left the player
  // may choose another member; otherwise a message names the item and the list closes.
  if (BagCount(w, Item(w)) > 0) {
    w->seq = 2;
    VoskList_ShowModeMessage(w);
    return;
  }
  VoskList_SetWords(w);
  VoskListMessage_SetItemName(w, M(w), 0, Item(w));
  VoskList_ShowMessage(w, 191, TRUE, VoskList_MessageDoneExit);
}

// ---------------------------------------------------------------- using an item

void VoskList_SelectUseItem(VoskListWork *w) {
  PartyVsk *t = w->target;
  const u16 item = Item(w);
  // Items for a single move open the move menu without a check here; VoskList_UseItemOnMove checks
  // them once the slot is known.
  if (VoskList_IsItemForMove(w, item)) {
    VoskList_OpenMenuScreen(w);
    QJL_BGSysLoadScr(LAYER_MSG);
    VoskList_OpenMenu(w);
    return;
  }
  if (StatusRcv_CanUseItem(t, item, 0, Heap(w)) == 1) {
    // An accepted item whose kind shows nothing is not used: the player is
    // told it has no effect and keeps it.
    if (!VoskList_ItemEffectHasOutcome(VoskList_GetItemEffect(w, item))) {
      VoskList_ShowItemMessage(w, 0, VoskList_MessageDoneSelect);
      return;
    }
    // Must come before StatusRcv_UseItem, as it records the old HP and stats that the display
    // compares with.
    const u32 kind = VoskList_ShowItemResult(w, 0);
    const int changed = StatusRcv_UseItem(t, item, 0, P(w)->zoneId, Heap(w));
    if (kind == VOSK_LIST_ITEM_EFFECT_LEVEL) {
      if (changed) DideDovuvi_RecordActivity(ACTIVITY_LEVEL_ITEM);
      VoskListPlate_SetVsk(w, Plate(w), t, 0);
    } else if (kind == 13 || kind == 19) {
      VoskListPlate_SetVsk(w, Plate(w), t, 0);
      QJL_SndSEPlay(SE_HEAL);
    } else {
      VoskListPlate_Redraw(w, Plate(w));
      QJL_SndSEPlay(SE_HEAL);
    }
    TakeOne(w);
    return;
  }
  // The form-changing items are reached only when StatusRcv_CanUseItem has turned them down. If
  // their own conditions fail as well, control falls to the general message at the end. None of
  // these paths takes the item from the bag.
  if (item == ITEM_SKY && VoskListDemo_CanBecomeSky(w, t) == 1) {
    VoskListDemo_SetSky(w, t);
    P(w)->result = VOSK_LIST_RESULT_ITEM_DONE, w->seq = 14, w->demoKind = 3;
    return;
  }
  if (item == ITEM_REVEAL && VoskListDemo_CanBecomeBeiseith(w, t) == 1 &&
      isOneShotVZObtained((TrainerGameInfo *)P(w)->trainerCard, ONE_SHOT_RADAR_GIFT, P(w)->playerInfo)) {
    VoskListDemo_ToggleBeiseith(w, t);
    P(w)->result = VOSK_LIST_RESULT_ITEM_DONE, w->seq = 14, w->demoKind = 6;
    return;
  }
  if (item == ITEM_FUSE) {
    // 0 marks this member with the second cursor and goes on to ask for its partner; 3 has its own
    // message, and other results end in the general one.
    const u32 r = VoskListDemo_CheckFuse(w);
    if (r == 0) {
      VoskList_ShowCursor(w, (u32)w->cursor);
      VoskList_ShowSecondCursor(w, (u32)w->cursor);
      w->secondCursor = w->cursor;
      P(w)->result = VOSK_LIST_RESULT_ITEM_DONE;
      w->seq = 23;
      w->showFieldButtons = 0;
      VoskListMessage_Open(w, M(w), 0);
      VoskListMessage_Print(w, M(w), 18);
      VoskList_RefreshCursor(w);
      return;
    }
    if (r == 3) {
      VoskList_ShowItemMessage(w, 1, VoskList_MessageDoneSelect);
      return;
    }
  }
  if (item == ITEM_SEPARATE) {
    const u32 r = VoskListDemo_CheckSeparate(w);
    if (r == 5) {
      VoskList_ShowItemMessage(w, 2, VoskList_MessageDoneSelect);
      return;
    }
    if (r == 1) {
      w->secondCursor = w->cursor;
      P(w)->result = VOSK_LIST_RESULT_ITEM_DONE, w->seq = 14, w->demoKind = 5, w->demoArg = 2;
      return;
    }
  }
  VoskList_ShowItemMessage(w, 0, VoskList_MessageDoneSelect);
}

void VoskList_UseItemOnMove(VoskListWork *w, u32 slot) {
  PartyVsk *t = w->target;
  // This is the first check of the item against the chosen move, since the menu was opened without
  // one.
  if (StatusRcv_CanUseItem(t, Item(w), (u16)slot, Heap(w)) != 1) {
    VoskList_ShowItemMessage(w, 0, VoskList_MessageDoneSelect);
    return;
  }
  // Read before the item is applied, for use in the message.
  const u32 move = Get(t, P_MOVE1 + slot);
  QJL_BGSysLoadScr(LAYER_MSG);
  VoskList_ShowItemResult(w, move);
  StatusRcv_UseItem(t, Item(w), (u16)slot, P(w)->zoneId, Heap(w));
  VoskListPlate_Redraw(w, Plate(w));
  TakeOne(w);
  QJL_SndSEPlay(SE_HEAL);
}

void VoskList_SelectEvolve(VoskListWork *w) {
  if (VoskList_CanEvolveWithItem(w, w->target, Item(w)) == 0) {
    VoskList_ShowMessage(w, 82, TRUE, VoskList_MessageDoneExit);
    return;
  }
  // The item is spent here, before leaving; the evolution itself is left to whoever receives the
  // result.
  TakeOne(w);
  VoskList_Leave(w, VOSK_LIST_RESULT_EVOLVE_ITEM);
}

u32 VoskList_CanEvolveWithItem(VoskListWork *w, PartyVsk *c, u32 item) {
  if (!c || !P(w)->party) return 0;
  // Returns 0 when the item causes no evolution.
  return CheckEvolveSpecies(P(w)->party, c, EVOLVE_ITEM, item, P(w)->season, nullptr, Heap(w));
}

// ---------------------------------------------------------------- learning moves

u32 VoskList_CheckLearnMove(VoskListWork *w, PartyVsk *c, u32 position) {
  // Results: 0 the move can be learned at once, 1 it can but all four slots are taken, 2 it can't
  // be learned, 3 it is already known.
  const u16 move = P(w)->move;
  u32 used = 0;
  auto knows = [&](const u16 *moves, u32 n) {
    for (u32 k = 0; k < 4; k++) {
      const u32 m = Get(c, P_MOVE1 + k);
      // Slots in use are counted during the search. A match stops the count early, but then the
      // answer is 3 and the count isn't used.
      if (m) used++;
      for (u32 i = 0; i < n; i++)
        if (m == moves[i]) return TRUE;
    }
    return FALSE;
  };
  if (!w->wasTutorMode) {
    if (knows(&move, 1)) return 3;
    const u16 item = Item(w);
    // Without an item the move needs no machine check. With one, 255 means that it is not a
    // machine, which gives the same answer as a member that can't learn it.
    if (item) {
      const u32 machine = QVL_ItemGetTMBitMask(item);
      if (machine == 255 || !canVskLearnTM_Wrapper(VoskParty_ToBoxVsk(c), machine)) return 2;
    }
    return used < 4 ? 0 : 1;
  }
  const u16 *group = &move;
  u32 n = 1;
  if (move == GROUP_A) group = kGroupA, n = 3;
  else if (move == GROUP_B) group = kGroupB, n = 3;
  if (knows(group, n)) return 3;
  // Each party place has one bit in learnMask, so place 2 is tested as mask >> 2 & 1. Places from
  // 8 up are refused.
  if (position < 8 && (P(w)->learnMask >> position) & 1) return used < 4 ? 0 : 1;
  return 2;
}

static void RaiseFriendship(VoskListWork *w) {
  FriendshipManagerCalc(w->target, FRIENDSHIP_MOVE, P(w)->zoneId, Heap(w));
}

static void LearnMove(VoskListWork *w) {
  if (LearnsFromBag(w)) VoskParty_LearnMove(w->target, P(w)->move);
  else VoskParty_LearnMoveTutor(w->target, P(w)->move);
}

static void LearnWords(VoskListWork *w) {
  Nick(w, 0, w->target);
  MoveWord(w, 1, P(w)->move);
}

void VoskList_SelectTeach(VoskListWork *w) {
  LearnWords(w);
  // Only a free slot teaches the move here. With four moves known, the question at message 33
  // opens the dialogue that ends in forgetting a move or in giving up.
  switch (VoskList_CheckLearnMove(w, w->target, P(w)->position)) {
  case 0:
    P(w)->result = VOSK_LIST_RESULT_ITEM_DONE;
    VoskList_ShowMessage(w, 42, TRUE, VoskList_MessageDoneExit);
    LearnMove(w);
    RaiseFriendship(w);
    break;
  case 1: VoskList_ShowMessage(w, 33, FALSE, VoskList_AskStopLearning); break;
  case 2:
    P(w)->result = VOSK_LIST_RESULT_ITEM_DONE;
    VoskList_ShowMessage(w, 43, TRUE, VoskList_MessageDoneExit);
    break;
  default:
    P(w)->result = VOSK_LIST_RESULT_ITEM_DONE;
    VoskList_ShowMessage(w, 44, TRUE, VoskList_MessageDoneExit);
    break;
  }
}

void VoskList_LearnMessageDone(VoskListWork *w) {
  // Step 6 of VoskList_UpdateLevelUp looks for the next level move, so several moves gained at one
  // level are handled one after another.
  w->seq = 13;
  w->subSeq = 6;
}

static void AnswerForgetMove(VoskListWork *w, u32 answer);

// Yes means that a move is to be forgotten: the list closes with a result that asks for the slot,
// and VoskList_LearnInSlot finishes the job. No asks the second question, AnswerForgetMove,
// instead.
static void AnswerStopLearning(VoskListWork *w, u32 answer) {
  VoskListMessage_Close(w, M(w));
  if (answer == VOSK_LIST_MENU_YES) {
    P(w)->result = LearnsFromBag(w) ? VOSK_LIST_RESULT_FORGET_BAG : VOSK_LIST_RESULT_FORGET;
    P(w)->position = (u32)w->cursor;
    VoskList_ShowMessage(w, 40, TRUE, VoskList_MessageDoneExit);
    return;
  }
  MoveWord(w, 1, P(w)->move);
  VoskList_ShowMessage(w, 36, FALSE, VoskList_AskForgetMove);
}

// Here yes ends the dialogue without learning the move, and no goes back to the first question.
// The player circles between the two until one is answered with yes.
static void AnswerForgetMove(VoskListWork *w, u32 answer) {
  VoskListMessage_Close(w, M(w));
  LearnWords(w);
  if (answer == VOSK_LIST_MENU_YES) {
    P(w)->result = VOSK_LIST_RESULT_ITEM_DONE;
    P(w)->position = (u32)w->cursor;
    VoskList_ShowMessage(w, 39, TRUE, LearnsFromBag(w) ? VoskList_LearnMessageDone : VoskList_MessageDoneExit);
    return;
  }
  VoskList_ShowMessage(w, 33, FALSE, VoskList_AskStopLearning);
}

void VoskList_AskStopLearning(VoskListWork *w) { VoskList_OpenSubMenu(w, AnswerStopLearning); }
void VoskList_AskForgetMove(VoskListWork *w) { VoskList_OpenSubMenu(w, AnswerForgetMove); }

void VoskList_LearnInSlot(VoskListWork *w) {
  VoskListMessage_Close(w, M(w));
  LearnWords(w);
  // The slot to overwrite has been chosen by now. In the bag modes the flow returns to the
  // remaining level moves; in the others friendship goes up and the list closes.
  const u32 slot = P(w)->moveSlot;
  if (LearnsFromBag(w)) {
    VoskList_ShowMessage(w, 42, TRUE, VoskList_LearnMessageDone);
    if (slot < 4) VoskParty_SetMove(w->target, P(w)->move, slot);
    return;
  }
  VoskList_ShowMessage(w, 42, TRUE, VoskList_MessageDoneExit);
  RaiseFriendship(w);
  P(w)->result = VOSK_LIST_RESULT_ITEM_DONE;
  P(w)->position = (u32)w->cursor;
  if (slot < 4) VoskParty_SetMoveKeepPP(w->target, P(w)->move, slot);
}

// ---------------------------------------------------------------- the level-up window

static BOOL Pressed(void) {
  return (GCTX_HIDGetPressedKeys() & (KEY_A | KEY_B)) != 0 || QJL_HIDIsTouchPressed();
}

// A string of the list's messages with the window's words, right-aligned
// to x or at x, in the small font.
static void Put(VoskListWork *w, u32 id, s32 x, s32 y, BOOL right, QJL_WordSet *words) {
  if (!w->levelWindow || !w->msgData || !w->smallFont || !w->printQueue) return;
  QJL_StrBuf *raw = QJL_MsgDataLoadStrbufNew(w->msgData, id);
  if (!raw) return;
  QJL_StrBuf *s = raw;
  if (words) {
    // The formatted text goes into a new string and the raw one is freed at once, so that in
    // either case s is the only string left to free at the end.
    s = QJL_StrBufCreate(32, Heap(w));
    QJL_WordSetFormatStrbuf(words, s, raw);
    QJL_StrBufFree(raw);
  }
  // For right alignment x is the edge where the text ends: at 104, a text 24 wide starts at 80.
  if (right) x -= (s32)QJL_FontGetBlockWidth(s, w->smallFont, 0);
  PrintQueue_PrintColor(w->printQueue, BmpWin_GetBitmap(w->levelWindow), x, y, s, w->smallFont,
                        VOSK_LIST_COLOUR_TEXT);
  QJL_StrBufFree(s);
}

static void PutNumbers(VoskListWork *w, BOOL gains) {
  QJL_WordSet *words = QJL_WordSetSystemCreateDefault(Heap(w));
  for (u32 i = 0; i < 6; i++) {
    const u32 now = Get(w->target, sStatParams[i]);
    // Shows the gain since statsBefore or the new total. A stat that went down counts as a gain of
    // 0, as the unsigned difference would otherwise wrap to a huge number.
    const u32 v = gains ? (now > w->statsBefore[i] ? now - w->statsBefore[i] : 0) : now;
    if (words) WordSetNumber(words, 0, (s32)v, 3, NUMBER_LEFT, TRUE);
    Put(w, 168, NUMBER_RIGHT, (s32)(ROW_HEIGHT * i), TRUE, words);
  }
  if (words) QJL_WordSetSystemFree(words);
}

static BOOL Printed(VoskListWork *w) {
  // Counts as printed when there is no window or queue, so the steps that wait for it don't hang.
  return !w->levelWindow || !w->printQueue ||
         !PrintQueue_IsBitmapPending(w->printQueue, BmpWin_GetBitmap(w->levelWindow));
}

static void LevelMoves(VoskListWork *w) {
  const u32 c = VoskParty_LearnNextLevelMove(w->target, &P(w)->levelMoveCursor, Heap(w));
  VoskListMessage_Close(w, M(w));
  // The end marker is tested before MOVE_FULL because 0xFFFE contains that bit too and would be
  // taken for a move.
  if (c == 0 || c == MOVE_NONE_LEFT) {
    w->subSeq = LEVEL_MAX_STEP;
    return;
  }
  Nick(w, 0, w->target);
  if (c & MOVE_FULL) {
    // Removes the flag to get the move: 0x8021 becomes 33. It is stored in the parameter because
    // the dialogue and VoskList_LearnInSlot read it from there.
    P(w)->move = (u16)(c - MOVE_FULL);
    MoveWord(w, 1, P(w)->move);
    VoskList_ShowMessage(w, 33, FALSE, VoskList_AskStopLearning);
    return;
  }
  MoveWord(w, 1, c);
  VoskList_ShowMessage(w, 42, TRUE, VoskList_LearnMessageDone);
}

// Called again and again, it does one step per call: 0 draws the gains, 1 waits for the print, 2
// for a key, 3 draws the totals, 4 and 5 wait likewise, 6 teaches level moves, and 7 checks for
// evolution or returns to item use.
void VoskList_UpdateLevelUp(VoskListWork *w) {
  switch (w->subSeq) {
  case 0: {
    if (w->levelWindow) BmpWin_Free(w->levelWindow);
    // Twelve tiles make 96 pixels, just enough for six rows of 16.
    w->levelWindow = BmpWin_CreateDynamic(LAYER_MSG, 1, 1, 14, 12, WINDOW_PALETTE, 0);
    if (w->levelWindow) {
      BmpWin_DrawFrame(w->levelWindow, BMPWIN_FRAME_QUEUE, FRAME_CHAR, FRAME_PALETTE);
      QJL_BitmapFill(BmpWin_GetBitmap(w->levelWindow), BACK_COLOUR);
      BmpWin_FlushChar(w->levelWindow);
      BmpWin_FlushMap(w->levelWindow);
    }
    BOOL wide = FALSE;
    for (u32 i = 0; i < 6; i++) {
      const u32 now = Get(w->target, sStatParams[i]);
      // A gain of 10 or more needs another digit, as when 45 becomes 57, so message 167 is placed
      // 8 pixels further left in all rows.
      if (now >= w->statsBefore[i] + 10u) wide = TRUE;
    }
    for (u32 i = 0; i < 6; i++) {
      Put(w, 161 + i, 0, (s32)(ROW_HEIGHT * i), FALSE, nullptr);
      Put(w, 167, wide ? 72 : 80, (s32)(ROW_HEIGHT * i), FALSE, nullptr);
    }
    PutNumbers(w, TRUE);
    w->subSeq = 1;
    break;
  }
  case 1:
  case 4:
    if (!Printed(w)) break;
    if (w->levelWindow) BmpWin_FlushChar(w->levelWindow);
    // Steps 1 and 4 share this wait and move on to their own key steps, 2 and 5.
    w->subSeq++;
    break;
  case 2:
    if (Pressed()) QJL_SndSEPlay(SE_KEY), w->subSeq = 3;
    break;
  case 3:
    // Clears x from 80 to 111 over all six rows, so the totals are not printed on top of the
    // gains.
    if (w->levelWindow) QJL_BitmapFillArea(BmpWin_GetBitmap(w->levelWindow), 80, 0, 32, 96, BACK_COLOUR);
    PutNumbers(w, FALSE);
    w->subSeq = 4;
    break;
  case 5:
    if (!Pressed()) break;
    w->subSeq = 6;
    QJL_SndSEPlay(SE_KEY);
    if (w->levelWindow) {
      BmpWin_ClearScreen(w->levelWindow);
      BmpWin_ClearFrame(w->levelWindow, BMPWIN_FRAME_QUEUE);
      BmpWin_Free(w->levelWindow);
      w->levelWindow = nullptr;
    }
    break;
  case 6: LevelMoves(w); break;
  default:
    // Evolution by level is checked only after the level moves are dealt with, and leaves the list
    // at once.
    if (CheckEvolveSpecies(P(w)->party, w->target, EVOLVE_LEVEL, P(w)->zoneId, P(w)->season, nullptr, Heap(w)) != 0) {
      VoskList_Leave(w, VOSK_LIST_RESULT_EVOLVE_LEVEL);
      break;
    }
    // Back to plain item use, whatever mode the learning left behind. VoskList_MessageDoneItem
    // then offers the item again or closes the list, according to the number left.
    P(w)->mode = VOSK_LIST_MODE_USE_ITEM;
    P(w)->position = (u32)w->cursor;
    P(w)->result = VOSK_LIST_RESULT_ITEM_DONE;
    VoskList_MessageDoneItem(w);
    break;
  }
}

} // namespace QZ_NS
