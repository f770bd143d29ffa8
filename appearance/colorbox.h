// A colour box: a drop-down list of the named colours, each shown as a swatch with its identifier.
#pragma once

#include "platform/tcolor.h"

#include <QComboBox>

namespace kalvo {

class TColorBox : public QComboBox {
  public:
    explicit TColorBox(QWidget* parent);

    // The value of the selected entry; clScrollBar ($FF000000) when no entry is selected.
    TColor Selected() const;
    // Selects the entry with this value; a value that no entry has leaves no entry selected.
    void SetSelected(TColor color);
};

} // namespace kalvo
