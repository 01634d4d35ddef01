// Fuzz entry of the Wi-Fi notes' outside input: the friend list block as a
// save holds it (the first 1988 bytes) and a typed friend code (the rest,
// as 16-bit characters). The roster is read into the notes' friend table,
// the code read and registered, and the met friends stepped through.
#include <cstdint>
#include <cstring>

#include "m2_fuzz.h"
#include "m2/game_data.h"
#include "m2/save_control.h"
#include "m2/strbuf.h"
#include "m2/wifi_list.h"
#include "m2/wifi_note.h"

using namespace QZ_NS;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  m2fuzz::Heaps();
  m2fuzz::GameFrame();
  QJL_HeapCreateChild(0, 7, 0x27000);  // the save's initialisers' heap
  m2fuzz::CardAsStarted();
  m2fuzz::UntilStopped([&] {
    GameData *gd = m2fuzz::NewSaveGameData();
    WifiList *list = SaveControl_GetWifiList(GameData_GetSaveControl(gd));
    const size_t block = size < sizeof(WifiList) ? size : sizeof(WifiList);
    if (block) std::memcpy(list, data, block);
    QJL_StrBuf *code = QJL_StrBufCreate(64, 0);
    for (size_t at = block; at + 2 <= size && QJL_StrBufGetCharCount(code) < 63; at += 2)
      QJL_StrBufAppend(code, (u16)(data[at] | data[at + 1] << 8));
    QJL_StrBuf *name = QJL_StrBufCreate(16, 0);
    QJL_StrBufAppend(name, 'F');
    WifiNoteData d;
    WifiNoteData_Init(&d, gd, 0);
    WifiNoteData_MakeFriends(&d);
    BOOL ok = FALSE;
    WifiNote_StrToFriendKey(code, &ok);
    WifiNoteData_AddFriend(&d, code, name);
    WifiNoteData_MakeFriends(&d);
    if (d.friends.count) {
      d.friendPos = (u8)(size % d.friends.count);
      for (u32 dir : {0u, 1u}) {
        WifiNoteData_CanMoveFriend(&d, dir);
        WifiNoteData_MoveFriend(&d, dir);
      }
    }
    WifiNoteData_Exit(&d);
    QJL_StrBufFree(name);
    QJL_StrBufFree(code);
    GameData_Free(gd);
    SaveControl_Free();
  });
  return 0;
}
