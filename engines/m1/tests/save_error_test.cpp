// The save error screen in the running game: a backup read that fails at
// start-up, and a save whose write fails, each end on the screen with its
// message over the window, the save control gone, frames going by, and the
// soft-reset keys restarting the system.
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "card/card_backup.h"
#include "core/keys.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "m1_test.h"
#include "m1kit.h"
#include "m1/game_data.h"
#include "m1/game_services.h"
#include "m1/game_start.h"
#include "m1/game_system.h"
#include "m1/key.h"
#include "m1/save_control.h"
#include "m1/save_data.h"
#include "m1/save_error.h"
#include "m1/ui.h"
#include "testsupport/capture.h"

using namespace QZ_NS;

namespace m1_save_error_test {

// save.bin's reads fail once `failReads` is set, its updates once
// `failWrites` is; the host's card access opens it through here.
bool gFailReads, gFailWrites;
FILE *OpenSave(const char *path, const char *mode) {
  const bool update = std::strchr(mode, '+') || std::strchr(mode, 'w');
  if ((update && gFailWrites) || (!update && gFailReads)) {
    errno = EIO;
    return nullptr;
  }
  return std::fopen(path, mode);
}

// The soft-reset keys, held from the fifth frame after they are loaded.
constexpr const char *kResetKeys = "l*f30@f5,r*f30@f5,start*f30@f5,select*f30@f5";

bool gSaved;
u32 gSaveResult;
int SaveTheGame(GameEvent *event, int *seq, void *) {
  GameData *gd = GSYS_GetGameData(GameEvent_GetGameSystem(event));
  if (*seq == 0) {
    gFailWrites = true;
    PORT_KeysLoad(kResetKeys);
    GameData_StartSave(gd);
    *seq = 1;
    return GAME_EVENT_CONTINUE;
  }
  gSaveResult = GameData_UpdateSave(gd);
  gSaved = gSaveResult >= SAVE_STEP_DONE;
  return gSaved ? GAME_EVENT_FINISHED : GAME_EVENT_CONTINUE;
}
GameEvent *MakeSave(GSYS *gsys, void *) { return GameEvent_Create(gsys, nullptr, SaveTheGame, 0); }

class SaveErrorScreen : public m1test::M1Test {
 protected:
  void SetUp() override {
    M1Test::SetUp();
    std::filesystem::copy(m1test::Kit("/game/KXAO"), ".",
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    gFailReads = gFailWrites = gSaved = false;
    saved_ = CARDi_PortOpenSave;
    CARDi_PortOpenSave = OpenSave;
  }
  void TearDown() override {
    CARDi_PortOpenSave = saved_;
    PortTest_EntryEvent = nullptr;
    PORT_KeysLoad("");
    M1Test::TearDown();
  }
  // What the screen shows: message `kind`'s letters over colour 7 in the
  // text area, the window's cells and palette round it, background 1 alone
  // (the reset itself then brightens both screens).
  static void ExpectScreen(u32 kind, const std::string &log) {
    EXPECT_NE(log.find("qzport: the save-error screen (message " + std::to_string(kind) + ")"), std::string::npos)
        << log;
    const u16 *cells = (const u16 *)G2_GetBG1ScrPtr();
    EXPECT_EQ(cells[0], 1) << "the window's own cells";
    EXPECT_EQ(cells[4 * 32 + 1], 32);
    EXPECT_EQ(cells[19 * 32 + 30], 32 + 16 * 30 - 1);
    EXPECT_EQ(cells[20 * 32 + 1], 1 + (20 * 32 + 1) % 7);
    const u8 *text = (const u8 *)G2_GetBG1CharPtr() + 32 * 32;
    u32 ink = 0;
    for (u32 i = 0; i < 30 * 16 * 32; i++) ink += (text[i] & 15) == 4 || (text[i] >> 4) == 4;
    EXPECT_GT(ink, 40u) << "the message is drawn";
    u16 colour;
    std::memcpy(&colour, s_HW_BG_PLTT + 2, 2);
    EXPECT_EQ(colour, 0x0C63) << "the window's palette";
    EXPECT_EQ(GX_GetDispCnt() & 0x1F00, 0x0200u) << "background 1 alone";
  }
  FILE *(*saved_)(const char *, const char *) = nullptr;
};

TEST_F(SaveErrorScreen, AReadThatFailsAtStartUpShowsTheScreenUntilTheReset) {
  m1test::ResetCaught reset;
  gFailReads = true;
  PORT_KeysLoad(kResetKeys);
  const u32 before = OS_GetVBlankCount();
  CaptureStderr();
  EXPECT_THROW(StartUp(), m1test::Terminated);
  EXPECT_GE(OS_GetVBlankCount() - before, 5u) << "frames went by on the screen";
  const std::string log = CapturedStderr();
  EXPECT_EQ(m1test::ResetCaught::Seen(), "0 QJL_HIDDoSoftReset");
  ExpectScreen(SAVE_ERROR_READ, log);
}

TEST_F(SaveErrorScreen, ASaveWhoseWriteFailsShowsTheScreenUntilTheReset) {
  m1test::ResetCaught reset;
  StartUp();
  PortTest_EntryEvent = MakeSave;
  static const u8 location[12] = {};
  GCTX_ProcMgrQueueProc(-1, &GAMESYSTEM_PROC_FUNCTIONS, GameSystem_CreateProcData(GAMESYS_ENTRY_NEW_GAME, 0, location, 0));
  CaptureStderr();
  bool reset_seen = false;
  for (int i = 0; i < 900 && !reset_seen; i++) {
    try {
      QJLAppMainLoopPass();
    } catch (const m1test::Terminated &) {
      reset_seen = true;
    }
  }
  const std::string log = CapturedStderr();
  ASSERT_TRUE(reset_seen) << log;
  EXPECT_FALSE(gSaved) << "the failed save never reports";
  EXPECT_EQ(m1test::ResetCaught::Seen(), "0 QJL_HIDDoSoftReset");
  ExpectScreen(SAVE_ERROR_NO_RESPONSE, log);
}

} // namespace m1_save_error_test
