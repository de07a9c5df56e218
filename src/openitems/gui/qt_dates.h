/*
 * Converts between the core's chrono-based Date and QDate field by field: year, month and day.
 * Nothing is validated, so an invalid date on one side carries over to the other.
 */
#pragma once
// Dates between the core and Qt's date edits.
#include <QDate>

#include "util/dates.h"

namespace tarvo::openitems {

inline QDate qdate(Date date) {
    return QDate(static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
                 static_cast<int>(static_cast<unsigned>(date.day())));
}

inline Date dateOf(const QDate& date) {
    return Date{std::chrono::year(date.year()), std::chrono::month(static_cast<unsigned>(date.month())),
                std::chrono::day(static_cast<unsigned>(date.day()))};
}

}  // namespace tarvo::openitems
