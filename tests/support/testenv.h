// A scratch program folder, a fresh game state and the message boxes captured instead of shown.
#pragma once

#include "platform/messagebox.h"
#include "support/files.h"

#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kalvo::test {

struct CapturedMessage {
    MessageKind kind;
    QString text;
    QWidget* parent = nullptr; // the window the box would have stood over
};

class KalvoTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    QString folder() const { return dir_.path() + QLatin1Char('/'); }
    QString file(const QString& name) const { return folder() + name; }
    // The texts of the boxes shown since the last call, then forgotten.
    QStringList takeMessages();
    std::vector<CapturedMessage> messages;
    // The game's clock, in milliseconds: it stands still unless a test moves it.
    qint64 clockMs = 1'000'000;

  private:
    QTemporaryDir dir_;
};

} // namespace kalvo::test
