/*
 * Shows a plain-text tip below a field, the style's tooltip panel painted first and the label's
 * text over it. Show replaces the text and restarts a single-shot timer; its end only calls the
 * callback, and hiding the tip is left to Hide.
 */
#include "field_tip.h"

#include <QStyle>
#include <QStyleOptionFrame>
#include <QStylePainter>
#include <QToolTip>
#include <utility>

#include "field_rules.h"

namespace dunmere {

FieldTip::FieldTip(QWidget* window) : QLabel(window, Qt::ToolTip | Qt::BypassGraphicsProxyWidget) {
  setObjectName(QStringLiteral("fieldTip"));
  // The tooltips' colours, font and frame, as the style gives them.
  setForegroundRole(QPalette::ToolTipText);
  setBackgroundRole(QPalette::ToolTipBase);
  setPalette(QToolTip::palette());
  setFont(QToolTip::font());
  setMargin(1 + style()->pixelMetric(QStyle::PM_ToolTipLabelFrameWidth, nullptr, this));
  setFrameStyle(QFrame::NoFrame);
  setIndent(1);
  setTextFormat(Qt::PlainText);
  // The style's hint runs to 255, the window's opacity to 1.0.
  setWindowOpacity(style()->styleHint(QStyle::SH_ToolTipLabel_Opacity, nullptr, this) / 255.0);
  time_.setSingleShot(true);
  connect(&time_, &QTimer::timeout, this, [this] {
    // Emptied before the call, so that a callback may call Show or Hide without destroying itself
    // while it runs.
    if (expired_) std::exchange(expired_, nullptr)();
  });
}

void FieldTip::Show(QWidget* field, const QString& text, int milliseconds,
                    std::function<void()> expired) {
  setText(text);
  adjustSize();
  // Below the field's left edge, where the eye is.
  move(field->mapToGlobal(QPoint(0, field->height() + kTipGap)));
  show();
  raise();
  expired_ = std::move(expired);
  time_.start(milliseconds);
}

void FieldTip::Hide() {
  time_.stop();
  // A tip hidden early does not report that it expired.
  expired_ = nullptr;
  hide();
}

void FieldTip::paintEvent(QPaintEvent* event) {
  QStylePainter painter(this);
  QStyleOptionFrame option;
  option.initFrom(this);
  painter.drawPrimitive(QStyle::PE_PanelTipLabel, option);
  // QLabel paints with a painter of its own, and a widget takes one at a time.
  painter.end();
  QLabel::paintEvent(event);
}

void FieldTip::resizeEvent(QResizeEvent* event) {
  // A style may round the tip's corners.
  QStyleHintReturnMask mask;
  QStyleOption option;
  option.initFrom(this);
  if (style()->styleHint(QStyle::SH_ToolTip_Mask, &option, this, &mask)) setMask(mask.region);
  QLabel::resizeEvent(event);
}

}  // namespace dunmere
