INSERT INTO izvjestaj (id,naziv,det_rps,det_rps_max,svakastrh,svakastrf,brstrane,logotip,razmakd,diostrh,diostrd,diostrf,upith,upitd,upitf,putdoslike,polozi_stranu) VALUES
(41,'Nalog za knjiženje',35,0,'ne','ne','da','ne',0.2,0.3,2.4,20,
'select n.id as idn, n.vnalid as idvn, n.oznaka as brnal, date_format(n.datum,"%d.%m.%Y") as datn, n.opis as nopis, v.opis as vnopis, round(n.ukdug,2) as ukdug, round(n.ukpot,2) as ukpot, round(n.ukdug-n.ukpot,2) as saldo from #db_fin#.nalog n left join #db_fin#.vrstanal v on v.id=n.vnalid where n.id=#p1#',
'select k.rbr, k.kontoid, nullif(p.id2,"") as pid2, k.partnerid, ko.naziv as knaz, p.naziv as pnaz, k.opis, left(k.dokument,12) as dok12, date_format(k.datum,"%d.%m.%Y") as dats, k.duguje, k.potrazuje from #db_fin#.konnal k left join #db_fin#.konto ko on ko.id=k.kontoid left join #db_pr#.partner p on p.id=k.partnerid and k.partnerid<>0 where k.nalogid=#p1# order by k.rbr, k.id',
'','','ne');
