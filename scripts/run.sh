#!/usr/bin/env bash
# Installs what is missing, builds pdv and pdv-admin, creates a demo shop in
# ./demo the first time (settings ./demo/pdv.ini, files and database under
# ./demo) and starts the checkout program on it. Extra arguments go to pdv
# (for example "vb" to fill in the maintenance login).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh pdv pdv-admin
build="${BUILD_DIR:-build}"
pdv="$build/src/app/pdv"
admin="$build/src/app/pdv-admin"

demo="$PWD/demo"
mkdir -p "$demo"
opts=(--settings "$demo/pdv.ini" --base "$demo")

database=$("$admin" "${opts[@]}" settings get N_Banco 2>/dev/null || true)
if [ -z "$database" ] || { [[ "$database" != postgres* ]] && [ ! -f "$database" ]; }; then
  echo "Criando a loja de demonstração em $demo ..."
  "$admin" "${opts[@]}" init
  "$admin" "${opts[@]}" demo
  echo
else
  echo "Loja de demonstração: $demo (banco $database)"
  echo "Para entrar no PDV: usuário ADMIN, senha 123456 (todos os direitos);"
  echo "  CAIXA, senha 111111 (operador de caixa). Apague ./demo para começar de novo."
  echo
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "Sem sessão gráfica (DISPLAY/WAYLAND_DISPLAY): o PDV precisa de uma área de trabalho." >&2
  exit 1
fi
exec "$pdv" "${opts[@]}" "$@"
