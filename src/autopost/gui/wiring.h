#pragma once

namespace tarvo {
class Session;
namespace shell {
class TForm1;
}
}  // namespace tarvo

namespace tarvo::autopost {

// The entries of the voucher entry's line menu "kontiraj neobrađene izvode banke" and "preispitaj statuse
// izvoda banke".
void wireBankPosting(shell::TForm1& window, Session& session);

}  // namespace tarvo::autopost
