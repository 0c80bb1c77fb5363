# Sourced by the page tests: headless Chromium as they all run it.
#   browser                   the program (the test fails here when it is not installed)
#   browser_flags DIR         sets the array `flags`: headless, no network chatter, a fresh
#                             profile in DIR, and no sandbox when run as root
#   refuse_network PAGE       fails when the page would load anything from the network
#   dump_dom URL OUT [FLAG…]  the DOM after the page's scripts ran, into OUT (the browser's
#                             messages into OUT.log); fails naming the browser's last lines
browser=$(command -v chromium || command -v chromium-browser || true)
if [ -z "$browser" ]; then
    echo "chromium is not installed; scripts/deps.sh installs it" >&2
    exit 1
fi

browser_flags() {
    flags=(--headless --disable-gpu --no-first-run --disable-background-networking
           --disable-component-update --disable-sync --user-data-dir="$1")
    # Chromium's sandbox cannot run as root; only then is it switched off.
    if [ "$(id -u)" -eq 0 ]; then flags+=(--no-sandbox); fi
}

refuse_network() {
    if grep -Eq '(src|href)="(https?:)?//' "$1"; then
        echo "the page loads something from the network" >&2
        exit 1
    fi
}

dump_dom() {
    local url=$1 out=$2
    shift 2
    timeout 180 "$browser" "${flags[@]}" "$@" --dump-dom "$url" >"$out" 2>"$out.log" || {
        echo "chromium failed:" >&2
        tail -20 "$out.log" >&2
        exit 1
    }
}
