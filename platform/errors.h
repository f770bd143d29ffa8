// Errors that the platform layer raises and the window layer reports.
#pragma once

#include <QString>
#include <stdexcept>

namespace kalvo {

// A file operation failed (a folder not writable, a disk full). The running command ends and the
// message is shown in the error box, as the platform's own errors would be.
class PlatformError : public std::runtime_error {
  public:
    explicit PlatformError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

  private:
    QString message_;
};

} // namespace kalvo
