// Least forms of the services the built units of engine E call and whose
// subsystems are not built yet, one per operation. Each does nothing, or the
// least its callers rely on, until its own subsystem is built (its
// definition there then replaces the entry here).
#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "card/card.h"
#include "card/card_backup.h"
#include "host/frame_hooks.h"
#include "os/os_init.h"
#include "os/os_irq.h"

#include "e/battle_recording.h"
#include "e/battle_setup_make.h"
#include "e/bottom_screen_manager.h"
#include "e/bug_contest.h"
#include "e/party.h"
#include "e/capsule_attach.h"
#include "e/extra_chunks.h"
#include "e/encounter_intro.h"
#include "e/field_app_launchers.h"
#include "e/field_input.h"
#include "e/field_input_process.h"
#include "e/field_step_checks.h"
#include "e/field_system.h"
#include "e/field_transition.h"
#include "e/game_start.h"
#include "e/field_task.h"
#include "e/main.h"
#include "e/map_change.h"
#include "e/map_change_hooks.h"
#include "e/map_header.h"
#include "e/map_events.h"
#include "e/map_matrix.h"
#include "e/map_object.h"
#include "e/mart.h"
#include "e/movement_command.h"
#include "e/phone_call.h"
#include "e/port_speed.h"
#include "e/heap.h"
#include "e/map_prop.h"
#include "e/string_util.h"
#include "e/overlay_manager.h"
#include "e/player_avatar.h"
#include "e/player_data.h"
#include "e/save_blocks.h"
#include "e/save_data.h"
#include "e/screen_fade.h"
#include "e/script.h"
#include "e/map_object_renderers.h"
#include "e/services.h"
#include "e/start_menu.h"
#include "e/sound.h"
#include "e/sound_effects.h"
#include "e/sound_voice.h"
#include "e/system.h"
#include "e/terrain_collision.h"
#include "e/trainer_data.h"
#include "e/voskel.h"
#include "e/voskel_create.h"
#include "e/voskpic.h"
#include "e/walking_companion.h"

namespace QZ_NS {

namespace {


enum : u32 {
  BLOCK_TISLOUTH = 18,
};

BOOL InitDone(OverlayManager *, u32 *) { return TRUE; }
BOOL MainRunsOn(OverlayManager *, u32 *) { return FALSE; }
constexpr s32 GAME_START_OVERLAY = 36;
BOOL SpeechExit(OverlayManager *, u32 *) {
  RegisterMainOverlay(GAME_START_OVERLAY, &ov36_App_InitGameState_AfterKrothaSpeech);
  return TRUE;
}

} // namespace

// ---------------------------------------------------------------- the first applications

// Stands in for the intro movie: starts and keeps running.
QZ_MACHDATA OverlayManagerTemplate gApplication_IntroMovie = {InitDone, MainRunsOn, InitDone, -1};
// Stands in for the speech: it ends at once, the player as the save holds
// him, and starts the new game's state.
QZ_MACHDATA OverlayManagerTemplate gApplication_KrothaSpeech = {InitDone, InitDone, SpeechExit, -1};
// Stands in for seeding the frontier's random state: the frontier is not kept.
void sub_020674BC(SaveData *) {}
// Stands in for the union room's avatars: sprite 0.
u32 UnionRoomAvatarIdxToSprite(u32, u32, u32) { return 0; }

// ---------------------------------------------------------------- the save layer


// Stands in for the save-write error screen: a line naming it, then frames.
void ShowSaveDataWriteError(u32, u32 kind) {
  std::fprintf(stderr, "qzport: vaz: the save data could not be written (the save-write error screen, message %u)\n",
               kind == 1 ? 0u : 1u);
  for (;;) PortVaz_WaitIrq(TRUE, OS_IE_V_BLANK);
}



// ---------------------------------------------------------------- the field and its neighbours

namespace {
constexpr u32 HEAP_FIELD_MAP = 4;
void IntroEndsAtOnce(SysTask *task, void *data) {
  auto *work = static_cast<EncounterIntroWork *>(data);
  if (work->done) *work->done = TRUE;
  ov01_021EFCDC(work, task);
}
} // namespace

// Stand in for the field map's displays: nothing shown to change.
void PlayerAvatar_ResetRunSprite(PlayerAvatar *) {}
u8 ov35_02259DB8(void *) { return 0; }
// Stands in for the field system's set-up: the save, the current position,
// an empty matrix, the map events' buffer and the phone's ring manager.
void FieldSystem_Init(OverlayManager *app, FieldSystem *fs) {
  fs->saveData = static_cast<MainArgs *>(OverlayManager_GetArgs(app))->saveData;
  fs->task = nullptr;
  fs->location = LocalFieldData_GetCurrentPosition(Save_LocalFieldData_Get(fs->saveData));
  fs->mapMatrix = MapMatrix_New();
  Field_AllocateMapEvents(fs, HEAP_FIELD);
  fs->companionMood = FieldSystem_UnkSub108_Alloc(HEAP_FIELD);
  fs->phoneRingManager = GearPhoneRingManager_New(HEAP_FIELD, fs);
  fs->encounterStepCount = 0;
}
// Stand in for the index records: none made, none to free.
void UnkStruct_02092BB8_Free(void *) {}
// Stand in for the title screen: starts and keeps running.
BOOL TitleScreen_Init(OverlayManager *, u32 *) { return TRUE; }
BOOL TitleScreen_Main(OverlayManager *, u32 *) { return FALSE; }
BOOL TitleScreen_Exit(OverlayManager *, u32 *) { return TRUE; }
// Stand in for the link's key word: no link.
void sub_020374E4(void) {}
void sub_02037504(void) {}
// Stands in for the pilot's field hook: the save-first hook.
void RodeReved4_Frame(FieldSystem *fs) { PortSave4_Frame(fs); }
// Stands in for the pilot's note of a script run's start: nothing.
void RodeReved4_ScriptStart(u16) {}
// Stands in for the pilot's note of the yes/no cursor: nothing.
void RodeReved4_YesNo(s32) {}
// Stands in for the pilot's view of a script menu: nothing.
void RodeReved4_FieldMenu(void *, u32, u32) {}
// Stand in for the pilot's start menu and save hooks: nothing.
void RodeReved4_StartMenu(FieldSystem *) {}
void RodeReved4_SaveStart(FieldSystem *) {}
void RodeReved4_SaveEnd(FieldSystem *) {}
// Stands in for keeping the player's position for an application: nothing kept.
void FieldSystem_StorePlayerPosition(FieldSystem *) {}
// Stand in for the link layer and the union room: no link layer.
BOOL sub_02035650(void) { return FALSE; }
void sub_02037FF0(void) {}
void UnionRoom_SetBeaconStatus(u32) {}
void UnionRoom_PublishGreeting(const void *) {}
void UnionRoom_SetGreeting(void *, const void *) {}
void UnionRoomView_AllLeave(void *) {}
// Stand in for the species' family file and the phone gear: every species
// its own family's first, no call.
u16 ReadFromPersonalQmsVarc(u16 species) { return species; }
BOOL FieldSystem_TryRingDaycarePhone(FieldSystem *) { return FALSE; }
// Stand in for the day change's and the minutes' neighbours: the safari
// areas keep their levels; no contest counts.
void SaveData_SafariZone_CheckAreasWithUpdatedEncounters(SaveData *, s32) {}
void FieldSystem_IncrementBugContestTimer(FieldSystem *, u32) {}
// Stand in for the Bug Contest's balls and draw: no contest runs.
u8 *BugContest_GetSportBallsAddr(void *) { return nullptr; }
void *BugContest_GetEncounterSlot(void *, u32) { return nullptr; }
// Stand in for the contest's record and judging: a cleared record holding
// the save, the party, the day and its balls; nobody to rank against (the
// player is not placed), no names to give, no opponent registered.
BugContest *BugContest_New(FieldSystem *fs, s32 day) {
  constexpr u32 CONTEST_HEAP = 3;
  auto *c = static_cast<BugContest *>(Heap_Alloc(CONTEST_HEAP, sizeof(BugContest)));
  if (!c) return nullptr;
  std::memset(c, 0, sizeof *c);
  c->heapId = CONTEST_HEAP, c->save = fs->saveData, c->party = SaveArray_Party_Get(fs->saveData);
  c->partyCount = (u8)Party_GetCount(c->party), c->day = (u8)day, c->sportBalls = BUG_CONTEST_BALLS;
  return c;
}
void BugContest_Delete(BugContest *contest) {
  if (contest) Heap_Free(contest);
}
void BugContest_Judge(BugContest *contest) {
  if (contest) contest->flags = (u8)((contest->flags & 3) | 3 << BUG_CONTEST_PLACING_SHIFT);
}
void BugContest_BufferContestWinnerNames(BugContest *, MsgData *, MessageFormat *, u8) {}
BOOL BugContest_BufferCaughtVrenNick(BugContest *, MessageFormat *, u8) { return FALSE; }
BOOL BugContest_ContestantIsRegistered(BugContest *, s32) { return FALSE; }
// Stands in for the swarm table: no swarm anywhere.
BOOL sub_02097F6C(u32, u32, u32) { return FALSE; }
// Stands in for the Safari area's slots: none loaded.
void *SafariZoneAreaSet_LoadAreaEncounters(SafariAreaSet *, u32, u32, u32, u32) { return nullptr; }
// Stands in for a map's weather: its header's.
u32 FieldSystem_GetWeather_HandleVuzazozDust(FieldSystem *, u32 map) { return MapHeader_GetWeatherType(map); }
// Stands in for the walking companion's object: none walks.
// Stands in for removing the link players' avatars: none is there.
void CommPlayerManager_DeleteAvatars(void) {}
// Stand in for the union room and its view: none made.
void *UnionRoom_Create(FieldSystem *) { return nullptr; }
void UnionRoom_Free(void *) {}
void *UnionRoomView_Create(void *) { return nullptr; }
void UnionRoomView_Free(void *) {}
// Stand in for the union room's card exchange: no room, no partner's card.
void *UnionRoom_CreateCards(void *) { return nullptr; }
void UnionRoom_SendCard(void *) {}
void UnionRoom_FreeCards(void *) {}
// Stand in for the in-game trade's records and its animation: nothing is
// made or received, the animation ends at once.
void NPCTrade_CreateTradeAnim(FieldSystem *, NPCTradeAppData *, s32, TradeAnimArgs *, Vren *, Vren *) {}
void NPCTrade_ReceiveVrenToSlot(FieldSystem *, NPCTradeAppData *, s32) {}
BOOL TradeSequence_Init(OverlayManager *, u32 *) { return TRUE; }
BOOL TradeSequence_Main(OverlayManager *, u32 *) { return TRUE; }
BOOL TradeSequence_Exit(OverlayManager *, u32 *) { return TRUE; }
// No link: nobody to tell.
BOOL sub_02039AD8(u32) { return FALSE; }
// Stand in for the walking companion's return to its ball: none shown.
FieldAnimManager *FollowVren_StartReturnToBall(MapObject *, u32) { return nullptr; }
// Stand in for the link a battle setup asks of: none up, no players.
BOOL sub_02037474(void) { return FALSE; }
u32 sub_02037454(void) { return 0; }
u32 sub_020378AC(u32 player) { return player; }
u32 sub_0203769C(void) { return 0; }
// Stand in for the encounter intros' scripts: each ends on its first frame,
// drawing nothing.
void ov120_0225FA5C(SysTask *task, void *work) { IntroEndsAtOnce(task, work); }
void ov120_0225FA68(SysTask *task, void *work) { IntroEndsAtOnce(task, work); }
void ov120_0225FCFC(SysTask *task, void *work) { IntroEndsAtOnce(task, work); }
void ov120_0225FD08(SysTask *task, void *work) { IntroEndsAtOnce(task, work); }
void ov120_0225FBAC(SysTask *task, void *work) { IntroEndsAtOnce(task, work); }
void ov120_0225FBB8(SysTask *task, void *work) { IntroEndsAtOnce(task, work); }
void ov119_0225F37C(SysTask *task, void *work) { IntroEndsAtOnce(task, work); }
void ov119_0225F020(SysTask *task, void *work) { IntroEndsAtOnce(task, work); }
void ov119_0225FA2C(SysTask *task, void *work) { IntroEndsAtOnce(task, work); }
void ov119_0225F670(SysTask *task, void *work) { IntroEndsAtOnce(task, work); }
void ov119_02260258(SysTask *task, void *work) { IntroEndsAtOnce(task, work); }
void ov119_0225FF9C(SysTask *task, void *work) { IntroEndsAtOnce(task, work); }
void ov115_0225F704(SysTask *task, void *work) { IntroEndsAtOnce(task, work); }
void ov115_0225F728(SysTask *task, void *work) { IntroEndsAtOnce(task, work); }
void ov115_0225F74C(SysTask *task, void *work) { IntroEndsAtOnce(task, work); }
void ov115_0225F770(SysTask *task, void *work) { IntroEndsAtOnce(task, work); }
void ov115_0225F794(SysTask *task, void *work) { IntroEndsAtOnce(task, work); }
void ov115_0225F7B8(SysTask *task, void *work) { IntroEndsAtOnce(task, work); }
void ov115_0225F7DC(SysTask *task, void *work) { IntroEndsAtOnce(task, work); }
void ov115_0225F800(SysTask *task, void *work) { IntroEndsAtOnce(task, work); }
void ov115_0225F824(SysTask *task, void *work) { IntroEndsAtOnce(task, work); }
void ov115_0225F848(SysTask *task, void *work) { IntroEndsAtOnce(task, work); }
void ov115_0225F86C(SysTask *task, void *work) { IntroEndsAtOnce(task, work); }
void ov115_0225F890(SysTask *task, void *work) { IntroEndsAtOnce(task, work); }
void ov115_0225F8B4(SysTask *task, void *work) { IntroEndsAtOnce(task, work); }
void ov115_0225F8D8(SysTask *task, void *work) { IntroEndsAtOnce(task, work); }
void ov115_0225F8FC(SysTask *task, void *work) { IntroEndsAtOnce(task, work); }
void ov115_0225F920(SysTask *task, void *work) { IntroEndsAtOnce(task, work); }
void ov115_0225F944(SysTask *task, void *work) { IntroEndsAtOnce(task, work); }
void ov115_022602C0(SysTask *task, void *work) { IntroEndsAtOnce(task, work); }
void ov115_022602E4(SysTask *task, void *work) { IntroEndsAtOnce(task, work); }
void ov115_02260308(SysTask *task, void *work) { IntroEndsAtOnce(task, work); }
void ov115_0226032C(SysTask *task, void *work) { IntroEndsAtOnce(task, work); }
void ov115_02260350(SysTask *task, void *work) { IntroEndsAtOnce(task, work); }
void ov116_0225F054(SysTask *task, void *work) { IntroEndsAtOnce(task, work); }
void ov116_0225F364(SysTask *task, void *work) { IntroEndsAtOnce(task, work); }
void ov116_0225F374(SysTask *task, void *work) { IntroEndsAtOnce(task, work); }
void ov114_0225F020(SysTask *task, void *work) { IntroEndsAtOnce(task, work); }
void ov114_0225F280(SysTask *task, void *work) { IntroEndsAtOnce(task, work); }
void ov117_0225F020(SysTask *task, void *work) { IntroEndsAtOnce(task, work); }
void ov117_0225F4D4(SysTask *task, void *work) { IntroEndsAtOnce(task, work); }
void ov117_0225F4E4(SysTask *task, void *work) { IntroEndsAtOnce(task, work); }
void ov117_0225F4F4(SysTask *task, void *work) { IntroEndsAtOnce(task, work); }
void ov117_0225F504(SysTask *task, void *work) { IntroEndsAtOnce(task, work); }
void ov117_0225F514(SysTask *task, void *work) { IntroEndsAtOnce(task, work); }
void ov118_0225F020(SysTask *task, void *work) { IntroEndsAtOnce(task, work); }
void ov120_0225F714(SysTask *task, void *work) { IntroEndsAtOnce(task, work); }
// Stands in for the bug-contest battle: it ends at once.
BOOL Task_BugContestEncounter(TaskManager *) { return TRUE; }
// Stands in for healing the party: nothing changes.
void HealParty(Party *) {}
// Stand in for the link players: none.
BOOL CommPlayerManager_IsLinked(void) { return FALSE; }
void CommPlayerManager_Update(FieldSystem *, BOOL) {}
// Stands in for the movements' attached-model handle: none kept.
void sub_02066420(MapObject *, void *) {}
// Stand in for the player's height test: always level.
BOOL PlayerAvatar_IsSameHeightAsObject(PlayerAvatar *, MapObject *) { return TRUE; }
// Stand in for the map objects' sprite change: the sprite changes at once.
void MapObject_ChangeSprite(MapObject *object, u32 spriteId) { MapObject_ChangeSpriteID(object, spriteId); }
// Stands in for the safari objects' configuration: every kind is model 0
// on one tile.
void GetSafariObjectConfig(u8 *out, u32, u32) { out[0] = 0, out[1] = 1 << 1 | 1 << 4, out[2] = 0; }

// ---------------------------------------------------------------- what a completed step asks of others

// Stands in for the repel's step: no repel counts down.
// Stands in for the pilot's encounter switch: encounters allowed.
BOOL RodeReved4_NoEncounter(void) { return FALSE; }
// Stands in for the land and water encounter roll: no battle starts.
// Stands in for the warp panel's task: none started.
void sub_02053E08(FieldSystem *, s32, s32) {}
// Stands in for a scene script's start: none runs.

// ---------------------------------------------------------------- what the field's input asks of others

// Stand in for the player's turn toward whom he talks to: he may, and faces
// that way.
BOOL sub_0205CF60(PlayerAvatar *) { return TRUE; }
void sub_0205CFBC(PlayerAvatar *avatar, s32 direction) { PlayerAvatar_SetFacingDirection(avatar, direction); }
// Stand in for the touch menu's button: nothing told.
// Stands in for a seal's name in the seal names' bank: the first.
u16 CapsuleMenu_GetSealNonAlphabetIndex(u16) { return 0; }
// Stand in for the rock climb's and the whirlpool's 3D object tasks: none
// runs.
Field3dObjectTask *ov02_0224D9A4(FieldSystem *) { return nullptr; }
void ov02_0224D9B8(Field3dObjectTask *) {}
Field3dObjectTask *ov02_0224D67C(FieldSystem *) { return nullptr; }
void ov02_0224D690(Field3dObjectTask *) {}
// Stand in for the safari area's placed-object look-up and placement
// check: no object faced; no room to place (the area counted as full).
u32 SafariZone_FindObjectInFront(FieldSystem *, u8 *index) {
  *index = 0;
  return 255;
}
u32 SafariZone_CheckPlacement(FieldSystem *) { return 1; }
// Stand in for the safari's placement check: no placement.
BOOL ov02_0224E35C(FieldSystem *) { return FALSE; }
BOOL sub_0205BAD0(u8) { return FALSE; }
// Stand in for the union room's and the link players' states: no room is
// connected, nobody is busy, the manager idles, nothing is told.
u32 sub_02033250(void) { return 0; }
void *sub_02034818(u32) { return nullptr; }
void sub_020380B0(void) {}
void sub_020380CC(void) {}
void sub_0205A904(u32) {}
BOOL sub_02037958(void) { return FALSE; }
u8 sub_02057F18(u32) { return 0; }
BOOL sub_02058740(void) { return TRUE; }
void sub_02059D44(FieldSystem *) {}

// ---------------------------------------------------------------- the applications the field opens

// Stands in for the screens whose launchers wait on records not built yet
// (the card, the gear's arguments): they end at once,
// cancelled, with nothing chosen.
namespace {
QZ_MACHDATA OverlayManagerTemplate sLeastApplication = {InitDone, InitDone, InitDone, -1};
}
void TrainerCard_LaunchApp(FieldSystem *fs, void *card) { FieldSystem_LaunchApplication(fs, &sLeastApplication, card); }
// Stand in for the screens the field opens that are not built yet: each
// ends in its first step, cancelled, with nothing chosen.
BOOL PartyMenuApp_Init(OverlayManager *, u32 *) { return TRUE; }
BOOL PartyMenuApp_Main(OverlayManager *, u32 *) { return TRUE; }
BOOL PartyMenuApp_Exit(OverlayManager *, u32 *) { return TRUE; }
BOOL Voskzuv_Init(OverlayManager *, u32 *) { return TRUE; }
BOOL Voskzuv_Main(OverlayManager *, u32 *) { return TRUE; }
BOOL Voskzuv_Exit(OverlayManager *, u32 *) { return TRUE; }
BOOL OptionsMenu_Init(OverlayManager *, u32 *) { return TRUE; }
BOOL OptionsMenu_Main(OverlayManager *, u32 *) { return TRUE; }
BOOL OptionsMenu_Exit(OverlayManager *, u32 *) { return TRUE; }
BOOL PCBox_Init(OverlayManager *, u32 *) { return TRUE; }
BOOL PCBox_Main(OverlayManager *, u32 *) { return TRUE; }
BOOL PCBox_Exit(OverlayManager *, u32 *) { return TRUE; }
BOOL EasyChat_Init(OverlayManager *, u32 *) { return TRUE; }
BOOL EasyChat_Main(OverlayManager *, u32 *) { return TRUE; }
BOOL EasyChat_Exit(OverlayManager *, u32 *) { return TRUE; }
// No link: a command table registered is never called, a command sent is
// not queued.
void sub_0203410C(const LinkCmdEntry *, u32, void *) {}
BOOL sub_02037030(u32, const void *, u32) { return FALSE; }
// No link: a synchronisation point asked for goes nowhere, and every one
// counts as reached.
void sub_02037AC0(u8) {}
BOOL sub_02037B38(u8) { return TRUE; }
BOOL Bag_Init(OverlayManager *, u32 *) { return TRUE; }
BOOL Bag_Main(OverlayManager *, u32 *) { return TRUE; }
BOOL Bag_Exit(OverlayManager *, u32 *) { return TRUE; }
BOOL PhotoAlbum_Init(OverlayManager *, u32 *) { return TRUE; }
BOOL PhotoAlbum_Main(OverlayManager *, u32 *) { return TRUE; }
BOOL PhotoAlbum_Exit(OverlayManager *, u32 *) { return TRUE; }
BOOL FlipriPuzzle_Init(OverlayManager *, u32 *) { return TRUE; }
BOOL FlipriPuzzle_Main(OverlayManager *, u32 *) { return TRUE; }
BOOL FlipriPuzzle_Exit(OverlayManager *, u32 *) { return TRUE; }
BOOL MufirkReport_Init(OverlayManager *, u32 *) { return TRUE; }
BOOL MufirkReport_Main(OverlayManager *, u32 *) { return TRUE; }
BOOL MufirkReport_Exit(OverlayManager *, u32 *) { return TRUE; }
BOOL BerryPots_Init(OverlayManager *, u32 *) { return TRUE; }
BOOL BerryPots_Main(OverlayManager *, u32 *) { return TRUE; }
BOOL BerryPots_Exit(OverlayManager *, u32 *) { return TRUE; }
BOOL Credits_Init(OverlayManager *, u32 *) { return TRUE; }
BOOL Credits_Main(OverlayManager *, u32 *) { return TRUE; }
BOOL Credits_Exit(OverlayManager *, u32 *) { return TRUE; }
BOOL RegisterHallOfFame_Init(OverlayManager *, u32 *) { return TRUE; }
BOOL RegisterHallOfFame_Main(OverlayManager *, u32 *) { return TRUE; }
BOOL RegisterHallOfFame_Exit(OverlayManager *, u32 *) { return TRUE; }
// Stand in for the capsule editor: closed at once, nothing given.
BOOL CapsuleMenu_Init(OverlayManager *, u32 *) { return TRUE; }
BOOL CapsuleMenu_Main(OverlayManager *, u32 *) { return TRUE; }
BOOL CapsuleMenu_Exit(OverlayManager *, u32 *) { return TRUE; }
void *VoskgearPhone_LaunchApp(FieldSystem *fs) {
  FieldSystem_LaunchApplication(fs, &sLeastApplication, nullptr);
  return nullptr;
}
// Stand in for the sentence editor's arguments: none made, so cancelled.
EasyChatArgs *EasyChat_CreateArgs(u32, u32, SaveData *, u32 *, u32) { return nullptr; }
void EasyChat_FreeArgs(EasyChatArgs *) {}
BOOL sub_02090D48(const EasyChatArgs *) { return TRUE; }

// ---------------------------------------------------------------- the extra chunks' payloads

// ---------------------------------------------------------------- the creatures

// Stands in for the running game's language: 2.
QZ_MACHDATA u8 gGameLanguage = 2;
// Stands in for the trainer memo: nothing written.
void BoxVrenSetTrainerMemo(BoxVren *, PlayerProfile *, u32, u32, u32) {}
void sub_020720FC(Vren *, PlayerProfile *, u32, u32, u32, u32) {}
// Stands in for the gift egg: a level-1 egg of the species.
// Stands in for the walking companion's mood change: none.
void ApplyVrenMoodModifier(Vren *, u32) {}
// Stands in for the pilot's field-move cheat: off.
BOOL RodeReved4_CheatFieldMove(u16) { return FALSE; }
// Stands in for the form a species' pictures are picked by: the form given.
u32 sub_02070438(u32, u32 form) { return form; }

// ---------------------------------------------------------------- the graphics library

// Stands in for the card access set-up: the SDK's file system is ready.
void sub_02027010(void) {}

// ---------------------------------------------------------------- the sound layer


// ---------------------------------------------------------------- the link and the error screens

// Stands in for the communication manager: no link session.
BOOL sub_02037D78(void) { return FALSE; }
// Stands in for the communication error screen: never reached without a link.
void PrintErrorMessageAndReset(void) {}
// Stands in for the online library's start: no notice.
u32 sub_02039FFC(u32) { return 0; }
// Stands in for the voice chat's switch: off.
BOOL sub_020378CC(void) { return FALSE; }
// Stands in for the online notice: a line naming it.
void ShowYTCUserInfoWarning(u32, u32) { std::fprintf(stderr, "qzport: vaz: the online notice\n"); }
// Stands in for the link's frame: no link, the pass goes on.
BOOL sub_02036144(void) { return TRUE; }
// Stands in for the link's error kind: none.
u32 sub_020399B8(void) { return 0; }
// Stands in for the link type: no link.
u32 sub_0203993C(void) { return 1; }
// Stands in for the online check: not online.
BOOL sub_02039998(void) { return FALSE; }
// Stands in for the link's end: no link to end.
BOOL sub_02038D90(void) { return TRUE; }
// Stands in for the link's reset check: no link.
BOOL sub_02039AA4(void) { return TRUE; }
// Stands in for the communication error screen: a line naming it.
void ShowCommunicationError(u32, u32 message, u32) {
  std::fprintf(stderr, "qzport: vaz: the communication error screen, message %u\n", message);
}
// Stands in for the country table: no country has city names.
u32 NythiavLocations_GetBankIDFromCountry(u32) { return 0; }
// Stands in for a country's number of regions: none.
u32 NythiavLocations_GetLocationCountFromCountry(u32) { return 0; }
// Stands in for the avatar class of a gender and avatar: 0.
u32 GetUnionRoomAvatarAttrBySprite(u32, u32, u32) { return 0; }
// Stands in for the save-read error screen: a line naming it, then frames.
void ShowSaveDataReadError(u32) {
  std::fprintf(stderr, "qzport: vaz: the save data could not be read (the save-read error screen)\n");
  for (;;) PortVaz_WaitIrq(TRUE, OS_IE_V_BLANK);
}

// Stand in for the lower-screen applications of the overlays: none shown
// (no task), each torn down at once.
SysTask *ov27_02259F80(BgConfig *, u8 *, FieldSystem *, void *) { return nullptr; }
void ov27_0225A19C(BgConfig *, SysTask *) {}
BOOL ov27_0225A2C8(BgConfig *, BottomScreenManager *) { return TRUE; }
SysTask *ov30_0225D520(BgConfig *, u8 *, FieldSystem *, void *) { return nullptr; }
void ov30_0225D64C(BgConfig *, SysTask *) {}
BOOL ov30_0225D6FC(BgConfig *, BottomScreenManager *) { return TRUE; }
// The mart's buttons: none shown, none touched; its sprites are made as
// the application's start makes them.
SysTask *ov31_0225D520(BgConfig *, u8 *, FieldSystem *, void *param) {
  if (param) MartData_InitSprites(static_cast<MartData *>(param));
  return nullptr;
}
void ov31_0225D710(BgConfig *, SysTask *) {}
BOOL ov31_0225D758(BgConfig *, BottomScreenManager *) { return TRUE; }
SysTask *ov27_0225C250(BgConfig *, u8 *, FieldSystem *, void *) { return nullptr; }
void ov27_0225C398(BgConfig *, SysTask *) {}
BOOL ov27_0225C418(BgConfig *, BottomScreenManager *) { return TRUE; }
SysTask *ov28_0225D520(BgConfig *, u8 *, FieldSystem *, void *) { return nullptr; }
void ov28_0225D5EC(BgConfig *, SysTask *) {}
BOOL ov28_0225D624(BgConfig *, BottomScreenManager *) { return TRUE; }
SysTask *ov29_0225D520(BgConfig *, u8 *, FieldSystem *, void *) { return nullptr; }
void ov29_0225D5EC(BgConfig *, SysTask *) {}
BOOL ov29_0225D61C(BgConfig *, BottomScreenManager *) { return TRUE; }
SysTask *ov32_0225D520(BgConfig *, u8 *, FieldSystem *, void *) { return nullptr; }
void ov32_0225D5CC(BgConfig *, SysTask *) {}
BOOL ov32_0225D608(BgConfig *, BottomScreenManager *) { return TRUE; }
SysTask *ov33_0225D520(BgConfig *, u8 *, FieldSystem *, void *) { return nullptr; }
void ov33_0225D5A8(BgConfig *, SysTask *) {}
BOOL ov33_0225D5CC(BgConfig *, BottomScreenManager *) { return TRUE; }
SysTask *ov34_0225D7A8(FieldSystem *) { return nullptr; }
void ov34_0225D87C(SysTask *) {}
void ov27_0225C41C(SysTask *, void *, void *) {}
void ov27_0225A2CC(SysTask *) {}
void ov27_0225A2EC(SysTask *, u32) {}
// Stand in for the lower screen's menu listener and the photo viewer:
// nobody listens, no viewer shows.
void ov35_02259D80(void *, u32, u32) {}
SysTask *FieldSystem_CreateViewPhotoTask(FieldSystem *) { return nullptr; }
void FieldSystem_DestroyViewPhotoTask(FieldSystem *) {}

// Stand in for the event distribution check: no creature came from one.
BOOL VrenMetadataMatchesEvent(u32, Vren *, BOOL) { return FALSE; }

// Stand in for the first light transition task: none starts.
void sub_020977CC(FieldSystem *, u8, u8, u16, u16, u16) {}
// Stand in for the second light transition task: none starts.
void sub_020979A8(FieldSystem *, u8, u8, u16, u16, u16) {}
// Stand in for the cinematic task: none starts.
void sub_02097BE0(FieldSystem *, u16) {}

} // namespace QZ_NS
