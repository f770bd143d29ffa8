/*
 * Builds the help message afresh on each call, appending one line after another between a framed
 * heading and a framed closing line. The order of the statements is the order on screen, and each
 * piece brings its own line ending.
 */
#include "appearance/helptext.h"

namespace kalvo {

QString HelpText() {
    const QString cr(QChar(u'\r'));
    const QString gap = cr + cr + cr; // a line break and two empty lines
    QString text;
    text += QStringLiteral("====================◆帮助文档◆====================") + gap;
    // The rule numbers 1) and 2) are typed into the text, so adding or moving a rule means
    // renumbering by hand.
    text += QStringLiteral("◎ 游戏玩法：1)只允许填充1-9数字，且横、竖不能数字重复！") + cr;
    text += QStringLiteral("◎ 游戏玩法：2)同时每一大框中九个小框中的九个数字也不能重复！") + cr;
    text += QStringLiteral("◎ 点击[新游戏]进行数读游戏！") + cr;
    text += QStringLiteral("◎ [小助手]帮助您进行数读游戏的填充功能！") + cr;
    text += QStringLiteral("◎ 单击右键可以显示其他快捷键！") + cr;
    text += QStringLiteral("◎ [重玩本局游戏]提供取消已填数字，重新来玩！") + cr;
    text += QStringLiteral("◎ [保存当前游戏]提供保存当前游戏进度，以备下次继续游戏！") + cr;
    text += QStringLiteral("◎ [读取存挡游戏]提供读取已经保存的游戏进度，继续游戏！") + cr;
    text += QStringLiteral("◎ [设置窗体颜色]更改窗体渐变颜色！") + cr;
    text += QStringLiteral("◎ [窗体默认颜色]恢复窗体颜色为初始颜色！") + cr;
    text += QStringLiteral("◎ [预测输入]---[设定为预测输入数字]，提供当某一位置不能确定时，预测输入！") + cr;
    text += QStringLiteral("◎ [预测输入]---[清除预测输入数字]，清除刚才预测输入的所有数字！") + cr;
    text += QStringLiteral("◎ [预测输入]---[应用预测数字到游戏]，修改预测输入数字为正确答案！") + cr;
    text += QStringLiteral("◎ [输入数字选择]更改当前游戏版面数字样式！") + cr;
    text += QStringLiteral("◎ [清除当前框中数字]当某一位置内容输入错误时，单击该键清除！") + cr;
    // Ends with the gap, not a single break, to set the closing line apart as the heading is.
    text += QStringLiteral("◎ 感谢您的使用！如有其他疑问，请与我们联系，谢谢！") + gap;
    text += QStringLiteral("====================★Tarvisk★====================") + cr;
    return text;
}

} // namespace kalvo
