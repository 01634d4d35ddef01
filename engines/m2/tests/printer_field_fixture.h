// The kit zone's field with its message printer ready to print, for the
// printer's window and menu cases.
#pragma once

#include <initializer_list>

#include "hid_frames.h"
#include "kit_field_fixture.h"
#include "m2/field_g3d.h"
#include "m2/field_msgbg.h"
#include "m2/fieldmap.h"
#include "m2/key.h"
#include "m2/text_rnd.h"

namespace m2test {

class PrinterFieldTest : public KitFieldTest {
 protected:
  // The window and font archives (and any more), the field on the start
  // tile, its 2D surface as a transition's fade-in makes it, and the text
  // renderer. Callers wrap it in ASSERT_NO_FATAL_FAILURE.
  void OpenWithPrinter(std::initializer_list<const char *> more = {}) {
    using namespace QZ_NS;
    UseKitArchive("a/0/2/3");
    UseKitArchive("a/0/0/5");
    for (const char *a : more) UseKitArchive(a);
    Open(0, 4, 4);
    printer_ = Field_GetMsgBGSys(field_);
    ASSERT_NE(printer_, nullptr);
    FieldG2D_Prepare3DSurface(field_);
    QJL_TextRndInitColorIndexLUT();
    QJL_TextRndInit(0);
  }
  // One field frame with the keys held (two input frames at 30 a second).
  void Tick(u32 keys) {
    using namespace QZ_NS;
    if (GCTX_HIDGetInstance()->frameCounter & 1) GCTX_HIDUpdate();
    HoldKeys(keys);
    GCTX_HIDUpdate();
    GCTX_HIDUpdate();
    ASSERT_FALSE(QZ_NS::Field_CallRoutines(&sys_, field_));
  }
  QZ_NS::MsgBGPrinter *printer_ = nullptr;
};

} // namespace m2test
