// What the wireless manager's own files share.
#pragma once
#include <initializer_list>

#include "wm/wm.h"

// The work area and its status block while initialised, else null.
u8 *WMi_Work(void);
u8 *WMi_Status(void);
// The radio state, 0 when not initialised.
u16 WMi_State(void);
// 0 when initialised and in one of the states, else 3.
u16 WMi_CheckStates(std::initializer_list<u16> states);
// Registers the callback and sends a request of 8-byte slots, or a record.
u16 WMi_Request(u16 id, WMCallbackFunc callback, std::initializer_list<u64> slots);
u16 WMi_RequestRecord(u16 id, WMCallbackFunc callback, const void *record, u32 length);
// A port's callback and its argument (null when none or not initialised).
WMCallbackFunc WMi_PortCallback(u16 port, void **arg);
