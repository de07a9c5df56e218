#!/usr/bin/python3
"""Fixture maker and independent checker (openpyxl) for the workbook tests.

make FILE                 writes a small .xlsm with every kind of cell, a macro part, a drawing
                          and a calculation chain
check FILE SHEET!CELL=KIND:VALUE ...
                          reads FILE with openpyxl; KIND is n (number), s (text), f (formula),
                          fmt (number format), e (empty)
same-parts OLD NEW PART.. the parts are byte-identical in both files
fullcalc FILE             no calculation chain left, recalculation asked for on load,
                          calcPr right after definedNames (fullcalc-only: without that)
"""
import sys
import zipfile

CONTENT_TYPES = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/><Default Extension="xml" ContentType="application/xml"/><Default Extension="bin" ContentType="application/vnd.ms-office.vbaProject"/><Override PartName="/xl/workbook.xml" ContentType="application/vnd.ms-excel.sheet.macroEnabled.main+xml"/><Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/><Override PartName="/xl/worksheets/sheet2.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/><Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/><Override PartName="/xl/sharedStrings.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/><Override PartName="/xl/calcChain.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.calcChain+xml"/><Override PartName="/xl/drawings/drawing1.xml" ContentType="application/vnd.openxmlformats-officedocument.drawing+xml"/></Types>"""

ROOT_RELS = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>"""

WORKBOOK = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><workbookPr codeName="ThisWorkbook"/><bookViews><workbookView/></bookViews><sheets><sheet name="UnosPod" sheetId="1" r:id="rId1"/><sheet name="B.Uspjeha" sheetId="2" r:id="rId2"/></sheets><definedNames><definedName name="Ukupno">UnosPod!$B$2</definedName></definedNames></workbook>"""

WORKBOOK_RELS = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/><Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="/xl/worksheets/sheet2.xml"/><Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/><Relationship Id="rId4" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/><Relationship Id="rId5" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/calcChain" Target="calcChain.xml"/><Relationship Id="rId6" Type="http://schemas.microsoft.com/office/2006/relationships/vbaProject" Target="vbaProject.bin"/></Relationships>"""

STYLES = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><numFmts count="1"><numFmt numFmtId="164" formatCode="dd\\.mm\\.yyyy;@"/></numFmts><fonts count="1"><font><sz val="11"/><name val="Calibri"/></font></fonts><fills count="2"><fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/></fill></fills><borders count="1"><border><left/><right/><top/><bottom/><diagonal/></border></borders><cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs><cellXfs count="4"><xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/><xf numFmtId="14" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/><xf numFmtId="164" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/><xf numFmtId="4" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/></cellXfs><cellStyles count="1"><cellStyle name="Normal" xfId="0" builtinId="0"/></cellStyles></styleSheet>"""

SHARED = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" count="3" uniqueCount="3"><si><t>Naziv firme</t></si><si><r><t>Bogati </t></r><r><rPr><b/></rPr><t>tekst</t></r><rPh sb="0" eb="1"><t>x</t></rPh></si><si><t xml:space="preserve"> Šifra čćžšđ </t></si></sst>"""

SHEET1 = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><dimension ref="A1:E6"/><sheetData><row r="1" spans="1:5"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c><c r="C1" t="s"><v>2</v></c></row><row r="2" spans="1:5"><c r="A2" s="3"><v>1234.56</v></c><c r="B2"><f>A2*2</f><v>2469.12</v></c><c r="C2" t="b"><v>1</v></c><c r="D2" t="e"><v>#DIV/0!</v></c><c r="E2" t="inlineStr"><is><t>Unutra</t></is></c></row><row r="3"><c r="A3" s="1"><v>44196</v></c><c r="B3" s="2"><v>43831</v></c><c r="C3" t="str"><f>"a"&amp;"b"</f><v>ab</v></c><c r="D3" s="3"/></row><row r="6"><c r="B6" s="3"><v>-0.1</v></c><c r="E6" s="3"><v>100</v></c></row></sheetData><pageMargins left="0.7" right="0.7" top="0.75" bottom="0.75" header="0.3" footer="0.3"/><drawing r:id="rId1"/></worksheet>"""

SHEET1_RELS = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/drawing" Target="../drawings/drawing1.xml"/></Relationships>"""

SHEET2 = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<x:worksheet xmlns:x="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><x:sheetData><x:row><x:c><x:v>7</x:v></x:c><x:c><x:v>8</x:v></x:c></x:row><x:row><x:c t="s"><x:v>0</x:v></x:c></x:row></x:sheetData></x:worksheet>"""

DRAWING = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<xdr:wsDr xmlns:xdr="http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing" xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main"></xdr:wsDr>"""

CALC_CHAIN = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<calcChain xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><c r="B2" i="1"/><c r="C3"/></calcChain>"""


def make(path):
    macro = bytes(range(256)) * 40
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("[Content_Types].xml", CONTENT_TYPES)
        z.writestr("_rels/.rels", ROOT_RELS)
        z.writestr("xl/workbook.xml", WORKBOOK)
        z.writestr("xl/_rels/workbook.xml.rels", WORKBOOK_RELS)
        z.writestr("xl/styles.xml", STYLES)
        z.writestr("xl/sharedStrings.xml", SHARED)
        z.writestr("xl/worksheets/sheet1.xml", SHEET1)
        z.writestr("xl/worksheets/_rels/sheet1.xml.rels", SHEET1_RELS)
        z.writestr("xl/worksheets/sheet2.xml", SHEET2)
        z.writestr("xl/drawings/drawing1.xml", DRAWING)
        z.writestr("xl/calcChain.xml", CALC_CHAIN)
        z.writestr(zipfile.ZipInfo("xl/vbaProject.bin"), macro, zipfile.ZIP_STORED)


def check(path, expectations):
    import openpyxl
    book = openpyxl.load_workbook(path, keep_vba=True)
    failures = []
    for expectation in expectations:
        where, wanted = expectation.split("=", 1)
        sheet, cell = where.rsplit("!", 1)
        kind, text = wanted.split(":", 1)
        value = book[sheet][cell].value
        if kind == "n":
            ok = isinstance(value, (int, float)) and not isinstance(value, bool) and abs(value - float(text)) < 1e-9
        elif kind == "s":
            ok = value == text
        elif kind == "fmt":
            ok = book[sheet][cell].number_format == text
        elif kind == "f":
            ok = isinstance(value, str) and value == "=" + text
        else:
            ok = value is None
        if not ok:
            failures.append(f"{where}: expected {wanted}, found {value!r}")
    if failures:
        print("\n".join(failures))
        return 1
    return 0


def same_parts(old, new, parts):
    with zipfile.ZipFile(old) as a, zipfile.ZipFile(new) as b:
        for part in parts:
            if a.read(part) != b.read(part):
                print(f"{part} differs")
                return 1
            ia, ib = a.getinfo(part), b.getinfo(part)
            if (ia.compress_type, ia.compress_size, ia.CRC) != (ib.compress_type, ib.compress_size, ib.CRC):
                print(f"{part} stored differently")
                return 1
    return 0


def fullcalc(path, chained=True):
    import xml.etree.ElementTree as ET
    with zipfile.ZipFile(path) as z:
        names = z.namelist()
        if "xl/calcChain.xml" in names:
            print("calcChain.xml still there")
            return 1
        for text in (z.read("[Content_Types].xml"), z.read("xl/_rels/workbook.xml.rels")):
            if b"calcChain" in text:
                print("calcChain still referenced")
                return 1
        ns = "{http://schemas.openxmlformats.org/spreadsheetml/2006/main}"
        root = ET.fromstring(z.read("xl/workbook.xml"))
        calc = root.find(ns + "calcPr")
        if calc is None or calc.get("fullCalcOnLoad") not in ("1", "true"):
            print("fullCalcOnLoad missing")
            return 1
        order = [child.tag.replace(ns, "") for child in root]
        if chained and order.index("calcPr") != order.index("definedNames") + 1:
            print("calcPr out of place: " + ",".join(order))
            return 1
    return 0


if __name__ == "__main__":
    command, args = sys.argv[1], sys.argv[2:]
    if command == "make":
        make(args[0])
        sys.exit(0)
    if command == "check":
        sys.exit(check(args[0], args[1:]))
    if command == "same-parts":
        sys.exit(same_parts(args[0], args[1], args[2:]))
    if command == "fullcalc-only":
        sys.exit(fullcalc(args[0], chained=False))
    if command == "fullcalc":
        sys.exit(fullcalc(args[0]))
    sys.exit(2)
