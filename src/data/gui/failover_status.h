#pragma once

class QStatusBar;

namespace tarvo {

// A session that moved to another server of its host list says so in the status bar, until the bar goes.
void showFailoverIn(QStatusBar& bar);

}  // namespace tarvo
