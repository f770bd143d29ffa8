// The program's message boxes: caption "Kalvo", the text, one OK button ("确定"), modal.
#pragma once

#include <QString>

#include <functional>

namespace kalvo {

enum class MessageKind { Message, Error };

// The standard message box: no icon.
void ShowMessage(const QString& text);
// The standard error box, for failures raised by the platform (a file that cannot be written).
void ShowErrorBox(const QString& text);

// The text as the box lays it out: a lone CR, like CR LF and LF, breaks the line.
QString MessageDisplayText(const QString& text);

// Tests take the boxes instead of showing them; an empty function shows them again.
using MessageHook = std::function<void(MessageKind kind, const QString& text)>;
void SetMessageHookForTesting(MessageHook hook);

} // namespace kalvo
