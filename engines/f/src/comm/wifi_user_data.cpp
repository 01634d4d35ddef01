// The Wi-Fi friend list's own online user data kept valid, and whether it
// holds a login for this console.
#include "xnc/xnc_offline.h"

#include "f/friend_lists.h"
#include "f/wifi_user_data.h"

namespace QZ_NS {

void sub_02039034(WiFiList *list) {
  void *user = WiFiList_GetUserData(list);
  if (XNC_CheckUserData(user)) return;
  XNC_CreateUserData(user);
  XNC_ClearDirtyFlag(user);
}

BOOL WiFiList_HasValidLogin(SaveData *save) {
  const void *user = WiFiList_GetUserData(SaveData_GetWiFiList(save));
  return XNC_CheckHasProfile(user) && XNC_CheckValidConsole(user);
}

} // namespace QZ_NS
