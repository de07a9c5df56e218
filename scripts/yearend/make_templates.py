#!/usr/bin/python3
"""Writes the year-end workbook templates data/zavrsni/default/ZO_PRED_<Y>.xlsm and ZO_UDR_<Y>.xlsm.

The sheets carry the cells the program writes and reads: "UnosPod" (company data and this year's
positions), "PretGod" (the previous year's positions), "KELMA", the statements "B.Stanja" and
"B.Uspjeha" computed by formulas from those, and the tax balance "PorBil". Run with python3-openpyxl;
the files are written as macro-enabled workbooks without macros."""
import pathlib
import re
import shutil
import sys
import tempfile
import zipfile

from openpyxl import Workbook
from openpyxl.styles import Alignment, Border, Font, PatternFill, Protection, Side

from year_end_positions import FIRST_ROW, positions, rows_of

YEAR = 2024
OUT = pathlib.Path(__file__).resolve().parents[2] / "data" / "zavrsni" / "default"

BOLD = Font(bold=True)
TITLE = Font(bold=True, size=14)
INPUT = PatternFill("solid", fgColor="FFF2CC")
THIN = Side(style="thin", color="999999")
BOX = Border(left=THIN, right=THIN, top=THIN, bottom=THIN)
AMOUNT = "#,##0.00"
OPEN = Protection(locked=False)


def input_cell(ws, ref, value=None, number=False):
    cell = ws[ref]
    if value is not None:
        cell.value = value
    cell.fill = INPUT
    cell.border = BOX
    cell.protection = OPEN
    if number:
        cell.number_format = AMOUNT
    return cell


def letters_from(start, count):
    col = re.match(r"[A-Z]+", start).group(0)
    row = start[len(col):]
    result = []
    for _ in range(count):
        result.append(col + row)
        n = 0
        for ch in col:
            n = n * 26 + ord(ch) - 64
        n += 1
        col = ""
        while n:
            n, r = divmod(n - 1, 26)
            col = chr(65 + r) + col
    return result


def unos_pod(wb, org_tip):
    ws = wb.active
    ws.title = "UnosPod"
    ws["A1"] = "UNOS PODATAKA ZA ZAVRŠNI OBRAČUN"
    ws["A1"].font = TITLE
    labels = {3: "Računovođa (ime i prezime)", 4: "Adresa računovođe", 8: "Naziv pravnog lica",
              9: "Sjedište (mjesto)", 10: "Ulica i broj", 11: "Kanton", 12: "Većinski vlasnik",
              13: "Učešće većinskog vlasnika", 15: "Djelatnost", 16: "Kantonalni porezni ured",
              18: "Broj poslovnih jedinica", 19: "E-mail", 20: "Telefon"}
    for row, label in labels.items():
        ws[f"A{row}"] = label
        input_cell(ws, f"F{row}")
    ws["F13"].number_format = "0.00%"
    # The heading follows the year cells where the form has them; a PRED template has none, and
    # templates of later years are prepared from this one.
    ws["A6"] = "Godišnji obračun za period 01.01. - 31.12. poslovne godine"
    ws["A6"].font = BOLD
    right = {3: "Broj certifikata računovođe", 8: "JIB", 10: "Šifra djelatnosti (stara)", 11: "Šifra djelatnosti",
             12: "Šifra općine", 13: "Banka 1", 14: "Račun 1", 15: "Banka 2", 16: "Račun 2", 17: "Banka 3",
             18: "Račun 3"}
    spread = {8: 13, 10: 5, 11: 4, 12: 3, 14: 16, 16: 16, 18: 16}
    for row, label in right.items():
        ws[f"W{row}"] = label
        for ref in letters_from(f"AB{row}", spread.get(row, 1)):
            input_cell(ws, ref)
    if org_tip == "UDR":
        ws["I6"] = "Godina:"
        ws["J6"] = str(YEAR)
        ws["P6"] = "Period do:"
        ws["Q6"] = str(YEAR)
        days = "29" if (YEAR + 1) % 4 == 0 else "28"
        ws["W20"] = "Rok za predaju (dan u februaru, godina):"
        ws["AC20"], ws["AH20"], ws["AI20"] = days[-1], str(YEAR + 1)[-2], str(YEAR + 1)[-1]
        ws["A6"] = '="Godišnji obračun za period 01.01. - 31.12."&J6&". godine"'
    for ref in letters_from("AB1", 16):
        ws.column_dimensions[ref[:-1]].width = 3
    positions_sheet(ws, org_tip, "Tekuća godina")


def positions_sheet(ws, org_tip, title):
    header = FIRST_ROW - 1
    for col, text in zip("BCDEFG", ("Pozicija", "Oznaka", "Saldo duguje", "Saldo potražuje",
                                    "Poč. stanje duguje", "Poč. stanje potražuje")):
        ws[f"{col}{header}"] = text
        ws[f"{col}{header}"].font = BOLD
    ws[f"B{header - 1}"] = title
    ws[f"B{header - 1}"].font = BOLD
    for row, (code, description, pattern, kind) in rows_of(org_tip):
        ws[f"B{row}"] = description
        ws[f"C{row}"] = code
        for col in "DEFG":
            input_cell(ws, f"{col}{row}", 0, number=True)
    ws.column_dimensions["A"].width = 30
    ws.column_dimensions["B"].width = 45
    for col in "DEFG":
        ws.column_dimensions[col].width = 16


def pret_god(wb, org_tip):
    ws = wb.create_sheet("PretGod")
    ws["A1"] = "PODACI PRETHODNE GODINE"
    ws["A1"].font = TITLE
    positions_sheet(ws, org_tip, "Prethodna godina")


def kelma(wb):
    ws = wb.create_sheet("KELMA")
    ws["A1"] = "DODATNI PODACI"
    ws["A1"].font = TITLE
    ws["A2"], ws["A3"], ws["A4"] = "Direktor", "Porezna ispostava", "Šifra općine"
    for ref in ("B2", "B3", "D4", "E4", "F4"):
        input_cell(ws, ref)


def statement_row(ws, row, description, code, sign, source_row):
    ws[f"A{row}"] = description
    ws[f"B{row}"] = code
    ws[f"C{row}"] = f"=UnosPod!{'D' if sign > 0 else 'E'}{source_row}-UnosPod!{'E' if sign > 0 else 'D'}{source_row}"
    ws[f"D{row}"] = f"=PretGod!{'D' if sign > 0 else 'E'}{source_row}-PretGod!{'E' if sign > 0 else 'D'}{source_row}"
    for col in "CD":
        ws[f"{col}{row}"].number_format = AMOUNT


def headers(ws, title):
    ws["A1"] = title
    ws["A1"].font = TITLE
    for col, text in zip("ABCD", ("Pozicija", "Oznaka", "Tekuća godina", "Prethodna godina")):
        ws[f"{col}3"] = text
        ws[f"{col}3"].font = BOLD
    ws.column_dimensions["A"].width = 50
    ws.column_dimensions["C"].width = 18
    ws.column_dimensions["D"].width = 18


def bilans_stanja(wb, org_tip):
    ws = wb.create_sheet("B.Stanja")
    headers(ws, "BILANS STANJA")
    balance, _ = positions(org_tip)
    source = dict((p[0], r) for r, p in rows_of(org_tip))
    row = 4
    totals = {}
    for kind, title in (("AKTIVA", "AKTIVA"), ("PASIVA", "PASIVA")):
        ws[f"A{row}"] = title
        ws[f"A{row}"].font = BOLD
        row += 1
        first = row
        for code, description, pattern, k in balance:
            if k != kind:
                continue
            statement_row(ws, row, description, code, 1 if kind == "AKTIVA" else -1, source[code])
            row += 1
        ws[f"A{row}"] = f"UKUPNA {title}"
        ws[f"A{row}"].font = BOLD
        for col in "CD":
            ws[f"{col}{row}"] = f"=SUM({col}{first}:{col}{row - 1})"
            ws[f"{col}{row}"].number_format = AMOUNT
            ws[f"{col}{row}"].font = BOLD
        totals[kind] = row
        row += 2
    ws[f"A{row}"] = "Razlika aktive i pasive (mora biti 0)"
    for col in "CD":
        ws[f"{col}{row}"] = f"=ROUND({col}{totals['AKTIVA']}-{col}{totals['PASIVA']},2)"
        ws[f"{col}{row}"].number_format = AMOUNT


def bilans_uspjeha(wb, org_tip):
    """Returns the rows of total revenue and total expenses."""
    ws = wb.create_sheet("B.Uspjeha")
    headers(ws, "BILANS USPJEHA")
    _, income = positions(org_tip)
    source = dict((p[0], r) for r, p in rows_of(org_tip))
    row = 4
    totals = {}
    for kind, title in (("PRIHOD", "PRIHODI"), ("RASHOD", "RASHODI")):
        ws[f"A{row}"] = title
        ws[f"A{row}"].font = BOLD
        row += 1
        first = row
        for code, description, pattern, k in income:
            if k != kind:
                continue
            statement_row(ws, row, description, code, -1 if kind == "PRIHOD" else 1, source[code])
            row += 1
        ws[f"A{row}"] = f"UKUPNI {title}"
        ws[f"A{row}"].font = BOLD
        for col in "CD":
            ws[f"{col}{row}"] = f"=SUM({col}{first}:{col}{row - 1})"
            ws[f"{col}{row}"].number_format = AMOUNT
        totals[kind] = row
        row += 2
    p, r = totals["PRIHOD"], totals["RASHOD"]
    for label, formula in (("DOBIT PERIODA", "=MAX(0,{c}%d-{c}%d)" % (p, r)), ("GUBITAK PERIODA", "=MAX(0,{c}%d-{c}%d)" % (r, p))):
        ws[f"A{row}"] = label
        ws[f"A{row}"].font = BOLD
        for col in "CD":
            ws[f"{col}{row}"] = formula.format(c=col)
            ws[f"{col}{row}"].number_format = AMOUNT
        row += 1
    return p, r


PORBIL_LABELS = {
    13: "A1 Ukupni prihodi privrednih društava", 14: "a) Prihodi od prodaje roba ili proizvoda",
    15: "b) Prihodi od prodaje učinaka", 16: "c) Ostali poslovni prihodi", 17: "d) Finansijski prihodi",
    18: "e) Dobici od prodaje imovine", 19: "f) Ostali prihodi od imovine", 20: "g) Ostali prihodi",
    21: "A2 Ukupni prihodi djelimično izuzetih lica", 22: "A3 Ukupni prihod konsolidiranog društva",
    24: "B1 Ukupni rashodi privrednih društava", 25: "a) Direktni troškovi vezani za tačku A2",
    26: "b) Opći i administrativni troškovi", 27: "B3 Ukupni rashod konsolidiranog društva",
    29: "C1 Dobit tekućeg perioda", 30: "C2 Gubitak tekućeg perioda",
    33: "I 1 Dobit poslovne godine", 34: "I 2 Gubitak poslovne godine",
    36: "II 3 Kapitalni dobici iz bilansa stanja", 37: "II 4 Kapitalni gubici iz bilansa stanja",
    96: "IV 55 Oporeziva dobit prije transfernih cijena", 97: "IV 56 Porezni gubitak prije transfernih cijena",
    99: "V 57 Razlika za prihode s povezanim licima", 100: "V 58 Razlika za rashode s povezanim licima",
    101: "V 59 Uklanjanje dvostrukog oporezivanja", 103: "VI 60 Oporeziva dobit poslije transfernih cijena",
    104: "VI 61 Porezni gubitak poslije transfernih cijena", 106: "VII 62 Preneseni neiskorišteni gubici",
    107: "a) Umanjenje porezne osnovice 30%", 108: "b) Umanjenje porezne osnovice 50%",
    109: "c) Rashodi na ime plaća novih zaposlenika", 110: "d) Ostalo",
    112: "VIII 64 Oporeziva dobit", 113: "VIII 65 Porezni gubitak", 115: "IX 66 Neto porezna osnovica",
    116: "IX 67 Obračunati porez (10%)", 117: "a) Plaćeni porez u Republici Srpskoj",
    118: "b) Plaćeni porez u Brčko Distriktu", 119: "c) Plaćeni porez na dobit izvan BiH",
    120: "d) Plaćeni porez po odbitku izvan BiH", 121: "IX 69 Ranije korištena neopravdana oslobađanja",
    124: "X 71 Ostatak poreznih gubitaka za prenos", 125: "X 72 Uplate akontacija i pretplate",
    126: "X 73 Obračun zatezne kamate", 128: "X 75 Iznos poreza za povrat",
}


def por_bil(wb, revenue_row, expense_row):
    ws = wb.create_sheet("PorBil")
    ws["A1"] = "POREZNI BILANS (PB-800-A)"
    ws["A1"].font = TITLE
    ws["B3"], ws["O3"] = "Adresa", "=UnosPod!F10"
    ws["B5"], ws["O5"] = "Grad", "=UnosPod!F9"
    for row in range(39, 91):
        if row not in (49, 50):
            PORBIL_LABELS.setdefault(row, f"III {row - 34 if row <= 48 else row - 36} Usklađivanje porezne stavke")
    for row, label in PORBIL_LABELS.items():
        ws[f"B{row}"] = label
        ws[f"AE{row}"].number_format = AMOUNT
    formulas = {
        13: f"='B.Uspjeha'!C{revenue_row}", 24: f"='B.Uspjeha'!C{expense_row}",
        29: "=MAX(0,AE13-AE24)", 30: "=MAX(0,AE24-AE13)", 33: "=AE29", 34: "=AE30",
        96: "=MAX(0,AE33-AE34+AE36-AE37+SUM(AE39:AE48)+SUM(AE51:AE84)-SUM(AE85:AE90))",
        97: "=MAX(0,-(AE33-AE34+AE36-AE37+SUM(AE39:AE48)+SUM(AE51:AE84)-SUM(AE85:AE90)))",
        103: "=MAX(0,AE96+AE99+AE100-AE101)", 104: "=AE97",
        112: "=MAX(0,AE103-AE106-SUM(AE107:AE110))", 113: "=AE104", 115: "=AE112", 116: "=ROUND(AE115*0.1,2)",
        124: "=AE113", 128: "=MAX(0,AE125-AE116)",
    }
    for row in PORBIL_LABELS:
        if row in formulas:
            ws[f"AE{row}"] = formulas[row]
        else:
            input_cell(ws, f"AE{row}", 0, number=True)
    ws["B133"], ws["B134"] = "Datum i funkcija odgovornog lica", "Odgovorno lice"
    ws["B138"], ws["B139"] = "Datum i funkcija lica koje je izvršilo obračun", "Obračun izvršio"
    for ref in ("F134", "AC133", "F139", "AC138"):
        input_cell(ws, ref)
    for ref in ("W133", "W138"):
        input_cell(ws, ref).number_format = "DD.MM.YYYY"
    ws.column_dimensions["B"].width = 45
    # The form's grid of narrow columns between the labels and the amounts; W holds the dates.
    for ref in letters_from("C1", 28):
        ws.column_dimensions[ref[:-1]].width = 3
    ws.column_dimensions["W"].width = 11
    ws.column_dimensions["AE"].width = 16


def macro_enabled(path):
    """openpyxl marks a workbook without macros as .xlsx; the templates are .xlsm."""
    with tempfile.NamedTemporaryFile(delete=False, suffix=".xlsm") as tmp:
        pass
    with zipfile.ZipFile(path) as src, zipfile.ZipFile(tmp.name, "w", zipfile.ZIP_DEFLATED) as dst:
        for item in src.infolist():
            data = src.read(item.filename)
            if item.filename == "[Content_Types].xml":
                data = data.replace(b"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml",
                                    b"application/vnd.ms-excel.sheet.macroEnabled.main+xml")
            dst.writestr(item, data)
    shutil.move(tmp.name, path)
    path.chmod(0o644)


def make(org_tip):
    wb = Workbook()
    unos_pod(wb, org_tip)
    pret_god(wb, org_tip)
    kelma(wb)
    bilans_stanja(wb, org_tip)
    revenue_row, expense_row = bilans_uspjeha(wb, org_tip)
    por_bil(wb, revenue_row, expense_row)
    for ws in wb.worksheets:
        ws.protection.sheet = ws.title in ("B.Stanja", "B.Uspjeha")
        # Printed one page wide, as the paper forms are.
        ws.sheet_properties.pageSetUpPr.fitToPage = True
        ws.page_setup.fitToWidth = 1
        ws.page_setup.fitToHeight = 0
    wb["UnosPod"].page_setup.orientation = "landscape"
    OUT.mkdir(parents=True, exist_ok=True)
    path = OUT / f"ZO_{org_tip}_{YEAR}.xlsm"
    wb.save(path)
    macro_enabled(path)


if __name__ == "__main__":
    for org_tip in sys.argv[1:] or ("PRED", "UDR"):
        make(org_tip)
