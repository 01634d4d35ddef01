// The field's message and signpost boxes: their place, size, palette and
// tiles by layer and signpost type; the frame drawn around a cleared box;
// printing at the options' delay until the printer ends; the text palettes
// with and without the printers' reset.
#include "f/field_message.h"

#include "host/speed.h"

#include "f/field_system.h"
#include "f/graphics.h"
#include "f/heap.h"
#include "f/player.h"
#include "f/string.h"
#include "f/text_printer.h"
#include "f/window.h"
#include "f/window_frame.h"
#include "font_fixture.h"

using namespace QZ_NS;

namespace f_field_message_test {

class FieldMessages : public ftest::FontFixture {
 protected:
  void SetUp() override {
    FontFixture::SetUp();
    savedSpeed_ = SIM_UISettingGet("textspeed");
    SIM_UISettingSet("textspeed", 0);
    Screen();
    ASSERT_TRUE(Heap_Create(0, HEAP_FIELD_MAP, 0x20000));
    BgTemplate t = {};
    t.bufferSize = 0x800, t.screenSize = 1, t.screenBase = 30, t.charBase = 0;
    Bg_InitFromTemplate(config_, FIELD_MESSAGE_LAYER, &t, 0);
    GX_SetBankForSubBG(GX_VRAM_C);
    t.screenBase = 31;
    Bg_InitFromTemplate(config_, FIELD_MESSAGE_OTHER_LAYER, &t, 0);
    Options_Init(&options_);
  }
  void TearDown() override {
    SIM_UISettingSet("textspeed", savedSpeed_);
    FontFixture::TearDown();
  }
  const u16 *Map(u32 layer) const { return (const u16 *)Bg_GetTilemapBuffer(config_, (u8)layer); }
  Options options_;
  int savedSpeed_ = 0;
};

TEST_F(FieldMessages, TheBoxesSitByLayerAndSignpostType) {
  struct Case {
    int signpost;  // -1 the message box
    u32 layer;
    u8 bgLayer, x, width, palette;
    u16 tile;
  } const cases[] = {
      {-1, 3, 3, 2, 27, 12, 567}, {-1, 2, 7, 2, 27, 12, 404}, {-1, 7, 7, 2, 27, 12, 404},
      {0, 3, 3, 9, 20, 9, 567},   {1, 2, 7, 9, 20, 9, 404},   {2, 3, 3, 2, 27, 9, 567},
      {5, 0, 7, 2, 27, 9, 404},
  };
  for (const Case &c : cases) {
    Window w;
    Window_Init(&w);
    if (c.signpost < 0)
      FieldMessage_AddWindow(config_, &w, c.layer);
    else
      FieldMessage_AddSignpostWindow(config_, &w, (u32)c.signpost, c.layer);
    EXPECT_EQ(w.bgLayer, c.bgLayer) << c.signpost << " " << c.layer;
    EXPECT_EQ(w.xPos, c.x);
    EXPECT_EQ(w.yPos, 19);
    EXPECT_EQ(w.width, c.width);
    EXPECT_EQ(w.height, 4);
    EXPECT_EQ(w.palette, c.palette);
    EXPECT_EQ(w.baseTile, c.tile);
    Window_Remove(&w);
  }
}

// The frame of palette 10 from tile 994 around the cleared box; the
// signpost's of palette 9 from tile 675.
TEST_F(FieldMessages, TheFramesAreDrawnAroundAClearedBox) {
  Window w;
  Window_Init(&w);
  FieldMessage_AddWindow(config_, &w, FIELD_MESSAGE_LAYER);
  Window_FillTilemap(&w, 3);
  FieldMessage_DrawWindow(&w, &options_);
  EXPECT_EQ(Map(3)[18 * 32 + 0], 994 | 0xA000);
  EXPECT_EQ(Map(3)[23 * 32 + 31], (994 + 17) | 0xA000);
  EXPECT_EQ(((const u8 *)w.pixels)[0], 0xFF) << "cleared to colour 15";
  Window_FillTilemap(&w, 3);
  FieldMessage_ClearWindow(&w);
  EXPECT_EQ(((const u8 *)w.pixels)[27 * 4 * 32 - 1], 0xFF);
  Window_Remove(&w);

  FieldMessage_AddSignpostWindow(config_, &w, 2, FIELD_MESSAGE_LAYER);
  Window_FillTilemap(&w, 3);
  FieldMessage_LoadAndDrawSignpost(&w, 2, 0);
  EXPECT_EQ(((const u8 *)w.pixels)[0], 0xFF);
  u32 framed = 0;
  for (u32 i = 0; i < 32 * 32; i++) framed += (Map(3)[i] & 0x3FF) >= 675 && (Map(3)[i] & 0x3FF) < 994 && Map(3)[i] >> 12 == 9;
  EXPECT_GT(framed, 0u) << "the signpost frame";
  Window_Remove(&w);
}

// Printing at the options' delay runs until the text ends; the palettes
// load at offsets 416 and 384, and only the reset flag ends the printers.
TEST_F(FieldMessages, PrintingEndsAndOnlyTheResetFlagStopsPrinters) {
  Window w;
  Window_Init(&w);
  FieldMessage_AddWindow(config_, &w, FIELD_MESSAGE_LAYER);
  String *text = Of(Codes("HELLO THERE"));
  const u8 id = FieldMessage_Print(&w, text, &options_, TRUE);
  ASSERT_NE(id, TEXT_PRINTER_NONE) << "the options' delay is not instant";
  EXPECT_FALSE(FieldMessage_FinishedPrinting(id));
  FieldMessage_LoadTextPalettes(PAL_LOAD_MAIN_BG, FALSE);
  EXPECT_FALSE(FieldMessage_FinishedPrinting(id)) << "no reset";
  const u16 *pltt = (const u16 *)s_HW_BG_PLTT;
  EXPECT_EQ(pltt[13 * 16], 0x100);
  EXPECT_EQ(pltt[12 * 16], 0x200);
  for (u32 n = 0; n < 400 && !FieldMessage_FinishedPrinting(id); n++) PrintFrame();
  EXPECT_TRUE(FieldMessage_FinishedPrinting(id));

  const u8 second = FieldMessage_PrintWithParams(&w, text, 0, 4, FALSE, 0);
  ASSERT_NE(second, TEXT_PRINTER_NONE);
  EXPECT_FALSE(FieldMessage_FinishedPrinting(second));
  FieldMessage_LoadTextPalettes(PAL_LOAD_MAIN_BG, TRUE);
  EXPECT_TRUE(FieldMessage_FinishedPrinting(second)) << "reset";
  String_Free(text);
  Window_Remove(&w);
}

}  // namespace f_field_message_test
