// The Wi-Fi friend list's own online user data kept valid, and whether it
// holds a login for this console.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct SaveData;
struct WiFiList;

// Fresh user data, its dirty flag clear, when the online library's check
// of the stored data fails.
void sub_02039034(WiFiList *list);
// The user data holds a profile and the console is valid.
BOOL WiFiList_HasValidLogin(SaveData *save);

} // namespace QZ_NS
