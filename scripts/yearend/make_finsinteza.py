#!/usr/bin/python3
"""Writes data/deftabele/finsinteza_PRED.sql, finsinteza_UDR.sql and finsinteza.sql (sole traders)
from year_end_positions.py. Every position is there twice: the current year into "UnosPod" and,
marked "->PretGod", the previous year's books into "PretGod", cells D (debit balance) and E (credit
balance) of the position's row."""
import pathlib

from year_end_positions import rows_of

DATA = pathlib.Path(__file__).resolve().parents[2] / "data" / "deftabele"
COLUMNS = ("dugi_opis,kratki_opis,izvj_svojstvo,izvj_pozicija,faza_generisanja,reg_uslov,iznosd,iznosp,"
           "gledajpstanje,eid_dug_saldo,eid_pot_saldo,eid_dug_ps_saldo,eid_pot_ps_saldo,kor_god,izvor_druge_godine")


def quoted(text):
    return "'" + text.replace("\\", "\\\\").replace("'", "\\'") + "'"


def statement(org_tip):
    values = []
    for previous in (False, True):
        for number, (row, (code, description, pattern, kind)) in enumerate(rows_of(org_tip), start=1):
            values.append("(" + ",".join([
                quoted(description), quoted(code), quoted("->PretGod" if previous else kind),
                quoted(f"{number + (500 if previous else 0):05d}"), "1", quoted(pattern), quoted("duguje"),
                quoted("potrazuje"), quoted("ne" if previous else "da"), quoted(f"D{row}"), quoted(f"E{row}"),
                quoted("" if previous else f"F{row}"), quoted("" if previous else f"G{row}"),
                "-1" if previous else "0", quoted("kelma")]) + ")")
    return f"INSERT INTO finsinteza ({COLUMNS}) VALUES\n" + ",\n".join(values) + ";\n"


if __name__ == "__main__":
    for org_tip, name in (("PRED", "finsinteza_PRED.sql"), ("UDR", "finsinteza_UDR.sql"), ("SDT", "finsinteza.sql")):
        (DATA / name).write_text(statement(org_tip), encoding="utf-8")
