// The Wi-Fi friend list's own online user data kept valid.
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

} // namespace QZ_NS
