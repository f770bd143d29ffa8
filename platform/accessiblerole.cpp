#include "platform/accessiblerole.h"

#include <QAccessibleWidget>
#include <QVariant>
#include <QWidget>

namespace kalvo {

namespace {

const char* const RoleProperty = "kalvoAccessibleRole";

QAccessibleInterface* roleFactory(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget == nullptr)
        return nullptr;
    const QVariant role = widget->property(RoleProperty);
    if (!role.isValid())
        return nullptr;
    return new QAccessibleWidget(widget, QAccessible::Role(role.toInt()));
}

} // namespace

void SetAccessibleRole(QWidget* control, QAccessible::Role role) {
    // The factories installed last are asked first, before Qt's own for the control's class.
    static const bool installed = [] {
        QAccessible::installFactory(roleFactory);
        return true;
    }();
    (void)installed;
    control->setProperty(RoleProperty, int(role));
}

} // namespace kalvo
