#!/usr/bin/env bash
# Runs a command on a private session bus with a throw-away, unlocked keyring
# (gnome-keyring), so that the encrypted settings' secret-service path can be tested
# without a desktop. The tests that use it run only under this script.
#   scripts/with-secret-service.sh build/freefall_tests --gtest_filter='*SecretService*'
set -euo pipefail
for tool in dbus-run-session gnome-keyring-daemon; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "with-secret-service: $tool is missing (apt-get install dbus gnome-keyring)" >&2
    exit 1
  fi
done
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -m 700 "$home/run"
HOME="$home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" XDG_RUNTIME_DIR="$home/run" \
  dbus-run-session -- bash -c '
    printf "" | gnome-keyring-daemon --unlock --components=secrets >/dev/null
    # The in-memory session collection stands in for the login keyring.
    dbus-send --session --print-reply=literal --dest=org.freedesktop.secrets /org/freedesktop/secrets \
      org.freedesktop.Secret.Service.SetAlias string:default \
      objpath:/org/freedesktop/secrets/collection/session >/dev/null
    FREEFALL_TEST_SECRET_SERVICE=1 "$@"' with-secret-service "$@"
