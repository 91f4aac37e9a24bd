#!/bin/sh
# Runs a command inside a private session bus with an unlocked keyring of its own, so the secret
# service path of the credential store can be tested headless. Usage: dbus-run-session -- with-keyring.sh CMD...
set -e
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME="$home" XDG_DATA_HOME="$home/data" XDG_RUNTIME_DIR="$home/run"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
# A non-empty password creates and unlocks the default keyring without a prompt.
eval "$(printf 'mendrel-test' | gnome-keyring-daemon --daemonize --unlock --components=secrets)"
export MENDREL_TEST_SECRET_SERVICE=1
"$@"
