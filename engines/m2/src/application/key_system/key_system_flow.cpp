// The key flow of the link application: the game clear's presentation of a
// newly unlocked key, the key menu, the exchange of keys with a second
// console (connect, swap save information and key states, the sending and
// receiving presentations, the merge and its save) and the settings with
// their difficulty, city and chamber screens. Every step is a sequence on
// the shell's stack; the screens are scenes in its slot. A save whose write
// fails says so instead of claiming it saved.
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "host/asset.h"

#include "m2/bg_sys.h"
#include "m2/edition.h"
#include "m2/extra_blocks.h"
#include "m2/game_data.h"
#include "m2/key.h"
#include "m2/key_data_save.h"
#include "m2/key_system.h"
#include "m2/qjl_net.h"
#include "m2/save_control.h"
#include "m2/save_data.h"
#include "m2/save_outside.h"
#include "m2/snd.h"
#include "m2/trainer_card.h"
#include "m2/wordset.h"

namespace QZ_NS {

// Message tables: row 0 for Lunvane 2, row 1 for Morvane 2, one entry per key.
QZ_MACHDATA static u16 sKeyNameMsgs[2][KEYSYS_KEYS] = {};
QZ_ASSET(QZ_GAME_CODE, "key_system_flow_sKeyNameMsgs", sKeyNameMsgs, "u16")
QZ_MACHDATA static u16 sKeyUnlockedMsgs[2][KEYSYS_KEYS] = {};
QZ_ASSET(QZ_GAME_CODE, "key_system_flow_sKeyUnlockedMsgs", sKeyUnlockedMsgs, "u16")
QZ_MACHDATA static u16 sKeyEnabledMsgs[KEYSYS_KEYS] = {};
QZ_ASSET(QZ_GAME_CODE, "key_system_flow_sKeyEnabledMsgs", sKeyEnabledMsgs, "u16")
// The key menu's and the settings menu's cursor tags.
QZ_MACHDATA static char sTagNames[2][4] = {};
QZ_ASSET(QZ_GAME_CODE, "key_system_flow_sTagNames", sTagNames, "u8")
QZ_MACHDATA static u16 sSendKeyNameMsgs[2][KEYSYS_KEYS] = {};
QZ_ASSET(QZ_GAME_CODE, "key_system_flow_sSendKeyNameMsgs", sSendKeyNameMsgs, "u16")
QZ_MACHDATA static u16 sHeldKeyNameMsgs[2][KEYSYS_KEYS] = {};
QZ_ASSET(QZ_GAME_CODE, "key_system_flow_sHeldKeyNameMsgs", sHeldKeyNameMsgs, "u16")
QZ_MACHDATA static u16 sReceivedKeyNameMsgs[2][KEYSYS_KEYS] = {};
QZ_ASSET(QZ_GAME_CODE, "key_system_flow_sReceivedKeyNameMsgs", sReceivedKeyNameMsgs, "u16")
// The send and keys-held screens: a header, then one entry per key.
QZ_MACHDATA static KeySystemMsgWinTemplate sSendTemplates[5] = {};
QZ_ASSET(QZ_GAME_CODE, "key_system_flow_sSendTemplates", sSendTemplates, "u16*4,u32")
QZ_MACHDATA static KeySystemMsgWinTemplate sKeysHeldTemplates[8] = {};
QZ_ASSET(QZ_GAME_CODE, "key_system_flow_sKeysHeldTemplates", sKeysHeldTemplates, "u16*4,u32")
// What a save whose write failed shows in place of the saved message.
QZ_MACHDATA static u16 sSaveFailedMsg[1] = {};
QZ_ASSET(QZ_GAME_CODE, "key_system_flow_sSaveFailedMsg", sSaveFailedMsg, "u16")

namespace {

enum : u32 {
  LAYER_MSG = 0,
  LAYER_LIST = 1,
  LAYER_PICTURE = 2,
  LAYER_INFO = 4,
  LAYER_SUB_PICTURE = 6,
  GROUP_PALETTE = 14,
  FRAME_CHAR = 1,
  FRAME_PALETTE = 15,
  ICON_SCREEN = 1,
  // This index gets special treatment throughout the flow: the game clear unlocks this key without
  // enabling it, and FormatKeyMsg lets it change hands only between consoles whose editions
  // differ.
  KEY_CITY = 2,
  EDITION_ROW = kIsMorvane2 ? 1 : 0,
  TAG_MENU = 0,
  TAG_SETTINGS = 1,
  SE_CONNECT = 2210,
  SE_PARTNER_LEFT = 1611,
  SE_SAVED = 1368,
  SAVE_WAIT = 60,
  FADE_LEAVE = 1,
  FADE_LEAVE_FRAMES = 30,
  FADE_GAME_CLEAR = 3,
  SCREEN_SEND = 1,
  SCREEN_HELD = 2,
  CITY_ZONE_A = 478,
  CITY_ZONE_B = 479,
  // The connect screen: sprites blended over BG1-3, plain in the corner window.
  PLANES_ALL = 0x1F,
  PLANE_SPRITES = 0x10,
  PLANES_BG123 = 0x0E,
};

HeapID Heap() { return (HeapID)KEYSYS_HEAP; }

// Null before KeySystemFlow_Init and again after KeySystemFlow_Exit, which is what the null checks
// in the public functions test for. The scenes and inner sequences use the result unchecked, so
// they may run only between those two calls.
KeySystemFlowWork *Flow(KeySystemWork *w) { return w ? (KeySystemFlowWork *)w->exchange : nullptr; }

// The mode is held in the parameter's field called zero. Without a parameter block the flow counts
// as opened from the menu.
BOOL GameClearMode(const KeySystemWork *w) {
  return w->param && (u32)w->param->zero == KEYSYS_MODE_KEY_UNLOCK ? TRUE : FALSE;
}

// A tag name from the ROM, ended within its four characters.
void TagName(u32 which, char out[4]) {
  std::memcpy(out, sTagNames[which], 4);
  out[3] = 0;
}

// Keeps a list's cursor under the tag's name, so that the list can reopen on the same entry after
// its scene has been torn down and built again. An empty name stores nothing.
void SetTag(KeySystemWork *w, u32 which, s32 value) {
  char name[4];
  TagName(which, name);
  if (name[0]) KeySystemTags_Set(&w->tags, name, value);
}

// Reads a stored cursor once: the tag is removed as it is taken, so a later visit without a new
// SetTag starts at the top. A missing tag, an empty name or a negative value gives 0, a valid
// first position for a list.
u32 TakeTag(KeySystemWork *w, u32 which) {
  char name[4];
  TagName(which, name);
  if (!name[0] || !KeySystemTags_Has(&w->tags, name)) return 0;
  const s32 v = KeySystemTags_Get(&w->tags, name);
  KeySystemTags_Remove(&w->tags, name);
  return v < 0 ? 0 : (u32)v;
}

void LoadScr(std::initializer_list<u32> layers) {
  for (u32 l : layers) QJL_BGSysQueueScrLoad(l);
}

// Without a net object no state matches, so callers can poll this without a check of their own.
BOOL NetIs(KeySystemWork *w, u32 state) { return w->net && KeySystemNet_GetState(w->net) == state ? TRUE : FALSE; }

// The pointer must be cleared as well as freed: the menu and settings sequences take a null list
// to mean that their scene is not up yet.
void FreeList(KeySystemWork *w) {
  KeySystemList_Free(w->list);
  w->list = nullptr;
}

// Clearing the pointer matters here too. KeysHeldInit builds a group only when there is none, and
// ConnectExit frees one only when it is set.
void FreeGroup(KeySystemWork *w) {
  KeySystemMsgWinGroup_Free(w->group);
  w->group = nullptr;
}

KeyInfo *Keys(KeySystemWork *w) { return w->keyInfo; }

} // namespace

// ---------------------------------------------------------------- small rules

BOOL KeySystemFlow_IsCityZone(u32 zone) { return zone == CITY_ZONE_A || zone == CITY_ZONE_B ? TRUE : FALSE; }

// Messages from 22 upward follow the difficulty value; without key data the text for value 0 is
// used.
u32 KeySystemFlow_GetDifficultyMsg(KeyInfo *info) { return 22 + (info ? GetGameDifficulty(info) : 0); }

u32 KeySystemFlow_GetCityMsg(const KeyInfo *info) {
  const u32 city = info ? KeyInfo_GetCityKey(info) : 0;
  // The two editions number the cities in opposite order. City key 0 gives message 25 on Morvane 2
  // and 26 on the other edition; city key 1 gives 26 and 25.
  return kIsMorvane2 ? 25 + city : 26 - city;
}

u32 KeySystemFlow_GetChamberMsg(const KeyInfo *info) { return 94 + (info ? KeyInfo_GetChamberKey(info) : 0); }

// The index is the cursor of the settings list, so these cases must keep the order of the labels
// in SettingsInit. Entry 3 is the way back and has a fixed text; an index past the list gives 0.
u32 KeySystemFlow_GetSettingsMsg(KeyInfo *info, u32 index) {
  switch (index) {
  case 0: return KeySystemFlow_GetDifficultyMsg(info);
  case 1: return KeySystemFlow_GetCityMsg(info);
  case 2: return KeySystemFlow_GetChamberMsg(info);
  case 3: return 27;
  default: return 0;
  }
}

KeySystemFlowWork *KeySystemFlow_GetWork(KeySystemWork *w) { return Flow(w); }

// Handed to the net object with the connect request. It only sets flags: the exchange polls cursor
// in its case 9 and changes the screen there, while cancelBlocked makes the B button do nothing
// until the next attempt clears it in case 7. After the flow's exit there is no work left and the
// call does nothing.
void KeySystemFlow_OnNetError(void *work) {
  KeySystemFlowWork *f = Flow((KeySystemWork *)work);
  if (!f) return;
  f->cursor = 1;
  f->cancelBlocked = 1;
}

BOOL KeySystemFlow_FormatKeyMsg(KeySystemWork *w, u32 key, BOOL receiving) {
  // Decides whether this key changes hands in the given direction and, if so, leaves its sentence
  // in f->keyText. On FALSE the buffer keeps its former text, so the callers use it only after
  // TRUE and otherwise step to the next key.
  KeySystemFlowWork *f = Flow(w);
  if (!f || key >= KEYSYS_KEYS) return FALSE;
  const KeySystemKeyState &own = f->exchange.own, &partner = f->exchange.partner;
  // Two consoles of the same edition have nothing to give each other for this key.
  if (key == KEY_CITY && own.edition == partner.edition) return FALSE;
  // The two tests mirror each other: what one console counts as sent, the other counts as
  // received. SeqSend and SeqReceive run side by side and sync once per key, so a change to one
  // test needs the same change in the other, or the two consoles would step through different
  // lists of keys.
  const BOOL takes = receiving ? own.enabled[key] == 0 && partner.unlocked[key] == 1
                               : own.unlocked[key] == 1 && partner.enabled[key] == 0;
  if (!takes) return FALSE;
  const BOOL named = f->exchange.partnerInfo.hasSave ? TRUE : FALSE;
  // There are four runs of six sentences, by direction and by whether the partner sent a save with
  // a name. Sending key 3 to a named partner gives 31 + 4 = 35; receiving key 1 from an unnamed
  // one gives 50 + 1 = 51.
  const u32 base = receiving ? (named ? 44 : 50) : (named ? 31 : 37);
  static constexpr u32 kOffsets[KEYSYS_KEYS] = {0, 1, 0, 4, 5};
  u32 offset = kOffsets[key];
  // The city key takes two sentences of its run, chosen by the edition the key comes from. Sending
  // on Morvane 2 and receiving on the other edition both mean a key from Morvane 2, hence offset
  // 3; the opposite cases give 2. This holds because equal editions were turned away above.
  if (key == KEY_CITY) offset = (receiving ? !kIsMorvane2 : kIsMorvane2) ? 3 : 2;
  if (named && w->words) {
    // The partner's name, ended within its field whatever it sent.
    u16 name[PLAYER_NAME_CHARS + 1];
    std::memcpy(name, f->exchange.partnerInfo.player.name, sizeof(u16) * PLAYER_NAME_CHARS);
    name[PLAYER_NAME_CHARS] = CHAR_EOM;
    copyVarForText(w->words, 0, name);
  }
  // The formatted string is a temporary of this call. Its text is copied to the flow's own buffer
  // because the printing and the key animation go on using it over later frames.
  QJL_StrBuf *text = KeySystem_LoadFormattedStr(w->words, w->msg, base + offset, Heap());
  QJL_StrBufCopy(f->keyText, text);
  QJL_StrBufFree(text);
  return TRUE;
}

// ---------------------------------------------------------------- scenes

static void KeySystemFlow_MenuInit(KeySystemWork *w, HeapID heap) {
  // Builds the menu's title, list and info text. The list's three entries are the exchange, the
  // settings and the way out, in the order SeqMenu tests them, and the info text for cursor 0 to 2
  // is message 18 to 20.
  KeySystemMsgWin_PrintMsg(w->titleWin, w->msg, 1, KEYSYS_PRINT_NOW);
  static constexpr u32 kLabels[3] = {2, 3, 7};
  w->list = KeySystem_CreateMenuList(w, kLabels, 3, TakeTag(w, TAG_MENU), heap);
  KeySystem_CreateInfoWin(w, heap);
  KeySystemMsgWin_PrintMsg(w->infoWin, w->msg, 18 + (u32)KeySystemList_GetCursor(w->list), KEYSYS_PRINT_NOW);
}

static BOOL KeySystemFlow_MenuMain(KeySystemWork *w) {
  // Holds the scene back until the title, the info text and the list have finished printing, then
  // queues their layers together, so that no half-printed window is shown.
  if (!KeySystemMsgWin_IsDone(w->titleWin) || !KeySystemMsgWin_IsDone(w->infoWin) || !KeySystemList_IsPrinted(w->list))
    return FALSE;
  LoadScr({LAYER_MSG, LAYER_LIST, LAYER_INFO});
  return TRUE;
}

// Shared by the menu and the settings scenes, which both own a list and an info window. The layers
// are queued again after the release so that the screen follows the emptied maps.
static void KeySystemFlow_ListExit(KeySystemWork *w) {
  KeySystem_FreeInfoWin(w);
  FreeList(w);
  LoadScr({LAYER_MSG, LAYER_LIST});
}

static void KeySystemFlow_SettingsInit(KeySystemWork *w, HeapID heap) {
  // The order of these labels is fixed by two other places: GetSettingsMsg picks the info text by
  // the same index, and SeqSettings picks the screen to open by it.
  static constexpr u32 kLabels[4] = {5, 6, 99, 7};
  w->list = KeySystem_CreateMenuList(w, kLabels, 4, TakeTag(w, TAG_SETTINGS), heap);
  KeySystem_CreateInfoWin(w, heap);
  KeySystemMsgWin_PrintMsg(w->infoWin, w->msg,
                           KeySystemFlow_GetSettingsMsg(Keys(w), (u32)KeySystemList_GetCursor(w->list)),
                           KEYSYS_PRINT_NOW);
}

static BOOL KeySystemFlow_SettingsMain(KeySystemWork *w) {
  if (!KeySystemMsgWin_IsDone(w->infoWin) || !KeySystemList_IsPrinted(w->list)) return FALSE;
  LoadScr({LAYER_MSG, LAYER_LIST, LAYER_INFO});
  return TRUE;
}

static void KeySystemFlow_SelectInit(KeySystemWork *w, u32 kind, u32 msg, HeapID heap) {
  // Common start of the difficulty, city and chamber screens, which differ only in the kind and in
  // the info text for the current setting.
  KeySystem_CreateInfoWin(w, heap);
  KeySystemMsgWin_PrintMsg(w->infoWin, w->msg, msg, KEYSYS_PRINT_NOW);
  // The selection gets the address of the shell's list pointer, not the list, as the former
  // scene's list has been freed and the pointer is null at this point.
  KeySystemKeySelect_Init(&Flow(w)->select, kind, w->clact, &w->list, w->msg, w->font, Keys(w),
                          w->param ? w->param->gameData : nullptr, heap);
}

static void KeySystemFlow_DifficultyInit(KeySystemWork *w, HeapID heap) {
  KeySystemFlow_SelectInit(w, KEYSYS_SELECT_DIFFICULTY, KeySystemFlow_GetDifficultyMsg(Keys(w)), heap);
}
static void KeySystemFlow_CityInit(KeySystemWork *w, HeapID heap) {
  KeySystemFlow_SelectInit(w, KEYSYS_SELECT_CITY, KeySystemFlow_GetCityMsg(Keys(w)), heap);
}
static void KeySystemFlow_ChamberInit(KeySystemWork *w, HeapID heap) {
  KeySystemFlow_SelectInit(w, KEYSYS_SELECT_CHAMBER, KeySystemFlow_GetChamberMsg(Keys(w)), heap);
}

static BOOL KeySystemFlow_SelectMain(KeySystemWork *w) {
  // The selection does its own printing, so it is asked for its state in place of a list.
  if (!KeySystemMsgWin_IsDone(w->infoWin) || !KeySystemKeySelect_IsPrinted(&Flow(w)->select)) return FALSE;
  LoadScr({LAYER_LIST, LAYER_INFO});
  return TRUE;
}

// Releases what SelectInit made. It works on the selection inside the flow's work, so that work
// must still exist when the scene ends.
static void KeySystemFlow_SelectExit(KeySystemWork *w) {
  KeySystemKeySelect_Free(&Flow(w)->select);
  KeySystem_FreeInfoWin(w);
  LoadScr({LAYER_MSG, LAYER_LIST});
}

static void KeySystemFlow_KeyAnimInit(KeySystemWork *w, HeapID heap) {
  // The animation draws in the message window, so the window must exist before this scene is
  // pushed. The game clear and the exchange both create it in their case 0.
  KeySystemKeyAnim_Init(&Flow(w)->anim, w->clact, w->msgWin, w->font, heap);
}
static BOOL KeySystemFlow_KeyAnimMain(KeySystemWork *) { return TRUE; }
static void KeySystemFlow_KeyAnimExit(KeySystemWork *w) { KeySystemKeyAnim_Free(&Flow(w)->anim); }

// A group of a header and one entry per key the player has unlocked.
static void KeySystemFlow_MakeKeyGroup(KeySystemWork *w, const KeySystemMsgWinTemplate *templates, u32 room,
                                       const u16 *labels, u32 layer) {
  // This array sets the upper limit for room, which counts the header too: the send table's 5 rows
  // hold the header and at most 4 keys, the keys-held table's 8 rows the header and at most 7.
  // Keys past the room are left out.
  KeySystemMsgWinTemplate t[8];
  u32 n = 0;
  t[n++] = templates[0];
  const KeySystemKeyState &own = Flow(w)->exchange.own;
  for (u32 k = 0; k < KEYSYS_KEYS && n < room; k++) {
    if (!own.unlocked[k]) continue;
    // Position and size come from the next free row, and only the message comes from the key. If
    // just keys 1 and 3 are unlocked, they take rows 1 and 2, so the list on screen has no gaps.
    t[n] = templates[n];
    t[n].msg = labels[k];
    n++;
  }
  w->group = KeySystemMsgWinGroup_Create(t, n, layer, GROUP_PALETTE, w->font, w->msg, Heap());
}

static void KeySystemFlow_ConnectInit(KeySystemWork *w, HeapID heap) {
  // The keys-held group may still be on the other screen here; this scene leaves it up and takes
  // over the duty of freeing it in ConnectExit.
  KeySystemMsgWin_PrintMsg(w->msgWin, w->msg, 21, KEYSYS_PRINT_NOW_WAIT_ICON);
  for (u32 kind = 0; kind < 4; kind++) KeySystemClAct_Create(w->clact, kind, heap);
  // The sprites keep their full weight of 16/16 and the background behind them adds 6/16. The
  // window then switches the effect off in the upper right corner: a pixel at (230, 10) is drawn
  // plain, one at (100, 10) is blended.
  G2_SetBlendAlpha(PLANE_SPRITES, PLANES_BG123, 16, 6);
  G2_SetWnd0Position(224, 0, 255, 32);
  G2_SetWnd0InsidePlane(PLANES_ALL, FALSE);
  G2_SetWndOutsidePlane(PLANES_ALL, TRUE);
  GX_SetVisibleWnd(1);
}

static BOOL KeySystemFlow_ConnectMain(KeySystemWork *w) {
  if (!KeySystemMsgWin_IsDone(w->msgWin)) return FALSE;
  LoadScr({LAYER_MSG});
  return TRUE;
}

static void KeySystemFlow_ConnectExit(KeySystemWork *w) {
  // The group was made by the keys-held scene, whose exit leaves it standing. It is freed here
  // once the connecting is over, and the picture behind it is cleared with it.
  if (w->group) {
    FreeGroup(w);
    QJL_BGSysClearScr(LAYER_SUB_PICTURE);
  }
  // Blending and window are display registers rather than part of the scene, so they would stay in
  // force on the screens that follow if they were not reset here.
  G2_BlendNone();
  GX_SetVisibleWnd(0);
  for (u32 kind : {3u, 2u, 1u, 0u}) KeySystemClAct_Delete(w->clact, kind);
  KeySystemMsgWin_StopWaitIcon(w->msgWin);
  LoadScr({LAYER_INFO, LAYER_SUB_PICTURE});
}

static void KeySystemFlow_SendInit(KeySystemWork *w, HeapID) {
  // The group goes up on the message layer. Message 30 is started here too, but its end is awaited
  // by SeqSend and not by this scene.
  KeySystemFlow_MakeKeyGroup(w, sSendTemplates, 5, sSendKeyNameMsgs[EDITION_ROW], LAYER_MSG);
  KeySystemBG_LoadScreen(w->bg, LAYER_PICTURE, SCREEN_SEND);
  KeySystemMsgWin_PrintMsg(w->msgWin, w->msg, 30, KEYSYS_PRINT_STREAM_FIXED);
}

static BOOL KeySystemFlow_SendMain(KeySystemWork *w) {
  // Only the group has to be finished for the scene to come up; the message in the window may
  // still be streaming.
  if (w->group && !KeySystemMsgWinGroup_IsDone(w->group)) return FALSE;
  LoadScr({LAYER_MSG, LAYER_PICTURE});
  return TRUE;
}

static void KeySystemFlow_SendExit(KeySystemWork *w) {
  FreeGroup(w);
  KeySystemMsgWin_DrawFrame(w->msgWin, FRAME_CHAR, FRAME_PALETTE);
  KeySystemMsgWin_StopWaitIcon(w->msgWin);
  // Screen 0 takes the place of the send picture, and the layers are then queued so that both the
  // freed group and the picture leave the display.
  KeySystemBG_LoadScreen(w->bg, LAYER_PICTURE, 0);
  LoadScr({LAYER_MSG, LAYER_PICTURE});
}

static void KeySystemFlow_KeysHeldInit(KeySystemWork *w, HeapID) {
  KeySystemMsgWin_PrintMsg(w->msgWin, w->msg, 0, KEYSYS_PRINT_NOW);
  // A group that is still up is kept, since creating another would lose the only pointer to it.
  // After a failed connection ConnectExit has freed the old one, so a new one is made here.
  if (!w->group) KeySystemFlow_MakeKeyGroup(w, sKeysHeldTemplates, 8, sHeldKeyNameMsgs[EDITION_ROW], LAYER_INFO);
  KeySystemBG_LoadScreen(w->bg, LAYER_SUB_PICTURE, SCREEN_HELD);
}

static BOOL KeySystemFlow_KeysHeldMain(KeySystemWork *w) {
  if ((w->group && !KeySystemMsgWinGroup_IsDone(w->group)) || !KeySystemMsgWin_IsDone(w->msgWin)) return FALSE;
  LoadScr({LAYER_MSG, LAYER_INFO, LAYER_SUB_PICTURE});
  return TRUE;
}

// The group and its picture are left up on purpose: the question about connecting is asked while
// they show. If the player agrees they stay until ConnectExit; if not, case 4 of SeqExchange
// removes them.
static void KeySystemFlow_KeysHeldExit(KeySystemWork *) { LoadScr({LAYER_MSG}); }

QZ_MACHDATA static KeySystemSceneFuncs sMenuSceneFuncs = {KeySystemFlow_MenuInit, KeySystemFlow_MenuMain,
                                                          KeySystemFlow_ListExit, nullptr};
QZ_MACHDATA static KeySystemSceneFuncs sConnectSceneFuncs = {KeySystemFlow_ConnectInit, KeySystemFlow_ConnectMain,
                                                             KeySystemFlow_ConnectExit, nullptr};
QZ_MACHDATA static KeySystemSceneFuncs sSettingsSceneFuncs = {KeySystemFlow_SettingsInit, KeySystemFlow_SettingsMain,
                                                              KeySystemFlow_ListExit, nullptr};
QZ_MACHDATA static KeySystemSceneFuncs sDifficultySceneFuncs = {KeySystemFlow_DifficultyInit, KeySystemFlow_SelectMain,
                                                                KeySystemFlow_SelectExit, nullptr};
QZ_MACHDATA static KeySystemSceneFuncs sCitySceneFuncs = {KeySystemFlow_CityInit, KeySystemFlow_SelectMain,
                                                          KeySystemFlow_SelectExit, nullptr};
QZ_MACHDATA static KeySystemSceneFuncs sKeyAnimSceneFuncs = {KeySystemFlow_KeyAnimInit, KeySystemFlow_KeyAnimMain,
                                                             KeySystemFlow_KeyAnimExit, nullptr};
QZ_MACHDATA static KeySystemSceneFuncs sSendSceneFuncs = {KeySystemFlow_SendInit, KeySystemFlow_SendMain,
                                                          KeySystemFlow_SendExit, nullptr};
QZ_MACHDATA static KeySystemSceneFuncs sKeysHeldSceneFuncs = {KeySystemFlow_KeysHeldInit, KeySystemFlow_KeysHeldMain,
                                                              KeySystemFlow_KeysHeldExit, nullptr};
QZ_MACHDATA static KeySystemSceneFuncs sChamberSceneFuncs = {KeySystemFlow_ChamberInit, KeySystemFlow_SelectMain,
                                                             KeySystemFlow_SelectExit, nullptr};

static void KeySystemFlow_StartScene(KeySystemSeq *seq, u32 *state, KeySystemWork *w, const KeySystemSceneFuncs *f) {
  KeySystemScene_SeqStart(seq, state, w, f);
}

// The sequence stack takes plain functions with one fixed signature and no extra argument, so each
// scene gets a small function of its own that binds its table.
#define KEYSYS_FLOW_SCENE_SEQ(name, funcs)                                                                         \
  static void name(KeySystemSeq *seq, u32 *state, KeySystemWork *w) { KeySystemFlow_StartScene(seq, state, w, &funcs); }
KEYSYS_FLOW_SCENE_SEQ(KeySystemFlow_SeqMenuScene, sMenuSceneFuncs)
KEYSYS_FLOW_SCENE_SEQ(KeySystemFlow_SeqConnectScene, sConnectSceneFuncs)
KEYSYS_FLOW_SCENE_SEQ(KeySystemFlow_SeqSettingsScene, sSettingsSceneFuncs)
KEYSYS_FLOW_SCENE_SEQ(KeySystemFlow_SeqDifficultyScene, sDifficultySceneFuncs)
KEYSYS_FLOW_SCENE_SEQ(KeySystemFlow_SeqCityScene, sCitySceneFuncs)
KEYSYS_FLOW_SCENE_SEQ(KeySystemFlow_SeqKeyAnimScene, sKeyAnimSceneFuncs)
KEYSYS_FLOW_SCENE_SEQ(KeySystemFlow_SeqSendScene, sSendSceneFuncs)
KEYSYS_FLOW_SCENE_SEQ(KeySystemFlow_SeqKeysHeldScene, sKeysHeldSceneFuncs)
KEYSYS_FLOW_SCENE_SEQ(KeySystemFlow_SeqChamberScene, sChamberSceneFuncs)
#undef KEYSYS_FLOW_SCENE_SEQ

// ---------------------------------------------------------------- set-up and teardown

void KeySystemFlow_Init(KeySystemWork *w, HeapID heap) {
  // The work is made once. A repeated call keeps it and only reads the player's key state and save
  // information again. keySelect and keyAnime point into this block and share its lifetime, so
  // they must not be freed on their own.
  if (!w->exchange) {
    auto *f = (KeySystemFlowWork *)QJL_HeapAlloc(heap, sizeof(KeySystemFlowWork), TRUE);
    std::memset(f, 0, sizeof(*f));
    f->keyText = QJL_StrBufCreate(KEYSYS_FLOW_TEXT_CHARS, heap);
    w->exchange = f;
    w->keySelect = &f->select;
    w->keyAnime = &f->anim;
  }
  KeySystemFlowWork *f = Flow(w);
  KeySystemKeyState_Init(&f->exchange.own, w->keyInfo);
  KeySystemSaveInfo_Init(&f->exchange.ownInfo, w->param ? w->param->gameData : nullptr);
  // What follows belongs to the game clear alone. The music pushed here is popped in
  // KeySystemFlow_Exit under the same test, so the mode must stay the same between the two calls.
  if (!GameClearMode(w)) return;
  QJL_SndBGMPush();
  if (w->bg) KeySystemBG_StartFade(w->bg, FADE_GAME_CLEAR, 1);
  QJL_NetSetIconScreen(ICON_SCREEN, heap);
}

void KeySystemFlow_Exit(KeySystemWork *w) {
  KeySystemFlowWork *f = Flow(w);
  if (!f) return;
  // A scene of the flow still up goes first: its exit reads the flow's records.
  KeySystemScene_Abort(w->scene);
  if (GameClearMode(w)) {
    // Only keys 0 and 1 leave a notice in the trainer's game information, and only when there is
    // save data to hold it.
    const s32 key = w->param->key;
    SaveControl *save = w->param->gameData ? GameData_GetSaveControl(w->param->gameData) : nullptr;
    if ((key == 0 || key == 1) && save)
      if (TrainerGameInfo *info = getTrainerGameInfoAddress(save)) TrainerGameInfo_SetKeyNotice(info, 1);
    QJL_SndBGMPop();
  }
  // The text buffer goes before the work, which holds the only pointer to it. The three pointers
  // are then cleared so that Flow gives null and nothing reaches into the freed block.
  if (f->keyText) QJL_StrBufFree(f->keyText);
  QJL_HeapFree(f);
  w->exchange = nullptr;
  w->keySelect = nullptr;
  w->keyAnime = nullptr;
}

// ---------------------------------------------------------------- the game clear's key

void KeySystemFlow_SeqGameClear(KeySystemSeq *seq, u32 *state, KeySystemWork *w) {
  KeySystemFlowWork *f = Flow(w);
  // Without a parameter block the key becomes KEYSYS_KEYS and fails the range check below. A
  // negative key turns into a very large unsigned number and fails it too, so the message tables
  // are never indexed out of range.
  const u32 key = w->param ? (u32)w->param->key : KEYSYS_KEYS;
  if (!f || key >= KEYSYS_KEYS || !Keys(w)) {
    std::fprintf(stderr, "key_system_flow: no key %u to present; the game clear's link ends\n", (unsigned)key);
    KeySystemSeq_Pop(seq);
    return;
  }
  switch (*state) {
  case 0:
    // The window has to exist before the key animation scene starts. As in the other sequences
    // here, the state is moved on before the push, so that this one resumes at the next step when
    // the pushed one has ended.
    KeySystem_CreateMsgWin(w, Heap());
    ++*state;
    KeySystemSeq_Push(seq, KeySystemFlow_SeqKeyAnimScene);
    break;
  case 1: ++*state, KeySystemSeq_Push(seq, KeySystem_SeqFadeIn); break;
  case 2: {
    // Chooses the text and the flag for the animation. The city key passes TRUE in either case;
    // another key does so only when keyEnabler answers TRUE, which also swaps the unlocked text
    // for the enabled one. The question is put before case 4 changes the key data, so the two
    // steps should keep their order.
    BOOL show = key == KEY_CITY ? TRUE : FALSE;
    u32 text = sKeyUnlockedMsgs[EDITION_ROW][key];
    if (keyEnabler(Keys(w), key)) {
      show = TRUE;
      text = sKeyEnabledMsgs[key];
    }
    QJL_MsgDataLoadStrbuf(w->msg, text, f->keyText);
    KeySystemKeyAnim_Start(&f->anim, key, w->msg, sKeyNameMsgs[EDITION_ROW][key], f->keyText, show);
    ++*state;
    break;
  }
  case 3:
    if (KeySystemKeyAnim_Update(&f->anim)) ++*state;
    break;
  case 4:
    KeyInfo_UnlockKey(Keys(w), key);
    // The city key is left unlocked but not enabled. These calls change the key data in memory;
    // this sequence starts no save of its own.
    if (key != KEY_CITY) KeyInfo_EnableKey(Keys(w), key);
    ++*state;
    break;
  case 5: ++*state, KeySystemSeq_Push(seq, KeySystem_SeqFadeOut); break;
  case 6:
    ++*state;
    KeySystemSeq_Push(seq, KeySystem_SeqEndScene);
    KeySystem_FreeMsgWin(w);
    break;
  default: KeySystemSeq_Pop(seq); break;
  }
}

// ---------------------------------------------------------------- the save

static void KeySystemFlow_SeqSave(KeySystemSeq *seq, u32 *state, KeySystemWork *w) {
  // Saves and reports the result in the message window, which the caller must have created. The
  // exchange and the selection screens both push it. It pops itself after success and failure
  // alike; the outcome stays in f->saveFailed.
  KeySystemFlowWork *f = Flow(w);
  switch (*state) {
  case 0:
    KeySystemMsgWin_PrintMsg(w->msgWin, w->msg, 29, KEYSYS_PRINT_NOW_WAIT_ICON);
    ++*state;
    break;
  case 1:
    if (!KeySystemMsgWin_IsDone(w->msgWin)) break;
    LoadScr({LAYER_MSG});
    f->saveFailed = 0;
    // The main save goes first and the outside save is the substitute. With neither, nothing is
    // started, and case 2 then reports a failure because its result is preset to that.
    if (KeySystem_HasMainSave(w))
      GameData_StartSave(w->param->gameData);
    else if (w->outside)
      SaveOutside_StartSave(w->outside);
    f->saveFrames = 0;
    ++*state;
    break;
  case 2: {
    f->saveFrames++;
    // This preset is what stands when there is no save of either kind, so such a run ends in the
    // failure message instead of waiting for ever.
    u32 r = SAVE_OUTSIDE_FAILED;
    if (KeySystem_HasMainSave(w)) {
      const u32 g = GameData_UpdateSave(w->param->gameData);
      // The main save's step codes are turned into those of the outside save, so one set of tests
      // below serves both. A code that is neither done nor failed counts as still writing.
      r = g == SAVE_STEP_DONE ? SAVE_OUTSIDE_DONE : g == SAVE_STEP_FAILED ? SAVE_OUTSIDE_FAILED : SAVE_OUTSIDE_WRITING;
    } else if (w->outside) {
      r = SaveOutside_Save(w->outside);
    }
    if (r == SAVE_OUTSIDE_WRITING) break;
    if (r == SAVE_OUTSIDE_FAILED) {
      // A failure goes straight to case 5 and so skips the sound for a finished save.
      std::fprintf(stderr, "key_system_flow: the keys could not be saved\n");
      f->saveFailed = 1;
      *state = 5;
      break;
    }
    ++*state;
    break;
  }
  case 3:
    QJL_SndSEPlay(SE_SAVED);
    ++*state;
    break;
  case 4: ++*state; break;
  case 5:
    // The counter has been running since the write began, so the time spent writing counts towards
    // the wait. A write of 20 steps leaves 41 more waits here, for counts 20 to 60; a write of 70
    // steps leaves none. The message thus comes no sooner than the wait allows, however fast the
    // write.
    if (f->saveFrames++ <= SAVE_WAIT) break;
    f->saveFrames = 0;
    KeySystemMsgWin_PrintMsg(w->msgWin, w->msg, f->saveFailed ? sSaveFailedMsg[0] : 56u,
                             QJL_NetIsInitialized() ? KEYSYS_PRINT_STREAM_FIXED : KEYSYS_PRINT_STREAM);
    ++*state;
    break;
  case 6:
    // Waits for the sound as well as the text, so the caller does not carry on over a sound that
    // is still playing.
    if (KeySystemMsgWin_IsDone(w->msgWin) && !QJL_SndPlayerIsActiveAny()) ++*state;
    break;
  default: KeySystemSeq_Pop(seq); break;
  }
}

// ---------------------------------------------------------------- sending and receiving

static void KeySystemFlow_SeqSend(KeySystemSeq *seq, u32 *state, KeySystemWork *w) {
  // Presents the keys this console gives while the partner runs SeqReceive. With nothing to give,
  // message 58 is shown and case 2 jumps to the last state, past case 9, because no scene was
  // started that would have to be ended.
  KeySystemFlowWork *f = Flow(w);
  switch (*state) {
  case 0:
    *state = KeySystemKeyState_CanExchange(&f->exchange.own, &f->exchange.partner, KEYSYS_KEY_SENDING) ? 3 : 1;
    break;
  case 1:
    KeySystemMsgWin_PrintMsg(w->msgWin, w->msg, 58, KEYSYS_PRINT_STREAM_FIXED);
    ++*state;
    break;
  case 2:
    if (KeySystemMsgWin_IsDone(w->msgWin)) *state = 10;
    break;
  case 3:
    // The counter is the loop variable over the keys. It lives in the flow's work because the loop
    // is spread over many frames and states.
    f->keyCounter = 0;
    ++*state;
    KeySystemSeq_Push(seq, KeySystemFlow_SeqSendScene);
    break;
  case 4:
    // Waits for message 30, which the send scene started in the same window.
    if (KeySystemMsgWin_IsDone(w->msgWin)) ++*state;
    break;
  case 5:
    // One sync before each key and one more before the loop finds no key left. The partner makes
    // the same request in case 4 of SeqReceive, which keeps the two presentations in step.
    KeySystemNet_Request(w->net, KEYSYS_NET_REQ_SYNC, nullptr);
    ++*state;
    break;
  case 6:
    if (NetIs(w, KEYSYS_NET_CONNECTED)) ++*state;
    break;
  case 7:
    *state = 9;
    // Goes on from the counter to the next key that is sent; if none is left the state stays at 9.
    // For keys 0 and 3 the counter stops at 0, goes to 1, skips 1 and 2, stops at 3, goes to 4 and
    // then runs out, which makes three syncs in all.
    for (; f->keyCounter < KEYSYS_KEYS; f->keyCounter++)
      if (KeySystemFlow_FormatKeyMsg(w, f->keyCounter, FALSE)) {
        KeySystemMsgWin_PrintStr(w->msgWin, f->keyText, KEYSYS_PRINT_STREAM_FIXED);
        *state = 8;
        break;
      }
    break;
  case 8:
    if (!KeySystemMsgWin_IsDone(w->msgWin)) break;
    // Steps past the key just shown; without this the loop would find the same key again.
    f->keyCounter++;
    *state = 5;
    break;
  case 9: ++*state, KeySystemSeq_Push(seq, KeySystem_SeqEndScene); break;
  default: KeySystemSeq_Pop(seq); break;
  }
}

static void KeySystemFlow_SeqReceive(KeySystemSeq *seq, u32 *state, KeySystemWork *w) {
  // The counterpart of SeqSend, with the key animation in place of the send screen. When nothing
  // is received, message 59 is shown and case 2 leaves by the last state, as no scene was started.
  KeySystemFlowWork *f = Flow(w);
  switch (*state) {
  case 0:
    *state = KeySystemKeyState_CanExchange(&f->exchange.own, &f->exchange.partner, KEYSYS_KEY_RECEIVING) ? 3 : 1;
    break;
  case 1:
    KeySystemMsgWin_PrintMsg(w->msgWin, w->msg, 59, KEYSYS_PRINT_STREAM_FIXED);
    ++*state;
    break;
  case 2:
    if (KeySystemMsgWin_IsDone(w->msgWin)) *state = 9;
    break;
  case 3:
    f->keyCounter = 0;
    ++*state;
    KeySystemSeq_Push(seq, KeySystemFlow_SeqKeyAnimScene);
    break;
  case 4:
    KeySystemNet_Request(w->net, KEYSYS_NET_REQ_SYNC, nullptr);
    ++*state;
    break;
  case 5:
    if (NetIs(w, KEYSYS_NET_CONNECTED)) ++*state;
    break;
  case 6:
    *state = 8;
    // The same search as in SeqSend with the direction reversed, so both consoles stop at the same
    // keys in the same order. Each key found starts its animation and message 43 in the window.
    for (; f->keyCounter < KEYSYS_KEYS; f->keyCounter++)
      if (KeySystemFlow_FormatKeyMsg(w, f->keyCounter, TRUE)) {
        KeySystemKeyAnim_Start(&f->anim, f->keyCounter, w->msg, sReceivedKeyNameMsgs[EDITION_ROW][f->keyCounter],
                               f->keyText, FALSE);
        KeySystemMsgWin_PrintMsg(w->msgWin, w->msg, 43, KEYSYS_PRINT_STREAM_FIXED);
        *state = 7;
        break;
      }
    break;
  case 7:
    // The next key waits for the animation to end, since FormatKeyMsg would overwrite the keyText
    // buffer that the animation was given.
    if (!KeySystemKeyAnim_Update(&f->anim)) break;
    f->keyCounter++;
    *state = 4;
    break;
  case 8: ++*state, KeySystemSeq_Push(seq, KeySystem_SeqEndScene); break;
  default: KeySystemSeq_Pop(seq); break;
  }
}

// ---------------------------------------------------------------- the exchange

static void KeySystemFlow_SeqExchange(KeySystemSeq *seq, u32 *state, KeySystemWork *w) {
  // The states are not in running order. The usual path is 0 to 4 for the question, 7 to 9 to
  // connect, 13 to 16 to swap the two blocks, 17 to 19 for the presentations, 20 and 21 to
  // disconnect, 22 to 24 to merge and save, then the last state. f->cursor has two meanings here:
  // up to case 9 it flags a net error, and from case 14 on it tells whether the partner's data is
  // good.
  KeySystemFlowWork *f = Flow(w);
  KeySystemKeyExchange &x = f->exchange;
  switch (*state) {
  case 0:
    KeySystem_CreateMsgWin(w, Heap());
    *state = 1;
    KeySystemSeq_Push(seq, KeySystemFlow_SeqKeysHeldScene);
    break;
  case 5:
    *state = 6;
    // Way back in after a connection that failed. The message window from case 0 is still there
    // and must not be created again; the question is then put with message 111 instead of 67.
    KeySystemSeq_Push(seq, KeySystemFlow_SeqKeysHeldScene);
    break;
  case 6:
    KeySystemMsgWin_PrintMsg(w->msgWin, w->msg, 111, KEYSYS_PRINT_STREAM);
    *state = 2;
    break;
  case 1:
    KeySystemMsgWin_PrintMsg(w->msgWin, w->msg, 67, KEYSYS_PRINT_STREAM);
    *state = 2;
    break;
  case 2:
    if (!KeySystemMsgWin_IsDone(w->msgWin)) break;
    KeySystem_CreateYesNoMenu(w, Heap());
    *state = 3;
    break;
  case 3:
    if (!KeySystemMenu_UpdatePrint(w->menu)) break;
    LoadScr({LAYER_MSG});
    *state = 4;
    break;
  case 4: {
    const s32 r = KeySystemMenu_Update(w->menu);
    // A negative result means that nothing is chosen yet. Answer 0 goes on to connect, anything
    // else leaves.
    if (r < 0) break;
    KeySystemSeq_Push(seq, KeySystem_SeqEndScene);
    KeySystem_FreeMenu(w);
    if (r == 0) {
      *state = 7;
      break;
    }
    // On a refusal no connect scene follows that would free the group, so it is removed here along
    // with its picture.
    FreeGroup(w);
    QJL_BGSysClearScr(LAYER_SUB_PICTURE);
    LoadScr({LAYER_SUB_PICTURE, LAYER_INFO});
    *state = 25;
    break;
  }
  case 7:
    // Both flags may still be set from an earlier attempt; left alone, they would show the error
    // at once and block the B button.
    f->cursor = 0;
    f->cancelBlocked = 0;
    *state = 8;
    KeySystemSeq_Push(seq, KeySystemFlow_SeqConnectScene);
    QJL_NetSetIconScreen(ICON_SCREEN, Heap());
    KeySystemNet_SetMode(w->net, KEYSYS_NET_WIRELESS);
    QJL_SndSEPlay(SE_CONNECT);
    break;
  case 8: {
    const KeySystemNetConnectParam p = {w, KeySystemFlow_OnNetError};
    KeySystemNet_Request(w->net, KEYSYS_NET_REQ_CONNECT, &p);
    f->cursor = 0;
    *state = 9;
    break;
  }
  case 9:
    // Shows the error that OnNetError flagged: two sprites are hidden, the other two change their
    // sequence and message 60 replaces the waiting text. Clearing the flag makes this happen once
    // per error, while cancelBlocked stays set and keeps B from sending a cancel request.
    if (f->cursor) {
      for (u32 kind : {0u, 1u})
        if (ClActor *a = KeySystemClAct_GetActor(w->clact, kind)) ClActor_SetVisible(a, FALSE);
      if (ClActor *a = KeySystemClAct_GetActor(w->clact, 2)) ClActor_SetSequence(a, 4);
      if (ClActor *a = KeySystemClAct_GetActor(w->clact, 3)) ClActor_SetSequence(a, 5);
      KeySystemMsgWin_PrintMsg(w->msgWin, w->msg, 60, KEYSYS_PRINT_NOW_WAIT_ICON);
      QJL_SndStop();
      QJL_SndSEPlay(SE_PARTNER_LEFT);
      f->cursor = 0;
    } else if (!f->cancelBlocked && (GCTX_HIDGetPressedKeys() & KEY_B)) {
      KeySystemNet_Request(w->net, KEYSYS_NET_REQ_CANCEL, nullptr);
    }
    // Three ways out. Connected goes on to the swap. Idle without a cancel means the attempt ended
    // by itself, and the player is asked again through cases 11 and 5. Cancelling is the player's
    // own choice: case 10 waits until the net is idle, and the exchange is then left.
    if (NetIs(w, KEYSYS_NET_CONNECTED)) {
      f->parent = QJL_NetIsParent() ? 1 : 0;
      *state = 13;
    } else if (NetIs(w, KEYSYS_NET_IDLE)) {
      QJL_SndStop();
      *state = 11;
    } else if (NetIs(w, KEYSYS_NET_CANCELLING)) {
      QJL_SndStop();
      *state = 10;
    }
    break;
  case 10:
    if (NetIs(w, KEYSYS_NET_IDLE)) *state = 12;
    break;
  case 11:
    *state = 5;
    KeySystemSeq_Push(seq, KeySystem_SeqEndScene);
    break;
  case 12:
    *state = 25;
    KeySystemSeq_Push(seq, KeySystem_SeqEndScene);
    break;
  case 13: {
    // Both consoles send the same kind of block at the same step: first the save information, then
    // the key states in case 15. The order matters, since each side reads what arrives as the
    // block due at that step.
    const KeySystemNetSendParam p = {&x.ownInfo, sizeof(x.ownInfo)};
    KeySystemNet_Request(w->net, KEYSYS_NET_REQ_SEND, &p);
    *state = 14;
    break;
  }
  case 14: {
    if (!NetIs(w, KEYSYS_NET_CONNECTED)) break;
    // The partner's blocks are peer input: whole, in range, or not at all.
    u8 got[KEYSYS_NET_PAYLOAD_MAX];
    const BOOL arrived = KeySystemNet_GetReceived(w->net, got, sizeof(got));
    // A block that is missing or refused only clears the flag. The sequence still goes on to send
    // the key states, so the partner is not left waiting for them.
    f->cursor = arrived && KeySystemSaveInfo_Read(&x.partnerInfo, got, KeySystemNet_GetReceivedSize(w->net)) ? 1 : 0;
    *state = 15;
    break;
  }
  case 15: {
    const KeySystemNetSendParam p = {&x.own, sizeof(x.own)};
    KeySystemNet_Request(w->net, KEYSYS_NET_REQ_SEND, &p);
    *state = 16;
    break;
  }
  case 16: {
    if (!NetIs(w, KEYSYS_NET_CONNECTED)) break;
    u8 got[KEYSYS_NET_PAYLOAD_MAX];
    const BOOL arrived = KeySystemNet_GetReceived(w->net, got, sizeof(got));
    const BOOL taken = arrived && KeySystemKeyState_Read(&x.partner, got, KeySystemNet_GetReceivedSize(w->net));
    // Both blocks are needed: either missing skips the presentations.
    f->cursor = f->cursor && taken ? 1 : 0;
    *state = 17;
    break;
  }
  case 17:
    *state = f->cursor ? 18 : 20;
    // The connect scene ends before the presentations, which put their own scenes in the same
    // slot. Without good data the flow goes straight to the disconnect.
    KeySystemSeq_Push(seq, KeySystem_SeqEndScene);
    break;
  case 18:
    *state = 19;
    KeySystemSeq_Push(seq, f->parent ? KeySystemFlow_SeqReceive : KeySystemFlow_SeqSend);
    // The parent receives first while the other console sends, and case 19 swaps the parts. The
    // role was noted on connecting and differs on the two consoles, so one is sending whenever the
    // other is receiving.
    break;
  case 19:
    *state = 20;
    KeySystemSeq_Push(seq, f->parent ? KeySystemFlow_SeqSend : KeySystemFlow_SeqReceive);
    break;
  case 20:
    // The link is closed and found idle before anything is merged, so the save does not run during
    // an open connection.
    KeySystemNet_Request(w->net, KEYSYS_NET_REQ_DISCONNECT, nullptr);
    *state = 21;
    break;
  case 21:
    if (NetIs(w, KEYSYS_NET_IDLE)) *state = 22;
    break;
  case 22:
    *state = 23;
    // The key state is changed only when both blocks were good and there is something to receive.
    // Otherwise nothing is written and the sequence goes on to the closing message.
    if (f->cursor && KeySystemKeyState_CanExchange(&x.own, &x.partner, KEYSYS_KEY_RECEIVING)) {
      // The order is needed: the partner's keys are merged into the working copy, that copy is
      // written to the key data, and only then is the save started that puts it on the card.
      KeySystemKeyState_Receive(&x.own, &x.partner);
      KeySystemKeyState_Save(&x.own, Keys(w));
      KeySystemSeq_Push(seq, KeySystemFlow_SeqSave);
    }
    break;
  case 23:
    KeySystemMsgWin_PrintMsg(w->msgWin, w->msg, 57, KEYSYS_PRINT_STREAM_FIXED);
    *state = 24;
    break;
  case 24:
    if (KeySystemMsgWin_IsDone(w->msgWin)) *state = 25;
    break;
  default:
    // Refusal, cancelling and a finished exchange all end here, so this is the one place that
    // resets the net mode and frees the window from case 0.
    KeySystemNet_SetMode(w->net, KEYSYS_NET_NONE);
    KeySystem_FreeMsgWin(w);
    LoadScr({LAYER_MSG});
    KeySystemSeq_Pop(seq);
    break;
  }
}

// ---------------------------------------------------------------- the selection screens

static void KeySystemFlow_SeqSelect(KeySystemSeq *seq, u32 *state, KeySystemWork *w, u32 kind) {
  KeySystemFlowWork *f = Flow(w);
  KeySystemKeySelect *sel = &f->select;
  // The entry after the choices is the way back: the city screen has two choices and so puts it at
  // 2, the other screens have three and put it at 3.
  const s32 back = kind == KEYSYS_SELECT_CITY ? 2 : 3;
  KeyInfo *info = Keys(w);
  switch (*state) {
  case 0:
    *state = 1;
    KeySystemSeq_Push(seq, kind == KEYSYS_SELECT_CITY      ? KeySystemFlow_SeqCityScene
                           : kind == KEYSYS_SELECT_CHAMBER ? KeySystemFlow_SeqChamberScene
                                                           : KeySystemFlow_SeqDifficultyScene);
    break;
  case 1: {
    KeySystemKeySelect_Update(sel);
    // A decision leads to the save, or out of the screen when it fell on the way back. A choice
    // that was turned down does not count as decided; it is seen in the result and explained in
    // case 8.
    if (KeySystemKeySelect_IsDecided(sel)) {
      *state = KeySystemKeySelect_GetCursor(sel) == back ? 10 : 2;
      break;
    }
    const u32 r = KeySystemKeySelect_GetResult(sel);
    if (r == KEYSYS_CHOICE_LOCKED || (kind == KEYSYS_SELECT_CITY && r == KEYSYS_CHOICE_IN_CITY)) *state = 8;
    break;
  }
  case 2:
    // The screen stays up during the save; only the message window that SeqSave prints in is
    // added.
    KeySystem_CreateMsgWin(w, Heap());
    *state = 3;
    KeySystemSeq_Push(seq, KeySystemFlow_SeqSave);
    break;
  case 3: {
    const u32 msg = kind == KEYSYS_SELECT_CITY      ? KeySystemFlow_GetCityMsg(info)
                    : kind == KEYSYS_SELECT_CHAMBER ? KeySystemFlow_GetChamberMsg(info)
                                                    : KeySystemFlow_GetDifficultyMsg(info);
    // The info text is printed again from the key data, which may hold a new setting since
    // SelectInit printed it.
    KeySystemMsgWin_PrintMsg(w->infoWin, w->msg, msg, KEYSYS_PRINT_NOW);
    *state = 4;
    break;
  }
  case 4:
    if (KeySystemMsgWin_IsDone(w->msgWin) && KeySystemMsgWin_IsDone(w->infoWin)) *state = 5;
    break;
  case 5: {
    u32 msg = 112 + (info ? GetGameDifficulty(info) : 0);
    if (kind == KEYSYS_SELECT_CITY) {
      // The confirming messages are mirrored by edition like the info texts: city key 0 gives 115
      // on Morvane 2 and 116 on the other edition, city key 1 gives 116 and 115. Difficulty counts
      // up from 112 and the chamber from 117.
      const u32 city = info ? KeyInfo_GetCityKey(info) : 0;
      msg = kIsMorvane2 ? 115 + city : city == 0 ? 116 : 115;
    } else if (kind == KEYSYS_SELECT_CHAMBER) {
      msg = 117 + (info ? KeyInfo_GetChamberKey(info) : 0);
    }
    KeySystemMsgWin_PrintMsg(w->msgWin, w->msg, msg, KEYSYS_PRINT_STREAM);
    *state = 6;
    break;
  }
  case 6:
    if (KeySystemMsgWin_IsDone(w->msgWin)) *state = 7;
    break;
  case 7:
    KeySystem_FreeMsgWin(w);
    LoadScr({LAYER_MSG});
    // The selection must forget its last decision or refusal, or case 1 would act on the same
    // result again at once.
    KeySystemKeySelect_Reset(sel);
    *state = 1;
    break;
  case 8: {
    // Explains a refused choice. The first entry has a text of its own on the difficulty screen
    // and the others share one. The city screen tells a player standing in a city apart from a
    // locked choice, whose text depends on the edition.
    const u32 index = KeySystemKeySelect_GetIndex(sel), r = KeySystemKeySelect_GetResult(sel);
    u32 msg = index == 0 ? 61 : 62;
    if (kind == KEYSYS_SELECT_CITY)
      msg = r == KEYSYS_CHOICE_IN_CITY ? 68 : kIsMorvane2 ? 63 : 64;
    else if (kind == KEYSYS_SELECT_CHAMBER)
      msg = index == 1 ? 97 : 98;
    KeySystem_CreateMsgWin(w, Heap());
    KeySystemMsgWin_PrintMsg(w->msgWin, w->msg, msg, KEYSYS_PRINT_NOW);
    *state = 9;
    break;
  }
  case 9:
    if (!KeySystemMsgWin_IsDone(w->msgWin)) break;
    LoadScr({LAYER_MSG});
    // Any button closes the explanation, but only once it has been printed and queued for display.
    if (GCTX_HIDGetPressedKeys()) *state = 7;
    break;
  case 10:
    *state = 11;
    KeySystemSeq_Push(seq, KeySystem_SeqEndScene);
    break;
  default: KeySystemSeq_Pop(seq); break;
  }
}

static void KeySystemFlow_SeqDifficulty(KeySystemSeq *seq, u32 *state, KeySystemWork *w) {
  KeySystemFlow_SeqSelect(seq, state, w, KEYSYS_SELECT_DIFFICULTY);
}
static void KeySystemFlow_SeqCity(KeySystemSeq *seq, u32 *state, KeySystemWork *w) {
  KeySystemFlow_SeqSelect(seq, state, w, KEYSYS_SELECT_CITY);
}
static void KeySystemFlow_SeqChamber(KeySystemSeq *seq, u32 *state, KeySystemWork *w) {
  KeySystemFlow_SeqSelect(seq, state, w, KEYSYS_SELECT_CHAMBER);
}

// ---------------------------------------------------------------- the settings and the key menu

static void KeySystemFlow_SeqSettings(KeySystemSeq *seq, u32 *state, KeySystemWork *w) {
  // The settings run as a loop: show the list, wait for a decision, take the scene down, run the
  // chosen screen and begin again. The last state is reached when a chosen screen has popped
  // itself.
  KeySystemFlowWork *f = Flow(w);
  switch (*state) {
  case 0:
    *state = 1;
    KeySystemSeq_Push(seq, KeySystemFlow_SeqSettingsScene);
    break;
  case 1: {
    if (!w->list) break;
    KeySystemList_Update(w->list);
    const u32 cursor = (u32)KeySystemList_GetCursor(w->list);
    if (KeySystemList_IsChanged(w->list) && KeySystemMsgWin_IsDone(w->infoWin))
      KeySystemMsgWin_PrintMsg(w->infoWin, w->msg, KeySystemFlow_GetSettingsMsg(Keys(w), cursor), KEYSYS_PRINT_NOW);
    if (!KeySystemList_IsDecided(w->list)) break;
    // The cursor is copied because ending the scene frees the list before case 3 reads the choice.
    // The tag does the same for the position on the next visit; the way back, entry 3, is not
    // stored, so a new visit starts at the top.
    f->cursor = cursor;
    if (cursor != 3) SetTag(w, TAG_SETTINGS, (s32)cursor);
    *state = 2;
    break;
  }
  case 2:
    *state = 3;
    // The list's scene has to be gone before the chosen screen starts, as both use the same slot
    // and the same list pointer.
    KeySystemSeq_Push(seq, KeySystem_SeqEndScene);
    break;
  case 3:
    if (f->cursor >= 3) {
      KeySystemSeq_Pop(seq);
      break;
    }
    *state = 4;
    KeySystemSeq_Push(seq, f->cursor == 0   ? KeySystemFlow_SeqDifficulty
                           : f->cursor == 1 ? KeySystemFlow_SeqCity
                                            : KeySystemFlow_SeqChamber);
    break;
  default: *state = 0; break;
  }
}

void KeySystemFlow_SeqMenu(KeySystemSeq *seq, u32 *state, KeySystemWork *w) {
  KeySystemFlowWork *f = Flow(w);
  // Without the flow's work there is no place for the choice, so the menu closes at once.
  if (!f) {
    KeySystemSeq_Pop(seq);
    return;
  }
  switch (*state) {
  case 0:
    *state = 1;
    KeySystemSeq_Push(seq, KeySystemFlow_SeqMenuScene);
    break;
  case 1: {
    if (!w->list) break;
    KeySystemList_Update(w->list);
    const u32 cursor = (u32)KeySystemList_GetCursor(w->list);
    if (KeySystemList_IsChanged(w->list) && KeySystemMsgWin_IsDone(w->infoWin))
      KeySystemMsgWin_PrintMsg(w->infoWin, w->msg, 18 + cursor, KEYSYS_PRINT_NOW);
    if (!KeySystemList_IsDecided(w->list)) break;
    // As in the settings, the choice has to outlive the list. The way out, entry 2, leaves no tag.
    f->cursor = cursor;
    if (cursor != 2) SetTag(w, TAG_MENU, (s32)cursor);
    *state = 2;
    break;
  }
  case 2:
    *state = 3;
    KeySystemSeq_Push(seq, KeySystem_SeqEndScene);
    break;
  case 3:
    if (f->cursor == 0) {
      *state = 0;
      // The state is already set back to 0, so the menu is built anew when the pushed sequence
      // ends, with the cursor its tag recorded. With wireless switched off a notice takes the
      // place of the exchange.
      KeySystemSeq_Push(seq, isWirelessEnabled() ? KeySystemFlow_SeqExchange : KeySystem_SeqWirelessOff);
    } else if (f->cursor == 1) {
      *state = 0;
      KeySystemSeq_Push(seq, KeySystemFlow_SeqSettings);
    } else {
      *state = 4;
    }
    break;
  default:
    // Reached only by the way out: the fade is started here and the menu pops in the same step,
    // leaving whatever lies below it on the stack to run during the fade.
    KeySystemBG_StartFade(w->bg, FADE_LEAVE, FADE_LEAVE_FRAMES);
    KeySystemSeq_Pop(seq);
    break;
  }
}

} // namespace QZ_NS
