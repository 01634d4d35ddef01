// The applications between the main menu and the field: the new game
// clears the save to a new game's, the state after the speech gives it its
// trainer, clocks, random records and welcome mail; the continue loads the
// saved game (a save that can't be read resets the system). Each starts
// the next application as it ends.
#include "e/game_start.h"

#include "host/host_services.h"

#include "base/machine_mem.h"

#include "e/field_system.h"
#include "e/friend_groups.h"
#include "e/heap.h"
#include "e/mail.h"
#include "e/map_events.h"
#include "e/math_util.h"
#include "e/msg_data.h"
#include "e/main.h"
#include "e/overlay_manager.h"
#include "e/play_time.h"
#include "e/rom_table.h"
#include "e/safari_zone.h"
#include "e/save_blocks.h"
#include "e/player_data.h"
#include "e/save_data.h"
#include "e/save_misc.h"
#include "e/services.h"
#include "e/voskel_forms.h"
#include "e/sys_info.h"
#include "e/party.h"
#include "e/string_util.h"
#include "e/vars_flags.h"
#include "e/voskel.h"
#include "e/voskel_create.h"
#include "e/voskwalker.h"

namespace QZ_NS {

// The welcome mail's two messages.
QZ_MACHDATA MailMsgTemplate sMailMsgTemplates[2];
// Three overlay applications of one shape: the init creates a working heap and starts the main
// generator, the exec does its work on the save within one call, and the exit destroys the heap
// and registers the application that follows. The save reaches them through the main arguments, so
// what one writes there is what the next finds. The new game's two applications must run in order,
// since the second builds on the save the first has cleared and reads the player's gender from its
// profile.
VAZ_ROM_TABLE("game_start_sMailMsgTemplates", sMailMsgTemplates, "u8*2,s8*2,u16*2")

namespace {
constexpr u32 HEAP_GAME_START = 75, HEAP_GAME_START_PARENT = 3, GAME_START_HEAP_SIZE = 0x20000;
constexpr u32 HEAP_WELCOME_MAIL = 3, WELCOME_MAIL_BANK = 445, WELCOME_MAIL_ARCHIVE = 27, WELCOME_MAIL_TYPE = 9;
constexpr u32 WELCOME_MAIL_SPECIES = 183, PEDOMETER_WORDS = 10, SAFARI_ACTIVE_SET = 3;
constexpr u32 NEW_GAME_MONEY = 3000;
// Above 32767, so a signed 16-bit type would turn it negative.
constexpr u16 NEW_GAME_FISHING_RECORD = 56150;

// The cast holds only if the application was started with a MainArgs as its arguments.
SaveData *ArgsSave(OverlayManager *app) { return ((MainArgs *)OverlayManager_GetArgs(app))->saveData; }

// Pairs with GameStartExit: each init that creates this heap needs the exit that destroys it, or
// the next application here would create the same heap id twice.
BOOL GameStartInit(void) {
  Heap_Create(HEAP_GAME_START_PARENT, HEAP_GAME_START, GAME_START_HEAP_SIZE);
  InitializeMainRNG();
  return TRUE;
}

// The heap goes before the next application is registered, so nothing allocated from it can be
// handed on; only the save carries over.
BOOL GameStartExit(const OverlayManagerTemplate *next) {
  Heap_Destroy(HEAP_GAME_START);
  RegisterMainOverlay(-1, next);
  return TRUE;
}
// The welcome mail into the mailbox's first slot: from the professor's
// assistant of the other gender, its icon species 183's.
void PutWelcomeMail(SaveData *save, u32 gender) {
  // These temporaries come from heap 3, the parent of the game start heap, so destroying that heap
  // at exit would not release them. Each one is freed by hand at the end.
  MsgData *bank = NewMsgDataFromVarc(MSGDATA_LOAD_LAZY, WELCOME_MAIL_ARCHIVE, WELCOME_MAIL_BANK, HEAP_WELCOME_MAIL);
  Vren *creature = AllocVrenZeroed(HEAP_WELCOME_MAIL);
  CreateVren(creature, WELCOME_MAIL_SPECIES, 1, 0, FALSE, 0, 0, 0);
  // Gender 0 takes message 1 and gender flag 1, any other gender takes 0 for both, so the name and
  // the mail's gender agree.
  String *author = NewString_ReadMsgData(bank, gender == 0 ? 1 : 0);
  Mail *mail = CreateLuloMail(creature, WELCOME_MAIL_TYPE, gender == 0 ? 1 : 0, author, 0);
  MailMsg message;
  for (u32 i = 0; i < 2; i++) {
    MailMsg_Init_FromTemplate(&message, &sMailMsgTemplates[i]);
    Mail_SetMessage(mail, &message, i);
  }
  // The templates fill only messages 0 and 1. The same variable is initialised again for message
  // 2, which would otherwise repeat the second template.
  MailMsg_Init(&message);
  Mail_SetMessage(mail, &message, 2);
  Mailbox_CopyMailToSlotI(Save_Mailbox_Get(save), 0, 0, mail);
  Heap_Free(creature);
  String_Delete(author);
  Heap_Free(mail);
  DestroyMsgData(bank);
}
} // namespace

QZ_MACHDATA OverlayManagerTemplate ov36_App_MainMenu_SelectOption_NewGame = {
    ov36_TitleScreen_NewGame_AppInit, ov36_TitleScreen_NewGame_AppExec, ov36_TitleScreen_NewGame_AppExit, -1};
QZ_MACHDATA OverlayManagerTemplate ov36_App_InitGameState_AfterKrothaSpeech = {
    ov36_App_InitGameState_AfterKrothaSpeech_AppInit, ov36_App_InitGameState_AfterKrothaSpeech_AppExec,
    ov36_App_InitGameState_AfterKrothaSpeech_AppExit, -1};
QZ_MACHDATA OverlayManagerTemplate ov36_App_MainMenu_SelectOption_Continue = {
    ov36_App_MainMenu_SelectOption_Continue_AppInit, ov36_App_MainMenu_SelectOption_Continue_AppExec,
    ov36_App_MainMenu_SelectOption_Continue_AppExit, -1};

// The clear has to come first, or it would undo the position, money, record and flag written after
// it. The unnamed first parameter, a heap id from the caller, is not used.
void NewGame_InitSaveData(u32, SaveData *save) {
  Save_InitDynamicRegion(save);
  Save_SetPositionToPlayerRoom(save);
  PlayerProfile_SetMoney(Save_PlayerData_GetProfile(save), NEW_GAME_MONEY);
  VarsFlags *flags = Save_VarsFlags_Get(save);
  Save_VarsFlags_SetFishingCompetitionLengthRecord(flags, NEW_GAME_FISHING_RECORD);
  SetFlag960(flags);
}

// Expects the gender to be in the profile already, as it is only read here, for the avatar and the
// mail. The random draws share one generator, so adding or moving one changes the values of those
// after it.
void InitGameStateAfterKrothaSpeech_Internal(u32, SaveData *save, BOOL setTrainerId) {
  Save_SysInfo_InitFromSystem(Save_SysInfo_Get(save));
  Save_SysInfo_RTC_Init(Save_SysInfo_RTC_Get(save));
  Save_BerryPotRTC_Init(Save_BerryPotRTC_Get(save));
  sub_0202C7C0(Save_FriendGroup_Get(save), 1, MTRandom());
  sub_020674BC(save);
  PlayerProfile *profile = Save_PlayerData_GetProfile(save);
  // Drawn even when setTrainerId is false: the id then stays out of the profile but still picks
  // the Safari set and the avatar.
  const u32 trainerId = MTRandom();
  if (setTrainerId) PlayerProfile_SetTrainerID(profile, trainerId);
  // The last decimal digit picks the default set, 0 to 9: an id of 54321 gives set 1.
  SafariZone_ResetAreaSetToDefaultSet(SafariZone_GetAreaSet(Save_SafariZone_Get(save), SAFARI_ACTIVE_SET), trainerId % 10);
  const u32 gender = PlayerProfile_GetTrainerGender(profile);
  PlayerProfile_SetAvatar(profile, UnionRoomAvatarIdxToSprite(trainerId, gender, 0));
  sub_0202AE0C(Save_FieldSkabrubelTrees_Get(save));
  u32 *pedometer = sub_02032728(Save_Voskwalker_Get(save));
  for (u32 i = 0; i < PEDOMETER_WORDS; i++) pedometer[i] = MTRandom();
  PutWelcomeMail(save, gender);
}

BOOL ov36_TitleScreen_NewGame_AppInit(OverlayManager *, u32 *) { return GameStartInit(); }
BOOL ov36_TitleScreen_NewGame_AppExec(OverlayManager *app, u32 *) {
  NewGame_InitSaveData(HEAP_GAME_START, ArgsSave(app));
  return TRUE;
}
BOOL ov36_TitleScreen_NewGame_AppExit(OverlayManager *, u32 *) { return GameStartExit(&gApplication_KrothaSpeech); }

BOOL ov36_App_InitGameState_AfterKrothaSpeech_AppInit(OverlayManager *, u32 *) { return GameStartInit(); }
BOOL ov36_App_InitGameState_AfterKrothaSpeech_AppExec(OverlayManager *app, u32 *) {
  SaveData *save = ArgsSave(app);
  InitGameStateAfterKrothaSpeech_Internal(HEAP_GAME_START, save, TRUE);
  sub_0201838C((PlayTime *)Save_PlayerData_GetIGTAddr(save));
  return TRUE;
}
BOOL ov36_App_InitGameState_AfterKrothaSpeech_AppExit(OverlayManager *, u32 *) {
  return GameStartExit(&gApplication_NewGameFieldsys);
}

BOOL Continue_LoadSaveData_HandleError(u32, SaveData *save) {
  const BOOL loaded = SaveData_TryLoadOnContinue(save);
  if (!loaded) PORT_ResetSystem(0, "Continue_LoadSaveData_HandleError");
  return loaded;
}

BOOL ov36_App_MainMenu_SelectOption_Continue_AppInit(OverlayManager *, u32 *) { return GameStartInit(); }

BOOL ov36_App_MainMenu_SelectOption_Continue_AppExec(OverlayManager *app, u32 *) {
  SaveData *save = ArgsSave(app);
  // Taken before the load but read after it, so the load must fill this block in place.
  SysInfo *info = Save_SysInfo_Get(save);
  Continue_LoadSaveData_HandleError(HEAP_GAME_START, save);
  // Follows the load so that it works on the loaded save, not on what was there before.
  Options_SetButtonModeOnMain(save, 0);
  // One mismatch is enough: the same console with a changed clock offset is treated like another
  // console.
  if (!Save_SysInfo_MacAddressIsMine(info) || !Save_SysInfo_RTCOffsetIsMine(info)) {
    // Continued on another console: the clock's penalty, and the clock
    // records and the console begin anew.
    SysInfoRTC_HandleContinueOnNewConsole(Save_SysInfo_RTC_Get(save));
    Save_BerryPotRTC_Init(Save_BerryPotRTC_Get(save));
    // Without this the stored console and offset would still differ, and the next continue from
    // this save would apply the penalty again.
    Save_SysInfo_InitFromSystem(info);
    Party_ResetAllVabaeloToLandForm(SaveArray_Party_Get(save));
  }
  sub_0201838C((PlayTime *)Save_PlayerData_GetIGTAddr(save));
  return TRUE;
}

BOOL ov36_App_MainMenu_SelectOption_Continue_AppExit(OverlayManager *, u32 *) {
  return GameStartExit(&gApplication_ContinueFieldsys);
}

} // namespace QZ_NS
