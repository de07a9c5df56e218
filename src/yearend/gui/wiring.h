#pragma once

namespace tarvo {
class Session;
namespace shell {
class TForm1;
}

// "Razno" -> "Završni obračun" opens the year-end window on the open company year.
void wireYearEnd(shell::TForm1& window, Session& session);

}  // namespace tarvo
