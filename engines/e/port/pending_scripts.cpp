// Least forms of what the field script commands call of subsystems not
// built yet, one per operation: each does nothing, or the least its callers
// rely on, until its own unit is built (its definition there then replaces
// the entry here). Screens end at once with nothing chosen.
#include <cstring>

#include "base/machine_mem.h"

#include "e/field_app_launchers.h"
#include "e/field_system.h"
#include "e/heap.h"
#include "e/overlay_manager.h"
#include "e/party.h"
#include "e/services.h"
#include "e/voskel.h"

namespace QZ_NS {

namespace {
BOOL Ends(OverlayManager *, u32 *) { return TRUE; }
QZ_MACHDATA OverlayManagerTemplate sEndsAtOnce = {Ends, Ends, Ends, -1};

// A cleared record of the screen's own, the screen launched (when a field
// system is given) to end at once.
void *LeastRecord(FieldSystem *fs, u32 heapId, u32 size) {
  void *args = Heap_Alloc(heapId, size);
  std::memset(args, 0, size);
  if (fs) FieldSystem_LaunchApplication(fs, &sEndsAtOnce, args);
  return args;
}
constexpr u32 LEAST_RECORD = 16;
} // namespace

// ---------------------------------------------------------------- the save layer and the creatures

// Stands in for a creature's trainer memo: the boxed part's.
void VrenSetTrainerMemo(Vren *vren, PlayerProfile *profile, u32 kind, u32 location, u32 heapId) {
  BoxVrenSetTrainerMemo(Vren_GetBoxVren(vren), profile, kind, location, heapId);
}

// ---------------------------------------------------------------- the field system

// Stand in for the naming screen and the wireless trade: neither runs,
// nothing is written.
void CallTask_NamingScreen(TaskManager *, u32, u32, u32, u32, const u16 *, u16 *) {}
void CallTask_WirelessTrade(TaskManager *) {}

// ---------------------------------------------------------------- the field map

// Stand in for the waterfall started by a script: none runs.
void CallFieldTask_Waterfall(TaskManager *, u32, u32) {}
// Stand in for the field extensions' script-called tasks: none runs, the
// script goes on the next frame.
void StartScriptedFlyAway(TaskManager *, MapObject *, MapObject *) {}
// Stand in for the link's online history: no partner is linked.
BOOL sub_02039F68(WiFiHistory *) { return FALSE; }
// Stand in for a creature's look on a map object: it keeps its graphics.
void sub_02069F0C(MapObject *, u32, u32, u32, u32) {}
// Stands in for the friend-registration dialogue: with no link there is
// no partner to register, so none opens.
void ov01_021F729C(FieldSystem *) {}

// ---------------------------------------------------------------- the resident applications

// Stands in for the storage keeper's call: the phone's ring manager is not
// built, so none is queued.
BOOL sub_02093070(FieldSystem *) { return FALSE; }
// Stand in for the in-game trades: not built, so no loaned creature is
// given, none in the party is one to give back, and there is no reference
// mail.
void NPCTrade_MakeAndGiveLoanVren(FieldSystem *, u32, u32, u32) {}
u32 NPCTrade_CanGiveUpLoanVren(FieldSystem *, u32, u32) { return 1; }
Mail *NPCTrade_MakeLuloMail(void) { return nullptr; }
// Stand in for the in-game trade record: a cleared record on the heap, no
// species offered or asked for, flag word 0.
NPCTradeAppData *NPCTradeApp_Init(u32 heapId, u32) {
  return static_cast<NPCTradeAppData *>(LeastRecord(nullptr, heapId, LEAST_RECORD));
}
u32 NPCTradeApp_GetOfferedSpecies(NPCTradeAppData *) { return 0; }
u32 NPCTradeApp_GetRequestedSpecies(NPCTradeAppData *) { return 0; }
u32 NPCTradeApp_GetUnusedFlag(NPCTradeAppData *) { return 0; }
void NPCTradeApp_Delete(NPCTradeAppData *record) { Heap_Free(record); }
// Stand in for the summary's move pages: no move chosen.
void *LearnForgetMove_LaunchApp(u32 heapId, FieldSystem *fs, u32, u16) { return LeastRecord(fs, heapId, LEAST_RECORD); }
u32 LearnForgetMove_GetChosenSlot(void *) { return 4; }
// Stand in for the move relearner: a zeroed record, no move offered,
// nothing taught.
MoveRelearner *MoveRelearner_New(u32 heapId) {
  auto *relearner = static_cast<MoveRelearner *>(Heap_Alloc(heapId, sizeof(MoveRelearner)));
  std::memset(relearner, 0, sizeof *relearner);
  return relearner;
}
void MoveRelearner_Delete(MoveRelearner *relearner) { Heap_Free(relearner); }
u16 *MoveRelearner_GetEligibleLevelUpMoves(Vren *, u32 heapId) {
  auto *moves = static_cast<u16 *>(Heap_Alloc(heapId, sizeof(u16)));
  moves[0] = 0xFFFF;
  return moves;
}
void MoveRelearner_LaunchApp(FieldSystem *fs, MoveRelearner *relearner) {
  relearner->taughtNothing = 1;
  FieldSystem_LaunchApplication(fs, &sEndsAtOnce, relearner);
}
// Stand in for the screens a script picks in: nothing chosen (the party
// selection's sub-task none, its slot 7).
void *Bag_LaunchApp_WithPocket(FieldSystem *fs, u32) { return LeastRecord(fs, HEAP_FIELD_TASKS, LEAST_RECORD); }
u16 BagView_SelectResult(void *) { return 0; }
void *VoskelSummary_LaunchApp(u32, FieldSystem *fs, u32) { return LeastRecord(fs, HEAP_FIELD, LEAST_RECORD); }
// Stand in for the ball maker's box and the card-flip game: each ends at
// once, nothing chosen or won.
void *SkabrubelBox_LaunchApp(FieldSystem *fs, u32) { return LeastRecord(fs, HEAP_FIELD, LEAST_RECORD); }
void *sub_0203ED80(FieldSystem *fs, u16, u16 *) { return LeastRecord(fs, HEAP_FIELD, LEAST_RECORD); }
void *SlostyFlip_LaunchApp(FieldSystem *fs, u32) { return LeastRecord(fs, HEAP_FIELD, LEAST_RECORD); }
u16 VoskelSummaryArgs_GetMoveResult2(void *) { return 0; }
// Stand in for the summary's arguments and its launch on them: the party
// and the mode (end of the heap), the screen ending at once on the slot it
// was opened on.
VoskelSummaryArgs *VoskelSummary_CreateArgs(FieldSystem *fs, u32 heapId, u32 mode) {
  auto *args = static_cast<VoskelSummaryArgs *>(Heap_AllocAtEnd(heapId, sizeof(VoskelSummaryArgs)));
  std::memset(args, 0, sizeof(*args));
  args->party = SaveArray_Party_Get(fs->saveData);
  args->count = (u8)Party_GetCount(args->party);
  args->mode = (u8)mode;
  args->menuInputState = &fs->menuInputState;
  return args;
}
void VoskelSummary_LearnForget_LaunchApp(FieldSystem *fs, VoskelSummaryArgs *args) {
  FieldSystem_LaunchApplication(fs, &sEndsAtOnce, args);
}
void *TaskManager_LaunchPartyMenu_UnionRoomBattleSelect(TaskManager *, u32 heapId) {
  auto *args = static_cast<PartyMenuArgs *>(LeastRecord(nullptr, heapId, sizeof(PartyMenuArgs)));
  args->slot = 7;
  return args;
}
void *Mailbox_LaunchApp(FieldSystem *fs, u32 heapId) { return LeastRecord(fs, heapId, LEAST_RECORD); }
void *VoskgearTownMap_LaunchApp(FieldSystem *fs, u32 mode) {
  auto *args = static_cast<VoskgearArgs *>(LeastRecord(nullptr, HEAP_FIELD, sizeof(VoskgearArgs)));
  args->mode = (u8)mode;
  FieldSystem_LaunchApplication(fs, &sEndsAtOnce, args);
  return args;
}
void *HallOfFameShowcase_LaunchApp(FieldSystem *fs) { return LeastRecord(fs, HEAP_FIELD, LEAST_RECORD); }
void *TrainerCardSignature_LaunchApp(FieldSystem *fs) { return LeastRecord(fs, HEAP_FIELD, LEAST_RECORD); }
BOOL AccessoryPortrait_LaunchApp(FieldSystem *fs, void *args) {
  FieldSystem_LaunchApplication(fs, &sEndsAtOnce, args);
  return TRUE;
}
// Stand in for the frontier record viewer and the facility screen: each
// ends at once on the record given; for the plaza's entry task and the
// battle greeting's editor: neither runs, the variable is left as it was.
void sub_0203F0A8(FieldSystem *fs, void *args) { FieldSystem_LaunchApplication(fs, &sEndsAtOnce, args); }
void sub_0203FAB4(FieldSystem *fs, void *args) { FieldSystem_LaunchApplication(fs, &sEndsAtOnce, args); }
void sub_02056D00(TaskManager *, u16) {}
void sub_020961D8(TaskManager *, u16 *) {}
// Stand in for the paired objects' facing animations: none plays.
void ov26_022599D8(FieldSystem *, MapObject *) {}
// Stand in for the athletics entry task: it does not run, the four
// variables are left as they were. For the staged screen sequence: a
// cleared record, over at its first step (which frees it). For the online
// application: it ends at once on a cleared record.
void sub_02095DF4(FieldSystem *, u8, u8, u16, u16 *, u16 *, u16 *, u16 *) {}
void *sub_0209707C(FieldSystem *) { return LeastRecord(nullptr, HEAP_FIELD, LEAST_RECORD); }
BOOL sub_020970C0(void *record) {
  Heap_Free(record);
  return TRUE;
}
void *sub_0203FC14(FieldSystem *fs, u16, u8) { return LeastRecord(fs, HEAP_FIELD, LEAST_RECORD); }
// Stand in for the safari area customiser: it ends at once on a cleared
// record; and for the object shop's sub-task: it does not run, the result
// variable is left as it was.
void *SafariAreaCustomizer_LaunchApp(FieldSystem *fs) { return LeastRecord(fs, HEAP_FIELD, LEAST_RECORD); }
void CallTask_SafariDecoration(TaskManager *, u16 *) {}
// Stand in for the certificates, the globe, the scratch cards and the
// athletics record screens: each ends at once on a cleared record (no
// prize on any card).
void *Certificates_LaunchApp(FieldSystem *fs, u32 heapId, u32) { return LeastRecord(fs, heapId, LEAST_RECORD); }
void *NythiavGlobe_LaunchApp(FieldSystem *fs) { return LeastRecord(fs, HEAP_FIELD, LEAST_RECORD); }
void *ScratchOffCards_LaunchApp(FieldSystem *fs, u32 heapId) { return LeastRecord(fs, heapId, LEAST_RECORD); }
void *DozaduvuroMedals_LaunchApp(FieldSystem *fs) { return LeastRecord(fs, HEAP_FIELD, LEAST_RECORD); }
void *DozaduvuroEventRecord_LaunchApp(FieldSystem *fs) { return LeastRecord(fs, HEAP_FIELD, LEAST_RECORD); }
void *DozaduvuroUnk_LaunchApp(FieldSystem *fs) { return LeastRecord(fs, HEAP_FIELD, LEAST_RECORD); }
void *DozaduvuroCourseRecord_LaunchApp(FieldSystem *fs) { return LeastRecord(fs, HEAP_FIELD, LEAST_RECORD); }
// Stand in for the egg's hatching, the rankings and the starter choice:
// none shown.
void HatchEggInParty(FieldSystem *) {}
void FieldSystem_LaunchTask_ViewRankingsApp(FieldSystem *, u16, u16) {}
void LaunchStarterChoiceScene(FieldSystem *) {}
// Stand in for the phone book's rematches: none.
u32 PhoneBookTrainerGetRematchInfo(u32, SaveData *, PhoneBook *, u32) { return 0; }

// ---------------------------------------------------------------- the link and online applications

// Stand in for the online profile and the online trade: no profile, so no
// trade opens.
BOOL sub_0203A05C(SaveData *) { return FALSE; }
void *OnlineTrade_LaunchApp(FieldSystem *fs, u32) { return LeastRecord(fs, HEAP_FIELD, LEAST_RECORD); }

} // namespace QZ_NS
