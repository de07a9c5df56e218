#!/usr/bin/env python3
"""The ledger report definitions (42, 43, 1137, 44, 1138, 45, 1141, 50, 51, 52) as the two INSERT statements
that end data/deftabele/izvjestaj.sql and data/deftabele/defiz.sql.

    scripts/reports/ledger_definitions.py IZVJESTAJ.sql DEFIZ.sql

writes them into two files; replace the ledger statements at the end of the shipped files with them.
Positions are inches from the top left corner of the page; the keys are those the program sets for the
ledger reports (d1, d2, p1, p4 to p9, ob, aktiva, pasiva, rashod, prihod)."""
import sys

def q(v):
    if v is None: return 'NULL'
    if isinstance(v, (int, float)): return repr(v) if isinstance(v, float) else str(v)
    return "'" + v.replace("\\", "\\\\").replace("'", "\\'") + "'"

items = []
def it(iid, sek, x, y, opis='', prik='ne', atribut='', kljuc='', akfmt='', font='Courier New', stil='', vel=8,
       line=None):
    lt, lx, ly, ltox, ltoy = ('ne', None, None, None, None) if line is None else line
    items.append((iid, sek, opis, prik, atribut, kljuc, akfmt, font, stil, float(vel), float(x), float(y), lt,
                  lx, ly, ltox, ltoy, ''))

def hline(iid, sek, y, x1=0.25, x2=8.25):
    it(iid, sek, 0.3, 0, line=('prava', x1, y, x2, y))

# Head of every ledger report: company, title, period, the conditions. Returns the y below it.
def head(iid, title, conditions):
    it(iid, 'h', 0.3, 0, kljuc='p1', font='Calibri', stil='fsBold', vel=11)
    it(iid, 'h', 0.3, 0.28, opis=title, prik='lijevo', font='Calibri', stil='fsBold', vel=14)
    it(iid, 'h', 0.3, 0.62, opis='Za period od:', prik='lijevo', font='Calibri', vel=9)
    it(iid, 'h', 1.1, 0.62, kljuc='d1', font='Calibri', vel=9)
    it(iid, 'h', 1.85, 0.62, opis='do:', prik='lijevo', font='Calibri', vel=9)
    it(iid, 'h', 2.1, 0.62, kljuc='d2', font='Calibri', vel=9)
    y = 0.8
    for key in conditions:
        it(iid, 'h', 0.3, y, kljuc=key, font='Calibri', vel=9)
        y += 0.15
    return y + 0.05

def columns(iid, y, labels, width, size=8):
    hline(iid, 'h', y, 0.25, width)
    for x, text in labels:
        it(iid, 'h', x, y + 0.04, opis=text, prik='lijevo', stil='fsBold', vel=size)
    hline(iid, 'h', y + 0.22, 0.25, width)

# Footer after the rows: the page's and the running totals of the amount columns.
def totals(iid, amounts, width, label_x, size=8, page=True, fmt='%14.2f'):
    hline(iid, 'f', 0.03, 0.25, width)
    y = -0.43
    if page:
        it(iid, 'f', label_x, y, opis='Na ovoj strani:', prik='lijevo', vel=size)
        for x, col in amounts:
            it(iid, 'f', x, y, kljuc='$' + col, akfmt=fmt, vel=size)
        y += 0.14
    it(iid, 'f', label_x, y, opis='UKUPNO:', prik='lijevo', stil='fsBold', vel=size)
    for x, col in amounts:
        it(iid, 'f', x, y, kljuc='$$' + col, akfmt=fmt, stil='fsBold', vel=size)
    return y

# Detail columns (x, column, format); a column starting with "#" is an engine key such as the row number.
def detail(iid, cols, size=8):
    for x, col, fmt in cols:
        if col.startswith('#'):
            it(iid, 'd', x, 0, kljuc=col, akfmt=fmt, vel=size)
        else:
            it(iid, 'd', x, 0, atribut=col, akfmt=fmt, vel=size)

reports = []
def report(id, naziv, rps, svakastrf, razmakd, diostrd, upitd, upitf='', landscape=False):
    reports.append((id, naziv, rps, 0, 'da', svakastrf, 'da', 'ne', razmakd, 0.0, diostrd, 20.0, '', upitd, upitf, '',
                    'da' if landscape else 'ne'))

JOIN = ('from #db_fin#.konnal s left join #db_fin#.nalog d on d.id=s.nalogid ')
PERIOD = 'where (s.datum between "#d1#" and "#d2#") #p4# #p6# #p8#'
# The voucher type without joining every line to its voucher: with no type chosen the test is constant.
TYPE = '("#p4#"="" or s.nalogid in (select d.id from #db_fin#.nalog d where 1=1 #p4#))'
LINES_PERIOD = 'from #db_fin#.konnal s where (s.datum between "#d1#" and "#d2#") and ' + TYPE + ' #p6# #p8#'
LINES_TODATE = 'from #db_fin#.konnal s where s.datum<="#d2#" and ' + TYPE + ' #p6# #p8#'

# 42: vouchers of a period
W = 8.25
report(42, 'Nalozi za period', 48, 'da', 0.17, 1.3,
       'select d.id, d.vnalid as vnalid2, d.oznaka, d.opis, date_format(d.datum,"%d.%m.%Y") as datn, '
       'round(d.ukdug,2) as ukdug, round(d.ukpot,2) as ukpot from #db_fin#.nalog d '
       'where (d.datum between "#d1#" and "#d2#") #p4# order by d.datum, d.vnalid, d.id')
y = head(42, 'PREGLED NALOGA ZA PERIOD', ['p5'])
columns(42, y + 0.05, [(0.3, 'R.br.'), (0.75, 'V.N.'), (1.1, 'Broj naloga'), (2.2, 'Opis'), (4.5, 'Datum'),
                       (5.6, 'Duguje'), (6.75, 'Potražuje')], W)
detail(42, [(0.3, '#rbr', '%4d.'), (0.75, 'vnalid2', '%3d'), (1.1, 'oznaka', '%.15s'), (2.2, 'opis', '%.33s'),
            (4.5, 'datn', ''), (5.2, 'ukdug', '%14.2f'), (6.3, 'ukpot', '%14.2f')])
totals(42, [(5.2, 'ukdug'), (6.3, 'ukpot')], W, 3.4)

# 43: the account card; 1137 the summary card
# The card: the balance carried from before the period, then the period's lines with their running
# balance in the chosen order ("ob").
NAMES_JOIN = 'left join #db_fin#.konto k on k.id=s.kontoid left join #db_pr#.partner p on p.id=s.partnerid and s.partnerid<>0 '
CARRIED = 'from #db_fin#.konnal s left join #db_fin#.nalog d on d.id=s.nalogid where s.datum<"#d1#" #p4# #p6# #p8#'
CARD = ('select 0 as srt, 0 as rn, if(count(distinct s.kontoid)=1, min(s.kontoid), null) as kontoid, '
        'if(count(distinct s.partnerid)=1, min(s.partnerid), null) as partnerid, "" as vnalid2, "" as brnal2, '
        'null as rbr, "" as dokument, "" as datd, "Donos prije perioda" as opis, round(sum(s.duguje),2) as duguje, '
        'round(sum(s.potrazuje),2) as potrazuje, round(sum(s.duguje)-sum(s.potrazuje),2) as saldo, '
        'if(count(distinct s.kontoid)=1, min(k.naziv), null) as knaz, '
        'if(count(distinct s.partnerid)=1, min(nullif(p.id2,"")), null) as pid2, '
        'if(count(distinct s.partnerid)=1, min(p.naziv), null) as pnaz, null as psifra '
        'from #db_fin#.konnal s left join #db_fin#.nalog d on d.id=s.nalogid ' + NAMES_JOIN +
        'where s.datum<"#d1#" #p4# #p6# #p8# having count(*)>0 '
        'union all select 1, row_number() over (#ob#), s.kontoid, s.partnerid, d.vnalid, d.oznaka, s.rbr, '
        's.dokument, date_format(s.datum,"%d.%m.%Y"), s.opis, s.duguje, s.potrazuje, '
        'round((select ifnull(sum(s.duguje-s.potrazuje),0) ' + CARRIED + ')'
        '+sum(s.duguje-s.potrazuje) over (#ob# rows unbounded preceding),2), k.naziv, nullif(p.id2,""), p.naziv, '
        'if(s.partnerid=0, null, ifnull(nullif(p.id2,""), s.partnerid)) '
        + JOIN + NAMES_JOIN + PERIOD + ' order by 1, 2')
report(43, 'Kartica konta', 46, 'da', 0.17, 1.6, CARD)
y = head(43, 'KARTICA KONTA', ['p7', 'p9', 'p5'])
columns(43, y + 0.05, [(0.3, 'V.N.'), (0.6, 'Nalog'), (1.2, 'Rbr'), (1.5, 'Dokument'), (2.3, 'Datum'), (2.95, 'Opis'),
                       (4.9, 'Duguje'), (5.75, 'Potražuje'), (6.8, 'Saldo')], W, 7)
detail(43, [(0.3, 'vnalid2', ''), (0.6, 'brnal2', '%.10s'), (1.2, 'rbr', '%3d'), (1.5, 'dokument', '%.12s'),
            (2.3, 'datd', ''), (2.95, 'opis', '%.28s'), (4.6, 'duguje', '%13.2f'), (5.45, 'potrazuje', '%13.2f'),
            (6.35, 'saldo', '%14.2f')], 7)
yt = totals(43, [(4.6, 'duguje'), (5.45, 'potrazuje')], W, 2.95, 7, fmt='%13.2f')
it(43, 'f', 2.95, yt + 0.14, opis='SALDO:', prik='lijevo', stil='fsBold', vel=7)
it(43, 'f', 6.35, yt + 0.14, atribut='saldo', akfmt='%14.2f', stil='fsBold', vel=7)

report(1137, 'Zbirna kartica', 46, 'da', 0.17, 1.6, CARD)
y = head(1137, 'ZBIRNA KARTICA', ['p7', 'p9', 'p5'])
columns(1137, y + 0.05, [(0.3, 'Konto'), (0.85, 'Partn.'), (1.3, 'V.N.'), (1.6, 'Nalog'), (2.2, 'Datum'),
                         (2.85, 'Opis'), (4.75, 'Duguje'), (5.6, 'Potražuje'), (6.65, 'Saldo')], W, 7)
detail(1137, [(0.3, 'kontoid', ''), (0.85, 'psifra', ''), (1.3, 'vnalid2', ''), (1.6, 'brnal2', '%.10s'),
              (2.2, 'datd', ''), (2.85, 'opis', '%.26s'), (4.45, 'duguje', '%13.2f'), (5.3, 'potrazuje', '%13.2f'),
              (6.2, 'saldo', '%14.2f')], 7)
yt = totals(1137, [(4.45, 'duguje'), (5.3, 'potrazuje')], W, 2.85, 7, fmt='%13.2f')
it(1137, 'f', 2.85, yt + 0.14, opis='SALDO:', prik='lijevo', stil='fsBold', vel=7)
it(1137, 'f', 6.2, yt + 0.14, atribut='saldo', akfmt='%14.2f', stil='fsBold', vel=7)

# 44: "Specifikacija"; 1138 the same per class
SPECIFIKACIJA = ('select a.kontoid, a.pid, nullif(p.id2,"") as pid2, '
        'if(a.pid=0, null, ifnull(nullif(p.id2,""), a.pid)) as psifra, k.naziv as knaz, p.naziv as pnaz, '
        'concat(ifnull(k.naziv,""), if(a.pid<>0, concat(" (", ifnull(p.naziv,""), ")"), "")) as naziv, a.udug, a.upot, '
        'nullif(greatest(round(a.udug-a.upot,2),0),0) as sdug, nullif(greatest(round(a.upot-a.udug,2),0),0) as spot '
        'from (select s.kontoid, s.partnerid as pid, round(sum(s.duguje),2) as udug, round(sum(s.potrazuje),2) as upot '
        + LINES_PERIOD + ' group by s.kontoid, s.partnerid) a '
        'left join #db_fin#.konto k on k.id=a.kontoid left join #db_pr#.partner p on p.id=a.pid '
        'order by a.kontoid, a.pid')
for iid, naziv, title in ((44, 'Specifikacija', 'SPECIFIKACIJA KONTA'), (1138, 'Specifikacija po klasama', 'SPECIFIKACIJA KONTA PO KLASAMA')):
    report(iid, naziv, 46, 'da', 0.17, 1.6, SPECIFIKACIJA)
    y = head(iid, title, ['p7', 'p9', 'p5'])
    columns(iid, y + 0.05, [(0.3, 'Konto'), (0.85, 'Partn.'), (1.3, 'Naziv konta (i partnera)'), (4.0, 'Duguje'),
                            (4.85, 'Potražuje'), (5.6, 'Saldo dug.'), (6.45, 'Saldo pot.')], W, 7)
    detail(iid, [(0.3, 'kontoid', ''), (0.85, 'psifra', ''), (1.3, 'naziv', '%.40s'), (3.7, 'udug', '%13.2f'),
                 (4.55, 'upot', '%13.2f'), (5.4, 'sdug', '%13.2f'), (6.25, 'spot', '%13.2f')], 7)
    totals(iid, [(3.7, 'udug'), (4.55, 'upot'), (5.4, 'sdug'), (6.25, 'spot')], W, 1.3, 7, fmt='%13.2f')

# 45 and 1141: gross balances, with group, class and grand totals and a recapitulation by class
WL = 10.7
AMOUNTS = [(3.05, 'pd'), (3.87, 'pp'), (4.8, 'td'), (5.62, 'tp'), (6.55, 'kd'), (7.37, 'kp'), (8.3, 'sd'), (9.12, 'sp')]
def gross(level):
    key = 's.kontoid' if level is None else 'left(s.kontoid,%d)' % level
    # Turnover from the lines alone; the opening voucher's lines, found from the few vouchers of type 1,
    # move from the period's turnover to the opening balance.
    turnover = ('select ' + key + ' as kontoid, 0 as pd, 0 as pp, sum(if(s.datum>="#d1#",s.duguje,0)) as td, '
                'sum(if(s.datum>="#d1#",s.potrazuje,0)) as tp, sum(s.duguje) as kd, sum(s.potrazuje) as kp '
                + LINES_TODATE + ' group by 1')
    opening = ('select ' + key + ', sum(s.duguje), sum(s.potrazuje), -sum(if(s.datum>="#d1#",s.duguje,0)), '
               '-sum(if(s.datum>="#d1#",s.potrazuje,0)), 0, 0 from #db_fin#.nalog d join #db_fin#.konnal s '
               'on s.nalogid=d.id where d.vnalid=1 and s.datum<="#d2#" #p4# #p6# #p8# group by 1')
    inner = ('select u.kontoid, sum(u.pd) as pd, sum(u.pp) as pp, sum(u.td) as td, sum(u.tp) as tp, '
             'sum(u.kd) as kd, sum(u.kp) as kp, greatest(round(sum(u.kd)-sum(u.kp),2),0) as sd, '
             'greatest(round(sum(u.kp)-sum(u.kd),2),0) as sp from (' + turnover + ' union all ' + opening +
             ') u group by u.kontoid')
    rollup = ('select left(a.kontoid,1) as c, left(a.kontoid,2) as g, a.kontoid as a, '
              + ', '.join('round(sum(a.%s),2) as %s' % (n, n) for n in ('pd', 'pp', 'td', 'tp', 'kd', 'kp', 'sd', 'sp'))
              + ' from (' + inner + ') a group by left(a.kontoid,1), left(a.kontoid,2), a.kontoid with rollup')
    return ('select if(x.r=0, t.a, null) as kontoid, if(x.r=0 and t.a is not null, k.naziv, null) as knaz1, "" as knaz2, '
            'case when t.c is null then "U K U P N O" when x.r=1 then concat("REKAPITULACIJA klasa ", t.c) '
            'when t.g is null then concat("Ukupno klasa ", t.c) when t.a is null then concat("Ukupno grupa ", t.g) end as ototal, '
            't.pd, t.pp, t.td, t.tp, t.kd, t.kp, t.sd, t.sp '
            'from (' + rollup + ') t cross join (select 0 as r union all select 1) x '
            'left join #db_fin#.konto k on k.id=t.a '
            'where (x.r=0 and t.c is not null) or (x.r=1 and t.g is null) '
            'order by x.r, t.c is null, t.c, t.g is null, t.g, t.a is null, t.a')
for iid, naziv, title, level in ((45, '(Sub)analitički bruto bilans', '(SUB)ANALITIČKI BRUTO BILANS', None),
                                 (1141, 'Sintetički bruto bilans', 'SINTETIČKI BRUTO BILANS', 3)):
    report(iid, naziv, 35, 'ne', 0.16, 1.6, gross(level), landscape=True)
    y = head(iid, title, ['p7', 'p5'])
    it(iid, 'h', 3.5, y + 0.04, opis='POČETNO STANJE', prik='lijevo', stil='fsBold')
    it(iid, 'h', 5.2, y + 0.04, opis='TEKUĆI PROMET', prik='lijevo', stil='fsBold')
    it(iid, 'h', 6.85, y + 0.04, opis='KUMULATIVNI PROMET', prik='lijevo', stil='fsBold')
    it(iid, 'h', 8.95, y + 0.04, opis='SALDO', prik='lijevo', stil='fsBold')
    columns(iid, y + 0.2, [(0.3, 'Konto'), (0.85, 'Naziv konta')] +
            [(x + 0.3, 'Duguje' if i % 2 == 0 else 'Potražuje') for i, (x, _) in enumerate(AMOUNTS)], WL)
    detail(iid, [(0.3, 'kontoid', ''), (0.85, 'knaz1', '%.32s')] + [(x, n, '%12.2f') for x, n in AMOUNTS])
    it(iid, 'd', 0.85, 0, atribut='ototal', stil='fsBold')
    hline(iid, 'f', 0.03, 0.25, WL)

# 50: the closing sheet; 51 and 52 the income statement and the balance sheet from it
CLOSING = ('select a.kontoid, k.naziv as knaz1, a.kd, a.kp, if(a.sal>0,a.sal,null) as saldod, if(a.sal<0,-a.sal,null) as saldop, '
           'if(a.sal<>0 and a.kontoid rlike "#aktiva#", a.sal, null) as aktiva, '
           'if(a.sal<>0 and a.kontoid rlike "#pasiva#", -a.sal, null) as pasiva, '
           'if(a.sal<>0 and a.kontoid rlike "#rashod#", a.sal, null) as rashod, '
           'if(a.sal<>0 and a.kontoid rlike "#prihod#", -a.sal, null) as prihod '
           'from (select s.kontoid, round(sum(s.duguje),2) as kd, round(sum(s.potrazuje),2) as kp, '
           'round(sum(s.duguje)-sum(s.potrazuje),2) as sal ' + LINES_TODATE + ' group by s.kontoid) a '
           'left join #db_fin#.konto k on k.id=a.kontoid ')
CLOSING_AMOUNTS = [(3.05, 'kd'), (3.87, 'kp'), (4.8, 'saldod'), (5.62, 'saldop'), (6.55, 'aktiva'), (7.37, 'pasiva'),
                   (8.3, 'rashod'), (9.12, 'prihod')]
report(50, 'Zaključni list', 33, 'da', 0.16, 1.6, CLOSING + 'order by a.kontoid', landscape=True)
y = head(50, 'ZAKLJUČNI LIST', ['p7', 'p5'])
for x, text in ((3.5, 'BRUTO BILANS'), (5.25, 'SALDO BILANS'), (7.05, 'BILANS STANJA'), (8.8, 'BILANS USPJEHA')):
    it(50, 'h', x, y + 0.04, opis=text, prik='lijevo', stil='fsBold')
columns(50, y + 0.2, [(0.3, 'Konto'), (0.85, 'Naziv konta'), (3.35, 'Duguje'), (4.05, 'Potražuje'), (5.1, 'Duguje'),
                      (5.8, 'Potražuje'), (6.85, 'Aktiva'), (7.65, 'Pasiva'), (8.6, 'Rashod'), (9.4, 'Prihod')], WL)
detail(50, [(0.3, 'kontoid', ''), (0.85, 'knaz1', '%.32s')] + [(x, n, '%12.2f') for x, n in CLOSING_AMOUNTS])
totals(50, CLOSING_AMOUNTS, WL, 0.85, fmt='%12.2f')

RESULT = ('select round(sum(if(s.kontoid rlike "#prihod#", s.potrazuje-s.duguje, 0))-'
          'sum(if(s.kontoid rlike "#rashod#", s.duguje-s.potrazuje, 0)),2) as rezultat, '
          'round(sum(if(s.kontoid rlike "#aktiva#", s.duguje-s.potrazuje, 0))-'
          'sum(if(s.kontoid rlike "#pasiva#", s.potrazuje-s.duguje, 0)),2) as razlika ' + LINES_TODATE)
def signatures(iid, y):
    it(iid, 'f', 0.5, y, opis='Sastavio: ______________________', prik='lijevo', font='Calibri', vel=9)
    it(iid, 'f', 4.8, y, opis='Odgovorno lice: ______________________', prik='lijevo', font='Calibri', vel=9)

for iid, naziv, title, left, right, llabel, rlabel, line, linekey in (
        (51, 'Bilans uspjeha', 'BILANS USPJEHA', 'rashod', 'prihod', 'Rashodi', 'Prihodi',
         'REZULTAT (dobit +, gubitak -):', 'rezultat'),
        (52, 'Bilans stanja', 'BILANS STANJA', 'aktiva', 'pasiva', 'Aktiva', 'Pasiva',
         'RAZLIKA AKTIVA - PASIVA (rezultat):', 'razlika')):
    report(iid, naziv, 46, 'ne', 0.17, 1.45,
           'select * from (' + CLOSING + ') b where b.' + left + ' is not null or b.' + right +
           ' is not null order by b.kontoid', RESULT)
    y = head(iid, title, ['p7', 'p5'])
    columns(iid, y + 0.05, [(0.3, 'Konto'), (1.0, 'Naziv konta'), (5.4, llabel), (6.55, rlabel)], W)
    detail(iid, [(0.3, 'kontoid', ''), (1.0, 'knaz1', '%.50s'), (4.9, left, '%14.2f'), (6.05, right, '%14.2f')])
    yt = totals(iid, [(4.9, left), (6.05, right)], W, 1.0, page=False)
    it(iid, 'f', 1.0, yt + 0.2, opis=line, prik='lijevo', stil='fsBold')
    it(iid, 'f', 6.05, yt + 0.2, atribut=linekey, akfmt='%14.2f', stil='fsBold')
    signatures(iid, yt + 0.8)

out_i = ["INSERT INTO izvjestaj (id,naziv,det_rps,det_rps_max,svakastrh,svakastrf,brstrane,logotip,razmakd,diostrh,"
         "diostrd,diostrf,upith,upitd,upitf,putdoslike,polozi_stranu) VALUES"]
rows = []
for r in reports:
    vals = [q(v) for v in r]
    assert len(r[13]) < 4000, (r[0], len(r[13]))
    rows.append('(' + ','.join(vals[:12]) + ',\n' + ',\n'.join(vals[12:15]) + ',\n' + ','.join(vals[15:]) + ')')
print('\n'.join(out_i) + '\n' + ',\n'.join(rows) + ';', file=open(sys.argv[1], 'w'))
out_d = ["INSERT INTO defiz (iid,sekcija,opis,prikaziopis,atribut,kljuc,akfmt,imefonta,stilfonta,velfonta,xpos,ypos,"
         "linetype,lx,ly,ltox,ltoy,brushcolor) VALUES"]
print(out_d[0] + '\n' + ',\n'.join('(' + ','.join(q(v) for v in i) + ')' for i in items) + ';', file=open(sys.argv[2], 'w'))
