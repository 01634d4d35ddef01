// The player and the story: the starter, names, the phone gear's cards and
// numbers, fades, warps and field moves, the bicycle and the avatar's
// state, the index's counts and rating, the first battles, saving, healing,
// the blackout spawn, and the applications a script opens.
#include "gx/gx_disp.h"

#include "e/field_save.h"
#include "e/blackout.h"
#include "e/bug_contest.h"
#include "e/capsule_attach.h"
#include "e/encounter.h"
#include "e/fashion_data.h"
#include "e/field_app_launchers.h"
#include "e/field_photo.h"
#include "e/field_bgm.h"
#include "e/field_fade.h"
#include "e/field_map.h"
#include "e/field_step_checks.h"
#include "e/field_system.h"
#include "e/field_task.h"
#include "e/heap.h"
#include "e/hm_cut_in.h"
#include "e/map_change.h"
#include "e/map_events.h"
#include "e/overlay_manager.h"
#include "e/party.h"
#include "e/phone_call.h"
#include "e/player_avatar.h"
#include "e/player_data.h"
#include "e/qjx_rtc.h"
#include "e/roamers.h"
#include "e/save_data.h"
#include "e/scrcmd.h"
#include "e/scrcmd_operands.h"
#include "e/screen_fade.h"
#include "e/script.h"
#include "e/script_support.h"
#include "e/services.h"
#include "e/skabrubel_trees.h"
#include "e/system.h"
#include "e/vars_flags.h"
#include "e/voskel.h"
#include "e/value_windows.h"
#include "e/voskel_forms.h"
#include "e/voskgear_save.h"
#include "e/voskzuv.h"

namespace QZ_NS {

namespace {
// Contact numbers run from 0 to 74. The commands that register and check numbers both test against
// this before they touch the gear's save.
constexpr u32 PHONE_CONTACTS = 75;
constexpr s32 PHONE_BOOK_OVERLAY = 26;
constexpr u32 NAMING_PLAYER = 0, NAMING_NICKNAME = 1, NAMING_RIVAL = 3, NAME_CHARS = 7, NICKNAME_CHARS = 10;
constexpr u16 CONTEST_CATCH_SLOT = 255;
constexpr u16 FRIEND_SPRITE_MALE = 97, FRIEND_SPRITE_FEMALE = 0;
constexpr u32 GENDER_FEMALE = 1;
constexpr u32 FADE_HEAP = 4;
constexpr u16 CYCLING_MUSIC = 1013;
constexpr u32 TRANSITION_WALK = 1, TRANSITION_CYCLE = 2, MUSIC_FADE_KIND = 1;
constexpr s32 NO_WARP = -1, AVATAR_CYCLING = 1;
constexpr u32 TOWN_MAP_MODE = 1;
constexpr u16 WEATHER_FLASH = 12;
constexpr u32 PORTRAIT_KIND = 0, PORTRAIT_SLOTS = 11, SECOND_LIST_SLOTS = 5;
constexpr u32 SWARM_RAND = 2;
constexpr u16 SAVE_NOT_THE_PLAYERS = 0, SAVE_NONE = 1, SAVE_MANY_BOXES = 2, SAVE_NORMAL = 3;

SaveData *Save(ScriptContext *context) { return context->fieldSystem->saveData; }
VarsFlags *Flags(ScriptContext *context) { return Save_VarsFlags_Get(Save(context)); }
PlayerProfile *Profile(ScriptContext *context) { return Save_PlayerData_GetProfile(Save(context)); }
PlayerAvatar *Avatar(ScriptContext *context) { return context->fieldSystem->playerAvatar; }
LocalFieldData *Local(ScriptContext *context) { return Save_LocalFieldData_Get(Save(context)); }
SaveVoskgear *Gear(ScriptContext *context) { return SaveData_Voskgear_Get(Save(context)); }
Voskzuv *Index(ScriptContext *context) { return Save_Voskzuv_Get(Save(context)); }
u32 Facing(ScriptContext *context) { return PlayerAvatar_GetFacingDirection(Avatar(context)); }
// Stores the value and returns FALSE, so a command can finish with a single return of its answer.
BOOL Answer(ScriptContext *context, u16 *result, u32 value) {
  ScrPut(result, value);
  return FALSE;
}
// The value is worked out before this body reads the result operand. It therefore suits commands
// whose result is the next thing in the script; one with a later operand must read its operands
// itself and use Answer.
BOOL AnswerNext(ScriptContext *context, u32 value) { return Answer(context, ScrResultOperand(context), value); }

// Gives the address of the slot, not the record in it, so a caller can also clear the slot.
// ScrCmd_153 tests both the slot and its content for null.
void **AppData(ScriptContext *context) { return ScrAttr<void *>(context, SCRIPTENV_APP_DATA); }
BOOL KeepAndWait(ScriptContext *context, void *record, ScrNativeFunc wait) { return ScrKeepAppAndWait(context, record, wait); }

// The storage box's record: the save, the mode, the shared state.
struct PCBoxRecord {
  SaveData *save;
  u32 mode;
  u32 *menuInputState;
};
BOOL WaitPCBox(ScriptContext *context) {
  if (!ScrNative_WaitApplication(context)) return FALSE;
  // Reached only once the application has ended, and before the last wait function deals with the
  // kept record. Until then this wait answers FALSE and is asked again.
  sub_02093070(context->fieldSystem);
  return ScrNative_WaitApplication_DestroyTaskData(context);
}

// Shared body of the four field moves below: it reads the party slot, then hands the task the
// direction the avatar faces. The slot is read ahead of the avatar test so that a refused move
// still consumes its operand.
BOOL FieldMove(ScriptContext *context, void (*call)(TaskManager *, u32, u32)) {
  const u16 slot = ScrVarOperand(context);
  if (!ScrFieldHasAvatar(context)) return FALSE;
  call(context->taskManager, Facing(context), slot);
  return TRUE;
}

// Used for the player and the rival, who have no species, no party slot and no starting text,
// hence the zeros and the null. The result pointer is handed to the naming task and nothing is
// written to it here, so the script's answer comes from the task.
void NamingScreen(ScriptContext *context, u32 kind) {
  u16 *result = ScrResultOperand(context);
  CallTask_NamingScreen(context->taskManager, kind, 0, NAME_CHARS, 0, nullptr, result);
}
} // namespace

// Kind 0 looks in the portraits, slots 0 to 10, and any other kind in the second list, slots 0 to
// 4. The range is tested first, so the lookup never sees a slot outside its list: slot 7 can be a
// portrait, but in the second list it answers FALSE at once.
BOOL Script_IsDressUpPhotoStored(FieldSystem *fs, u32 kind, u32 slot) {
  FashionData *fashion = Save_FashionData_Get(fs->saveData);
  if (kind == PORTRAIT_KIND) return slot < PORTRAIT_SLOTS && sub_0202B9EC(fashion, slot);
  return slot < SECOND_LIST_SLOTS && sub_0202BA08(fashion, slot);
}

// Returns null, with nothing allocated, when the slot holds no photo. Otherwise the caller gets a
// block from the heap it named and has to see that it is released.
PortraitArgs *Script_NewPortraitArgs(u32 heapId, FieldSystem *fs, u32 kind, u32 slot) {
  if (!Script_IsDressUpPhotoStored(fs, kind, slot)) return nullptr;
  auto *args = static_cast<PortraitArgs *>(Heap_Alloc(heapId, sizeof(PortraitArgs)));
  *args = {};
  // The whole block was zeroed just above, so fields not set from here on start at zero.
  args->fashion = Save_FashionData_Get(fs->saveData);
  args->slot = slot;
  args->kind = kind;
  return args;
}

BOOL ScrNative_WaitFade(ScriptContext *) { return IsPaletteFadeFinished(); }

BOOL ScrCmd_SetStarterChoice(ScriptContext *context) {
  Save_VarsFlags_SetStarter(Flags(context), ScrVarOperand(context));
  return FALSE;
}

BOOL ScrCmd_136(ScriptContext *context) {
  const u16 slot = ScrVarOperand(context);
  u16 *result = ScrResultOperand(context);
  Party *party = SaveArray_Party_Get(Save(context));
  // The count itself is already out of range: in a party of three, slots 0 to 2 are valid and 3 is
  // refused with the answer 0.
  if (slot >= Party_GetCount(party)) {
    ScrRefused(context, 136, "names a party slot past the party: it reads 0");
    return Answer(context, result, 0);
  }
  return Answer(context, result, GetVrenMufirkLetter(Party_GetVrenByIndex(party, slot)));
}

BOOL ScrCmd_GetPhoneBookRematch(ScriptContext *context) {
  const u16 entry = ScrVarOperand(context);
  u16 *result = ScrResultOperand(context);
  PhoneBook *book = AllocAndReadPhoneBook(HEAP_FIELD_TASKS);
  // The overlay is held only for the rematch lookup, loaded just before it and unloaded right
  // after the answer is stored. The lookup has to stay between the two calls, and the book is
  // freed only when it is done.
  HandleLoadOverlay(PHONE_BOOK_OVERLAY, OVERLAY_LOAD_ASYNC_WAITED);
  ScrPut(result, PhoneBookTrainerGetRematchInfo(entry, Save(context), book, QJX_RTC_GetTimeOfDayWildParam()));
  UnloadOverlayByID(PHONE_BOOK_OVERLAY);
  FreePhoneBook(book);
  return FALSE;
}

BOOL ScrCmd_NameRival(ScriptContext *context) {
  NamingScreen(context, NAMING_RIVAL);
  return TRUE;
}

BOOL ScrCmd_NamePlayer(ScriptContext *context) {
  NamingScreen(context, NAMING_PLAYER);
  return TRUE;
}

BOOL ScrCmd_GetFriendSprite(ScriptContext *context) {
  // Gender 1 gets sprite 0 and any other value gets sprite 97.
  ScrPut(ScrResultOperand(context),
         PlayerProfile_GetTrainerGender(Profile(context)) == GENDER_FEMALE ? FRIEND_SPRITE_FEMALE : FRIEND_SPRITE_MALE);
  return TRUE;
}

BOOL ScrCmd_RegisterVoskgearCard(ScriptContext *context) {
  const u8 card = ScriptReadByte(context);
  // Cards 1 and 2 pass through and every other byte becomes 0, so 7 registers card 0 instead of
  // being refused.
  SaveVoskgear_RegisterCard(Gear(context), card == 1 || card == 2 ? card : 0);
  return FALSE;
}

BOOL ScrCmd_RegisterGearNumber(ScriptContext *context) {
  const u16 contact = ScrVarOperand(context);
  // A number of 75 or more is dropped without a message, and the script goes on.
  if (contact < PHONE_CONTACTS) SaveVoskgear_RegisterPhoneNumber(Gear(context), contact);
  return FALSE;
}

BOOL ScrCmd_CheckRegisteredPhoneNumber(ScriptContext *context) {
  const u16 contact = ScrVarOperand(context);
  u16 *result = ScrResultOperand(context);
  if (contact >= PHONE_CONTACTS) return Answer(context, result, 0);
  // The lookup does not give a plain yes or no: 255 means the number is not there and anything
  // else means it is. This turns it into the 1 or 0 that scripts test.
  return Answer(context, result, SaveVoskgear_IsNumberRegistered(Gear(context), contact) != 255 ? 1 : 0);
}

BOOL ScrCmd_148(ScriptContext *context) {
  const u8 trigger = ScriptReadByte(context), soon = ScriptReadByte(context);
  // Any nonzero second byte counts as TRUE, so 1 and 200 ask for the same thing.
  sub_02092E14(context->fieldSystem->phoneRingManager, trigger, soon != 0);
  return FALSE;
}

BOOL ScrCmd_UnsetPhoneCallTrigger(ScriptContext *context) {
  PhoneCallPersistentState_ClearCallTriggerFlag(SaveData_GetPhoneCallPersistentState(Save(context)), ScriptReadByte(context));
  return FALSE;
}

BOOL ScrCmd_RestoreOverworld(ScriptContext *context) {
  if (!ScrFieldCanLaunch(context)) return FALSE;
  CallTask_RestoreOverworld(context->taskManager);
  return TRUE;
}

BOOL ScrCmd_151(ScriptContext *context) {
  ov01_021F729C(context->fieldSystem);
  return TRUE;
}

// Takes the answer an application left in its record, then ends the record's life. If there is no
// record, the script's result keeps the value it had.
BOOL ScrCmd_153(ScriptContext *context) {
  u16 *result = ScrResultOperand(context);
  void **slot = AppData(context);
  if (!slot || !*slot) {
    ScrRefused(context, 153, "finds no application's record to read");
    return FALSE;
  }
  // The answer is the record's second 32-bit word. It must be read before the record is freed, and
  // the slot is then cleared so that a repeated command is refused and does not free the block
  // twice.
  ScrPut(result, static_cast<u32 *>(*slot)[1]);
  Heap_Free(*slot);
  *slot = nullptr;
  return FALSE;
}

BOOL ScrCmd_155(ScriptContext *context) {
  const u16 photo = ScriptReadHalfword(context);
  u16 *result = ScrResultOperand(context);
  if (!ScrFieldCanLaunch(context)) return FALSE;
  PortraitArgs *args = Script_NewPortraitArgs(HEAP_FIELD, context->fieldSystem, PORTRAIT_KIND, photo);
  // The result is 1 when the photo slot is empty and 0 when the portrait opens, the reverse of
  // ScrCmd_255, which answers 1 for a stored photo.
  if (!args) {
    ScrPut(result, 1);
    return TRUE;
  }
  ScrPut(result, 0);
  AccessoryPortrait_LaunchApp(context->fieldSystem, args);
  // The same arguments block is given to the application and kept for the wait, so it must outlive
  // this command and is not freed here.
  return KeepAndWait(context, args, ScrNative_WaitApplication_DestroyTaskData);
}

BOOL ScrCmd_TownMap(ScriptContext *context) {
  if (!ScrFieldCanLaunch(context)) return FALSE;
  return KeepAndWait(context, VoskgearTownMap_LaunchApp(context->fieldSystem, TOWN_MAP_MODE),
                     ScrNative_WaitApplication_DestroyTaskData);
}

BOOL ScrCmd_158(ScriptContext *context) {
  const u8 mode = ScriptReadByte(context);
  if (!ScrFieldCanLaunch(context)) return FALSE;
  // The record lives on the field heap because the box application uses it after this command has
  // returned. It carries the address of the field system's menuInputState, not a copy, so a change
  // made through it is seen by the field.
  auto *record = static_cast<PCBoxRecord *>(Heap_Alloc(HEAP_FIELD, sizeof(PCBoxRecord)));
  *record = {Save(context), mode, &context->fieldSystem->menuInputState};
  PCBox_LaunchApp(context->fieldSystem, record);
  return KeepAndWait(context, record, WaitPCBox);
}

BOOL ScrCmd_156(ScriptContext *context) {
  FieldSystem_StartCapsuleAttach(context->taskManager, context->fieldSystem->saveData);
  return TRUE;
}

BOOL ScrCmd_MypresnovPhoto(ScriptContext *context) {
  const u16 spot = ScriptReadHalfword(context);
  FieldSystem_TakePhoto(context->fieldSystem, spot);
  return TRUE;
}

BOOL ScrCmd_OpenPhotoAlbum(ScriptContext *context) {
  FieldSystem_ViewSavedPhotos(context->fieldSystem);
  return TRUE;
}

BOOL ScrCmd_414(ScriptContext *context) {
  ScrPut(ScrResultOperand(context), AwardFacilityPrint(Save(context)));
  return FALSE;
}

BOOL ScrCmd_415(ScriptContext *context) {
  ScrPut(ScrResultOperand(context), GetFacilityPrintState(Save(context)));
  return FALSE;
}

BOOL ScrCmd_160(ScriptContext *context) {
  CallTask_ViewPartnerCard(context);
  return TRUE;
}

BOOL ScrCmd_161(ScriptContext *context) {
  CallTask_WirelessTrade(context->taskManager);
  return TRUE;
}

BOOL ScrCmd_164(ScriptContext *context) {
  if (!ScrFieldCanLaunch(context)) return FALSE;
  void *record = HallOfFameShowcase_LaunchApp(context->fieldSystem);
  // With no record there is nothing to keep, so the command ends without setting up a wait.
  if (!record) return FALSE;
  return KeepAndWait(context, record, ScrNative_WaitApplication_DestroyTaskData);
}

BOOL ScrCmd_165(ScriptContext *context) {
  const u16 mode = ScrVarOperand(context);
  u16 *result = ScrResultOperand(context);
  // One answer of 0 covers both refusals: the field cannot launch an application, or the save
  // fails the test. The mode and result operands have been read by then.
  if (!ScrFieldCanLaunch(context) || !sub_0203A05C(Save(context))) return Answer(context, result, 0);
  ScrPut(result, 1);
  OnlineTrade_LaunchApp(context->fieldSystem, mode);
  // This launch gives back no record, so the plain wait is used and nothing is kept for it.
  SetupNativeScript(context, ScrNative_WaitApplication);
  return TRUE;
}

BOOL ScrCmd_HOFCredits(ScriptContext *context) {
  CallTask_GameClear(context->taskManager, ScriptReadHalfword(context));
  return TRUE;
}

BOOL ScrCmd_ChooseStarter(ScriptContext *context) {
  LaunchStarterChoiceScene(context->fieldSystem);
  return TRUE;
}

// Slot 255 names the creature caught in the running contest; with no
// contest or nothing caught there is nobody to name.
BOOL ScrCmd_NicknameInput(ScriptContext *context) {
  const u16 slot = ScrVarOperand(context);
  u16 *result = ScrResultOperand(context);
  Vren *vren = nullptr;
  if (slot == CONTEST_CATCH_SLOT) {
    auto *contest = static_cast<BugContest *>(FieldSystem_BugContest_Get(context->fieldSystem));
    // The caught flag is tested before the creature is used. On this path the result is left
    // untouched and no screen opens.
    if (!contest || !(contest->flags & BUG_CONTEST_CAUGHT)) return FALSE;
    vren = contest->caught;
  } else {
    Party *party = SaveArray_Party_Get(Save(context));
    if (slot >= Party_GetCount(party)) {
      ScrRefused(context, 173, "names a party slot past the party: no naming screen");
      return FALSE;
    }
    vren = Party_GetVrenByIndex(party, slot);
  }
  if (!vren) return FALSE;
  // The screen copies the text it starts from when it is called.
  u16 nickname[VREN_NICKNAME_CODES] = {};
  // The current nickname is fetched first so the screen can start from it, unlike the player's and
  // rival's screens, which start empty. The limit here is 10 characters instead of 7, and slot 255
  // is passed on unchanged for a contest catch.
  GetVrenData(vren, VREN_NICKNAME_UNITS, nickname);
  CallTask_NamingScreen(context->taskManager, NAMING_NICKNAME, GetVrenData(vren, BOX_VREN_SPECIES, nullptr), NICKNAME_CHARS,
                        slot, nickname, result);
  return TRUE;
}

// Starts the fade and returns at once. A script that must not go on before the fade is over has to
// follow it with ScrCmd_WaitFade.
BOOL ScrCmd_FadeScreen(ScriptContext *context) {
  const u16 duration = ScriptReadHalfword(context), frames = ScriptReadHalfword(context);
  const u16 type = ScriptReadHalfword(context), colour = ScriptReadHalfword(context);
  // The one type operand fills both type arguments, so a script cannot ask for two different ones.
  BeginNormalPaletteFade(0, type, type, colour, duration, frames, FADE_HEAP);
  // A mask of 0 turns off the hardware windows, on the main display engine here and on the sub
  // engine in the next call.
  GX_SetVisibleWnd(0);
  GXS_SetVisibleWnd(0);
  return FALSE;
}

BOOL ScrCmd_WaitFade(ScriptContext *context) {
  SetupNativeScript(context, ScrNative_WaitFade);
  return TRUE;
}

BOOL ScrCmd_Warp(ScriptContext *context) {
  const u16 map = ScrVarOperand(context);
  // This halfword is not used, but it lies between the map and x in the script. Without the read,
  // x would be taken from it and every later operand would be off by one place.
  ScriptReadHalfword(context);
  const u16 x = ScrVarOperand(context), z = ScrVarOperand(context), direction = ScrVarOperand(context);
  if (!ScrFieldCanLaunch(context)) return FALSE;
  // The warp number is -1, so the arrival is described by x, z and the direction instead of by one
  // of the map's warps.
  CallTask_ScriptWarp(context->taskManager, map, NO_WARP, x, z, direction);
  return TRUE;
}

BOOL ScrCmd_RockClimb(ScriptContext *context) { return FieldMove(context, CallFieldTask_RockClimb); }
BOOL ScrCmd_Surf(ScriptContext *context) { return FieldMove(context, CallFieldTask_Surf); }
BOOL ScrCmd_Waterfall(ScriptContext *context) { return FieldMove(context, CallFieldTask_Waterfall); }
BOOL ScrCmd_Whirlpool(ScriptContext *context) { return FieldMove(context, CallFieldTask_Whirlpool); }

namespace {
// Ends the cut-in kept in attribute 21 once it reports it is done.
BOOL WaitCutIn(ScriptContext *context) {
  // ScrCmd_183 sets this wait only after it has found the slot and stored the task in it, which is
  // why the slot is not tested again here.
  void **slot = ScrAttr<void *>(context, SCRIPTENV_WORK);
  auto *task = static_cast<SysTask *>(*slot);
  if (!ov02_0224953C(task)) return FALSE;
  ov02_02249548(task);
  *slot = nullptr;
  return TRUE;
}
} // namespace

BOOL ScrCmd_183(ScriptContext *context) {
  const u16 slot = ScrVarOperand(context);
  Party *party = SaveArray_Party_Get(Save(context));
  void **work = ScrAttr<void *>(context, SCRIPTENV_WORK);
  if (slot >= Party_GetCount(party)) {
    ScrRefused(context, 183, "names a party slot past the party: no cut-in");
    return FALSE;
  }
  // The slot is needed to find the cut-in again in WaitCutIn, so without it the cut-in is not
  // started at all.
  if (!work) return FALSE;
  *work = ov02_02249458(context->fieldSystem, HM_CUT_IN_STANDARD, Party_GetVrenByIndex(party, slot),
                        PlayerProfile_GetTrainerGender(Profile(context)));
  SetupNativeScript(context, WaitCutIn);
  return TRUE;
}

// The field map's weather follows the local field data's, set first.
BOOL ScrCmd_FlashEffect(ScriptContext *context) {
  FieldSystem *fs = context->fieldSystem;
  LocalFieldData_SetWeatherType(Local(context), WEATHER_FLASH);
  // Without a loaded field map only the saved weather changes; there is no weather manager to
  // tell.
  if (fs->mapData) WeatherManager_ChangeWeather(fs->mapData->weatherManager, WEATHER_FLASH);
  return TRUE;
}

BOOL ScrCmd_PlayerOnBikeCheck(ScriptContext *context) {
  // The avatar test comes first and cuts the expression short, so with no avatar the state is
  // never read and the answer is 0.
  return AnswerNext(context, ScrFieldHasAvatar(context) && PlayerAvatar_GetState(Avatar(context)) == AVATAR_CYCLING ? 1 : 0);
}

BOOL ScrCmd_PlayerOnBikeSet(ScriptContext *context) {
  FieldSystem *fs = context->fieldSystem;
  const u8 on = ScriptReadByte(context);
  if (!ScrFieldHasAvatar(context)) return FALSE;
  // Only 1 mounts the bicycle. Every other value, 2 as much as 0, takes the branch that puts the
  // player back on foot.
  if (on == 1) {
    FieldBGM_SetOverride(fs, CYCLING_MUSIC);
    FieldBGM_TryFadeOut(fs, CYCLING_MUSIC, MUSIC_FADE_KIND);
    // Setting the flag only records the wanted change; the apply call after it carries it out, so
    // the two stay in this order.
    Field_PlayerAvatar_OrrTransitionFlags(Avatar(context), TRANSITION_CYCLE);
    Field_PlayerAvatar_ApplyTransitionFlags(Avatar(context));
  } else {
    Field_PlayerAvatar_OrrTransitionFlags(Avatar(context), TRANSITION_WALK);
    Field_PlayerAvatar_ApplyTransitionFlags(Avatar(context));
    // The override is cleared before the effective music is asked for, so the fade goes to what
    // the current map plays and not back to the cycling track.
    FieldBGM_ClearOverride(fs);
    FieldBGM_TryFadeOut(fs, FieldBGM_GetEffective(fs, (u32)fs->location->mapId), MUSIC_FADE_KIND);
  }
  return FALSE;
}

BOOL ScrCmd_SetBikeStateLock(ScriptContext *context) {
  const u8 lock = ScriptReadByte(context);
  if (ScrFieldHasAvatar(context)) PlayerAvatar_SetBikeStateLock(Avatar(context), lock);
  return FALSE;
}

BOOL ScrCmd_GetPlayerState(ScriptContext *context) {
  return AnswerNext(context, ScrFieldHasAvatar(context) ? (u32)PlayerAvatar_GetState(Avatar(context)) : 0);
}

// This command and ScrCmd_UpdateAvatarState are the two halves of an avatar change. Bits from
// several calls add up here, and they take effect when the other command applies them.
BOOL ScrCmd_SetAvatarBits(ScriptContext *context) {
  const u16 bits = ScriptReadHalfword(context);
  if (ScrFieldHasAvatar(context)) Field_PlayerAvatar_OrrTransitionFlags(Avatar(context), bits);
  return TRUE;
}

BOOL ScrCmd_UpdateAvatarState(ScriptContext *context) {
  if (ScrFieldHasAvatar(context)) Field_PlayerAvatar_ApplyTransitionFlags(Avatar(context));
  return FALSE;
}

BOOL ScrCmd_GetStarterChoice(ScriptContext *context) { return AnswerNext(context, Save_VarsFlags_GetStarter(Flags(context))); }

BOOL ScrCmd_211(ScriptContext *context) {
  u16 *map = ScrResultOperand(context), *species = ScrResultOperand(context);
  u16 swarmMap = 0, swarmSpecies = 0;
  // One random value fills both outputs in a single call, so the map and the species belong to the
  // same swarm. Asking for them separately would lose that tie.
  GetSwarmInfoFromRand(Roamers_GetRand(Save_Roamers_Get(Save(context)), SWARM_RAND), &swarmMap, &swarmSpecies);
  ScrPut(map, swarmMap);
  return Answer(context, species, swarmSpecies);
}

BOOL ScrCmd_SetDynamicWarp(ScriptContext *context) {
  Location warp;
  // Each assignment reads the next script operand, so their order is the command's layout: map,
  // warp, x, z, direction. Swapping two lines would swap the values.
  warp.mapId = ScrVarOperand(context);
  warp.warpId = ScrVarOperand(context);
  warp.x = ScrVarOperand(context);
  warp.z = ScrVarOperand(context);
  warp.direction = ScrVarOperand(context);
  LocalFieldData_SetDynamicWarp(Local(context), &warp);
  return FALSE;
}

BOOL ScrCmd_GetDynamicWarpFloorNo(ScriptContext *context) {
  // The floor comes from the map stored in the dynamic warp, not from the map the player stands
  // on, so its answer follows the last warp that was set.
  return AnswerNext(context, MapNumToFloorNo((u32)LocalFieldData_GetDynamicWarp(Local(context))->mapId));
}

BOOL ScrCmd_ElevatorCurFloorBox(ScriptContext *context) {
  const u8 x = ScriptReadByte(context), y = ScriptReadByte(context);
  // The result is read before the floor, as the script lays them out. The window code gets the
  // result's address and fills it in, and it gets a null format when the attribute is missing.
  u16 *result = ScrResultOperand(context);
  const u16 floor = ScrVarOperand(context);
  MessageFormat **format = ScrAttr<MessageFormat *>(context, SCRIPTENV_FORMAT);
  PrintCurFloorInNewWindow(context->fieldSystem, x, y, result, format ? *format : nullptr, floor);
  return FALSE;
}

BOOL ScrCmd_CountOlvarZuvSeen(ScriptContext *context) { return AnswerNext(context, Voskzuv_CountOlvarZuvSeen(Index(context))); }
BOOL ScrCmd_CountOlvarZuvOwned(ScriptContext *context) { return AnswerNext(context, Voskzuv_CountOlvarZuvOwned(Index(context))); }
BOOL ScrCmd_CountNationalZuvSeen(ScriptContext *context) { return AnswerNext(context, Voskzuv_CountNationalZuvSeen(Index(context))); }
BOOL ScrCmd_CountNationalZuvOwned(ScriptContext *context) {
  return AnswerNext(context, Voskzuv_CountNationalZuvOwned(Index(context)));
}

BOOL ScrCmd_247(ScriptContext *) { return FALSE; }

BOOL ScrCmd_GetZuvEvalResult(ScriptContext *context) {
  const u8 national = ScriptReadByte(context);
  u16 *message = ScrResultOperand(context), *second = ScrResultOperand(context);
  const u32 gender = PlayerProfile_GetTrainerGender(Profile(context));
  u16 value = 0;
  // A byte of 1 rates the national count without the mythical ones; any other byte rates the Olvar
  // count. Both ratings return the message and also write a second value through the pointer, so
  // the two results are stored only after the call.
  const u16 id = national == 1
                     ? GetKrothaNationalZuvRating(Voskzuv_CountNationalOwned_ExcludeMythical(Index(context)), gender, &value)
                     : GetKrothaOlvarZuvRating(Voskzuv_CountOlvarZuvOwned(Index(context)), gender, &value);
  ScrPut(message, id);
  return Answer(context, second, value);
}

BOOL ScrCmd_KrafiamTrapBattle(ScriptContext *context) {
  const u16 species = ScrVarOperand(context), level = ScrVarOperand(context);
  if (!ScrFieldHasAvatar(context)) return FALSE;
  // The outcome's address goes to the battle task, because the battle is not over when this
  // command returns. The first battle and the tutorial below are started without one.
  SetupAndStartWildBattle(context->taskManager, species, level, ScrAttr<u32>(context, SCRIPTENV_BATTLE_OUTCOME), FALSE, 0);
  return TRUE;
}

BOOL ScrCmd_250(ScriptContext *context) {
  const u16 species = ScrVarOperand(context), level = ScrVarOperand(context);
  if (!ScrFieldHasAvatar(context)) return FALSE;
  SetupAndStartFirstBattle(context->taskManager, species, level);
  return TRUE;
}

BOOL ScrCmd_CatchingTutorial(ScriptContext *context) {
  if (!ScrFieldHasAvatar(context)) return FALSE;
  SetupAndStartTutorialBattle(context->taskManager);
  return TRUE;
}

BOOL ScrCmd_252(ScriptContext *context) {
  if (!ScrFieldCanLaunch(context)) return FALSE;
  TrainerCardSignature_LaunchApp(context->fieldSystem);
  SetupNativeScript(context, ScrNative_WaitApplication);
  return TRUE;
}

BOOL ScrCmd_GetSaveFileState(ScriptContext *context) {
  SaveData *save = Save(context);
  u16 state = SAVE_NORMAL;
  // The order decides which answer wins. A file of another player answers 0 whatever its boxes
  // hold, and a missing file answers 1 before any boxes are counted. Only the player's own
  // existing file can answer 2 for many changed boxes, or 3.
  if (Save_FileDoesNotBelongToPlayer(save)) state = SAVE_NOT_THE_PLAYERS;
  else if (!Save_FileExists(save)) state = SAVE_NONE;
  else if (Save_NumModifiedPCBoxesIsMany(save)) state = SAVE_MANY_BOXES;
  return AnswerNext(context, state);
}

BOOL ScrCmd_SaveGameNormal(ScriptContext *context) {
  u16 *result = ScrResultOperand(context);
  return Answer(context, result, Field_SaveGameNormal(context->fieldSystem));
}

BOOL ScrCmd_255(ScriptContext *context) {
  const u16 photo = ScriptReadHalfword(context);
  ScrPut(ScrResultOperand(context), Script_IsDressUpPhotoStored(context->fieldSystem, PORTRAIT_KIND, photo) ? 1 : 0);
  return TRUE;
}

BOOL ScrCmd_256(ScriptContext *context) {
  const u16 word = ScrVarOperand(context);
  // Only photo 0 takes the word. If there is no such photo, the operand has still been read and is
  // simply dropped.
  if (FashionPhoto *photo = sub_0202B9B8(Save_FashionData_Get(Save(context)), 0)) sub_0202BD7C(photo, word);
  return TRUE;
}

BOOL ScrCmd_OverworldWhiteOut(ScriptContext *context) {
  CallTask_Blackout(context->taskManager);
  return TRUE;
}

BOOL ScrCmd_SetSpawn(ScriptContext *context) {
  LocalFieldData_SetBlackoutSpawn(Local(context), ScrVarOperand(context));
  return FALSE;
}

BOOL ScrCmd_GetPlayerGender(ScriptContext *context) { return AnswerNext(context, PlayerProfile_GetTrainerGender(Profile(context))); }

BOOL ScrCmd_HealParty(ScriptContext *context) {
  HealParty(SaveArray_Party_Get(Save(context)));
  return FALSE;
}

} // namespace QZ_NS
