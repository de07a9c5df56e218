#include "data/gui/failover_status.h"

#include <QMetaObject>
#include <QPointer>
#include <QStatusBar>

#include "data/db/connection.h"

namespace tarvo {

void showFailoverIn(QStatusBar& bar) {
    QPointer<QStatusBar> shown(&bar);
    // Any thread may lose its connection: the message reaches the bar through its own thread.
    db::setFailoverListener([shown](const std::string& message) {
        if (!shown) return;
        QMetaObject::invokeMethod(
            shown.data(),
            [shown, text = QString::fromStdString(message)] {
                if (shown) shown->showMessage(text);
            },
            Qt::QueuedConnection);
    });
    QObject::connect(&bar, &QObject::destroyed, [] { db::setFailoverListener(nullptr); });
}

}  // namespace tarvo
