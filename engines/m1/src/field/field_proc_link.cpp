// The field's application calls. One event takes the field down, runs the
// application the caller asked for and whatever it leads into (the party
// list opening the bag, the bag opening the mail, ...), brings the field
// back once and leaves the verdict in the caller's request.
#include "m1/field_move.h"
#include "m1/field_proc_link.h"

#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m1/actor_save.h"
#include "m1/bag_save.h"
#include "m1/evolution.h"
#include "m1/field_g3d.h"
#include "m1/field_player.h"
#include "m1/field_save.h"
#include "m1/field_snd.h"
#include "m1/field_transition.h"
#include "m1/fieldmap.h"
#include "m1/game_data.h"
#include "m1/game_services.h"
#include "m1/game_system.h"
#include "m1/ovl.h"
#include "m1/player_save.h"
#include "m1/proc.h"
#include "m1/qvl_item.h"
#include "m1/voskzuv.h"
#include "m1/vsk.h"
#include "m1/zone_data.h"

namespace QZ_NS {

// Passed to QJL_HeapAllocate as the file name for the parameter blocks made by NewParam.
QZ_MACHDATA char field_proc_link_sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "field_proc_link_sFileName", field_proc_link_sFileName, "u8")

// The applications by number; the overlays come from the ROM image.
QZ_MACHDATA FieldProcLinkRow FIELD_PROC_LINK_LIST[FIELD_APP_ROWS] = {
    {0, &VOSKLIST_PROC_FUNCTIONS, FieldAppCall_CreateVoskListParam, FieldAppCall_GetVoskListResult, nullptr,
     FieldProcLink_FreeParam},
    {0, &VOSKZUV_PROC_FUNCTIONS, FieldAppCall_CreateVoskzuvParam, FieldAppCall_GetVoskzuvResult, nullptr,
     FieldProcLink_FreeParam},
    {0, &BAG_PROC_FUNCTIONS, FieldAppCall_CreateBagParam, FieldAppCall_GetBagResult, nullptr,
     FieldProcLink_FreeParam},
    {0, &TRCARD_SYS_PROC_FUNCTIONS, FieldAppCall_CreateTrainerCardParam, FieldAppCall_GetTrainerCardResult, nullptr,
     FieldProcLink_FreeParam},
    {0, nullptr, nullptr, nullptr, FieldAppCall_CallSave, FieldProcLink_FreeParam},
    {0, &CONFIG_PANEL_PROC_FUNCTIONS, FieldAppCall_CreateConfigParam, FieldAppCall_GetConfigResult, nullptr,
     FieldProcLink_FreeParam},
    {0, &VSTATUS_PROC_FUNCTIONS, FieldAppCall_CreateVStatusParam, FieldAppCall_GetVStatusResult, nullptr,
     FieldProcLink_FreeParam},
    {0, &TOWNMAP_PROC_FUNCTIONS, FieldAppCall_CreateTownMapParam, FieldAppCall_GetTownMapResult, nullptr,
     FieldProcLink_FreeParam},
    {0, &WIFINOTE_PROC_FUNCTIONS, FieldAppCall_CreateWifiNoteParam, FieldAppCall_GetWifiNoteResult, nullptr,
     FieldProcLink_FreeParam},
    {0, &MAILSYS_PROC_FUNCTIONS, FieldAppCall_CreateMailParam, FieldAppCall_GetMailResult, nullptr,
     FieldAppCall_FreeMailParam},
    {0, &EVOLUTION_DEMO_PROC_FUNCTIONS, FieldAppCall_CreateEvolutionDemoParam, FieldAppCall_GetEvolutionDemoResult,
     nullptr, FieldProcLink_FreeParam},
    {0, &BR_MAIN_PROC_FUNCTIONS, FieldAppCall_CreateBattleRecorderParam, FieldAppCall_GetBattleRecorderResult,
     nullptr, FieldProcLink_FreeParam},
};
// Rows are indexed by the FIELD_APP_ numbers, so their order must follow those. The columns are
// overlay, process, builder, result reader, direct call and release. A row with a direct call,
// here the save, runs over the open field and needs none of the three before it.
QZ_ASSET(QZ_GAME_CODE, "field_proc_link_FIELD_PROC_LINK_LIST", FIELD_PROC_LINK_LIST, "u32,ptr*5")

namespace {

enum : u32 {
  NO_TUTOR = 255,
  ITEM_FIXED = 466,
  SUB_FIXED_ITEM = 5,
  // A party slot of this value in the list's result means that no creature was picked.
  SLOT_CANCEL = 8,
  PARAM_HOLD_ITEM = 6,
  PARAM_EGG = 76,
  PARAM_PRESENT = 169,
  MOVE_FLY = 4,
  MAIL_OVERLAY_NONE = 0xFFFFFFFF,
};

// A number past the table falls back to row 0, the party list, so the index stays inside the
// array.
const FieldProcLinkRow &Row(u32 row) { return FIELD_PROC_LINK_LIST[row < FIELD_APP_ROWS ? row : 0]; }
GameData *Data(EventFieldAppCallWork *w) { return GSYS_GetGameData(w->request->gsys); }
u32 PlayerZone(GSYS *gsys) { return PlayerState_GetZoneID(GameData_GetPlayerState(GSYS_GetGameData(gsys))); }
// The application the chain began at.
u32 First(EventFieldAppCallWork *w) { return w->request->application; }

// The blocks come from the parameter heap and not from the event's own heapId. The release
// function of the row that built a block frees it.
void *NewParam(u32 bytes) {
  return QJL_HeapAllocate(FIELD_APP_PARAM_HEAP, bytes, TRUE, field_proc_link_sFileName, __LINE__);
}
template <typename T>
T *New() {
  // No constructor runs, so this suits plain data blocks only.
  return (T *)NewParam(sizeof(T));
}

// Readers return this to open another application. The event moves nextRow into row when it sees
// FIELD_APP_CHAIN, and the field stays down in between.
u32 Chain(EventFieldAppCallWork *w, u32 row) {
  w->nextRow = row;
  return FIELD_APP_CHAIN;
}

// Pairs with RestoreMusic: the creature index and the trainer card lower the music in their
// builders and bring it back in their readers.
void DuckMusic(GSYS *gsys) {
  FieldSnd_DuckVolume((FieldSnd *)GameData_GetFieldSoundSystem(GSYS_GetGameData(gsys)), gsys->iss);
}
void RestoreMusic(GSYS *gsys) {
  FieldSnd_RestoreVolume((FieldSnd *)GameData_GetFieldSoundSystem(GSYS_GetGameData(gsys)), gsys->iss);
}

// A callback the caller left out counts as TRUE, so the states waiting on it go straight on.
BOOL Run(FieldAppCallback f, void *data, FieldAppCallRequest *request) { return f ? f(data, request) : TRUE; }

} // namespace

// ---------------------------------------------------------------- callbacks

void FieldAppCallParam_Init(FieldAppCallParam *param, FieldAppCallRequest *request) {
  // The callbacks are copied, but the request is kept as a pointer and gets the verdict at the
  // end, so it must outlive the event.
  param->canRetry = request->canRetry;
  param->canLeaveField = request->canLeaveField;
  param->onAppEnd = request->onAppEnd;
  param->data = request->callbackData;
  param->request = request;
}
BOOL FieldAppCallParam_CanRetry(FieldAppCallParam *p) { return Run(p->canRetry, p->data, p->request); }
// The event asks this each time it runs and waits until it is TRUE, both before a direct call and
// before closing the field.
BOOL FieldAppCallParam_RunCallback1(FieldAppCallParam *p) { return Run(p->canLeaveField, p->data, p->request); }
BOOL FieldAppCallParam_RunCallback2(FieldAppCallParam *p) { return Run(p->onAppEnd, p->data, p->request); }

// The union room gives 1, zones 150 and 151 give 3 and other places 0. Mode 2 does not come from
// here; FieldAppCall_CreateBagParam sets it when the party list asks for an item to give.
u32 FieldAppCall_GetBagMode(GSYS *gsys) {
  const u32 zone = PlayerZone(gsys);
  if (GetZoneIsUnionRoom(zone)) return 1;
  return IsZone150Or151(zone) ? 3 : 0;
}

void FieldProcLink_FreeParam(void *param) {
  // Null is accepted, since the event also releases the block of a row whose builder made nothing.
  if (param) QJL_HeapFree(param);
}

// ---------------------------------------------------------------- party list

void *FieldAppCall_CreateVoskListParam(EventFieldAppCallWork *w, s32 subMode, u32 previousRow, void *previous) {
  GameData *gd = Data(w);
  auto *p = New<VoskListParam>();
  p->gameData = gd;
  p->party = GameData_GetParty(gd);
  p->bag = GameData_GetBag(gd);
  p->zukan = GameData_GetVoskzuv(gd);
  // These were worked out in EventFieldAppCall_Create while the field was still open. By now it is
  // closed, so the list gets the stored copy.
  std::memcpy(p->possibilities, w->possibilities, sizeof p->possibilities);
  p->zone = (u16)PlayerZone(w->request->gsys);
  p->season = GameData_GetSeason(gd);
  p->mode = 0;
  p->slot = (u8)w->request->partySlot;
  p->move = 0;
  p->tutor = NO_TUTOR;
  // The fixed item mode ignores the previous application. The fixedItem mark makes the reader
  // finish with a close or back verdict instead of leading on.
  if (subMode == (s32)SUB_FIXED_ITEM) {
    p->slot = 0;
    p->mode = 5;
    p->item = ITEM_FIXED;
    w->fixedItem = 1;
    return p;
  }
  // On the first opening previousRow is the application's own number, so the VOSKLIST case means a
  // fresh list, starting at the first slot, and previous is null there.
  switch (previousRow) {
    case FIELD_APP_VOSKLIST: p->slot = 0; break;
    case FIELD_APP_BAG: {
      const auto *bag = (const BagParam *)previous;
      const u32 type = bag->result;
      p->item = (u16)bag->item;
      // Results 1, 3, 4 and 18 keep the slot from the request; the others start at the first
      // creature. Result 6, for example, gives mode 6 at slot 0, while 18 gives mode 10 at the
      // slot used last.
      if (type != 1 && type != 3 && type != 4 && type != 18) p->slot = 0;
      switch (type) {
        case 1: p->mode = 0; break;
        case 3: case 4: case 18: p->mode = 10; break;
        case 5: p->mode = 5; break;
        case 6: p->mode = 6; break;
        case 12: p->mode = 16; break;
        default: p->mode = 9; break;
      }
      break;
    }
    case FIELD_APP_VSTATUS: {
      const auto *st = (const VStatusParam *)previous;
      if (st->endCode >= 2) break;
      if (st->pageKind == 2) {
        // Chain modes 5 and 6 were set by FieldAppCall_CreateVStatusParam from the list's return
        // types 4 and 5, and they lead back here to modes 7 and 8.
        p->mode = w->chainMode == 6 ? 8 : 7;
        if (w->chainMode == 6) p->extra = w->extra;
        // The item was saved in the work block because the earlier list's own block was released
        // when the status screen was built.
        p->item = w->item;
        p->move = st->move;
        p->movePosition = st->endCode == 1 ? 255 : st->selectedMove;
      } else {
        p->mode = 0;
        // The list reopens on the creature last shown on the status screen, which may differ from
        // the one it was opened with.
        p->slot = (u8)st->position;
      }
      break;
    }
    case FIELD_APP_MAIL: {
      const BOOL written = MailTool_IsWritten(previous);
      // Chain mode 0 gives list mode 11. Chain mode 2 gives 12 if the mail was written; if not, it
      // gives a plain list with the slot but without the item. Chain mode 1, viewing, keeps mode 0
      // and takes both.
      if (w->chainMode == 0) {
        p->mode = 11;
      } else if (w->chainMode == 2 && written) {
        p->mode = 12;
      } else if (w->chainMode == 2) {
        p->mode = 0;
        p->slot = w->slot;
        break;
      }
      p->slot = w->slot;
      p->item = w->item;
      break;
    }
    case FIELD_APP_EVOLUTION:
      p->mode = 5;
      p->item = w->item;
      break;
    default: break;
  }
  return p;
}

u32 FieldAppCall_GetVoskListResult(EventFieldAppCallWork *w, void *param) {
  auto *p = (VoskListParam *)param;
  // The slot goes to the request, where the caller and FieldAppCall_GetBagResult read it, and to
  // the work block for the builders that follow.
  w->request->partySlot = p->slot;
  w->slot = p->slot;
  if (w->fixedItem) return p->slot == SLOT_CANCEL ? FIELD_APP_CLOSE : FIELD_APP_BACK;
  const u32 type = p->returnType;
  switch (type) {
    case 0:
      // Leaving a list that was opened for an item goes back to the bag and not to the field.
      if (p->mode == 6 || First(w) == FIELD_APP_BAG) return Chain(w, FIELD_APP_BAG);
      return p->slot == SLOT_CANCEL ? FIELD_APP_CLOSE : FIELD_APP_BACK;
    case 1: return Chain(w, FIELD_APP_VSTATUS);
    case 3: case 10: return Chain(w, FIELD_APP_BAG);
    // Item and extra must be saved here: the list's block is released once the status screen has
    // been built, and the next list needs them.
    case 4: case 5:
      w->item = p->item;
      w->extra = p->extra;
      return Chain(w, FIELD_APP_VSTATUS);
    case 6: case 7: return Chain(w, FIELD_APP_MAIL);
    case 8: case 9:
      w->item = p->item;
      return Chain(w, FIELD_APP_EVOLUTION);
    case 15: return Chain(w, FIELD_APP_TOWNMAP);
    default:
      // Return types become field move numbers by subtracting 11: 11 gives 0, 14 gives 3, 16 gives
      // 5 and 21 gives 10. The missing 15 would be 4, MOVE_FLY, which goes through the town map
      // first to pick a destination.
      if ((type >= 11 && type <= 14) || (type >= 16 && type <= 21)) {
        w->request->eventNumber = type - 11;
        return FIELD_APP_FIELD_MOVE;
      }
      return FIELD_APP_CLOSE;
  }
}

// ---------------------------------------------------------------- creature index, bag, card, options

void *FieldAppCall_CreateVoskzuvParam(EventFieldAppCallWork *w, s32 subMode, u32, void *) {
  GameData *gd = Data(w);
  auto *p = New<VoskZuvParam>();
  p->gameData = gd;
  p->zukan = GameData_GetVoskzuv(gd);
  p->playerInfo = GetGameDataPlayerInfo(gd);
  // A sub mode of -1 means none was given and starts at 0.
  p->startMode = subMode == -1 ? 0 : (u32)subMode;
  DuckMusic(w->request->gsys);
  return p;
}
u32 FieldAppCall_GetVoskzuvResult(EventFieldAppCallWork *w, void *param) {
  RestoreMusic(w->request->gsys);
  return ((VoskZuvParam *)param)->closed ? FIELD_APP_CLOSE : FIELD_APP_BACK;
}

void *FieldAppCall_CreateBagParam(EventFieldAppCallWork *w, s32 subMode, u32 previousRow, void *previous) {
  GameData *gd = Data(w);
  // The row is tested first, because previous holds a VoskListParam only when the party list came
  // before.
  const BOOL forGift = previousRow == FIELD_APP_VOSKLIST && ((const VoskListParam *)previous)->returnType == 3;
  const u32 mode = forGift ? 2 : FieldAppCall_GetBagMode(w->request->gsys);
  BagParam *p = BagParam_Create(gd, &w->perms, mode, FIELD_APP_PARAM_HEAP);
  // True only when the bag is the application the caller asked for, so the sub mode picks the
  // pocket once and a later return to the bag leaves the cursor alone.
  if (previousRow == FIELD_APP_BAG && subMode != -1)
    BagCursor_SetPocket((BagCursor *)GameData_GetBagCursor(gd), (u16)subMode);
  return p;
}

// Turns the way the bag was left into the next application or a verdict. Results not listed open
// the party list, whose builder reads the same result again to choose its mode.
u32 FieldAppCall_GetBagResult(EventFieldAppCallWork *w, void *param) {
  const auto *p = (const BagParam *)param;
  switch (p->result) {
    case 0: return FIELD_APP_CLOSE;
    case 1: return FIELD_APP_BACK;
    case 2:
      // Chain mode 0 marks mail being given from the bag: if it is then not written,
      // FieldAppCall_GetMailResult returns to the bag.
      if (QVL_ItemIsMail(p->item)) w->chainMode = 0;
      return Chain(w, FIELD_APP_VOSKLIST);
    case 7: return Chain(w, FIELD_APP_TOWNMAP);
    case 8: return Chain(w, FIELD_APP_WIFINOTE);
    // The common events are numbered without gaps: results 10 and 11 give 0, 13 to 16 give 1 to 4,
    // and 20 gives 5.
    case 10: case 11: w->request->eventNumber = 0; return FIELD_APP_COMMON_EVENT;
    case 13: w->request->eventNumber = 1; return FIELD_APP_COMMON_EVENT;
    case 14: w->request->eventNumber = 2; return FIELD_APP_COMMON_EVENT;
    case 15: w->request->eventNumber = 3; return FIELD_APP_COMMON_EVENT;
    case 16: w->request->eventNumber = 4; return FIELD_APP_COMMON_EVENT;
    case 20: w->request->eventNumber = 5; return FIELD_APP_COMMON_EVENT;
    case 17: return Chain(w, FIELD_APP_BATTLE_RECORDER);
    case 18: {
      w->chainMode = 2;
      auto *party = (VoskParty *)GameData_GetParty(Data(w));
      PartyVsk *held = party ? VoskParty_GetVsk(party, (s32)w->request->partySlot) : nullptr;
      // A creature that already holds an item sends the player to the party list first; with free
      // hands the mail opens at once. The creature is the one in the slot the party list last
      // stored in the request.
      return Chain(w, held && VoskParty_GetParam(held, PARAM_HOLD_ITEM, nullptr) ? FIELD_APP_VOSKLIST : FIELD_APP_MAIL);
    }
    case 19: return Chain(w, FIELD_APP_MAIL);
    default: return Chain(w, FIELD_APP_VOSKLIST);
  }
}

void *FieldAppCall_CreateTrainerCardParam(EventFieldAppCallWork *w, s32 subMode, u32, void *) {
  GSYS *gsys = w->request->gsys;
  DuckMusic(gsys);
  const u32 zone = PlayerZone(gsys);
  auto *p = New<TrainerCardParam>();
  p->gameData = Data(w);
  // False in the union room and in zones 150 and 151, the places where the bag also gets a special
  // mode.
  p->ownCard = !GetZoneIsUnionRoom(zone) && !IsZone150Or151(zone);
  p->startOption = subMode;
  return p;
}
u32 FieldAppCall_GetTrainerCardResult(EventFieldAppCallWork *w, void *param) {
  RestoreMusic(w->request->gsys);
  return ((TrainerCardParam *)param)->endCode == 1 ? FIELD_APP_CLOSE : FIELD_APP_BACK;
}

// Has no parameter block: the save event is chained while the field stays open and gets the
// address of the work's result, which state 1 of the event reads afterwards.
void FieldAppCall_CallSave(EventFieldAppCallWork *w, s32) {
  Field *field = w->request->field;
  GameEvent_ChainNext(w->event, EventSave_Create(w->request->gsys, field, (HeapID)w->heapId,
                                                 Field_GetMsgBGSys(field), &w->result));
}

void *FieldAppCall_CreateConfigParam(EventFieldAppCallWork *w, s32, u32, void *) {
  auto *p = New<ConfigParam>();
  p->gsys = w->request->gsys;
  return p;
}
u32 FieldAppCall_GetConfigResult(EventFieldAppCallWork *, void *param) {
  return ((ConfigParam *)param)->endWord != 0 ? FIELD_APP_CLOSE : FIELD_APP_BACK;
}

// ---------------------------------------------------------------- status, town map, notes

void *FieldAppCall_CreateVStatusParam(EventFieldAppCallWork *w, s32 subMode, u32 previousRow, void *previous) {
  GameData *gd = Data(w);
  auto *p = New<VStatusParam>();
  p->gameData = gd;
  p->set = 1;
  p->nationalObtained = VoskZuv_IsNationalObtained(GameData_GetVoskzuv(gd));
  // From the party list, the list's own party and slot are shown. Return types 4 and 5 open the
  // page for choosing a move and leave chain mode 5 or 6, which tells the next list what the
  // choice was for.
  if (previousRow == FIELD_APP_VOSKLIST) {
    const auto *list = (const VoskListParam *)previous;
    p->party = list->party;
    p->trainer = GetGameDataPlayerInfo(gd);
    p->count = p->party ? (u32)VoskParty_GetVskCount((VoskParty *)p->party) : 0;
    p->position = list->slot;
    if (list->returnType == 4 || list->returnType == 5) {
      p->pageKind = 2;
      p->mode = 1;
      p->move = list->move;
      p->listFlag = 0;
      w->chainMode = list->returnType == 4 ? 5 : 6;
    } else {
      p->pageKind = 0;
      p->mode = 0;
      p->listFlag = 1;
    }
    return p;
  }
  auto *party = (VoskParty *)GameData_GetParty(gd);
  p->trainer = GetGameDataPlayerInfo(gd);
  p->party = party;
  p->count = party ? (u32)VoskParty_GetVskCount(party) : 0;
  p->pageKind = 0;
  p->listFlag = 1;
  p->mode = subMode == -1 ? 0 : (u32)subMode;
  // Sub modes 1 and 2 start at the first creature that is present and not an egg; 2 also wants a
  // ribbon. With an egg, a creature without ribbons and one with a ribbon, mode 1 starts at
  // position 1 and mode 2 at position 2.
  if (subMode == 1 || subMode == 2) {
    for (u32 i = 0; i < p->count; i++) {
      PartyVsk *v = VoskParty_GetVsk(party, (s32)i);
      if (!VoskParty_GetParam(v, PARAM_PRESENT, nullptr) || VoskParty_GetParam(v, PARAM_EGG, nullptr)) continue;
      if (subMode == 2 && !VoskParty_CheckAnyRibbon(v)) continue;
      p->position = i;
      break;
    }
  }
  return p;
}
u32 FieldAppCall_GetVStatusResult(EventFieldAppCallWork *w, void *param) {
  // Checked before anything else, so an end code above 1 closes the whole chain wherever it began.
  if (((VStatusParam *)param)->endCode > 1) return FIELD_APP_CLOSE;
  if (First(w) == FIELD_APP_VSTATUS) return FIELD_APP_BACK;
  return Chain(w, FIELD_APP_VOSKLIST);
}

void *FieldAppCall_CreateTownMapParam(EventFieldAppCallWork *w, s32, u32, void *) {
  GSYS *gsys = w->request->gsys;
  auto *p = New<TownMapParam>();
  // False when the chain began at the party list, the case in which the reader can turn the map's
  // result into a flight.
  p->direct = First(w) != FIELD_APP_VOSKLIST;
  p->gsys = gsys;
  p->zone = (u16)PlayerZone(gsys);
  p->escapeZone = ((const ZoneSpawnInfo *)GameData_GetEscapeRopeZone(Data(w)))->zone;
  return p;
}
u32 FieldAppCall_GetTownMapResult(EventFieldAppCallWork *w, void *param) {
  const auto *p = (const TownMapParam *)param;
  // The application the chain began at decides the way back, not the one just before the map.
  switch (First(w)) {
    case FIELD_APP_TOWNMAP: return p->endCode != 0 ? FIELD_APP_CLOSE : FIELD_APP_BACK;
    case FIELD_APP_BAG: return p->endCode == 0 ? Chain(w, FIELD_APP_BAG) : FIELD_APP_CLOSE;
    case FIELD_APP_VOSKLIST:
      if (p->endCode == 0) return Chain(w, FIELD_APP_VOSKLIST);
      if (p->endCode != 2) return FIELD_APP_CLOSE;
      // End code 2 means a destination was picked. It is copied into the request because the event
      // releases the map's block right after this reader.
      w->request->eventNumber = MOVE_FLY;
      std::memcpy(w->request->destination, p->destination, sizeof p->destination);
      w->request->spare = 0;
      return FIELD_APP_FIELD_MOVE;
    default: return FIELD_APP_CLOSE;
  }
}

void *FieldAppCall_CreateWifiNoteParam(EventFieldAppCallWork *w, s32, u32, void *) {
  auto *p = New<WifiNoteParam>();
  p->gameData = Data(w);
  return p;
}
u32 FieldAppCall_GetWifiNoteResult(EventFieldAppCallWork *w, void *param) {
  const BOOL set = ((WifiNoteParam *)param)->endWord != 0;
  if (First(w) == FIELD_APP_WIFINOTE) return set ? FIELD_APP_CLOSE : FIELD_APP_BACK;
  // Opened from another application, a note left with endWord 0 goes back to the bag.
  return set ? FIELD_APP_CLOSE : Chain(w, FIELD_APP_BAG);
}

// ---------------------------------------------------------------- mail

void *FieldAppCall_CreateMailParam(EventFieldAppCallWork *w, s32, u32 previousRow, void *previous) {
  GameData *gd = Data(w);
  void *p = nullptr;
  if (previousRow == FIELD_APP_BAG) {
    // The bag's record names no pocket state: a mail item is viewed.
    const auto *bag = (const BagParam *)previous;
    // Marks the mail as being viewed, so the reader gives nothing to a creature and goes back to
    // where the mail was opened.
    w->chainMode = 1;
    p = MailTool_CreateItemViewParam(gd, bag->item, FIELD_APP_PARAM_HEAP);
  } else if (previousRow == FIELD_APP_VOSKLIST) {
    const auto *list = (const VoskListParam *)previous;
    w->slot = list->slot;
    w->item = list->item;
    // Writing leaves the chain mode as the bag set it, 0 or 2, and the reader uses that to choose
    // the way back. The other return types view the mail the creature holds.
    if (list->returnType == 6) {
      p = MailTool_CreateWriteParam(gd, 2, (u8)list->item, list->item, FIELD_APP_PARAM_HEAP);
    } else {
      w->chainMode = 1;
      p = MailTool_CreateVoskelViewParam(gd, list->party, list->slot, FIELD_APP_PARAM_HEAP);
    }
  }
  // Null when neither the bag nor the party list came before; the event then treats the result as
  // going back.
  return p;
}

u32 FieldAppCall_GetMailResult(EventFieldAppCallWork *w, void *param) {
  const BOOL written = MailTool_IsWritten(param);
  void *party = GameData_GetParty(Data(w));
  // previousRow is still the application that opened the mail, since the event changes it only
  // after this reader returns.
  if (w->previousRow == FIELD_APP_BAG) {
    if (w->chainMode != 2) return Chain(w, FIELD_APP_BAG);
    if (written) MailTool_GiveMail(param, party, w->slot);
    return Chain(w, FIELD_APP_VOSKLIST);
  }
  if (w->chainMode == 1) return Chain(w, FIELD_APP_VOSKLIST);
  if (written) {
    // The mail reaches the creature here, before the block holding its text is released and before
    // the party list is built again.
    MailTool_GiveMail(param, party, w->slot);
    return Chain(w, FIELD_APP_VOSKLIST);
  }
  // Mail left unwritten goes back to where it was chosen: the bag for chain mode 0, otherwise the
  // party list.
  return Chain(w, w->chainMode == 0 ? FIELD_APP_BAG : FIELD_APP_VOSKLIST);
}

void FieldAppCall_FreeMailParam(void *param) {
  // The block was made by MailTool and must go back through it, which is why the mail row has its
  // own release function.
  if (param) MailTool_FreeParam(param);
}

// ---------------------------------------------------------------- evolution, recorder

void *FieldAppCall_CreateEvolutionDemoParam(EventFieldAppCallWork *w, s32, u32 previousRow, void *previous) {
  // The creature and the item come out of the party list's block, so no other application can lead
  // here; null makes the event go back.
  if (previousRow != FIELD_APP_VOSKLIST) return nullptr;
  const auto *list = (const VoskListParam *)previous;
  GameData *gd = Data(w);
  auto *party = (VoskParty *)list->party;
  PartyVsk *v = party ? VoskParty_GetVsk(party, list->slot) : nullptr;
  u32 kind = 0, species = 0;
  // Return type 8 checks the evolution by the item used and later returns to the bag. The other
  // one, 9, checks by the zone the player is in and returns to the party list. Without a creature
  // the species stays 0.
  if (list->returnType == 8) {
    w->chainMode = 3;
    species = v ? CheckEvolveSpecies(party, v, 3, list->item, GameData_GetSeason(gd), &kind, FIELD_APP_PARAM_HEAP) : 0;
  } else {
    w->chainMode = 4;
    species = v ? CheckEvolveSpecies(party, v, 0, list->zone, GameData_GetSeason(gd), &kind, FIELD_APP_PARAM_HEAP) : 0;
  }
  auto *p = New<EvolutionDemoParam>();
  p->gameData = gd;
  p->party = party;
  p->species = (u16)species;
  p->slot = list->slot;
  p->kind = (u8)kind;
  p->one = 1;
  p->zero = 0;
  return p;
}
u32 FieldAppCall_GetEvolutionDemoResult(EventFieldAppCallWork *w, void *) {
  if (w->chainMode == 3) return Chain(w, FIELD_APP_BAG);
  if (w->chainMode == 4) return Chain(w, FIELD_APP_VOSKLIST);
  return FIELD_APP_BACK;
}

void *FieldAppCall_CreateBattleRecorderParam(EventFieldAppCallWork *w, s32, u32, void *) {
  auto *p = New<BattleRecorderParam>();
  p->gameData = Data(w);
  return p;
}
u32 FieldAppCall_GetBattleRecorderResult(EventFieldAppCallWork *w, void *param) {
  const u32 end = ((BattleRecorderParam *)param)->endWord;
  if (First(w) == FIELD_APP_BATTLE_RECORDER) return end == 1 ? FIELD_APP_CLOSE : FIELD_APP_BACK;
  // When the recorder was opened from the bag, end word 0 returns there; 1 closes and any other
  // value goes back to the caller's menu.
  if (end == 0) return Chain(w, FIELD_APP_BAG);
  return end == 1 ? FIELD_APP_CLOSE : FIELD_APP_BACK;
}

// ---------------------------------------------------------------- the event

int EventFieldAppCall_Callback(GameEvent *event, int *state, void *work) {
  // State 1 is the hub. The result starts as FIELD_APP_CHAIN, which sends it to 3 for a direct
  // call or 6 for a process. Both paths return to 1 with a final result, and that leads to 2 and
  // the end. States 6 to 10 close and reopen the field, with 11 to 13 looping once per
  // application.
  auto *w = (EventFieldAppCallWork *)work;
  FieldAppCallRequest *req = w->request;
  GSYS *gsys = req->gsys;
  switch (*state) {
    case 0: *state = 1; break;
    case 1:
      if (w->result == FIELD_APP_CHAIN) {
        *state = Row(w->row).direct ? 3 : 6;
      } else {
        if (w->result == FIELD_APP_FIELD_MOVE || w->result == FIELD_APP_COMMON_EVENT) req->verdict = w->result;
        *state = 2;
      }
      break;
    case 2:
      // A direct call has not stored its verdict yet, so back and close are written here. For a
      // process state 13 has already written the same value.
      if (w->result == FIELD_APP_BACK || w->result == FIELD_APP_CLOSE) req->verdict = w->result;
      return GAME_EVENT_FINISHED;
    case 3:
      // Breaking without changing the state asks the callback again the next time the event runs.
      if (!FieldAppCallParam_RunCallback1(&w->callbacks)) break;
      Row(w->row).direct(w, req->subMode);
      *state = 4;
      break;
    case 4: *state = 5; break;
    case 5:
      if (w->result != 0 || FieldAppCallParam_CanRetry(&w->callbacks)) *state = 1;
      break;
    case 6:
      // The screen goes out before the field is closed in state 7, so the player does not see it
      // being taken down.
      GameEvent_ChainNext(event, CallFieldMapEntranceOutTransitionDefault(gsys, req->field, 0, 0));
      *state = 7;
      break;
    case 7:
      if (!FieldAppCallParam_RunCallback1(&w->callbacks)) break;
      GameEvent_ChainNext(event, CreateFieldCloseEvent(gsys, req->field));
      *state = 11;
      break;
    case 11: {
      const FieldProcLinkRow &row = Row(w->row);
      // The builder runs before the old block is released, because it reads the previous
      // application's results from it. On the first pass there is no old block.
      void *made = row.build ? row.build(w, req->subMode, w->previousRow, w->param) : nullptr;
      // Released by the row that built it, since mail blocks are freed differently from the
      // others.
      if (w->param) Row(w->previousRow).release(w->param);
      w->param = made;
      if (row.process) GSYS_QueueProc(gsys, (s32)row.overlay, row.process, made);
      *state = 12;
      break;
    }
    case 12:
      // Waits for the process to end before its results are read from the block.
      if (GSYS_GetProcMgrState(gsys) == 0) *state = 13;
      break;
    case 13: {
      const FieldProcLinkRow &row = Row(w->row);
      // A row whose builder made nothing has nothing to read: back to the menu.
      w->result = row.read && w->param ? row.read(w, w->param) : FIELD_APP_BACK;
      // The finished application's block is kept until the next builder in state 11 has read it.
      // The field is not reopened between two applications.
      if (w->result == FIELD_APP_CHAIN) {
        w->previousRow = w->row;
        w->row = w->nextRow;
        *state = 11;
        break;
      }
      req->verdict = w->result;
      row.release(w->param);
      w->param = nullptr;
      *state = 8;
      break;
    }
    case 8:
      // Runs while the field is still down, and its answer is not used.
      FieldAppCallParam_RunCallback2(&w->callbacks);
      GameEvent_ChainNext(event, EventFieldOpen_CreateHeadless(gsys));
      *state = 9;
      break;
    case 9:
      // The field was closed and created anew, so the pointer from before is stale. The request is
      // updated before the transition below, or the caller, uses it.
      req->field = (Field *)GSYS_GetField(gsys);
      FieldG2D_SetLCDConfig();
      FieldG2D_Prepare3DSurface(req->field);
      *state = 10;
      break;
    case 10:
      // Holds the screen dark until the caller's callback agrees to show the field.
      if (!FieldAppCallParam_CanRetry(&w->callbacks)) break;
      GameEvent_ChainNext(event, CallFieldMapEntranceInTransition(gsys, req->field, 0, 0, 0, 0, 0));
      *state = 1;
      break;
    default: return GAME_EVENT_FINISHED;
  }
  return GAME_EVENT_CONTINUE;
}

GameEvent *EventFieldAppCall_Create(FieldAppCallRequest *request, HeapID heap) {
  GameEvent *event =
      GameEvent_Create(request->gsys, request->caller, EventFieldAppCall_Callback, sizeof(EventFieldAppCallWork));
  auto *w = (EventFieldAppCallWork *)GameEvent_GetData(event);
  w->heapId = (s16)heap;
  // All three start at the requested application. Builders recognise the first opening by seeing
  // their own number as previousRow.
  w->row = w->previousRow = w->nextRow = request->application;
  // Makes state 1 launch the application; any other value would end the event before it opened
  // anything.
  w->result = FIELD_APP_CHAIN;
  w->event = event;
  w->request = request;
  FieldAppCallParam_Init(&w->callbacks, request);
  // The permissions and the possibilities below are worked out now because they need the field,
  // which is closed by the time the bag and the party list are built.
  PlayerActionPerms_Create(&w->perms, request->gsys, request->field);
  // The next call writes a FieldMoveContext straight into the raw block, so a difference in size
  // would overrun it or leave part unset.
  static_assert(sizeof w->possibilities == sizeof(FieldMoveContext), "the calls' possibility block");
  CalcPlayerActionPossibilities(request->field, reinterpret_cast<FieldMoveContext *>(w->possibilities));
  return event;
}

} // namespace QZ_NS
