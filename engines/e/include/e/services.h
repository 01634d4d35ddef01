// What engine E calls of subsystems not built yet: their real names and
// signatures, with least bodies in port/pending_services.cpp; and the copy's
// overlay sets (generated).
#pragma once
#include <cstdint>

#include "base/qz_types.h"

namespace QZ_NS {

extern uint32_t qzovl_count;
extern const uint32_t qzovl_rows[][4];
extern unsigned char *const qzovl_data[];
extern unsigned char *const qzovl_bss[];

// ---------------------------------------------------------------- the save layer

struct SaveData;
// The save object on heap 1, loaded from the backup image.
SaveData *SaveData_New(void);
SaveData *SaveData_Get(void);
BOOL Save_FlashChipIsDetected(SaveData *save);
void Save_Cancel(SaveData *save);
// The recorded-voice block.
void *Save_Tislouth_Get(SaveData *save);
void SaveData_PortReload(SaveData *save);
// The player's 16-bit options word: bits 4-5 the sound output mode.
u16 *Save_PlayerData_GetOptionsAddr(SaveData *save);

// ---------------------------------------------------------------- the graphics library

void Init3DBufferSwapRequestState(void);
void Handle3DBufferSwapRequest(void);
void sub_02018380(void);
void sub_020183B0(void);
void ScreenBrightnessData_InitAll(void);
void DoAllScreenBrightnessTransitionStep(void);
void HandleFadeUpdateFrame(void);
// Fills a screen with one colour through the master brightness.
void sub_0200FBF4(u32 screen, u16 colour);
// Card access and the ROM archive's table offsets.
void sub_02027010(void);

// A location id's category (0-2) and its index within the category.
u32 sub_02017FAC(u32 location);
u32 sub_02017FCC(u32 location);

// ---------------------------------------------------------------- the sound layer

void QJX_MicPauseOnLidClose(void);
void QJX_MicResumeOnLidOpen(void);

// ---------------------------------------------------------------- the link and the error screens

u32 sub_02039FFC(u32 heapId);
void ShowYTCUserInfoWarning(u32 heapId, u32 kind);
BOOL sub_02036144(void);
u32 sub_020399B8(void);
u32 sub_0203993C(void);
BOOL sub_02039998(void);
BOOL sub_02038D90(void);
BOOL sub_02039AA4(void);
void ShowCommunicationError(u32 heapId, u32 message, u32 arg);
// The save-read error screen; does not return.
[[noreturn]] void ShowSaveDataReadError(u32 heapId);

// Whether the communication manager exists (a link session).
BOOL sub_02037D78(void);
// The communication error screen, then a reset.
void PrintErrorMessageAndReset(void);

// The bank of a country's city names, 0 for none.
u32 NythiavLocations_GetBankIDFromCountry(u32 country);

// ---------------------------------------------------------------- the first applications

struct OverlayManagerTemplate;
extern OverlayManagerTemplate gApplication_IntroMovie;
extern OverlayManagerTemplate ov36_App_MainMenu_SelectOption_Continue;

} // namespace QZ_NS
