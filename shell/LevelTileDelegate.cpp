// The browser's tiles, with their pictures drawn in the background on first show and kept in a bounded cache.
#include "shell/LevelTileDelegate.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include "records/Collection.h"
#include "shell/CountText.h"
#include "shell/LevelGridModel.h"
#include "shell/LevelThumbnail.h"
#include "shell/Skin.h"
#include "shell/ThreadHandOff.h"

namespace {

constexpr int Padding = 6;
// Only its address is used: the picture work reads it without reading anything the queuing thread wrote.
char PictureHandOff;
// Enough pictures for several screens of a large window; beyond it the oldest are drawn again when needed.
constexpr int CachedPictureKilobytes = 48 * 1024;
const QColor SolvedColour(0x3C, 0x8D, 0x40);
const QColor InProgressColour(0xD9, 0x7A, 0x1A);
const QColor SnapshotColour(0x3A, 0x6E, 0xB5);
// Requests beyond this many were for tiles long scrolled past; they are dropped and asked for again if seen.
constexpr std::size_t MostPending = 128;

// The marks of kept moves, on the picture's left: a dot of play for moves in progress, and a folded corner
// with the count for snapshots. Both stand on a light disc so that they show on any skin.
void DrawKeptMarks(QPainter& painter, const QRectF& box, bool inProgress, int snapshots, const QFont& font) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QRectF at = box;
    if (inProgress) {
        painter.setPen(QPen(Qt::white, 1.5));
        painter.setBrush(InProgressColour);
        painter.drawEllipse(at);
        // A play triangle: the level goes on from where it was left.
        QPainterPath play;
        play.moveTo(at.left() + at.width() * 0.38, at.top() + at.height() * 0.28);
        play.lineTo(at.left() + at.width() * 0.74, at.top() + at.height() * 0.5);
        play.lineTo(at.left() + at.width() * 0.38, at.top() + at.height() * 0.72);
        play.closeSubpath();
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        painter.drawPath(play);
        at.translate(at.width() + 2, 0);
    }
    if (snapshots > 0) {
        painter.setPen(QPen(Qt::white, 1.5));
        painter.setBrush(SnapshotColour);
        painter.drawRoundedRect(at, 3, 3);
        QFont small = font;
        small.setBold(true);
        small.setPixelSize(std::max(8, static_cast<int>(at.height() * 0.7)));
        painter.setFont(small);
        painter.setPen(Qt::white);
        painter.drawText(at, Qt::AlignCenter, snapshots > 9 ? QStringLiteral("9+") : QString::number(snapshots));
    }
    painter.restore();
}

// A round badge with a tick, the solved mark.
void DrawSolvedBadge(QPainter& painter, const QRectF& box) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::white, 1.5));
    painter.setBrush(SolvedColour);
    painter.drawEllipse(box);
    QPainterPath tick;
    tick.moveTo(box.left() + box.width() * 0.27, box.top() + box.height() * 0.52);
    tick.lineTo(box.left() + box.width() * 0.44, box.top() + box.height() * 0.69);
    tick.lineTo(box.left() + box.width() * 0.74, box.top() + box.height() * 0.34);
    painter.setPen(QPen(Qt::white, std::max(1.5, box.width() / 8), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(tick);
    painter.restore();
}

// The event that tells the window's thread that pictures wait; asked for once, since the kinds are few.
QEvent::Type PicturesArrivedEvent() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

}  // namespace

LevelTileDelegate::LevelTileDelegate(const Collection* collection, const Skin* skin, QObject* parent)
    : QStyledItemDelegate(parent),
      collection(collection),
      pictures(CachedPictureKilobytes),
      thumbnails(std::make_shared<const LevelThumbnail>(skin)),
      picturesArrived(PicturesArrivedEvent()) {
    // One thread: the other core is the game's.
    painters.setMaxThreadCount(1);
    // Sizes follow the font, so tiles keep their proportions at every text size.
    const QFontMetrics metrics(QApplication::font());
    const int line = metrics.height();
    picture = QSize(line * 9, line * 6);
    tile = QSize(picture.width() + 2 * Padding, picture.height() + 2 * line + 3 * Padding);
}

LevelTileDelegate::~LevelTileDelegate() {
    painters.clear();
    painters.waitForDone();
}

QSize LevelTileDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const { return tile; }

const QImage* LevelTileDelegate::Picture(std::int32_t number, qreal ratio) const {
    if (!collection || !collection->IsLevel(number)) return nullptr;
    if (ratio != pictureRatio) {
        // A move to a screen of another density draws every picture again.
        pictures.clear();
        painters.clear();
        pending.clear();
        pictureRatio = ratio;
    }
    if (const QImage* cached = pictures.object(number)) return cached;
    if (pending.count(number) != 0) return nullptr;
    if (pending.size() >= MostPending) {
        // A running picture still arrives; the queued ones are asked for again when their tiles show.
        painters.clear();
        pending.clear();
    }
    pending.insert(number);
    const Board* level = collection->levels[static_cast<std::size_t>(number)].get();
    auto* self = const_cast<LevelTileDelegate*>(this);
    QRunnable* work = QRunnable::create([self, level, number, ratio, size = picture, art = thumbnails,
                                         arrived = picturesArrived] {
        TakeOver(&PictureHandOff);
        QImage image = art->Draw(*level, size, ratio);
        const std::lock_guard<std::mutex> hold(self->inboxLock);
        self->inbox.push_back({number, ratio, std::move(image)});
        // A bare event, made under the lock, so the other side's taking of the lock orders it too.
        QCoreApplication::postEvent(self, new QEvent(arrived));
    });
    HandOver(&PictureHandOff);
    painters.start(work, ++requests);
    return nullptr;
}

void LevelTileDelegate::customEvent(QEvent*) {
    // The event itself is not read: it was made on the painting thread, and only pictures come this way.
    std::vector<Finished> arrived;
    {
        const std::lock_guard<std::mutex> hold(inboxLock);
        arrived.swap(inbox);
    }
    for (const Finished& finished : arrived) Deliver(finished.number, finished.ratio, finished.image);
}

void LevelTileDelegate::Deliver(std::int32_t number, qreal ratio, const QImage& image) {
    pending.erase(number);
    if (ratio != pictureRatio) return;
    ++drawn;
    pictures.insert(number, new QImage(image), std::max<qsizetype>(1, image.sizeInBytes() / 1024));
    if (pictureReady) pictureReady();
}

void LevelTileDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QRect r = option.rect;
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    const QPalette& palette = option.palette;

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRectF frame = QRectF(r).adjusted(1.5, 1.5, -1.5, -1.5);
    painter->setPen(selected ? QPen(palette.color(QPalette::Highlight), 2.5) : QPen(palette.color(QPalette::Mid), 1));
    painter->setBrush(selected ? palette.color(QPalette::Highlight).lighter(175) : palette.color(QPalette::Base));
    painter->drawRoundedRect(frame, 6, 6);

    const std::int32_t number = index.data(LevelGridModel::NumberRole).toInt();
    const QRect pictureRect(r.left() + Padding, r.top() + Padding, picture.width(), picture.height());
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    if (const QImage* image = Picture(number, ratio)) painter->drawImage(pictureRect.topLeft(), *image);

    const auto mark = static_cast<LevelMark>(index.data(LevelGridModel::MarkRole).toInt());
    const QFontMetrics metrics(opt.font);
    const int line = metrics.height();
    if (mark == LevelMark::Solved) {
        const int badge = line + 2;
        DrawSolvedBadge(*painter, QRectF(pictureRect.right() - badge, pictureRect.top(), badge, badge));
    }
    const bool inProgress = index.data(LevelGridModel::InProgressRole).toBool();
    const int snapshots = index.data(LevelGridModel::SnapshotsRole).toInt();
    if (inProgress || snapshots > 0) {
        const int badge = line + 2;
        DrawKeptMarks(*painter, QRectF(pictureRect.left(), pictureRect.top(), badge, badge), inProgress, snapshots, opt.font);
    }

    const QColor text = palette.color(QPalette::Text);
    QRect textRect(r.left() + Padding, pictureRect.bottom() + Padding, picture.width(), line);
    QFont bold = opt.font;
    bold.setBold(true);
    const QString numberText = QString::number(number);
    painter->setFont(bold);
    painter->setPen(text);
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, numberText);
    const int numberWidth = QFontMetrics(bold).horizontalAdvance(numberText + QLatin1Char(' '));
    painter->setFont(opt.font);
    const QString title = metrics.elidedText(opt.text, Qt::ElideRight, textRect.width() - numberWidth);
    painter->drawText(textRect.adjusted(numberWidth, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, title);

    textRect.translate(0, line);
    QString detail;
    if (mark == LevelMark::Solved) {
        detail = CountText(index.data(LevelGridModel::PushesRole).toInt(), "push", "pushes") + QStringLiteral(", ") +
                 CountText(index.data(LevelGridModel::MovesRole).toInt(), "move", "moves");
        painter->setPen(SolvedColour);
    } else if (mark == LevelMark::Unsolved) {
        detail = QStringLiteral("Not solved");
        painter->setPen(palette.color(QPalette::PlaceholderText));
    }
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, metrics.elidedText(detail, Qt::ElideRight, textRect.width()));
    painter->restore();
}
