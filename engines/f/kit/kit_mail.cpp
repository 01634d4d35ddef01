// Engine F's kit: the mail viewer's and the mail application's tables, the
// viewer's message bank (409) and its stationery archive (79): for each of
// the twelve designs a palette of four rows (row 3 the writing colours), its
// tiles and its 32 x 24 screen, and the buttons' screen.
#include "fkit.h"

#include <string>

#include "romfix/fmsgfix.h"
#include "romfix/romfix.h"

namespace fkit {

// Each table is pushed as a name, a field layout and packed bytes. The widths and order of the
// Add32 and Add16 calls have to follow the layout string, so a changed field means changing both.
// AddMailFiles supplies the messages and pictures.
void AddMailTables(std::vector<Table> *t) {
  for (const char *name : {"mail_app_gMailAppArgsTemplate", "mail_app_MailApp_Main.mailViewerTemplate",
                           "mail_app_MailApp_Main.easyChatTemplate"}) {
    Bytes app;
    for (uint32_t v : {0u, 0u, 0u, 0xFFFFFFFFu}) Add32(app, v);
    t->push_back({name, "ptr*3,u32", app});
  }
  Bytes modes;
  for (uint32_t v : {1u, 0u, 0u, 0u}) Add32(modes, v);
  t->push_back({"mail_viewer_sGraphicsModes", "u32*4", modes});
  Bytes layers;
  // Five rows in layer order; the fifth repeats the first.
  for (const auto &l : {LayerTemplate(1, 2, 0), LayerTemplate(2, 3, 1), LayerTemplate(3, 3, 2), LayerTemplate(4, 3, 3),
                        LayerTemplate(1, 2, 0)})
    layers.insert(layers.end(), l.begin(), l.end());
  t->push_back({"mail_viewer_sBgTemplates", "s32*2,u32*2,u8*8,u32", layers});
  Bytes oam, chars, caps;
  for (uint32_t v : {0u, 128u, 0u, 32u, 0u, 128u, 0u, 32u}) Add32(oam, v);
  for (uint32_t v : {3u, 0x4000u, 0x4000u, 0x100010u, 0x100010u}) Add32(chars, v);
  for (uint32_t v : {3u, 1u, 1u, 1u, 0u, 0u}) Add32(caps, v);
  t->push_back({"mail_viewer_sOamTemplate", "s32*8", oam});
  t->push_back({"mail_viewer_sCharTemplate", "s32,u32*4", chars});
  t->push_back({"mail_viewer_sSpriteCapacities", "s32*6", caps});
  Bytes yesNo = {0, 25, 13, 6, 4, 3};
  // The window is 6 x 4 tiles, so it takes tiles 555 to 578. The number needs 16 bits, hence Add16
  // after the six bytes.
  Add16(yesNo, 555);
  t->push_back({"mail_viewer_MailViewer_OpenYesNoMenu.template", "u8*6,u16", yesNo});
}

// The banks vector must already reach past kMailViewerBank, because indexing does not grow it. A
// text's place in the list is its message number, so QUIT? is message 3.
void AddMailFiles(std::vector<romfix::File> *f, std::vector<Bytes> *banks) {
  std::vector<std::vector<uint16_t>> texts;
  for (const char *s : {"FINISH", "QUIT", "EMPTY", "QUIT?"}) texts.push_back(romfix::FCodes(s));
  (*banks)[kMailViewerBank] = romfix::FMessageBank(texts);
  std::vector<Bytes> members(kMailButtonsMember + 1);
  for (uint32_t type = 0; type < 12; type++) {
    members[type] = romfix::G2dFile({romfix::G2dPltt(3, KitMailPalette(type))});
    // Design type's palette, tiles and screen sit at type, 12 + type and 24 + type. The fill puts
    // colour 1 + type in both halves of each byte: design 0 gives 0x11, design 11 gives 0xCC.
    members[12 + type] = romfix::G2dFile({romfix::G2dChar(1, 2, 3, Bytes(2 * 32, (uint8_t)(0x11 * (1 + type))))});
    members[24 + type] = romfix::G2dFile({romfix::G2dScrn(256, 192, 0, std::vector<uint16_t>(32 * 24, KitMailScreenEntry(type)))});
  }
  members[kMailButtonsMember] = romfix::G2dFile({romfix::G2dScrn(256, 192, 0, std::vector<uint16_t>(32 * 24, 0x0042))});
  f->push_back({ArchivePath(kMailArchive), romfix::Varc(members)});
}

}  // namespace fkit
