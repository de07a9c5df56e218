#pragma once

namespace tarvo {
class Session;
namespace shell {
class TForm1;
}
}  // namespace tarvo

namespace tarvo::assets {

// "Specifične evidencije" → "Osnovna/stalna sredstva" (`Osnovnastalnasredstva1Click`).
void wireFixedAssets(shell::TForm1& window, Session& session);

}  // namespace tarvo::assets
