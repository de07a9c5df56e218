#pragma once

namespace tarvo {
class Session;
namespace shell {
class TForm1;
}
}  // namespace tarvo

namespace tarvo::openitems {

// "Specifične evidencije" / "Izvodi banke".
void wireBankStatements(shell::TForm1& window, Session& session);

}  // namespace tarvo::openitems
