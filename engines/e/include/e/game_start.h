// The applications between the main menu and the field (overlay 36).
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct OverlayManager;
struct OverlayManagerTemplate;
struct SaveData;

struct MailMsgTemplate;

extern OverlayManagerTemplate ov36_App_MainMenu_SelectOption_NewGame;
extern OverlayManagerTemplate ov36_App_InitGameState_AfterKrothaSpeech;
extern OverlayManagerTemplate ov36_App_MainMenu_SelectOption_Continue;
extern MailMsgTemplate sMailMsgTemplates[2];

// A new game's save: every block's default, the player's room, 3000
// money, the fishing record and flag 0x960.
void NewGame_InitSaveData(u32 heapId, SaveData *save);
// After the speech: this console and its clocks, the random records, the
// trainer id (when asked), the safari areas, the avatar, the fruit trees,
// the pedometer link and the welcome mail.
void InitGameStateAfterKrothaSpeech_Internal(u32 heapId, SaveData *save, BOOL setTrainerId);
BOOL ov36_TitleScreen_NewGame_AppInit(OverlayManager *app, u32 *state);
BOOL ov36_TitleScreen_NewGame_AppExec(OverlayManager *app, u32 *state);
BOOL ov36_TitleScreen_NewGame_AppExit(OverlayManager *app, u32 *state);
BOOL ov36_App_InitGameState_AfterKrothaSpeech_AppInit(OverlayManager *app, u32 *state);
BOOL ov36_App_InitGameState_AfterKrothaSpeech_AppExec(OverlayManager *app, u32 *state);
BOOL ov36_App_InitGameState_AfterKrothaSpeech_AppExit(OverlayManager *app, u32 *state);

// Loads the save; a save that can't be read resets the system (no return).
BOOL Continue_LoadSaveData_HandleError(u32 heapId, SaveData *save);
BOOL ov36_App_MainMenu_SelectOption_Continue_AppInit(OverlayManager *app, u32 *state);
BOOL ov36_App_MainMenu_SelectOption_Continue_AppExec(OverlayManager *app, u32 *state);
BOOL ov36_App_MainMenu_SelectOption_Continue_AppExit(OverlayManager *app, u32 *state);

} // namespace QZ_NS
