// The frame every display task shares: a context from the battle heap,
// the task's state from 0, and exactly one done for its command, on the
// ways out that end early too.
#include "f/battle_display.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"
#include "f/battle_anim_copies.h"
#include "f/battle_system.h"
#include "f/battler_channel.h"
#include "f/battler_data.h"
#include "f/heap.h"
#include "f/intro.h"
#include "f/palette.h"
#include "f/party.h"
#include "f/party_gauge.h"
#include "f/battler_tasks.h"
#include "f/sound_effects.h"
#include "f/sprite_system.h"
#include "f/sys_task.h"
#include "f/window_frame.h"

namespace QZ_NS {

// The low bit of battlerType is the side. It picks both the terrain and its fixed height, 88 for
// side 1 and 136 for side 0, so a caller sliding the terrain in or out supplies x alone. A terrain
// whose sprite isn't loaded is left as it is.
void BattleDisplay_PlaceTerrain(BattleSystem *sys, u32 battlerType, s32 x) {
  if (Terrain *t = BattleSystem_GetTerrainForSide(sys, battlerType & 1); t->sprite)
    ManagedSprite_SetPositionXY(t->sprite, (s16)x, battlerType & 1 ? 88 : 136);
}

// size is that of the caller's whole record, which has to begin with a BattleDisplayTask because
// the shared fields are written through the cast. A null return means the command has been cleared
// already, so the caller just returns; clearing it again would answer it twice.
void *BattleDisplay_NewTask(BattleSystem *sys, BattlerData *data, u32 commandId, u32 size) {
  auto *ctx = (BattleDisplayTask *)Heap_Alloc(HEAP_BATTLE, size);
  if (!ctx) {
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": battler %u: command %u: no room for its display: done at once\n",
                 data->battler, commandId);
    BattleController_EmitClearCommand(sys, data->battler, commandId);
    return nullptr;
  }
  // The zeroes reach past the shared head into the caller's own fields, so flags and pointers
  // there start at 0 and the caller sets just what differs.
  std::memset(ctx, 0, size);
  ctx->battleSystem = sys;
  ctx->battlerData = data;
  ctx->commandId = (u8)commandId;
  ctx->battler = data->battler;
  return ctx;
}

// Takes ownership of ctx whichever way it goes. A started task keeps it until
// BattleDisplay_EndTask, and a failed start frees it here, so callers must not touch it after this
// call.
void BattleDisplay_StartTask(SysTaskFunc func, BattleDisplayTask *ctx, u32 priority) {
  if (SysTask_Start(func, ctx, priority)) {
    // Raised only once the task exists, since BattleDisplay_EndTask takes the one back and a
    // failed start never gets there.
    ctx->battleSystem->displayTasks++;
    return;
  }
  std::fprintf(stderr, "qzport: " QZ_NS_STR ": battler %u: command %u: no task for its display: done at once\n",
               ctx->battler, ctx->commandId);
  // Has to come before the free, because the battler and the command are read from ctx.
  BattleController_EmitClearCommand(ctx->battleSystem, ctx->battler, ctx->commandId);
  Heap_Free(ctx);
}

// The last call a task function makes: ctx is gone afterwards and the task is finished, so the
// function returns without reading its state again.
void BattleDisplay_EndTask(SysTask *task, BattleDisplayTask *ctx) {
  // The test keeps the count from stepping below 0.
  if (ctx->battleSystem->displayTasks) ctx->battleSystem->displayTasks--;
  BattleController_EmitClearCommand(ctx->battleSystem, ctx->battler, ctx->commandId);
  Heap_Free(ctx);
  SysTask_Done(task);
}

// Depends on the low bit alone: types 0, 2 and 4 give 0, types 1, 3 and 5 give 2.
u32 BattleDisplay_Facing(u32 battlerType) { return (battlerType & 1) ? 2 : 0; }

void BattlerData_ClearSavedCursorPosition(BattlerData *data) {
  std::memset(data->savedCursorPosition, 0, sizeof data->savedCursorPosition);
}

// ---------------------------------------------------------------- the menus

namespace {

// Put together byte by byte with the low byte first, so a field may lie at an odd address and the
// host's byte order doesn't matter: 34 12 in hex gives 0x1234.
u32 Half(const u8 *p) { return (u32)(p[0] | p[1] << 8); }
// The low half comes first: the hex bytes 78 56 34 12 give 0x12345678.
u32 Full(const u8 *p) { return Half(p) | Half(p + 2) << 16; }

// The request's record from the battle heap, zeroed, with the battle and
// the command; none when the heap can't give one, the command then done.
template <typename Request>
Request *NewRequest(BattleSystem *sys, BattlerData *data, const u8 *payload) {
  auto *r = (Request *)Heap_Alloc(HEAP_BATTLE, sizeof(Request));
  if (!r) {
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": battler %u: command %u: no room for its menu: done at once\n",
                 data->battler, payload[0]);
    BattleController_EmitClearCommand(sys, data->battler, payload[0]);
    return nullptr;
  }
  // Requests are set up by zeroing and not by a constructor, so a Request type has to stay plain
  // data. Fields a payload doesn't cover, such as the entries of absent battlers, keep this 0.
  std::memset(r, 0, sizeof *r);
  r->battleSystem = sys;
  r->commandId = payload[0];
  r->battler = data->battler;
  return r;
}

// The battler's kind answers in its own task; a kind with none for this
// menu has it done at once.
template <typename Request>
void StartRequest(BattleSystem *sys, BattlerData *data, SysTaskFunc task, Request *r) {
  // A null request was already answered in NewRequest, so there is nothing left to clear.
  if (!r) return;
  // Once started, the task owns the request and nothing here frees it. The pointer is tested first
  // because a battler kind without this menu has no function to start.
  if (task && SysTask_Start(task, r, BATTLE_DISPLAY_PRIORITY)) return;
  std::fprintf(stderr, "qzport: " QZ_NS_STR ": battler %u: no task answers command %u\n", data->battler, r->commandId);
  // Cleared for the battler the command was sent to and not for r->battler, which the party menu
  // may have switched to another one.
  BattleController_EmitClearCommand(sys, data->battler, r->commandId);
  // Decided at compile time: only a request type with a record member gets this call, so the
  // template also builds for the other menus. The record goes first, as the request holds the
  // pointer to it.
  if constexpr (requires { r->record; }) BagMenuRequest_FreeRecord(r);
  Heap_Free(r);
}

void CopyMoves(const u8 *p, u16 *moves, u8 *pp, u8 *maxPP) {
  // The block is 16 bytes: four 16-bit moves, then four bytes of pp, then four of maxPP. The move
  // at index 2 comes from bytes 4 and 5, its pp from byte 10 and its maxPP from byte 14.
  for (u32 i = 0; i < 4; i++) moves[i] = (u16)Half(p + 2 * i), pp[i] = p[8 + i], maxPP[i] = p[12 + i];
}

// The bag's records: the party list the bag screen fills, and the party
// slots in battle.
bool NewBagRecord(BagMenuRequest *r, const u8 *partySlots) {
  // On false, whatever was allocated stays attached to r, and the caller releases it with
  // BagMenuRequest_FreeRecord.
  auto *record = (BagRequestRecord *)Heap_Alloc(HEAP_BATTLE, sizeof(BagRequestRecord));
  if (!record) return false;
  std::memset(record, 0, sizeof *record);
  // Attached before the next allocation, which may fail, so that the caller's cleanup can still
  // reach the record.
  r->record = record;
  record->party = (BagRequestParty *)Heap_Alloc(HEAP_BATTLE, sizeof(BagRequestParty));
  if (!record->party) return false;
  record->party->party = Party_New(HEAP_BATTLE);
  std::memcpy(record->partySlots, partySlots, sizeof record->partySlots);
  return record->party->party != nullptr;
}

}  // namespace

void BattleDisplay_InitTaskSetCommandSelection(BattleSystem *sys, BattlerData *data, const u8 *p) {
  auto *r = NewRequest<CommandSelectionRequest>(sys, data, p);
  if (!r) return;
  r->healthBox = BattlerData_GetHealthBox(data);
  r->partySlot = p[1];
  // The payload's blocks follow one another: own statuses in bytes 8 to 13, the opponent's in 14
  // to 19, the moves in 20 to 35, and the HP pair from 36. Lengthening one moves those behind it.
  std::memcpy(r->ownBallStatus, p + 8, 6);
  std::memcpy(r->opponentBallStatus, p + 14, 6);
  // A member without HP shows no experience, whatever was sent.
  for (u32 i = 0; i < 6; i++) r->expPercent[i] = r->ownBallStatus[i] == 2 ? 0 : p[2 + i];
  CopyMoves(p + 20, r->moves, r->pp, r->maxPP);
  r->battlerType = data->battlerType;
  r->hp = (u16)Half(p + 36), r->maxHP = (u16)Half(p + 38);
  r->conditionKind = p[40], r->disabledBattlers = p[41];
  StartRequest(sys, data, data->commandSelectionTask, r);
}

void BattleDisplay_InitTaskShowMoveSelectMenu(BattleSystem *sys, BattlerData *data, const u8 *p) {
  auto *r = NewRequest<MoveSelectRequest>(sys, data, p);
  if (!r) return;
  r->healthBox = BattlerData_GetHealthBox(data);
  CopyMoves(p + 4, r->moves, r->pp, r->maxPP);
  r->battlerType = data->battlerType;
  r->partySlot = p[1];
  r->invalidMoves = (u16)Half(p + 2);
  StartRequest(sys, data, data->moveSelectTask, r);
}

void BattleDisplay_InitTaskShowTargetSelectMenu(BattleSystem *sys, BattlerData *data, const u8 *p) {
  auto *r = NewRequest<TargetSelectRequest>(sys, data, p);
  if (!r) return;
  r->healthBox = BattlerData_GetHealthBox(data);
  r->battlerType = data->battlerType;
  const s32 battlers = BattleSystem_GetMaxBattlers(sys);
  // Entries lie 8 bytes apart from byte 4, so battler 3 starts at byte 28. The bound of 4 holds
  // whatever count the battle reports.
  for (s32 b = 0; b < battlers && b < 4; b++) std::memcpy(&r->entries[b], p + 4 + 8 * b, sizeof r->entries[b]);
  r->range = (u16)Half(p + 2);
  r->lastChooser = p[1];
  StartRequest(sys, data, data->targetSelectTask, r);
}

void BattleDisplay_InitTaskShowBagMenu(BattleSystem *sys, BattlerData *data, const u8 *p) {
  auto *r = NewRequest<BagMenuRequest>(sys, data, p);
  if (!r) return;
  if (!NewBagRecord(r, p + 4)) {
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": battler %u: no room for the bag's records: done at once\n",
                 data->battler);
    // No task has taken the request yet, so this path must answer the command and free both the
    // record and the request itself.
    BattleController_EmitClearCommand(sys, data->battler, r->commandId);
    BagMenuRequest_FreeRecord(r);
    Heap_Free(r);
    return;
  }
  r->battlerType = data->battlerType;
  r->bothOpponentsPresent = p[1], r->opponentSemiInvulnerable = p[2], r->opponentBehindSubstitute = p[3];
  // The lengths of these copies come from the request's own arrays, so resizing one means checking
  // the payload offsets after it.
  std::memcpy(r->partyOrder, p + 8, sizeof r->partyOrder);
  std::memcpy(r->itemBlockTurns, p + 32, sizeof r->itemBlockTurns);
  StartRequest(sys, data, data->bagMenuTask, r);
}

void BattleDisplay_InitTaskShowPartyMenu(BattleSystem *sys, BattlerData *data, const u8 *p) {
  auto *r = NewRequest<PartyMenuRequest>(sys, data, p);
  if (!r) return;
  // The menu answers for the battler the payload names; one the battle
  // doesn't have (a peer's byte) is taken as the one it was sent to.
  if (p[1] < (u32)BattleSystem_GetMaxBattlers(sys)) {
    // Changes who the answer is for; the task to start still comes from data, the battler that
    // received the command.
    r->battler = p[1];
  } else {
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": battler %u: party menu for battler %u, not in the battle\n",
                 data->battler, p[1]);
  }
  r->listMode = p[2];
  std::memcpy(r->partySlots, p + 4, sizeof r->partySlots);
  r->trapped = (s32)Full(p + 32);
  r->partnerChoice = p[3], r->absentBattlers = p[36];
  std::memcpy(r->partyOrder, p + 8, sizeof r->partyOrder);
  StartRequest(sys, data, data->partyMenuTask, r);
}

void BattleDisplay_InitTaskShowYesNoMenu(BattleSystem *sys, BattlerData *data, const u8 *p) {
  auto *r = NewRequest<YesNoMenuRequest>(sys, data, p);
  if (!r) return;
  r->healthBox = BattlerData_GetHealthBox(data);
  r->menuType = p[1];
  r->promptMessage = Half(p + 2);
  r->param2 = (s32)Full(p + 8);
  // Keeps just the low 16 bits of the word at byte 4, so 0x00012345 becomes 0x2345; param2 keeps
  // all 32 of its own.
  r->param = (u16)Full(p + 4);
  StartRequest(sys, data, data->yesNoMenuTask, r);
}

// ---------------------------------------------------------------- the intro

namespace {

// The frame marks count IntroTask::frame and have to stay in rising order: the 16 grey steps start
// at frame 10 and end at frame 25, ahead of the fade back at 28. kMainBgFaded and kTextPalettes
// are complements, so between them they cover all 16 background palettes.
enum : u32 {
  kBackgrounds = 24,
  kTerrains = 24,
  kIntroFirstSound = 2127,
  kIntroSecondSound = 2128,
  kFadeFrame = 10,
  kSecondFlashFrame = 20,
  kSecondSoundFrame = 23,
  kFadeBackFrame = 28,
  kLastFadeFrame = 50,
  kGreyLevels = 16,
  kSavedPaletteBytes = 224,
  kMainBgFaded = 0xF3FF,  // all but palettes 10 and 11, the text's
  kMainObjFaded = 0x3FFF,
  kTextPalettes = 0x0C00,
};

// The colour the screens fade toward, by background; the first flash's
// particle resource, by terrain (the second flash takes the next one).
QZ_MACHDATA u32 sFadeTargets[kBackgrounds];
QZ_ASSET(QZ_GAME_CODE, "battle_display_sFadeTargets", sFadeTargets, "u32")
QZ_MACHDATA u8 sTerrainFlashAnimIDs[kTerrains];
QZ_ASSET(QZ_GAME_CODE, "battle_display_sTerrainFlashAnimIDs", sTerrainFlashAnimIDs, "u8")

struct IntroTask {
  BattleSystem *battleSystem;
  // The flashes are created in this list, and the code here releases the list, not the two flashes
  // separately.
  ParticleEffectList *effects;
  ParticleEffect *flashA, *flashB;
  // 0 starts the first flash, 1 runs the frame marks, 2 waits for the second flash to burn out,
  // and 3 takes the task down.
  u8 state;
  // Goes on counting in state 2, where it may wrap, but nothing reads it once state 1 is over.
  u8 frame;
  u8 grey;
};

// Sprite palettes the battle's kind loads: its trainers' and creatures'.
u32 SavedObjBytes(u32 type) {
  // An exact match, not a flag test: the same three flags with any other added fall through to the
  // next line and give 224. Sizes are in bytes, 32 to a palette of 16 colours, so 160 is five
  // palettes and 224 is seven.
  if (type == (BT_DOUBLE | BT_FOUR_PARTIES | BT_AI_PARTNER)) return 160;
  if (type & BT_DOUBLE) return 224;
  return (type & BT_TRAINER) ? 160 : 128;
}

// A background beyond the table fades toward 0, which is black.
u16 FadeTarget(BattleSystem *sys) {
  const u32 bg = BattleSystem_GetBackground(sys);
  return bg < kBackgrounds ? (u16)sFadeTargets[bg] : 0;
}

// slots and palettes are bit masks, one bit for each buffer or palette. Without palette data the
// fade is skipped and the intro runs on.
void Fade(PaletteData *pal, u32 slots, u32 palettes, u32 from, u32 to, u16 color) {
  if (pal) PaletteData_StartFade(pal, (u16)slots, (u16)palettes, 0, (u8)from, (u8)to, color);
}

// Called once a tick with the frame already advanced. The equality tests fire once each because
// the frame rises by one and skips no value.
void IntroFrame(IntroTask *t) {
  BattleSystem *sys = t->battleSystem;
  auto *pal = (PaletteData *)BattleSystem_GetPaletteData(sys);
  const u16 color = FadeTarget(sys);
  if (t->frame == kFadeFrame) {
    Fade(pal, 1u << PLTTBUF_MAIN_BG, kMainBgFaded, 0, 16, color);
    Fade(pal, 1u << PLTTBUF_MAIN_OBJ, kMainObjFaded, 0, 16, color);
  }
  if (t->frame >= kFadeFrame && t->grey < kGreyLevels) {
    t->grey++;
    // Scales 16 steps to the 31 levels of a colour channel: step 1 gives 1, step 8 gives 15 and
    // step 16 gives 31, which is white once copied to all three channels.
    const u16 c = (u16)(t->grey * 31 / kGreyLevels);
    // Written straight to the faded buffer; the unfaded one keeps the real colours for the fade at
    // frame 28 to return to.
    if (u16 *faded = pal ? PaletteData_GetFadedBuffer(pal, PLTTBUF_SUB_BG) : nullptr)
      for (u32 i = 0; i < 256; i++) faded[i] = (u16)(c | c << 5 | c << 10);
  }
  if (t->frame == kSecondFlashFrame && t->flashB) ParticleEffect_Start(t->flashB);
  if (t->frame == kSecondSoundFrame) Sound_PlayEffect(kIntroSecondSound);
  if (t->frame == kFadeBackFrame) {
    const u16 *bg = BattleSystem_GetSavedBgPalettes(sys), *obj = BattleSystem_GetSavedObjPalettes(sys);
    // The saved colours must be in place before the fades below start, because the unfaded buffer
    // is what a fade toward 0 ends on.
    if (pal && bg) std::memcpy(PaletteData_GetUnfadedBuffer(pal, PLTTBUF_MAIN_BG), bg, kSavedPaletteBytes);
    if (pal && obj)
      std::memcpy(PaletteData_GetUnfadedBuffer(pal, PLTTBUF_MAIN_OBJ), obj, SavedObjBytes(BattleSystem_GetBattleType(sys)));
    Fade(pal, 1u << PLTTBUF_MAIN_BG, kMainBgFaded, 16, 0, color);
    Fade(pal, 1u << PLTTBUF_MAIN_OBJ, kMainObjFaded, 16, 0, color);
    Fade(pal, 1u << PLTTBUF_SUB_BG | 1u << PLTTBUF_SUB_OBJ, 0xFFFF, 16, 0, color);
  }
  if (t->frame >= kLastFadeFrame) {
    // These two palettes were left out of both earlier background fades and now come up from
    // black. State 2 stops further calls to IntroFrame, so this fade starts once.
    Fade(pal, 1u << PLTTBUF_MAIN_BG, kTextPalettes, 16, 0, 0);
    t->state = 2;
  }
}

void SysTask_SetupUI(SysTask *task, void *param) {
  auto *t = (IntroTask *)param;
  // Counted before the switch, so the first call already sees frame 1.
  t->frame++;
  switch (t->state) {
    case 0: {
      const u32 terrain = BattleSystem_GetTerrain(t->battleSystem);
      // A terrain outside the table borrows the first entry's flash.
      const u32 resource = sTerrainFlashAnimIDs[terrain < kTerrains ? terrain : 0];
      t->effects = ParticleEffectList_New(HEAP_BATTLE, nullptr);
      const ParticleEffectParams a = {resource, 1}, b = {resource + 1, 1};
      // Without a list both flashes stay null, and the tests on them further down let the sounds
      // and fades play alone.
      if (t->effects) t->flashA = ParticleEffectList_Add(t->effects, &a), t->flashB = ParticleEffectList_Add(t->effects, &b);
      if (t->flashA) ParticleEffect_Start(t->flashA);
      Sound_PlayEffect(kIntroFirstSound);
      t->state = 1;
      IntroFrame(t);
      return;
    }
    case 1: IntroFrame(t); return;
    case 2:
      // Only the second flash is waited for; the first began 19 frames before it.
      if (t->flashB && ParticleEffect_IsActive(t->flashB)) return;
      if (t->effects) ParticleEffectList_Free(t->effects);
      t->state = 3;
      return;
    default:
      sub_02015738(BattleSystem_GetPaletteAnimator(t->battleSystem), 0);
      // Cleared so that BattleDisplay_EndBattle doesn't find a finished task and free its context
      // again.
      t->battleSystem->introTask = nullptr;
      Heap_Free(t);
      SysTask_Done(task);
      return;
  }
}

}  // namespace

void BattleDisplay_InitTaskSetupUI(BattleSystem *sys) {
  auto *t = (IntroTask *)Heap_Alloc(HEAP_BATTLE, sizeof(IntroTask));
  if (!t) {
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": no room for the battle's intro: none shown\n");
    return;
  }
  std::memset(t, 0, sizeof *t);
  t->battleSystem = sys;
  // A second opening replaces the first.
  BattleDisplay_EndBattle(sys);
  // BattleDisplay_EndBattle finds a running intro through this pointer. If the start fails it is
  // null, nobody else holds t, and it is freed right here.
  sys->introTask = SysTask_Start(SysTask_SetupUI, t, BATTLE_DISPLAY_PRIORITY);
  if (!sys->introTask) {
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": no task for the battle's intro: none shown\n");
    Heap_Free(t);
  }
}

// Frees what is still up and nulls the pointers it held, so those parts are skipped on a second
// call. BattleDisplay_InitTaskSetupUI relies on this when it runs it before a new intro.
void BattleDisplay_EndBattle(BattleSystem *sys) {
  BattleDisplay_EndPlayerMenus(sys);
  // What the commands left shown goes with the battle: a side's party
  // gauge no hide took down, a copy in sprite memory no command 58 freed.
  for (PartyGauge *&gauge : sys->partyGauges)
    if (gauge) PartyGauge_Free(gauge), gauge = nullptr;
  for (s32 b = 0; b < sys->maxBattlers && b < (s32)BATTLERS_MAX; b++) {
    BattlerData *data = sys->battlers[b];
    if (data && data->vrenOBJData) BattleVrenOBJData_Free(data->vrenOBJData), data->vrenOBJData = nullptr;
  }
  // The screens go with the battle: the dial stops without drawing again
  // (a restore on the next blank would read the freed window).
  if (sys->waitDial) DestroyWaitDialTaskOnly(sys->waitDial), sys->waitDial = nullptr;
  SysTask *task = sys->introTask;
  if (!task) return;
  // Fetched before SysTask_Done, since the task holds the pointer to the intro's context.
  auto *t = (IntroTask *)SysTask_GetParam(task);
  if (t->effects) ParticleEffectList_Free(t->effects);
  Heap_Free(t);
  SysTask_Done(task);
  sys->introTask = nullptr;
}

}  // namespace QZ_NS
