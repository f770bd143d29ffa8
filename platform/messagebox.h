// The program's message boxes: caption "Kalvo", the text, one OK button ("确定"), modal.
#pragma once

#include <QString>

class QWidget;

#include <functional>

namespace kalvo {

enum class MessageKind { Message, Error, Question };

// Each box belongs to the window that asks for it, given as that window or any control on it: the
// window manager keeps a box above its window and places it there. A window that is not on screen
// (the settings dialog made only to store the defaults) hands its boxes to the window it belongs to.
// The window that happens to be active is no substitute: on Wayland it is at times none at all,
// and a box without a window goes under the main window at the next click on it.

// The standard message box: no icon.
void ShowMessage(QWidget* owner, const QString& text);
// The standard error box, for failures raised by the platform (a file that cannot be written).
void ShowErrorBox(QWidget* owner, const QString& text);

// A question before a step that cannot be taken back: the text, a button that takes the step and
// one that does not, which is the default (Enter, Esc and closing the box all choose it). Returns
// whether the player chose to go on.
bool AskBeforeDoing(QWidget* owner, const QString& text, const QString& doIt, const QString& dont);

// The window that a box asked for by owner stands over.
QWidget* BoxParent(QWidget* owner);

// The text as the box lays it out: a lone CR, like CR LF and LF, breaks the line.
QString MessageDisplayText(const QString& text);

// Tests take the boxes instead of showing them; an empty function shows them again. The hook is
// told the window the box would have stood over.
using MessageHook = std::function<void(MessageKind kind, const QString& text, QWidget* parent)>;
// A question taken by the hook gets this answer; setting the hook, or taking it away, resets it to
// the safe answer, no.
void SetMessageHookForTesting(MessageHook hook);
void SetQuestionAnswerForTesting(bool goOn);

} // namespace kalvo
