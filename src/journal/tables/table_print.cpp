#include "journal/tables/table_print.h"

#include <algorithm>

#include "data/db/dataset.h"
#include "data/db/error.h"
#include "journal/tables/field_text.h"
#include "reporting/pdf/my_pdf.h"
#include "util/utf8.h"

namespace tarvo::tables {
namespace {

constexpr double kLeft = 1.7;
// The page is 8.5 inches wide: the rules end inside it.
constexpr double kRight = 8.0;
// An 11-point character is at most this wide (capitals and digits included); a column is never narrower
// than its widest text, so codes do not run into names.
constexpr double kCharacterWidth = 0.09;
constexpr double kColumnGap = 0.15;
constexpr double kRowStep = 0.2;
constexpr double kPageBottom = 9.5;
constexpr double kPageTop = 0.5;
constexpr int kTitleSize = 16;
constexpr int kTextSize = 11;
constexpr const char* kBlack = "crna";

const db::Column* columnNamed(const db::Dataset& dataset, const std::string& name) {
    for (const db::Column& column : dataset.columns())
        if (db::sameName(column.name, name)) return &column;
    return nullptr;
}

std::string cellText(const db::Dataset& dataset, size_t row, const std::string& name, const db::Column* column) {
    if (!column) return {};
    try {
        return displayText(*column, dataset.valueAt(row, name));
    } catch (const db::DbError&) {
        return {};  // a value that cannot be read prints empty
    }
}

// Inches taken by a column: its size in characters (10 for numbers and dates) over 40 for the key and
// over 22 for any other column, but at least its widest text and a gap.
double columnStep(const db::Dataset& dataset, const std::string& name, const db::Column* column) {
    unsigned size = column ? fieldSize(*column) : 0;
    if (size == 0) size = 10;
    size_t widest = 0;
    for (size_t row = 0; row < dataset.recordCount(); ++row)
        widest = std::max(widest, utf8Length(cellText(dataset, row, name, column)));
    return std::max(size / (db::sameName(name, "id") ? 40.0 : 22.0), widest * kCharacterWidth + kColumnGap);
}

}  // namespace

void printTable(const db::Dataset& dataset, const std::vector<std::string>& columns, const std::string& title,
                const std::filesystem::path& output) {
    TMyPDF pdf;
    pdf.createNew(false);
    pdf.setOutputFileName(output);
    pdf.textOut(title, kTitleSize, true, 0, 0, 0.4, kLeft);
    pdf.drawLineInch(kBlack, kRight, 1.35, kLeft, 1.35, 0, 1, false, true);
    double y = 1.4;
    std::vector<const db::Column*> shown;
    std::vector<double> steps;
    for (const std::string& name : columns) {
        shown.push_back(columnNamed(dataset, name));
        steps.push_back(columnStep(dataset, name, shown.back()));
    }

    for (size_t row = 0; row < dataset.recordCount(); ++row) {
        y += kRowStep;
        double x = kLeft;
        for (size_t c = 0; c < columns.size(); ++c) {
            pdf.textOut(cellText(dataset, row, columns[c], shown[c]), kTextSize, true, 0, 0, y, x);
            x += steps[c];
        }
        if (y > kPageBottom) {
            y = kPageTop;
            pdf.addPage(false);
            pdf.selectPage(pdf.pageCount() - 1);
        }
    }
    y += kRowStep;
    pdf.drawLineInch(kBlack, kRight, y - 0.05, kLeft, y - 0.05, 0, 1, false, true);
    pdf.saveToFile();
}

}  // namespace tarvo::tables
