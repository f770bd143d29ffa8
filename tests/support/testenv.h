// A scratch program folder, a fresh game state and the message boxes captured instead of shown.
#pragma once

#include "platform/messagebox.h"

#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kalvo::test {

struct CapturedMessage {
    MessageKind kind;
    QString text;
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

private:
    QTemporaryDir dir_;
};

// Bytes of a file, or an empty array when it is missing.
QByteArray ReadBytes(const QString& path);
void WriteBytes(const QString& path, const QByteArray& bytes);

} // namespace kalvo::test
