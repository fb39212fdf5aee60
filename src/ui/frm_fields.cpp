/*
 * Shows the fields of a definition as lines of text in a small modal-style window. The constructor
 * builds the controls with an empty list; the first show event calls Load, which turns the
 * definition behind XDF into lines and selects the first. Each line holds TAB characters, which
 * TabStopDelegate turns into aligned columns when it paints a row, so the fixed-pitch font and the
 * delegate work together.
 */
#include "ui/frm_fields.h"

#include <QApplication>
#include <QFontDatabase>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>
#include <QStyledItemDelegate>
#include <QTextLayout>

#include "form/field_list_lines.h"
#include "ui/display_text.h"
#include "ui/twips.h"

namespace quillmate {
namespace {

// Draws TAB characters as columns eight characters apart, as a classic list box does.
class TabStopDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  // The style draws the row without its text, which gives the background, selection and focus; the
  // text is then painted over it piece by piece, one piece for each column.
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    QStyleOptionViewItem item(option);
    initStyleOption(&item, index);
    const QString text = item.text;
    item.text.clear();
    const QWidget* widget = option.widget;
    QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);

    const QRect area = style->subElementRect(QStyle::SE_ItemViewItemText, &item, widget);
    const int stop = item.fontMetrics.horizontalAdvance(QLatin1Char('0')) * 8;
    painter->save();
    painter->setFont(item.font);
    painter->setPen(item.palette.color(QPalette::Normal, (item.state & QStyle::State_Selected)
                                                             ? QPalette::HighlightedText
                                                             : QPalette::Text));
    const QStringList columns = text.split(QLatin1Char('\t'));
    int x = area.left() + 2;
    for (int i = 0; i < columns.size(); ++i) {
      // Offsets count from the left text edge. With a stop of 64 pixels, a column ending at offset
      // 70 gives (70 / 64 + 1) * 64 = 128. One ending exactly at 64 also moves on to 128, so
      // neighbouring columns never touch.
      if (i > 0) x = area.left() + 2 + ((x - area.left() - 2) / stop + 1) * stop;
      painter->drawText(QRect(x, area.top(), area.right() - x, area.height()),
                        Qt::AlignLeft | Qt::AlignVCenter, columns[i]);
      x += item.fontMetrics.horizontalAdvance(columns[i]);
    }
    painter->restore();
  }
};

}  // namespace

frmFields::frmFields(QWidget* parent)
    : QDialog(parent),
      Label1_(new QLabel(QStringLiteral("(FieldNo, Field Name, Field Type)"), this)),
      lstFields_(new QListWidget(this)),
      cmdOK_(new QPushButton(QStringLiteral("OK"), this)) {
  setObjectName(QStringLiteral("frmFields"));
  setWindowTitle(QStringLiteral("Field Structure"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  Label1_->setObjectName(QStringLiteral("Label1"));
  lstFields_->setObjectName(QStringLiteral("lstFields"));
  cmdOK_->setObjectName(QStringLiteral("cmdOK"));

  QFont bold = Label1_->font();
  bold.setBold(true);
  Label1_->setFont(bold);

  QFont fixed(QStringLiteral("Courier New"));
  fixed.setStyleHint(QFont::TypeWriter);
  fixed.setFixedPitch(true);
  fixed.setPointSizeF(9.75);
  // Qt may substitute a proportional font when the named one is not installed; the system's fixed
  // font then takes its place.
  if (!QFontInfo(fixed).fixedPitch()) {
    fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setStyleHint(QFont::TypeWriter);
    fixed.setFixedPitch(true);
    fixed.setPointSizeF(9.75);
  }
  lstFields_->setFont(fixed);
  // The view does not take ownership of a delegate, so the list is made its parent and deletes it.
  lstFields_->setItemDelegate(new TabStopDelegate(lstFields_));
  lstFields_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  lstFields_->setMinimumSize(TwipsX(this, 3735), TwipsY(this, 3585));

  // OK answers both Enter and Esc.
  cmdOK_->setDefault(true);
  connect(cmdOK_, &QPushButton::clicked, this, &QDialog::accept);

  auto* grid = new QGridLayout(this);
  grid->addWidget(Label1_, 0, 0, 1, 2);
  grid->addWidget(lstFields_, 1, 0, 1, 2);
  grid->addWidget(cmdOK_, 2, 1);
  grid->setColumnStretch(0, 1);
  grid->setSizeConstraint(QLayout::SetFixedSize);
  // Sized now, so that showing it centres it on its owner.
  adjustSize();
}

void frmFields::showEvent(QShowEvent* event) {
  Load();
  QDialog::showEvent(event);
}

void frmFields::Load() {
  if (loaded_) return;
  // Set before the check of XDF: a definition assigned after the first showing is not listed.
  loaded_ = true;
  if (!XDF) return;
  for (const std::string& line : FieldListLines(*XDF)) lstFields_->addItem(DisplayText(line));
  if (lstFields_->count() > 0) lstFields_->setCurrentRow(0);
}

}  // namespace quillmate
