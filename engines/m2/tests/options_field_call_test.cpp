// The options opened by the field's application call on the kit's zone:
// the field closes, the player raises the text speed and confirms, the
// save's options word and the text wait follow, and the field comes back
// with the menu still open.
#include "kit_field_process.h"

#include "host/ovl.h"

#include "m2/config.h"
#include "m2/config_panel.h"
#include "m2/fade.h"
#include "m2/field_proc_link.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/save_control.h"
#include "m2/services.h"
#include "m2/text_rnd.h"
#include "m2/text_speed.h"
#include "m2/wipe.h"

namespace options_field_call_test {

using namespace QZ_NS;

class OptionsFromTheField : public m2test::KitFieldProcess {
 protected:
  void SetUp() override {
    KitFieldProcess::SetUp();
    for (const char *a : {"a/0/2/3", "a/0/0/5", "a/0/8/2", "a/0/0/2"})
      if (!std::filesystem::exists(a)) UseKitArchive(a);
    GCTX_HIDSetUsingTouch(FALSE);
  }
  // One frame of the game with the keys held.
  void Tick(u32 keys = 0) {
    m2test::HoldKeys(keys);
    GCTX_HIDUpdate();
    GSYS_Update(&sys_);
    QJL_WipeMain();
    QJL_FadeUpdate();
    QJL_VBlankUpdate();
  }
};

TEST_F(OptionsFromTheField, TheTextSpeedChosenReachesTheSaveAndTheTextWait) {
  Field *field = Enter();
  ASSERT_NE(field, nullptr);
  QJL_TextRndInit(0);
  void *config = getTrainerDataBlkAddress(GameData_GetSaveControl(GSYS_GetGameData(&sys_)));
  Config_SetTextSpeed(config, 0);
  const s32 slowWait = TextSpeed_GetCurrentWait();

  FieldProcLinkParam r{};
  r.system = &sys_;
  r.field = field;
  r.firstApp = FPL_APP_CONFIG;
  r.argument = -1;
  r.outcome = -1;
  LoadFieldGlueOverlay();
  GSYS_SetNowEvent(&sys_, EventFieldAppCall_Create(&r, GAMESYS_EVENT_HEAP));
  int frames = 0;
  while (!PortOvl_IsLoaded(CONFIG_PANEL_OVERLAY) && frames++ < 200) Tick();
  ASSERT_TRUE(PortOvl_IsLoaded(CONFIG_PANEL_OVERLAY)) << "the options never opened";
  for (int i = 0; i < 40; i++) Tick();
  Tick(KEY_RIGHT);
  Tick();
  EXPECT_EQ(Config_GetTextSpeed(config), 1u) << "written at once";
  Tick(KEY_A);
  for (frames = 0; GSYS_CheckNowEvent(&sys_) && frames < 400; frames++) Tick();
  ASSERT_FALSE(GSYS_CheckNowEvent(&sys_)) << "the call never ended";
  EXPECT_FALSE(PortOvl_IsLoaded(CONFIG_PANEL_OVERLAY));
  EXPECT_EQ(Config_GetTextSpeed(config), 1u);
  EXPECT_NE(TextSpeed_GetCurrentWait(), slowWait);
  EXPECT_EQ(r.outcome, FPL_RESULT_BACK_TO_MENU);
  EXPECT_EQ(std::count(m2test::gSounds.begin(), m2test::gSounds.end(), 1368), 1) << "the saved sound";
  EXPECT_NE(GSYS_GetField(&sys_), nullptr) << "the field is open again";
}

}  // namespace options_field_call_test
