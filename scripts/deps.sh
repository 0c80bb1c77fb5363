#!/usr/bin/env bash
# Checks the Debian packages the build needs; installs the missing ones when run as root,
# otherwise names them and fails.
set -euo pipefail

packages=(cmake ninja-build g++ libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev
          openjdk-17-jdk-headless)
# Android checks: the shrinker for the keep-rules test, Android's jni.h and the ARM compilers
# for the portability build (scripts/android-check.sh).
packages+=(proguard-cli android-libnativehelper-dev g++-12-aarch64-linux-gnu
           g++-12-arm-linux-gnueabihf)
# The simulator: its command line, the prompt's line editing, and the tests of its HTML page
# (a headless browser) and of its prompt (a terminal multiplexer).
packages+=(libcli11-dev libedit-dev pkg-config chromium tmux)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
    echo "installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq || true
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
    echo "missing Debian packages: ${missing[*]}" >&2
    echo "install them with: sudo apt-get install ${missing[*]}" >&2
    exit 1
fi
