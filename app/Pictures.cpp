/*
 * Paints the banner, the command pictures and the program icon with QPainter at run time, which
 * needs a running QGuiApplication. The banner and the program icon share one drawing, scaled from
 * a 64 unit grid; the command pictures put their own sign on the same round badge at a fixed size.
 * Every pixmap is filled before anything else is drawn, because a new QPixmap holds undefined
 * pixels.
 */
#include "app/Pictures.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace tavrin {

namespace {

// The main window has a constant of its own with this value for the label that shows the banner;
// the two must change together.
constexpr int BannerHeight = 90;
constexpr int CommandSize = 32;
const QColor DeepTeal(0, 84, 96);

QPixmap Transparent(int Size) {
  QPixmap picture(Size, Size);
  picture.fill(Qt::transparent);
  return picture;
}

// A round badge in the program's colours; the sign is drawn on top by the caller.
void PaintBadge(QPainter& Painter, int Size, const QColor& From, const QColor& To) {
  QLinearGradient fill(0, 0, 0, Size);
  fill.setColorAt(0, From);
  fill.setColorAt(1, To);
  Painter.setRenderHint(QPainter::Antialiasing);
  Painter.setPen(QPen(To.darker(130), 1));
  Painter.setBrush(fill);
  // One pixel stays free on each side so the outline, which straddles the edge, is not cut off: at
  // size 32 the circle runs from 1 to 31.
  Painter.drawEllipse(QRectF(1, 1, Size - 2, Size - 2));
}

void PaintIcon(QPainter& Painter, int Size) {
  PaintBadge(Painter, Size, QColor(38, 166, 154), DeepTeal);
  // A document with a downward arrow: a blog saved into one file.
  const qreal s = Size / 64.0;
  // The badge leaves its outline pen set; without this the page would get a border as well.
  Painter.setPen(Qt::NoPen);
  Painter.setBrush(Qt::white);
  // At size 32 the scale is 0.5, so the page runs from x 10 to 23 and y 7 to 25. The step from
  // (38, 14) to (46, 22) cuts its upper right corner.
  QPainterPath page;
  page.moveTo(20 * s, 14 * s);
  page.lineTo(38 * s, 14 * s);
  page.lineTo(46 * s, 22 * s);
  page.lineTo(46 * s, 50 * s);
  page.lineTo(20 * s, 50 * s);
  page.closeSubpath();
  Painter.drawPath(page);
  Painter.setPen(QPen(DeepTeal, 4 * s, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  Painter.drawLine(QPointF(33 * s, 24 * s), QPointF(33 * s, 42 * s));
  Painter.drawLine(QPointF(26 * s, 35 * s), QPointF(33 * s, 42 * s));
  Painter.drawLine(QPointF(40 * s, 35 * s), QPointF(33 * s, 42 * s));
}

}  // namespace

QPixmap BannerPicture(int Width) {
  QPixmap picture(Width, BannerHeight);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  QLinearGradient sky(0, 0, Width, BannerHeight);
  sky.setColorAt(0, DeepTeal);
  sky.setColorAt(1, QColor(38, 166, 154));
  painter.fillRect(picture.rect(), sky);
  // Soft circles for some depth.
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(255, 255, 255, 28));
  painter.drawEllipse(QPointF(Width - 90, 20), 80, 80);
  painter.drawEllipse(QPointF(Width - 220, 100), 60, 60);

  QPixmap icon(64, 64);
  icon.fill(Qt::transparent);
  {
    // The inner block ends this painter before the icon is drawn into the banner.
    QPainter iconPainter(&icon);
    PaintIcon(iconPainter, 64);
  }
  // Centred in the height: (90 - 64) / 2 is 13.
  painter.drawPixmap(16, 13, icon);

  QFont title = painter.font();
  title.setPixelSize(34);
  title.setBold(true);
  painter.setFont(title);
  painter.setPen(Qt::white);
  painter.drawText(QRect(92, 8, Width - 100, 44), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Tavrin"));
  QFont subtitle = painter.font();
  subtitle.setPixelSize(15);
  subtitle.setBold(false);
  painter.setFont(subtitle);
  painter.setPen(QColor(224, 242, 241));
  painter.drawText(QRect(94, 50, Width - 100, 26), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("블로그 백업 · 변환 · 이사"));
  return picture;
}

QPixmap BackPicture() {
  QPixmap picture = Transparent(CommandSize);
  QPainter painter(&picture);
  PaintBadge(painter, CommandSize, QColor(255, 183, 77), QColor(230, 120, 0));
  painter.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.drawLine(QPointF(9, 16), QPointF(23, 16));
  painter.drawLine(QPointF(9, 16), QPointF(15, 10));
  painter.drawLine(QPointF(9, 16), QPointF(15, 22));
  return picture;
}

QPixmap ServerPicture() {
  QPixmap picture = Transparent(CommandSize);
  QPainter painter(&picture);
  PaintBadge(painter, CommandSize, QColor(100, 181, 246), QColor(21, 101, 192));
  painter.setPen(Qt::NoPen);
  for (int row = 0; row < 3; ++row) {
    // Set again for each row, since the green lamp below changes the brush.
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(9, 8 + row * 6, 14, 4.5), 1, 1);
    painter.setBrush(QColor(76, 175, 80));
    painter.drawEllipse(QPointF(20.5, 10.25 + row * 6), 1.2, 1.2);
  }
  return picture;
}

QIcon ProgramIcon() {
  QIcon icon;
  for (int size : {16, 32, 48, 64, 128}) {
    QPixmap picture = Transparent(size);
    QPainter painter(&picture);
    PaintIcon(painter, size);
    // Ended by hand so the picture is finished before the icon takes it.
    painter.end();
    icon.addPixmap(picture);
  }
  return icon;
}

}  // namespace tavrin
