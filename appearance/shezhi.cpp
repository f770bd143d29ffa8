#include "appearance/shezhi.h"

#include "app/gamestate.h"
#include "appearance/colorbox.h"
#include "appearance/gradientsettings.h"
#include "platform/buttonkeys.h"
#include "platform/controls.h"
#include "platform/fonts.h"
#include "platform/handler.h"
#include "platform/listcontrols.h"
#include "platform/messagebox.h"
#include "platform/screenplace.h"

#include <QComboBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace kalvo {

TForm2* Form2 = nullptr;

namespace {

const QString SansSerif = QStringLiteral("MS Sans Serif");

} // namespace

TForm2::TForm2(QWidget* parent) : QDialog(parent) {
    Form2 = this;
    setWindowTitle(QStringLiteral("设置"));
    // A sizeable frame with the close box only.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFont(DesignFont(SansSerif, 11));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, ToQColor(clMoneyGreen));
    setPalette(pal);
    setAutoFillBackground(true);
    // Outer 464 x 237 with the frame the main window's measures imply (4 at the sides and the
    // bottom, 23 for the caption).
    resize(456, 210);

    Panel1 = new TPanel(1, ToQColor(clCream), this, TPanel::Style::Raised);
    Panel1->setGeometry(8, 8, 441, 193);

    Label1 = MakeLabel(Panel1, QStringLiteral("时间颜色设置"), DesignFont(QStringLiteral("隶书"), 20),
                       clGreen, QRect(144, 16, 129, 17));
    const QFont labelFont = DesignFont(SansSerif, 11);
    Label2 = MakeLabel(Panel1, QStringLiteral("起始颜色："), labelFont, clBlue, QRect(32, 56, 65, 13));
    Label3 = MakeLabel(Panel1, QStringLiteral("终止颜色："), labelFont, clBlue, QRect(32, 104, 65, 13));
    Label4 = MakeLabel(Panel1, QStringLiteral("渐变样式："), labelFont, clBlue, QRect(32, 152, 65, 13));

    ColorBox1 = new TColorBox(Panel1);
    ColorBox1->setGeometry(120, 48, 169, 22);
    ColorBox1->setAccessibleName(Label2->text());
    ColorBox2 = new TColorBox(Panel1);
    ColorBox2->setGeometry(120, 96, 169, 22);
    ColorBox2->setAccessibleName(Label3->text());
    ComboBox1 = new QComboBox(Panel1);
    ComboBox1->setEditable(true);
    // Typing must not add entries: the box offers exactly the two directions.
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    SetEntryHeight(ComboBox1, 13);
    ComboBox1->addItems({QStringLiteral("水平渐变"), QStringLiteral("垂直渐变")});
    ComboBox1->setCurrentIndex(0);
    ComboBox1->setGeometry(120, 144, 169, 21);
    ComboBox1->setAccessibleName(Label4->text());
    setTabOrder(ColorBox1, ColorBox2);
    setTabOrder(ColorBox2, ComboBox1);

    const QFont buttonFont = DesignFont(SansSerif, 11, true);
    auto button = [&](const char16_t* caption, const char* glyph, int top, void (TForm2::*handler)()) {
        QToolButton* b = MakeSpeedButton(Panel1, QString::fromUtf16(caption),
                                         QStringLiteral(":/glyphs/%1.png").arg(QLatin1String(glyph)),
                                         buttonFont, ToQColor(clBlue), QRect(328, top, 97, 33));
        connect(b, &QToolButton::clicked, this,
                [this, handler] { RunHandler(this, [&] { (this->*handler)(); }); });
        return b;
    };
    SpeedButton1 = button(u"恢复默认", "restore", 40, &TForm2::SpeedButton1Click);
    SpeedButton8 = button(u"保存设置", "savesettings", 96, &TForm2::SpeedButton8Click);
    SpeedButton7 = button(u"离开退出", "close", 152, &TForm2::SpeedButton7Click);
    // The buttons never take the focus; these keys press them from any of the dialog's boxes.
    AddButtonKey(this, QKeySequence(Qt::CTRL | Qt::Key_S), SpeedButton8); // 保存设置
    AddButtonKey(this, QKeySequence(Qt::CTRL | Qt::Key_R), SpeedButton1); // 恢复默认
    AddButtonKey(this, QKeySequence(Qt::Key_Escape), SpeedButton7);       // 离开退出
    SpeedButton1->setToolTip(QStringLiteral("恢复默认：Ctrl+R"));
    SpeedButton8->setToolTip(QStringLiteral("保存设置：Ctrl+S"));
    SpeedButton7->setToolTip(QStringLiteral("离开退出：Esc"));
    // Centred over the main window, and wholly on the screen.
    KeepOnScreen(this);
    // The first colour box shows that it has the keyboard as soon as the dialog opens.
    ShowFocusFromStart(this);

    RunHandler(this, [this] { FormCreate(); });
}

TForm2::~TForm2() {
    if (Form2 == this)
        Form2 = nullptr;
}

void TForm2::FormCreate() {
    // The values read at start-up, not what this run may have stored since.
    ColorBox1->SetSelected(GradientStartColor);
    ColorBox2->SetSelected(GradientEndColor);
    // An index with no entry (any direction but 0 and 1) leaves the box without a selection.
    ComboBox1->setCurrentIndex(GradientDirection);
}

int TForm2::SelectedDirection() const {
    // The box's text is editable: what counts is the entry its text names, if any.
    const int index = ComboBox1->currentIndex();
    if (index >= 0 && ComboBox1->currentText() == ComboBox1->itemText(index))
        return index;
    return ComboBox1->findText(ComboBox1->currentText(), Qt::MatchExactly);
}

void TForm2::SpeedButton8Click() {
    // Start-up never got as far as the saves file: the player must not believe the colours were kept.
    if (!SaveFile) {
        ShowMessage(this, NoSettingsFileMessage());
        return;
    }
    WriteGradientSettings(*SaveFile, ColorBox1->Selected(), ColorBox2->Selected(), SelectedDirection());
    ShowMessage(this, QStringLiteral("保存完成，下次启动时更改生效！"));
}

void TForm2::SpeedButton1Click() {
    if (!SaveFile) {
        ShowMessage(this, NoSettingsFileMessage());
        return;
    }
    WriteDefaultGradientSettings(*SaveFile);
    ShowMessage(this, QStringLiteral("恢复完成，下次启动时更改生效！"));
}

void TForm2::SpeedButton7Click() {
    close();
}

} // namespace kalvo
