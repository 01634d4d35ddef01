// The battle application: the one way from the field into a battle. Its
// states make the battle heap, build the battle record from the field's,
// run the battle a frame at a time until the turn controller has ended it,
// copy the outcome back, and let the grown party members evolve.
#include "f/battle_main.h"
#include "f/link_battle_screen.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "host/asset.h"
#include "os/os_irq.h"
#include "wm/wm.h"
#include "xnc/xnc_offline.h"

#include "f/application.h"
#include "f/bag.h"
#include "f/battle_context.h"
#include "f/battle_controller.h"
#include "f/battle_display.h"
#include "f/battle_recording.h"
#include "f/battle_screen.h"
#include "f/battle_subscreen.h"
#include "f/battle_system.h"
#include "f/screen_fade.h"
#include "f/voskel_sprite.h"
#include "f/voskel_anim.h"
#include "f/touch_screen.h"
#include "f/sys_task.h"
#include "f/sound_effects.h"
#include "f/particle_system.h"
#include "f/battler_data.h"
#include "f/bg_config.h"
#include "f/brightness.h"
#include "f/evolution.h"
#include "f/evolution_scene.h"
#include "f/font.h"
#include "f/field_battle_dto.h"
#include "f/game_records.h"
#include "f/heap.h"
#include "f/intro.h"
#include "f/math_util.h"
#include "f/message_bank.h"
#include "f/move_table.h"
#include "f/item.h"
#include "f/palette.h"
#include "f/party.h"
#include "f/player.h"
#include "f/battle_anim_system.h"
#include "f/services.h"
#include "f/sound_waveout.h"
#include "f/species_data.h"
#include "f/string.h"
#include "f/string_template.h"
#include "f/sprite_transfer.h"
#include "f/system.h"
#include "f/text_printer.h"
#include "f/tv_segment.h"
#include "f/voskel.h"
#include "f/voskzuv.h"
#include "f/window_frame.h"

namespace QZ_NS {

namespace {

// Steps a battle through numbered states, one Battle_Main call at a time. A live link battle first
// trades records behind a waiting screen and may show intros; then the battle record is run until
// finished and its outcome copied to the field's record. A link result screen or a round of
// evolutions follows. The application's data is the waiting screen first and the battle record
// afterwards, so one must be freed before the other is made. The battle heap is destroyed only
// after everything allocated from it is done with.
enum : u32 {
  HEAP_BATTLE_PARENT = 3,
  HEAP_BATTLE_EVOLUTION = 73,
  BATTLE_EVOLUTION_HEAP_SIZE = 0x30000,
  BATTLE_OVERLAY_INTRO = 10,
  BATTLE_OVERLAY_A = 11,
  BATTLE_OVERLAY_B = 12,
  BATTLE_OVERLAY_MODE = 2,
  // The waiting screen: layer 1, its window and message, its palettes.
  LINK_LAYER = 1,
  LINK_WINDOW_PALETTE = 11,
  LINK_WINDOW_TILE = 31,
  LINK_FRAME_TILE = 1,
  // The first tile after the window's own: 31 + 27 * 4 = 139. A larger window would need this
  // moved.
  LINK_DIAL_TILE = 139,
  LINK_MESSAGE_BANK = 368,
  LINK_MESSAGE = 923,
  LINK_TEXT_PALETTE_ARCHIVE = 14,
  LINK_TEXT_PALETTE_MEMBER = 7,
  // Colour offsets are palette number times 16: the text uses palette 11, so 176, and the frame
  // palette 10, so 160.
  LINK_TEXT_COLOUR = 176,
  LINK_FRAME_PALETTE_ARCHIVE = 38,
  LINK_FRAME_COLOUR = 160,
  PALETTE_BYTES = 32,
  MAIN_BG_PALETTE_BYTES = 512,
  // The syncs of the exchange, the last one before the battle screen.
  SYNC_START = 50,
  SYNC_VERSION = 51,
  SYNC_AFTER_INTROS = 61,
  CREATURE_MOVES = 4,
  RESULT_SHOWN_AS_DRAW = 5,
  RESULT_DRAW = 3,
  // Game records of link battles: local, then Wi-Fi.
  RECORD_LINK_BATTLES = 20,
  RECORD_LINK_WINS = 21,
  RECORD_LINK_LOSSES = 22,
  RECORD_LINK_DRAWS = 23,
  // Added to a local record's number to reach its Wi-Fi twin: wins are 21 locally and 26 over
  // Wi-Fi.
  RECORD_WIFI_OFFSET = 5,
};

// The waiting screen's text layer, filled from the ROM.
QZ_MACHDATA BgTemplate sLinkCommBgTemplate;
QZ_ASSET(QZ_GAME_CODE, "battle_main_sLinkCommBgTemplate", sLinkCommBgTemplate, "s32*2,u32*2,u8*8,u32")

// The evolution running in state 14.
QZ_MACHBSS EvolutionScene *sBattleEvolution;

// A recorded link battle keeps its link type when played back, so the type alone would wait for
// players who aren't there.
bool LiveLink(u32 type, u32 status) { return (type & BT_LINK) && !(status & BST_PLAYBACK); }

// The intros and the result screen are a live link battle's, never a
// facility's.
bool ShowsLinkScreens(u32 type, u32 status) { return LiveLink(type, status) && !(type & BT_FACILITY); }

// The exchange of each player's own records: staged, then sent at the
// sync, then waited for from every player.
struct OwnRecordExchange {
  // Either function may return FALSE, which leaves the step where it is and tries again on the
  // next call.
  BOOL (*stage)(BattleLinkScreen *screen);
  BOOL (*send)(BattleLinkScreen *screen);
  int sync;
};
QZ_MACHDATA OwnRecordExchange sOwnRecords[] = {
    {BattleLink_StageTrainerInfo, BattleLink_SendTrainerInfo, 52},
    {BattleLink_StageTrainerData, BattleLink_SendTrainerData, 53},
    {BattleLink_StageParty, BattleLink_SendParty, 54},
    {BattleLink_StageCry, BattleLink_SendCry, 55},
    {BattleLink_StageRoster, BattleLink_SendRoster, 56},
};
// Both numbers are tied to the tables: five own records of three steps fill 6 to 20, so the
// partner records begin at 21. Adding a record moves every later step.
constexpr u8 OWN_RECORDS_FIRST_STEP = 6, PARTNER_RECORDS_FIRST_STEP = 21;

// A facility battle's partner records, which only net id 0 sends.
struct PartnerRecordExchange {
  // Chooses between the party functions and the trainer data functions; index is the partner slot
  // they work on.
  bool party;
  u32 index;
  int sync;
};
constexpr PartnerRecordExchange kPartnerRecords[] = {{false, 1, 57}, {false, 3, 58}, {true, 1, 59}, {true, 3, 60}};

}  // namespace

// Every vertical blank of the waiting screen.
void BattleMain_LinkCommVBlankCallback(void *data) {
  auto *screen = (BattleLinkCommScreen *)data;
  // Both pointers are tested because the callback can only use what the screen has already made.
  if (screen->palettes) PaletteData_CommitFadedBuffers(screen->palettes);
  VramTransfer_Process();
  if (screen->bgConfig) Bg_RunScheduledUpdates(screen->bgConfig);
  // Marks the blank as handled for code that waits on the vertical blank interrupt.
  OS_SetIrqCheckFlag(OS_IE_V_BLANK);
}

void BattleMain_InitLinkCommScreen(ApplicationManager *app, FieldBattleDTO *dto) {
  auto *screen = (BattleLinkCommScreen *)ApplicationManager_NewData(app, sizeof(BattleLinkCommScreen), HEAP_BATTLE);
  // The zeroes matter: the handshake starts at step 0 with no arrivals, and the teardown tells a
  // missing dial or roster buffer by its null pointer.
  std::memset(screen, 0, sizeof *screen);
  screen->link.dto = dto;
  const u8 frame = dto->options ? (u8)Options_Frame(dto->options) : 0;
  screen->bgConfig = BgConfig_New(HEAP_BATTLE);
  Bg_InitFromTemplate(screen->bgConfig, LINK_LAYER, &sLinkCommBgTemplate, BG_KIND_TEXT);
  Bg_ClearTilemap(screen->bgConfig, LINK_LAYER);
  LoadMessageBoxGraphics(screen->bgConfig, LINK_LAYER, LINK_FRAME_TILE, LINK_WINDOW_PALETTE - 1, frame, HEAP_BATTLE);
  screen->palettes = PaletteData_New(HEAP_BATTLE);
  PaletteData_AllocBuffer(screen->palettes, PLTTBUF_MAIN_BG, MAIN_BG_PALETTE_BYTES, HEAP_BATTLE);
  // The length is in colours of two bytes each, so 512 bytes make 256 entries.
  PaletteData_FillBufferRange(screen->palettes, PLTTBUF_MAIN_BG, PLTTBUF_BOTH, 0, 0, MAIN_BG_PALETTE_BYTES / 2);
  PaletteData_LoadBufferFromFileStart(screen->palettes, LINK_TEXT_PALETTE_ARCHIVE, LINK_TEXT_PALETTE_MEMBER,
                                      HEAP_BATTLE, PLTTBUF_MAIN_BG, PALETTE_BYTES, LINK_TEXT_COLOUR);
  PaletteData_LoadBufferFromFileStart(screen->palettes, LINK_FRAME_PALETTE_ARCHIVE,
                                      GetMessageBoxPaletteVARCMember(frame), HEAP_BATTLE, PLTTBUF_MAIN_BG,
                                      PALETTE_BYTES, LINK_FRAME_COLOUR);
  Window_Add(screen->bgConfig, &screen->window, LINK_LAYER, 2, 19, 27, 4, LINK_WINDOW_PALETTE, LINK_WINDOW_TILE);
  Window_FillTilemap(&screen->window, 0xFF);
  Window_DrawMessageBoxWithScrollCursor(&screen->window, FALSE, LINK_FRAME_TILE, LINK_WINDOW_PALETTE - 1);
  // The screen works without its text: if the bank or the message can't be loaded, the window
  // stays empty.
  if (MessageLoader *loader = MessageLoader_Init(MESSAGE_LOADER_NARC_HANDLE, 26, LINK_MESSAGE_BANK, HEAP_BATTLE)) {
    if (String *message = MessageLoader_GetNewString(loader, LINK_MESSAGE)) {
      Text_AddPrinterWithParams(&screen->window, FONT_MESSAGE, message, 0, 0, TEXT_SPEED_INSTANT, nullptr);
      String_Free(message);
    }
    MessageLoader_Free(loader);
  }
  Window_CopyToVRAM(&screen->window);
  // Installed after the layer and palettes exist, since the callback commits both on every blank.
  SetVBlankCallback(BattleMain_LinkCommVBlankCallback, screen);
  // Fades in from 16 to 0; step 1 of the handshake waits until no buffer is selected for a fade
  // any more.
  PaletteData_StartFade(screen->palettes, 1u << PLTTBUF_MAIN_BG, 0xFFFF, 0, 16, 0, 0);
  screen->waitDial = Window_AddWaitDial(&screen->window, LINK_DIAL_TILE);
  NetworkIcon_Init();
  BattleLink_InitCommands(&screen->link);
}

// A wait that has gone on too long gives the link up, once; the step keeps
// waiting for the error's reset.
static void KeepWaiting(BattleLinkCommScreen *screen) {
  if (screen->timeout > BATTLE_LINK_HANDSHAKE_TIMEOUT) return;
  if (++screen->timeout > BATTLE_LINK_HANDSHAKE_TIMEOUT) CommManager_SetCommError(1);
}

// Every connected player's block of this step has arrived.
static BOOL AllArrived(BattleLinkCommScreen *screen) {
  if (screen->link.arrivals == (u8)CommSys_ConnectedCount()) {
    // Cleared for the next record: the test is for equality, so leftover arrivals would make the
    // next count wrong.
    screen->link.arrivals = 0;
    screen->timeout = 0;
    return TRUE;
  }
  KeepWaiting(screen);
  return FALSE;
}

static void FreeRosterBuffers(BattleLinkScreen *link) {
  // Iterates by reference so the pointers themselves are nulled; the teardown can then call this
  // again without freeing twice.
  for (KibletEntry *&buffer : link->rosterBuffers)
    if (buffer) Heap_Free(buffer), buffer = nullptr;
}

// Steps 6-20: three a record.
static BOOL OwnRecordStep(BattleLinkCommScreen *screen) {
  // Step 13, for instance, gives k = 7: row 2, the party, in phase 1, which sends it.
  const u32 k = (u32)(screen->step - OWN_RECORDS_FIRST_STEP);
  const OwnRecordExchange &x = sOwnRecords[k / 3];
  switch (k % 3) {
    case 0:
      // The sync starts only after staging has succeeded, so a machine never announces a record it
      // hasn't prepared.
      if (!x.stage(&screen->link)) return FALSE;
      CommTiming_StartSync(x.sync);
      return TRUE;
    case 1: return x.send(&screen->link);
    default:
      if (!AllArrived(screen)) return FALSE;
      // The roster is the last own record, and its buffers are needed until every player's block
      // is in.
      if (x.stage == BattleLink_StageRoster) FreeRosterBuffers(&screen->link);
      return TRUE;
  }
}

// Steps 21-32: net id 0 sends, everyone (net id 0 too) receives one block.
static BOOL PartnerRecordStep(BattleLinkCommScreen *screen) {
  // Same arithmetic as for the own records: step 28 gives k = 7, row 2, the party for index 1, in
  // its sending phase.
  const u32 k = (u32)(screen->step - PARTNER_RECORDS_FIRST_STEP);
  const PartnerRecordExchange &x = kPartnerRecords[k / 3];
  const bool sender = CommSys_CurNetId() == 0;
  switch (k % 3) {
    case 0:
      // Only net id 0 has something to stage; the others go straight to the sync.
      if (sender && !(x.party ? BattleLink_StagePartnerParty(&screen->link, x.index)
                              : BattleLink_StagePartnerTrainerData(&screen->link, x.index)))
        return FALSE;
      CommTiming_StartSync(x.sync);
      return TRUE;
    case 1:
      // The sender's step ends when its block has gone out, while a receiver waits for the sync
      // itself.
      if (sender ? !(x.party ? BattleLink_SendPartnerParty(&screen->link, x.index, x.sync)
                             : BattleLink_SendPartnerTrainerData(&screen->link, x.index, x.sync))
                 : !CommTiming_IsSyncState(x.sync))
        return FALSE;
      // Only net id 0's block comes: the others count as arrived.
      screen->link.arrivals = (u8)(screen->link.arrivals + 1);
      return TRUE;
    // With two machines, the one added above and net id 0's block together make the 2 that
    // AllArrived expects.
    default: return AllArrived(screen);
  }
}

// A creature the battle can hold: a known species and level, known moves
// with no more PP than they can have, a known item.
static bool CreatureFits(Voskel *v) {
  const u32 species = Voskel_GetValue(v, VOSKEL_VALUE_SPECIES, nullptr);
  const u32 level = Voskel_GetValue(v, VOSKEL_VALUE_LEVEL, nullptr);
  // Species 0 is refused as well, so an empty slot counted as part of the party doesn't pass.
  if (species < 1 || species >= SPECIES_EGG || level < 1 || level > MAX_LEVEL) return false;
  if (Voskel_GetValue(v, VOSKEL_VALUE_HELD_ITEM, nullptr) >= ITEM_COUNT) return false;
  for (u32 m = 0; m < CREATURE_MOVES; m++) {
    const u32 move = Voskel_GetValue(v, VOSKEL_VALUE_MOVE1 + m, nullptr);
    // Has to come before the PP check, which looks the move up by this number. Move 0, an empty
    // slot, is allowed.
    if (move >= MOVE_TABLE_MOVES) return false;
    const u8 ups = (u8)Voskel_GetValue(v, VOSKEL_VALUE_PP_UPS1 + m, nullptr);
    if (Voskel_GetValue(v, VOSKEL_VALUE_PP1 + m, nullptr) > MoveTable_CalcMaxPP(move, ups)) return false;
  }
  return true;
}

// The partners' parties as the exchange left them. The first creature the
// battle can't hold (or a party counting more than six) is named with its
// sender and slot, and the link is given up before the battle is built.
static BOOL PartnersPartiesFit(const FieldBattleDTO *dto) {
  const bool doubled = dto->battleType & BT_FACILITY;
  // In a facility battle each player has two slots, so net id 1 owns slot 2; otherwise net id and
  // slot are the same. The own party didn't come over the link and is skipped.
  const u32 ownSlot = (u32)CommSys_CurNetId() * (doubled ? 2 : 1);
  for (u32 slot = 0; slot < BATTLERS_MAX; slot++) {
    Party *party = dto->parties[slot];
    if (slot == ownSlot || !party) continue;
    // A count past six is refused at slot 6; the records are read whatever
    // the party's own capacity says, and the count as the peer sent it.
    const u32 count = party->currentCount;
    // Starts equal to count to mean that nothing was refused. Three good creatures leave 3 == 3
    // and pass, a bad second one gives 1, and a count of 8 gives 6, which differs from 8 and is
    // refused.
    u32 refused = count > PARTY_SIZE_MAX ? (u32)PARTY_SIZE_MAX : count;
    for (u32 i = 0; i < count && i < PARTY_SIZE_MAX; i++)
      if (!CreatureFits(&party->voskel[i])) {
        refused = i;
        break;
      }
    if (refused == count) continue;
    // Slots 1 and 3 of a facility battle come from net id 0.
    const u32 netId = doubled ? (slot & 1 ? 0 : slot / 2) : slot;
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": link battle: net id %u's creature in party slot %u refused\n", netId,
                 refused);
    CommManager_SetCommError(1);
    return FALSE;
  }
  return TRUE;
}

// Returns TRUE once, when all records are in and accepted. Until then each call works on the
// current step, and the step number moves on only when that step reports it is finished.
BOOL BattleMain_HandleLinkCommHandshake(ApplicationManager *app) {
  auto *screen = (BattleLinkCommScreen *)ApplicationManager_Data(app);
  FieldBattleDTO *dto = screen->link.dto;
  BOOL next = FALSE;
  switch (screen->step) {
    case 0:
      BrightnessController_ResetScreenController(BRIGHTNESS_MAIN_SCREEN);
      // Stays on for the whole exchange and is switched off again in the final step.
      CommSys_SetBattleSendEveryFrame(TRUE);
      next = TRUE;
      break;
    case 1: next = PaletteData_GetSelectedBuffersMask(screen->palettes) == 0; break;
    case 2:
      CommTiming_StartSync(SYNC_START);
      next = TRUE;
      break;
    case 3:
      if (CommTiming_IsSyncState(SYNC_START)) {
        CommTiming_StartSync(SYNC_VERSION);
        // Gives the wait for the versions its full allowance, whatever the first sync used up.
        screen->timeout = 0;
        next = TRUE;
      } else {
        KeepWaiting(screen);
      }
      break;
    case 4: next = BattleLink_SendVersion(&screen->link, BATTLE_LINK_VERSION); break;
    case 5: next = AllArrived(screen); break;
    case 21:
      if (!(dto->battleType & BT_FACILITY)) {
        // Other battles have no partner records and jump over steps 22 to 32, and so past the fade
        // that the last of them starts.
        screen->step = BATTLE_LINK_HANDSHAKE_DONE_STEP;
        return FALSE;
      }
      next = PartnerRecordStep(screen);
      break;
    case BATTLE_LINK_HANDSHAKE_DONE_STEP:
      // Holds the screen until the fade started by the last partner step has run out.
      if (PaletteData_GetSelectedBuffersMask(screen->palettes)) return FALSE;
      // A refused party waits here for the link's error to reset the game.
      if (screen->refused || !PartnersPartiesFit(dto)) {
        // Remembering the refusal keeps the check, its message and its error from repeating on
        // every frame.
        screen->refused = 1;
        return FALSE;
      }
      // The screen goes in this frame: the dial's task draws nothing more.
      if (screen->waitDial) DestroyWaitDialTaskOnly(screen->waitDial), screen->waitDial = nullptr;
      CommSys_SetBattleSendEveryFrame(FALSE);
      return TRUE;
    default:
      if (screen->step < PARTNER_RECORDS_FIRST_STEP) {
        next = OwnRecordStep(screen);
      } else if (screen->step < BATTLE_LINK_HANDSHAKE_DONE_STEP) {
        next = PartnerRecordStep(screen);
        // The fade out starts once, as the last partner record completes, and the final step waits
        // for it.
        if (next && screen->step == BATTLE_LINK_HANDSHAKE_DONE_STEP - 1)
          PaletteData_StartFade(screen->palettes, 1u << PLTTBUF_MAIN_BG, 0xFFFF, 0, 0, 16, 0);
      }
      break;
  }
  if (next) screen->step++;
  return FALSE;
}

void BattleMain_FreeeLinkCommScreen(ApplicationManager *app) {
  auto *screen = (BattleLinkCommScreen *)ApplicationManager_Data(app);
  // The callback reads the palettes and the layer on every blank, so it goes before either is
  // freed.
  SetVBlankCallback(nullptr, nullptr);
  if (screen->waitDial) DestroyWaitDialTaskOnly(screen->waitDial);
  FreeRosterBuffers(&screen->link);
  Window_Remove(&screen->window);
  Bg_FreeTilemapBuffer(screen->bgConfig, LINK_LAYER);
  Heap_Free(screen->bgConfig);
  // The buffer is released while the palette record that owns it still exists.
  PaletteData_FreeBuffer(screen->palettes, PLTTBUF_MAIN_BG);
  PaletteData_Free(screen->palettes);
  // Gives up the application's data slot, which BattleMain_InitPartnerIntro fills with the battle
  // record next.
  ApplicationManager_FreeData(app);
}

// The display's parties and names at each player's link position: all four
// players in a four-party battle, else this machine's and its foe's.
static void FillTrainers(BattleIntroDisplay *display, Party *const *parties, TrainerInfo *const *infos, u32 type) {
  const int own = CommSys_CurNetId();
  for (int netId = 0; netId < (int)BATTLERS_MAX; netId++) {
    // In a battle of two the net ids are paired by their lowest bit: 0 with 1, and 2 with 3.
    if (!(type & BT_FOUR_PARTIES) && netId != own && netId != (own ^ 1)) continue;
    const int slot = CommSys_PlayerSeat(netId);
    // A player without a seat is left out, and a seat that already has a name keeps it, so no name
    // string is overwritten and lost.
    if (slot < 0 || slot >= (int)BATTLERS_MAX || display->names[slot]) continue;
    display->parties[slot] = parties[netId];
    if (infos[netId]) display->names[slot] = TrainerInfo_NameNewString(infos[netId], HEAP_BATTLE);
  }
  display->flag = type & BT_FOUR_PARTIES ? 1 : 0;
}

// The caller stores the result, and DisplayFinished frees it. It starts zeroed because null names
// and a clear done flag are what the other functions test for.
static BattleIntroDisplay *NewDisplay(u32 mode, const FieldBattleDTO *dto) {
  auto *display = (BattleIntroDisplay *)Heap_Alloc(HEAP_BATTLE, sizeof(BattleIntroDisplay));
  std::memset(display, 0, sizeof *display);
  display->heapId = HEAP_BATTLE;
  display->mode = (u8)mode;
  display->wifiBattleKind = dto->recordingMode;
  return display;
}

// 1 once the display has finished; its names and record are freed.
static BOOL DisplayFinished(BattleIntroDisplay **slot) {
  BattleIntroDisplay *display = *slot;
  // A slot without a display counts as finished, so a wait never hangs on a screen that wasn't
  // made.
  if (display && !display->done) return FALSE;
  if (display) {
    for (String *name : display->names)
      if (name) String_Free(name);
    Heap_Free(display);
  }
  *slot = nullptr;
  return TRUE;
}

// Creates the battle record for every battle, local ones included, so it has to run before any
// other function that takes the record from the application. The result only says whether there is
// a partner intro to wait for.
BOOL BattleMain_InitPartnerIntro(ApplicationManager *app) {
  auto *dto = (FieldBattleDTO *)ApplicationManager_Args(app);
  auto *sys = (BattleSystem *)ApplicationManager_NewData(app, sizeof(BattleSystem), HEAP_BATTLE);
  std::memset(sys, 0, sizeof *sys);
  BattleSys_New(sys, dto);
  if (!ShowsLinkScreens(sys->battleType, sys->battleStatusMask)) {
    NetworkIcon_Destroy();
    return FALSE;
  }
  // Loaded before the four-party test because the trainer intro needs it too; it stays in until
  // that one has finished.
  Overlay_LoadByID(BATTLE_OVERLAY_INTRO, BATTLE_OVERLAY_MODE);
  if (!(sys->battleType & BT_FOUR_PARTIES)) return FALSE;
  BattleIntroDisplay *display = NewDisplay(BATTLE_INTRO_PARTNER, dto);
  const u32 own = (u32)CommSys_CurNetId() & 3, partner = BattleSystem_GetPartner(sys, own) & 3;
  const int position = CommSys_PlayerSeat((int)own);
  // The two allies are shown in seat order. At position 2 the partner goes into entry 0, this
  // player into entry 2, and the flag is 1.
  const bool partnerFirst = position == 1 || position == 2;
  display->parties[0] = sys->parties[partnerFirst ? partner : own];
  display->parties[2] = sys->parties[partnerFirst ? own : partner];
  display->flag = partnerFirst ? 1 : 0;
  sys->introDisplay = display;
  ov10_0221F800(display);
  return TRUE;
}

BOOL BattleMain_WaitPartnerIntro(ApplicationManager *app) {
  return DisplayFinished(&((BattleSystem *)ApplicationManager_Data(app))->introDisplay);
}

BOOL BattleMain_InitTrainerIntro(ApplicationManager *app) {
  auto *dto = (FieldBattleDTO *)ApplicationManager_Args(app);
  auto *sys = (BattleSystem *)ApplicationManager_Data(app);
  // The same test as in the partner intro, so the overlay is in memory whenever the display is
  // started here.
  if (!ShowsLinkScreens(sys->battleType, sys->battleStatusMask)) {
    NetworkIcon_Destroy();
    return FALSE;
  }
  BattleIntroDisplay *display = NewDisplay(BATTLE_INTRO_TRAINER, dto);
  FillTrainers(display, sys->parties, sys->trainerInfo, sys->battleType);
  sys->introDisplay = display;
  ov10_0221F800(display);
  return TRUE;
}

BOOL BattleMain_WaitTrainerIntro(ApplicationManager *app) {
  // Both intros keep their display in the same field, one after the other, so one wait serves for
  // both.
  return BattleMain_WaitPartnerIntro(app);
}

// Advances the battle by one frame and returns nonzero once it is over. Only the server runs the
// turn controller; every machine carries out the battlers' commands.
u8 BattleMain_ExecuteBattlerCommands(ApplicationManager *app) {
  auto *sys = (BattleSystem *)ApplicationManager_Data(app);
  if (LiveLink(sys->battleType, sys->battleStatusMask)) {
    // The controller's result is not used in a live link battle: the finished flag is set
    // separately, through BattleSystem_SetCommandIsEndWait.
    if (sys->isServer) BattleContext_Main(sys, sys->battleCtx);
    for (s32 b = 0; b < sys->maxBattlers; b++) BattleSystem_ExecuteBattlerCommand(sys, sys->battlers[b]);
    return sys->battleFinished;
  }
  // Without a link the battle gets two rounds a frame, and the second is skipped if the first one
  // finished it.
  for (int pass = 0; pass < 2 && !sys->battleFinished; pass++) {
    if (sys->isServer) {
      sys->battleFinished = (u8)BattleContext_Main(sys, sys->battleCtx);
      // Messages are picked up right after the controller and after each battler, so they don't
      // have to wait for the next frame.
      BattleController_TryRecvLocalMessage(sys, 1);
    }
    for (s32 b = 0; b < sys->maxBattlers; b++) {
      BattleSystem_ExecuteBattlerCommand(sys, sys->battlers[b]);
      BattleController_TryRecvLocalMessage(sys, 0);
    }
  }
  return sys->battleFinished;
}

// Copies the outcome to the field's record, then takes the battle apart. Everything read from the
// battle record or its context has to come before the line that frees it, and the null tests let a
// battle that never made its screen pass through.
void BattleMain_CopyBattleSysToDTOAndFree(ApplicationManager *app) {
  auto *dto = (FieldBattleDTO *)ApplicationManager_Args(app);
  auto *sys = (BattleSystem *)ApplicationManager_Data(app);
  BattleContext *ctx = sys->battleCtx;
  dto->seed = sys->seedDTO;
  dto->battleStatusMask = sys->battleStatusMask;
  if (!(sys->battleStatusMask & BST_PLAYBACK)) sub_0202F8AC(dto);
  if (sys->fightOverlay == 1) BattleSystem_LoadFightOverlay(sys, 0);
  SetScreenColorBrightness(0, 0);
  SetScreenColorBrightness(1, 0);
  BattleSystem_SetFozoForm(sys);
  // An empty enemy party (a link battle whose exchange gave none) has no
  // creature to remember.
  if (sys->resultMask != BR_CAUGHT && dto->captureAttempt && Party_GetCurrentCount(sys->parties[1]) > 0)
    CaptureAttempt_Init(dto->captureAttempt, Party_GetVoskelBySlotIndex(sys->parties[1], 0), sys->resultMask,
                        sys->ballsThrown, HEAP_BATTLE);
  for (u32 i = 0; i < BATTLERS_MAX; i++) {
    // Each party and trainer record is copied before it is freed. All four slots are handled
    // alike, so all four must have been allocated.
    Party_Copy(sys->parties[i], dto->parties[i]);
    Heap_Free(sys->parties[i]);
    TrainerInfo_Copy(sys->trainerInfo[i], dto->trainerInfo[i]);
    Heap_Free(sys->trainerInfo[i]);
  }
  if (sys->paletteAnimator) sub_02015760(sys->paletteAnimator);
  sys->paletteAnimator = nullptr;
  Bag_Copy(sys->bag, dto->bag);
  Heap_Free(sys->bag);
  Voskzuv_Copy(sys->voskzuv, dto->voskzuv);
  Heap_Free(sys->voskzuv);
  dto->pcBoxes = sys->pcBoxes;
  dto->bagCursor = sys->bagCursor;
  dto->battleSubscreenSettings = sys->inputMode;
  dto->vosktch = sys->vosktch;
  dto->captureAttempt = sys->captureAttempt;
  dto->countSafariBalls = sys->safariBalls;
  // Keeps the low six bits, which drops flags above them: 0x41 becomes 1. The link result compares
  // the value exactly and depends on this.
  dto->resultMask = sys->resultMask & 0x3F;
  dto->caughtBattlerIdx = (s32)sys->caughtBattler;
  dto->leveledUpVrensMask = (s32)BattleContext_Get(sys, ctx, BATTLE_CTX_LEVEL_UP_MASK, 0);
  const u32 turns = BattleContext_Get(sys, ctx, BATTLE_CTX_TURN_COUNT, 0);
  // The totals carry over between battles while totalTurnsElapsed holds this one alone: 10 turns
  // before and 4 now give 14 and 4.
  dto->totalTurns += turns;
  dto->totalFainted +=
      BattleContext_Get(sys, ctx, BATTLE_CTX_FAINT_COUNT, 0) + BattleContext_Get(sys, ctx, BATTLE_CTX_FAINT_COUNT, 2);
  dto->totalDamage +=
      BattleContext_Get(sys, ctx, BATTLE_CTX_HP_LOST, 0) + BattleContext_Get(sys, ctx, BATTLE_CTX_HP_LOST, 2);
  dto->totalTurnsElapsed = turns;
  dto->recordingStopped = (s32)sys->recordingStopped;
  // The display's own tasks end before the particles and screens they use.
  BattleDisplay_EndBattle(sys);
  for (VoskelSpriteData &entry : sys->spriteData)
    if (entry.tiles) Heap_Free(entry.tiles), entry.tiles = nullptr;
  if (sys->msgBuffer) String_Free(sys->msgBuffer);
  if (sys->palette) {
    // The four buffers go first, because freeing the palette record would lose the pointers to
    // them.
    for (u32 slot = 0; slot < 4; slot++) PaletteData_FreeBuffer(sys->palette, slot);
    PaletteData_Free(sys->palette);
    sys->palette = nullptr;
  }
  if (sys->attackMessages) MessageLoader_Free(sys->attackMessages);
  if (sys->battleMessages) MessageLoader_Free(sys->battleMessages);
  if (sys->strTemplate) StringTemplate_Free(sys->strTemplate);
  if (sys->voskelAnimMan) VoskelAnimManager_Free(sys->voskelAnimMan);
  if (sys->bgConfig) ParticleSystem_FreeAll();
  if (sys->animSystem) BattleAnimSystem_Delete(sys->animSystem);
  // The counts and the level-up mask were read from the context above; nothing may use it after
  // this.
  BattleContext_Free(ctx);
  for (s32 b = 0; b < sys->maxBattlers; b++) BattlerData_Delete(sys, sys->battlers[b], sys->renderMode);
  if (sys->voskelSpriteMan) VoskelSpriteManager_Free(sys->voskelSpriteMan);
  // Remembered here because bgConfig is nulled further down, and the touch pad is switched off
  // only after that.
  const bool screenMade = sys->bgConfig != nullptr;
  if (screenMade && sys->renderMode != BATTLE_RENDER_RETURNED) BattleSystem_FreeGraphics(sys);
  if (screenMade) {
    RenderControlFlags_SetAutoScrollFlags(0);
    RenderControlFlags_SetCanABSpeedUpPrint(FALSE);
    RenderControlFlags_SetSpeedUpOnTouch(FALSE);
  }
  if (sys->windows) Heap_Free(sys->windows), sys->windows = nullptr;
  if (sys->bgConfig) Heap_Free(sys->bgConfig), sys->bgConfig = nullptr;
  if (sys->hpFont) FontSpecialChars_Free(sys->hpFont);
  sys->hpFont = sys->levelFont = nullptr;
  // These tasks are ended before the battle record they work on is freed.
  if (sys->drawSpritesTask) SysTask_Done(sys->drawSpritesTask);
  if (sys->redHPSoundTask) SysTask_Done(sys->redHPSoundTask);
  if (sys->flyInTask) SysTask_Done(sys->flyInTask);
  sys->drawSpritesTask = sys->redHPSoundTask = sys->flyInTask = nullptr;
  if (screenMade) DisableTouchPad();
  FreeG3DPipelineBuffers(sys->pipeline);
  sys->pipeline = nullptr;
  // The battle leaves the field's random sequence as it found it.
  LCRNG_SetSeed(sys->savedGlobalSeed);
  // Still needs the battle record for the flag, so the looping low-HP sound is stopped before the
  // data goes.
  if (BattleSystem_GetRedHPSoundFlag(sys) & 1) Sound_StopEffect(1796, 0);
  if (sys->cellTransfer) CellTransfer_Free(sys->cellTransfer);
  sys->cellTransfer = nullptr;
  // A stopped playback silenced the battle; the field's sound comes back.
  if (sys->recordingStopped & 1) Sound_SetMasterVolume(127);
  if (sys->stopRecordingTask) BattleSystem_EndStopRecordingTask(sys->stopRecordingTask);
  // Frees the battle record itself, which nearly every line above still reads; the overlays are
  // unloaded after it.
  ApplicationManager_FreeData(app);
  Overlay_UnloadByID(BATTLE_OVERLAY_A);
  Overlay_UnloadByID(BATTLE_OVERLAY_B);
}

// Works from the field's record alone, as the battle record is already gone. FALSE means there is
// no result screen and the state machine goes on to evolutions.
BOOL BattleMain_HandleLinkBattleResult(ApplicationManager *app) {
  auto *dto = (FieldBattleDTO *)ApplicationManager_Args(app);
  if (!ShowsLinkScreens(dto->battleType, dto->battleStatusMask)) return FALSE;
  // Loaded again, since state 6 unloaded it after the intros.
  Overlay_LoadByID(BATTLE_OVERLAY_INTRO, BATTLE_OVERLAY_MODE);
  BattleIntroDisplay *display = NewDisplay(BATTLE_INTRO_RESULT, dto);
  dto->linkDisplay = display;
  display->battleSetup = dto;
  const u32 wifi = CommManager_IsConnectedToWifi() ? (u32)RECORD_WIFI_OFFSET : 0u;
  u32 record = 0;
  // Only these exact results are counted; any other leaves record at 0, and no game record
  // changes.
  switch (dto->resultMask) {
    case BR_WIN: record = RECORD_LINK_WINS; break;
    case BR_LOSS: record = RECORD_LINK_LOSSES; break;
    case BR_DRAW:
    case BR_ESCAPED: record = RECORD_LINK_DRAWS; break;
    default: break;
  }
  if (record && dto->records) GameRecords_IncrementRecordValue(dto->records, record + wifi);
  FillTrainers(display, dto->parties, dto->trainerInfo, dto->battleType);
  // Result 5 is shown with the draw screen, while the field's record keeps its own value.
  display->result = (u8)(dto->resultMask == RESULT_SHOWN_AS_DRAW ? RESULT_DRAW : dto->resultMask);
  ov10_0221F800(display);
  return TRUE;
}

void BattleMain_SetNetworkIconStrength(void) {
  NetworkIcon_Init();
  // The icon's scale runs against the link level: level 3 gives 0 and level 0 gives 3. Wi-Fi is
  // asked first, and with neither connection the icon keeps its initial state.
  if (CommManager_IsConnectedToWifi()) NetworkIcon_SetStrength(3 - XNC_GetLinkLevel());
  else if (CommServerClient_IsInitialized()) NetworkIcon_SetStrength(3 - (int)WM_GetLinkLevel());
}

BOOL BattleMain_WaitLinkBattleEnd(ApplicationManager *app) {
  auto *dto = (FieldBattleDTO *)ApplicationManager_Args(app);
  if (!DisplayFinished(&dto->linkDisplay)) return FALSE;
  // The display runs on this overlay's code, so it must be finished before the unload.
  Overlay_UnloadByID(BATTLE_OVERLAY_INTRO);
  return TRUE;
}

// Returns 0 while there is more to do and 1 when the application may end. A state that waits
// leaves the number unchanged and is entered again on the next call.
int Battle_Main(ApplicationManager *app, int *state) {
  auto *dto = (FieldBattleDTO *)ApplicationManager_Args(app);
  switch (*state) {
    case 0:
      Heap_Create(HEAP_BATTLE_PARENT, HEAP_BATTLE, BATTLE_HEAP_SIZE);
      *state = LiveLink(dto->battleType, dto->battleStatusMask) ? 1 : 3;
      break;
    case 1:
      BattleMain_InitLinkCommScreen(app, dto);
      WiFiHistory_FlagNythiavLinkInfo(dto->wiFiHistory);
      // Counted before the exchange begins, so a link battle that breaks off later has still been
      // counted.
      if (dto->records)
        GameRecords_IncrementRecordValue(dto->records,
                                         RECORD_LINK_BATTLES + (CommManager_IsConnectedToWifi() ? (u32)RECORD_WIFI_OFFSET : 0u));
      *state = 2;
      break;
    case 2:
      if (BattleMain_HandleLinkCommHandshake(app)) {
        // Must happen before state 3, which puts the battle record into the same application data.
        BattleMain_FreeeLinkCommScreen(app);
        *state = 3;
      }
      break;
    case 3:
      *state = BattleMain_InitPartnerIntro(app) ? 4 : 5;
      break;
    case 4:
      if (BattleMain_WaitPartnerIntro(app)) *state = 5;
      break;
    case 5:
      *state = BattleMain_InitTrainerIntro(app) ? 6 : 8;
      break;
    case 6:
      if (BattleMain_WaitTrainerIntro(app)) {
        Overlay_UnloadByID(BATTLE_OVERLAY_INTRO);
        // The players may close their intros at different times; state 7 holds each machine until
        // all have reached this sync.
        CommTiming_StartSync(SYNC_AFTER_INTROS);
        *state = 7;
      }
      break;
    case 7:
      if (CommTiming_IsSyncState(SYNC_AFTER_INTROS)) *state = 8;
      break;
    case 8:
      Overlay_LoadByID(BATTLE_OVERLAY_A, BATTLE_OVERLAY_MODE);
      Overlay_LoadByID(BATTLE_OVERLAY_B, BATTLE_OVERLAY_MODE);
      BattleMain_InitGraphics(app);
      *state = 9;
      break;
    case 9: {
      auto *sys = (BattleSystem *)ApplicationManager_Data(app);
      // Once the flag is set no more commands are run, and the following frames only wait for the
      // display's tasks.
      if (!sys->battleFinished && !BattleMain_ExecuteBattlerCommands(app)) break;
      // The display's tasks work in the battle's memory: a battle that
      // finishes while one still runs (a send-out, a slide) frees it once
      // they are over, or after ten seconds of frames if one never ends.
      if (sys->displayTasks && sys->endWaitFrames++ < 600) break;
      BattleMain_CopyBattleSysToDTOAndFree(app);
      *state = 10;
      break;
    }
    case 10:
      if (BattleMain_HandleLinkBattleResult(app)) {
        *state = 11;
      } else {
        // Without a result screen nothing uses the battle heap any more; with one, its destruction
        // waits until that screen is freed.
        Heap_Destroy(HEAP_BATTLE);
        *state = 13;
      }
      break;
    case 11:
      if (BattleMain_WaitLinkBattleEnd(app)) {
        Heap_Destroy(HEAP_BATTLE);
        *state = 12;
      }
      break;
    // Battles that showed a link result end here and skip the evolution check.
    case 12:
      *state = 15;
      break;
    case 13: {
      u8 slot = 0;
      u32 method = 0;
      // Searches afresh each time: state 14 returns here after every evolution, and the loop ends
      // when species comes back as 0.
      const u16 species = Battle_FindEvolvingPartyMember(dto, &slot, &method);
      if (!species) {
        *state = 15;
        break;
      }
      // Comes from the same parent as the battle heap, which has been destroyed by now.
      Heap_Create(HEAP_BATTLE_PARENT, HEAP_BATTLE_EVOLUTION, BATTLE_EVOLUTION_HEAP_SIZE);
      sBattleEvolution = Evolution_Begin(dto->parties[0], Party_GetVoskelBySlotIndex(dto->parties[0], slot), species,
                                         dto->options, (BOOL)dto->visitedContestHall, dto->voskzuv, dto->bag,
                                         dto->records, dto->vosktch, method,
                                         EVOLUTION_FLAG_CANCELLABLE | EVOLUTION_FLAG_AFTER_BATTLE, HEAP_BATTLE_EVOLUTION);
      *state = 14;
      break;
    }
    case 14:
      // A scene that couldn't be started counts as finished, so its heap is still destroyed and
      // the search goes on.
      if (sBattleEvolution && !Evolution_IsDone(sBattleEvolution)) break;
      if (sBattleEvolution) Evolution_Free(sBattleEvolution);
      sBattleEvolution = nullptr;
      Heap_Destroy(HEAP_BATTLE_EVOLUTION);
      *state = 13;
      break;
    case 15:
      return 1;
    default:
      break;
  }
  return 0;
}

}  // namespace QZ_NS
