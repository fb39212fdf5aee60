/*
 * Paints two icons with QPainter, each on its own transparent 128 by 128 canvas and in fixed
 * coordinates of that square. Both end the painter before the canvas goes into the icon, since a
 * pixmap should not be copied while it is being painted on.
 */
#include "ui/button_pictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace quillmate {
namespace {

constexpr int kSize = 128;

QPixmap Canvas() {
  QPixmap canvas(kSize, kSize);
  canvas.fill(Qt::transparent);
  return canvas;
}

void Arrow(QPainter& painter, qreal y, bool rightwards, const QColor& colour) {
  const qreal tail = rightwards ? 14 : 114;
  const qreal head = rightwards ? 114 : 14;
  // dir mirrors the head, so one path serves both ways: rightwards its base lies at 114 - 30 = 84,
  // leftwards at 14 + 30 = 44.
  const qreal dir = rightwards ? 1 : -1;
  QPainterPath path;
  path.moveTo(tail, y - 9);
  path.lineTo(head - dir * 30, y - 9);
  path.lineTo(head - dir * 30, y - 24);
  path.lineTo(head, y);
  path.lineTo(head - dir * 30, y + 24);
  path.lineTo(head - dir * 30, y + 9);
  path.lineTo(tail, y + 9);
  path.closeSubpath();
  painter.setPen(QPen(colour.darker(150), 3));
  painter.setBrush(colour);
  painter.drawPath(path);
}

}  // namespace

QIcon ConvertPicture() {
  QPixmap canvas = Canvas();
  QPainter painter(&canvas);
  painter.setRenderHint(QPainter::Antialiasing);
  Arrow(painter, 40, true, QColor(46, 139, 87));
  Arrow(painter, 88, false, QColor(65, 105, 225));
  painter.end();
  return QIcon(canvas);
}

QIcon ExitPicture() {
  QPixmap canvas = Canvas();
  QPainter painter(&canvas);
  painter.setRenderHint(QPainter::Antialiasing);
  // Frame and dark doorway.
  painter.setPen(QPen(QColor(90, 60, 30), 4));
  painter.setBrush(QColor(40, 40, 40));
  painter.drawRect(QRectF(30, 12, 68, 104));
  // The door swung open towards the viewer.
  QPainterPath door;
  // The hinge side is the frame's left edge, x 30; the free edge at x 70 runs lower, from 24 to
  // 124, which gives the perspective.
  door.moveTo(30, 12);
  door.lineTo(70, 24);
  door.lineTo(70, 124);
  door.lineTo(30, 116);
  door.closeSubpath();
  painter.setBrush(QColor(181, 121, 61));
  painter.drawPath(door);
  painter.setBrush(QColor(240, 200, 80));
  painter.setPen(Qt::NoPen);
  painter.drawEllipse(QPointF(62, 72), 4.5, 4.5);
  painter.end();
  return QIcon(canvas);
}

}  // namespace quillmate
