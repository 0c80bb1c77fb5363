#!/usr/bin/env bash
# Checks the Debian packages the project needs; installs the missing ones when run as root,
# otherwise names them and fails. With --build, only what building and running the simulator
# needs (scripts/run.sh); without it, also what the test suite runs (scripts/test.sh).
set -euo pipefail

packages=(cmake ninja-build g++ libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev
          openjdk-17-jdk-headless)
# The simulator: its command line and the prompt's line editing.
packages+=(libcli11-dev libedit-dev pkg-config)
# The playground window (store-sim --window): SDL2, Dear ImGui (with stb for its screenshots)
# and a font with the game's Chinese texts.
packages+=(libsdl2-dev libimgui-dev libstb-dev fonts-wqy-microhei)
if [ "${1:-}" != "--build" ]; then
    # Android checks: the shrinker for the keep-rules test, Android's jni.h, the ARM cross
    # compilers (with their glibc sysroots and binutils) and clang with libc++, the NDK's
    # compiler family, for the portability build (scripts/android-check.sh).
    packages+=(proguard-cli android-libnativehelper-dev g++-12-aarch64-linux-gnu
               g++-12-arm-linux-gnueabihf clang-14 lld-14 libc++-14-dev libc++abi-14-dev)
    # The simulator's tests: its HTML page in a headless browser, its prompt in a terminal
    # multiplexer.
    packages+=(chromium tmux)
    # The window's tests: a virtual X server.
    packages+=(xvfb xauth)
    # The JSON document's schema check.
    packages+=(python3-jsonschema)
fi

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
