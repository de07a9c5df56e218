/*
 * Registers the year-end menu handler on the main window. Each click opens a modal
 * TFormZavrsniObracun, whose details button runs the main window's company-details handler.
 */
#include "yearend/gui/wiring.h"

#include "shell/gui/tform1.h"
#include "shell/settings/menu_model.h"
#include "shell/startup/session.h"
#include "yearend/gui/tform_zavrsni_obracun.h"

namespace tarvo {

void wireYearEnd(shell::TForm1& window, Session& session) {
  window.setHandler("ZavrsniObracun1Click", [&window, &session] {
    const auto osnovniPodaci = [&window] { window.runHandler(shell::kDetaljiOFirmi); };
    yearend::TFormZavrsniObracun form(session, osnovniPodaci, &window);
    window.scaleWindow(&form);
    form.exec();
  });
}

}  // namespace tarvo
