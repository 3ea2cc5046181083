// zelvorin-skingen: writes the game's user skins and the program's icons into a folder.
#include "art/AppIcon.h"
#include "art/SkinArtist.h"

#include <QDir>
#include <QPainter>
#if defined(ZELVORIN_HAVE_SVG)
#include <QSvgGenerator>
#endif

#include <cstdio>
#include <cstring>

namespace {

int Usage() {
    std::fputs("usage: zelvorin-skingen skins FOLDER   (writes f_skin1.bmp to f_skin4.bmp)\n"
               "       zelvorin-skingen icons FOLDER   (writes zelvorin-SIZE.png for every icon size, and\n"
               "                                        zelvorin.svg where the build has the SVG module)\n",
               stderr);
    return 2;
}

int WriteIcons(const QString& folder) {
    for (const std::int32_t size : AppIconSizes) {
        const QString path = QDir(folder).filePath(QStringLiteral("zelvorin-%1.png").arg(size));
        if (!DrawAppIcon(size).save(path, "PNG")) {
            std::fprintf(stderr, "zelvorin-skingen: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
#if defined(ZELVORIN_HAVE_SVG)
    // The same drawing as the pictures, kept as shapes, for desktops that scale icons to any size.
    const QString svgPath = QDir(folder).filePath(QStringLiteral("zelvorin.svg"));
    constexpr std::int32_t SvgSize = 256;
    QSvgGenerator svg;
    svg.setFileName(svgPath);
    svg.setSize(QSize(SvgSize, SvgSize));
    svg.setViewBox(QRect(0, 0, SvgSize, SvgSize));
    svg.setTitle(QStringLiteral("Zelvorin"));
    QPainter painter;
    if (!painter.begin(&svg)) {
        std::fprintf(stderr, "zelvorin-skingen: cannot write %s\n", qPrintable(svgPath));
        return 1;
    }
    PaintAppIcon(painter, SvgSize);
    painter.end();
#endif
    return 0;
}

}  // namespace

// Painting into images needs no application object and no display, so this runs on any build machine.
int main(int argc, char** argv) {
    if (argc != 3) return Usage();
    const QString folder = QString::fromLocal8Bit(argv[2]);
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "zelvorin-skingen: cannot create %s\n", argv[2]);
        return 1;
    }
    if (std::strcmp(argv[1], "skins") == 0) {
        const std::int32_t expected = static_cast<std::int32_t>(UserSkinDesigns().size());
        if (WriteUserSkins(folder) != expected) {
            std::fprintf(stderr, "zelvorin-skingen: cannot write the skins into %s\n", argv[2]);
            return 1;
        }
        return 0;
    }
    if (std::strcmp(argv[1], "icons") == 0) return WriteIcons(folder);
    return Usage();
}
