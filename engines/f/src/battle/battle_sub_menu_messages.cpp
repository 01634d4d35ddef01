// The party and bag screens' message objects, made and freed alike.
#include "f/battle_sub_menu_messages.h"

#include "f/message_bank.h"
#include "f/palette.h"
#include "f/string.h"
#include "f/string_template.h"
#include "f/window_frame.h"

namespace QZ_NS {

namespace {

constexpr u32 kArchive = 26, kTextChars = 512, kTemplateArgs = 8, kTemplateChars = 32;
constexpr u32 kFontArchive = 14, kFontPaletteMember = 7, kFontPaletteColour = 240;
constexpr u32 kFrameArchive = 38, kFramePaletteColour = 224, kRowBytes = 32;

}  // namespace

// The three objects belong to the caller, who hands the same pointers to
// BattleSubMenu_CloseMessages.
void BattleSubMenu_OpenMessages(u32 bank, u32 heapID, MessageLoader **loader, StringTemplate **strTemplate,
                                String **text) {
  *loader = MessageLoader_Init(MESSAGE_LOADER_NARC_HANDLE, kArchive, bank, heapID);
  *strTemplate = StringTemplate_New(kTemplateArgs, kTemplateChars, heapID);
  *text = String_Init(kTextChars, heapID);
}

// Takes null entries and clears all three, so closing twice frees nothing twice.
void BattleSubMenu_CloseMessages(MessageLoader **loader, StringTemplate **strTemplate, String **text) {
  if (*loader) MessageLoader_Free(*loader);
  if (*strTemplate) StringTemplate_Free(*strTemplate);
  if (*text) String_Free(*text);
  *loader = nullptr, *strTemplate = nullptr, *text = nullptr;
}

// Fills two rows of 16 colours in the sub-screen's background palette: the font's from colour 240,
// row 15, and the message frame's from colour 224, row 14.
void BattleSubMenu_LoadTextPalettes(PaletteData *pd, u32 frame, u32 heapID) {
  if (!pd) return;
  PaletteData_LoadBufferFromFileStart(pd, kFontArchive, kFontPaletteMember, heapID, PLTTBUF_SUB_BG, kRowBytes,
                                      kFontPaletteColour);
  // The frame chosen by the player of this call's argument decides the member, so another frame
  // number needs another load.
  PaletteData_LoadBufferFromFileStart(pd, kFrameArchive, GetMessageBoxPaletteVARCMember(frame), heapID, PLTTBUF_SUB_BG,
                                      kRowBytes, kFramePaletteColour);
}

}  // namespace QZ_NS
