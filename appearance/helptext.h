// The text that "帮助文档" shows: the rules and every command, one line each.
#pragma once

#include <QString>

namespace kalvo {

// Lines end with a lone CR (no line feed); the message box breaks the line at each one.
QString HelpText();

} // namespace kalvo
