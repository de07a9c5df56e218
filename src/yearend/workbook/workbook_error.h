#pragma once

#include <stdexcept>
#include <string>

namespace tarvo::workbook {

// A workbook that cannot be opened, read or saved; the message is for the user.
class WorkbookError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace tarvo::workbook
