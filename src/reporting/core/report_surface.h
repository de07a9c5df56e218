#pragma once

// The one drawing surface of reports. The engine lays a page out in inches from the top-left corner
// and talks only to this interface; the PDF writer and the Qt canvas (preview, printer) implement it.

#include <filesystem>
#include <string>
#include <string_view>

namespace tarvo {

enum class FillColour { None, White, Blue, Yellow, Red, Black, Gray, Silver };

struct ReportFont {
  std::string name = "Courier New";
  int size = 8;            // whole points
  std::string styleText;   // the stored style words ("fsBold fsItalic", ...)
  bool bold = false, italic = false, underline = false;
};

class ReportSurface {
 public:
  virtual ~ReportSurface() = default;

  // PDF output writes page numbers itself and places text by the writer's rules.
  virtual bool isPdf() const = 0;

  // A page is about to be drawn: clear it.
  virtual void beginPage() = 0;
  virtual void setFont(const ReportFont& font) = 0;
  // Extent of a text in the current font, in inches.
  virtual double textWidth(std::string_view text) = 0;
  virtual double textHeight(std::string_view text) = 0;
  // The text's top-left corner at (x, y); angle 0, 90 or -90 degrees.
  virtual void text(double x, double y, std::string_view text, int angle) = 0;

  virtual void line(double x1, double y1, double x2, double y2) = 0;
  virtual void rectangle(double x1, double y1, double x2, double y2, FillColour fill) = 0;
  // The rounded shape of a "krug" item inside the box.
  virtual void roundShape(double x1, double y1, double x2, double y2, FillColour fill) = 0;
  // A picture stretched from the corner, its natural size divided by `shrink`; canvases only.
  virtual void picture(const std::filesystem::path& file, double shrink) = 0;
};

// The colour of a stored `brushcolor`: the first known name it contains; an empty one is silver.
FillColour fillColourOf(std::string_view brushcolor);

}  // namespace tarvo
