"""The positions of the year-end statements, shared by the default rows and the workbook templates.

Each position: (code, description, account pattern, kind). Kinds: AKTIVA and RASHOD are read as a
debit balance, PASIVA and PRIHOD as a credit balance. Within each statement the patterns split the
accounts of classes 0-4 (balance sheet, with the open result of classes 5-7) and 5-6 (income
statement) without overlap, so the balance sheet balances for any balanced books.
"""

FIRST_ROW = 30  # the first row of the positions in the sheets "UnosPod" and "PretGod"

BALANCE_SHEET_PRED = [
    ("001", "Upisani a neuplaćeni kapital", "^00", "AKTIVA"),
    ("002", "Nematerijalna sredstva", "^01", "AKTIVA"),
    ("003", "Nekretnine, postrojenja i oprema", "^02", "AKTIVA"),
    ("004", "Investicijske nekretnine", "^03", "AKTIVA"),
    ("005", "Biološka sredstva", "^04", "AKTIVA"),
    ("006", "Dugoročni finansijski plasmani", "^05", "AKTIVA"),
    ("007", "Dugoročna potraživanja", "^06", "AKTIVA"),
    ("008", "Odložena porezna sredstva", "^0[78]", "AKTIVA"),
    ("009", "Dugoročna razgraničenja", "^09", "AKTIVA"),
    ("010", "Zalihe i dati avansi", "^1[0-35-9]", "AKTIVA"),
    ("011", "Stalna sredstva namijenjena prodaji", "^14", "AKTIVA"),
    ("012", "Gotovina i gotovinski ekvivalenti", "^20", "AKTIVA"),
    ("013", "Kratkoročna potraživanja", "^2[1-3]", "AKTIVA"),
    ("014", "Kratkoročni finansijski plasmani", "^2[4-6]", "AKTIVA"),
    ("015", "Porez na dodanu vrijednost", "^27", "AKTIVA"),
    ("016", "Aktivna vremenska razgraničenja", "^2[89]", "AKTIVA"),
    ("101", "Osnovni kapital", "^30", "PASIVA"),
    ("102", "Emisiona premija i rezerve", "^3[12]", "PASIVA"),
    ("103", "Revalorizacione rezerve i nerealizovani dobici", "^33", "PASIVA"),
    ("104", "Neraspoređeni dobitak", "^34", "PASIVA"),
    ("105", "Gubitak", "^35", "PASIVA"),
    ("106", "Otkupljene vlastite dionice i udjeli", "^3[6-9]", "PASIVA"),
    ("107", "Dobitak ili gubitak tekuće godine", "^[5-7]", "PASIVA"),
    ("108", "Dugoročna rezervisanja", "^40", "PASIVA"),
    ("109", "Dugoročne obaveze", "^41", "PASIVA"),
    ("110", "Kratkoročne obaveze", "^4[2-8]", "PASIVA"),
    ("111", "Pasivna vremenska razgraničenja", "^49", "PASIVA"),
]

INCOME_STATEMENT_PRED = [
    ("201", "Prihodi od prodaje robe", "^60", "PRIHOD"),
    ("202", "Prihodi od prodaje učinaka", "^61", "PRIHOD"),
    ("203", "Ostali poslovni prihodi", "^6[2-5]", "PRIHOD"),
    ("204", "Nabavna vrijednost prodate robe", "^50", "RASHOD"),
    ("205", "Troškovi materijala i energije", "^51", "RASHOD"),
    ("206", "Troškovi plata i ostalih ličnih primanja", "^52", "RASHOD"),
    ("207", "Troškovi proizvodnih usluga", "^53", "RASHOD"),
    ("208", "Amortizacija i rezervisanja", "^54", "RASHOD"),
    ("209", "Nematerijalni troškovi", "^55", "RASHOD"),
    ("210", "Finansijski prihodi", "^66", "PRIHOD"),
    ("211", "Finansijski rashodi", "^56", "RASHOD"),
    ("212", "Ostali prihodi i dobici", "^6[7-9]", "PRIHOD"),
    ("213", "Ostali rashodi i gubici", "^5[7-9]", "RASHOD"),
]

BALANCE_SHEET_UDR = [
    ("001", "Nematerijalna sredstva", "^0[01]", "AKTIVA"),
    ("002", "Nekretnine, postrojenja i oprema", "^02", "AKTIVA"),
    ("003", "Investicijske nekretnine i biološka sredstva", "^0[34]", "AKTIVA"),
    ("004", "Dugoročni finansijski plasmani i potraživanja", "^0[5-8]", "AKTIVA"),
    ("005", "Dugoročna razgraničenja", "^09", "AKTIVA"),
    ("006", "Zalihe i dati avansi", "^1", "AKTIVA"),
    ("007", "Gotovina i gotovinski ekvivalenti", "^20", "AKTIVA"),
    ("008", "Kratkoročna potraživanja", "^2[1-3]", "AKTIVA"),
    ("009", "Kratkoročni finansijski plasmani", "^2[4-6]", "AKTIVA"),
    ("010", "Porez na dodanu vrijednost", "^27", "AKTIVA"),
    ("011", "Aktivna vremenska razgraničenja", "^2[89]", "AKTIVA"),
    ("101", "Trajni izvori sredstava", "^30", "PASIVA"),
    ("102", "Namjenski izvori sredstava", "^31", "PASIVA"),
    ("103", "Rezerve i revalorizacione rezerve", "^3[23]", "PASIVA"),
    ("104", "Višak prihoda nad rashodima", "^34", "PASIVA"),
    ("105", "Manjak prihoda nad rashodima", "^3[5-9]", "PASIVA"),
    ("106", "Višak ili manjak prihoda tekuće godine", "^[5-7]", "PASIVA"),
    ("107", "Dugoročna rezervisanja i obaveze", "^4[01]", "PASIVA"),
    ("108", "Kratkoročne obaveze", "^4[2-8]", "PASIVA"),
    ("109", "Pasivna vremenska razgraničenja", "^49", "PASIVA"),
]

INCOME_STATEMENT_UDR = [
    ("201", "Prihodi od članarina", "^60", "PRIHOD"),
    ("202", "Prihodi od donacija", "^61", "PRIHOD"),
    ("203", "Prihodi iz budžeta i javnih izvora", "^62", "PRIHOD"),
    ("204", "Prihodi od vlastite djelatnosti", "^63", "PRIHOD"),
    ("205", "Ostali poslovni prihodi", "^6[45]", "PRIHOD"),
    ("206", "Nabavna vrijednost prodate robe", "^50", "RASHOD"),
    ("207", "Materijalni troškovi", "^51", "RASHOD"),
    ("208", "Troškovi plata i ostalih ličnih primanja", "^52", "RASHOD"),
    ("209", "Troškovi usluga", "^53", "RASHOD"),
    ("210", "Amortizacija i rezervisanja", "^54", "RASHOD"),
    ("211", "Nematerijalni troškovi", "^55", "RASHOD"),
    ("212", "Finansijski prihodi", "^66", "PRIHOD"),
    ("213", "Finansijski rashodi", "^56", "RASHOD"),
    ("214", "Ostali prihodi", "^6[7-9]", "PRIHOD"),
    ("215", "Ostali rashodi i rashodi programa", "^5[7-9]", "RASHOD"),
]


def positions(org_tip):
    if org_tip == "UDR":
        return BALANCE_SHEET_UDR, INCOME_STATEMENT_UDR
    return BALANCE_SHEET_PRED, INCOME_STATEMENT_PRED


def rows_of(org_tip):
    """(row in UnosPod/PretGod, position) for every position, balance sheet first."""
    balance, income = positions(org_tip)
    return [(FIRST_ROW + i, p) for i, p in enumerate(balance + income)]
