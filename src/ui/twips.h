// Sizes given in twips (1/1440 inch) on the classic 8-point dialog font, turned into pixels
// of the widget's own font, so that a layout keeps its proportions at any font size or
// screen scale.
#pragma once

#include <QFontMetrics>
#include <QWidget>

namespace quillmate {

// The classic dialog font measured about 90 twips per average character and 195 twips per
// line.
inline int TwipsX(const QWidget* widget, int twips) {
  return twips * QFontMetrics(widget->font()).averageCharWidth() / 90;
}
inline int TwipsY(const QWidget* widget, int twips) {
  return twips * QFontMetrics(widget->font()).height() / 195;
}

}  // namespace quillmate
