"""Writes DBF tables for the import tests: reads a JSON list of tables from the file named by the argument.

Each table: {"path": ..., "fields": "ID C(7); NAZ C(57)", "codepage": "cp852", "records": [[...], ...]};
every value is a text; a date field takes "YYYYMMDD", a number field digits, "" is blank.
"""
import datetime
import json
import os
import sys

import dbf


def value(field_type, item):
    if field_type == 'D':
        return datetime.date(int(item[:4]), int(item[4:6]), int(item[6:8])) if item else None
    if field_type == 'N':
        return float(item) if item else None
    return item


def main():
    with open(sys.argv[1], encoding='utf-8') as source:
        tables = json.load(source)
    for table_def in tables:
        os.makedirs(os.path.dirname(table_def['path']), exist_ok=True)
        table = dbf.Table(table_def['path'], table_def['fields'], codepage=table_def['codepage'], dbf_type='db3')
        table.open(dbf.READ_WRITE)
        types = [field.split()[1][0] for field in table_def['fields'].split(';')]
        for record in table_def['records']:
            table.append(tuple(value(t, item) for t, item in zip(types, record)))
        table.close()


main()
