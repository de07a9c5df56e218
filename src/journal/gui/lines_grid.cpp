/*
 * Builds the read-only grid of posting lines from a fixed column table. Each entry names the
 * dataset field, the header title and a cap on the column's width in characters. The constructor
 * sets the titles and single-row selection, and turns moves to another row into lineSelected.
 * showLines walks the dataset to fill every cell, then restores the dataset's position and the
 * selection, with signals blocked during the refill.
 */
#include "journal/gui/lines_grid.h"

#include <QHeaderView>

#include "data/db/dataset.h"
#include "journal/gui/cell_text.h"

namespace tarvo::journal {
namespace {

struct GridColumn {
    const char* field;
    const char* title;
    int maxWidth;  // in characters; 0: as wide as the content
};

// Titles in words; the partner codes keep the short titles the users know ("pid", "pid2").
constexpr GridColumn kColumns[] = {
    {"id", "id", 0},
    {"nalogid", "Nalog", 0},
    {"rbr", "R.br.", 0},
    {"opis", "Opis", 24},
    {"dokument", "Br. dok.", 12},
    {"datum", "Datum", 0},
    {"kontoid", "Konto", 0},
    {"nazivKonta", "Naziv konta", 22},
    {"partnerid", "pid", 0},
    {"partnerid2", "pid2", 0},
    {"nazivPartnera", "Naziv partnera", 22},
    {"duguje", "Duguje", 0},
    {"potrazuje", "Potražuje", 0},
};

// Lookup fields have no column of their own: they read as text.
db::Column columnOf(const db::Dataset& lines, const char* field) {
    for (const db::Column& column : lines.columns())
        if (db::sameName(column.name, field)) return column;
    return db::Column{field};
}

}  // namespace

LinesGrid::LinesGrid(QWidget* parent) : QTableWidget(parent) {
    setObjectName("DBGrid1");
    setColumnCount(static_cast<int>(std::size(kColumns)));
    QStringList titles;
    for (const GridColumn& column : kColumns) titles << QString::fromUtf8(column.title);
    setHorizontalHeaderLabels(titles);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->hide();
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    fitColumns();
    // Only a move to another row emits lineSelected; moving between cells of the same row does
    // not.
    connect(this, &QTableWidget::currentCellChanged, this, [this](int row, int, int previousRow) {
        if (row >= 0 && row != previousRow) emit lineSelected(row);
    });
}

// Columns as wide as their content, long texts cut at a readable width, so that the amounts stay in view.
void LinesGrid::fitColumns() {
    resizeColumnsToContents();
    const int character = fontMetrics().horizontalAdvance('0');
    for (int c = 0; c < columnCount(); ++c) {
        // For example, a cap of 24 characters with a "0" 7 pixels wide limits Opis to 168 pixels.
        // A cap of 0 skips the limit and leaves the content width.
        const int maxWidth = kColumns[c].maxWidth * character;
        if (maxWidth > 0 && columnWidth(c) > maxWidth) setColumnWidth(c, maxWidth);
    }
}

std::string LinesGrid::fieldAt(int column) const {
    // Out-of-range columns, including -1 for no current cell, yield an empty name.
    if (column < 0 || column >= static_cast<int>(std::size(kColumns))) return {};
    return kColumns[column].field;
}

void LinesGrid::showLines(db::Dataset& lines) {
    // Any state other than Browse returns here, before the dataset is moved.
    if (lines.state() != db::Dataset::State::Browse) return;
    // Blocking signals keeps the setCurrentCell calls below from emitting lineSelected for the
    // program's own selection.
    const QSignalBlocker blocker(this);
    // The selected column is kept across refills. With no current cell (-1), column 0 is used.
    const int keptColumn = std::max(currentColumn(), 0);
    const size_t current = lines.position();
    std::vector<db::Column> columns;
    // Columns are resolved once per refill rather than once per row.
    for (const GridColumn& column : kColumns) columns.push_back(columnOf(lines, column.field));
    setRowCount(static_cast<int>(lines.recordCount()));
    for (size_t row = 0; row < lines.recordCount(); ++row) {
        lines.moveTo(row);
        for (size_t c = 0; c < columns.size(); ++c) {
            const char* field = kColumns[c].field;
            // A field the dataset lacks leaves its cell empty.
            const QString text = lines.hasField(field) ? qs(cellText(columns[c], lines.field(field))) : QString();
            auto* item = new QTableWidgetItem(text);
            if (columns[c].isNumeric()) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            setItem(static_cast<int>(row), static_cast<int>(c), item);
        }
    }
    fitColumns();
    // Filling the cells moved the dataset through every row, so its original position is restored
    // here.
    lines.moveTo(current);
    // A position past the last line clears the selection. This happens, for example, with an empty
    // dataset, where position 0 equals the count of 0.
    if (current < lines.recordCount()) setCurrentCell(static_cast<int>(current), keptColumn);
    else setCurrentCell(-1, -1);
}

}  // namespace tarvo::journal
