#pragma once

namespace tarvo {
class Session;
namespace shell {
class TForm1;
}

// "Razno" -> "Izvod otvorenih stavki" and "Specifične evidencije" -> "Kompenzacije".
void wireOpenItems(shell::TForm1& window, Session& session);

}  // namespace tarvo
