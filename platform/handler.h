// Runs an event handler so that no exception crosses the event loop: a platform error ends the
// handler and shows the error box, as the platform's own failures do.
#pragma once

#include "platform/errors.h"
#include "platform/messagebox.h"

#include <exception>
#include <utility>

namespace kalvo {

template <class F> void RunHandler(F&& handler) noexcept {
    try {
        std::forward<F>(handler)();
    } catch (const PlatformError& e) {
        ShowErrorBox(e.message());
    } catch (const std::exception& e) {
        ShowErrorBox(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        ShowErrorBox(QStringLiteral("发生未知错误。"));
    }
}

} // namespace kalvo
