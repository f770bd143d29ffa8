// The list of every key the game takes, grouped, as the key-list key (Ctrl+?, Shift+F1) shows it: the
// way a newcomer finds the keys that no button or menu names.
#pragma once

#include <QString>

namespace kalvo {

// One key (or keys that belong together) and what it does.
struct KeyRow {
    const char16_t* group; // the heading the row stands under; rows of a group are kept together
    const char16_t* keys;  // as the player presses them: "Ctrl+Z", "Ctrl+Y、Ctrl+Shift+Z"
    const char16_t* does;
};

// The rows in the order they are shown.
const KeyRow* KeyRowsBegin();
const KeyRow* KeyRowsEnd();

// The whole list as one message: each group under its heading, a key and its words on each line.
QString KeyListText();

} // namespace kalvo
