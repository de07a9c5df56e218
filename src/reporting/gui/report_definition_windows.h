#pragma once

class QWidget;

namespace tarvo {
class Session;
}

namespace tarvo::reporting {

// The table window of the open company's report definitions.
void openReportDefinitions(Session& session, QWidget* parent);
// "Odaberi izvještaj" and the designer of the report chosen there.
void openReportDesigner(Session& session, QWidget* parent);

}  // namespace tarvo::reporting
