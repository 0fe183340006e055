#!/usr/bin/env bash
# Runs a server test program against a throwaway PostgreSQL server of its own (started in a
# temporary folder and stopped again), or says that it was skipped when PostgreSQL is missing.
#   with_postgres.sh THROWAWAY_SCRIPT TEST_PROGRAM [test arguments...]
set -euo pipefail
throwaway="$1"
shift
if ! "$throwaway" available; then
  echo "SKIPPED: PostgreSQL is not installed (no initdb; Debian: postgresql-15), so $(basename "$1")" \
       "did not run against PostgreSQL"
  exit 77
fi
folder="$(mktemp -d "${TMPDIR:-/tmp}/vandrel-pg-test.XXXXXX")"
chmod 711 "$folder"  # the database server's user must reach its folder inside
cleanup() {
  "$throwaway" stop "$folder/pg" || true
  rm -rf "$folder"
}
trap cleanup EXIT
VANDREL_TEST_POSTGRES="$("$throwaway" start "$folder/pg" --no-fsync)"
export VANDREL_TEST_POSTGRES
"$@"
