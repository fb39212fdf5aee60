// Text of the core (UTF-8, possibly holding the NUL characters that pad four-character
// codes) as a control shows it.
#pragma once

#include <QString>
#include <string>

namespace quillmate {

// UTF-8 to QString with NUL characters left out; CR LF and lone CRs become line breaks.
QString DisplayText(const std::string& text);

}  // namespace quillmate
