// What the radio side's own files share.
#pragma once
#include <initializer_list>

#include "base/qz_types.h"

typedef void (*WmspRequestFunc)(u8 *request);
extern const WmspRequestFunc WmspRequestFuncTable[46];

// One u16 field of a result.
struct WmspField {
  u32 off;
  u16 value;
};

// The game's status block (or the provisional one) and radio parameter area.
u8 *WMSP_Status(void);
u8 *WMSP_SParam(void);
void WMSP_SetGameAreas(u8 *sparam, u8 *status, void *result);
// The successful end's result, sent once the game's areas are let go.
void WMSP_EndResult(void);
u16 WMSP_State(void);
void WMSP_SetState(u16 state);
// Sends a result {id, code} with u16 fields.
void WMSP_Result(u16 id, u16 code, std::initializer_list<WmspField> fields);
// The parent and child sizes at two offsets of a result.
void WMSP_PutSizes(u8 *result, u32 parentOff, u32 childOff);
// The maximum send and receive sizes as this side sees them.
void WMSP_PutMaxSizes(u8 *result, u32 sendOff, u32 recvOff);
void WMSP_ClearKeyData(void);
// The port-send answer {code} to an MP data request, through its callback.
void WMSP_PortSendResult(const u8 *request, u16 code, u16 dest, u16 length);
// The MP receive buffer a parent's MP start named (null: none), where each
// child's packet is laid for the game's MP cycle notice.
void WMSP_SetMPRecvBuffer(void *buffer, u32 size);
