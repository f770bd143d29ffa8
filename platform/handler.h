// Runs an event handler so that no exception crosses the event loop: a platform error ends the
// handler and shows the error box over the handler's window (owner), as the platform's own failures do.
#pragma once

#include "platform/errors.h"
#include "platform/messagebox.h"

#include <exception>
#include <utility>

namespace kalvo {

template <class F> void RunHandler(QWidget* owner, F&& handler) noexcept {
    try {
        std::forward<F>(handler)();
    } catch (const PlatformError& e) {
        ShowErrorBox(owner, e.message());
    } catch (const std::exception& e) {
        ShowErrorBox(owner, QString::fromLocal8Bit(e.what()));
    } catch (...) {
        ShowErrorBox(owner, QStringLiteral("发生未知错误。"));
    }
}

} // namespace kalvo
