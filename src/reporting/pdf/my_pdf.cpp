/*
 * Builds a PDF either from scratch or as an incremental update appended to a form file, keeping
 * every object it creates or reads in owning vectors and indexing them by number in byNumber_.
 * createNew or createFromForm must come first: they set up the catalog, the page tree and a page
 * to draw on, and the drawing calls then append PDF operators to the current page's content
 * stream. saveToFile builds the appended bytes once, writing fonts, changed streams, pages, tree
 * nodes, other objects and the catalog, then the cross-reference section and trailer, and writes
 * them after the unchanged form bytes.
 */
#include "reporting/pdf/my_pdf.h"

#include <array>
#include <fstream>
#include <iterator>

#include "reporting/pdf/pdf_content.h"
#include "reporting/pdf/pdf_deflate.h"
#include "reporting/pdf/pdf_error.h"
#include "reporting/pdf/viewer.h"
#include "util/codepage.h"

namespace tarvo {

namespace {

// The page attributes a page may inherit from its page-tree ancestors under the PDF rules.
constexpr std::array<std::string_view, 4> kInheritedKeys = {"/Resources", "/MediaBox", "/CropBox", "/Rotate"};
// Bounds the page-tree recursion so a damaged form cannot nest it without end.
constexpr int kMaxTreeDepth = 256;
// Fast zlib level: page content compresses well already, and big reports must stay quick.
constexpr int kContentCompression = 3;

// Turns a failed dictionary add or increment into a PdfError naming the key.
void require(bool ok, std::string_view key) {
  if (!ok) throw PdfError(dictionaryAddError(key));
}

[[noreturn]] void damaged(std::string_view detail) { throw PdfError(damagedFormMessage(detail)); }

// Takes ownership only when the value is a dictionary; any other value is destroyed with the
// parameter and nullptr is returned.
std::unique_ptr<TBPdfDictionary> takeDictionary(PdfValuePtr value) {
  auto* dict = dynamic_cast<TBPdfDictionary*>(value.get());
  if (!dict) return nullptr;
  value.release();
  return std::unique_ptr<TBPdfDictionary>(dict);
}

// Empty when the key is missing or does not hold a name.
std::string nameOf(const TBPdfDictionary& dict, std::string_view key) {
  const auto* name = dict.findAs<TBPdfName>(key);
  return name ? name->name() : std::string();
}

// Removing first lets the add succeed where the key already exists.
void replaceEntry(TBPdfDictionary& dict, std::string_view key, PdfValuePtr value) {
  dict.remove(key);
  dict.add(key, std::move(value));
}

}  // namespace

// The font files are looked up once per object and survive reset.
TMyPDF::TMyPDF() : fontFiles_(PdfFontFiles::installed()) {}

TMyPDF::~TMyPDF() = default;

// Clears every document object, so a new document starts from a zero object counter with nothing
// saved; the output file name, the font files and the compression switch are kept.
void TMyPDF::reset() {
  form_.reset();
  formBytes_.clear();
  formFirstPage_.reset();
  catalog_.reset();
  nodes_.clear();
  pages_.clear();
  streams_.clear();
  others_.clear();
  byNumber_.clear();
  refTable_ = {};
  receivingNode_ = 0;
  currentPage_ = 0;
  objectCounter_ = 0;
  appended_.clear();
  formStateOpener_ = 0;
  saved_ = false;
  fontStyle_ = {};
  landscape_ = false;
}

void TMyPDF::createNew(bool landscape) {
  reset();
  landscape_ = landscape;
  // New documents are always written to "my_preview.pdf".
  outputFileName_ = "my_preview.pdf";

  auto catalog = std::make_unique<TBPdfDictionary>();
  catalog->add("/Type", pdfName("/Catalog"));
  catalog_ = std::make_unique<TPdfCatalog>(nextNumber(), 0, std::move(catalog), ObjectStatus::New);
  byNumber_[catalog_->number()] = catalog_.get();

  auto node = std::make_unique<TBPdfDictionary>();
  node->add("/Type", pdfName("/Pages"));
  node->add("/Count", pdfInt(0));
  node->add("/Kids", std::make_unique<TBPdfArray>());
  // The page size every page inherits: a page without one is not valid PDF.
  auto mediaBox = std::make_unique<TBPdfArray>();
  // At 72 points per inch, the factor the Inch methods use, 612 by 792 points is 8.5 by 11 inches.
  for (int value : {0, 0, 612, 792}) mediaBox->append(pdfInt(value));
  node->add("/MediaBox", std::move(mediaBox));
  nodes_.push_back(std::make_unique<TPdfPages>(nextNumber(), 0, std::move(node), ObjectStatus::New));
  byNumber_[nodes_.back()->number()] = nodes_.back().get();

  catalog_->dictionary()->add("/Pages", pdfRef(nodes_.back()->number()));
  // The first page goes under the only node and gets its content stream at once.
  addPage(false);
}

void TMyPDF::createFromForm(const std::filesystem::path& outputName, const std::filesystem::path& formFile) {
  reset();
  std::error_code error;
  std::ifstream in;
  // is_regular_file with an error code does not throw, so a missing or unreadable path reaches the
  // message below.
  if (std::filesystem::is_regular_file(formFile, error)) in.open(formFile, std::ios::binary);
  if (!in.is_open()) throw PdfError("Fajl koji ste odabrali kao PDF-obrazac je nepostojeći!");
  // The whole form stays in memory: it is parsed from here and later written unchanged ahead of
  // the update.
  formBytes_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());

  try {
    form_.emplace(formBytes_);
    outputFileName_ = outputName;
    // New objects are numbered after the form's highest, and highestInForm later sizes the
    // trailer.
    objectCounter_ = form_->highestObjectNumber();
    refTable_.highestInForm = objectCounter_;

    const TPdfTrailer& trailer = form_->trailer();
    PdfParsedObject root = form_->readObject(trailer.root);
    auto catalog = takeDictionary(std::move(root.value));
    if (!catalog) damaged("katalog nije rječnik");
    const auto* pagesRef = catalog->findAs<TBPdfObjRef>("/Pages");
    if (!pagesRef) damaged("katalog nema stablo strana");
    const int pagesNumber = pagesRef->number();
    catalog_ = std::make_unique<TPdfCatalog>(root.number, root.generation, std::move(catalog),
                                             ObjectStatus::Unchanged);
    byNumber_[catalog_->number()] = catalog_.get();

    readPageTree(pagesNumber, TBPdfDictionary{}, 0);
    if (nodes_.empty() || pages_.empty()) damaged("obrazac nema nijednu stranu");
    // New pages go under the last page-tree node read; nodes are recorded before their kids, so
    // this is the last node in depth-first order.
    receivingNode_ = static_cast<int>(nodes_.size()) - 1;
    currentPage_ = 0;
    // A copy of the first form page, taken before any drawing wraps its content, is the template
    // addPage copies from.
    formFirstPage_ = std::make_unique<TBPdfDictionary>(*pages_.front()->dictionary());
  } catch (...) {
    // Any failure leaves the object empty instead of half loaded.
    reset();
    throw;
  }
}

TPdfObject* TMyPDF::object(int number) const {
  const auto it = byNumber_.find(number);
  return it == byNumber_.end() ? nullptr : it->second;
}

// Returns the cached object when the number has been seen; otherwise reads it from the form once,
// keeps streams in streams_ and everything else in others_, and caches it. Without a form, unknown
// numbers give nullptr.
TPdfObject* TMyPDF::formObject(int number) {
  if (TPdfObject* found = object(number)) return found;
  if (!form_) return nullptr;
  PdfParsedObject parsed = form_->readObject(number);
  TPdfObject* result = nullptr;
  if (parsed.stream) {
    streams_.push_back(std::make_unique<TPdfStream>(parsed.number, parsed.generation,
                                                    takeDictionary(std::move(parsed.value)), *parsed.stream,
                                                    ObjectStatus::Unchanged));
    result = streams_.back().get();
  } else {
    others_.push_back(std::make_unique<TPdfObject>(parsed.number, parsed.generation, std::move(parsed.value),
                                                   ObjectStatus::Unchanged));
    result = others_.back().get();
  }
  byNumber_[number] = result;
  return result;
}

void TMyPDF::readPageTree(int number, const TBPdfDictionary& inherited, int depth) {
  if (object(number)) return;  // every object is read once, which also stops cycles
  if (depth > kMaxTreeDepth) damaged("stablo strana je preduboko");
  PdfParsedObject parsed = form_->readObject(number);
  auto dict = takeDictionary(std::move(parsed.value));
  // A tree node or page must be a plain dictionary, not a stream.
  if (!dict || parsed.stream) damaged("neispravan čvor stabla strana");

  // A reference to an array stands for the array itself; the writer adds to it directly.
  for (std::string_view key : {"/Kids", "/Contents"}) {
    // The referenced array stays cached as its own object; the dictionary holds a clone, so edits
    // land in the node or page and are written with it.
    if (const auto* ref = dict->findAs<TBPdfObjRef>(key)) {
      const TPdfObject* target = formObject(ref->number());
      if (const auto* array = dynamic_cast<const TBPdfArray*>(&target->value())) {
        replaceEntry(*dict, key, array->clone());
      }
    }
  }

  const std::string type = nameOf(*dict, "/Type");
  // A dictionary without /Type but with /Kids counts as a page-tree node.
  if (type == "/Pages" || (type.empty() && dict->contains("/Kids"))) {
    // Each node passes on its ancestors' inheritable attributes, overridden by its own.
    TBPdfDictionary passedOn = inherited;
    for (std::string_view key : kInheritedKeys) {
      if (const TBPdfValue* value = dict->find(key)) replaceEntry(passedOn, key, value->clone());
    }
    const auto* kids = dict->findAs<TBPdfArray>("/Kids");
    if (!kids) damaged("čvor stabla strana nema /Kids");
    std::vector<int> kidNumbers;
    for (const auto& kid : kids->items()) {
      const auto* ref = dynamic_cast<const TBPdfObjRef*>(kid.get());
      if (!ref) damaged("neispravan /Kids");
      kidNumbers.push_back(ref->number());
    }
    // The node is recorded before its kids are read, which fixes the depth-first order and marks
    // it as already seen.
    nodes_.push_back(std::make_unique<TPdfPages>(parsed.number, parsed.generation, std::move(dict),
                                                 ObjectStatus::Unchanged));
    byNumber_[number] = nodes_.back().get();
    for (int kid : kidNumbers) readPageTree(kid, passedOn, depth + 1);
    return;
  }

  // A page written again, or copied under another node, must carry what it inherited.
  for (std::string_view key : kInheritedKeys) {
    // Only missing attributes are filled in; the page's own values win.
    if (!dict->contains(key)) {
      if (const TBPdfValue* value = inherited.find(key)) dict->add(key, value->clone());
    }
  }
  // Content streams are read now, whether /Contents is one reference or an array of them, so they
  // are cached before any page is written.
  std::vector<int> contents;
  if (const auto* ref = dict->findAs<TBPdfObjRef>("/Contents")) contents.push_back(ref->number());
  if (const auto* array = dict->findAs<TBPdfArray>("/Contents")) {
    for (const auto& item : array->items()) {
      if (const auto* ref = dynamic_cast<const TBPdfObjRef*>(item.get())) contents.push_back(ref->number());
    }
  }
  pages_.push_back(std::make_unique<TPdfPage>(parsed.number, parsed.generation, std::move(dict),
                                              ObjectStatus::Unchanged));
  byNumber_[number] = pages_.back().get();
  for (int stream : contents) formObject(stream);
}

// Adds a page under the receiving node, either as a copy of the first form page or as a new page
// with the set media box and a rotation of 90 in landscape.
void TMyPDF::addPage(bool copyFormPage) {
  TPdfPages& node = *nodes_.at(receivingNode_);
  std::unique_ptr<TBPdfDictionary> dict;
  if (copyFormPage && formFirstPage_) {
    dict = std::make_unique<TBPdfDictionary>(*formFirstPage_);
    // The copy's old parent is dropped so the add below can name the receiving node.
    dict->remove("/Parent");
  } else {
    dict = std::make_unique<TBPdfDictionary>();
    dict->add("/Type", pdfName("/Page"));
    if (!mediaBox_.empty()) dict->add("/MediaBox", pdfAtom(mediaBox_));
    if (landscape_) dict->add("/Rotate", pdfInt(90));
  }
  require(dict->add("/Parent", pdfRef(node.number(), node.generation())), "/Parent");
  auto page = std::make_unique<TPdfPage>(nextNumber(), 0, std::move(dict), ObjectStatus::New);

  require(node.dictionary()->add("/Kids", pdfRef(page->number())), "/Kids");
  TPdfObject* ancestor = &node;
  // Climbs the /Parent chain raising each /Count by one and marking each node for rewriting; the
  // step bound, one more than the node count, stops a cyclic chain.
  for (std::size_t step = 0; ancestor && step <= nodes_.size(); ++step) {
    require(ancestor->dictionary()->increment("/Count", 1), "/Count");
    ancestor->markChanged();
    const auto* parent = ancestor->dictionary()->findAs<TBPdfObjRef>("/Parent");
    ancestor = parent ? object(parent->number()) : nullptr;
  }

  byNumber_[page->number()] = page.get();
  pages_.push_back(std::move(page));
  // Each new page gets its content stream at once; a copied form page already has /Contents, so it
  // is wrapped.
  newContentStream(*pages_.back());
}

void TMyPDF::selectPage(int index) {
  // An index out of range leaves the current page unchanged.
  if (index >= 0 && index < pageCount()) currentPage_ = index;
}

int TMyPDF::formStateOpener() {
  // One shared stream, created on first need, holds the "q" that opens every wrapped form page;
  // its /Length of 2 is the byte count of "q\n".
  if (formStateOpener_ == 0) {
    auto dict = std::make_unique<TBPdfDictionary>();
    dict->add("/Length", pdfInt(2));
    TBPdfStream data;
    data.append("q\n");
    streams_.push_back(
        std::make_unique<TPdfStream>(nextNumber(), 0, std::move(dict), std::move(data), ObjectStatus::New));
    formStateOpener_ = streams_.back()->number();
    byNumber_[formStateOpener_] = streams_.back().get();
  }
  return formStateOpener_;
}

TPdfStream& TMyPDF::newContentStream(TPdfPage& page) {
  auto dict = std::make_unique<TBPdfDictionary>();
  dict->add("/Length", pdfInt(0));
  auto stream = std::make_unique<TPdfStream>(nextNumber(), 0, std::move(dict), TBPdfStream{}, ObjectStatus::New);
  // A page with form content gets its /Contents replaced by the three-part array; otherwise the
  // new stream becomes its only content.
  if (const TBPdfValue* formContent = page.dictionary()->find("/Contents")) {
    // [q, the form's content, ours]: ours starts with Q, so a form that mirrors or shifts its
    // coordinates leaves the drawing alone, and wraps itself in q ... Q as well.
    auto contents = std::make_unique<TBPdfArray>();
    contents->append(pdfRef(formStateOpener()));
    if (const auto* array = dynamic_cast<const TBPdfArray*>(formContent)) {
      for (const auto& item : array->items()) contents->append(item->clone());
    } else {
      contents->append(formContent->clone());
    }
    contents->append(pdfRef(stream->number()));
    replaceEntry(*page.dictionary(), "/Contents", std::move(contents));
    page.drawsOverForm = true;
    stream->stream().append("Q\nq\n");
    // Four bytes for "Q\nq\n"; the closing Q for the second q is appended in compressNewStreams
    // before saving.
    require(stream->dictionary()->increment("/Length", 4), "/Length");
  } else {
    require(page.dictionary()->add("/Contents", pdfRef(stream->number())), "/Contents");
  }
  page.markChanged();
  // The stream's index in streams_, taken before the push below.
  page.contentStream = static_cast<int>(streams_.size());
  byNumber_[stream->number()] = stream.get();
  streams_.push_back(std::move(stream));
  return *streams_.back();
}

void TMyPDF::append(const std::string& text) {
  // Draws on the current page, creating its content stream on first use, and keeps /Length equal
  // to the bytes appended so far.
  TPdfPage& page = *pages_.at(currentPage_);
  TPdfStream& stream = page.contentStream < 0 ? newContentStream(page) : *streams_.at(page.contentStream);
  stream.stream().append(text);
  require(stream.dictionary()->increment("/Length", static_cast<long long>(text.size())), "/Length");
}

void TMyPDF::textOut(std::string_view text, int size, bool yFromTop, int itemAngle, int pageRotation, double y,
                     double x) {
  // Text is converted to Windows-1250 before the operators are built. With underline "u1" a line
  // follows in points: x 1 and y 2 give a line at y 153 (2 × 72 + 9) from 72 to 72 plus 0.768 of
  // the measured width.
  append(textOperators(fontStyle_, utf8ToCp1250(text), size, yFromTop, itemAngle, pageRotation, y, x));
  if (fontStyle_.underline == "u1") {
    const int lineY = roundPoints(y * 72 + 9);
    drawLine("crna", roundPoints(x * 72), lineY, roundPoints(x * 72 + fontStyle_.measuredWidth * 0.768), lineY,
             pageRotation, 1, false, true);
  }
}

void TMyPDF::drawLine(std::string_view strokeColour, int x1, int y1, int x2, int y2, int pageRotation,
                      int lineWidth, bool dashed, bool yFromTop) {
  append(lineOperators(strokeColour, x1, y1, x2, y2, pageRotation, lineWidth, dashed, yFromTop));
}

void TMyPDF::drawRect(std::string_view strokeColour, std::string_view fillColour, int lineWidth, bool dashed,
                      int pageRotation, int left, int top, int width, int height) {
  append(rectOperators(strokeColour, fillColour, lineWidth, dashed, pageRotation, left, top, width, height));
}

void TMyPDF::drawCircle(std::string_view strokeColour, std::string_view fillColour, double factor, int lineWidth,
                        bool dashed, int radius, int centreY, int centreX) {
  append(circleOperators(strokeColour, fillColour, factor, lineWidth, dashed, radius, centreY, centreX));
}

void TMyPDF::drawLineInch(std::string_view strokeColour, double x1, double y1, double x2, double y2,
                          int pageRotation, int lineWidth, bool dashed, bool yFromTop) {
  // Inches become points at 72 per inch and are rounded; 1.5 inches gives 108.
  drawLine(strokeColour, roundPoints(x1 * 72), roundPoints(y1 * 72), roundPoints(x2 * 72), roundPoints(y2 * 72),
           pageRotation, lineWidth, dashed, yFromTop);
}

void TMyPDF::drawRectInch(std::string_view strokeColour, std::string_view fillColour, int lineWidth, bool dashed,
                          int pageRotation, double left, double top, double width, double height) {
  drawRect(strokeColour, fillColour, lineWidth, dashed, pageRotation, roundPoints(left * 72), roundPoints(top * 72),
           roundPoints(width * 72), roundPoints(height * 72));
}

// Returns the dictionary under the key with the object that must be marked changed when it is
// edited: the parent's owner for a direct or newly added dictionary, the referenced object, read
// from the form if needed, for an indirect one. Any other value throws.
TMyPDF::Holder TMyPDF::childDictionary(Holder parent, std::string_view key) {
  TBPdfValue* value = parent.dict->find(key);
  if (!value) {
    require(parent.dict->add(key, std::make_unique<TBPdfDictionary>()), key);
    parent.owner->markChanged();
    return {parent.dict->findAs<TBPdfDictionary>(key), parent.owner};
  }
  if (auto* dict = dynamic_cast<TBPdfDictionary*>(value)) return {dict, parent.owner};
  if (const auto* ref = dynamic_cast<TBPdfObjRef*>(value)) {
    TPdfObject* target = formObject(ref->number());
    if (target && target->dictionary()) return {target->dictionary(), target};
  }
  throw PdfError(dictionaryAddError(key));
}

void TMyPDF::addFontResources(TPdfPage& page, int firstFont) {
  // /Resources and /Font are created when missing; a font name already present is left as it is,
  // so the form's own entry under that name stays.
  const Holder resources = childDictionary({page.dictionary(), &page}, "/Resources");
  const Holder fonts = childDictionary(resources, "/Font");
  for (const auto& [name, number] : fontResources(firstFont)) {
    const std::string key = "/" + name;
    if (fonts.dict->contains(key)) continue;
    require(fonts.dict->add(key, pdfRef(number)), key);
    fonts.owner->markChanged();
  }
}

void TMyPDF::buildAppendedBytes() {
  const bool isNew = !form_;
  appended_.clear();
  if (isNew) {
    // A new document starts with its header; an update to a form starts on a fresh line after the
    // form's bytes.
    appended_ = "%PDF-1.3\n";
  } else if (!formBytes_.empty() && formBytes_.back() != '\n' && formBytes_.back() != '\r') {
    appended_ = "\n";  // the update starts on a line of its own
  }
  // Offsets count from the start of the output file, so they include the form's length: an object
  // 9 bytes into the update of a 10,000-byte form sits at 10,009.
  const auto base = static_cast<std::int64_t>(formBytes_.size());
  const auto write = [this, base](const TPdfObject& object) {
    refTable_.record(object.number(), base + static_cast<std::int64_t>(appended_.size()), object.generation());
    appended_ += object.toText();
  };

  // The font objects take the next kFontObjectCount numbers.
  const int firstFont = objectCounter_;
  objectCounter_ += kFontObjectCount;
  const auto regular = loadFontFace(fontFiles_.regular);
  const auto italic = loadFontFace(fontFiles_.italic);
  for (const auto& font : fontObjects(firstFont, *regular, *italic)) {
    refTable_.record(font.number, base + static_cast<std::int64_t>(appended_.size()), 0);
    appended_ += font.text;
  }
  // Compression comes before writing so /Length and /Filter go out in their final form.
  compressNewStreams();
  for (const auto& stream : streams_) {
    if (stream->needsWriting()) write(*stream);
  }
  for (const auto& page : pages_) {
    if (!page->needsWriting()) continue;
    // Font resources are added just before each page is written; a shared resource read from the
    // form here lands in others_ and is written below.
    addFontResources(*page, firstFont);
    write(*page);
  }
  for (const auto& node : nodes_) {
    if (node->needsWriting()) write(*node);
  }
  // Index loop: writing may not add objects, but a shared resource read above sits here too.
  for (std::size_t i = 0; i < others_.size(); ++i) {
    if (others_[i]->needsWriting()) write(*others_[i]);
  }
  if (catalog_->needsWriting()) write(*catalog_);

  refTable_.highestInUse = objectCounter_;
  TPdfTrailer& trailer = refTable_.trailer;
  if (isNew) {
    // A new file's size is one more than its highest object number; an update's is the form's size
    // plus the new objects. Example: a form of size 41 with highest number 40 and twelve new
    // objects gives a counter of 52 and a size of 53.
    trailer.size = objectCounter_ + 1;
    trailer.root = catalog_->number();
  } else {
    trailer = form_->trailer();
    trailer.size = form_->trailer().size + (objectCounter_ - refTable_.highestInForm);
  }
  // startxref is the file offset at which the cross-reference section begins.
  refTable_.startxref = base + static_cast<std::int64_t>(appended_.size());
  appended_ += refTable_.toText(refTable_.startxref, isNew);
}

// Page content is plain operator text: deflated it takes a fraction of the room.
void TMyPDF::compressNewStreams() {
  for (const auto& page : pages_) {
    // Closes the graphics state opened by the "q" that follows "Q" in each wrapping content
    // stream.
    if (page->drawsOverForm && page->contentStream >= 0) streams_.at(page->contentStream)->stream().append("Q\n");
  }
  if (!compressContent_) return;
  for (const auto& stream : streams_) {
    // Only streams made here are compressed; streams read from the form are written as read.
    if (stream->status() != ObjectStatus::New) continue;
    std::string packed = deflateBytes(stream->stream().data(), kContentCompression);
    TBPdfDictionary& dict = *stream->dictionary();
    replaceEntry(dict, "/Length", pdfInt(static_cast<long long>(packed.size())));
    replaceEntry(dict, "/Filter", pdfName("/FlateDecode"));
    stream->stream().replace(std::move(packed));
  }
}

void TMyPDF::saveToFile() {
  // The update is built once per document, so saving again writes the same bytes without claiming
  // new font numbers; only reset allows building again.
  if (!saved_) {
    buildAppendedBytes();
    saved_ = true;
  }
  std::ofstream out(outputFileName_, std::ios::binary | std::ios::trunc);
  out.write(formBytes_.data(), static_cast<std::streamsize>(formBytes_.size()));
  out.write(appended_.data(), static_cast<std::streamsize>(appended_.size()));
  out.close();
  // The stream state is checked after closing, so a failed open or write is reported here.
  if (!out) throw PdfError("Ne mogu da snimim PDF fajl " + outputFileName_.string() + "!");
}

bool TMyPDF::openInViewer() const { return startViewer(outputFileName_); }

}  // namespace tarvo
