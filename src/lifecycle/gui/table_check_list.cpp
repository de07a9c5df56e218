/*
 * Turns named ticks into a checkable list widget and reads them back in list order, so a window
 * can show a table choice and later get the same names with the user's ticks.
 */
#include "lifecycle/gui/table_check_list.h"

#include <QListWidget>

namespace tarvo::lifecycle {

// The list is made without a parent, so the caller's layout must take it over.
QListWidget* tableCheckList(const std::vector<std::pair<std::string, bool>>& tables) {
    auto* list = new QListWidget;
    for (const auto& [name, ticked] : tables) {
        auto* item = new QListWidgetItem(QString::fromStdString(name), list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
    }
    return list;
}

std::vector<std::pair<std::string, bool>> tickedTables(const QListWidget* list) {
    std::vector<std::pair<std::string, bool>> tables;
    for (int i = 0; i < list->count(); ++i)
        tables.emplace_back(list->item(i)->text().toStdString(), list->item(i)->checkState() == Qt::Checked);
    return tables;
}

}  // namespace tarvo::lifecycle
