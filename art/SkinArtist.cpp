// Draws the user skins: every tile is clipped to its exact hexagon and smoothed only inside it.
#include "art/SkinArtist.h"

#include "art/HexTileMask.h"

#include <QDir>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <numbers>

namespace {

// Target ground is what switches every theme's Box to its on-target colours; the ground functions
// also draw a target marking on it.
enum class Ground { Floor, Target };
// DrawSkin picks the theme function from the item. None draws only the ground, and Wall ignores
// the ground entirely.
enum class Item { None, Person, Box, Wall };

// A default TileContent has used false, which DrawSkin takes as a tile to leave white.
struct TileContent {
    bool used = false;
    Ground ground = Ground::Floor;
    Item item = Item::None;
    // The frame feeds Hop, Facing and SelectionRing, and any frame of 0 or more also adds the
    // selection ring.
    std::int32_t frame = -1;  // -1 at rest, 0 to 3 the animation frames
};

// The game's tile layout: row 0 and 1 the still pictures, rows 2 to 5 the animation frames, row 6 spare.
TileContent ContentAt(std::int32_t column, std::int32_t row) {
    // Rows 0 and 1 take their item from the column. Row 1 column 3 is swapped for a wall, so row 0
    // column 3 is bare floor and row 1 column 3 is a plain wall, because walls ignore their
    // ground.
    constexpr Item stillItems[SkinColumns] = {Item::None, Item::Person, Item::Box, Item::None};
    switch (row) {
    case 0: return {true, Ground::Floor, stillItems[column], -1};
    case 1: return {true, Ground::Target, column == 3 ? Item::Wall : stillItems[column], -1};
    // In the animation rows the column is the frame number. Row 4 column 2, for example, is a box
    // on floor at frame 2, lifted by Hop(2), which is one unit.
    case 2: return {true, Ground::Floor, Item::Person, column};
    case 3: return {true, Ground::Target, Item::Person, column};
    case 4: return {true, Ground::Floor, Item::Box, column};
    case 5: return {true, Ground::Target, Item::Box, column};
    // Row 6 and any other row give an unused tile.
    default: return {};
    }
}

// Packed 0xRRGGBB values read as opaque colours, which keeps the palettes below compact.
QColor Rgb(QRgb rgb) { return QColor(rgb); }

// A tile being painted, in its own coordinates: the hexagon's outline runs through (w/2, 0), (w, h/4),
// (w, 3h/4), (w/2, h), (0, 3h/4) and (0, h/4).
struct TileCanvas {
    // A reference to DrawSkin's painter, so a canvas must not outlive that painter. Every helper
    // leaves its pen and brush set on it.
    QPainter& p;
    // The tile's size in pixels, as doubles so fractional units stay exact.
    double w;
    double h;

    // The centre of the tile's box, which is also the hexagon's centre.
    QPointF Centre() const { return {w / 2, h / 2}; }
    // One pixel of a tile 24 pixels wide, so shapes keep their proportions at every size.
    double Unit() const { return w / 24.0; }

    // The hexagon moved inward by inset pixels, its corners rounded with the given radius.
    QPainterPath Hexagon(double inset, double radius = 0) const {
        // The hexagon is scaled uniformly about the centre by s, which moves the vertical sides
        // exactly inset pixels inward. For w = 24, h = 28 and inset 1, s = 0.9167, and the corner
        // (24, 7) moves to (23, 7.58).
        const double s = 1.0 - 2.0 * inset / w;
        const QPointF c = Centre();
        const QPointF outline[6] = {{w / 2, 0}, {w, h / 4}, {w, 3 * h / 4}, {w / 2, h}, {0, 3 * h / 4}, {0, h / 4}};
        QPointF v[6];
        for (int i = 0; i < 6; ++i) v[i] = c + (outline[i] - c) * s;
        QPainterPath path;
        // With no radius the inset hexagon is a plain polygon with sharp corners.
        if (radius <= 0) {
            path.addPolygon(QPolygonF(QList<QPointF>(v, v + 6)));
            path.closeSubpath();
            return path;
        }
        // Each corner becomes a quadratic curve. It runs from a, which lies radius pixels back
        // along the edge to the previous corner, to b, which lies radius pixels along the edge to
        // the next corner, and uses the corner itself as the control point. The lineTo calls
        // between curves are the straight remainders of the edges.
        for (int i = 0; i < 6; ++i) {
            const QPointF prev = v[(i + 5) % 6];
            const QPointF next = v[(i + 1) % 6];
            const QPointF toPrev = prev - v[i];
            const QPointF toNext = next - v[i];
            const double lengthPrev = std::hypot(toPrev.x(), toPrev.y());
            const double lengthNext = std::hypot(toNext.x(), toNext.y());
            const QPointF a = v[i] + toPrev * (radius / lengthPrev);
            const QPointF b = v[i] + toNext * (radius / lengthNext);
            // Only the first corner starts the path; every later a joins it with a straight edge
            // from the previous b.
            if (i == 0) {
                path.moveTo(a);
            } else {
                path.lineTo(a);
            }
            path.quadTo(v[i], b);
        }
        // Closing joins the last b back to the first a, which forms the sixth edge.
        path.closeSubpath();
        return path;
    }

    // Covers every pixel of the tile's clip, including those just outside the ideal outline.
    void FillTile(const QColor& colour) { p.fillRect(QRectF(0, 0, w, h), colour); }

    // The pen is turned off so the shape has no outline, and it stays off afterwards; later
    // strokes set their own pen.
    void Fill(const QPainterPath& path, const QBrush& brush) {
        p.setPen(Qt::NoPen);
        p.setBrush(brush);
        p.drawPath(path);
    }

    // Without a pen argument the ellipse is drawn without an outline.
    void Ellipse(QPointF centre, double rx, double ry, const QBrush& brush, const QPen& pen = Qt::NoPen) {
        p.setPen(pen);
        p.setBrush(brush);
        p.drawEllipse(centre, rx, ry);
    }

    // A soft dark patch under a standing object; shadows are what lift boxes and people off the floor.
    void Shadow(QPointF centre, double rx, double ry, int alpha) {
        // Every caller passes rx larger than ry, so the gradient's radius equals rx and fades to
        // clear at the circle's edge.
        QRadialGradient gradient(centre, std::max(rx, ry));
        gradient.setColorAt(0.0, QColor(0, 0, 0, alpha));
        gradient.setColorAt(1.0, QColor(0, 0, 0, 0));
        p.save();
        p.translate(centre);
        // Scaling y by ry / rx about the centre squashes the circle of radius rx, and its gradient
        // with it, into an rx by ry ellipse. For 9 by 5 units the factor is 0.556. Save and
        // restore keep the squash from reaching later drawing.
        p.scale(1.0, ry / rx);
        p.translate(-centre);
        Ellipse(centre, rx, rx, gradient);
        p.restore();
    }
};

// The mark of a selected or celebrating piece: six short arcs around it that turn a quarter of their
// spacing every frame, so the four frames read as one steady rotation.
void SelectionRing(TileCanvas& c, double radius, double width, QColor dark, QColor light, std::int32_t frame) {
    // The square that bounds the ring's circle around the tile centre.
    const QRectF box(c.Centre().x() - radius, c.Centre().y() - radius, 2 * radius, 2 * radius);
    // The first pass is dark and two units wider, and the second is light on top, so each arc gets
    // a dark outline.
    for (int pass = 0; pass < 2; ++pass) {
        QPen pen(pass == 0 ? dark : light, pass == 0 ? width + 2 * c.Unit() : width);
        // Round caps only when smoothing. The unsmoothed classic skin gets flat caps, which stay
        // crisp.
        pen.setCapStyle(c.p.testRenderHint(QPainter::Antialiasing) ? Qt::RoundCap : Qt::FlatCap);
        c.p.setPen(pen);
        c.p.setBrush(Qt::NoBrush);
        for (int k = 0; k < 6; ++k) {
            // Qt counts angles in sixteenths of a degree, counterclockwise from three o'clock. The
            // arcs are 28 degrees long and 60 apart, and each frame adds 15. Frame 2 with k = 0
            // gives a start of 1920, an arc from 120 to 148 degrees, and after frame 3 the pattern
            // lines up with frame 0 again.
            const int start = (90 + frame * 15 + k * 60) * 16;
            c.p.drawArc(box, start, 28 * 16);
        }
    }
}

// Where a person looks: straight up at rest, a quarter turn further each frame.
QPointF Facing(std::int32_t frame) {
    // A rest frame counts as frame 0. The result is a unit vector in screen coordinates, with y
    // pointing down: frame 0 gives (0, -1), which is up, then frame 1 gives right, frame 2 down
    // and frame 3 left, so the turn is clockwise.
    const double angle = (frame < 0 ? 0 : frame) * std::numbers::pi / 2;
    return {std::sin(angle), -std::cos(angle)};
}

// Boxes hop in their frames: up, higher, up, down again.
double Hop(std::int32_t frame) {
    // The hop is given in units; the box functions multiply it by Unit and move the box up by that
    // much.
    constexpr double heights[4] = {1.0, 2.0, 1.0, 0.0};
    return frame < 0 ? 0.0 : heights[frame];
}

// ---- Classic: flat colours on crisp pixels, a colour table of its own. ----

namespace classic {

// Classic draws flat colours without smoothing, so the finished picture holds few distinct
// colours, which is what ToIndexed needs.
const QColor grout = Rgb(0x8c8468), floorFace = Rgb(0xd6ceb0), targetMark = Rgb(0xc02828);
const QColor wallGrout = Rgb(0x3c1e0e), wallFace = Rgb(0xa0522d), wallLight = Rgb(0xc87848), wallLine = Rgb(0x6e3418);
const QColor boxEdge = Rgb(0x503000), boxFace = Rgb(0xf0c020), boxCross = Rgb(0xb08000);
const QColor doneEdge = Rgb(0x104818), doneFace = Rgb(0x40b848), doneCross = Rgb(0x207830);
const QColor personEdge = Rgb(0x101860), personFace = Rgb(0x3050d0), personLight = Rgb(0x90a8ff), eye = Rgb(0xfff0a0);
const QColor ringDark = Rgb(0x101010), ringLight = Rgb(0xffe040);

// The grout fills the clipped tile, and the face inset by one unit leaves a one-unit grout border
// that neighbouring tiles share. A target adds an outlined hexagon five units in and a central
// dot.
void Ground(TileCanvas& c, ::Ground ground) {
    c.FillTile(grout);
    c.Fill(c.Hexagon(c.Unit()), floorFace);
    if (ground == ::Ground::Target) {
        c.p.setPen(QPen(targetMark, 2 * c.Unit()));
        c.p.setBrush(Qt::NoBrush);
        c.p.drawPath(c.Hexagon(5 * c.Unit()));
        c.Ellipse(c.Centre(), 2 * c.Unit(), 2 * c.Unit(), targetMark);
    }
}

// The light hexagon, overlaid by the face shifted one unit right and down, leaves a light rim only
// along the upper-left edges.
void Wall(TileCanvas& c) {
    c.FillTile(wallGrout);
    c.Fill(c.Hexagon(c.Unit()), wallLight);
    c.Fill(c.Hexagon(2 * c.Unit()).translated(c.Unit(), c.Unit()), wallFace);
    // Brick courses, offset every other course.
    c.p.setPen(QPen(wallLine, c.Unit()));
    const double u = c.Unit();
    // The courses lie at h/4, h/2 and 3h/4. Each vertical joint spans the band above its line, one
    // unit short at both ends, and sits four units right of centre on odd courses and four units
    // left on even ones.
    for (int course = 1; course < 4; ++course) {
        const double y = course * c.h / 4;
        c.p.drawLine(QPointF(3 * u, y), QPointF(c.w - 3 * u, y));
        const double x = course % 2 == 0 ? c.w / 2 - 4 * u : c.w / 2 + 4 * u;
        c.p.drawLine(QPointF(x, y - c.h / 4 + u), QPointF(x, y - u));
    }
}

// Every item function paints the ground first so the piece lies on top of it.
void Box(TileCanvas& c, ::Ground ground, std::int32_t frame) {
    Ground(c, ground);
    const double u = c.Unit();
    const bool done = ground == ::Ground::Target;
    // A square 14 units on a side, centred on the tile and raised by the hop.
    const QRectF box(c.w / 2 - 7 * u, c.h / 2 - 7 * u - Hop(frame) * u, 14 * u, 14 * u);
    c.p.setPen(Qt::NoPen);
    // The edge square is filled first and then the face square one unit smaller on every side.
    // This gives a one-unit border without using a pen, which stays sharp when unsmoothed.
    c.p.setBrush(done ? doneEdge : boxEdge);
    c.p.drawRect(box);
    c.p.setBrush(done ? doneFace : boxFace);
    c.p.drawRect(box.adjusted(u, u, -u, -u));
    c.p.setPen(QPen(done ? doneCross : boxCross, u));
    // The two cross strokes are inset asymmetrically, two units at one end and three at the other.
    c.p.drawLine(box.topLeft() + QPointF(2 * u, 2 * u), box.bottomRight() - QPointF(3 * u, 3 * u));
    c.p.drawLine(box.topRight() + QPointF(-3 * u, 2 * u), box.bottomLeft() + QPointF(2 * u, -3 * u));
    if (frame >= 0) SelectionRing(c, 10 * u, 2 * u, ringDark, ringLight, frame);
}

// A body circle with a highlight up and to the left. The eye sits 3.5 units from the centre in the
// facing direction.
void Person(TileCanvas& c, ::Ground ground, std::int32_t frame) {
    Ground(c, ground);
    const double u = c.Unit();
    c.Ellipse(c.Centre(), 6 * u, 6 * u, personFace, QPen(personEdge, u));
    c.Ellipse(c.Centre() + QPointF(-2 * u, -2 * u), 1.5 * u, 1.5 * u, personLight);
    c.Ellipse(c.Centre() + Facing(frame) * 3.5 * u, 1.5 * u, 1.5 * u, eye);
    if (frame >= 0) SelectionRing(c, 9 * u, 2 * u, ringDark, ringLight, frame);
}

}  // namespace classic

// ---- Workshop: charcoal slate, timber walls, crates under amber lamps. ----

namespace workshop {

// Workshop palette: a dark grout and slate floor, amber lamps, timber walls and crates that turn
// green when done.
const QColor grout = Rgb(0x16171a), slate = Rgb(0x2e3138), slateLight = Rgb(0x3a3e47);
const QColor lamp = Rgb(0xffb54a), lampDim = Rgb(0x7a4a12);
const QColor timberDark = Rgb(0x4a2c12), timber = Rgb(0x8b5a2b), timberLight = Rgb(0xb07a42), grain = Rgb(0x6b4220);
const QColor crateEdge = Rgb(0x5a3512), crate = Rgb(0xc8904a), crateLight = Rgb(0xe0ae6a);
const QColor doneEdge = Rgb(0x1f4a22), done = Rgb(0x5aa048), doneLight = Rgb(0x8cd070);
const QColor helmet = Rgb(0xf2b01e), helmetRim = Rgb(0x9a6400), helmetLight = Rgb(0xffe08a), headlamp = Rgb(0xfffbe0);
const QColor ringDark = Rgb(0x0b0b0d), ringLight = Rgb(0xffc860);

// The slate face is lighter at the top and darker at the bottom, with rounded corners. A target
// adds a lamp glow beneath a dim ring and dot.
void Ground(TileCanvas& c, ::Ground ground) {
    c.FillTile(grout);
    QLinearGradient face(0, 0, 0, c.h);
    face.setColorAt(0, slateLight);
    face.setColorAt(1, slate);
    c.Fill(c.Hexagon(1.2 * c.Unit(), 2 * c.Unit()), face);
    if (ground == ::Ground::Target) {
        const double u = c.Unit();
        QRadialGradient glow(c.Centre(), 10 * u);
        glow.setColorAt(0.0, lamp);
        // The middle stop keeps the glow strong to just past half its radius, and it fades to
        // fully clear at 10 units.
        glow.setColorAt(0.55, QColor(lamp.red(), lamp.green(), lamp.blue(), 190));
        glow.setColorAt(1.0, QColor(lamp.red(), lamp.green(), lamp.blue(), 0));
        c.Ellipse(c.Centre(), 10 * u, 10 * u, glow);
        c.Ellipse(c.Centre(), 6 * u, 6 * u, Qt::NoBrush, QPen(lampDim, 1.3 * u));
        c.Ellipse(c.Centre(), 2 * u, 2 * u, lampDim);
    }
}

// A dark timber hexagon first, then the planks inset 2.2 units, which leaves a dark frame about
// 1.2 units wide.
void Wall(TileCanvas& c) {
    const double u = c.Unit();
    c.FillTile(grout);
    c.Fill(c.Hexagon(u, 1.5 * u), timberDark);
    QLinearGradient face(0, 0, c.w, c.h);
    face.setColorAt(0, timberLight);
    face.setColorAt(1, timber);
    const QPainterPath planks = c.Hexagon(2.2 * u, 2 * u);
    c.Fill(planks, face);
    c.p.save();
    // Intersecting with the tile's existing clip keeps seams and grain inside the planks. The
    // restore at the end removes this extra clip.
    c.p.setClipPath(planks, Qt::IntersectClip);
    // Three planks with a seam between them and a few curved grain lines each.
    c.p.setPen(QPen(timberDark, 1.2 * u));
    // The seams lie at one third and two thirds of the height, drawn across the full width and
    // trimmed by the clip.
    for (int seam = 1; seam < 3; ++seam) c.p.drawLine(QPointF(0, seam * c.h / 3), QPointF(c.w, seam * c.h / 3));
    c.p.setPen(QPen(grain, 0.7 * u));
    c.p.setBrush(Qt::NoBrush);
    for (int plank = 0; plank < 3; ++plank) {
        const double top = plank * c.h / 3;
        for (int line = 0; line < 2; ++line) {
            // Each plank gets two grain lines, at one ninth and two ninths of the tile's height
            // below its top.
            const double y = top + (line + 1) * c.h / 9;
            QPainterPath wave;
            wave.moveTo(0, y);
            // The first control point lies two units up for the middle plank and two units down
            // for the outer ones, so neighbouring planks curve in opposite ways.
            wave.cubicTo(c.w * 0.3, y - 2 * u * (plank % 2 ? 1 : -1), c.w * 0.6, y + 2 * u, c.w, y);
            c.p.drawPath(wave);
        }
    }
    c.p.restore();
}

void Box(TileCanvas& c, ::Ground ground, std::int32_t frame) {
    Ground(c, ground);
    const double u = c.Unit();
    const bool onTarget = ground == ::Ground::Target;
    // The shadow is drawn before the crate and does not move with the hop, so a raised crate
    // stands clear of it.
    c.Shadow(c.Centre() + QPointF(1.5 * u, 3 * u), 9 * u, 5 * u, 150);
    // A square 15 units on a side, centred and raised by the hop.
    const QRectF box(c.w / 2 - 7.5 * u, c.h / 2 - 7.5 * u - Hop(frame) * u, 15 * u, 15 * u);
    c.p.setPen(QPen(onTarget ? doneEdge : crateEdge, 1.4 * u));
    QLinearGradient face(box.topLeft(), box.bottomRight());
    face.setColorAt(0, onTarget ? doneLight : crateLight);
    face.setColorAt(1, onTarget ? done : crate);
    c.p.setBrush(face);
    c.p.drawRoundedRect(box, 1.5 * u, 1.5 * u);
    // The crate's frame and its diagonal brace.
    c.p.setBrush(Qt::NoBrush);
    c.p.setPen(QPen(onTarget ? doneEdge : crateEdge, 1.1 * u));
    // The inner frame and the single diagonal brace are both inset 2.5 units from the crate's
    // edge.
    c.p.drawRect(box.adjusted(2.5 * u, 2.5 * u, -2.5 * u, -2.5 * u));
    c.p.drawLine(box.topLeft() + QPointF(2.5 * u, 2.5 * u), box.bottomRight() - QPointF(2.5 * u, 2.5 * u));
    if (frame >= 0) SelectionRing(c, 10.5 * u, 1.6 * u, ringDark, ringLight, frame);
}

void Person(TileCanvas& c, ::Ground ground, std::int32_t frame) {
    Ground(c, ground);
    const double u = c.Unit();
    c.Shadow(c.Centre() + QPointF(1.2 * u, 2.5 * u), 8 * u, 5 * u, 150);
    // The rim circle of seven units, then a dome of 5.6 units, which leaves a rim 1.4 units wide.
    // The dome's highlight is set up and to the left.
    c.Ellipse(c.Centre(), 7 * u, 7 * u, helmetRim);
    QRadialGradient dome(c.Centre() + QPointF(-2 * u, -2 * u), 7 * u);
    dome.setColorAt(0, helmetLight);
    dome.setColorAt(1, helmet);
    c.Ellipse(c.Centre(), 5.6 * u, 5.6 * u, dome);
    // The headlamp shows which way the worker faces.
    const QPointF lampAt = c.Centre() + Facing(frame) * 4.2 * u;
    c.Ellipse(lampAt, 1.8 * u, 1.8 * u, headlamp, QPen(helmetRim, 0.6 * u));
    if (frame >= 0) SelectionRing(c, 9.8 * u, 1.6 * u, ringDark, ringLight, frame);
}

}  // namespace workshop

// ---- Daylight: light floor, slate walls, amber boxes that turn green on a target. ----

namespace daylight {

// Daylight palette: a pale floor, a teal target, slate walls, amber boxes that turn green, and a
// figure in a red coat.
const QColor grout = Rgb(0xb9c2ce), floorTop = Rgb(0xeef1f5), floorBottom = Rgb(0xdde2e9);
const QColor targetRing = Rgb(0x159a8c), targetFill = Rgb(0xc4ebe5);
const QColor wallEdge = Rgb(0x1f2840), wallTop = Rgb(0x56678c), wallBottom = Rgb(0x34405d), wallShine = Rgb(0x7487ad);
const QColor boxEdge = Rgb(0x9a4a0c), boxTop = Rgb(0xffb85a), boxBottom = Rgb(0xe57c18), boxLid = Rgb(0xc0620f);
const QColor doneEdge = Rgb(0x1e6e38), doneTop = Rgb(0x7fe08f), doneBottom = Rgb(0x33a552), doneLid = Rgb(0x24803f);
const QColor coat = Rgb(0xd9363e), coatDark = Rgb(0x8e1c24), coatLight = Rgb(0xf0707a), head = Rgb(0xf6d2b0),
             hair = Rgb(0x4a2a1a);
const QColor ringDark = Rgb(0x1b2233), ringLight = Rgb(0xfff4c0);

// A pale floor inset 0.9 units with broadly rounded corners. A target adds a filled ring, an inner
// ring and a dot.
void Ground(TileCanvas& c, ::Ground ground) {
    const double u = c.Unit();
    c.FillTile(grout);
    QLinearGradient face(0, 0, 0, c.h);
    face.setColorAt(0, floorTop);
    face.setColorAt(1, floorBottom);
    c.Fill(c.Hexagon(0.9 * u, 2.5 * u), face);
    if (ground == ::Ground::Target) {
        c.Ellipse(c.Centre(), 8 * u, 8 * u, targetFill, QPen(targetRing, 1.6 * u));
        c.Ellipse(c.Centre(), 4.2 * u, 4.2 * u, Qt::NoBrush, QPen(targetRing, 1.2 * u));
        c.Ellipse(c.Centre(), 1.5 * u, 1.5 * u, targetRing);
    }
}

void Wall(TileCanvas& c) {
    const double u = c.Unit();
    // The floor's grout first, so that the block's outline is smoothed against the floor around it.
    c.FillTile(grout);
    // The dark block hexagon inset 0.2 units, overlaid by the face inset 1.0 unit, leaves an
    // outline about 0.8 units wide.
    c.Fill(c.Hexagon(0.2 * u, 1.5 * u), wallEdge);
    QLinearGradient face(0, 0, c.w * 0.4, c.h);
    face.setColorAt(0, wallTop);
    face.setColorAt(1, wallBottom);
    c.Fill(c.Hexagon(1.0 * u, 2.5 * u), face);
    // A bevel: a lighter band along the upper edges, a darker one inside the lower edges.
    c.p.save();
    // Clipping to the face keeps the bevel strokes from spilling over the dark outline.
    c.p.setClipPath(c.Hexagon(1.0 * u, 2.5 * u), Qt::IntersectClip);
    c.p.setPen(QPen(wallShine, 1.4 * u));
    c.p.setBrush(Qt::NoBrush);
    // The stroke is moved right and down, so its upper-left edges land inside the face near its
    // upper edges while the rest is clipped away. The next stroke does the same in reverse for the
    // lower edges.
    c.p.drawPath(c.Hexagon(1.6 * u, 2.5 * u).translated(0.6 * u, 0.9 * u));
    c.p.setPen(QPen(wallBottom.darker(125), 1.4 * u));
    c.p.drawPath(c.Hexagon(1.6 * u, 2.5 * u).translated(-0.6 * u, -0.9 * u));
    // Refilling the face four units in covers the middle of both strokes, leaving only narrow
    // bands along the edges.
    c.Fill(c.Hexagon(4.0 * u, 2.5 * u), face);
    c.p.restore();
}

void Box(TileCanvas& c, ::Ground ground, std::int32_t frame) {
    Ground(c, ground);
    const double u = c.Unit();
    const bool onTarget = ground == ::Ground::Target;
    const double lift = Hop(frame) * u;
    // The shadow shrinks as the box rises. At frame 1 the hop is 2 units, so the shadow's width
    // becomes 8.5 - 1.2 = 7.3 units.
    c.Shadow(c.Centre() + QPointF(1 * u, 3.5 * u), (8.5 - 0.6 * lift / u) * u, 5 * u, 110);
    // The lid line and tab below are measured from this rectangle, so they rise with it.
    const QRectF box(c.w / 2 - 7 * u, c.h / 2 - 7 * u - lift, 14 * u, 14 * u);
    QLinearGradient face(box.topLeft(), box.bottomLeft());
    face.setColorAt(0, onTarget ? doneTop : boxTop);
    face.setColorAt(1, onTarget ? doneBottom : boxBottom);
    c.p.setPen(QPen(onTarget ? doneEdge : boxEdge, 1.1 * u));
    c.p.setBrush(face);
    c.p.drawRoundedRect(box, 2.6 * u, 2.6 * u);
    // The lid: a band across the top third, and a tab in its middle.
    c.p.setPen(QPen(onTarget ? doneLid : boxLid, 1.0 * u));
    // The lid band lies 4.5 units below the box's top, and the tab lies centred 7 units below it.
    c.p.drawLine(QPointF(box.left() + 1.5 * u, box.top() + 4.5 * u), QPointF(box.right() - 1.5 * u, box.top() + 4.5 * u));
    c.p.setBrush(onTarget ? doneLid : boxLid);
    c.p.setPen(Qt::NoPen);
    c.p.drawRoundedRect(QRectF(box.center().x() - 2 * u, box.top() + 7 * u, 4 * u, 2.2 * u), 0.8 * u, 0.8 * u);
    if (frame >= 0) SelectionRing(c, 10.8 * u, 1.4 * u, ringDark, ringLight, frame);
}

void Person(TileCanvas& c, ::Ground ground, std::int32_t frame) {
    Ground(c, ground);
    const double u = c.Unit();
    c.Shadow(c.Centre() + QPointF(1 * u, 3 * u), 8.5 * u, 5 * u, 110);
    // Seen from above: shoulders across the facing direction with a hand at each end, the head in the
    // middle, its hair at the back.
    const QPointF ahead = Facing(frame);
    // This turns the facing vector back into a clockwise angle from up, in degrees: frame 1 gives
    // (1, 0), so 90. The figure is drawn facing up in local coordinates and then rotated.
    const double angle = std::atan2(ahead.x(), -ahead.y()) * 180 / std::numbers::pi;
    c.p.save();
    c.p.translate(c.Centre());
    c.p.rotate(angle);
    // The hands sit at either end of the shoulders, 1.6 units ahead of the centre.
    c.Ellipse({-6.6 * u, -1.6 * u}, 1.7 * u, 1.7 * u, head, QPen(coatDark, 0.7 * u));
    c.Ellipse({6.6 * u, -1.6 * u}, 1.7 * u, 1.7 * u, head, QPen(coatDark, 0.7 * u));
    QLinearGradient body(0, -4 * u, 0, 4 * u);
    body.setColorAt(0, coatLight);
    body.setColorAt(1, coat);
    c.p.setPen(QPen(coatDark, 1.0 * u));
    c.p.setBrush(body);
    c.p.drawRoundedRect(QRectF(-6.4 * u, -2.6 * u, 12.8 * u, 6.4 * u), 3.2 * u, 3.2 * u);
    c.Ellipse({0, 0}, 4.0 * u, 4.0 * u, head, QPen(coatDark, 0.8 * u));
    c.p.setPen(Qt::NoPen);
    c.p.setBrush(hair);
    // The chord runs from 200 to 340 degrees, the part of the head below local centre, which faces
    // away from the direction the figure looks.
    c.p.drawChord(QRectF(-4.0 * u, -4.0 * u, 8.0 * u, 8.0 * u), 200 * 16, 140 * 16);
    c.p.restore();
    if (frame >= 0) SelectionRing(c, 10.2 * u, 1.4 * u, ringDark, ringLight, frame);
}

}  // namespace daylight

// ---- Stone: sandstone floor, cobbled walls, cubes of copper that turn jade on a target. ----

namespace stone {

// Stone palette: a sandstone floor with flecks, a socket and gem for targets, cobbles, copper or
// jade cubes, and a cloaked figure.
const QColor grout = Rgb(0xa8946e), sand = Rgb(0xdcc9a4), sandDark = Rgb(0xc9b48c), fleck = Rgb(0xb9a37a);
const QColor socket = Rgb(0xb29c74), socketEdge = Rgb(0x8a7552), gem = Rgb(0x2f74d0), gemLight = Rgb(0x9cc8ff);
const QColor mortar = Rgb(0x3b3d42), cobble = Rgb(0x8e9299), cobbleLight = Rgb(0xb8bcc4), cobbleDark = Rgb(0x64686f);
const QColor copperTop = Rgb(0xf0b264), copperLeft = Rgb(0xcc8534), copperRight = Rgb(0x9c5e1e), copperEdge = Rgb(0x5e3510);
const QColor jadeTop = Rgb(0x8ee8b8), jadeLeft = Rgb(0x3fb883), jadeRight = Rgb(0x2a8a5e), jadeEdge = Rgb(0x134a31);
const QColor cloak = Rgb(0x2c7f86), cloakDark = Rgb(0x16474c), hat = Rgb(0xc59a5a), hatLight = Rgb(0xe8c98e),
             feather = Rgb(0xd8402e);
const QColor ringDark = Rgb(0x262019), ringLight = Rgb(0xfff0b0);

// A fixed scatter of specks, the same on every floor tile, so that the floor reads as stone and not plastic.
std::uint32_t Scatter(std::uint32_t n) {
    // Mixes the bits of n so that neighbouring inputs give unrelated outputs. No state is kept, so
    // every tile and every run draws the same specks.
    n ^= n >> 16;
    n *= 0x7feb352dU;
    n ^= n >> 15;
    n *= 0x846ca68bU;
    n ^= n >> 16;
    return n;
}

void Ground(TileCanvas& c, ::Ground ground) {
    const double u = c.Unit();
    c.FillTile(grout);
    QRadialGradient face(c.Centre() + QPointF(-3 * u, -4 * u), c.w * 0.75);
    face.setColorAt(0, sand);
    face.setColorAt(1, sandDark);
    c.Fill(c.Hexagon(0.8 * u, 2 * u), face);
    c.p.setPen(Qt::NoPen);
    // The specks stay in the band between h/4 and 3h/4, where the hexagon spans its full width,
    // and three units in from the sides, so none fall on the grout. Radii run from 0.35 to 0.746
    // units; the odd inputs place x and the even inputs place y.
    for (std::uint32_t i = 0; i < 40; ++i) {
        const double x = 3 * u + (Scatter(2 * i + 1) % 1000) / 1000.0 * (c.w - 6 * u);
        const double y = c.h / 4 + (Scatter(2 * i + 2) % 1000) / 1000.0 * (c.h / 2);
        const double r = (0.35 + (Scatter(i + 97) % 100) / 250.0) * u;
        c.Ellipse({x, y}, r, r, QColor(fleck.red(), fleck.green(), fleck.blue(), 170));
    }
    if (ground == ::Ground::Target) {
        // A carved socket with a gem set in it.
        c.Fill(c.Hexagon(3.6 * u, 2 * u), socketEdge);
        // The socket is inset one unit more than its edge and moved half a unit down, so the dark
        // edge shows thicker along the top.
        c.Fill(c.Hexagon(4.6 * u, 2 * u).translated(0, 0.5 * u), socket);
        QRadialGradient stoneGem(c.Centre() + QPointF(-1 * u, -1 * u), 4.5 * u);
        stoneGem.setColorAt(0, gemLight);
        stoneGem.setColorAt(1, gem);
        c.p.save();
        c.p.translate(c.Centre());
        // Rotating the square 45 degrees about the centre draws the gem as a diamond.
        c.p.rotate(45);
        c.p.setPen(QPen(gem.darker(160), 0.6 * u));
        c.p.setBrush(stoneGem);
        c.p.drawRect(QRectF(-3.2 * u, -3.2 * u, 6.4 * u, 6.4 * u));
        c.p.restore();
    }
}

void Wall(TileCanvas& c) {
    const double u = c.Unit();
    c.FillTile(mortar);
    // Four cobbles packed into the hexagon, each lit from the upper left.
    struct Cobble {
        // The cobble positions and radii are on a 24 by 28 grid, stretched to the tile by sx and
        // sy. For the 48 by 56 tile both factors are 2, so the first cobble is centred at (16,
        // 19).
        double x, y, rx, ry;
    };
    const Cobble cobbles[] = {{8, 9.5, 5.6, 5.0}, {16.2, 10, 5.4, 5.4}, {7.4, 18.6, 5.4, 5.2}, {16, 19, 5.8, 5.0},
                              {12, 3.6, 3.6, 2.6}, {12, 24.6, 3.6, 2.6}, {12, 14.2, 2.8, 3.2}};
    const double sx = c.w / 24.0;
    const double sy = c.h / 28.0;
    c.p.save();
    // The cobbles are clipped to a rounded hexagon 0.8 units in, so the mortar shows around and
    // between them.
    c.p.setClipPath(c.Hexagon(0.8 * u, 1.5 * u), Qt::IntersectClip);
    for (const Cobble& stone : cobbles) {
        const QPointF centre(stone.x * sx, stone.y * sy);
        QRadialGradient lit(centre + QPointF(-stone.rx * sx * 0.4, -stone.ry * sy * 0.5), stone.rx * sx * 1.3);
        lit.setColorAt(0, cobbleLight);
        lit.setColorAt(0.6, cobble);
        lit.setColorAt(1, cobbleDark);
        c.Ellipse(centre, stone.rx * sx, stone.ry * sy, lit, QPen(cobbleDark.darker(130), 0.5 * u));
    }
    c.p.restore();
}

// An upright cube seen from above at an angle: its outline is itself a hexagon.
void Box(TileCanvas& c, ::Ground ground, std::int32_t frame) {
    // Ground, then a shadow that stays put, then the cube raised by the hop.
    Ground(c, ground);
    const double u = c.Unit();
    const bool onTarget = ground == ::Ground::Target;
    c.Shadow(c.Centre() + QPointF(1.5 * u, 4 * u), 9 * u, 4.5 * u, 120);
    const double r = 8.6 * u;
    const QPointF centre = c.Centre() - QPointF(0, Hop(frame) * u);
    // These are the corners of a pointy-topped hexagon of radius r. The top, left and right faces
    // are rhombi that all meet at the centre, so together they fill the outline.
    const double half = r * std::sqrt(3.0) / 2;
    const QPointF top = centre + QPointF(0, -r), upperRight = centre + QPointF(half, -r / 2),
                  lowerRight = centre + QPointF(half, r / 2), bottom = centre + QPointF(0, r),
                  lowerLeft = centre + QPointF(-half, r / 2), upperLeft = centre + QPointF(-half, -r / 2);
    // Round joins and caps make the shared edges of the three faces meet without spikes.
    const QPen edge(onTarget ? jadeEdge : copperEdge, 0.8 * u, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    c.p.setPen(edge);
    c.p.setBrush(onTarget ? jadeTop : copperTop);
    c.p.drawPolygon(QPolygonF({top, upperRight, centre, upperLeft}));
    c.p.setBrush(onTarget ? jadeLeft : copperLeft);
    c.p.drawPolygon(QPolygonF({upperLeft, centre, bottom, lowerLeft}));
    c.p.setBrush(onTarget ? jadeRight : copperRight);
    c.p.drawPolygon(QPolygonF({centre, upperRight, lowerRight, bottom}));
    if (frame >= 0) SelectionRing(c, 10.6 * u, 1.2 * u, ringDark, ringLight, frame);
}

void Person(TileCanvas& c, ::Ground ground, std::int32_t frame) {
    Ground(c, ground);
    const double u = c.Unit();
    c.Shadow(c.Centre() + QPointF(1.2 * u, 3 * u), 8 * u, 4.5 * u, 120);
    const QPointF ahead = Facing(frame);
    // The same rotation as the daylight figure: drawn facing local up, then turned.
    const double angle = std::atan2(ahead.x(), -ahead.y()) * 180 / std::numbers::pi;
    c.p.save();
    c.p.translate(c.Centre());
    c.p.rotate(angle);
    // A cloak, a broad hat on top, and a feather on the hat pointing backwards.
    c.Ellipse({0, 0.9 * u}, 7.8 * u, 6.2 * u, cloak, QPen(cloakDark, 0.8 * u));
    QRadialGradient brim({-1.5 * u, -1.5 * u}, 6 * u);
    brim.setColorAt(0, hatLight);
    brim.setColorAt(1, hat);
    c.Ellipse({0, 0}, 5.2 * u, 5.2 * u, brim, QPen(hat.darker(170), 0.7 * u));
    c.Ellipse({0, 0}, 2.7 * u, 2.7 * u, hat.darker(115));
    c.p.setPen(QPen(feather, 1.2 * u, Qt::SolidLine, Qt::RoundCap));
    // Positive y in local coordinates is behind the figure, so the feather trails backwards from
    // the hat.
    c.p.drawLine(QPointF(1.4 * u, 1.2 * u), QPointF(3.2 * u, 5.8 * u));
    c.p.restore();
    if (frame >= 0) SelectionRing(c, 10.2 * u, 1.2 * u, ringDark, ringLight, frame);
}

}  // namespace stone

// The smooth flag sets antialiasing for every tile and decides whether DrawSkin keeps the picture
// as RGB32 or converts it to indexed colour.
struct ThemeArt {
    bool smooth;
    void (*ground)(TileCanvas&, Ground);
    void (*wall)(TileCanvas&);
    void (*box)(TileCanvas&, Ground, std::int32_t);
    void (*person)(TileCanvas&, Ground, std::int32_t);
};

ThemeArt ArtOf(SkinTheme theme) {
    switch (theme) {
    case SkinTheme::Classic: return {false, classic::Ground, classic::Wall, classic::Box, classic::Person};
    case SkinTheme::Workshop: return {true, workshop::Ground, workshop::Wall, workshop::Box, workshop::Person};
    case SkinTheme::Daylight: return {true, daylight::Ground, daylight::Wall, daylight::Box, daylight::Person};
    case SkinTheme::Stone: return {true, stone::Ground, stone::Wall, stone::Box, stone::Person};
    }
    // A value outside the four listed themes falls back to the daylight art.
    return {true, daylight::Ground, daylight::Wall, daylight::Box, daylight::Person};
}

// A colour table of the picture's own colours; the classic skin uses a few dozen at most.
QImage ToIndexed(const QImage& picture) {
    // The table collects each distinct pixel colour, forced opaque, in the order first seen. Once
    // a 257th colour appears the function gives up and returns a null picture, which
    // WriteUserSkins then skips.
    QList<QRgb> table;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb colour = picture.pixel(x, y) | 0xff000000u;
            if (!table.contains(colour)) table.append(colour);
            if (table.size() > 256) return {};
        }
    // Every pixel's colour is already in the table, so the conversion maps each pixel exactly and
    // no dithering is needed.
    return picture.convertToFormat(QImage::Format_Indexed8, table, Qt::ThresholdDither | Qt::AvoidDither);
}

}  // namespace

// The table is built once and shared. All four tile sizes pass HexTileMask::Fits: each width is
// even and each height is a multiple of four.
const std::array<SkinDesign, 4>& UserSkinDesigns() {
    // Slot 3 is the one the game selects first, so it carries the everyday skin.
    static const std::array<SkinDesign, 4> designs = {{
        {1, "classic", SkinTheme::Classic, 24, 28},
        {2, "workshop", SkinTheme::Workshop, 32, 36},
        {3, "daylight", SkinTheme::Daylight, 38, 44},
        {4, "stone", SkinTheme::Stone, 48, 56},
    }};
    return designs;
}

// Slot 3, for example, gives f_skin3.bmp.
QString SkinFileName(std::int32_t slot) { return QStringLiteral("f_skin%1.bmp").arg(slot); }

QImage DrawSkin(const SkinDesign& design) { return DrawSkin(design.theme, design.tileWidth, design.tileHeight); }

// Returns a null picture for a tile size the mask cannot tile exactly.
QImage DrawSkin(SkinTheme theme, std::int32_t w, std::int32_t h) {
    if (!HexTileMask::Fits(w, h)) return {};
    const HexTileMask mask(w, h);
    const ThemeArt art = ArtOf(theme);

    QImage picture(SkinColumns * w, SkinRows * h, QImage::Format_RGB32);
    // Unused tiles, such as those in row 6, stay white.
    picture.fill(Qt::white);
    QPainter painter(&picture);
    for (std::int32_t row = 0; row < SkinRows; ++row)
        for (std::int32_t column = 0; column < SkinColumns; ++column) {
            const TileContent content = ContentAt(column, row);
            if (!content.used) continue;
            painter.save();
            // The clip is the exact pixel hexagon, never smoothed, so that neighbouring tiles meet without a
            // seam; everything inside it may be smoothed.
            painter.setClipRegion(mask.Region(column * w, row * h));
            painter.translate(column * w, row * h);
            // The theme's art draws in tile coordinates from (0, 0) to (w, h) once translated.
            painter.setRenderHint(QPainter::Antialiasing, art.smooth);
            TileCanvas canvas{painter, static_cast<double>(w), static_cast<double>(h)};
            switch (content.item) {
            case Item::None: art.ground(canvas, content.ground); break;
            case Item::Wall: art.wall(canvas); break;
            case Item::Box: art.box(canvas, content.ground, content.frame); break;
            case Item::Person: art.person(canvas, content.ground, content.frame); break;
            }
            // Restoring resets the clip, transform and antialiasing hint before the next tile.
            painter.restore();
        }
    painter.end();
    // Smooth themes keep their blended RGB32 colours, and classic becomes an 8-bit indexed
    // picture.
    return art.smooth ? picture : ToIndexed(picture);
}

std::int32_t WriteUserSkins(const QString& folder) {
    // Counts the files drawn and saved. A design that fails to draw or save is skipped silently,
    // so the result runs from 0 to 4.
    std::int32_t written = 0;
    for (const SkinDesign& design : UserSkinDesigns()) {
        const QImage picture = DrawSkin(design);
        // Each skin is saved as BMP in the given folder under its slot's file name, replacing any
        // file of that name.
        if (!picture.isNull() && picture.save(QDir(folder).filePath(SkinFileName(design.slot)), "BMP")) ++written;
    }
    return written;
}
