// Least forms of the medal box's own sequences, data and drawing, which its
// process drives; each entry goes when its own unit lands.
#include "m2/medal_box_app.h"

namespace QZ_NS {

// Stand in for the data, the screens and the printers: nothing made.
void MedalBoxApp_InitData(MedalBoxAppWork *) {}
void MedalBoxApp_InitGraphics(MedalBoxAppWork *) {}
void MedalBoxApp_InitPrint(MedalBoxAppWork *) {}
void MedalBoxApp_InitActors(MedalBoxAppWork *) {}
void MedalBoxApp_InitWindows(MedalBoxAppWork *) {}
void MedalBoxApp_InitColumn(MedalBoxAppWork *) {}
void MedalBoxApp_DrawInfo(MedalBoxAppWork *, u32, u32) {}
void MedalBoxApp_UpdateBGScroll(MedalBoxAppWork *) {}
void MedalBoxApp_UpdatePrint(MedalBoxAppWork *) {}
void MedalBoxApp_FreeWindows(MedalBoxAppWork *) {}
void MedalBoxApp_FreeObj(MedalBoxAppWork *) {}
void MedalBoxApp_FreeBG(MedalBoxAppWork *) {}
void MedalBoxApp_FreeGraphics(MedalBoxAppWork *) {}
void MedalBoxApp_FreePrint(MedalBoxAppWork *) {}
void MedalBoxApp_FreeData(MedalBoxAppWork *) {}
// Stand in for the sequences: each leaves at once by the return button
// (close flag 0), so the field gets its menu back.
static s32 Leave(MedalBoxAppWork *w) {
  w->param->close = 0;
  return 1;
}
s32 MedalBoxApp_SeqStart(MedalBoxAppWork *w) { return Leave(w); }
s32 MedalBoxApp_SeqMain(MedalBoxAppWork *w) { return Leave(w); }
s32 MedalBoxApp_SeqScroll(MedalBoxAppWork *w) { return Leave(w); }
s32 MedalBoxApp_SeqSlider(MedalBoxAppWork *w) { return Leave(w); }
s32 MedalBoxApp_SeqMenu(MedalBoxAppWork *w) { return Leave(w); }
s32 MedalBoxApp_SeqSort(MedalBoxAppWork *w) { return Leave(w); }
s32 MedalBoxApp_SeqChangeView(MedalBoxAppWork *w) { return Leave(w); }
s32 MedalBoxApp_SeqReturn(MedalBoxAppWork *w) { return Leave(w); }
// The exit button closes the field's menu too.
s32 MedalBoxApp_SeqExit(MedalBoxAppWork *w) {
  w->param->close = 1;
  return 1;
}
s32 MedalBoxApp_SeqFavorite(MedalBoxAppWork *w) { return Leave(w); }
s32 MedalBoxApp_SeqManual(MedalBoxAppWork *w) { return Leave(w); }
// Stands in for the medal data system: the favourites stay as saved.
void MedalBoxDataSys_SaveFavorite(void *, GameData *) {}

} // namespace QZ_NS
