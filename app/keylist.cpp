/*
 * A constant table feeds both outputs here: a pointer range for callers that walk the rows, and
 * one text that TForm1::KeyListKey puts in a message box. Both read the same rows in table order,
 * so an edited row changes both. Nothing is cached or modified; the text is built anew on each
 * call.
 */
#include "app/keylist.h"

#include <QStringList>

#include <iterator>

namespace kalvo {

namespace {

// Every key of the game, one row each; a new key is a new row under its group.
constexpr KeyRow Rows[] = {
    {u"开局和退出", u"Ctrl+N", u"新 游 戏（按所选等级）"},
    {u"开局和退出", u"F4", u"自 定 义：清空棋盘，输入自己的题目"},
    {u"开局和退出", u"Ctrl+U", u"只出唯一解的题（开/关）"},
    {u"开局和退出", u"Ctrl+V", u"粘贴题目开新局"},
    {u"开局和退出", u"Ctrl+C", u"复制题目（一行81个字符）"},
    {u"开局和退出", u"F1", u"帮助文档"},
    {u"开局和退出", u"Ctrl+?、Shift+F1", u"本按键列表"},
    {u"开局和退出", u"Ctrl+Q", u"退出游戏"},
    {u"填数", u"方向键、Home、End、PageUp、PageDown", u"移动；Ctrl+Home、Ctrl+End 到两角"},
    {u"填数", u"1–9", u"填数"},
    {u"填数", u"0、字母、退格", u"清空文字（图片留到“清除当前框中数字”）"},
    {u"填数", u"Ctrl+Z", u"撤销（按住一直撤销）"},
    {u"填数", u"Ctrl+Y、Ctrl+Shift+Z", u"重做"},
    {u"填数", u"菜单键、Shift+F10", u"右键菜单（方向键和回车选择）"},
    {u"笔记", u"Ctrl+1–9", u"笔记（再按去掉）"},
    {u"笔记", u"F7", u"所有空格填上候选数笔记"},
    {u"笔记", u"Shift+F7", u"清除全部笔记"},
    {u"笔记", u"F8", u"同数高亮（开/关）"},
    {u"提示和检查", u"F2", u"核查答案（填满后）"},
    {u"提示和检查", u"Shift+F2", u"检查目前有无错误"},
    {u"提示和检查", u"F3", u"小 助 手：显示当前格的答案"},
    {u"提示和检查", u"Shift+F3", u"下一步提示及理由"},
    {u"提示和检查", u"F6", u"当前格候选数"},
    {u"提示和检查", u"Shift+F4", u"解的个数"},
    {u"提示和检查", u"Ctrl+D", u"这道题的难度（用到的最难技巧）"},
    {u"读盘", u"F9", u"读出所在的行、列、宫"},
    {u"读盘", u"Shift+F9", u"各数字个数"},
    {u"面板和对话框", u"Tab", u"等级按钮（方向键选等级）和打开的面板"},
    {u"面板和对话框", u"Enter、Esc", u"名称框里：保存、取消；存档列表里：读取游戏、取消离开"},
    {u"面板和对话框", u"Delete", u"存档列表里：删除存档（先问一下）"},
    {u"面板和对话框", u"Ctrl+S、Ctrl+R、Esc", u"颜色设置里：保存设置、恢复默认、离开退出"},
    {u"面板和对话框", u"Ctrl+C", u"消息框里：复制文字"},
};

} // namespace

// The pointer stays valid for the whole run, since the table is static.
const KeyRow* KeyRowsBegin() {
    return std::begin(Rows);
}

// One past the last row: compare with it, never dereference it.
const KeyRow* KeyRowsEnd() {
    return std::end(Rows);
}

// A heading is written whenever the group differs from the previous row's, so a group split in the
// table would get its heading twice.
QString KeyListText() {
    QStringList lines;
    QString group;
    for (const KeyRow& row : Rows) {
        const QString heading = QString::fromUtf16(row.group);
        if (heading != group) {
            if (!lines.isEmpty())
                lines << QString();
            lines << QStringLiteral("【%1】").arg(heading);
            group = heading;
        }
        lines << QString::fromUtf16(row.keys) + QStringLiteral("：") + QString::fromUtf16(row.does);
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace kalvo
