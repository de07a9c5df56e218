// Truncated and mutated workbooks must end in a WorkbookError or in a normal result: never a
// crash, a hang or another exception.

#include <fstream>
#include <random>

#include "util/files.h"
#include "workbook_files.h"
#include "yearend/workbook/workbook.h"
#include "yearend/workbook/zip_package.h"

namespace tarvo::workbook {
namespace {

using testing::WorkbookFiles;

// Opens, reads every cell of the first rows and columns, writes one and saves.
void exercise(const std::filesystem::path& path, const std::filesystem::path& output) {
  // Only WorkbookError is caught, so any other exception escapes and fails the calling test. The
  // result is saved and reopened, so whatever the writer makes from a damaged input is parsed
  // again too.
  try {
    Workbook book(path);
    for (const auto& sheet : book.sheetNames()) {
      // Reads rows 1 to 8 and columns A to F of each sheet. The text is discarded; only how the
      // read ends matters.
      for (int row = 1; row <= 8; ++row)
        for (int column = 0; column < 6; ++column) (void)cellText(book.cell(sheet, {row, column}));
      book.setNumber(sheet, {3, 2}, 1.5);
      book.setText(sheet, {9, 0}, "x");
    }
    book.save(output);
    Workbook reread(output);
  } catch (const WorkbookError&) {
  }
}

TEST_F(WorkbookFiles, TruncatedAndMutatedFilesNeverCrash) {
  const std::string bytes = readFileToString(fixture_);
  const auto variant = folder_ / "variant.xlsm";
  const auto output = folder_ / "output.xlsm";
  // A fixed seed makes every run damage the file in the same way, so a failure can be reproduced.
  std::mt19937 random(20261213);
  for (int i = 0; i < 300; ++i) {
    std::string damaged = bytes;
    // Every third variant is truncated to a length from 0 to size − 1, so it is always shorter and
    // may be empty. The others get 1 to 8 bytes overwritten at random positions.
    if (i % 3 == 0) {
      damaged.resize(std::uniform_int_distribution<std::size_t>(0, bytes.size() - 1)(random));
    } else {
      const int flips = 1 + static_cast<int>(random() % 8);
      for (int f = 0; f < flips; ++f)
        damaged[std::uniform_int_distribution<std::size_t>(0, damaged.size() - 1)(random)] =
            static_cast<char>(random());
    }
    // The temporary stream is flushed and closed at the end of this statement, before exercise
    // opens the file.
    std::ofstream(variant, std::ios::binary | std::ios::trunc) << damaged;
    exercise(variant, output);
  }
}

// Damage inside the parts themselves, behind valid checksums.
TEST_F(WorkbookFiles, MutatedPartsNeverCrash) {
  const char* parts[] = {"xl/worksheets/sheet1.xml", "xl/worksheets/sheet2.xml", "xl/workbook.xml",
                         "xl/_rels/workbook.xml.rels", "xl/sharedStrings.xml", "xl/styles.xml",
                         "[Content_Types].xml", "_rels/.rels"};
  const char* replacements[] = {"<", ">", "\"", "0", "-1", "99999999999", "", "x:", "/", "1E+308", "\xC3"};
  const auto variant = folder_ / "variant.xlsm";
  const auto output = folder_ / "output.xlsm";
  std::mt19937 random(7);
  for (int i = 0; i < 240; ++i) {
    // i % 8 cycles through the parts, so each part is damaged 30 times.
    const std::string part = parts[i % std::size(parts)];
    {
      // The scope destroys the package after saving, before exercise opens the variant.
      ZipPackage package(fixture_);
      std::string content = package.read(part);
      // Every fifth variant truncates the part. The others make three replacements of 0 to 3
      // characters, where a length of 0 inserts without removing.
      if (i % 5 == 0) {
        content.resize(random() % content.size());
      } else {
        for (int f = 0; f < 3; ++f) {
          const std::size_t at = random() % content.size();
          content.replace(at, random() % 4, replacements[random() % std::size(replacements)]);
        }
      }
      package.replace(part, content);
      package.save(variant);
    }
    exercise(variant, output);
  }
}

}  // namespace
}  // namespace tarvo::workbook
