// The Wi-Fi friend list's own online user data kept valid.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct WiFiList;

// Fresh user data, its dirty flag clear, when the online library's check
// of the stored data fails.
void sub_02039034(WiFiList *list);

} // namespace QZ_NS
