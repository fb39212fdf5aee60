/*
 * Builds the About dialog: a painted banner above two labels and an OK button, in a grid of fixed
 * size. The constructor creates and lays out the controls, while the caption and version text wait
 * for Load, which showEvent calls before the base class handles the event. Layout measures go
 * through TwipsX and TwipsY; the banner's drawing is scaled from its own height.
 */
#include "ui/frm_about.h"

#include <QGridLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QShowEvent>

#include "form/version_text.h"
#include "ui/twips.h"
#include "util/platform/user_interface.h"

namespace quillmate {
namespace {

// The banner across the top, drawn at the screen's own resolution: a dusk-blue band with a
// quill sweeping over a sheet of lines, the handheld's data turning into text.
class Banner : public QWidget {
 public:
  explicit Banner(QWidget* parent) : QWidget(parent) {
    // A plain QWidget has no size hint, so this minimum is what gives the layout the banner's
    // size.
    setMinimumSize(TwipsX(this, 6030), TwipsY(this, 900));
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = rect();
    QLinearGradient sky(area.topLeft(), area.topRight());
    sky.setColorAt(0.0, QColor(16, 36, 92));
    sky.setColorAt(1.0, QColor(70, 130, 180));
    painter.fillRect(area, sky);

    // The shapes scale with h: at height 60 the sheet is 66 wide and 42 high and starts 96 from
    // the right edge, leaving 96 - 66 = 30 free.
    const qreal h = area.height();
    // A sheet of ruled lines at the right.
    const QRectF sheet(area.width() - h * 1.6, h * 0.15, h * 1.1, h * 0.7);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(254, 255, 215));
    painter.drawRoundedRect(sheet, h * 0.05, h * 0.05);
    painter.setPen(QPen(QColor(70, 130, 180), h * 0.03));
    for (int line = 1; line <= 4; ++line) {
      // Dividing by five gives four lines with equal gaps at top and bottom: on a sheet 42 high
      // they lie 8.4, 16.8, 25.2 and 33.6 below its top.
      const qreal y = sheet.top() + sheet.height() * line / 5.0;
      painter.drawLine(QPointF(sheet.left() + h * 0.1, y), QPointF(sheet.right() - h * 0.1, y));
    }
    // The quill.
    QPainterPath quill;
    const QPointF tip(sheet.left() + h * 0.15, sheet.bottom() - h * 0.05);
    quill.moveTo(tip);
    // The first curve rises from the tip to the feather's end; the second returns through lower
    // control points, so the two enclose a narrow blade.
    quill.cubicTo(tip + QPointF(h * 0.2, -h * 0.5), tip + QPointF(h * 0.7, -h * 0.75),
                  tip + QPointF(h * 1.0, -h * 0.8));
    quill.cubicTo(tip + QPointF(h * 0.6, -h * 0.45), tip + QPointF(h * 0.35, -h * 0.25), tip);
    painter.setPen(QPen(QColor(255, 255, 255, 200), h * 0.015));
    painter.setBrush(QColor(255, 255, 255, 170));
    painter.drawPath(quill);

    QFont title = font();
    title.setBold(true);
    // Sized in pixels to follow the banner: height 60 gives 25. The floor of 8 matters for tiny
    // heights, as setPixelSize needs a value above zero.
    title.setPixelSize(qMax(8, static_cast<int>(h * 0.42)));
    painter.setFont(title);
    painter.setPen(Qt::white);
    painter.drawText(area.adjusted(h * 0.3, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Quillmate"));
  }
};

}  // namespace

frmAbout::frmAbout(QWidget* parent)
    : QDialog(parent),
      Image1_(new Banner(this)),
      Label2_(new QLabel(QStringLiteral("Quillmate File Conversion Utility"), this)),
      lblVersion_(new QLabel(this)),
      cmdOK_(new QPushButton(QStringLiteral("OK"), this)) {
  setObjectName(QStringLiteral("frmAbout"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  Image1_->setObjectName(QStringLiteral("Image1"));
  Label2_->setObjectName(QStringLiteral("Label2"));
  lblVersion_->setObjectName(QStringLiteral("lblVersion"));
  cmdOK_->setObjectName(QStringLiteral("cmdOK"));

  QPalette black = palette();
  black.setColor(QPalette::Window, Qt::black);
  setPalette(black);
  setAutoFillBackground(true);

  QPalette light = Label2_->palette();
  light.setColor(QPalette::WindowText, palette().color(QPalette::HighlightedText));
  for (QLabel* label : {Label2_, lblVersion_}) {
    label->setPalette(light);
    label->setAttribute(Qt::WA_TranslucentBackground);
  }
  QFont name = Label2_->font();
  name.setPointSizeF(12);
  name.setBold(true);
  Label2_->setFont(name);
  QFont version = lblVersion_->font();
  version.setPointSizeF(9.75);
  version.setBold(true);
  lblVersion_->setFont(version);

  // OK answers Enter and Esc.
  cmdOK_->setDefault(true);
  cmdOK_->setMinimumWidth(TwipsX(this, 1260));
  connect(cmdOK_, &QPushButton::clicked, this, &QDialog::accept);

  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(0, 0, TwipsX(this, 90), TwipsY(this, 110));
  grid->addWidget(Image1_, 0, 0, 1, 2);
  grid->setRowMinimumHeight(1, TwipsY(this, 180));
  const int indent = TwipsX(this, 120);
  auto* name_row = new QHBoxLayout;
  name_row->addSpacing(indent);
  name_row->addWidget(Label2_);
  grid->addLayout(name_row, 2, 0, 1, 2);
  auto* version_row = new QHBoxLayout;
  version_row->addSpacing(indent);
  version_row->addWidget(lblVersion_);
  grid->addLayout(version_row, 3, 0, 1, 2);
  // Row 4 holds no widget; it is the gap between the version and the button.
  grid->setRowMinimumHeight(4, TwipsY(this, 1500));
  grid->setRowStretch(4, 1);
  grid->addWidget(cmdOK_, 5, 1);
  // Column 0 takes the spare width, which keeps OK at the right.
  grid->setColumnStretch(0, 1);
  // The dialog follows the layout's size hint and cannot be resized by hand, so a long version
  // text set later by Load can still widen it.
  grid->setSizeConstraint(QLayout::SetFixedSize);
  // Sized now, so that showing it centres it on its owner.
  adjustSize();
}

void frmAbout::showEvent(QShowEvent* event) {
  Load();
  QDialog::showEvent(event);
}

void frmAbout::Load() {
  if (loaded_) return;
  loaded_ = true;
  setWindowTitle(QStringLiteral("About ") + QString::fromUtf8(kAppTitle));
  lblVersion_->setText(QString::fromStdString(VersionText()));
}

}  // namespace quillmate
