#include "platform/listcontrols.h"

#include <QComboBox>
#include <QMouseEvent>
#include <QStyledItemDelegate>

namespace kalvo {

namespace {

bool isRightButton(const QMouseEvent* event) {
    return event->button() == Qt::RightButton;
}

class FixedHeightDelegate : public QStyledItemDelegate {
  public:
    FixedHeightDelegate(int height, QObject* parent) : QStyledItemDelegate(parent), height_(height) {}
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return {QStyledItemDelegate::sizeHint(option, index).width(), height_};
    }

  private:
    int height_;
};

} // namespace

QVariant TListBox::inputMethodQuery(Qt::InputMethodQuery query) const {
    if (query == Qt::ImCursorRectangle) {
        const QList<QListWidgetItem*> selected = selectedItems();
        if (!selected.isEmpty())
            return visualItemRect(selected.first());
        return viewport()->rect(); // no name picked: the middle of the list
    }
    return QListWidget::inputMethodQuery(query);
}

// The context menu itself comes from the window system's own request after the press, which these
// do not stop; only the item view's selecting on the press and release is skipped.
void TListBox::mousePressEvent(QMouseEvent* event) {
    if (isRightButton(event)) {
        event->accept();
        return;
    }
    QListWidget::mousePressEvent(event);
}

void TListBox::mouseReleaseEvent(QMouseEvent* event) {
    if (isRightButton(event)) {
        event->accept();
        return;
    }
    QListWidget::mouseReleaseEvent(event);
}

void TListBox::mouseDoubleClickEvent(QMouseEvent* event) {
    if (isRightButton(event)) {
        event->accept();
        return;
    }
    QListWidget::mouseDoubleClickEvent(event);
}

void SetEntryHeight(QComboBox* box, int height) {
    // The style's menu-like delegate sizes entries by its own metrics; a plain item delegate takes ours.
    box->setItemDelegate(new FixedHeightDelegate(height, box));
}

} // namespace kalvo
