#!/usr/bin/env bash
# Installs what is missing, builds pdv, pdv-admin and tef-sim, creates a demo
# shop in ./demo the first time (settings ./demo/pdv.ini, files and database
# under ./demo) and starts the checkout program on it, with the card client
# simulator (tef-sim) answering in the demo's card client folder so cards can
# be paid (PDV_TEF=0 runs without it). Extra arguments go to pdv (for example
# "vb" to fill in the maintenance login).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh pdv pdv-admin tef-sim
build="${BUILD_DIR:-build}"
pdv="$build/src/app/pdv"
admin="$build/src/app/pdv-admin"
tefsim="$build/src/card/sim/tef-sim"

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
  echo "Fita da impressora fiscal: $demo/fiscal/fita-ecf.txt; impressora de texto: $demo/Impressoras/LPT1.txt"
  echo "Primeira venda passo a passo: README.md, \"A first sale, by keys\"."
  echo
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "Sem sessão gráfica (DISPLAY/WAYLAND_DISPLAY): o PDV precisa de uma área de trabalho." >&2
  exit 1
fi
if [ "${PDV_TEF:-1}" = "0" ]; then
  "$admin" "${opts[@]}" settings set Usar_TEF 0 >/dev/null
  exec "$pdv" "${opts[@]}" "$@"
fi

# The card client simulator beside the checkout: it approves every card
# (see "tef-sim --help" for refusals and faults) and stops when pdv ends.
tefdir=$("$admin" "${opts[@]}" settings get Pasta_TEF 2>/dev/null || true)
tefdir="${tefdir:-$demo/tef_dial/}"
mkdir -p "$tefdir"
"$admin" "${opts[@]}" settings set Usar_TEF 1 >/dev/null
"$tefsim" --folder "$tefdir" --mode approve >"$demo/tef-sim.out" 2>&1 &
tefpid=$!
trap 'kill "$tefpid" 2>/dev/null || true; wait "$tefpid" 2>/dev/null || true' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
for _ in $(seq 50); do
  [ -f "$tefdir/resp/ativo.001" ] && break
  kill -0 "$tefpid" 2>/dev/null || { echo "tef-sim não iniciou (veja $demo/tef-sim.out)" >&2; exit 1; }
  sleep 0.1
done
echo "Cliente de cartões simulado (tef-sim) em $tefdir: aprova todos os cartões."
"$pdv" "${opts[@]}" "$@"
