// The settings dialog "设置": the gradient's start and end colours and its direction, stored in the
// saves file for the next start. Created when a command needs it and destroyed at once.
#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QToolButton;

namespace kalvo {

class TColorBox;
class TPanel;

class TForm2 : public QDialog {
    Q_OBJECT
  public:
    // Builds the dialog over the main window and runs its creation step; it is not shown.
    explicit TForm2(QWidget* parent);
    ~TForm2() override;

    TPanel* Panel1 = nullptr;
    QLabel* Label1 = nullptr; // 时间颜色设置
    QLabel* Label2 = nullptr; // 起始颜色：
    QLabel* Label3 = nullptr; // 终止颜色：
    QLabel* Label4 = nullptr; // 渐变样式：
    TColorBox* ColorBox1 = nullptr;
    TColorBox* ColorBox2 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QToolButton* SpeedButton1 = nullptr; // 恢复默认
    QToolButton* SpeedButton8 = nullptr; // 保存设置
    QToolButton* SpeedButton7 = nullptr; // 离开退出

    void FormCreate();
    void SpeedButton8Click();
    void SpeedButton1Click();
    void SpeedButton7Click();

    // The index of the direction entry that the box shows, -1 when it shows none.
    int SelectedDirection() const;
};

// The dialog while it exists, null otherwise.
extern TForm2* Form2;

} // namespace kalvo
