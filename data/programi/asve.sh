#!/bin/sh
# Batch-method archive: $1 is a database name or --all-databases, $2 the output file, $3 a 0600 option
# file with the connection's credentials. Arguments are passed on as they are, never re-read by a shell.
set -eu
exec mariadb-dump --defaults-extra-file="$3" --single-transaction --quick --routines --events \
    --default-character-set=utf8mb4 --result-file="$2" "$1"
