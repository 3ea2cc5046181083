// zelvorin-skinpreview: paints a small level with a skin file through the game's own painter, for a look.
#include "shell/BoardPainter.h"
#include "shell/SkinTileTable.h"

#include <QGuiApplication>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::vector<std::string> SampleLevel() {
    return {
        "   # # # # # # #",
        "  # - - . - - # #",
        " # - $ # # $ - - #",
        "# - @ - * - - . - #",
        " # - $ . # - $ - #",
        "  # # - - - . # #",
        "   # # # # # #",
    };
}

// One panel of the preview: the level painted in the given mode, or null when the skin cannot be painted.
QImage Panel(const Skin& skin, PlayMode mode, std::int32_t phase) {
    std::vector<std::string> rows = SampleLevel();
    const auto board = BuildBoard(rows, 1);
    if (!board) return {};
    BoardGeometry geometry;
    geometry.tileWidth = skin.picture.width() / 4;
    geometry.tileHeight = MeasureSkin(skin.picture.width(), skin.picture.height()).height;
    geometry.boardColOffset = 1;
    geometry.boardRowOffset = 1;
    PaintState state;
    state.board = board.get();
    state.mode = mode;
    state.animPhase = phase;
    const PixelRect area{0, 0, (board->width + 1) * geometry.tileWidth,
                         (3 * (board->height + 1) * geometry.tileHeight) / 4};
    QImage picture;
    PaintBoard(geometry, skin, MakeTileTable(), state, area, picture);
    return picture;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fputs("usage: zelvorin-skinpreview SKIN.bmp OUT.png [ZOOM]\n", stderr);
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    Skin skin;
    if (!LoadSkinFile(QString::fromLocal8Bit(argv[1]), skin)) {
        std::fprintf(stderr, "zelvorin-skinpreview: cannot read %s as a skin\n", argv[1]);
        return 1;
    }
    const int zoom = argc == 4 ? std::max(1, std::atoi(argv[3])) : 1;
    // At rest, then the solved animation at two phases, and the skin bitmap itself below them.
    const QImage panels[] = {Panel(skin, PlayMode::Idle, 0), Panel(skin, PlayMode::Solved, 0),
                             Panel(skin, PlayMode::Solved, 2)};
    if (panels[0].isNull()) return 1;
    QImage sheet(panels[0].width() * 3, panels[0].height() + skin.picture.height(), QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    for (int i = 0; i < 3; ++i) painter.drawImage(i * panels[0].width(), 0, panels[i]);
    painter.drawImage(0, panels[0].height(), skin.picture);
    painter.end();
    const QImage zoomed = sheet.scaled(sheet.size() * zoom, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    return zoomed.save(QString::fromLocal8Bit(argv[2]), "PNG") ? 0 : 1;
}
