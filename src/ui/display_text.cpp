/*
 * Makes text displayable; CR LF is replaced before lone CR, or each pair would give two breaks.
 */
#include "ui/display_text.h"

namespace quillmate {

QString DisplayText(const std::string& text) {
  QString shown = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  shown.remove(QChar(u'\0'));
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return shown;
}

}  // namespace quillmate
