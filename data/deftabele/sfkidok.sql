INSERT INTO sfkidok (id,opis,fpogidok_id,uslov,aktivna) VALUES
(911,'Izlazne fakture: kupac, PDV, prihod',11,'','da'),
(926,'Ulazne fakture: dobavljač, ulazni PDV, trošak nabavke',26,'','da'),
(916,'Kalkulacije: zaliha po prodajnoj, razlika u cijeni',16,'','da'),
(909,'Doprinosi iz i na platu, trošak doprinosa',9,'','da');
