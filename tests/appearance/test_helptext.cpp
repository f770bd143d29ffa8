// The help text's shape: its lines, its empty lines and its line ends.
#include "appearance/helptext.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace kalvo {
namespace {

TEST(HelpText, EighteenLinesWithTwoEmptyLinesAfterTheFirstAndBeforeTheLast) {
    const QString text = HelpText();
    EXPECT_FALSE(text.contains(QLatin1Char('\n')));
    ASSERT_TRUE(text.endsWith(QLatin1Char('\r')));
    EXPECT_EQ(text.count(QLatin1Char('\r')), 22);

    QStringList lines = text.split(QLatin1Char('\r'));
    lines.removeLast(); // after the final CR
    ASSERT_EQ(lines.size(), 22);
    EXPECT_EQ(lines[0], QString(20, u'=') + QStringLiteral("◆帮助文档◆") + QString(20, u'='));
    EXPECT_TRUE(lines[1].isEmpty());
    EXPECT_TRUE(lines[2].isEmpty());
    for (int i = 3; i <= 18; ++i)
        EXPECT_TRUE(lines[i].startsWith(QStringLiteral("◎ "))) << i; // sign, then an ordinary space
    EXPECT_TRUE(lines[19].isEmpty());
    EXPECT_TRUE(lines[20].isEmpty());
    EXPECT_EQ(lines[21], QString(20, u'=') + QStringLiteral("★Tarvisk★") + QString(20, u'='));
    lines.removeAll(QString());
    EXPECT_EQ(lines.size(), 18);
    EXPECT_EQ(lines[1], QStringLiteral("◎ 游戏玩法：1)只允许填充1-9数字，且横、竖不能数字重复！"));
    EXPECT_EQ(lines[8], QStringLiteral("◎ [读取存挡游戏]提供读取已经保存的游戏进度，继续游戏！"));
    EXPECT_EQ(lines[16], QStringLiteral("◎ 感谢您的使用！如有其他疑问，请与我们联系，谢谢！"));
}

} // namespace
} // namespace kalvo
