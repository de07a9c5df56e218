-- Transfer definitions: opening balances ("stanje") and other carry-overs ("ostalo") from one business year
-- into the next. Installed by number: a row of the same id is replaced.
REPLACE INTO prenos (id,opis,vbid,vrsta,imetabele1,atrvezesat2,imetabele2,atrvezesat3,imetabele3,atrvezesat4,imetabele4,upittab1,upittab2,upittab3,upittab4) VALUES
(1,"Početno stanje finansija (nalog prenosa početnog stanja iz nezatvorenih kartica)",2,"stanje","nalog","nalogid","konnal","","","","",
"select ifnull((select min(id) from vrstanal where opis like 'početno%'),1) as vnalid,'1' as oznaka,'nalog prenosa početnog stanja' as opis,'#d1#' as datum,round(sum(if(s>0,s,0)),2) as ukdug,round(sum(if(s<0,-s,0)),2) as ukpot from (select round(sum(duguje)-sum(potrazuje),2) as s from konnal group by kontoid,partnerid) t where s<>0 having count(*)>0",
"select row_number() over (order by kontoid,partnerid) as rbr,'' as dokument,'početno stanje' as opis,kontoid,partnerid,if(s>0,s,0) as duguje,if(s<0,-s,0) as potrazuje,'#d1#' as datum,'' as v1 from (select kontoid,partnerid,round(sum(duguje)-sum(potrazuje),2) as s from konnal group by kontoid,partnerid) t where s<>0 order by kontoid,partnerid",
"",""),
(2,"Partneri iz prethodne godine",1,"ostalo","partner","","","","","","",
"select * from partner order by id","","","");
