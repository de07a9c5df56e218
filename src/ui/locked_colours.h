#pragma once

class QApplication;

namespace tarvo::ui {

// One meaning for the colours of inputs in every window: white is editable, the locked colour is a
// field that cannot be changed now; texts and captions of locked fields stay dark enough to read.
inline constexpr unsigned kLockedBackground = 0xE9E5DA;
inline constexpr unsigned kLockedText = 0x3C3C3C;

void applyLockedColours(QApplication& application);

}  // namespace tarvo::ui
