/*
 * Writes the report loaded in TMyRep as a text file for a dot-matrix printer, shows it in a
 * read-only viewer and sends it to a printer port on request. The file is written on the dialog's
 * first show, and printing is refused until that has succeeded and set ready_. The port field
 * remembers the port last shown and offers to store a changed one through the setup's callbacks.
 * tekstualniIspis wraps one run between beginRun and endRun of the engine and supplies the company
 * year's stored port.
 */
#include "reporting/gui/tftxtprint.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

#include <fstream>
#include <regex>

#include "data/company_year/tdatamodule1.h"
#include "data/db/error.h"
#include "reporting/core/my_rep.h"
#include "reporting/textprint/printer_port.h"
#include "util/codepage.h"
#include "util/dates.h"

namespace tarvo::reporting {

namespace {

// The file as the printer shows it: without its control codes, decoded from code page 1250.
QString viewerText(const std::filesystem::path& file) {
  // Reads the whole file as raw bytes; the pattern removes ESC followed by a letter, or by x or -
  // with 0 or 1, and the single bytes 0x0F, 0x12 and carriage return.
  std::ifstream in(file, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  static const std::regex controls("\x1b(x[01]|-[01]|[A-Za-z])|[\x0f\x12\r]");
  return QString::fromStdString(cp1250ToUtf8(std::regex_replace(bytes, controls, "")));
}

}  // namespace

TFTxtPrint::TFTxtPrint(TMyRep& rep, TextPrintSetup setup, QWidget* parent)
    : QDialog(parent), rep_(rep), setup_(std::move(setup)) {
  setObjectName("FTxtPrint");
  setWindowTitle("PREGLED DOKUMENTA (TXT-BRZA ŠTAMPA)");
  // An empty path takes the default text print file.
  if (setup_.file.empty()) setup_.file = textprint::textPrintFile();
  resize(1000, 700);

  print_ = new QPushButton("PRINT (CTRL_P)");
  auto* plus = new QPushButton("CTRL_+");
  auto* minus = new QPushButton("CTRL_-");
  auto* close = new QPushButton("PREKID (ESC)");
  port_ = new QLineEdit;
  port_->setObjectName("port");
  // The port shown is the stored one, or the default port when none is stored or no callback is
  // set; shownPort_ is what portLeft later compares against.
  shownPort_ = setup_.storedPort ? setup_.storedPort() : std::string();
  if (shownPort_.empty()) shownPort_ = textprint::kDefaultPrinterPort;
  port_->setText(QString::fromStdString(shownPort_));
  port_->setToolTip("Putanja uređaja (npr. /dev/usb/lp0) ili naziv reda štampača; LPT1 je podrazumijevani štampač");
  // The filter catches the port field's focus loss so a changed port is offered for storing.
  port_->installEventFilter(this);

  viewer_ = new QPlainTextEdit;
  viewer_->setReadOnly(true);
  viewer_->setLineWrapMode(QPlainTextEdit::NoWrap);
  QFont font("Courier New");
  font.setStyleHint(QFont::Monospace);
  font.setFixedPitch(true);
  font.setBold(true);
  viewer_->setFont(font);
  // Applies the starting size of 10 through the clamp.
  setFontSize(fontSize_);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(print_);
  buttons->addWidget(new QLabel("Port:"));
  buttons->addWidget(port_);
  buttons->addWidget(plus);
  buttons->addWidget(minus);
  buttons->addStretch();
  buttons->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(buttons);
  layout->addWidget(viewer_, 1);

  connect(print_, &QPushButton::clicked, this, [this] { stampaj(); });
  connect(plus, &QPushButton::clicked, this, &TFTxtPrint::fontPlus);
  connect(minus, &QPushButton::clicked, this, &TFTxtPrint::fontMinus);
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  // The buttons pass arrow and page keys on to scroll, so the viewer moves while a button has
  // focus.
  for (QPushButton* button : {print_, plus, minus, close}) button->installEventFilter(this);
  // Ctrl++ and Ctrl+= both enlarge the font.
  for (auto [keys, action] : {std::pair{QKeySequence("Ctrl+P"), std::function<void()>([this] { stampaj(); })},
                              std::pair{QKeySequence("Ctrl++"), std::function<void()>([this] { fontPlus(); })},
                              std::pair{QKeySequence("Ctrl+="), std::function<void()>([this] { fontPlus(); })},
                              std::pair{QKeySequence("Ctrl+-"), std::function<void()>([this] { fontMinus(); })}}) {
    auto* shortcut = new QShortcut(keys, this);
    connect(shortcut, &QShortcut::activated, this, action);
  }
}

void TFTxtPrint::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The file is written and loaded only on the first show; later shows do nothing more.
  if (activated_) return;
  activated_ = true;
  activate();
}

void TFTxtPrint::activate() {
  const Date today = tarvo::today();
  if (!textprint::writeTextPrint(rep_, setup_.company, setup_.mode, today, setup_.file)) {
    // On a failed write the dialog closes with reject on the next pass of the event loop, after
    // the show in progress finishes, and ready_ stays false.
    QTimer::singleShot(0, this, &QDialog::reject);
    return;
  }
  viewer_->setPlainText(viewerText(setup_.file));
  ready_ = true;
  print_->setFocus();
  setWindowState(windowState() | Qt::WindowMaximized);
}

bool TFTxtPrint::stampaj() {
  // Refuses while nothing has been written. portLeft runs first, so a port typed but not yet left
  // is offered for storing before printing; the failure text comes from printToPort and is shown
  // through the engine's prompt.
  if (!ready_) return false;
  portLeft();
  const textprint::PrintOutcome outcome = textprint::printToPort(setup_.file, port_->text().trimmed().toStdString());
  if (!outcome.ok) rep_.prompt().message(outcome.message);
  return outcome.ok;
}

void TFTxtPrint::setFontSize(int size) {
  // Sizes stay within 8 to 20 points; stepping by 2 from 10, a press at 20 gives 22, which is
  // clamped back to 20.
  fontSize_ = std::clamp(size, 8, 20);
  QFont font = viewer_->font();
  font.setPointSize(fontSize_);
  viewer_->setFont(font);
}

void TFTxtPrint::fontPlus() { setFontSize(fontSize_ + 2); }
void TFTxtPrint::fontMinus() { setFontSize(fontSize_ - 2); }

void TFTxtPrint::portLeft() {
  const std::string typed = port_->text().trimmed().toStdString();
  // Compared as trimmed text, so added spaces alone change nothing. shownPort_ takes the new port
  // whether or not the user agrees, so the question comes once per change; the port is stored only
  // on yes and only when storePort is set.
  if (typed == shownPort_) return;
  shownPort_ = typed;
  if (rep_.prompt().ask("Želite li da novi port postane standardni za ubuduće?") && setup_.storePort)
    setup_.storePort(typed);
}

bool TFTxtPrint::eventFilter(QObject* watched, QEvent* event) {
  if (watched == port_ && event->type() == QEvent::FocusOut) portLeft();
  // Key presses on any watched object other than the port field go to scroll, and the handled ones
  // are consumed; the port field keeps its arrow keys for editing.
  if (watched != port_ && event->type() == QEvent::KeyPress && scroll(static_cast<QKeyEvent*>(event)->key())) return true;
  return QDialog::eventFilter(watched, event);
}

bool TFTxtPrint::scroll(int key) {
  QScrollBar* vertical = viewer_->verticalScrollBar();
  QScrollBar* horizontal = viewer_->horizontalScrollBar();
  // Horizontal arrow steps are five widths of the digit zero in the viewer font, in pixels;
  // vertical arrow steps are one scroll-bar unit.
  const int characters = 5 * viewer_->fontMetrics().horizontalAdvance(QLatin1Char('0'));
  switch (key) {
    case Qt::Key_Up: vertical->setValue(vertical->value() - 1); return true;
    case Qt::Key_Down: vertical->setValue(vertical->value() + 1); return true;
    case Qt::Key_PageUp: vertical->setValue(vertical->value() - vertical->pageStep()); return true;
    case Qt::Key_PageDown: vertical->setValue(vertical->value() + vertical->pageStep()); return true;
    case Qt::Key_Left: horizontal->setValue(horizontal->value() - characters); return true;
    case Qt::Key_Right: horizontal->setValue(horizontal->value() + characters); return true;
    default: return false;
  }
}

void tekstualniIspis(TMyRep& rep, TDataModule1& data, const TFirma& company, const std::string& konvZnakovaZaDos,
                     QWidget* parent) {
  // Nothing runs if the engine refuses to begin a run; once begun, RunEnd calls endRun on every
  // exit, including an exception from the dialog.
  if (!rep.beginRun()) return;
  struct RunEnd {
    TMyRep& rep;
    ~RunEnd() { rep.endRun(); }
  } runEnd{rep};
  TextPrintSetup setup;
  setup.company = {std::to_string(company.id), company.naziv};
  setup.mode = textprint::konvZnakovaFrom(konvZnakovaZaDos);
  // Both callbacks hold the data module and engine by reference; the modal exec below keeps their
  // use within this call.
  setup.storedPort = [&data] {
    try {
      return data.getParam("dosPrinterPort");
    } catch (const db::DbError&) {
      return std::string();  // a year without its parameter table prints to the default queue
    }
  };
  // A failed store shows the server's message instead of passing the error on.
  setup.storePort = [&data, &rep](const std::string& port) {
    try {
      data.setParam("dosPrinterPort", port);
    } catch (const db::DbError& error) {
      rep.prompt().message(error.serverMessage());
    }
  };
  // exec runs the dialog modally, and the text file is written when it first shows.
  TFTxtPrint window(rep, std::move(setup), parent);
  window.exec();
}

}  // namespace tarvo::reporting
