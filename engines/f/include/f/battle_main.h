// The battle application's steps, run by the field's battle template.
#pragma once
#include "base/qz_types.h"
#include "f/battle_link.h"
#include "f/window.h"

namespace QZ_NS {

struct ApplicationManager;
struct BattleSystem;
struct BgConfig;
struct FieldBattleDTO;
struct PaletteData;
struct Party;
struct String;
struct WaitDial;

enum : u32 {
  BATTLE_INTRO_PARTNER = 0,
  BATTLE_INTRO_TRAINER = 1,
  BATTLE_INTRO_RESULT = 2,
  // A handshake step waits this many frames before it gives the link up.
  BATTLE_LINK_HANDSHAKE_TIMEOUT = 1800,
  BATTLE_LINK_HANDSHAKE_DONE_STEP = 33,
};

// The waiting screen of a link battle and its exchange with the partners:
// the exchange's own data (the records staged for sending, the roster
// buffers, the count of the current step's arrivals) first.
struct BattleLinkCommScreen {
  BattleLinkScreen link;
  BgConfig *bgConfig;
  Window window;
  PaletteData *palettes;
  u8 step;
  u16 timeout;
  WaitDial *waitDial;
  u8 refused;  // a partner's party held a creature the battle can't hold
};

// What the intro and result display shows, by display slot; the display
// sets `done` when it has finished.
struct BattleIntroDisplay {
  FieldBattleDTO *battleSetup;  // the result screen's; null before the battle
  Party *parties[BATTLERS_MAX];
  String *names[BATTLERS_MAX];
  u32 heapId;
  u8 mode;
  u8 flag;
  u8 result;
  u8 done;
  u8 wifiBattleKind;
};

// One step a frame; 1 once the application has finished.
int Battle_Main(ApplicationManager *app, int *state);
BOOL BattleMain_InitPartnerIntro(ApplicationManager *app);
BOOL BattleMain_InitTrainerIntro(ApplicationManager *app);
u8 BattleMain_ExecuteBattlerCommands(ApplicationManager *app);
void BattleMain_CopyBattleSysToDTOAndFree(ApplicationManager *app);
// A live link battle's result screen and its records; 1 if one started.
BOOL BattleMain_HandleLinkBattleResult(ApplicationManager *app);
// The species the next grown party member evolves into, or 0.
u16 Battle_FindEvolvingPartyMember(FieldBattleDTO *dto, u8 *slotOut, u32 *methodOut);

BOOL BattleMain_WaitPartnerIntro(ApplicationManager *app);
BOOL BattleMain_WaitTrainerIntro(ApplicationManager *app);
BOOL BattleMain_WaitLinkBattleEnd(ApplicationManager *app);
// Shows the signal icon at the link's strength: 3 minus the Wi-Fi link's
// level, or the local wireless link's while its server or client exists.
void BattleMain_SetNetworkIconStrength(void);

// The link waiting screen: built, one handshake step a frame (1 when the
// exchange is done), freed.
void BattleMain_InitLinkCommScreen(ApplicationManager *app, FieldBattleDTO *dto);
BOOL BattleMain_HandleLinkCommHandshake(ApplicationManager *app);
void BattleMain_FreeeLinkCommScreen(ApplicationManager *app);
void BattleMain_LinkCommVBlankCallback(void *screen);


}  // namespace QZ_NS
