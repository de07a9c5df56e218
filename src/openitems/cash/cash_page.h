#pragma once
// The drawing surface of the cash documents: inches from the left and the top edge of a letter page,
// Calibri, and the current line position y.
#include <string>
#include <string_view>

namespace tarvo {
class TMyPDF;
}

namespace tarvo::cash {

inline constexpr std::string_view kCrna = "crna";
inline constexpr std::string_view kSiva = "siva";

class CashPage {
public:
    static constexpr double kLeft = 0.4;  // x0
    static constexpr double kTop = 0.5;

    // Starts the document on its first page.
    explicit CashPage(TMyPDF& pdf);

    void newPage();
    void text(double x, double top, std::string_view text, int size = 10);
    void line(std::string_view colour, double x1, double y1, double x2, double y2, bool dashed = false);
    // A rectangle without fill, by its top-left corner.
    void rect(std::string_view colour, bool dashed, double left, double top, double width, double height);

    double x0 = kLeft;
    double y = kTop;

private:
    TMyPDF& pdf_;
};

// An amount with two decimals and a point, right-aligned in 12 characters.
std::string amountText(double amount);
// The text filled with blanks on the left up to `width` characters; a longer text stays whole.
std::string alignedRight(std::string_view text, size_t width);

}  // namespace tarvo::cash
