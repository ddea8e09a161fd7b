// Draws every backdrop and UI sprite into a resources folder.
// Usage: zq_make_art <resources-dir>
//        zq_make_art --sheet <file.png>   (all pictures side by side, for reviewing them)

#include "Backdrops.h"
#include "Icons.h"
#include "Skins.h"

#include <SDL.h>

#include <cstdio>
#include <string>

namespace {

void Paste(art::Canvas& sheet, const art::Canvas& pic, int ox, int oy)
{
    for (int y = 0; y < pic.Height(); ++y)
        for (int x = 0; x < pic.Width(); ++x) sheet.Blend(ox + x, oy + y, pic.At(x, y), 1.0f);
}

// Lays the backdrops out in one row and the icons in a grid below. A 1080x1920 backdrop reduced by
// 4 is 270x480, which is why a column is 270 wide and the icons start at y = 480.
int WriteSheet(const std::string& path)
{
    const auto backdrops = art::BackdropNames();
    const auto icons = art::IconList();
    const int cell = 270, iconCell = 270;
    const int cols = static_cast<int>(backdrops.size());
    // Rounds up so that a partly filled last row still gets space: with 7 backdrops a row is 1890
    // wide, and 20 icons give (5400 + 1889) / 1890 = 3 rows.
    const int iconRows = (static_cast<int>(icons.size()) * iconCell + cols * cell - 1) / (cols * cell);
    art::Canvas sheet(cols * cell, 480 + iconRows * iconCell);
    sheet.FillSolid([](art::Vec) { return -1.0f; }, art::Hex(0xB8C4D0));
    for (int i = 0; i < cols; ++i) Paste(sheet, art::DrawBackdrop(backdrops[i], 1080, 1920).Reduced(4), i * cell, 0);
    const int perRow = cols * cell / iconCell;
    for (size_t i = 0; i < icons.size(); ++i) {
        const int col = static_cast<int>(i) % perRow, row = static_cast<int>(i) / perRow;
        // The offset of 7 centres a picture of 256 pixels in its 270 cell, since 256 + 14 = 270.
        Paste(sheet, art::DrawIcon(icons[i].name, icons[i].size * 2), col * iconCell + 7, 480 + row * iconCell + 7);
    }
    return sheet.SavePng(path, false, false) ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::string(argv[1]) == "--sheet") return WriteSheet(argv[2]);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <resources-dir>\n", argv[0]);
        return 2;
    }
    const std::string root = argv[1];
    // Because &= does not short-circuit, the remaining pictures are still drawn after a failed
    // save, and the failure is carried to the exit code.
    bool ok = true;
    for (const std::string& name : art::BackdropNames()) {
        ok &= art::DrawBackdrop(name, 1080, 1920).SavePng(root + "/EffectLayer/" + name + ".png", false, true);
        // The theme picker shows a small preview of each theme backdrop.
        if (name.rfind("bg/", 0) == 0) {
            // Dropping the three characters of the prefix turns "bg/x" into "theme_x.png";
            // 864x1536 reduced by 4 gives a 216x384 preview.
            const std::string id = name.substr(3);
            ok &= art::DrawBackdrop(name, 864, 1536).Reduced(4).SavePng(root + "/ui/theme_" + id + ".png", false, false);
        }
    }
    for (const art::Icon& icon : art::IconList()) {
        // Drawn at twice the size and halved, which smooths the small details.
        ok &= art::DrawIcon(icon.name, icon.size * 2).Reduced(2).SavePng(root + "/ui/" + icon.name + ".png", true, false);
    }
    for (int skin = 1; skin <= art::kSkinCount; ++skin)
        for (const art::SkinElement& e : art::SkinElements())
            ok &= art::DrawSkinElement(skin, e.name).SavePng(root + "/ui/skin/skin" + std::to_string(skin) + "_" + e.name + ".png",
                                                             true, false);
    SDL_Quit();
    return ok ? 0 : 1;
}
