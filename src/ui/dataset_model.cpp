/*
 * Presents a db::Dataset as a flat Qt table whose rows are the dataset's records and whose columns
 * are the requested names or, when none were requested, every column the dataset lists. Cells are
 * read on demand through valueAt and shown as text, passed through the formatter only when one is
 * set and the column's metadata is found. reload wraps re-resolving the columns in a model reset,
 * so attached views drop their rows and headers and ask again.
 */
#include "ui/dataset_model.h"

#include "data/db/error.h"

namespace tarvo::ui {

DatasetModel::DatasetModel(db::Dataset& dataset, std::vector<std::string> columns, Formatter formatter,
                           QObject* parent)
    : QAbstractTableModel(parent), dataset_(dataset), requested_(std::move(columns)), formatter_(std::move(formatter)) {
    resolveColumns();
}

void DatasetModel::resolveColumns() {
    // requested_ is kept apart from columns_ so that an empty request still means every column on
    // each reload.
    columns_ = requested_;
    if (columns_.empty())
        for (const db::Column& column : dataset_.columns()) columns_.push_back(column.name);
}

// Linear search by db::sameName; nullptr when the name is not one of the dataset's columns.
const db::Column* DatasetModel::columnMeta(size_t column) const {
    for (const db::Column& meta : dataset_.columns())
        if (db::sameName(meta.name, columns_[column])) return &meta;
    return nullptr;
}

void DatasetModel::reload() {
    beginResetModel();
    resolveColumns();
    endResetModel();
}

int DatasetModel::rowCount(const QModelIndex& parent) const {
    // A closed dataset shows no rows instead of being asked for a count.
    if (parent.isValid() || !dataset_.isOpen()) return 0;
    return static_cast<int>(dataset_.recordCount());
}

int DatasetModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant DatasetModel::data(const QModelIndex& index, int role) const {
    // Also refuses a row past the current record count, which a view may still hold.
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount()) return {};
    const size_t column = static_cast<size_t>(index.column());
    if (column >= columns_.size()) return {};
    const db::Column* meta = columnMeta(column);
    try {
        const db::Value value = dataset_.valueAt(static_cast<size_t>(index.row()), columns_[column]);
        // A lookup field has no column of its own: its text is shown as it is.
        return QString::fromStdString(formatter_ && meta ? formatter_(*meta, value) : value.asString());
    } catch (const db::DbError&) {
        // A read that throws DbError leaves the cell empty instead of letting the exception leave
        // data().
        return {};
    }
}

QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    // Rows are numbered from 1.
    if (orientation == Qt::Vertical) return section + 1;
    if (section < 0 || section >= columnCount()) return {};
    return QString::fromStdString(columns_[static_cast<size_t>(section)]);
}

}  // namespace tarvo::ui
